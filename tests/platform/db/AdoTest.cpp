/*
 * Tests the ADO-style connection, recordset and compaction objects against real SQLCipher files. A
 * global environment first loads the system's SQLite. The fixture then gives each test an empty
 * folder and a recorder of trace events, and Sample() writes the encrypted database that most
 * tests open through Connect(). Results are checked through the values read back, the errors
 * thrown, the folder's listing and the count of recorded events. The recorder points into the
 * fixture, so it has to be taken away before the fixture is destroyed.
 */
#include "platform/db/Ado.h"
#include "platform/db/AdoDatabase.h"
#include "platform/db/SqlCipher.h"
#include "tests/platform/db/DbTestUtil.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kKey[] = "31415926";

// The system's SQLite is in the process before the first database call, in the global scope, as
// when a host program or a Qt plugin brought it: the calls must still bind to SQLCipher.
class SystemSqliteFirst : public ::testing::Environment {
public:
    void SetUp() override { m_handle = ::dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_GLOBAL); }
    // Null when the library could not be loaded; the test that depends on it asserts this first.
    // The handle is not closed, so the library stays loaded for the whole run.
    void* m_handle = nullptr;
};
// Registered while statics are initialised, so SetUp runs before the first test. GoogleTest owns
// and deletes the object; this pointer is kept only to reach m_handle.
SystemSqliteFirst* const g_sqlite =
    static_cast<SystemSqliteFirst*>(::testing::AddGlobalTestEnvironment(new SystemSqliteFirst));

// The text ends in ";" so that a caller can append a further part, as the compaction test does
// with the engine type. Key and path go in as given, without quoting.
std::string Connect(const std::string& path, const std::string& key = kKey) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=" + key + ";Data Source=" + path +
           ";";
}

// Goes through c_str(), so the text ends at the first zero unit. Comparisons of non-ASCII text put
// both sides through this same conversion.
std::string Narrow(const std::u16string& s) {
    return std::string(_bstr_t(s.c_str()));
}

// A sorted set, so two listings compare equal whatever order the directory gives. Subfolders are
// named but not entered, and a missing folder throws.
std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

class AdoTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("QM_TEST_TMP");
        // An empty variable counts as unset. The test's name keeps the folders of different tests
        // apart.
        m_dir = fs::path(tmp && *tmp ? tmp : "/tmp") /
                ("ado." + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Cleared before the test rather than after it, so leftovers of an earlier run cannot
        // matter and the files of a failed test stay to be looked at.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // The callback holds this fixture's address, so TearDown must unset it; otherwise a later
        // event would write into a destroyed vector.
        AdoSetTrace([this](const CAdoTraceEvent& e) { m_events.push_back(e); });
    }
    void TearDown() override { AdoSetTrace(nullptr); }

    std::string Path(const char* name) const { return (m_dir / name).string(); }
    // A small encrypted database of every kind of value.
    std::string Sample(const char* name = "sample.mdb", const std::string& key = kKey) {
        const std::string path = Path(name);
        std::string error;
        // The numbers are picked to overflow. 65539 is 65536 + 3, so its low 16 bits are 3; -32769
        // has the low bits 0x7FFF, which is 32767; 4294967299 is 2^32 + 3, so it is 3 in 16 and in
        // 32 bits alike. Tests rely on these values and on the row order, so change them together.
        EXPECT_TRUE(dbtest::WriteDatabase(path, key,
                                          "CREATE TABLE M10 (M10SKEY INTEGER, M10SYSKNM TEXT, M10RATE REAL);"
                                          "INSERT INTO M10 VALUES (12, '数学Ⅰ', 0.5);"
                                          "INSERT INTO M10 VALUES (65539, NULL, NULL);"
                                          "INSERT INTO M10 VALUES (-32769, 'x', 1.0);"
                                          "CREATE TABLE M30 (M30SKEY INTEGER, M30MKEY INTEGER);"
                                          "INSERT INTO M30 VALUES (99980123, 99980123);"
                                          "INSERT INTO M30 VALUES (4294967299, 4294967299);",
                                          &error))
            << error;
        return path;
    }
    // Counts database files really opened, as against connections opened: a connection served from
    // the pool adds nothing. Writing a file through dbtest is expected to add nothing either.
    int Opened() const {
        int n = 0;
        for (const CAdoTraceEvent& e : m_events) n += e.kind == CAdoTraceEvent::FileOpened;
        return n;
    }

    fs::path m_dir;
    // Filled by the trace callback from SetUp on, in the order the events arrive.
    std::vector<CAdoTraceEvent> m_events;
};

