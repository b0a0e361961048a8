/*
 * Compares the built-in palette resources with tables of expected captions, ids and cell counts.
 * One test goes through the palette sets and the parser, one reads the raw bytes against the
 * record layout, and two look at what the parsed cells hold. Cells turns a resource id into parsed
 * cells for the tests that need them. The tests share only the constant tables, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include "gui/PaletteSets.h"
#include "gui/PaletteText.h"
#include "gui/TextResource.h"

#include <set>

namespace {

struct Tab {
    const char16_t* caption;
    UINT id;
    // Counts every record of the resource, inert cells included.
    int cells;
};

// Array order is tab order. The length is written again as 10 in the ExpectSet call and in
// CellsAreFixedRecords, so a new tab means changing those too.
const Tab kCharacterTabs[] = {
    {u"矢印記号", 422, 15},     {u"算術記号", 423, 8},  {u"関係演算子記号", 416, 13}, {u"集合記号", 424, 12},
    {u"ギリシャ文字", 426, 49}, {u"単位記号", 425, 62}, {u"電子配置記号", 420, 9},    {u"その他１", 421, 10},
    {u"その他２", 414, 10},     {u"その他３", 415, 72},
};

const Tab kGaijiTabs[] = {
    {u"部首画数（２）", 430, 80},
    {u"部首画数（３）－①", 411, 72},
    {u"部首画数（３）－②", 412, 67},
    {u"部首画数（３）－③", 413, 73},
    {u"部首画数（３）－④", 417, 80},
    {u"部首画数（３）－⑤", 457, 80},
    {u"部首画数（４）－①", 418, 75},
    {u"部首画数（４）－②", 419, 78},
    {u"部首画数（５）", 427, 80},
    {u"部首画数（６）", 428, 80},
    {u"部首画数（７）～（８）－①", 429, 78},
    {u"部首画数（８）－②、（９）～", 410, 78},
};

std::vector<PaletteCell> Cells(UINT id) {
    std::vector<PaletteCell> cells;
    const TextResource* r = FindTextResource(id);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and would not compile
    // here. A missing resource is reported and gives an empty list.
    EXPECT_NE(r, nullptr) << id;
    if (r) {
        EXPECT_TRUE(ParsePaletteText(r->data, r->size, cells)) << id;
    }
    return cells;
}

void ExpectSet(PaletteSetId id, const char16_t* caption, const Tab* tabs, int n) {
    const PaletteSet& set = GetPaletteSet(id);
    EXPECT_EQ(std::u16string(set.caption), caption);
    // Leaves the helper on a different count, so the loop does not index past the set's tabs.
    ASSERT_EQ(set.tabCount, n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(std::u16string(set.tabs[i].caption), tabs[i].caption) << i;
        EXPECT_EQ(set.tabs[i].resourceId, tabs[i].id) << i;
        EXPECT_EQ((int)Cells(tabs[i].id).size(), tabs[i].cells) << tabs[i].id;
    }
}

TEST(PaletteResources, EveryTabParsesWithItsCaptionAndCount) {
    ExpectSet(kCharacterPalette, u"文字パレット", kCharacterTabs, 10);
    ExpectSet(kGaijiPalette, u"外字パレット", kGaijiTabs, 12);
    // A grid loads a set in tab order.
    CPaletteCategories grid;
    const PaletteSet& set = GetPaletteSet(kGaijiPalette);
    for (int i = 0; i < set.tabCount; ++i) EXPECT_EQ(grid.AddTextResource(set.tabs[i].resourceId), 1);
    EXPECT_EQ(grid.GetCellCount(11), 78);
    EXPECT_EQ(FindTextResource(0), nullptr);
    EXPECT_EQ(FindTextResource(431), nullptr);
}

TEST(PaletteResources, CellsAreFixedRecords) {
    for (const Tab* set : {kCharacterTabs, kGaijiTabs}) {
        const int n = set == kCharacterTabs ? 10 : 12;
        for (int t = 0; t < n; ++t) {
            const TextResource* r = FindTextResource(set[t].id);
            ASSERT_NE(r, nullptr);
            // A two-byte mark, then 14 units of two bytes per cell: the 8 cells of tab 423 make 2
            // + 28 * 8 = 226 bytes. The assertion also keeps the reads below inside the data.
            ASSERT_EQ(r->size, 2 + 28 * (size_t)set[t].cells);
            EXPECT_EQ(r->data[0], 0xFF);
            EXPECT_EQ(r->data[1], 0xFE);
            for (int c = 0; c < set[t].cells; ++c) {
                const unsigned char* p = r->data + 2 + 28 * c;
                // Joins two bytes, low one first: D2 21 gives 0x21D2.
                auto unit = [&](int i) { return (char16_t)(p[2 * i] | p[2 * i + 1] << 8); };
                // Units 0 to 2 are flags and the text starts at unit 3, so padding starts at unit
                // 4, or at 5 when the third flag is '2'.
                const int used = unit(2) == u'2' ? 2 : 1;
                for (int i = 3 + used; i < 12; ++i)
                    EXPECT_EQ(unit(i), u'\u3000') << set[t].id << " cell " << c;
                EXPECT_EQ(unit(12), u'\r');
                EXPECT_EQ(unit(13), u'\n');
            }
        }
    }
}

TEST(PaletteResources, TwoCharacterCells) {
    // The relations and the units each have one.
    for (const Tab& t : kCharacterTabs) {
        int twos = 0;
        for (const PaletteCell& c : Cells(t.id)) twos += c.count == 2;
        EXPECT_EQ(twos, t.id == 416 || t.id == 425 ? 1 : 0) << t.id;
    }
}

TEST(PaletteResources, GaijiTabsOpenWithTheReturnMarks) {
    const std::vector<PaletteCell> first = Cells(430);
    const char16_t marks[] = {u'レ', 0x25A1, 0x25A0, 0x25B3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(first[(size_t)i].IsActive());
        EXPECT_EQ(first[(size_t)i].FaceFlag(), u'1');
        EXPECT_EQ(first[(size_t)i].chars[0], marks[i]);
    }
    for (int i = 4; i < 10; ++i) EXPECT_FALSE(first[(size_t)i].IsActive()) << i;

    // Then kanji of the gaiji face, each once across the tabs, under green headings: a group
    // opens with an inert cell.
    std::set<char16_t> seen;
    for (const Tab& t : kGaijiTabs) {
        const std::vector<PaletteCell> cells = Cells(t.id);
        // Tab 430 starts with the ten cells checked above, so its first heading is at index 10.
        const size_t from = t.id == 430 ? 10 : 0;
        EXPECT_FALSE(cells[from].IsActive()) << t.id;
        int kanji = 0;
        for (size_t i = from; i < cells.size(); ++i) {
            const PaletteCell& c = cells[i];
            if (!c.IsActive()) continue;
            ++kanji;
            EXPECT_EQ(c.FaceFlag(), u'1');
            EXPECT_GE(c.chars[0], 0xE000) << t.id << " cell " << i;
            EXPECT_LE(c.chars[0], 0xF8FF);
            // The set outlives the tab loop, so insert also fails for a character that an earlier
            // tab holds.
            EXPECT_TRUE(seen.insert(c.chars[0]).second) << t.id << " cell " << i;
        }
        // An 80-cell tab needs at least 41 active cells; in 430 they must come from the 70 after
        // the first ten.
        EXPECT_GT(kanji, t.cells / 2) << t.id;
    }
}

} // namespace
