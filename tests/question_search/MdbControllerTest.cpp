/*
 * Runs the database controller on real database files and checks what it sends, where it sends it
 * and how it fails. A test resolves the paths with the path manager first, as the controller takes
 * its file paths and key from there, then opens the controller and queries tables by number.
 * Statements() and Opened() tell which file each query reached and how many opens took place, and
 * the scripted ui keeps the message boxes that report errors. Open throws on failure, whereas
 * OpenTable shows a box and returns false.
 */
#include "tests/question_search/SearchTestUtil.h"

using namespace searchtest;

namespace {

// The controller's strings and connections, as the run leaves them.
class CInspectedController : public CMdbController {
public:
    using CMdbControllerBase::m_pCdDataConnection;
    using CMdbControllerBase::m_pDataConnection;
    using CMdbControllerBase::m_pKeyConnection;
    using CMdbControllerBase::m_strBase;
    using CMdbControllerBase::m_strCdData;
    using CMdbControllerBase::m_strCdKey;
    using CMdbControllerBase::m_strData;
    using CMdbControllerBase::m_strKey;
    using CMdbControllerBase::m_strThirdData;
    using CMdbControllerBase::m_strThirdKey;
    using CMdbControllerBase::m_strWork;
    // Empty unless a test sets it, which gives the work connection string an empty data source. A
    // new value reaches the string only when BuildConnectionStrings runs again.
    CString m_strWorkPath;
    CString GetWorkDbPath() override { return m_strWorkPath; }
};

class MdbControllerTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        Install();
    }
    void TearDown() override {
        // The controller goes before the base class tears down what it was set up on. A test that
        // never called Open() deletes a null pointer, which does nothing.
        delete m_pController;
        m_pController = nullptr;
        SearchTest::TearDown();
    }
    // A run's services: the paths resolved, the databases opened.
    CInspectedController& Open() {
        // EXPECT is used and not ASSERT, because a gtest ASSERT cannot stand in a function that
        // returns a value. Call this once in a test: the member holds a single controller for
        // TearDown to delete.
        EXPECT_TRUE(CPathManager::GetInstance()->InitPaths());
        m_pController = new CInspectedController;
        EXPECT_TRUE(m_pController->Open());
        return *m_pController;
    }
    std::string Text(const VARIANT& v) { return Utf8(CString((const char*)_bstr_t(v))); }
    // The last message box's text, empty when none came.
    std::string LastMessage() const {
        const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
        return box ? Utf8(box->text) : std::string();
    }

    CInspectedController* m_pController = nullptr;
};

TEST_F(MdbControllerTest, TheConnectionStringsAreExact) {
    CInspectedController& db = Open();
    const std::string base =
        std::string("Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=") + kPassword + ";";
    EXPECT_EQ(std::string(db.m_strBase), base);
    EXPECT_EQ(std::string(db.m_strKey), base + "Data Source=" + Tmp("mdb") + "/UlmarcKEY.mdb;");
    EXPECT_EQ(std::string(db.m_strData), base + "Data Source=" + Tmp("mdb") + "/UlmarcDAT.mdb;");
    // These databases have no path here. Their strings are still built, with an empty data source,
    // and an error comes only when one of them is opened.
    for (const CString* empty : {&db.m_strWork, &db.m_strThirdKey, &db.m_strThirdData})
        EXPECT_EQ(std::string(*empty), base + "Data Source=;");
    EXPECT_EQ(db.GetConnectionTemplate(), "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=%s;");
    EXPECT_EQ(db.FormatDataSource("/x"), "Data Source=/x;");
    // Only the key database is opened at the start.
    EXPECT_EQ(db.m_pKeyConnection->GetState(), adStateOpen);
    // The data connection object exists already but stays closed until a query needs it, hence the
    // single open counted below.
    EXPECT_EQ(db.m_pDataConnection->GetState(), adStateClosed);
    EXPECT_EQ(Opened(), 1);
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);
}

