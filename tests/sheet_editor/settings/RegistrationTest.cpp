/*
 * Checks what start-up leaves on disk when it registers the object servers and the sheet editor's
 * file types. The fixture points HOME, the XDG folders and the class registry at a temporary
 * folder, and the register functions find their files there through the environment. The tests
 * call them, often again with changed paths, then read back the class entries or the text of the
 * desktop entry, MIME package and mimeapps.list. Registering again with nothing changed must leave
 * the files alone, while a changed path must replace them.
 */
#include "sheet_editor/shell/TolvaRegistration.h"
#include "tests/gui/DialogTestUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/ole/OleClassRegistry.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

// A home of its own: the desktop's data and configuration folders and the class registry.
class RegistrationTest : public AfxTest {
protected:
    // The paths are built from m_tmp, so the base part runs first. The data and configuration
    // folders are only named here, not created.
    void SetUp() override {
        AfxTest::SetUp();
        data = m_tmp + "/data";
        config = m_tmp + "/config";
        // Copied into a string before the setenv below, because a pointer from getenv may stop
        // being valid once the environment changes.
        if (const char* home = std::getenv("HOME")) savedHome = home;
        // HOME has to move as well: with no usable XDG_DATA_HOME the data goes to .local/share
        // under it, which the last test relies on.
        setenv("HOME", (m_tmp + "/home").c_str(), 1);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("QM_OLE_CLASSES", (m_tmp + "/ole-classes.json").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("QM_OLE_CLASSES");
        setenv("HOME", savedHome.c_str(), 1);
        AfxTest::TearDown();
    }
    // A file that cannot be opened gives "<missing>" and an empty one gives an empty string, so
    // comparisons keep the two apart.
    static std::string Read(const std::string& path) {
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        return f.readAll().toStdString();
    }
    // Parent folders are made first because QFile does not make them. On failure ASSERT_TRUE
    // leaves only this helper, not the calling test.
    static void Write(const std::string& path, const char* text) {
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // These three use the folders chosen in SetUp, not the environment, so they keep their meaning
    // after a test changes XDG_DATA_HOME.
    std::string DesktopEntry() const { return data + "/applications/orvane-sabrel.desktop"; }
    std::string MimePackage() const { return data + "/mime/packages/orvane-sabrel.xml"; }
    std::string MimeApps() const { return config + "/mimeapps.list"; }

    std::string data, config, savedHome;
};

// The third call moves the figure server, so its path is expected under "/srv/other place/", while
// the formula server's has the slash that its argument lacked.
TEST_F(RegistrationTest, ServersAreRegisteredBesideTheSheetEditor) {
    RegisterFigureServer("/opt/lumvik/bin/");
    RegisterFormulaServer("/opt/lumvik/bin"); // without the trailing slash as well
    // Every start registers again: still one entry a class.
    RegisterFigureServer("/srv/other place/");

    struct Want {
        const char* clsid;
        const char* progId;
        const char* userType;
        const char* shortName;
        const char* server;
        const char* extension;
    };
    const Want wants[] = {
        {"{88A50C3E-FCBB-4F5D-8784-27AC55F201ED}", "Gorvan.Document", "Orvane　図形エディタ", "Gorvan",
         "/srv/other place/gorvan", ".qmz"},
        {"{CE934F03-09DA-11D7-BAFB-00104B1B11E3}", "Nessik.Document", "Orvane　数式エディタ", "Nessik",
         "/opt/lumvik/bin/nessik", ".qmi"},
    };
    for (const Want& w : wants) {
        CLSID id;
        ASSERT_EQ(CLSIDFromString(w.clsid, &id), S_OK);
        COleClassInfo info;
        CString error;
        ASSERT_TRUE(COleClassRegistry::Lookup(id, &info, &error)) << Utf8(error);
        EXPECT_EQ(std::string(info.strProgID), w.progId);
        EXPECT_EQ(Utf8(info.strUserType), w.userType);
        EXPECT_EQ(std::string(info.strShortName), w.shortName);
        EXPECT_EQ(std::string(info.strServerPath), w.server);
        EXPECT_EQ(std::string(info.strExtension), w.extension);
        EXPECT_EQ(info.dwMiscStatus, 32u);
        EXPECT_TRUE(info.bInsertable);
        ASSERT_EQ(info.verbs.size(), 2u);
        EXPECT_EQ(std::string(info.verbs[0]), "&Edit,0,2");
        EXPECT_EQ(std::string(info.verbs[1]), "&Open,0,2");
        COleClassInfo byExtension;
        EXPECT_TRUE(COleClassRegistry::LookupExtension(w.extension, &byExtension));
        EXPECT_EQ(std::string(byExtension.strProgID), w.progId);
    }
    std::vector<COleClassInfo> all;
    ASSERT_TRUE(COleClassRegistry::List(all));
    EXPECT_EQ(all.size(), 2u);
}

// A start that finds both servers registered as they are replaces nothing; one where a server
// moved, or another entry took its extension, writes the registry again.
TEST_F(RegistrationTest, ServersAlreadyRegisteredAsTheyAreAreNotWrittenAgain) {
    const std::string path = m_tmp + "/ole-classes.json";
    // The inode number shows whether the file was replaced, which equal contents cannot: a rewrite
    // with the same text would go unnoticed. This counts on a write putting a new file in place
    // instead of refilling the old one.
    auto inode = [&] {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? (long long)st.st_ino : -1LL;
    };
    RegisterFigureServer("/opt/lumvik/bin/");
    RegisterFormulaServer("/opt/lumvik/bin/");
    const std::string first = Read(path);
    const long long written = inode();
    // Without this, a registry that was never created would give -1 both times and the comparison
    // below would pass.
    ASSERT_NE(written, -1);
    RegisterFigureServer("/opt/lumvik/bin/");
    RegisterFormulaServer("/opt/lumvik/bin/");
    EXPECT_EQ(inode(), written);
    EXPECT_EQ(Read(path), first);

    RegisterFigureServer("/opt/elsewhere/");
    EXPECT_NE(inode(), written);
    COleClassInfo info;
    CLSID id;
    ASSERT_EQ(CLSIDFromString("{88A50C3E-FCBB-4F5D-8784-27AC55F201ED}", &id), S_OK);
    ASSERT_TRUE(COleClassRegistry::Lookup(id, &info));
    EXPECT_EQ(std::string(info.strServerPath), "/opt/elsewhere/gorvan");

    // Another class holding the formula server's extension: the server takes it back.
    COleClassInfo other;
    ASSERT_EQ(CLSIDFromString("{11111111-2222-3333-4444-555555555555}", &other.clsid), S_OK);
    other.strProgID = "Other.Document";
    other.strExtension = ".qmi";
    ASSERT_TRUE(COleClassRegistry::Register(other));
    // The arguments are the same as in the earlier calls, so comparing the server's path alone
    // would find nothing to do; the owner of the extension has to count too.
    RegisterFormulaServer("/opt/lumvik/bin/");
    ASSERT_TRUE(COleClassRegistry::LookupExtension(".qmi", &info));
    EXPECT_EQ(std::string(info.strProgID), "Nessik.Document");
}

TEST_F(RegistrationTest, ServerRegistrationFailingLeavesStartUpGoing) {
    // The registry's folder is a file: nothing can be written, nothing breaks.
    Write(m_tmp + "/blocked", "x");
    // Nothing can be created below a regular file, not even by root, whom a folder without write
    // permission would not stop.
    setenv("QM_OLE_CLASSES", (m_tmp + "/blocked/ole-classes.json").c_str(), 1);
    RegisterFigureServer("/opt/lumvik/bin/");
    RegisterFormulaServer("/opt/lumvik/bin/");
    CLSID id;
    ASSERT_EQ(CLSIDFromString("{88A50C3E-FCBB-4F5D-8784-27AC55F201ED}", &id), S_OK);
    EXPECT_FALSE(COleClassRegistry::Lookup(id, nullptr));
}

TEST_F(RegistrationTest, PrintFilesOpenWithTheSheetEditor) {
    ASSERT_TRUE(RegisterShellFileTypes("/opt/lumvik/bin/sabrel", TRUE));

    EXPECT_EQ(Read(DesktopEntry()), "[Desktop Entry]\n"
                                    "Type=Application\n"
                                    "Name=Lumvik　数学 - 問題作成エディタ\n"
                                    "Exec=\"/opt/lumvik/bin/sabrel\" %f\n"
                                    "MimeType=application/x-sabrel-document;application/x-sabrel-print+xml;\n"
                                    "Terminal=false\n");
    const std::string mime = Read(MimePackage());
    EXPECT_NE(mime.find("<mime-type type=\"application/x-sabrel-document\">"), std::string::npos) << mime;
    EXPECT_NE(mime.find("<glob pattern=\"*.qmd\"/>"), std::string::npos);
    EXPECT_NE(mime.find("<comment>Lumvik　数学 - 問題作成エディタ</comment>"), std::string::npos);
    EXPECT_NE(mime.find("<mime-type type=\"application/x-sabrel-print+xml\">"), std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.qmp\"/>"), std::string::npos);
    EXPECT_EQ(Read(MimeApps()), "[Default Applications]\n"
                                "application/x-sabrel-document=orvane-sabrel.desktop;\n"
                                "application/x-sabrel-print+xml=orvane-sabrel.desktop;\n");
    // The database was brought up to date where the tool is installed.
    if (!QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
        EXPECT_TRUE(QFile::exists(QString::fromStdString(data + "/mime/mime.cache")));
    }

    // Again at the next start: the same files, no second default, and nothing written or
    // rebuilt when nothing changed; a moved program writes its entry again.
    const QString cache = QString::fromStdString(data + "/mime/mime.cache");
    const QString entry = QString::fromStdString(DesktopEntry());
    // Read before the loop, because opening a missing file for Append creates it, and the cache
    // would then seem to exist even without the tool.
    const bool cached = QFile::exists(cache);
    // A rewrite would carry the present time, and a minute is far more than the file system's time
    // step, so the two cannot be confused.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-60);
    for (const QString& path : {cache, entry}) {
        QFile file(path);
        // Append leaves the contents as they are, and QFile can set a time only on an open file.
        if (file.open(QIODevice::Append)) file.setFileTime(old, QFileDevice::FileModificationTime);
    }
    ASSERT_TRUE(RegisterShellFileTypes("/opt/lumvik/bin/sabrel", TRUE));
    EXPECT_EQ(Read(MimeApps()), "[Default Applications]\n"
                                "application/x-sabrel-document=orvane-sabrel.desktop;\n"
                                "application/x-sabrel-print+xml=orvane-sabrel.desktop;\n");
    EXPECT_EQ(QFileInfo(entry).lastModified(), old);
    if (cached) {
        EXPECT_EQ(QFileInfo(cache).lastModified(), old);
    }
    ASSERT_TRUE(RegisterShellFileTypes("/opt/lumvik/bin2/sabrel", TRUE));
    EXPECT_NE(Read(DesktopEntry()).find("Exec=\"/opt/lumvik/bin2/sabrel\" %f\n"), std::string::npos);
}

// Two rounds of escaping meet in Exec. Inside the quotes a backslash goes before ", `, $ and \,
// then each backslash is doubled because the value is itself an escaped string. So a"b becomes
// a\"b and then a\\"b in the file, and one backslash becomes two, then four. A percent sign is
// doubled instead, as it would otherwise start a field code such as %f.
TEST_F(RegistrationTest, ProgramPathIsQuotedForTheExecKey) {
    struct Case {
        const char* path;
        const char* exec;
    };
    const Case cases[] = {
        {"/opt/my programs/sabrel", "\"/opt/my programs/sabrel\""},
        {"/opt/a\"b/sabrel", "\"/opt/a\\\\\"b/sabrel\""},
        {"/opt/$HOME/`x`/sabrel", "\"/opt/\\\\$HOME/\\\\`x\\\\`/sabrel\""},
        {"/opt/back\\slash/sabrel", "\"/opt/back\\\\\\\\slash/sabrel\""},
        {"/opt/100%/sabrel", "\"/opt/100%%/sabrel\""},
        {"/opt/数学/sabrel", "\"/opt/数学/sabrel\""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(RegisterShellFileTypes(c.path, TRUE)) << c.path;
        const std::string entry = Read(DesktopEntry());
        EXPECT_NE(entry.find(std::string("\nExec=") + c.exec + " %f\n"), std::string::npos) << c.path << "\n"
                                                                                            << entry;
    }
}

// The document type already lists another program first and ours second, and that order must stay.
// The print type has no default yet, so its line is added at the end of the section, before the
// blank line.
TEST_F(RegistrationTest, TypeOwnedByAnotherApplicationIsLeftToIt) {
    Write(MimeApps(), "[Added Associations]\n"
                      "text/plain=editor.desktop;\n"
                      "\n"
                      "[Default Applications]\n"
                      "application/x-sabrel-document=other-sheets.desktop;orvane-sabrel.desktop;\n"
                      "text/html=browser.desktop;\n"
                      "\n"
                      "[Removed Associations]\n"
                      "image/png=viewer.desktop;\n");
    ASSERT_TRUE(RegisterShellFileTypes("/opt/lumvik/bin/sabrel", TRUE));
    EXPECT_EQ(Read(MimeApps()), "[Added Associations]\n"
                                "text/plain=editor.desktop;\n"
                                "\n"
                                "[Default Applications]\n"
                                "application/x-sabrel-document=other-sheets.desktop;orvane-sabrel.desktop;\n"
                                "text/html=browser.desktop;\n"
                                "application/x-sabrel-print+xml=orvane-sabrel.desktop;\n"
                                "\n"
                                "[Removed Associations]\n"
                                "image/png=viewer.desktop;\n");
    // Our own entries are still written.
    EXPECT_NE(Read(DesktopEntry()), "<missing>");
    EXPECT_NE(Read(MimePackage()), "<missing>");
}

// A key with no value counts as having no owner: its line is filled in where it stands, and no
// second line for the type is added.
TEST_F(RegistrationTest, AnEmptyDefaultIsTakenOver) {
    Write(MimeApps(), "[Default Applications]\n"
                      "application/x-sabrel-document=\n");
    ASSERT_TRUE(RegisterShellFileTypes("/opt/lumvik/bin/sabrel", TRUE));
    EXPECT_EQ(Read(MimeApps()), "[Default Applications]\n"
                                "application/x-sabrel-document=orvane-sabrel.desktop;\n"
                                "application/x-sabrel-print+xml=orvane-sabrel.desktop;\n");
}

// An empty path, relative ones, ones with control characters and one that is not valid UTF-8 are
// refused before the entry or the defaults are written. A newline, for one, would split the Exec
// line.
TEST_F(RegistrationTest, BadProgramPathsAndUnwritableFoldersFailWithoutWriting) {
    for (const char* path : {"", "sabrel", "relative/sabrel", "/opt/new\nline/sabrel", "/opt/tab\there",
                             "/opt/\xff\xfe/sabrel"}) {
        EXPECT_FALSE(RegisterShellFileTypes(path, TRUE)) << path;
        EXPECT_EQ(Read(DesktopEntry()), "<missing>") << path;
        EXPECT_EQ(Read(MimeApps()), "<missing>") << path;
    }
    // A data folder that is a file: FALSE, and the user's defaults are not touched.
    Write(m_tmp + "/datafile", "x");
    setenv("XDG_DATA_HOME", (m_tmp + "/datafile").c_str(), 1);
    // The desktop entry cannot be written, and a default naming it would point at nothing, so the
    // failure has to come before mimeapps.list is changed.
    EXPECT_FALSE(RegisterShellFileTypes("/opt/lumvik/bin/sabrel", TRUE));
    EXPECT_EQ(Read(MimeApps()), "<missing>");
    // A relative XDG_DATA_HOME counts as unset: the folder under the home is used.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_TRUE(RegisterShellFileTypes("/opt/lumvik/bin/sabrel", TRUE));
    EXPECT_NE(Read(m_tmp + "/home/.local/share/applications/orvane-sabrel.desktop"), "<missing>");
}

} // namespace
