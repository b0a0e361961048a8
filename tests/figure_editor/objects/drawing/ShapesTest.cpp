// Curves, marks, polygons and the tangent and inscribed-circle constructions: the rays of the
// sectors and arcs, the turned ellipse's polygon, the seven marks, the polygon kinds turned and
// unturned, the triangle's angle marks, and the corner counts a polygon is drawn with.
#include "tests/figure_editor/objects/drawing/DrawTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using namespace draw_test;

namespace {

// Recorded coordinates are five times the box's: (10, 20, 110, 90) becomes 50,100 550,450, and the
// box's centre (60, 55) becomes 300,275. Every expected string in these tests is read with that
// factor.
const CRect kBox(10, 20, 110, 90);
const std::string kBoxEllipse = "ellipse 50,100 550,450";

std::unique_ptr<CDrawObj> Kind(int code, const CRect& box = kBox) {
    return MakeFigure(code, box);
}

// Each row pairs a kind and its construction method with the over-handles that have been placed.
// An incomplete figure falls back in its own way: a sector with one point becomes the whole
// ellipse, an arc with one point uses it for both rays, and an arc with none takes the box's
// top-left corner, 50,100, for both.
TEST(Shapes, CirclesSectorsAndArcsByTheirStoredPoints) {
    struct Case {
        const char* name;
        int code, howto;
        std::vector<int> stored; // over-handles placed
        std::vector<std::string> expected;
    } cases[] = {
        {"circle", 8, 1, {}, {kBoxEllipse}},
        {"ellipse", 9, 1, {}, {kBoxEllipse}},
        {"sector", 10, 1, {1, 2}, {"pie 50,100 550,450 from 300,100 to 550,275"}},
        {"sector, one point", 10, 2, {1}, {kBoxEllipse}},
        {"arc", 11, 4, {1, 2}, {"arc 50,100 550,450 from 300,100 to 550,275"}},
        {"arc, one point", 11, 1, {1}, {"arc 50,100 550,450 from 300,100 to 300,100"}},
        {"arc, none", 11, 1, {}, {"arc 50,100 550,450 from 50,100 to 50,100"}},
        {"sector by three points", 10, 3, {1, 3}, {"pie 50,100 550,450 from 300,100 to 550,275"}},
        {"arc by three points", 11, 3, {1, 3}, {"arc 50,100 550,450 from 300,100 to 550,275"}},
        // The third point unset lies on the top-left corner, which is not the origin: nothing.
        {"arc by three points, two", 11, 3, {1}, {}},
        {"elliptic sector", 12, 1, {1, 2}, {"pie 50,100 550,450 from 300,100 to 550,275"}},
        {"elliptic sector, second method", 12, 2, {2, 3}, {"pie 50,100 550,450 from 550,275 to 300,450"}},
        {"elliptic sector, second method, one", 12, 2, {2}, {kBoxEllipse}},
        {"elliptic arc", 13, 3, {1}, {"arc 50,100 550,450 from 300,100 to 300,100"}},
    };
    // Indexed by over-handle number less one: the middles of the top, right and bottom sides,
    // recorded as 300,100, then 550,275, then 300,450.
    const CPoint places[] = {{60, 20}, {110, 55}, {60, 90}};
    for (const Case& c : cases) {
        auto fig = Kind(c.code);
        fig->m_nHowto = c.howto;
        // For the three-point rows {1, 3} this first puts over-handle 3 at the bottom middle, and
        // the next step moves it to the right middle. That is why they expect an end ray at
        // 550,275, while the second-method row {2, 3} keeps 300,450.
        for (int n : c.stored) PlaceOverHandle(*fig, n, places[n - 1]);
        // Three-point arcs place their end on over-handle 3.
        if (c.howto == 3 && c.stored.size() == 2) PlaceOverHandle(*fig, 3, places[1]);
        EXPECT_EQ(Text(Paint(*fig)), Text(c.expected)) << c.name;
    }
}

TEST(Shapes, ThreePointArcAtTheOriginAndInAMetafile) {
    // A box at the origin makes the unset third point (0, 0): the whole ellipse or outline.
    auto sector = Kind(10, CRect(0, 0, 100, 80));
    sector->m_nHowto = 3;
    EXPECT_EQ(Text(Paint(*sector)), Text({"ellipse 0,0 500,400"}));
    auto arc = Kind(11, CRect(0, 0, 100, 80));
    arc->m_nHowto = 3;
    // With only the first point stored, the unset third one reads as (0, 0) here, so both rays
    // pass through 250,0. GDI draws a complete ellipse when an arc's two rays coincide.
    PlaceOverHandle(*arc, 1, CPoint(50, 0));
    EXPECT_EQ(Text(Paint(*arc)), Text({"arc 0,0 500,400 from 250,0 to 250,0"}));

    // Into a metafile an arc wider than 32767 drawing units becomes its chord's line.
    auto play = [](CDrawObj& fig) {
        HDC meta = CreateMetaFileA(nullptr);
        CDC mdc;
        mdc.Attach(meta);
        fig.Draw(&mdc, 1);
        // The handle must leave the CDC before CloseMetaFile consumes it, or the CDC's destructor
        // would try to delete a device context that is already gone.
        mdc.Detach();
        HMETAFILE mf = CloseMetaFile(meta);
        RecordingDevice rec;
        // Playing the metafile back onto a recording device turns its contents into the same text
        // form as a direct paint, so both routes can be compared with the same kind of string.
        PlayMetaFile(rec.hdc, mf);
        DeleteMetaFile(mf);
        return rec.Lines();
    };
    auto wide = Kind(11, CRect(0, 0, 7000, 80));
    wide->m_nHowto = 3;
    PlaceOverHandle(*wide, 1, CPoint(3500, 0));
    PlaceOverHandle(*wide, 3, CPoint(7000, 40));
    EXPECT_EQ(Text(play(*wide)), Text({"line 17500,0 35000,200"}));
    // The same wide figure painted directly keeps its arc, and the narrow one below keeps its arc
    // inside a metafile. Together they show that the line replaces the arc only when both
    // conditions hold.
    EXPECT_EQ(Text(Paint(*wide)), Text({"arc 0,0 35000,400 from 17500,0 to 35000,200"})) << "not a metafile";
    auto narrow = Kind(11, CRect(0, 0, 100, 80));
    narrow->m_nHowto = 3;
    PlaceOverHandle(*narrow, 1, CPoint(50, 0));
    PlaceOverHandle(*narrow, 3, CPoint(100, 40));
    EXPECT_EQ(Text(play(*narrow)), Text({"arc 0,0 500,400 from 250,0 to 500,200"}));
}

TEST(Shapes, TurnedEllipseIsA301PointPolygon) {
    auto fig = Kind(9, CRect(0, 0, 200, 100));
    fig->m_nRotate = 90;
    fig->m_bBrush = TRUE;
    const std::vector<GdiRecord> recs = PaintRecords(*fig);
    // With the fill on, the shape is painted twice: a polygon of 300 distinct points, then a
    // polyline of 301 whose last point repeats the first, because a polyline does not close
    // itself.
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].kind, GdiRecordKind::Polygon);
    EXPECT_EQ(recs[0].points.size(), 300u);
    EXPECT_EQ(recs[1].kind, GdiRecordKind::Polyline);
    ASSERT_EQ(recs[1].points.size(), 301u);
    // Half axes 99.5 and 49.5 about (100, 50), turned a quarter: 100 wide and 200 tall.
    LONG l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (const POINT& p : recs[1].points)
        l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
    // Across, 50 ± 49.5 about the centre 100 gives 50.5 and 149.5; down, 50 ± 99.5 gives -49.5 and
    // 149.5. With the fractions dropped these are 50, 149, -49 and 149, and times five they are
    // the four limits expected here.
    EXPECT_EQ(l, 250);
    EXPECT_EQ(r, 745);
    EXPECT_EQ(t, -245);
    EXPECT_EQ(b, 745);
    EXPECT_EQ(recs[1].points.front().x, recs[1].points.back().x);
    EXPECT_EQ(recs[1].points.front().y, recs[1].points.back().y);
    // A hatch made from the pattern is drawn on a transparent background.
    fig->m_nPattern = HS_CROSS;
    const std::vector<GdiRecord> hatched = PaintRecords(*fig);
    // Record 0 is the filled polygon, the one the hatch brush applies to. In opaque mode GDI would
    // paint the gaps between the hatch lines with the background colour and hide what lies below.
    EXPECT_EQ(hatched[0].bkMode, TRANSPARENT);
    EXPECT_EQ(hatched[0].brush.lbStyle, (UINT)BS_HATCHED);
}

