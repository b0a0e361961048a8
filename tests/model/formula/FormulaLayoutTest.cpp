/*
 * Checks the sizes, origins and drawn lines of formula layouts against numbers worked out from the
 * fixed metrics. Each test builds rows with AddRow or CloseRow and calls Lay to measure them;
 * Place then turns the measures into absolute rectangles, and Paint records the strokes. Place
 * must follow Lay, and it takes the ascent and axis of the surrounding text line, so 297 and 185
 * stand for a line of full-size characters. Most expected values are written as sums, so that each
 * part of a size can be recognised.
 */
#include "tests/model/formula/FormulaFixture.h"

#include "model/core/Switches.h"

#include <memory>

// Full size: -371 gives 371 wide and tall, ascent 297, axis 185, average width 185.
// Script size: -212 gives 212, ascent 170, axis 106, average width 106.
using FormulaLayout = FormulaTest;

namespace {

int LineCount(CEditMathContainer* p) {
    return p->RowCount();
}
// Rows exist only after Lay, and k must be below LineCount; the pointer is dereferenced without a
// check.
const EDIT_LINE_INFO& Line(CEditMathContainer* p, int k) {
    return *p->Row(k);
}
CEditNode* Child(CEditMathContainer* p, int i) {
    return p->GetEditChild(i);
}
POINT TopLeft(CEditNode* p) {
    return POINT{p->m_Layout.rcNode.left, p->m_Layout.rcNode.top};
}

} // namespace

TEST_F(FormulaLayout, RowsAreMeasuredAndEmptyRowsTakeTheAverageWidth) {
    std::unique_ptr<CEditMath> pMath(new CEditMath);
    AddRow(pMath.get(), u"ab");
    CloseRow(pMath.get());
    Lay(pMath.get());
    ASSERT_EQ(LineCount(pMath.get()), 2);
    EXPECT_EQ(Line(pMath.get(), 0).info.nWidth, 742);
    EXPECT_EQ(Line(pMath.get(), 0).info.nHeight, 371);
    EXPECT_EQ(Line(pMath.get(), 0).info.nAscent, 297);
    // Two letters and the closing break: the break belongs to its row even though it adds no width
    // there.
    EXPECT_EQ(Line(pMath.get(), 0).nCount, 3);
    EXPECT_EQ(Child(pMath.get(), 2)->m_Layout.nWidth, 0);
    // The second line is an empty row: its break is as wide as its font's average character.
    EXPECT_EQ(Line(pMath.get(), 1).info.nWidth, 185);
    EXPECT_EQ(Line(pMath.get(), 1).info.nHeight, 371);
    // The rows stack, so the heights add up to 742 and the width is that of the wider row. Ascent
    // and axis are those of the first row.
    EXPECT_MEASURES(pMath.get(), 742, 742, 297, 185);
}

// A narrow column wraps neither the formula nor the rows of its layouts.
TEST_F(FormulaLayout, RowsNeverWrapByWidth) {
    std::unique_ptr<CEditMath> pMath(new CEditMath);
    CEditFrac* pFrac = MakeLayout<CEditFrac>();
    AddRow(pFrac, u"abcdef");
    AddRow(pFrac, u"g");
    pMath->AppendChild(pFrac);
    AddRow(pMath.get(), u"xyz");
    // The numerator alone needs 2226 units, far more than the 500 offered, yet both the outer row
    // and the fraction's rows stay whole.
    Lay(pMath.get(), 500);
    EXPECT_EQ(LineCount(pMath.get()), 1);
    ASSERT_EQ(LineCount(pFrac), 2);
    EXPECT_EQ(Line(pFrac, 0).info.nWidth, 6 * 371);
    // Child indexes run on across rows: six letters and one break come before the denominator.
    EXPECT_EQ(Line(pFrac, 1).nFirst, 7);

    std::unique_ptr<CEditSqrt> pSqrt(MakeLayout<CEditSqrt>());
    AddRow(pSqrt.get(), u"abcd");
    // Less than a single character's width of 371, so any wrapping by width would show.
    Lay(pSqrt.get(), 100);
    EXPECT_EQ(LineCount(pSqrt.get()), 1);
}

