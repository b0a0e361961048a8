/*
 * Checks layouts that place rows or accents above, below or beside a base, and the signs among
 * them that are drawn as shapes stretched to a width instead of being written as text. Each test
 * builds a layout, measures it with Lay, positions it with Place and checks the recorded drawing
 * after Paint. Place passes 185 as the line's axis, so a layout's top comes out at 185 minus its
 * own axis, and many expected positions follow from that. The flags for stretching are read after
 * Lay, and the later steps depend on them.
 */
#include "tests/model/formula/FormulaFixture.h"

#include <memory>

using StretchLayout = FormulaTest;

namespace {

CEditNode* Child(CEditMathContainer* p, int i) {
    return p->GetEditChild(i);
}
POINT TopLeft(CEditNode* p) {
    return POINT{p->m_Layout.rcNode.left, p->m_Layout.rcNode.top};
}
std::vector<POINT> Pts(std::initializer_list<POINT> p) {
    return std::vector<POINT>(p);
}

} // namespace

TEST_F(StretchLayout, ArrowOverABaseIsAsWideAsTheBaseAndAQuarterTall) {
    std::unique_ptr<CEditOver> p(MakeLayout<CEditOver>());
    AddRow(p.get(), u"→", -212);
    AddRow(p.get(), u"AB");
    Lay(p.get());
    EXPECT_EQ(p->m_bOverStretched, 1);
    // The arrow takes the base's width, 2 * 371 = 742, and a quarter of its own font height, 212 /
    // 4 = 53. Its height is added to ascent and axis alike, so the base stays on the line and the
    // arrow rises above it to -53.
    EXPECT_MEASURES(p.get(), 742, 53 + 371, 53 + 297, 53 + 185);
    Place(p.get(), 0, 0, 297, 185);
    EXPECT_EQ(Child(p.get(), 0)->m_Layout.rcNode, Rc(0, -53, 742, 0));
    EXPECT_EQ(TopLeft(Child(p.get(), 2)), (POINT{0, 0}));
    Paint(p.get());
    auto shaft = RecordsOf(GdiRecordKind::Line);
    ASSERT_EQ(shaft.size(), 1u);
    // The shaft ends at the notch of the head, x = 688, while the tip reaches the full width at
    // 742.
    EXPECT_EQ(shaft[0].points, Pts({{0, -27}, {688, -27}}));
    EXPECT_EQ(shaft[0].pen.lopnWidth.x, 8);
    auto heads = RecordsOf(GdiRecordKind::Polygon);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].points, Pts({{742, -27}, {633, -63}, {688, -27}, {633, 9}, {742, -27}}));
    // The arrow itself is not written as text; the base letters are.
    EXPECT_EQ(RecordsOf(GdiRecordKind::Text).size(), 2u);
}

TEST_F(StretchLayout, OrdinaryScriptRowsStayText) {
    // Only a row made up of a single stretchable sign is stretched. An arrow with a letter after
    // it, a lone sign of another kind and a plain letter all keep the flag at 0 and draw no arrow
    // head.
    for (const char16_t* text : {u"→a", u"︶", u"x"}) {
        std::unique_ptr<CEditOver> p(MakeLayout<CEditOver>());
        AddRow(p.get(), text, -212);
        AddRow(p.get(), u"AB");
        Lay(p.get());
        EXPECT_EQ(p->m_bOverStretched, 0);
        Place(p.get(), 0, 0, 297, 185);
        Paint(p.get());
        EXPECT_TRUE(RecordsOf(GdiRecordKind::Polygon).empty());
    }
}

