/*
 * Carries question numbers through undo by comparing two states of the sheet. TakeQuestionIndexes
 * runs before a command, RecordQuestionIndexes after it with the same list, and
 * ApplyQuestionIndexes writes the recorded numbers back. A paragraph going from 2, 1 to 3, 1 gets
 * one record, from which an undo writes 2 and 1.
 */
#include "sheet_editor/view/QuestionIndexRecords.h"

#include "model/edit/EditUndo.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"

namespace {

CEditSentence* AsPart(CEditNode* n) {
    return NodeTypeOf(n) == NodeCode::EditSentence ? static_cast<CEditSentence*>(n) : nullptr;
}

SIZE IndexesOf(const CEditSentence* part) {
    return SIZE{part->m_nBigIndex, part->m_nSmallIndex};
}

} // namespace

QUESTION_INDEXES TakeQuestionIndexes(CEditPrint* pSheet) {
    QUESTION_INDEXES indexes;
    for (int i = 0; pSheet && i < pSheet->GetChildCount(); ++i)
        if (CEditSentence* part = AsPart(pSheet->GetEditChild(i))) indexes.push_back({part, IndexesOf(part)});
    return indexes;
}

void RecordQuestionIndexes(CEditPrint* pSheet, const QUESTION_INDEXES& before, CEditUndoList* pGroup) {
    for (const auto& entry : before) {
        CEditSentence* part = static_cast<CEditSentence*>(entry.first);
        // Reads the paragraph itself, so one the command took out of the sheet must not have been
        // freed yet.
        if (part->GetParent() != pSheet) continue;
        const SIZE now = IndexesOf(part);
        if (now.cx != entry.second.cx || now.cy != entry.second.cy)
            pGroup->AddSizeRecord(UNDO_QUESTION_INDEXES, part, entry.second, now);
    }
}

BOOL ApplyQuestionIndexes(CEditUndoList* pAction, BOOL bUndo) {
    BOOL applied = FALSE;
    for (int i = 0; pAction && i < pAction->GetCount(); ++i) {
        const CEditUndoRecord* r = pAction->GetAt(i);
        CEditSentence* part = AsPart(r->m_pNode);
        if (r->m_nOperation != UNDO_QUESTION_INDEXES || !part) continue;
        // Other operations in the group were skipped above; their sizes are not question numbers.
        const SIZE& indexes = bUndo ? r->m_OldSize : r->m_NewSize;
        part->m_nBigIndex = indexes.cx;
        part->m_nSmallIndex = indexes.cy;
        applied = TRUE;
    }
    return applied;
}
