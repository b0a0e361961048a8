// The free polygon: its vertices and their slots, its box as their bounding box, handles per
// vertex, moving, the even-odd hit test, its paint, its copy and the tool's silent setters.
#include "tests/figure_editor/objects/FigureTestUtil.h"
#include "tests/figure_editor/objects/drawing/DrawTestUtil.h"

#include <gtest/gtest.h>

using namespace draw_test;

namespace {

// Exercises the free polygon through vertices added one at a time, as this builder does: it starts
// from an empty box at the first point and lets AddPoint grow it. The tests then check what
// follows from the vertex list, namely the bounding box, handles, slots, moves, hits, paint and
// copies. Two of them attach a document with a counting view to see which calls report a change
// and which stay silent.
std::unique_ptr<CDrawPoly> Polygon(std::initializer_list<CPoint> pts) {
    // The list must hold at least one point, since its first element is read unconditionally.
    const CPoint first = *pts.begin();
    auto poly = std::make_unique<CDrawPoly>(CRect(first, first), first, first, first, first);
    poly->m_nGroup = kGroupPolygons;
    poly->m_nSubkind = 8;
    // The constructor's corners are not vertices, so the first point is added here too. AddPoint
    // skips a point equal to the last one, so neighbouring duplicates in the list would become one
    // vertex.
    for (const CPoint& p : pts) poly->AddPoint(p, nullptr);
    return poly;
}

TEST(FreePolygon, VerticesMakeTheBox) {
    auto poly = Polygon({{10, 10}, {50, 10}, {30, 40}});
    EXPECT_EQ(poly->m_position, CRect(10, 10, 50, 40));
    EXPECT_EQ(poly->m_ptTopRight, CPoint(50, 10));
    EXPECT_EQ(poly->m_ptBottomLeft, CPoint(10, 40));
    EXPECT_EQ(poly->m_nPoints, 3);
    EXPECT_EQ(poly->m_nAllocPoints, 10);
    EXPECT_EQ(poly->GetHandleCount(), 3);
    // Handles count from 1 and m_points from 0, so handle 3 is m_points[2].
    EXPECT_EQ(poly->GetHandle(3), CPoint(30, 40));
    // Dragging a vertex out grows the box; back in, it shrinks to the others.
    poly->MoveHandleTo(3, CPoint(30, 90), nullptr);
    EXPECT_EQ(poly->m_position, CRect(10, 10, 50, 90));
    // The bottom edge falls to 20 and not back to 40: the box is worked out from the present
    // vertices and keeps no earlier extent.
    poly->MoveHandleTo(3, CPoint(30, 20), nullptr);
    EXPECT_EQ(poly->m_position, CRect(10, 10, 50, 20));
}

TEST(FreePolygon, SlotsGrowByTen) {
    auto poly = Polygon({{0, 0}});
    // Ten points still fit the first ten slots; the 11th and the 21st each bring ten more.
    const int expected[] = {10, 10, 20, 30};
    const int counts[] = {1, 10, 11, 21};
    int n = 1;
    for (int i = 0; i < 4; ++i) {
        while (n < counts[i]) poly->AddPoint(CPoint(n, n * 2), nullptr), ++n;
        EXPECT_EQ(poly->m_nPoints, counts[i]);
        EXPECT_EQ(poly->m_nAllocPoints, expected[i]) << counts[i];
    }
    // The 21st point was added as (20, 2 x 20), and finding it here shows the numbering holds past
    // two enlargements.
    EXPECT_EQ(poly->GetHandle(21), CPoint(20, 40));
}

TEST(FreePolygon, RepeatedLastPointChangesNothing) {
    figure_test::CountingDoc d;
    auto poly = Polygon({{10, 10}, {50, 10}});
    poly->m_pDocument = &d.doc;
    d.view.m_pExpected = poly.get();
    // Clears the flag after the set-up, so that only the AddPoint calls below can raise it.
    d.doc.SetModifiedFlag(FALSE);
    poly->AddPoint(CPoint(50, 10), nullptr);
    EXPECT_EQ(poly->m_nPoints, 2);
    EXPECT_FALSE(d.doc.IsModified());
    EXPECT_EQ(d.view.m_nFigureHints, 0);
    // An equal point that is not the last one is appended.
    poly->AddPoint(CPoint(10, 10), nullptr);
    EXPECT_EQ(poly->m_nPoints, 3);
    EXPECT_TRUE(d.doc.IsModified());
    poly->m_pDocument = nullptr;
}

TEST(FreePolygon, MovingTranslatesEveryVertex) {
    auto poly = Polygon({{10, 10}, {50, 10}, {30, 40}});
    poly->Nudge(0, 0, 1, 1, nullptr);
    EXPECT_EQ(poly->m_points[0], CPoint(11, 11));
    EXPECT_EQ(poly->m_points[1], CPoint(51, 11));
    EXPECT_EQ(poly->m_points[2], CPoint(31, 41));
    EXPECT_EQ(poly->m_position, CRect(11, 11, 51, 41));
    // A larger box only moves them by its top-left corner's change.
    poly->MoveTo(CPoint(21, 11), CPoint(200, 11), CPoint(21, 300), CPoint(200, 300), nullptr);
    // The corner went from (11, 11) to (21, 11), so each vertex moves by (10, 0) and the third
    // goes from (31, 41) to (41, 41). The new width and height do not stretch the polygon.
    EXPECT_EQ(poly->m_points[0], CPoint(21, 11));
    EXPECT_EQ(poly->m_points[2], CPoint(41, 41));
}

TEST(FreePolygon, HitTestFollowsTheOutline) {
    auto poly = Polygon({{10, 10}, {50, 10}, {30, 40}});
    EXPECT_TRUE(poly->HitTest(CRect(30, 20, 31, 21), nullptr));
    // At y = 35 the triangle's left edge is near x = 27, so x = 12 is outside, though the box runs
    // from 10 to 50.
    EXPECT_FALSE(poly->HitTest(CRect(12, 35, 13, 36), nullptr)) << "inside the box, outside the triangle";
    // A self-crossing star's centre is counted twice: outside.
    auto star = Polygon({{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}});
    EXPECT_FALSE(star->HitTest(CRect(50, 45, 51, 46), nullptr));
    // Near the top tip, at y = 10, the star spans only about x = 47 to 53 and is covered once, so
    // it counts as inside.
    EXPECT_TRUE(star->HitTest(CRect(50, 10, 51, 11), nullptr));
    auto two = Polygon({{10, 10}, {50, 50}});
    // Two vertices enclose no area, so even a rectangle covering both is no hit.
    EXPECT_FALSE(two->HitTest(CRect(0, 0, 100, 100), nullptr));
}

TEST(FreePolygon, DrawsClosedWithItsPenBrushAndText) {
    auto poly = Polygon({{10, 10}, {50, 10}, {30, 40}});
    poly->m_logpen = LOGPEN{7, {3, 3}, RGB(0, 0, 0)}; // a patterned style: a thin solid line
    poly->m_bBrush = TRUE;
    poly->m_nPattern = HS_DIAGCROSS;
    poly->m_strText = "P";
    const std::vector<GdiRecord> recs = PaintRecords(*poly);
    // Fill and outline are one polygon record, followed by the text.
    ASSERT_EQ(recs.size(), 2u);
    // Three points are enough: the polygon call closes the shape itself, unlike the rectangle's
    // polyline, which repeats its first corner.
    EXPECT_EQ(Describe(recs[0]), "polygon 50,50 250,50 150,200");
    EXPECT_EQ(recs[0].pen.lopnStyle, (UINT)PS_SOLID);
    EXPECT_EQ(recs[0].pen.lopnWidth.x, 0);
    EXPECT_EQ(recs[0].brush.lbStyle, (UINT)BS_HATCHED);
    // A transparent background leaves the gaps between the hatch lines unpainted.
    EXPECT_EQ(recs[0].bkMode, TRANSPARENT);
    EXPECT_EQ(recs[1].kind, GdiRecordKind::Text);
    // Text is centred on the bounding box: the middle of 10 to 50 is 30, times five.
    EXPECT_EQ(recs[1].points[0].x, 150);
    poly->m_logpen = LOGPEN{PS_SOLID, {4, 4}, RGB(0, 0, 0)};
    // Same rule as for other figures: 5 x (4 - 1) = 15.
    EXPECT_EQ(PaintRecords(*poly)[0].pen.lopnWidth.x, 15);
}

TEST(FreePolygon, CloneKeepsTheWholeFigure) {
    auto poly = Polygon({{10, 10}, {50, 10}, {30, 40}});
    poly->m_strText = "P";
    poly->m_charFont.point = 140;
    poly->m_nHPos = 2;
    poly->m_logbrush.lbColor = RGB(1, 2, 3);
    poly->m_dDragAspect = 1.5;
    std::unique_ptr<CDrawObj> copy(poly->Clone(nullptr));
    ASSERT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CDrawPoly)));
    EXPECT_EQ(copy->m_strText, CString("P"));
    EXPECT_EQ(copy->m_charFont.point, 140);
    EXPECT_EQ(copy->m_nHPos, 2);
    EXPECT_EQ(copy->m_logbrush.lbColor, RGB(1, 2, 3));
    // The drag aspect is the one value here that must not be carried over; the copy starts at
    // zero.
    EXPECT_EQ(copy->m_dDragAspect, 0.0);
    ASSERT_EQ(copy->m_nPoints, 3);
    EXPECT_EQ(copy->m_nAllocPoints, 10);
    EXPECT_EQ(copy->m_points[2], CPoint(30, 40));
    // The copy needs its own vertex array, or moving a vertex in one figure would move it in the
    // other.
    EXPECT_NE(copy->m_points, poly->m_points);
}

