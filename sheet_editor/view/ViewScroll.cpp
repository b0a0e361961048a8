/*
 * Turns the mapper's origin into scroll bars and bar requests back into origin moves, in sheet
 * units. ViewScrollStep gives a signed step, ApplyViewScrollStep adds it to the origin, and
 * ComputeViewScrollBars limits the origin and derives fresh bars, so it has to run again after a
 * move. In vertical writing the vertical bar follows origin x and the horizontal bar follows
 * origin y in reverse.
 */
#include "sheet_editor/view/ViewScroll.h"

#include "model/draw/Mapper.h"

#include <algorithm>

namespace {

// A negative maximum (the sheet fits) limits to 0.
int Limit(int value, int max) {
    return std::max(0, std::min(value, max));
}

SIZE Swapped(SIZE s) {
    return SIZE{s.cy, s.cx};
}

VIEW_SCROLL_BAR Bar(int extent, int visible, int pos) {
    // The maximum is the whole extent, while the position stops at the extent less the visible
    // part.
    if (extent > visible) return VIEW_SCROLL_BAR{extent, visible, pos};
    return VIEW_SCROLL_BAR{0, 0, 0};
}

} // namespace

SIZE ViewDocSizeOnScreen(const CEditMapper& mapper, SIZE pixels) {
    SIZE s = pixels;
    mapper.DeviceToDocSize(&s); // sheet orientation
    return mapper.m_bVertical ? Swapped(s) : s;
}

BOOL ComputeViewScrollBars(CEditMapper* pMapper, const SIZE* pExtent, SIZE pixels, VIEW_SCROLL_BARS* pBars) {
    if (!pMapper || !pBars || pixels.cx <= 0 || pixels.cy <= 0) return FALSE;
    const BOOL vertical = pMapper->m_bVertical;
    const SIZE visible = ViewDocSizeOnScreen(*pMapper, pixels);
    SIZE extent = visible;
    if (pExtent) extent = vertical ? Swapped(*pExtent) : *pExtent;
    const int maxV = extent.cy - visible.cy;
    const int maxH = extent.cx - visible.cx;
    int posV, posH;
    if (!vertical) {
        posV = Limit(pMapper->m_nOriginY, maxV);
        posH = Limit(pMapper->m_nOriginX, maxH);
        pMapper->m_nOriginX = posH;
        pMapper->m_nOriginY = posV;
    } else {
        // A sheet narrower than the window keeps its first column at the right edge: counted
        // from a negative maximum, origin y would go below 0 and push the sheet to the left.
        const int endH = std::max(0, maxH);
        posV = Limit(pMapper->m_nOriginX, maxV);
        // With extent 5000 and visible 2000, endH is 3000: origin y 0 puts the bar at 3000, its
        // right end, and origin y 1000 at 2000. An origin of 5000 is limited to position 0 and
        // written back as 3000.
        posH = Limit(endH - pMapper->m_nOriginY, endH);
        pMapper->m_nOriginX = posV;
        pMapper->m_nOriginY = endH - posH;
    }
    pBars->v = Bar(extent.cy, visible.cy, posV);
    pBars->h = Bar(extent.cx, visible.cx, posH);
    return TRUE;
}

// Steps are not cut to the space left; ApplyViewScrollStep limits the result. A hidden bar, all
// zeros, gives 0 for every action.
int ViewScrollStep(ViewScrollAction action, const VIEW_SCROLL_BAR& bar, int nTrackPos) {
    switch (action) {
    case ViewScrollAction::LineUp:
        return bar.nPos > 0 ? -VIEW_SCROLL_LINE : 0;
    case ViewScrollAction::LineDown:
        return bar.nPos < bar.nMax ? VIEW_SCROLL_LINE : 0;
    case ViewScrollAction::PageUp:
        return bar.nPos > 0 ? -bar.nPage : 0;
    case ViewScrollAction::PageDown:
        return bar.nPos < bar.nMax ? bar.nPage : 0;
    case ViewScrollAction::Thumb:
        return nTrackPos < bar.nMax ? nTrackPos - bar.nPos : 0;
    case ViewScrollAction::None:
        break;
    }
    return 0;
}

void ApplyViewScrollStep(CEditMapper* pMapper, BOOL bVerticalBar, int nStep, int nBarMax) {
    if (!pMapper || nStep == 0) return;
    const BOOL vertical = pMapper->m_bVertical;
    if (bVerticalBar) {
        int& origin = vertical ? pMapper->m_nOriginX : pMapper->m_nOriginY;
        // Given the bar's nMax, this limit is the whole extent: origin 2800 plus 1000 gives 3800
        // of 5000, and the next ComputeViewScrollBars brings it back to 3000 when 2000 is visible.
        origin = Limit(origin + nStep, nBarMax);
    } else if (!vertical) {
        pMapper->m_nOriginX = Limit(pMapper->m_nOriginX + nStep, nBarMax);
    } else {
        // Subtracted because moving this bar to the right leads toward sheet y 0.
        pMapper->m_nOriginY = Limit(pMapper->m_nOriginY - nStep, nBarMax);
    }
}

VIEW_SCROLL_TARGET ViewScrollTargetFor(const CEditMapper& mapper, const VIEW_SCROLL_BARS& bars, SIZE visible,
                                       SIZE thickness, POINT pt, SIZE size) {
    VIEW_SCROLL_TARGET t{FALSE, 0, FALSE, 0};
    const BOOL vertical = mapper.m_bVertical;
    const int posX = vertical ? bars.v.nPos : bars.h.nPos;
    const int posY = vertical ? bars.h.nPos : bars.v.nPos;
    if (pt.x < posX) {
        t.bMoveX = TRUE;
        // Leaves room for the box and a bar's thickness before the point: 100 - 50 - 20 gives 30.
        // The target may fall below 0, as it is not limited here.
        t.x = pt.x - size.cx - thickness.cx;
    } else if (pt.x > posX + visible.cx) {
        t.bMoveX = TRUE;
        t.x = pt.x + size.cx + thickness.cx - visible.cx;
    }
    // The backward bar counts sheet y from its far end; a hidden bar (maximum 0) means the
    // whole sheet is across the window, from sheet y 0.
    const int far = std::max<int>(bars.h.nMax, visible.cy);
    // With far 5000, position 3000 and visible 2000, sheet y 0 to 2000 is in view, which matches
    // origin y 0.
    const int first = vertical ? far - (posY + visible.cy) : posY;
    const int last = vertical ? far - posY : posY + visible.cy;
    if (pt.y < first) {
        t.bMoveY = TRUE;
        t.y = pt.y - size.cy - thickness.cy;
    } else if (pt.y > last) {
        t.bMoveY = TRUE;
        t.y = pt.y + size.cy + thickness.cy - visible.cy;
    }
    return t;
}
