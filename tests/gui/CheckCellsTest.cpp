/*
 * Checks the toggling rule of CCheckCells: a row or column that is not fully checked becomes fully
 * checked, and only a full one is cleared.
 */
#include "gui/controls/CheckCells.h"
#include "tests/gui/CheckMarks.h"

#include <gtest/gtest.h>

TEST(CheckCells, HeadingDoubleClicksCheckAllUnlessAllAreChecked) {
    CCheckCells pages;
    pages.Resize(4, 1);
    for (int i = 0; i < 3; ++i) pages.Set(i, 0, true);
    pages.ToggleColumn(0); // 3 of 4: all four
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(pages.Get(i, 0));
    pages.ToggleColumn(0); // all: none
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(pages.Get(i, 0));
    // With a single column, toggling a row just flips its one cell.
    pages.ToggleRow(2);
    EXPECT_TRUE(pages.Get(2, 0));
    pages.ToggleRow(2);
    EXPECT_FALSE(pages.Get(2, 0));

    CCheckCells grid;
    grid.Resize(2, 3);
    grid.Set(1, 0, true);
    grid.ToggleRow(1);
    EXPECT_EQ(Marks(grid, 1), "xxx");
    grid.ToggleRow(1);
    EXPECT_EQ(Marks(grid, 1), "...");
    // Outside the grid nothing happens.
    grid.ToggleRow(5);
    // Negative indexes are ignored just like those past the end.
    grid.ToggleColumn(-1);
    grid.Set(9, 9, true);
    EXPECT_FALSE(grid.Get(9, 9));
}
