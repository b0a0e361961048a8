// Where a palette grid puts its cells: 10 columns and 8 rows over the client area, whatever
// its size.
#pragma once
#include "platform/win/WinTypes.h"

const int kPaletteColumns = 10;
const int kPaletteRows = 8;

// The 1-based cell under a client point, or -1 off the grid or past the last of `cellCount`.
int PaletteHitTest(int x, int y, int width, int height, int cellCount);

// The corner that cell `index` (0-based) draws from: one pixel inside its grid position.
POINT PaletteCellCorner(int index, int width, int height);

// Where a cell's characters are drawn with centre and baseline alignment: one character in the
// middle of the cell, two at a quarter and at the middle. `textHeight` and `descent` are the
// metrics of the grid's text font.
struct PaletteTextOrigin {
    int x[2];
    int y;
};
PaletteTextOrigin PaletteCellTextOrigin(int index, int count, int width, int height, int textHeight,
                                        int descent);

// The rectangle the hover frame goes round.
RECT PaletteCellRect(int index, int width, int height);

// The tab control inside its bar or window: inset by a fiftieth of the size on each side.
RECT PaletteTabRect(int clientWidth, int clientHeight);
