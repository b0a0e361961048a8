// The question structure commands of the sheet view: questions inserted, moved and deleted, text
// boxes in and out and on their sides, field-size mode, their update states and their history.
#include "tests/sheet_editor/view/ViewCommandTest.h"

namespace {

using viewtest::PART;
using viewtest::ViewCommandTest;

using QuestionCommandTest = ViewCommandTest;

// Puts a blank between the parts but none in front: Join({"a", "b"}) gives "a b".
std::string Join(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
}

// The outline of the sheet that OpenQuestions() opens.
std::string TwoQuestions() {
    using T = ViewCommandTest;
    // Big question 1 with two small ones, then big question 2 without any. The third argument is
    // the tag in the question's texts and is separate from its numbers, which is what lets the
    // tests below tell a moved question from a renumbered one.
    return Join(
        {T::Outlined(1, 0, "1"), T::Outlined(1, 1, "1-1"), T::Outlined(1, 2, "1-2"), T::Outlined(2, 0, "2")});
}

// The four empty parts of a new question.
std::string NewQuestion(int big, int small) {
    // NewQuestion(3, 0) gives "3.0.1:| 3.0.2:| 3.0.3:| 3.0.4:|", four paragraphs with nothing
    // between the colon and the end mark.
    const std::string n = std::to_string(big) + "." + std::to_string(small) + ".";
    return n + "1:| " + n + "2:| " + n + "3:| " + n + "4:|";
}

TEST_F(QuestionCommandTest, InsertingQuestionsIsOneUndoableActionThatLeavesTheCaret) {
    // The caret decides which big question is meant, not the exact place. From Q1-1 a big question
    // still goes to the end of the sheet as number 3, and from A1 a small one goes behind the last
    // small question of question 1 as 1.3, in front of question 2.
    struct Case {
        UINT id;
        const char* caretIn;
        std::string after;
    } cases[] = {
        {ID_INSERT_BIG_QUESTION, "Q1-1", Join({TwoQuestions(), NewQuestion(3, 0)})},
        {ID_INSERT_SMALL_QUESTION, "A1",
         Join({Outlined(1, 0, "1"), Outlined(1, 1, "1-1"), Outlined(1, 2, "1-2"), NewQuestion(1, 3),
               Outlined(2, 0, "2")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        OpenQuestions();
        CaretIn(c.caretIn);
        CEditNode* caret = view->GetCaret().m_pNode;
        Command(c.id);
        EXPECT_EQ(Outline(), c.after);
        // The caret stays on the node it was on and does not jump into the new question. After the
        // undo it is only required to lie somewhere in the sheet.
        EXPECT_EQ(view->GetCaret().m_pNode, caret);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(UndoCount(), 1);
        Undo();
        EXPECT_EQ(Outline(), TwoQuestions());
        EXPECT_TRUE(CaretInSheet());
        Redo();
        EXPECT_EQ(Outline(), c.after);
        StartOver();
    }
}

TEST_F(QuestionCommandTest, SmallQuestionNeedsABigQuestionAtTheCaret) {
    OpenParts({{1, 0, 1, u"Q1"}, {0, 0, 0, u"note"}});
    CaretIn("note");
    // The update state of this command is enabled in a text box, as the last test of the file
    // expects. The refusal therefore has to come from the command itself, and it must leave no
    // empty action behind.
    Command(ID_INSERT_SMALL_QUESTION);
    EXPECT_EQ(Outline(), "1.0.1:Q1| box:note|");
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(QuestionCommandTest, MovesSwapNeighboursAndRefuseAtTheEnds) {
    // The numbers stay in ascending order and only the tags change places: 1.1 now holds the texts
    // of "1-2" and 1.2 those of "1-1".
    const std::string smallSwapped =
        Join({Outlined(1, 0, "1"), Outlined(1, 1, "1-2"), Outlined(1, 2, "1-1"), Outlined(2, 0, "2")});
    // The text of Q1-1 and Q1-2 keeps its tag; their numbers follow the new order.
    const std::string bigSwapped =
        Join({Outlined(1, 0, "2"), Outlined(2, 0, "1"), Outlined(2, 1, "1-1"), Outlined(2, 2, "1-2")});
    // The caret may be in any part of the question, so the cases use different ones. A small
    // question moves only among those of its big question: Q1-1 cannot go before the first and
    // A1-2 cannot go past the last, though question 2 follows.
    struct Case {
        const char* caretIn;
        UINT id;
        std::string after; // empty: refused
    } cases[] = {
        {"Q1-2", ID_MOVE_QUESTION_BEFORE, smallSwapped},
        {"E1-1", ID_MOVE_QUESTION_AFTER, smallSwapped},
        {"F2", ID_MOVE_QUESTION_BEFORE, bigSwapped},
        {"A1", ID_MOVE_QUESTION_AFTER, bigSwapped},
        {"Q1-1", ID_MOVE_QUESTION_BEFORE, ""},
        {"Q1", ID_MOVE_QUESTION_BEFORE, ""},
        {"A1-2", ID_MOVE_QUESTION_AFTER, ""},
        {"E2", ID_MOVE_QUESTION_AFTER, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caretIn) + " " + std::to_string(c.id));
        OpenQuestions();
        // One action in the history before the move: bold on Q2's "Q".
        Select(Part("Q2"), 0, 0);
        Command(ID_FORMAT_BOLD);
        ASSERT_EQ(UndoCount(), 1);
        CaretIn(c.caretIn);
        CEditNode* caret = view->GetCaret().m_pNode;
        // The bold command comes first, so the flag is cleared to let the checks below report the
        // move alone.
        doc->SetModifiedFlag(FALSE);
        Command(c.id);
        // The caret's node travels with its paragraph, so the same address holds whether the move
        // succeeded or was refused.
        EXPECT_EQ(view->GetCaret().m_pNode, caret);
        if (c.after.empty()) {
            EXPECT_EQ(Outline(), TwoQuestions());
            EXPECT_FALSE(doc->IsModified());
            // A refused move must keep the earlier action, since no node has changed its place.
            EXPECT_EQ(UndoCount(), 1);
        } else {
            EXPECT_EQ(Outline(), c.after);
            EXPECT_TRUE(doc->IsModified());
            // The move records nothing, and the bold's records may not replay on moved nodes.
            EXPECT_EQ(UndoCount(), 0);
            // With an empty history the undo has no effect: the questions stay where they were
            // moved and the "Q" of Q2 stays bold.
            Undo();
            EXPECT_EQ(Outline(), c.after);
            EXPECT_EQ(Part("Q2")->GetEditChild(0)->m_Layout.lf.lfWeight, FW_BOLD);
        }
        StartOver();
    }
}

class QuestionDeleteTest : public ViewCommandTest {
protected:
    // Three big questions, the middle one with a small question, so that a deletion can hit the
    // first, the middle and the last.
    void OpenThree() { OpenQuestions({{1, 0, u"1"}, {2, 0, u"2"}, {2, 1, u"2-1"}, {3, 0, u"3"}}); }
    // The paragraph that holds the caret, by its text.
    std::string CaretParagraph() {
        // Climbs from the caret's node to the paragraph around it. Without a caret or an enclosing
        // paragraph the result is an empty string; otherwise the text ends with the mark "|", as
        // in "Q3|".
        CEditNode* n = view->GetCaret().m_pNode;
        CEditNode* part = n ? n->FindEnclosing(NodeCode::EditSentence) : nullptr;
        return part ? Text(part) : "";
    }
};

TEST_F(QuestionDeleteTest, BigQuestionGoesWithItsSmallOnesAndTheCaretGoesToTheNextOrLast) {
    // Deleting question 2 takes 2-1 along and renumbers question 3 to 2, while its texts keep the
    // tag "3". With question 3 gone there is no next one, so the caret goes back to the big
    // question Q2 and not to its small question 2-1.
    struct Case {
        const char* caretIn;
        std::string after;
        const char* caretAfter;
    } cases[] = {
        {"A2", Join({Outlined(1, 0, "1"), Outlined(2, 0, "3")}), "Q3|"},
        {"E3", Join({Outlined(1, 0, "1"), Outlined(2, 0, "2"), Outlined(2, 1, "2-1")}), "Q2|"},
        {"Q1", Join({Outlined(1, 0, "2"), Outlined(1, 1, "2-1"), Outlined(2, 0, "3")}), "Q2|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caretIn);
        OpenThree();
        const std::string before = Outline();
        CaretIn(c.caretIn);
        CEditNode* caret = view->GetCaret().m_pNode;
        // The answer is queued before the command because the question is asked while the command
        // runs; without it the box would count as answered with No.
        ui.AnswerMessageBox(IDYES);
        Command(ID_DELETE_BIG_QUESTION);
        const CScriptedUiServices::CRequest* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(
            box->text,
            CString(u"選択された問題を削除すると、この問題の小問も全て削除されます。\n\nよろしいですか？"));
        EXPECT_EQ(box->caption, CString(u"削除確認"));
        EXPECT_EQ(box->nType, 0x124u);
        EXPECT_EQ(Outline(), c.after);
        EXPECT_EQ(CaretParagraph(), c.caretAfter);
        // The caret must drop its selection as well as its node, since an anchor could otherwise
        // still point into the removed question.
        EXPECT_EQ(view->GetCaret().m_pAnchor, nullptr);
        // One undo restores the question with its numbers and the caret where it was.
        Undo();
        EXPECT_EQ(Outline(), before);
        // The same node address after the undo shows that the removed nodes were kept and put
        // back, not rebuilt from their text.
        EXPECT_EQ(view->GetCaret().m_pNode, caret);
        Redo();
        EXPECT_EQ(Outline(), c.after);
        EXPECT_TRUE(CaretInSheet());
        // The redo has to move the caret out of the question again, because the undo had put it
        // back inside.
        EXPECT_EQ(CaretParagraph(), c.caretAfter);
        StartOver();
    }
}

TEST_F(QuestionDeleteTest, RefusedDeletionsChangeNothing) {
    // The last big question stays, without asking.
    OpenQuestions({{1, 0, u"1"}, {1, 1, u"1-1"}});
    const std::string before = Outline();
    CaretIn("Q1");
    // The sheet has a single big question, so the command ends before it asks; the count of 0
    // boxes tells this refusal from a No.
    Command(ID_DELETE_BIG_QUESTION);
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);
    EXPECT_EQ(Outline(), before);
    // A box left as it stands answers No.
    CaretIn("Q1-1");
    Command(ID_DELETE_SMALL_QUESTION);
    // This is the first box of the test: the one refused above did not ask. The question is asked
    // here and left unanswered, so nothing is deleted.
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 1);
    EXPECT_EQ(Outline(), before);
    // The big question's own paragraph is no small question.
    CaretIn("Q1");
    // Yes is queued so that the unchanged outline cannot be explained by a No.
    ui.AnswerMessageBox(IDYES);
    Command(ID_DELETE_SMALL_QUESTION);
    EXPECT_EQ(Outline(), before);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(QuestionDeleteTest, SmallQuestionCaretGoesToTheSameKindOrStaysInTheSheet) {
    // The caret looks for a part of the same kind, the third number, in three places in turn: the
    // next small question, the one before, then the big question. An A1-1 goes to A1-2 and not to
    // Q1-2, which comes earlier in the sheet.
    struct Case {
        std::vector<PART> parts;
        const char* caretIn;
        const char* after;
        const char* caretAfter;
    } cases[] = {
        // The small question that follows takes its number, and the caret its part.
        {{{1, 0, 1, u"Q1"}, {1, 1, 1, u"Q1-1"}, {1, 1, 3, u"A1-1"}, {1, 2, 1, u"Q1-2"}, {1, 2, 3, u"A1-2"}},
         "A1-1",
         "1.0.1:Q1| 1.1.1:Q1-2| 1.1.3:A1-2|",
         "A1-2|"},
        // The last one: the caret goes to the one before.
        {{{1, 0, 1, u"Q1"}, {1, 1, 1, u"Q1-1"}, {1, 2, 1, u"Q1-2"}},
         "Q1-2",
         "1.0.1:Q1| 1.1.1:Q1-1|",
         "Q1-1|"},
        // The only one: the big question's own part of that kind.
        {{{1, 0, 1, u"Q1"}, {1, 0, 3, u"A1"}, {1, 1, 1, u"Q1-1"}, {1, 1, 3, u"A1-1"}},
         "A1-1",
         "1.0.1:Q1| 1.0.3:A1|",
         "A1|"},
        // The big question has no part of that kind: any of its own, never the removed one.
        {{{1, 0, 1, u"Q1"}, {1, 1, 1, u"Q1-1"}, {1, 1, 3, u"A1-1"}, {2, 0, 1, u"Q2"}},
         "A1-1",
         "1.0.1:Q1| 2.0.1:Q2|",
         "Q1|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caretIn);
        OpenParts(c.parts);
        const std::string before = Outline();
        CaretIn(c.caretIn);
        ui.AnswerMessageBox(IDYES);
        Command(ID_DELETE_SMALL_QUESTION);
        EXPECT_EQ(ui.Last(CScriptedUiServices::CRequest::MessageBox)->text,
                  CString(u"選択された小問を削除します。\n\nよろしいですか？"));
        EXPECT_EQ(Outline(), c.after);
        EXPECT_TRUE(CaretInSheet());
        EXPECT_EQ(CaretParagraph(), c.caretAfter);
        Undo();
        EXPECT_EQ(Outline(), before);
        Redo();
        EXPECT_EQ(Outline(), c.after);
        EXPECT_TRUE(CaretInSheet());
        // Typing after the deletion goes into the sheet.
        Type(u"z");
        // None of the texts contains a "z", so finding it in the outline means the caret pointed
        // into the sheet and not into the removed nodes.
        EXPECT_NE(Outline().find("z"), std::string::npos);
        StartOver();
    }
}

TEST_F(QuestionCommandTest, TextBoxGoesBeforeTheQuestionTextAndTakesTheCaret) {
    OpenQuestions();
    CaretIn("A2");
    // The caret is in the answer of question 2, yet the box goes in front of the question's first
    // paragraph, Q2, and not in front of A2.
    Command(ID_INSERT_TEXT_BOX);
    EXPECT_EQ(Outline(), Join({Outlined(1, 0, "1"), Outlined(1, 1, "1-1"), Outlined(1, 2, "1-2"), "box:|",
                               Outlined(2, 0, "2")}));
    // Three questions of four paragraphs each fill the indexes 0 to 11, so the new box in front of
    // question 2 is child 12.
    CEditNode* box = Sheet()->GetEditChild(12);
    EXPECT_EQ(view->GetCaret().m_pNode, box->GetEditChild(0));
    Type(u"n");
    EXPECT_EQ(Text(box), "n|");
    // The typed letter and the box are separate actions: the first undo removes the letter and the
    // second the box. A single redo then brings back just the box.
    Undo();
    Undo();
    EXPECT_EQ(Outline(), TwoQuestions());
    EXPECT_TRUE(CaretInSheet());
    Redo();
    EXPECT_EQ(NodeTypeOf(Sheet()->GetEditChild(12)), NodeCode::EditGai);
}

TEST_F(QuestionCommandTest, DeletingATextBoxMovesTheCaretToABlockThatStays) {
    // The caret goes to the block after the box if there is one, otherwise to the block before it.
    // The third case has neither, and the deletion is refused so that the caret keeps a place to
    // be.
    struct Case {
        std::vector<PART> parts;
        const char* after;
        const char* caretAfter; // the paragraph the caret ends in
    } cases[] = {
        {{{1, 0, 1, u"Q1"}, {0, 0, 0, u"note"}, {1, 0, 3, u"A1"}}, "1.0.1:Q1| 1.0.3:A1|", "A1|"},
        {{{1, 0, 1, u"Q1"}, {0, 0, 0, u"note"}}, "1.0.1:Q1|", "Q1|"},
        // With nothing else in the sheet the text box stays.
        {{{0, 0, 0, u"note"}}, "box:note|", "note|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        OpenParts(c.parts);
        const std::string before = Outline();
        CaretIn("note");
        Command(ID_DELETE_FIELD);
        EXPECT_EQ(Outline(), c.after);
        EXPECT_TRUE(CaretInSheet());
        EXPECT_EQ(Text(view->GetCaret().m_pNode->GetEditParent()), c.caretAfter);
        // In the refused case nothing was recorded and the undo has no effect, so the outline
        // matches the first one there too.
        Undo();
        EXPECT_EQ(Outline(), before);
        StartOver();
    }
}

TEST_F(QuestionCommandTest, TextBoxSidesAndTheirCaptions) {
    // The same two commands carry different captions by writing direction: left and right in a
    // horizontal sheet, above and below in a vertical one. The stored side is 1 or 2 in both.
    struct Case {
        bool vertical;
        UINT id;
        int side;
        const char16_t* caption;
    } cases[] = {
        {false, ID_FIELD_LEFT, 1, u"左に"},
        {false, ID_FIELD_RIGHT, 2, u"右に"},
        {true, ID_FIELD_LEFT, 1, u"上に"},
        {true, ID_FIELD_RIGHT, 2, u"下に"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        OpenParts({{1, 0, 1, u"Q1"}, {0, 0, 0, u"note"}}, c.vertical);
        CaretIn("Q1");
        EXPECT_FALSE(State(c.id).m_bEnabled);
        // The caption is set even where the item is disabled, so it already fits the direction
        // while the caret is outside a text box.
        EXPECT_EQ(State(c.id).m_strText, CString(c.caption));
        CaretIn("note");
        EXPECT_TRUE(State(c.id).m_bEnabled);
        Command(c.id);
        CEditNode* box = Sheet()->GetEditChild(1);
        EXPECT_EQ(box->m_FixedSize.m_second, c.side);
        EXPECT_TRUE(doc->IsModified());
        // The side is written straight to the box: the document becomes modified, but there is no
        // action to undo.
        EXPECT_EQ(UndoCount(), 0);
        // The side it already has changes nothing.
        doc->SetModifiedFlag(FALSE);
        // The flag was cleared just before, so it would show a second write. Choosing the side the
        // box already has must not count as a change.
        Command(c.id);
        EXPECT_FALSE(doc->IsModified());
        StartOver();
    }
}

TEST_F(QuestionCommandTest, FieldSizeModeTogglesOnTheCaretsParagraph) {
    OpenQuestions();
    CaretIn("A1");
    EXPECT_TRUE(State(ID_FIELD_SIZE).m_bEnabled);
    Command(ID_FIELD_SIZE);
    EXPECT_EQ(view->GetEditMode(), VIEW_MODE_FIELD);
    // The current field and the list of fields must name the same paragraph while the mode is on,
    // and both are emptied when the second command ends it.
    EXPECT_EQ(view->m_pCurrentField, Part("A1"));
    EXPECT_EQ(view->m_FieldList.GetCount(), 1);
    EXPECT_EQ(view->m_FieldList.GetHead(), Part("A1"));
    // Entering the mode changes the view and not the sheet, so the document is not marked as
    // modified.
    EXPECT_FALSE(doc->IsModified());
    Command(ID_FIELD_SIZE);
    EXPECT_EQ(view->GetEditMode(), VIEW_MODE_TEXT);
    EXPECT_EQ(view->m_pCurrentField, nullptr);
    EXPECT_EQ(view->m_FieldList.GetCount(), 0);
    // Deleting the question being sized ends the mode.
    CaretIn("Q1-1");
    Command(ID_FIELD_SIZE);
    ui.AnswerMessageBox(IDYES);
    Command(ID_DELETE_SMALL_QUESTION);
    // The mode has to end with the deletion, or the current field would go on pointing at a
    // paragraph that is no longer in the sheet.
    EXPECT_EQ(view->GetEditMode(), VIEW_MODE_TEXT);
    EXPECT_EQ(view->m_pCurrentField, nullptr);
}

TEST_F(QuestionCommandTest, UpdateStatesFollowTheCaret) {
    OpenParts({{1, 0, 1, u"Q1"}, {1, 1, 1, u"Q1-1"}, {0, 0, 0, u"note"}});
    // An enabled item does not promise that its command will act. Deleting a big question is
    // offered on Q1 although it is the only one, and a small question is offered in the text box;
    // the tests above show both commands refusing there.
    ExpectEnabled({
        {"Q1", ID_INSERT_BIG_QUESTION, true},
        {"note", ID_INSERT_BIG_QUESTION, true},
        {"note", ID_INSERT_SMALL_QUESTION, true},
        {"Q1", ID_MOVE_QUESTION_BEFORE, true},
        {"note", ID_MOVE_QUESTION_AFTER, false},
        {"Q1", ID_DELETE_BIG_QUESTION, true},
        {"Q1-1", ID_DELETE_BIG_QUESTION, false},
        {"Q1", ID_DELETE_SMALL_QUESTION, false},
        {"Q1-1", ID_DELETE_SMALL_QUESTION, true},
        {"Q1-1", ID_INSERT_TEXT_BOX, true},
        {"note", ID_INSERT_TEXT_BOX, false},
        {"note", ID_DELETE_FIELD, true},
        {"Q1", ID_DELETE_FIELD, false},
        {"note", ID_FIELD_SIZE, false},
        {"Q1-1", ID_FIELD_SIZE, true},
    });
}

} // namespace