TEST(FreePolygon, ToolSettersAreSilent) {
    figure_test::CountingDoc d;
    auto poly = Polygon({{10, 10}});
    // The setters must work without a document as well as with one, and must leave an attached one
    // unmodified and its view without hints.
    for (CGorvanDoc* doc : {(CGorvanDoc*)nullptr, &d.doc}) {
        poly->m_pDocument = doc;
        d.doc.SetModifiedFlag(FALSE);
        poly->SetLineStyle(2);
        poly->SetLineWidth(5);
        poly->SetLineColor(kNoColor);
        poly->SetBrushStyle(BS_HATCHED);
        poly->SetHatch(HS_CROSS);
        poly->SetFillColor(RGB(9, 9, 9));
        poly->SetPattern(3);
        EXPECT_FALSE(d.doc.IsModified());
        EXPECT_EQ(d.view.m_nFigureHints + d.view.m_nOtherHints, 0);
    }
    poly->m_pDocument = nullptr;
    EXPECT_EQ(poly->m_logpen.lopnStyle, 2u);
    EXPECT_EQ(poly->m_logpen.lopnWidth.x, 5);
    // The pen was switched off by passing kNoColor as the line colour.
    EXPECT_FALSE(poly->m_bPen);
    EXPECT_TRUE(poly->m_bBrush);
    EXPECT_EQ(poly->m_logbrush.lbHatch, (ULONG)HS_CROSS);
    EXPECT_EQ(poly->m_nPattern, 3);
    poly->SetLineStyle(1);
    // Choosing style 1 resets the width from 5 to 0, so a tool that wants a width has to set it
    // after the style.
    EXPECT_EQ(poly->m_logpen.lopnWidth.x, 0);
}

} // namespace
