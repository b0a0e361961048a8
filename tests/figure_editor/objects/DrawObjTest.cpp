// A new figure's defaults, the property setters and their repaints, the text font and the
// corner order.
#include "tests/figure_editor/objects/FigureTestUtil.h"

#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/objects/ScaleBy5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace figure_test;

// Pins down the figure record from construction to deletion: the defaults its constructors leave,
// the resets of its graph tables, what the setters store and announce, the font it builds and the
// order of its corners. The setter tests join a figure to a document whose view counts repaint
// hints, apart for the expected figure and for others. Further tests cover document ownership and
// paper zoom, the scaling by five, and the label window's formula text. ZoomPer is global state,
// so the test that changes it sets it back to 100.
TEST(DrawObj, TheBoxConstructorGivesEveryFieldItsDefault) {
    // The box comes in with left 50 beyond right 10 and top 40 below bottom 20, while the four
    // corner points are already upright. The position must be put in order as (10, 20)-(50, 40).
    CDrawRect r(CRect(50, 40, 10, 20), CPoint(10, 20), CPoint(50, 20), CPoint(10, 40), CPoint(50, 40));
    EXPECT_EQ(r.m_position, CRect(10, 20, 50, 40));
    EXPECT_EQ(r.m_ptBottomRight, CPoint(50, 40));
    EXPECT_EQ(r.m_nGroup, 0);
    EXPECT_EQ(r.m_nSubkind, 1);
    EXPECT_EQ(r.m_nHowto, 1);
    EXPECT_EQ(r.m_dAspect, 0.0);
    EXPECT_EQ(r.m_dDragAspect, 0.0);
    EXPECT_EQ(r.m_nStHandle + r.m_nEdHandle + r.m_nRotate, 0);
    EXPECT_TRUE(r.m_bPen);
    EXPECT_EQ(r.m_logpen.lopnStyle, 0u);
    EXPECT_EQ(r.m_logpen.lopnWidth.x, 2);
    EXPECT_EQ(r.m_logpen.lopnWidth.y, 2);
    EXPECT_EQ(r.m_logpen.lopnColor, 0u);
    EXPECT_TRUE(r.m_bBrush);
    EXPECT_EQ(r.m_logbrush.lbStyle, 0u);
    EXPECT_EQ(r.m_logbrush.lbColor, 0xFFFFFFu);
    EXPECT_EQ(r.m_logbrush.lbHatch, 0u);
    EXPECT_EQ(r.m_nPattern, -1);
    EXPECT_EQ(r.m_nMarkStyle + r.m_nStArrowStyle + r.m_nStArrowSize + r.m_nEdArrowStyle + r.m_nEdArrowSize,
              0);
    EXPECT_EQ(r.m_ptRound, CPoint(32, 32));
    for (int i = 0; i < kOverHandleCount; ++i) {
        EXPECT_EQ(r.m_overSrc[i], CSize(0, 0));
        EXPECT_EQ(r.m_overLen[i], CSize(0, 0));
    }
    for (int i = 0; i < kAngleMarkCount; ++i) EXPECT_EQ(r.m_nAngleType[i] + r.m_nAngleRadius[i], 0);
    EXPECT_EQ(r.m_nCorners, 0);
    EXPECT_EQ(r.m_nLatticeX, 5);
    EXPECT_EQ(r.m_nLatticeY, 3);
    EXPECT_EQ(r.m_nScaleMain, 1);
    EXPECT_EQ(r.m_nScaleLabel, 2);
    EXPECT_EQ(r.m_nScaleSub, 1);
    EXPECT_EQ(r.m_nScaleMin, -10);
    EXPECT_EQ(r.m_nScaleMax, 10);
    EXPECT_EQ(r.m_nScaleSpanMain, 5);
    EXPECT_EQ(r.m_nScaleSpanSub, 1);
    EXPECT_FALSE(r.m_bScaleTurn);
    for (BOOL arm : r.m_bArm) EXPECT_TRUE(arm);
    EXPECT_FALSE(r.m_bReverse);
    EXPECT_EQ(r.m_graphAxis.minx, -5);
    EXPECT_EQ(r.m_graphAxis.labely, 1);
    for (const GraphItem& g : r.m_graphItem) {
        EXPECT_EQ(g.mode, kGraphUnused);
        EXPECT_EQ(g.accuracy, 77);
        // Building the string with a length of 256 reads the whole buffer whatever it holds, so
        // all of it must be blanks rather than a short terminated string.
        EXPECT_EQ(std::string(g.formuladst2, 256), std::string(256, ' '));
    }
    for (const GraphPaint& p : r.m_graphPaint) EXPECT_EQ(p.grppaint, kGraphPaintEnd);
    EXPECT_TRUE(r.m_strText.IsEmpty());
    EXPECT_EQ(r.m_charFont.point, 0);
    EXPECT_EQ(r.m_charFont.face, CString(u"ＭＳ Ｐ明朝"));
    EXPECT_EQ(r.m_charFont.rgb, 0u);
    EXPECT_EQ(r.m_charFont.weight, 400);
    EXPECT_EQ(r.m_charFont.strikeout + r.m_charFont.underline + r.m_charFont.bold + r.m_charFont.italic, 0);
    EXPECT_EQ(r.m_nHPos, 1);
    EXPECT_EQ(r.m_nVPos, 1);
    EXPECT_TRUE(r.m_strMath.IsEmpty());
    // The display formula is reset to one empty row.
    EXPECT_EQ(r.m_dispMath.GetChildCount(), 2);
    // The two children are structure, not content, so a formula can have a child count above zero
    // and still be empty. The default constructor below does not build that row and leaves a count
    // of 0.
    EXPECT_TRUE(r.m_dispMath.IsEmpty());
    EXPECT_EQ(r.m_nSpringRadiusX, 2);
    EXPECT_EQ(r.m_nSpringRadiusY, 4);
    EXPECT_EQ(r.m_nSpringRoll, 10);
    EXPECT_EQ(r.m_nSpringHidden, 0);
    EXPECT_EQ(r.m_dSpringRatio, 50.0);
    EXPECT_EQ(r.m_dSpringPadding, 1.0);
    EXPECT_EQ(r.m_nPoints + r.m_nAllocPoints, 0);
    EXPECT_EQ(r.m_points, nullptr);
    EXPECT_FALSE(r.m_bDrawExtent);
    EXPECT_EQ(r.m_pDocument, nullptr);
    EXPECT_EQ(r.GetHandleCount(), 8);

    // The default constructor leaves the record for the archive, but for the spring.
    CDrawObj d;
    EXPECT_EQ(d.m_nGroup + d.m_nSubkind + d.m_nHowto, 0);
    EXPECT_EQ(d.m_dSpringRatio, 50.0);
    EXPECT_EQ(d.m_nSpringRoll, 10);
    EXPECT_EQ(d.m_points, nullptr);
    EXPECT_EQ(d.m_dispMath.GetChildCount(), 0);
    // The box constructor of a polygon differs from the rectangle's: m_ptRound is (0, 0) here and
    // (32, 32) there. It also starts without points, although it is given four corners.
    CDrawPoly p(CRect(0, 0, 5, 5), CPoint(0, 0), CPoint(5, 0), CPoint(0, 5), CPoint(5, 5));
    EXPECT_EQ(p.m_nPoints, 0);
    EXPECT_EQ(p.m_ptRound, CPoint(0, 0));
}

