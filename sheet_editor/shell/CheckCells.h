// The check boxes of the name-field and answer-display grids as plain values, with the rules
// of their double clicks and of the answer display's three buttons.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <vector>

// One row exchanged with the caller of the answer display: a big question, then its small ones.
struct AnswerDisplayRow {
    int32_t big;
    int32_t small;       // 0 on the big question's own row
    int32_t field;       // answer field: 0 shown, 2 hidden
    int32_t answer;      // 0 shown, 2 hidden
    int32_t explanation; // 0 shown, 2 hidden
};
static_assert(sizeof(AnswerDisplayRow) == 20, "five 32-bit ints");

// The three buttons that set the whole sheet at once.
enum {
    IDC_ANSWER_SHOW_FIELDS = 1022,
    IDC_ANSWER_SHOW_ANSWERS = 1023,
    IDC_ANSWER_SHOW_EXPLANATIONS = 1024,
};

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

// Answer display: a cell is checked unless its state is 2.
void LoadAnswerChecks(const AnswerDisplayRow* rows, int count, CCheckCells* cells);
// States 0 for checked cells, 2 for unchecked ones; the numbers stay.
void StoreAnswerChecks(const CCheckCells& cells, AnswerDisplayRow* rows, int count);
// Buttons 1022 to 1024 on the rows they were loaded from. A big question directly followed by a
// small one has no answer parts of its own: its three cells are unchecked.
void ApplyAnswerButton(int id, const std::vector<AnswerDisplayRow>& rows, CCheckCells* cells);
