// Regions as the hit tests use them: which pixels a polygon or an ellipse holds under each fill
// mode, and whether a rectangle meets a region, edges counted as the other region calls count them.
#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"

namespace {

struct RectCase {
    RECT r;
    BOOL in;
};

TEST(Region, RectInRegionExcludesTheRightAndBottomEdgesOfBoth) {
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRectRgn(10, 10, 20, 20));
    const RectCase cases[] = {
        {{15, 15, 16, 16}, TRUE},  // inside
        {{0, 0, 11, 11}, TRUE},    // overlaps the top-left pixel
        {{0, 0, 10, 10}, FALSE},   // ends where the region starts
        {{20, 15, 30, 16}, FALSE}, // starts on the region's right edge, which it does not hold
        {{19, 19, 30, 30}, TRUE},  // the bottom-right pixel
        {{15, 20, 16, 30}, FALSE}, // on the bottom edge
        {{16, 16, 15, 15}, TRUE},  // corners in the other order
        {{15, 15, 15, 30}, FALSE}, // no width: no pixel
        {{0, 0, 40, 40}, TRUE},    // the region inside the rectangle
    };
    for (const RectCase& c : cases)
        EXPECT_EQ(rgn.RectInRegion(&c.r), c.in)
            << c.r.left << "," << c.r.top << " - " << c.r.right << "," << c.r.bottom;
    EXPECT_FALSE(RectInRegion(nullptr, &cases[0].r));
    EXPECT_FALSE(RectInRegion(rgn, nullptr));
}

TEST(Region, PolygonFillModesAndEllipses) {
    // A band around a vertical segment: the left edge is in, the right edge out.
    const POINT band[] = {{46, 0}, {54, 0}, {54, 100}, {46, 100}};
    CRgn b;
    ASSERT_TRUE(b.CreatePolygonRgn(band, 4, ALTERNATE));
    EXPECT_TRUE(b.PtInRegion(46, 50));
    EXPECT_TRUE(b.PtInRegion(53, 50));
    EXPECT_FALSE(b.PtInRegion(54, 50));
    EXPECT_FALSE(b.PtInRegion(50, 100));
    const RECT hit{47, 50, 48, 51}, miss{56, 50, 57, 51};
    EXPECT_TRUE(b.RectInRegion(&hit));
    EXPECT_FALSE(b.RectInRegion(&miss));

    // A pentagram: its middle is outside under the alternate rule and inside under winding.
    const POINT star[] = {{50, 0}, {80, 100}, {0, 35}, {100, 35}, {20, 100}};
    CRgn alt, wind;
    ASSERT_TRUE(alt.CreatePolygonRgn(star, 5, ALTERNATE));
    ASSERT_TRUE(wind.CreatePolygonRgn(star, 5, WINDING));
    EXPECT_FALSE(alt.PtInRegion(50, 55));
    EXPECT_TRUE(wind.PtInRegion(50, 55));
    EXPECT_TRUE(alt.PtInRegion(50, 20));

    CRgn e;
    const RECT box{0, 0, 100, 100};
    ASSERT_TRUE(e.CreateEllipticRgnIndirect(&box));
    EXPECT_TRUE(e.PtInRegion(50, 50));
    EXPECT_FALSE(e.PtInRegion(2, 2));
    const RECT corner{0, 0, 10, 10}, across{0, 45, 100, 46};
    EXPECT_FALSE(e.RectInRegion(&corner));
    EXPECT_TRUE(e.RectInRegion(&across));
}

} // namespace
