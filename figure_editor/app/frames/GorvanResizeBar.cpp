/*
 * Draws the hatched frame round an object, runs the drag that starts on it and reserves the room
 * it takes in a layout. A press goes to the tracker: Track saves the starting rectangle, and
 * AdjustRect passes it to Constrain along with the rectangle being dragged. A finished drag goes
 * to SendNewRect, which converts the result for the owner. The bar does not resize itself after a
 * drag; its tracker rectangle follows the window size alone.
 */
#include "figure_editor/app/frames/GorvanResizeBar.h"

#include "platform/afxwin/FrameWnd.h"
#include "platform/afxwin/WinUser.h"

#include <cstdlib>

namespace {

constexpr UINT kTrackerStyle = CRectTracker::resizeOutside | CRectTracker::hatchedBorder | CRectTracker::solidLine;

// A size scaled by a ratio, truncated toward zero.
LONG Scaled(LONG n, double ratio) {
    return (LONG)(n * ratio);
}

} // namespace

CGorvanResizeTracker::CGorvanResizeTracker() {
    m_nStyle = kTrackerStyle;
}

CGorvanResizeTracker::~CGorvanResizeTracker() = default;

BOOL CGorvanResizeTracker::Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert, CWnd* pWndClipTo) {
    // Must come before the base call, which runs the whole drag: AdjustRect measures proportions
    // against this copy.
    m_rectStart = m_rect;
    return CRectTracker::Track(pWnd, point, bAllowInvert, pWndClipTo);
}

void CGorvanResizeTracker::AdjustRect(int nHandle, LPRECT lpRect) {
    // The high bit is the key's state now, so Shift can be pressed or released in mid-drag.
    Constrain(nHandle, lpRect, m_rectStart, (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0);
}

void CGorvanResizeTracker::Constrain(int nHandle, RECT* r, const CRect& start, BOOL bShift) {
    // CRectTracker numbers its four corners consecutively, so edges and the middle fall outside
    // this range.
    const bool corner = nHandle >= hitTopLeft && nHandle <= hitBottomLeft;
    if (corner) {
        // An inverted side collapses to zero on the dragged side only: the top-left corner pulled
        // to 50 past a bottom of 40 gives a top of 40.
        if (r->bottom < r->top) {
            if (nHandle == hitTopLeft || nHandle == hitTopRight)
                r->top = r->bottom;
            else
                r->bottom = r->top;
        }
        if (r->right < r->left) {
            if (nHandle == hitTopLeft || nHandle == hitBottomLeft)
                r->left = r->right;
            else
                r->right = r->left;
        }
    }
    if (!bShift) return;
    if (!corner) {
        *r = start;
        return;
    }
    const LONG w0 = start.Width(), h0 = start.Height();
    // A start without width or height has no proportions to keep: the corner runs free.
    if (w0 == 0 || h0 == 0) return;
    // For a 200 by 100 start dragged to 300 by 125 the ratios are 1.5 and 1.25, giving 300 by 150
    // and 250 by 125; the larger area wins, so the result is 300 by 150.
    const double byWidth = (double)(r->right - r->left) / w0, byHeight = (double)(r->bottom - r->top) / h0;
    const CSize a(Scaled(w0, byWidth), Scaled(h0, byWidth)), b(Scaled(w0, byHeight), Scaled(h0, byHeight));
    const CSize size = (LONGLONG)a.cx * a.cy > (LONGLONG)b.cx * b.cy ? a : b;
    // The corner opposite the handle stays where it was at the start, whatever the pointer did.
    switch (nHandle) {
    case hitTopLeft: // anchored at the bottom-right
        *r = CRect(start.right - size.cx, start.bottom - size.cy, start.right, start.bottom);
        break;
    case hitTopRight:
        *r = CRect(start.left, start.bottom - size.cy, start.left + size.cx, start.bottom);
        break;
    case hitBottomRight:
        *r = CRect(start.left, start.top, start.left + size.cx, start.top + size.cy);
        break;
    default:
        *r = CRect(start.right - size.cx, start.top, start.right, start.top + size.cy);
        break;
    }
}

IMPLEMENT_DYNAMIC(CGorvanResizeBar, CControlBar)

BEGIN_MESSAGE_MAP(CGorvanResizeBar, CControlBar)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

BOOL CGorvanResizeBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CGorvanResizeBar::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CGorvanResizeBar::OnPaint() {
    CPaintDC dc(this);
    CRect screen;
    GetWindowRect(&screen);
    dc.SetBrushOrg(screen.left % 8, screen.top % 8);
    m_tracker.Draw(&dc);
}

void CGorvanResizeBar::OnSize(UINT, int cx, int cy) {
    const int h = m_tracker.m_nHandleSize;
    // resizeOutside puts the handles outside the rectangle, so it is inset by their size to keep
    // them in the window.
    m_tracker.m_rect = CRect(h, h, cx - h, cy - h);
}

BOOL CGorvanResizeBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (m_tracker.SetCursor(this, nHitTest)) return TRUE;
    return CControlBar::OnSetCursor(pWnd, nHitTest, message);
}

void CGorvanResizeBar::OnLButtonDown(UINT, CPoint point) {
    CWnd* frame = GetParent();
    if (frame) frame->UpdateWindow();
    CWnd* host = frame ? frame->GetParent() : nullptr;
    if (host) host->UpdateWindow();
    // The layer cannot confine the pointer; the container window bounds the drawing instead.
    const CRect kept = m_tracker.m_rect;
    const BOOL done = m_tracker.Track(this, point, FALSE, host);
    const CRect tracked = m_tracker.m_rect;
    // Restored even after a finished drag, because the border moves only when the window itself is
    // resized.
    m_tracker.m_rect = kept;
    if (done) SendNewRect(tracked);
}

void CGorvanResizeBar::SendNewRect(const CRect& tracked) {
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    if (!owner) return;
    CRect r(tracked);
    ClientToScreen(&r);
    owner->ScreenToClient(&r);
    // The pointer is to a local, so the receiver must copy the rectangle before it returns.
    owner->SendMessage(WM_SIZECHILD, (WPARAM)GetDlgCtrlID(), (LPARAM)&r);
}

LRESULT CGorvanResizeBar::OnSizeParent(WPARAM, LPARAM lParam) {
    struct SizeParentParams {
        RECT rect;
        BOOL bApply;
    };
    auto* layout = reinterpret_cast<SizeParentParams*>(lParam);
    if (!layout) return 0;
    if (layout->bApply) MoveWindow(&layout->rect);
    const int h = m_tracker.m_nHandleSize;
    CRect rest(layout->rect);
    rest.DeflateRect(h, h);
    // The remaining room shrinks whether or not the move was applied, so a measuring pass gets the
    // same answer: with handles of 4, 200 by 100 leaves 192 by 92.
    layout->rect = rest;
    return 0;
}