// Filled tables make a reset visible: an entry that is reset takes its unused or end mark, and the
// neighbour checked beside it keeps the filled value.
TEST(DrawObj, GraphResetsTakeOneEntryOrAll) {
    std::unique_ptr<CDrawObj> g = MakeFigure(64);
    FillEveryField(*g, 1);
    g->InitGraphItem(2);
    EXPECT_EQ(g->m_graphItem[2].mode, kGraphUnused);
    EXPECT_EQ(g->m_graphItem[1].mode, 1);
    g->InitGraphPaint(3);
    EXPECT_EQ(g->m_graphPaint[3].grppaint, kGraphPaintEnd);
    EXPECT_EQ(g->m_graphPaint[2].grppaint, 1);
    // Neither 10 nor 99 may act as a request to reset the whole table. Entry 0 still has its
    // filled mode 0 afterwards, and it takes InitGraphData to change it.
    g->InitGraphItem(10);
    g->InitGraphPaint(99);
    EXPECT_EQ(g->m_graphItem[0].mode, 0);
    g->InitGraphData();
    EXPECT_EQ(g->m_graphItem[0].mode, kGraphUnused);
    EXPECT_EQ(g->m_graphPaint[0].grppaint, kGraphPaintEnd);
    // The full reset covers the axis as well as the two tables, so maxx is back at 5, the
    // counterpart of the default minx of -5.
    EXPECT_EQ(g->m_graphAxis.maxx, 5);
}