TEST(AdoConnectionString, PartsComeOutOfTheJetForm) {
    struct Case {
        const char* text;
        const char* key;
        const char* source;
    } cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=12345678;Data "
         "Source=/db/UlmarcKEY.mdb;",
         "12345678", "/db/UlmarcKEY.mdb"},
        // A ";" in a folder's name belongs to the path; so does one in the key.
        {"Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=12;34;Data Source=/a;b/K.mdb;",
         "12;34", "/a;b/K.mdb"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=;Data Source=/x.mdb;", "", "/x.mdb"},
        // The compaction's target names its engine after the file.
        {"Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=1;Data Source=/w.mdb;Jet OLEDB:Engine "
         "Type=5;",
         "1", "/w.mdb"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=1;Data Source=;", "1", ""},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=99;", "99", ""},
        {"", "", ""},
    };
    // Only the text is parsed, so none of these paths has to exist. A missing part and an empty
    // one both come out as an empty string.
    for (const Case& c : cases) {
        const CConnectionParts parts = ParseConnectionString(c.text);
        EXPECT_EQ(parts.key, c.key) << c.text;
        EXPECT_EQ(parts.dataSource, c.source) << c.text;
    }
}

TEST_F(AdoTest, TheSystemsSqliteInTheProcessDoesNotTakeTheCalls) {
    // Without the other library in the process the remaining checks would prove nothing, so the
    // test stops here.
    ASSERT_NE(g_sqlite->m_handle, nullptr) << "the system's SQLite could not be loaded first";
    const CSqlCipherApi* api = SqlCipher();
    ASSERT_NE(api, nullptr);
    // The exact version tells which library answered. Update it together with the SQLCipher that
    // is linked.
    EXPECT_STREQ(api->libversion(), "3.15.2");
    const std::string path = Sample();
    _ConnectionPtr c;
    ASSERT_EQ(c.CreateInstance("ADODB.Connection"), S_OK);
    c->Open(Connect(path).c_str(), "", "", adConnectUnspecified);
    _RecordsetPtr rs;
    rs.CreateInstance("ADODB.Recordset");
    rs->Open("SELECT * FROM M10", c, adOpenStatic, adLockReadOnly, adCmdUnspecified);
    EXPECT_EQ(rs->GetRecordCount(), 3);
}