TEST_F(FormulaLayout, LargeOperatorsTakeTheSizeOfWhatFollows) {
    std::unique_ptr<CEditMath> pMath(new CEditMath);
    CEditSigma* pSigma = new CEditSigma;
    CEditIntegral* pInt = new CEditIntegral;
    CEditSigma* pLast = new CEditSigma;
    pLast->m_Layout.lf.lfHeight = -300;
    pMath->AppendChild(pSigma);
    CEditMathChar* pX = new CEditMathChar((int)u'x');
    pX->m_Layout.lf.lfHeight = -500;
    pMath->AppendChild(pX);
    pMath->AppendChild(pInt);
    CEditMathChar* pY = new CEditMathChar((int)u'y');
    pY->m_Layout.lf.lfHeight = -400;
    pMath->AppendChild(pY);
    // Neither operator takes this size, because each has a character directly after it.
    CloseRow(pMath.get(), -250);
    Lay(pMath.get());
    // Σ: measured at twice -500, upright, in the Mincho face; ascent 0, centred on the axis.
    EXPECT_EQ(pSigma->m_Layout.lf.lfHeight, -500);
    EXPECT_EQ(pSigma->m_Layout.lf.lfItalic, 0);
    // SetMinchoFace is applied to a copy, so the expected face name comes from the same function
    // and is not spelled out here.
    LOGFONTA mincho = pSigma->m_Layout.lf;
    SetMinchoFace(&mincho);
    EXPECT_STREQ(pSigma->m_Layout.lf.lfFaceName, mincho.lfFaceName);
    // With the numbers in place, 2 * 250 / 3 = 166, so the sign is 834 wide and 1000 tall.
    const int cut = (2 * ((1000 - 500) / 2)) / 3;
    EXPECT_EQ(pSigma->m_nWidthCut, cut);
    EXPECT_MEASURES(pSigma, 1000 - cut, 1000, 0, 500);
    // ∫ keeps its character and measures the gaiji glyph at twice -400.
    EXPECT_EQ(pInt->m_Layout.lf.lfHeight, -400);
    EXPECT_EQ(pInt->GetText().GetAt(0), u'∫');
    // Unlike the sum sign, the integral loses no width: 2 * 400 is kept in full, and its axis lies
    // at half of that.
    EXPECT_MEASURES(pInt, 800, 800, 0, 400);
    // Followed only by the closing break, a sum takes the break's size.
    std::unique_ptr<CEditMath> pOther(new CEditMath);
    pOther->AppendChild(pLast);
    Lay(pOther.get());
    EXPECT_EQ(pLast->m_Layout.lf.lfHeight, -300);

    Place(pMath.get(), 0, 0, 800, 500);
    // The sign is 1000 tall with its axis in the middle, so its top lies 500 above the row's axis
    // line.
    EXPECT_EQ(pSigma->m_Layout.rcNode.top,
              pMath->m_Layout.rcNode.top + Line(pMath.get(), 0).info.nAxis - 500);
}

TEST_F(FormulaLayout, OperatorsGetAMillimetreOfRoomAndDrawCentred) {
    std::unique_ptr<CEditMath> pMath(new CEditMath);
    AddRow(pMath.get(), u"a+b＋");
    Lay(pMath.get());
    Place(pMath.get(), 0, 0, 297, 185);
    // 371 plus 100 units, which is one millimetre at 2540 units per inch. The full-width plus,
    // child 3, gets no such room.
    EXPECT_EQ(Child(pMath.get(), 1)->m_Layout.nWidth, 471);
    EXPECT_EQ(Child(pMath.get(), 3)->m_Layout.nWidth, 371);
    Paint(pMath.get());
    auto texts = RecordsOf(GdiRecordKind::Text);
    ASSERT_EQ(texts.size(), 4u);
    // Half of the extra 100 goes before the sign, so it starts at 421. The next letter starts
    // after the whole widened box, at 842, and all share the baseline at 297.
    EXPECT_EQ(texts[1].points[0], (POINT{371 + 50, 297}));
    EXPECT_EQ(texts[2].points[0], (POINT{371 + 471, 297}));
}

