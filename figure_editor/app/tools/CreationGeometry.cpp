/*
 * Works out the plain geometry behind drawing tools: parallel tests, line crossings, boxes and
 * corners from points, and the stored shape of a triangle. Corners go by handle numbers, 1
 * top-left, 3 top-right, 5 bottom-right and 7 bottom-left, and the functions here share that
 * numbering. The CDrawTool members at the end forward to the free functions.
 */
#include "figure_editor/app/tools/CreationGeometry.h"

#include "figure_editor/app/tools/DrawTool.h"

#include "platform/afx/ScopedCLocale.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Two coordinates within the tolerance both become the larger one.
void Unify(int& a, int& b) {
    if (std::abs(a - b) <= kParallelTolerance) a = b = a > b ? a : b;
}

// The truncation of a crossing coordinate; FALSE when no int holds it (infinite, NaN, too far).
BOOL TruncCoordinate(double v, LONG* out) {
    // Truncation is toward zero, so 2147483647.9 still fits. NaN fails both comparisons and is
    // caught by the negation.
    if (!(v > -2147483649.0 && v < 2147483648.0)) return FALSE;
    *out = (LONG)v;
    return TRUE;
}

double Slope(double rise, double run) {
    // Zero stands in for an undefined slope; callers must handle that direction separately.
    return run != 0 ? rise / run : 0;
}

} // namespace

BOOL AreLinesParallel(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    // The coordinates are copies, so snapping them leaves the caller's points alone.
    Unify(x1, x2);
    Unify(x3, x4);
    Unify(y1, y2);
    Unify(y3, y4);
    const bool vertical1 = x1 == x2, vertical2 = x3 == x4;
    if (vertical1 && vertical2) return TRUE;
    if (y1 == y2 && y3 == y4) return TRUE;
    if (vertical1 != vertical2) return FALSE;
    const double m1 = ((double)y2 - y1) / ((double)x2 - x1);
    const double m2 = ((double)y4 - y3) / ((double)x4 - x3);
    // Exact equality: the tolerance acts only on nearly vertical or horizontal lines. Slopes
    // 50/100 and 100/200 are both 0.5 and match.
    return m1 == m2;
}

// Treats the inputs as endless lines, so the crossing may lie outside both segments. On FALSE the
// output is left untouched; a null pCross just tests for a crossing.
BOOL IntersectLines(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, CPoint* pCross) {
    const double m1 = Slope((double)y2 - y1, (double)x2 - x1), m2 = Slope((double)y4 - y3, (double)x4 - x3);
    // Inverse slopes, x per unit of y, serve the cases where one line is horizontal.
    const double k1 = Slope((double)x2 - x1, (double)y2 - y1), k2 = Slope((double)x4 - x3, (double)y4 - y3);
    // Two vertical or two horizontal lines have no single crossing.
    if ((x1 == x2 && x3 == x4) || (y1 == y2 && y3 == y4)) return FALSE;
    double x, y;
    if (x1 == x2) {
        x = x1, y = m2 * ((double)x1 - x3) + y3;
    } else if (x3 == x4) {
        x = x3, y = m1 * ((double)x3 - x1) + y1;
    } else if (y1 == y2) {
        x = ((double)y1 - y3) * k2 + x3, y = y1;
    } else if (y3 == y4) {
        x = ((double)y3 - y1) * k1 + x1, y = y3;
    } else {
        if (m1 == m2) return FALSE;
        const double d = m1 - m2;
        // For (0,0)-(10,10) and (0,10)-(10,0) the slopes are 1 and -1, d is 2, and both x and y
        // come to 5.
        x = (y3 + m1 * x1 - m2 * x3 - y1) / d;
        y = m1 * m2 * ((double)x1 - x3) / d + (y3 * m1 - m2 * y1) / d;
    }
    CPoint cross;
    if (!TruncCoordinate(x, &cross.x) || !TruncCoordinate(y, &cross.y)) return FALSE;
    if (pCross) *pCross = cross;
    return TRUE;
}

