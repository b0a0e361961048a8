/*
 * Exercises editing on a small tree of nodes: typing, deleting, line breaks, default fonts and
 * sizes, and the undo list that records them. Most cases build a root from a short text, put the
 * caret on a child, run one operation and then compare the resulting text, the caret and the
 * records. Replaying the list with TRUE undoes it and with FALSE redoes it. Records refer to nodes
 * by pointer, so a detached node has to outlive the replays that may put it back; the fixture
 * gathers such nodes and frees them when the test ends.
 */
#include "EditTestUtil.h"

#include "model/draw/DefaultFonts.h"
#include "model/edit/EditUndo.h"

#include <gtest/gtest.h>
#include <set>

using namespace edittest;

namespace {

// Holds one tree, one caret and one undo list for each test. TearDown runs while these members
// still exist, so the detached nodes are freed before root deletes its tree.
class EditingTest : public ::testing::Test {
protected:
    std::unique_ptr<CEditContainer> root;
    CEditCaret caret;
    CEditUndoList undo;
    std::vector<CEditNode*> removed;

    void SetUp() override { caret.Reset(); }
    void TearDown() override {
        // A node detached more than once is listed more than once.
        std::set<CEditNode*> unique(removed.begin(), removed.end());
        // A node that a replay put back has a parent again and belongs to the tree; deleting it
        // here as well would free it twice.
        for (CEditNode* n : unique)
            if (!n->GetParent()) delete n;
    }
    // Replaces the root and deletes the previous one, so node pointers taken before a second call
    // must not be used again. The caret and the undo list are not reset with it.
    CEditContainer* Make(const char16_t* text, DWORD type = 0) {
        root.reset(MakeLine(text, type));
        return root.get();
    }
    // Joins the direct children into one string with a bar for each line break. MakeLine ends the
    // line with a break, so "ab" reads back as "ab|".
    std::u16string Text(CEditNode* n) {
        std::u16string s;
        for (int i = 0; i < n->GetChildCount(); i++) {
            CEditNode* c = Child(n, i);
            s += c->GetType() & NodeBits::LineBreak ? u"|" : c->GetText().str();
        }
        return s;
    }
    // Keeps detached nodes alive until the end of the test, as the document does.
    void Collect() {
        // Call this after a deletion that was given the undo list: the nodes are found through its
        // removal records, so a deletion made with a null list leaves nothing to gather.
        for (int i = 0; i < undo.GetCount(); i++)
            if (undo.GetAt(i)->m_nOperation & UndoOp::RemoveBit) removed.push_back(undo.GetAt(i)->m_pNode);
    }
};

} // namespace

// New nodes go before the caret node and the caret stays on it, which makes repeated typing run
// forward: x before b gives axb, then y and z give axyzb.
TEST_F(EditingTest, InsertsBeforeTheCaretNodeAndRecordsIt) {
    Make(u"ab");
    caret.m_pNode = Child(root.get(), 1);
    caret.m_bKeepRememberedX = 1;
    caret.m_InputFont.lfWeight = 700;
    // The call goes to child 0 although the caret is on child 1; the caret decides where the text
    // goes, not the node that receives the call.
    ASSERT_EQ(Child(root.get(), 0)->InsertChar(&caret, CStringW(u"x"), &undo), 1);
    EXPECT_EQ(Text(root.get()), u"axb|");
    EXPECT_EQ(caret.m_pNode, Child(root.get(), 2));
    EXPECT_EQ(caret.m_bKeepRememberedX, 0);
    // The weight comes from the caret's input font, not from the neighbouring characters.
    EXPECT_EQ(Child(root.get(), 1)->m_Layout.lf.lfWeight, 700);
    ASSERT_EQ(Child(root.get(), 0)->InsertString(&caret, CStringW(u"yz"), &undo), 1);
    EXPECT_EQ(Text(root.get()), u"axyzb|");
    // One record for x and one each for y and z. The reference is b in all three, because each
    // node was put directly before it.
    ASSERT_EQ(undo.GetCount(), 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(undo.GetAt(i)->m_nOperation, UndoOp::InsertedBefore);
        EXPECT_EQ(undo.GetAt(i)->m_pRef, caret.m_pNode);
    }
    EXPECT_EQ(undo.GetAt(1)->m_pNode->GetText(), u"y");
    CEditNode* where = nullptr;
    // Besides changing the tree, the replay reports through where the node on which the caret
    // belongs, here the reference b.
    ReplayUndoList(&undo, TRUE, &removed, &where);
    EXPECT_EQ(Text(root.get()), u"ab|");
    EXPECT_EQ(where, caret.m_pNode);
    // Redo has to run forward: the three records share one reference, so any other order would not
    // give xyz. The nodes hang in the tree again afterwards and TearDown passes over them.
    ReplayUndoList(&undo, FALSE, &removed, &where);
    EXPECT_EQ(Text(root.get()), u"axyzb|");
    caret.m_pNode = nullptr;
    // Without a caret node there is no place to insert, and the call returns 0.
    EXPECT_EQ(root->InsertChar(&caret, CStringW(u"q"), &undo), 0);
}

