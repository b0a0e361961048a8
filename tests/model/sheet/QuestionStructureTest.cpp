#include "model/draw/Caret.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditPrint.h"
#include "tests/model/sheet/SheetTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

namespace {

// Builds sheets from a compact description and describes their child order the same way:
// each part is "b.s:k" (big, small, kind), "+" marks a part with content, "g" a text box, "|" a
// page break, and a hidden part is written in brackets.
struct QuestionTest : ::testing::Test {
    CEditPrint sheet;

    CEditSentence* Part(int big, int small, int kind, bool content = false) {
        CEditSentence* s = new CEditSentence;
        s->m_nBigIndex = big;
        s->m_nSmallIndex = small;
        s->m_nPartKind = kind;
        if (content) s->AppendChild(MakeChar(u"あ"));
        s->AppendChild(MakeCR());
        sheet.AppendChild(s);
        return s;
    }
    // The four parts of a question; contents say which of field, answer, explanation hold text.
    void Question(int big, int small, bool field, bool answer, bool note) {
        Part(big, small, 1, true);
        Part(big, small, 2, field);
        Part(big, small, 3, answer);
        Part(big, small, 4, note);
    }
    std::string Order() {
        std::string out;
        for (int i = 0; i < sheet.GetChildCount(); ++i) {
            CEditNode* c = sheet.GetEditChild(i);
            if (!out.empty()) out += ' ';
            std::string item;
            if (NodeTypeOf(c) == NodeCode::EditKaiPage)
                item = "|";
            else if (NodeTypeOf(c) == NodeCode::EditGai)
                item = "g";
            else {
                CEditSentence* s = static_cast<CEditSentence*>(c);
                item = std::to_string(s->m_nBigIndex) + "." + std::to_string(s->m_nSmallIndex) + ":" +
                       std::to_string(s->m_nPartKind);
            }
            out += c->m_Layout.nHidden ? "[" + item + "]" : item;
        }
        return out;
    }
};

TEST_F(QuestionTest, RearrangementOrdersPartsForEveryMode) {
    Question(1, 0, true, true, true);
    Question(1, 1, true, true, true);
    Question(2, 0, true, true, true);
    struct Case {
        int mode;
        const char* order;
    };
    const Case cases[] = {
        {1, "1.0:1 1.1:1 2.0:1 | 1.0:2 1.1:2 2.0:2 | 1.0:3 1.1:3 2.0:3 | 1.0:4 1.1:4 2.0:4"},
        {2, "1.0:1 1.1:1 2.0:1 | 1.0:2 1.1:2 2.0:2 | 1.0:3 1.0:4 1.1:3 1.1:4 2.0:3 2.0:4"},
        {3, "1.0:1 1.1:1 2.0:1 | 1.0:2 1.0:3 1.0:4 1.1:2 1.1:3 1.1:4 2.0:2 2.0:3 2.0:4"},
        {0, "1.0:1 1.0:2 1.0:3 1.0:4 1.1:1 1.1:2 1.1:3 1.1:4 2.0:1 2.0:2 2.0:3 2.0:4"},
    };
    for (const Case& c : cases) {
        sheet.ArrangeQuestionParts(c.mode);
        EXPECT_EQ(c.order, Order()) << "mode " << c.mode;
        EXPECT_EQ(c.mode, sheet.m_nLayoutMode);
    }
}

TEST_F(QuestionTest, EmptyAnswerPartsHideAndGroupHeadersReturn) {
    // Big question 1 has empty own parts but a small question with a visible answer field.
    Question(1, 0, false, false, false);
    Question(1, 1, true, false, false);
    sheet.ArrangeQuestionParts(3);
    // Mode 3: the own answer field shows once as the header; answer and explanation stay hidden.
    EXPECT_EQ("1.0:1 1.1:1 | 1.0:2 [1.0:3] [1.0:4] 1.1:2 [1.1:3] [1.1:4]", Order());

    // Every answer empty: no page break before the answers in mode 1, all answers hidden.
    sheet.ArrangeQuestionParts(1);
    EXPECT_EQ("1.0:1 1.1:1 | 1.0:2 1.1:2 [1.0:3] [1.1:3] [1.0:4] [1.1:4]", Order());
}

TEST_F(QuestionTest, TextBoxTakesATurnInModeZero) {
    Question(1, 0, true, true, true);
    CEditGai* g = new CEditGai;
    g->InitContent();
    sheet.InsertChild(1, g);
    sheet.ArrangeQuestionParts(1);
    sheet.ArrangeQuestionParts(0);
    EXPECT_EQ("1.0:1 1.0:2 1.0:3 1.0:4 g", Order());
}

TEST_F(QuestionTest, InsertBigQuestionInModeOneGoesAfterTheFirstChild) {
    Part(0, 0, 6);
    sheet.m_nLayoutMode = 1;
    CEditUndoList undo;
    sheet.InsertBigQuestion(nullptr, &undo);
    EXPECT_EQ("0.0:6 1.0:4 1.0:3 1.0:2 1.0:1", Order());
    ASSERT_EQ(4, undo.GetCount());
    EXPECT_EQ(UndoOp::InsertedAt, undo.GetAt(0)->m_nOperation);
    EXPECT_EQ(1, undo.GetAt(0)->m_nIndex);
    EXPECT_EQ(&sheet, undo.GetAt(0)->m_pParent);

    sheet.InsertBigQuestion(nullptr, nullptr);
    EXPECT_EQ("0.0:6 1.0:4 2.0:4 1.0:3 2.0:3 1.0:2 2.0:2 1.0:1 2.0:1", Order());
}

TEST_F(QuestionTest, InsertionFollowsTheLayoutModeEverywhere) {
    struct Case {
        int mode;
        const char* big;   // after inserting a second big question into question 1
        const char* small; // after inserting a small question into question 1 of two
    };
    const Case cases[] = {
        {0, "1.0:1 1.0:2 1.0:3 1.0:4 2.0:1 2.0:2 2.0:3 2.0:4",
         "1.0:1 1.0:2 1.0:3 1.0:4 1.1:1 1.1:2 1.1:3 1.1:4 2.0:1 2.0:2 2.0:3 2.0:4"},
        {1, "1.0:1 2.0:1 | 1.0:2 2.0:2 | 1.0:3 2.0:3 | 1.0:4 2.0:4",
         "1.0:1 1.1:1 2.0:1 | 1.0:2 1.1:2 2.0:2 | 1.0:3 1.1:3 2.0:3 | 1.0:4 1.1:4 2.0:4"},
        {2, "1.0:1 2.0:1 | 1.0:2 2.0:2 | 1.0:3 1.0:4 2.0:3 2.0:4",
         "1.0:1 1.1:1 2.0:1 | 1.0:2 1.1:2 2.0:2 | 1.0:3 1.0:4 1.1:3 1.1:4 2.0:3 2.0:4"},
        {3, "1.0:1 2.0:1 | 1.0:2 1.0:3 1.0:4 2.0:2 2.0:3 2.0:4",
         "1.0:1 1.1:1 2.0:1 | 1.0:2 1.0:3 1.0:4 1.1:2 1.1:3 1.1:4 2.0:2 2.0:3 2.0:4"},
    };
    for (const Case& c : cases) {
        sheet.DeleteAllChildren();
        Question(1, 0, true, true, true);
        sheet.ArrangeQuestionParts(c.mode);
        sheet.InsertBigQuestion(nullptr, nullptr);
        EXPECT_EQ(c.big, Order()) << "mode " << c.mode;
        for (int k = 2; k <= 4; ++k) sheet.FindBigQuestionPart(2, k)->AppendChild(MakeChar(u"あ"));
        sheet.ArrangeQuestionParts(c.mode);
        sheet.InsertSmallQuestion(1, nullptr, nullptr);
        EXPECT_EQ(c.small, Order()) << "mode " << c.mode;
    }
}

TEST_F(QuestionTest, SwappingBigQuestionsKeepsEveryModesOrder) {
    for (int mode = 0; mode <= 3; ++mode) {
        sheet.DeleteAllChildren();
        Question(1, 0, true, true, true);
        Question(2, 0, true, true, true);
        sheet.ArrangeQuestionParts(mode);
        const std::string before = Order();
        CEditNode* second[5] = {};
        for (int k = 1; k <= 4; ++k) second[k] = sheet.FindBigQuestionPart(2, k);
        sheet.SwapBigQuestions(2, 1);
        EXPECT_EQ(before, Order()) << "mode " << mode;
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(second[k], sheet.FindBigQuestionPart(1, k)) << mode << " " << k;
    }
}

TEST_F(QuestionTest, InsertSmallQuestionPlacesPartsByMode) {
    Question(1, 0, false, false, false);
    Question(2, 0, false, false, false);
    sheet.m_nLayoutMode = 0;
    sheet.InsertSmallQuestion(1, nullptr, nullptr);
    EXPECT_EQ("1.0:1 1.0:2 1.0:3 1.0:4 1.1:1 1.1:2 1.1:3 1.1:4 2.0:1 2.0:2 2.0:3 2.0:4", Order());
    EXPECT_EQ(1, sheet.CountSmallQuestions(1));
    EXPECT_EQ(0, sheet.CountSmallQuestions(7));
}

TEST_F(QuestionTest, SwappingSmallQuestionsInModeZero) {
    Question(2, 0, false, false, false);
    Question(2, 1, false, false, false);
    Question(2, 2, false, false, false);
    CEditNode* firstText = sheet.FindSmallQuestionPart(2, 1, 1);
    sheet.SwapSmallQuestions(2, 2, 1);
    // The parts of the two change places and are numbered 1 and 2 again.
    EXPECT_EQ("2.0:1 2.0:2 2.0:3 2.0:4 2.1:1 2.1:2 2.1:3 2.1:4 2.2:1 2.2:2 2.2:3 2.2:4", Order());
    EXPECT_EQ(firstText, sheet.FindSmallQuestionPart(2, 2, 1));
}

TEST_F(QuestionTest, SwappingBigQuestionsInModeOneSwapsWithinEachGroup) {
    Question(1, 0, true, true, true);
    Question(2, 0, true, true, true);
    sheet.ArrangeQuestionParts(1);
    CEditNode* text1 = sheet.FindBigQuestionPart(1, 1);
    CEditNode* answer2 = sheet.FindBigQuestionPart(2, 3);
    sheet.SwapBigQuestions(1, 2);
    EXPECT_EQ("1.0:1 2.0:1 | 1.0:2 2.0:2 | 1.0:3 2.0:3 | 1.0:4 2.0:4", Order());
    EXPECT_EQ(text1, sheet.FindBigQuestionPart(2, 1));
    EXPECT_EQ(answer2, sheet.FindBigQuestionPart(1, 3));
}

TEST_F(QuestionTest, RenumberingFollowsThePrecedingPartOfTheSameKind) {
    Question(1, 0, false, false, false);
    Question(2, 0, false, false, false);
    // An answer of small question 2 moved behind big question 2's answer.
    CEditSentence* moved = Part(1, 2, 3);
    sheet.RenumberBigQuestions();
    EXPECT_EQ(2, moved->m_nBigIndex);
    EXPECT_EQ(1, moved->m_nSmallIndex);
    EXPECT_EQ(2, sheet.CountBigQuestions());
}

TEST_F(QuestionTest, DeletionKeepsTheNodesAlive) {
    Question(1, 0, false, false, false);
    Question(2, 0, false, false, false);
    CEditUndoList undo;
    CEditCaret caret;
    caret.m_pNode = sheet.GetEditChild(4)->GetEditChild(0);
    EXPECT_EQ(4, sheet.DeleteBigQuestion(2, &caret, &undo));
    ASSERT_EQ(4, undo.GetCount());
    EXPECT_EQ(UndoOp::RemovedAt, undo.GetAt(0)->m_nOperation);
    EXPECT_EQ(7, undo.GetAt(0)->m_nIndex); // the last part first
    EXPECT_EQ(4, undo.GetAt(3)->m_nIndex);
    EXPECT_TRUE(sheet.GetRetiredNodes().empty());
    for (int i = 0; i < 4; ++i) delete undo.GetAt(i)->m_pNode; // the history owns them now

    // Without an undo list the caret may still stand in a deleted paragraph: it is retired.
    CEditNode* inside = sheet.GetEditChild(0)->GetEditChild(0);
    caret.m_pNode = inside;
    EXPECT_EQ(4, sheet.DeleteBigQuestion(1, &caret, nullptr));
    EXPECT_EQ(0, sheet.GetChildCount());
    ASSERT_EQ(4u, sheet.GetRetiredNodes().size());
    EXPECT_EQ(inside->GetParent()->GetParent(), nullptr);
    std::vector<CEditNode*> taken = sheet.TakeRetiredNodes();
    EXPECT_TRUE(sheet.GetRetiredNodes().empty());
    for (CEditNode* n : taken) delete n;
}

TEST_F(QuestionTest, RearrangementRetiresOldPageBreaks) {
    Question(1, 0, true, true, true);
    sheet.ArrangeQuestionParts(1);
    CEditNode* br = sheet.GetEditChild(1);
    ASSERT_EQ(NodeCode::EditKaiPage, NodeTypeOf(br));
    sheet.ArrangeQuestionParts(1);
    ASSERT_EQ(3u, sheet.GetRetiredNodes().size());
    EXPECT_EQ(br, sheet.GetRetiredNodes()[0]); // still alive for the history
    EXPECT_NE(br, sheet.GetEditChild(1));
}

// A sheet made in memory that held something else has no sink until one is installed.
TEST(QuestionSheet, SheetOverStaleMemoryRetiresIntoItsOwnList) {
    alignas(CEditPrint) unsigned char raw[sizeof(CEditPrint)];
    memset(raw, 0xA5, sizeof raw);
    CEditPrint* sheet = new (raw) CEditPrint;
    for (int kind = 1; kind <= 4; ++kind) {
        CEditSentence* s = new CEditSentence;
        s->m_nBigIndex = 1;
        s->m_nPartKind = kind;
        s->AppendChild(MakeChar(u"あ"));
        s->AppendChild(MakeCR());
        sheet->AppendChild(s);
    }
    sheet->ArrangeQuestionParts(1);
    sheet->ArrangeQuestionParts(1);
    EXPECT_EQ(3u, sheet->GetRetiredNodes().size());
    EXPECT_EQ(4, sheet->DeleteBigQuestion(1, nullptr, nullptr));
    EXPECT_EQ(7u, sheet->GetRetiredNodes().size());
    sheet->~CEditPrint();
}

TEST_F(QuestionTest, RetiredNodesGoToTheDocumentsSinkWhenOneIsInstalled) {
    Question(1, 0, true, true, true);
    sheet.ArrangeQuestionParts(1);
    sheet.ArrangeQuestionParts(1); // three retired page breaks wait in the sheet
    std::vector<CEditNode*> removed;
    auto sink = [](void* ctx, CEditNode* n) { static_cast<std::vector<CEditNode*>*>(ctx)->push_back(n); };
    sheet.SetRetiredNodeSink(sink, &removed);
    EXPECT_EQ(3u, removed.size()); // handed over on installation
    EXPECT_TRUE(sheet.GetRetiredNodes().empty());
    EXPECT_EQ(4, sheet.DeleteBigQuestion(1, nullptr, nullptr));
    EXPECT_EQ(7u, removed.size());
    EXPECT_TRUE(sheet.GetRetiredNodes().empty());
    for (CEditNode* n : removed) delete n; // the document frees them when its history is cleared
}

} // namespace
