// Question numbers of the sheet view: a big- or small-question number inserted at the caret in
// the sheet's style, and the styles of all numbers changed through their format dialog.
#include "model/draw/Caret.h"
#include "model/edit/EditNode.h"
#include "model/sheet/EditMonno.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "platform/afxwin/CmdTarget.h"
#include "sheet_editor/shell/QuestionNumberFormatDlg.h"
#include "sheet_editor/view/FloatingFrame.h"
#include "sheet_editor/view/TolvaView.h"

namespace {

// The sheet's style of big or small numbers is that of its first one; a sheet without one takes
// the writing direction's default.
int SheetNumberStyle(CEditPrint* pSheet, BOOL bBig, BOOL bVertical) {
    const int style = bBig ? pSheet->FindBigNumberStyle() : pSheet->FindSmallNumberStyle();
    if (style >= 0) return style;
    return (bBig ? 0 : 1) + (bVertical ? 2 : 0);
}

// The caret's paragraph when it is one of a big question itself (bBig) or of a small question.
CEditSentence* NumberParagraph(CEditNode* pCaretNode, BOOL bBig) {
    auto* part =
        pCaretNode ? static_cast<CEditSentence*>(pCaretNode->FindEnclosing(NodeCode::EditSentence)) : nullptr;
    if (!part || (part->m_nSmallIndex == 0) != (bBig != FALSE)) return nullptr;
    return part;
}

// Without a caret node the item is left as it is.
void UpdateNumberItem(CCmdUI* pCmdUI, CEditNode* pCaretNode, BOOL bBig) {
    if (pCaretNode) pCmdUI->Enable(NumberParagraph(pCaretNode, bBig) != nullptr);
}

} // namespace

void CTolvaView::InsertQuestionNumber(BOOL bBig) {
    CEditPrint* sheet = GetSheet();
    if (!sheet || !NumberParagraph(m_Caret.m_pNode, bBig)) return;
    const BOOL vertical = m_Mapper.m_bVertical;
    RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            const int style = SheetNumberStyle(sheet, bBig, vertical);
            CEditNode* number =
                bBig ? static_cast<CEditNode*>(new CEditDmonno(style)) : new CEditMonno(style);
            InsertBeforeCaret(caret, number, group);
            return TRUE;
        },
        EDIT_REPLACES_SELECTION | EDIT_TAKE_FORMAT | EDIT_RELAYOUT_BY_HINT);
}

void CTolvaView::OnInsertBigQuestionNumber() {
    InsertQuestionNumber(TRUE);
}

void CTolvaView::OnInsertSmallQuestionNumber() {
    InsertQuestionNumber(FALSE);
}

void CTolvaView::OnUpdateInsertBigQuestionNumber(CCmdUI* pCmdUI) {
    UpdateNumberItem(pCmdUI, m_Caret.m_pNode, TRUE);
}

void CTolvaView::OnUpdateInsertSmallQuestionNumber(CCmdUI* pCmdUI) {
    UpdateNumberItem(pCmdUI, m_Caret.m_pNode, FALSE);
}

void CTolvaView::OnQuestionNumberFormat() {
    CTolvaDoc* doc = GetDocument();
    CEditPrint* sheet = GetSheet();
    if (!doc || !sheet) return;
    const BOOL vertical = m_Mapper.m_bVertical;
    CQuestionNumberFormatDlg dialog(this);
    dialog.m_nVertical = vertical ? 1 : 0;
    dialog.m_nBigStyle = SheetNumberStyle(sheet, TRUE, vertical);
    dialog.m_nSmallStyle = SheetNumberStyle(sheet, FALSE, vertical);
    if (dialog.DoModal() != IDOK) return;
    // The styles are rewritten without a record: no record names a style.
    sheet->SetBigNumberStyleAll(dialog.m_nBigStyle);
    sheet->SetSmallNumberStyleAll(dialog.m_nSmallStyle);
    doc->SetModifiedFlag(TRUE);
    OnUpdate(nullptr, HINT_RELAYOUT, nullptr);
}
