/*
 * Checks how the caret moves through an edit tree: by character, by line, to the ends of a line
 * and between the parts of a kanbun node. A move is called on the caret's current node; it updates
 * the caret and returns the node reached, or null if there is none. Its last argument says whether
 * to extend the selection, which runs from m_pAnchor to m_pNode. CaretTest lays out each paragraph
 * it makes, because line moves depend on positions. The last test covers the queries for line
 * breaks and caret stops.
 */
#include "EditTestUtil.h"

#include <gtest/gtest.h>

using namespace edittest;

namespace {

// A sheet-like tree: a root that stops the climb and paragraphs that are not caret stops.
class CaretTest : public ::testing::Test {
protected:
    FixedDevice dev;
    CEditMapper m = UnitMapper();
    std::unique_ptr<CEditContainer> root;
    CEditCaret caret;

    CEditContainer* Para(int i) { return static_cast<CEditContainer*>(root->GetEditChild(i)); }
    // Each paragraph gets a closing line break, so "ab" has three children and At(0, 2) is its
    // break. The default width keeps these short texts on one line.
    void Make(std::initializer_list<const char16_t*> paragraphs, int width = 10000) {
        root.reset(new CEditContainer(NodeCode::EditPrint));
        for (const char16_t* t : paragraphs) {
            CEditContainer* p = MakeLine(t, NodeCode::EditSentence);
            p->m_Layout.bCaretStop = 0;
            root->AppendChild(p);
            LayOut(p, dev, m, width);
        }
        // The previous root has been destroyed by now, and the caret may still point into it.
        caret.Reset();
    }
    CEditNode* At(int para, int i) { return Para(para)->GetEditChild(i); }
};

} // namespace

TEST_F(CaretTest, StepsCrossParagraphsAndStopAtTheSheetEnds) {
    Make({u"ab", u"cd"});
    caret.m_pNode = At(1, 0);
    // From the start of "cd" the caret goes to the break that ends "ab", which is a stop of its
    // own.
    EXPECT_EQ(caret.m_pNode->CaretBackward(&caret, FALSE), At(0, 2));
    EXPECT_EQ(caret.m_pNode, At(0, 2));
    EXPECT_EQ(caret.m_pNode->CaretForward(&caret, FALSE), At(1, 0));
    caret.m_pNode = At(0, 0);
    // At the first stop the move fails and leaves the caret where it was.
    EXPECT_EQ(caret.m_pNode->CaretBackward(&caret, FALSE), nullptr);
    EXPECT_EQ(caret.m_pNode, At(0, 0));
    caret.m_pNode = At(1, 2);
    EXPECT_EQ(caret.m_pNode->CaretForward(&caret, FALSE), nullptr);
    // Invisible nodes are not caret stops.
    At(0, 1)->m_Layout.nHidden = 1;
    caret.m_pNode = At(0, 0);
    EXPECT_EQ(caret.m_pNode->CaretForward(&caret, FALSE), At(0, 2));
}

TEST_F(CaretTest, ExtendingKeepsTheSelectionAmongSiblings) {
    Make({u"ab", u"cd"});
    caret.m_pNode = At(0, 1);
    // The first extending move sets the anchor at the node it starts from.
    EXPECT_EQ(caret.m_pNode->CaretForward(&caret, TRUE), At(0, 2));
    EXPECT_EQ(caret.m_pAnchor, At(0, 1));
    // An extending move does not leave the paragraph: anchor and caret have to keep the same
    // parent.
    EXPECT_EQ(caret.m_pNode->CaretForward(&caret, TRUE), nullptr);
    EXPECT_EQ(caret.m_pNode, At(0, 2));
    EXPECT_EQ(caret.m_pAnchor->GetParent(), caret.m_pNode->GetParent());
    // A move without extending drops the anchor.
    EXPECT_EQ(caret.m_pNode->CaretBackward(&caret, FALSE), At(0, 1));
    EXPECT_EQ(caret.m_pAnchor, nullptr);
}

TEST_F(CaretTest, LineMovesAimAtTheRememberedX) {
    Make({u"abc", u"de"}, 800); // abc wraps: ab / c
    caret.m_pNode = At(0, 1);
    // -1 stands for no remembered position, so the move takes the x of the current node, 371 for
    // b.
    caret.m_nRememberedX = -1;
    // The second line holds c at 0 and the break at 371, so the caret lands on the break and not
    // on c.
    EXPECT_EQ(caret.m_pNode->CaretNextLine(&caret, FALSE), At(0, 3));
    EXPECT_EQ(caret.m_nRememberedX, 371);
    EXPECT_EQ(caret.m_pNode->CaretPrevLine(&caret, FALSE), At(0, 1));
    // From the second line down into the next paragraph at the same x.
    caret.m_pNode = At(0, 3);
    // The remembered 371 is also where e starts in the next paragraph.
    EXPECT_EQ(caret.m_pNode->CaretNextLine(&caret, FALSE), At(1, 1));
    // The last line of the last paragraph: the caret stays.
    caret.m_nRememberedX = 0;
    caret.m_pNode = At(1, 0);
    caret.m_pNode->CaretNextLine(&caret, FALSE);
    EXPECT_EQ(caret.m_pNode, At(1, 0));
}

