// The handles of a figure: where they lie, their cursors, how a selected figure shows them, and
// what the mouse is on: a handle, the handle a drag passes to, the body.
#include "figure_editor/objects/DrawObjEdit.h"
#include "figure_editor/objects/FigureKeys.h"
#include "figure_editor/objects/ScaleBy5.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/WinApp.h"

#include <cmath>

using namespace figure_edit;

namespace {

// A handle square is 7 pixels at 100 %, in drawing units; the hit box reaches 3 units round.
const int kHandleSquare = 7 * kDrawUnitsPerObjectUnit;
// Integer division drops the odd half unit, so a square of odd size reaches one unit farther right
// and down of its point than left and up.
const int kHandleHalf = kHandleSquare / 2;
// Counted in object units, unlike the drawing units above, since hit tests compare unscaled
// points. The box spans p - 3 up to but not including p + 3, six units each way.
const int kHitHalf = 3;
const int kCenterMarkHalf = 1 * kDrawUnitsPerObjectUnit;
const COLORREF kOverHandleColor = RGB(128, 255, 128);

// Handles run clockwise from the top-left corner: odd numbers are corners, even ones the middles
// of sides, and 9 upward the over-handles.
bool IsCorner(int n) {
    return n == 1 || n == 3 || n == 5 || n == 7;
}

// The handle across the box from n.
int Opposite(int n) {
    // Valid for 1 to 8 only: 3 gives 7, and 7 gives 11, which wraps to 3. A corner maps to a
    // corner and a side to a side.
    return n + 4 > 8 ? n - 4 : n + 4;
}

// This kind's handle count is taken as it stands, even below 8, and its handles past 8 are drawn
// inverted like the box handles instead of filled as over-handles.
bool IsFreePolygon(const CDrawObj& o) {
    return o.m_nGroup == kGroupPolygons && o.m_nSubkind == 8;
}

// From -1 to 1 a width or height counts as none.
bool IsNone(int64_t v) {
    return v >= -1 && v <= 1;
}

double Length(const CPoint& a, const CPoint& b) {
    return std::hypot((double)a.x - b.x, (double)a.y - b.y);
}

HCURSOR StandardCursor(LPCTSTR name) {
    if (CWinApp* app = AfxGetApp()) return app->LoadStandardCursor(name);
    return ::LoadCursorA(nullptr, name);
}

// A handle square at a point of object units, with the selected brush or inverting.
void HandleSquare(CDC* pDC, CPoint p, DWORD rop) {
    // p is a copy, so scaling it leaves the caller's point alone. DSTINVERT ignores the brush and
    // undoes itself when drawn twice; PATCOPY paints with whatever brush is selected.
    ScalePointBy5(p);
    pDC->PatBlt(p.x - kHandleHalf, p.y - kHandleHalf, kHandleSquare, kHandleSquare, rop);
}

// Whether an over-handle lying on the top-left corner is left out: it is not placed yet.
bool HidesOverHandleOnCorner(const CDrawObj& o) {
    if (o.m_nGroup == kGroupCurves) {
        if (o.m_nSubkind == 3 || o.m_nSubkind == 4) return true;
        // These two subkinds hide such a handle unless m_nHowto is 2; with 2 a handle on the
        // corner is drawn.
        if (o.m_nSubkind == 5 || o.m_nSubkind == 6) return o.m_nHowto != 2;
        return false;
    }
    return o.m_nGroup == kGroupTangents;
}

bool HasCenterMark(const CDrawObj& o) {
    switch (o.m_nGroup) {
    case kGroupLines:
        return o.m_nSubkind != 6;
    case kGroupCurves:
    case kGroupFlowchart:
        return true;
    case kGroupPolygons:
        return o.m_nSubkind != 5 && o.m_nSubkind != 6 && o.m_nSubkind != 8;
    case kGroupTangents:
        return o.m_nSubkind != 1 && o.m_nSubkind != 2;
    default:
        return false;
    }
}

// The body as the polygon of the four corners.
BOOL CornerRegion(const CDrawObj& o, CRgn* rgn, int mode) {
    // The points go round the outline, bottom right before bottom left. In the TL, TR, BL, BR
    // order that MoveTo takes, the polygon would cross itself.
    const POINT pts[] = {o.m_ptTopLeft, o.m_ptTopRight, o.m_ptBottomRight, o.m_ptBottomLeft};
    return rgn->CreatePolygonRgn(pts, 4, mode);
}

// The handles a selected figure's hit tests go through.
int HitHandleCount(CDrawObj& o) {
    const int n = o.GetHandleCount();
    // A figure reporting fewer than 8 handles is still tested on all 8 box handles, while a count
    // of 10 stays 10 and so includes two over-handles.
    return n < 8 && !IsFreePolygon(o) ? 8 : n;
}

} // namespace

