/*
 * Exercises the registry of OLE classes, which keeps its entries in a JSON file, and the
 * conversion of class IDs to and from text. Info builds an entry, Register writes it to the file,
 * and the Lookup functions and List read it back by class ID, ProgID, extension or as a whole. The
 * fixture's folder m_dir holds the file, so tests can also damage it directly and watch how the
 * next read or write reacts. The path test leaves that folder's file aside and looks only at how
 * the location is derived from the environment. The class ID test needs no fixture, since it
 * touches no file.
 */
#include <QFile>

#include "tests/platform/ole/OleTestUtil.h"

namespace {

using ClassRegistry = OleTest;

// Uses EXPECT, not ASSERT, because a fatal assertion returns void and cannot stand in a function
// that returns a value.
COleClassInfo Info(const char* clsid, const char* progid, const char* server, const char* ext,
                   BOOL insertable = TRUE) {
    COleClassInfo c;
    EXPECT_EQ(CLSIDFromString(clsid, &c.clsid), S_OK);
    c.strProgID = progid;
    c.strUserType = Ansi("Orvane　図形エディタ").c_str();
    c.strShortName = progid;
    c.strServerPath = server;
    c.strExtension = ext;
    c.dwMiscStatus = 32;
    c.bInsertable = insertable;
    c.verbs = {"&Edit,0,2", "&Open,0,2"};
    return c;
}

const char* kFigure = "{88A50C3E-FCBB-4F5D-8784-27AC55F201ED}";
const char* kFormula = "{CE934F03-09DA-11D7-BAFB-00104B1B11E3}";

TEST_F(ClassRegistry, RegistersLooksUpAndLists) {
    ASSERT_TRUE(COleClassRegistry::Register(Info(kFigure, "Gorvan.Document", "/opt/suite/gorvan", ".qmz")));
    ASSERT_TRUE(COleClassRegistry::Register(Info(kFormula, "Nessik.Document", "/opt/suite/nessik", ".qmi")));
    // Registered with insertable FALSE, so that the two forms of List below give different counts.
    ASSERT_TRUE(COleClassRegistry::Register(
        Info("{00000000-0000-0000-0000-0000000000AB}", "Hidden.Thing", "/x", "", FALSE)));
    EXPECT_TRUE(QFile::exists(m_dir + "/classes.json"));

    COleClassInfo got;
    CLSID figure;
    CLSIDFromString(kFigure, &figure);
    ASSERT_TRUE(COleClassRegistry::Lookup(figure, &got));
    EXPECT_EQ(got.strProgID, "Gorvan.Document");
    EXPECT_EQ(got.strServerPath, "/opt/suite/gorvan");
    EXPECT_EQ(got.strUserType, Ansi("Orvane　図形エディタ").c_str());
    EXPECT_EQ(got.dwMiscStatus, 32u);
    ASSERT_EQ(got.verbs.size(), 2u);
    EXPECT_EQ(got.verbs[1], "&Open,0,2");
    // ProgID and extension are asked for in another case than they were registered in; both
    // lookups must ignore case.
    ASSERT_TRUE(COleClassRegistry::LookupProgID("nessik.document", &got));
    EXPECT_EQ(StringFromCLSID(got.clsid), kFormula);
    ASSERT_TRUE(COleClassRegistry::LookupExtension(".QMI", &got));
    EXPECT_EQ(got.strProgID, "Nessik.Document");
    CLSID viaProgID;
    EXPECT_EQ(CLSIDFromProgID("Gorvan.Document", &viaProgID), S_OK);
    EXPECT_TRUE(viaProgID == figure);
    EXPECT_EQ(CLSIDFromProgID("Nobody.Document", &viaProgID), REGDB_E_CLASSNOTREG);
    CString err;
    EXPECT_FALSE(COleClassRegistry::LookupExtension(".txt", &got, &err));
    EXPECT_NE(std::string(err).find("no class is registered"), std::string::npos);

    std::vector<COleClassInfo> list;
    ASSERT_TRUE(COleClassRegistry::List(list));
    ASSERT_EQ(list.size(), 3u); // the test box, the two editors; not the hidden one
    EXPECT_EQ(list[1].strProgID, "Gorvan.Document");
    // FALSE also brings in classes that are not insertable, 3 + 1 = 4. The vector still holds the
    // three from before, so List must replace its contents; appending would give 7.
    ASSERT_TRUE(COleClassRegistry::List(list, FALSE));
    EXPECT_EQ(list.size(), 4u);
}

// Every start writes the entries again: one entry per class, the newest place of its program.
TEST_F(ClassRegistry, WritingAgainReplacesTheEntry) {
    ASSERT_TRUE(COleClassRegistry::Register(Info(kFigure, "Gorvan.Document", "/old/gorvan", ".qmz")));
    ASSERT_TRUE(COleClassRegistry::Register(Info(kFigure, "Gorvan.Document", "/new/gorvan", ".qmz")));
    std::vector<COleClassInfo> list;
    ASSERT_TRUE(COleClassRegistry::List(list));
    // The test box and one Gorvan entry; had the second Register appended, there would be 3.
    EXPECT_EQ(list.size(), 2u);
    COleClassInfo got;
    ASSERT_TRUE(COleClassRegistry::LookupProgID("Gorvan.Document", &got));
    EXPECT_EQ(got.strServerPath, "/new/gorvan");

    // An extension taken over by another class leaves the first.
    ASSERT_TRUE(COleClassRegistry::Register(Info(kFormula, "Nessik.Document", "/n", ".qmz")));
    ASSERT_TRUE(COleClassRegistry::LookupExtension(".qmz", &got));
    EXPECT_EQ(got.strProgID, "Nessik.Document");

    // An entry with nothing filled in must be refused, and with a message.
    COleClassInfo nameless;
    CString err;
    EXPECT_FALSE(COleClassRegistry::Register(nameless, &err));
    EXPECT_FALSE(err.IsEmpty());
}

// A damaged file is reported, never read as empty, and kept aside when a new one is written.
TEST_F(ClassRegistry, DamagedFileIsReportedAndKeptAside) {
    const QString path = m_dir + "/classes.json";
    {
        // The inner scope closes the file, which flushes the text to disk before the registry
        // reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{\"classes\": [ {\"clsid\": ");
    }
    COleClassInfo got;
    CString err;
    EXPECT_FALSE(COleClassRegistry::LookupProgID("Test.Box", &got, &err));
    EXPECT_NE(std::string(err).find("is damaged"), std::string::npos) << err.GetString();
    std::vector<COleClassInfo> list;
    EXPECT_FALSE(COleClassRegistry::List(list));

    // Register succeeds over the damaged file: the old bytes move to ".damaged" unchanged and the
    // new entry is readable at once.
    ASSERT_TRUE(COleClassRegistry::Register(Info(kFigure, "Gorvan.Document", "/g", ".qmz")));
    ASSERT_TRUE(COleClassRegistry::LookupProgID("Gorvan.Document", &got));
    QFile kept(path + ".damaged");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{\"classes\": [ {\"clsid\": "));

