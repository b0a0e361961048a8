// The check boxes of a check grid as plain values, with the rule of the headings' double clicks.
#pragma once

#include <cstddef>
#include <vector>

class CCheckCells {
public:
    void Resize(int rows, int cols);
    int GetRows() const { return m_rows; }
    int GetCols() const { return m_cols; }
    bool Get(int row, int col) const;
    void Set(int row, int col, bool checked);
    // A double click on a heading: when every cell of the column (row) is checked all are
    // unchecked, otherwise all are checked.
    void ToggleColumn(int col);
    void ToggleRow(int row);

private:
    void ToggleCells(int row0, int col0, int drow, int dcol, int n);
    int m_rows = 0;
    int m_cols = 0;
    std::vector<char> m_cells;
};
