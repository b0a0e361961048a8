#include "model/sheet/EditPrint.h"
#include "model/sheet/EditMonno.h"
#include "tests/model/sheet/SheetTestUtil.h"

#include <gtest/gtest.h>

namespace {

struct SentenceTest : ::testing::Test {
    FixedDC d;
    std::unique_ptr<CEditSentence> s{new CEditSentence};

    EDIT_LINE_INFO Line(int box, int i) { return s->GetBox(box)->Line(i); }
    int LineCount(int box = 0) { return s->GetBox(box)->GetLineCount(); }
};

TEST_F(SentenceTest, BreaksWhereTheNextCharacterDoesNotFit) {
    FillText(s.get(), u"あいうえおかきくけこさし");
    LayoutAlone(d, s.get(), 1000);
    ASSERT_EQ(1, s->GetBoxCount());
    ASSERT_EQ(2, LineCount());
    EXPECT_EQ(10, Line(0, 0).nCount);
    EXPECT_EQ(1, Line(0, 0).bWrapped);
    EXPECT_EQ(1000, Line(0, 0).info.nWidth);
    EXPECT_EQ(3, Line(0, 1).nCount); // two characters and the line break
    EXPECT_EQ(0, Line(0, 1).bWrapped);
    EXPECT_EQ(0, s->GetEditChild(10)->m_Layout.rcNode.left);
    EXPECT_EQ(1, s->GetEditChild(10)->m_Layout.nLine);
    EXPECT_EQ(100, Line(0, 0).info.nHeight);
}

TEST_F(SentenceTest, PunctuationThatMayNotStartALineOverhangs) {
    // One comma after a full line stays on it; a comma and a full stop: the full stop wraps.
    FillText(s.get(), u"あいうえおかきくけこ、");
    LayoutAlone(d, s.get(), 1000);
    EXPECT_EQ(12, Line(0, 0).nCount); // the comma and the closing line break
    EXPECT_EQ(1100, Line(0, 0).info.nWidth);

    s.reset(new CEditSentence);
    FillText(s.get(), u"あいうえおかきくけこ、。");
    LayoutAlone(d, s.get(), 1000);
    ASSERT_EQ(2, LineCount());
    EXPECT_EQ(11, Line(0, 0).nCount);
    EXPECT_EQ(11, Line(0, 1).nFirst);
}

TEST_F(SentenceTest, HalfWidthWordsWrapWhole) {
    FillText(s.get(), u"ab cd efgh");
    LayoutAlone(d, s.get(), 700);
    ASSERT_EQ(2, LineCount());
    EXPECT_EQ(0, Line(0, 0).nFirst);
    EXPECT_EQ(5, Line(0, 0).nLast); // the space before "efgh" stays on the line
    EXPECT_EQ(1, Line(0, 0).bWordWrapped);
    EXPECT_EQ(6, Line(0, 1).nFirst);
    EXPECT_EQ(0, s->GetEditChild(6)->m_Layout.rcNode.left);

    // A word longer than the line breaks where it overflows.
    s.reset(new CEditSentence);
    FillText(s.get(), u"abcdefghijkl");
    LayoutAlone(d, s.get(), 500);
    ASSERT_EQ(3, LineCount());
    EXPECT_EQ(5, Line(0, 0).nCount);
    EXPECT_EQ(0, Line(0, 0).bWordWrapped);
}

TEST_F(SentenceTest, FiveAlignments) {
    struct Case {
        int alignment;
        int firstX;     // x of the first character
        int secondStep; // x distance between the two characters
    };
    // Two characters in 500: justify leaves a line ended by its break alone, distribute spreads.
    const Case cases[] = {{0, 0, 100}, {1, 150, 100}, {2, 300, 100}, {3, 0, 100}, {4, 0, 400}};
    for (const Case& c : cases) {
        s.reset(new CEditSentence);
        FillText(s.get(), u"あい", 100, c.alignment);
        LayoutAlone(d, s.get(), 500);
        EXPECT_EQ(c.firstX, s->GetEditChild(0)->m_Layout.rcNode.left) << c.alignment;
        EXPECT_EQ(c.secondStep,
                  s->GetEditChild(1)->m_Layout.rcNode.left - s->GetEditChild(0)->m_Layout.rcNode.left)
            << c.alignment;
    }
}

TEST_F(SentenceTest, JustifyStretchesSpacesOfWrappedLinesAndDistributeEveryCharacter) {
    FillText(s.get(), u"あ い う え", 100, 3);
    LayoutAlone(d, s.get(), 550);
    // Line 1: あ␣い␣う (5 units, 500 wide, slack 50, 2 spaces inside) stretched by 25 per space.
    ASSERT_EQ(2, LineCount());
    EXPECT_EQ(1, Line(0, 0).bWrapped);
    EXPECT_EQ(125, s->GetEditChild(2)->m_Layout.rcNode.left - s->GetEditChild(1)->m_Layout.rcNode.left);
    // The last line is not stretched.
    EXPECT_EQ(100, s->GetEditChild(7)->m_Layout.rcNode.left - s->GetEditChild(6)->m_Layout.rcNode.left);

    s.reset(new CEditSentence);
    FillText(s.get(), u"あいう", 100, 4);
    LayoutAlone(d, s.get(), 500);
    // Three characters and the break in 500: slack 500 - 300 - break width; spread over two gaps.
    const int slack = Line(0, 0).nSlack;
    EXPECT_GT(slack, 0);
    EXPECT_EQ(100 + slack / 2,
              s->GetEditChild(1)->m_Layout.rcNode.left - s->GetEditChild(0)->m_Layout.rcNode.left);
}

TEST_F(SentenceTest, LinesSplitIntoBoxesAtTheEndOfTheColumn) {
    FillText(s.get(), u"あいうえおかきくけこさしすせそたちつてと"); // four lines of five
    LayoutAlone(d, s.get(), 500, 250, 0);
    ASSERT_EQ(2, s->GetBoxCount());
    EXPECT_EQ(2, LineCount(0));
    EXPECT_EQ(200, s->GetBox(0)->m_Layout.nHeight);
    EXPECT_EQ(200, s->m_Layout.nHeight); // the paragraph reports its first box
    // Later boxes may use the whole column.
    EXPECT_EQ(2, LineCount(1));
    EXPECT_EQ(1, s->GetEditChild(10)->m_Layout.nBox);
    EXPECT_EQ(0, s->GetEditChild(10)->m_Layout.nLine);

    // A first line that does not fit the height left stays in box 0 and overflows.
    s.reset(new CEditSentence);
    FillText(s.get(), u"あい");
    LayoutAlone(d, s.get(), 500, 250, 200);
    EXPECT_EQ(1, s->GetBoxCount());
    EXPECT_EQ(1, LineCount(0));
}

TEST_F(SentenceTest, LaterLinesHangBehindTheQuestionNumber) {
    CEditPrint sheet;
    sheet.AppendChild(s.get());
    CEditSentence* p = s.release();
    p->m_nPartKind = 1;
    p->m_nBigIndex = 1;
    CEditDmonno* num = new CEditDmonno(4); // 【1】
    num->m_Layout.lf.lfHeight = -100;
    p->AppendChild(num);
    FillText(p, u"あいうえおかきくけこ");
    CEditSentence* answer = new CEditSentence;
    answer->m_nPartKind = 3;
    answer->m_nBigIndex = 1;
    FillText(answer, u"あいうえおかき");
    sheet.AppendChild(answer);
    sheet.m_nLayoutMode = 1;

    EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
    c.nAvailWidth = c.nFullWidth = 600;
    c.nColumnHeight = 10000;
    p->Layout(&d.dc, &d.mapper, &c);
    const int indent = num->m_Layout.nWidth;
    EXPECT_EQ(300, indent); // three units of the fixed device
    EXPECT_EQ(0, p->GetBox(0)->Line(0).nIndent);
    EXPECT_EQ(indent, p->GetBox(0)->Line(1).nIndent);
    // The other parts of the question hang at the same depth, their first line included.
    EXPECT_EQ(indent, answer->m_nSharedIndent);
    answer->Layout(&d.dc, &d.mapper, &c);
    EXPECT_EQ(indent, answer->GetBox(0)->Line(0).nIndent);
    EXPECT_EQ(3, answer->GetBox(0)->GetLineCount());
}

TEST_F(SentenceTest, EmptyParagraphIsOneLineOfItsLineBreak) {
    s->AppendChild(MakeCR(200));
    LayoutAlone(d, s.get(), 500);
    ASSERT_EQ(1, LineCount());
    EXPECT_EQ(200, Line(0, 0).info.nHeight);
    EXPECT_EQ(0, s->HasContent());
    s->AppendChild(MakeCR(200));
    EXPECT_EQ(1, s->HasContent());
}

TEST_F(SentenceTest, HitTestSnapsToTheLineEnds) {
    FillText(s.get(), u"あいう");
    LayoutAlone(d, s.get(), 1000);
    int after = -1;
    EXPECT_EQ(s->GetEditChild(1), s->HitTest(150, 50, &after));
    EXPECT_EQ(0, after);
    after = -1;
    EXPECT_EQ(s->GetEditChild(3), s->HitTest(900, 50, &after)); // right of the last child
    EXPECT_EQ(1, after);
}

} // namespace
