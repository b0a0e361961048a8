// The conditions the committed selections become, and the statements that reach the databases.
#include "tests/question_search/SearchSelectionUtil.h"

#include "question_search/data/query/SQLStatementGenerator.h"

#include <string>
#include <vector>

using namespace searchtest;

namespace {

// The strings are copied out of the statement objects, so the result stays valid after the array
// is cleared or rebuilt and can be compared with a plain vector in one EXPECT_EQ.
std::vector<std::string> Texts(const CSqlStatementArray& a) {
    std::vector<std::string> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a.GetAt(i)->GetString());
    return v;
}

// Fixture for the tests that go through the statement processor. The processor is a singleton that
// gets its input from registered pages rather than from arguments, so each test needs its own
// pages and a release of the instance afterwards. The SqlConditions tests need neither and use
// plain TEST.
class SqlStatementTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        // Book code 12 is the source of every "M20SKEY=12" the processor tests expect at the start
        // of an index condition.
        pages.book.SetBookCode(12);
        pages.Register();
    }
    void TearDown() override {
        // The instance goes before the base teardown and before the pages member is destroyed, so
        // no request or statement list left in it can carry over into the next test.
        CSQLStatementProcessor::ReleaseInstance();
        SearchTest::TearDown();
    }
    Pages pages;
};

} // namespace

TEST(SqlConditions, TheFreeFunctions) {
    const std::pair<const char*, const char*> strips[] = {
        {" AND M20SKEY=12", "M20SKEY=12"},
        {" and M20MK1=3", "M20MK1=3"},
        {" AnD x", "x"},
        {"AND M20SKEY=12", "AND M20SKEY=12"},
        {" ANDx", " ANDx"},
        {" AND ", ""},
        {"", ""},
        {" AN", " AN"},
        {"  AND x", "  AND x"},
    };
    // Only a leading space, AND in either case and a second space are removed together. " ANDx"
    // lacks the second space, "AND M20SKEY=12" lacks the first, and "  AND x" starts with one
    // space too many, so all three stay as they are.
    for (const auto& [in, out] : strips) {
        CString s = in;
        StripLeadingAnd(s);
        EXPECT_EQ(std::string(s), out) << in;
    }
    const std::pair<const char*, const char*> wheres[] = {
        {"", ""},
        {"M20SKEY=12", "WHERE M20SKEY=12"},
        {"where M20SKEY=12", "where M20SKEY=12"},
        {"WhErE x", "WhErE x"},
        {"WHERE", "WHERE"},
        {"WHER x", "WHERE WHER x"},
        {" AND x", "WHERE  AND x"},
    };
    // The check looks at the first five letters without regard to case, so a bare "WHERE" already
    // counts. " AND x" becomes "WHERE  AND x", which is not valid SQL: a leading AND has to be
    // stripped before this call, never after it.
    for (const auto& [in, out] : wheres) {
        CString s = in;
        EnsureWhere(s);
        EXPECT_EQ(std::string(s), out) << in;
    }
    // Each row is key index, value, table number and expected text. Index 0 names the SKEY column
    // and 1 to 5 name MK1 to MK5; the table number supplies the column prefix, so (5, 70, 30)
    // gives "M30MK5=70". Negative values are written unchanged.
    const std::tuple<int, int, int, const char*> keys[] = {{0, 12, 20, "M20SKEY=12"},
                                                           {1, 3, 20, "M20MK1=3"},
                                                           {5, 70, 30, "M30MK5=70"},
                                                           {2, -1, 20, "M20MK2=-1"}};
    for (const auto& [key, value, table, text] : keys)
        EXPECT_EQ(std::string(FormatKeyCondition(key, value, table)), text);
    // A row belongs to level n when key n is set and key n+1 is zero. Level 0 tests SKEY against
    // MK1, and level 5 has no following key, so its condition has one half only.
    const std::tuple<int, int, const char*> levels[] = {
        {0, 20, "M20SKEY<>0 AND M20MK1=0"}, {1, 20, "M20MK1<>0 AND M20MK2=0"},
        {2, 20, "M20MK2<>0 AND M20MK3=0"},  {3, 30, "M30MK3<>0 AND M30MK4=0"},
        {4, 20, "M20MK4<>0 AND M20MK5=0"},  {5, 20, "M20MK5<>0"},
    };
    for (const auto& [level, table, text] : levels)
        EXPECT_EQ(std::string(FormatLevelCondition(level, table)), text);
    EXPECT_EQ(std::string(FormatQuestionCondition(11000001, 2, 50)), "M50MKEY=11000001 AND M50MSEQ=2");
    EXPECT_EQ(std::string(FormatQuestionCondition(7, 0, 40)), "M40MKEY=7 AND M40MSEQ=0");
}