// Backspace removes the node before the caret node and leaves the caret node alone: with the caret
// on c, b goes.
TEST_F(EditingTest, BackspaceRecordsTheRemovalAndUndoPutsItBack) {
    Make(u"abc");
    CEditNode* c = Child(root.get(), 2);
    caret.m_pNode = c;
    ASSERT_EQ(c->DeleteBackward(&caret, &undo), 1);
    Collect();
    EXPECT_EQ(Text(root.get()), u"ac|");
    ASSERT_EQ(undo.GetCount(), 1);
    EXPECT_EQ(undo.GetAt(0)->m_nOperation, UndoOp::RemovedBackward);
    // The reference is the node that stood after the removed one, which is enough for undo to put
    // b back in front of c.
    EXPECT_EQ(undo.GetAt(0)->m_pRef, c);
    EXPECT_EQ(undo.GetAt(0)->m_pNode->GetText(), u"b");
    CEditNode* where = nullptr;
    ASSERT_EQ(ReplayUndoList(&undo, TRUE, &removed, &where), 1);
    EXPECT_EQ(Text(root.get()), u"abc|");
    EXPECT_EQ(where, c);
    // At the first child nothing is before the caret.
    caret.m_pNode = Child(root.get(), 0);
    EXPECT_EQ(caret.m_pNode->DeleteBackward(&caret, nullptr), 0);
}

// Forward deletion removes the caret node itself, so the caret has to move on; otherwise it would
// point at a detached node.
TEST_F(EditingTest, ForwardDeletionMovesTheCaretToTheNextNode) {
    Make(u"ab");
    CEditNode* b = Child(root.get(), 1);
    caret.m_pNode = Child(root.get(), 0);
    ASSERT_EQ(caret.m_pNode->DeleteForward(&caret, &undo), 1);
    Collect();
    EXPECT_EQ(Text(root.get()), u"b|");
    EXPECT_EQ(caret.m_pNode, b);
    ASSERT_EQ(undo.GetCount(), 1);
    EXPECT_EQ(undo.GetAt(0)->m_nOperation, UndoOp::RemovedForward);
    // As with backspace, the reference is the node after the removed one. Here it is also the node
    // the caret moved to.
    EXPECT_EQ(undo.GetAt(0)->m_pRef, b);
    // The closing line break has nothing after it.
    caret.m_pNode = root->GetEditChild(1);
    EXPECT_EQ(caret.m_pNode->DeleteForward(&caret, nullptr), 0);
}

