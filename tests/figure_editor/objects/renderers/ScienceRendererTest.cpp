// The signs with their arms on and off, and the benzene rings: their corners to the last
// truncated unit, the bonds by arm and reverse, the ring over the bonds, the double bonds.
#include "figure_editor/objects/renderers/ScienceRenderer.h"
#include "tests/figure_editor/objects/renderers/RendererTestUtil.h"

#include <gtest/gtest.h>

#include <set>

using namespace renderer_test;

namespace {

// Draws one science figure on a fresh device and gives its records as text. The arms in the set
// are on and the others off; the look supplies both the switches and the objects handed to Draw.
std::vector<std::string> DrawScience(int subkind, CRect box, const std::set<int>& arms, int reverse = 0,
                                     const FigureLook& look = Outline()) {
    RecordingDevice dev;
    CScienceRenderer science;
    // Each arm is set explicitly, off ones too, because a new renderer starts with all of them on.
    for (int n = 1; n <= kScienceArmCount; ++n) science.SetArm(n, arms.count(n) ? 1 : 0);
    science.SetReverse(reverse);
    // Declared after dev, so it is destroyed first and puts the old pen and brush back while the
    // device context still exists. The records are read before that.
    CSelectedLook selected(dev.dc, look);
    science.Draw(&dev.dc, box, subkind, look.bBrush, &selected.brush, look.bPen, &selected.pen);
    return dev.Lines();
}

// For the rings, 1 to 6 are the single bonds and 7 to 9 the double bonds; the signs use only 1 to
// 4.
const std::set<int> kAllArms = {1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST(ScienceSigns, FourRaysTowardTheCentre) {
    // The expected lines are in drawing units. Sign 1's first ray, 200,50 to 200,180, is (40, 10)
    // to (40, 36) in object units: from the top middle of the outer rectangle to the top middle of
    // the inner one.
    struct Case {
        int subkind;
        std::vector<std::string> rays; // arms 1 to 4
    } cases[] = {
        // Outer rectangle (10, 10, 70, 70), inner (36, 36, 44, 44).
        {kScienceSign1,
         {"line 200,50 200,180", "line 350,200 220,200", "line 200,350 200,220", "line 50,200 180,200"}},
        // The box narrowed to (10, 0, 72, 80) first.
        {kScienceSign2,
         {"line 325,50 220,180", "line 325,350 220,220", "line 85,350 190,220", "line 85,50 190,180"}},
        // The box shortened to (0, 10, 80, 72) first.
        {kScienceSign3,
         {"line 350,85 220,190", "line 350,325 220,220", "line 50,325 180,220", "line 50,85 180,190"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sign " + std::to_string(c.subkind));
        const CRect box(0, 0, 80, 80);
        EXPECT_EQ(Text(c.rays), Text(DrawScience(c.subkind, box, kAllArms)));
        // Each arm alone draws its own ray; arms 5 to 9, reverse and the fill change nothing.
        for (int arm = 1; arm <= 4; ++arm)
            EXPECT_EQ(Text({c.rays[arm - 1]}),
                      Text(DrawScience(c.subkind, box, {arm, 5, 6, 7, 8, 9}, 1, Filled())));
        // An empty text means no record at all, not even an outline, when the four ray arms are
        // off.
        EXPECT_EQ("", Text(DrawScience(c.subkind, box, {5, 6, 7, 8, 9})));
    }
}

// Compares the whole drawing, so the order counts as well as the points: six bonds from the
// centre, the ring's polygon, its polyline, then three double bonds. The filled polygon must
// follow the bonds to cover their inner parts, and the double bonds must follow the polygon to
// stay visible inside it.
TEST(BenzeneRings, EveryBondRingAndDoubleBond) {
    // A corner is cut to whole object units before scaling: in the 100 unit box, 50 + 50 × 0.866 =
    // 93.3 becomes 93 and then 465. The truncated values are not quite symmetric: ring 1's lower
    // right bond ends at y 375, its lower left one at 370. Evening them out would break the match.
    struct Case {
        int subkind, reverse;
        std::vector<std::string> drawn;
    } cases[] = {
        {kBenzeneRing1,
         0,
         {"line 250,250 250,0", "line 250,250 465,125", "line 250,250 465,375", "line 250,250 245,500",
          "line 250,250 30,370", "line 250,250 30,120",
          "polygon 250,100 375,175 375,325 245,400 120,320 120,170",
          "polyline 250,100 375,175 375,325 245,400 120,320 120,170 250,100", "line 120,205 279,118",
          "line 346,157 346,342", "line 275,382 120,285"}},
        {kBenzeneRing1,
         1,
         {"line 250,250 250,0", "line 250,250 465,125", "line 250,250 465,375", "line 250,250 245,500",
          "line 250,250 30,370", "line 250,250 30,120",
          "polygon 250,100 375,175 375,325 245,400 120,320 120,170",
          "polyline 250,100 375,175 375,325 245,400 120,320 120,170 250,100", "line 220,117 376,210",
          "line 149,339 149,154", "line 375,290 217,381"}},
        {kBenzeneRing2,
         0,
         {"line 250,250 500,250", "line 250,250 370,465", "line 250,250 120,465", "line 250,250 0,245",
          "line 250,250 125,30", "line 250,250 375,30",
          "polygon 400,250 320,375 170,375 100,245 175,120 325,120",
          "polyline 400,250 320,375 170,375 100,245 175,120 325,120 400,250", "line 290,120 381,279",
          "line 338,346 153,346", "line 117,275 210,120"}},
        {kBenzeneRing2,
         1,
         {"line 250,250 500,250", "line 250,250 370,465", "line 250,250 120,465", "line 250,250 0,245",
          "line 250,250 125,30", "line 250,250 375,30",
          "polygon 400,250 320,375 170,375 100,245 175,120 325,120",
          "polyline 400,250 320,375 170,375 100,245 175,120 325,120 400,250", "line 382,220 285,376",
          "line 158,149 343,149", "line 205,375 118,217"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("subkind " + std::to_string(c.subkind) + " reverse " + std::to_string(c.reverse));
        EXPECT_EQ(Text(c.drawn),
                  Text(DrawScience(c.subkind, CRect(0, 0, 100, 100), kAllArms, c.reverse, Filled())));
        // Without the fill the ring is only traced, over six full spokes.
        std::vector<std::string> open = c.drawn;
        // Index 6 is the polygon, right after the six bonds; the polyline and the double bonds
        // stay.
        open.erase(open.begin() + 6);
        EXPECT_EQ(Text(open), Text(DrawScience(c.subkind, CRect(0, 0, 100, 100), kAllArms, c.reverse)));
    }
}

TEST(BenzeneRings, ANewRendererDrawsEverything) {
    RecordingDevice dev;
    CScienceRenderer science;
    // The temporary look is enough, as its values are used up in the constructor.
    CSelectedLook selected(dev.dc, Outline());
    science.Draw(&dev.dc, CRect(0, 0, 100, 100), kBenzeneRing1, FALSE, &selected.brush, TRUE, &selected.pen);
    // Six bonds, one polyline and three double bonds; there is no polygon because the fill is off.
    // Neither SetArm nor SetReverse was called, so the comparison below also fixes the starting
    // state: all arms on, not reversed.
    EXPECT_EQ(6u + 1u + 3u, dev.Records().size());
    EXPECT_EQ(Text(DrawScience(kBenzeneRing1, CRect(0, 0, 100, 100), kAllArms)), Text(dev.Lines()));
}

TEST(BenzeneRings, BondsByArmAndReverse) {
    // The ring is the same in all these cases: neither the arm nor the reverse flag moves it, and
    // it follows the single bond.
    const std::string ring2 = "polyline 400,250 320,375 170,375 100,245 175,120 325,120 400,250";
    struct Case {
        int arm, reverse;
        const char* bond;
    } cases[] = {
        {3, 0, "line 250,250 370,465"}, // lower right
        {3, 1, "line 250,250 375,30"},  // mirrored top to bottom
        {1, 0, "line 250,250 375,30"},  // upper right …
        {1, 1, "line 250,250 370,465"}, // … to lower right
        {4, 0, "line 250,250 120,465"}, // lower left
        {2, 0, "line 250,250 500,250"}, // right, either way
        {2, 1, "line 250,250 500,250"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text({c.bond, ring2}),
                  Text(DrawScience(kBenzeneRing2, CRect(0, 0, 100, 100), {c.arm}, c.reverse)))
            << "arm " << c.arm << " reverse " << c.reverse;
    // Arm 4 off takes away the lower left bond alone.
    std::vector<std::string> all = DrawScience(kBenzeneRing2, CRect(0, 0, 100, 100), {1, 2, 3, 4, 5, 6});
    std::vector<std::string> without = DrawScience(kBenzeneRing2, CRect(0, 0, 100, 100), {1, 2, 3, 5, 6});
    // The index is the place in drawing order, not the arm number: right, lower right, lower left.
    // Arm 4 is therefore third. Arms 7 to 9 are off in both lists, so only bonds and the ring are
    // compared.
    all.erase(all.begin() + 2);
    EXPECT_EQ(Text(all), Text(without));
    // Ring 1 keeps its corners regular whatever the box's aspect: its size follows the height.
    std::vector<std::string> wide = DrawScience(kBenzeneRing1, CRect(0, 0, 300, 100), {1});
    EXPECT_EQ(
        Text({"line 750,250 750,0", "polyline 750,100 875,175 875,325 745,400 620,320 620,170 750,100"}),
        Text(wide));
}

TEST(BenzeneRings, DoubleBondsOneByOne) {
    const CRect box(0, 0, 100, 100);
    struct Case {
        int subkind, reverse, arm;
        const char* line;
    } cases[] = {
        {kBenzeneRing1, 0, 7, "line 120,205 279,118"}, {kBenzeneRing1, 0, 8, "line 346,157 346,342"},
        {kBenzeneRing1, 0, 9, "line 275,382 120,285"}, {kBenzeneRing2, 0, 8, "line 338,346 153,346"},
        {kBenzeneRing2, 1, 8, "line 158,149 343,149"}, {kBenzeneRing2, 1, 9, "line 205,375 118,217"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = DrawScience(c.subkind, box, {c.arm}, c.reverse);
        // With one double bond on, the ring's polyline comes first and the bond second; the
        // assertion also guards the index below.
        ASSERT_EQ(2u, lines.size());
        EXPECT_EQ(c.line, lines[1]) << c.subkind << " " << c.reverse << " " << c.arm;
    }
}

// The result is a + (b - a) × num / den, with the quotient cut toward zero before it is added.
// From 10 to 0 with 10/13 the step is -100/13 = -7.69, cut to -7, which gives 3; cutting the sum
// instead would give 2.
TEST(BenzeneRings, PointBetween) {
    struct Case {
        CPoint a, b;
        int den, num;
        CPoint at;
    } cases[] = {
        {{0, 0}, {13, 26}, 13, 3, {3, 6}},
        {{10, 10}, {0, 0}, 13, 10, {3, 3}},
        {{0, 0}, {-10, 5}, 13, 3, {-2, 1}},
        {{4, 4}, {4, 4}, 13, 10, {4, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.at, CScienceRenderer::PointBetween(c.a, c.b, c.den, c.num));
}

TEST(Science, UnknownSubkindFillsTheBoxBlack) {
    for (int subkind : {0, 6}) {
        RecordingDevice dev;
        CScienceRenderer science;
        // The box (1, 2, 3, 4) is filled in drawing units, five times as large, and no brush or
        // pen is needed for it.
        science.Draw(&dev.dc, CRect(1, 2, 3, 4), subkind, TRUE, nullptr, TRUE, nullptr);
        EXPECT_EQ(Text({"fillrect 5,10 15,20 #000000"}), Text(dev.Lines()));
        // The background colour stays black on the device context afterwards, a side effect that
        // callers drawing text or hatches next would see.
        EXPECT_EQ(RGB(0, 0, 0), dev.dc.GetBkColor());
    }
    // Arm numbers outside 1 to 9 are ignored.
    CScienceRenderer science;
    science.SetArm(0, 0);
    science.SetArm(10, 0);
    RecordingDevice dev;
    science.Draw(&dev.dc, CRect(0, 0, 80, 80), kScienceSign1, FALSE, nullptr, TRUE, nullptr);
    // All four rays are still there, so neither call above switched off a real arm.
    EXPECT_EQ(4u, dev.Records().size());
}

} // namespace