TEST(SqlConditions, TheGenerators) {
    CWDSSelectIndex parent;
    WDS_DATA_SELECTINDEX e;
    // Six different values, so that a key written to the wrong column shows up in the text. Depth
    // d uses keys 0 to d: depth 2 gives SKEY=12, MK1=3 and MK2=1.
    const int keys[] = {12, 3, 1, 2, 4, 5};
    std::copy(keys, keys + 6, e.nKeys);
    parent.AddCommitted(&e);
    CSSGSelectIndex g(2, 3, 0, &parent);
    EXPECT_EQ(g.GetStorage(), &parent);
    const struct {
        int depth, level, noLevel;
        const char* keys;
        const char* level_;
    } cases[] = {
        {0, 1, 0, " AND M20SKEY=12", " AND M20MK1<>0 AND M20MK2=0"},
        {2, 3, 0, " AND M20SKEY=12 AND M20MK1=3 AND M20MK2=1", " AND M20MK3<>0 AND M20MK4=0"},
        {5, 5, 0, " AND M20SKEY=12 AND M20MK1=3 AND M20MK2=1 AND M20MK3=2 AND M20MK4=4 AND M20MK5=5",
         " AND M20MK5<>0"},
        {3, 2, 1, " AND M20SKEY=12 AND M20MK1=3 AND M20MK2=1 AND M20MK3=2", ""},
    };
    // One generator serves all cases, so each pass sets depth, level and the no-level flag again.
    // Depth and level are independent: the last case has depth 3 with level 2, and its flag leaves
    // the level text empty.
    for (const auto& c : cases) {
        g.SetDepth(c.depth);
        g.SetLevel(c.level);
        g.SetNoLevelCondition(c.noLevel);
        CString k, l;
        g.BuildKeyConditions(k, e);
        g.BuildLevelCondition(l);
        EXPECT_EQ(std::string(k), c.keys);
        EXPECT_EQ(std::string(l), c.level_);
        CSqlStatementArray statements;
        g.Build(statements);
        // Build yields one statement for the single committed entry, made of the key conditions
        // followed by the level condition, both still with their leading " AND ".
        EXPECT_EQ(Texts(statements), std::vector<std::string>{std::string(c.keys) + c.level_});
        ClearObjectArray(statements);
    }
    // Without a storage: the level condition alone.
    EXPECT_EQ(g.SetStorage(nullptr), nullptr);
    // The last case left the flag at 1 and the level at 2. Clearing the flag brings the level
    // condition back, which is why MK2 and MK3 appear below; the depth of 3 adds nothing without
    // entries to take keys from.
    g.SetNoLevelCondition(0);
    CSqlStatementArray statements;
    g.Build(statements);
    EXPECT_EQ(Texts(statements), std::vector<std::string>{" AND M20MK2<>0 AND M20MK3=0"});
    ClearObjectArray(statements);
    // The book condition; a storage that is no book's gives no book.
    CWDSSelectBook book;
    book.SetBookCode(190);
    CSSGSelectBook b(&book);
    CString text;
    b.BuildCondition(text);
    EXPECT_EQ(std::string(text), " AND M20SKEY=190");
    b.SetStorage(&parent);
    // The text still holds the condition for book 190. The expected result shows that
    // BuildCondition replaces its argument and does not append to it.
    b.BuildCondition(text);
    EXPECT_EQ(std::string(text), " AND M20SKEY=0");
}