// ---------------------------------------------------------------- positions and cursors

CPoint CDrawObj::GetHandle(int nHandle) {
    const CPoint& tl = m_ptTopLeft;
    const CPoint& tr = m_ptTopRight;
    const CPoint& bl = m_ptBottomLeft;
    const CPoint& br = m_ptBottomRight;
    // A side's middle, one unit nearer its first corner when the side is odd.
    auto toward = [](const CPoint& a, const CPoint& b, int sign) {
        // The halved difference is truncated toward zero: from 10 to 15 gives 12, from 15 to 10
        // gives 13. The 64-bit subtraction keeps far-apart coordinates from overflowing.
        return CPoint(ClampInt(a.x + sign * (((int64_t)b.x - a.x) / 2)),
                      ClampInt(a.y + sign * (((int64_t)b.y - a.y) / 2)));
    };
    switch (nHandle) {
    case 1:
        return tl;
    case 2:
        return toward(tl, tr, 1);
    case 3:
        return tr;
    case 4:
        return toward(tr, br, 1);
    case 5:
        return br;
    case 6:
        return toward(br, bl, 1);
    case 7:
        return bl;
    case 8:
        return toward(bl, tl, 1);
    default:
        // Handle 9 is over-handle 1, hence the minus 8. A number outside the known range yields
        // the top-left corner, so callers get a point for any input.
        if (nHandle >= 9 && nHandle < 9 + kOverHandleCount) return GetOverHandlePoint(nHandle - 8);
        return tl;
    }
}

// Scales a stored offset to the present box: m_overLen holds the offset as it was in a box of size
// m_overSrc. With an offset of 30 in a width of 100, a box now 200 wide puts the handle 60 right
// of the top-left corner.
CPoint CDrawObj::GetOverHandlePoint(int n, CGorvanView*) {
    // n counts from 1; a number out of range falls back to the first entry instead of reading past
    // the arrays.
    const int i = n >= 2 && n <= kOverHandleCount ? n - 1 : 0;
    // Averaging the two corners of each side gives a usable width for a skewed box too; the height
    // is found the same way.
    const double width =
        ((double)m_ptTopRight.x + m_ptBottomRight.x) / 2 - ((double)m_ptTopLeft.x + m_ptBottomLeft.x) / 2;
    const double height =
        ((double)m_ptBottomLeft.y + m_ptBottomRight.y) / 2 - ((double)m_ptTopLeft.y + m_ptTopRight.y) / 2;
    const CSize& len = m_overLen[i];
    const CSize& src = m_overSrc[i];
    // A zero source size means no offset on that axis. It guards the division and leaves an unset
    // over-handle exactly on the top-left corner, which DrawHandles tests for.
    const double dx = src.cx == 0 ? 0 : width * len.cx / src.cx;
    const double dy = src.cy == 0 ? 0 : height * len.cy / src.cy;
    return CPoint(Sum(m_ptTopLeft.x, Trunc(dx)), Sum(m_ptTopLeft.y, Trunc(dy)));
}

CRect CDrawObj::GetHandleRect(int nHandle, CGorvanView*, int nHalf) {
    const CPoint p = GetHandle(nHandle);
    return CRect(Diff(p.x, nHalf), Diff(p.y, nHalf), Sum(p.x, nHalf), Sum(p.y, nHalf));
}

