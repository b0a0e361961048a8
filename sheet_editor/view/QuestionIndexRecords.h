// What a question command renumbered, kept in its undo group: one record of the view's own per
// paragraph that stays in the sheet and whose big- and small-question indexes changed. The
// replay passes over these records; after an undo or redo the view puts the indexes back, so
// that one undo restores the question numbers with the paragraphs.
#pragma once
#include "platform/win/WinTypes.h"

#include <utility>
#include <vector>

class CEditNode;
class CEditPrint;
class CEditUndoList;

// The op code of the record (no structural or attribute op): old and new size hold the big index
// in cx and the small index in cy.
enum { UNDO_QUESTION_INDEXES = 0x4001 };

// The indexes of the sheet's paragraphs before a command.
typedef std::vector<std::pair<CEditNode*, SIZE>> QUESTION_INDEXES;
QUESTION_INDEXES TakeQuestionIndexes(CEditPrint* pSheet);

// Records the indexes that changed since TakeQuestionIndexes, for the paragraphs still in the sheet.
void RecordQuestionIndexes(CEditPrint* pSheet, const QUESTION_INDEXES& before, CEditUndoList* pGroup);

// Gives the paragraphs the indexes the action recorded: the old ones after an undo, the new ones
// after a redo. FALSE when the action recorded none.
BOOL ApplyQuestionIndexes(CEditUndoList* pAction, BOOL bUndo);