TEST_F(MdbControllerTest, StatementsAndTheirDatabases) {
    struct Case {
        int table;
        const char* condition;
        std::string statement;
    } selects[] = {{5, "WHERE M05PATH=12", "SELECT * FROM M05 WHERE M05PATH=12"},
                   {10, "", "SELECT * FROM M10"},
                   {20, "WHERE M20SKEY=12 AND M20MK1<>0 AND M20MK2=0",
                    "SELECT * FROM M20 WHERE M20SKEY=12 AND M20MK1<>0 AND M20MK2=0"}};
    CInspectedController& db = Open();
    for (const Case& c : selects) {
        CString s;
        // The table number is padded to two digits, so 5 becomes M05. An empty condition adds
        // nothing, not even a trailing space.
        db.BuildSelect(s, c.table, c.condition);
        EXPECT_EQ(std::string(s), c.statement);
    }
    // The log names files by their resolved path, so the expected names have to go through Real as
    // well.
    const std::string key = Real(Tmp("mdb/UlmarcKEY.mdb")), data = Real(Tmp("mdb/UlmarcDAT.mdb"));
    struct Query {
        int table;
        const char* condition;
        int source;
        long rows;
    } queries[] = {
        {10, "", 0, 2},
        {20, "WHERE M20SKEY=12 AND M20MK1<>0 AND M20MK2=0", 0, 1},
        {30,
         "WHERE M30SKEY=12 AND M30MK1=1 ORDER BY "
         "M30SKEY,M30MK1,M30MK2,M30MK3,M30MK4,M30MK5,M30TARGET,M30MKEY,M30MSEQ",
         0, 1},
        {40, "WHERE M40MKEY=7 AND M40MSEQ=0", 1, 1}, // the key database whatever the source
        {50, "WHERE M50MKEY=7 AND M50MSEQ=0", 0, 1},
        {50, "WHERE M50MKEY=8 AND M50MSEQ=0", 0, 0},
        {5, "WHERE M05PATH=12", 0, 1},
    };
    for (const Query& q : queries) {
        _RecordsetPtr rs;
        // No match is still a success: the query for M50MKEY=8 returns true with 0 rows.
        ASSERT_TRUE(db.OpenTable(rs, q.condition, q.table, q.source, 1)) << q.table;
        EXPECT_EQ(rs->GetRecordCount(), q.rows) << q.table;
    }
    const std::vector<std::string> want = {
        key + ": SELECT * FROM M10",
        key + ": SELECT * FROM M20 WHERE M20SKEY=12 AND M20MK1<>0 AND M20MK2=0",
        key + ": SELECT * FROM M30 WHERE M30SKEY=12 AND M30MK1=1 ORDER BY "
              "M30SKEY,M30MK1,M30MK2,M30MK3,M30MK4,M30MK5,"
              "M30TARGET,M30MKEY,M30MSEQ",
        key + ": SELECT * FROM M40 WHERE M40MKEY=7 AND M40MSEQ=0",
        data + ": SELECT * FROM M50 WHERE M50MKEY=7 AND M50MSEQ=0",
        data + ": SELECT * FROM M50 WHERE M50MKEY=8 AND M50MSEQ=0",
        key + ": SELECT * FROM M05 WHERE M05PATH=12",
    };
    // The log must equal the list in order and length, so a statement sent twice or to the wrong
    // file fails here.
    EXPECT_EQ(Statements(), want);
    // The data connection is pointed anew at each query, the file keyed once.
    EXPECT_EQ(Opened(), 2);
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);

    const std::pair<int, int> databases[] = {{5, 0},  {10, 0}, {20, 0}, {25, 0}, {30, 0},
                                             {40, 0}, {50, 1}, {1, 1},  {0, 0},  {7, 7}};
    // 0 stands for the key database and 1 for the data database. Table 50 gives 1 and the other
    // tables queried above give 0, while the numbers 0, 1 and 7 come back unchanged.
    for (const auto& [table, database] : databases)
        EXPECT_EQ(db.GetDatabaseOfTable(table), database) << table;
    const std::pair<int, int> locks[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {0, -1}, {5, -1}, {-1, -1}};
    // Values 1 to 4 are the ADO lock types and pass through; 0, 5 and -1 all give -1, which ADO
    // knows as adLockUnspecified.
    for (const auto& [value, lock] : locks) EXPECT_EQ((int)db.GetLockType(value), lock) << value;
}

