/*
 * Checks the rules of the scoring grid on plain rows, without a window. A CScoringGridRows gets
 * rows and a visibility, is then asked to change a type, take typed values, describe a slot or
 * work out a scroll, and the outcome is compared with worked numbers. Slots count from 1 at the
 * first visible row, m_first, while Row and the vectors count from 0. An edit reports what other
 * controls must now show through a list of updates.
 */
#include "sheet_editor/shell/ScoringGridRows.h"

#include <gtest/gtest.h>

namespace {

ScoreRow Big(int big, int children, int type = 4, int total = 0) {
    return {big, 0, type, 1, 0, 0, total, children};
}
ScoreRow Small(int big, int small, int type = 4, int total = 0) {
    return {big, small, type, 1, 0, 0, total, 0};
}

// The tests read the grid after this copy of rows is gone, so they depend on SetRows keeping its
// own.
CScoringGridRows Grid(std::vector<ScoreRow> rows, int visibility = 1) {
    CScoringGridRows g;
    g.SetRows(rows.data(), (int)rows.size());
    g.ApplyVisibility(visibility);
    return g;
}

std::vector<ScoreRow> Rows(const CScoringGridRows& g) {
    std::vector<ScoreRow> rows((size_t)g.GetCount());
    if (!rows.empty()) g.GetRows(rows.data(), (int)rows.size());
    return rows;
}

// What the teacher typed into the seven edits of a slot.
struct Typed {
    // Indexed from 0, while Set takes the edit's number from 1: Set(7, 5) fills e[6]. An edit left
    // at 0 counts as empty. In direct calls the object is a temporary, so the array lasts until
    // the end of that statement.
    unsigned e[SCORE_EDITS] = {};
    Typed& Set(int edit, unsigned v) {
        e[edit - 1] = v;
        return *this;
    }
};

} // namespace

// Choosing type 4 gives each small question 10 / 3 = 3 and leaves the big total at 10. Typing a
// small total sums the other way: 3 + 5 + 3 = 11 replaces it.
TEST(ScoringGridRows, TypeFourSharesTheBigTotalAndSumsTheSmallOnes) {
    CScoringGridRows g = Grid({Big(1, 3, 1, 10), Small(1, 1, 1), Small(1, 2, 1), Small(1, 3, 1)});
    ASSERT_TRUE(g.ChooseType(1, 4));
    std::vector<ScoreRow> r = Rows(g);
    EXPECT_EQ(r[0].total, 10); // stays until a small total is typed
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(r[i].type, 4);
        EXPECT_EQ(r[i].total, 3);
        EXPECT_EQ(r[i].visibility, 1);
    }
    std::vector<CScoreEditUpdate> updates;
    g.EditSlot(3, 4, Typed().Set(7, 5).e, &updates);
    r = Rows(g);
    EXPECT_EQ(r[2].total, 5);
    EXPECT_EQ(r[0].total, 11);
    EXPECT_EQ(g.Sum(), 11);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].slot, 1); // the big row's slot: 3 - small number 2
    EXPECT_EQ(updates[0].edit, 7);
    EXPECT_EQ(updates[0].value, 11);

    // Typing the big total shares it out again and shows the shares in the slots below.
    updates.clear();
    // 13 / 3 gives 4 to each small question. The big total stays 13 as typed, though the shares
    // add up to 12.
    g.EditSlot(1, 4, Typed().Set(7, 13).e, &updates);
    r = Rows(g);
    EXPECT_EQ(r[0].total, 13);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(r[i].total, 4);
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[2].slot, 4);
    EXPECT_EQ(updates[2].value, 4);
}