TEST_F(AdoTest, FieldsAreVariantsByNameOfEveryKind) {
    _ConnectionPtr c;
    c.CreateInstance("ADODB.Connection");
    c->Open(Connect(Sample()).c_str(), "", "", adConnectUnspecified);
    _RecordsetPtr rs;
    rs.CreateInstance("ADODB.Recordset");
    rs->Open("SELECT * FROM M10", c, adOpenStatic, adLockReadOnly, adCmdUnspecified);
    ASSERT_EQ(rs->GetRecordCount(), 3);
    EXPECT_EQ(rs->GetBOF(), VARIANT_FALSE);
    _variant_t key = rs->GetCollect("m10skey"); // names without case
    EXPECT_EQ(key.vt, VT_I2);
    EXPECT_EQ((LONG)key, 12);
    // The long way to a value, through the field collection; it has to agree with what GetCollect
    // gives for the same row.
    _variant_t name = rs->GetFields()->GetItem("M10SYSKNM")->GetValue();
    EXPECT_EQ(name.vt, VT_BSTR);
    EXPECT_EQ(std::string(_bstr_t(name)), std::string(_bstr_t(u"数学Ⅰ")));
    EXPECT_EQ(rs->GetCollect("M10RATE").vt, VT_R8);
    EXPECT_EQ(rs->GetFields()->GetCount(), 3);
    // Numeric indexes start at 0, so 1 is the second column.
    EXPECT_EQ(rs->GetFields()->GetItem(1L)->GetName(), "M10SYSKNM");

    rs->MoveNext();
    // Jet's Integer has 16 bits; NULL reads as empty text.
    EXPECT_EQ((LONG)rs->GetCollect("M10SKEY"), 3);
    // NULL keeps its own variant type. Turned into text it is "", but turned into a number it
    // throws, as the M10RATE check shows.
    EXPECT_EQ(rs->GetCollect("M10SYSKNM").vt, VT_NULL);
    EXPECT_STREQ((const char*)_bstr_t(rs->GetCollect("M10SYSKNM")), "");
    EXPECT_THROW((void)(SHORT)rs->GetCollect("M10RATE"), _com_error);

    try {
        rs->GetCollect("M10NONE");
        ADD_FAILURE() << "a missing column was read";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), ADO_E_ITEMNOTFOUND);
    }
    rs->MoveNext();
    // -32769 cut to its low 16 bits, 0x7FFF.
    EXPECT_EQ((LONG)rs->GetCollect("M10SKEY"), 32767);
    // Stepping off the last row is allowed and sets EOF. Only reading there, or stepping once
    // more, throws; MoveFirst then makes the recordset usable again.
    rs->MoveNext();
    EXPECT_EQ(rs->GetadoEOF(), VARIANT_TRUE);
    EXPECT_THROW(rs->GetCollect("M10SKEY"), _com_error);
    EXPECT_THROW(rs->MoveNext(), _com_error);
    rs->MoveFirst();
    EXPECT_EQ((LONG)rs->GetCollect("M10SKEY"), 12);
    // Closing is not final: the same object is opened on another table below.
    rs->Close();
    EXPECT_EQ(rs->GetState(), adStateClosed);
    EXPECT_THROW(rs->GetRecordCount(), _com_error);

    // The one Long Integer column keeps 32 bits.
    rs->Open("SELECT * FROM M30", c, adOpenStatic, adLockReadOnly, adCmdUnspecified);
    EXPECT_EQ(rs->GetCollect("M30SKEY").vt, VT_I2);
    // 99980123 & 0xFFFF is 37723, which as a signed 16-bit number is -27813. M30MKEY holds the
    // same stored value and comes back whole.
    EXPECT_EQ((LONG)rs->GetCollect("M30SKEY"), (LONG)(SHORT)(99980123 & 0xFFFF));
    EXPECT_EQ(rs->GetCollect("M30MKEY").vt, VT_I4);
    EXPECT_EQ((LONG)rs->GetCollect("M30MKEY"), 99980123);
    rs->MoveNext();
    // 4294967299 does not fit 32 bits either; its low 32 bits are 3.
    EXPECT_EQ((LONG)rs->GetCollect("m30mkey"), 3);
    EXPECT_EQ((LONG)rs->GetCollect("M30SKEY"), 3);
}