TEST_F(StretchLayout, PairOfArrowsAsBaseIsWiderThanTheScripts) {
    std::unique_ptr<CEditUnderover> p(MakeLayout<CEditUnderover>());
    AddRow(p.get(), u"ab", -212);
    AddRow(p.get(), u"⇄");
    AddRow(p.get(), u"c", -212);
    Lay(p.get());
    EXPECT_EQ(p->m_bBaseStretched, 1);
    // The base is 500 units wider than the wider script: 2 * 212 + 500 = 924. A pair of arrows
    // keeps its full font height of 371 where a single arrow takes a quarter, so the total is 212
    // + 371 + 212 = 795.
    EXPECT_MEASURES(p.get(), 924, 795, 212 + 297, 212 + 185);
    Place(p.get(), 0, 0, 297, 185);
    // Both scripts are centred on the widened base: (924 - 424) / 2 = 250 above and (924 - 212) /
    // 2 = 356 below.
    EXPECT_EQ(TopLeft(Child(p.get(), 0)), (POINT{250, -212}));
    EXPECT_EQ(Child(p.get(), 3)->m_Layout.rcNode, Rc(0, 0, 924, 371));
    EXPECT_EQ(TopLeft(Child(p.get(), 5)), (POINT{356, 371}));
    Paint(p.get());
    auto heads = RecordsOf(GdiRecordKind::Polygon);
    ASSERT_EQ(heads.size(), 2u);
    // The two arrows lie at a quarter and three quarters of the height, 92 and 278. The upper one
    // points right and the lower one left.
    EXPECT_EQ(heads[0].points, Pts({{924, 92}, {850, 38}, {888, 92}, {850, 146}, {924, 92}}));
    EXPECT_EQ(heads[1].points[0], (POINT{0, 278}));
}

TEST_F(StretchLayout, UnderKeepsItsBaseOnTheAxis) {
    std::unique_ptr<CEditUnder> p(MakeLayout<CEditUnder>());
    AddRow(p.get(), u"lim");
    AddRow(p.get(), u"n", -212);
    Lay(p.get());
    // A row below adds to the height only. Ascent and axis stay those of the base, which is why
    // the base keeps the line's y of 1000 and the n follows at 1371.
    EXPECT_MEASURES(p.get(), 1113, 583, 297, 185);
    Place(p.get(), 0, 1000, 297, 185);
    EXPECT_EQ(TopLeft(Child(p.get(), 0)), (POINT{0, 1000}));
    EXPECT_EQ(TopLeft(Child(p.get(), 4)), (POINT{450, 1371}));
}

TEST_F(StretchLayout, AccentsAreStretchedOverTheBase) {
    std::unique_ptr<CEditOver2> p(MakeLayout<CEditOver2>());
    p->m_Accent.SetCharCode(0x2192);
    p->m_Accent.m_Layout.lf.lfHeight = -212;
    AddRow(p.get(), u"v");
    Lay(p.get());
    // The accent follows the same rule as an arrow in a row, a quarter of 212, although it is a
    // member and not a child. The base is therefore child 0 here.
    EXPECT_MEASURES(p.get(), 371, 53 + 371, 53 + 297, 53 + 185);
    Place(p.get(), 0, 0, 297, 185);
    EXPECT_EQ(p->m_Accent.m_Layout.rcNode, Rc(0, -53, 371, 0));
    Paint(p.get());
    auto heads = RecordsOf(GdiRecordKind::Polygon);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].points[0], (POINT{371, -27}));

    std::unique_ptr<CEditUnder2> u(MakeLayout<CEditUnder2>());
    u->m_Accent.SetCharCode(0xFE38);
    u->m_Accent.m_Layout.lf.lfHeight = -212;
    AddRow(u.get(), u"abc");
    Lay(u.get());
    // A brace takes its full font height of 212, not a quarter, since it needs room for its curves
    // and tip.
    EXPECT_MEASURES(u.get(), 1113, 371 + 212, 297, 185);
    Place(u.get(), 0, 0, 297, 185);
    EXPECT_EQ(TopLeft(Child(u.get(), 0)), (POINT{0, 0}));
    EXPECT_EQ(u->m_Accent.m_Layout.rcNode, Rc(0, 371, 1113, 583));
    Paint(u.get());
    auto braceArcs = RecordsOf(GdiRecordKind::Arc);
    ASSERT_EQ(braceArcs.size(), 4u);
    EXPECT_EQ(braceArcs[1].points[0], (POINT{556, 583})); // the tip at the bottom middle

    std::unique_ptr<CEditUnderover2> q(MakeLayout<CEditUnderover2>());
    q->m_OverAccent.SetCharCode(0xFE37);
    q->m_UnderAccent.SetCharCode(0xFE38);
    q->m_OverAccent.m_Layout.lf.lfHeight = q->m_UnderAccent.m_Layout.lf.lfHeight = -212;
    AddRow(q.get(), u"abc");
    Lay(q.get());
    // Only the upper brace moves the ascent and the axis. The lower one adds to the height alone.
    EXPECT_MEASURES(q.get(), 1113, 212 + 371 + 212, 212 + 297, 212 + 185);
    Place(q.get(), 0, 0, 297, 185);
    EXPECT_EQ(q->m_OverAccent.m_Layout.rcNode, Rc(0, -212, 1113, 0));
    EXPECT_EQ(q->m_UnderAccent.m_Layout.rcNode, Rc(0, 371, 1113, 583));
    Paint(q.get());
    EXPECT_EQ(RecordsOf(GdiRecordKind::Arc).size(), 8u); // two braces of four quarter arcs
}

