/*
 * Corrects the rectangle of a resize drag in place, with the handle number telling which edges may
 * move. AdjustAspectRect first stops a corner from crossing the opposite edges and then, under
 * Shift, rebuilds the rectangle from the start one. AdjustFieldRect runs that first, puts crossed
 * edges in order and applies the size limits last, so the limits win over the proportions.
 */
#include "sheet_editor/view/TrackerGeometry.h"

#include <algorithm>

namespace {

// The corners come first, which lets IsCorner be a plain range test.
enum {
    TOP_LEFT = 0,
    TOP_RIGHT = 1,
    BOTTOM_RIGHT = 2,
    BOTTOM_LEFT = 3,
    TOP = 4,
    RIGHT = 5,
    BOTTOM = 6,
    LEFT = 7
};

BOOL IsCorner(int handle) {
    return handle >= TOP_LEFT && handle <= BOTTOM_LEFT;
}
BOOL MovesLeft(int handle) {
    return handle == TOP_LEFT || handle == BOTTOM_LEFT || handle == LEFT;
}
BOOL MovesTop(int handle) {
    return handle == TOP_LEFT || handle == TOP_RIGHT || handle == TOP;
}
BOOL MovesRight(int handle) {
    return handle == TOP_RIGHT || handle == BOTTOM_RIGHT || handle == RIGHT;
}
BOOL MovesBottom(int handle) {
    return handle == BOTTOM_RIGHT || handle == BOTTOM_LEFT || handle == BOTTOM;
}

// A top-left drag with top 50 and bottom 40 gets top 40, so the height is 0. Edge handles pass
// unchanged and may still be inverted.
void KeepCornerInside(int handle, RECT* r) {
    if (MovesTop(handle) && IsCorner(handle)) r->top = std::min(r->top, r->bottom);
    if (MovesBottom(handle) && IsCorner(handle)) r->bottom = std::max(r->bottom, r->top);
    if (MovesLeft(handle) && IsCorner(handle)) r->left = std::min(r->left, r->right);
    if (MovesRight(handle) && IsCorner(handle)) r->right = std::max(r->right, r->left);
}

// The larger of the two proportional sizes that follow the dragged width or height; a start
// rectangle without area has no proportions to keep.
void KeepProportions(int handle, RECT* r, const RECT& start) {
    // Widened to 64 bits so that the products of sizes below do not overflow an int.
    const long long sw = start.right - start.left, sh = start.bottom - start.top;
    if (sw <= 0 || sh <= 0) return;
    const long long w = r->right - r->left, h = r->bottom - r->top;
    const long long aw = w, ah = sh * w / sw; // scaled by the width
    const long long bw = sw * h / sh, bh = h; // scaled by the height
    // From a start of 100 x 50 dragged to 120 x 80, the width gives 120 x 60 and the height 160 x
    // 80; the larger area wins, so the result is 160 x 80.
    const bool useA = aw * ah > bw * bh;
    const int nw = (int)(useA ? aw : bw), nh = (int)(useA ? ah : bh);
    // The edges opposite the handle are taken from the start rectangle, so the resize pivots on a
    // fixed corner.
    if (MovesLeft(handle)) {
        r->right = start.right;
        r->left = r->right - nw;
    } else {
        r->left = start.left;
        r->right = r->left + nw;
    }
    if (MovesTop(handle)) {
        r->bottom = start.bottom;
        r->top = r->bottom - nh;
    } else {
        r->top = start.top;
        r->bottom = r->top + nh;
    }
}

void Normalize(RECT* r) {
    if (r->left > r->right) std::swap(r->left, r->right);
    if (r->top > r->bottom) std::swap(r->top, r->bottom);
}

} // namespace

void AdjustAspectRect(int nHandle, RECT* pRect, const RECT& start, BOOL bShift) {
    if (!pRect) return;
    KeepCornerInside(nHandle, pRect);
    if (!bShift) return;
    if (IsCorner(nHandle))
        KeepProportions(nHandle, pRect, start);
    else
        *pRect = start;
}

void AdjustFieldRect(int nHandle, RECT* pRect, const RECT& start, BOOL bShift, int nAxis, SIZE minimum,
                     SIZE maximum) {
    if (!pRect) return;
    AdjustAspectRect(nHandle, pRect, start, bShift);
    // An edge handle may have crossed its opposite edge; the extent below must not be negative.
    Normalize(pRect);
    const BOOL width = nAxis == 0;
    const int extent = width ? pRect->right - pRect->left : pRect->bottom - pRect->top;
    const int low = width ? minimum.cx : minimum.cy, high = width ? maximum.cx : maximum.cy;
    if (extent >= low && extent <= high) return;
    const int limit = extent < low ? low : high;
    if (width) {
        // With a minimum of 40, a width of 30 dragged by the left edge gets left = right - 40. A
        // handle that moves no edge on this axis leaves the size as it is.
        if (MovesLeft(nHandle))
            pRect->left = pRect->right - limit;
        else if (MovesRight(nHandle))
            pRect->right = pRect->left + limit;
    } else {
        if (MovesTop(nHandle))
            pRect->top = pRect->bottom - limit;
        else if (MovesBottom(nHandle))
            pRect->bottom = pRect->top + limit;
    }
}
