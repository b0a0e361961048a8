// The search information of each entry-point version as the run reads it, and the results it
// hands back through the caller's block.
#include "question_search/SearchInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using research::MONDAI_ID_NODE;
using research::MONDAI_ID_NODE2;
using research::SEARCH_REQUEST;
using research::SEARCH_REQUEST2;
using research::SEARCH_REQUEST20;
using research::SEARCH_RESULT;

namespace {

// Load takes effect once per instance, so the instance is released after each test; otherwise the
// next test would go on with this one's input.
class SearchInfoTest : public ::testing::Test {
protected:
    void TearDown() override {
        SearchInfoWrapper::ReleaseInstance();
        FreeResult();
    }
    // Walks the list as version 2 nodes, so a test that receives version 1 nodes has to free them
    // itself. Clearing the block at the end lets a test call this between cases and TearDown call
    // it again.
    void FreeResult() {
        std::free(m_result.pszPath);
        for (MONDAI_ID_NODE2* p = m_result.list.pFirst2; p;) {
            MONDAI_ID_NODE2* next = p->pNext;
            std::free(p);
            p = next;
        }
        m_result = {};
    }
    // Numbers not given stay 0, among them the ninth, the caller's value. The list must not be
    // longer than nIds, as nothing checks it.
    static MONDAI_ID_NODE2 Record(std::vector<int> ids) {
        MONDAI_ID_NODE2 r = {};
        for (size_t i = 0; i < ids.size(); ++i) r.nIds[i] = ids[i];
        return r;
    }
    // The links point into the vector, so it must not grow after this call. An empty vector is
    // left alone.
    static void Link(std::vector<MONDAI_ID_NODE2>& records) {
        for (size_t i = 0; i + 1 < records.size(); ++i) records[i].pNext = &records[i + 1];
    }
    // Fetched anew on each call, because tests release the instance midway and the next call has
    // to get a fresh one.
    SearchInfoWrapper* Info() { return SearchInfoWrapper::GetInstance(); }

    SEARCH_RESULT m_result = {};
};

TEST_F(SearchInfoTest, NullBlocksMakeAPlainSearchWithAnyVersion) {
    for (int version : {1, 2, 3}) {
        SCOPED_TRACE(version);
        Info()->Load(nullptr, nullptr, version);
        EXPECT_EQ(Info()->GetVersion(), 0);
        EXPECT_FALSE(Info()->IsResearch());
        EXPECT_EQ(Info()->GetRecordCount(), 0);
        EXPECT_TRUE(Info()->GetSearchInfoText().IsEmpty());
        EXPECT_TRUE(Info()->GetDocumentPath().IsEmpty());
        // There is no result block to write to, so these three calls must simply return.
        Info()->AddResult(Record({1, 0, 0, 0, 0, 0, 5, 0}));
        Info()->WriteResults();
        Info()->SetResultPath("/tmp/x.qmd");
        SearchInfoWrapper::ReleaseInstance();
    }
}

TEST_F(SearchInfoTest, VersionOneNodesBecomeRecordsWithoutIndexPath) {
    // The key is id * 100000 + sub id, so 12300005 is question 123, sub id 5. The keys 1 and 0
    // give question id 0 and are dropped, which leaves two records of the four. The last two nodes
    // repeat one question with different values, and both are kept.
    MONDAI_ID_NODE nodes[4] = {
        {1.0, 3, nullptr}, {0.0, 4, nullptr}, {12300005.0, 7, nullptr}, {12300005.0, 9, nullptr}};
    for (int i = 0; i < 3; ++i) nodes[i].pNext = &nodes[i + 1];
    SEARCH_REQUEST request = {"Ulmarc", "/tmp/info", nodes};
    Info()->Load(&request, &m_result, 1);

    EXPECT_TRUE(Info()->IsResearch());
    EXPECT_STREQ(Info()->GetProgIdText(), "Ulmarc");
    EXPECT_STREQ(Info()->GetSearchInfoText(), "/tmp/info");
    ASSERT_EQ(Info()->GetRecordCount(), 2);
    const MONDAI_ID_NODE2* r = Info()->GetRecord(0);
    // A version 1 node has no index path; the record gets 998 and five zeros in its place.
    EXPECT_EQ(std::vector<int>(r->nIds, r->nIds + 9), (std::vector<int>{998, 0, 0, 0, 0, 0, 123, 5, 7}));
    EXPECT_EQ(Info()->GetRecordValue(1), 9);

    // The first record of a question gives its value; a question not in the input gives 0.
    Info()->AddResult(Record({12, 1, 0, 0, 0, 0, 123, 5, 55}));
    Info()->AddResult(Record({12, 1, 0, 0, 0, 0, 124, 0}));
    Info()->WriteResults();
    MONDAI_ID_NODE* first = m_result.list.pFirst;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->dKey, 12300005.0);
    EXPECT_EQ(first->nExtra, 7);
    ASSERT_NE(first->pNext, nullptr);
    // 124 * 100000 + 0. The index keys 12 and 1 have no place in a version 1 node and are lost.
    EXPECT_EQ(first->pNext->dKey, 12400000.0);
    EXPECT_EQ(first->pNext->nExtra, 0);
    EXPECT_EQ(first->pNext->pNext, nullptr);
    for (MONDAI_ID_NODE* p = first; p;) {
        MONDAI_ID_NODE* next = p->pNext;
        std::free(p);
        p = next;
    }
    // The nodes are already freed, so no pointer to them may stay in the block that TearDown still
    // goes through.
    m_result.list.pFirst = nullptr;
}