TEST_F(MdbControllerTest, TheDataCdIsReadForSourceOne) {
    const std::string cd = MakeCd("cd", 12);
    // Set before Open(), which calls InitPaths. The root is given without a trailing slash, yet
    // the CD's data path checked below comes out properly joined.
    setenv("QM_CD_ROOTS", Tmp("cd").c_str(), 1);
    CInspectedController& db = Open();
    // Before the CD is located its data database has no path: the open fails and is reported.
    _RecordsetPtr rs;
    EXPECT_FALSE(db.OpenTable(rs, "WHERE M50MKEY=7 AND M50MSEQ=0", 50, 1, 1));
    EXPECT_EQ(LastMessage(),
              "DB Run-time error '-2147467259 (80004005)'\n\nThe connection names no database file.\n\n");
    // Locating the CD gives its data database a path. The controller is not reopened: the next
    // query with source 1 picks the path up.
    ASSERT_TRUE(CPathManager::GetInstance()->LocateDataCd(12, "CD 12"));
    // Going 1, 0, 1 tests the switch in both directions. Both databases hold a row for key 7, and
    // only the text tells which of them was read.
    for (int source : {1, 0, 1}) {
        ASSERT_TRUE(db.OpenTable(rs, "WHERE M50MKEY=7 AND M50MSEQ=0", 50, source, 1));
        _variant_t text;
        db.ReadMainPart(&text, rs, 0, 50);
        EXPECT_EQ(Text(text), source == 1 ? "dai cd" : "dai installed");
    }
    EXPECT_EQ(std::string(db.m_strCdData),
              std::string(db.m_strBase) + "Data Source=" + cd + "DATA/UlmarcDAT.mdb;");
    const std::vector<std::string> statements = Statements();
    // Three statements come from the three passes of the loop; the failed open before them left
    // none.
    ASSERT_EQ(statements.size(), 3u);
    EXPECT_EQ(statements[0],
              Real(cd + "DATA/UlmarcDAT.mdb") + ": SELECT * FROM M50 WHERE M50MKEY=7 AND M50MSEQ=0");
    EXPECT_EQ(statements[1],
              Real(Tmp("mdb/UlmarcDAT.mdb")) + ": SELECT * FROM M50 WHERE M50MKEY=7 AND M50MSEQ=0");
    EXPECT_EQ(Opened(), 3); // the key database, the CD's and the installed data database, once each
}

TEST_F(MdbControllerTest, KeysAndPartsOfTheRows) {
    CInspectedController& db = Open();
    _RecordsetPtr m20;
    ASSERT_TRUE(db.OpenTable(m20, "WHERE M20MK5<>0", 20, 0, 1));
    // Keys are 16-bit: 70000 keeps its low bits.
    const SHORT keys[] = {12, 1, 2, 3, 4, (SHORT)(70000 - 65536)};
    // Level 0 is the M20SKEY column, 12 here, and the levels up to 5 follow with the narrower
    // keys. Level 5 holds 70000, which reads as 70000 - 65536 = 4464.
    for (int level = 0; level <= 5; ++level) EXPECT_EQ(db.ReadLevelKey(m20, level, 20), keys[level]) << level;
    // Outside its range the key is -1 without a look at the rows, even with no recordset at all.
    _RecordsetPtr none;
    const std::pair<int, int> outside[] = {{6, 20}, {-1, 30}, {0, 10}, {1, 5}, {2, 25}};
    // Levels run from 0 to 5; 6 and -1 fall outside. Tables 10, 5 and 25 give -1 even for a level
    // in range.
    for (const auto& [level, table] : outside)
        EXPECT_EQ(db.ReadLevelKey(none, level, table), -1) << level << " " << table;
    // With level and table in range the missing recordset is really used, and the smart pointer
    // throws. This shows that the -1 results above were decided before any access.
    EXPECT_THROW(db.ReadLevelKey(none, 0, 20), _com_error);

    _RecordsetPtr m30;
    ASSERT_TRUE(db.OpenTable(m30, "WHERE M30SKEY=12", 30, 0, 1));
    // Read directly as a LONG, because 99980123 does not fit into the 16 bits that ReadLevelKey
    // returns.
    EXPECT_EQ((LONG)m30->GetCollect("M30MKEY"), 99980123);
    EXPECT_EQ(db.ReadLevelKey(m30, 2, 30), 2);

    _RecordsetPtr m40;
    ASSERT_TRUE(db.OpenTable(m40, "WHERE M40MKEY=7 AND M40MSEQ=0", 40, 0, 1));
    const char* main[] = {"dai40", "", "kai40", "setsu40"};
    const char* sub[] = {"sdai40", "sran40", "skai40", "ssetsu40"};
    for (int part = 0; part < 4; ++part) {
        _variant_t value;
        db.ReadMainPart(&value, m40, part, 40);
        // Compared before the sub part is read, since that call overwrites the same variant.
        EXPECT_EQ(Text(value), main[part]) << part; // NULL reads as empty text
        db.ReadSubPart(&value, m40, part, 40);
        EXPECT_EQ(Text(value), sub[part]) << part;
    }
    _variant_t value;
    EXPECT_THROW(db.ReadMainPart(&value, m40, 4, 40), _com_error); // "M40M": no such column

    // No rows: empty text, whatever the columns.
    _RecordsetPtr empty;
    ASSERT_TRUE(db.OpenTable(empty, "WHERE M10SKEY=0", 10, 0, 1));
    // The recordset is of table 10 and has no columns of table 40. The call succeeds only because
    // the end of the rows is noticed before a column is looked up; with a row present it would
    // throw, as above.
    db.ReadPartField(&value, empty, 0, 40, "M");
    // The type matters as well as the text: callers can take the string from the variant without
    // testing for an empty or null type.
    EXPECT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(Text(value), "");
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);
}