// Type 1 divides the typed total, 12 / 3 giving unit 4. Types 2 and 3 multiply the typed unit, by
// the typed count or by the number of small questions; an empty count under type 2 falls back to
// the 3 small questions, so 5 x 3 = 15. Without small questions, types 1 and 3 use the total as
// the unit and keep the count at 0.
TEST(ScoringGridRows, TypingByType) {
    struct Case {
        const char* name;
        int children;
        int type;
        Typed typed;
        int unit, count, total;
        int shownEdit; // the edit that shows the total, 0 for none
    } cases[] = {
        {"type 1 shares", 3, 1, Typed().Set(1, 12), 4, 3, 12, 0},
        {"type 1 alone", 0, 1, Typed().Set(1, 7), 7, 0, 7, 0},
        {"type 2 count typed", 3, 2, Typed().Set(2, 5).Set(3, 2), 5, 2, 10, 4},
        {"type 2 count cleared", 3, 2, Typed().Set(2, 5), 5, 3, 15, 4},
        {"type 3", 2, 3, Typed().Set(5, 6), 6, 2, 12, 6},
        {"type 3 alone", 0, 3, Typed().Set(5, 6), 6, 0, 6, 6},
        {"type 4 big alone", 0, 4, Typed().Set(7, 9), 0, 0, 9, 0},
    };
    for (const Case& c : cases) {
        std::vector<ScoreRow> rows = {Big(1, c.children, c.type)};
        for (int s = 1; s <= c.children; ++s) rows.push_back(Small(1, s, c.type));
        CScoringGridRows g = Grid(rows);
        std::vector<CScoreEditUpdate> updates;
        g.EditSlot(1, c.type, c.typed.e, &updates);
        const ScoreRow& r = g.Row(0);
        EXPECT_EQ(r.unit, c.unit) << c.name;
        EXPECT_EQ(r.count, c.count) << c.name;
        EXPECT_EQ(r.total, c.total) << c.name;
        // Types 2 and 3 compute a total that was not typed, so it comes back as one update, for
        // edit 4 or 6. Where the total itself was typed, no control needs refreshing.
        if (c.shownEdit) {
            ASSERT_EQ(updates.size(), 1u) << c.name;
            EXPECT_EQ(updates[0].edit, c.shownEdit) << c.name;
            EXPECT_EQ(updates[0].value, c.total) << c.name;
        } else if (c.type != 4 || c.children == 0) {
            EXPECT_TRUE(updates.empty()) << c.name;
        }
    }
}

// ChooseType returns FALSE when the type is already set or the slot has no row. Otherwise it
// rewrites the small rows up to the next big question; under type 1 they are emptied and hidden.
TEST(ScoringGridRows, ChoosingATypePropagatesToTheSmallQuestions) {
    CScoringGridRows g = Grid({Big(1, 2, 4, 10), Small(1, 1, 4, 4), Small(1, 2, 4, 6), Big(2, 0, 4, 8)});
    EXPECT_FALSE(g.ChooseType(1, 4)); // unchanged
    ASSERT_TRUE(g.ChooseType(1, 1));
    std::vector<ScoreRow> r = Rows(g);
    EXPECT_EQ(r[0].type, 1);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(r[i].type, 1);
        EXPECT_EQ(r[i].visibility, 0);
        EXPECT_EQ(r[i].unit, 0);
        EXPECT_EQ(r[i].count, 0);
        EXPECT_EQ(r[i].total, 0);
    }
    EXPECT_EQ(r[3].type, 4); // the next big question keeps its own

    // The big total of 10 survived type 1, so type 2 splits it over 2 small questions into units
    // of 5. Big question 2 has none, and its unit becomes its total of 8.
    ASSERT_TRUE(g.ChooseType(1, 2));
    EXPECT_EQ(g.Row(0).count, 2);
    EXPECT_EQ(g.Row(0).unit, 5);
    ASSERT_TRUE(g.ChooseType(4, 3)); // big question 2 in slot 4, without small questions
    EXPECT_EQ(g.Row(3).unit, 8);
    EXPECT_FALSE(g.ChooseType(5, 1)); // no row in slot 5
    EXPECT_EQ(g.Sum(), 18);
}

TEST(ScoringGridRows, VisibilityPassAndEmptyGrid) {
    CScoringGridRows g = Grid({Big(1, 1), Small(1, 1)}, 0);
    for (const ScoreRow& r : Rows(g)) EXPECT_EQ(r.visibility, 0);
    g.ApplyVisibility(1);
    for (const ScoreRow& r : Rows(g)) EXPECT_EQ(r.visibility, 1);

    // No rows: every pass touches nothing and reads back FALSE.
    CScoringGridRows empty;
    empty.SetRows(nullptr, 0);
    empty.ApplyVisibility(1);
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.Sum(), 0);
    EXPECT_FALSE(empty.ChooseType(1, 2));
    std::vector<CScoreEditUpdate> updates;
    empty.EditSlot(1, 4, Typed().Set(7, 3).e, &updates);
    EXPECT_TRUE(updates.empty());
    EXPECT_FALSE(empty.FillSlot(1).hasRow);
    ScoreRow out{};
    EXPECT_FALSE(empty.GetRows(&out, 1));
    // Asking for 0 rows of a grid that holds 2 is refused as well.
    EXPECT_FALSE(g.GetRows(&out, 0));
}

