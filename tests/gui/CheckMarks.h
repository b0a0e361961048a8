// A row of check cells as "x" (checked) and "." (unchecked), for the tests of the grids on them.
#pragma once
#include "gui/controls/CheckCells.h"

#include <string>

inline std::string Marks(const CCheckCells& c, int row) {
    std::string s;
    for (int col = 0; col < c.GetCols(); ++col) s += c.Get(row, col) ? 'x' : '.';
    return s;
}