TEST_F(MdbControllerTest, AWrongOrMissingKeyFailsTheOpen) {
    struct Case {
        const char* what;
        const char* password;
    } cases[] = {{"wrong", "27182818"}, {"missing", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written before InitPaths, which reads the key from the settings. The controller gets it
        // from the path manager and not from the registry.
        SetValue(HKEY_LOCAL_MACHINE, kProductDatabase, "Password", c.password);
        ASSERT_TRUE(CPathManager::GetInstance()->InitPaths());
        // A local controller instead of the fixture's Open(), which expects success and would let
        // the exception out.
        CInspectedController db;
        EXPECT_THROW(db.Open(), _com_error);
        const std::string text = LastMessage();
        // The box has already been shown when the exception arrives. A wrong key and an empty one
        // give the same text, so the message does not tell them apart.
        EXPECT_EQ(text,
                  "DB Run-time error '-2147467259 (80004005)'\n\nfile is encrypted or is not a database\n\n");
        EXPECT_EQ(Utf8(ui.Last(CScriptedUiServices::CRequest::MessageBox)->caption), "Lumvik");
        // The failed open leaves no connection object behind, so a null check is enough to see
        // that the controller is not open.
        EXPECT_EQ(db.m_pKeyConnection, nullptr);
        // The next case needs a new path manager that reads its own key.
        CPathManager::ReleaseInstance();
    }
    for (const auto& request : ui.m_requests)
        EXPECT_EQ(Utf8(request.text).find(kPassword), std::string::npos);
}

TEST_F(MdbControllerTest, AMissingDataDatabaseFailsAndIsNotMade) {
    // Removed before the directory is listed, so that the listing shows the folder without the
    // data database. A failed open that created an empty file would add a name to the second
    // listing.
    std::filesystem::remove(Tmp("mdb/UlmarcDAT.mdb"));
    const auto before = std::filesystem::directory_iterator(Tmp("mdb"));
    std::set<std::string> files;
    for (const auto& e : before) files.insert(e.path().filename().string());
    // Opening succeeds although the data database is gone, because only the key database is opened
    // at this point.
    CInspectedController& db = Open();
    _RecordsetPtr rs;
    EXPECT_FALSE(db.OpenTable(rs, "WHERE M50MKEY=7 AND M50MSEQ=0", 50, 0, 1));
    EXPECT_EQ(LastMessage(),
              "DB Run-time error '-2147467259 (80004005)'\n\nThe database file cannot be found.\n\n");
    std::set<std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(Tmp("mdb")))
        after.insert(e.path().filename().string());
    EXPECT_EQ(after, files);
    // The key database is still there for the next query.
    EXPECT_TRUE(db.OpenTable(rs, "", 10, 0, 1));
}

TEST_F(MdbControllerTest, EveryRunOpensTheDatabasesAgain) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(CPathManager::GetInstance()->InitPaths());
        CMdbController* db = CMdbController::GetInstance();
        ASSERT_TRUE(db->Open());
        // The second call returns true without opening anything: the two runs make four calls to
        // Open, and the count at the end is 2.
        EXPECT_TRUE(db->Open()); // within a run, once
        _RecordsetPtr rs;
        ASSERT_TRUE(db->OpenTable(rs, "", 10, 0, 1));
        EXPECT_EQ(rs->GetRecordCount(), 2);
        // The recordset is let go before the controller whose connection it reads from.
        rs.Release();
        CPathManager::ReleaseInstance();
        CMdbController::ReleaseInstance();
    }
    EXPECT_EQ(Opened(), 2);
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);
}

