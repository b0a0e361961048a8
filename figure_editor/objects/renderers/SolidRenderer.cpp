// The solids' shared frame: the dotted pen of the hidden edges, the dispatch by subkind, the
// two geometric tests, the drawing of a case row, and the four solids whose hidden edges need
// no case of the apex: cube, cone, cylinder and cuboid. Pyramids and prisms are in
// PyramidsPrisms.cpp.
#include "figure_editor/objects/renderers/SolidRenderer.h"
#include "figure_editor/objects/renderers/RendererDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using renderer::At;
using renderer::CSelection;
using renderer::Scaled;
using renderer::Trunc;

namespace {

// A rectangle's four corners may come in any order.
CRect BoundsOfRects(const CRect& a, const CRect& b) {
    // Minimum and maximum run over both sides of both rectangles, so a flat or upside-down one
    // still counts in full. The cylinder's base is upside down when over-handle 2 lies below the
    // bottom of the box.
    const int xs[] = {(int)a.left, (int)a.right, (int)b.left, (int)b.right};
    const int ys[] = {(int)a.top, (int)a.bottom, (int)b.top, (int)b.bottom};
    return CRect(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
                 *std::max_element(ys, ys + 4));
}

} // namespace

// m_bExtent starts FALSE, so GetExtent reports nothing until a drawing has recorded an extent.
CSolidRenderer::CSolidRenderer() = default;

// To be called before Draw, which reads the stored points. Over-handle 1 is the cone's apex or a
// point on the cylinder's top ellipse; the y of over-handle 2 is the top of their base ellipse.
void CSolidRenderer::SetOverHandle(int n, int x, int y) {
    if (n >= 1 && n <= 5) m_overHandle[n - 1] = CPoint(x, y);
}

// When the result is FALSE, *pRect keeps its old value, so the caller must test the result first.
// A null pRect just asks whether there is an extent.
BOOL CSolidRenderer::GetExtent(CRect* pRect) const {
    if (m_bExtent && pRect) *pRect = m_rcExtent;
    return m_bExtent;
}

void CSolidRenderer::Draw(CDC* pDC, CRect box, int nSubkind, BOOL bBrush, CBrush* /*pBrush*/, BOOL /*bPen*/,
                          CPen* pPen) {
    // This range check lets the switch below do without a default case; a new subkind needs both
    // kSolidKindCount raised and a case added.
    if (nSubkind < 1 || nSubkind > kSolidKindCount) {
        pDC->FillSolidRect(&box, RGB(0, 0, 0));
        return;
    }
    // Hidden edges: the thinnest dotted line in the figure's line colour, also when the
    // outline is off (the null pen is selected then).
    LOGPEN figurePen{};
    // Without a pen the zeroed LOGPEN stays, and the hidden edges come out black.
    if (pPen) pPen->GetLogPen(&figurePen);
    CPen dotted;
    // Width 0 means one pixel at any scaling, and GDI draws dots only with a pen that thin. The
    // pen is a local object, so a drawing function must have deselected it by the time it returns.
    dotted.CreatePen(PS_DOT, 0, figurePen.lopnColor);
    switch (nSubkind) {
    case kSolidTriangularPyramid:
        DrawTriangularPyramid(pDC, box, bBrush, &dotted);
        break;
    case kSolidSquarePyramid:
        DrawSquarePyramid(pDC, box, bBrush, &dotted);
        break;
    case kSolidCone:
        DrawCone(pDC, box, bBrush, &dotted);
        break;
    case kSolidTriangularPrism:
        DrawTriangularPrism(pDC, box, bBrush, &dotted);
        break;
    case kSolidQuadPrism:
        DrawQuadPrism(pDC, box, bBrush, pPen, &dotted);
        break;
    case kSolidCylinder:
        DrawCylinder(pDC, box, bBrush, &dotted);
        break;
    case kSolidCuboid:
        DrawCuboid(pDC, box, bBrush, pPen, &dotted);
        break;
    case kSolidCube:
        DrawCube(pDC, box, bBrush, &dotted);
        break;
    }
}