TEST_F(AdoTest, OpensReadOnlyAndNeverMakesAFile) {
    const std::string sample = Sample();
    // A database in the write-ahead mode would want side files beside it.
    const std::string wal = Path("wal.mdb");
    ASSERT_TRUE(dbtest::WriteDatabase(wal, kKey,
                                      "PRAGMA journal_mode=WAL; CREATE TABLE T (A INTEGER);"
                                      "INSERT INTO T VALUES (1);"));
    // Taken after both databases are written and closed, so any name that differs later was made
    // by the opens under test.
    const std::set<std::string> before = Listing(m_dir);
    struct Case {
        std::string path;
        bool opens;
    } cases[] = {{sample, true},          {wal, true}, {Path("missing.mdb"), false},
                 {m_dir.string(), false}, {"", false}, {":memory:", false}};
    for (const Case& k : cases) {
        _ConnectionPtr c;
        c.CreateInstance("ADODB.Connection");
        bool opened = false;
        try {
            c->Open(Connect(k.path).c_str(), "", "", adConnectUnspecified);
            // Set before the first query, so that an error from Execute on a file that should open
            // still reaches the catch and fails there, while opened tells only whether Open itself
            // succeeded.
            opened = true;
            c->Execute("SELECT * FROM sqlite_master", nullptr, adCmdUnspecified);
            EXPECT_THROW(c->Execute("CREATE TABLE X (A INTEGER)", nullptr, adExecuteNoRecords), _com_error);
        } catch (const _com_error& e) {
            EXPECT_FALSE(k.opens) << k.path << ": " << Narrow(e.Description());
        }
        EXPECT_EQ(opened, k.opens) << k.path;
    }
    EXPECT_EQ(Listing(m_dir), before);
    // A file of this name would land in the working directory, which the listing of m_dir does not
    // cover.
    EXPECT_FALSE(fs::exists(":memory:"));
}

TEST_F(AdoTest, TheKeyIsCheckedAtOpenAndNeverTold) {
    const std::string path = Sample();
    const std::string plain = Path("plain.mdb");
    ASSERT_TRUE(dbtest::WriteDatabase(plain, "", "CREATE TABLE T (A INTEGER);"));
    struct Case {
        std::string path, key;
        // The right key, a wrong one, none for an encrypted file, and none for a plain file, which
        // is the one case where an empty key opens.
        bool opens;
    } cases[] = {{path, kKey, true}, {path, "27182818", false}, {path, "", false}, {plain, "", true}};
    for (const Case& k : cases) {
        _ConnectionPtr c;
        c.CreateInstance("ADODB.Connection");
        try {
            c->Open(Connect(k.path, k.key).c_str(), "", "", adConnectUnspecified);
            EXPECT_TRUE(k.opens) << k.key;
            EXPECT_EQ(c->GetState(), adStateOpen);
        } catch (const _com_error& e) {
            EXPECT_FALSE(k.opens) << k.key;
            EXPECT_EQ(e.Error(), E_FAIL);
            const std::string text = Narrow(e.Description());
            EXPECT_EQ(text, "file is encrypted or is not a database");
            EXPECT_EQ(text.find(k.path), std::string::npos);
            // A failed Open must leave the connection closed, not half open.
            EXPECT_EQ(c->GetState(), adStateClosed);
        }
    }
    // Covers the failed attempts as well as the good ones, since events of every case above were
    // recorded.
    for (const CAdoTraceEvent& e : m_events)
        EXPECT_EQ(std::string(e.dataSource).find(kKey), std::string::npos);
}

TEST_F(AdoTest, OneStatementAtATime) {
    _ConnectionPtr c;
    c.CreateInstance("ADODB.Connection");
    c->Open(Connect(Sample()).c_str(), "", "", adConnectUnspecified);
    // A trailing ";" with blanks after it is still one statement; a second statement after it is
    // refused.
    EXPECT_NO_THROW(c->Execute("SELECT * FROM M10 ; ", nullptr, adCmdUnspecified));
    EXPECT_THROW(c->Execute("SELECT * FROM M10; SELECT 1", nullptr, adCmdUnspecified), _com_error);
    EXPECT_THROW(c->Execute("SELECT * FROM M99", nullptr, adCmdUnspecified), _com_error);
    _RecordsetPtr rs;
    rs.CreateInstance("ADODB.Recordset");
    // An instance that was created but not opened, unlike the pointer without an instance further
    // down, which must throw when used.
    _ConnectionPtr closed;
    closed.CreateInstance("ADODB.Connection");
    try {
        rs->Open("SELECT 1", closed, adOpenStatic, adLockReadOnly, adCmdUnspecified);
        ADD_FAILURE();
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), ADO_E_INVALIDCONNECTION);
    }
    _ConnectionPtr none;
    EXPECT_THROW(none->GetState(), _com_error);
}