// The slots no caller of the search uses, one small case each.
TEST_F(MdbControllerTest, TheUnusedSlotsDoWhatTheySay) {
    CInspectedController& db = Open();
    _RecordsetPtr rs;
    EXPECT_TRUE(
        db.OpenRecordset(rs, "SELECT * FROM M10", 0, 0, adOpenStatic, adLockReadOnly, adCmdUnspecified));
    EXPECT_EQ(rs->GetRecordCount(), 2);
    // The fourth argument is the only difference from the call before: with 0 the rows are read,
    // with 3 the call fails.
    EXPECT_FALSE(
        db.OpenRecordset(rs, "SELECT * FROM M10", 0, 3, adOpenStatic, adLockReadOnly, adCmdUnspecified));
    EXPECT_TRUE(db.Execute("SELECT 1", 0, 0));
    // Counted afresh, as earlier calls may have shown boxes; the check below then proves exactly
    // one box for the refused statement.
    const int boxes = ui.CountRequests(CScriptedUiServices::CRequest::MessageBox);
    EXPECT_FALSE(db.Execute("DELETE FROM M10", 0, 0)); // the databases are read-only
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), boxes + 1);

    // The CD and third sets have no key database in this system.
    EXPECT_FALSE(db.ReopenWithCd());
    EXPECT_EQ(std::string(db.m_strCdKey), std::string(db.m_strBase) + "Data Source=;");
    EXPECT_FALSE(db.ReopenThird());
    // The failed reopens above are followed by a Reconnect, which must bring the key database back
    // whatever state they left.
    EXPECT_TRUE(db.Reconnect());
    EXPECT_EQ(db.m_pKeyConnection->GetState(), adStateOpen);
    EXPECT_TRUE(db.Disconnect());
    EXPECT_EQ(db.m_pKeyConnection, nullptr);
    // After Disconnect the pointer is null, and OpenTable turns that into a false result instead
    // of letting an exception out.
    EXPECT_FALSE(db.OpenTable(rs, "", 10, 0, 1)); // no connection: reported
    _ConnectionPtr c;
    // Works on a connection of the caller's own, so it succeeds while the controller itself is
    // disconnected.
    EXPECT_TRUE(db.OpenConnection(c, db.m_strKey, -1));
    EXPECT_FALSE(db.OpenConnection(c, db.m_strBase + "Data Source=" + Tmp("none.mdb").c_str() + ";", -1));
    EXPECT_EQ(db.GetModulePath(), CPathManager::GetInstance()->GetModuleFolder());
    db.Reserved();
    // The key connection is needed again, as the compaction below starts from a connected
    // controller.
    EXPECT_TRUE(db.Reconnect());

    // Compaction with this system's empty work path cannot succeed.
    EXPECT_FALSE(db.ReopenCompacted());
    EXPECT_EQ(LastMessage(),
              "DB Run-time error '-2147467259 (80004005)'\n\nThe connection names no database file.\n\n");
    // An empty name counts as success: there is nothing to delete.
    EXPECT_TRUE(db.DeleteWorkFile(""));
}

TEST_F(MdbControllerTest, CompactionReplacesTheDatabaseInOneStep) {
    CInspectedController& db = Open();
    db.m_strWorkPath = Tmp("work.mdb").c_str();
    // Open() built the strings while the work path was still empty, so without this call the
    // compaction would have no target file.
    db.BuildConnectionStrings();
    std::ofstream(Tmp("work.mdb")) << "an old work file";
    // The old work file is in the way, since compaction refuses an existing target. It has to be
    // deleted first for this call to succeed.
    EXPECT_TRUE(db.ReopenCompacted());
    EXPECT_FALSE(std::filesystem::exists(Tmp("work.mdb")));
    _RecordsetPtr rs;
    // The queries after the swap show that the compacted file took the original's place with its
    // two rows and that the controller is connected again. The data database is queried too, to
    // see that it still opens.
    ASSERT_TRUE(db.OpenTable(rs, "", 10, 0, 1));
    EXPECT_EQ(rs->GetRecordCount(), 2);
    ASSERT_TRUE(db.OpenTable(rs, "WHERE M50MKEY=7", 50, 0, 1));
    EXPECT_EQ(rs->GetRecordCount(), 1);
    // A folder in the work file's place: the copy cannot be made, the database stays.
    std::filesystem::create_directories(Tmp("work.mdb"));
    EXPECT_FALSE(db.CompactDatabase(1));
    EXPECT_EQ(LastMessage(),
              "DB Run-time error '-2147467259 (80004005)'\n\nThe target database file already exists.\n\n");
    // The failed compaction must leave the original in place and usable: the same two rows are
    // read without a Reconnect by the test.
    ASSERT_TRUE(db.OpenTable(rs, "", 10, 0, 1));
    EXPECT_EQ(rs->GetRecordCount(), 2);
}

} // namespace