int CSolidRenderer::SideOfLine(int x1, int y1, int x2, int y2, int x3, int y3) {
    // Tested first, because the division below needs x1 and x2 to differ. Two equal points also
    // end here and count as a vertical line.
    if (x1 == x2) return x1 < x3 ? 2 : x1 == x3 ? 1 : 0;
    if (y1 == y2) return y1 < y3 ? 2 : y1 == y3 ? 1 : 0;
    // Height of the line at x3, worked out in double so that the product cannot overflow an int.
    // For the line (0,0)–(10,10) and the point (4,6) it is 4, and 6 > 4 gives 2, as y grows
    // downward. Swapping the line's two points does not swap the sides.
    const double yl = (double)(x3 - (double)x1) * (y2 - (double)y1) / (x2 - (double)x1) + y1;
    return y3 > yl ? 2 : y3 == yl ? 1 : 0;
}

BOOL CSolidRenderer::GetEllipseTangents(int x1, int y1, int x2, int y2, int px, int py, CPoint* pT1,
                                        CPoint* pT2) {
    // The half-axes are absolute values, so the two corners may be given in either order; DrawCone
    // and DrawCylinder pass the bottom right one first.
    const double cx = ((double)x1 + x2) / 2, cy = ((double)y1 + y2) / 2;
    const double a = std::fabs(cx - x1), b = std::fabs(cy - y1);
    const double dx = px - cx, dy = py - cy;
    const double ab2 = (a * b) * (a * b);
    const double D = (a * dy) * (a * dy) + (b * dx) * (b * dx);
    // D / ab2 is (dx/a)² + (dy/b)², which exceeds 1 just outside the ellipse, so q > 0 is the
    // outside test. It also keeps D above zero for the divisions below, even when the ellipse is
    // flat. For the corners (90,90), (110,110) and the point (100,80), D = 40000, ab2 = 10000 and
    // s is about 173.2, which puts T1 at (91.34, 95) and T2 at (108.66, 95) before truncation.
    const double q = D - ab2;
    if (!(q > 0)) return FALSE;
    const double s = std::sqrt(q);
    if (pT1)
        *pT1 =
            CPoint(Trunc(cx + (ab2 * dx + a * a * dy * s) / D), Trunc(cy + (ab2 * dy - b * b * dx * s) / D));
    if (pT2)
        *pT2 =
            CPoint(Trunc(cx + (ab2 * dx - a * a * dy * s) / D), Trunc(cy + (ab2 * dy + b * b * dx * s) / D));
    return TRUE;
}

void CSolidRenderer::SolidPoints(int nSubkind, const CRect& box, CPoint a, CPoint b, CPoint* pts) {
    // 64-bit copies, so that sums such as a.x + r − b.x cannot overflow before At makes a point of
    // them.
    const int64_t l = box.left, t = box.top, r = box.right, bt = box.bottom;
    // Clears the whole array, which must have kSolidVertexCount places, as each subkind sets only
    // its own points.
    for (int i = 0; i < kSolidVertexCount; ++i) pts[i] = CPoint();
    pts[kVA] = a;
    pts[kVB] = b;
    pts[kVBL] = At(l, bt);
    pts[kVBR] = At(r, bt);
    switch (nSubkind) {
    case kSolidTriangularPrism:
        // The top triangle is the base moved by A − B.
        pts[kVA1] = At((int64_t)a.x + r - b.x, (int64_t)a.y + bt - b.y);
        // With the box (0,0)–(100,100), A = (50,0) and B = (30,80), the move is (20,−80): A1 is
        // (120,20) and A2 is (20,20).
        pts[kVA2] = At((int64_t)a.x + l - b.x, (int64_t)a.y + bt - b.y);
        break;
    case kSolidSquarePyramid:
    case kSolidQuadPrism:
        pts[kVC] = At(r, b.y);
        // E is as far from the right side as B is from the left, which makes B–F and C–E parallel.
        // In the box (0,0)–(100,100), B = (30,80) gives C = (100,80), E = (70,100) and F =
        // (0,100).
        pts[kVE] = At(r - (b.x - l), bt);
        pts[kVF] = At(l, bt);
        pts[kVAC] = At((int64_t)a.x + r - b.x, a.y);
        pts[kVAE] = At((int64_t)a.x + (r - (b.x - l)) - b.x, (int64_t)a.y + bt - b.y);
        pts[kVAF] = At((int64_t)a.x + l - b.x, (int64_t)a.y + bt - b.y);
        break;
    case kSolidCuboid: {
        // B is the hidden back-bottom-left corner; the depth across is its distance from the
        // left side, the depth up its distance from the bottom.
        const int64_t ex = b.x - l, up = bt - b.y;
        pts[kVD] = b;
        pts[kVBTL] = At(b.x, t);
        pts[kVBTR] = At(r, t);
        pts[kVBBR] = At(r, b.y);
        // The front face is the back face moved by (−ex, +up). B = (30,80) in the box
        // (0,0)–(100,100) gives ex = 30 and up = 20, so FTL is (0,20) and FBR (70,100). B may lie
        // outside the box: below the bottom, up is negative and the front top rises above the box.
        pts[kVFTL] = At(l, t + up);
        pts[kVFTR] = At(r - ex, t + up);
        pts[kVFBR] = At(r - ex, bt);
        pts[kVFBL] = At(l, bt);
        break;
    }
    // The triangular pyramid needs no more than A, B, BL and BR, set before the switch.
    default:
        break;
    }
}

