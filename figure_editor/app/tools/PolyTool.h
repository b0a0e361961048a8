// The free polygon (shape 28): one vertex per press, the last vertex following the pointer.
#pragma once
#include "figure_editor/app/tools/DrawTool.h"

class CPolyTool : public CDrawTool {
public:
    CPolyTool();

    void OnLButtonDblClk(CGorvanView* pView, UINT nFlags, const CPoint& point) override;
    void OnLButtonUp(CGorvanView* pView, UINT nFlags, const CPoint& point) override;
    void OnMouseMove(CGorvanView* pView, UINT nFlags, const CPoint& point) override;
    void OnRButtonDown(CGorvanView* pView, UINT nFlags, const CPoint& point) override;
    void OnCancel(CGorvanView* pView, UINT nFlags, const CPoint& point) override;
    void OnLButtonDown(CGorvanView* pView, UINT nFlags, const CPoint& point) override;
};
