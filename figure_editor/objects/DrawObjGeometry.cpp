// The plane geometry with which figure kinds are constructed and drawn: centres and half sizes
// of the four corners, points on circles and ellipses, tangents, bisectors, the circles of
// three points, sides of lines and feet of perpendiculars. Geometry runs in doubles and is
// truncated toward zero.
#include "figure_editor/objects/DrawObj.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The truncation of v, false when no int holds it (infinite, not a number or too large).
bool TruncToInt(double v, int* out) {
    // The bounds lie one unit outside the int range because the fraction is dropped: 2147483647.9
    // still truncates to a valid int, while 2147483648.0 does not. The test is negated so that a
    // NaN, for which both comparisons are false, is refused before the cast, which would be
    // undefined for it.
    if (!(v > -2147483649.0 && v < 2147483648.0)) return false;
    *out = (int)v;
    return true;
}

// Writes out only when both coordinates fit, so a false return leaves the caller's point as it was
// and the caller must supply its own fallback.
bool TruncPoint(double x, double y, CPoint* out) {
    int ix, iy;
    if (!TruncToInt(x, &ix) || !TruncToInt(y, &iy)) return false;
    out->SetPoint(ix, iy);
    return true;
}

// Finite values beyond the int range stop at its ends.
int ClampTrunc(double v) {
    int i;
    if (TruncToInt(v, &i)) return i;
    return v < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

// The direction from the centre toward the point; (1, 0) from the centre itself.
void DirectionTo(double dx, double dy, double* cosv, double* sinv) {
    const double d = std::hypot(dx, dy);
    if (d == 0) {
        *cosv = 1;
        *sinv = 0;
    } else {
        *cosv = dx / d;
        *sinv = dy / d;
    }
}

// A difference of two points, exact in doubles for any two ints.
struct Vec {
    double x, y;
};
// The first operand is widened before the subtraction; subtracting as ints could overflow for
// points far apart.
Vec Minus(int x1, int y1, int x0, int y0) {
    return Vec{(double)x1 - x0, (double)y1 - y0};
}

// The angle of a reference line, a vertical one a right angle.
double LineAngle(const Vec& w) {
    return w.x == 0 ? kFigureHalfPi : std::atan2(w.y, w.x);
}

// The sign is opposite to the usual a.x * b.y - a.y * b.x. GetBisectorPoint only divides one such
// value by another, so the sign cancels there. Parallel vectors give 0.
double Cross(const Vec& a, const Vec& b) {
    return a.y * b.x - b.y * a.x;
}

} // namespace

// The right and bottom sides count as one unit further out, which is the + 2 on the sum of two
// corners. A box from x = 0 to 9 has its edge at (9 + 9 + 2) / 2 = 10 and its centre at 5, where
// GetCenterX gives 4.5.
CPoint CDrawObj::GetCenter() const {
    const double x = (((double)m_ptTopRight.x + m_ptBottomRight.x + 2) / 2 +
                      ((double)m_ptTopLeft.x + m_ptBottomLeft.x) / 2) /
                     2;
    const double y = (((double)m_ptBottomLeft.y + m_ptBottomRight.y + 2) / 2 +
                      ((double)m_ptTopLeft.y + m_ptTopRight.y) / 2) /
                     2;
    return CPoint(ClampTrunc(x), ClampTrunc(y));
}

double CDrawObj::GetCenterX() const {
    return (((double)m_ptTopRight.x + m_ptBottomRight.x) / 2 +
            ((double)m_ptTopLeft.x + m_ptBottomLeft.x) / 2) /
           2;
}

double CDrawObj::GetCenterY() const {
    return (((double)m_ptBottomLeft.y + m_ptBottomRight.y) / 2 +
            ((double)m_ptTopLeft.y + m_ptTopRight.y) / 2) /
           2;
}

double CDrawObj::GetRectCenterX(const CRect& rc) {
    return ((double)rc.left + rc.right) / 2;
}

double CDrawObj::GetRectCenterY(const CRect& rc) {
    return ((double)rc.top + rc.bottom) / 2;
}

