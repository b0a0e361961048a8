// Moving and resizing a figure by its box: the four corners put in place, a box handle dragged
// freely or keeping an aspect, the drag passed to another handle when it crosses the opposite
// side, and a formula label never smaller than its formula.
#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/objects/DrawObjEdit.h"
#include "figure_editor/objects/FigureKeys.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "model/draw/Mapper.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

using namespace figure_edit;

namespace {

// The only kind with a minimum size: GetMinSize fails for the others, and CanMoveTo then accepts
// any box.
bool IsFormulaLabel(const CDrawObj& o) {
    return o.m_nGroup == kGroupText && o.m_nSubkind == 2;
}

// The kinds drawn in a square box; resizing one fixes its aspect at 1 for good.
struct SquareKinds {
    int group;
    // Both ends are included, so a single subkind is written as the same number twice.
    int firstSubkind, lastSubkind;
};
const SquareKinds kSquareKinds[] = {
    {kGroupCurves, 1, 1},   {kGroupCurves, 3, 4},   {kGroupMarks, 1, 7},
    {kGroupPolygons, 1, 1}, {kGroupPolygons, 7, 7}, {kGroupTangents, 1, 1},
    {kGroupTangents, 3, 5}, {kGroupSolids, 8, 8},   {kGroupScience, 2, 5},
};

bool HasSquareBox(const CDrawObj& o) {
    for (const SquareKinds& k : kSquareKinds)
        if (o.m_nGroup == k.group && o.m_nSubkind >= k.firstSubkind && o.m_nSubkind <= k.lastSubkind)
            return true;
    return false;
}

bool IsNone(int64_t v) {
    return v >= -1 && v <= 1;
}

// Callers pass differences of coordinates widened to 64 bits, so the negation cannot overflow.
int64_t Abs(int64_t v) {
    return v < 0 ? -v : v;
}

// One coordinate rewritten from the corners as they were: dst = src + add + sign * (a - b).
struct Assign {
    Corner dst;
    // Picks the axis for the whole assignment: true works on y coordinates, false on x.
    bool y;
    Corner src;
    // A plain copy leaves add and sign at 0, a step uses add, and a growth uses sign with a and b.
    int add;
    int sign;
    Corner a, b;
};
// When either old distance a1-b1 or a2-b2 (on the test axis) is below 2, the two corners c1 and
// c2 take the mouse's coordinate on the other axis.
struct ThinTest {
    bool active;
    // The axis the distances are measured on. The mouse's coordinate is written on the other one,
    // so a test on x changes y.
    bool y;
    Corner a1, b1, a2, b2;
    Corner c1, c2;
};
// One row for each pair of handles. A pass across one side rewrites four coordinates; one to the
// opposite corner crosses both axes and rewrites eight, and count says how many entries apply.
struct Crossing {
    int from, to;
    Assign assign[8];
    int count;
    ThinTest thin;
};

// With sign 0 the last two corners cancel out, so TL there is only a filler.
#define COPY_X(d, s)                                                                                         \
    { d, false, s, 0, 0, TL, TL }
#define COPY_Y(d, s)                                                                                         \
    { d, true, s, 0, 0, TL, TL }
// The source is the corner's own old value. With TL.x = 10 and TR.x = 50, the row from 1 to 3
// copies 50 into TL.x and steps TR.x to 51, leaving a box one unit wide on the far side.
#define STEP_X(d, k)                                                                                         \
    { d, false, d, k, 0, TL, TL }
#define STEP_Y(d, k)                                                                                         \
    { d, true, d, k, 0, TL, TL }
// Adds an old side length to the corner's own old value. With TL.x = 10 and TR.x = 50, the row
// from 1 to 3 gives TL.x = 50 and TR.x = 50 + 40 = 90, so the width stays 40.
#define GROW_X(d, s, a, b)                                                                                   \
    { d, false, d, 0, s, a, b }
#define GROW_Y(d, s, a, b)                                                                                   \
    { d, true, d, 0, s, a, b }
#define NO_THIN                                                                                              \
    { false, false, TL, TL, TL, TL, TL, TL }
// Compares two widths, normally those of the top and bottom sides, and then sets the y of c1 and
// c2 from the mouse.
#define THIN_X(a1, b1, a2, b2, c1, c2)                                                                       \
    { true, false, a1, b1, a2, b2, c1, c2 }
#define THIN_Y(a1, b1, a2, b2, c1, c2)                                                                       \
    { true, true, a1, b1, a2, b2, c1, c2 }

// Without an aspect the crossed side lands on the opposite side and that side one unit beyond,
// so that the next step grows the box from one unit thick.
const Crossing kFreeCrossings[] = {
    {1, 3, {COPY_X(TL, TR), COPY_X(BL, BR), STEP_X(TR, 1), STEP_X(BR, 1)}, 4, THIN_X(TR, TL, BR, BL, TL, TR)},
    {1,
     5,
     {COPY_X(TL, BR), COPY_X(BL, TR), STEP_X(BR, 1), STEP_X(TR, 1), COPY_Y(TL, BR), COPY_Y(TR, BL),
      STEP_Y(BR, 1), STEP_Y(BL, 1)},
     8,
     NO_THIN},
    {1, 7, {COPY_Y(TL, BL), COPY_Y(TR, BR), STEP_Y(BL, 1), STEP_Y(BR, 1)}, 4, THIN_Y(BL, TL, BR, TR, TL, BL)},
    {2, 6, {COPY_Y(TL, BL), COPY_Y(TR, BR), STEP_Y(BL, 1), STEP_Y(BR, 1)}, 4, NO_THIN},
    {3,
     1,
     {COPY_X(TR, TL), COPY_X(BR, BL), STEP_X(TL, -1), STEP_X(BL, -1)},
     4,
     THIN_X(TR, TL, BR, BL, TL, TR)},
    {3, 5, {COPY_Y(TR, BR), COPY_Y(TL, BL), STEP_Y(BR, 1), STEP_Y(BL, 1)}, 4, THIN_Y(BR, TR, BL, TL, TR, BR)},
    {3,
     7,
     {COPY_X(TR, BL), COPY_X(BR, TL), STEP_X(BL, -1), STEP_X(TL, -1), COPY_Y(TR, BL), COPY_Y(TL, BR),
      STEP_Y(BL, 1), STEP_Y(BR, 1)},
     8,
     NO_THIN},
    {4, 8, {COPY_X(TR, TL), COPY_X(BR, BL), STEP_X(TL, -1), STEP_X(BL, -1)}, 4, NO_THIN},
    {5,
     1,
     {COPY_X(BR, TL), COPY_X(TR, BL), STEP_X(TL, -1), STEP_X(BL, -1), COPY_Y(BR, TL), COPY_Y(BL, TR),
      STEP_Y(TL, -1), STEP_Y(TR, -1)},
     8,
     NO_THIN},
    {5,
     3,
     {COPY_Y(BR, TR), COPY_Y(BL, TL), STEP_Y(TR, -1), STEP_Y(TL, -1)},
     4,
     THIN_Y(BR, TR, BL, TL, TR, BR)},
    {5,
     7,
     {COPY_X(BR, BL), COPY_X(TR, TL), STEP_X(BL, -1), STEP_X(TL, -1)},
     4,
     THIN_X(BR, BL, TR, TL, BL, BR)},
    {6, 2, {COPY_Y(BR, TR), COPY_Y(BL, TL), STEP_Y(TR, -1), STEP_Y(TL, -1)}, 4, NO_THIN},
    {7,
     1,
     {COPY_Y(BL, TL), COPY_Y(BR, TR), STEP_Y(TL, -1), STEP_Y(TR, -1)},
     4,
     THIN_Y(BL, TL, BR, TR, TL, BL)},
    {7,
     3,
     {COPY_X(BL, TR), COPY_X(TL, BR), STEP_X(TR, 1), STEP_X(BR, 1), COPY_Y(BL, TR), COPY_Y(BR, TL),
      STEP_Y(TR, -1), STEP_Y(TL, -1)},
     8,
     NO_THIN},
    {7, 5, {COPY_X(BL, BR), COPY_X(TL, TR), STEP_X(BR, 1), STEP_X(TR, 1)}, 4, THIN_X(BR, BL, TR, TL, BL, BR)},
    {8, 4, {COPY_X(BL, BR), COPY_X(TL, TR), STEP_X(BR, 1), STEP_X(TR, 1)}, 4, NO_THIN},
};

// With an aspect the box is mirrored across the crossed side or corner: same size and shape.
const Crossing kAspectCrossings[] = {
    {1, 3, {COPY_X(TL, TR), COPY_X(BL, BR), GROW_X(TR, 1, TR, TL), GROW_X(BR, 1, BR, BL)}, 4, NO_THIN},
    {1,
     5,
     {COPY_X(TL, BR), COPY_X(BL, TR), GROW_X(BR, 1, BR, TL), GROW_X(TR, 1, TR, BL), COPY_Y(TL, BR),
      COPY_Y(TR, BL), GROW_Y(BR, 1, BR, TL), GROW_Y(BL, 1, BL, TR)},
     8,
     NO_THIN},
    {1, 7, {COPY_Y(TL, BL), COPY_Y(TR, BR), GROW_Y(BL, 1, BL, TL), GROW_Y(BR, 1, BR, TR)}, 4, NO_THIN},
    {3, 1, {COPY_X(TR, TL), COPY_X(BR, BL), GROW_X(TL, -1, TR, TL), GROW_X(BL, -1, BR, BL)}, 4, NO_THIN},
    {3, 5, {COPY_Y(TR, BR), COPY_Y(TL, BL), GROW_Y(BR, 1, BR, TR), GROW_Y(BL, 1, BL, TL)}, 4, NO_THIN},
    {3,
     7,
     {COPY_X(TR, BL), COPY_X(BR, TL), GROW_X(BL, -1, TR, BL), GROW_X(TL, -1, BR, TL), COPY_Y(TR, BL),
      COPY_Y(TL, BR), GROW_Y(BL, 1, BL, TR), GROW_Y(BR, 1, BR, TL)},
     8,
     NO_THIN},
    {5,
     1,
     {COPY_X(BR, TL), COPY_X(TR, BL), GROW_X(TL, -1, BR, TL), GROW_X(BL, -1, TR, BL), COPY_Y(BR, TL),
      COPY_Y(BL, TR), GROW_Y(TL, -1, BR, TL), GROW_Y(TR, -1, BL, TR)},
     8,
     NO_THIN},
    {5, 3, {COPY_Y(BR, TR), COPY_Y(BL, TL), GROW_Y(TR, -1, BR, TR), GROW_Y(TL, -1, BL, TL)}, 4, NO_THIN},
    {5, 7, {COPY_X(BR, BL), COPY_X(TR, TL), GROW_X(BL, -1, BR, BL), GROW_X(TL, -1, TR, TL)}, 4, NO_THIN},
    {7, 1, {COPY_Y(BL, TL), COPY_Y(BR, TR), GROW_Y(TL, -1, BL, TL), GROW_Y(TR, -1, BR, TR)}, 4, NO_THIN},
    {7,
     3,
     {COPY_X(BL, TR), COPY_X(TL, BR), GROW_X(TR, 1, TR, BL), GROW_X(BR, 1, BR, TL), COPY_Y(BL, TR),
      COPY_Y(BR, TL), GROW_Y(TR, -1, BR, TL), GROW_Y(TL, -1, BL, TR)},
     8,
     NO_THIN},
    {7, 5, {COPY_X(BL, BR), COPY_X(TL, TR), GROW_X(BR, 1, BR, BL), GROW_X(TR, 1, TR, TL)}, 4, NO_THIN},
};

#undef COPY_X
#undef COPY_Y
#undef STEP_X
#undef STEP_Y
#undef GROW_X
#undef GROW_Y
#undef NO_THIN
#undef THIN_X
#undef THIN_Y

// The crossing's coordinates rewritten, every right-hand value taken before the step.
void ApplyCrossing(const Crossing& c, const CPoint& local, Corners& k) {
    // The rows overwrite corners that later entries still read. From 1 to 5 with an aspect, TL.x
    // is replaced first and then BR.x grows by the old BR.x - TL.x; read from k, that width would
    // be 0.
    const Corners old = k;
    for (int i = 0; i < c.count; ++i) {
        const Assign& a = c.assign[i];
        // Summed in 64 bits and clamped afterwards, so mirroring a box near the coordinate limits
        // does not wrap round.
        const int64_t v = (int64_t)Coord(old[a.src], a.y) + a.add +
                          a.sign * ((int64_t)Coord(old[a.a], a.y) - Coord(old[a.b], a.y));
        Coord(k[a.dst], a.y) = ClampInt(v);
    }
    const ThinTest& t = c.thin;
    // Tested on the old corners too, because after a free crossing the new box is always thin. One
    // thin distance of the two is enough.
    if (t.active && (Abs((int64_t)Coord(old[t.a1], t.y) - Coord(old[t.b1], t.y)) < 2 ||
                     Abs((int64_t)Coord(old[t.a2], t.y) - Coord(old[t.b2], t.y)) < 2)) {
        // This runs after the assignments and touches the other axis only, so it does not disturb
        // the coordinates just rewritten.
        const LONG p = Coord(local, !t.y);
        Coord(k[t.c1], !t.y) = p;
        Coord(k[t.c2], !t.y) = p;
    }
}

// A free drag: the handle takes the point, the corners that share a side with it follow.
void DragFree(int nHandle, const CPoint& pt, Corners& k) {
    const int64_t x = pt.x, y = pt.y;
    switch (nHandle) {
    case 1:
        // The neighbours move by the same amount as the corner, which keeps a skewed box's slant.
        // With TL (10, 10), BL.x 10 and TR.y 10, a drag to (20, 15) gives BL.x 20 and TR.y 15.
        // k[TL] must be set last, since both shifts are taken from its old value.
        k[BL].x = ClampInt(k[BL].x + x - k[TL].x);
        k[TR].y = ClampInt(k[TR].y + y - k[TL].y);
        k[TL] = pt;
        break;
    case 2:
        // A side handle uses one coordinate of the point and gives it to both ends, so a slanted
        // side comes out straight.
        k[TL].y = k[TR].y = pt.y;
        break;
    case 3:
        k[BR].x = ClampInt(k[BR].x + x - k[TR].x);
        k[TL].y = ClampInt(k[TL].y + y - k[TR].y);
        k[TR] = pt;
        break;
    case 4:
        k[TR].x = k[BR].x = pt.x;
        break;
    case 5:
        k[TR].x = ClampInt(k[TR].x + x - k[BR].x);
        k[BL].y = ClampInt(k[BL].y + y - k[BR].y);
        k[BR] = pt;
        break;
    case 6:
        k[BL].y = k[BR].y = pt.y;
        break;
    case 7:
        k[TL].x = ClampInt(k[TL].x + x - k[BL].x);
        k[BR].y = ClampInt(k[BR].y + y - k[BL].y);
        k[BL] = pt;
        break;
    case 8:
        k[TL].x = k[BL].x = pt.x;
        break;
    default:
        // Handles beyond the box leave the corners alone, and MoveTo then returns without a
        // repaint.
        break;
    }
}

// A moved side nearer the opposite one than the minimum goes to exactly the minimum.
void ClampToMinimum(int nHandle, const CSize& min, Corners& k) {
    // The distance has no sign, so a side dragged slightly past the opposite one is also caught
    // and put back on its own side.
    auto narrow = [&](Corner a, Corner b) { return Abs((int64_t)k[a].x - k[b].x) < min.cx; };
    auto low = [&](Corner a, Corner b) { return Abs((int64_t)k[a].y - k[b].y) < min.cy; };
    // These move the dragged side and measure from the fixed one. For handle 1 with a minimum
    // width of 40, a right side at 100 and a left side dragged to 80, the left goes back to 60 and
    // the right stays.
    auto leftFrom = [&](Corner from) { k[TL].x = k[BL].x = Diff(k[from].x, min.cx); };
    auto rightFrom = [&](Corner from) { k[TR].x = k[BR].x = Sum(k[from].x, min.cx); };
    auto topFrom = [&](Corner from) { k[TL].y = k[TR].y = Diff(k[from].y, min.cy); };
    auto bottomFrom = [&](Corner from) { k[BL].y = k[BR].y = Sum(k[from].y, min.cy); };
    switch (nHandle) {
    case 1:
        // A corner can break both limits at once, so width and height are checked one after the
        // other.
        if (narrow(TR, TL)) leftFrom(TR);
        if (low(BL, TL)) topFrom(BR);
        break;
    case 2:
        if (low(BL, TL)) topFrom(BL);
        break;
    case 3:
        if (narrow(TR, TL)) rightFrom(TL);
        if (low(BR, TR)) topFrom(BL);
        break;
    case 4:
        if (narrow(TR, TL)) rightFrom(TL);
        break;
    case 5:
        if (narrow(BR, BL)) rightFrom(TL);
        if (low(BR, TR)) bottomFrom(TL);
        break;
    case 6:
        if (low(BL, TL)) bottomFrom(TL);
        break;
    case 7:
        if (narrow(BR, BL)) leftFrom(TR);
        if (low(BL, TL)) bottomFrom(TR);
        break;
    case 8:
        if (narrow(TR, TL)) leftFrom(TR);
        break;
    default:
        break;
    }
}

// A corner dragged along the line through the opposite corner that keeps width : height = d.
// False when the drag does not act.
bool DragWithAspect(const CDrawObj& o, int nHandle, const CPoint& pt, double d, Corners& k) {
    Corner dragged, opposite;
    switch (nHandle) {
    case 1:
        dragged = TL, opposite = BR;
        break;
    case 3:
        dragged = TR, opposite = BL;
        break;
    case 5:
        dragged = BR, opposite = TL;
        break;
    case 7:
        dragged = BL, opposite = TR;
        break;
    default:
        // Side handles cannot keep an aspect, so a drag on one leaves the box as it is.
        return false;
    }
    const CPoint O = k[opposite];
    const int64_t x = pt.x, y = pt.y;
    const bool left = nHandle == 1 || nHandle == 7; // the dragged corner lies left of O
    const bool up = nHandle == 1 || nHandle == 3;   // and above it
    // The drag acts while the mouse is on the dragged corner's side of O in at least one axis.
    // Past O in both, or exactly on it, the box stays put.
    const bool acts = (left ? x < O.x : x > O.x) || (up ? y < O.y : y > O.y);
    if (!acts) return false;
    // Past O on the dragged corner's side, in x and in y.
    const bool xOnSide = left ? x < O.x : x >= O.x;
    const bool yOnSide = up ? y < O.y : y >= O.y;
    bool followX;
    if (o.m_nGroup == kGroupLines) {
        // A line follows the axis of its longer side as it stands now, whatever the mouse's own
        // direction; equal sides follow y.
        followX = !(Abs((int64_t)k[BL].x - k[BR].x) <= Abs((int64_t)k[TL].y - k[BL].y));
    } else {
        // A mouse level with O would divide by zero; the huge value makes it count as wider than
        // any aspect.
        const double r = y == O.y ? HUGE_VAL : std::fabs(((double)x - O.x) / ((double)y - O.y));
        // Normally the axis that gives the larger box is followed: with O (0, 0), handle 5, d = 2
        // and the mouse at (100, 30), the ratio 3.3 exceeds 2, so x is kept and y becomes 50. If
        // that axis is past O, the other one is used.
        followX = r > d ? xOnSide : !yOnSide;
    }
    CPoint D;
    if (followX) {
        // From O, corners 1 and 5 have x and y offsets of the same sign, while 3 and 7 have
        // opposite ones, hence the swapped subtraction. Handle 3 with O (0, 100), d = 2 and x = 60
        // gives -60 / 2 = -30, so y = 70.
        const double dx = nHandle == 1 || nHandle == 5 ? (double)x - O.x : (double)O.x - x;
        D = CPoint(pt.x, Sum(O.y, Trunc(dx / d)));
    } else {
        const double dy = nHandle == 1 || nHandle == 5 ? (double)y - O.y : (double)O.y - y;
        D = CPoint(Sum(O.x, Trunc(dy * d)), pt.y);
    }
    k[dragged] = D;
    switch (nHandle) {
    case 1:
        // Unlike DragFree, the neighbours take the new coordinates outright, so the sides meeting
        // at the dragged corner become level and upright.
        k[BL].x = D.x, k[TR].y = D.y;
        break;
    case 3:
        k[BR].x = D.x, k[TL].y = D.y;
        break;
    case 5:
        k[TR].x = D.x, k[BL].y = D.y;
        break;
    default:
        k[TL].x = D.x, k[BR].y = D.y;
        break;
    }
    return true;
}

void Apply(CDrawObj& o, const Corners& k, CGorvanView* pView) {
    o.MoveTo(k[TL], k[TR], k[BL], k[BR], pView);
}

} // namespace

