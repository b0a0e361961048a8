// The rubber band of a drag selection: it draws nothing and hands every change of its rectangle
// (and the last one when the button goes up) to the view, which selects what it covers.
#pragma once
#include "platform/afxwin/RectTracker.h"

class CTolvaView;

class CSelectionTracker : public CRectTracker {
public:
    explicit CSelectionTracker(CTolvaView* pView);
    void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd) override;
    void OnChangedRect(const CRect& rectOld) override;

    CTolvaView* m_pView;
};
