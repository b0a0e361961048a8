// Vertical scrolling for a window that holds child windows: the scroll bars' page sizes, the new
// position of each scroll request, the wheel and the keys. The window forwards its scroll, wheel,
// key-down and pre-translate messages here and does its default processing when the answer is
// FALSE; it sets the vertical range itself and then calls UpdatePages.
#pragma once
#include "platform/afxwin/Wnd.h"

class ScrollHelper {
public:
    // The window is not owned; the steps are in pixels.
    ScrollHelper(CWnd* pWnd, int nLineStep, int nSecondStep);
    virtual void UpdatePages();
    // TRUE when the contents moved.
    virtual BOOL OnVScroll(UINT nSBCode, UINT nPos);
    // Horizontal scrolling is the window's default processing.
    virtual BOOL OnHScroll(UINT nSBCode, UINT nPos);
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    virtual BOOL OnKeyDown(UINT nChar);
    // Space, Home and the arrows go straight to their window, before the dialog's keys.
    virtual BOOL PreTranslate(MSG* pMsg);
    virtual ~ScrollHelper() = default;

    int GetLineStep() const { return m_nLineStep; }

private:
    CWnd* m_pWnd;
    int m_nLineStep;
    int m_nSecondStep;
};
