/*
 * Maps between client pixels and the cells of a grid that stretches with the window. The hit test
 * numbers cells from 1 while the other functions take an index from 0, so a hit must be lowered by
 * one before it is passed on.
 */
#include "gui/PaletteGeometry.h"

#include "platform/win/MulDiv.h"

int PaletteHitTest(int x, int y, int width, int height, int cellCount) {
    // Points off the client area (a captured mouse) would otherwise wrap into other columns.
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x >= width || y >= height) return -1;
    // In a 200 by 160 area each cell is 20 by 20, so the point (45, 50) is in column 2, row 2 and
    // gives cell 23.
    const int column = (int)(x / (width * 0.1));
    const int row = (int)(y / (height * 0.125));
    const int cell = column + row * kPaletteColumns + 1;
    return cell > cellCount ? -1 : cell;
}

POINT PaletteCellCorner(int index, int width, int height) {
    const int column = index % kPaletteColumns, row = index / kPaletteColumns;
    return POINT{MulDiv(width, column, kPaletteColumns) + 1, MulDiv(height, row, kPaletteRows) + 1};
}

PaletteTextOrigin PaletteCellTextOrigin(int index, int count, int width, int height, int textHeight,
                                        int descent) {
    const int cellWidth = width / kPaletteColumns, cellHeight = height / kPaletteRows;
    const POINT corner = PaletteCellCorner(index, width, height);
    PaletteTextOrigin o{};
    // This is the baseline: with a height of 20 and a descent of 4 it lies 6 below the middle,
    // which leaves 10 of the text on either side.
    o.y = corner.y + cellHeight / 2 + (textHeight / 2 - descent);
    if (count == 2) {
        o.x[0] = corner.x + cellWidth / 4;
        o.x[1] = corner.x + cellWidth / 2;
    } else {
        o.x[0] = o.x[1] = corner.x + cellWidth / 2;
    }
    return o;
}

// Both edges come from the same product, so neighbours share an edge without gaps: at width 205
// the first cells run 0 to 20 and 20 to 41.
RECT PaletteCellRect(int index, int width, int height) {
    const int column = index % kPaletteColumns, row = index / kPaletteColumns;
    const double w = width / (double)kPaletteColumns, h = height / (double)kPaletteRows;
    return RECT{(LONG)(column * w), (LONG)(row * h), (LONG)((column + 1) * w), (LONG)((row + 1) * h)};
}

RECT PaletteTabRect(int clientWidth, int clientHeight) {
    const int dx = clientWidth / 50, dy = clientHeight / 50;
    return RECT{dx, dy, clientWidth - dx, clientHeight - dy};
}