// The arrays of a view are indexed from 0, so editEnabled[1] to [3] are edits 2 to 4, the group of
// type 2 with its computed total. A small row shows just its total edit and the brackets around
// it.
TEST(ScoringGridRows, SlotViews) {
    CScoringGridRows g = Grid({Big(1, 1, 2), Small(1, 1, 2)});
    g.m_bracketStyle = 1;
    CScoreSlotView big = g.FillSlot(1);
    ASSERT_TRUE(big.hasRow);
    EXPECT_TRUE(big.bigRow);
    EXPECT_EQ(big.checked, 2);
    EXPECT_TRUE(big.editEnabled[1] && big.editEnabled[2] && big.editEnabled[3]);
    EXPECT_FALSE(big.editEnabled[0] || big.editEnabled[4] || big.editEnabled[6]);
    EXPECT_EQ(big.editText[0], "");
    EXPECT_EQ(big.editText[3], "0");
    EXPECT_EQ(big.staticText[0], "[");
    EXPECT_EQ(big.staticText[1], CString(u"点]"));
    EXPECT_EQ(big.staticText[2], CString(u"[各"));
    EXPECT_EQ(big.staticText[9], CString(u"[計"));
    EXPECT_EQ(big.staticText[3], ""); // "点×" stays as the template has it
    for (int i = 0; i < SCORE_RADIOS; ++i) EXPECT_TRUE(big.radioShown[i] && big.radioEnabled[i]);

    CScoreSlotView small = g.FillSlot(2);
    EXPECT_FALSE(small.bigRow);
    for (int e = 0; e < 6; ++e) EXPECT_FALSE(small.editShown[e]);
    EXPECT_TRUE(small.editShown[6]);
    EXPECT_FALSE(small.editEnabled[6]); // editable only under type 4
    EXPECT_FALSE(small.radioShown[0]);
    EXPECT_EQ(small.staticText[9], "[");
    EXPECT_TRUE(small.staticShown[9] && small.staticShown[10] && !small.staticShown[0]);

    EXPECT_FALSE(g.FillSlot(3).hasRow);
    for (bool shown : g.FillSlot(3).editShown) EXPECT_FALSE(shown);

    g.ApplyVisibility(0);
    big = g.FillSlot(1);
    for (int i = 0; i < SCORE_RADIOS; ++i) EXPECT_FALSE(big.radioEnabled[i]);
    for (bool e : big.editEnabled) EXPECT_FALSE(e);
}

// A shift is (old first row - new first row) x row height, negative when the rows move up. The
// first row can be at most rows - 6 and at least 1: for 20 rows that is 14, so a page down from 10
// moves 4 rows instead of 7. For 5 rows the formula gives -1, and the grid stays at 1.
TEST(ScoringGridRows, ScrollShifts) {
    const int h = 30;
    auto grid = [](int rows, int first) {
        std::vector<ScoreRow> v;
        for (int i = 1; i <= rows; ++i) v.push_back(Big(i, 0));
        CScoringGridRows g = Grid(v);
        g.m_first = first;
        return g;
    };
    struct Case {
        const char* name;
        // thumb is a position in pixels, cut down to whole rows: 3 * h + 5 = 95 gives 95 / 30 = 3
        // rows, a shift of -3 * h from the top.
        int rows, first, step, thumb, shift;
    } cases[] = {
        {"8 rows page down shows 2 to 8", 8, 1, SCORE_PAGE_DOWN, 0, -h},
        {"8 rows page down at the end", 8, 2, SCORE_PAGE_DOWN, 0, 0},
        {"20 rows page down", 20, 1, SCORE_PAGE_DOWN, 0, -7 * h},
        {"20 rows page down near the end", 20, 10, SCORE_PAGE_DOWN, 0, -4 * h},
        {"page up near the top", 20, 4, SCORE_PAGE_UP, 0, 3 * h},
        {"page up", 20, 10, SCORE_PAGE_UP, 0, 7 * h},
        {"line up at the top", 20, 1, SCORE_LINE_UP, 0, 0},
        {"line up", 20, 3, SCORE_LINE_UP, 0, h},
        {"line down", 20, 1, SCORE_LINE_DOWN, 0, -h},
        {"line down at the end", 20, 14, SCORE_LINE_DOWN, 0, 0},
        {"top", 20, 5, SCORE_TOP, 0, 4 * h},
        {"bottom", 20, 1, SCORE_BOTTOM, 0, -13 * h},
        {"bottom with 7 rows", 7, 1, SCORE_BOTTOM, 0, 0},
        {"page down with 5 rows stays", 5, 1, SCORE_PAGE_DOWN, 0, 0},
        {"thumb", 20, 1, SCORE_THUMB_TRACK, 3 * h + 5, -3 * h},
        {"thumb at first", 20, 4, SCORE_THUMB_POSITION, 3 * h, 0},
        {"end of scroll", 20, 4, SCORE_END_SCROLL, 0, 0},
    };
    for (const Case& c : cases) {
        CScoringGridRows g = grid(c.rows, c.first);
        EXPECT_EQ(g.ScrollShift(c.step, c.thumb, (c.first - 1) * h, h), c.shift) << c.name;
    }
}