void CDrawObj::MoveTo(const CPoint& tl, const CPoint& tr, const CPoint& bl, const CPoint& br,
                      CGorvanView* pView) {
    // Unchanged corners cause neither a repaint nor a modified mark, so callers may pass the box
    // they read.
    if (tl == m_ptTopLeft && tr == m_ptTopRight && bl == m_ptBottomLeft && br == m_ptBottomRight) return;
    // Must come before the assignments, while the figure still holds the corners of the place to
    // be repainted.
    RepaintOldPlace(*this, pView);
    m_ptTopLeft = tl;
    m_ptTopRight = tr;
    m_ptBottomLeft = bl;
    m_ptBottomRight = br;
    NormalizeCorners();
    // Only an upright box is its own bounding rectangle; a skewed one keeps the last.
    if (m_ptTopLeft.x == m_ptBottomLeft.x && m_ptTopRight.x == m_ptBottomRight.x &&
        m_ptTopLeft.y == m_ptTopRight.y && m_ptBottomLeft.y == m_ptBottomRight.y) {
        // Taken from two opposite corners, which may be in either order after a crossing, so the
        // rectangle is normalised.
        m_position = CRect(m_ptTopLeft.x, m_ptTopLeft.y, m_ptBottomRight.x, m_ptBottomRight.y);
        m_position.NormalizeRect();
    }
    RepaintNewPlace(*this, pView);
    MarkModified(*this);
}

