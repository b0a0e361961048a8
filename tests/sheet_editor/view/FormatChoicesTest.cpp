// What the format pickers' ids and the numbering dialog's line list stand for.
#include "sheet_editor/view/EditCommandIds.h"
#include "sheet_editor/view/FormatChoices.h"

#include <gtest/gtest.h>

namespace {

// The kind does not simply follow the id's offset: offset 3 is kind 1 again at width 3, so offset
// 4 gives kind 3 and offset 7 gives kind 6. Ids just outside the range give the "none" choice.
TEST(FormatChoices, PickerLinesInTheirOrderAndNoneOutsideTheRange) {
    const LINE_CHOICE none{0, 0};
    struct Case {
        UINT id;
        int kind, width;
    } cases[] = {
        {ID_UNDERLINE_FIRST, 0, 0},     {ID_UNDERLINE_FIRST + 1, 1, 1}, {ID_UNDERLINE_FIRST + 2, 2, 1},
        {ID_UNDERLINE_FIRST + 3, 1, 3}, {ID_UNDERLINE_FIRST + 4, 3, 1}, {ID_UNDERLINE_FIRST + 5, 4, 1},
        {ID_UNDERLINE_FIRST + 6, 5, 1}, {ID_UNDERLINE_FIRST + 7, 6, 1}, {ID_UNDERLINE_LAST, 7, 1},
        {ID_UNDERLINE_LAST + 1, 0, 0},  {ID_UNDERLINE_FIRST - 1, 0, 0},
    };
    for (const Case& c : cases) {
        const LINE_CHOICE line = LinePickerChoice(c.id, ID_UNDERLINE_FIRST, none);
        EXPECT_EQ(line.nKind, c.kind) << c.id;
        EXPECT_EQ(line.nWidth, c.width) << c.id;
    }
    // The frame line's "none" keeps a thin width.
    EXPECT_EQ(LinePickerChoice(ID_FRAME_LINE_FIRST, ID_FRAME_LINE_FIRST, LINE_CHOICE{0, 1}).nWidth, 1);
    EXPECT_EQ(LinePickerChoice(ID_FRAME_LINE_LAST, ID_FRAME_LINE_FIRST, LINE_CHOICE{0, 1}).nKind, 7);
}

// A COLORREF keeps red in its low byte, so 0x0000FF is red and 0xFF0000 is blue. An id past the
// last gives 0, the same value as the first entry, black.
TEST(FormatChoices, ColoursAndHatching) {
    struct Case {
        UINT id, first;
        COLORREF color;
    } colours[] = {
        {ID_TEXT_COLOR_FIRST, ID_TEXT_COLOR_FIRST, 0x000000},
        {ID_TEXT_COLOR_FIRST + 5, ID_TEXT_COLOR_FIRST, 0x0000FF},
        {ID_TEXT_COLOR_LAST, ID_TEXT_COLOR_FIRST, 0xFFFF00},
        {ID_BACK_COLOR_FIRST + 4, ID_BACK_COLOR_FIRST, 0x000080},
        {ID_BACK_COLOR_FIRST + 13, ID_BACK_COLOR_FIRST, 0xFF0000},
        {ID_TEXT_COLOR_LAST + 1, ID_TEXT_COLOR_FIRST, 0},
    };
    for (const Case& c : colours) EXPECT_EQ(PickerColor(c.id, c.first), c.color) << c.id;
    // Indexed by the id's distance from ID_SHADING_FIRST, so it needs one entry for each id up to
    // ID_SHADING_LAST; a longer range would read past its end.
    const int patterns[] = {-1, 4, 5, 6, 3, 1, 2};
    for (UINT id = ID_SHADING_FIRST; id <= ID_SHADING_LAST; ++id)
        EXPECT_EQ(ShadingPickerPattern(id), patterns[id - ID_SHADING_FIRST]) << id;
    EXPECT_EQ(ShadingPickerPattern(ID_SHADING_LAST + 1), -1);
}

// The list has its own order: kind 4 sits at position 3 and kind 3 at position 4, while the wide
// single line {1, 3} takes position 2.
TEST(FormatChoices, NumberingListPositionsAndBack) {
    struct Case {
        int kind, width, position;
    } cases[] = {{1, 1, 0}, {2, 1, 1}, {1, 3, 2}, {4, 1, 3}, {3, 1, 4},
                 {5, 1, 5}, {6, 1, 6}, {7, 1, 7}, {0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(LineListPosition(LINE_CHOICE{c.kind, c.width}), c.position) << c.kind;
        // Kind 0 shares position 0 with the single line, and position 0 converts back to {1, 1},
        // so "none" cannot make the round trip.
        if (c.kind == 0) continue;
        const LINE_CHOICE back = LineFromListPosition(c.position);
        EXPECT_EQ(back.nKind, c.kind);
        EXPECT_EQ(back.nWidth, c.width);
    }
    // A list without a choice gives the single line.
    EXPECT_EQ(LineFromListPosition(-1).nKind, 1);
    // Position 8 is one past the last entry, 7.
    EXPECT_EQ(LineFromListPosition(8).nWidth, 1);
}

} // namespace
