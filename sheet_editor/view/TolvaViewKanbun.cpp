// The sheet view's commands on kanbun blocks (the kunten settings dialog, erasing kinds of
// reading marks) and the switch into and out of name-field editing.
#include "gui/KuntenDialogSite.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditKan.h"
#include "platform/afxwin/CmdTarget.h"
#include "sheet_editor/view/KanbunIds.h"
#include "sheet_editor/view/KanbunMarks.h"
#include "sheet_editor/view/KuntenSession.h"
#include "sheet_editor/view/TolvaView.h"

#include <vector>

namespace {

CEditKan* BlockOf(CEditNode* pNode) {
    return static_cast<CEditKan*>(pNode ? pNode->FindAncestor((int)NodeCode::EditKan, TRUE) : nullptr);
}

} // namespace

// --- the name field ---

void CTolvaView::OnEditNameField() {
    if (m_nEditMode == VIEW_MODE_NAME_FIELD) {
        EndNameFieldEdit();
        return;
    }
    // Entering needs the name field the right-click or the double-click chose; it leaves the
    // document's modified flag alone.
    if (NodeTypeOf(m_pEditedNameField) != NodeCode::EditKimeiran) return;
    RunEdit(
        [this](CEditCaret* caret, CEditUndoList* group) {
            caret->ClearAnchor();
            m_SavedCaret = *caret;
            const int old = m_nEditMode;
            m_nEditMode = VIEW_MODE_NAME_FIELD;
            group->AddRecord(UndoOp::EnterNameField, m_pEditedNameField, caret->m_pNode, old, nullptr);
            return FALSE;
        },
        0);
    OnUpdate(nullptr, 0, nullptr);
}

// --- the kunten settings dialog ---

void CTolvaView::OnUpdateKuntenShow(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_Mapper.m_bVertical && m_Caret.m_pNode ? TRUE : FALSE);
}

void CTolvaView::OnKuntenShow() {
    if (!m_Mapper.m_bVertical || !m_Caret.m_pNode || m_pKuntenSession) return;
    m_Caret.ClearAnchor();
    CEditKan* block = BlockOf(m_Caret.m_pNode);
    if (!block || !CKuntenSession::MainCharOf(block)) return;
    CKuntenDialogSite* dialog = CreateKuntenDialog(m_bKuntenPaletteShown);
    if (!dialog) return;
    CKuntenSession session(this, dialog);
    m_pKuntenSession = &session;
    try {
        session.Run(block);
    } catch (...) {
    }
    m_pKuntenSession = nullptr;
}

// --- erasing reading marks ---

void CTolvaView::OnUpdateEraseKunten(CCmdUI* pCmdUI) {
    BOOL enable = FALSE;
    if (m_Caret.m_pNode) {
        if (m_Caret.m_pAnchor)
            enable = NodeTypeOf(m_Caret.m_pAnchor) == NodeCode::EditKan;
        else
            enable = BlockOf(m_Caret.m_pNode) != nullptr;
    }
    pCmdUI->Enable(enable);
}

void CTolvaView::OnEraseKunten(UINT nID) {
    if (!m_Caret.m_pNode || !IsKanbunEraseCommand(nID)) return;
    CEditNode* container = nullptr;
    std::vector<CEditNode*> range;
    if (m_Caret.m_pAnchor) {
        int first, last;
        if (!m_Caret.m_pNode->GetSelectionRange(&m_Caret, &first, &last)) return;
        container = m_Caret.m_pNode->GetEditParent();
        m_Caret.ClearAnchor();
        for (int i = first; container && i <= last && i < container->GetChildCount(); ++i)
            range.push_back(container->GetEditChild(i));
    } else if (CEditKan* block = BlockOf(m_Caret.m_pNode)) {
        container = block->GetEditParent();
        range.push_back(block);
    }
    if (!container || range.empty()) return;
    // A kanbun block is never its container's last child: a line break ends every container.
    CEditNode* target = static_cast<CEditNode*>(range.back()->GetNextSibling());
    if (!target) target = container;
    // The document is marked modified even when every part was empty already.
    RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            for (CEditNode* n : range)
                if (NodeTypeOf(n) == NodeCode::EditKan)
                    EraseKanbunMarks(static_cast<CEditKan*>(n), nID, target, caret, group);
            caret->m_pNode = target;
            return TRUE;
        },
        EDIT_TAKE_FORMAT | EDIT_RELAYOUT_BY_HINT);
}
