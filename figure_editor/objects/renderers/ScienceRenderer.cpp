// The signs and the benzene rings. A ring's corners are turned from its first corner in
// doubles and truncated, so a ring sits exactly where the stored figures expect it.
#include "figure_editor/objects/renderers/ScienceRenderer.h"
#include "figure_editor/objects/renderers/RendererDrawing.h"

#include <cmath>

using renderer::Scaled;
using renderer::Trunc;

const int kBenzeneBondArm[2][2][kBenzeneCorners] = {
    {{1, 2, 3, 4, 5, 6}, {1, 6, 5, 4, 3, 2}}, // ring 1: reversing mirrors left to right
    {{2, 3, 4, 5, 6, 1}, {2, 1, 6, 5, 4, 3}}, // ring 2: reversing mirrors top to bottom
};

namespace {

struct PointD {
    double x, y;
};

// The six corners of the regular hexagon about c whose first corner is v0.
void HexagonCorners(PointD c, PointD v0, CPoint* out) {
    const double dx = v0.x - c.x, dy = v0.y - c.y;
    out[0] = CPoint(Trunc(v0.x), Trunc(v0.y));
    for (int k = 1; k < kBenzeneCorners; ++k) {
        const double theta = k * 2 * kBenzenePi / 6;
        out[k] = CPoint(Trunc(dx * std::cos(theta) - dy * std::sin(theta) + c.x),
                        Trunc(dx * std::sin(theta) + dy * std::cos(theta) + c.y));
    }
}

// A line between points already in drawing units.
void DeviceLine(CDC* pDC, CPoint a, CPoint b) {
    pDC->MoveTo(a);
    pDC->LineTo(b);
}

} // namespace

CScienceRenderer::CScienceRenderer() {
    for (int& arm : m_bArm) arm = 1;
}

void CScienceRenderer::SetArm(int n, int bOn) {
    if (n >= 1 && n <= kScienceArmCount) m_bArm[n - 1] = bOn;
}

void CScienceRenderer::SetReverse(int bReverse) {
    m_bReverse = bReverse;
}

CPoint CScienceRenderer::PointBetween(CPoint a, CPoint b, int nDen, int nNum) {
    return CPoint(Trunc(a.x - std::trunc(((double)a.x - b.x) * nNum / nDen)),
                  Trunc(a.y - std::trunc(((double)a.y - b.y) * nNum / nDen)));
}

void CScienceRenderer::Draw(CDC* pDC, CRect box, int nSubkind, BOOL bFill, CBrush* /*pBrush*/, BOOL /*bLine*/,
                            CPen* /*pPen*/) {
    switch (nSubkind) {
    case kScienceSign1:
    case kScienceSign2:
    case kScienceSign3:
        DrawSign(pDC, box, nSubkind);
        break;
    case kBenzeneRing1:
    case kBenzeneRing2:
        DrawBenzene(pDC, box, nSubkind, bFill);
        break;
    default:
        renderer::BlackBox(pDC, box);
        break;
    }
}

void CScienceRenderer::DrawSign(CDC* pDC, const CRect& box, int nSubkind) {
    CRect rc = box;
    // Signs 2 and 3 narrow or shorten their box by an eighth at each end.
    if (nSubkind == kScienceSign2) {
        rc.left = box.left + (box.right - box.left) / 8;
        rc.right = box.right - (box.right - rc.left) / 8;
    } else if (nSubkind == kScienceSign3) {
        rc.top = box.top + (box.bottom - box.top) / 8;
        rc.bottom = box.bottom - (box.bottom - rc.top) / 8;
    }
    const int w = rc.Width(), h = rc.Height();
    // Each ray runs from the outer rectangle in to the inner one.
    const CRect o = Scaled(CRect(rc.left + w / 8, rc.top + h / 8, rc.right - w / 8, rc.bottom - h / 8));
    const CRect i = Scaled(
        CRect(rc.left + 5 * w / 11, rc.top + 5 * h / 11, rc.right - 5 * w / 11, rc.bottom - 5 * h / 11));
    if (nSubkind == kScienceSign1) {
        const int ox = (o.left + o.right) / 2, oy = (o.top + o.bottom) / 2;
        const int ix = (i.left + i.right) / 2, iy = (i.top + i.bottom) / 2;
        if (Arm(1)) DeviceLine(pDC, CPoint(ox, o.top), CPoint(ix, i.top));
        if (Arm(2)) DeviceLine(pDC, CPoint(o.right, oy), CPoint(i.right, iy));
        if (Arm(3)) DeviceLine(pDC, CPoint(ox, o.bottom), CPoint(ix, i.bottom));
        if (Arm(4)) DeviceLine(pDC, CPoint(o.left, oy), CPoint(i.left, iy));
        return;
    }
    if (Arm(1)) DeviceLine(pDC, CPoint(o.right, o.top), CPoint(i.right, i.top));
    if (Arm(2)) DeviceLine(pDC, CPoint(o.right, o.bottom), CPoint(i.right, i.bottom));
    if (Arm(3)) DeviceLine(pDC, CPoint(o.left, o.bottom), CPoint(i.left, i.bottom));
    if (Arm(4)) DeviceLine(pDC, CPoint(o.left, o.top), CPoint(i.left, i.top));
}

