/*
 * Reads version information through the Win32 version calls from ELF files: first the running test
 * program, then small files built around the block stored at QM_TEST_VERSION_BLOCK. Block makes
 * the size call and the read call, and Text looks up one string in the result, with "(none)"
 * standing for a failed query. Damage to the root or to the file makes the whole block
 * unavailable. Damage to an inner node leaves the block readable and hides the strings below it.
 */
#include "platform/win/Version.h"
#include "tests/platform/win/ElfTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which the size assertion in the caller catches.
std::string ReadFile(const char* path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Writes the bytes under QM_TEST_TMP, or /tmp when that is unset or empty, replacing a file of the
// same name. The stream is a temporary, so it is flushed and closed before the path is returned.
std::string TempFile(const char* name, const std::string& bytes) {
    const char* tmp = std::getenv("QM_TEST_TMP");
    const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp");
    std::system(("mkdir -p '" + dir + "'").c_str());
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The file's version block, empty when it has none.
std::vector<BYTE> Block(const std::string& path) {
    // Starts at 1 so that the check for 0 proves the call wrote to it.
    DWORD handle = 1;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    std::vector<BYTE> block(size);
    if (size && !GetFileVersionInfoA(path.c_str(), handle, size, block.data())) block.clear();
    return block;
}

std::string Text(std::vector<BYTE>& block, const char* query) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), query, &value, &length)) return "(none)";
    // The reported length counts the terminator: "1, 2, 3, 4" has 10 characters and reports 11, an
    // empty text reports 1.
    EXPECT_EQ(length, std::strlen(static_cast<char*>(value)) + 1) << query;
    return static_cast<char*>(value);
}

TEST(VersionResource, TheProgramReadsItsOwnSection) {
    std::vector<BYTE> block = Block("/proc/self/exe");
    ASSERT_FALSE(block.empty());
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO info;
    // The value points into a byte buffer, so it is copied out without relying on its alignment.
    std::memcpy(&info, value, sizeof info);
    EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(info.dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(info.dwFileVersionLS, 0x00030004u);
    EXPECT_EQ(info.dwProductVersionMS, 0x00050006u);
    EXPECT_EQ(info.dwProductVersionLS, 0x00000007u);

    // Names match without regard to case and the leading backslash may be left out. An empty
    // string counts as found, unlike a missing name, another language or a path that goes on below
    // a string.
    struct Case {
        const char* query;
        std::string want;
    } cases[] = {
        {"\\StringFileInfo\\041104B0\\FileVersion", "1, 2, 3, 4"},
        {"\\stringfileinfo\\041104b0\\companyname", "Orvane Pellomark"},
        {"\\StringFileInfo\\041104B0\\FileDescription", "\x95\x5c\x8e\xa6\x83\x65\x83\x58\x83\x67"}, // cp932
        {"\\StringFileInfo\\041104B0\\Comments", ""},
        {"\\StringFileInfo\\041104B0\\LegalCopyright", "(none)"},
        {"\\StringFileInfo\\040904B0\\FileVersion", "(none)"},
        {"\\StringFileInfo\\041104B0\\FileVersion\\More", "(none)"},
        // Asked twice, a text stays what it was.
        {"StringFileInfo\\041104B0\\FileVersion", "1, 2, 3, 4"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(block, c.query), c.want) << c.query;

    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4u);
    const BYTE* t = static_cast<const BYTE*>(value);
    // The pair is two little-endian words, language and code page. 1200 is 0x04B0, so together
    // they spell the 041104B0 in the queries above.
    EXPECT_EQ(t[0] | t[1] << 8, 0x0411);
    EXPECT_EQ(t[2] | t[3] << 8, 1200);
    EXPECT_EQ(GetUserDefaultLangID(), 0x0411);
}

TEST(VersionResource, FilesWithoutAReadableBlockHaveNone) {
    const std::string block = ReadFile(QM_TEST_VERSION_BLOCK);
    // Guards the edits below: the first two bytes must exist, and the cut at 40 must really
    // shorten the block.
    ASSERT_GT(block.size(), 100u);
    std::string longer = block, tiny = block;
    // The first word of a node is its length, low byte first, so these bytes make 0x7FFF. The 4
    // below is less than the 6 bytes of the node's own header.
    longer[0] = (char)0xFF, longer[1] = (char)0x7F; // a root longer than its section
    tiny[0] = 4, tiny[1] = 0;
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"missing", "/nonexistent/file"},
        {"text", TempFile("text.bin", "not an ELF file at all")},
        {"no section", TempFile("other.o", elftest::ElfWithSection(block, ".other"))},
        {"empty section", TempFile("empty.o", elftest::ElfWithSection(""))},
        {"root too long", TempFile("longer.o", elftest::ElfWithSection(longer))},
        {"root too short", TempFile("tiny.o", elftest::ElfWithSection(tiny))},
        {"cut section", TempFile("cut.o", elftest::ElfWithSection(block.substr(0, 40)))},
        {"cut file", TempFile("cutfile.o", elftest::ElfWithSection(block).substr(0, 200))},
        {"a folder", "/tmp"},
    };
    for (const Case& c : cases) {
        DWORD handle = 0;
        EXPECT_EQ(GetFileVersionInfoSizeA(c.file.c_str(), &handle), 0u) << c.what;
        std::vector<BYTE> buffer(4096);
        // The buffer is ample, so a refusal comes from the file and not from the size.
        EXPECT_FALSE(GetFileVersionInfoA(c.file.c_str(), 0, (DWORD)buffer.size(), buffer.data())) << c.what;
    }
    // The same block in a file of its own reads as in the program; a buffer too small is refused.
    const std::string copy = TempFile("copy.o", elftest::ElfWithSection(block));
    std::vector<BYTE> read = Block(copy);
    EXPECT_EQ(Text(read, "\\StringFileInfo\\041104B0\\FileVersion"), "1, 2, 3, 4");
    std::vector<BYTE> small(read.size() / 2);
    EXPECT_FALSE(GetFileVersionInfoA(copy.c_str(), 0, (DWORD)small.size(), small.data()));
}

TEST(VersionResource, DamagedNodesInsideTheBlockNameNothing) {
    const std::string block = ReadFile(QM_TEST_VERSION_BLOCK);
    // The first child of the root (StringFileInfo) starts after the fixed information.
    const size_t child = 0x5C;
    // Confirms the offset before anything is damaged. 0x5C is 92: a header of 6 bytes, 32 for the
    // root's key, 2 of padding and 52 of fixed information. The child's own key follows its 6-byte
    // header.
    ASSERT_EQ(block.substr(child + 6, 2), std::string("S\0", 2));
    std::string longChild = block, shortChild = block, noNul = block;
    longChild[child] = (char)0xF0, longChild[child + 1] = 0x7F;
    shortChild[child] = 2, shortChild[child + 1] = 0;
    // Overwrites everything from the child's key onwards, so a search for the key's terminator
    // meets the end of the block first.
    for (size_t i = child + 6; i < block.size(); i += 2) noNul[i] = 'x', noNul[i + 1] = 0;
    for (const std::string& damaged : {longChild, shortChild, noNul}) {
        std::vector<BYTE> read = Block(TempFile("damaged.o", elftest::ElfWithSection(damaged)));
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(Text(read, "\\StringFileInfo\\041104B0\\FileVersion"), "(none)");
        void* value = nullptr;
        UINT length = 0;
        // The root and its fixed information come before the damage and must still be found.
        EXPECT_TRUE(VerQueryValueA(read.data(), "\\", &value, &length));
    }
}

} // namespace
