// The score allotment of the sheet as the score dialog shows it: one row per big question and
// one per small question, read from the score records of their first paragraphs and written back
// into them, each such paragraph then holding exactly one score mark with its record.
#pragma once
#include "sheet_editor/shell/ScoringGridRows.h"

#include <vector>

class CEditPrint;

struct SCORE_DIALOG_VALUES {
    std::vector<ScoreRow> rows; // big question 1, its small questions, big question 2, ...
    int nBracket = 0;           // 1 when a big question's fence is "［"
    int nVisibility = 0;        // 1 when a big question's score is shown
};

// FALSE when a question has no first paragraph (the rows are then of no use).
BOOL ReadScoreRows(CEditPrint* pSheet, SCORE_DIALOG_VALUES* pValues);

// The rows back into the records (in the order ReadScoreRows made them), with the fence of the
// bracket choice; every first paragraph gets a score mark at the end of its first line when it
// has none.
void WriteScoreRows(CEditPrint* pSheet, const std::vector<ScoreRow>& rows, int nBracket);
