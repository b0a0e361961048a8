/*
 * Translates between answer display rows and a three-column grid of check boxes, and fills that
 * grid for the dialog's buttons. Loading sizes the cells, so it comes before storing or a button,
 * which both work on the rows the cells already have.
 */
#include "sheet_editor/shell/AnswerChecks.h"

void LoadAnswerChecks(const AnswerDisplayRow* rows, int count, CCheckCells* cells) {
    cells->Resize(count, 3);
    for (int i = 0; i < count && rows; ++i) {
        cells->Set(i, 0, rows[i].field != 2);
        cells->Set(i, 1, rows[i].answer != 2);
        cells->Set(i, 2, rows[i].explanation != 2);
    }
}

// Stops at the shorter of the two, so caller rows beyond the grid keep their states. A state of 1
// loads as checked and comes back as 0.
void StoreAnswerChecks(const CCheckCells& cells, AnswerDisplayRow* rows, int count) {
    for (int i = 0; i < count && i < cells.GetRows() && rows; ++i) {
        rows[i].field = cells.Get(i, 0) ? 0 : 2;
        rows[i].answer = cells.Get(i, 1) ? 0 : 2;
        rows[i].explanation = cells.Get(i, 2) ? 0 : 2;
    }
}

void ApplyAnswerButton(int id, const std::vector<AnswerDisplayRow>& rows, CCheckCells* cells) {
    bool on[3];
    switch (id) {
    case IDC_ANSWER_SHOW_FIELDS:
        on[0] = true, on[1] = false, on[2] = false;
        break;
    case IDC_ANSWER_SHOW_ANSWERS:
        on[0] = false, on[1] = true, on[2] = false;
        break;
    case IDC_ANSWER_SHOW_EXPLANATIONS:
        on[0] = false, on[1] = true, on[2] = true;
        break;
    default:
        return;
    }
    for (int r = 0; r < cells->GetRows(); ++r) {
        // With small values 0, 1, 2, 0 only the first row is a parent; the last row has no
        // successor and takes the button's pattern.
        const bool parent = r + 1 < (int)rows.size() && r < (int)rows.size() && rows[(size_t)r].small == 0 &&
                            rows[(size_t)r + 1].small != 0;
        for (int c = 0; c < 3; ++c) cells->Set(r, c, on[c] && !parent);
    }
}