HCURSOR CDrawObj::GetHandleCursor(int nHandle) {
    const bool noWidth = IsNone((int64_t)m_ptTopRight.x - m_ptTopLeft.x);
    const bool noHeight = IsNone((int64_t)m_ptBottomLeft.y - m_ptTopLeft.y);
    LPCTSTR name;
    switch (nHandle) {
    case 1:
    case 5:
        // A flat box can only grow along one axis from its corners, so the diagonal cursor gives
        // way to a straight one. Width is tested first: a box with neither width nor height shows
        // the vertical cursor.
        name = noWidth ? IDC_SIZENS : noHeight ? IDC_SIZEWE : IDC_SIZENWSE;
        break;
    case 3:
    case 7:
        name = noWidth ? IDC_SIZENS : noHeight ? IDC_SIZEWE : IDC_SIZENESW;
        break;
    case 2:
    case 6:
        name = IDC_SIZENS;
        break;
    case 4:
    case 8:
        name = IDC_SIZEWE;
        break;
    default:
        name = m_nRotate != 0 ? IDC_ARROW : IDC_SIZEALL;
        break;
    }
    return StandardCursor(name);
}

// A line has two ends but its box has four corners; m_nEdHandle tells which diagonal the line lies
// on. With 3 or 7 there, handle 1 becomes 3 and any other up to 8 becomes 7. If m_nEdHandle is no
// corner, the number comes back unchanged.
int CDrawObj::GetLineEndHandle(int nHandle) {
    if (m_nGroup != kGroupLines || nHandle > 8) return nHandle;
    if (m_nEdHandle == 1 || m_nEdHandle == 5) return nHandle == 1 ? 1 : 5;
    if (m_nEdHandle == 3 || m_nEdHandle == 7) return nHandle == 1 ? 3 : 7;
    return nHandle;
}

// ---------------------------------------------------------------- drawing the selection

void CDrawObj::DrawHandles(CDC* pDC, int nState) {
    if (!pDC || (nState != 1 && nState != 2)) return;
    CBrush brush;
    if (!brush.CreateSolidBrush(kOverHandleColor)) return;
    CBrush* oldBrush = pDC->SelectObject(&brush);

    if (m_nGroup == kGroupLines) {
        // Asking for 1 and 2 yields the two ends of the line's own diagonal.
        const int ha = GetLineEndHandle(1), hb = GetLineEndHandle(2);
        CPoint a = GetHandle(ha), b = GetHandle(hb);
        // An end a unit off the other's line is drawn on it, so that a level line looks level.
        if (std::llabs((int64_t)a.y - b.y) <= 1) {
            // Only the end named by m_nEdHandle gives way to the other. a and b are local copies,
            // so the figure's corners keep their one-unit difference.
            if (hb == m_nEdHandle)
                b.y = a.y;
            else if (ha == m_nEdHandle)
                a.y = b.y;
        }
        if (std::llabs((int64_t)a.x - b.x) <= 1) {
            if (hb == m_nEdHandle)
                b.x = a.x;
            else if (ha == m_nEdHandle)
                a.x = b.x;
        }
        HandleSquare(pDC, a, DSTINVERT);
        HandleSquare(pDC, b, DSTINVERT);
        if (m_nSubkind == 3) {
            for (int h = 9; h <= 10; ++h) {
                const CPoint p = GetHandle(h);
                // An over-handle with no stored offset lies on the top-left corner and is skipped.
                if (p != m_ptTopLeft) HandleSquare(pDC, p, PATCOPY);
            }
        }
    } else {
        const int n = GetHandleCount();
        for (int i = 1; i <= n; ++i) {
            const CPoint p = GetHandle(i);
            if (i <= 8 || IsFreePolygon(*this)) {
                // With an aspect of exactly 1 the side handles are not drawn, because
                // DragWithAspect moves corners only.
                if (i <= 8 && m_dAspect == 1.0 && !IsCorner(i)) continue;
                HandleSquare(pDC, p, DSTINVERT);
                continue;
            }
            // A rotated figure shows no over-handles at all; otherwise only those still on the
            // corner may be left out.
            const bool hidden = m_nRotate != 0 || (p == m_ptTopLeft && HidesOverHandleOnCorner(*this));
            if (!hidden) HandleSquare(pDC, p, PATCOPY);
        }
    }
    // The old brush goes back first: GDI does not properly delete a brush while it is selected in
    // a device context.
    pDC->SelectObject(oldBrush);
    brush.DeleteObject();
}

