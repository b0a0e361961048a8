/*
 * Checks basic Win32 helpers against fixed values: MulDiv's rounding and overflow, the byte order
 * of COLORREF, text conversion between code pages and UTF-16, and movable global memory. ToWide
 * and ToAnsi wrap the measure-then-convert pair of calls and check that both give the same count.
 * The remaining conversion tests call the functions directly for terminators, buffers that are too
 * small and strict mode.
 */
#include "platform/win/Win.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

TEST(MulDiv, RoundsHalvesAwayFromZero) {
    // 105 * 2540 / 720 is 370.4 and gives 370, while 10 * 2540 / 72 is 352.8 and gives 353.
    // Division by zero and results outside int give -1: 0x40000000 * 4 / 2 is 2^31, one too many,
    // but its negative just fits.
    struct Case {
        int a, b, c, want;
    } cases[] = {
        {10, 10, 3, 33},   {10, 10, 6, 17},   {1, 1, 2, 1},        {-1, 1, 2, -1},     {1, -1, 2, -1},
        {-1, -1, 2, 1},    {3, 1, 2, 2},      {5, 1, 4, 1},        {7, 1, 4, 2},       {-7, 1, 4, -2},
        {105, 2540, 720, 370}, {10, 2540, 72, 353}, {1, 2540, 72, 35}, {5, 0, 7, 0},     {7, 7, 0, -1},
        {0x40000000, 4, 2, -1}, {-0x40000000, 4, 2, INT32_MIN}, {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff},
    };
    for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

TEST(ColorRef, PacksRedFirst) {
    COLORREF c = RGB(0x12, 0x34, 0x56);
    EXPECT_EQ(c, 0x563412u);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
}

static std::u16string ToWide(const std::string& s, UINT cp = CP_ACP) {
    int n = MultiByteToWideChar(cp, 0, s.data(), (int)s.size(), nullptr, 0);
    std::u16string w(n, u'\0');
    EXPECT_EQ(MultiByteToWideChar(cp, 0, s.data(), (int)s.size(), w.data(), n), n);
    return w;
}
static std::string ToAnsi(const std::u16string& w, BOOL* used = nullptr) {
    // The flag is requested from the measuring call alone, so that call must already notice
    // characters it cannot map.
    int n = WideCharToMultiByte(CP_ACP, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, used);
    std::string s(n, '\0');
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, w.data(), (int)w.size(), s.data(), n, nullptr, nullptr), n);
    return s;
}

TEST(CodePage, Cp932FollowsTheMicrosoftTable) {
    // Tables for Shift_JIS disagree on some of these pairs; 81 60 is a fullwidth tilde here and a
    // wave dash elsewhere. Each row must also convert back to the same bytes.
    struct Case {
        const char* bytes;
        char16_t unit;
    } cases[] = {
        {"\x81\x60", u'\uFF5E'}, {"\x81\x61", u'\u2225'}, {"\x81\x7C", u'\uFF0D'}, {"\x81\x5F", u'\uFF3C'},
        {"\x82\xA0", u'\u3042'}, {"\x87\x40", u'\u2460'}, {"\xFA\x40", u'\u2170'}, {"\x5C", u'\\'},
        {"\xB1", u'\uFF71'},
    };
    for (const Case& c : cases) {
        std::u16string w = ToWide(c.bytes);
        ASSERT_EQ(w.size(), 1u) << c.bytes;
        EXPECT_EQ(w[0], c.unit);
        EXPECT_EQ(ToAnsi(w), c.bytes);
    }
}

TEST(CodePage, TerminatorCountsAndSizesAreReported) {
    const char* text = "a\x82\xA0";
    // A length of -1 means NUL-terminated, and the terminator is counted: two characters and the
    // NUL make 3 units here, and 1 + 2 + 1 = 4 bytes in the other direction.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 3);
    char16_t out[2];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, out, 2), 0) << "too small an output fails";
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\u3042", -1, nullptr, 0, nullptr, nullptr), 4);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, nullptr, 0), 0);
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks) {
    BOOL used = FALSE;
    EXPECT_EQ(ToAnsi(u"a\u00E9b", &used), "a?b");
    EXPECT_TRUE(used);
    // The flag is still TRUE from the call above, so FALSE afterwards proves that it gets written.
    ToAnsi(u"ab", &used);
    EXPECT_FALSE(used);
    // A lead byte with a bad trail is one bad character; a lone lead byte at the end too.
    EXPECT_EQ(ToWide("a\x81\x20" "b"), u"a?b");
    EXPECT_EQ(ToWide("a\x82"), u"a?");
    EXPECT_EQ(ToWide("\xE3\x81\x82", CP_UTF8), u"\u3042");
}

TEST(CodePage, InvalidCharactersFailWhenAskedTo) {
    struct Case {
        UINT cp;
        const char* bytes;
        int units; // 0: the call fails
    } cases[] = {
        {CP_ACP, "\x82\xA0", 1}, {CP_ACP, "\x81\x20", 0},      {CP_ACP, "\x82", 0},
        {CP_ACP, "\x85\x40", 0}, {CP_UTF8, "\xE3\x81\x82", 1}, {CP_UTF8, "\x82\xA0", 0},
    };
    for (const Case& c : cases) {
        char16_t out[8];
        const int n = (int)std::strlen(c.bytes);
        // Strict mode has to reject bad input when measuring as well as when converting. 85 40 is
        // well formed as a pair but has no character assigned.
        EXPECT_EQ(MultiByteToWideChar(c.cp, MB_ERR_INVALID_CHARS, c.bytes, n, nullptr, 0), c.units)
            << c.bytes;
        EXPECT_EQ(MultiByteToWideChar(c.cp, MB_PRECOMPOSED | MB_ERR_INVALID_CHARS, c.bytes, n, out, 8),
                  c.units)
            << c.bytes;
    }
}

TEST(GlobalMemory, MovableBlocksLockAndResize) {
    HGLOBAL h = GlobalAlloc(GHND, 16);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 16u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
    p[3] = 7;
    // FALSE is the normal answer here: the last lock is gone.
    EXPECT_FALSE(GlobalUnlock(h));
    h = GlobalReAlloc(h, 64, GMEM_ZEROINIT);
    // The block may have moved while growing, so the old pointer is dead and the handle is locked
    // again. Old bytes are kept and the added ones are zero.
    p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(p[3], 7);
    EXPECT_EQ(p[63], 0);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalSize(h), 64u);
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalSize(nullptr), 0u);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
}
