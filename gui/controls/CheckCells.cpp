#include "gui/controls/CheckCells.h"

void CCheckCells::Resize(int rows, int cols) {
    m_rows = rows > 0 ? rows : 0;
    m_cols = cols > 0 ? cols : 0;
    m_cells.assign((size_t)m_rows * (size_t)m_cols, 0);
}

bool CCheckCells::Get(int row, int col) const {
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols) return false;
    return m_cells[(size_t)row * (size_t)m_cols + (size_t)col] != 0;
}

void CCheckCells::Set(int row, int col, bool checked) {
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols) return;
    m_cells[(size_t)row * (size_t)m_cols + (size_t)col] = checked ? 1 : 0;
}

void CCheckCells::ToggleCells(int row0, int col0, int drow, int dcol, int n) {
    bool all = true;
    for (int i = 0; i < n; ++i) all = all && Get(row0 + i * drow, col0 + i * dcol);
    for (int i = 0; i < n; ++i) Set(row0 + i * drow, col0 + i * dcol, !all);
}

void CCheckCells::ToggleColumn(int col) {
    if (col >= 0 && col < m_cols) ToggleCells(0, col, 1, 0, m_rows);
}

void CCheckCells::ToggleRow(int row) {
    if (row >= 0 && row < m_rows) ToggleCells(row, 0, 0, 1, m_cols);
}