// Converts the laid-out formula's size to device units. On FALSE *pSize is untouched, so callers
// set it beforehand or test the result.
BOOL CDrawObj::GetMinSize(CSize* pSize, CWnd* pWnd) {
    if (!pSize || !IsFormulaLabel(*this)) return FALSE;
    CEditMapper mapper;
    // pWnd is only tested for null: with a window the size is for 100 %, without one for the zoom
    // in ZoomPer. Sizes from the two cases must not be mixed.
    mapper.SetResolution(96, 96, pWnd ? 100 : ZoomPer);
    SIZE s = {m_dispMath.m_Layout.nWidth, m_dispMath.m_Layout.nHeight};
    mapper.DocToDeviceSize(&s);
    *pSize = s;
    return TRUE;
}

BOOL CDrawObj::CanMoveTo(const CPoint& tl, const CPoint&, const CPoint&, const CPoint& br,
                         CGorvanView* pView) {
    if (!IsFormulaLabel(*this)) return TRUE;
    // Two opposite corners are enough for the size, and normalising them lets a crossed box be
    // judged by its extent.
    CRect r(tl.x, tl.y, br.x, br.y);
    r.NormalizeRect();
    CSize min(1, 1);
    if (!GetMinSize(&min, pView)) return TRUE;
    // A box exactly as large as the formula is accepted, which is what ClampToMinimum produces.
    return (int64_t)r.right - r.left >= min.cx && (int64_t)r.bottom - r.top >= min.cy;
}