TEST_F(SearchInfoTest, VersionTwoAndThreeCopyTheirRecordLists) {
    std::vector<MONDAI_ID_NODE2> records = {Record({12, 1, 2, 0, 0, 0, 99980123, 0, 4}),
                                            Record({12, 1, 0, 0, 0, 0, 77, 3, 6})};
    Link(records);
    struct Case {
        int version;
        const char* sheet;
    } cases[] = {{2, nullptr}, {3, ""}, {3, "/tmp/sheet.qmd"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        SEARCH_REQUEST2 request2 = {"Ulmarc", "/tmp/info", records.data()};
        SEARCH_REQUEST20 request20 = {"Ulmarc", "/tmp/info", c.sheet, records.data()};
        // Load takes the request as an untyped pointer, so the version passed must match the
        // structure behind it.
        if (c.version == 2)
            Info()->Load(&request2, &m_result, 2);
        else
            Info()->Load(&request20, &m_result, 3);
        EXPECT_EQ(Info()->GetVersion(), c.version);
        ASSERT_EQ(Info()->GetRecordCount(), 2);
        EXPECT_EQ(Info()->GetQuestionId(0), 99980123);
        EXPECT_EQ(Info()->GetSubId(1), 3);
        EXPECT_EQ(Info()->GetRecordValue(1), 6);
        EXPECT_EQ(Info()->GetRecord(0)->pNext, nullptr); // a copy, not the caller's list
        EXPECT_STREQ(Info()->GetDocumentPath(), c.sheet ? c.sheet : "");

        // A later load in the same run changes nothing.
        Info()->Load(nullptr, nullptr, 1);
        EXPECT_EQ(Info()->GetVersion(), c.version);

        // Added without a value; the 6 found below comes from the caller's second record.
        Info()->AddResult(Record({12, 1, 0, 0, 0, 0, 77, 3}));
        Info()->WriteResults();
        Info()->SetResultPath("/tmp/new.qmd");
        ASSERT_NE(m_result.list.pFirst2, nullptr);
        EXPECT_EQ(m_result.list.pFirst2->nIds[6], 77);
        EXPECT_EQ(m_result.list.pFirst2->nIds[8], 6);
        // One result was added, so one node comes back, although the caller's list had two.
        EXPECT_EQ(m_result.list.pFirst2->pNext, nullptr);
        EXPECT_STREQ(m_result.pszPath, "/tmp/new.qmd");
        // Without the release the next case's Load would be ignored, and without freeing the block
        // its results would be leaked.
        SearchInfoWrapper::ReleaseInstance();
        FreeResult();
    }
}

TEST_F(SearchInfoTest, OneNullBlockIsAResearchWithoutData) {
    std::vector<MONDAI_ID_NODE2> records = {Record({12, 1, 0, 0, 0, 0, 77, 3, 6})};
    SEARCH_REQUEST20 request = {"Ulmarc", "/tmp/info", "/tmp/sheet", records.data()};
    // The request has a record and a text, but without a result block none of it is taken over.
    // The run still counts as a re-search.
    Info()->Load(&request, nullptr, 3);
    EXPECT_TRUE(Info()->IsResearch());
    EXPECT_EQ(Info()->GetRecordCount(), 0);
    EXPECT_TRUE(Info()->GetSearchInfoText().IsEmpty());
    Info()->WriteResults();
    Info()->SetResultPath("/tmp/new.qmd");
}

TEST_F(SearchInfoTest, NoResultsStoreANullList) {
    std::vector<MONDAI_ID_NODE2> records = {Record({12, 1, 0, 0, 0, 0, 77, 3, 6})};
    SEARCH_REQUEST2 request = {"Ulmarc", "", records.data()};
    Info()->Load(&request, &m_result, 2);
    // A leftover pointer in the caller's block. WriteResults has to replace it with null even when
    // there is nothing to report; if it stayed, TearDown would try to free the vector's memory.
    m_result.list.pFirst2 = reinterpret_cast<MONDAI_ID_NODE2*>(&records[0]);
    Info()->ClearResults();
    Info()->WriteResults();
    EXPECT_EQ(m_result.list.pFirst2, nullptr);
}

// Kind 1 is the short line with id * 100000 + sub id in 13 digits, so 1234 and 0 give
// 0000123400000. Kind 2 lists the six keys, id and sub id. The last number says whether the
// question is in the caller's list: 1 for 123, not its value 7, and 0 for 1234.
TEST_F(SearchInfoTest, QuestionLinesOfEachVersionAndKind) {
    MONDAI_ID_NODE node = {123 * 100000.0 + 5, 7, nullptr};
    std::vector<MONDAI_ID_NODE2> records = {Record({1, 2, 0, 0, 0, 0, 123, 5, 7})};
    const int keys998[6] = {998, 0, 0, 0, 0, 0};
    const int keys[6] = {1, 2, 0, 0, 0, 0};
    struct Case {
        int version, kind, question;
        const int* keys;
        const char* line;
    } cases[] = {
        {1, 1, 123, keys998, "0000012300005,1"},
        {1, 2, 123, keys998, "998,0,0,0,0,0,123,5,1"}, // the long form, as the sheet editor reads it
        {2, 1, 1234, keys, "0000123400000,0"},
        {2, 2, 1234, keys, "1,2,0,0,0,0,1234,0,0"},
        {3, 2, 123, keys, "1,2,0,0,0,0,123,5,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SEARCH_REQUEST request1 = {"Ulmarc", "", &node};
        SEARCH_REQUEST2 request2 = {"Ulmarc", "", records.data()};
        SEARCH_REQUEST20 request3 = {"Ulmarc", "", "", records.data()};
        // Indexed by version, so slot 0 is a filler.
        const void* blocks[] = {nullptr, &request1, &request2, &request3};
        Info()->Load(blocks[c.version], &m_result, c.version);
        // Sub id 5 belongs to question 123, the one in the input; with another sub id it would not
        // be found there.
        const int sub = c.question == 123 ? 5 : 0;
        EXPECT_STREQ(Info()->FormatSearchInfo(c.keys, c.question, sub, c.kind), c.line);
        SearchInfoWrapper::ReleaseInstance();
    }
}

} // namespace
