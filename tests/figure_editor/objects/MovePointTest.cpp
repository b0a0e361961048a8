// Dragging defining points by the rule of each kind, and the corners of lines under
// construction kept parallel, perpendicular or on a bisector.
#include "tests/figure_editor/objects/EditTestUtil.h"

#include <cstdlib>

using namespace edit_test;

namespace {

void SetOver(CDrawObj& o, int n, CSize len, CSize src) {
    o.m_overLen[n - 1] = len;
    o.m_overSrc[n - 1] = src;
}

void ExpectOver(const CDrawObj& o, int n, CSize len, CSize src) {
    EXPECT_EQ(o.m_overLen[n - 1], len) << "over-handle " << n;
    EXPECT_EQ(o.m_overSrc[n - 1], src) << "over-handle " << n;
}

TEST(MovePointTo, BoxHandlesAreResizesAndARotatedFigureKeepsItsPoints) {
    EditDoc d;
    CDrawObj* rect = d.Add(MakeBox(kGroupPolygons, 2, 0, 0, 100, 50));
    HeldKeys keys(false);
    rect->MovePointTo(5, CPoint(60, 40), &d.view);
    EXPECT_EQ(Box(*rect), CRect(0, 0, 60, 40));

    CDrawObj* circle = d.Add(MakeBox(kGroupCurves, 1, 0, 0, 100, 100, 2));
    SetOver(*circle, 1, CSize(100, 50), CSize(100, 100));
    circle->m_nRotate = 15;
    circle->MovePointTo(9, CPoint(80, 50), &d.view);
    EXPECT_EQ(Box(*circle), CRect(0, 0, 100, 100));
    ExpectOver(*circle, 1, CSize(100, 50), CSize(100, 100));
    EXPECT_EQ(d.doc.m_nModified + d.view.m_nObject + d.view.m_nClient, 0);
}

TEST(MovePointTo, ASquareByItsCentreAndACorner) {
    EditDoc d;
    CDrawObj* square = d.Add(MakeBox(kGroupPolygons, 1, 0, 0, 100, 100, 2));
    square->MovePointTo(9, CPoint(80, 60), &d.view);
    ExpectUpright(*square, CRect(20, 20, 80, 80));
    EXPECT_EQ(square->m_position, CRect(20, 20, 80, 80));
    ExpectOver(*square, 1, CSize(60, 40), CSize(60, 60));
    EXPECT_EQ(square->m_dAspect, 1.0);
    EXPECT_EQ(d.view.m_nObject, 1);
    EXPECT_EQ(d.view.m_nClient, 1);
    EXPECT_EQ(d.doc.m_nModified, 1);

    // A rectangle and an ellipse keep both half sizes; a zero one becomes 1.
    for (int group : {kGroupPolygons, kGroupCurves}) {
        auto o = MakeBox(group, 2, 0, 0, 100, 100, 2);
        o->MovePointTo(9, CPoint(80, 60), nullptr);
        EXPECT_EQ(Box(*o), CRect(20, 40, 80, 60));
        ExpectOver(*o, 1, CSize(60, 20), CSize(60, 20));
        o->MovePointTo(9, CPoint(50, 50), nullptr);
        EXPECT_EQ(Box(*o), CRect(49, 49, 51, 51));
        EXPECT_EQ(o->m_dAspect, 0.0);
    }
}

TEST(MovePointTo, ACircleByItsCentreAndAPoint) {
    EditDoc d;
    CDrawObj* circle = d.Add(MakeBox(kGroupCurves, 1, 0, 0, 100, 100, 2));
    // The first call only places the unplaced point at the middle of the right side.
    circle->MovePointTo(9, CPoint(10, 10), nullptr);
    EXPECT_EQ(Box(*circle), CRect(0, 0, 100, 100));
    ExpectOver(*circle, 1, CSize(100, 50), CSize(100, 100));
    EXPECT_EQ(circle->m_dAspect, 1.0);
    EXPECT_EQ(d.hints.m_nHints, 2);
    // 30 units right of the centre: a 60 x 60 box about it, the point on its right side.
    circle->MovePointTo(9, CPoint(80, 50), nullptr);
    EXPECT_EQ(Box(*circle), CRect(20, 20, 80, 80));
    ExpectOver(*circle, 1, CSize(60, 30), CSize(60, 60));
    EXPECT_EQ(circle->GetHandle(9), CPoint(80, 50));
    // Onto its own centre: one unit each way.
    circle->MovePointTo(9, CPoint(50, 50), nullptr);
    EXPECT_EQ(Box(*circle), CRect(50, 50, 51, 51));
}

TEST(MovePointTo, ACircleOnADiameterAndThroughThreePoints) {
    auto diameter = MakeBox(kGroupCurves, 1, 0, 0, 100, 100, 3);
    SetOver(*diameter, 1, CSize(0, 50), CSize(100, 100));
    SetOver(*diameter, 2, CSize(100, 50), CSize(100, 100));
    diameter->MovePointTo(10, CPoint(120, 50), nullptr);
    EXPECT_EQ(Box(*diameter), CRect(0, -10, 120, 110));
    ExpectOver(*diameter, 1, CSize(0, 60), CSize(120, 120));
    ExpectOver(*diameter, 2, CSize(120, 60), CSize(120, 120));

    auto three = MakeBox(kGroupCurves, 1, 100, 100, 200, 200, 4);
    SetOver(*three, 2, CSize(0, 50), CSize(100, 100));
    SetOver(*three, 3, CSize(100, 50), CSize(100, 100));
    three->MovePointTo(9, CPoint(150, 50), nullptr);
    EXPECT_EQ(Box(*three), CRect(88, 50, 212, 174));
    // Each point keeps its place against the new box.
    ExpectOver(*three, 1, CSize(62, 0), CSize(124, 124));
    ExpectOver(*three, 2, CSize(12, 100), CSize(124, 124));
    ExpectOver(*three, 3, CSize(112, 100), CSize(124, 124));
    EXPECT_EQ(three->m_dAspect, 0.0);

    // The circumscribed circle of a triangle the same way; the inscribed one takes the bounds.
    auto circum = MakeBox(kGroupTangents, 3, 100, 100, 200, 200);
    SetOver(*circum, 2, CSize(0, 50), CSize(100, 100));
    SetOver(*circum, 3, CSize(100, 50), CSize(100, 100));
    circum->MovePointTo(9, CPoint(150, 50), nullptr);
    EXPECT_EQ(Box(*circum), CRect(88, 50, 212, 174));
    auto in = MakeBox(kGroupTangents, 2, 100, 100, 200, 200);
    SetOver(*in, 2, CSize(0, 50), CSize(100, 100));
    SetOver(*in, 3, CSize(100, 50), CSize(100, 100));
    in->MovePointTo(9, CPoint(150, 50), nullptr);
    EXPECT_EQ(Box(*in), CRect(100, 50, 200, 150));
    ExpectOver(*in, 1, CSize(50, 0), CSize(100, 100));
}

TEST(MovePointTo, ATriangleThroughThreePointsUnlessItsAspectIsFixed) {
    auto tri = MakeBox(kGroupPolygons, 6, 0, 0, 100, 100, 5);
    SetOver(*tri, 1, CSize(50, 0), CSize(100, 100));
    SetOver(*tri, 2, CSize(0, 100), CSize(100, 100));
    SetOver(*tri, 3, CSize(100, 100), CSize(100, 100));
    tri->MovePointTo(9, CPoint(50, -50), nullptr);
    EXPECT_EQ(Box(*tri), CRect(0, -50, 100, 100));
    ExpectOver(*tri, 1, CSize(50, 0), CSize(100, 150));
    ExpectOver(*tri, 3, CSize(100, 150), CSize(100, 150));

    EditDoc d;
    CDrawObj* fixed = d.Add(MakeBox(kGroupPolygons, 6, 0, 0, 100, 100, 5));
    fixed->m_dAspect = 1.0;
    fixed->MovePointTo(9, CPoint(50, -50), &d.view);
    EXPECT_EQ(Box(*fixed), CRect(0, 0, 100, 100));
    ExpectOver(*fixed, 1, CSize(0, 0), CSize(0, 0));
}

TEST(MovePointTo, SectorsArcsAndEllipticArcs) {
    // By centre and radius: the start point sets the radius; the end lies on the circle.
    auto sector = MakeBox(kGroupCurves, 3, 0, 0, 100, 100, 2);
    sector->MovePointTo(9, CPoint(90, 50), nullptr);
    EXPECT_EQ(Box(*sector), CRect(10, 10, 90, 90));
    ExpectOver(*sector, 1, CSize(80, 40), CSize(80, 80));
    sector->MovePointTo(10, CPoint(50, -100), nullptr);
    ExpectOver(*sector, 2, CSize(40, 0), CSize(80, 80));
    EXPECT_EQ(sector->m_dAspect, 1.0);
    // By other methods each end follows the pointer round the circle.
    auto arc = MakeBox(kGroupCurves, 4, 0, 0, 100, 100, 1);
    arc->MovePointTo(11, CPoint(-20, 50), nullptr);
    ExpectOver(*arc, 3, CSize(0, 50), CSize(100, 100));
    EXPECT_EQ(Box(*arc), CRect(0, 0, 100, 100));

    // An elliptic arc not opened yet moves both ends; once opened, only the one dragged.
    auto ell = MakeBox(kGroupCurves, 6, 0, 0, 100, 50, 1);
    ell->MovePointTo(9, CPoint(200, 25), nullptr);
    ExpectOver(*ell, 1, CSize(100, 25), CSize(100, 50));
    ExpectOver(*ell, 2, CSize(100, 25), CSize(100, 50));
    ell->MovePointTo(10, CPoint(50, -40), nullptr);
    ExpectOver(*ell, 2, CSize(50, 0), CSize(100, 50));
    ExpectOver(*ell, 3, CSize(0, 0), CSize(0, 0));
    ell->MovePointTo(9, CPoint(-30, 25), nullptr);
    ExpectOver(*ell, 1, CSize(0, 25), CSize(100, 50));
    ExpectOver(*ell, 2, CSize(50, 0), CSize(100, 50));
    // By centre and radii: the point is a corner of the ellipse's box.
    auto byCentre = MakeBox(kGroupCurves, 5, 0, 0, 100, 50, 2);
    byCentre->MovePointTo(9, CPoint(90, 45), nullptr);
    EXPECT_EQ(Box(*byCentre), CRect(10, 5, 90, 45));
    ExpectOver(*byCentre, 1, CSize(80, 40), CSize(80, 40));
}

TEST(MovePointTo, Tangents) {
    auto t = MakeBox(kGroupTangents, 1, 0, 0, 100, 100, 1);
    // The touching point on the circle, carrying the unplaced second point with it.
    t->MovePointTo(9, CPoint(50, -20), nullptr);
    ExpectOver(*t, 1, CSize(50, 0), CSize(100, 100));
    ExpectOver(*t, 2, CSize(50, 0), CSize(100, 100));
    // At the top the tangent is level: the point follows the pointer's x only.
    SetOver(*t, 2, CSize(50, 0), CSize(7, 7));
    t->MovePointTo(10, CPoint(120, 30), nullptr);
    ExpectOver(*t, 2, CSize(120, 0), CSize(7, 7));
    // At the right side it is upright.
    SetOver(*t, 1, CSize(100, 50), CSize(100, 100));
    t->MovePointTo(10, CPoint(120, 30), nullptr);
    EXPECT_EQ(t->m_overLen[1], CSize(100, 30));
    // Elsewhere along the tangent's slope.
    SetOver(*t, 1, CSize(85, 14), CSize(100, 100));
    t->MovePointTo(10, CPoint(120, 30), nullptr);
    EXPECT_EQ(t->m_overLen[1], CSize(120, 48));
    // From a point outside the circle: the pointer itself.
    auto outside = MakeBox(kGroupTangents, 1, 0, 0, 100, 100, 3);
    outside->MovePointTo(9, CPoint(150, -20), nullptr);
    ExpectOver(*outside, 1, CSize(150, -20), CSize(100, 100));
    EXPECT_EQ(outside->m_dAspect, 0.0);
}

TEST(MovePointTo, RegularPolygons) {
    auto turned = MakeBox(kGroupPolygons, 7, 0, 0, 100, 100, 1);
    turned->MovePointTo(9, CPoint(50, -30), nullptr); // places the vertex first
    ExpectOver(*turned, 1, CSize(100, 50), CSize(100, 100));
    turned->MovePointTo(9, CPoint(50, -30), nullptr); // then turns it on the circle
    ExpectOver(*turned, 1, CSize(50, 0), CSize(100, 100));
    EXPECT_EQ(Box(*turned), CRect(0, 0, 100, 100));
    EXPECT_EQ(turned->m_dAspect, 1.0);

    auto sized = MakeBox(kGroupPolygons, 7, 0, 0, 100, 100, 2);
    SetOver(*sized, 1, CSize(100, 50), CSize(100, 100));
    sized->MovePointTo(9, CPoint(50, 10), nullptr);
    EXPECT_EQ(Box(*sized), CRect(10, 10, 90, 90));
    ExpectOver(*sized, 1, CSize(40, 0), CSize(80, 80));

    auto inscribed = MakeBox(kGroupTangents, 4, 0, 0, 100, 100, 1);
    SetOver(*inscribed, 1, CSize(100, 50), CSize(100, 100));
    inscribed->MovePointTo(9, CPoint(-10, 50), nullptr);
    ExpectOver(*inscribed, 1, CSize(0, 50), CSize(100, 100));
}

TEST(MovePointTo, ParallelogramsTrapezoidsAndTriangleApexes) {
    auto para = MakeBox(kGroupPolygons, 3, 0, 0, 100, 50);
    para->MovePointTo(9, CPoint(30, 77), nullptr);
    ExpectOver(*para, 1, CSize(30, 50), CSize(100, 50));
    auto trap = MakeBox(kGroupPolygons, 5, 0, 0, 100, 50);
    trap->MovePointTo(9, CPoint(20, 30), nullptr);
    trap->MovePointTo(10, CPoint(70, -30), nullptr);
    ExpectOver(*trap, 1, CSize(20, 0), CSize(100, 50));
    ExpectOver(*trap, 2, CSize(70, 0), CSize(100, 50));
    auto tri = MakeBox(kGroupPolygons, 6, 0, 0, 100, 50, 3);
    tri->MovePointTo(9, CPoint(40, 40), nullptr);
    ExpectOver(*tri, 1, CSize(40, 0), CSize(100, 50));
}

TEST(MovePointTo, Solids) {
    auto cone = MakeBox(kGroupSolids, 3, 0, 50, 100, 150, 1);
    cone->MovePointTo(9, CPoint(30, 99), nullptr);
    ExpectOver(*cone, 1, CSize(30, 0), CSize(100, 100));
    cone->MovePointTo(10, CPoint(80, 120), nullptr); // on the upright axis
    ExpectOver(*cone, 2, CSize(50, 70), CSize(100, 100));

    // By the second method the apex raises the top; the second point keeps its height.
    auto raised = MakeBox(kGroupSolids, 3, 0, 50, 100, 150, 2);
    SetOver(*raised, 2, CSize(10, 80), CSize(100, 100));
    raised->MovePointTo(9, CPoint(40, 10), nullptr);
    ExpectUpright(*raised, CRect(0, 10, 100, 150));
    ExpectOver(*raised, 1, CSize(40, 0), CSize(100, 140));
    ExpectOver(*raised, 2, CSize(50, 120), CSize(100, 140));
    // A fixed aspect stops it.
    auto fixed = MakeBox(kGroupSolids, 1, 0, 50, 100, 150, 2);
    fixed->m_dAspect = 1.0;
    fixed->MovePointTo(9, CPoint(40, 10), nullptr);
    EXPECT_EQ(Box(*fixed), CRect(0, 50, 100, 150));

    auto cuboid = MakeBox(kGroupSolids, 7, 0, 0, 100, 100, 1);
    cuboid->MovePointTo(9, CPoint(30, 20), nullptr);
    ExpectOver(*cuboid, 1, CSize(30, 20), CSize(100, 100));
    ExpectOver(*cuboid, 2, CSize(30, 20), CSize(100, 100));
    cuboid->MovePointTo(10, CPoint(60, 70), nullptr);
    ExpectOver(*cuboid, 2, CSize(60, 70), CSize(100, 100));
    EXPECT_EQ(cuboid->m_overLen[0], CSize(60, 20));
}

TEST(MovePointTo, TwoLinesRepaintOnceAndMarkNothing) {
    EditDoc d;
    CDrawObj* two = d.Add(MakeLine(0, 0, 100, 50, 3));
    two->MovePointTo(9, CPoint(40, 99), &d.view);
    ExpectOver(*two, 1, CSize(40, 20), CSize(100, 50));
    // At right angles through the crossing point, to a unit: the turned direction is truncated.
    two->MovePointTo(10, CPoint(0, 60), &d.view);
    ExpectOver(*two, 2, CSize(21, 60), CSize(100, 50));
    EXPECT_EQ(two->GetHandle(10), CPoint(21, 60));
    EXPECT_EQ(d.view.m_nObject, 2);
    EXPECT_EQ(d.view.m_nClient, 0);
    EXPECT_EQ(d.doc.m_nModified, 0);
    // The document's angle turns the second line.
    d.doc.nAngle = 45;
    two->MovePointTo(10, CPoint(0, 60), &d.view);
    EXPECT_NE(two->m_overLen[1], CSize(21, 60));

    // An upright first line keeps the crossing point on it.
    auto upright = MakeLine(50, 0, 50, 100, 3);
    upright->MovePointTo(9, CPoint(80, 30), nullptr);
    ExpectOver(*upright, 1, CSize(0, 30), CSize(0, 100));
    // A first line of no length leaves the second line where it was.
    auto point = MakeLine(10, 10, 10, 10, 3);
    SetOver(*point, 2, CSize(5, 6), CSize(1, 1));
    point->MovePointTo(10, CPoint(40, 40), nullptr);
    ExpectOver(*point, 2, CSize(5, 6), CSize(1, 1));
}

TEST(MovePointTo, KindsWithoutARuleOnlyAskForTheFirstRepaint) {
    EditDoc d;
    CDrawObj* process = d.Add(MakeBox(kGroupFlowchart, 1, 0, 0, 100, 50));
    process->MovePointTo(9, CPoint(40, 40), &d.view);
    EXPECT_EQ(d.view.m_nObject, 1);
    EXPECT_EQ(d.view.m_nClient + d.doc.m_nModified, 0);
    // A kind with a rule but a handle it does not use still repaints twice and marks.
    d.Reset();
    CDrawObj* para = d.Add(MakeBox(kGroupPolygons, 3, 0, 0, 100, 50));
    para->MovePointTo(12, CPoint(40, 40), &d.view);
    ExpectOver(*para, 1, CSize(0, 0), CSize(0, 0));
    EXPECT_EQ(d.view.m_nObject, 1);
    EXPECT_EQ(d.view.m_nClient, 1);
    EXPECT_EQ(d.doc.m_nModified, 1);
}

struct ConstructionCase {
    CPoint a, b; // the reference stroke
    int handle;
    CPoint to;
    CRect box; // from (10, 10)-(60, 35)
};

TEST(MovePointTo0102, ParallelToTheReferenceStroke) {
    const ConstructionCase cases[] = {
        {{0, 0}, {100, 50}, 5, {110, 0}, {10, 10, 110, 60}},
        {{0, 0}, {100, 1}, 5, {80, 99}, {10, 10, 80, 35}},   // level: x only
        {{0, 0}, {1, 100}, 5, {80, 99}, {10, 10, 60, 99}},   // upright: y only
        {{0, 0}, {50, 100}, 1, {0, -50}, {18, -50, 60, 35}}, // steep: follows y
        {{0, 0}, {100, 50}, 2, {0, 0}, {10, 10, 60, 35}},    // a side handle moves nothing
    };
    for (const ConstructionCase& c : cases) {
        auto o = MakeLine(10, 10, 60, 35);
        o->MovePointTo0102(c.a.x, c.a.y, c.b.x, c.b.y, c.handle, c.to.x, c.to.y, nullptr);
        EXPECT_EQ(Box(*o), c.box) << c.handle << " to " << c.to << " along " << c.b;
    }
    auto o = MakeLine(10, 10, 60, 35);
    o->MovePointTo0102(0, 0, 100, 50, 5, 110, 0, nullptr);
    EXPECT_EQ(o->m_ptTopRight.x, 110);
    EXPECT_EQ(o->m_ptBottomLeft.y, 60);
}

TEST(MovePointTo0104, PerpendicularToTheReferenceStroke) {
    const ConstructionCase cases[] = {
        {{0, 0}, {100, 50}, 5, {110, 0}, {10, 0, 15, 10}},    // slope 0.5: follows y
        {{0, 0}, {50, 100}, 5, {110, 0}, {10, -40, 110, 10}}, // slope 2: follows x
        {{0, 0}, {100, 1}, 5, {80, 99}, {10, 10, 60, 99}},    // level: y only
        {{0, 0}, {1, 100}, 5, {80, 99}, {10, 10, 80, 35}},    // upright: x only
    };
    for (const ConstructionCase& c : cases) {
        auto o = MakeLine(10, 10, 60, 35);
        o->MovePointTo0104(c.a.x, c.a.y, c.b.x, c.b.y, c.handle, c.to.x, c.to.y, nullptr);
        EXPECT_EQ(Box(*o), c.box) << c.handle << " to " << c.to << " along " << c.b;
    }
}

TEST(MovePointTo0105, FromTheCrossingPointAlongTheBisector) {
    // A level and an upright stroke crossing at (50, 50): the bisector point the geometry gives
    // in each quadrant, the crossing point at the corner of the box away from it.
    struct Case {
        CPoint to;
        int start, end;
    };
    const Case cases[] = {{{80, 20}, 7, 3}, {{20, 20}, 5, 1}, {{20, 80}, 3, 7}, {{80, 80}, 1, 5}};
    for (const Case& c : cases) {
        CPoint p;
        CDrawObj::GetBisectorPoint(&p, CPoint(0, 50), CPoint(100, 50), CPoint(50, 0), CPoint(50, 100), 50, 50,
                                   c.to.x, c.to.y);
        ASSERT_LT(std::abs(p.x - c.to.x) + std::abs(p.y - c.to.y), 3) << p;
        EditDoc d;
        CDrawObj* o = d.Add(MakeLine(0, 0, 10, 10, 5));
        o->MovePointTo0105(0, 50, 100, 50, 50, 0, 50, 100, 50, 50, c.to.x, c.to.y, &d.view);
        CRect box(p.x, p.y, 50, 50);
        box.NormalizeRect();
        ExpectUpright(*o, box);
        EXPECT_EQ(o->GetHandle(o->m_nStHandle), CPoint(50, 50)) << c.to;
        EXPECT_EQ(o->GetHandle(o->m_nEdHandle), p) << c.to;
        EXPECT_EQ(o->m_nStHandle, c.start) << c.to;
        EXPECT_EQ(o->m_nEdHandle, c.end) << c.to;
        EXPECT_EQ(d.doc.m_nModified, 1);
    }
    EditDoc d;
    CDrawObj* o = d.Add(MakeLine(0, 0, 10, 10, 5));
    o->MovePointTo0105(0, 50, 100, 50, 50, 0, 50, 100, 50, 50, 50, 50, &d.view);
    EXPECT_EQ(Box(*o), CRect(0, 0, 10, 10));
    EXPECT_EQ(d.doc.m_nModified + d.view.m_nObject, 0);
}

} // namespace