TEST(Shapes, TheSevenMarks) {
    struct Case {
        int code;
        std::vector<std::string> expected;
    } cases[] = {
        {14, {kBoxEllipse}},           {15, Outline5({{60, 20}, {110, 90}, {10, 90}, {60, 20}}, true)},
        {16, {"rect 50,100 550,450"}}, {17, {"line 50,100 551,451", "line 550,100 49,451"}},
        {18, {kBoxEllipse}},           {19, Outline5({{60, 20}, {110, 90}, {10, 90}, {60, 20}}, true)},
        {20, {"rect 50,100 550,450"}},
    };
    // The cross, code 17, has ends one drawing unit past the box's corners, 551,451 instead of
    // 550,450, since LineTo leaves out its last pixel. Codes 18 to 20 repeat the shapes of 14 to
    // 16, and the triangles add a polygon record because the fill is on.
    for (const Case& c : cases) {
        auto fig = Kind(c.code);
        fig->m_bBrush = TRUE;
        EXPECT_EQ(Text(Paint(*fig)), Text(c.expected)) << c.code;
    }
}

TEST(Shapes, PolygonKinds) {
    // Over-handle 1 is the trapezoid's top right corner and 2 its top left; the base stays on the
    // box's lower corners.
    auto trapezoid = Kind(25);
    PlaceOverHandle(*trapezoid, 1, CPoint(80, 20));
    PlaceOverHandle(*trapezoid, 2, CPoint(30, 20));
    auto triangle = Kind(26);
    PlaceOverHandle(*triangle, 1, CPoint(40, 20));
    auto parallelogram = Kind(23);
    // One stored point fixes the whole slant. The lower right corner sits 110 - 90 = 20 in from
    // the right edge, so the upper left one is put 20 in from the left edge, at x 30.
    PlaceOverHandle(*parallelogram, 1, CPoint(90, 90));
    struct Case {
        // Borrowed pointers: the unique_ptrs above own the figures and outlive this table.
        CDrawObj* fig;
        std::vector<CPoint> pts;
    } cases[] = {
        {trapezoid.get(), {{30, 20}, {80, 20}, {110, 90}, {10, 90}, {30, 20}}},
        {triangle.get(), {{40, 20}, {110, 90}, {10, 90}, {40, 20}}},
        {parallelogram.get(), {{30, 20}, {110, 20}, {90, 90}, {10, 90}, {30, 20}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(Paint(*c.fig)), Text(Outline5(c.pts, false)));
    EXPECT_TRUE(parallelogram->m_bDrawExtent);
    // The extent is the full box, although the slanted outline leaves two of its corners empty.
    EXPECT_EQ(parallelogram->m_rcDrawExtent, kBox);

    // Kind 21 fills the 100 by 70 box as given; drawing does not force equal sides. The rhombus
    // below likewise just joins the middles of the box's sides.
    auto square = Kind(21);
    EXPECT_EQ(Text(Paint(*square)),
              Text(Outline5({{10, 20}, {110, 20}, {110, 90}, {10, 90}, {10, 20}}, false)));
    auto rhombus = Kind(24);
    EXPECT_EQ(Text(Paint(*rhombus)),
              Text(Outline5({{60, 20}, {110, 55}, {60, 90}, {10, 55}, {60, 20}}, false)));
    // Never stored, the parallelogram is its rectangle.
    auto plain = Kind(23);
    EXPECT_EQ(Text(Paint(*plain)),
              Text(Outline5({{10, 20}, {110, 20}, {110, 90}, {10, 90}, {10, 20}}, false)));
    EXPECT_TRUE(plain->m_bDrawExtent);
}

TEST(Shapes, RegularHexagonAndCornerCounts) {
    // The first corner lies up and to the left of the centre (50, 50), and the others follow
    // clockwise at steps of 60 degrees, cut to whole units.
    auto hexagon = Kind(27, CRect(0, 0, 100, 100));
    hexagon->m_nCorners = 6;
    EXPECT_EQ(Text(Paint(*hexagon)),
              Text(Outline5({{14, 14}, {63, 0}, {99, 36}, {85, 86}, {36, 99}, {0, 63}, {14, 14}}, false)));
    // Below 3 corners no polygon, but the text; above 99, drawn with 99.
    hexagon->m_nCorners = 2;
    // The text gives the two-corner figure something to paint, which shows that only the polygon
    // is skipped. It is emptied again below so that the later record counts cover the polygon
    // alone.
    hexagon->m_strText = "A";
    const std::vector<std::string> two = Paint(*hexagon);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].rfind("text", 0), 0u);
    hexagon->m_strText.Empty();
    for (int corners : {150, INT_MAX}) {
        hexagon->m_nCorners = corners;
        const std::vector<GdiRecord> recs = PaintRecords(*hexagon);
        ASSERT_EQ(recs.size(), 1u);
        // 99 corners and the closing point make 100. INT_MAX is the extreme to try because adding
        // one for the closing point would overflow an int.
        EXPECT_EQ(recs[0].points.size(), 100u) << corners;
    }
    for (int corners : {0, -5, INT_MIN}) {
        hexagon->m_nCorners = corners;
        EXPECT_TRUE(Paint(*hexagon).empty()) << corners;
    }
}

