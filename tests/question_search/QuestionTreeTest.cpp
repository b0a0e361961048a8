// The question tree on a small key database: the order of its groups and rows, the labels, the
// kinds, the caller's unregistered questions, and two runs in one process.
#include "tests/question_search/SearchSelectionUtil.h"

#include "question_search/data/query/QSelector.h"

#include <string>
#include <vector>

using namespace searchtest;

namespace {

// M30: keys, sort key, question id, sub id, list text, source code, own-answer flag, path.
const char kQuestions[] = "INSERT INTO M30 VALUES (12, 1, 1, 1, 0, 0, 2, 1200101, 0, 'A', 5, 0, 1);"
                          "INSERT INTO M30 VALUES (12, 1, 1, 1, 0, 0, 1, 1200102, 2, 'B2', 21, 0, 1);"
                          "INSERT INTO M30 VALUES (12, 1, 1, 1, 0, 0, 1, 1200102, 0, 'B', 21, 1, 1);"
                          "INSERT INTO M30 VALUES (12, 1, 1, 1, 0, 0, 1, 1200102, 1, 'B1', 22, 0, 1);"
                          "INSERT INTO M30 VALUES (12, 1, 2, 11, 0, 0, 0, 1200201, 0, 'C', 30, 0, 2);"
                          "INSERT INTO M30 VALUES (12, 2, 1, 1, 0, 0, 0, 1300002, 0, 'E', 37, 0, 1);"
                          "INSERT INTO M30 VALUES (12, 2, 1, 1, 0, 0, 0, 1300001, 0, 'D', 31, 0, 0);"
                          "INSERT INTO M30 VALUES (12, 2, 1, 2, 0, 0, 0, 1300003, 0, 'F', 100, 0, 1);"
                          "INSERT INTO M30 VALUES (13, 1, 1, 1, 0, 0, 0, 1400001, 0, 'other book', 1, 0, 1);"
                          "INSERT INTO M30 VALUES (120, 1, 2, 11, 0, 0, 0, 2200001, 0, 'wide', 1, 0, 1);"
                          "INSERT INTO M30 VALUES (999, 0, 0, 0, 0, 0, 0, 9900001, 0, 'no index', 38, 0, 1);";

// A caller's sheet as the search information lists it.
class CCallerSheet : public SearchInfoQuestions {
public:
    explicit CCallerSheet(std::vector<std::pair<int, int>> questions) : m_questions(std::move(questions)) {}
    int GetRecordCount() override { return (int)m_questions.size(); }
    int GetQuestionId(int i) override { return m_questions[(size_t)i].first; }
    int GetSubId(int i) override { return m_questions[(size_t)i].second; }

private:
    std::vector<std::pair<int, int>> m_questions;
};

struct Row {
    int id, sub, kind;
    std::string text;
    bool operator==(const Row& o) const {
        return id == o.id && sub == o.sub && kind == o.kind && text == o.text;
    }
};
std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << "{" << r.id << "," << r.sub << "," << r.kind << ",\"" << r.text << "\"}";
}

std::vector<Row> Rows(QSelector& tree) {
    std::vector<Row> rows;
    CQSNodeList& list = tree.GetNodeList();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const QS_NODE* n = list.GetNext(pos);
        rows.push_back({n->record.nQuestionId, n->record.nSubId, n->GetKind(), Utf8(n->strText)});
    }
    return rows;
}

class QuestionTreeTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        Install(false);
        WriteBank(kQuestions);
    }
    void TearDown() override {
        EndRun();
        SearchTest::TearDown();
    }
    void WriteBank(const std::string& questions, const std::string& tables = dbtest::KeyTables()) {
        std::filesystem::remove(Tmp("mdb/UlmarcKEY.mdb"));
        std::string error;
        ASSERT_TRUE(dbtest::WriteDatabase(Tmp("mdb/UlmarcKEY.mdb"), kPassword, tables + questions, &error))
            << error;
    }
    // A run's services, its pages on the book.
    void StartRun(int book = 12) {
        ASSERT_TRUE(CPathManager::GetInstance()->InitPaths());
        ASSERT_TRUE(CMdbController::GetInstance()->Open());
        pages.reset(new Pages);
        pages->book.SetBookCode(book);
        pages->Register();
    }
    void EndRun() {
        pages.reset();
        CSQLStatementProcessor::ReleaseInstance();
        CPathManager::ReleaseInstance();
        CMdbController::ReleaseInstance();
    }
    std::vector<std::string> M30Statements() const {
        std::vector<std::string> s;
        for (const std::string& t : Statements()) s.push_back(t.substr(t.find(": ") + 2));
        return s;
    }

    std::unique_ptr<Pages> pages;
};

const char kOrder[] = " ORDER BY M30SKEY,M30MK1,M30MK2,M30MK3,M30MK4,M30MK5,M30TARGET,M30MKEY,M30MSEQ";

} // namespace

TEST(QuestionTreeNodes, KindsAtTheirBoundaries) {
    const std::pair<int, int> kinds[] = {{-1, 0}, {0, 0},  {20, 0}, {21, 1}, {30, 1},  {31, 2},   {36, 2},
                                         {37, 3}, {38, 2}, {98, 2}, {99, 9}, {100, 2}, {32767, 2}};
    for (const auto& [source, kind] : kinds) {
        QS_NODE n;
        n.nSourceCode = source;
        EXPECT_EQ(n.GetKind(), kind) << source;
    }
    QS_NODE fresh;
    EXPECT_EQ(fresh.nCheckState, 0);
    EXPECT_EQ(fresh.record.nQuestionId, 0);
    EXPECT_TRUE(fresh.strText.IsEmpty());
}

TEST_F(QuestionTreeTest, GroupsFollowTheCommittedEntriesAndRowsTheIndexOrder) {
    StartRun();
    QSelector tree;
    // The whole book: one statement, rows in index order, then sort key, id and sub id.
    ASSERT_TRUE(tree.Select());
    const std::vector<Row> book = {
        {1200102, 0, 1, " 1- 1- 1 B"}, {1200102, 1, 1, " 1- 1- 1 B1"}, {1200102, 2, 1, " 1- 1- 1 B2"},
        {1200101, 0, 0, " 1- 1- 1 A"}, {1200201, 0, 1, " 1- 2    C"},  {1300001, 0, 2, " 2- 1- 1 D"},
        {1300002, 0, 3, " 2- 1- 1 E"}, {1300003, 0, 2, " 2- 1- 2 F"},
    };
    EXPECT_EQ(Rows(tree), book);
    // Items committed in another order: the groups come in that order.
    pages->Commit(1, {{12, 1}, {12, 2}});
    pages->Commit(2, {{12, 1, 1}, {12, 2, 1}});
    pages->Commit(3, {{12, 2, 1, 1}, {12, 1, 1, 1}});
    ASSERT_TRUE(tree.Select());
    EXPECT_EQ(Rows(tree), (std::vector<Row>{book[5], book[6], book[0], book[1], book[2], book[3]}));
    // One chapter, every section and item.
    pages->Commit(2, {}, true);
    pages->Commit(3, {}, true);
    pages->Commit(1, {{12, 2}});
    ASSERT_TRUE(tree.Select());
    EXPECT_EQ(Rows(tree), (std::vector<Row>{book[5], book[6], book[7]}));
    // The node carries the row's record.
    const QS_NODE* d = tree.GetNodeList().GetHead();
    EXPECT_EQ(std::vector<int>(d->record.nKeys, d->record.nKeys + 6), (std::vector<int>{12, 2, 1, 1, 0, 0}));
    EXPECT_EQ(d->record.nPath, 0);
    EXPECT_EQ(d->nSourceCode, 31);
    EXPECT_EQ(d->nCheckState, 0);
    EXPECT_TRUE(d->record.IsSpecial());

    const std::vector<std::string> want = {
        "SELECT * FROM M30 WHERE M30SKEY=12" + std::string(kOrder),
        "SELECT * FROM M30 WHERE M30SKEY=12 AND M30MK1=2 AND M30MK2=1 AND M30MK3=1" + std::string(kOrder),
        "SELECT * FROM M30 WHERE M30SKEY=12 AND M30MK1=1 AND M30MK2=1 AND M30MK3=1" + std::string(kOrder),
        "SELECT * FROM M30 WHERE M30SKEY=12 AND M30MK1=2" + std::string(kOrder),
    };
    EXPECT_EQ(M30Statements(), want);
    // The own-answer flag of B.
    pages->Commit(1, {}, true);
    ASSERT_TRUE(tree.Select());
    EXPECT_EQ(tree.GetNodeList().GetHead()->record.nOwnAnswer, 1);
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);
}

