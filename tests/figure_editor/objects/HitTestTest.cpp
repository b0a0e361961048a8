// What the mouse is on: the handle under it (ties to the later handle), the handle a drag passes
// to in general and for the three constructions, the body of each rectangle figure; and the
// rectangle figures' handle counts, copies and turned points.
#include "tests/figure_editor/objects/EditTestUtil.h"
#include "tests/figure_editor/objects/FigureTestUtil.h"

using namespace edit_test;

namespace {

struct PointCase {
    CPoint at;
    int handle;
};

TEST(HitTestHandles, TheNearestBoxCornerByTheHandlesVectorLaterHandlesWinningTies) {
    // A 4 x 4 box: every hit box overlaps its neighbours.
    auto o = MakeBox(kGroupPolygons, 2, 0, 0, 4, 4);
    const PointCase cases[] = {{{2, 2}, 7}, {{0, 0}, 1}, {{1, 1}, 1}, {{3, 3}, 5},
                               {{3, 0}, 3}, {{6, 6}, 5}, {{7, 7}, 0}, {{-4, 2}, 0}};
    for (const PointCase& c : cases) EXPECT_EQ(o->HitTestHandles(c.at, nullptr, TRUE), c.handle) << c.at;

    // A line tries only the corners; an over-handle hit counts from its box.
    auto line = MakeLine(0, 0, 40, 40);
    EXPECT_EQ(line->HitTestHandles(CPoint(20, 2), nullptr, TRUE), 0); // handle 2's place
    EXPECT_EQ(line->HitTestHandles(CPoint(39, 41), nullptr, TRUE), 5);
    auto tri = MakeBox(kGroupPolygons, 6, 0, 0, 100, 100);
    tri->m_overLen[0] = CSize(50, 0);
    tri->m_overSrc[0] = CSize(100, 100);
    EXPECT_EQ(tri->GetHandleCount(), 9);
    EXPECT_EQ(tri->HitTestHandles(CPoint(51, 1), nullptr, TRUE), 9);
}

TEST(HitTestHandles, WithoutTheSelectionTheBodyOfTheCorners) {
    auto o = MakeBox(kGroupPolygons, 3, 0, 0, 100, 50);
    o->m_ptTopLeft = CPoint(30, 0); // a parallelogram
    o->m_ptTopRight = CPoint(130, 0);
    EXPECT_EQ(o->HitTestHandles(CPoint(60, 25), nullptr, FALSE), 1);
    EXPECT_EQ(o->HitTestHandles(CPoint(5, 5), nullptr, FALSE), 0);
    EXPECT_EQ(o->HitTestHandles(CPoint(120, 5), nullptr, FALSE), 1);
}

struct NearCase {
    int drag;
    CPoint at;
    bool shift;
    int result;
};

TEST(HitTestNear, TheHandleADragPassesTo) {
    // clang-format off
    const NearCase cases[] = {
        {1, {1, 1}, false, 1},     // on the dragged handle itself
        {1, {120, 10}, false, 3},  // across the right side
        {1, {120, 80}, false, 5},
        {1, {-5, 90}, false, 7},
        {1, {20, 10}, false, 0},   // nearer the dragged handle than any other: none
        {2, {50, 80}, false, 6},   // a side handle passes only to its opposite
        {4, {-20, 30}, false, 8},
        {4, {90, 60}, false, 4},   // the dragged handle is nearest
        {1, {120, 10}, true, 3},   // with an aspect only past the crossed sides
        {1, {120, 80}, true, 5},
        {1, {10, 80}, true, 7},
        {3, {-20, 10}, true, 1},
        {3, {90, 60}, true, 5},
        {5, {-20, -10}, true, 1},
        {5, {90, -10}, true, 3},
        {7, {90, -10}, true, 1},
        {7, {120, 40}, true, 5},
        {9, {100, 45}, false, 5},  // not a box handle: any handle
    };
    // clang-format on
    for (const NearCase& c : cases) {
        HeldKeys keys(c.shift);
        auto o = MakeBox(kGroupPolygons, 2, 0, 0, 100, 50);
        EXPECT_EQ(o->HitTestNear(c.at, nullptr, TRUE, c.drag), c.result) << c.drag << " at " << c.at;
    }
    HeldKeys keys(false);
    auto fixed = MakeBox(kGroupPolygons, 2, 0, 0, 100, 50);
    fixed->m_dAspect = 2.0;
    EXPECT_EQ(fixed->HitTestNear(CPoint(120, 10), nullptr, TRUE, 1), 3);
    EXPECT_EQ(fixed->HitTestNear(CPoint(50, 80), nullptr, TRUE, 1), 7);
    // A line passes between its ends only while its end is a corner.
    auto line = MakeLine(0, 0, 100, 50);
    EXPECT_EQ(line->HitTestNear(CPoint(120, 10), nullptr, TRUE, 1), 3);
    line->m_nEdHandle = 0;
    EXPECT_EQ(line->HitTestNear(CPoint(120, 10), nullptr, TRUE, 1), 0);
}

TEST(HitTestNear, ParallelLinesFollowTheReferenceSlope) {
    struct Case {
        CPoint a, b; // the reference line
        int drag;
        CPoint at;
        int result;
    };
    const Case cases[] = {
        {{0, 0}, {100, 50}, 1, {95, 5}, 5}, // steeper than wide is not: 3 becomes 5
        {{0, 0}, {50, 100}, 1, {95, 5}, 1}, // steep: 3 becomes 1
        {{0, 0}, {100, 1}, 1, {95, 5}, 5},  // level: the ratio is 1, the second rule
        {{0, 0}, {0, 50}, 1, {60, 45}, 5},  // upright: level offsets need to be nearer
        {{0, 0}, {100, 50}, 1, {2, 2}, 1},  // on the dragged handle
        {{0, 0}, {100, 50}, 3, {-5, 5}, 7}, // 1 becomes 7
        {{0, 0}, {50, 100}, 3, {-5, 5}, 3}, // 1 becomes 3
        {{0, 0}, {100, 50}, 5, {10, 10}, 1},
        {{0, 0}, {100, 50}, 5, {90, 45}, 5}, // nothing nearer: the dragged handle
    };
    for (const Case& c : cases) {
        auto o = MakeBox(kGroupLines, 2, 0, 0, 100, 50);
        o->m_nStHandle = 1, o->m_nEdHandle = 5;
        EXPECT_EQ(o->HitTestNear0102(c.at, nullptr, TRUE, c.drag, c.a.x, c.a.y, c.b.x, c.b.y), c.result)
            << c.drag << " at " << c.at << " along " << c.b;
    }
}

TEST(HitTestNear, PerpendicularsAndBisectors) {
    auto o = MakeBox(kGroupLines, 4, 0, 0, 100, 50);
    // Down-right reference: the corners off its diagonal, 3 and 7.
    EXPECT_EQ(o->HitTestNear0104(CPoint(10, 40), 0, 0, 100, 50), 7);
    EXPECT_EQ(o->HitTestNear0104(CPoint(90, 10), 0, 0, 100, 50), 3);
    EXPECT_EQ(o->HitTestNear0104(CPoint(50, 25), 0, 0, 100, 50), 3); // a tie keeps the first
    // Up-right reference: 1 and 5.
    EXPECT_EQ(o->HitTestNear0104(CPoint(90, 40), 0, 50, 100, 0), 5);
    // A reference of no length counts as direction 7: 1 and 5.
    EXPECT_EQ(o->HitTestNear0104(CPoint(10, 10), 5, 5, 5, 5), 1);
    EXPECT_EQ(o->HitTestNear0104(CPoint(99, 49), 5, 5, 5, 5), 5);

    // A level and an upright line crossing at (50, 50): the quadrant of the bisector point.
    const PointCase cases[] = {{{80, 20}, 3}, {{20, 20}, 1}, {{20, 80}, 7}, {{80, 80}, 5}, {{50, 50}, 0}};
    for (const PointCase& c : cases)
        EXPECT_EQ(o->HitTestNear0105(c.at, 0, 50, 100, 50, 50, 0, 50, 100, 50, 50), c.handle) << c.at;
}

TEST(SetNearerEndHandle, ReplacesTheNearerEndTheStartOnATie) {
    auto line = MakeLine(0, 0, 10, 10);
    line->SetNearerEndHandle(3);
    EXPECT_EQ(line->m_nStHandle, 3);
    EXPECT_EQ(line->m_nEdHandle, 7);
    auto tall = MakeLine(0, 0, 10, 20);
    tall->m_nStHandle = 3, tall->m_nEdHandle = 7;
    tall->SetNearerEndHandle(6); // (5, 20) is nearer the end at (0, 20)
    EXPECT_EQ(tall->m_nEdHandle, 6);
    EXPECT_EQ(tall->m_nStHandle, 2);
    // The same choice between any two handles: (0, 10) is as far from (5, 0) as from (5, 20).
    auto box = MakeBox(kGroupPolygons, 2, 0, 0, 10, 20);
    box->m_nStHandle = 2, box->m_nEdHandle = 6;
    box->SetNearerEndHandle(8);
    EXPECT_EQ(box->m_nStHandle, 8);
    EXPECT_EQ(box->m_nEdHandle, 4);
}

TEST(InitKind, ClearsTheOverHandlesAndGivesTwoKindsTheirFirstStage) {
    struct Case {
        int group, subkind, howto, step;
        int toGroup, toSubkind, toHowto;
    };
    const Case cases[] = {
        {2, 3, 2, 1, 1, 1, 1}, // a sector by centre starts as its radius
        {5, 1, 2, 1, 2, 1, 1}, // a tangent to a chosen circle starts as the circle
        {2, 3, 2, 2, 2, 3, 2}, {2, 3, 1, 1, 2, 3, 1}, {5, 1, 1, 1, 5, 1, 1}, {2, 4, 2, 1, 2, 4, 2},
    };
    for (const Case& c : cases) {
        auto o = MakeBox(c.group, c.subkind, 0, 0, 10, 10, c.howto);
        for (int i = 0; i < kOverHandleCount; ++i) o->m_overLen[i] = o->m_overSrc[i] = CSize(i + 1, 2);
        o->InitKind(c.group, c.subkind, c.howto, c.step);
        EXPECT_EQ(o->m_nGroup, c.toGroup);
        EXPECT_EQ(o->m_nSubkind, c.toSubkind);
        EXPECT_EQ(o->m_nHowto, c.toHowto);
        for (int i = 0; i < kOverHandleCount; ++i) {
            EXPECT_EQ(o->m_overLen[i], CSize(0, 0));
            EXPECT_EQ(o->m_overSrc[i], CSize(0, 0));
        }
    }
}

TEST(RectFigures, HandleCountsByKindAndMethod) {
    struct Case {
        int group, subkind, howto, count;
    };
    const Case cases[] = {
        {1, 1, 1, 2},  {1, 3, 1, 10}, {1, 6, 1, 2},  {1, 7, 1, 2},  {2, 1, 1, 8},  {2, 1, 2, 9},
        {2, 1, 3, 10}, {2, 1, 4, 11}, {2, 2, 1, 8},  {2, 2, 2, 9},  {2, 3, 1, 10}, {2, 3, 3, 11},
        {2, 4, 4, 10}, {2, 5, 2, 11}, {2, 6, 1, 10}, {3, 1, 1, 8},  {4, 1, 1, 8},  {4, 2, 2, 9},
        {4, 3, 1, 9},  {4, 4, 1, 8},  {4, 5, 1, 10}, {4, 6, 1, 9},  {4, 6, 5, 11}, {4, 7, 2, 9},
        {5, 1, 1, 10}, {5, 1, 3, 9},  {5, 1, 4, 9},  {5, 2, 1, 11}, {5, 3, 1, 11}, {5, 4, 1, 9},
        {5, 5, 1, 9},  {6, 1, 1, 10}, {6, 6, 2, 10}, {6, 7, 1, 9},  {6, 7, 2, 10}, {6, 8, 1, 8},
        {7, 3, 1, 8},  {10, 1, 1, 8}, {11, 2, 1, 8}, {0, 0, 0, 8},
    };
    for (const Case& c : cases) {
        auto o = MakeBox(c.group, c.subkind, 0, 0, 10, 10, c.howto);
        EXPECT_EQ(o->GetHandleCount(), c.count) << c.group << "/" << c.subkind << " by " << c.howto;
    }
    CDrawObj plain(CRect(0, 0, 1, 1), CPoint(0, 0), CPoint(1, 0), CPoint(0, 1), CPoint(1, 1));
    plain.m_nGroup = kGroupLines;
    EXPECT_EQ(plain.GetHandleCount(), 8);
}

struct HitCase {
    CRect rect;
    BOOL hit;
};

TEST(RectFigures, HitRegionsOfLinesCurvesAndTheRest) {
    auto at = [](int x, int y) { return CRect(x, y, x + 1, y + 1); };
    // An upright line of width 2: a band 4 units either side, its right edge excluded.
    auto upright = MakeLine(50, 0, 50, 100);
    const HitCase uprightCases[] = {{at(47, 50), TRUE},  {at(46, 50), TRUE},
                                    {at(53, 50), TRUE},  {at(54, 50), FALSE},
                                    {at(56, 50), FALSE}, {CRect(40, 110, 60, 120), FALSE}};
    for (const HitCase& c : uprightCases) EXPECT_EQ(upright->HitTest(c.rect, nullptr), c.hit) << c.rect;
    // A level one: up to 4 units above and below.
    auto level = MakeLine(0, 50, 100, 50);
    EXPECT_TRUE(level->HitTest(at(50, 46), nullptr));
    EXPECT_TRUE(level->HitTest(at(50, 53), nullptr));
    EXPECT_FALSE(level->HitTest(at(50, 55), nullptr));
    // Slope 0.5: the band (2, -4), (-2, 4), (98, 54), (102, 46), 20 to 30 at x = 50.
    auto slope = MakeLine(0, 0, 100, 50);
    const HitCase slopeCases[] = {{at(50, 21), TRUE},  {at(50, 29), TRUE}, {at(50, 18), FALSE},
                                  {at(50, 32), FALSE}, {at(99, 47), TRUE}, {CRect(0, 30, 40, 60), FALSE}};
    for (const HitCase& c : slopeCases) EXPECT_EQ(slope->HitTest(c.rect, nullptr), c.hit) << c.rect;
    // Rising from bottom-left to top-right, its end at handle 3.
    auto rising = MakeLine(0, 0, 100, 100);
    rising->m_nEdHandle = 3;
    EXPECT_TRUE(rising->HitTest(at(50, 50), nullptr));
    EXPECT_TRUE(rising->HitTest(at(20, 80), nullptr));
    EXPECT_FALSE(rising->HitTest(at(20, 20), nullptr));
    // A wider pen widens the band.
    EXPECT_FALSE(rising->HitTest(at(24, 86), nullptr));
    rising->m_logpen.lopnWidth = {14, 14};
    EXPECT_TRUE(rising->HitTest(at(24, 86), nullptr));

    // Curves: the whole inscribed ellipse, an arc as much as a circle.
    for (int subkind : {1, 4}) {
        auto curve = MakeBox(kGroupCurves, subkind, 0, 0, 100, 100);
        EXPECT_TRUE(curve->HitTest(at(50, 50), nullptr));
        EXPECT_FALSE(curve->HitTest(at(2, 2), nullptr));
        EXPECT_TRUE(curve->HitTest(CRect(0, 0, 20, 20), nullptr));
    }
    // Other kinds: the quadrilateral of the corners, not turned with the figure.
    auto rhombus = MakeBox(kGroupPolygons, 4, 0, 0, 100, 100);
    rhombus->m_ptTopLeft = CPoint(50, 0);
    rhombus->m_ptTopRight = CPoint(100, 50);
    rhombus->m_ptBottomRight = CPoint(50, 100);
    rhombus->m_ptBottomLeft = CPoint(0, 50);
    rhombus->m_nRotate = 45;
    EXPECT_TRUE(rhombus->HitTest(at(50, 50), nullptr));
    EXPECT_FALSE(rhombus->HitTest(at(5, 5), nullptr));
    EXPECT_TRUE(rhombus->HitTest(CRect(-10, -10, 30, 30), nullptr));
    // The base test sees the same quadrilateral.
    EXPECT_TRUE(rhombus->CDrawObj::HitTest(at(50, 50), nullptr));
    EXPECT_FALSE(rhombus->CDrawObj::HitTest(at(5, 5), nullptr));
}

TEST(RectFigures, ACopyIsARectFigureEqualToTheOriginal) {
    CGorvanDoc doc;
    doc.m_bAutoDelete = FALSE;
    CDrawRect original(CRect(10, 20, 110, 90), CPoint(10, 20), CPoint(110, 20), CPoint(10, 90),
                       CPoint(110, 90));
    figure_test::FillEveryField(original, 3);
    original.m_nGroup = kGroupText;
    original.m_nSubkind = 2;
    original.m_pDocument = &doc;
    CDrawObj* copy = original.Clone(&doc);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CDrawRect)));
    EXPECT_TRUE(copy->IsEqual(&original));
    EXPECT_EQ(copy->m_pDocument, &doc);
    EXPECT_EQ(doc.GetFigureList()->GetTail(), copy);
    // A formula label's display formula is rebuilt from its text.
    CString math;
    EXPECT_GT(copy->m_dispMath.GetMathXml(math), 0);
    CString before;
    original.m_dispMath.GetMathXml(before);
    EXPECT_EQ(math, before);
    // Without a document it stays out of any.
    std::unique_ptr<CDrawObj> loose(original.Clone(nullptr));
    EXPECT_EQ(doc.GetFigureList()->GetCount(), 1);
}