BOOL CSolidRenderer::IsInside(const CPoint* pts, SolidVertex p, std::initializer_list<SolidVertex> polygon) {
    POINT corners[kMaxCaseOutline];
    int n = 0;
    for (SolidVertex v : polygon)
        if (n < kMaxCaseOutline) corners[n++] = pts[v];
    CRgn rgn;
    // If the region cannot be created, the point counts as outside.
    return rgn.CreatePolygonRgn(corners, n, WINDING) && rgn.PtInRegion(pts[p]);
}

// The height of D picks a pair of rows; D level with the top counts as beside the box, level with
// the bottom as below it. Each polygon tested is the outline of the pair's "inside" row, and the
// point tested is a corner which that outline leaves out. If it falls outside, the silhouette has
// to run through it, and the other row is taken.
int CSolidRenderer::CuboidCaseOf(const CPoint* pts, const CRect& box) {
    const CPoint& d = pts[kVD];
    if (d.y < box.top)
        return IsInside(pts, kVFBR, {kVD, kVBBR, kVBTR, kVFTR, kVFTL, kVFBL}) ? kCuboidAboveInside
                                                                              : kCuboidAboveOutside;
    if (d.y < box.bottom)
        return IsInside(pts, kVD, {kVBTL, kVBTR, kVBBR, kVFBR, kVFBL, kVFTL}) ? kCuboidBesideInside
                                                                              : kCuboidBesideOutside;
    return IsInside(pts, kVBTL, {kVFTR, kVBTR, kVBBR, kVD, kVFBL, kVFTL}) ? kCuboidBelowInside
                                                                          : kCuboidBelowOutside;
}

