/*
 * Checks how palette bytes become cells, and how a table of tabs takes the results. PaletteBytes
 * builds the input in memory, so most cases need no real resource. The first three tests call
 * ParsePaletteText directly with sound and damaged bytes; the last two feed CPaletteCategories and
 * read back its tabs, its current tab and its limit.
 */
#include <gtest/gtest.h>

#include "gui/PaletteText.h"
#include "tests/gui/PaletteTestUtil.h"

namespace {

TEST(PaletteText, CellsTakeTheirFlags) {
    struct Case {
        std::u16string cell;
        bool active;
        // The second flag as a character, not as a number.
        char16_t face;
        int count;
        // The second one is 0 when the cell has a single character.
        char16_t c0, c1;
    };
    // The three flags are activity, face and character count: "122mℓ" is active, of face '2', with
    // two characters. The blank "031" has no text of its own, so its character is the ideographic
    // space that PaletteBytes pads with.
    const Case cases[] = {
        {u"131⇒", true, u'3', 1, u'⇒', 0},
        {u"011亠", false, u'1', 1, u'亠', 0},
        {u"122mℓ", true, u'2', 2, u'm', u'ℓ'},
        {u"101ab", true, u'0', 1, u'a', 0},       // one character: the rest of the text is unused
        {u"271\uE000", true, u'7', 1, 0xE000, 0}, // other digits are other faces, checked by the font
        {u"031", false, u'3', 1, u'\u3000', 0},   // a blank
    };
    for (const Case& c : cases) {
        std::string bytes = PaletteBytes({c.cell});
        std::vector<PaletteCell> cells;
        ASSERT_TRUE(ParsePaletteText(bytes.data(), bytes.size(), cells));
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(cells[0].IsActive(), c.active);
        EXPECT_EQ(cells[0].FaceFlag(), c.face);
        EXPECT_EQ(cells[0].count, c.count);
        EXPECT_EQ(cells[0].chars[0], c.c0);
        EXPECT_EQ(cells[0].chars[1], c.c1);
    }
}

TEST(PaletteText, CountIsTheSizeInCells) {
    std::vector<std::u16string> src;
    // The mark alone, 2 bytes, is a valid page of no cells; 80 cells, 2 + 28 * 80 = 2242 bytes,
    // are the most a page takes.
    for (int n : {0, 1, 15, 80}) {
        src.assign((size_t)n, u"131＋");
        std::string bytes = PaletteBytes(src);
        ASSERT_EQ(bytes.size(), 2 + 28 * (size_t)n);
        std::vector<PaletteCell> cells;
        EXPECT_TRUE(ParsePaletteText(bytes.data(), bytes.size(), cells)) << n;
        EXPECT_EQ(cells.size(), (size_t)n);
    }
}

TEST(PaletteText, DamagedResourcesAreRefused) {
    const std::string good = PaletteBytes({u"131⇒", u"132：＝"});
    std::string noBom = PaletteBytes({u"131⇒", u"132：＝"}, false);
    std::string bigEndian = good;
    // Only the mark is swapped; the cells stay as they were, so the mark alone must cause the
    // refusal.
    std::swap(bigEndian[0], bigEndian[1]);
    std::string badFlag = good;
    // Byte 2 is the low byte of the first flag, just after the mark.
    badFlag[2] = 'x';
    std::string noCrLf = good;
    // Unit 12 of the first cell starts 24 bytes after the mark: its CR becomes a space while the
    // LF stays.
    noCrLf[2 + 24] = ' ';
    const std::string control = PaletteBytes({u"131\n"});
    const std::string twoWithControl = PaletteBytes({u"132a\t"});
    const std::string tooMany = PaletteBytes(std::vector<std::u16string>(81, u"131＋"));
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"no byte-order mark", noBom},
        {"big-endian mark", bigEndian},
        {"half a cell more", good + std::string(14, 'a')},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte", good.substr(0, 1)},
        {"empty", ""},
        {"flag not a digit", badFlag},
        {"cell without CR LF", noCrLf},
        {"control character", control},
        {"control character second", twoWithControl},
        {"more than a page", tooMany},
    };
    for (const Case& c : cases) {
        // Starts with three cells to show that a refusal empties the list instead of leaving old
        // contents.
        std::vector<PaletteCell> cells(3);
        EXPECT_FALSE(ParsePaletteText(c.bytes.data(), c.bytes.size(), cells)) << c.what;
        EXPECT_TRUE(cells.empty()) << c.what;
    }
    std::vector<PaletteCell> cells;
    // 30 is the right size for one cell, 2 + 28, so the null pointer has to be what is refused.
    EXPECT_FALSE(ParsePaletteText(nullptr, 30, cells));
}

// A failed add returns 0 but still takes a tab, so later tabs keep their positions: the four calls
// fill tabs 0 to 3, and the text of b is found in tab 3, not 1.
TEST(PaletteCategories, AFailedResourceKeepsItsTabEmpty) {
    CPaletteCategories table;
    const std::string a = PaletteBytes({u"131⇒", u"131⇐"});
    const std::string b = PaletteBytes({u"131＋"});
    EXPECT_EQ(table.AddText(a.data(), a.size()), 1);
    EXPECT_EQ(table.AddText("\xFE\xFF", 2), 0);
    EXPECT_EQ(table.AddTextResource(9999), 0); // no such resource
    EXPECT_EQ(table.AddText(b.data(), b.size()), 1);
    ASSERT_EQ(table.GetCount(), 4);
    EXPECT_EQ(table.GetCellCount(0), 2);
    EXPECT_EQ(table.GetCellCount(1), 0);
    EXPECT_EQ(table.GetCellCount(2), 0);
    ASSERT_EQ(table.GetCellCount(3), 1);
    EXPECT_EQ(table.GetCell(3, 0)->chars[0], u'＋');
    // Past the last cell, in an empty tab or at a negative tab, the result is null, so callers
    // must test it before use.
    EXPECT_EQ(table.GetCell(3, 1), nullptr);
    EXPECT_EQ(table.GetCell(1, 0), nullptr);
    EXPECT_EQ(table.GetCell(-1, 0), nullptr);
    EXPECT_EQ(table.GetCellCount(4), 0);

    EXPECT_EQ(table.GetCurrent(), 0);
    EXPECT_EQ(table.GetCurrentCellCount(), 2);
    table.SetCurrent(3);
    EXPECT_EQ(table.GetCurrentCell(0)->chars[0], u'＋');
    // A current tab outside the table reads as one with no cells.
    table.SetCurrent(7);
    EXPECT_EQ(table.GetCurrentCellCount(), 0);
}

TEST(PaletteCategories, HoldsUpToThirtyTwo) {
    CPaletteCategories table;
    const std::string a = PaletteBytes({u"131⇒"});
    for (int i = 0; i < CPaletteCategories::kMaxCategories; ++i)
        EXPECT_EQ(table.AddText(a.data(), a.size()), 1);
    // Unlike a damaged text, an add to a full table takes no tab: the count stays at 32.
    EXPECT_EQ(table.AddText(a.data(), a.size()), 0);
    EXPECT_EQ(table.GetCount(), 32);
}

} // namespace