TEST(RectFigures, RotatePointsTurnsCounterClockwiseAboutTheBoxCentre) {
    auto o = MakeBox(kGroupPolygons, 6, 0, 0, 100, 100);
    struct Case {
        int degrees;
        CPoint from, to;
    };
    const Case cases[] = {{30, {100, 50}, {93, 25}},
                          {90, {100, 50}, {50, 0}},
                          {-90, {100, 50}, {50, 100}},
                          {180, {0, 0}, {100, 100}}};
    for (const Case& c : cases) {
        CPoint pts[2] = {c.from, CPoint(50, 50)};
        o->RotatePoints(pts, 2, c.degrees);
        EXPECT_EQ(pts[0], c.to) << c.degrees;
        EXPECT_EQ(pts[1], CPoint(50, 50));
    }
    auto small = MakeBox(kGroupPolygons, 6, 0, 0, 10, 10);
    CPoint pts[2] = {CPoint(6, 5), CPoint(5, 5)};
    small->RotatePoints(pts, 2, 90);
    EXPECT_EQ(pts[0], CPoint(5, 4));
    // One point or no turn: nothing.
    CPoint one(100, 50);
    o->RotatePoints(&one, 1, 90);
    EXPECT_EQ(one, CPoint(100, 50));
    CPoint two[2] = {CPoint(100, 50), CPoint(0, 0)};
    o->RotatePoints(two, 2, 0);
    EXPECT_EQ(two[0], CPoint(100, 50));
}

} // namespace
