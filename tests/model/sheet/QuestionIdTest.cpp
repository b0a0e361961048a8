/*
 * Checks the identifiers attached to question parts: their text form, their numbering and their
 * way between parts and list. BuildQuestionIdList gathers one record for each question's text part
 * and writes the resulting numbers back to the parts, while ApplyQuestionIdList hands an existing
 * list out in the order of the questions. Hand-written questions get provisional numbers on each
 * build, so a build must follow any reordering.
 */
#include "model/sheet/EditPrint.h"
#include "tests/model/sheet/SheetTestUtil.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest makes a new fixture for each test, so every test starts with an empty sheet.
struct IdTest : ::testing::Test {
    CEditPrint sheet;
    CEditSentence* Part(int big, int small, int kind) {
        CEditSentence* s = new CEditSentence;
        s->m_nBigIndex = big;
        s->m_nSmallIndex = small;
        s->m_nPartKind = kind;
        s->AppendChild(MakeCR());
        sheet.AppendChild(s);
        return s;
    }
    // Adds the four parts of a question with kinds 1 to 4 in order; a small index of 0 means the
    // big question itself.
    void Question(int big, int small) {
        for (int k = 1; k <= 4; ++k) Part(big, small, k);
    }
};

TEST(MondaiId, FormatsParsesAndKeys) {
    MONDAI_ID_DATA r(1);
    EXPECT_TRUE(r.IsUnregistered());
    EXPECT_EQ(-1, r.m_nQuestionId);
    r.SetQuestionId(123, 7, 1);
    CStringW q, s, m;
    r.FormatQuestionId(q, s, m);
    EXPECT_EQ(CStringW(u"00000123"), q);
    EXPECT_EQ(CStringW(u"00007"), s);
    EXPECT_EQ(CStringW(u"1"), m);
    // The key joins both numbers, leaving five digits for the sub number: 12345678 × 100000 + 12
    // is 1234567800012, which a double holds exactly.
    r.SetQuestionId(12345678, 12, 0);
    QUESTION_KEY key;
    r.GetQuestionKey(&key);
    EXPECT_EQ(1234567800012.0, key.key);
    // Parsing reads the leading digits and ignores the rest, skips leading blanks, and gives 0
    // where there is no number.
    r.ParseQuestionId(CStringW(u"42abc"), CStringW(u"x"), CStringW(u" 1"));
    EXPECT_EQ(42, r.m_nQuestionId);
    EXPECT_EQ(0, r.m_nSubId);
    EXPECT_EQ(1, r.m_nModified);
    // Nine different values make any swapped pair visible after the trip through six key strings
    // and three id strings.
    const int all[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    r.SetAllIds(all);
    EXPECT_FALSE(r.IsUnregistered());
    CStringW keys[6], ids[3];
    r.FormatAllIds(keys, ids);
    MONDAI_ID_DATA back(2);
    back.ParseAllIds(keys, ids);
    int out[9];
    back.GetAllIds(out);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(all[i], out[i]);
}

TEST_F(IdTest, HandWrittenQuestionsGetProvisionalNumbersInOrder) {
    Question(1, 0);
    Question(2, 0);
    Question(2, 1);
    Question(3, 0);
    Question(4, 0);
    // The second big question comes from the bank.
    sheet.FindBigQuestionPart(2, 1)->m_MondaiId.SetIds(5, 1, 2, 3, 0, 0);
    sheet.FindBigQuestionPart(2, 1)->m_MondaiId.SetQuestionId(1234, 0, 0);
    ASSERT_EQ(1, sheet.BuildQuestionIdList());
    ASSERT_EQ(5u, sheet.m_IdList.size()); // one per text part, small questions included
    // The provisional numbers count hand-written questions alone: the bank question uses none up,
    // so the next one gets 99980002. A small question without its own number takes that of its big
    // question.
    EXPECT_EQ(99980001, sheet.m_IdList[0]->m_nQuestionId);
    EXPECT_EQ(1234, sheet.m_IdList[1]->m_nQuestionId);
    EXPECT_EQ(1234, sheet.m_IdList[2]->m_nQuestionId); // its small question
    EXPECT_EQ(20001, sheet.m_IdList[2]->m_nSubId);
    EXPECT_EQ(99980002, sheet.m_IdList[3]->m_nQuestionId);
    EXPECT_EQ(99980003, sheet.m_IdList[4]->m_nQuestionId);
    EXPECT_EQ(99980003, sheet.FindBigQuestionPart(4, 3)->m_MondaiId.m_nQuestionId);

    // Reordering renumbers hand-written questions at the next build.
    sheet.SwapBigQuestions(3, 4);
    sheet.BuildQuestionIdList();
    EXPECT_EQ(99980002, sheet.FindBigQuestionPart(3, 1)->m_MondaiId.m_nQuestionId);
}

TEST_F(IdTest, EditingAnyPartMarksTheQuestionModified) {
    Question(1, 0);
    Question(2, 0);
    sheet.FindBigQuestionPart(2, 3)->m_Layout.bSentenceEdited = 1; // only the answer was edited
    sheet.BuildQuestionIdList();
    EXPECT_EQ(0, sheet.m_IdList[0]->m_nModified);
    EXPECT_EQ(1, sheet.m_IdList[1]->m_nModified);
    // The mark reaches all four parts, not just the edited one.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(1, sheet.FindBigQuestionPart(2, k)->m_MondaiId.m_nModified) << k;
}

TEST_F(IdTest, ApplyHandsTheListOutAndFindsPartsById) {
    Question(1, 0);
    Question(1, 1);
    Question(2, 0);
    // Two records for three questions, so the last question is left without one.
    for (int i = 0; i < 2; ++i) {
        MONDAI_ID_DATA* r = new MONDAI_ID_DATA(1);
        r->SetIds(7, 0, 0, 0, 0, 0);
        r->SetQuestionId(500 + i, 10 + i, 0);
        sheet.m_IdList.push_back(r);
    }
    ASSERT_EQ(1, sheet.ApplyQuestionIdList());
    EXPECT_EQ(501, sheet.FindSmallQuestionPart(1, 1, 4)->m_MondaiId.m_nQuestionId);
    EXPECT_TRUE(sheet.FindBigQuestionPart(2, 1)->m_MondaiId.IsUnregistered()); // the list ran out
    // The probe is a separate object, so the part must be found by its numbers rather than by its
    // address; the second argument picks the kind.
    MONDAI_ID_DATA probe(1);
    probe.SetQuestionId(501, 11, 0);
    EXPECT_EQ(sheet.FindSmallQuestionPart(1, 1, 3), sheet.FindPartById(&probe, 3));
    CEditPrint empty;
    // Without any question both directions return 0 instead of 1.
    EXPECT_EQ(0, empty.BuildQuestionIdList());
    EXPECT_EQ(0, empty.ApplyQuestionIdList());
}

} // namespace
