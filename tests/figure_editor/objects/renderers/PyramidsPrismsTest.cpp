// The pyramids and prisms: every case of every kind reached from a position of its own, drawn
// as its row says with the pens and the extent of its kind; and the positions a user meets.
#include "figure_editor/objects/renderers/SolidRenderer.h"
#include "tests/figure_editor/objects/renderers/RendererTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace renderer_test;

namespace {

const CRect kBox(0, 0, 100, 80);

struct Drawn {
    std::vector<std::string> lines;
    BOOL bExtent = FALSE;
    CRect extent;
};

Drawn DrawSolid(int subkind, CPoint a, CPoint b, const FigureLook& look = Outline()) {
    RecordingDevice dev;
    CSolidRenderer solid;
    solid.SetOverHandle(1, a.x, a.y);
    solid.SetOverHandle(2, b.x, b.y);
    {
        CSelectedLook selected(dev.dc, look);
        solid.Draw(&dev.dc, kBox, subkind, look.bBrush, &selected.brush, look.bPen, &selected.pen);
    }
    Drawn out;
    out.lines = dev.Lines();
    out.bExtent = solid.GetExtent(&out.extent);
    return out;
}

// The named points of each kind, as the figure defines them from the box and the over-handles.
std::map<SolidVertex, CPoint> Named(int subkind, CPoint a, CPoint b) {
    const int l = kBox.left, r = kBox.right, bt = kBox.bottom;
    std::map<SolidVertex, CPoint> at = {{kVA, a}, {kVB, b}, {kVBL, {l, bt}}, {kVBR, {r, bt}}};
    if (subkind == kSolidTriangularPrism) {
        at[kVA1] = CPoint(a.x + r - b.x, a.y + bt - b.y);
        at[kVA2] = CPoint(a.x + l - b.x, a.y + bt - b.y);
    } else {
        at[kVC] = CPoint(r, b.y);
        at[kVE] = CPoint(r - (b.x - l), bt);
        at[kVF] = CPoint(l, bt);
        at[kVAC] = CPoint(a.x + r - b.x, a.y);
        at[kVAE] = CPoint(a.x + (r - (b.x - l)) - b.x, a.y + bt - b.y);
        at[kVAF] = CPoint(a.x + l - b.x, a.y + bt - b.y);
    }
    return at;
}

const SolidCase& RowOf(int subkind, int row) {
    switch (subkind) {
    case kSolidTriangularPyramid:
        return kTriangularPyramidCases[row];
    case kSolidSquarePyramid:
        return kSquarePyramidCases[row];
    case kSolidTriangularPrism:
        return kTriangularPrismCases[row];
    default:
        return kQuadPrismCases[row];
    }
}

struct Case {
    int subkind;
    CPoint a, b;
    int row;
};

const Case kCases[] = {
    {kSolidTriangularPyramid, {50, 40}, {50, 50}, kTriPyramidBackInside},
    {kSolidTriangularPyramid, {50, 50}, {50, 40}, kTriPyramidApexInside},
    {kSolidTriangularPyramid, {40, 50}, {50, 50}, kTriPyramidSide0},
    {kSolidTriangularPyramid, {50, 50}, {40, 50}, kTriPyramidSide1},
    {kSolidTriangularPyramid, {50, 50}, {50, 90}, kTriPyramidFront0},
    {kSolidTriangularPyramid, {50, 40}, {120, 90}, kTriPyramidFront1},
    {kSolidTriangularPyramid, {40, 50}, {-20, 90}, kTriPyramidFront2},
    {kSolidTriangularPyramid, {0, 0}, {50, 64}, kTriPyramidBackInside}, // over-handle 1 unset
    {kSolidTriangularPrism, {50, 40}, {50, 50}, kTriPrismBackInside},
    {kSolidTriangularPrism, {50, 50}, {50, 40}, kTriPrismApexInside},
    {kSolidTriangularPrism, {30, 50}, {50, 40}, kTriPrism3a0},
    {kSolidTriangularPrism, {60, 50}, {40, 40}, kTriPrism3a1},
    {kSolidTriangularPrism, {40, 50}, {50, 50}, kTriPrism3b0},
    {kSolidTriangularPrism, {50, 50}, {40, 50}, kTriPrism3b1},
    {kSolidTriangularPrism, {50, 50}, {50, 90}, kTriPrismFront0},
    {kSolidTriangularPrism, {50, 40}, {120, 90}, kTriPrismFront1},
    {kSolidTriangularPrism, {40, 50}, {-20, 90}, kTriPrismFront2},
    {kSolidTriangularPrism, {0, 0}, {50, 64}, kTriPrismBackInside},
    {kSolidSquarePyramid, {110, 50}, {50, 70}, kSqPyramidXBeyond},
    {kSolidSquarePyramid, {50, 40}, {50, 50}, kSqPyramidX},
    {kSolidSquarePyramid, {50, 50}, {50, 40}, kSqPyramidY},
    {kSolidSquarePyramid, {50, 60}, {110, 40}, kSqPyramidYBeyond},
    {kSolidSquarePyramid, {50, 50}, {110, 40}, kSqPyramidZ1f0Beyond},
    {kSolidSquarePyramid, {30, 50}, {50, 40}, kSqPyramidZ1f0},
    {kSolidSquarePyramid, {50, 70}, {110, 50}, kSqPyramidZ1f1Beyond},
    {kSolidSquarePyramid, {50, 80}, {60, 50}, kSqPyramidZ1f1},
    {kSolidSquarePyramid, {50, 50}, {110, 50}, kSqPyramidZ2s0},
    {kSolidSquarePyramid, {50, 40}, {30, 50}, kSqPyramidZ2s1},
    {kSolidSquarePyramid, {110, 50}, {50, 50}, kSqPyramidZ2s2},
    {kSolidSquarePyramid, {130, 30}, {110, 40}, kSqPyramidZ2s3},
    {kSolidSquarePyramid, {50, 50}, {10, 90}, kSqPyramidZ3s0},
    {kSolidSquarePyramid, {50, 50}, {110, 80}, kSqPyramidZ3s1},
    {kSolidSquarePyramid, {40, 50}, {-20, 90}, kSqPyramidZ3s2},
    {kSolidSquarePyramid, {50, 50}, {50, 90}, kSqPyramidZ3s3},
    {kSolidSquarePyramid, {-40, 70}, {110, 110}, kSqPyramidZ3s4},
    {kSolidSquarePyramid, {50, 90}, {110, 90}, kSqPyramidZ3s5},
    {kSolidSquarePyramid, {0, 0}, {20, 72}, kSqPyramidX},
    {kSolidQuadPrism, {30, 50}, {50, 40}, kQuadPrismIOutside},
    {kSolidQuadPrism, {50, 50}, {50, 40}, kQuadPrismIInside},
    {kSolidQuadPrism, {50, 50}, {40, 50}, kQuadPrismIIOutside},
    {kSolidQuadPrism, {50, 40}, {50, 50}, kQuadPrismIIInside},
    {kSolidQuadPrism, {40, 90}, {50, 90}, kQuadPrismIIIOutside},
    {kSolidQuadPrism, {50, 50}, {50, 90}, kQuadPrismIIIInside},
    {kSolidQuadPrism, {-20, -10}, {110, 60}, kQuadPrismIIOutside}, // the base beyond the right side
    {kSolidQuadPrism, {100, 0}, {140, -20}, kQuadPrismIInside},
    {kSolidQuadPrism, {0, 0}, {20, 72}, kQuadPrismIIInside},
};

TEST(PyramidsAndPrisms, EveryCaseDrawsItsRow) {
    for (const Case& c : kCases) {
        const SolidCase& row = RowOf(c.subkind, c.row);
        SCOPED_TRACE("subkind " + std::to_string(c.subkind) + ", case " + row.name);
        const std::map<SolidVertex, CPoint> at = Named(c.subkind, c.a, c.b);
        // The pyramids and the triangular prism draw their visible edges with the pen the
        // caller selected; the quadrangular prism takes the figure's pen first while its base
        // lies left of the box's right side, and the dotted pen first beyond it.
        const bool swap = c.subkind == kSolidQuadPrism && c.b.x >= kBox.right;
        for (bool filled : {false, true}) {
            Drawn d = DrawSolid(c.subkind, c.a, c.b, filled ? Filled() : Outline());
            std::vector<std::string> expected;
            std::vector<CPoint> outline;
            for (SolidVertex v : row.outline)
                if (v != kNoVertex) outline.push_back(at.at(v));
            outline.push_back(outline.front());
            expected = Outline5(outline, filled);
            for (int group = 0; group < 2; ++group)
                for (const auto& chain : group == 0 ? row.first : row.second)
                    for (int i = 1; i < kMaxChainPoints && chain[i] != kNoVertex; ++i)
                        expected.push_back(
                            Line5(at.at(chain[i - 1]), at.at(chain[i]), (group == 1) != swap ? "dot" : ""));
            EXPECT_EQ(Text(expected), Text(d.lines));

            // The extent: none for the triangular pyramid; the bounding box of the outline in
            // drawing units for the square pyramid and the triangular prism, in object units for
            // the quadrangular prism (with B and AE in one case).
            for (SolidVertex v : row.alsoInExtent)
                if (v != kNoVertex) outline.push_back(at.at(v));
            CRect box(outline[0].x, outline[0].y, outline[0].x, outline[0].y);
            for (const CPoint& p : outline) {
                box.left = std::min(box.left, p.x), box.top = std::min(box.top, p.y);
                box.right = std::max(box.right, p.x), box.bottom = std::max(box.bottom, p.y);
            }
            EXPECT_EQ(c.subkind != kSolidTriangularPyramid, d.bExtent);
            if (c.subkind == kSolidSquarePyramid || c.subkind == kSolidTriangularPrism) ScaleRectBy5(box);
            if (d.bExtent) {
                EXPECT_EQ(box, d.extent);
            }
        }
    }
}

TEST(PyramidsAndPrisms, ChosenCasesMatchTheDrawings) {
    for (const Case& c : kCases) {
        CPoint pts[kSolidVertexCount];
        CSolidRenderer::SolidPoints(c.subkind, kBox, c.a, c.b, pts);
        const int chosen =
            c.subkind == kSolidTriangularPyramid ? CSolidRenderer::TriangularPyramidCaseOf(pts, kBox)
            : c.subkind == kSolidSquarePyramid   ? CSolidRenderer::SquarePyramidCaseOf(pts, kBox)
            : c.subkind == kSolidTriangularPrism ? CSolidRenderer::TriangularPrismCaseOf(pts, kBox)
                                                 : CSolidRenderer::QuadPrismCaseOf(pts, kBox);
        EXPECT_EQ(c.row, chosen) << "subkind " << c.subkind << " at " << Pt5(c.a) << " " << Pt5(c.b);
    }
}

// Over-handle 1 on the middle of the top side, over-handle 2 where the figure drawing first
// puts it.
TEST(PyramidsAndPrisms, DefaultPositionsShowTheBackEdgesDotted) {
    const CPoint apex(50, 0), bl(0, 80), br(100, 80);
    // Triangular pyramid: the front triangle is the outline, the edges to the back vertex dotted.
    const CPoint back(50, 64);
    EXPECT_EQ(Text(Join({Outline5({apex, br, bl, apex}, false),
                         {Line5(apex, back, "dot")},
                         Chain5({bl, back, br}, "dot")})),
              Text(DrawSolid(kSolidTriangularPyramid, apex, back).lines));
    // Triangular prism: the top front edge visible.
    const CPoint a1(100, 16), a2(0, 16);
    EXPECT_EQ(Text(Join({Outline5({apex, a1, br, bl, a2, apex}, false),
                         {Line5(a2, a1)},
                         {Line5(apex, back, "dot")},
                         Chain5({bl, back, br}, "dot")})),
              Text(DrawSolid(kSolidTriangularPrism, apex, back).lines));
    // Square pyramid, case X: A–E visible, A–B and F–B–C dotted.
    const CPoint b(20, 72), c(100, 72), e(80, 80), f(0, 80);
    Drawn square = DrawSolid(kSolidSquarePyramid, apex, b);
    EXPECT_EQ(Text(Join({Outline5({apex, c, e, f, apex}, false),
                         {Line5(apex, e)},
                         {Line5(apex, b, "dot")},
                         Chain5({f, b, c}, "dot")})),
              Text(square.lines));
    EXPECT_EQ(CRect(0, 0, 500, 400), square.extent);
}

TEST(PyramidsAndPrisms, ApexOverTheBase) {
    // A triangular pyramid's apex inside its base: all six edges visible, nothing dotted.
    const CPoint a(50, 70), b(50, 60), bl(0, 80), br(100, 80);
    Drawn tri = DrawSolid(kSolidTriangularPyramid, a, b);
    EXPECT_EQ(Text(Join({Outline5({b, br, bl, b}, false), {Line5(b, a)}, Chain5({bl, a, br})})),
              Text(tri.lines));
    EXPECT_FALSE(tri.bExtent);
    // A square pyramid's apex over a base whose back-left vertex lies beyond the right side:
    // its four side edges dotted.
    const CPoint a2(50, 60), b2(110, 40), c(100, 40), e(-10, 80), f(0, 80);
    EXPECT_EQ(Text(Join({Outline5({b2, c, e, f, b2}, false), Chain5({b2, a2, e}, "dot"),
                         Chain5({c, a2, f}, "dot")})),
              Text(DrawSolid(kSolidSquarePyramid, a2, b2).lines));
}

TEST(PyramidsAndPrisms, QuadPrismTopFaceAboveTheBase) {
    // The usual position: the edges at AE in the figure's pen, those at B dotted, even with the
    // outline switched off.
    const CPoint a(20, 0), b(20, 72), ac(100, 0), ae(80, 8), af(0, 8), c(100, 72), e(80, 80), f(0, 80);
    Drawn d = DrawSolid(kSolidQuadPrism, a, b, NoLine(RGB(0, 128, 0)));
    EXPECT_EQ(Text(Join({Outline5({a, ac, c, e, f, af, a}, true, "null"),
                         Chain5({af, ae, ac}, "#008000"),
                         {Line5(ae, e, "#008000")},
                         Chain5({a, b, c}, "dot"),
                         {Line5(f, b, "dot")}})),
              Text(d.lines));
    // Object units, covering B and AE beside the outline.
    EXPECT_EQ(CRect(0, 0, 100, 80), d.extent);
}

} // namespace
