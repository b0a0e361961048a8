// The pyramids and prisms: which vertices lie inside the silhouette decides, by inside tests
// and side-of-line tests, which row of SolidCases.cpp a solid is drawn by.
#include "figure_editor/objects/renderers/SolidRenderer.h"

namespace {

int Side(const CPoint* pts, SolidVertex a, SolidVertex b, SolidVertex c) {
    return CSolidRenderer::SideOfLine(pts[a].x, pts[a].y, pts[b].x, pts[b].y, pts[c].x, pts[c].y);
}

// Which of the two back edges the silhouette takes: on the apex's side of the box's middle,
// the side of B from the line through A and the bottom corner on the other side.
bool FlagF(const CPoint* pts, const CRect& box) {
    if (pts[kVA].x < (box.left + box.right) / 2) return Side(pts, kVA, kVBR, kVB) != 0;
    return Side(pts, kVA, kVBL, kVB) == 0;
}

// The front-case state shared by the triangular pyramid and prism: 1 when BR, 2 when BL lies
// inside the triangle of the apex, the back vertex and the other bottom corner.
int FrontState(const CPoint* pts) {
    if (CSolidRenderer::IsInside(pts, kVBR, {kVA, kVB, kVBL})) return 1;
    if (CSolidRenderer::IsInside(pts, kVBL, {kVA, kVBR, kVB})) return 2;
    return 0;
}

// Side 0 with the line's end left of or under the apex, or side 2 with it right of the apex.
bool Beyond(const CPoint* pts, SolidVertex a, SolidVertex end, SolidVertex p) {
    const int v = Side(pts, a, end, p);
    return (v == 0 && pts[end].x <= pts[a].x) || (v == 2 && pts[a].x < pts[end].x);
}

} // namespace

int CSolidRenderer::TriangularPyramidCaseOf(const CPoint* pts, const CRect& box) {
    if (CSolidRenderer::IsInside(pts, kVB, {kVA, kVBR, kVBL})) return kTriPyramidBackInside;
    if (CSolidRenderer::IsInside(pts, kVA, {kVB, kVBR, kVBL})) return kTriPyramidApexInside;
    if (pts[kVB].y < pts[kVA].y || pts[kVB].y < box.bottom)
        return FlagF(pts, box) ? kTriPyramidSide1 : kTriPyramidSide0;
    return kTriPyramidFront0 + FrontState(pts);
}

int CSolidRenderer::TriangularPrismCaseOf(const CPoint* pts, const CRect& box) {
    if (CSolidRenderer::IsInside(pts, kVB, {kVA, kVBR, kVBL})) return kTriPrismBackInside;
    if (CSolidRenderer::IsInside(pts, kVA, {kVB, kVBR, kVBL})) return kTriPrismApexInside;
    if (pts[kVB].y < pts[kVA].y) return FlagF(pts, box) ? kTriPrism3a1 : kTriPrism3a0;
    if (pts[kVB].y < box.bottom) return FlagF(pts, box) ? kTriPrism3b1 : kTriPrism3b0;
    return kTriPrismFront0 + FrontState(pts);
}

