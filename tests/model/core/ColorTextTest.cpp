/*
 * Checks the text forms of colours, bracketed indexes and slash paths. Colours are tested in both
 * directions, since a colour written as a name or as hex digits must parse back to the same value.
 * The index and path tests pin down what malformed or empty input gives.
 */
#include "model/core/ColorText.h"

#include <gtest/gtest.h>

TEST(ColorText, ParseColor) {
    // COLORREF holds red in its low byte, so "#123456" becomes 0x563412. Names ignore case and
    // outer spaces. Unreadable text gives 0, the same value as black.
    struct Case {
        const char16_t* text;
        COLORREF color;
    } cases[] = {{u" Navy ", 0x800000},
                 {u"RED", 0x0000FF},
                 {u"aqua", 0xFFFF00},
                 {u"#ff0000", 0x0000FF},
                 {u"#00FF00", 0x00FF00},
                 {u"#0000ff", 0xFF0000},
                 {u"#123456", 0x563412},
                 {u"#", 0},
                 {u"#xyz", 0},
                 {u"orange", 0},
                 {u"", 0}};
    for (const Case& c : cases) EXPECT_EQ(ParseColor(CStringW(c.text)), c.color);
}

TEST(ColorText, NamesRoundTrip) {
    EXPECT_TRUE(ColorToName(0xC0C0C0) == u"Silver");
    EXPECT_TRUE(ColorToName(0x0000FF) == u"Red");
    EXPECT_TRUE(ColorToName(0x000000) == u"Black");
    EXPECT_TRUE(ColorToName(0x563412) == u"#123456");
    EXPECT_TRUE(ColorToName(0x0A0B0C) == u"#0c0b0a");
    const COLORREF samples[] = {0x000000, 0xC0C0C0, 0x808080, 0xFFFFFF, 0x000080, 0x0000FF, 0x800080,
                                0xFF00FF, 0x008000, 0x00FF00, 0x008080, 0x00FFFF, 0x800000, 0xFF0000,
                                0x808000, 0xFFFF00, 0x010203, 0xFEDCBA, 0x00FF01};
    for (COLORREF c : samples) EXPECT_EQ(ParseColor(ColorToName(c)), c) << std::hex << c;
}

TEST(ColorText, BracketIndexes) {
    // A step without brackets counts as the first, index 1, and an empty step gives -1. Brackets
    // that are empty, unclosed or out of order give 0.
    struct Case {
        const char16_t* step;
        int index;
    } cases[] = {{u"smon[12]", 12}, {u"dai", 1}, {u"smon[]", 0},  {u"smon]", 0}, {u"smon[3", 0},
                 {u"a]b[", 0},      {u"", -1},   {u"x[ -4]", -4}, {u"x[z]", 0}};
    for (const Case& c : cases) EXPECT_EQ(ParseBracketIndex(CStringW(c.step)), c.index);
}

TEST(ColorText, IndexedNames) {
    // Index 0 yields the bare name, and a negative index yields an empty string.
    EXPECT_TRUE(FormatIndexedName(CStringW(u"cyukai"), 3) == u"cyukai[3]");
    EXPECT_TRUE(FormatIndexedName(CStringW(u"cyukai"), 0) == u"cyukai");
    EXPECT_TRUE(FormatIndexedName(CStringW(u"cyukai"), -1) == u"");
    // A base longer than any fixed buffer comes through whole.
    CStringW longBase;
    for (int i = 0; i < 3000; ++i) longBase += u'a';
    const CStringW name = FormatIndexedName(longBase, 12);
    // 3000 letters plus the four characters of "[12]" make 3004, so the closing bracket sits at
    // 3003.
    EXPECT_EQ(name.GetLength(), 3004);
    EXPECT_EQ(name.GetAt(3003), u']');
}

TEST(ColorText, SplitPaths) {
    std::vector<CStringW> steps;
    SplitSlashPath(steps, CStringW(u"/print/dmon[2]/smon[1]/dai"));
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_TRUE(steps[0] == u"print");
    EXPECT_TRUE(steps[1] == u"dmon[2]");
    EXPECT_TRUE(steps[2] == u"smon[1]");
    EXPECT_TRUE(steps[3] == u"dai");
    // A copy is needed because the next call replaces the contents of steps.
    const std::vector<CStringW> plain = steps;

    SplitSlashPath(steps, CStringW(u"{/print/dmon[2]/smon[1]/dai}"));
    ASSERT_EQ(steps.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(steps[i] == plain[i]);

    // Empty steps between or after slashes are dropped.
    SplitSlashPath(steps, CStringW(u"print//dmon[2]/"));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_TRUE(steps[1] == u"dmon[2]");

    // An empty path and empty braces leave the earlier two steps in place, whereas a path of
    // slashes alone clears them.
    SplitSlashPath(steps, CStringW(u""));
    EXPECT_EQ(steps.size(), 2u);
    SplitSlashPath(steps, CStringW(u"{}"));
    EXPECT_EQ(steps.size(), 2u);
    SplitSlashPath(steps, CStringW(u"//"));
    EXPECT_EQ(steps.size(), 0u);
}