// Measures from the same widened right and bottom edges as GetCenter, so the two belong together:
// x from 0 to 9 gives 10 - (10 + 0) / 2 = 5. Both truncate separately, so for 0 to 10 the centre
// 5.5 and the half size 5.5 each become 5. A box whose right side lies left of its left side can
// give a negative size.
CSize CDrawObj::GetHalfSize() const {
    const double ex = ((double)m_ptTopRight.x + m_ptBottomRight.x + 2) / 2;
    const double ey = ((double)m_ptBottomLeft.y + m_ptBottomRight.y + 2) / 2;
    const double cx = ex - (ex + ((double)m_ptTopLeft.x + m_ptBottomLeft.x) / 2) / 2;
    const double cy = ey - (ey + ((double)m_ptTopLeft.y + m_ptTopRight.y) / 2) / 2;
    return CSize(ClampTrunc(cx), ClampTrunc(cy));
}

// The untruncated counterpart without the extra unit, matching GetCenterX: 0 to 9 gives 4.5. The
// sign is kept, so a mirrored box gives a negative half width.
double CDrawObj::GetHalfWidth() const {
    const double e = ((double)m_ptTopRight.x + m_ptBottomRight.x) / 2;
    return e - (e + ((double)m_ptTopLeft.x + m_ptBottomLeft.x) / 2) / 2;
}

double CDrawObj::GetHalfHeight() const {
    const double e = ((double)m_ptBottomLeft.y + m_ptBottomRight.y) / 2;
    return e - (e + ((double)m_ptTopLeft.y + m_ptTopRight.y) / 2) / 2;
}

// The result is measured from the top-left corner of the ellipse's box, not from the origin of cx
// and cy. The direction to (px, py) serves as the ellipse's parameter, so with unequal radii the
// point is generally not on the ray to (px, py). Centre (100, 100), radii 50 and 20 and the point
// (130, 140) give the direction (0.6, 0.8) and the result (50 + 30, 20 + 16) = (80, 36).
CPoint CDrawObj::GetEllipsePoint(int cx, int cy, int rx, int ry, int px, int py) {
    double c, s;
    DirectionTo((double)px - cx, (double)py - cy, &c, &s);
    CPoint pt;
    if (!TruncPoint(rx + rx * c, ry + ry * s, &pt)) return CPoint(cx, cy);
    return pt;
}

// Also relative to the left edge of the circle's box, so for a radius of at least 0 it runs from 0
// to 2r; a point on the centre itself gives 2r.
double CDrawObj::GetCirclePointX(double cx, double cy, double r, int px, int py) {
    double c, s;
    DirectionTo(px - cx, py - cy, &c, &s);
    return r + r * c;
}

double CDrawObj::GetCirclePointY(double cx, double cy, double r, int px, int py) {
    double c, s;
    DirectionTo(px - cx, py - cy, &c, &s);
    return r + r * s;
}

// Only the first radius is used, so the figure is treated as a circle. Each tangent point is the
// centre plus a part along the line to (px, py) and a part at right angles to it, the latter with
// opposite signs for t1 and t2. Centre (0, 0), radius 3 and the point (5, 0) give d = 25 and s =
// 4, hence (1.8, -2.4) and (1.8, 2.4), truncated to (1, -2) and (1, 2). Either output may be null.
BOOL CDrawObj::GetTangentPoints(int cx, int cy, int rx, int, int px, int py, CPoint* t1, CPoint* t2) {
    const double dx = (double)px - cx, dy = (double)py - cy;
    const double d = dx * dx + dy * dy;
    const double r = rx;
    const double g = d - r * r;
    // A point inside or on the circle has no pair of tangents. This test also protects the
    // divisions below, since g > 0 implies d > 0.
    if (!(g > 0)) {
        if (t1) t1->SetPoint(0, 0);
        if (t2) t2->SetPoint(0, 0);
        return FALSE;
    }
    const double s = std::sqrt(g);
    const CPoint centre(cx, cy);
    // A tangent point that no int can hold is replaced by the centre, and the function still
    // returns TRUE.
    if (t1 && !TruncPoint(cx + (r * r * dx + r * s * dy) / d, cy + (r * r * dy - r * s * dx) / d, t1))
        *t1 = centre;
    if (t2 && !TruncPoint(cx + (r * r * dx - r * s * dy) / d, cy + (r * r * dy + r * s * dx) / d, t2))
        *t2 = centre;
    return TRUE;
}

