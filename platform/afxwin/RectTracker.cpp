/*
 * Draws a selection rectangle with its frame, hatching and eight handles, finds which part a point
 * hits, and lets the user drag it with the mouse. The rectangle may be inside out, with right less
 * than left, so drawing and measuring work on a normalized copy while m_rect keeps its signs.
 * Track and TrackRubberBand both end in TrackHandle, which takes the mouse, runs a nested event
 * loop and returns when the drag ends. During that loop an application-wide filter passes mouse
 * positions to a lambda that updates m_rect, redraws the inverted frame and calls the virtual
 * hooks.
 */
#include "platform/afxwin/RectTracker.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/afxwin/Icon.h"
#include "platform/afxwin/WinApp.h"
#include "platform/afxwin/WndState.h"

#include <cstdlib>
#include <functional>

CRectTracker::CRectTracker() : m_nStyle(0), m_sizeMin(8, 8), m_nHandleSize(8) {}

CRectTracker::CRectTracker(LPCRECT lpSrcRect, UINT nStyle)
    : m_nStyle(nStyle), m_rect(lpSrcRect), m_sizeMin(8, 8), m_nHandleSize(8) {}

CRectTracker::~CRectTracker() = default;

// With a handle size of 8, a 12 by 30 rectangle gets handles of 12 / 3 = 4. Handles outside the
// rectangle cannot crowd it and keep their full size. The result is at least 1, even for an empty
// rectangle.
int CRectTracker::GetHandleSize(LPCRECT lpRect) const {
    CRect r = lpRect ? CRect(lpRect) : m_rect;
    r.NormalizeRect();
    // Handles never take more than a third of a small rectangle.
    int size = m_nHandleSize;
    if (!(m_nStyle & resizeOutside)) size = std::min(size, std::max(1, std::min(r.Width(), r.Height()) / 3));
    return std::max(size, 1);
}

// Bit n stands for handle n, in the order of the tables in NormalizeHit. The middles need more
// than three full handle sizes: at size 8, a width of 24 shows none and 25 shows them.
UINT CRectTracker::GetHandleMask() const {
    UINT mask = 0x0F; // the corners
    CRect r = m_rect;
    r.NormalizeRect();
    const int size = m_nHandleSize * 3;
    if (r.Width() > size) mask |= 0x50;  // top and bottom middles
    if (r.Height() > size) mask |= 0xA0; // left and right middles
    return mask;
}

// nHandle names a side of m_rect as stored. When the rectangle is inside out, NormalizeHit turns
// it into the place where that side is seen, which is then measured on the normalized copy.
void CRectTracker::GetHandleRect(int nHandle, CRect* p) const {
    CRect r = m_rect;
    r.NormalizeRect();
    const int size = GetHandleSize();
    // The frame lies one pixel outside the rectangle, so the handles move out with it.
    if (m_nStyle & (solidLine | dottedLine)) r.InflateRect(1, 1);
    const int off = (m_nStyle & resizeOutside) ? -size : 0;
    int x = 0, y = 0;
    switch (NormalizeHit(nHandle)) {
    case hitTopLeft:
        x = r.left + off, y = r.top + off;
        break;
    case hitTopRight:
        x = r.right - size - off, y = r.top + off;
        break;
    case hitBottomRight:
        x = r.right - size - off, y = r.bottom - size - off;
        break;
    case hitBottomLeft:
        x = r.left + off, y = r.bottom - size - off;
        break;
    case hitTop:
        x = r.left + (r.Width() - size) / 2, y = r.top + off;
        break;
    case hitRight:
        x = r.right - size - off, y = r.top + (r.Height() - size) / 2;
        break;
    case hitBottom:
        x = r.left + (r.Width() - size) / 2, y = r.bottom - size - off;
        break;
    case hitLeft:
        x = r.left + off, y = r.top + (r.Height() - size) / 2;
        break;
    }
    *p = CRect(x, y, x + size, y + size);
}