void CScienceRenderer::DrawBenzene(CDC* pDC, const CRect& box, int nSubkind, BOOL bFill) {
    const double l = box.left, t = box.top, r = box.right, b = box.bottom;
    const PointD c{(l + r) / 2.0, (t + b) / 2.0};
    // Ring 1 takes its size from the box height, ring 2 from the width: the bonds reach half
    // of it, the ring three tenths.
    const bool first = nSubkind == kBenzeneRing1;
    const PointD p0 = first ? PointD{c.x, t} : PointD{r, c.y};
    const PointD q0 = first ? PointD{c.x, t + (b - t) / 5} : PointD{r - (r - l) / 5, c.y};
    const bool reversed = m_bReverse != 0;

    CPoint bonds[kBenzeneCorners];
    HexagonCorners(c, p0, bonds);
    const CPoint centre = Scaled(CPoint(Trunc(c.x), Trunc(c.y)));
    const int* arms = kBenzeneBondArm[first ? 0 : 1][reversed ? 1 : 0];
    for (int k = 0; k < kBenzeneCorners; ++k)
        if (Arm(arms[k])) DeviceLine(pDC, centre, Scaled(bonds[k]));

    // Drawn over the bonds: a filled ring hides their inner part.
    CPoint ring[kBenzeneCorners + 1];
    HexagonCorners(c, q0, ring);
    ring[kBenzeneCorners] = ring[0];
    for (CPoint& p : ring) ScalePointBy5(p);
    if (bFill) pDC->Polygon(ring, kBenzeneCorners);
    pDC->Polyline(ring, kBenzeneCorners + 1);

    // Double bonds inside, parallel to every other edge, ending 3/13 of an edge from the
    // corners of the neighbouring edges.
    auto between = [&](int a, int bIndex, int p) { return PointBetween(ring[a], ring[bIndex], 13, p); };
    CPoint s1, s2, s3, s4, s5, s6;
    if (!reversed) {
        s1 = between(4, 5, 10), s2 = between(0, 1, 3), s3 = between(0, 1, 10);
        s4 = between(2, 3, 3), s5 = between(2, 3, 10), s6 = between(4, 5, 3);
    } else {
        s1 = between(5, 0, 10), s2 = between(1, 2, 3), s3 = between(3, 4, 10);
        s4 = between(5, 0, 3), s5 = between(1, 2, 10), s6 = between(3, 4, 3);
    }
    if (first) {
        if (Arm(7)) DeviceLine(pDC, s1, CPoint(s2.x + 1, s2.y + 1));
        if (Arm(8)) DeviceLine(pDC, s3, CPoint(s3.x, s4.y));
        if (Arm(9)) DeviceLine(pDC, s5, CPoint(s6.x, s6.y - 1));
        return;
    }
    if (Arm(7)) DeviceLine(pDC, s1, CPoint(s2.x - 1, s2.y + 1));
    if (Arm(8)) {
        const int shift = reversed ? 1 : -1;
        DeviceLine(pDC, CPoint(s3.x + shift, s3.y), CPoint(s4.x + shift, s3.y));
    }
    if (Arm(9)) DeviceLine(pDC, s5, CPoint(s6.x + 1, s6.y));
}
