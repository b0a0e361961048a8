/*
 * Checks how CPathManager turns registry values, an environment variable, a mount table and the
 * files on disk into folders, database paths, version strings and temporary files. The tests that
 * resolve paths call Install first, change one of those sources, run InitPaths and then read the
 * getters. The manager is one shared instance that keeps what it found, so tests that resolve
 * paths under several set-ups call ReleaseInstance between them. Messages go to the scripted ui
 * object, which records them for the tests to read back.
 */
#include "tests/question_search/SearchTestUtil.h"
#include "tests/storage/support/ObjectFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <regex>

using namespace searchtest;

namespace {

class PathManagerTest : public SearchTest {
protected:
    // Asks for the instance on every call instead of keeping a pointer, so a test can go on using
    // Paths() after ReleaseInstance.
    CPathManager* Paths() { return CPathManager::GetInstance(); }

    // The probe library in the install folder under the search library's file name.
    std::string PlaceLibrary() {
        const std::string file = Tmp("inst/libulmarc.so");
        // Overwriting lets a new call replace a copy whose version section SetVersion has changed.
        std::filesystem::copy_file(QM_VERSION_PROBE, file, std::filesystem::copy_options::overwrite_existing);
        return file;
    }
    static void SetVersion(const std::string& file, const std::string& block) {
        objectfiles::SetVersionSection(objectfiles::BuildTools(), file, block);
    }
};

TEST_F(PathManagerTest, EveryValuePresentResolvesEveryPath) {
    Install();
    // Two roots joined by ":", of which GetCdRoot must give the first, with a "/" added.
    setenv("QM_CD_ROOTS", (Tmp("cd") + ":" + Tmp("cd2")).c_str(), 1);
    ASSERT_TRUE(Paths()->InitPaths());
    const std::string self = Real("/proc/self/exe");
    // The + 1 keeps the final slash: "/a/b/test" gives "/a/b/", the form both the module and the
    // program folder are expected in.
    const std::string module = self.substr(0, self.rfind('/') + 1);
    struct Case {
        const char* what;
        CString value;
        std::string want;
    } cases[] = {
        {"module folder", Paths()->GetModuleFolder(), module},
        {"program folder", Paths()->GetProgramFolder(), module},
        {"install folder", Paths()->GetInstPath(), Tmp("inst")},
        {"editor folder", Paths()->GetEditorFolder(), Tmp("editor")},
        {"database folder", Paths()->GetMdbPath(), Tmp("mdb")},
        {"key database", Paths()->GetKeyDbPath(), Tmp("mdb") + "/UlmarcKEY.mdb"},
        {"data database", Paths()->GetDataDbPath(), Tmp("mdb") + "/UlmarcDAT.mdb"},
        {"data folder", Paths()->GetDataFolder(), Tmp("mdb") + "/"},
        {"image folder", Paths()->GetImageFolder(), Tmp("mdb") + "/IMAGE/"},
        {"CD root", Paths()->GetCdRoot(), Tmp("cd") + "/"},
        {"no library: no version", Paths()->GetFileVersion(), ""},
        {"no library: no notice", Paths()->GetLegalNotice(), ""},
        {"CD data database", Paths()->GetCdDataDbPath(), ""},
    };
    // One loop compares all the paths, and c.what names the row that failed. The rows for the
    // version and the notice expect empty strings because no library was placed, which InitPaths
    // must accept.
    for (const Case& c : cases) EXPECT_EQ(std::string(c.value), c.want) << c.what;
    // The run's temporary folder is its own, under the system's, for this user alone.
    const std::string temp = Paths()->GetTempFolder().GetString();
    EXPECT_TRUE(std::regex_match(temp, std::regex(Tmp("temp") + "/ulmarc-[A-Za-z0-9]{6}/"))) << temp;
    struct stat st;
    ASSERT_EQ(::stat(temp.c_str(), &st), 0);
    // The mask drops the file type bits that stat puts in st_mode and leaves the permissions: 0700
    // gives the owner full access and the others none.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(Paths()->GetProductName(), "Ulmarc");
    EXPECT_EQ(ui.m_nUnexpected, 0);
}

TEST_F(PathManagerTest, EachMissingValueGivesItsCodeAndText) {
    struct Case {
        const char* what;
        // Runs after Install, so each case breaks one thing in an otherwise complete set-up and
        // the code can be put down to that thing.
        std::function<void()> spoil;
        int code;
        const char* text;
    } cases[] = {
        {"InstPath", [this] { SetValue(HKEY_LOCAL_MACHINE, kProductPath, "InstPath", ""); }, 1,
         "レジストリの値が見つかりません。"},
        {"unreadable version", [this] { SetVersion(PlaceLibrary(), ""); }, 1,
         "レジストリの値が見つかりません。"},
        {"damaged version",
         [this] {
             // The unnamed stream closes at the end of this statement, so the byte is on disk
             // before SetVersion takes the file as its block.
             std::ofstream(Tmp("junk.bin")) << "\x02";
             SetVersion(PlaceLibrary(), Tmp("junk.bin"));
         },
         1, "レジストリの値が見つかりません。"},
        {"EditPath", [this] { SetValue(HKEY_LOCAL_MACHINE, kProductPath, "EditPath", ""); }, 6,
         "エディタがインストールされていません。"},
        {"temporary folder", [this] { ui.m_strTempFolder = (Tmp("none") + "/").c_str(); }, 3,
         "一時フォルダの取得に失敗しました。"},
        {"MdbPath", [this] { SetValue(HKEY_LOCAL_MACHINE, kProductPath, "MdbPath", ""); }, 1,
         "レジストリの値が見つかりません。"},
        // The data database is not looked for.
        {"key database",
         [this] {
             std::filesystem::remove(Tmp("mdb/UlmarcKEY.mdb"));
             std::filesystem::remove(Tmp("mdb/UlmarcDAT.mdb"));
         },
         5, "データファイルが見つかりません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the registry values and databases the previous case took away. Without it the
        // blank InstPath of the first case would still give code 1 where EditPath expects 6.
        Install();
        c.spoil();
        // No case expects -1, so an InitPaths that returns without throwing fails the comparison
        // below.
        int code = -1;
        try {
            Paths()->InitPaths();
        } catch (const PathManagerException& e) {
            code = e.GetCode();
            // Sends the exception's text to the scripted ui, where the box checked below is
            // recorded.
            e.ShowMessage();
        }
        EXPECT_EQ(code, c.code);
        const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Utf8(box->text), c.text);
        EXPECT_EQ(Utf8(box->caption), "Lumvik");
        EXPECT_EQ(box->nType, (UINT)(MB_OK | MB_ICONSTOP));
        // The next case needs a new instance, not one left half set up by the failed InitPaths.
        CPathManager::ReleaseInstance();
        // The temporary folder and the placed library are undone by hand here. A library with a
        // damaged version left in place would give code 1 in the cases that follow.
        ui.m_strTempFolder = (Tmp("temp") + "/").c_str();
        std::filesystem::remove(Tmp("inst/libulmarc.so"));
    }
    // The program's own file name is always there; its code and the unknown ones share a text.
    for (int code : {0, 2, 4, 7})
        EXPECT_EQ(Utf8(PathManagerException::MessageOf(code)), code == 2 ? "一時フォルダ作成に失敗しました。"
                                                               : code == 4
                                                                   ? "一時ファイル作成に失敗しました。"
                                                                   : "実行パス初期化エラーが発生しました。");
}

TEST_F(PathManagerTest, RegistryValuesFollowTheTwoHiveRule) {
    Install();
    // HKEY_LOCAL_MACHINE first; an empty value there gives way to HKEY_CURRENT_USER.
    SetValue(HKEY_LOCAL_MACHINE, kProductPath, "InstPath", "");
    SetValue(HKEY_CURRENT_USER, kProductPath, "InstPath", Tmp("user-inst"));
    // This value must lose, since HKEY_LOCAL_MACHINE holds a MdbPath that is not empty. The
    // GetMdbPath check below would show "/elsewhere" if the order of the hives were reversed.
    SetValue(HKEY_CURRENT_USER, kProductPath, "MdbPath", "/elsewhere");
    // No EditPath of its own: the sheet editor's key says where it is.
    SetValue(HKEY_LOCAL_MACHINE, kProductPath, "EditPath", "");
    SetValue(HKEY_CURRENT_USER, "Software\\Orvane Pellomark\\Sabrel\\Settings", "InstPath", "/opt/sabrel/");
    // The database folder with a final "/" still names the files.
    SetValue(HKEY_LOCAL_MACHINE, kProductPath, "MdbPath", Tmp("mdb") + "/");
    ASSERT_TRUE(Paths()->InitPaths());
    EXPECT_EQ(std::string(Paths()->GetInstPath()), Tmp("user-inst"));
    // The final "/" of the stored "/opt/sabrel/" is dropped for the editor folder, whereas the
    // database folder below keeps its own as stored.
    EXPECT_EQ(std::string(Paths()->GetEditorFolder()), "/opt/sabrel");
    EXPECT_EQ(std::string(Paths()->GetMdbPath()), Tmp("mdb") + "/");
    // The file name is joined with a "/" whatever the folder ends in, hence the double slash.
    // POSIX reads it as one, so the file is still found.
    EXPECT_EQ(std::string(Paths()->GetKeyDbPath()), Tmp("mdb") + "//UlmarcKEY.mdb");
    EXPECT_TRUE(Paths()->DataFileExists());
    // The last argument is the fallback; getting kPassword back shows that the stored value was
    // read instead.
    EXPECT_EQ(std::string(Paths()->ReadProductValue("Database", "Password", "default")), kPassword);

    EXPECT_TRUE(Paths()->ProductKeyExists(HKEY_LOCAL_MACHINE, "Ulmarc"));
    EXPECT_TRUE(Paths()->ProductKeyExists(HKEY_CURRENT_USER, "Sabrel"));
    // The same name was found under HKEY_CURRENT_USER just above, so the answer depends on the
    // hive asked for.
    EXPECT_FALSE(Paths()->ProductKeyExists(HKEY_LOCAL_MACHINE, "Sabrel"));
    // Installed books come from HKEY_LOCAL_MACHINE alone.
    SetValue(HKEY_CURRENT_USER, "Software\\Orvane Pellomark\\InstBk", "B12", "/user/books/12");
    EXPECT_FALSE(Paths()->ReadInstalledBooks("B12"));
    // A failed read leaves the book paths empty, so no path from the other hive slips through.
    EXPECT_EQ(Paths()->GetBookKeyDbPath(), "");
    SetValue(HKEY_LOCAL_MACHINE, "Software\\Orvane Pellomark\\InstBk", "B12", "/books/12");
    EXPECT_TRUE(Paths()->ReadInstalledBooks("B12"));
    EXPECT_EQ(Paths()->GetBookKeyDbPath(), "/books/12/UlmarcKEY.mdb");
    EXPECT_EQ(Paths()->GetBookDataDbPath(), "/books/12/UlmarcDAT.mdb");
    EXPECT_EQ(Paths()->GetBookImageFolder(), "/books/12/IMAGE/");
}

TEST_F(PathManagerTest, TheLibrarysVersionComesFromItsSection) {
    Install();
    PlaceLibrary();
    ASSERT_TRUE(Paths()->InitPaths());
    EXPECT_EQ(Utf8(Paths()->GetFileVersion()), "2, 10, 0, 0");
    EXPECT_EQ(Utf8(Paths()->GetLegalNotice()), "Copyright (C) Orvane Pellomark");
    // The strings were read by the first InitPaths; a new instance makes the second one read the
    // changed section.
    CPathManager::ReleaseInstance();
    // Another block in the section: the user's language decides which table is read.
    SetVersion(Tmp("inst/libulmarc.so"), QM_VERSION_VARIANT);
    ASSERT_TRUE(Paths()->InitPaths());
    EXPECT_EQ(Utf8(Paths()->GetFileVersion()), "2, 11, 0, 3");
    EXPECT_EQ(Utf8(Paths()->GetLegalNotice()), "(C) 問題集");
}

TEST_F(PathManagerTest, TheCdDriveIsTheFirstCdromElseTheFirstRemoteDrive) {
    Install();
    struct Case {
        const char* what;
        std::string roots;
        // Lines in the layout of the Linux mount table: device, mount point, file system type,
        // options. The cases expect iso9660 or udf on /dev/sr0 to count as a CD-ROM, nfs or cifs
        // as a remote drive, and ext4 as neither.
        std::string mounts;
        std::string want;
    } cases[] = {
        {"CD roots first", Tmp("a") + ":" + Tmp("b"), "/dev/sr0 /media/cd iso9660 ro 0 0\n", Tmp("a") + "/"},
        {"a CD-ROM before a remote drive", "", "srv:/x /mnt/x nfs rw 0 0\n/dev/sr0 /media/cd udf ro 0 0\n",
         "/media/cd/"},
        {"a remote drive", "", "/dev/sda1 / ext4 rw 0 0\nsrv:/x /mnt/x cifs rw 0 0\n", "/mnt/x/"},
        {"neither", "", "/dev/sda1 / ext4 rw 0 0\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty roots string means the variable must be absent, which makes the search go on to
        // the mount table. In the second case the nfs line stands first, yet /media/cd/ wins, so
        // the kind of drive comes before the order of lines.
        if (c.roots.empty())
            unsetenv("QM_CD_ROOTS");
        else
            setenv("QM_CD_ROOTS", c.roots.c_str(), 1);
        std::ofstream(Tmp("mounts")) << c.mounts;
        // Holds for the "neither" case too: having no CD drive is not an error, it leaves the root
        // empty and FindCdDrive false.
        EXPECT_TRUE(Paths()->InitPaths());
        EXPECT_EQ(std::string(Paths()->GetCdRoot()), c.want);
        EXPECT_EQ(Paths()->FindCdDrive(), !c.want.empty());
        CPathManager::ReleaseInstance();
    }
}

TEST_F(PathManagerTest, TheDataCdIsFoundByItsMarker) {
    Install();
    const std::string cd = MakeCd("cd", 12);
    // A decoy: the extension is the CD's number and the first line the folder of its data. Asking
    // for 12 must not end up in OTHER.
    std::ofstream(cd + "VOLMARK8.010") << "OTHER\\\n";
    setenv("QM_CD_ROOTS", Tmp("cd").c_str(), 1);
    ASSERT_TRUE(Paths()->InitPaths());
    ASSERT_TRUE(Paths()->LocateDataCd(12, CString(u"データCD 12")));
    EXPECT_EQ(std::string(Paths()->GetCdDataDbPath()), cd + "DATA/UlmarcDAT.mdb");
    EXPECT_EQ(std::string(Paths()->GetCdKeyDbPath()), cd + "DATA/UlmarcKEY.mdb");
    EXPECT_EQ(std::string(Paths()->GetCdImageFolder()), cd + "DATA/IMAGE/");
    EXPECT_EQ(Paths()->GetCdPathNumber(), 12);
    // Any CD: the last marker in name order.
    ASSERT_TRUE(Paths()->LocateDataCd(-1, "any"));
    EXPECT_EQ(Paths()->GetCdPathNumber(), 12);
    // The new marker 011 sorts after 010 but before 012, so the search for any CD must still give
    // 12.
    std::ofstream(cd + "VOLMARK8.011") << "\n";
    ASSERT_TRUE(Paths()->LocateDataCd(-1, "any"));
    EXPECT_EQ(Paths()->GetCdPathNumber(), 12);
    // A first line that is empty: the data lie in the CD's root.
    ASSERT_TRUE(Paths()->LocateDataCd(11, "eleven"));
    EXPECT_EQ(Paths()->GetCdPathNumber(), 11);
    EXPECT_EQ(std::string(Paths()->GetCdDataDbPath()), cd + "UlmarcDAT.mdb");
    // A prefix that climbs out of the CD names nothing on it.
    std::ofstream(cd + "VOLMARK8.009") << "..\\..\\etc\\\n";
    EXPECT_FALSE(Paths()->LocateDataCd(9, "climbing"));
    // None of the lookups, not even the failed one, may open a dialog.
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::Modal), 0);
}

