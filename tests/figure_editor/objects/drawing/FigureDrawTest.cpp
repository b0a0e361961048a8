// The frame of a figure's paint: its pen and brush, the switches, the groups that draw
// nothing of their own, the text and formula label, the graph figure's order, the solids'
// default over-handle, and the device context left as it was found.
#include "tests/figure_editor/objects/FigureTestUtil.h"
#include "tests/figure_editor/objects/GraphFigurePaint.h"
#include "tests/figure_editor/objects/drawing/DrawTestUtil.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace draw_test;

namespace {

// Paints figures into a recording device and compares the recorded calls, so pens, brushes, text
// settings and drawing order are checked without looking at pixels; only the clipping test paints
// into an image. Figures come from MakeFigure, are changed field by field, and reach Draw through
// Paint, which returns lines of text, or PaintRecords, which returns the records. Recorded
// coordinates are five times the object units, so this shared box spans 50 to 550 across and 100
// to 450 down.
const CRect kBox(10, 20, 110, 90);

std::unique_ptr<CDrawObj> Rectangle(int style, int width) {
    auto fig = MakeFigure(22, kBox);
    fig->m_logpen.lopnStyle = (UINT)style;
    fig->m_logpen.lopnWidth = POINT{width, width};
    return fig;
}

TEST(FigureDraw, PenWidthFollowsStoredWidthAndStyle) {
    // A solid pen is drawn five units wide for each stored unit above the first: 6 gives 5 x (6 -
    // 1) = 25, while 0 and 1 both give 0. The dashed styles drop the width, so their 6 and 3 come
    // out as 0 too.
    struct Case {
        int style, width;
        UINT drawnStyle;
        LONG drawnWidth;
    } cases[] = {
        {PS_SOLID, 0, PS_SOLID, 0},  {PS_SOLID, 1, PS_SOLID, 0}, {PS_SOLID, 2, PS_SOLID, 5},
        {PS_SOLID, 6, PS_SOLID, 25}, {PS_DASH, 6, PS_DASH, 0},   {PS_DASHDOTDOT, 3, PS_DASHDOTDOT, 0},
    };
    for (const Case& c : cases) {
        auto fig = Rectangle(c.style, c.width);
        const std::vector<GdiRecord> recs = PaintRecords(*fig);
        // With the brush off and no text, the outline is the only record. The assertion also keeps
        // recs[0] from being read out of an empty vector.
        ASSERT_EQ(recs.size(), 1u) << c.style << "/" << c.width;
        EXPECT_EQ(recs[0].kind, GdiRecordKind::Polyline);
        EXPECT_EQ(recs[0].pen.lopnStyle, c.drawnStyle) << c.style << "/" << c.width;
        EXPECT_EQ(recs[0].pen.lopnWidth.x, c.drawnWidth) << c.style << "/" << c.width;
    }
    // A patterned style is a wave drawn with the thinnest solid pen.
    auto wave = MakeLine(CRect(0, 0, 100, 0), 5);
    // The stored width of 6 would be 25 on a solid pen; the style number 5 must override both
    // style and width.
    wave->m_logpen = LOGPEN{5, {6, 6}, RGB(0, 0, 0)};
    const std::vector<GdiRecord> recs = PaintRecords(*wave);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].pen.lopnStyle, (UINT)PS_SOLID);
    EXPECT_EQ(recs[0].pen.lopnWidth.x, 0);
}

TEST(FigureDraw, PenAndBrushSwitches) {
    // The first corner is repeated at the end because the outline is recorded as an open polyline
    // that has to close itself.
    const std::vector<CPoint> box = {{10, 20}, {110, 20}, {110, 90}, {10, 90}, {10, 20}};
    const std::string text = "text \"A\" at 300,294";
    struct Case {
        BOOL pen, brush;
        std::vector<std::string> expected;
    } cases[] = {
        {TRUE, TRUE, Join({Outline5(box, true), {text}})},
        {FALSE, TRUE, Join({Outline5(box, true, "null"), {text}})},
        {TRUE, FALSE, Join({Outline5(box, false), {text}})},
        // Nothing of the shape shows: its outline goes to the null pen.
        {FALSE, FALSE, Join({Outline5(box, false, "null"), {text}})},
    };
    for (const Case& c : cases) {
        auto fig = Rectangle(PS_SOLID, 1);
        fig->m_bPen = c.pen;
        fig->m_bBrush = c.brush;
        fig->m_strText = "A";
        // The text is expected in all four cases: the two switches govern the shape, not its text.
        EXPECT_EQ(Text(Paint(*fig)), Text(c.expected)) << c.pen << "/" << c.brush;
    }
}