TEST(Shapes, PolygonsTurnAboutTheirCentre) {
    auto rect = Kind(22, CRect(0, 0, 100, 60));
    rect->m_nRotate = 30;
    const std::vector<GdiRecord> recs = PaintRecords(*rect);
    ASSERT_EQ(recs.size(), 1u);
    const std::vector<POINT>& p = recs[0].points;
    ASSERT_EQ(p.size(), 5u);
    // The top-left corner goes left and down: counter-clockwise on the screen.
    EXPECT_EQ(p[0].x, -35);
    EXPECT_EQ(p[0].y, 145);
    // Only the first four points are averaged; the fifth repeats the first and would pull the mean
    // towards that corner. The tolerance of 5 is one box unit, which leaves room for corners cut
    // to whole units.
    double cx = 0, cy = 0;
    for (int i = 0; i < 4; ++i) cx += p[i].x / 4.0, cy += p[i].y / 4.0;
    EXPECT_NEAR(cx, 250, 5);
    EXPECT_NEAR(cy, 150, 5);
}

TEST(Shapes, TriangleAngleMarksSitOnTheDrawnCorners) {
    // Corners (0, 0), (10, 0), (0, 10); radius 3 mm = 11 units.
    auto tri = Kind(26, CRect(0, 0, 10, 10));
    // With this method all three corners come from over-handles 1 to 3, and the entry k of the
    // angle arrays belongs to over-handle k + 1.
    tri->m_nHowto = 5;
    PlaceOverHandle(*tri, 1, CPoint(0, 0));
    PlaceOverHandle(*tri, 2, CPoint(10, 0));
    PlaceOverHandle(*tri, 3, CPoint(0, 10));
    tri->m_nAngleType[0] = 1;
    tri->m_nAngleRadius[0] = 3;
    // The mark is painted after the outline, so it is the last record. GDI arcs run
    // counter-clockwise by default: from 0,50 below the corner to 50,0 at its right is the 90
    // degrees inside the triangle. Type 11 swaps the two rays and so sweeps the remainder.
    EXPECT_EQ(Paint(*tri).back(), "arc -55,-55 55,55 from 0,50 to 50,0") << "the inside right angle";
    tri->m_nAngleType[0] = 11;
    EXPECT_EQ(Paint(*tri).back(), "arc -55,-55 55,55 from 50,0 to 0,50") << "the other 270 degrees";
    tri->m_nAngleType[0] = 2;
    EXPECT_EQ(Paint(*tri).size(), 1u) << "only types 1 and 11";

    // Every corner marked; turned or not, each arc's square is centred on its drawn corner.
    for (int rotate : {0, 30}) {
        auto big = Kind(26, CRect(0, 0, 100, 80));
        big->m_nHowto = 5;
        PlaceOverHandle(*big, 1, CPoint(30, 0));
        PlaceOverHandle(*big, 2, CPoint(100, 80));
        PlaceOverHandle(*big, 3, CPoint(0, 80));
        big->m_nRotate = rotate;
        for (int k = 0; k < 3; ++k) big->m_nAngleType[k] = 1, big->m_nAngleRadius[k] = 2;
        const std::vector<GdiRecord> recs = PaintRecords(*big);
        ASSERT_EQ(recs.size(), 4u) << rotate;
        for (int k = 0; k < 3; ++k) {
            const GdiRecord& arc = recs[1 + k];
            ASSERT_EQ(arc.kind, GdiRecordKind::Arc);
            // The centre is compared with the recorded outline, not with the stored handles, so
            // the turned case needs no rotation worked out in the test.
            EXPECT_EQ((arc.rect.left + arc.rect.right) / 2, recs[0].points[k].x) << rotate << "/" << k;
            EXPECT_EQ((arc.rect.top + arc.rect.bottom) / 2, recs[0].points[k].y) << rotate << "/" << k;
        }
    }
}

