// The construction geometry of figures, case by case.
#include "figure_editor/objects/DrawObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The tests check the integer and floating-point geometry used to construct figures: centres,
// points on curves, tangents, bisectors, circles of a triangle, sides of lines and bounds. Most of
// it is static and works on plain coordinates; the centre and half-size methods read the four
// corner points of a figure, which SetBox sets together. The expected values also fix how a result
// becomes an integer, by rounding in some methods and truncating in others, so the two must not be
// swapped. The last test covers coordinates at the limits of int.
void SetBox(CDrawObj& o, CPoint tl, CPoint tr, CPoint bl, CPoint br) {
    o.m_ptTopLeft = tl, o.m_ptTopRight = tr, o.m_ptBottomLeft = bl, o.m_ptBottomRight = br;
}

} // namespace

TEST(Geometry, CentresAndHalfSizesOfTheCorners) {
    CDrawObj o;
    // The top-left corner is left as constructed and is expected to be (0, 0).
    o.m_ptTopRight = CPoint(3, 0), o.m_ptBottomLeft = CPoint(0, 3), o.m_ptBottomRight = CPoint(3, 3);
    // The integer forms round halves up, so 1.5 becomes 2, while the methods below return the
    // exact value.
    EXPECT_EQ(o.GetCenter(), CPoint(2, 2));
    EXPECT_EQ(o.GetCenterX(), 1.5);
    EXPECT_EQ(o.GetCenterY(), 1.5);
    EXPECT_EQ(o.GetHalfSize(), CSize(2, 2));
    EXPECT_EQ(o.GetHalfWidth(), 1.5);
    EXPECT_EQ(o.GetHalfHeight(), 1.5);
    // A skewed box: the middles of its sides.
    SetBox(o, CPoint(10, 0), CPoint(30, 4), CPoint(0, 20), CPoint(21, 25));
    EXPECT_EQ(o.GetCenterX(), 15.25);
    EXPECT_EQ(o.GetCenterY(), 12.25);
    EXPECT_EQ(o.GetCenter(), CPoint(15, 12));
    // Half the distance between the middles of the left and right sides: (25.5 - 5) / 2 = 10.25.
    EXPECT_EQ(o.GetHalfWidth(), 10.25);
    EXPECT_EQ(o.GetHalfSize(), CSize(10, 10));
    EXPECT_EQ(CDrawObj::GetRectCenterX(CRect(1, 2, 4, 9)), 2.5);
    EXPECT_EQ(CDrawObj::GetRectCenterY(CRect(1, 2, 4, 9)), 5.5);
}