TEST_F(CaretTest, LineEndsAndStarts) {
    Make({u"abc"}, 800);
    caret.m_pNode = At(0, 0);
    // The first line ends by wrapping, so its end is the last character, b. The second one ends at
    // the real break, At(0, 3).
    EXPECT_EQ(caret.m_pNode->CaretLineEnd(&caret, TRUE), At(0, 1));
    EXPECT_EQ(caret.m_pAnchor, At(0, 0));
    EXPECT_EQ(caret.m_pNode->CaretLineStart(&caret, FALSE), At(0, 0));
    EXPECT_EQ(caret.m_pAnchor, nullptr);
    caret.m_pNode = At(0, 2);
    EXPECT_EQ(caret.m_pNode->CaretLineEnd(&caret, FALSE), At(0, 3));
    EXPECT_EQ(caret.m_pNode->CaretLineEnd(&caret, FALSE), At(0, 3)); // already there
    // When the last node of the line is no stop, the move fails; it does not settle for an earlier
    // node.
    At(0, 1)->m_Layout.bCaretStop = 0;
    caret.m_pNode = At(0, 0);
    EXPECT_EQ(caret.m_pNode->CaretLineEnd(&caret, FALSE), nullptr);
    EXPECT_EQ(caret.m_pNode, At(0, 0));
}

TEST_F(CaretTest, KanbunPartsJumpBetweenFrameParts) {
    root.reset(new CEditContainer(NodeCode::EditPrint));
    CEditContainer* kan = new CEditContainer(NodeCode::EditKan);
    kan->m_Layout.bCaretStop = 0;
    // Seven parts alternate, okurigana at even and kunten at odd positions, each holding one
    // character and a line break.
    for (int i = 0; i < 7; i++) {
        CEditContainer* part = MakeLine(u"x", i % 2 ? NodeCode::EditKunten : NodeCode::EditOkurigana);
        part->m_Layout.bCaretStop = 0;
        kan->AppendChild(part);
    }
    root->AppendChild(kan);
    caret.Reset();
    caret.m_pNode = kan->GetEditChild(6)->GetEditChild(0);
    // Going back from the start of part 6 skips part 5 and ends on the closing break of part 4,
    // whereas going forward from part 0 enters part 1.
    EXPECT_EQ(caret.m_pNode->CaretBackward(&caret, FALSE), kan->GetEditChild(4)->GetEditChild(1));
    caret.m_pNode = kan->GetEditChild(0)->GetEditChild(1);
    EXPECT_EQ(caret.m_pNode->CaretForward(&caret, FALSE), kan->GetEditChild(1)->GetEditChild(0));
    caret.m_pNode = kan->GetEditChild(4)->GetEditChild(0);
    // Here the line moves change between parts 4 and 5 instead of looking for another line.
    EXPECT_EQ(caret.m_pNode->CaretNextLine(&caret, FALSE), kan->GetEditChild(5)->GetEditChild(0));
    EXPECT_EQ(caret.m_pNode->CaretPrevLine(&caret, FALSE), kan->GetEditChild(4)->GetEditChild(0));
}

TEST(EditLineQueries, BreaksStopsAndLevelWalks) {
    std::unique_ptr<CEditContainer> c(MakeLine(u"a\nb"));
    // The children are a, a break, b and the closing break, at 0 to 3.
    EXPECT_EQ(c->CountLineBreaks(), 2);
    EXPECT_EQ(Child(c.get(), 0)->GetNextLineBreak(), Child(c.get(), 1));
    EXPECT_EQ(Child(c.get(), 2)->GetPrevLineBreak(), Child(c.get(), 1));
    EXPECT_EQ(c->GetPrevLineBreak(), nullptr);
    EXPECT_EQ(c->GetFirstLineBreak(), Child(c.get(), 1));
    EXPECT_EQ(c->GetLineBreakFrom(Child(c.get(), 2)), Child(c.get(), 3));
    EXPECT_EQ(c->GetFirstCaretStop(), Child(c.get(), 0));
    EXPECT_EQ(c->GetLastCaretStop(), Child(c.get(), 3));
    EXPECT_EQ(c->GetFirstLeafStop(), Child(c.get(), 0));
    int atBreak = 1;
    // The flag is both input and output. Set to 1, it makes the step back from a break return null
    // and is cleared, so the same call then goes on to child 0.
    EXPECT_EQ(Child(c.get(), 1)->GetPrevNode(&atBreak), nullptr);
    EXPECT_EQ(atBreak, 0);
    EXPECT_EQ(Child(c.get(), 1)->GetPrevNode(&atBreak), Child(c.get(), 0));
    atBreak = 1;
    // Going forward, the break itself is returned and the flag is cleared on the way.
    EXPECT_EQ(Child(c.get(), 0)->GetNextNode(&atBreak), Child(c.get(), 1));
    EXPECT_EQ(atBreak, 0);
    CEditEdit root;
    EXPECT_EQ(root.IsCaretStop(), FALSE);
    EXPECT_EQ(root.GetFirstLeafStop(), nullptr);
    root.AppendChild(MakeLine(u"q"));
    // The search goes down through the line to its first character.
    EXPECT_EQ(root.GetFirstLeafStop(), Child(root.GetEditChild(0), 0));
}
