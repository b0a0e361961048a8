// The selection tool (shape 0): click, Shift-click, Alt-click (duplicate) and the rubber band
// select; a drag moves the selection or a handle. Its move handling also drives every
// construction: the creation and polygon tools call it for each pointer move.
#pragma once
#include "figure_editor/app/tools/DrawTool.h"

class CSelectTool : public CDrawTool {
public:
    CSelectTool();

    void OnLButtonDblClk(CGorvanView* pView, UINT nFlags, const CPoint& point) override;
    void OnLButtonUp(CGorvanView* pView, UINT nFlags, const CPoint& point) override;
    void OnMouseMove(CGorvanView* pView, UINT nFlags, const CPoint& point) override;
    void OnRButtonDown(CGorvanView* pView, UINT nFlags, const CPoint& point) override;
    void OnLButtonDown(CGorvanView* pView, UINT nFlags, const CPoint& point) override;

    // The one select tool of the table.
    static CSelectTool* Get();
};