void CDrawObj::MoveHandleTo(int nHandle, CPoint point, CGorvanView* pView) {
    // Written to the figure itself, so the aspect outlasts this drag; DrawHandles then leaves out
    // the side handles.
    if (HasSquareBox(*this)) m_dAspect = 1.0;
    const BOOL shift = IsFigureKeyDown(VK_SHIFT);
    if (m_dAspect != 0) {
        // The figure's own aspect comes before Shift and is taken again on each move.
        m_dDragAspect = m_dAspect;
    } else if (!shift) {
        // Releasing Shift forgets the held aspect, so the next press measures the box as it is
        // then.
        m_dDragAspect = 0;
    } else if (m_dDragAspect == 0) {
        // Measured only on the first move with Shift and then held. A box 200 by 100 gives 2.0 for
        // the rest of the drag, so rounding at each step cannot add up. A flat box gives 0 and is
        // measured again on the next move.
        const int64_t w = (int64_t)m_ptTopRight.x - m_ptTopLeft.x;
        const int64_t h = (int64_t)m_ptBottomLeft.y - m_ptTopLeft.y;
        m_dDragAspect = IsNone(h) || IsNone(w) ? 0 : (double)w / (double)h;
    }

    Corners k = Corners::Of(*this);
    // A box without width or height has no aspect to keep: it is resized freely, Shift or not.
    if (m_dDragAspect == 0 || !std::isfinite(m_dDragAspect)) {
        DragFree(nHandle, point, k);
        CSize min(1, 1);
        // Only a formula label passes this test. The clamp must run before Apply, so that no box
        // too small for the formula is ever shown from this path.
        if (GetMinSize(&min, pView)) ClampToMinimum(nHandle, min, k);
        Apply(*this, k, pView);
        return;
    }
    if (!DragWithAspect(*this, nHandle, point, m_dDragAspect, k)) return;
    // A box shrunk to a point would lose its aspect, so that step is dropped and the last larger
    // box stays. One thin axis alone is allowed.
    if (Abs((int64_t)k[BL].x - k[BR].x) <= 1 && Abs((int64_t)k[TL].y - k[BL].y) <= 1) return;
    Apply(*this, k, pView);
}

