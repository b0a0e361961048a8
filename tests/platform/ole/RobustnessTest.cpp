// Servers that cannot start, crash, hang or send garbage: the call fails with its reason, the
// server is gone (and reaped: see the fixture) and the item keeps its last good data.
#include <QElapsedTimer>
#include <QFile>

#include "tests/platform/ole/OleTestUtil.h"

namespace {

using Robustness = OleTest;

// The mode goes into QM_TEST_SERVER_MODE for the next server started; the status must match
// exactly, while the words need only occur somewhere in the error text.
struct Failure {
    const char* mode;
    SCODE status;
    const char* says;
};

// Made in a well-behaved server, then opened in one that fails.
TEST_F(Robustness, ServerFailingAsTheObjectOpensLeavesTheItemAsItWas) {
    // The 1000 ms is the limit that Impatient() sets, so the two must change together. Lengths are
    // read as unsigned: 4294967280 is 2^32 - 16, and 67108865 is one byte more than 64 MiB.
    const Failure failures[] = {
        {"crash-on-show", RPC_E_DISCONNECTED, "ended unexpectedly (signal 6)"},
        {"cut-short-on-show", RPC_E_SERVERFAULT, "a message cut short"},
        {"hang-on-show", RPC_E_TIMEOUT, "did not answer within 1000 ms"},
        {"garbage-length-on-show", RPC_E_SERVERFAULT, "a message of 4294967280 bytes"},
        {"huge-length-on-show", RPC_E_SERVERFAULT, "a message of 67108865 bytes"},
        {"unknown-kind-on-show", RPC_E_SERVERFAULT, "unknown kind 0x7777"},
        {"bad-state-on-show", RPC_E_SERVERFAULT, "lengths do not fit"},
        {"bad-picture-on-show", RPC_E_SERVERFAULT, "a damaged presentation"},
        {"bad-extent-on-show", RPC_E_SERVERFAULT, "an extent of -5 x 10"},
        {"error-on-load", E_FAIL, "the server reported: the object's data could not be read"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.mode);
        CTestContainer doc;
        CTestItem item(&doc);
        item.Impatient();
        // The pass before left its mode in the environment; without this the next object would be
        // made under that mode.
        unsetenv("QM_TEST_SERVER_MODE");
        ASSERT_TRUE(item.CreateNewItem(CLSID_TestBox));
        // Ends the good server, so that DoVerb below must start another, which then runs in the
        // failing mode.
        item.Close();
        const std::string native = item.Native();
        const std::vector<BYTE> picture = item.GetPresentationData();

        SetMode(f.mode);
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(item.DoVerb(OLEIVERB_SHOW));
        // The limits of Impatient() add up to 1500 + 1000 + 1000 = 3500 ms, which leaves half a
        // second to spare; raise them and this bound must rise too.
        EXPECT_LT(t.elapsed(), 4000);
        EXPECT_EQ(item.GetLastStatus(), f.status);
        EXPECT_NE(std::string(item.GetLastErrorText()).find(f.says), std::string::npos)
            << item.GetLastErrorText().GetString();
        EXPECT_FALSE(item.IsRunning());
        EXPECT_EQ(item.GetItemState(), (UINT)COleClientItem::loadedState);
        EXPECT_EQ(item.Native(), native);
        EXPECT_EQ(item.GetPresentationData(), picture);
        // Equal bytes alone would not show that the item can still be drawn from them.
        EXPECT_EQ(DrawnColour(item), kBoxNew);
        CSize extent;
        EXPECT_TRUE(item.GetCachedExtent(&extent));
        EXPECT_EQ(extent, CSize(4000, 3000));
        // The container is new in each pass, so zero covers the making of the object as well as
        // the failed opening.
        EXPECT_EQ(doc.changes, 0);
    }
}

// A server that fails while it saves: the item has what it last reported.
TEST_F(Robustness, ServerFailingAsItSavesKeepsTheLastReportedEdit) {
    // Modes joined by a comma act together: the server reports an edit when shown, then fails when
    // asked to save it.
    const Failure failures[] = {
        {"edit-on-show,crash-on-save", RPC_E_DISCONNECTED, "ended unexpectedly (signal 6)"},
        {"edit-on-show,hang-on-save", RPC_E_TIMEOUT, "did not answer within 1000 ms"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.mode);
        CTestItem item;
        item.Impatient();
        SetMode(f.mode);
        ASSERT_TRUE(item.CreateNewItem(CLSID_TestBox));
        ASSERT_TRUE(item.DoVerb(OLEIVERB_SHOW));
        EXPECT_EQ(DrawnColour(item), kBoxEdited);
        // Drops what was told while the object was made and shown, so that the checks below see
        // only what Close causes.
        item.told.clear();
        // The failure is read from the last status afterwards. The edit has left the object dirty,
        // so this option does ask for a save.
        item.Close(OLECLOSE_SAVEIFDIRTY);
        EXPECT_FALSE(item.IsRunning());
        EXPECT_EQ(item.GetLastStatus(), f.status);
        EXPECT_NE(std::string(item.GetLastErrorText()).find(f.says), std::string::npos)
            << item.GetLastErrorText().GetString();
        EXPECT_TRUE(item.WasTold(OLE_CLOSED));
        EXPECT_FALSE(item.WasTold(OLE_SAVED));
        // These bytes came with the edit's own report, before the save was tried, so the failed
        // save costs nothing already reported.
        EXPECT_NE(item.Native().find("box 6000 2000 edited"), std::string::npos);
        EXPECT_EQ(DrawnColour(item), kBoxEdited);
    }
}

// Nothing to start, or a start that goes wrong: no object, a reason, no process left.
TEST_F(Robustness, ServersThatDoNotStartLeaveTheItemEmpty) {
    const struct {
        const char* server; // null: the test server
        const char* mode;
        SCODE status;
        const char* says;
    } cases[] = {
        {"/nonexistent/server", "", CO_E_SERVER_EXEC_FAILURE, "is not an executable program"},
        {"relative/server", "", CO_E_SERVER_EXEC_FAILURE, "is not absolute"},
        {"plain-text", "", CO_E_SERVER_EXEC_FAILURE, "is not an executable program"},
        {"text-with-x-bit", "", CO_E_SERVER_EXEC_FAILURE, "could not be started: Exec format error"},
        {nullptr, "exit-at-start", CO_E_SERVER_EXEC_FAILURE, "ended at its start (exit code 3)"},
        {nullptr, "silent-at-start", CO_E_SERVER_EXEC_FAILURE, "did not answer within 1500 ms of its start"},
        {nullptr, "wrong-class", RPC_E_SERVERFAULT, "serves another class"},
    };
    // Only the second file gets the execute bit, so it passes the check that stops the first and
    // fails in the exec itself. Each QFile closes at the end of its pass; a program file still
    // open for writing could fail with another error, "Text file busy".
    for (const char* name : {"plain-text", "text-with-x-bit"}) {
        QFile f(QString::fromStdString(Path(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a program\n");
        f.setPermissions(name[0] == 'p' ? QFile::ReadOwner | QFile::WriteOwner
                                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server ? c.server : c.mode);
        // True for the two files written above, whose bare names become absolute paths in the
        // test's folder. "relative/server" must be registered as it stands, or its row would not
        // reach the check for absolute paths.
        const bool mine = c.server && c.server[0] != '/' && std::string(c.server) != "relative/server";
        RegisterBox(!c.server ? QM_TEST_OLE_SERVER : mine ? Path(c.server).c_str() : c.server);
        SetMode(c.mode);
        CTestItem item;
        item.Impatient();
        EXPECT_FALSE(item.CreateNewItem(CLSID_TestBox));
        EXPECT_EQ(item.GetLastStatus(), c.status);
        EXPECT_NE(std::string(item.GetLastErrorText()).find(c.says), std::string::npos)
            << item.GetLastErrorText().GetString();
        EXPECT_TRUE(item.IsBlank());
        EXPECT_FALSE(item.IsRunning());
        EXPECT_TRUE(item.told.empty());
    }

    CTestItem unregistered;
    const CLSID other = {7, 7, 7, {7, 7, 7, 7, 7, 7, 7, 7}};
    EXPECT_FALSE(unregistered.CreateNewItem(other));
    EXPECT_EQ(unregistered.GetLastStatus(), REGDB_E_CLASSNOTREG);
    EXPECT_NE(std::string(unregistered.GetLastErrorText()).find("is not registered"), std::string::npos);
    // The failed creation left the item blank, so there is nothing to open, and the new status
    // replaces the one about the class.
    EXPECT_FALSE(unregistered.DoVerb(OLEIVERB_SHOW));
    EXPECT_EQ(unregistered.GetLastStatus(), OLE_E_BLANK);
}

// Opening it again after a failure starts a new, working server.
TEST_F(Robustness, AnItemRecoversWithTheNextServer) {
    CTestItem item;
    item.Impatient();
    ASSERT_TRUE(item.CreateNewItem(CLSID_TestBox));
    item.Close();
    SetMode("crash-on-show");
    EXPECT_FALSE(item.DoVerb(OLEIVERB_SHOW));
    SetMode("edit-on-show");
    ASSERT_TRUE(item.DoVerb(OLEIVERB_SHOW)) << item.GetLastErrorText().GetString();
    EXPECT_EQ(DrawnColour(item), kBoxEdited);
    // A width of zero is refused as a bad argument, not as a server failure, so the running server
    // is kept.
    EXPECT_FALSE(item.SetExtent(CSize(0, 10)));
    EXPECT_EQ(item.GetLastStatus(), E_INVALIDARG);
    EXPECT_TRUE(item.IsRunning());
}

} // namespace
