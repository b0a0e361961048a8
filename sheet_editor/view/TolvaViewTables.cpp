// Tables, select all and the score settings of the sheet view: the commands that work through a
// dialog or on a whole structure.
#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditTable.h"
#include "model/sheet/SheetTypes.h"
#include "platform/afxwin/CmdTarget.h"
#include "sheet_editor/shell/ScoringDisplayDlg.h"
#include "sheet_editor/shell/TableFormatDlg.h"
#include "sheet_editor/shell/TableInsertDlg.h"
#include "sheet_editor/view/FloatingFrame.h"
#include "sheet_editor/view/ScoreSettings.h"
#include "sheet_editor/view/TolvaView.h"
#include "sheet_editor/view/ViewCommandIds.h"

#include <algorithm>
#include <memory>

// --- tables ---

void CTolvaView::OnInsertTable() {
    if (!m_Caret.m_pNode) return;
    RunEdit(
        [this](CEditCaret* caret, CEditUndoList* group) {
            // A selection deleted before a cancelled dialog stays deleted, as an action.
            const BOOL deleted = group->GetCount() > 0;
            CTableInsertDlg dialog(this);
            dialog.m_nRows = 2;
            dialog.m_nColumns = 2;
            // The caret is tested again because this runs after the selection has been deleted. A
            // count of 0 is treated like a cancel, and a caret node without a parent offers no
            // place to insert.
            if (dialog.DoModal() != IDOK || dialog.m_nRows < 1 || dialog.m_nColumns < 1 || !caret->m_pNode ||
                !caret->m_pNode->GetParent())
                return deleted;
            std::unique_ptr<CEditTable> table(new CEditTable);
            // The limit is applied while the counts are still unsigned: 4294967295 becomes 99,
            // whereas a cast to int first would make it negative.
            table->CreateCells((int)std::min<UINT>(dialog.m_nRows, 99),
                               (int)std::min<UINT>(dialog.m_nColumns, 99));
            CEditNode* cell = table->GetEditChild(0);
            // The caret's future place is found before anything is inserted. If the first cell has
            // none, the table is freed by its unique_ptr and the sheet does not receive it.
            CEditNode* stop = cell ? cell->GetFirstCaretStop() : nullptr;
            if (!stop) return deleted;
            InsertBeforeCaret(caret, table.release(), group);
            // The caret moves into the first cell only after the insertion, which uses its old
            // position as the place for the table.
            caret->m_pNode = stop;
            return TRUE;
        },
        EDIT_REPLACES_SELECTION | EDIT_RELAYOUT_BY_HINT);
}

void CTolvaView::OnTableFormat() {
    CEditNode* node = m_Caret.m_pNode;
    CEditNode* cell = node ? node->FindEnclosing(NodeCode::EditCell) : nullptr;
    // The table is looked up from the cell, so both belong together even when tables are nested.
    CEditNode* table = cell ? cell->FindEnclosing(NodeCode::EditTable) : nullptr;
    CTolvaDoc* doc = GetDocument();
    if (!table || !doc) return;
    CTableFormatDlg dialog(this);
    // The dialog shows the border of the caret's cell, although OK applies the answer to the whole
    // table.
    dialog.m_bFrame = cell->m_ShadingAttr.m_borderKind == 1;
    dialog.m_nWidth = cell->m_ShadingAttr.m_borderWidth;
    if (dialog.DoModal() != IDOK) return;
    const int kind = dialog.m_bFrame ? 1 : 0;
    // Without a frame the width is stored as 0 too: a width of 3 with the frame switched off gives
    // kind 0 and width 0.
    const int width = dialog.m_bFrame ? dialog.m_nWidth : 0;
    table->m_ShadingAttr.m_borderKind = kind;
    table->m_ShadingAttr.m_borderWidth = width;
    // Only direct children that are cells are changed, so a table nested inside a cell keeps its
    // own border.
    for (int i = 0; i < table->GetChildCount(); ++i) {
        CEditNode* c = table->GetEditChild(i);
        if (NodeTypeOf(c) != NodeCode::EditCell) continue;
        c->m_ShadingAttr.m_borderKind = kind;
        c->m_ShadingAttr.m_borderWidth = width;
    }
    // The mark must be set before OnUpdate, which is what brings the view up to date with the new
    // borders.
    table->m_Layout.bRelayout = 1;
    doc->SetModifiedFlag(TRUE);
    OnUpdate(nullptr, 0, nullptr);
}

void CTolvaView::OnUpdateTableFormat(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_Caret.m_pNode && m_Caret.m_pNode->FindEnclosing(NodeCode::EditCell));
}

// --- select all ---

void CTolvaView::OnSelectAll() {
    // The selection covers the caret's paragraph, not the whole sheet.
    CEditNode* paragraph = m_Caret.m_pNode ? m_Caret.m_pNode->FindEnclosing(NodeCode::EditSentence) : nullptr;
    if (!paragraph) return;
    CEditNode* first = paragraph->GetFirstCaretStop();
    CEditNode* last = paragraph->GetLastCaretStop();
    // Both ends are checked before the caret is touched, so a paragraph without a caret stop
    // leaves the present selection as it was.
    if (!first || !last) return;
    m_Caret.m_pAnchor = first;
    m_Caret.m_nAnchorSide = 0;
    m_Caret.m_pNode = last;
    // A selection changes no layout, so a repaint is enough.
    Invalidate(FALSE);
}

void CTolvaView::OnUpdateSelectAll(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_Caret.m_pNode != nullptr);
}

// --- score settings ---

void CTolvaView::OnScoreSettings() {
    CTolvaDoc* doc = GetDocument();
    CEditPrint* sheet = GetSheet();
    if (!doc || NodeTypeOf(sheet) != NodeCode::EditPrint) return;
    try {
        SCORE_DIALOG_VALUES values;
        if (!ReadScoreRows(sheet, &values)) return;
        CScoringDisplayDlg dialog(this);
        // A sheet without big questions opens the dialog without rows.
        dialog.SetScoreRows(values.rows.data(), (int)values.rows.size());
        dialog.m_nBracketStyle = values.nBracket;
        dialog.m_nVisibility = values.nVisibility;
        // With no rows there is nothing to write back, so OK then counts as a cancel and the
        // document is not marked as modified.
        if (dialog.DoModal() != IDOK || values.rows.empty()) return;
        // The edited rows return into the same vector that filled the dialog; its size is
        // unchanged, so the rows keep their number and order for WriteScoreRows.
        dialog.GetScoreRows(values.rows.data(), (int)values.rows.size());
        WriteScoreRows(sheet, values.rows, dialog.m_nBracketStyle);
        doc->SetModifiedFlag(TRUE);
        OnUpdate(nullptr, 0, nullptr);
    } catch (...) {
        // The model ends a command silently.
    }
}