void CSolidRenderer::SetExtent(const CPoint* pts, int n, ExtentUnit unit) {
    if (unit == kNoExtent || n <= 0) return;
    // Starts from the first point, not from an empty rectangle, which would pull the origin into
    // the extent. Right and bottom are the largest coordinates themselves, not one past them.
    CRect r(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
    for (int i = 1; i < n; ++i) {
        r.left = std::min(r.left, pts[i].x), r.top = std::min(r.top, pts[i].y);
        r.right = std::max(r.right, pts[i].x), r.bottom = std::max(r.bottom, pts[i].y);
    }
    if (unit == kDrawingUnits) ScaleRectBy5(r);
    m_rcExtent = r;
    m_bExtent = TRUE;
}

void CSolidRenderer::DrawCase(CDC* pDC, const SolidCase& row, const CPoint* pts, BOOL bBrush, CasePens pens,
                              BOOL bEdges, ExtentUnit unit) {
    // Room for six outline points, the closing one, and the two places of alsoInExtent.
    CPoint outline[kMaxCaseOutline + 1 + 2];
    int n = 0;
    while (n < kMaxCaseOutline && row.outline[n] != kNoVertex) {
        outline[n] = pts[row.outline[n]];
        ++n;
    }
    outline[n] = outline[0];
    // Comes before the inner edges, since the fill would cover them.
    renderer::Outline(pDC, outline, n + 1, bBrush);
    if (bEdges) {
        auto drawChains = [&](const SolidVertex(&chains)[kMaxCaseChains][kMaxChainPoints], CPen* pPen) {
            // A null pen selects the current one again, so the group keeps the caller's pen.
            CSelection pen(pDC, pPen ? pPen : pDC->GetCurrentPen());
            for (const auto& chain : chains) {
                CPoint line[kMaxChainPoints];
                int m = 0;
                while (m < kMaxChainPoints && chain[m] != kNoVertex) {
                    line[m] = pts[chain[m]];
                    ++m;
                }
                renderer::Chain(pDC, line, m);
            }
        };
        drawChains(row.first, pens.first);
        drawChains(row.second, pens.second);
    }
    // The extent covers the outline and the points the row names beside it.
    int m = n;
    // The extra points overwrite the closing copy of the first point, which is no longer needed
    // once the outline is drawn. Row "II, inside" ends with m = 8.
    for (SolidVertex v : row.alsoInExtent)
        if (v != kNoVertex) outline[m++] = pts[v];
    SetExtent(outline, m, unit);
}

void CSolidRenderer::DrawCube(CDC* pDC, const CRect& box, BOOL bBrush, CPen* pDotted) {
    const int l = box.left, t = box.top, r = box.right, b = box.bottom;
    // The depth is a quarter of the box each way, toward the upper right.
    const int dx = (r - l) / 4, dy = (b - t) / 4;
    // In a box of 100 by 80 the depth is 25 by 20: the front face spans (0,20)–(75,80), the back
    // one (25,0)–(100,60). The first point is repeated to close the outline.
    const CPoint outline[] = {{l + dx, t}, {r, t},      {r, b - dy}, {r - dx, b},
                              {l, b},      {l, t + dy}, {l + dx, t}};
    renderer::Outline(pDC, outline, 7, bBrush);
    const CPoint front[] = {{l, t + dy}, {r - dx, t + dy}, {r - dx, b}};
    renderer::Chain(pDC, front, 3);
    renderer::Line(pDC, CPoint(r, t), CPoint(r - dx, t + dy));
    // Stays selected to the end of the function, so the three edges at the hidden corner (l + dx,
    // b − dy) are all dotted.
    CSelection pen(pDC, pDotted);
    const CPoint back[] = {{r, b - dy}, {l + dx, b - dy}, {l, b}};
    renderer::Chain(pDC, back, 3);
    renderer::Line(pDC, CPoint(l + dx, t), CPoint(l + dx, b - dy));
}

void CSolidRenderer::DrawCone(CDC* pDC, const CRect& box, BOOL bBrush, CPen* pDotted) {
    const CPoint apex = m_overHandle[0];
    const CRect base(box.left, m_overHandle[1].y, box.right, box.bottom);
    // Direct CDC calls take the scaled copy, while renderer::Line is given object units.
    const CRect base5 = Scaled(base);
    {
        CSelection pen(pDC, pDotted);
        pDC->Ellipse(&base5);
    }
    CPoint t1, t2;
    if (!GetEllipseTangents(box.right, box.bottom, box.left, base.top, apex.x, apex.y, &t1, &t2)) {
        // The apex inside or on the base: the base alone, solid.
        pDC->Ellipse(&base5);
        return;
    }
    if (bBrush) {
        // Covers the back of the base.
        CSelection pen(pDC, NULL_PEN);
        const CPoint tri[] = {Scaled(apex), Scaled(t1), Scaled(t2)};
        pDC->Polygon(tri, 3);
    }
    renderer::Line(pDC, apex, t1);
    renderer::Line(pDC, apex, t2);
    // Arc runs counterclockwise by default, so T1 to T2 is the side away from the apex: for an
    // apex above, from the left through the bottom to the right. Swapping the points would draw
    // the back arc solid.
    pDC->Arc(&base5, Scaled(t1), Scaled(t2));
    if (bBrush) {
        // The fill covered the dotted back arc: draw it again.
        CSelection pen(pDC, pDotted);
        pDC->Arc(&base5, Scaled(t2), Scaled(t1));
    }
}

void CSolidRenderer::DrawCylinder(CDC* pDC, const CRect& box, BOOL bBrush, CPen* pDotted) {
    const CPoint top = m_overHandle[0];
    const CRect base(box.left, m_overHandle[1].y, box.right, box.bottom);
    const CRect base5 = Scaled(base);
    {
        CSelection pen(pDC, pDotted);
        pDC->Ellipse(&base5);
    }
    CPoint t1, t2;
    if (!GetEllipseTangents(box.right, box.bottom, box.left, base.top, top.x, top.y, &t1, &t2)) {
        pDC->Ellipse(&base5);
        return;
    }
    // The top ellipse is the base moved so that it passes through over-handle 1; the second
    // side line joins the points opposite it and T1, one unit to the left.
    const double cx = ((double)box.left + box.right) / 2, cy = ((double)base.top + box.bottom) / 2;
    const double a = std::fabs(((double)box.right - box.left) / 2),
                 b = std::fabs(((double)box.bottom - base.top) / 2);
    // The vector from T1 to the base's centre. Added to over-handle 1 it gives the top's centre,
    // so over-handle 1 sits on the top ellipse where T1 sits on the base, and the two side lines
    // run parallel. For the base (90,90)–(110,110) and over-handle 1 at (100,80), T1 is (91,95),
    // the top's centre (109,85), v (117,90) and w (108,105).
    const double vx = cx - t1.x, vy = cy - t1.y;
    const double tx = top.x + vx, ty = top.y + vy;
    const CRect upper(Trunc(tx - a), Trunc(ty - b), Trunc(tx + a), Trunc(ty + b));
    const CPoint v(Trunc(tx + vx - 1), Trunc(ty + vy)), w(Trunc(cx + vx - 1), Trunc(cy + vy));
    if (bBrush) {
        CSelection pen(pDC, NULL_PEN);
        const CPoint side[] = {Scaled(top), Scaled(v), Scaled(w), Scaled(t1)};
        pDC->Polygon(side, 4);
    }
    const CRect upper5 = Scaled(upper);
    // Drawn after the side's fill, which would otherwise hide the lower part of the top's rim.
    pDC->Ellipse(&upper5);
    renderer::Line(pDC, top, t1);
    renderer::Line(pDC, v, w);
    pDC->Arc(&base5, Scaled(t1), Scaled(w));
    if (bBrush) {
        CSelection pen(pDC, pDotted);
        pDC->Arc(&base5, Scaled(w), Scaled(t1));
    }
    m_rcExtent = Scaled(BoundsOfRects(upper, base));
    m_bExtent = TRUE;
}

void CSolidRenderer::DrawCuboid(CDC* pDC, const CRect& box, BOOL bBrush, CPen* pPen, CPen* pDotted) {
    CPoint pts[kSolidVertexCount];
    SolidPoints(kSolidCuboid, box, m_overHandle[0], m_overHandle[1], pts);
    // Over-handle 2 at the top-left corner (as right after a drag) makes the solid flat.
    const BOOL bEdges = pts[kVD] != box.TopLeft();
    // With D at or beyond the right side, r − ex is no longer right of l, so the front face is
    // flat or mirrored and the two edge groups trade pens. With a box from 0 to 100 and D.x = 130,
    // FTR.x is −30.
    const bool front = pts[kVD].x < box.right;
    DrawCase(pDC, kCuboidCases[CuboidCaseOf(pts, box)], pts, bBrush,
             CasePens{front ? pPen : pDotted, front ? pDotted : pPen}, bEdges, kObjectUnits);
}