int CSolidRenderer::SquarePyramidCaseOf(const CPoint* pts, const CRect& box) {
    const int r = box.right;
    const CPoint &a = pts[kVA], &b = pts[kVB];
    if (CSolidRenderer::IsInside(pts, kVB, {kVA, kVC, kVF})) return r < a.x ? kSqPyramidXBeyond : kSqPyramidX;
    if (CSolidRenderer::IsInside(pts, kVA, {kVB, kVC, kVE, kVF}))
        return r < b.x ? kSqPyramidYBeyond : kSqPyramidY;
    if (b.y < a.y) {
        if (FlagF(pts, box)) return r < b.x ? kSqPyramidZ1f1Beyond : kSqPyramidZ1f1;
        return r < b.x ? kSqPyramidZ1f0Beyond : kSqPyramidZ1f0;
    }
    if (b.y < box.bottom) {
        int s = Beyond(pts, kVA, kVF, kVB) ? 1 : 0;
        if (Beyond(pts, kVA, kVE, kVC)) s = s == 1 ? 2 : 3;
        return kSqPyramidZ2s0 + s;
    }
    int s = 0;
    if (r <= b.x) s = Beyond(pts, kVA, kVB, kVF) ? 1 : Side(pts, kVA, kVC, kVE) == 2 ? 4 : 5;
    if (s == 0 && CSolidRenderer::IsInside(pts, kVF, {kVA, kVBR, kVB})) s = 2;
    if (s == 0) {
        const int v = Side(pts, kVA, kVC, kVE);
        if ((a.x < r && v == 2) || (a.x >= r && v == 0)) s = 3;
    }
    return kSqPyramidZ3s0 + s;
}

int CSolidRenderer::QuadPrismCaseOf(const CPoint* pts, const CRect& box) {
    if (pts[kVB].y < pts[kVA].y)
        return CSolidRenderer::IsInside(pts, kVA, {kVB, kVC, kVAC, kVAE, kVAF, kVF}) ? kQuadPrismIInside
                                                                                     : kQuadPrismIOutside;
    if (pts[kVB].y < box.bottom)
        return CSolidRenderer::IsInside(pts, kVB, {kVA, kVAC, kVC, kVF}) ? kQuadPrismIIInside
                                                                         : kQuadPrismIIOutside;
    return CSolidRenderer::IsInside(pts, kVA, {kVAE, kVAC, kVC, kVB, kVF, kVAF}) ? kQuadPrismIIIInside
                                                                                 : kQuadPrismIIIOutside;
}

void CSolidRenderer::DrawTriangularPyramid(CDC* pDC, const CRect& box, BOOL bBrush, CPen* pDotted) {
    CPoint pts[kSolidVertexCount];
    SolidPoints(kSolidTriangularPyramid, box, m_overHandle[0], m_overHandle[1], pts);
    DrawCase(pDC, kTriangularPyramidCases[TriangularPyramidCaseOf(pts, box)], pts, bBrush,
             CasePens{nullptr, pDotted}, TRUE, kNoExtent);
}

void CSolidRenderer::DrawTriangularPrism(CDC* pDC, const CRect& box, BOOL bBrush, CPen* pDotted) {
    CPoint pts[kSolidVertexCount];
    SolidPoints(kSolidTriangularPrism, box, m_overHandle[0], m_overHandle[1], pts);
    DrawCase(pDC, kTriangularPrismCases[TriangularPrismCaseOf(pts, box)], pts, bBrush,
             CasePens{nullptr, pDotted}, TRUE, kDrawingUnits);
}

void CSolidRenderer::DrawSquarePyramid(CDC* pDC, const CRect& box, BOOL bBrush, CPen* pDotted) {
    CPoint pts[kSolidVertexCount];
    SolidPoints(kSolidSquarePyramid, box, m_overHandle[0], m_overHandle[1], pts);
    DrawCase(pDC, kSquarePyramidCases[SquarePyramidCaseOf(pts, box)], pts, bBrush, CasePens{nullptr, pDotted},
             TRUE, kDrawingUnits);
}

void CSolidRenderer::DrawQuadPrism(CDC* pDC, const CRect& box, BOOL bBrush, CPen* pPen, CPen* pDotted) {
    CPoint pts[kSolidVertexCount];
    SolidPoints(kSolidQuadPrism, box, m_overHandle[0], m_overHandle[1], pts);
    // The base seen from the front draws the top face's edges with the figure's pen.
    const bool front = pts[kVB].x < box.right;
    DrawCase(pDC, kQuadPrismCases[QuadPrismCaseOf(pts, box)], pts, bBrush,
             CasePens{front ? pPen : pDotted, front ? pDotted : pPen}, TRUE, kObjectUnits);
}