TEST_F(QuestionTreeTest, LabelsNarrowWideAndBlank) {
    const struct {
        int book;
        int mode;
        std::vector<std::string> texts;
    } cases[] = {
        {120, CWDSSelectBook::kByBook, {" 1- 2-11 wide"}},
        {12,
         CWDSSelectBook::kByField,
         {" 1- 1- 1 B", " 1- 1- 1 B1", " 1- 1- 1 B2", " 1- 1- 1 A", " 1- 2-11 C", " 2- 1- 1 D", " 2- 1- 1 E",
          " 2- 1- 2 F"}},
        {999, CWDSSelectBook::kByBook, {" no index"}},
        {14, CWDSSelectBook::kByBook, {}},
    };
    for (const auto& c : cases) {
        StartRun(c.book);
        pages->book.SetMode(c.mode);
        QSelector tree;
        ASSERT_TRUE(tree.Select());
        std::vector<std::string> texts;
        for (const Row& r : Rows(tree)) texts.push_back(r.text);
        EXPECT_EQ(texts, c.texts) << c.book;
        EndRun();
    }
}

TEST_F(QuestionTreeTest, UnregisteredQuestionsOfTheCaller) {
    StartRun();
    CCallerSheet caller({{1200101, 5},     // in the databases' range: not added
                         {99990000, 3},    // provisional
                         {1200102, 20002}, // unregistered small questions of B
                         {1200102, 20001},
                         {7777777, 20001},   // of a question not listed: left out
                         {99980001, 0},      // provisional
                         {1300002, 20001}}); // of E
    QSelector tree(&caller);
    ASSERT_TRUE(tree.Select());
    const std::string u = "データベース未登録問題";
    const std::vector<Row> want = {
        {1200102, 0, 1, " 1- 1- 1 B"},  {1200102, 20001, 1, u + " 3"},  {1200102, 20002, 1, u + " 2"},
        {1200102, 1, 1, " 1- 1- 1 B1"}, {1200102, 2, 1, " 1- 1- 1 B2"}, {1200101, 0, 0, " 1- 1- 1 A"},
        {1200201, 0, 1, " 1- 2    C"},  {1300001, 0, 2, " 2- 1- 1 D"},  {1300002, 0, 3, " 2- 1- 1 E"},
        {1300002, 20001, 3, u + " 6"},  {1300003, 0, 2, " 2- 1- 2 F"},  {99980001, 0, 9, u + " 5"},
        {99990000, 3, 9, u + " 1"},
    };
    for (int pass = 0; pass < 2; ++pass) { // built once; a second Select merges them again
        EXPECT_EQ(Rows(tree), want) << pass;
        ASSERT_TRUE(tree.Select());
    }
    // The unregistered node takes the source of the entry it follows: B's own, not B1's.
    POSITION pos = tree.GetNodeList().GetHeadPosition();
    tree.GetNodeList().GetNext(pos);
    const QS_NODE* small = tree.GetNodeList().GetNext(pos);
    EXPECT_EQ(small->nSourceCode, 21);
    EXPECT_EQ(std::vector<int>(small->record.nKeys, small->record.nKeys + 6),
              (std::vector<int>{999, 0, 0, 0, 0, 0}));
    EXPECT_EQ(tree.GetNodeList().GetTail()->nSourceCode, 99);

    // The restricting page offers nothing: only the provisional ones remain.
    pages->Commit(1, {});
    ASSERT_TRUE(tree.Select());
    EXPECT_EQ(Rows(tree), (std::vector<Row>{want[11], want[12]}));
    EXPECT_EQ(M30Statements().size(), 3u); // the book's, once a Select; none for the empty page
}

