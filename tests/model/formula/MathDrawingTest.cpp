/*
 * Calls the drawing functions for fences, arcs, arrows and braces directly, with no layout
 * involved, and compares the recorded GDI calls with coordinates worked out by hand. The boxes are
 * small round numbers so that the geometry can be followed. Records pile up on the shared m_dc, so
 * a test that draws more than once clears them in between when it counts them separately.
 */
#include "tests/model/formula/FormulaFixture.h"

#include "model/formula/MathDrawing.h"

using MathDrawing = FormulaTest;

namespace {

std::vector<POINT> Pts(std::initializer_list<POINT> p) {
    return std::vector<POINT>(p);
}

} // namespace

TEST_F(MathDrawing, PolylineFencesNarrowTheirBoxByAThird) {
    struct Case {
        // The arguments are the context, the pen width, the box, the side and the colour. Side 1
        // is the opening fence and gives up the left third of the box, 30 / 3 = 10. Side 2 is the
        // closing one and gives up the right third, so it ends at 20.
        int (*fn)(CDC*, int, const RECT&, int, COLORREF);
        RECT box;
        int side;
        std::vector<POINT> points;
    } cases[] = {
        {DrawFenceBracket, {0, 0, 30, 90}, 1, Pts({{30, 0}, {10, 0}, {10, 90}, {30, 90}})},
        {DrawFenceBracket, {0, 0, 30, 90}, 2, Pts({{0, 0}, {20, 0}, {20, 90}, {0, 90}})},
        {DrawFenceAngle, {0, 0, 30, 90}, 2, Pts({{0, 0}, {20, 45}, {0, 90}})},
        {DrawFenceShell, {0, 0, 30, 80}, 1, Pts({{30, 0}, {10, 10}, {10, 70}, {30, 80}})},
    };
    for (const Case& c : cases) {
        ClearDCRecords(m_dc.GetSafeHdc());
        c.fn(&m_dc, 3, c.box, c.side, RGB(0, 0, 0));
        auto lines = RecordsOf(GdiRecordKind::Polyline);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].points, c.points);
        EXPECT_EQ(lines[0].pen.lopnWidth.x, 3);
    }
}

TEST_F(MathDrawing, ParenthesisIsAnArcOfAnEllipseThroughTheBoxCorners) {
    DrawFenceParen(&m_dc, 2, RECT{0, 0, 30, 90}, 1, RGB(0, 0, 0));
    auto arcs = RecordsOf(GdiRecordKind::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].rect, Rc(10, -13, 107, 103));
    // GDI draws counterclockwise, so going from the top point to the bottom one takes the left
    // side of the ellipse, which is the bulge of an opening parenthesis.
    EXPECT_EQ(arcs[0].points, Pts({{25, 0}, {25, 90}}));

    ClearDCRecords(m_dc.GetSafeHdc());
    DrawFenceParen(&m_dc, 2, RECT{0, 0, 30, 90}, 2, RGB(0, 0, 0));
    arcs = RecordsOf(GdiRecordKind::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    // The mirror image within the box: 30 - 107 = -77 and 30 - 10 = 20. The end points are swapped
    // as well, otherwise the arc would run round the wrong side.
    EXPECT_EQ(arcs[0].rect, Rc(-77, -13, 20, 103));
    EXPECT_EQ(arcs[0].points, Pts({{5, 90}, {5, 0}}));
}

