// The polygon tool.
#include "figure_editor/app/tools/PolyTool.h"

CPolyTool::CPolyTool() : CDrawTool(kShapePolygon) {}

void CPolyTool::OnLButtonDown(CGorvanView* pView, UINT nFlags, const CPoint& point) {
    CDrawTool::OnLButtonDown(pView, nFlags, point);
}

void CPolyTool::OnLButtonDblClk(CGorvanView*, UINT, const CPoint&) {}

void CPolyTool::OnLButtonUp(CGorvanView*, UINT, const CPoint&) {}

void CPolyTool::OnMouseMove(CGorvanView* pView, UINT nFlags, const CPoint& point) {
    CDrawTool::OnMouseMove(pView, nFlags, point);
}

void CPolyTool::OnRButtonDown(CGorvanView*, UINT, const CPoint&) {}

void CPolyTool::OnCancel(CGorvanView* pView, UINT nFlags, const CPoint& point) {
    CDrawTool::OnCancel(pView, nFlags, point);
    m_pPoly = nullptr;
}