// The statements come from the deepest page above the requested level that is not all-selected,
// one for each of its entries. With items requested and two sections committed, two statements
// result; if the section page is all-selected, the chapter entries are used, and if that is too,
// the book alone. A restricting page without entries gives no statement at all, with no fallback
// to the page above.
TEST_F(SqlStatementTest, IndexRequestsFromTheCommittedSelections) {
    struct Case {
        const char* what;
        int level, noLevel;
        // committed entries of the chapter, section and item pages; all: the page is all-selected
        std::vector<Keys> chapters, sections, items;
        // An all-selected flag outweighs the entries of its page: "items, everything" commits a
        // chapter and a section, yet neither key appears in its statement.
        bool allChapters, allSections, allItems;
        std::vector<std::string> statements;
    } cases[] = {
        {"chapters", 1, 0, {}, {}, {}, true, true, true, {" AND M20SKEY=12 AND M20MK1<>0 AND M20MK2=0"}},
        {"chapters, whatever the chapter page holds",
         1,
         0,
         {{12, 3}},
         {},
         {},
         false,
         true,
         true,
         {" AND M20SKEY=12 AND M20MK1<>0 AND M20MK2=0"}},
        {"level 0 lists as chapters",
         0,
         0,
         {{12, 3}},
         {},
         {},
         false,
         true,
         true,
         {" AND M20SKEY=12 AND M20MK1<>0 AND M20MK2=0"}},
        {"sections of two chapters",
         2,
         0,
         {{12, 3}, {12, 5}},
         {},
         {},
         false,
         true,
         true,
         {" AND M20SKEY=12 AND M20MK1=3 AND M20MK2<>0 AND M20MK3=0",
          " AND M20SKEY=12 AND M20MK1=5 AND M20MK2<>0 AND M20MK3=0"}},
        {"sections, every chapter",
         2,
         0,
         {{12, 3}},
         {},
         {},
         true,
         true,
         true,
         {" AND M20SKEY=12 AND M20MK2<>0 AND M20MK3=0"}},
        {"sections of a page that restricts to nothing", 2, 0, {}, {}, {}, false, true, true, {}},
        {"items of two sections",
         3,
         0,
         {{12, 3}},
         {{12, 3, 1}, {12, 3, 4}},
         {},
         false,
         false,
         true,
         {" AND M20SKEY=12 AND M20MK1=3 AND M20MK2=1 AND M20MK3<>0 AND M20MK4=0",
          " AND M20SKEY=12 AND M20MK1=3 AND M20MK2=4 AND M20MK3<>0 AND M20MK4=0"}},
        {"items of a chapter, every section",
         3,
         0,
         {{12, 3}},
         {{12, 3, 1}},
         {},
         false,
         true,
         true,
         {" AND M20SKEY=12 AND M20MK1=3 AND M20MK3<>0 AND M20MK4=0"}},
        {"items, everything",
         3,
         0,
         {{12, 3}},
         {{12, 3, 1}},
         {},
         true,
         true,
         true,
         {" AND M20SKEY=12 AND M20MK3<>0 AND M20MK4=0"}},
        {"questions of two items",
         4,
         1,
         {{12, 3}},
         {{12, 3, 1}},
         {{12, 3, 1, 2}, {12, 3, 1, 7}},
         false,
         false,
         false,
         {" AND M20SKEY=12 AND M20MK1=3 AND M20MK2=1 AND M20MK3=2",
          " AND M20SKEY=12 AND M20MK1=3 AND M20MK2=1 AND M20MK3=7"}},
        {"questions of a section, every item",
         4,
         1,
         {{12, 3}},
         {{12, 3, 1}},
         {},
         false,
         false,
         true,
         {" AND M20SKEY=12 AND M20MK1=3 AND M20MK2=1"}},
        {"questions of a chapter",
         4,
         1,
         {{12, 3}},
         {},
         {},
         false,
         true,
         true,
         {" AND M20SKEY=12 AND M20MK1=3"}},
        {"questions of the book", 4, 1, {}, {}, {}, true, true, true, {" AND M20SKEY=12"}},
        {"questions of an item page that restricts to nothing",
         4,
         1,
         {{12, 3}},
         {},
         {},
         false,
         true,
         false,
         {}},
        {"a level condition on a question request",
         4,
         0,
         {},
         {},
         {},
         true,
         true,
         true,
         {" AND M20SKEY=12 AND M20MK3<>0 AND M20MK4=0"}},
    };
    CSQLStatementProcessor* p = CSQLStatementProcessor::GetInstance();
    for (const Case& c : cases) {
        // All three pages are committed in every case, including empty ones, so that nothing from
        // the case before remains. This has to happen before the build, which reads the pages.
        pages.Commit(1, c.chapters, c.allChapters);
        pages.Commit(2, c.sections, c.allSections);
        pages.Commit(3, c.items, c.allItems);
        // BuildIndexStatements takes no arguments and works from the request stored here.
        p->SetIndexRequest(c.level, c.noLevel);
        EXPECT_EQ(Texts(p->BuildIndexStatements()), c.statements) << c.what;
    }
    // A committed record that is no index entry gives no statement.
    pages.Commit(1, {{12, 3}});
    WDS_DATA_LISTTYPE_BASE plain;
    plain.nSelected = 1;
    // The record goes straight into the committed list, past the page's own commit path. It is
    // marked as selected, so what rules it out is its type; the chapter entry beside it still
    // gives its statement.
    pages.chapters.GetCommitted().AddTail(new WDS_DATA_LISTTYPE_BASE(plain));
    p->SetIndexRequest(2, 0);
    EXPECT_EQ(Texts(p->BuildIndexStatements()),
              std::vector<std::string>{" AND M20SKEY=12 AND M20MK1=3 AND M20MK2<>0 AND M20MK3=0"});
}