void CDrawObj::DrawCenterMark(CDC* pDC, COLORREF color) {
    if (!pDC || !HasCenterMark(*this)) return;
    CPen pen;
    CBrush brush;
    // This return comes before anything is selected, so there is nothing to restore. A pen of
    // width 0 draws one pixel wide at any mapping.
    if (!pen.CreatePen(PS_SOLID, 0, color) || !brush.CreateSolidBrush(color)) return;
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPoint c(Half(m_ptBottomRight.x, m_ptTopLeft.x), Half(m_ptBottomRight.y, m_ptTopLeft.y));
    ScalePointBy5(c);
    pDC->Ellipse(c.x - kCenterMarkHalf, c.y - kCenterMarkHalf, c.x + kCenterMarkHalf, c.y + kCenterMarkHalf);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

// ---------------------------------------------------------------- hit tests

int CDrawObj::HitTestHandles(CPoint point, CGorvanView* pView, BOOL bSelected) {
    if (!bSelected) {
        CRgn rgn;
        if (!CornerRegion(*this, &rgn, WINDING)) return 0;
        return rgn.PtInRegion(point) ? 1 : 0;
    }
    const int n = HitHandleCount(*this);
    const bool line = m_nGroup == kGroupLines;
    int found = 0;
    double best = 0;
    for (int j = 1; j <= n; ++j) {
        // A line is grabbed by corners only; the side middles of its box may lie away from the
        // line itself.
        if (line && !IsCorner(j)) continue;
        const CRect r = GetHandleRect(j, pView, kHitHalf);
        if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) continue;
        // How far the point is from the box's corner nearest the handle's outside.
        const int64_t w = (int64_t)r.right - r.left, h = (int64_t)r.bottom - r.top;
        // Boxes overlap on small figures, so each hit gets a distance and the least wins. At the
        // centre of a 6 by 6 box a corner scores hypot(3, 3) = 4.2, an over-handle hypot(4, 4) =
        // 5.7 and a side hypot(6, 3) = 6.7, so there a corner beats an over-handle and that beats
        // a side.
        const int64_t x = point.x, y = point.y;
        int64_t dx, dy;
        switch (j) {
        case 1:
            dx = x - r.left, dy = y - r.top;
            break;
        case 2:
            dx = w, dy = y - r.top;
            break;
        case 3:
            dx = r.right - x, dy = y - r.top;
            break;
        case 4:
            dx = r.right - x, dy = h;
            break;
        case 5:
            dx = r.right - x, dy = r.bottom - y;
            break;
        case 6:
            dx = w, dy = r.bottom - y;
            break;
        case 7:
            dx = r.left - x, dy = r.bottom - y;
            break;
        case 8:
            dx = r.left - x, dy = h;
            break;
        default:
            dx = w - 2, dy = h - 2;
            break;
        }
        const double d = std::hypot((double)std::llabs(dx), (double)std::llabs(dy));
        // On a tie the later handle wins: with all boxes on one point and the mouse at its centre,
        // corner 7 is returned.
        if (!found || d <= best) {
            found = j;
            best = d;
        }
    }
    return found;
}

