// The resize tracker of embedded objects and pictures: while Shift is held a corner keeps the
// proportions the rectangle had when the drag began, and an edge does nothing.
#pragma once
#include "platform/afxwin/RectTracker.h"

class CAspectTracker : public CRectTracker {
public:
    CAspectTracker();
    // Remembers where the drag starts, then tracks.
    BOOL Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert = FALSE, CWnd* pWndClipTo = nullptr);
    void AdjustRect(int nHandle, LPRECT lpRect) override;

    CRect m_rectStart;

protected:
    // Whether Shift is down while the mouse drags.
    virtual BOOL IsShiftDown() const;
};