int RectFromPoints(int x1, int y1, int x2, int y2, CRect* pRect) {
    if (pRect) pRect->SetRect(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 > x2 ? x1 : x2, y1 > y2 ? y1 : y2);
    // The result is the handle where the first point lies: (50,10) and (20,40) give box
    // (20,10,50,40) and 3, top-right. Equal coordinates count as left or top.
    if (x1 <= x2) return y1 <= y2 ? 1 : 7;
    return y1 <= y2 ? 3 : 5;
}

CPoint CornerAtHandle(const CCorners& c, int nHandle) {
    switch (nHandle) {
    case 3:
        return c.tr;
    case 5:
        return c.br;
    case 7:
        return c.bl;
    default:
        return c.tl;
    }
}

CPoint OppositeCorner(const CCorners& c, int nHandle) {
    switch (nHandle) {
    case 3:
        return c.bl;
    case 5:
        return c.tl;
    case 7:
        return c.tr;
    default:
        return c.br;
    }
}

CCorners OffsetCorners(const CCorners& c, CSize offset) {
    return {c.tl + offset, c.tr + offset, c.bl + offset, c.br + offset};
}

// nStart is the handle at p and nEnd the one at f. For p (10,40) and f (30,20) they are 7 and 3,
// with top-left (10,20) and bottom-right (30,40). On equal coordinates p counts as right or
// bottom.
CLinePlacement PerpendicularPlacement(CPoint p, CPoint f) {
    CLinePlacement line{};
    CCorners& c = line.corners;
    if (p.x < f.x && p.y < f.y) {
        line.nStart = 1, line.nEnd = 5, c.tl = p, c.br = f;
        c.tr = CPoint(f.x, p.y), c.bl = CPoint(p.x, f.y);
    } else if (p.x < f.x) {
        line.nStart = 7, line.nEnd = 3, c.bl = p, c.tr = f;
        c.tl = CPoint(p.x, f.y), c.br = CPoint(f.x, p.y);
    } else if (p.y < f.y) {
        line.nStart = 3, line.nEnd = 7, c.tr = p, c.bl = f;
        c.tl = CPoint(f.x, p.y), c.br = CPoint(p.x, f.y);
    } else {
        line.nStart = 5, line.nEnd = 1, c.br = p, c.tl = f;
        c.tr = CPoint(p.x, f.y), c.bl = CPoint(f.x, p.y);
    }
    return line;
}

CTypedTriangle TypedTriangleFromPoints(const CPoint pts[3]) {
    CTypedTriangle t{};
    // The first two points give the width, the third and first the height. The points may come in
    // any order, hence the normalizing.
    t.box.SetRect(pts[0].x, pts[2].y, pts[1].x, pts[0].y);
    t.box.NormalizeRect();
    // Relative to the box, so x is negative when the apex lies left of the base.
    t.apex = CSize(pts[2].x - t.box.left, pts[2].y - t.box.top);
    const int w = t.box.Width(), h = t.box.Height();
    // The ratio is stored as it reads back from its five-decimal text; a flat triangle stays free.
    const double ratio = h != 0 ? (double)w / h : 0.0;
    t.strAspect.Format("%5.5f", ratio);
    // strtod takes its decimal point from the locale; the C locale holds while the text is read,
    // so 0.33333 is not cut at the point.
    CScopedCLocale c;
    t.dAspect = std::strtod(t.strAspect.GetString(), nullptr);
    return t;
}

BOOL CDrawTool::AreLinesParallel(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    // The :: is needed, since the bare name would call this member again.
    return ::AreLinesParallel(x1, y1, x2, y2, x3, y3, x4, y4);
}

// Lines with no single crossing (the callers test for parallel ones first) give the first point.
CPoint CDrawTool::IntersectLines(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    // Preset because the free function writes nothing when it fails.
    CPoint cross(x1, y1);
    ::IntersectLines(x1, y1, x2, y2, x3, y3, x4, y4, &cross);
    return cross;
}
