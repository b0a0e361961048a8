// Dragging a figure's defining points (handles 9 and up): each kind keeps its own rule, such as
// a circle through the dragged point, a crossing point that stays on its line or a box rebuilt
// round three points. Also the corners of lines under construction kept parallel,
// perpendicular or on a bisector of reference lines.
#include "figure_editor/objects/DrawObjEdit.h"
#include "figure_editor/objects/ShapeCodes.h"

#include <cmath>
#include <cstdlib>

using namespace figure_edit;

namespace {

enum class Rule {
    None,
    TwoLines,
    CircleEllipse,
    SectorArc,
    EllipticArc,
    Tangent,
    RegularPolygon,
    ThreePoints,
    BoxByCentre,
    Parallelogram,
    TopSide,
    Solids,
};

// The rule of a kind and method; squareBox when the kind's aspect is fixed at 1 on the way.
Rule RuleOf(const CDrawObj& o, bool* squareBox) {
    const int s = o.m_nSubkind, m = o.m_nHowto;
    *squareBox = false;
    switch (o.m_nGroup) {
    case kGroupLines:
        return s == 3 && (m == 1 || m == 2) ? Rule::TwoLines : Rule::None;
    case kGroupCurves:
        switch (s) {
        case 1:
            if (m >= 1 && m <= 3) {
                *squareBox = true;
                return Rule::CircleEllipse;
            }
            return m == 4 ? Rule::ThreePoints : Rule::None;
        case 2:
            return m == 2 ? Rule::BoxByCentre : Rule::CircleEllipse;
        case 3:
        case 4:
            if (m == 3) return Rule::ThreePoints;
            if (m == 1 || m == 2 || m == 4) {
                *squareBox = true;
                return Rule::SectorArc;
            }
            return Rule::None;
        case 5:
        case 6:
            return m >= 1 && m <= 3 ? Rule::EllipticArc : Rule::None;
        default:
            return Rule::None;
        }
    case kGroupPolygons:
        switch (s) {
        case 1:
            *squareBox = true;
            // The flag is set before the method is looked at, so for this kind MovePointTo fixes
            // the aspect at 1 even when the rule turns out to be None.
            return m == 2 ? Rule::BoxByCentre : Rule::None;
        case 2:
            return m == 2 ? Rule::BoxByCentre : Rule::None;
        case 3:
            return m == 1 ? Rule::Parallelogram : Rule::None;
        case 5:
            return m == 1 ? Rule::TopSide : Rule::None;
        case 6:
            if (m >= 5) return Rule::ThreePoints;
            return m >= 1 ? Rule::TopSide : Rule::None;
        case 7:
            if (m == 1 || m == 2) {
                *squareBox = true;
                return Rule::RegularPolygon;
            }
            return Rule::None;
        default:
            return Rule::None;
        }
    case kGroupTangents:
        switch (s) {
        case 1:
            return m >= 1 && m <= 4 ? Rule::Tangent : Rule::None;
        case 2:
        case 3:
            return m == 1 ? Rule::ThreePoints : Rule::None;
        case 4:
        case 5:
            return m == 1 ? Rule::RegularPolygon : Rule::None;
        default:
            return Rule::None;
        }
    case kGroupSolids:
        return s >= 1 && s <= 7 && (m == 1 || m == 2) ? Rule::Solids : Rule::None;
    default:
        return Rule::None;
    }
}

// The working state of one drag step: the figure, the pointer and the box's current size.
struct Step {
    CDrawObj& o;
    int handle;
    CPoint pt;
    // The box size that belongs to the offsets being stored. It is a cached copy, so whoever
    // changes the corners calls Resize before the next store, or the offset is recorded against
    // the old size.
    CSize size;