// Question conditions arrive with WHERE already in place, unlike the index conditions. The table
// is not decided by the path alone: with path 1, sub ids 0 and 2 lead to M50 but sub id 10000
// leads to M40.
TEST_F(SqlStatementTest, QuestionRequestsOfThePageAndOfThePreview) {
    struct Q {
        int id, sub, path;
    };
    auto commit = [](CWDSSelectQuestion& s, const std::vector<Q>& list) {
        // Without the reset a second call would add to the earlier records instead of replacing
        // them.
        s.Reset();
        for (const Q& q : list) {
            WDS_DATA_SELECTQUESTION_BASE r;
            r.nKeys[0] = 12;
            r.nQuestionId = q.id;
            r.nSubId = q.sub;
            r.nPath = q.path;
            s.AddCommitted(&r);
        }
    };
    commit(pages.questions, {{11000001, 0, 1},
                             {11000001, 2, 1},
                             {11000002, 0, 0},
                             {11090001, 1, 2},
                             {11000003, 10000, 1},
                             {12000101, 0, 12}});
    commit(pages.preview, {{7, 0, 3}});
    pages.questions.GetCommitted().AddTail(new WDS_DATA_SELECTINDEX); // skipped: no question
    CSQLStatementProcessor* p = CSQLStatementProcessor::GetInstance();
    const CSqlQuestionArray& statements = p->BuildQuestionStatements(FALSE);
    const std::vector<std::string> want = {
        "WHERE M50MKEY=11000001 AND M50MSEQ=0",     "WHERE M50MKEY=11000001 AND M50MSEQ=2",
        "WHERE M40MKEY=11000002 AND M40MSEQ=0",     "WHERE M40MKEY=11090001 AND M40MSEQ=1",
        "WHERE M40MKEY=11000003 AND M40MSEQ=10000", "WHERE M50MKEY=12000101 AND M50MSEQ=0"};
    // An assertion that stops the test, because the loop below indexes the array by the expected
    // size. Six statements for seven records also proves that the index record was skipped.
    ASSERT_EQ(statements.GetSize(), (INT_PTR)want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(std::string(statements[i]->strStatement), want[i]);
        // The path travels with the statement unchanged and in commit order: 0 at index 2, 2 at
        // index 3, 12 at index 5, and 1 elsewhere.
        EXPECT_EQ(statements[i]->nPath, i == 2 ? 0 : i == 3 ? 2 : i == 5 ? 12 : 1);
    }
    const CSqlQuestionArray& preview = p->BuildQuestionStatements(TRUE);
    ASSERT_EQ(preview.GetSize(), 1);
    EXPECT_EQ(std::string(preview[0]->strStatement), "WHERE M50MKEY=7 AND M50MSEQ=0");
    pages.preview.Reset();
    EXPECT_EQ(p->BuildQuestionStatements(TRUE).GetSize(), 0);
}