TEST(Shapes, TangentsAndInscribedCircles) {
    auto tangent = Kind(29, CRect(0, 0, 100, 100));
    tangent->m_nHowto = 3;
    PlaceOverHandle(*tangent, 1, CPoint(50, 50));
    EXPECT_EQ(Text(Paint(*tangent)), Text({"ellipse 0,0 500,500"})) << "a point inside: the circle alone";
    PlaceOverHandle(*tangent, 1, CPoint(200, 50));
    CPoint t1, t2;
    // The expected points come from the class's own function, so this checks that the lines use
    // them, not the points' values. By geometry they lie at x = 50 + 50 × 50/150, about 67, above
    // and below the centre.
    ASSERT_TRUE(CDrawObj::GetTangentPoints(50, 50, 50, 50, 200, 50, &t1, &t2));
    EXPECT_EQ(Text(Paint(*tangent)),
              Text({"ellipse 0,0 500,500", Line5(t1, {200, 50}), Line5({200, 50}, t2)}));
    // This method ignores tangency and draws one line between over-handles 1 and 2.
    tangent->m_nHowto = 1;
    PlaceOverHandle(*tangent, 2, CPoint(100, 0));
    EXPECT_EQ(Text(Paint(*tangent)), Text({"ellipse 0,0 500,500", Line5({200, 50}, {100, 0})}));

    // A right triangle with sides 90, 120 and 150. By exact geometry the inscribed circle has
    // radius (90 + 120 - 150) / 2 = 30 about (30, 30), and the circumscribed one radius 75 about
    // (60, 45).
    const CPoint A(0, 0), B(120, 0), C(0, 90);
    const std::vector<CPoint> tri = {A, B, C, A};
    for (int code : {30, 31}) {
        auto fig = Kind(code, CRect(0, 0, 120, 90));
        PlaceOverHandle(*fig, 1, A);
        PlaceOverHandle(*fig, 2, B);
        PlaceOverHandle(*fig, 3, C);
        CPoint m;
        const int r =
            (int)(code == 30 ? CDrawObj::GetIncircle(A, B, C, &m) : CDrawObj::GetCircumcircle(A, B, C, &m));
        // The right and bottom edges of the circle's box reach one unit past the radius for the
        // inscribed circle and two for the circumscribed one; the left and top edges get no such
        // addition.
        const int extra = code == 30 ? 1 : 2;
        const std::string circle = Ellipse5(CRect(m.x - r, m.y - r, m.x + r + extra, m.y + r + extra));
        // The inscribed circle lies over its triangle, the triangle over its circumscribed one.
        if (code == 30)
            EXPECT_EQ(Text(Paint(*fig)), Text(Join({Outline5(tri, false), {circle}})));
        else
            EXPECT_EQ(Text(Paint(*fig)), Text(Join({{circle}, Outline5(tri, false)})));
    }
}

