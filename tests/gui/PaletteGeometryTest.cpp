/*
 * Checks the arithmetic that divides a palette window into ten columns and eight rows. Hit testing
 * turns a point into a cell number, while the corner, rectangle and text origin functions turn a
 * cell index into pixels. Numbers from the hit test start at 1 and indexes at 0, so the round trip
 * expects i + 1.
 */
#include <gtest/gtest.h>

#include "gui/PaletteGeometry.h"
#include "platform/win/MulDiv.h"

namespace {

TEST(PaletteGeometry, HitTest) {
    struct Case {
        int x, y, w, h, count, cell;
    };
    // -1 means no cell: outside the window, past the count or in a window of no size. At width 333
    // the column is x * 10 / 333, so 33 is still in cell 1 and 34 in cell 2.
    const Case cases[] = {
        {0, 0, 300, 240, 80, 1},    {29, 29, 300, 240, 80, 1},   {30, 0, 300, 240, 80, 2},
        {299, 0, 300, 240, 80, 10}, {0, 30, 300, 240, 80, 11},   {299, 239, 300, 240, 80, 80},
        {45, 35, 300, 240, 15, 12}, {140, 35, 300, 240, 15, 15}, {180, 35, 300, 240, 15, -1},
        {0, 60, 300, 240, 15, -1},  {0, 0, 300, 240, 0, -1},     {33, 0, 333, 240, 80, 1},
        {34, 0, 333, 240, 80, 2},   {-1, 5, 300, 240, 80, -1},   {300, 5, 300, 240, 80, -1},
        {5, 240, 300, 240, 80, -1}, {5, 5, 0, 0, 80, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaletteHitTest(c.x, c.y, c.w, c.h, c.count), c.cell) << c.x << "," << c.y << " in " << c.w;
}

TEST(PaletteGeometry, CellsFollowTheWindowSize) {
    // Ten columns and eight rows whatever the size.
    for (int w : {183, 300, 517})
        for (int h : {150, 240, 401}) {
            const POINT last = PaletteCellCorner(79, w, h);
            EXPECT_EQ(last.x, MulDiv(w, 9, 10) + 1);
            EXPECT_EQ(last.y, MulDiv(h, 7, 8) + 1);
            const RECT r = PaletteCellRect(79, w, h);
            EXPECT_EQ(r.right, w);
            EXPECT_EQ(r.bottom, h);
            for (int i = 0; i < 80; ++i) {
                const RECT c = PaletteCellRect(i, w, h);
                // Both probes lie one pixel inside the rectangle, at opposite corners, so a
                // rectangle reaching into a neighbour would be noticed.
                EXPECT_EQ(PaletteHitTest(c.left + 1, c.top + 1, w, h, 80), i + 1);
                EXPECT_EQ(PaletteHitTest(c.right - 1, c.bottom - 1, w, h, 80), i + 1)
                    << i << " " << w << "x" << h;
            }
        }
    EXPECT_EQ(PaletteCellCorner(0, 300, 240).x, 1);
    EXPECT_EQ(PaletteCellCorner(13, 305, 243).x, MulDiv(305, 3, 10) + 1);
    EXPECT_EQ(PaletteCellCorner(13, 305, 243).y, MulDiv(243, 1, 8) + 1);
    const RECT r = PaletteCellRect(13, 305, 243);
    // The rectangle cuts fractions off where the corner rounds: 305 * 3 / 10 is 91.5, which gives
    // a left edge of 91 but a corner of 92 + 1.
    EXPECT_EQ(r.left, 91);
    EXPECT_EQ(r.right, 122);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.bottom, 60);
}

TEST(PaletteGeometry, TextSitsOnTheCellBaseline) {
    // 300 x 240: cells of 30 x 30; text height 19, descent 3.
    PaletteTextOrigin one = PaletteCellTextOrigin(12, 1, 300, 240, 19, 3);
    // Index 12 is column 2, row 1, with its corner at 61, 31. One character starts half a cell in,
    // at 76; of two, the first starts a quarter in, at 68.
    EXPECT_EQ(one.x[0], 61 + 15);
    EXPECT_EQ(one.y, 31 + 15 + (9 - 3));
    PaletteTextOrigin two = PaletteCellTextOrigin(12, 2, 300, 240, 19, 3);
    EXPECT_EQ(two.x[0], 61 + 7);
    EXPECT_EQ(two.x[1], 61 + 15);
    EXPECT_EQ(two.y, one.y);
}

TEST(PaletteGeometry, TabControlInset) {
    const RECT r = PaletteTabRect(366, 400);
    EXPECT_EQ(r.left, 7);
    EXPECT_EQ(r.right, 359);
    EXPECT_EQ(r.top, 8);
    EXPECT_EQ(r.bottom, 392);
}

} // namespace