TEST_F(FormulaLayout, FormulaSitsOnTheTextBaseline) {
    std::unique_ptr<CEditMath> pMath(new CEditMath);
    CEditFrac* pFrac = MakeLayout<CEditFrac>();
    AddRow(pFrac, u"a");
    AddRow(pFrac, u"bc");
    pMath->AppendChild(pFrac);
    AddRow(pMath.get(), u"x");
    Lay(pMath.get());
    // The fraction's ascent 501 sits above the row's axis line, the letter on the baseline.
    const EDIT_LINE_INFO& row = Line(pMath.get(), 0);
    // The fraction has axis 389 and ascent 501, the letter 185 and 297. Lining up the axes lowers
    // the letter by 204, and 297 + 204 = 501, so the letter's baseline meets the bottom of the
    // fraction's ascent.
    EXPECT_EQ(row.info.nAxis, 389);
    EXPECT_EQ(row.info.nAscent, 501);
    // The line's axis of 400 deliberately disagrees with its ascent: aligning by axis would put
    // the top at 2011, aligning by baseline puts it at 2099.
    Place(pMath.get(), 1000, 2000, 600, 400);
    EXPECT_EQ(pMath->m_Layout.rcNode.top, 2000 + 600 - 501);
    EXPECT_EQ(Child(pMath.get(), 1)->m_Layout.rcRef.top, 2000 + 600);
}

TEST_F(FormulaLayout, StackedFraction) {
    std::unique_ptr<CEditFrac> p(MakeLayout<CEditFrac>());
    AddRow(p.get(), u"a");
    AddRow(p.get(), u"bc");
    Lay(p.get());
    // The width is the wider row plus 371, the height both rows plus a gap of 53. In the ascent,
    // 112 is a character's ascent less its axis, 297 - 185.
    EXPECT_MEASURES(p.get(), 742 + 371, 742 + 53, 371 + 112 + 18, 371 + 18);
    Place(p.get(), 1000, 2000, 297, 185);
    // The top is 2000 + 297 - 501 = 1796; the axes give the same, 2000 + 185 - 389.
    EXPECT_EQ(p->m_Layout.rcNode, Rc(1000, 1796, 2113, 2591));
    EXPECT_EQ(TopLeft(Child(p.get(), 0)), (POINT{1371, 1796}));
    // Each row is centred in the width of 1113: (1113 - 742) / 2 = 185 for the denominator, and
    // 371 for the numerator.
    EXPECT_EQ(TopLeft(Child(p.get(), 2)), (POINT{1185, 1796 + 53 + 371}));
    Paint(p.get());
    auto rules = RecordsOf(GdiRecordKind::Polyline);
    ASSERT_EQ(rules.size(), 1u);
    // The rule spans the full width and lies on the text line's axis, 2000 + 185.
    EXPECT_EQ(rules[0].points, (std::vector<POINT>{{1000, 2185}, {2113, 2185}}));
    EXPECT_EQ(rules[0].pen.lopnWidth.x, 17);

    // A smaller first character makes the extra width half its height.
    std::unique_ptr<CEditFrac> q(MakeLayout<CEditFrac>(-200));
    AddRow(q.get(), u"a", -200);
    AddRow(q.get(), u"b", -200);
    Lay(q.get());
    EXPECT_EQ(q->m_Layout.nWidth, 200 + 100);
}

TEST_F(FormulaLayout, BevelledFraction) {
    std::unique_ptr<CEditFrac> p(MakeLayout<CEditFrac>());
    // Must be set before Lay, since the two forms are measured differently.
    p->m_bBevelled = 1;
    AddRow(p.get(), u"a");
    AddRow(p.get(), u"bc");
    Lay(p.get());
    EXPECT_MEASURES(p.get(), 371 + 742, 742, 371 + 112, 371);
    Place(p.get(), 0, 0, 297, 185);
    // The denominator continues after the numerator, one row lower.
    EXPECT_EQ(TopLeft(Child(p.get(), 2)), (POINT{371, -186 + 371}));
    // The stroke slants down across the boundary between the rows at x = 371, reaching 371 to
    // either side and covering the full height of 742.
    EXPECT_EQ(p->m_ptRuleStart, (POINT{371 + 371, -186}));
    EXPECT_EQ(p->m_ptRuleEnd, (POINT{371 - 371, -186 + 742}));
}