TEST_F(AdoTest, AFileIsKeyedOnceWhileConnectionsLive) {
    const std::string a = Sample("a.mdb"), b = Sample("b.mdb");
    {
        _ConnectionPtr key, data;
        key.CreateInstance("ADODB.Connection");
        data.CreateInstance("ADODB.Connection");
        // Stays open through the loop and so keeps the pool alive; without it each data->Close()
        // would drop the last connection.
        key->Open(Connect(a).c_str(), "", "", adConnectUnspecified);
        // The data connection pointed anew at one file or the other, query after query.
        for (int i = 0; i < 4; ++i) {
            data->Open(Connect(i % 2 ? b : a).c_str(), "", "", adConnectUnspecified);
            data->Execute("SELECT * FROM M10", nullptr, adCmdUnspecified);
            data->Close();
        }
        // One open for each file: a by the key connection, b at i = 1. The passes at i = 0, 2 and
        // 3 reuse them, even though b had no open connection in between.
        EXPECT_EQ(Opened(), 2);
        // A file written anew since is opened anew.
        ASSERT_TRUE(dbtest::WriteDatabase(b, kKey, "INSERT INTO M10 VALUES (13, 'x', 1.0);"));
        data->Open(Connect(b).c_str(), "", "", adConnectUnspecified);
        _RecordsetPtr rs = data->Execute("SELECT * FROM M10", nullptr, adCmdUnspecified);
        // The three sample rows and the one just added, so the rewritten file was read and not the
        // pooled state.
        EXPECT_EQ(rs->GetRecordCount(), 4);
        EXPECT_EQ(Opened(), 3);
    }
    // With every connection gone the pool is empty: the next one derives its key again.
    _ConnectionPtr again;
    again.CreateInstance("ADODB.Connection");
    again->Open(Connect(a).c_str(), "", "", adConnectUnspecified);
    // Two from the loop, one for the rewritten b, and one now for a, which had been pooled until
    // the block ended.
    EXPECT_EQ(Opened(), 4);
    int statements = 0;
    for (const CAdoTraceEvent& e : m_events) statements += e.kind == CAdoTraceEvent::Statement;
    // Four queries in the loop and one after the rewrite; opening a connection is not counted as a
    // statement.
    EXPECT_EQ(statements, 5);
}

TEST_F(AdoTest, CompactionWritesAFreshFileUnderTheTargetsKey) {
    const std::string source = Sample();
    const std::string target = Path("work.mdb");
    IJetEnginePtr engine;
    ASSERT_EQ(engine.CreateInstance("JRO.JetEngine"), S_OK);
    // Source and target carry different keys, so opening the result with the target's key below
    // shows that the copy was encrypted anew.
    engine->CompactDatabase(Connect(source).c_str(),
                            (Connect(target, "11112222") + "Jet OLEDB:Engine Type=5;").c_str());
    _ConnectionPtr c;
    c.CreateInstance("ADODB.Connection");
    c->Open(Connect(target, "11112222").c_str(), "", "", adConnectUnspecified);
    EXPECT_EQ(c->Execute("SELECT * FROM M10", nullptr, adCmdUnspecified)->GetRecordCount(), 3);
    // No target, a target that exists, a wrong source key: refused, nothing left behind.
    EXPECT_THROW(engine->CompactDatabase(Connect(source).c_str(), Connect("").c_str()), _com_error);
    EXPECT_THROW(engine->CompactDatabase(Connect(source).c_str(), Connect(target).c_str()), _com_error);
    EXPECT_THROW(engine->CompactDatabase(Connect(source, "0").c_str(), Connect(Path("w2.mdb")).c_str()),
                 _com_error);
    // The failure comes from the source's key, yet the target must not be left as an empty or
    // partial file.
    EXPECT_FALSE(fs::exists(Path("w2.mdb")));
    IJetEnginePtr other;
    // A class name that exists but belongs to another interface is refused just as an unknown one.
    EXPECT_EQ(other.CreateInstance("ADODB.Connection"), REGDB_E_CLASSNOTREG);
}

} // namespace