    void Resize() { size = CurrentSize(o); }
    CSize PointerOffset() const { return OffsetOf(o, pt); }
    // Over-handles count from 1 while their arrays count from 0: drag handle 9 is over-handle 1
    // and lies in m_overLen[0]. The offset is taken from the top-left corner as it is now, so a
    // store made before the box moves is stale afterwards.
    void StoreAtPointer(int n) { StoreOverHandle(o, n, PointerOffset(), size); }
    // The point of the box's inscribed ellipse in the pointer's direction, from the top-left.
    CSize EllipseOffset() const {
        const double cx = o.GetCenterX(), cy = o.GetCenterY();
        return CSize(Trunc(CDrawObj::GetCirclePointX(cx, cy, o.GetHalfWidth(), pt.x, pt.y)),
                     Trunc(CDrawObj::GetCirclePointY(cx, cy, o.GetHalfHeight(), pt.x, pt.y)));
    }
    void StoreAtEllipse(int n) { StoreOverHandle(o, n, EllipseOffset(), size); }

    // The box set to a rectangle (normalised, one unit wide at least in each direction when
    // widen): the position rectangle and its four corners.
    void SetBox(int64_t left, int64_t top, int64_t right, int64_t bottom, bool widen) {
        // The sides come in as 64-bit values so that a centre plus or minus a half size cannot
        // overflow; they are ordered and widened first and brought into int range last. Sides 10
        // and 10 become 10 and 11 when widen is set.
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
        if (widen && top == bottom) ++bottom;
        if (widen && left == right) ++right;
        o.m_position = CRect(ClampInt(left), ClampInt(top), ClampInt(right), ClampInt(bottom));
        SetCornersFromPosition();
    }
    void SetCornersFromPosition() {
        const CRect& r = o.m_position;
        o.m_ptTopLeft = CPoint(r.left, r.top);
        o.m_ptTopRight = CPoint(r.right, r.top);
        o.m_ptBottomLeft = CPoint(r.left, r.bottom);
        o.m_ptBottomRight = CPoint(r.right, r.bottom);
        Resize();
    }
    // The box about a centre with half sizes a and b.
    void BoxAbout(const CPoint& c, int64_t a, int64_t b) {
        // The half sizes may be negative, as HalfSizesToFirst returns them signed: a centre at x =
        // 20 with a = -5 gives 25 and 15, which SetBox swaps to 15 and 25.
        SetBox((int64_t)c.x - a, (int64_t)c.y - b, (int64_t)c.x + a, (int64_t)c.y + b, true);
    }
    // The half sizes from the integer centre to over-handle 1, a unit at least each way.
    void HalfSizesToFirst(CPoint* c, int64_t* a, int64_t* b) const {
        *c = o.GetCenter();
        const CPoint p = o.GetOverHandlePoint(1);
        *a = (int64_t)p.x - c->x;
        *b = (int64_t)p.y - c->y;
        if (*a == 0) *a = 1;
        if (*b == 0) *b = 1;
    }
    // The square box about the integer centre through over-handle 1.
    void SquareThroughFirst() {
        const CPoint c = o.GetCenter();
        const CPoint p = o.GetOverHandlePoint(1);
        const int64_t t = Trunc(CDrawObj::GetDistance(c.x, c.y, p.x, p.y));
        BoxAbout(c, t, t);
    }
    // The middle of the right side, where an unplaced point starts; false when it was placed.
    bool PlaceFirstIfUnset() {
        // An offset of (0, 0) stands for a point not placed yet. On true the callers end the step,
        // so the first drag only puts the point on the right side and the pointer takes hold with
        // the next one.
        if (o.m_overLen[0] != CSize(0, 0)) return false;
        StoreOverHandle(o, 1,
                        CSize(Diff(Half(o.m_ptTopRight.x, o.m_ptBottomRight.x), o.m_ptTopLeft.x),
                              Diff(Half(o.m_ptTopLeft.y, o.m_ptBottomRight.y), o.m_ptTopLeft.y)),
                        size);
        return true;
    }
};

void TwoLines(Step& s) {
    CDrawObj& o = s.o;
    CPoint S = o.GetHandle(o.m_nStHandle), E = o.GetHandle(o.m_nEdHandle);
    const int64_t dx = (int64_t)E.x - S.x, dy = (int64_t)E.y - S.y;
    double m = dx == 0 ? 0 : (double)((int64_t)S.y - E.y) / (double)((int64_t)S.x - E.x);
    // A line within one unit of upright or level is treated as exactly so, on local copies of its
    // ends. The slope 0 then stands for both cases, and the comparison of dx with dy below tells
    // them apart.
    if (std::llabs(dx) < 2 || std::llabs(dy) < 2) m = 0;
    if (std::llabs(dx) < 2) S.x = E.x;
    if (std::llabs(dy) < 2) S.y = E.y;
    const int64_t X = s.pt.x, Y = s.pt.y;
    const CPoint& tl = o.m_ptTopLeft;

    if (s.handle == 9) {
        // The crossing point slides along the first line, following the pointer's y on a steep
        // line and its x on a flat one.
        CSize len;
        if (std::fabs(m) > 1 || std::llabs(dx) <= std::llabs(dy)) {
            const CPoint& U = E.y < S.y ? E : S;
            const CPoint& W = E.y < S.y ? S : E;
            len.cy = ClampInt(Y - U.y);
            if (m == 0) {
                len.cx = Diff(S.x, tl.x);
            } else {
                // With y growing downwards a negative slope puts the upper end on the right, and k
                // shifts the result to the box's left side. From (0, 20) to (10, 0) the slope is
                // -2 and k is -10; a pointer at y = 8 gives x = 8 / -2 + 10 = 6.
                const double k = m >= 0 ? 0 : (double)W.x - U.x;
                len.cx = Trunc(len.cy / m - k);
            }
        } else {
            const CPoint& U = E.x < S.x ? E : S;
            const CPoint& W = E.x < S.x ? S : E;
            len.cx = ClampInt(X - U.x);
            const double k = m >= 0 ? 0 : (double)W.y - U.y;
            len.cy = Trunc(len.cx * m - k);
        }
        StoreOverHandle(o, 1, len, s.size);
    } else if (s.handle == 10) {
        // The second line crosses the first at the document's angle.
        const int angle = o.m_pDocument ? o.m_pDocument->nAngle : 90;
        // Negative so that the angle opens counter-clockwise on a y axis that points down: at 90
        // degrees the direction (10, 0) turns into (0, -10). Without a document 90 is used.
        const double a = -angle * kFigureTwoPi / 360;
        const CPoint C = o.GetOverHandlePoint(1);
        int64_t ddx = (int64_t)S.x - E.x, ddy = (int64_t)S.y - E.y;
        if (ddx >= -1 && ddx <= 1) ddx = 0;
        if (ddy >= -1 && ddy <= 1) ddy = 0;
        // A first line of no length gives the second no direction: it stays where it is.
        if (ddx == 0 && ddy == 0) return;
        const CPoint Q(Trunc(ddx * std::cos(a) - ddy * std::sin(a) + C.x),
                       Trunc(ddx * std::sin(a) + ddy * std::cos(a) + C.y));
        CSize len;
        if (Q.x == C.x) {
            len = CSize(Diff(C.x, tl.x), ClampInt(Y - tl.y));
        } else {
            const double m2 = ((double)C.y - Q.y) / ((double)C.x - Q.x);
            if (std::fabs(m2) > 1) {
                len.cy = ClampInt(Y - tl.y);
                len.cx = ClampInt((int64_t)Trunc((Y - C.y) / m2) + C.x - tl.x);
            } else {
                len.cx = ClampInt(X - tl.x);
                len.cy = ClampInt((int64_t)Trunc(m2 * (X - C.x)) + C.y - tl.y);
            }
        }
        StoreOverHandle(o, 2, len, s.size);
    }
}

void CircleEllipse(Step& s) {
    CDrawObj& o = s.o;
    if (s.PlaceFirstIfUnset()) return;
    const int n = s.handle - 8;
    // Where the two ends lay before this step, against the corner as it was.
    const CPoint tl0 = o.m_ptTopLeft;
    s.StoreAtPointer(n);
    if (s.handle == 9 && o.m_nHowto == 2) {
        // In method 2 the pointer sets the radius. The point has to be stored first, since
        // SquareThroughFirst reads it; the box's corner then moves, so the point is stored again
        // against the new corner and size.
        s.SquareThroughFirst();
        s.StoreAtPointer(1);
    } else if ((s.handle == 9 || s.handle == 10) && o.m_nHowto == 3) {
        const CPoint A1 = tl0 + o.m_overLen[0], A2 = tl0 + o.m_overLen[1];
        RebaseOverHandle(o, 1, s.size);
        RebaseOverHandle(o, 2, s.size);
        const CPoint P1 = o.GetOverHandlePoint(1), P2 = o.GetOverHandlePoint(2);
        // In method 3 the two points are the ends of a diameter, so the centre is their middle and
        // the radius half their distance. Both ends were kept as positions A1 and A2, because the
        // new box changes the corner their offsets start from.
        const int64_t t = Trunc(CDrawObj::GetDistance(P1.x, P1.y, P2.x, P2.y) / 2);
        s.BoxAbout(CPoint(Half(P1.x, P2.x), Half(P1.y, P2.y)), t, t);
        StoreOverHandle(o, 1, OffsetOf(o, A1), s.size);
        StoreOverHandle(o, 2, OffsetOf(o, A2), s.size);
    } else if (s.handle == 10) {
        const CPoint A1 = o.GetOverHandlePoint(1), A2 = o.GetOverHandlePoint(2);
        const CRect r = o.m_position;
        s.SetBox(r.left, r.top, r.right, r.bottom, true);
        StoreOverHandle(o, 1, OffsetOf(o, A1), s.size);
        StoreOverHandle(o, 2, OffsetOf(o, A2), s.size);
    }
}

void SectorArc(Step& s) {
    if (s.o.m_nHowto == 2) {
        if (s.handle == 9) {
            s.StoreAtPointer(1);
            s.SquareThroughFirst();
            s.StoreAtPointer(1);
        } else if (s.handle == 10) {
            s.StoreAtEllipse(2);
        }
    } else if (s.handle >= 9 && s.handle <= 11) {
        s.StoreAtEllipse(s.handle - 8);
    }
}

void EllipticArc(Step& s) {
    CDrawObj& o = s.o;
    if (o.m_nHowto == 2) {
        if (s.handle == 9) {
            s.StoreAtPointer(1);
            CPoint c;
            int64_t a, b;
            // Here the point is a corner of the box, not a point of the curve: centre (50, 50) and
            // point (70, 40) give a = 20 and b = -10, so the box runs from 30 to 70 across and
            // from 40 to 60 down.
            s.HalfSizesToFirst(&c, &a, &b);
            s.BoxAbout(c, a, b);
            s.StoreAtPointer(1);
        } else if (s.handle == 10 || s.handle == 11) {
            s.StoreAtEllipse(s.handle - 8);
        }
        return;
    }
    // An arc not opened yet: its two ends move together.
    if (s.handle == 9) {
        // The two ends are compared before over-handle 1 moves. Stored the other way round, the
        // test would see the moved point and the second end would stay behind. Handle 10 carries
        // over-handle 3 in the same way.
        if (o.m_overLen[1] == o.m_overLen[0]) s.StoreAtEllipse(2);
        s.StoreAtEllipse(1);
    } else if (s.handle == 10) {
        if (o.m_overLen[2] == o.m_overLen[1]) s.StoreAtEllipse(3);
        s.StoreAtEllipse(2);
    }
}

void Tangent(Step& s) {
    CDrawObj& o = s.o;
    if (s.handle == 9) {
        // Methods 1 and 2 hold the touching point on the ellipse; the others let it go where the
        // pointer is. While both points coincide, the second is carried along.
        const CSize at = o.m_nHowto <= 2 ? s.EllipseOffset() : s.PointerOffset();
        if (o.m_overLen[1] == o.m_overLen[0]) StoreOverHandle(o, 2, at, s.size);
        StoreOverHandle(o, 1, at, s.size);
        return;
    }
    if (s.handle != 10) return;
    // A point of the tangent at the touching point, the pointer's x or y kept by the slope.
    const CPoint P = o.GetOverHandlePoint(1);
    const CPoint& tl = o.m_ptTopLeft;
    const double cx = o.GetCenterX(), cy = o.GetCenterY();
    const double rx = o.GetHalfWidth(), ry = o.GetHalfHeight();
    const double X = s.pt.x, Y = s.pt.y;
    CSize& len = o.m_overLen[1];
    // A touching point level with the centre has an upright tangent, and one straight above or
    // below it a level tangent. Taking both out first keeps the later divisions by P.x - cx, P.y -
    // cy and m away from zero.
    if (P.y == cy) {
        len = CSize(Diff(P.x, tl.x), Diff(s.pt.y, tl.y));
    } else if (P.x == cx) {
        len = CSize(Diff(s.pt.x, tl.x), Diff(P.y, tl.y));
    } else if (rx != 0 && ry != 0) {
        // Slope of the ellipse at P. For a circle of radius 5 and P at (3, 4) from the centre, m
        // is -0.75; a pointer at x = 7 from the centre gives y = 25 / 4 - 5.25 = 1, which lies on
        // the tangent 3x + 4y = 25.
        const double m = -(P.x - cx) * ry * ry / ((P.y - cy) * rx * rx);
        CPoint q;
        if (std::fabs(m) > 1)
            q = CPoint(Trunc(rx * rx / (P.x - cx) + (Y - cy) / m + cx), s.pt.y);
        else
            q = CPoint(s.pt.x, Trunc(ry * ry / (P.y - cy) + (X - cx) * m + cy));
        len = OffsetOf(o, q);
    }
}

void RegularPolygon(Step& s) {
    CDrawObj& o = s.o;
    if (s.PlaceFirstIfUnset() || s.handle != 9) return;
    if (o.m_nHowto == 1) {
        // The vertex stays on the circle and only turns the polygon.
        s.StoreAtEllipse(1);
    } else {
        s.StoreAtPointer(1);
        if (o.m_nHowto == 2) {
            s.SquareThroughFirst();
            s.StoreAtPointer(1);
        }
    }
}

void ThreePoints(Step& s) {
    CDrawObj& o = s.o;
    // A polygon with a fixed aspect refuses the drag, since its box would have to take whatever
    // shape the three points span.
    if (o.m_nGroup == kGroupPolygons && o.m_dAspect != 0) return;
    // All three offsets are brought to the current box size before one is replaced or read, so
    // that A holds positions belonging to one and the same box.
    for (int n = 1; n <= 3; ++n) RebaseOverHandle(o, n, s.size);
    if (s.handle >= 9 && s.handle <= 11) s.StoreAtPointer(s.handle - 8);
    const CPoint A[3] = {o.m_ptTopLeft + o.m_overLen[0], o.m_ptTopLeft + o.m_overLen[1],
                         o.m_ptTopLeft + o.m_overLen[2]};
    const bool circle = o.m_nGroup == kGroupCurves || (o.m_nGroup == kGroupTangents && o.m_nSubkind == 3);
    if (circle) {
        CPoint c;
        const int64_t r = Trunc(CDrawObj::GetCircumcircle(A[0], A[1], A[2], &c));
        s.SetBox((int64_t)c.x - r, (int64_t)c.y - r, (int64_t)c.x + r, (int64_t)c.y + r, false);
    } else {
        const CRect b = CDrawObj::GetPointsBounds(A, 3);
        s.SetBox(b.left, b.top, b.right, b.bottom, false);
    }
    // The box's corner has moved, so the kept positions go back as offsets from the new one; the
    // points stay put while the box changes round them.
    for (int n = 1; n <= 3; ++n) StoreOverHandle(o, n, OffsetOf(o, A[n - 1]), s.size);
}

void BoxByCentre(Step& s) {
    CDrawObj& o = s.o;
    if (s.handle != 9) return;
    s.StoreAtPointer(1);
    CPoint c;
    int64_t a, b;
    s.HalfSizesToFirst(&c, &a, &b);
    // For this kind the half size of larger magnitude serves both ways: a = 20 and b = -10 become
    // 20 and 20. The lost sign does not matter, because the box is symmetric about the centre.
    if (o.m_nGroup == kGroupPolygons && o.m_nSubkind == 1) {
        if (std::llabs(b) < std::llabs(a))
            b = a;
        else if (std::llabs(a) < std::llabs(b))
            a = b;
    }
    s.BoxAbout(c, a, b);
    s.StoreAtPointer(1);
}

void Parallelogram(Step& s) {
    CDrawObj& o = s.o;
    if (s.handle != 9) return;
    StoreOverHandle(o, 1,
                    CSize(Diff(s.pt.x, o.m_ptTopLeft.x),
                          Diff(Half(o.m_ptBottomLeft.y, o.m_ptBottomRight.y), o.m_ptTopLeft.y)),
                    s.size);
}

// An offset on the top side under the pointer.
CSize OnTopSide(const Step& s) {
    const CDrawObj& o = s.o;
    return CSize(Diff(s.pt.x, o.m_ptTopLeft.x),
                 Diff(Half(o.m_ptTopLeft.y, o.m_ptTopRight.y), o.m_ptTopLeft.y));
}

void TopSide(Step& s) {
    if (s.handle == 9 || s.handle == 10) StoreOverHandle(s.o, s.handle - 8, OnTopSide(s), s.size);
}

void Solids(Step& s) {
    CDrawObj& o = s.o;
    const bool cuboid = o.m_nSubkind == 7;
    const bool round = o.m_nSubkind == 3 || o.m_nSubkind == 6; // cone, cylinder
    if (s.handle == 9 && o.m_nHowto == 1) {
        if (cuboid) {
            s.StoreAtPointer(1);
            // In method 1 a cuboid's two points move as one; the offset and the size it was
            // measured against are copied together, since neither means anything without the
            // other.
            o.m_overLen[1] = o.m_overLen[0];
            o.m_overSrc[1] = o.m_overSrc[0];
        } else {
            StoreOverHandle(o, 1, OnTopSide(s), s.size);
        }
    } else if (s.handle == 9) {
        if (o.m_dAspect != 0) return;
        RebaseOverHandle(o, 1, s.size);
        RebaseOverHandle(o, 2, s.size);
        // The apex raises the top; the second point keeps its height above the bottom.
        const int64_t k =
            Half(o.m_ptBottomLeft.y, o.m_ptBottomRight.y) - ((int64_t)o.m_ptTopLeft.y + o.m_overLen[1].cy);
        // With top 0, bottom 100 and the second point at 70, k is 30; a pointer at y = -20 makes
        // the top -20 and the second offset 100 - 30 + 20 = 90, which is height 70 again. A
        // pointer at or below the bottom leaves the box as it is, so the box cannot turn over.
        if (s.pt.y < o.m_position.bottom) {
            CRect& r = o.m_position;
            r.top = s.pt.y;
            r.NormalizeRect();
            if (r.top == r.bottom) --r.top;
            o.m_ptTopLeft = CPoint(r.left, r.top);
            o.m_ptTopRight = CPoint(r.right, r.top);
            s.Resize();
            if (!cuboid) o.m_overLen[0].cx = Diff(s.pt.x, o.m_ptTopLeft.x);
            o.m_overLen[0].cy = Diff(s.pt.y, o.m_ptTopLeft.y);
            if (round) o.m_overLen[1].cx = Diff(Half(o.m_ptTopLeft.x, o.m_ptTopRight.x), o.m_ptTopLeft.x);
            o.m_overLen[1].cy =
                ClampInt((int64_t)Half(o.m_ptBottomLeft.y, o.m_ptBottomRight.y) - k - o.m_ptTopLeft.y);
            o.m_overSrc[1] = s.size;
        }
        o.m_overSrc[0] = s.size;
    } else if (s.handle == 10) {
        // On a cone or cylinder the second point stays in the middle across and follows only the
        // pointer's height.
        const CSize at = round ? CSize(Diff(Half(o.m_ptTopLeft.x, o.m_ptTopRight.x), o.m_ptTopLeft.x),
                                       Diff(s.pt.y, o.m_ptTopLeft.y))
                               : s.PointerOffset();
        StoreOverHandle(o, 2, at, s.size);
        if (cuboid) {
            o.m_overLen[0].cx = o.m_overLen[1].cx;
            o.m_overSrc[0].cx = o.m_overSrc[1].cx;
        }
    }
}

// The corner dragged and the one across from it.
bool DraggedCorner(int nHandle, Corner* dragged, Corner* opposite) {
    // Corner handles are the odd numbers, clockwise from the top left. For other handles the
    // outputs stay unset, so the result has to be tested before they are used.
    switch (nHandle) {
    case 1:
        *dragged = TL, *opposite = BR;
        return true;
    case 3:
        *dragged = TR, *opposite = BL;
        return true;
    case 5:
        *dragged = BR, *opposite = TL;
        return true;
    case 7:
        *dragged = BL, *opposite = TR;
        return true;
    default:
        return false;
    }
}

// The corner on the dragged corner's upright side, and the one on its level side.
Corner UprightNeighbour(Corner c) {
    // Indexed by Corner, so this table and the next rely on its values running TL, TR, BL, BR from
    // 0.
    static const Corner n[] = {BL, BR, TL, TR};
    return n[c];
}
Corner LevelNeighbour(Corner c) {
    static const Corner n[] = {TR, TL, BR, BL};
    return n[c];
}

// The dragged corner moved to d; its neighbours follow on the shared sides.
void MoveCorner(Corners& k, Corner dragged, const CPoint& d) {
    // The move is measured before the corner is overwritten. Moving TL by (5, 3) shifts BL by 5 in
    // x and TR by 3 in y; BR stays, and the box keeps its upright and level sides.
    const int64_t mx = (int64_t)d.x - k[dragged].x, my = (int64_t)d.y - k[dragged].y;
    CPoint& up = k[UprightNeighbour(dragged)];
    CPoint& level = k[LevelNeighbour(dragged)];
    up.x = ClampInt(up.x + mx);
    level.y = ClampInt(level.y + my);
    k[dragged] = d;
}

// The construction drags of parallel lines (perpendicular false) and perpendiculars.
void MoveAlongReference(CDrawObj& o, bool perpendicular, int x1, int y1, int x2, int y2, int nHandle, int x,
                        int y, CGorvanView* pView) {
    Corners k = Corners::Of(o);
    Corner dragged, opposite;
    if (DraggedCorner(nHandle, &dragged, &opposite)) {
        const int64_t dx = (int64_t)x2 - x1, dy = (int64_t)y2 - y1;
        const CPoint O = k[opposite], D = k[dragged];
        const bool level = std::llabs(dy) <= 1, upright = std::llabs(dx) <= 1;
        if (level || upright) {
            // Along a level reference a parallel moves only in x, a perpendicular only in y.
            const bool onlyX = perpendicular ? upright && !level : level;
            MoveCorner(k, dragged, onlyX ? CPoint(x, D.y) : CPoint(D.x, y));
        } else {
            // Both differences are at least 2 here, so m is finite and not 0. With slope 2 and the
            // opposite corner at (0, 0), a parallel with the pointer at y = 30 puts the corner at
            // (15, 30); a perpendicular with the pointer at x = 30 puts it at (30, -15).
            const double m = (double)dy / (double)dx;
            CPoint n;
            if (!perpendicular)
                n = std::fabs(m) > 1 ? CPoint(Sum(Trunc(((double)y - O.y) / m), O.x), y)
                                     : CPoint(x, Sum(Trunc(m * ((double)x - O.x)), O.y));
            else
                n = std::fabs(m) > 1 ? CPoint(x, Sum(Trunc(((double)x - O.x) / -m), O.y))
                                     : CPoint(Sum(Trunc(((double)y - O.y) * -m), O.x), y);
            MoveCorner(k, dragged, n);
        }
    }
    o.MoveTo(k[TL], k[TR], k[BL], k[BR], pView);
}

} // namespace

