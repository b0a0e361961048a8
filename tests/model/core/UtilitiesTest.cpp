/*
 * Checks small free functions: character tests, the Windows version rule, system error texts, file
 * lookups and a swap. Most need only their arguments, but the version test also reads the global
 * g_versionInfo, and the file test first builds a small tree on disk.
 */
#include "model/core/Utilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

TEST(Utilities, FullWidthOperators) {
    // The result is the first character alone, widened if it is one of the operators: -x gives a
    // full-width minus, while ab is merely cut to a.
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {{u"+", u"＋"}, {u"-x", u"－"}, {u"<", u"＜"}, {u"=", u"＝"},
                 {u">", u"＞"}, {u"ab", u"a"},  {u"", u""}};
    for (const Case& c : cases) {
        CStringW t(c.in);
        ToFullWidthOperator(t);
        EXPECT_TRUE(t == c.out);
    }
}

TEST(Utilities, CharacterClasses) {
    for (const char16_t* t : {u"±", u"×", u"≠", u"＝x", u"・", u"⊥"})
        EXPECT_EQ(IsRelationChar(CStringW(t)), 1);
    // Three misses and one hit share the loop, so the expected value is computed. ASCII = fails
    // although its full-width form passes above; for the empty text t[0] reads the terminator.
    for (const char16_t* t : {u"", u"=", u"a", u"＋"}) EXPECT_EQ(IsRelationChar(CStringW(t)), t[0] == u'＋');
    EXPECT_EQ(IsSingleByteChar(u'A'), 1);
    EXPECT_EQ(IsSingleByteChar(0xFF), 1);
    EXPECT_EQ(IsSingleByteChar(0x100), 0);
    // U+FF61 to U+FF9F are the half-width katakana forms, one byte each in cp932.
    EXPECT_EQ(IsSingleByteChar(0xFF61), 1);
    EXPECT_EQ(IsSingleByteChar(0xFF9F), 1);
    EXPECT_EQ(IsSingleByteChar(0xFFA0), 0);
    EXPECT_EQ(IsSingleByteChar(u'あ'), 0);
}

TEST(Utilities, VersionCheck) {
    // NT has an upper bound as well: 4.0 and 5.1 pass, 6.0 does not.
    struct Case {
        DWORD platform, major, minor;
        int supported;
    } cases[] = {{VER_PLATFORM_WIN32_NT, 5, 1, 1},
                 {VER_PLATFORM_WIN32_NT, 4, 0, 1},
                 {VER_PLATFORM_WIN32_NT, 6, 0, 0},
                 {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 1},
                 {VER_PLATFORM_WIN32s, 3, 1, 0}};
    for (const Case& c : cases) {
        OSVERSIONINFOA info = {};
        info.dwPlatformId = c.platform;
        info.dwMajorVersion = c.major;
        info.dwMinorVersion = c.minor;
        EXPECT_EQ(IsSupportedVersion(info), c.supported);
    }
    EXPECT_EQ(IsSupportedWindows(), 1);
    EXPECT_EQ(g_versionInfo.dwPlatformId, (DWORD)VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(g_versionInfo.dwMajorVersion, 5u);
}

TEST(Utilities, SystemErrorText) {
    CString text("stale");
    // Code 2 is ERROR_FILE_NOT_FOUND. For a code without a text the target must be emptied, or the
    // previous message would remain in it.
    EXPECT_GT(GetSystemErrorText(2, text), 0);
    EXPECT_GT(text.GetLength(), 0);
    EXPECT_EQ(GetSystemErrorText(0x7fffffff, text), 0);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(Utilities, FileAndFolderTests) {
    const char* tmp = std::getenv("QM_TEST_TMP");
    std::string base = std::string(tmp ? tmp : "/tmp") + "/utilities_exists";
    // Parents are made before children. The results are ignored because folders left by an earlier
    // run make mkdir fail without harm.
    mkdir((tmp ? tmp : "/tmp"), 0755);
    mkdir(base.c_str(), 0755);
    mkdir((base + "/sub").c_str(), 0755);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // lookups.
    std::ofstream(base + "/sheet.qmp") << "x";
    EXPECT_EQ(FileExists((base + "/sheet.qmp").c_str()), 1);
    EXPECT_EQ(FileExists((base + "/*.qmp").c_str()), 1);
    EXPECT_EQ(FileExists((base + "/sh??t.*").c_str()), 1);
    EXPECT_EQ(FileExists((base + "/*.xml").c_str()), 0);
    EXPECT_EQ(FileExists((base + "/sub").c_str()), 0);
    EXPECT_EQ(DirectoryExists((base + "/sub").c_str()), 1);
    // The pattern fits both sheet.qmp and sub, so a search must pass over a match of the wrong
    // kind.
    EXPECT_EQ(DirectoryExists((base + "/s*").c_str()), 1);
    EXPECT_EQ(DirectoryExists((base + "/sheet.qmp").c_str()), 0);
    EXPECT_EQ(DirectoryExists((base + "/missing").c_str()), 0);
    EXPECT_EQ(FileExists(""), 0);
    EXPECT_EQ(FileExists(nullptr), 0);
}

TEST(Utilities, SwapInts) {
    int a = 1, b = -2;
    SwapInts(a, b);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 1);
}