TEST_F(FormulaLayout, SquareRootAndItsRadical) {
    std::unique_ptr<CEditSqrt> p(MakeLayout<CEditSqrt>());
    AddRow(p.get(), u"x");
    Lay(p.get());
    // The first 212 of the width belongs to the sign, and the content starts after it. The last 18
    // in height, ascent and axis is room above the bar.
    EXPECT_MEASURES(p.get(), 212 + 371, 424 + 18, 350 + 18, 238 + 18);
    Place(p.get(), 0, 0, 297, 185);
    EXPECT_EQ(p->m_Layout.rcNode.top, -71);
    EXPECT_EQ(Child(p.get(), 0)->m_Layout.rcNode.left, 212);
    // The points run from the tick at the left through the lowest point, 353 = -71 + 424, up to
    // the bar, which lies 18 below the top and ends at the right edge, 583.
    const POINT expected[5] = {{0, 271}, {53, 217}, {106, 353}, {212, -53}, {583, -53}};
    for (int i = 0; i < 5; i++) EXPECT_EQ(p->m_ptRadical[i], expected[i]) << i;
    Paint(p.get());
    auto lines = RecordsOf(GdiRecordKind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points.size(), 5u);
    EXPECT_EQ(lines[0].points[4], (POINT{583, -53}));
}

TEST_F(FormulaLayout, RootWithItsIndex) {
    std::unique_ptr<CEditRoot> p(MakeLayout<CEditRoot>());
    AddRow(p.get(), u"3", -212);
    AddRow(p.get(), u"x");
    Lay(p.get());
    // The index reaches 71 left of the tick: the root grows by it.
    EXPECT_MEASURES(p.get(), 371 + 212 + 71, 442, 368, 256);
    Place(p.get(), 0, 0, 297, 185);
    EXPECT_EQ(TopLeft(Child(p.get(), 0)), (POINT{0, -71}));
    EXPECT_EQ(Child(p.get(), 2)->m_Layout.rcNode.left, 212 + 71);
    EXPECT_EQ(p->m_ptRadical[0].x, 71);
    EXPECT_EQ(p->m_ptRadical[3], (POINT{71 + 212, -53 + 18}));

    // A tall index lifts the top by its excess over two thirds of the sign.
    std::unique_ptr<CEditRoot> q(MakeLayout<CEditRoot>());
    AddRow(q.get(), u"n", -500);
    AddRow(q.get(), u"x");
    Lay(q.get());
    // 500 + 141 - 424 = 217. Height and ascent grow by the same amount, so the part below the
    // baseline is unchanged.
    const int v = 500 + 424 / 3 - 424;
    EXPECT_EQ(q->m_Layout.nHeight, 442 + v);
    EXPECT_EQ(q->m_Layout.nAscent, 368 + v);
}

