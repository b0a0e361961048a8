// The hatched border with sizing handles round a figure edited in place. Dragging a handle
// resizes the object: the new rectangle goes to the owner frame as the size-child message. A
// dragged corner never turns the rectangle inside out, and with Shift it keeps the proportions
// the rectangle had when the drag began; with Shift an edge does nothing.
#pragma once
#include "platform/afxwin/ControlBar.h"
#include "platform/afxwin/RectTracker.h"

#define WM_SIZECHILD 0x0369

class CGorvanResizeTracker : public CRectTracker {
public:
    CGorvanResizeTracker();
    ~CGorvanResizeTracker() override;
    void AdjustRect(int nHandle, LPRECT lpRect) override;
    // Remembers the rectangle the drag starts from, then tracks.
    BOOL Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert = FALSE, CWnd* pWndClipTo = nullptr);

    // The rule of AdjustRect, with the Shift state given.
    static void Constrain(int nHandle, RECT* pRect, const CRect& start, BOOL bShift);

    CRect m_rectStart;
};

class CGorvanResizeBar : public CControlBar {
    DECLARE_DYNAMIC(CGorvanResizeBar)
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE, UINT nID = 0xE803);
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    CGorvanResizeTracker& Tracker() { return m_tracker; }
    // After a drag: the rectangle, in the owner's client coordinates, to the owner.
    void SendNewRect(const CRect& tracked);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CGorvanResizeTracker m_tracker;
};