TEST_F(QuestionTreeTest, TheFirstProvisionalQuestionOfARunIsNumberOne) {
    StartRun(14); // a book without questions
    CCallerSheet caller({{99980001, 0}});
    QSelector tree(&caller);
    ASSERT_TRUE(tree.Select());
    EXPECT_EQ(Rows(tree), (std::vector<Row>{{99980001, 0, 9, "データベース未登録問題 1"}}));
}

// What a run builds ends with it: a second run in the process lists its own caller's questions,
// numbered from 1, and the same caller gives the same list as the first run did.
TEST_F(QuestionTreeTest, TwoRunsInOneProcess) {
    auto run = [&](std::vector<std::pair<int, int>> questions) {
        StartRun();
        CCallerSheet caller(std::move(questions));
        QSelector tree(&caller);
        EXPECT_TRUE(tree.Select());
        const std::vector<Row> rows = Rows(tree);
        EndRun();
        return rows;
    };
    const std::vector<Row> first = run({{99980002, 0}, {1200102, 20001}});
    // The storages went with the run's processor: the next run registers its own.
    EXPECT_EQ(CSQLStatementProcessor::GetInstance()->GetStorage(kBookStorage), nullptr);
    CSQLStatementProcessor::ReleaseInstance();
    const std::vector<Row> second = run({{99980003, 0}});
    const std::vector<Row> again = run({{99980002, 0}, {1200102, 20001}});
    EXPECT_EQ(first, again);
    ASSERT_EQ(second.size(), 9u);
    EXPECT_EQ(second.back(), (Row{99980003, 0, 9, "データベース未登録問題 1"}));
    EXPECT_EQ(first.back(), (Row{99980002, 0, 9, "データベース未登録問題 1"}));
    EXPECT_EQ(first[1], (Row{1200102, 20001, 1, "データベース未登録問題 2"}));
}

TEST_F(QuestionTreeTest, AFailedQueryAndAMissingColumn) {
    // The key database without M30: the query fails, is reported, and the list stays empty.
    WriteBank("", "CREATE TABLE M10 (M10SKEY INTEGER, M10SYSKNM TEXT);");
    StartRun();
    CCallerSheet caller({{99980001, 0}});
    QSelector tree(&caller);
    EXPECT_FALSE(tree.Select());
    EXPECT_TRUE(tree.GetNodeList().IsEmpty());
    const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Utf8(box->text).rfind("DB Run-time error '", 0), 0u);
    EndRun();

    // A row without its source code: the read's error goes to the caller of Select.
    WriteBank(
        "INSERT INTO M30 VALUES (12, 1, 1, 1, 0, 0, 0, 5, 0, 'x', 0, 1);",
        "CREATE TABLE M30 (M30SKEY INTEGER, M30MK1 INTEGER, M30MK2 INTEGER, M30MK3 INTEGER, M30MK4 INTEGER,"
        " M30MK5 INTEGER, M30TARGET INTEGER, M30MKEY INTEGER, M30MSEQ INTEGER, M30TEXT TEXT,"
        " M30MSFLG INTEGER, M30PATH INTEGER);");
    StartRun();
    QSelector broken;
    EXPECT_THROW(broken.Select(), _com_error);
}
