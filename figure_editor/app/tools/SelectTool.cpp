// The selection tool.
#include "figure_editor/app/tools/SelectTool.h"

CSelectTool::CSelectTool() : CDrawTool(kShapeSelect) {}

void CSelectTool::OnLButtonDown(CGorvanView* pView, UINT nFlags, const CPoint& point) {
    CDrawTool::OnLButtonDown(pView, nFlags, point);
}

void CSelectTool::OnLButtonDblClk(CGorvanView*, UINT, const CPoint&) {}

void CSelectTool::OnLButtonUp(CGorvanView* pView, UINT nFlags, const CPoint& point) {
    CDrawTool::OnLButtonUp(pView, nFlags, point);
}

void CSelectTool::OnMouseMove(CGorvanView* pView, UINT nFlags, const CPoint& point) {
    CDrawTool::OnMouseMove(pView, nFlags, point);
}

void CSelectTool::OnRButtonDown(CGorvanView*, UINT, const CPoint&) {}
