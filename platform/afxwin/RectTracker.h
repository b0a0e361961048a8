// The rectangle tracker: a rectangle drawn with a border and resize handles, moved and resized
// with the mouse in a loop of its own (the mouse is captured until the button goes up; Esc or
// the right button cancels), and the rubber band of a drag selection.
#pragma once
#include "platform/afxwin/Wnd.h"

class CRectTracker {
public:
    enum StyleFlags {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };
    enum TrackerHit {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    CRectTracker();
    CRectTracker(LPCRECT lpSrcRect, UINT nStyle);

    // The four operations a subclass may change, in this order, then the destructor.
    virtual void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd);
    virtual void AdjustRect(int nHandle, LPRECT lpRect);
    virtual void OnChangedRect(const CRect& rectOld);
    virtual UINT GetHandleMask() const;
    virtual ~CRectTracker();

    void Draw(CDC* pDC) const;
    // The rectangle with its border and outside handles.
    void GetTrueRect(LPRECT lpTrueRect) const;
    // Sets the resize cursor of the handle under the mouse; FALSE when the mouse is not on it.
    BOOL SetCursor(CWnd* pWnd, UINT nHitTest) const;
    // Moves or resizes by the handle under the point until the button goes up; TRUE when the
    // rectangle changed.
    BOOL Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert = FALSE, CWnd* pWndClipTo = nullptr);
    // Drags a new rectangle from the point; TRUE when it is not empty.
    BOOL TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert = TRUE);
    int HitTest(CPoint point) const;
    // The handle that a hit means on an inverted rectangle.
    int NormalizeHit(int nHandle) const;

    UINT m_nStyle;
    CRect m_rect;
    CSize m_sizeMin;
    int m_nHandleSize;

protected:
    virtual int GetHandleSize(LPCRECT lpRect = nullptr) const;
    BOOL TrackHandle(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo);
    void GetHandleRect(int nHandle, CRect* pHandleRect) const;
    int HitTestHandles(CPoint point) const;

    BOOL m_bAllowInvert = FALSE;
    CRect m_rectLast;
    BOOL m_bErase = FALSE;
    BOOL m_bFinalErase = FALSE;
};