TEST_F(StretchLayout, StretchedOperatorWithRowsAboveAndBelow) {
    std::unique_ptr<CEditOUnderover> p(MakeLayout<CEditOUnderover>());
    p->m_Operator.SetCharCode(0x21C4);
    AddRow(p.get(), u"A", -212);
    AddRow(p.get(), u"B", -212);
    Lay(p.get());
    EXPECT_EQ(p->m_bOperatorStretched, 1);
    // The width is the wider row plus 500: 212 + 500 = 712. Both rows are then centred at (712 -
    // 212) / 2 = 250.
    EXPECT_MEASURES(p.get(), 712, 795, 212 + 297, 212 + 185);
    Place(p.get(), 0, 0, 297, 185);
    EXPECT_EQ(p->m_Operator.m_Layout.rcNode, Rc(0, 0, 712, 371));
    EXPECT_EQ(TopLeft(Child(p.get(), 0)), (POINT{250, -212}));
    EXPECT_EQ(TopLeft(Child(p.get(), 2)), (POINT{250, 371}));

    // A plain arrow as operator is a quarter of its height and not widened.
    std::unique_ptr<CEditOUnderover> q(MakeLayout<CEditOUnderover>());
    q->m_Operator.SetCharCode(0x2192);
    AddRow(q.get(), u"A", -212);
    AddRow(q.get(), u"B", -212);
    Lay(q.get());
    // The flag concerns only the widening. This arrow is still drawn as a shape, hence the one
    // polygon, but it keeps its own width of 371 and a height of 371 / 4 = 92.
    EXPECT_EQ(q->m_bOperatorStretched, 0);
    EXPECT_MEASURES(q.get(), 371, 212 + 92 + 212, 212 + 74, 212 + 46);
    Place(q.get(), 0, 0, 297, 185);
    Paint(q.get());
    EXPECT_EQ(RecordsOf(GdiRecordKind::Polygon).size(), 1u);
}

TEST_F(StretchLayout, SumWithLimitBeside) {
    std::unique_ptr<CEditSigmaSub> p(MakeLayout<CEditSigmaSub>());
    AddRow(p.get(), u"k", -212);
    Lay(p.get());
    // Sign at -742: height 742, ascent 594, descent 148 as leading: box 371 x 594.
    EXPECT_EQ(p->m_Sign.sw, 371);
    // The descent counts as empty space and is taken off the height, 742 - 148 = 594. The sideways
    // cut of 123 is kept apart from the width, because the glyph is drawn that far left of its
    // box.
    EXPECT_EQ(p->m_Sign.sh, 594);
    EXPECT_EQ(p->m_Sign.sa, 520);
    EXPECT_EQ(p->m_Sign.m_nWidthCut, 123);
    // The limit stands beside the sign, 371 + 212 = 583, and hangs 42 below it. The axis is the
    // middle of the sign alone, 594 / 2 = 297, so the top is at 185 - 297 = -112.
    EXPECT_MEASURES(p.get(), 583, 594 + 42, 0, 297);
    Place(p.get(), 0, 0, 297, 185);
    EXPECT_EQ(p->m_Layout.rcNode.top, -112);
    // The glyph's node starts 74 above the visible box, half of the 148 taken off, so that the ink
    // falls inside the cell from -112 to 482.
    EXPECT_EQ(TopLeft(&p->m_Sign.m_Sign), (POINT{0, -186}));
    EXPECT_EQ(p->m_Sign.m_Sign.m_Layout.rcCell, Rc(0, -112, 371, 482));
    EXPECT_EQ(TopLeft(Child(p.get(), 0)), (POINT{371, 312}));
    Paint(p.get());
    auto texts = RecordsOf(GdiRecordKind::Text);
    // The limit is painted before the sign, so the sign is the second text.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, u"Σ");
    EXPECT_EQ(texts[1].points[0], (POINT{-123, -186}));
    EXPECT_EQ(texts[1].textAlign, (UINT)(TA_TOP | TA_LEFT));
    EXPECT_EQ(texts[1].font.lfHeight, -742);
}

