// The answer display's rows, its three buttons and how they set the grid's check boxes.
#pragma once

#include "gui/controls/CheckCells.h"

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

// Answer display: a cell is checked unless its state is 2.
void LoadAnswerChecks(const AnswerDisplayRow* rows, int count, CCheckCells* cells);
// States 0 for checked cells, 2 for unchecked ones; the numbers stay.
void StoreAnswerChecks(const CCheckCells& cells, AnswerDisplayRow* rows, int count);
// Buttons 1022 to 1024 on the rows they were loaded from. A big question directly followed by a
// small one has no answer parts of its own: its three cells are unchecked.
void ApplyAnswerButton(int id, const std::vector<AnswerDisplayRow>& rows, CCheckCells* cells);