// Finds a point on a bisector of the lines a1-b1 and a2-b2, drawn through the vertex (vx, vy), and
// keeps one coordinate of (px, py). The vertex is taken as given and is not checked against the
// two lines.
CPoint* CDrawObj::GetBisectorPoint(CPoint* out, const CPoint& a1, const CPoint& b1, const CPoint& a2,
                                   const CPoint& b2, int vx, int vy, int px, int py) {
    if (!out) return out;
    const Vec w1 = Minus(b1.x, b1.y, a1.x, a1.y);
    const Vec w2 = Minus(b2.x, b2.y, a2.x, a2.y);
    const Vec w3 = Minus(px, py, vx, vy);
    // Which of the four angles between the lines the mouse is in; a quotient that is not a
    // number counts as negative.
    const double s = Cross(w2, w3) / Cross(w2, w1);
    // s and t are the coefficients in w3 = s * w1 + t * w2, so their signs tell on which side of
    // each line the point lies. With w1 = (10, 0), w2 = (0, 10) and w3 = (5, 3) they are 0.5 and
    // 0.3, which is quadrant 1.
    const double t = Cross(w1, w3) / Cross(w1, w2);
    const bool sPos = s >= 0, tPos = t >= 0;
    const int quadrant = sPos ? (tPos ? 1 : 2) : (tPos ? 4 : 3);
    const double f = LineAngle(w1), g = LineAngle(w2);
    // Opposite quadrants share one bisector; the other two have the one at right angles to it,
    // hence the added kFigurePi before halving.
    const double m =
        (quadrant == 1 || quadrant == 3) ? std::tan((f + g) / 2) : std::tan((f + g + kFigurePi) / 2);
    double x, y;
    if (m == 0) {
        x = px;
        y = vy;
    } else if (m < -1 || m > 1) {
        // On a steep line y is kept and x computed, so that truncation moves the point by less
        // than one unit in x instead of by up to the slope in y. With slope 4, vertex (0, 0) and
        // the point (5, 12) the result is (3, 12).
        x = vx + std::trunc(((double)py - vy) / m);
        y = py;
    } else {
        x = px;
        y = vy + std::trunc(m * ((double)px - vx));
    }
    if (!TruncPoint(x, y, out)) *out = a1;
    return out;
}