    // Entries that make no sense are left out; the others stay usable.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(
            "{\"classes\": [{\"clsid\": \"nonsense\", \"progid\": \"A.B\"}, 7,"
            " {\"clsid\": \"{88A50C3E-FCBB-4F5D-8784-27AC55F201ED}\", \"progid\": \"Gorvan.Document\"}]}");
    }
    // FALSE matters here: the good entry says nothing about being insertable, so the count depends
    // only on the bad class ID and the bare 7 being dropped.
    ASSERT_TRUE(COleClassRegistry::List(list, FALSE));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].strProgID, "Gorvan.Document");
}

TEST_F(ClassRegistry, FileLivesInTheUsersConfigurationFolder) {
    // Cleared first so that the path comes from XDG_CONFIG_HOME and, once that is unset too, from
    // .config under HOME.
    unsetenv("QM_OLE_CLASSES");
    const std::string xdg = Path("config");
    setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    EXPECT_EQ(std::string(COleClassRegistry::GetFilePath()), xdg + "/Orvane Pellomark/ole-classes.json");
    unsetenv("XDG_CONFIG_HOME");
    // Copied into a string because the pointer from getenv may not survive the setenv that
    // follows. The checks are EXPECT, so a failure still reaches the line that puts HOME back.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", Path("home").c_str(), 1);
    EXPECT_EQ(std::string(COleClassRegistry::GetFilePath()),
              Path("home") + "/.config/Orvane Pellomark/ole-classes.json");
    setenv("HOME", home.c_str(), 1);
}

// Lower case is accepted on input, while the text written back is in upper case with braces.
TEST(ClassId, TextFormsRoundTripAndBadOnesAreRefused) {
    CLSID id;
    ASSERT_EQ(CLSIDFromString("{88a50c3e-fcbb-4f5d-8784-27ac55f201ed}", &id), S_OK);
    EXPECT_EQ(id.Data1, 0x88A50C3Eu);
    EXPECT_EQ(id.Data2, 0xFCBB);
    EXPECT_EQ(id.Data4[7], 0xED);
    EXPECT_EQ(std::string(StringFromCLSID(id)), "{88A50C3E-FCBB-4F5D-8784-27AC55F201ED}");
    // In order: empty, no braces, one digit short, a letter that is not hexadecimal, a wrong
    // separator, and text after the closing brace.
    for (const char* bad :
         {"", "88A50C3E-FCBB-4F5D-8784-27AC55F201ED", "{88A50C3E-FCBB-4F5D-8784-27AC55F201E}",
          "{88A50C3E-FCBB-4F5D-8784-27AC55F201EG}", "{88A50C3E+FCBB-4F5D-8784-27AC55F201ED}",
          "{88A50C3E-FCBB-4F5D-8784-27AC55F201ED}x"}) {
        EXPECT_EQ(CLSIDFromString(bad, &id), E_INVALIDARG) << bad;
    }
    EXPECT_EQ(CLSIDFromString(nullptr, &id), E_INVALIDARG);
}

} // namespace