TEST(Shapes, RegularPolygonCircles) {
    const std::vector<CPoint> hexagon = {{14, 14}, {63, 0}, {99, 36}, {85, 86}, {36, 99}, {0, 63}, {14, 14}};
    auto inscribed = Kind(32, CRect(0, 0, 100, 100));
    inscribed->m_nCorners = 6;
    // Radius to a corner 50.9, half side 25.5: the inscribed radius 44.1 → 44.
    EXPECT_EQ(Text(Paint(*inscribed)),
              Text(Join({Outline5(hexagon, false), {Ellipse5(CRect(5, 5, 95, 95))}})));
    auto circumscribed = Kind(33, CRect(0, 0, 100, 100));
    circumscribed->m_nCorners = 6;
    circumscribed->m_bBrush = TRUE;
    // Even with the fill on, the hexagon is only a polyline here. A filled polygon, painted after
    // the circle, would cover its middle.
    EXPECT_EQ(Text(Paint(*circumscribed)), Text({"ellipse 0,0 500,500", Poly5("polyline", hexagon)}));
    // Too few corners: no polygon, and no circle that needs one.
    inscribed->m_nCorners = circumscribed->m_nCorners = 2;
    // The two kinds differ because the inscribed circle's radius is derived from the polygon,
    // while the circumscribed circle is simply the ellipse of the box.
    EXPECT_TRUE(Paint(*inscribed).empty());
    EXPECT_EQ(Text(Paint(*circumscribed)), Text({"ellipse 0,0 500,500"}));
}

} // namespace
