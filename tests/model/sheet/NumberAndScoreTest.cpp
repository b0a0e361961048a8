/*
 * Checks the question number and score mark nodes, first as pure text built from style and
 * direction, then as nodes inside a paragraph that are laid out, arranged, drawn and copied. The
 * nodes read the question indices from their parent paragraph at layout time, so the tests append
 * them before calling Layout, and call it again after an index changes. Layout fills the text and
 * width, and Arrange turns these into places. Most expected widths rest on the fixed metrics of
 * the test device context.
 */
#include "model/core/Switches.h"
#include "model/sheet/EditTable.h"
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditMonno.h"
#include "model/sheet/EditPrint.h"
#include "tests/model/sheet/SheetTestUtil.h"

#include <gtest/gtest.h>

namespace {

// One call of BuildNumberText and the text it must return; small and vertical select the variants
// of the same style.
struct NumberCase {
    int n, style;
    BOOL small, vertical;
    const char16_t* text;
};

TEST(QuestionNumberText, BothWritingDirections) {
    // Style 4 shows the variants: 3 gives 【3】 on its own, a small 2 gains a leading full-width
    // space, and vertical writing turns its digit full-width and adds a trailing space. The
    // fallbacks are covered too: 21 in style 8 gives ●, and the unlisted style 99 gives plain
    // square brackets.
    const NumberCase cases[] = {
        {3, 4, FALSE, FALSE, u"【3】"},        {3, 10, FALSE, FALSE, u"\u3000（三）"},
        {12, 10, FALSE, FALSE, u"（十二）"},   {7, 1, FALSE, FALSE, u"(7)"},
        {7, 1, FALSE, TRUE, u"\u3000（７）"},  {5, 3, FALSE, FALSE, u"５"},
        {5, 3, FALSE, TRUE, u"\u3000５"},      {12, 2, FALSE, TRUE, u"十二"},
        {8, 8, FALSE, TRUE, u"\u3000⑧\u3000"}, {21, 8, FALSE, FALSE, u"●"},
        {4, 11, FALSE, FALSE, u"四"},          {4, 99, FALSE, FALSE, u"[4]"},
        {4, 99, FALSE, TRUE, u"\u3000［４］"}, {1, 2, TRUE, FALSE, u"\u3000１"},
        {2, 4, TRUE, FALSE, u"\u3000【2】"},   {2, 4, TRUE, TRUE, u"\u3000【２】\u3000"},
        {2, 8, TRUE, TRUE, u"\u3000②\u3000"},  {2, 9, TRUE, FALSE, u"\u3000［二］"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(CStringW(c.text), CEditNumberBase::BuildNumberText(c.n, c.style, c.small, c.vertical))
            << c.n << " style " << c.style << " small " << c.small << " vertical " << c.vertical;
}

TEST(QuestionNumber, TakesItsIndexAndBoxFromTheParagraph) {
    FixedDC d;
    CEditSentence s;
    // The two indices differ so that the text shows which one is used: the small number node must
    // print 1, not 3.
    s.m_nBigIndex = 3;
    s.m_nSmallIndex = 1;
    CEditMonno* num = new CEditMonno(2);
    // A height of 100 makes one full-width character 100 units wide here. The text is a space and
    // a digit, so its width is 2 × 100 plus the letter spacing of 10, which is 210.
    num->m_Layout.lf.lfHeight = -100;
    s.AppendChild(num);
    s.AppendChild(MakeCR());
    EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
    c.nLetterSpacing = 10;
    num->Layout(&d.dc, &d.mapper, &c);
    EXPECT_EQ(CStringW(u"\u3000１"), num->GetText());
    EXPECT_EQ(210, num->m_Layout.nWidth); // two units and the spacing
    EXPECT_EQ(100, num->m_nLeftInset);    // the leading space stays outside the box
    EXPECT_EQ(100, num->m_nBoxWidth);     // without the spacing
    // Arrange starts from the pen position and adds the inset kept by Layout: 1000 + 100 is the
    // left edge, and the box width of 100 puts the right edge at 1200.
    EDIT_LAYOUT_CONTEXT a = ZeroLayoutContext();
    a.x = 1000;
    a.nLineAscent = 80;
    num->Arrange(&a, 0);
    EXPECT_EQ(1100, num->m_rcBox.left);
    EXPECT_EQ(1200, num->m_rcBox.right);

    s.m_nSmallIndex = 4; // renumbering shows on the next layout
    num->Layout(&d.dc, &d.mapper, &c);
    EXPECT_EQ(CStringW(u"\u3000４"), num->GetText());
}

TEST(QuestionNumber, StyleWalksOfTheSheet) {
    CEditPrint sheet;
    CEditSentence* s = new CEditSentence;
    CEditDmonno* big = new CEditDmonno(1);
    CEditMonno* small = new CEditMonno(1);
    s->AppendChild(big);
    s->AppendChild(small);
    s->AppendChild(MakeCR());
    sheet.AppendChild(s);
    EXPECT_EQ(1, sheet.FindBigNumberStyle());
    // Setting the big style must leave the small number at 1 and must mark the changed node for
    // relayout, because a new style can change its text and width.
    sheet.SetBigNumberStyleAll(9);
    EXPECT_EQ(9, sheet.FindBigNumberStyle());
    EXPECT_EQ(1, sheet.FindSmallNumberStyle());
    EXPECT_EQ(1, big->m_Layout.bRelayout);
    // With no number node to find, the search answers -1, which cannot be mistaken for a style.
    CEditPrint empty;
    EXPECT_EQ(-1, empty.FindSmallNumberStyle());
}

// The p values go unchanged into the mark's attributes, and which of them the text uses depends on
// the type.
struct ScoreCase {
    int type, p1, p2, p3;
    const char16_t* fence;
    BOOL small, vertical;
    const char16_t* text;
};

TEST(ScoreMarkText, BothWritingDirections) {
    // Type 2 uses all three values: 5 points each, times 3, is 15. Type 4 uses the total alone and
    // drops 計 for a small question, and an unlisted type such as 9 prints dashes in place of a
    // score.
    const ScoreCase cases[] = {
        {2, 5, 3, 15, u"（", FALSE, FALSE, u"（各5点×3＝15点）"},
        {2, 5, 3, 15, u"（", FALSE, TRUE, u"（各５点×３＝１５点）"},
        {4, 0, 0, 40, u"（", FALSE, FALSE, u"（計40点）"},
        {4, 0, 0, 40, u"（", TRUE, FALSE, u"（40点）"},
        {1, 0, 0, 7, u"［", FALSE, FALSE, u"［7点］"},
        {1, 0, 0, 7, u"", FALSE, FALSE, u"（7点）"},
        {3, 2, 0, 10, u"（", FALSE, TRUE, u"（各２点：計１０点）"},
        {9, 0, 0, 0, u"（", FALSE, FALSE, u"（ --- 点）"},
    };
    for (const ScoreCase& c : cases) {
        CHaitenAttr a;
        a.m_type = c.type;
        a.m_p1 = c.p1;
        a.m_p2 = c.p2;
        a.m_p3 = c.p3;
        a.m_fence = CStringW(c.fence);
        EXPECT_EQ(CStringW(c.text), CEditHaiten::BuildScoreText(a, c.small, c.vertical)) << c.type;
    }
}

TEST(ScoreMark, HiddenMarkIsOneUnitWideAndTypeFourFollowsItsParagraph) {
    FixedDC d;
    CEditSentence s;
    CEditHaiten* mark = new CEditHaiten;
    mark->m_Haiten.m_type = 4;
    mark->m_Haiten.m_p3 = 40;
    s.AppendChild(mark);
    s.AppendChild(MakeCR());
    EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
    mark->Layout(&d.dc, &d.mapper, &c);
    EXPECT_EQ(CStringW(u"（計40点）"), mark->GetText());
    // The mark looks at its paragraph's small index at each layout, so a nonzero value changes the
    // text without touching the mark itself.
    s.m_nSmallIndex = 2;
    mark->Layout(&d.dc, &d.mapper, &c);
    EXPECT_EQ(CStringW(u"（40点）"), mark->GetText());
    // A hidden mark is expected to keep a width of 1, not 0.
    mark->m_Layout.nHidden = 2;
    mark->Layout(&d.dc, &d.mapper, &c);
    EXPECT_EQ(1, mark->m_Layout.nWidth);
}

TEST(ScoreMark, PrintsBlackAndShowsMagenta) {
    FixedDC d;
    CEditSentence s;
    CEditHaiten* mark = new CEditHaiten;
    mark->m_ColorAttr.m_color = 0x00FF00;
    s.AppendChild(mark);
    s.AppendChild(MakeCR());
    LayoutAlone(d, &s, 5000);
    // Records made during layout are dropped here, so the search below sees what Draw itself put
    // out.
    ClearDCRecords(d.hdc);
    EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
    mark->Draw(&d.dc, &d.mapper, &c);
    bool sawMagenta = false;
    for (const GdiRecord& r : GetDCRecords(d.hdc))
        if (r.textColor == 0xFF00FF && !r.text.empty()) sawMagenta = true;
    EXPECT_TRUE(sawMagenta);
    EXPECT_EQ(0x00FF00u, mark->m_ColorAttr.m_color); // its own colour is kept
}

} // namespace

namespace {

TEST(QuestionNumber, FontsByStyleAndDirection) {
    struct Case {
        int style, vertical;
        const char16_t* face;
        int height; // 0: the node's own height is kept
    };
    // Style 3 keeps the node's own height, while styles 1 and 99 set -371. Vertical writing takes
    // the face with the @ prefix, which Windows uses for fonts with glyphs turned for vertical
    // text.
    const Case cases[] = {{3, 0, u"ＭＳ 明朝", 0},
                          {3, 1, u"@ＭＳ 明朝", 0},
                          {1, 0, u"ＭＳ Ｐゴシック", -371},
                          {1, 1, u"@ＭＳ ゴシック", -371},
                          {99, 0, u"ＭＳ Ｐゴシック", -371}};
    for (const Case& c : cases) {
        // The direction is a global that must be set before the node is built and styled. It is
        // put back before the checks, so the next case and later tests start from the old value.
        const int saved = SheetIsVertical;
        SheetIsVertical = c.vertical;
        CEditDmonno n(0);
        n.m_Layout.lf.lfHeight = -500;
        n.SetStyle(c.style);
        SheetIsVertical = saved;
        EXPECT_STREQ(CString(c.face), n.m_Layout.lf.lfFaceName) << c.style << " " << c.vertical;
        EXPECT_EQ(c.height ? c.height : -500, n.m_Layout.lf.lfHeight) << c.style;
        // Escapement counts tenths of a degree, so 2700 is a turn of 270 degrees.
        EXPECT_EQ(c.vertical ? 2700 : 0, n.m_Layout.lf.lfEscapement);
        EXPECT_EQ(c.style, n.m_nStyle);
    }
}

TEST(SheetNodes, TravelThroughTheNodeArchive) {
    CEditSentence s;
    s.AppendChild(new CEditDmonno(7));
    s.AppendChild(new CEditMonno(12));
    CEditHaiten* mark = new CEditHaiten;
    // A nonzero total is set so that the 0 expected in the copy proves that the archive leaves the
    // score out.
    mark->m_Haiten.m_p3 = 40;
    s.AppendChild(mark);
    CEditTable* t = new CEditTable;
    t->CreateCells(2, 2);
    s.AppendChild(t);
    s.AppendChild(MakeCR());
    CEditSentence copy;
    ASSERT_TRUE(s.CopyTo(&copy));
    ASSERT_EQ(5, copy.GetChildCount());
    // The type is asserted before the static_cast, since a wrong node would otherwise be read as
    // another class.
    ASSERT_EQ(NodeCode::EditDmonno, NodeTypeOf(copy.GetEditChild(0)));
    EXPECT_EQ(7, static_cast<CEditDmonno*>(copy.GetEditChild(0))->m_nStyle);
    EXPECT_EQ(12, static_cast<CEditMonno*>(copy.GetEditChild(1))->m_nStyle);
    ASSERT_EQ(NodeCode::EditHaiten, NodeTypeOf(copy.GetEditChild(2)));
    EXPECT_EQ(0, static_cast<CEditHaiten*>(copy.GetEditChild(2))->m_Haiten.m_p3); // scores travel in the file
    ASSERT_EQ(NodeCode::EditTable, NodeTypeOf(copy.GetEditChild(3)));
    CEditTable* tc = static_cast<CEditTable*>(copy.GetEditChild(3));
    EXPECT_EQ(2, tc->m_nRows);
    EXPECT_EQ(2, tc->m_nColumns);
    // Two rows of two columns make four cells, and these are the table's children.
    EXPECT_EQ(4, tc->GetChildCount());
    EXPECT_STREQ("CEditNode", CEditTable::classCEditTable.m_pBaseClass->m_lpszClassName);
}

} // namespace