TEST_F(StretchLayout, SumWithLimitsAboveAndBelow) {
    std::unique_ptr<CEditSigmaUnder> p(MakeLayout<CEditSigmaUnder>());
    AddRow(p.get(), u"→", -212);
    Lay(p.get());
    EXPECT_EQ(p->m_bStretched, 1);
    // Here the cut of 123 counts in the total width, but the arrow below is stretched only to the
    // sign's own 371.
    EXPECT_MEASURES(p.get(), 371 + 123, 594 + 53, 0, 297);
    Place(p.get(), 0, 0, 297, 185);
    EXPECT_EQ(Child(p.get(), 0)->m_Layout.rcNode, Rc(0, 482, 371, 535));
    Paint(p.get());
    auto heads = RecordsOf(GdiRecordKind::Polygon);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].points[0], (POINT{371, 508}));

    std::unique_ptr<CEditSigmaUnderover> q(MakeLayout<CEditSigmaUnderover>());
    AddRow(q.get(), u"⇄", -212);
    AddRow(q.get(), u"k", -212);
    Lay(q.get());
    EXPECT_EQ(q->m_bOverStretched, 1);
    EXPECT_EQ(q->m_bUnderStretched, 0);
    // The pair of arrows above keeps its full 212, which also goes into the axis: 297 + 212 = 509
    // puts the top at -324. The sign's cell ends up at -112, exactly where it is without an upper
    // limit.
    EXPECT_MEASURES(q.get(), 494, 212 + 594 + 212, 0, 297 + 212);
    Place(q.get(), 0, 0, 297, 185);
    EXPECT_EQ(TopLeft(Child(q.get(), 0)), (POINT{0, -324}));
    EXPECT_EQ(TopLeft(Child(q.get(), 2)), (POINT{79, 482}));
    EXPECT_EQ(q->m_Sign.m_Sign.m_Layout.rcCell, Rc(0, -112, 371, 482));
    Paint(q.get());
    EXPECT_EQ(RecordsOf(GdiRecordKind::Polygon).size(), 2u);
}

TEST_F(StretchLayout, IntegralsWithLimits) {
    std::unique_ptr<CEditIntegralSub> p(MakeLayout<CEditIntegralSub>());
    AddRow(p.get(), u"C", -212);
    Lay(p.get());
    EXPECT_EQ(p->m_Glyph.gw, 742);
    EXPECT_EQ(p->m_Glyph.gh, 742);
    // The sign is a square of 742, twice the font height, with its axis in the middle. The lower
    // limit overlaps the sign's box, so 92 comes off the width, and it reaches 42 below the sign.
    EXPECT_MEASURES(p.get(), 742 + 212 - 92, 742 + 42, 0, 371);
    Place(p.get(), 0, 0, 297, 185);
    EXPECT_EQ(p->m_Glyph.m_Glyph.m_Layout.rcCell, Rc(0, -186, 742, 556));
    EXPECT_EQ(TopLeft(Child(p.get(), 0)), (POINT{463, 386}));
    Paint(p.get());
    auto texts = RecordsOf(GdiRecordKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    // The sign is written as a character of a special font, in which this code stands for the
    // integral. Code and face therefore have to match, and both are checked.
    EXPECT_EQ(texts[1].text, u"\uFF66");
    EXPECT_EQ(texts[1].points[0], (POINT{0, -186}));
    EXPECT_EQ(std::u16string(texts[1].font.lfFaceName), u"Orvane Gaiji");

    std::unique_ptr<CEditIntegralSubsup> q(MakeLayout<CEditIntegralSubsup>());
    AddRow(q.get(), u"b", -212);
    AddRow(q.get(), u"a", -212);
    Lay(q.get());
    // The upper limit rises 106 above the sign, half its height, and the axis grows by the same
    // amount. Sign and lower limit therefore stay where they were with one limit, at (463, 386).
    EXPECT_MEASURES(q.get(), 742 + 212, 742 + 42 + 106, 0, 371 + 106);
    Place(q.get(), 0, 0, 297, 185);
    EXPECT_EQ(TopLeft(Child(q.get(), 0)), (POINT{834, -292}));
    EXPECT_EQ(TopLeft(Child(q.get(), 2)), (POINT{463, 386}));
}