TEST_F(PathManagerTest, DeleteTempFilesRemovesOnlyTheRegisteredFiles) {
    Install();
    ASSERT_TRUE(Paths()->InitPaths());
    const std::string folder = Paths()->GetTempFolder().GetString();
    CString a, b, kept;
    // TRUE registers the file for deletion and FALSE leaves it to the caller, which is why only a
    // and b are gone after DeleteTempFiles.
    Paths()->CreateTempFileName(a, TRUE);
    EXPECT_EQ(Paths()->CreateTempFileName(b, TRUE), b);
    Paths()->CreateTempFileName(kept, FALSE);
    for (const CString* p : {&a, &b, &kept}) {
        EXPECT_TRUE(std::regex_match(std::string(*p), std::regex(folder + "qmp[0-9A-F]{4}\\.tmp"))) << *p;
        // The call makes the file as well as the name; file_size throws if there is none.
        EXPECT_EQ(std::filesystem::file_size(p->GetString()), 0u);
    }
    EXPECT_NE(a, b);
    const std::string other = folder + "tmp.qmp";
    std::ofstream(other) << "a sheet";
    // A registered name without a file must not stop the deletion of the others.
    Paths()->RegisterTempFile((folder + "never-made.tmp").c_str());
    Paths()->DeleteTempFiles();
    EXPECT_FALSE(std::filesystem::exists(a.GetString()));
    EXPECT_FALSE(std::filesystem::exists(b.GetString()));
    EXPECT_TRUE(std::filesystem::exists(kept.GetString()));
    EXPECT_TRUE(std::filesystem::exists(other));
    // At the end of the run the registered files go; the folder stays while others are in it.
    CString last;
    Paths()->CreateTempFileName(last, TRUE);
    CPathManager::ReleaseInstance();
    EXPECT_FALSE(std::filesystem::exists(last.GetString()));
    EXPECT_TRUE(std::filesystem::exists(kept.GetString()));
    std::filesystem::remove(kept.GetString());
    std::filesystem::remove(other);
    // An empty folder goes with the run.
    ASSERT_TRUE(Paths()->InitPaths());
    // Copied into a string of the test's own, because the path is needed after the instance is
    // released.
    const std::string second = Paths()->GetTempFolder().GetString();
    CPathManager::ReleaseInstance();
    EXPECT_FALSE(std::filesystem::exists(second));
}

TEST_F(PathManagerTest, MessagesCarryTheSearchsCaption) {
    // There is no InitPaths in this test: the messages and SetCdRoot work on an instance whose
    // paths were not resolved.
    Paths()->ShowRegistryError("Path", "MdbPath");
    const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Utf8(box->text), "Registry Error.\n\nSection \"Path\" Entry \"MdbPath\" is not exist.");
    EXPECT_EQ(Utf8(box->caption), "Lumvik");
    // Plain MB_OK, unlike the boxes of PathManagerException, which add the stop icon.
    EXPECT_EQ(box->nType, (UINT)MB_OK);
    Paths()->ShowError("text");
    EXPECT_EQ(Utf8(ui.Last(CScriptedUiServices::CRequest::MessageBox)->text), "text");
    Paths()->SetCdRoot("/media/cd/");
    EXPECT_EQ(Paths()->GetCdRoot(), "/media/cd/");
}

} // namespace
