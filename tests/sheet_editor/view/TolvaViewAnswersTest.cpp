// In-text answers in the sheet view: shown and hidden, started and ended at the caret, made from
// a bracketed selection and dissolved, with their refusals, update states and history.
#include "model/core/Switches.h"
#include "model/draw/DefaultFonts.h"
#include "model/formula/EditMath.h"
#include "model/textparts/EditCyukai.h"
#include "tests/sheet_editor/view/ViewCommandTest.h"

#include <cstdlib>

namespace {

using printsample::CPartWriter;
using viewtest::PART;
using viewtest::ViewCommandTest;

// Sends the in-text answer commands to an open sheet view and checks what they leave in the node
// tree, the caret, the update states and the undo history. A test opens a line, sets the caret or
// a selection, sends a command and compares the line as Children() spells it, for example
// "ab[x|]cd|" for an answer that holds "x". PutAnswer() puts an answer straight into the tree, so
// the undo count still starts at zero after it. The loops that open a new document each round end
// the round with StartOver().
class AnswerTest : public ViewCommandTest {
protected:
    void TearDown() override {
        // The switch is global and outlives the fixture, so a test that stops while answers are
        // hidden would otherwise hand that state to the next one.
        ShowInlineAnswers = 1;
        ViewCommandTest::TearDown();
    }
    void OpenLine(const std::u16string& text) {
        OpenText([&](CPartWriter& t) { t.Text(text).EndLine(); });
    }
    CEditNode* Line() { return Paragraph(0); }
    // The container's children: characters as they are, "|" for a line break, an answer in
    // brackets, a formula answer in braces (the question's score mark left out).
    std::string Children(CEditNode* n) {
        // Answers are matched by their whole type code and spelled by recursion; the other nodes
        // are mostly told apart by type bits. A formula's line break has the line break bit too
        // and also gives "|". A node of an unexpected kind gives "?", so it spoils the comparison
        // instead of vanishing from it.
        std::string out;
        for (int i = 0; i < n->GetChildCount(); ++i) {
            CEditNode* c = n->GetEditChild(i);
            const DWORD type = NodeTypeOf(c);
            if (type == NodeCode::EditCyukai)
                out += "[" + Children(c) + "]";
            else if (type == NodeCode::EditMathCyukai)
                out += "{" + Children(c) + "}";
            else if (type & NodeBits::LineBreak)
                out += "|";
            else if (type & NodeBits::Character)
                out += Text(c);
            else if (type != NodeCode::EditHaiten)
                out += "?";
        }
        return out;
    }
    // An answer built in code before the line's child at the index.
    CEditNode* PutAnswer(int before, const std::u16string& content) {
        CEditCyukai* answer = new CEditCyukai;
        for (char16_t c : content) {
            if (c == u'|')
                answer->AppendChild(new CEditCR);
            else
                answer->AppendChild(new CEditChar((WCHAR)c));
        }
        // Every answer ends with its own line break, whatever the content: u"x" becomes "[x|]",
        // u"" becomes "[|]" and u"p|q" becomes "[p|q|]".
        answer->AppendChild(new CEditCR);
        // The insertion goes round the commands, so nothing is recorded for undo and the layout
        // has to be asked for here.
        Line()->InsertChild(before, answer);
        view->LayoutSheet(nullptr);
        return answer;
    }
};

TEST_F(AnswerTest, ShowingAndHidingChangesNoDocumentData) {
    OpenLine(u"ab");
    EXPECT_EQ(State(ID_SHOW_INLINE_ANSWERS).m_nCheck, 1);
    Command(ID_SHOW_INLINE_ANSWERS);
    EXPECT_EQ(ShowInlineAnswers, 0);
    EXPECT_EQ(State(ID_SHOW_INLINE_ANSWERS).m_nCheck, 0);
    Command(ID_SHOW_INLINE_ANSWERS);
    EXPECT_EQ(ShowInlineAnswers, 1);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(AnswerTest, StartingPutsAnEmptyAnswerAtTheCaretAndTheCaretInIt) {
    struct Case {
        bool vertical;
        bool selection;
        const char* after;
    } cases[] = {
        {false, false, "ab[|]cd|"},
        {true, false, "ab[|]cd|"},
        // A selection is replaced in the same action.
        {false, true, "a[|]d|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        OpenText([](CPartWriter& t) { t.Text(u"abcd").EndLine(); }, c.vertical);
        // Both ends of the range belong to the selection: children 1 and 2 are "b" and "c", so "a"
        // and "d" stay round the answer.
        if (c.selection)
            Select(Line(), 1, 2);
        else
            PutCaret(Line()->GetEditChild(2));
        Command(ID_INLINE_ANSWER);
        EXPECT_EQ(Children(Line()), c.after);
        CEditNode* answer = Find(NodeCode::EditCyukai);
        ASSERT_NE(answer, nullptr);
        // The new answer's only child is its line break. With the caret on it, the "x" typed below
        // goes in front and the answer reads "x|".
        EXPECT_EQ(view->GetCaret().m_pNode, answer->GetEditChild(0));
        EXPECT_EQ(State(ID_INLINE_ANSWER).m_nCheck, 1);
        // Its line break has the default text font of the direction.
        LOGFONTA font;
        GetDefaultFont(&font, c.vertical ? 1 : 0);
        const LOGFONTA& lf = answer->GetEditChild(0)->m_Layout.lf;
        EXPECT_STREQ(lf.lfFaceName, font.lfFaceName);
        EXPECT_EQ(lf.lfHeight, -std::abs(GetDefaultFontSize()));
        // Replacing a selection and making the answer count as one action. The typed "x" is the
        // second, so two undos lead back to "abcd|".
        EXPECT_EQ(UndoCount(), 1);
        Type(u"x");
        EXPECT_EQ(Text(answer), "x|");
        Undo();
        Undo();
        EXPECT_EQ(Children(Line()), "abcd|");
        // The answer that held the caret has left the tree, so the caret must have moved to a node
        // that is still in it.
        EXPECT_TRUE(CaretInSheet());
        StartOver();
    }
}

TEST_F(AnswerTest, InAFormulaTheAnswerIsAFormulaAnswer) {
    OpenText([](CPartWriter& t) { t.Text(u"a").Formula(u"<mi>x</mi><mi>y</mi>").EndLine(); });
    CEditNode* y = FindChar(u"y");
    PutCaret(y);
    Command(ID_INLINE_ANSWER);
    CEditNode* answer = Find(NodeCode::EditMathCyukai);
    ASSERT_NE(answer, nullptr);
    // The answer goes in front of the caret's node, so "y" comes right after it.
    EXPECT_EQ(answer->GetNextSibling(), y);
    EXPECT_EQ(view->GetCaret().m_pNode, answer->GetEditChild(0));
    EXPECT_EQ(NodeTypeOf(view->GetCaret().m_pNode), NodeCode::EditMathCR);
    // Before the formula, in the running text, the answer is one of text.
    StartOver();
    OpenText([](CPartWriter& t) { t.Text(u"a").Formula(u"<mi>x</mi>").EndLine(); });
    // The caret stands on the formula node itself, which is a child of the paragraph. The
    // container of the caret decides the kind of answer, not the node it stands on.
    PutCaret(Find(NodeCode::EditMath));
    Command(ID_INLINE_ANSWER);
    EXPECT_NE(Find(NodeCode::EditCyukai), nullptr);
    EXPECT_EQ(Find(NodeCode::EditMathCyukai), nullptr);
}

TEST_F(AnswerTest, EndingOnlyTakesTheCaretPastTheAnswer) {
    OpenLine(u"abcd");
    CEditNode* answer = PutAnswer(2, u"x");
    PutCaret(answer->GetEditChild(0));
    Command(ID_INLINE_ANSWER);
    // Inside an answer the command that otherwise starts one moves the caret to the answer's next
    // sibling, here "c", and leaves the tree alone.
    EXPECT_EQ(view->GetCaret().m_pNode, FindChar(u"c"));
    EXPECT_EQ(Children(Line()), "ab[x|]cd|");
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(AnswerTest, RefusedInTextBoxesAndPageBreaks) {
    OpenParts({{1, 0, 1, u"Q1"}, {0, 0, 0, u"note"}, {0, 0, 0, u""}, {1, 0, 3, u"A1"}});
    for (int block : {1, 2}) {
        SCOPED_TRACE(block);
        // Block 0 is the question "Q1"; blocks 1 and 2 are the second and third entries above.
        CEditNode* container = Sheet()->GetEditChild(block);
        PutCaret(container->GetEditChild(0));
        const std::string before = Outline();
        Command(ID_INLINE_ANSWER);
        EXPECT_EQ(Outline(), before);
        EXPECT_EQ(Find(NodeCode::EditCyukai), nullptr);
        Select(container, 0, 0);
        EXPECT_FALSE(State(ID_BRACKET_CONVERT).m_bEnabled);
        // The command is sent although its state is disabled, so the handler has to refuse by
        // itself.
        Command(ID_BRACKET_CONVERT);
        EXPECT_EQ(Outline(), before);
    }
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(AnswerTest, BracketConversionMakesAnAnswerOfCopiesAndOneUndoBringsTheOriginalsBack) {
    OpenText([](CPartWriter& t) { t.Text(u"x").Text(u"abc", u"font-weight=\"bold\"").Text(u"y").EndLine(); });
    std::vector<CEditNode*> originals{FindChar(u"a"), FindChar(u"b"), FindChar(u"c")};
    // "x" is child 0, so children 1 to 3 are "abc".
    Select(Line(), 1, 3);
    EXPECT_TRUE(State(ID_BRACKET_CONVERT).m_bEnabled);
    Command(ID_BRACKET_CONVERT);
    EXPECT_EQ(Children(Line()), "x([abc|])y|");
    CEditNode* answer = Find(NodeCode::EditCyukai);
    EXPECT_EQ(view->GetCaret().m_pNode, answer->GetEditChild(0));
    EXPECT_EQ(view->GetCaret().m_pAnchor, nullptr);
    for (int i = 0; i < 3; ++i) {
        CEditNode* copy = answer->GetEditChild(i);
        // The answer gets new nodes that keep the bold weight. The originals have to outlive the
        // command, because undo puts the same pointers back into the line.
        EXPECT_NE(copy, originals[(size_t)i]);
        EXPECT_EQ(copy->m_Layout.lf.lfWeight, FW_BOLD);
    }
    // Half-width brackets, whatever the menu shows.
    EXPECT_EQ(Line()->GetEditChild(1)->GetText().str(), u"(");
    EXPECT_EQ(Line()->GetEditChild(3)->GetText().str(), u")");
    ASSERT_EQ(UndoCount(), 1);
    Undo();
    EXPECT_EQ(Children(Line()), "xabcy|");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Line()->GetEditChild(i + 1), originals[(size_t)i]);
    Redo();
    EXPECT_EQ(Children(Line()), "x([abc|])y|");
}

TEST_F(AnswerTest, InAFormulaTheBracketsAndTheAnswerAreTheFormulas) {
    OpenText([](CPartWriter& t) { t.Text(u"a").Formula(u"<mi>x</mi><mi>y</mi><mi>z</mi>").EndLine(); });
    CEditNode* x = FindChar(u"x");
    CEditNode* row = x->GetEditParent();
    Select(row, x->GetIndexInParent(), FindChar(u"y")->GetIndexInParent());
    Command(ID_BRACKET_CONVERT);
    // Only the start of the row is compared: "({xy|})z" is eight characters long, and whatever
    // follows "z" doesn't matter here.
    EXPECT_EQ(Children(row).substr(0, 8), "({xy|})z");
    for (int i : {0, 2}) EXPECT_EQ(NodeTypeOf(row->GetEditChild(i)), NodeCode::EditMathChar);
    EXPECT_EQ(NodeTypeOf(row->GetEditChild(1)->GetLastChild()), NodeCode::EditMathCR);
    Undo();
    EXPECT_EQ(Children(row).substr(0, 3), "xyz");
}

TEST_F(AnswerTest, BracketConversionNeedsASelectionWithoutLineBreaksOutsideAnswers) {
    OpenText([](CPartWriter& t) { t.Text(u"ab").EndLine().Text(u"cd").EndLine(); });
    // This index and the next are looked up in the line, so a child that Children() leaves out
    // can't shift the cases.
    int lineBreak = 0;
    while (!(NodeTypeOf(Line()->GetEditChild(lineBreak)) & NodeBits::LineBreak)) ++lineBreak;
    const int c = FindChar(u"c")->GetIndexInParent();
    struct Case {
        // Both ends are included: 1 to c covers "b", the line break and "c" and is refused for the
        // break in the middle.
        int first, last;
        bool enabled;
    } cases[] = {{0, 1, true}, {1, 1, true}, {1, c, false}, {lineBreak, lineBreak, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.first) + "-" + std::to_string(k.last));
        Select(Line(), k.first, k.last);
        EXPECT_EQ(State(ID_BRACKET_CONVERT).m_bEnabled, k.enabled ? TRUE : FALSE);
    }
    PutCaret(Line()->GetEditChild(1));
    EXPECT_FALSE(State(ID_BRACKET_CONVERT).m_bEnabled);
    CEditNode* answer = PutAnswer(1, u"xyz");
    // "x" and "y" hold no line break; the refusal comes from their lying inside an answer already.
    Select(answer, 0, 1);
    EXPECT_FALSE(State(ID_BRACKET_CONVERT).m_bEnabled);
    Command(ID_BRACKET_CONVERT);
    EXPECT_EQ(Children(Line()), "a[xyz|]b|cd|");
}

TEST_F(AnswerTest, DissolvingLeavesTheContentInTheTextAndOneUndoRestoresTheAnswer) {
    struct Case {
        std::u16string content;
        const char* after;
    } cases[] = {
        {u"x = 1", "abx = 1cd|"},
        {u"", "abcd|"},
        // A line inside the answer stays in the text too.
        {u"p|q", "abp|qcd|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        OpenLine(u"abcd");
        CEditNode* answer = PutAnswer(2, c.content);
        const std::string before = Children(Line());
        PutCaret(answer->GetEditChild(0));
        EXPECT_TRUE(State(ID_RELEASE_INLINE_ANSWER).m_bEnabled);
        Command(ID_RELEASE_INLINE_ANSWER);
        // The answer's own closing line break goes with it, while a break within the content
        // stays: "[p|q|]" leaves "p|q".
        EXPECT_EQ(Children(Line()), c.after);
        EXPECT_EQ(view->GetCaret().m_pNode, FindChar(u"c"));
        EXPECT_FALSE(State(ID_RELEASE_INLINE_ANSWER).m_bEnabled);
        ASSERT_EQ(UndoCount(), 1);
        Undo();
        EXPECT_EQ(Children(Line()), before);
        // Undo brings back the same answer node, not a rebuilt one.
        EXPECT_EQ(Line()->GetEditChild(2), answer);
        Redo();
        EXPECT_EQ(Children(Line()), c.after);
        StartOver();
    }
}

TEST_F(AnswerTest, DissolvingNeedsANodeAfterTheAnswer) {
    OpenLine(u"ab");
    CEditNode* answer = PutAnswer(2, u"x");
    // The answer as the paragraph's last child: nothing can take the caret after it.
    while (answer->GetNextSibling()) answer->GetNextSibling()->DetachAndDelete();
    // Releasing moves the caret to the node after the answer. With no such node the command must
    // change nothing and record nothing.
    PutCaret(answer->GetEditChild(0));
    Command(ID_RELEASE_INLINE_ANSWER);
    EXPECT_EQ(Children(Line()), "ab[x|]");
    EXPECT_EQ(UndoCount(), 0);
}

} // namespace