// Runs a table of cases, each on a figure that belongs to a document and again on one that does
// not. The stored check is the same both times; the repaint and modified checks need the document.
TEST(DrawObj, SettersStoreThenRepaintAndMarkTheDocument) {
    struct Case {
        const char* name;
        std::function<void(CDrawObj&)> set;
        std::function<bool(const CDrawObj&)> stored;
        // False for the font row alone: the font setters mark the document as modified but send no
        // repaint hint.
        bool repaints;
    };
    const Case cases[] = {
        {"no fill colour", [](CDrawObj& o) { o.SetFillColor(kNoColor); },
         [](const CDrawObj& o) { return !o.m_bBrush && o.m_logbrush.lbColor == kNoColor; }, true},
        {"fill colour", [](CDrawObj& o) { o.m_bBrush = FALSE, o.SetFillColor(0x123456); },
         [](const CDrawObj& o) { return o.m_bBrush && o.m_logbrush.lbColor == 0x123456; }, true},
        {"no line colour", [](CDrawObj& o) { o.SetLineColor(0xF0F0F0); },
         [](const CDrawObj& o) { return !o.m_bPen && o.m_logpen.lopnColor == 0xF0F0F0; }, true},
        {"line colour", [](CDrawObj& o) { o.m_bPen = FALSE, o.SetLineColor(0xF0F0F1); },
         [](const CDrawObj& o) { return o.m_bPen && o.m_logpen.lopnColor == 0xF0F0F1; }, true},
        {"hatch", [](CDrawObj& o) { o.SetHatch(3); },
         [](const CDrawObj& o) { return o.m_logbrush.lbHatch == 3; }, true},
        {"brush style", [](CDrawObj& o) { o.SetBrushStyle(2); },
         [](const CDrawObj& o) { return o.m_logbrush.lbStyle == 2; }, true},
        {"pattern", [](CDrawObj& o) { o.SetPattern(4); }, [](const CDrawObj& o) { return o.m_nPattern == 4; },
         true},
        {"line width", [](CDrawObj& o) { o.SetLineWidth(6); },
         [](const CDrawObj& o) { return o.m_logpen.lopnWidth.x == 6 && o.m_logpen.lopnWidth.y == 6; }, true},
        {"solid style keeps widths", [](CDrawObj& o) { o.SetLineStyle(0); },
         [](const CDrawObj& o) { return o.m_logpen.lopnStyle == 0 && o.m_logpen.lopnWidth.x == 2; }, true},
        {"broken style zeroes widths", [](CDrawObj& o) { o.SetLineStyle(3); },
         [](const CDrawObj& o) {
             // Style 3 must clear both widths, which start at 2, while style 0 in the row above
             // keeps them. GDI draws its simple broken pens as broken only when they are no more
             // than one pixel wide.
             return o.m_logpen.lopnStyle == 3 && o.m_logpen.lopnWidth.x == 0 && o.m_logpen.lopnWidth.y == 0;
         },
         true},
        {"mark", [](CDrawObj& o) { o.SetMarkStyle(2); },
         [](const CDrawObj& o) { return o.m_nMarkStyle == 2; }, true},
        {"start arrow", [](CDrawObj& o) { o.SetStartArrowStyle(4), o.SetStartArrowSize(7); },
         [](const CDrawObj& o) { return o.m_nStArrowStyle == 4 && o.m_nStArrowSize == 7; }, true},
        {"end arrow", [](CDrawObj& o) { o.SetEndArrowStyle(5), o.SetEndArrowSize(8); },
         [](const CDrawObj& o) { return o.m_nEdArrowStyle == 5 && o.m_nEdArrowSize == 8; }, true},
        {"aspect", [](CDrawObj& o) { o.SetAspect(1.5); },
         [](const CDrawObj& o) { return o.m_dAspect == 1.5; }, true},
        {"rotation", [](CDrawObj& o) { o.SetRotate(30); },
         [](const CDrawObj& o) { return o.m_nRotate == 30; }, true},
        {"corners", [](CDrawObj& o) { o.SetCornerCount(7); },
         [](const CDrawObj& o) { return o.m_nCorners == 7; }, true},
        {"lattice", [](CDrawObj& o) { o.SetLatticeX(8), o.SetLatticeY(9); },
         [](const CDrawObj& o) { return o.m_nLatticeX == 8 && o.m_nLatticeY == 9; }, true},
        {"number line",
         [](CDrawObj& o) {
             // These values all differ from the box constructor's defaults, for example -3 against
             // -10 for the minimum and 4 against 10 for the maximum, so a setter that stored
             // nothing, or stored into a neighbour, would show.
             o.SetScaleMain(2), o.SetScaleLabel(1), o.SetScaleSub(0), o.SetScaleMin(-3), o.SetScaleMax(4);
             o.SetScaleSpanMain(2), o.SetScaleSpanSub(3), o.SetScaleTurn(1);
         },
         [](const CDrawObj& o) {
             return o.m_nScaleMain == 2 && o.m_nScaleLabel == 1 && o.m_nScaleSub == 0 &&
                    o.m_nScaleMin == -3 && o.m_nScaleMax == 4 && o.m_nScaleSpanMain == 2 &&
                    o.m_nScaleSpanSub == 3 && o.m_bScaleTurn == 1;
         },
         true},
        {"arm 9", [](CDrawObj& o) { o.SetSignArm(9, FALSE); }, [](const CDrawObj& o) { return !o.m_bArm[8]; },
         true},
        {"arm 10 only repaints", [](CDrawObj& o) { o.SetSignArm(10, FALSE), o.SetSignArm(0, FALSE); },
         [](const CDrawObj& o) {
             // Arms are numbered from 1, so arm 9 is m_bArm[8] in the row above. Numbers 10 and 0
             // fall outside, 0 being index -1, and must leave all the flags set, yet the row still
             // expects a repaint.
             for (BOOL a : o.m_bArm)
                 if (!a) return false;
             return true;
         },
         true},
        {"reverse", [](CDrawObj& o) { o.SetSignReverse(TRUE); },
         [](const CDrawObj& o) { return o.m_bReverse == TRUE; }, true},
        {"axis colour and width", [](CDrawObj& o) { o.SetGraphAxisColor(0xFF), o.SetGraphAxisWidth(4); },
         [](const CDrawObj& o) {
             const LOGPEN& p = o.m_graphAxis.logpen;
             // One width argument goes into both x and y of the axis pen, as it does for the
             // figure's own line width.
             return p.lopnColor == 0xFF && p.lopnWidth.x == 4 && p.lopnWidth.y == 4;
         },
         true},
        {"axis arrows",
         [](CDrawObj& o) {
             o.SetGraphStartArrowStyle(1), o.SetGraphStartArrowSize(2), o.SetGraphEndArrowStyle(3);
             o.SetGraphEndArrowSize(4);
         },
         [](const CDrawObj& o) {
             const GraphAxis& a = o.m_graphAxis;
             return a.arrowststyle == 1 && a.arrowstsize == 2 && a.arrowedstyle == 3 && a.arrowedsize == 4;
         },
         true},
        {"font",
         [](CDrawObj& o) {
             // Since these setters send no hint, a changed font shows only once something else
             // repaints the figure, such as a call to UpdateAllViews.
             o.SetFontPoint(120), o.SetFontFace("Times New Roman"), o.SetFontColor(0xFF00),
                 o.SetFontWeight(700);
             o.SetFontStrikeOut(1), o.SetFontUnderline(1), o.SetFontBold(1), o.SetFontItalic(1);
         },
         [](const CDrawObj& o) {
             const CCharFont& f = o.m_charFont;
             return f.point == 120 && f.face == "Times New Roman" && f.rgb == 0xFF00 && f.weight == 700 &&
                    f.strikeout && f.underline && f.bold && f.italic;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document and view for each case start the counters at zero, so the hints of one
        // row cannot satisfy the next.
        CountingDoc d;
        std::unique_ptr<CDrawObj> obj = MakeFigure(22);
        d.doc.Add(obj.get());
        // Add has set the figure's m_pDocument, which the setters need, but it has also put the
        // figure in the document's list. The unique_ptr owns the figure, so it must leave the list
        // or the document would delete it a second time.
        d.doc.GetFigureList()->RemoveAll();
        // Adding a figure marks the document as modified by itself. Clearing the flag here makes
        // the later check depend on the setter.
        d.doc.SetModifiedFlag(FALSE);
        // Hints are sorted by this pointer: those for this figure go to m_nFigureHints and the
        // rest to m_nOtherHints, which must stay at zero.
        d.view.m_pExpected = obj.get();
        c.set(*obj);
        EXPECT_TRUE(c.stored(*obj));
        EXPECT_TRUE(d.doc.IsModified());
        // Some rows call several setters and so send several hints, which is why the loop asks for
        // more than none. The exact count per setter is checked after the loop.
        if (c.repaints)
            EXPECT_GT(d.view.m_nFigureHints, 0);
        else
            EXPECT_EQ(d.view.m_nFigureHints, 0);
        EXPECT_EQ(d.view.m_nOtherHints, 0);

        // Outside a document the value is only stored.
        std::unique_ptr<CDrawObj> loose = MakeFigure(22);
        c.set(*loose);
        EXPECT_TRUE(c.stored(*loose));
    }

    // One refresh per setter.
    CountingDoc d;
    std::unique_ptr<CDrawObj> obj = MakeFigure(22);
    // Setting the pointer by hand gives the setters a document to notify without entering the
    // figure in its list, so there is no ownership to undo.
    obj->m_pDocument = &d.doc;
    d.view.m_pExpected = obj.get();
    // Arm 10 does not exist and stores nothing, but it still counts as one refresh. With SetRotate
    // that makes 2, and the direct UpdateAllViews call brings it to 3.
    obj->SetSignArm(10, TRUE);
    obj->SetRotate(5);
    EXPECT_EQ(d.view.m_nFigureHints, 2);
    obj->UpdateAllViews();
    EXPECT_EQ(d.view.m_nFigureHints, 3);
}

// Point sizes are in tenths of a point and heights in pixels at 96 to the inch: 105 gives 105 * 96
// / 720 = 14, and 100 gives 13.3, rounded to 13.
TEST(DrawObj, TheTextFontTakesItsHeightFromThePointSize) {
    struct {
        int point;
        int bold;
        // The stored weight does not reach the font. The bold flag alone decides: bold 1 with
        // weight 400 gives 700, and bold 0 with weight 700 gives 400.
        int weight;
        LONG height;
        LONG lfWeight;
    } cases[] = {
        {105, 0, 400, 14, 400}, {120, 0, 400, 16, 400}, {0, 0, 400, 13, 400},
        {100, 1, 400, 13, 700}, {100, 0, 700, 13, 400},
    };
    // The row with point 0 falls back to this default, and its expected height of 13 holds only
    // for 100. The assertion stops the test at the cause if the default changes.
    ASSERT_EQ(DefaultTextSize, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        std::unique_ptr<CDrawObj> t = MakeFigure(65);
        t->m_charFont.point = c.point;
        t->m_charFont.bold = c.bold;
        t->m_charFont.weight = c.weight;
        t->m_charFont.italic = 1;
        t->m_charFont.underline = 1;
        LOGFONTA lf;
        t->GetLogFont(&lf, nullptr);
        // The height is positive, which GDI takes as the height of the character cell; a negative
        // one would mean the height of the characters themselves.
        EXPECT_EQ(lf.lfHeight, c.height);
        EXPECT_EQ(lf.lfWeight, c.lfWeight);
        EXPECT_EQ(lf.lfItalic, 1);
        EXPECT_EQ(lf.lfUnderline, 1);
        EXPECT_EQ(lf.lfStrikeOut, 0);
        EXPECT_STREQ(lf.lfFaceName, CString(u"ＭＳ Ｐ明朝"));
    }
}

// The x values are ordered between left and right within the top pair and the bottom pair, the y
// values between top and bottom within the left pair and the right pair. In this first box only
// the x values 10 and 2 change places.
TEST(DrawObj, NormalizeCornersOrdersEachPairOfCoordinates) {
    CDrawObj o;
    o.m_ptTopLeft = CPoint(10, 5);
    o.m_ptTopRight = CPoint(2, 5);
    o.m_ptBottomLeft = CPoint(10, 20);
    o.m_ptBottomRight = CPoint(2, 20);
    o.NormalizeCorners();
    EXPECT_EQ(o.m_ptTopLeft, CPoint(2, 5));
    EXPECT_EQ(o.m_ptTopRight, CPoint(10, 5));
    EXPECT_EQ(o.m_ptBottomLeft, CPoint(2, 20));
    EXPECT_EQ(o.m_ptBottomRight, CPoint(10, 20));
    // Coordinates move, not points: a skewed box keeps its skew.
    o.m_ptTopLeft = CPoint(4, 30);
    o.m_ptTopRight = CPoint(9, 1);
    o.m_ptBottomLeft = CPoint(0, 10);
    o.m_ptBottomRight = CPoint(7, 40);
    o.NormalizeCorners();
    // On the left side 30 lies below 10, so those two y values are exchanged and the points keep
    // their x of 4 and 0. On the right side 1 and 40 are already in order, as are both pairs of x
    // values.
    EXPECT_EQ(o.m_ptTopLeft, CPoint(4, 10));
    EXPECT_EQ(o.m_ptTopRight, CPoint(9, 1));
    EXPECT_EQ(o.m_ptBottomLeft, CPoint(0, 30));
    EXPECT_EQ(o.m_ptBottomRight, CPoint(7, 40));
}

TEST(DrawObj, DocumentsOwnTheirFiguresAndZoomThePaper) {
    CGorvanDoc doc;
    doc.SetPaperSize(500, 401);
    // Add hands the figure over to the document, so the test never deletes it and must not use the
    // pointer after DeleteContents.
    CDrawObj* a = new CDrawRect;
    doc.Add(a);
    EXPECT_EQ(a->m_pDocument, &doc);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.nAngle, 90);
    EXPECT_EQ(doc.GetZoomedSize(), CSize(500, 401));
    // The zoom is a percentage and halves round up: 401 * 150 / 100 = 601.5 becomes 602, while 500
    // becomes exactly 750.
    ZoomPer = 150;
    EXPECT_EQ(doc.GetZoomedSize(), CSize(750, 602));
    // ZoomPer outlives this test, so a value left at 150 would change the sizes seen by tests that
    // run later in the same process.
    ZoomPer = 100;
    doc.DeleteContents();
    EXPECT_TRUE(doc.GetFigureList()->IsEmpty());
}

// These helpers change their argument and also return the result, so a value passed twice would be
// scaled by 25. The checks look at the return value in some calls and at the variable in others.
TEST(ScaleBy5, ObjectUnitsBecomeDrawingUnitsInPlace) {
    CPoint p(3, -4);
    EXPECT_EQ(ScalePointBy5(p), CPoint(15, -20));
    CSize s(2, 7);
    ScalePointBy5(s);
    EXPECT_EQ(s, CSize(10, 35));
    CPoint pts[] = {{1, 2}, {3, 4}};
    ScalePointsBy5(pts, 2);
    EXPECT_EQ(pts[1], CPoint(15, 20));
    CRect r(1, 2, 3, 4);
    EXPECT_EQ(ScaleRectBy5(r), CRect(5, 10, 15, 20));
    int n = -9;
    EXPECT_EQ(ScaleIntBy5(n), -45);
    EXPECT_EQ(n, -45);
    double d = 1.25;
    // Both 1.25 and 6.25 are exact in binary, so comparing the doubles for equality is sound here.
    EXPECT_EQ(ScaleDoubleBy5(d), 6.25);
    // Five times 1073741824 is 5368709120, more than an int can hold. The result must stop at the
    // largest int instead of wrapping round to a wrong or negative coordinate.
    int huge = 1 << 30;
    EXPECT_EQ(ScaleIntBy5(huge), 0x7FFFFFFF);
}

// Follows a formula from the label window to the figure: the control writes its root as XML, the
// figure's display formula reads that text, and writing it again must give the same text. The
// returned length must agree with the string.
TEST(DrawObj, TheLabelWindowGivesItsFormulaAsText) {
    std::unique_ptr<CDrawObj> label = MakeFigure(66);
    CFormulaLabelCtrl& ctrl = label->m_mathCtrl;
    ctrl.m_root.SetMathXml(kSampleMath);
    CString xml;
    const int length = ctrl.GetMathXml(xml);
    EXPECT_GT(length, 0);
    EXPECT_EQ(length, xml.GetLength());
    label->m_dispMath.SetMathXml(xml);
    CString shown;
    label->m_dispMath.GetMathXml(shown);
    EXPECT_EQ(shown, xml);

    // Measuring happens in pixels from the window's own origin.
    CDC dc;
    // The CDC holds this handle only for a while. It is detached at the end and deleted once, by
    // hand.
    dc.Attach(::CreateCompatibleDC(nullptr));
    dc.SetMapMode(MM_ANISOTROPIC);
    // A new device context already has MM_TEXT and an origin of (0, 0). Moving both away first
    // makes the checks below prove that PrepareDC resets them.
    dc.SetWindowOrg(40, 30);
    ctrl.PrepareDC(&dc);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    POINT origin;
    ::GetWindowOrgEx(dc.m_hDC, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    ::DeleteDC(dc.Detach());
}