// Returns nDragHandle while the mouse is still on it, otherwise the handle the drag should pass
// to, or 0 for none. ChangeHandle carries such a pass out.
int CDrawObj::HitTestNear(CPoint point, CGorvanView* pView, BOOL bSelected, int nDragHandle) {
    const int h = HitTestHandles(point, pView, bSelected);
    if (h != 0 && h == nDragHandle) return h;
    if (m_nGroup == kGroupLines && !IsCorner(m_nEdHandle)) return 0;
    const int n = HitHandleCount(*this);
    // ChangeHandle makes the same choice from m_dAspect and Shift when it picks its crossing
    // table, so the two conditions must stay alike.
    const bool fixed = m_dAspect != 0 || IsFigureKeyDown(VK_SHIFT);
    const int64_t x = point.x, y = point.y;
    // Whether a drag of nDragHandle may pass to handle j at this point.
    auto candidate = [&](int j) {
        if (nDragHandle < 1 || nDragHandle > 8) return true;
        // A side passes only to the side across from it, since it moves along one axis.
        if (nDragHandle == 2 || nDragHandle == 6) return j == 2 || j == 6;
        if (nDragHandle == 4 || nDragHandle == 8) return j == 4 || j == 8;
        if (!fixed) return IsCorner(j);
        // With a fixed aspect a corner qualifies only once the mouse is beyond the side, or both
        // sides, that separate it from the dragged one. The dragged corner itself is no candidate,
        // so nothing crossed gives 0.
        switch (nDragHandle) {
        case 1:
            return (j == 3 && m_ptTopRight.x < x) || (j == 5 && m_ptTopRight.x < x && m_ptBottomLeft.y < y) ||
                   (j == 7 && m_ptBottomLeft.y < y);
        case 3:
            return (j == 1 && x < m_ptTopLeft.x) || (j == 5 && m_ptBottomRight.y < y) ||
                   (j == 7 && x < m_ptTopLeft.x && m_ptBottomRight.y < y);
        case 5:
            return (j == 1 && x < m_ptBottomLeft.x && y < m_ptTopRight.y) || (j == 3 && y < m_ptTopRight.y) ||
                   (j == 7 && x < m_ptBottomLeft.x);
        default: // 7
            return (j == 1 && y < m_ptTopLeft.y) || (j == 3 && m_ptBottomRight.x < x && y < m_ptTopLeft.y) ||
                   (j == 5 && m_ptBottomRight.x < x);
        }
    };
    // The search starts from the distance to handle 1, so a handle farther from the mouse than
    // that is not taken.
    double best = Length(GetHandle(1), point);
    int found = 0;
    for (int j = 1; j <= n; ++j) {
        if (!candidate(j)) continue;
        const double d = Length(GetHandle(j), point);
        // The dragged handle must be strictly nearer, while another wins a tie; at equal distance
        // the drag is thus passed on.
        if (j == nDragHandle ? d < best : d <= best) {
            best = d;
            found = j;
        }
    }
    return found;
}

// Picks the nearest corner, then brings it back to the dragged corner's own diagonal, using the
// slope of the reference from (x1, y1) to (x2, y2).
int CDrawObj::HitTestNear0102(CPoint point, CGorvanView* pView, BOOL bSelected, int nDragHandle, int x1,
                              int y1, int x2, int y2) {
    const int h = HitTestHandles(point, pView, bSelected);
    if (h != 0 && h == nDragHandle) return h;
    int64_t dx = (int64_t)x2 - x1, dy = (int64_t)y2 - y1;
    if (IsNone(dx)) dx = 0;
    if (IsNone(dy)) dy = 0;

    const CPoint start = GetHandle(nDragHandle);
    CSize bestOff((int)((int64_t)start.x - point.x), (int)((int64_t)start.y - point.y));
    double best = std::hypot((double)bestOff.cx, (double)bestOff.cy);
    // Starting from the dragged handle means that it is kept when no other corner is near enough.
    int found = nDragHandle;
    for (int j = 1; j <= 7; j += 2) {
        if (j == nDragHandle) continue;
        const CPoint p = GetHandle(j);
        const int64_t ox = (int64_t)p.x - point.x, oy = (int64_t)p.y - point.y;
        const double d = std::hypot((double)ox, (double)oy);
        bool take;
        bool stop = false;
        if (dx != 0 && dy != 0) {
            take = d <= best;
        } else {
            // Along a level or upright reference a handle level with the best one only counts when
            // nearer; the opposite handle so taken ends the search.
            const bool same = dx == 0 ? oy == bestOff.cy : ox == bestOff.cx;
            take = same ? d < best : d <= best;
            stop = same && take && j == Opposite(nDragHandle);
        }
        if (take) {
            best = d;
            bestOff = CSize(ClampInt(ox), ClampInt(oy));
            found = j;
        }
        if (stop) break;
    }
    // A level reference counts as ratio 1 and takes the flat branch below; an upright one gives 0
    // and takes the steep branch.
    const double ratio = dy == 0 ? 1.0 : std::fabs((double)dx / (double)dy);
    const bool fromOneOrFive = nDragHandle == 1 || nDragHandle == 5;
    const bool fromThreeOrSeven = nDragHandle == 3 || nDragHandle == 7;
    if (ratio < 1.0) {
        if (fromOneOrFive) {
            // A steep reference keeps the row: dragging from 1 and finding 3, both on top, gives
            // 1, and 7 becomes 5 at the bottom.
            if (found == 3)
                found = 1;
            else if (found == 7)
                found = 5;
        } else if (fromThreeOrSeven) {
            if (found == 1)
                found = 3;
            else if (found == 5)
                found = 7;
        }
    } else {
        if (fromOneOrFive) {
            // A flat reference keeps the column instead: 3 becomes 5 on the right and 7 becomes 1
            // on the left.
            if (found == 3)
                found = 5;
            else if (found == 7)
                found = 1;
        } else if (fromThreeOrSeven) {
            if (found == 1)
                found = 7;
            else if (found == 5)
                found = 3;
        }
    }
    return found;
}

