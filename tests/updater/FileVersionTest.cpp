// Version texts of installed files: how they parse, and how a file's version compares with an
// entry's minimum and new version.
#include "tests/updater/UpdaterTestUtil.h"
#include "updater/FileVersion.h"

using namespace updatertest;

// Checks how version texts become numbers and how an installed file is ranked by them. The first
// test feeds texts straight to ParseVersion; the other two go through files, made by StandIn or
// written on the spot, and ask a CFileVersion for its strings and its rank. A text or file without
// a usable version must end in a PatchError.
TEST(FileVersion, ParsesTheMajorAndFirstMinorNumberAsHundredths) {
    // The number is major * 100 + minor, so "2.10" gives 210 and "2.1" gives 201. A negative value
    // marks a text that must be refused.
    const struct {
        const char* text;
        int hundredths;
    } cases[] = {
        {"2.10.0000", 210}, {"2, 10, 0, 0", 210},
        {"1.30.0.0", 130},  {"1.30.0000", 130},
        {"2.1", 201},       {"1.3", 103}, // kept as it always was: a one-digit minor counts in hundredths
        {" 2. 10", 210},    {"2.00.0000", 200},
        {"3", -1},          {"", -1},
        {"abc", -1},        {"99999999999999.99999999999", 100000000 + 1000000}, // clamped, never overflowing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.hundredths < 0) {
            EXPECT_THROW(CFileVersion::ParseVersion(c.text), PatchError);
            // EXPECT_THROW checks just the type, so a second call catches the error to compare its
            // code.
            try {
                CFileVersion::ParseVersion(c.text);
            } catch (PatchError e) {
                EXPECT_EQ(e, PatchErrorNoVersion);
            }
        } else {
            EXPECT_EQ(CFileVersion::ParseVersion(c.text), c.hundredths);
        }
    }
}

TEST(FileVersion, ComparesAnInstalledFileWithTheEntrysVersions) {
    // 0 means from the minimum up to below the new version, 1 below the minimum, 2 at or above the
    // new version: 199 against 200 and 210 gives 1.
    const struct {
        const char* version;
        int minimum, newVersion, expected;
    } cases[] = {
        {"1.20.0000", 120, 130, 0},  {"1.10.0000", 120, 130, 1},   {"1.30.0000", 120, 130, 2},
        {"2, 0, 0, 0", 200, 210, 0}, {"2, 10, 0, 0", 200, 210, 2}, {"1.99", 200, 210, 1},
        {"3.00.0000", 200, 210, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CFileVersion version(StandIn(c.version).c_str());
        EXPECT_EQ(version.Compare(c.minimum, c.newVersion), c.expected);
        EXPECT_EQ(version.GetString("FileVersion"), CString(c.version));
        EXPECT_EQ(version.GetString("ProductName"), CString());
    }
}

TEST(FileVersion, AFileWithoutAReadableVersionHasNone) {
    const std::string folder = FreshFolder();
    WriteBytes(folder + "text", "not a program\n");
    const std::string noSeparator = folder + "plain";
    std::filesystem::copy_file(StandIn("2.10.0000"), noSeparator);
    // "210" has no separator, so it fails although the digits alone would fit the range.
    SetFileVersion(noSeparator, "210");
    for (const std::string& path : {folder + "missing", folder + "text", folder, noSeparator}) {
        SCOPED_TRACE(path);
        CFileVersion version(path.c_str());
        EXPECT_THROW(version.Compare(200, 210), PatchError);
    }
    // The built programs carry their own version texts.
    for (const char* built : {"sabrel", "nessik", "ulmarc", "libulmarc.so"}) {
        SCOPED_TRACE(built);
        CFileVersion version((std::string(QM_BIN_DIR) + "/" + built).c_str());
        EXPECT_FALSE(version.GetString("FileVersion").IsEmpty());
    }
}