void CDrawObj::ChangeHandle(const CPoint& local, int nOldHandle, int nNewHandle, CPoint* tl, CPoint* tr,
                            CPoint* bl, CPoint* br, CGorvanView* pView) {
    const int opposite = nNewHandle + 4 > 8 ? nNewHandle - 4 : nNewHandle + 4;
    // The line's ends follow the drag even if the corner pointers are null: a drag passing from 5
    // to 7 with the end on 5 moves the end to 7 and the start to 3.
    if (m_nStHandle == nOldHandle) {
        m_nStHandle = nNewHandle;
        m_nEdHandle = opposite;
    } else if (m_nEdHandle == nOldHandle) {
        m_nEdHandle = nNewHandle;
        m_nStHandle = opposite;
    }
    if (!tl || !tr || !bl || !br) return;
    // The same rule as in HitTestNear, which proposes the new handle. Shift is read afresh here,
    // not taken from m_dDragAspect.
    const bool free = m_dAspect == 0 && !IsFigureKeyDown(VK_SHIFT);
    Corners k{{*tl, *tr, *bl, *br}};
    const Crossing* table = free ? kFreeCrossings : kAspectCrossings;
    const size_t count = free ? std::size(kFreeCrossings) : std::size(kAspectCrossings);
    for (size_t i = 0; i < count; ++i) {
        // A pair not in the table leaves the corners as given. With an aspect the side pairs, such
        // as 2 to 6, are absent.
        if (table[i].from == nOldHandle && table[i].to == nNewHandle) {
            ApplyCrossing(table[i], local, k);
            break;
        }
    }
    *tl = k[TL], *tr = k[TR], *bl = k[BL], *br = k[BR];
    // The caller's corners already hold the crossed box at this point. If a formula label would
    // become too small, only the figure keeps its old place.
    if (CanMoveTo(*tl, *tr, *bl, *br, pView)) MoveTo(*tl, *tr, *bl, *br, pView);
}

void CDrawObj::Nudge(int left, int up, int right, int down, CGorvanView* pView) {
    if (left == 0 && up == 0 && right == 0 && down == 0) return;
    // Opposite amounts offset each other: right 5 and left 2 move the figure 3 to the right.
    const int64_t dx = (int64_t)right - left, dy = (int64_t)down - up;
    // All four corners get the same shift, so size and slant are kept unless a coordinate reaches
    // the clamp limit.
    auto moved = [&](const CPoint& p) { return CPoint(ClampInt(p.x + dx), ClampInt(p.y + dy)); };
    MoveTo(moved(m_ptTopLeft), moved(m_ptTopRight), moved(m_ptBottomLeft), moved(m_ptBottomRight), pView);
    RepaintOldPlace(*this, pView);
    MarkModified(*this);
}
