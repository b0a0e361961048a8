/*
 * Checks the drive list, the drive types and the temporary file names offered through Windows
 * calls. The drive test supplies its own mount table and CD roots, which hold for the whole
 * process, so its fixture resets both afterwards. The file name test works in a directory emptied
 * at its start, so that leftovers cannot disturb it.
 */
#include "platform/win/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

std::string TestDir(const char* name) {
    const char* tmp = std::getenv("QM_TEST_TMP");
    const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
    std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
    return dir;
}

std::vector<std::string> Roots() {
    // With no buffer the call gives the size needed, including the zero that ends the list; the
    // filling call gives one less.
    std::vector<char> buffer(GetLogicalDriveStringsA(0, nullptr));
    EXPECT_EQ(GetLogicalDriveStringsA((DWORD)buffer.size(), buffer.data()), buffer.size() - 1);
    std::vector<std::string> roots;
    // The strings lie end to end, each with its zero, and an empty one ends the list. After "/"
    // the step is 1 + 1.
    for (const char* p = buffer.data(); *p; p += roots.back().size() + 1) roots.push_back(p);
    return roots;
}

class DrivesTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetDriveMountTable(nullptr);
        unsetenv("QM_CD_ROOTS");
    }
};

TEST_F(DrivesTest, TheCdRootsComeFirstThenTheMountTable) {
    const std::string dir = TestDir("drives");
    const std::string table = dir + "/mounts";
    // \040 is the table's octal spelling of a blank, which must come back as a real one. The last
    // line lacks its fields and is passed over.
    std::ofstream(table) << "/dev/sda1 / ext4 rw 0 0\n"
                            "/dev/sr0 /media/user/LUMVIK\\040DATA iso9660 ro 0 0\n"
                            "server:/export /mnt/share nfs4 rw 0 0\n"
                            "//host/q /mnt/q cifs rw 0 0\n"
                            "/dev/sr1 /media/dvd udf ro 0 0\n"
                            "me@host: /mnt/ssh fuse.sshfs rw 0 0\n"
                            "tmpfs /tmp tmpfs rw 0 0\n"
                            "broken\n";
    SetDriveMountTable(table.c_str());
    // One root is given without a final slash and one with it; both are listed with exactly one.
    setenv("QM_CD_ROOTS", (dir + "/cd1:" + dir + "/cd2/:").c_str(), 1);
    const std::vector<std::string> want = {
        dir + "/cd1/", dir + "/cd2/", "/",    "/media/user/LUMVIK DATA/", "/mnt/share/", "/mnt/q/",
        "/media/dvd/", "/mnt/ssh/",   "/tmp/"};
    EXPECT_EQ(Roots(), want);
    // Roots are recognised with or without the final slash. "/usr/" is neither a CD root nor in
    // the table, so it has no drive type.
    struct Case {
        std::string root;
        UINT type;
    } cases[] = {{dir + "/cd1", DRIVE_CDROM},  {dir + "/cd2/", DRIVE_CDROM},
                 {"/", DRIVE_FIXED},           {"/media/user/LUMVIK DATA/", DRIVE_CDROM},
                 {"/mnt/share", DRIVE_REMOTE}, {"/mnt/q/", DRIVE_REMOTE},
                 {"/media/dvd/", DRIVE_CDROM}, {"/mnt/ssh/", DRIVE_REMOTE},
                 {"/tmp/", DRIVE_FIXED},       {"/usr/", DRIVE_NO_ROOT_DIR},
                 {"", DRIVE_NO_ROOT_DIR}};
    for (const Case& c : cases) EXPECT_EQ(GetDriveTypeA(c.root.c_str()), c.type) << c.root;
    char small[8];
    EXPECT_GT(GetLogicalDriveStringsA(sizeof small, small), sizeof small);
}

TEST(TempFileName, MakesUniqueEmptyFilesOfThePattern) {
    const std::string dir = TestDir("tempnames");
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        char path[MAX_PATH];
        // The number 0 asks for a free name and creates the file. Of "qmpx" the first three
        // letters are used.
        const UINT n = GetTempFileNameA(dir.c_str(), "qmpx", 0, path);
        ASSERT_NE(n, 0u);
        const std::string name = std::string(path).substr(dir.size() + 1);
        EXPECT_TRUE(std::regex_match(name, std::regex("qmp[0-9A-F]{4}\\.tmp"))) << name;
        struct stat st;
        ASSERT_EQ(::stat(path, &st), 0);
        EXPECT_EQ(st.st_size, 0);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 20u);
    char path[MAX_PATH];
    EXPECT_EQ(GetTempFileNameA(dir.c_str(), "qmp", 0x1A2B, path), 0x1A2Bu);
    EXPECT_EQ(std::string(path), dir + "/qmp1A2B.tmp");
    struct stat st;
    EXPECT_NE(::stat(path, &st), 0); // a given number makes no file
    EXPECT_EQ(GetTempFileNameA((dir + "/missing").c_str(), "qmp", 0, path), 0u);
    // The folder's name alone exceeds MAX_PATH, which is 260.
    EXPECT_EQ(GetTempFileNameA(("/" + std::string(300, 'x')).c_str(), "qmp", 0, path), 0u);
}

} // namespace
