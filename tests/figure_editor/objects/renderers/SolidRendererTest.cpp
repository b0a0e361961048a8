// The solids drawn without a case of the apex (cube, cone, cylinder), the cuboid's six cases,
// and the two geometric tests the solids share.
#include "figure_editor/objects/renderers/SolidRenderer.h"
#include "tests/figure_editor/objects/renderers/RendererTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

using namespace renderer_test;

namespace {

// What one drawing leaves behind: its records as text, and the extent if the renderer reports one.
// Without one, bExtent is FALSE.
struct SolidResult {
    std::vector<std::string> lines;
    BOOL bExtent = FALSE;
    CRect extent;
};

// Sets both handles before Draw, since the cone, cylinder and cuboid take their shape from them.
// Handle 1 is the cone's apex, the cylinder's rim point or the cuboid's hidden corner; the cube's
// tests leave both at the default.
SolidResult DrawSolid(int subkind, CRect box, CPoint over1, CPoint over2,
                      const FigureLook& look = Outline()) {
    RecordingDevice dev;
    CSolidRenderer solid;
    solid.SetOverHandle(1, over1.x, over1.y);
    solid.SetOverHandle(2, over2.x, over2.y);
    {
        // The inner block ends the selection before the results are read; the records stay with
        // the device.
        CSelectedLook selected(dev.dc, look);
        solid.Draw(&dev.dc, box, subkind, look.bBrush, &selected.brush, look.bPen, &selected.pen);
    }
    SolidResult out;
    out.lines = dev.Lines();
    // Asked only after Draw, which is what works out the extent.
    out.bExtent = solid.GetExtent(&out.extent);
    return out;
}

TEST(SolidGeometry, SideOfLineTellsBelowOnAndAbove) {
    struct Case {
        int x1, y1, x2, y2, x3, y3, side;
    } cases[] = {
        {0, 0, 0, 10, 5, 3, 2},  {0, 0, 0, 10, 0, 30, 1},   {0, 0, 0, 10, -5, 3, 0}, // vertical
        {0, 0, 10, 0, 3, 5, 2},  {0, 0, 10, 0, 30, 0, 1},   {0, 0, 10, 0, 3, -5, 0}, // horizontal
        {0, 0, 10, 10, 5, 6, 2}, {0, 0, 10, 10, 5, 5, 1},   {0, 0, 10, 10, 5, 4, 0}, // falling
        {10, 10, 0, 0, 5, 6, 2}, {0, 0, 10, 10, -5, -4, 2}, {0, 10, 10, 0, 5, 4, 0}, // either way
        {0, 0, 3, 1, 1, 0, 0},   {0, 0, 3, 1, 1, 1, 2},                              // between lattice points
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.side, CSolidRenderer::SideOfLine(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3))
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " at " << c.x3 << "," << c.y3;
}

// The tangent points are cut to whole units. For a circle of radius 5 seen from (0, -10), they lie
// at y = -25/10 = -2.5 and x = ±4.33, which gives (-4, -2) and (4, -2).
TEST(SolidGeometry, EllipseTangentsFromOutside) {
    struct Case {
        CRect corners;
        CPoint from;
        BOOL found;
        CPoint t1, t2;
    } cases[] = {
        {{-5, -5, 5, 5}, {0, -10}, TRUE, {-4, -2}, {4, -2}},   // above: left, then right
        {{5, 5, -5, -5}, {0, -10}, TRUE, {-4, -2}, {4, -2}},   // corners either way round
        {{-5, -5, 5, 5}, {10, 0}, TRUE, {2, -4}, {2, 4}},      // beside
        {{100, 100, 0, 80}, {50, 0}, TRUE, {0, 88}, {99, 88}}, // a cone's base from its apex
        {{100, 100, 0, 80}, {0, 10}, TRUE, {0, 90}, {98, 87}}, // a cylinder's base from its rim
        {{-5, -5, 5, 5}, {0, -5}, FALSE, {7, 7}, {7, 7}},      // on the ellipse
        {{-5, -5, 5, 5}, {1, 1}, FALSE, {7, 7}, {7, 7}},       // inside
        {{3, 3, 3, 3}, {10, 10}, FALSE, {7, 7}, {7, 7}},       // no ellipse at all
    };
    for (const Case& c : cases) {
        // The value 7,7 is a marker: when no tangent is found, both outputs must still hold it.
        CPoint t1(7, 7), t2(7, 7);
        EXPECT_EQ(c.found,
                  CSolidRenderer::GetEllipseTangents(c.corners.left, c.corners.top, c.corners.right,
                                                     c.corners.bottom, c.from.x, c.from.y, &t1, &t2));
        EXPECT_EQ(c.t1, t1) << Pt5(c.from);
        EXPECT_EQ(c.t2, t2) << Pt5(c.from);
    }
}

// The depth is a quarter of the box each way: 100/4 = 25 across and 80/4 = 20 up. The front face
// therefore starts at (0, 20) and the hidden corner is (25, 60), where the three dotted edges
// meet.
TEST(Cube, QuarterDepthTowardTheUpperRight) {
    const std::vector<std::string> edges = Join({
        Chain5({{0, 20}, {75, 20}, {75, 80}}),
        {Line5({100, 0}, {75, 20})},
        Chain5({{100, 60}, {25, 60}, {0, 80}}, "dot"),
        {Line5({25, 0}, {25, 60}, "dot")},
    });
    const std::vector<CPoint> outline = {{25, 0}, {100, 0}, {100, 60}, {75, 80}, {0, 80}, {0, 20}, {25, 0}};
    for (bool filled : {false, true}) {
        SolidResult r =
            DrawSolid(kSolidCube, CRect(0, 0, 100, 80), CPoint(), CPoint(), filled ? Filled() : Outline());
        EXPECT_EQ(Text(Join({Outline5(outline, filled), edges})), Text(r.lines));
        EXPECT_FALSE(r.bExtent);
    }
    // Three units across leave no depth that way.
    SolidResult thin = DrawSolid(kSolidCube, CRect(10, 0, 13, 80), CPoint(), CPoint());
    EXPECT_EQ(Poly5("polyline", {{10, 0}, {13, 0}, {13, 60}, {13, 80}, {10, 80}, {10, 20}, {10, 0}}),
              thin.lines[0]);
}

TEST(Cone, FrontArcSolidOverTheDottedBase) {
    const CRect box(0, 0, 100, 100), base(0, 80, 100, 100);
    // The tangent points are those of the cone row in the tangent test: the true ones near (0.3,
    // 88.9) and (99.7, 88.9), truncated.
    const CPoint apex(50, 0), t1(0, 88), t2(99, 88);
    SolidResult open = DrawSolid(kSolidCone, box, apex, CPoint(50, 80));
    EXPECT_EQ(Text({Ellipse5(base, "dot"), Line5(apex, t1), Line5(apex, t2), Arc5(base, t1, t2)}),
              Text(open.lines));
    // With the fill, the triangle covers the back of the base, whose arc comes back dotted.
    SolidResult filled = DrawSolid(kSolidCone, box, apex, CPoint(50, 80), Filled());
    // Order matters here: the triangle has to come after the dotted ellipse and before the solid
    // edges. GDI arcs run counterclockwise by default, so t1 to t2 is the front of the base and t2
    // to t1 the back.
    EXPECT_EQ(Text({Ellipse5(base, "dot"), Poly5("polygon", {apex, t1, t2}, "null"), Line5(apex, t1),
                    Line5(apex, t2), Arc5(base, t1, t2), Arc5(base, t2, t1, "dot")}),
              Text(filled.lines));
    EXPECT_FALSE(filled.bExtent);
    // An apex inside its base: the base alone, its edge solid.
    SolidResult flat = DrawSolid(kSolidCone, box, CPoint(50, 90), CPoint(50, 80));
    EXPECT_EQ(Text({Ellipse5(base, "dot"), Ellipse5(base)}), Text(flat.lines));
}

TEST(Cylinder, TopEllipseThroughTheRimPoint) {
    const CRect box(0, 0, 100, 100), base(0, 80, 100, 100), top(0, 0, 100, 20);
    // The rim point is the left end of the top ellipse, and v and w are the right ends of top and
    // base. They stand at 99 and not 100 because of truncation.
    const CPoint rim(0, 10), t1(0, 90), v(99, 10), w(99, 90);
    for (bool filled : {false, true}) {
        SolidResult r = DrawSolid(kSolidCylinder, box, rim, CPoint(50, 80), filled ? Filled() : Outline());
        std::vector<std::string> expected = {Ellipse5(base, "dot")};
        // The side wall goes in second, over the dotted base and under the lines, with the null
        // pen so that its border does not show.
        if (filled) expected.push_back(Poly5("polygon", {rim, v, w, t1}, "null"));
        for (const std::string& s : {Ellipse5(top), Line5(rim, t1), Line5(v, w), Arc5(base, t1, w)})
            expected.push_back(s);
        // The wall has covered the back of the base, so that arc is drawn again, dotted.
        if (filled) expected.push_back(Arc5(base, w, t1, "dot"));
        EXPECT_EQ(Text(expected), Text(r.lines));
        // The extent covers both ellipses, in drawing units.
        EXPECT_TRUE(r.bExtent);
        // This is the union of (0, 0, 100, 20) and (0, 80, 100, 100), times 5. The cuboid reports
        // its extent in object units instead, so the two cannot be used alike.
        EXPECT_EQ(CRect(0, 0, 500, 500), r.extent);
    }
    // Wherever the rim point goes, the top ellipse keeps the base's size and passes through it.
    for (CPoint p : {CPoint(20, 5), CPoint(-15, 30), CPoint(60, 20)}) {
        SolidResult r = DrawSolid(kSolidCylinder, box, p, CPoint(50, 80));
        ASSERT_GE(r.lines.size(), 2u);
        int l, t, rr, b;
        // The second record is the top ellipse, after the dotted base; its corners are read back
        // from the text.
        ASSERT_EQ(4, std::sscanf(r.lines[1].c_str(), "ellipse %d,%d %d,%d", &l, &t, &rr, &b)) << r.lines[1];
        EXPECT_EQ(500, rr - l);
        EXPECT_EQ(100, b - t);
        // Dividing the sum by 10 halves it for the centre and goes back to object units in one
        // step.
        const double cx = (l + rr) / 10.0, cy = (t + b) / 10.0;
        const double k = std::pow((p.x - cx) / 50.0, 2) + std::pow((p.y - cy) / 10.0, 2);
        // A point on the ellipse gives exactly 1. The wide tolerance allows for whole units: with
        // a half height of 10, one unit less at the very top turns 1 into 0.81.
        EXPECT_NEAR(1.0, k, 0.25) << r.lines[1];
    }
    // A rim point inside the base: the base alone.
    SolidResult flat = DrawSolid(kSolidCylinder, box, CPoint(50, 90), CPoint(50, 80));
    EXPECT_EQ(Text({Ellipse5(base, "dot"), Ellipse5(base)}), Text(flat.lines));
    EXPECT_FALSE(flat.bExtent);
}

// The cuboid's corners by name, from the box and its hidden corner D, as the figure defines them.
std::map<SolidVertex, CPoint> CuboidCorners(CRect box, CPoint d) {
    // The two offsets are signed. With the box (0, 0, 100, 80), D at (25, 60) gives 25 and 20, so
    // the front runs from (0, 20) to (75, 80). D at (-20, 100) gives -20 and -20, which puts the
    // front's right side at 120, outside the box.
    const int ex = d.x - box.left, up = box.bottom - d.y;
    return {{kVBTL, {d.x, box.top}},
            {kVBTR, {box.right, box.top}},
            {kVBBR, {box.right, d.y}},
            {kVD, d},
            {kVFTL, {box.left, box.top + up}},
            {kVFTR, {box.right - ex, box.top + up}},
            {kVFBR, {box.right - ex, box.bottom}},
            {kVFBL, {box.left, box.bottom}}};
}

// What a row draws: its outline, its first edges with the first pen tag, the second with the
// second.
std::vector<std::string> ExpectedRow(const SolidCase& row, std::map<SolidVertex, CPoint> at, bool filled,
                                     const char* firstTag, const char* secondTag,
                                     const char* outlineTag = "") {
    std::vector<CPoint> outline;
    for (SolidVertex v : row.outline)
        if (v != kNoVertex) outline.push_back(at.at(v));
    // Closes the chain, as Outline5 drops the last point for the polygon and keeps it for the
    // polyline.
    outline.push_back(outline.front());
    std::vector<std::string> out = Outline5(outline, filled, outlineTag);
    // The first edges must all come before the second ones, matching the drawing order. A chain
    // ends at kNoVertex or at its full length, and three corners in it give two lines.
    for (auto* group : {&row.first, &row.second})
        for (const auto& chain : *group)
            for (int i = 1; i < kMaxChainPoints && chain[i] != kNoVertex; ++i)
                out.push_back(
                    Line5(at.at(chain[i - 1]), at.at(chain[i]), group == &row.first ? firstTag : secondTag));
    return out;
}

// Eight corners for six rows, since the beside and below rows outside the box are tried on the
// left and on the right. The expected lines come from kCuboidCases itself, so this checks which
// row is chosen, where its corners fall and which pens it gets, not the table's content. The next
// test writes one row out in full.
TEST(Cuboid, SixCasesByTheHiddenCorner) {
    const CRect box(0, 0, 100, 80);
    struct Case {
        CPoint d;
        int row;
    } cases[] = {
        {{-20, -20}, kCuboidAboveOutside}, {{25, -20}, kCuboidAboveInside},
        {{-20, 60}, kCuboidBesideOutside}, {{130, 60}, kCuboidBesideOutside},
        {{25, 60}, kCuboidBesideInside},   {{-20, 100}, kCuboidBelowOutside},
        {{25, 100}, kCuboidBelowInside},   {{130, 100}, kCuboidBelowOutside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kCuboidCases[c.row].name + std::string(" at ") + Pt5(c.d));
        SolidResult r = DrawSolid(kSolidCuboid, box, c.d, c.d);
        // Beyond the right side the back is in front: the pens change places.
        const bool front = c.d.x < box.right;
        EXPECT_EQ(Text(ExpectedRow(kCuboidCases[c.row], CuboidCorners(box, c.d), false, front ? "" : "dot",
                                   front ? "dot" : "")),
                  Text(r.lines));
        EXPECT_TRUE(r.bExtent);
    }
}

TEST(Cuboid, UsualPositionIsTheCubesDrawingWithItsExtentInObjectUnits) {
    // The hidden corner (25, 60) is where the cube's quarter depth puts it, so the same edges
    // appear, though the inner ones come in another order.
    SolidResult r = DrawSolid(kSolidCuboid, CRect(0, 0, 100, 80), CPoint(25, 60), CPoint(25, 60), Filled());
    EXPECT_EQ(Text(Join({Outline5({{25, 0}, {100, 0}, {100, 60}, {75, 80}, {0, 80}, {0, 20}, {25, 0}}, true),
                         {Line5({100, 0}, {75, 20})},
                         Chain5({{75, 80}, {75, 20}, {0, 20}}),
                         {Line5({25, 0}, {25, 60}, "dot")},
                         Chain5({{100, 60}, {25, 60}, {0, 80}}, "dot")})),
              Text(r.lines));
    EXPECT_EQ(CRect(0, 0, 100, 80), r.extent);
    // With the outline off, the inner edges still take the figure's pen.
    SolidResult noLine =
        DrawSolid(kSolidCuboid, CRect(0, 0, 100, 80), CPoint(25, 60), CPoint(25, 60), NoLine(RGB(0, 0, 200)));
    // Polygon and polyline, then six inner edges. Index 1 is the outline, 2 the first solid inner
    // edge and 5 the first dotted one.
    ASSERT_EQ(8u, noLine.lines.size());
    EXPECT_NE(std::string::npos, noLine.lines[1].find("[null]"));
    EXPECT_EQ(Line5({100, 0}, {75, 20}, "#0000c8"), noLine.lines[2]);
    EXPECT_EQ(Line5({25, 0}, {25, 60}, "dot"), noLine.lines[5]);
}

// With D on the box's corner the sideways offset is 0 and the upward one is the full height of 80,
// so the cuboid's corners fall together on those of the box.
TEST(Cuboid, HiddenCornerAtTheTopLeftDrawsTheOutlineOnly) {
    SolidResult r = DrawSolid(kSolidCuboid, CRect(0, 0, 100, 80), CPoint(0, 0), CPoint(0, 0));
    ASSERT_EQ(1u, r.lines.size());
    // Every point of it is a corner of the box.
    std::string rest = r.lines[0].substr(std::string("polyline").size());
    for (const char* corner : {" 0,0", " 500,0", " 500,400", " 0,400"}) {
        // Erases each box corner as often as it occurs; anything left over would be a point
        // elsewhere. The order and number of the points are left open.
        for (size_t at; (at = rest.find(corner)) != std::string::npos;) rest.erase(at, std::strlen(corner));
    }
    EXPECT_EQ("", rest) << r.lines[0];
    EXPECT_EQ(CRect(0, 0, 100, 80), r.extent);
}

TEST(Solids, HiddenEdgesTakeTheFiguresColourEvenWithTheOutlineOff) {
    RecordingDevice dev;
    CSolidRenderer solid;
    CSelectedLook selected(dev.dc, NoLine(RGB(200, 0, 0)));
    // Calls Draw directly because the test needs the pen fields of the records, which the text
    // reduces to " [dot]".
    solid.Draw(&dev.dc, CRect(0, 0, 100, 80), kSolidCube, TRUE, &selected.brush, FALSE, &selected.pen);
    // The cube's last record is a dotted edge. The reference holds only while nothing more is
    // drawn on this device.
    const GdiRecord& hidden = dev.Records().back();
    EXPECT_EQ((UINT)PS_DOT, hidden.pen.lopnStyle);
    EXPECT_EQ(0, hidden.pen.lopnWidth.x);
    EXPECT_EQ(RGB(200, 0, 0), hidden.pen.lopnColor);
    // The outline comes first and uses the null pen that CSelectedLook selected for the
    // switched-off line.
    EXPECT_EQ((UINT)PS_NULL, dev.Records().front().pen.lopnStyle);
    // The renderer leaves the caller's pen selected.
    EXPECT_EQ((UINT)PS_NULL, [&] {
        LOGPEN lp{};
        dev.dc.GetCurrentPen()->GetLogPen(&lp);
        return lp.lopnStyle;
    }());
}

TEST(Solids, UnknownSubkindFillsTheBoxBlackUnscaled) {
    for (int subkind : {0, 9, -3}) {
        RecordingDevice dev;
        // Set to white first, so that black afterwards can only come from Draw.
        dev.dc.SetBkColor(RGB(255, 255, 255));
        CSolidRenderer solid;
        CSelectedLook selected(dev.dc, Filled());
        solid.Draw(&dev.dc, CRect(10, 20, 110, 100), subkind, TRUE, &selected.brush, TRUE, &selected.pen);
        // The box arrives as given, unlike the science renderer's fill, which multiplies it by 5.
        EXPECT_EQ(Text({"fillrect 10,20 110,100 #000000"}), Text(dev.Lines()));
        EXPECT_EQ(RGB(0, 0, 0), dev.dc.GetBkColor());
        // With no extent to report, a null pointer is accepted and the answer is FALSE.
        EXPECT_FALSE(solid.GetExtent(nullptr));
    }
}

} // namespace