void CDrawObj::MovePointTo(int nDragHandle, CPoint local, CGorvanView* pView) {
    // Handles below 9 belong to the box itself, and a free polygon's handles are not over-handles,
    // so both are left to MoveHandleTo.
    if (nDragHandle < 9 || (m_nGroup == kGroupPolygons && m_nSubkind == 8)) {
        MoveHandleTo(nDragHandle, local, pView);
        return;
    }
    if (m_nRotate != 0) return;
    // The old place is repainted before the rule moves anything, and the new one after it has run,
    // because each call takes the figure as it stands at that moment.
    RepaintOldPlace(*this, pView);
    bool squareBox;
    const Rule rule = RuleOf(*this, &squareBox);
    if (squareBox) m_dAspect = 1.0;
    Step s{*this, nDragHandle, local, CurrentSize(*this)};
    switch (rule) {
    case Rule::None:
        return;
    case Rule::TwoLines:
        TwoLines(s);
        return;
    case Rule::CircleEllipse:
        CircleEllipse(s);
        break;
    case Rule::SectorArc:
        SectorArc(s);
        break;
    case Rule::EllipticArc:
        EllipticArc(s);
        break;
    case Rule::Tangent:
        Tangent(s);
        break;
    case Rule::RegularPolygon:
        RegularPolygon(s);
        break;
    case Rule::ThreePoints:
        ThreePoints(s);
        break;
    case Rule::BoxByCentre:
        BoxByCentre(s);
        break;
    case Rule::Parallelogram:
        Parallelogram(s);
        break;
    case Rule::TopSide:
        TopSide(s);
        break;
    case Rule::Solids:
        Solids(s);
        break;
    }
    RepaintNewPlace(*this, pView);
    MarkModified(*this);
}

