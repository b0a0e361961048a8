/*
 * Scrolls a view by moving the device origin. The scroll bars themselves hold the position:
 * OnHScroll and OnVScroll pass a code to OnScroll, which works out a distance, and OnScrollBy
 * clamps it, sets the bars and invalidates the window. OnPrepareDC then reads the bars back to
 * shift the drawing. SetScrollSizes and OnSize both lead to UpdateBars, which fits the ranges to
 * the total and client sizes.
 */
#include "platform/afxwin/ScrollView.h"

#include "platform/gdi/DC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CScrollView, CView)

const SIZE CScrollView::sizeDefault = {0, 0};

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

CScrollView::CScrollView() = default;
CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    CSize total = sizeTotal, page = sizePage, line = sizeLine;
    if (nMapMode != MM_TEXT) {
        // Logical sizes become pixels through a screen context of that mapping.
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        screen.SetMapMode(nMapMode);
        screen.LPtoDP(&total);
        screen.LPtoDP(&page);
        screen.LPtoDP(&line);
        ::ReleaseDC(nullptr, screen.Detach());
        // In mapping modes whose y axis points up, a positive height converts to a negative pixel
        // count; only the magnitude is wanted here.
        total.cx = std::abs(total.cx), total.cy = std::abs(total.cy);
        page.cx = std::abs(page.cx), page.cy = std::abs(page.cy);
        line.cx = std::abs(line.cx), line.cy = std::abs(line.cy);
    }
    m_totalDev = total;
    // Each axis takes its default separately. A total of 2000 pixels with no page or line given
    // yields a page of 200 and a line of 20. A total of 50 yields a page of 5 and a line of 0,
    // which the next step raises to 1 so that a line step still moves.
    m_pageDev = CSize(page.cx ? page.cx : total.cx / 10, page.cy ? page.cy : total.cy / 10);
    m_lineDev = CSize(line.cx ? line.cx : m_pageDev.cx / 10, line.cy ? line.cy : m_pageDev.cy / 10);
    m_lineDev.cx = std::max<LONG>(m_lineDev.cx, 1), m_lineDev.cy = std::max<LONG>(m_lineDev.cy, 1);
    // Without a window the sizes are only stored; OnSize applies them to the bars later.
    if (GetSafeHwnd()) {
        UpdateBars();
        Invalidate(FALSE);
    }
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const {
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

CPoint CScrollView::GetScrollPosition() const {
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

void CScrollView::ScrollToPosition(POINT pt) {
    const CPoint at = GetScrollPosition();
    // Goes through OnScrollBy as a distance, so a point outside the range is clamped like any
    // other scroll.
    OnScrollBy(CSize(pt.x - at.x, pt.y - at.y), TRUE);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    if (!pDC) return;
    pDC->SetMapMode(m_nMapMode);
    if (!pDC->IsPrinting()) {
        const CPoint at = GetSafeHwnd() ? GetScrollPosition() : CPoint(0, 0);
        // The origin moves opposite to the scroll: at position 120 it is -120, which brings device
        // row 120 of the view to the top of the client area.
        pDC->SetViewportOrg(-at.x, -at.y);
    }
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::UpdateBars() {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // Both arrays are indexed by the bar constant, SB_HORZ being 0 and SB_VERT 1.
    const int extent[2] = {m_totalDev.cx, m_totalDev.cy};
    const int window[2] = {client.Width(), client.Height()};
    for (int bar : {SB_HORZ, SB_VERT}) {
        const bool needed = extent[bar] > window[bar];
        ShowScrollBar((UINT)bar, needed);
        // The range is inclusive, hence the extent less 1. An extent of 1000 in a window of 300
        // gives a maximum of 999 and a page of 300, so the furthest position is 700, where the
        // last pixel meets the window's edge. A bar that is not needed goes back to position 0.
        SCROLLINFO si{sizeof si,
                      SIF_RANGE | SIF_PAGE | SIF_POS,
                      0,
                      needed ? extent[bar] - 1 : 0,
                      needed ? (UINT)std::max(window[bar], 1) : 0,
                      needed ? GetScrollPos(bar) : 0,
                      0};
        SetScrollInfo(bar, &si, TRUE);
    }
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
    bool moved = false;
    const LONG amount[2] = {sizeScroll.cx, sizeScroll.cy};
    for (int bar : {SB_HORZ, SB_VERT}) {
        if (!amount[bar]) continue;
        const int limit = GetScrollLimit(bar), at = GetScrollPos(bar);
        // With a limit of 700, a move of 100 from 650 stops at 700; a second one changes nothing
        // and returns FALSE. With bDoScroll FALSE the answer is the same but the bars stay put.
        const int to = std::max(0, std::min(limit, at + (int)amount[bar]));
        if (to == at) continue;
        moved = true;
        if (bDoScroll) SetScrollPos(bar, to);
    }
    if (moved && bDoScroll) Invalidate(FALSE);
    return moved;
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
    CSize by(0, 0);
    // The code 0xFF matches no case below, so that bar's distance stays 0. The horizontal codes
    // share the values of the vertical names used here.
    const UINT codes[2] = {nScrollCode & 0xFF, (nScrollCode >> 8) & 0xFF};
    for (int bar : {SB_HORZ, SB_VERT}) {
        const int at = GetScrollPos(bar);
        const int page = bar == SB_HORZ ? m_pageDev.cx : m_pageDev.cy;
        const int line = bar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
        int to = at;
        switch (codes[bar]) {
        case SB_TOP:
            to = 0;
            break;
        case SB_BOTTOM:
            to = GetScrollLimit(bar);
            break;
        case SB_LINEUP:
            to = at - line;
            break;
        case SB_LINEDOWN:
            to = at + line;
            break;
        case SB_PAGEUP:
            to = at - page;
            break;
        case SB_PAGEDOWN:
            to = at + page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The thumb codes carry an absolute position, unlike the line and page steps, which
            // count from the current one.
            to = (int)nPos;
            break;
        default:
            break;
        }
        (bar == SB_HORZ ? by.cx : by.cy) = to - at;
    }
    return OnScrollBy(by, bDoScroll);
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos, TRUE);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos, TRUE);
}
