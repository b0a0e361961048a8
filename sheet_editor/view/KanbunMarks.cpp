#include "sheet_editor/view/KanbunMarks.h"

#include "gui/KuntenTextCtrl.h"

#include "model/draw/Caret.h"
#include "model/edit/EditUndo.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKunten.h"
#include "sheet_editor/view/KanbunIds.h"

#include <vector>

namespace {

// The parts of each command; those a hyphenated block lacks are passed over.
std::vector<int> PartsOf(UINT nCmd) {
    switch (nCmd) {
    case ID_VIEW_ERASE_KANA_RIGHT:
        return {2};
    case ID_VIEW_ERASE_KANA_LEFT:
        return {3};
    case ID_VIEW_ERASE_KANA_RETURN:
        return {2, 3, 5};
    case ID_VIEW_ERASE_PUNCT:
        return {4};
    case ID_VIEW_ERASE_RETURN:
        return {5};
    case ID_VIEW_ERASE_BRACKETS:
        return {0, 6};
    case ID_VIEW_ERASE_ALL_KUNTEN:
        return {0, 2, 3, 5, 4, 6};
    }
    return {};
}

} // namespace

BOOL IsKanbunEraseCommand(UINT nCmd) {
    return nCmd >= ID_VIEW_ERASE_KANA_RIGHT && nCmd <= ID_VIEW_ERASE_ALL_KUNTEN;
}

void EraseKanbunMarks(CEditKan* pKan, UINT nCmd, CEditNode* pCaretTarget, CEditCaret* pCaret,
                      CEditUndoList* pGroup) {
    if (!pKan || !pGroup) return;
    for (int n : PartsOf(nCmd)) {
        CEditNode* part = GetKanbunPart(pKan, n);
        // Everything before the part's closing line break goes.
        while (part && part->GetChildCount() > 1) {
            CEditNode* c = part->GetEditChild(0);
            pGroup->AddIndexedRecord(UndoOp::RemovedAt, c, pCaretTarget, 0, part, 0, nullptr);
            c->Detach();
        }
    }
    if (nCmd == ID_VIEW_ERASE_ALL_KUNTEN && pKan->m_nFrameMode == 1) {
        if (pCaret) pCaret->m_pNode = pCaretTarget;
        // The parts the switch makes are caret stops; a block of the sheet stays locked.
        CEditNode* main = pKan->GetPart1() ? pKan->GetPart1()->GetFirstLeafStop() : nullptr;
        const BOOL locked = main && !main->IsCaretStop();
        pKan->SetFrameMode(0, pCaret, pGroup);
        if (locked) pKan->LockFrame(TRUE);
    }
}
