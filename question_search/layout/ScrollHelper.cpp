/*
 * Turns scroll bar, wheel and key messages into vertical movement of a window's contents. The
 * wheel and the keys do not scroll by themselves: they send scroll messages to the window, which
 * is expected to bring them to OnVScroll, where the position is limited and the contents are
 * shifted. PreTranslate works one step earlier and delivers certain keys directly to the focused
 * control. The window must outlive the helper's use of it, as only a plain pointer is kept.
 */
#include "question_search/layout/ScrollHelper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/afxwin/WinUser.h"

#include <algorithm>

namespace {

// The wheel delta that Windows reports for one notch.
const int kWheelNotch = 120;
const int kLinesPerNotch = 3;

// The keys that PreTranslate takes before the dialog does, as Qt names them.
int QtKeyOf(UINT vk) {
    switch (vk) {
    case VK_SPACE:
        return Qt::Key_Space;
    case VK_HOME:
        return Qt::Key_Home;
    case VK_LEFT:
        return Qt::Key_Left;
    case VK_UP:
        return Qt::Key_Up;
    case VK_RIGHT:
        return Qt::Key_Right;
    case VK_DOWN:
        return Qt::Key_Down;
    default:
        // 0 marks a key that PreTranslate leaves to the dialog.
        return 0;
    }
}

// A key handed on by PreTranslate comes through the pre-translation again; it then goes on.
bool g_dispatching = false;

} // namespace

ScrollHelper::ScrollHelper(CWnd* pWnd, int nLineStep, int nSecondStep)
    : m_pWnd(pWnd), m_nLineStep(nLineStep), m_nSecondStep(nSecondStep) {}

void ScrollHelper::UpdatePages() {
    // Does nothing until the window exists.
    if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
    CRect rc;
    m_pWnd->GetClientRect(&rc);
    // SIF_PAGE alone leaves range and position untouched. The lower limit of 0 keeps a negative
    // size from turning into a huge unsigned page.
    SCROLLINFO si{sizeof si, SIF_PAGE, 0, 0, (UINT)std::max(0, rc.Width()), 0, 0};
    m_pWnd->SetScrollInfo(SB_HORZ, &si, TRUE);
    si.nPage = (UINT)std::max(0, rc.Height());
    m_pWnd->SetScrollInfo(SB_VERT, &si, TRUE);
}

// Works out the wanted position from the request, limits it, and shifts the contents by the
// difference. Example: range 0 to 300, height 100, line step 10, position 195: a line down asks
// for 205, the limit is 300 - 100 = 200, and the contents move up by 5.
BOOL ScrollHelper::OnVScroll(UINT nSBCode, UINT nPos) {
    if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return FALSE;
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS, 0, 0, 0, 0, 0};
    m_pWnd->GetScrollInfo(SB_VERT, &si, SIF_RANGE | SIF_POS);
    CRect rc;
    m_pWnd->GetClientRect(&rc);
    const int h = rc.Height(), lo = si.nMin, cur = si.nPos;
    // Contents no higher than the window leave nothing to scroll: max then falls to min.
    const int hi = std::max(lo, si.nMax - h);
    int pos;
    switch (nSBCode) {
    case SB_LINEUP:
        pos = cur - m_nLineStep;
        break;
    case SB_LINEDOWN:
        pos = cur + m_nLineStep;
        break;
    case SB_PAGEUP:
        pos = cur - h;
        break;
    case SB_PAGEDOWN:
        pos = cur + h;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        pos = (int)nPos;
        break;
    case SB_TOP:
        pos = lo;
        break;
    case SB_BOTTOM:
        pos = hi;
        break;
    case SB_ENDSCROLL:
        // Ending a drag changes nothing, so this falls through to the FALSE below.
        pos = cur;
        break;
    default:
        return FALSE;
    }
    pos = std::max(lo, std::min(pos, hi));
    m_pWnd->SetScrollPos(SB_VERT, pos, TRUE);
    // The position is read back because the scroll bar may limit it too; shifting by what it
    // accepted keeps contents and bar in step.
    const int now = m_pWnd->GetScrollPos(SB_VERT);
    if (now == cur) return FALSE;
    // A positive difference moves the contents down. The child windows move along, so they need no
    // placing of their own.
    m_pWnd->ScrollWindow(0, cur - now);
    return TRUE;
}

BOOL ScrollHelper::OnHScroll(UINT, UINT) {
    return FALSE;
}

BOOL ScrollHelper::OnMouseWheel(UINT, short zDelta, CPoint) {
    if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return TRUE;
    // Example: a delta of -120 is -1 notch and, with a line step of 10, asks for a position 30
    // pixels further down. A delta of 60 gives 0 notches.
    const int notches = zDelta / kWheelNotch; // truncates toward zero
    // The position travels in 16 bits: one above the top is the top, not the far end.
    const int pos = std::max(0, m_pWnd->GetScrollPos(SB_VERT) - notches * m_nLineStep * kLinesPerNotch);
    // Overshooting the bottom is fine here, because OnVScroll limits the position.
    m_pWnd->SendMessage(WM_VSCROLL, MAKEWPARAM((WORD)SB_THUMBPOSITION, (WORD)std::min(pos, 0xFFFF)), 0);
    return TRUE;
}

BOOL ScrollHelper::OnKeyDown(UINT nChar) {
    if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return FALSE;
    switch (nChar) {
    case VK_SPACE:
        // A negative key state means the key is held, so Shift+Space goes up and Space alone goes
        // down.
        m_pWnd->SendMessage(WM_VSCROLL, MAKEWPARAM(GetKeyState(VK_SHIFT) < 0 ? SB_LINEUP : SB_LINEDOWN, 0),
                            0);
        return TRUE;
    case VK_HOME:
        // Position 0 is requested in both directions.
        m_pWnd->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
        m_pWnd->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
        return TRUE;
    case VK_LEFT:
        m_pWnd->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), 0);
        return TRUE;
    case VK_RIGHT:
        m_pWnd->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
        return TRUE;
    case VK_UP:
        m_pWnd->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
        return TRUE;
    case VK_DOWN:
        m_pWnd->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL ScrollHelper::PreTranslate(MSG* pMsg) {
    // While the flag is set the key is one sent from below; taking it again would recurse without
    // end.
    if (g_dispatching || !pMsg || pMsg->message != WM_KEYDOWN) return FALSE;
    const int key = QtKeyOf((UINT)pMsg->wParam);
    CWnd* target = CWnd::FromHandle(pMsg->hwnd);
    QWidget* w = target ? target->GetWidget() : nullptr;
    if (!key || !w) return FALSE;
    // Straight to the key's own window (the grid, or a slider in it), past the dialog.
    Qt::KeyboardModifiers mods;
    // The new Qt event carries only what it is given, so the modifiers are read from the keyboard
    // state.
    if (GetKeyState(VK_SHIFT) < 0) mods |= Qt::ShiftModifier;
    if (GetKeyState(VK_CONTROL) < 0) mods |= Qt::ControlModifier;
    // Space is the one key here that also produces a character, hence its text.
    QKeyEvent press(QEvent::KeyPress, key, mods, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
    g_dispatching = true;
    // sendEvent returns only after the key was handled, so the flag covers exactly this one
    // delivery.
    QApplication::sendEvent(w, &press);
    g_dispatching = false;
    // TRUE marks the original message as used up, which keeps the key from acting twice.
    return TRUE;
}