void CDrawObj::MovePointTo0102(int x1, int y1, int x2, int y2, int nHandle, int x, int y,
                               CGorvanView* pView) {
    MoveAlongReference(*this, false, x1, y1, x2, y2, nHandle, x, y, pView);
}

void CDrawObj::MovePointTo0104(int x1, int y1, int x2, int y2, int nHandle, int x, int y,
                               CGorvanView* pView) {
    MoveAlongReference(*this, true, x1, y1, x2, y2, nHandle, x, y, pView);
}

void CDrawObj::MovePointTo0105(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int vx, int vy,
                               int x, int y, CGorvanView* pView) {
    CPoint p;
    GetBisectorPoint(&p, CPoint(x1, y1), CPoint(x2, y2), CPoint(x3, y3), CPoint(x4, y4), vx, vy, x, y);
    const CPoint v(vx, vy);
    // A point on the vertex itself gives no direction, so the figure keeps its box and its
    // handles.
    if (p == v) return;
    CPoint tl, tr, bl, br;
    // The four cases put v and p at opposite corners of the box, with the start handle on v and
    // the end handle on p. With v = (50, 50) and p = (30, 20), p is the top left corner, so the
    // start is 5 and the end 1. Equal coordinates fall through to the later cases and give a box
    // without width or height.
    if (p.x < vx && p.y < vy) {
        tl = p, tr = CPoint(vx, p.y), bl = CPoint(p.x, vy), br = v;
        m_nStHandle = 5, m_nEdHandle = 1;
    } else if (p.x < vx) {
        tl = CPoint(p.x, vy), tr = v, bl = p, br = CPoint(vx, p.y);
        m_nStHandle = 3, m_nEdHandle = 7;
    } else if (p.y < vy) {
        tl = CPoint(vx, p.y), tr = p, bl = v, br = CPoint(p.x, vy);
        m_nStHandle = 7, m_nEdHandle = 3;
    } else {
        tl = v, tr = CPoint(p.x, vy), bl = CPoint(vx, p.y), br = p;
        m_nStHandle = 1, m_nEdHandle = 5;
    }
    MoveTo(tl, tr, bl, br, pView);
}
