// The hover tracking of picture buttons: the first mouse move asks the window layer for hover and
// leave notices (hover after 1 ms); each notice sets the hover state and repaints the button,
// which draws its hover picture while the state is set.
#pragma once
#include "platform/afxwin/Button.h"

class CHoverTrackButton : public CBitmapButton {
    DECLARE_DYNAMIC(CHoverTrackButton)
public:
    BOOL IsHovering() const { return m_bHover; }
    BOOL IsTracking() const { return m_bTracking; }

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL m_bHover = FALSE;
    BOOL m_bTracking = FALSE;
};