TEST(Geometry, PointsOnEllipsesAndCircles) {
    // The result is relative to the corner of the ellipse's bounding box, so its centre lies at
    // (20, 10). A mouse right on the centre gives no direction and counts as pointing right: (20 +
    // 20, 10).
    EXPECT_EQ(CDrawObj::GetEllipsePoint(50, 50, 20, 10, 50, 50), CPoint(40, 10));
    EXPECT_EQ(CDrawObj::GetEllipsePoint(50, 50, 20, 10, 50, 0), CPoint(20, 0));
    EXPECT_EQ(CDrawObj::GetEllipsePoint(50, 50, 20, 10, 0, 50), CPoint(0, 10));
    // The direction (3, 4) has length 5, so x is 10 + 10 * 3 / 5 = 16 and y is 10 + 10 * 4 / 5 =
    // 18.
    EXPECT_EQ(CDrawObj::GetEllipsePoint(0, 0, 10, 10, 3, 4), CPoint(16, 18));
    EXPECT_DOUBLE_EQ(CDrawObj::GetCirclePointX(5.5, 5.5, 4.0, 5, 5), 4.0 - 4.0 * std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(CDrawObj::GetCirclePointY(0, 0, 5.0, 3, -4), 1.0);
    EXPECT_EQ(CDrawObj::GetCirclePointX(2, 2, 3.0, 2, 2), 6.0);
    EXPECT_EQ(CDrawObj::GetCirclePointY(2, 2, 3.0, 2, 2), 3.0);
    EXPECT_EQ(CDrawObj::GetDistance(1, 1, 4, 5), 5.0);
}

TEST(Geometry, TangentPointsFromOutsideTheCircleOnly) {
    CPoint t1(9, 9), t2(9, 9);
    // The 999 has no influence: the points fit a circle of radius 15. They are truncated, so a y
    // of about 8.88 gives 8.
    EXPECT_TRUE(CDrawObj::GetTangentPoints(10, 20, 15, 999, 60, 45, &t1, &t2));
    EXPECT_EQ(t1, CPoint(20, 8));
    EXPECT_EQ(t2, CPoint(7, 34));
    EXPECT_TRUE(CDrawObj::GetTangentPoints(0, 0, 10, 0, 20, 0, &t1, &t2));
    EXPECT_EQ(t1, CPoint(5, -8));
    EXPECT_EQ(t2, CPoint(5, 8));
    for (const CPoint& p : {CPoint(15, 0), CPoint(0, 15), CPoint(3, 4), CPoint(0, 0)}) {
        SCOPED_TRACE(p.x * 100 + p.y);
        // Values other than zero beforehand show that a refused call clears both points. The loop
        // takes points on the circle, inside it and at its centre.
        t1 = t2 = CPoint(9, 9);
        EXPECT_FALSE(CDrawObj::GetTangentPoints(0, 0, 15, 0, p.x, p.y, &t1, &t2));
        EXPECT_EQ(t1, CPoint(0, 0));
        EXPECT_EQ(t2, CPoint(0, 0));
    }
}

TEST(Geometry, BisectorPointsFollowTheMouseInItsAngle) {
    CPoint out;
    const CPoint o(0, 0), x(100, 0), y(0, 100);
    // The two axes through (50, 40): the constants' half right angle is a hair above 45 degrees.
    EXPECT_EQ(*CDrawObj::GetBisectorPoint(&out, o, x, o, y, 0, 0, 50, 40), CPoint(39, 40));
    // The other angle of the same lines: the slope turns by a right angle.
    EXPECT_EQ(*CDrawObj::GetBisectorPoint(&out, o, x, o, y, 0, 0, -50, 40), CPoint(-50, 49));
    // Between two lines of slopes 0.1 and -0.1 the bisector is level and keeps the vertex's y;
    // above both it stands upright.
    EXPECT_EQ(*CDrawObj::GetBisectorPoint(&out, o, CPoint(100, 10), o, CPoint(100, -10), 0, 0, 70, 3),
              CPoint(70, 0));
    EXPECT_EQ(*CDrawObj::GetBisectorPoint(&out, o, CPoint(100, 10), o, CPoint(100, -10), 0, 0, 70, 33),
              CPoint(0, 33));
    // Parallel reference lines divide by zero: the quotients count as their signs.
    EXPECT_EQ(*CDrawObj::GetBisectorPoint(&out, o, x, CPoint(0, 5), CPoint(100, 5), 0, 0, 30, 7),
              CPoint(30, 0));
}

// The two centres become integers in different ways. The first incentre, about 2.93, is rounded to
// 3, while the last circumcentre, about (21.14, 13.95), is truncated to (21, 13).
TEST(Geometry, CirclesOfThreePoints) {
    struct {
        CPoint p1, p2, p3;
        double incircle;
        CPoint incentre;
        double circum;
        CPoint circumcentre;
    } cases[] = {
        {{0, 0}, {10, 0}, {0, 10}, 2.9289321881345245, {3, 3}, std::sqrt(50.0), {5, 5}},
        {{10, 10}, {10, 70}, {90, 10}, 20.0, {30, 30}, 50.0, {50, 40}},
        {{0, 0}, {0, 30}, {40, 0}, 10.0, {10, 10}, 25.0, {20, 15}},
        {{90, 10}, {10, 70}, {10, 10}, 20.0, {30, 30}, 50.0, {50, 40}},
        {{5, 3}, {40, 9}, {17, 33}, 9.67712337915588, {20, 15}, 19.49934759971042, {21, 13}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p2.x * 1000 + c.p2.y);
        CPoint centre(-1, -1);
        EXPECT_NEAR(CDrawObj::GetIncircle(c.p1, c.p2, c.p3, &centre), c.incircle, 1e-9);
        EXPECT_EQ(centre, c.incentre);
        EXPECT_NEAR(CDrawObj::GetCircumcircle(c.p1, c.p2, c.p3, &centre), c.circum, 1e-9);
        EXPECT_EQ(centre, c.circumcentre);
    }

    // Degenerate triples.
    CPoint centre(7, 7);
    EXPECT_EQ(CDrawObj::GetIncircle({1, 1}, {1, 1}, {5, 9}, &centre), 0.0);
    EXPECT_EQ(CDrawObj::GetIncircle({0, 0}, {10, 10}, {20, 20}, &centre), 0.0);
    // Neither incircle call touched the centre. The circumcircle does write it, even for three
    // equal points, where it becomes (0, 0).
    EXPECT_EQ(centre, CPoint(7, 7));
    EXPECT_EQ(CDrawObj::GetCircumcircle({5, 5}, {5, 5}, {5, 5}, &centre), 0.0);
    EXPECT_EQ(centre, CPoint(0, 0));
    EXPECT_EQ(CDrawObj::GetCircumcircle({0, 0}, {0, 0}, {6, 8}, &centre), 5.0);
    EXPECT_EQ(centre, CPoint(3, 4));
    // Two equal points leave a segment, whose middle, -2.5, truncates to -2.
    EXPECT_EQ(CDrawObj::GetCircumcircle({-7, 0}, {2, 0}, {2, 0}, &centre), 4.5);
    EXPECT_EQ(centre, CPoint(-2, 0));
    // Three points on a line: half the outer extent about its middle.
    EXPECT_EQ(CDrawObj::GetCircumcircle({4, 3}, {20, 3}, {-6, 3}, &centre), 13.0);
    EXPECT_EQ(centre, CPoint(7, 3));
    EXPECT_EQ(CDrawObj::GetCircumcircle({0, 0}, {3, 1}, {9, 3}, &centre), std::hypot(9.0, 3.0) / 2);
    EXPECT_EQ(centre, CPoint(4, 1));
}

TEST(Geometry, SidesOfLinesFeetAndBounds) {
    // Side 1 is on the line, 0 is left of it or above, 2 right of it or below. On a sloped line
    // the y is truncated before comparing: from (0, 0) to (3, 1) it is 0.67 at x = 2, so (2, 0)
    // counts as on the line.
    const struct {
        int x1, y1, x2, y2, px, py, side;
    } sides[] = {
        {5, 0, 5, 10, 5, 99, 1}, {5, 0, 5, 10, 4, 0, 0}, {5, 0, 5, 10, 6, 0, 2},  {0, 5, 10, 5, 99, 5, 1},
        {0, 5, 10, 5, 0, 4, 0},  {0, 5, 10, 5, 0, 6, 2}, {0, 0, 10, 10, 3, 3, 1}, {0, 0, 10, 10, 3, 4, 2},
        {0, 0, 10, 10, 3, 2, 0}, {0, 0, 3, 1, 1, 0, 1},  {0, 0, 3, 1, 2, 0, 1},   {0, 0, 3, 1, 2, -1, 0},
    };
    for (const auto& s : sides)
        EXPECT_EQ(CDrawObj::GetLineSide(s.x1, s.y1, s.x2, s.y2, s.px, s.py), s.side)
            << s.x2 << "," << s.y2 << " " << s.px << "," << s.py;

    EXPECT_EQ(CDrawObj::GetPerpendicularFoot(0, 0, 10, 10, 10, 0), CPoint(5, 5));
    EXPECT_EQ(CDrawObj::GetPerpendicularFoot(7, 0, 7, 50, 30, 12), CPoint(7, 12));
    EXPECT_EQ(CDrawObj::GetPerpendicularFoot(0, 9, 50, 9, 30, 12), CPoint(30, 9));
    // The foot may lie beyond the two given points, as the line has no ends here.
    EXPECT_EQ(CDrawObj::GetPerpendicularFoot(0, 0, 4, 2, 5, 5), CPoint(6, 3));

    const CPoint pts[] = {{5, 5}, {-3, 9}, {12, -4}, {0, 0}};
    // Right and bottom are the largest coordinates themselves and not one past them, so a single
    // point gives an empty rectangle.
    EXPECT_EQ(CDrawObj::GetPointsBounds(pts, 4), CRect(-3, -4, 12, 9));
    EXPECT_EQ(CDrawObj::GetPointsBounds(pts, 1), CRect(5, 5, 5, 5));
    EXPECT_EQ(CDrawObj::GetPointsBounds(pts, 0), CRect());
}

// A result too large for an int falls back to the first point passed in: the ellipse would need an
// x of twice the largest int and gives (3, 4).
TEST(Geometry, ResultsNoIntCanHoldGiveTheFirstPoint) {
    const int big = std::numeric_limits<int>::max();
    CPoint t1, t2;
    EXPECT_TRUE(CDrawObj::GetTangentPoints(-big, -big, big, 0, big, big, &t1, &t2));
    EXPECT_EQ(CDrawObj::GetEllipsePoint(3, 4, big, big, 9, 4), CPoint(3, 4));
    CPoint out;
    EXPECT_EQ(*CDrawObj::GetBisectorPoint(&out, CPoint(1, 2), CPoint(101, 2), CPoint(0, 0), CPoint(100, 100),
                                          -big, big - 10, big, big - 10),
              CPoint(1, 2));
    CPoint centre;
    // Nothing is expected of these two results; the calls only have to return.
    CDrawObj::GetCircumcircle(CPoint(-big, -big), CPoint(big, -big + 1), CPoint(0, big), &centre);
    CDrawObj::GetIncircle(CPoint(-big, 0), CPoint(big, 1), CPoint(0, big), &centre);
    CDrawObj o;
    SetBox(o, CPoint(-big, 0), CPoint(big, 0), CPoint(-big, 9), CPoint(big, 9));
    // The full width, twice the largest int, does not fit an int, so the difference must not be
    // formed in int before halving.
    EXPECT_EQ(o.GetHalfSize().cx, big);
    EXPECT_EQ(o.GetCenter(), CPoint(0, 5));
}