TEST_F(MathDrawing, StretchArcPassesThroughTheBottomCorners) {
    DrawStretchArc(&m_dc, 2, RECT{0, 0, 40, 20}, 15, RGB(0, 0, 0));
    auto arcs = RecordsOf(GdiRecordKind::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    // A circle with centre (20, 35) and radius 25. It meets the box corners (0, 20) and (40, 20),
    // since 20, 15 and 25 form a right triangle. The end points passed to Arc only give directions
    // from the centre, so they need not lie on the circle.
    EXPECT_EQ(arcs[0].rect, Rc(-5, 10, 45, 60));
    EXPECT_EQ(arcs[0].points, Pts({{40, 15}, {0, 15}}));
}

// Empty rows at a small zoom give boxes without height or width: nothing is drawn.
TEST_F(MathDrawing, DegenerateBoxesDrawNothing) {
    DrawStretchArc(&m_dc, 1, RECT{0, 10, 40, 10}, 3, RGB(0, 0, 0));
    // This box is one unit tall and not zero, and must still draw nothing. No records are cleared
    // between the four calls, so the single check at the end covers them together.
    DrawStretchArc(&m_dc, 1, RECT{0, 10, 40, 11}, 3, RGB(0, 0, 0));
    DrawFenceParen(&m_dc, 1, RECT{5, 0, 5, 90}, 1, RGB(0, 0, 0));
    DrawFenceParen(&m_dc, 1, RECT{5, 0, 5, 90}, 2, RGB(0, 0, 0));
    EXPECT_TRUE(Records().empty());
}

TEST_F(MathDrawing, ArrowHeadsAreNotchedPolygons) {
    // The 3 asks for heads at both ends, and the 2 further down for the left one alone. The shaft
    // stops at the notch of a head, 4 units short of the tip, so its square end can't blunt the
    // point. Without a head it runs to the edge of the box.
    DrawStretchArrow(&m_dc, 2, RECT{0, 0, 100, 10}, 10, 8, 3, RGB(0, 0, 0));
    auto lines = RecordsOf(GdiRecordKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, Pts({{4, 5}, {96, 5}}));
    EXPECT_EQ(lines[0].pen.lopnWidth.x, 2);
    auto heads = RecordsOf(GdiRecordKind::Polygon);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[0].points, Pts({{100, 5}, {91, 2}, {96, 5}, {91, 8}, {100, 5}}));
    EXPECT_EQ(heads[1].points, Pts({{0, 5}, {9, 2}, {4, 5}, {9, 8}, {0, 5}}));

    ClearDCRecords(m_dc.GetSafeHdc());
    DrawStretchArrow(&m_dc, 2, RECT{0, 0, 100, 10}, 10, 8, 2, RGB(0, 0, 0));
    lines = RecordsOf(GdiRecordKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, Pts({{4, 5}, {100, 5}}));
    EXPECT_EQ(RecordsOf(GdiRecordKind::Polygon).size(), 1u);
}

TEST_F(MathDrawing, BracesJoinQuarterArcsAndBars) {
    DrawStretchBrace(&m_dc, 1, RECT{0, 0, 100, 20}, 1, RGB(0, 0, 0));
    auto arcs = RecordsOf(GdiRecordKind::Arc);
    ASSERT_EQ(arcs.size(), 4u);
    // The radius is half the height, 10. From left to right the pieces meet exactly: arc to 10,
    // bar to 40, two arcs that form the tip at (50, 0), bar from 60 and arc from 90.
    EXPECT_EQ(arcs[0].rect, Rc(0, 10, 20, 30));
    EXPECT_EQ(arcs[1].rect, Rc(30, -10, 50, 10));
    EXPECT_EQ(arcs[1].points, Pts({{40, 10}, {50, 0}}));
    EXPECT_EQ(arcs[2].rect, Rc(50, -10, 70, 10));
    EXPECT_EQ(arcs[3].rect, Rc(80, 10, 100, 30));
    auto bars = RecordsOf(GdiRecordKind::Line);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].points, Pts({{10, 10}, {40, 10}}));
    EXPECT_EQ(bars[1].points, Pts({{60, 10}, {90, 10}}));

    // The opening brace fence keeps to the left 2e of a wide box.
    ClearDCRecords(m_dc.GetSafeHdc());
    DrawFenceBrace(&m_dc, 1, RECT{0, 0, 200, 80}, 1, RGB(0, 0, 0));
    arcs = RecordsOf(GdiRecordKind::Arc);
    ASSERT_EQ(arcs.size(), 4u);
    EXPECT_EQ(arcs[0].rect, Rc(20, 0, 60, 40));
    EXPECT_EQ(arcs[1].points, Pts({{0, 40}, {20, 20}}));
    EXPECT_EQ(arcs[3].rect, Rc(20, 40, 60, 80));
    bars = RecordsOf(GdiRecordKind::Line);
    ASSERT_EQ(bars.size(), 2u);
    // Here the radius is 80 / 4 = 20, so the four arcs already fill the height and the bars
    // between them shrink to a point. They are still issued as lines.
    EXPECT_EQ(bars[0].points, Pts({{20, 20}, {20, 20}}));
}