int CDrawObj::HitTestNear0104(CPoint point, int x1, int y1, int x2, int y2) {
    // Named by the corner the reference starts from, with y growing downward. From (0, 0) to (10,
    // 10) is 1, so the choice is between corners 3 and 7. A reference of no length falls to 7,
    // leaving 1 and 5.
    int direction;
    if (x1 < x2 && y1 < y2)
        direction = 1;
    else if (x1 < x2 && y2 <= y1)
        direction = 3;
    else if (x2 <= x1 && y2 < y1)
        direction = 5;
    else
        direction = 7;
    // The corners off the reference's diagonal.
    const int first = direction == 1 || direction == 5 ? 3 : 1;
    const int second = first + 4;
    // At equal distance the lower-numbered corner is kept.
    return Length(GetHandle(second), point) < Length(GetHandle(first), point) ? second : first;
}

int CDrawObj::HitTestNear0105(CPoint point, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                              int vx, int vy) {
    CPoint q;
    GetBisectorPoint(&q, CPoint(x1, y1), CPoint(x2, y2), CPoint(x3, y3), CPoint(x4, y4), vx, vy, point.x,
                     point.y);
    // A point on the vertex has no direction, so no corner is chosen.
    if (q == CPoint(vx, vy)) return 0;
    // The quadrant of q about the vertex names the corner: vertex (50, 50) and q (70, 40) give 3.
    // A q level with the vertex counts as below, and one straight above or below it as right.
    if (q.y < vy) return q.x < vx ? 1 : 3;
    return q.x < vx ? 7 : 5;
}

void CDrawObj::SetNearerEndHandle(int nHandle) {
    const CPoint p = GetHandle(nHandle);
    const double dSt = Length(p, GetHandle(m_nStHandle));
    const double dEd = Length(p, GetHandle(m_nEdHandle));
    // The nearer end takes nHandle and the other end goes opposite; a tie moves the start. With
    // ends 1 and 5 in a box 100 by 40, handle 7 is 40 from the start and 100 from the end, so the
    // start becomes 7 and the end 3.
    if (dEd >= dSt) {
        m_nStHandle = nHandle;
        m_nEdHandle = Opposite(nHandle);
    } else {
        m_nEdHandle = nHandle;
        m_nStHandle = Opposite(nHandle);
    }
}

BOOL CDrawObj::HitTest(const CRect& rect, CGorvanView*) {
    CRgn rgn;
    if (!CornerRegion(*this, &rgn, ALTERNATE)) return FALSE;
    // True as soon as any part of the rectangle overlaps the body; it need not enclose the figure.
    return rgn.RectInRegion(&rect) ? TRUE : FALSE;
}

void CDrawObj::InitKind(int nGroup, int nSubkind, int nHowto, int nStep) {
    for (int i = 0; i < kOverHandleCount; ++i) {
        // Zero sizes make GetOverHandlePoint return the top-left corner until real offsets are
        // stored.
        m_overSrc[i] = CSize(0, 0);
        m_overLen[i] = CSize(0, 0);
    }
    // For all other arguments only the over-handles are reset, and the figure's kind members stay
    // as they were.
    if (nStep != 1 || nHowto != 2) return;
    // A sector by centre and radius starts as its radius; a tangent to a chosen circle as the circle.
    if (nGroup == kGroupCurves && nSubkind == 3) {
        m_nGroup = kGroupLines;
        m_nSubkind = 1;
        m_nHowto = 1;
    } else if (nGroup == kGroupTangents && nSubkind == 1) {
        m_nGroup = kGroupCurves;
        m_nSubkind = 1;
        m_nHowto = 1;
    }
}
