// Page breaks of the sheet view: one inserted before the caret's paragraph, the one that holds
// the caret deleted; and the insertion and deletion of a sheet block, which text boxes share.
#include "model/draw/Caret.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditPrint.h"
#include "platform/afxwin/CmdTarget.h"
#include "sheet_editor/view/CaretPlaces.h"
#include "sheet_editor/view/TolvaView.h"

namespace {

// Gives null for a missing caret node as well as for a caret outside any page break, so callers
// test one value.
CEditNode* CaretPageBreak(CEditNode* pCaretNode) {
    return pCaretNode ? pCaretNode->FindEnclosing(NodeCode::EditKaiPage) : nullptr;
}

} // namespace

void CTolvaView::OnInsertPageBreak() {
    CEditPrint* sheet = GetSheet();
    if (!sheet || !m_Caret.m_pNode) return;
    CEditNode* part = m_Caret.m_pNode->FindEnclosing(NodeCode::EditSentence);
    // The index used below counts the sheet's own children, so a paragraph inside another block
    // gets no page break.
    if (!part || part->GetParent() != sheet) return;
    CEditKaiPage* pageBreak = new CEditKaiPage;
    pageBreak->AddMarkerLine();
    // The break takes the paragraph's own index: with the paragraph at 3, the break becomes 3 and
    // the paragraph 4. The block now belongs to InsertSheetBlock.
    InsertSheetBlock(pageBreak, part->GetIndexInParent(), FALSE);
}

void CTolvaView::InsertSheetBlock(CEditNode* pBlock, int nIndex, BOOL bCaretInside) {
    CEditPrint* sheet = GetSheet();
    const BOOL inserted = sheet && m_Caret.m_pNode &&
                          RunEdit(
                              [&](CEditCaret* caret, CEditUndoList* group) {
                                  sheet->InsertChild(nIndex, pBlock);
                                  group->AddIndexedRecord(UndoOp::InsertedAt, pBlock, caret->m_pNode, nIndex,
                                                          sheet, 0, nullptr);
                                  if (bCaretInside) {
                                      caret->ClearAnchor();
                                      caret->m_pNode = FirstCaretStop(pBlock);
                                  }
                                  return TRUE;
                              },
                              EDIT_RELAYOUT_BY_HINT | (bCaretInside ? EDIT_TAKE_FORMAT : 0));
    // A block that never reached the sheet has no owner and is deleted here. One that has a parent
    // is left alone, even if the edit reported failure.
    if (!inserted && !pBlock->GetParent()) delete pBlock;
}

void CTolvaView::OnDeletePageBreak() {
    RemoveCaretBlock(CaretPageBreak(m_Caret.m_pNode));
}

BOOL CTolvaView::RemoveCaretBlock(CEditNode* pBlock) {
    CEditPrint* sheet = GetSheet();
    if (!sheet || !pBlock || pBlock->GetParent() != sheet) return FALSE;
    // Read while the block is still in the sheet; after Detach it has no index, and the undo
    // record needs one.
    const int index = pBlock->GetIndexInParent();
    CEditNode* next = static_cast<CEditNode*>(pBlock->GetNextSibling());
    // The following block is preferred, then the one before, then the nearest stop elsewhere in
    // the sheet.
    CEditNode* place = FirstCaretStop(next ? next : static_cast<CEditNode*>(pBlock->GetPrevSibling()));
    if (!place) place = NearestSheetStop(sheet, index, pBlock);
    // Without another place for the caret the block stays.
    if (!place) return FALSE;
    return RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            // The caret leaves before the block is detached, so it never stands in a removed node.
            // The block itself is kept for the undo record.
            caret->ClearAnchor();
            caret->m_pNode = place;
            pBlock->Detach();
            group->AddIndexedRecord(UndoOp::RemovedAt, pBlock, place, index, sheet, 0, nullptr);
            return TRUE;
        },
        EDIT_TAKE_FORMAT | EDIT_RELAYOUT_BY_HINT);
}

void CTolvaView::OnUpdateInPageBreak(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CaretPageBreak(m_Caret.m_pNode) != nullptr);
}