// A selection runs from the anchor up to, but not including, the caret node: anchor at 1 and caret
// at 3 give 1 to 2.
TEST_F(EditingTest, SelectionDeletionKeepsTheClosingBreak) {
    Make(u"abc");
    caret.m_pAnchor = Child(root.get(), 1);
    caret.m_pNode = root->GetEditChild(3); // the closing break
    int first = -1, last = -1;
    ASSERT_TRUE(root->GetSelectionRange(&caret, &first, &last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    caret.m_pNode = Child(root.get(), 1);
    // Anchor and caret on the same node select that one node, 1 to 1, rather than an empty range.
    ASSERT_TRUE(root->GetSelectionRange(&caret, &first, &last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    // Anchor on a, caret past the end: everything but the break goes.
    caret.m_pAnchor = Child(root.get(), 0);
    caret.m_pNode = root->GetEditChild(3);
    // With an anchor set, backspace deletes the selection instead of the single node before the
    // caret. It also clears the anchor, whose node is gone.
    ASSERT_EQ(caret.m_pNode->DeleteBackward(&caret, &undo), 1);
    Collect();
    EXPECT_EQ(Text(root.get()), u"|");
    EXPECT_EQ(caret.m_pAnchor, nullptr);
    EXPECT_EQ(caret.m_pNode, root->GetEditChild(0));
    // One record for each removed node, front to back: a refers to b, and the last record refers
    // to the closing break.
    ASSERT_EQ(undo.GetCount(), 3);
    EXPECT_EQ(undo.GetAt(0)->m_pNode->GetText(), u"a");
    EXPECT_EQ(undo.GetAt(0)->m_pRef->GetText(), u"b");
    EXPECT_EQ(undo.GetAt(2)->m_pRef, caret.m_pNode);
    // Undo starts with the last record. The break is still in the tree, so the node before it
    // returns first and can then serve as the reference for the one before that.
    ReplayUndoList(&undo, TRUE, &removed, nullptr);
    EXPECT_EQ(Text(root.get()), u"abc|");
}

TEST_F(EditingTest, FormulaAndReadingMarkPartsKeepTheirSeparators) {
    // A formula row a | b | with the selection over all of it.
    Make(u"a\nb", NodeCode::EditFrac);
    caret.m_pAnchor = Child(root.get(), 0);
    caret.m_pNode = Child(root.get(), 3);
    // Children 0 to 2 are selected, which includes the separator at index 1. Only a and b go;
    // removing the separator would merge the two parts of the formula.
    ASSERT_EQ(root->DeleteSelection(&caret, &undo), 1);
    Collect();
    EXPECT_EQ(Text(root.get()), u"||");
    // Backspace just after the separator does nothing.
    caret.m_pNode = Child(root.get(), 1);
    EXPECT_EQ(caret.m_pNode->DeleteBackward(&caret, &undo), 0);
    // Enter and typing inside a formula.
    EXPECT_EQ(caret.m_pNode->InsertLineBreak(&caret, &undo), 0);
    Make(u"a", NodeCode::EditKunten);
    caret.m_pNode = Child(root.get(), 0);
    // A new list is needed because undo still holds the records of the formula row, and the count
    // below must show this typing alone.
    CEditUndoList typed;
    EXPECT_EQ(caret.m_pNode->InsertChar(&caret, CStringW(u"x"), &typed), 1); // full: nothing, success
    EXPECT_EQ(Text(root.get()), u"a|");
    EXPECT_EQ(typed.GetCount(), 0);
}

// At least one break has to remain in this kind of container, so backspace on a break depends on
// how many there are.
TEST_F(EditingTest, OkuriganaKeepsItsOnlyBreak) {
    Make(u"a", NodeCode::EditOkurigana);
    root->InsertChild(0, new CEditCR);
    EXPECT_EQ(Text(root.get()), u"|a|");
    caret.m_pNode = Child(root.get(), 1);
    ASSERT_EQ(caret.m_pNode->DeleteBackward(&caret, nullptr), 1); // two breaks: one may go
    EXPECT_EQ(Text(root.get()), u"a|");
    root->InsertChild(0, new CEditCR);
    // Removes the closing break and leaves the leading one as the only break, directly before a,
    // where backspace would otherwise take it.
    root->DeleteChildAt(2);
    EXPECT_EQ(Text(root.get()), u"|a");
    caret.m_pNode = Child(root.get(), 1);
    EXPECT_EQ(caret.m_pNode->DeleteBackward(&caret, nullptr), 0);
    EXPECT_EQ(caret.m_pNode->InsertLineBreak(&caret, nullptr), 0); // no break ends the line
}

TEST_F(EditingTest, LineBreakCopiesTheBreakThatEndsTheLine) {
    Make(u"ab");
    CEditCR* end = static_cast<CEditCR*>(root->GetLastChild());
    // These values differ from those of a new break. Its spacing starts at 71, so 99 on the fresh
    // one can only have been copied from the closing break.
    end->SetAlignment(2, nullptr);
    end->m_LineFormat.m_spacing = 99;
    caret.m_pNode = Child(root.get(), 1);
    // The anchor makes a a selected node, yet a is still there afterwards: Enter drops the
    // selection without deleting it.
    caret.m_pAnchor = Child(root.get(), 0);
    ASSERT_EQ(caret.m_pNode->InsertLineBreak(&caret, &undo), 1);
    EXPECT_EQ(Text(root.get()), u"a|b|");
    CEditCR* fresh = dynamic_cast<CEditCR*>(Child(root.get(), 1));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetAlignment(), 2);
    EXPECT_EQ(fresh->m_LineFormat.m_spacing, 99);
    EXPECT_EQ(caret.m_pAnchor, nullptr);
    ASSERT_EQ(undo.GetCount(), 1);
    EXPECT_EQ(undo.GetAt(0)->m_nOperation, UndoOp::InsertedBefore);
    EXPECT_EQ(undo.GetAt(0)->m_pNode, fresh);
    EXPECT_EQ(undo.GetAt(0)->m_pRef, caret.m_pNode);
    // Refused inside furigana texts and in-text answers.
    for (DWORD code : {NodeCode::EditRubyText, NodeCode::EditRubyBase}) {
        Make(u"a", code);
        caret.m_pNode = Child(root.get(), 0);
        EXPECT_EQ(caret.m_pNode->InsertLineBreak(&caret, nullptr), 0);
    }
    CEditContainer answer(NodeCode::EditCyukai);
    CEditContainer* inner = MakeLine(u"a");
    // The caret's direct parent is inner, not the answer, so the refusal has to come from looking
    // further up the tree.
    answer.AppendChild(inner);
    caret.m_pNode = Child(inner, 0);
    EXPECT_EQ(caret.m_pNode->InsertLineBreak(&caret, nullptr), 0);
}

TEST_F(EditingTest, AttributeReplayAndUnknownCodes) {
    Make(u"abc");
    // Only b is made bold, and without a record, so the weights start as 400, 700, 400.
    for (int i = 0; i < 3; i++) Child(root.get(), i)->SetBold(i == 1, nullptr);
    // All three nodes are recorded, b included although its weight does not change. Undo therefore
    // gives each node its own old weight back, not one common value.
    for (int i = 0; i < 3; i++) Child(root.get(), i)->SetBold(TRUE, &undo);
    ASSERT_EQ(undo.GetCount(), 3);
    CEditNode* where = nullptr;
    ReplayUndoList(&undo, TRUE, nullptr, &where);
    EXPECT_EQ(where, nullptr); // attribute records leave the caret alone
    EXPECT_EQ(Child(root.get(), 0)->m_Layout.lf.lfWeight, 400);
    EXPECT_EQ(Child(root.get(), 1)->m_Layout.lf.lfWeight, 700);
    // An alignment record on a node that is not a line break changes nothing.
    CEditUndoList align;
    align.AddValueRecord(UndoOp::Alignment, Child(root.get(), 0), 1, 2);
    EXPECT_EQ(ReplayUndoList(&align, FALSE, nullptr, nullptr), 1);
    CEditUndoList odd;
    odd.AddValueRecord(9999, Child(root.get(), 0), 1, 2);
    EXPECT_EQ(ReplayUndoList(&odd, FALSE, nullptr, nullptr), 0);
}

TEST_F(EditingTest, ApplyToSelectionAndDeepFaces) {
    Make(u"abc");
    caret.m_pAnchor = Child(root.get(), 0);
    caret.m_pNode = Child(root.get(), 2);
    LOGFONTA lf = Child(root.get(), 0)->m_Layout.lf;
    lf.lfWeight = 900;
    // The caret is on c, which is outside the selection: b becomes 900 and c keeps 400.
    root->ApplyToSelection(&caret, &lf);
    EXPECT_EQ(Child(root.get(), 1)->m_Layout.lf.lfWeight, 900);
    EXPECT_EQ(Child(root.get(), 2)->m_Layout.lf.lfWeight, 400);
    std::strcpy(Child(root.get(), 0)->m_Layout.lf.lfFaceName, "Orvane Gaiji");
    // Characters in the gaiji face are passed over with these arguments, since another face would
    // replace their glyphs. Child 0 keeps its face while child 1 changes.
    root->SetFaceDeep("Times New Roman", FALSE, TRUE, &undo);
    EXPECT_STREQ(Child(root.get(), 0)->m_Layout.lf.lfFaceName, "Orvane Gaiji");
    EXPECT_STREQ(Child(root.get(), 1)->m_Layout.lf.lfFaceName, "Times New Roman");
    // The positive cy of 500 is stored as an lfHeight of -500. With FALSE the root keeps its own
    // -371; only the nodes below it change.
    root->SetFontSizeDeep(SIZE{0, 500}, FALSE, nullptr);
    EXPECT_EQ(Child(root.get(), 2)->m_Layout.lf.lfHeight, -500);
    EXPECT_EQ(root->m_Layout.lf.lfHeight, -371);
}

TEST_F(EditingTest, TextTypedBeforeAFormulaBecomesFormulaCharacters) {
    // The caret node is the formula itself: the string test looks at it, not at its parent.
    Make(u"a");
    CEditContainer* math = new CEditContainer(NodeCode::EditMath);
    root->InsertChild(1, math);
    caret.m_pNode = math;
    // The root holds a, the formula and the closing break. Two characters inserted before the
    // formula bring 3 children to 5 and put x at index 1.
    ASSERT_EQ(math->InsertString(&caret, CStringW(u"xy"), &undo), 1);
    EXPECT_EQ(root->GetChildCount(), 5);
    EXPECT_EQ(undo.GetCount(), 2);
    EXPECT_EQ(Child(root.get(), 1)->GetText(), u"x");
    // Inside a reading-mark part only while it holds at most one child.
    Make(u"", NodeCode::EditKunten);
    caret.m_pNode = Child(root.get(), 0);
    CEditUndoList typed;
    // At the start the part holds only its break, so p is accepted. Then it has two children and q
    // is dropped, but the call still returns 1, with one record.
    ASSERT_EQ(caret.m_pNode->InsertString(&caret, CStringW(u"pq"), &typed), 1);
    EXPECT_EQ(Text(root.get()), u"p|");
    EXPECT_EQ(typed.GetCount(), 1);
}

TEST_F(EditingTest, DeepSizesReachEveryDocumentNode) {
    Make(u"ab");
    CEditContainer* inner = MakeLine(u"c");
    root->InsertChild(0, inner);
    // With TRUE the root is resized too, and the call goes down into nested containers. Child 2 is
    // b, because inner was put at index 0.
    root->SetTextSizeDeep(SIZE{0, 450}, TRUE, &undo);
    EXPECT_EQ(root->m_Layout.lf.lfHeight, -450);
    EXPECT_EQ(Child(inner, 0)->m_Layout.lf.lfHeight, -450);
    EXPECT_EQ(Child(root.get(), 2)->m_Layout.lf.lfHeight, -450);
    for (int i = 0; i < undo.GetCount(); i++) EXPECT_EQ(undo.GetAt(i)->m_nOperation, UndoOp::FontSize);
}

// The face depends on the class of the character and on whether it stands in a formula. Digits are
// upright and Latin letters italic in both places, while the kana and the operator take faces from
// the table of defaults.
TEST_F(EditingTest, DefaultFontsByCharacterClass) {
    Make(u"あ5a");
    CEditContainer* math = MakeLine(u"1+x", NodeCode::EditFrac);
    // The formula goes in at index 0, so the three text characters are children 1 to 3 from here
    // on.
    root->InsertChild(0, math);
    CDefaultFonts fonts;
    root->ApplyDefaultFonts(&fonts, &undo);
    struct {
        CEditNode* node;
        const char* face;
        int italic;
    } cases[] = {
        {Child(math, 0), "Times New Roman", 0},                // formula digit
        {Child(math, 1), fonts.m_Entries[8].lf.lfFaceName, 0}, // formula operator
        {Child(math, 2), "Times New Roman", 1},                // formula letter
        {Child(root.get(), 1), fonts.m_Entries[0].lf.lfFaceName, 0},
        {Child(root.get(), 2), "Times New Roman", 0},
        {Child(root.get(), 3), "Times New Roman", 1},
    };
    for (auto& t : cases) {
        SCOPED_TRACE(t.node->GetText().GetAnsi());
        EXPECT_STREQ(t.node->m_Layout.lf.lfFaceName, t.face);
        EXPECT_EQ(t.node->m_Layout.lf.lfItalic, t.italic);
    }
    // Faces of the gaiji font stay.
    std::strcpy(Child(root.get(), 3)->m_Layout.lf.lfFaceName, "Orvane Gaiji");
    root->ApplyDefaultFonts(&fonts, nullptr);
    EXPECT_STREQ(Child(root.get(), 3)->m_Layout.lf.lfFaceName, "Orvane Gaiji");
}

TEST_F(EditingTest, DefaultSizesByFormulaBit) {
    Make(u"ab");
    CEditNode* sup = new CEditContainer(NodeCode::EditMathChar); // a formula node that is no container
    sup->AppendChild(new CEditChar(u'z'));
    root->InsertChild(0, sup);
    CDefaultFonts fonts;
    // Two different sizes show which entry a node was given: -400 means the text entry and -500
    // the formula entry.
    fonts.m_Entries[DEFAULT_FONT_TEXT].size = 400;
    fonts.m_Entries[DEFAULT_FONT_MATH].size = 500;
    root->ApplyDefaultSize(&fonts, nullptr);
    EXPECT_EQ(root->m_Layout.lf.lfHeight, -400);
    EXPECT_EQ(Child(root.get(), 1)->m_Layout.lf.lfHeight, -400);
    EXPECT_EQ(sup->m_Layout.lf.lfHeight, -500);
    EXPECT_EQ(Child(sup, 0)->m_Layout.lf.lfHeight, -500);
    Child(sup, 0)->ApplyDefaultSize(&fonts, nullptr); // a character takes its parent's kind
    EXPECT_EQ(Child(sup, 0)->m_Layout.lf.lfHeight, -500);
}

TEST_F(EditingTest, IndexedRecordsReplayAtTheirIndex) {
    Make(u"ab");
    CEditNode* x = new CEditChar(u'x');
    root->InsertChild(1, x);
    // The tree is changed by hand here, so the records are written by hand as well. They name a
    // parent and an index instead of a reference node.
    undo.AddIndexedRecord(UndoOp::InsertedAt, x, nullptr, 1, root.get(), 0, nullptr);
    CEditNode* b = Child(root.get(), 2);
    // Written before the detach, while b still stands at index 2. Undo first puts b back at 2,
    // giving axb, and then takes x out at 1; in the other order index 2 would lie behind the
    // break.
    undo.AddIndexedRecord(UndoOp::RemovedAt, b, nullptr, 2, root.get(), 0, nullptr);
    b->Detach();
    removed.push_back(b);
    EXPECT_EQ(Text(root.get()), u"ax|");
    ASSERT_EQ(ReplayUndoList(&undo, TRUE, &removed, nullptr), 1);
    EXPECT_EQ(Text(root.get()), u"ab|");
    ASSERT_EQ(ReplayUndoList(&undo, FALSE, &removed, nullptr), 1);
    EXPECT_EQ(Text(root.get()), u"ax|");
    // The replay adds the nodes it detaches to the list. Since b was also pushed by hand above, it
    // can be listed twice, which the set in TearDown allows for.
    EXPECT_EQ(removed.back(), b);
    // The editing-mode records belong to the editing window: the replay stops there.
    CEditUndoList mode;
    mode.AddRecord(UndoOp::EnterNameField, Child(root.get(), 0), nullptr, 0, nullptr);
    EXPECT_EQ(ReplayUndoList(&mode, TRUE, nullptr, nullptr), 0);
}