TEST_F(FormulaLayout, ScriptRowOrigins) {
    // One layout class per entry. Heights are listed in the order the rows are appended, which
    // puts scripts standing before the base first. The raw pointer is owned by the loop that runs
    // the cases.
    struct Case {
        const char* name;
        CEditMathContainer* p;
        std::vector<LONG> heights; // row font heights
        int w, h, a, c;            // measures
        std::vector<POINT> origins;
    };
    const int F = -371, S = -212;
    // Placed at (0, 0) on a line of ascent 297 and axis 185.
    Case cases[] = {
        {"Sub", new CEditSub, {F, S}, 583, 371, 297, 185, {{0, 0}, {371, 159}}},
        {"Super", new CEditSuper, {F, S}, 583, 392, 318, 206, {{0, 0}, {371, -21}}},
        {"Subsup", new CEditSubsup, {F, S, S}, 583, 392, 318, 206, {{0, 0}, {371, -21}, {371, 159}}},
        {"Presub", new CEditPresub, {S, F}, 583, 371, 297, 185, {{0, 159}, {212, 0}}},
        {"Presuper", new CEditPresuper, {S, F}, 583, 392, 318, 206, {{0, -21}, {212, 0}}},
        {"PresubPresup",
         new CEditPresubPresup,
         {S, S, F},
         583,
         392,
         318,
         206,
         {{0, -21}, {0, 159}, {212, 0}}},
        {"PresubSub", new CEditPresubSub, {S, F, S}, 795, 371, 297, 185, {{0, 159}, {212, 0}, {583, 159}}},
        {"Multi",
         new CEditMulti,
         {S, S, F, S, S},
         795,
         381,
         307,
         195,
         {{0, -10}, {0, 159}, {212, 0}, {583, -10}, {583, 159}}},
    };
    // A lowered script ends flush with the base: 371 - 212 = 159. A raised one adds its rise to
    // height, ascent and axis alike, as in 371 + 21, 297 + 21 and 185 + 21, which keeps the base
    // at y = 0. Scripts on the same side share a column, so Subsup is no wider than Sub, while
    // scripts on both sides give 212 + 371 + 212 = 795.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CEditMathContainer> owner(c.p);
        for (LONG h : c.heights) AddRow(c.p, u"x", h);
        Lay(c.p);
        EXPECT_MEASURES(c.p, c.w, c.h, c.a, c.c);
        Place(c.p, 0, 0, 297, 185);
        // Every row is one letter and one break, so row k starts at child 2k.
        for (size_t k = 0; k < c.origins.size(); k++)
            EXPECT_EQ(TopLeft(Child(c.p, (int)(2 * k))), c.origins[k]) << "row " << k;
        // Every row's line rectangle starts at its first child.
        EXPECT_EQ(Line(c.p, 1).info.rcNode.left, c.origins[1].x);
    }
}

TEST_F(FormulaLayout, ItalicFOfTheBaseGivesHalfAMillimetreOfOverhang) {
    std::unique_ptr<CEditSuper> p(MakeLayout<CEditSuper>());
    AddRow(p.get(), u"f");
    AddRow(p.get(), u"2", -212);
    Lay(p.get());
    EXPECT_EQ(p->m_nOverhangRight, 50);
    // The overhang is inserted between base and script, 371 + 50 + 212 = 633, so the slanted
    // letter does not run into the superscript.
    EXPECT_EQ(p->m_Layout.nWidth, 371 + 50 + 212);

    std::unique_ptr<CEditSuper> q(MakeLayout<CEditSuper>());
    AddRow(q.get(), u"x");
    AddRow(q.get(), u"2", -212);
    Lay(q.get());
    EXPECT_EQ(q->m_nOverhangRight, 0);
    // An empty base takes no overhang at all.
    std::unique_ptr<CEditSuper> e(MakeLayout<CEditSuper>());
    // The base row is a lone break, so it has no last letter that could reach out.
    CloseRow(e.get());
    AddRow(e.get(), u"2", -212);
    Lay(e.get());
    EXPECT_EQ(e->m_nOverhangRight, 0);
}

TEST_F(FormulaLayout, SuperscriptRiseFollowsItsHeight) {
    // A superscript taller than the base's ascent rises to put its axis r above the top.
    std::unique_ptr<CEditSuper> p(MakeLayout<CEditSuper>());
    AddRow(p.get(), u"x");
    AddRow(p.get(), u"n", -400);
    Lay(p.get());
    // The script's ascent is 400 * 4 / 5 = 320, above the base's 297, whereas the -212 script has
    // only 170 and rises 21. The rise of 160 goes into height, ascent and axis alike, so the depth
    // below the baseline stays 531 - 457 = 74.
    EXPECT_MEASURES(p.get(), 771, 371 + 160, 297 + 160, 185 + 160);
}