// What the index pages and the print data send: "SELECT * FROM M<t> " and the condition.
TEST_F(SqlStatementTest, TheTextsThatReachTheDatabases) {
    Install();
    ASSERT_TRUE(CPathManager::GetInstance()->InitPaths());
    CMdbController* db = CMdbController::GetInstance();
    ASSERT_TRUE(db->Open());
    CSQLStatementProcessor* p = CSQLStatementProcessor::GetInstance();
    // Runs an index request to the end: build, normalise, open, and add up the record counts. A
    // request without statements opens nothing and returns 0.
    auto list = [&](int level) {
        p->SetIndexRequest(level, 0);
        const CSqlStatementArray& statements = p->BuildIndexStatements();
        long rows = 0;
        for (INT_PTR i = 0; i < statements.GetSize(); ++i) {
            // A copy, because the processor's array is const and the next two calls edit the text
            // in place. " AND M20SKEY=12..." turns into "M20SKEY=12..." and then "WHERE
            // M20SKEY=12...".
            CString condition = *statements[i];
            StripLeadingAnd(condition);
            EnsureWhere(condition);
            _RecordsetPtr rs;
            EXPECT_TRUE(db->OpenTable(rs, condition, 20, 0, adLockReadOnly));
            rows += rs->GetRecordCount();
        }
        return rows;
    };
    EXPECT_EQ(list(1), 1); // the chapter of the fixture
    pages.Commit(1, {{12, 1}, {12, 2}});
    // Two chapters mean two queries, and 0 is the sum of both counts.
    EXPECT_EQ(list(2), 0);
    pages.Commit(2, {{12, 1, 2}});
    EXPECT_EQ(list(3), 0);
    pages.Commit(1, {});
    // This 0 has another cause than the ones above: the empty chapter page yields no statement, so
    // no query is sent and the list of expected texts has no line for it.
    EXPECT_EQ(list(2), 0);

    WDS_DATA_SELECTQUESTION_BASE q;
    q.nQuestionId = 7;
    q.nPath = 0;
    pages.questions.AddCommitted(&q);
    // The same object is changed and committed again. The test relies on the first commit having
    // kept its own copy with path 0, since both records must produce a statement.
    q.nPath = 3;
    pages.questions.AddCommitted(&q);
    const CSqlQuestionArray& questions = p->BuildQuestionStatements(FALSE);
    for (INT_PTR i = 0; i < questions.GetSize(); ++i) {
        _RecordsetPtr rs;
        // The table number has to match the column prefix inside the statement: path 0 gives M40
        // columns and path 3 gives M50 columns for the same question.
        const int table = questions[i]->IsSpecial() ? 40 : 50;
        EXPECT_TRUE(db->OpenTable(rs, questions[i]->strStatement, table, 0, adLockReadOnly));
        EXPECT_EQ(rs->GetRecordCount(), 1);
    }
    const std::string key = Real(Tmp("mdb/UlmarcKEY.mdb")), data = Real(Tmp("mdb/UlmarcDAT.mdb"));
    // OpenTable picks the database by table number: M20 and M40 are read from the key file, M50
    // from the data file.
    const std::vector<std::string> want = {
        key + ": SELECT * FROM M20 WHERE M20SKEY=12 AND M20MK1<>0 AND M20MK2=0",
        key + ": SELECT * FROM M20 WHERE M20SKEY=12 AND M20MK1=1 AND M20MK2<>0 AND M20MK3=0",
        key + ": SELECT * FROM M20 WHERE M20SKEY=12 AND M20MK1=2 AND M20MK2<>0 AND M20MK3=0",
        key + ": SELECT * FROM M20 WHERE M20SKEY=12 AND M20MK1=1 AND M20MK2=2 AND M20MK3<>0 AND M20MK4=0",
        key + ": SELECT * FROM M40 WHERE M40MKEY=7 AND M40MSEQ=0",
        data + ": SELECT * FROM M50 WHERE M50MKEY=7 AND M50MSEQ=0",
    };
    // The whole log is compared, so an extra, missing or reordered query fails the test: one
    // chapter query, two for sections, one for items, then the two questions.
    EXPECT_EQ(Statements(), want);
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);
}