// The whole area the tracker covers. A 100 by 50 rectangle with handles of 8 outside and a solid
// line grows by 9 on each side, to 118 by 68.
void CRectTracker::GetTrueRect(LPRECT lpTrueRect) const {
    CRect r = m_rect;
    r.NormalizeRect();
    const int size = GetHandleSize();
    if (m_nStyle & (resizeOutside | hatchedBorder)) r.InflateRect(size, size);
    if (m_nStyle & (solidLine | dottedLine)) r.InflateRect(1, 1);
    *lpTrueRect = r;
}

// Turned over both ways, hitTopLeft becomes hitTopRight and then hitBottomRight. The middle and a
// miss must return early, because the tables have entries for the eight handles alone.
int CRectTracker::NormalizeHit(int nHandle) const {
    if (nHandle == hitMiddle || nHandle == hitNothing) return nHandle;
    // A rectangle turned inside out by the drag swaps its sides.
    static const int flipX[] = {hitTopRight, hitTopLeft, hitBottomLeft, hitBottomRight,
                                hitTop,      hitLeft,    hitBottom,     hitRight};
    static const int flipY[] = {hitBottomLeft, hitBottomRight, hitTopRight, hitTopLeft,
                                hitBottom,     hitRight,       hitTop,      hitLeft};
    if (m_rect.Width() < 0) nHandle = flipX[nHandle];
    if (m_rect.Height() < 0) nHandle = flipY[nHandle];
    return nHandle;
}

int CRectTracker::HitTestHandles(CPoint point) const {
    const UINT mask = GetHandleMask();
    if (m_nStyle & (resizeInside | resizeOutside))
        for (int i = 0; i < 8; ++i) {
            // Handles that are not drawn cannot be hit. Corners have the lowest numbers and win
            // where handles overlap, and handles are tested before the body they may lie in.
            if (!(mask & (1u << i))) continue;
            CRect h;
            GetHandleRect(i, &h);
            if (h.PtInRect(point)) return i;
        }
    CRect r;
    GetTrueRect(&r);
    return r.PtInRect(point) ? (int)hitMiddle : (int)hitNothing;
}

int CRectTracker::HitTest(CPoint point) const {
    const int hit = HitTestHandles(point);
    return hit < 0 ? hit : NormalizeHit(hit);
}

// Switches the DC to plain pixels, so m_rect is taken in device units whatever mapping the caller
// had set. RestoreDC at the end puts the caller's state back.
void CRectTracker::Draw(CDC* pDC) const {
    CRect r = m_rect;
    r.NormalizeRect();
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    pDC->SetWindowOrg(0, 0);
    if (m_nStyle & (solidLine | dottedLine)) {
        CPen pen(m_nStyle & dottedLine ? PS_DOT : PS_SOLID, 0, RGB(0, 0, 0));
        CPen* oldPen = pDC->SelectObject(&pen);
        // The null brush keeps Rectangle from painting over the contents.
        CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
        CRect line = r;
        line.InflateRect(1, 1);
        pDC->Rectangle(&line);
        // The pen is destroyed at the end of this block, so it must leave the DC first; RestoreDC
        // would come too late.
        pDC->SelectObject(oldPen);
        pDC->SelectObject(oldBrush);
    }
    const int size = GetHandleSize();
    if (m_nStyle & (hatchInside | hatchedBorder)) {
        CBrush hatch(HS_BDIAGONAL, RGB(0, 0, 0));
        pDC->SetBkMode(TRANSPARENT);
        if (m_nStyle & hatchInside) {
            pDC->FillRect(&r, &hatch);
        } else {
            CRect outer = r;
            outer.InflateRect(size, size);
            // Four strips that do not overlap: top and bottom take the full width, and the sides
            // fill the height between them.
            const CRect parts[] = {{outer.left, outer.top, outer.right, r.top},
                                   {outer.left, r.bottom, outer.right, outer.bottom},
                                   {outer.left, r.top, r.left, r.bottom},
                                   {r.right, r.top, outer.right, r.bottom}};
            for (const CRect& p : parts) pDC->FillRect(&p, &hatch);
        }
    }
    if (m_nStyle & (resizeInside | resizeOutside)) {
        const UINT mask = GetHandleMask();
        for (int i = 0; i < 8; ++i) {
            if (!(mask & (1u << i))) continue;
            CRect h;
            GetHandleRect(i, &h);
            pDC->FillSolidRect(&h, RGB(0, 0, 0));
        }
    }
    pDC->RestoreDC(saved);
}