double CDrawObj::GetDistance(int x1, int y1, int x2, int y2) {
    const double dx = (double)x2 - x1, dy = (double)y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

// Returns the radius and stores the centre if one is wanted. Coinciding points, and points for
// which no side test below succeeds, return 0 without touching centre, so the caller must not rely
// on it then.
double CDrawObj::GetIncircle(const CPoint& p1, const CPoint& p2, const CPoint& p3, CPoint* centre) {
    if (p1 == p2 || p2 == p3 || p3 == p1) return 0.0;
    // A, B, C with C on the side of AB that its normal (-u.y, u.x) points to.
    const CPoint *a, *b, *c;
    auto pick = [&](const CPoint& pa, const CPoint& pb, const CPoint& pc) { a = &pa, b = &pb, c = &pc; };
    // When two points share an x, that pair forms a vertical side. A is then chosen left of B,
    // which makes the normal point toward greater y, and C is the end of the vertical side with
    // the greater y.
    if (p1.x == p2.x) {
        if (p1.x < p3.x)
            p1.y < p2.y ? pick(p1, p3, p2) : pick(p2, p3, p1);
        else
            p1.y < p2.y ? pick(p3, p1, p2) : pick(p3, p2, p1);
    } else if (p2.x == p3.x) {
        if (p2.x < p1.x)
            p2.y < p3.y ? pick(p2, p1, p3) : pick(p3, p1, p2);
        else
            p2.y < p3.y ? pick(p1, p2, p3) : pick(p1, p3, p2);
    } else if (p3.x == p1.x) {
        if (p3.x < p2.x)
            p3.y < p1.y ? pick(p3, p2, p1) : pick(p1, p2, p3);
        else
            p3.y < p1.y ? pick(p2, p3, p1) : pick(p2, p1, p3);
    } else {
        auto leftFirst = [&](const CPoint& pa, const CPoint& pb, const CPoint& pc) {
            pa.x < pb.x ? pick(pa, pb, pc) : pick(pb, pa, pc);
        };
        // With three different x values, a proper triangle has a vertex on the greater-y side of
        // the line through the other two. That vertex becomes C, and leftFirst orders the others
        // so that the normal points to it.
        if (GetLineSide(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y) == 2)
            leftFirst(p1, p2, p3);
        else if (GetLineSide(p2.x, p2.y, p3.x, p3.y, p1.x, p1.y) == 2)
            leftFirst(p2, p3, p1);
        else if (GetLineSide(p3.x, p3.y, p1.x, p1.y, p2.x, p2.y) == 2)
            leftFirst(p3, p1, p2);
        else
            return 0.0;
    }
    const double la = GetDistance(b->x, b->y, c->x, c->y);
    const double lb = GetDistance(c->x, c->y, a->x, a->y);
    const double lc = GetDistance(a->x, a->y, b->x, b->y);
    const double s = (la + lb + lc) / 2;
    // Heron's formula gives the radius. The circle touches AB at the distance s - la from A, so
    // the centre is that far along AB and r along the normal. (0, 0), (40, 0), (0, 30) give sides
    // 50, 30 and 40, s = 60, r = 10 and the centre (10, 10).
    const double r = std::sqrt((s - la) * (s - lb) * (s - lc) / s);
    const double ux = ((double)b->x - a->x) / lc, uy = ((double)b->y - a->y) / lc;
    CPoint at;
    if (!std::isfinite(r) || !TruncPoint(a->x + std::trunc((s - la) * ux - r * uy + 0.5),
                                         a->y + std::trunc((s - la) * uy + r * ux + 0.5), &at)) {
        // Nearly collinear points whose rounding leaves no triangle.
        if (centre) *centre = p1;
        return 0.0;
    }
    if (centre) *centre = at;
    return r;
}

double CDrawObj::GetCircumcircle(const CPoint& p1, const CPoint& p2, const CPoint& p3, CPoint* centre) {
    CPoint unused;
    if (!centre) centre = &unused;
    if (p1 == p2 || p2 == p3 || p3 == p1) {
        // Three equal points give the centre (0, 0), not the point itself.
        if (p1 == p2 && p2 == p3) {
            centre->SetPoint(0, 0);
            return 0.0;
        }
        // The first pair that differs is a diameter.
        const CPoint& a = p1 != p2 ? p1 : p2;
        const CPoint& b = p1 != p2 ? p2 : p3;
        centre->SetPoint((int)(((int64_t)a.x + b.x) / 2), (int)(((int64_t)a.y + b.y) / 2));
        return std::hypot((double)a.x - b.x, (double)a.y - b.y) / 2;
    }
    const int64_t x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    // Twice the signed area of the triangle. The coordinates are widened to 64 bits first because
    // the product of two ints may not fit an int.
    const int64_t det = x1 * y2 - x2 * y1 + x2 * y3 - x3 * y2 + x3 * y1 - x1 * y3;
    // Collinear points: half their outer extent. A zero determinant is collinear even where the
    // side test rounds otherwise.
    if (det == 0 || GetLineSide(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y) == 1) {
        // For points on one line the diagonal of their bounds joins the two outermost points, in
        // whatever order the three were given.
        const int64_t xmin = std::min({x1, x2, x3}), xmax = std::max({x1, x2, x3});
        const int64_t ymin = std::min({y1, y2, y3}), ymax = std::max({y1, y2, y3});
        centre->SetPoint((int)((xmin + xmax) / 2), (int)((ymin + ymax) / 2));
        return std::hypot((double)(xmin - xmax), (double)(ymin - ymax)) / 2;
    }
    const double q1 = (double)x1 * x1 + (double)y1 * y1;
    const double q2 = (double)x2 * x2 + (double)y2 * y2;
    const double q3 = (double)x3 * x3 + (double)y3 * y3;
    const double d2 = 2.0 * (double)det;
    // Solves for the point at equal distance from all three. (0, 0), (6, 0), (0, 8) give det = 48,
    // d2 = 96, ux = 8 * 36 / 96 = 3 and uy = 6 * 64 / 96 = 4.
    const double ux = ((double)(y1 - y2) * q3 + (double)(y3 - y1) * q2 + (double)(y2 - y3) * q1) / d2;
    const double uy = -((double)(x1 - x2) * q3 + (double)(x3 - x1) * q2 + (double)(x2 - x3) * q1) / d2;
    if (!TruncPoint(ux, uy, centre)) {
        *centre = p1;
        return 0.0;
    }
    // Measured from the untruncated centre, so it can differ slightly from the distance between p1
    // and the stored point.
    return std::hypot((double)x1 - ux, (double)y1 - uy);
}

// Returns 1 on the line, 0 on the side of smaller coordinates and 2 on that of larger ones. A
// vertical line compares x, any other compares y. GetIncircle and GetCircumcircle depend on these
// values. Two equal end points count as a vertical line.
int CDrawObj::GetLineSide(int x1, int y1, int x2, int y2, int px, int py) {
    if (x1 == x2) return px == x1 ? 1 : px < x1 ? 0 : 2;
    if (y1 == y2) return py == y1 ? 1 : py < y1 ? 0 : 2;
    const double yl = ((double)px - x1) * (((double)y2 - y1) / ((double)x2 - x1)) + y1;
    if (py > yl) return 2;
    // A point counts as on the line when it equals the truncated height. Where the line passes at
    // 2.5, y = 2 gives 1, y = 3 gives 2 and y = 1 gives 0.
    return (double)py == std::trunc(yl) ? 1 : 0;
}

// The foot is on the unbounded line and may lie outside the two given points. Equal points take
// the vertical branch, so len is never 0 below. The line (0, 0)-(4, 4) and the point (4, 0) give
// 64 / 32 = 2 for both coordinates. A foot outside the int range is replaced by the line's first
// point.
CPoint CDrawObj::GetPerpendicularFoot(int x1, int y1, int x2, int y2, int px, int py) {
    if (x1 == x2) return CPoint(x1, py);
    if (y1 == y2) return CPoint(px, y1);
    const double a = (double)x1 - x2, b = (double)y1 - y2;
    const double len = a * a + b * b;
    const double x =
        (a * a * px - b * ((double)x1 * ((double)y2 - py) + (double)x2 * ((double)py - y1))) / len;
    const double y =
        (b * b * py - a * ((double)y1 * ((double)x2 - px) + (double)y2 * ((double)px - x1))) / len;
    CPoint foot;
    if (!TruncPoint(x, y, &foot)) return CPoint(x1, y1);
    return foot;
}

// The right and bottom hold the largest coordinates themselves, not one past them, so a single
// point gives a rectangle of zero width and height. A null array or a count below 1 gives a
// default CRect.
CRect CDrawObj::GetPointsBounds(const CPoint* pts, int n) {
    if (!pts || n < 1) return CRect();
    CRect rc(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
    for (int i = 1; i < n; ++i) {
        rc.left = std::min(rc.left, pts[i].x);
        rc.right = std::max(rc.right, pts[i].x);
        rc.top = std::min(rc.top, pts[i].y);
        rc.bottom = std::max(rc.bottom, pts[i].y);
    }
    return rc;
}