// A result of many rows, texts of every UTF-8 form (and bytes that are none), names asked for in
// any case and by names made anew for each call: each row reads back as it was written.
TEST_F(AdoTest, ManyRowsAndTextsOfEveryForm) {
    const std::string path = Path("rows.mdb");
    // One transaction around all the inserts, which spares a commit for each of the thousand rows.
    std::string sql = "BEGIN; CREATE TABLE T (N INTEGER, S TEXT, B BLOB);";
    const int rows = 1000; // several blocks of rows
    for (int i = 0; i < rows; ++i)
        sql +=
            "INSERT INTO T VALUES (" + std::to_string(i) + ", 'row " + std::to_string(i) + " 数学', NULL);";
    // ASCII, two-, three- and four-byte forms; then a cut sequence, an overlong form, a surrogate.
    sql += "INSERT INTO T VALUES (-1, 'a' || char(233) || char(8364) || char(128512), x'61ff');"
           "INSERT INTO T VALUES (-2, CAST(x'41e282' AS TEXT), NULL);"
           "INSERT INTO T VALUES (-3, CAST(x'c0af' AS TEXT), NULL);"
           "INSERT INTO T VALUES (-4, CAST(x'eda080' AS TEXT), NULL); COMMIT;";
    std::string error;
    ASSERT_TRUE(dbtest::WriteDatabase(path, kKey, sql, &error)) << error;
    _ConnectionPtr c;
    c.CreateInstance("ADODB.Connection");
    c->Open(Connect(path).c_str(), "", "", adConnectUnspecified);
    // Ordered by rowid to get the order of insertion; ordering by N would put -4 to -1 ahead of
    // the numbered rows.
    _RecordsetPtr rs = c->Execute("SELECT N, S, B FROM T ORDER BY rowid", nullptr, adCmdUnspecified);
    ASSERT_EQ(rs->GetRecordCount(), rows + 4);
    // The step is in the loop header, so the cursor ends on row -1, where the check of the text
    // forms takes over.
    for (int i = 0; i < rows; ++i, rs->MoveNext()) {
        // Both the case and the string object change from row to row, so a column lookup that
        // remembers names has to match them by content, not by address.
        const CString column = i % 2 ? "n" : "N"; // a name made anew each row
        ASSERT_EQ((LONG)rs->GetCollect(column), i);
        ASSERT_EQ(Narrow(_bstr_t(rs->GetCollect("S")).Wide()),
                  Narrow(u"row " + AdoWide(std::to_string(i).c_str()) + u" 数学"));
        ASSERT_EQ(rs->GetCollect("b").vt, VT_NULL);
    }
    // The first text is spelled out, and its last character takes two UTF-16 units. The malformed
    // ones are expected to read as AdoWide decodes the same bytes, so these checks tie the
    // recordset to that function rather than to fixed replacement characters. The lengths count
    // bytes.
    const std::u16string forms[] = {
        u"a\u00e9\u20ac\U0001F600",
        AdoWide("A\xe2\x82", 3),
        AdoWide("\xc0\xaf", 2),
        AdoWide("\xed\xa0\x80", 3),
    };
    for (const std::u16string& want : forms) {
        EXPECT_EQ(_bstr_t(rs->GetCollect("S")).Wide(), want);
        rs->MoveNext();
    }
    EXPECT_EQ(rs->GetadoEOF(), VARIANT_TRUE);
    // Going back reads the same values again; a field object reads the row it stands on.
    rs->MovePrevious();
    // Fetched once and kept across the moves: it reads -4 on the last row, then 0 after MoveFirst,
    // so it follows the cursor instead of keeping a copy of the value.
    FieldPtr number = rs->GetFields()->GetItem("N");
    EXPECT_EQ((LONG)number->GetValue(), -4);
    rs->MoveFirst();
    EXPECT_EQ((LONG)number->GetValue(), 0);
    rs->MoveLast();
    EXPECT_EQ((LONG)rs->GetCollect("N"), -4);
}