// FALSE means that no cursor was set and the caller should choose one. The table is indexed by the
// hit, with the middle last.
BOOL CRectTracker::SetCursor(CWnd* pWnd, UINT nHitTest) const {
    if (nHitTest != HTCLIENT || !pWnd) return FALSE;
    CPoint p;
    GetCursorPos(&p);
    pWnd->ScreenToClient(&p);
    const int hit = HitTest(p);
    if (hit < 0) return FALSE;
    static const LPCSTR cursors[] = {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS,
                                     IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZEALL};
    ::SetCursor(LoadCursorA(nullptr, cursors[hit]));
    return TRUE;
}

// Erasing works only if the second call has the same rectangle and clipping as the first. The clip
// stays on pDC, so a DC kept by the caller remains clipped.
void CRectTracker::DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd) {
    CRect r(lpRect);
    r.NormalizeRect();
    if (pWndClipTo && pWndClipTo != pWnd && pWnd) {
        CRect clip;
        pWndClipTo->GetClientRect(&clip);
        pWndClipTo->MapWindowPoints(pWnd, &clip);
        pDC->IntersectClipRect(&clip);
    }
    // A dotted frame drawn by inversion: drawing it again takes it away.
    pDC->DrawFocusRect(&r);
}

// Called for each mouse position after the minimum size is applied, so an override has the last
// word on the rectangle.
void CRectTracker::AdjustRect(int, LPRECT) {}

// The argument is the previous rectangle; m_rect already holds the new one.
void CRectTracker::OnChangedRect(const CRect&) {}

BOOL CRectTracker::Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert, CWnd* pWndClipTo) {
    const int hit = HitTest(point);
    if (hit < 0) return FALSE;
    m_bAllowInvert = bAllowInvert;
    return TrackHandle(hit, pWnd, point, pWndClipTo);
}

// Starts from an empty rectangle at point and drags its bottom right corner. With inversion
// allowed, a drag from (50,50) to (20,30) leaves m_rect as (50,50,20,30), so the caller must
// normalize it before use.
BOOL CRectTracker::TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert) {
    m_bAllowInvert = bAllowInvert;
    m_rect.SetRect(point.x, point.y, point.x, point.y);
    return TrackHandle(hitBottomRight, pWnd, point, nullptr);
}

namespace {

// The mouse and keys of the tracking loop, for the window being tracked in.
class CTrackFilter : public QObject {
public:
    CTrackFilter(QWidget* w, QEventLoop* loop) : m_widget(w), m_loop(loop) {}
    std::function<void(QPoint)> onMove;
    bool ended = false, cancelled = false;

    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseMove:
            onMove(m_widget->mapFromGlobal(static_cast<QMouseEvent*>(e)->globalPosition().toPoint()));
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                // The release may come at a point that no move reported, so it is applied before
                // the loop ends.
                onMove(m_widget->mapFromGlobal(static_cast<QMouseEvent*>(e)->globalPosition().toPoint()));
                Finish(false);
            }
            return true;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) Finish(true);
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) Finish(true);
            return true;
        default:
            return false;
        }
    }

