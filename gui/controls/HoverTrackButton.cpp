#include "gui/controls/HoverTrackButton.h"

IMPLEMENT_DYNAMIC(CHoverTrackButton, CBitmapButton)

BEGIN_MESSAGE_MAP(CHoverTrackButton, CBitmapButton)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

namespace {

// The hover notice comes as soon as the mouse rests on the button.
constexpr DWORD kHoverTimeMs = 1;

} // namespace

void CHoverTrackButton::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bTracking) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof tme;
        tme.dwFlags = TME_HOVER | TME_LEAVE;
        tme.hwndTrack = GetSafeHwnd();
        tme.dwHoverTime = kHoverTimeMs;
        m_bTracking = TrackMouseEvent(&tme);
    }
    CBitmapButton::OnMouseMove(nFlags, point);
}

LRESULT CHoverTrackButton::OnMouseHover(WPARAM, LPARAM) {
    m_bHover = TRUE;
    Invalidate(FALSE);
    return 0;
}

LRESULT CHoverTrackButton::OnMouseLeave(WPARAM, LPARAM) {
    m_bHover = FALSE;
    m_bTracking = FALSE;
    Invalidate(FALSE);
    return 0;
}