TEST(FigureDraw, GroupsWithoutShapesDrawOnlyTextAndLabel) {
    // Real groups run from 1 to 11, so these are the nearest values on either side.
    for (int group : {0, 12}) {
        auto fig = MakeFigure(22, kBox);
        fig->m_nGroup = group;
        fig->m_strText = "A";
        EXPECT_EQ(Text(Paint(*fig)), Text({"text \"A\" at 300,294"})) << group;
    }
    // A kind's subkind out of range draws nothing of its own either.
    for (int code : {1, 8, 14, 21, 29, 64, 65}) {
        auto fig = MakeFigure(code, kBox);
        // The largest group, codes 42 to 56, has 15 subkinds, so 40 is out of range for each group
        // tried.
        fig->m_nSubkind = 40;
        EXPECT_TRUE(Paint(*fig).empty()) << code;
    }
}

TEST(FigureDraw, RestoresTheDeviceContext) {
    RecordingDevice rec;
    // The pen, font, alignment and colours put on the device differ from the figure's own, so a
    // setting that is not restored cannot match by chance.
    CPen pen(PS_DOT, 0, RGB(1, 2, 3));
    CBrush brush(RGB(4, 5, 6));
    CFont font;
    font.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Liberation Sans");
    rec.dc.SelectObject(&pen);
    rec.dc.SelectObject(&brush);
    rec.dc.SelectObject(&font);
    rec.dc.SetBkMode(OPAQUE);
    rec.dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    rec.dc.SetTextColor(RGB(0, 0, 200));

    // One figure with outline, hatched fill, text and formula makes a single Draw change the pen,
    // brush, font and text settings together.
    auto fig = MakeFigure(66, kBox);
    fig->m_bBrush = TRUE;
    fig->m_logbrush = LOGBRUSH{BS_HATCHED, RGB(200, 0, 0), HS_CROSS};
    fig->m_strText = "A";
    fig->m_charFont.rgb = RGB(0, 150, 0);
    fig->m_strMath = figure_test::kSampleMath;
    fig->m_dispMath.SetMathXml(fig->m_strMath);
    fig->Draw(&rec.dc, 1);

    // Handles are compared rather than object pointers, since the question is which GDI object is
    // selected, not which wrapper reports it.
    EXPECT_EQ(rec.dc.GetCurrentPen()->GetSafeHandle(), pen.GetSafeHandle());
    EXPECT_EQ(rec.dc.GetCurrentBrush()->GetSafeHandle(), brush.GetSafeHandle());
    EXPECT_EQ(rec.dc.GetCurrentFont()->GetSafeHandle(), font.GetSafeHandle());
    EXPECT_EQ(rec.dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(rec.dc.GetTextAlign(), (UINT)(TA_RIGHT | TA_BOTTOM));
    EXPECT_EQ(rec.dc.GetTextColor(), RGB(0, 0, 200));
    // The text itself went out transparent, in its own colour and alignment.
    bool sawText = false;
    // The records keep the settings in force at the time of each call, so they can be checked
    // after Draw has put the old ones back.
    for (const GdiRecord& r : rec.Records())
        if (r.kind == GdiRecordKind::Text && r.text == u"A") {
            sawText = true;
            EXPECT_EQ(r.bkMode, TRANSPARENT);
            EXPECT_EQ(r.textColor, RGB(0, 150, 0));
            EXPECT_EQ(r.textAlign, (UINT)(TA_CENTER | TA_BASELINE));
        }
    // Without this the loop would pass even if the text had never been drawn.
    EXPECT_TRUE(sawText);
}

TEST(FigureDraw, TextPlacementThreeByThree) {
    // Box (10, 20)-(110, 90): x at the left, the middle and the right; y at the top, the
    // baseline below the middle by half the 65-unit cell less its descent of 13, the bottom.
    const int xs[] = {50, 300, 550}, ys[] = {100, 294, 450};
    // The alignment flags move with the anchor point, so the text grows inward from the box's
    // edges. For the middle row the box centre is 5 x 55 = 275, and 275 + 32 - 13 = 294 is the
    // baseline.
    const UINT hs[] = {TA_LEFT, TA_CENTER, TA_RIGHT}, vs[] = {TA_TOP, TA_BASELINE, TA_BOTTOM};
    for (int h = 0; h <= 3; ++h)
        for (int v = 0; v <= 3; ++v) {
            auto fig = MakeFigure(65, kBox);
            fig->m_bPen = FALSE;
            fig->m_strText = "Ab";
            // A placement outside 0 to 2 is the middle.
            fig->m_nHPos = h == 3 ? 7 : h;
            // The fourth pass tries one value above the range, 7 across, and one below it, -1
            // down; both are expected at index 1.
            fig->m_nVPos = v == 3 ? -1 : v;
            const int eh = h == 3 ? 1 : h, ev = v == 3 ? 1 : v;
            const std::vector<GdiRecord> recs = PaintRecords(*fig);
            // The text comes after whatever the shape itself records, so it is looked for at the
            // end.
            ASSERT_EQ(recs.back().kind, GdiRecordKind::Text);
            const GdiRecord& t = recs.back();
            EXPECT_EQ(t.points[0].x, xs[eh]) << h << "," << v;
            EXPECT_EQ(t.points[0].y, ys[ev]) << h << "," << v;
            EXPECT_EQ(t.textAlign, hs[eh] | vs[ev]) << h << "," << v;
            // At 96 pixels to the inch 10 points are 13.3 pixels, rounded to 13, and 13 x 5 = 65.
            EXPECT_EQ(t.fontHeight, 65) << "size 0 is 10 points";
        }
    auto big = MakeFigure(65, kBox);
    big->m_strText = "A";
    big->m_charFont.point = 200;
    // Sizes are stored in tenths of a point. 200 is 20 points or 26.7 pixels, which is rounded to
    // 27 before the factor of five, giving 135 and not 133.
    EXPECT_EQ(PaintRecords(*big).back().fontHeight, MulDiv(200, 96, 720) * 5);
}

TEST(FigureDraw, TextIsClippedAtTheBox) {
    // Clipping changes pixels and not the arguments of the text call, so this test needs a real
    // image.
    graph_figure::FigureImage img(240, 80, 100);
    auto fig = MakeFigure(65, CRect(10, 10, 60, 40));
    fig->m_bPen = FALSE;
    fig->m_nHPos = 0;
    // Twenty wide letters at 24 points, starting from the left edge, are far wider than the
    // 50-unit box and must be cut off at its right side.
    fig->m_strText = "WWWWWWWWWWWWWWWWWWWW";
    fig->m_charFont.point = 240;
    fig->Draw(&img.dc, 1);
    const QImage& image = *GetDCImage(img.dc.GetSafeHdc());
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ++(x < 61 && y >= 10 && y < 41 ? inside : outside);
    // Both counts matter: an image left blank would also have no ink outside the box.
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

TEST(FigureDraw, FormulaLabelDrawsInItsBoxUnlessEmpty) {
    auto fig = MakeFigure(66, kBox);
    fig->m_strMath = figure_test::kSampleMath;
    fig->m_dispMath.SetMathXml(fig->m_strMath);
    const std::vector<GdiRecord> recs = PaintRecords(*fig);
    ASSERT_GE(recs.size(), 2u);
    EXPECT_EQ(recs[0].kind, GdiRecordKind::Polyline) << "the box first";
    int texts = 0;
    for (const GdiRecord& r : recs)
        if (r.kind == GdiRecordKind::Text) {
            ++texts;
            // The left limit is the box's left edge, 5 x 10; the right one is its right edge, 5 x
            // 110, plus one object unit.
            EXPECT_GE(r.points[0].x, 50);
            EXPECT_LE(r.points[0].x, 555);
        }
    EXPECT_GE(texts, 2) << "x over the kana";

    auto empty = MakeFigure(66, kBox);
    // The string itself is not empty, only the formula in it, so the label has to be judged by its
    // content.
    empty->m_strMath = "<math></math>";
    empty->m_dispMath.SetMathXml(empty->m_strMath);
    EXPECT_EQ(Paint(*empty).size(), 1u) << "only the box";
}

TEST(FigureDraw, GraphFigureDrawsPlaneFillsAxesCurvesAndFrame) {
    using namespace graph_figure;
    // Two equal figures are built, one for each painting path, so that neither paint can affect
    // the figure used by the other.
    auto build = [] {
        auto fig = MakeGraphFigure(CRect(10, 10, 210, 170));
        fig->m_logpen.lopnWidth = POINT{1, 1};
        SetGraph(*fig, 0, kGraphExplicit, "x^2-3");
        fig->m_graphItem[0].grpdisp = 0; // hidden, and the loop goes on
        SetGraph(*fig, 1, kGraphExplicit, "2sin(x)");
        // Item 2 is never set, and that gap ends the list; the hidden item 0 does not.
        SetGraph(*fig, 3, kGraphExplicit, "x"); // after an unused one: never drawn
        SetFill(*fig, 0, 0.5, 4, BS_SOLID, RGB(160, 200, 255));
        return fig;
    };
    auto fig = build(), reference = build();
    RecordingDevice a, b;
    fig->Draw(&a.dc, 1);
    PaintGraph(&b.dc, *reference);
    // PaintGraph serves as the reference for the whole sequence. Only the closing frame is spelled
    // out, on the next line, to fix it as the last thing drawn.
    EXPECT_EQ(Text(a.Lines()), Text(b.Lines()));
    EXPECT_EQ(a.Lines().back(), Poly5("polyline", {{10, 10}, {210, 10}, {210, 170}, {10, 170}, {10, 10}}));
}

TEST(FigureDraw, SolidSettlesItsSecondOverHandleAfterTwoPaints) {
    struct Case {
        int code, howto;
        CSize storedSize; // over-handle 2's reference size before the paints
        CSize len, src;   // where it settles
    } cases[] = {
        {34, 1, {0, 0}, {50, 56}, {100, 70}}, // triangular pyramid: half across, 4/5 down
        {36, 1, {0, 0}, {50, 56}, {100, 70}}, // cone
        {35, 1, {0, 0}, {20, 63}, {100, 70}}, // square pyramid: 1/5 across, 9/10 down
        {38, 1, {0, 0}, {20, 63}, {100, 70}}, // quad prism
        {40, 1, {40, 40}, {0, 0}, {0, 0}},    // cuboid: no default
        {34, 2, {40, 40}, {7, 7}, {40, 40}},  // the second method keeps a stored one
        {41, 1, {40, 40}, {7, 7}, {40, 40}},  // cube: none
    };
    for (const Case& c : cases) {
        auto fig = MakeFigure(c.code, kBox);
        fig->m_nHowto = c.howto;
        // A zero reference size stands for an over-handle not placed yet. Otherwise the length is
        // (7, 7), a value no default gives, so a kept one can be told from a computed one.
        fig->m_overLen[1] = c.storedSize == CSize(0, 0) ? CSize(0, 0) : CSize(7, 7);
        fig->m_overSrc[1] = c.storedSize;
        // Painting writes to the figure here and not only to the device; the values are compared
        // once the second paint is done.
        Paint(*fig);
        Paint(*fig);
        // The cuboid loses its stored (7, 7) over (40, 40) and ends at zero, while the cube and
        // the pyramid's second method keep theirs.
        EXPECT_EQ(fig->m_overLen[1], c.len) << c.code << "/" << c.howto;
        EXPECT_EQ(fig->m_overSrc[1], c.src) << c.code << "/" << c.howto;
    }
}

} // namespace
