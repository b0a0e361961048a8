// The creation tool's own geometry on the worked values, and the guards for lines that do not
// cross in one point.
#include "figure_editor/app/tools/CreationGeometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct ParallelCase {
    int c[8];
    BOOL parallel;
};

TEST(CreationGeometry, ParallelTestCountsTwoUnitsAsEqual) {
    const ParallelCase cases[] = {
        {{0, 0, 100, 1, 0, 50, 100, 52}, TRUE},    // both horizontal within 2
        {{0, 0, 100, 3, 0, 50, 100, 50}, FALSE},   // 3 units is a slope
        {{0, 0, 2, 100, 50, 0, 50, 100}, TRUE},    // both vertical within 2
        {{0, 0, 3, 100, 50, 0, 50, 100}, FALSE},   // 3 units: one vertical, one not
        {{10, 0, 10, 100, 0, 50, 100, 50}, FALSE}, // vertical against horizontal
        {{0, 0, 100, 100, 10, 0, 110, 100}, TRUE}, // equal slopes
        {{0, 0, 100, 100, 0, 100, 100, 0}, FALSE},
    };
    for (const ParallelCase& t : cases)
        EXPECT_EQ(AreLinesParallel(t.c[0], t.c[1], t.c[2], t.c[3], t.c[4], t.c[5], t.c[6], t.c[7]),
                  t.parallel)
            << t.c[0] << "," << t.c[1] << "-" << t.c[2] << "," << t.c[3] << " / " << t.c[4] << "," << t.c[5]
            << "-" << t.c[6] << "," << t.c[7];
}

TEST(CreationGeometry, LinesCrossOrGiveNone) {
    CPoint p(-1, -1);
    ASSERT_TRUE(IntersectLines(0, 0, 100, 100, 0, 100, 100, 0, &p));
    EXPECT_EQ(p, CPoint(50, 50));
    ASSERT_TRUE(IntersectLines(10, 0, 10, 100, 0, 50, 100, 50, &p));
    EXPECT_EQ(p, CPoint(10, 50));
    ASSERT_TRUE(IntersectLines(0, 50, 100, 50, 30, 0, 60, 90, &p)); // horizontal first
    EXPECT_EQ(p, CPoint(46, 50));
    ASSERT_TRUE(IntersectLines(0, 0, 40, 40, 100, 0, 100, 10, &p)); // vertical second
    EXPECT_EQ(p, CPoint(100, 100));

    // Parallel lines of every form, and a crossing beyond any int, leave the point as it was.
    p = CPoint(7, 7);
    EXPECT_FALSE(IntersectLines(0, 0, 100, 100, 10, 0, 110, 100, &p));
    EXPECT_FALSE(IntersectLines(10, 0, 10, 100, 20, 0, 20, 100, &p));
    EXPECT_FALSE(IntersectLines(0, 10, 100, 10, 0, 20, 100, 20, &p));
    EXPECT_FALSE(IntersectLines(0, 0, 2000000000, 1, 0, 1, 2000000001, 2, &p)); // nearly parallel
    EXPECT_EQ(p, CPoint(7, 7));
}

TEST(CreationGeometry, RectangleFromTwoPointsNamesTheFirstPointsHandle) {
    struct {
        int x1, y1, x2, y2, handle;
    } const cases[] = {{10, 10, 30, 40, 1}, {10, 40, 30, 10, 7}, {30, 10, 10, 40, 3}, {30, 40, 10, 10, 5}};
    for (const auto& t : cases) {
        CRect rc;
        EXPECT_EQ(RectFromPoints(t.x1, t.y1, t.x2, t.y2, &rc), t.handle);
        EXPECT_EQ(rc, CRect(10, 10, 30, 40));
    }
}

TEST(CreationGeometry, PerpendicularStartsAtThePress) {
    // From (50,0) onto the line (0,50)-(100,50): the foot (50,50), top-right at the press.
    CLinePlacement line = PerpendicularPlacement(CPoint(50, 0), CPoint(50, 50));
    EXPECT_EQ(line.nStart, 3);
    EXPECT_EQ(line.nEnd, 7);
    EXPECT_EQ(line.corners.tr, CPoint(50, 0));
    EXPECT_EQ(line.corners.bl, CPoint(50, 50));
    EXPECT_EQ(CornerAtHandle(line.corners, line.nStart), CPoint(50, 0));
    EXPECT_EQ(OppositeCorner(line.corners, line.nStart), CPoint(50, 50));

    line = PerpendicularPlacement(CPoint(10, 20), CPoint(40, 60));
    EXPECT_EQ(line.nStart, 1);
    EXPECT_EQ(line.corners.tl, CPoint(10, 20));
    EXPECT_EQ(line.corners.br, CPoint(40, 60));
    line = PerpendicularPlacement(CPoint(10, 60), CPoint(40, 20));
    EXPECT_EQ(line.nStart, 7);
    EXPECT_EQ(line.corners.bl, CPoint(10, 60));
    EXPECT_EQ(line.corners.tr, CPoint(40, 20));
    line = PerpendicularPlacement(CPoint(40, 60), CPoint(10, 20));
    EXPECT_EQ(line.nStart, 5);
    EXPECT_EQ(line.nEnd, 1);
    EXPECT_EQ(line.corners.tl, CPoint(10, 20));
    EXPECT_EQ(line.corners.tr, CPoint(40, 20));
}

TEST(CreationGeometry, TypedTriangleKeepsItsAspectToFiveDecimals) {
    const CPoint pts[3] = {CPoint(0, 100), CPoint(80, 100), CPoint(20, 40)};
    const CTypedTriangle t = TypedTriangleFromPoints(pts);
    EXPECT_EQ(t.box, CRect(0, 40, 80, 100));
    EXPECT_EQ(t.apex, CSize(20, 0));
    EXPECT_STREQ(t.strAspect.GetString(), "1.33333");
    EXPECT_DOUBLE_EQ(t.dAspect, 1.33333);

    // A flat triangle has no ratio to keep.
    const CPoint flat[3] = {CPoint(0, 100), CPoint(80, 100), CPoint(20, 100)};
    EXPECT_EQ(TypedTriangleFromPoints(flat).dAspect, 0.0);
}

} // namespace