private:
    void Finish(bool cancel) {
        ended = true;
        cancelled = cancel;
        m_loop->exit();
    }
    QWidget* m_widget;
    QEventLoop* m_loop;
};

} // namespace

BOOL CRectTracker::TrackHandle(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo) {
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    // Only one window may have the mouse; the tracker does not start while another has it.
    if (!w || (CWnd::GetCapture() && CWnd::GetCapture() != pWnd)) return FALSE;
    const CRect start = m_rect;
    m_rectLast = m_rect;
    m_bErase = FALSE;
    const CPoint origin = point;
    bool drawn = false;
    auto draw = [&](const CRect& r) {
        CClientDC dc(pWnd);
        DrawTrackerRect(&r, pWndClipTo, &dc, pWnd);
    };
    QEventLoop loop;
    CTrackFilter filter(w, &loop);
    filter.onMove = [&](QPoint qp) {
        // Measured from the start of the drag and added to the starting rectangle, so neither
        // rounding in AdjustRect nor the minimum size builds up from move to move.
        const CSize d(qp.x() - origin.x, qp.y() - origin.y);
        // The sides each handle drags: left, top, right, bottom; the middle drags them all.
        static const bool kSides[9][4] = {{1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1},
                                          {1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0},
                                          {0, 0, 0, 1}, {1, 0, 0, 0}, {1, 1, 1, 1}};
        const bool* side = kSides[nHandle];
        CRect r = start;
        if (side[0]) r.left += d.cx;
        if (side[1]) r.top += d.cy;
        if (side[2]) r.right += d.cx;
        if (side[3]) r.bottom += d.cy;
        if (nHandle != hitMiddle && !m_bAllowInvert) {
            // A side is not dragged across its opposite, and the minimum size holds.
            if (r.Width() < m_sizeMin.cx) {
                // The dragged side gives way and its opposite stays. With left 10, right 50 and a
                // minimum of 8, dragging left by 50 gives 60, which is put back to 42.
                if (side[0])
                    r.left = r.right - m_sizeMin.cx;
                else
                    r.right = r.left + m_sizeMin.cx;
            }
            if (r.Height() < m_sizeMin.cy) {
                if (side[1])
                    r.top = r.bottom - m_sizeMin.cy;
                else
                    r.bottom = r.top + m_sizeMin.cy;
            }
        }
        AdjustRect(nHandle, &r);
        // The first position passes even when nothing moved, since the frame is not on the screen
        // yet; OnChangedRect may then get a rectangle equal to m_rect.
        if (r == m_rect && drawn) return;
        const CRect old = m_rect;
        if (drawn) draw(m_rectLast);
        m_rect = r;
        m_rectLast = r;
        draw(r);
        drawn = true;
        OnChangedRect(old);
    };
    pWnd->SetCapture();
    qApp->installEventFilter(&filter);
    loop.exec();
    // The filter and what its lambda refers to are locals, so it must be removed before this
    // method returns.
    qApp->removeEventFilter(&filter);
    if (CWnd::GetCapture() == pWnd) ReleaseCapture();
    // Takes the last frame off the screen. The window may have been destroyed during the loop,
    // hence the handle test.
    if (drawn && pWnd->GetSafeHwnd()) draw(m_rectLast);
    if (filter.cancelled) {
        const CRect old = m_rect;
        m_rect = start;
        // Overrides that followed the drag are told of the return to the starting rectangle as
        // well.
        if (old != m_rect) OnChangedRect(old);
        return FALSE;
    }
    CRect r = m_rect;
    r.NormalizeRect();
    // A rubber band succeeds when it encloses some area, so a purely horizontal drag with
    // inversion allowed gives FALSE. The copy is normalized first because a negative width would
    // count as empty. Other drags succeed when the rectangle has changed.
    if (nHandle == hitBottomRight && start.IsRectEmpty() && start.TopLeft() == origin)
        return !r.IsRectEmpty(); // a rubber band
    return m_rect != start;
}
