/*
 * Checks the underline samples by drawing them on a recording device and reading back the lines,
 * curves, fills and frames. The fixture clears the records before each draw, so counts refer to
 * one sample. In the default rectangle of 105 by 20 pixels the line runs from x = 10 to x = 95
 * around the middle height 10.
 */
#include "gui/UnderlineSample.h"

#include "model/draw/GdiResourceSet.h"
#include "tests/model/ModelTestUtil.h"

#include <gtest/gtest.h>

namespace {

struct Sample : ::testing::Test {
    modeltest::FixedDevice dev;
    CPen thick{PS_SOLID, 2, RGB(0, 0, 0)};
    void SetUp() override { CreateGdiResources(); }
    void Draw(int style, BOOL selected, RECT r = {0, 0, 105, 20}) {
        dev.Clear();
        DrawUnderlineSample(&dev.dc, r, style, selected, &thick);
    }
};

} // namespace

TEST_F(Sample, WaveOf105PixelsHas17Segments) {
    const std::vector<POINT> pts = UnderlineWavePoints(10, 95, 10);
    // 85 pixels hold 17 segments of 5 pixels. A Bezier chain needs one start point and then three
    // points per segment, 52 in all.
    ASSERT_EQ(pts.size(), 1u + 3u * 17u);
    EXPECT_EQ(pts[0].x, 10);
    EXPECT_EQ(pts[0].y, 12); // the first segment starts below the middle
    // Segment 1 starts at x0 + 5, above the middle; its control points stand 2 pixels right
    // of its start, at the start's and at the end's height.
    EXPECT_EQ(pts[3].x, 15);
    EXPECT_EQ(pts[3].y, 8);
    EXPECT_EQ(pts[4].x, 17);
    EXPECT_EQ(pts[4].y, 8);
    EXPECT_EQ(pts[5].x, 17);
    EXPECT_EQ(pts[5].y, 12);
    EXPECT_EQ(pts.back().x, 10 + 5 * 17 + 2); // the last segment reaches 2 pixels further
    // A width of 4 pixels is less than one segment, so there are no points at all.
    EXPECT_TRUE(UnderlineWavePoints(10, 14, 10).empty());

    Draw(8, FALSE);
    const auto beziers = dev.Of(GdiRecordKind::Bezier);
    // The whole wave must be one curve call with all its points, not one call per segment.
    ASSERT_EQ(beziers.size(), 1u);
    EXPECT_EQ(beziers[0].points.size(), 52u);
}

TEST_F(Sample, EachStyleDrawsItsLine) {
    // y0 is the height of the first line and y1 that of the last; they differ only for style 2,
    // whose two lines lie 2 pixels above and below the middle.
    struct Case {
        int style;
        size_t lines;
        int penStyle;
        int penWidth;
        int y0, y1;
    } cases[] = {
        {1, 1, PS_SOLID, 0, 10, 10},      {2, 2, PS_SOLID, 0, 8, 12}, {3, 1, PS_SOLID, 2, 10, 10},
        {4, 1, PS_DASH, 0, 10, 10},       {5, 1, PS_DOT, 0, 10, 10},  {6, 1, PS_DASHDOT, 0, 10, 10},
        {7, 1, PS_DASHDOTDOT, 0, 10, 10},
    };
    for (const Case& c : cases) {
        Draw(c.style, FALSE);
        const auto lines = dev.Of(GdiRecordKind::Line);
        ASSERT_EQ(lines.size(), c.lines) << c.style;
        EXPECT_EQ(lines[0].points[0].x, 10) << c.style;
        EXPECT_EQ(lines[0].points[1].x, 95) << c.style;
        EXPECT_EQ(lines[0].points[0].y, c.y0) << c.style;
        EXPECT_EQ(lines.back().points[0].y, c.y1) << c.style;
        EXPECT_EQ((int)lines[0].pen.lopnStyle, c.penStyle) << c.style;
        // A pen of width 0 may be recorded as 0 or 1, while the pen of width 2 must match exactly.
        EXPECT_LE((int)lines[0].pen.lopnWidth.x, c.penWidth < 1 ? 1 : c.penWidth) << c.style;
        EXPECT_GE((int)lines[0].pen.lopnWidth.x, c.penWidth) << c.style;
        EXPECT_TRUE(dev.Of(GdiRecordKind::FrameRect).empty()) << c.style;
    }
}

TEST_F(Sample, WhiteGroundAndSelectionFrame) {
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    dev.dc.SelectObject(&red);
    // A rectangle away from the origin shows that the fill and the frame follow its position and
    // not just its size.
    Draw(3, TRUE, {5, 20, 110, 40});
    const auto fills = dev.Of(GdiRecordKind::FillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].rect.left, 5);
    EXPECT_EQ(fills[0].rect.top, 20);
    EXPECT_EQ(fills[0].brush.lbColor, RGB(255, 255, 255));
    const auto frames = dev.Of(GdiRecordKind::FrameRect);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].rect.right, 110);
    EXPECT_EQ(frames[0].brush.lbColor, RGB(0, 0, 0));
    // The pen selected before is back.
    CGdiObject* now = dev.dc.SelectStockObject(BLACK_PEN);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->GetSafeHandle(), red.GetSafeHandle());
}
