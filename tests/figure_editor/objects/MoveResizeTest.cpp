// Moving and resizing by the box: MoveTo and its repaints, Nudge, the handle drags free, with a
// fixed aspect and with Shift, the minimum size of a formula label, and the crossing of the
// opposite side that passes a drag to another handle.
#include "tests/figure_editor/objects/EditTestUtil.h"

#include "figure_editor/app/GorvanGlobals.h"

using namespace edit_test;

namespace {

TEST(MoveTo, StoresOrderedCornersRepaintsTwiceAndMarksTheDocument) {
    EditDoc d;
    CDrawObj* o = d.Add(MakeBox(kGroupPolygons, 2, 0, 0, 100, 50));
    // The same corners: nothing at all.
    o->MoveTo(o->m_ptTopLeft, o->m_ptTopRight, o->m_ptBottomLeft, o->m_ptBottomRight, &d.view);
    EXPECT_EQ(d.view.m_nObject + d.view.m_nClient + d.doc.m_nModified + d.hints.m_nHints, 0);

    // Given in the wrong order: stored in order, the position following the upright box.
    o->MoveTo(CPoint(90, 10), CPoint(20, 10), CPoint(90, 70), CPoint(20, 70), &d.view);
    ExpectUpright(*o, CRect(20, 10, 90, 70));
    EXPECT_EQ(o->m_position, CRect(20, 10, 90, 70));
    EXPECT_EQ(d.view.m_nObject, 1);
    EXPECT_EQ(d.view.m_nClient, 1);
    EXPECT_EQ(d.hints.m_nHints, 0);
    EXPECT_EQ(d.doc.m_nModified, 1);

    // A sheared box keeps the last position; without a view every view is told, twice.
    d.Reset();
    o->MoveTo(CPoint(30, 10), CPoint(100, 10), CPoint(20, 70), CPoint(90, 70), nullptr);
    EXPECT_EQ(o->m_position, CRect(20, 10, 90, 70));
    EXPECT_EQ(o->m_ptTopLeft, CPoint(30, 10));
    EXPECT_EQ(d.hints.m_nHints, 2);
    // The figure view hears the same two hints, each repainting the figure.
    EXPECT_EQ(d.view.m_nObject, 2);
    EXPECT_EQ(d.view.m_nClient, 0);
    EXPECT_EQ(d.doc.m_nModified, 1);
}

TEST(Nudge, MovesEveryCornerByWholeUnits) {
    EditDoc d;
    CDrawObj* o = d.Add(MakeBox(kGroupPolygons, 2, 10, 10, 20, 30));
    o->Nudge(0, 0, 0, 0, &d.view);
    EXPECT_EQ(d.view.m_nObject + d.doc.m_nModified, 0);
    o->Nudge(1, 0, 0, 0, &d.view);
    ExpectUpright(*o, CRect(9, 10, 19, 30));
    o->Nudge(0, 1, 0, 0, &d.view);
    o->Nudge(0, 0, 3, 2, &d.view);
    ExpectUpright(*o, CRect(12, 11, 22, 31));
    // Each nudge: MoveTo's two requests and one more for the old place.
    EXPECT_EQ(d.view.m_nObject, 6);
    EXPECT_EQ(d.view.m_nClient, 3);
    EXPECT_EQ(d.doc.m_nModified, 6);
}

struct FreeDrag {
    int handle;
    CPoint to;
    CRect box; // the upright box afterwards
};

TEST(MoveHandleTo, FreeDragsOfTheEightHandles) {
    const FreeDrag cases[] = {
        {1, {-10, -5}, {-10, -5, 100, 50}},
        {2, {30, 20}, {0, 20, 100, 50}},
        {3, {120, 10}, {0, 10, 120, 50}},
        {4, {70, 99}, {0, 0, 70, 50}},
        {5, {60, 40}, {0, 0, 60, 40}},
        {6, {3, 80}, {0, 0, 100, 80}},
        {7, {20, 80}, {20, 0, 100, 80}},
        {8, {-30, 0}, {-30, 0, 100, 50}},
        // Past the opposite side the corners are put in order again.
        {4, {-20, 0}, {-20, 0, 0, 50}},
    };
    HeldKeys keys(false);
    for (const FreeDrag& c : cases) {
        EditDoc d;
        CDrawObj* o = d.Add(MakeBox(kGroupPolygons, 2, 0, 0, 100, 50));
        o->MoveHandleTo(c.handle, c.to, &d.view);
        ExpectUpright(*o, c.box);
        EXPECT_EQ(o->m_dAspect, 0.0);
        EXPECT_EQ(d.doc.m_nModified, 1) << c.handle;
    }
}

TEST(MoveHandleTo, SquareKindsTakeAFixedAspectAndKeepItWhileDragged) {
    struct Kind {
        int group, subkind;
        bool square;
    };
    const Kind kinds[] = {{kGroupCurves, 1, true},   {kGroupCurves, 2, false},  {kGroupCurves, 4, true},
                          {kGroupMarks, 5, true},    {kGroupPolygons, 1, true}, {kGroupPolygons, 2, false},
                          {kGroupPolygons, 7, true}, {kGroupTangents, 1, true}, {kGroupTangents, 2, false},
                          {kGroupTangents, 5, true}, {kGroupSolids, 7, false},  {kGroupSolids, 8, true},
                          {kGroupScience, 1, false}, {kGroupScience, 5, true},  {kGroupText, 1, false}};
    HeldKeys keys(false);
    for (const Kind& k : kinds) {
        auto o = MakeBox(k.group, k.subkind, 0, 0, 40, 40);
        o->MoveHandleTo(5, CPoint(80, 60), nullptr);
        EXPECT_EQ(o->m_dAspect, k.square ? 1.0 : 0.0) << k.group << "/" << k.subkind;
        EXPECT_EQ(Box(*o), k.square ? CRect(0, 0, 80, 80) : CRect(0, 0, 80, 60))
            << k.group << "/" << k.subkind;
    }

    // A 40 x 40 circle dragged by its top-right corner keeps its bottom-left one.
    EditDoc d;
    CDrawObj* circle = d.Add(MakeBox(kGroupCurves, 1, 0, 0, 40, 40));
    circle->MoveHandleTo(3, CPoint(100, -10), &d.view);
    ExpectUpright(*circle, CRect(0, -60, 100, 40));
    EXPECT_EQ(circle->m_dAspect, 1.0);
    EXPECT_EQ(circle->m_dDragAspect, 1.0);
    // Its side handles do nothing while the aspect is fixed, not even a repaint.
    d.Reset();
    for (int h : {2, 4, 6, 8}) circle->MoveHandleTo(h, CPoint(500, 500), &d.view);
    ExpectUpright(*circle, CRect(0, -60, 100, 40));
    EXPECT_EQ(d.doc.m_nModified + d.view.m_nObject, 0);
}

struct AspectDrag {
    int handle;
    CPoint to;
    CRect box;
};

TEST(MoveHandleTo, CornersWithAFixedAspectFollowTheSteeperAxis) {
    // A 2 : 1 box from (0, 0) to (100, 50).
    const AspectDrag cases[] = {
        {5, {300, 60}, {0, 0, 300, 150}},      // far right: follows x
        {5, {110, 200}, {0, 0, 400, 200}},     // far down: follows y
        {1, {-100, 40}, {-100, -50, 100, 50}}, // follows x, y from the opposite corner
        {1, {90, -50}, {-100, -50, 100, 50}},  // follows y
        {3, {300, 40}, {0, -100, 300, 50}},
        {7, {-20, 200}, {-300, 0, 100, 200}},
        // Not past the opposite corner on either axis: no change.
        {1, {150, 60}, {0, 0, 100, 50}},
        {5, {-10, -10}, {0, 0, 100, 50}},
    };
    HeldKeys keys(false);
    for (const AspectDrag& c : cases) {
        auto o = MakeBox(kGroupPolygons, 2, 0, 0, 100, 50);
        o->m_dAspect = 2.0;
        o->MoveHandleTo(c.handle, c.to, nullptr);
        EXPECT_EQ(Box(*o), c.box) << c.handle << " to " << c.to;
    }
}

TEST(MoveHandleTo, ShiftTakesTheBoxAspectForTheDragAndLetsGoAfter) {
    EditDoc d;
    CDrawObj* o = d.Add(MakeBox(kGroupPolygons, 2, 0, 0, 100, 50));
    HeldKeys keys(true);
    o->MoveHandleTo(5, CPoint(300, 60), &d.view);
    EXPECT_EQ(o->m_dDragAspect, 2.0);
    EXPECT_EQ(Box(*o), CRect(0, 0, 300, 150));
    // The aspect stays for the next step of the same drag, even though the box is 300 x 150 now.
    o->m_ptBottomRight.y = o->m_ptBottomLeft.y = 100;
    o->MoveHandleTo(5, CPoint(400, 10), &d.view);
    EXPECT_EQ(Box(*o), CRect(0, 0, 400, 200));
    EXPECT_EQ(o->m_dAspect, 0.0);
    // A step without Shift drags freely and clears it.
    HeldKeys::Set(false);
    o->MoveHandleTo(5, CPoint(50, 70), &d.view);
    EXPECT_EQ(o->m_dDragAspect, 0.0);
    EXPECT_EQ(Box(*o), CRect(0, 0, 50, 70));
}

TEST(MoveHandleTo, ShiftOnABoxWithoutWidthOrHeightDragsFreely) {
    HeldKeys keys(true);
    for (const CRect& flat : {CRect(0, 0, 0, 50), CRect(0, 0, 100, 1), CRect(0, 0, 0, 0)}) {
        auto o = MakeBox(kGroupPolygons, 2, flat.left, flat.top, flat.right, flat.bottom);
        o->MoveHandleTo(5, CPoint(60, 80), nullptr);
        EXPECT_EQ(o->m_dDragAspect, 0.0);
        EXPECT_EQ(Box(*o), CRect(0, 0, 60, 80)) << flat;
    }
    // A line follows its box's longer side; without an aspect it too runs free.
    auto line = MakeLine(0, 0, 0, 40);
    line->MoveHandleTo(5, CPoint(30, 90), nullptr);
    EXPECT_EQ(Box(*line), CRect(0, 0, 30, 90));
}

TEST(MoveHandleTo, LinesWithAnAspectFollowTheirLongerSide) {
    HeldKeys keys(false);
    auto tall = MakeLine(0, 0, 20, 40);
    tall->m_dAspect = 0.5;
    tall->MoveHandleTo(5, CPoint(100, 60), nullptr); // follows y although the pointer is far right
    EXPECT_EQ(Box(*tall), CRect(0, 0, 30, 60));
    auto wide = MakeLine(0, 0, 40, 20);
    wide->m_dAspect = 2.0;
    wide->MoveHandleTo(5, CPoint(60, 100), nullptr); // follows x
    EXPECT_EQ(Box(*wide), CRect(0, 0, 60, 30));
}

// A formula label whose laid-out formula is 80 x 40 object units.
std::unique_ptr<CDrawObj> FormulaLabel(int l, int t, int r, int b) {
    auto o = MakeBox(kGroupText, 2, l, t, r, b);
    o->m_dispMath.m_Layout.nWidth = 2117; // 0.01 mm
    o->m_dispMath.m_Layout.nHeight = 1058;
    return o;
}

TEST(MoveHandleTo, AFormulaLabelStopsAtItsFormulasSize) {
    HeldKeys keys(false);
    const FreeDrag cases[] = {
        {5, {20, 10}, {0, 0, 80, 40}},  {1, {90, 30}, {20, 10, 100, 50}}, {3, {10, 45}, {0, 10, 80, 50}},
        {7, {90, 5}, {20, 0, 100, 40}}, {2, {0, 30}, {0, 10, 100, 50}},   {6, {0, 20}, {0, 0, 100, 40}},
        {4, {60, 0}, {0, 0, 80, 50}},   {8, {70, 0}, {20, 0, 100, 50}},   {5, {200, 300}, {0, 0, 200, 300}},
    };
    for (const FreeDrag& c : cases) {
        CGorvanView view;
        auto o = FormulaLabel(0, 0, 100, 50);
        o->MoveHandleTo(c.handle, c.to, &view);
        EXPECT_EQ(Box(*o), c.box) << c.handle << " to " << c.to;
    }
}

TEST(MinSize, OnlyAFormulaLabelHasOneAndItFollowsTheZoomWithoutAWindow) {
    CSize size(7, 7);
    auto rect = MakeBox(kGroupPolygons, 2, 0, 0, 10, 10);
    EXPECT_FALSE(rect->GetMinSize(&size, nullptr));
    EXPECT_EQ(size, CSize(7, 7));
    EXPECT_TRUE(rect->CanMoveTo(CPoint(0, 0), CPoint(1, 0), CPoint(0, 1), CPoint(1, 1), nullptr));

    auto label = FormulaLabel(0, 0, 100, 50);
    CGorvanView view;
    ASSERT_TRUE(label->GetMinSize(&size, &view));
    EXPECT_EQ(size, CSize(80, 40));
    const int zoom = ZoomPer;
    ZoomPer = 200;
    ASSERT_TRUE(label->GetMinSize(&size, nullptr));
    EXPECT_EQ(size, CSize(160, 80));
    ZoomPer = zoom;

    // Corners in any order make the rectangle measured.
    EXPECT_TRUE(label->CanMoveTo(CPoint(80, 40), CPoint(0, 40), CPoint(80, 0), CPoint(0, 0), &view));
    EXPECT_FALSE(label->CanMoveTo(CPoint(0, 0), CPoint(79, 0), CPoint(0, 40), CPoint(79, 40), &view));
    EXPECT_FALSE(label->CanMoveTo(CPoint(0, 0), CPoint(80, 0), CPoint(0, 39), CPoint(80, 39), &view));
}

struct Crossing {
    int from, to;
    CRect box; // the upright box afterwards (given (0, 0)-(10, 20))
    bool applied;
};

TEST(ChangeHandle, TheFreeTablePutsTheCrossedSideOneUnitBeyond) {
    const Crossing cases[] = {
        {1, 3, {10, 0, 11, 20}, true}, {1, 5, {10, 20, 11, 21}, true}, {1, 7, {0, 20, 10, 21}, true},
        {2, 6, {0, 20, 10, 21}, true}, {3, 1, {-1, 0, 0, 20}, true},   {3, 5, {0, 20, 10, 21}, true},
        {3, 7, {-1, 20, 0, 21}, true}, {4, 8, {-1, 0, 0, 20}, true},   {5, 1, {-1, -1, 0, 0}, true},
        {5, 3, {0, -1, 10, 0}, true},  {5, 7, {-1, 0, 0, 20}, true},   {6, 2, {0, -1, 10, 0}, true},
        {7, 1, {0, -1, 10, 0}, true},  {7, 3, {10, -1, 11, 0}, true},  {7, 5, {10, 0, 11, 20}, true},
        {8, 4, {10, 0, 11, 20}, true}, {1, 2, {0, 0, 10, 20}, false},  {2, 4, {0, 0, 10, 20}, false},
    };
    HeldKeys keys(false);
    for (const Crossing& c : cases) {
        EditDoc d;
        CDrawObj* o = d.Add(MakeBox(kGroupPolygons, 2, 0, 0, 10, 20));
        CPoint tl = o->m_ptTopLeft, tr = o->m_ptTopRight, bl = o->m_ptBottomLeft, br = o->m_ptBottomRight;
        o->ChangeHandle(CPoint(50, 50), c.from, c.to, &tl, &tr, &bl, &br, &d.view);
        EXPECT_EQ(Box(*o), c.box) << c.from << " -> " << c.to;
        EXPECT_EQ(d.doc.m_nModified, c.applied ? 1 : 0) << c.from << " -> " << c.to;
    }
}

TEST(ChangeHandle, TheAspectTableMirrorsTheBox) {
    const Crossing cases[] = {
        {1, 3, {10, 0, 20, 20}, true},  {1, 5, {10, 20, 20, 40}, true}, {1, 7, {0, 20, 10, 40}, true},
        {3, 1, {-10, 0, 0, 20}, true},  {3, 5, {0, 20, 10, 40}, true},  {3, 7, {-10, 20, 0, 40}, true},
        {5, 1, {-10, -20, 0, 0}, true}, {5, 3, {0, -20, 10, 0}, true},  {5, 7, {-10, 0, 0, 20}, true},
        {7, 1, {0, -20, 10, 0}, true},  {7, 3, {10, -20, 20, 0}, true}, {7, 5, {10, 0, 20, 20}, true},
        {2, 6, {0, 0, 10, 20}, false},
    };
    HeldKeys keys(true);
    for (const Crossing& c : cases) {
        auto o = MakeBox(kGroupPolygons, 2, 0, 0, 10, 20);
        CPoint tl = o->m_ptTopLeft, tr = o->m_ptTopRight, bl = o->m_ptBottomLeft, br = o->m_ptBottomRight;
        o->ChangeHandle(CPoint(0, 0), c.from, c.to, &tl, &tr, &bl, &br, nullptr);
        EXPECT_EQ(Box(*o), c.box) << c.from << " -> " << c.to;
    }
    // A fixed aspect uses the same table without Shift.
    HeldKeys::Set(false);
    auto fixed = MakeBox(kGroupPolygons, 2, 0, 0, 10, 20);
    fixed->m_dAspect = 0.5;
    CPoint tl = fixed->m_ptTopLeft, tr = fixed->m_ptTopRight, bl = fixed->m_ptBottomLeft,
           br = fixed->m_ptBottomRight;
    fixed->ChangeHandle(CPoint(0, 0), 1, 3, &tl, &tr, &bl, &br, nullptr);
    EXPECT_EQ(Box(*fixed), CRect(10, 0, 20, 20));
    EXPECT_EQ(tr, CPoint(20, 0)); // the caller's copies are rearranged too
}

TEST(ChangeHandle, AThinBoxTakesThePointersCoordinateAcross) {
    HeldKeys keys(false);
    // No width: crossing from 1 to 3 puts the top at the pointer.
    auto o = MakeBox(kGroupPolygons, 2, 5, 0, 6, 20);
    CPoint tl = o->m_ptTopLeft, tr = o->m_ptTopRight, bl = o->m_ptBottomLeft, br = o->m_ptBottomRight;
    o->ChangeHandle(CPoint(30, 8), 1, 3, &tl, &tr, &bl, &br, nullptr);
    ExpectUpright(*o, CRect(6, 8, 7, 20));
    // No height: crossing from 7 to 1 puts the left side at the pointer.
    auto p = MakeBox(kGroupPolygons, 2, 0, 10, 40, 11);
    tl = p->m_ptTopLeft, tr = p->m_ptTopRight, bl = p->m_ptBottomLeft, br = p->m_ptBottomRight;
    p->ChangeHandle(CPoint(12, 0), 7, 1, &tl, &tr, &bl, &br, nullptr);
    ExpectUpright(*p, CRect(12, 9, 40, 10));
}

TEST(ChangeHandle, RenumbersALinesEndsAndRefusesABoxTooSmallForItsFormula) {
    HeldKeys keys(false);
    auto line = MakeLine(0, 0, 10, 20);
    CPoint tl = line->m_ptTopLeft, tr = line->m_ptTopRight, bl = line->m_ptBottomLeft,
           br = line->m_ptBottomRight;
    line->ChangeHandle(CPoint(20, 0), 1, 3, &tl, &tr, &bl, &br, nullptr);
    EXPECT_EQ(line->m_nStHandle, 3);
    EXPECT_EQ(line->m_nEdHandle, 7);
    line->ChangeHandle(CPoint(20, 0), 7, 5, &tl, &tr, &bl, &br, nullptr);
    EXPECT_EQ(line->m_nEdHandle, 5);
    EXPECT_EQ(line->m_nStHandle, 1);

    CGorvanView view;
    auto label = FormulaLabel(0, 0, 100, 50);
    tl = label->m_ptTopLeft, tr = label->m_ptTopRight, bl = label->m_ptBottomLeft,
    br = label->m_ptBottomRight;
    label->ChangeHandle(CPoint(200, 0), 1, 3, &tl, &tr, &bl, &br, &view);
    EXPECT_EQ(Box(*label), CRect(0, 0, 100, 50));
    EXPECT_EQ(tl, CPoint(100, 0)); // the rearranged copies are the caller's to drop
}

} // namespace
