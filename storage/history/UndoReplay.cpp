/*
 * Replays one undo action by changing the edit model and the view state record by record.
 * ReplayUndoAction walks the list in the direction asked for and hands the records to
 * ReplayRecord, which sorts them by op code into structural changes, name-field mode changes and
 * attribute changes. The first two kinds are carried out here through the node, the history and
 * the view, while attribute records go on to ApplyUndoRecord. A kStop travels back up through
 * ReplayRecord and ends the walk at once.
 */
#include "storage/history/UndoReplay.h"

#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/EditPrint.h"
#include "storage/history/UndoHistory.h"

namespace {

enum Step { kNext, kStop };

// The op codes of the attribute records; the model applies them.
bool IsAttributeOp(int op) {
    switch (op) {
    case UndoOp::FixedSize:
    case UndoOp::FontSize:
    case UndoOp::Bold:
    case UndoOp::Italic:
    case UndoOp::Face:
    case UndoOp::TextColor:
    case UndoOp::ShadingColor:
    case UndoOp::ShadingPattern:
    case UndoOp::FlatWidth:
    case UndoOp::CondensedWidth:
    case UndoOp::Subscript:
    case UndoOp::Superscript:
    case UndoOp::LogFont:
    case UndoOp::UnderlineKind:
    case UndoOp::UnderlineWidth:
    case UndoOp::StrikeKind:
    case UndoOp::StrikeWidth:
    case UndoOp::BorderKind:
    case UndoOp::BorderWidth:
    case UndoOp::KanUnderlineKind:
    case UndoOp::KanUnderlineWidth:
    case UndoOp::BlockUnderlineKind:
    case UndoOp::BlockUnderlineWidth:
    case UndoOp::Alignment:
    case UndoOp::KanFrameMode:
    case UndoOp::SerialStyle:
    case UndoOp::SerialSize:
    case UndoOp::SerialFace:
    case UndoOp::SerialNumber:
    case UndoOp::SerialText:
        return true;
    }
    // A code not listed above makes ReplayRecord skip the record and go on, so a new attribute op
    // has no effect here until it is added.
    return false;
}

bool IsNameField(CEditNode* n) {
    return n && (DWORD)n->GetType() == NodeCode::EditKimeiran;
}

void SetPlacement(CUndoViewState* view, int page, int flag) {
    CEditNode* root = view->GetSheetRoot();
    if (root && (DWORD)root->GetType() == NodeCode::EditPrint)
        static_cast<CEditPrint*>(root)->SetPageNameField(page, flag);
}

void TakeOut(CEditNode* n, CUndoHistory* history) {
    n->Detach();
    // A null history is accepted: the node is then just detached.
    if (history) history->AddRemovedNode(n);
}

// Structural records: the node goes out, or back before its reference or at its index.
void ReplayStructure(CEditUndoRecord* r, BOOL undo, CUndoViewState* view, CUndoHistory* history) {
    CEditNode* n = r->m_pNode;
    const int op = r->m_nOperation;
    const int data = (int)r->m_nNewValue;
    // Undoing an insertion and redoing a removal take the node out.
    const bool out = (op & UndoOp::InsertBit) ? undo : !undo;
    if (out) {
        TakeOut(n, history);
    } else if (op == UndoOp::InsertedBefore || op == UndoOp::RemovedForward ||
               op == UndoOp::RemovedBackward) {
        // These three ops find their place by the reference node; without one nothing is put back.
        if (r->m_pRef) r->m_pRef->InsertBefore(n);
    } else if (r->m_pParent) {
        r->m_pParent->InsertChild(r->m_nIndex, n);
    }
    // Both name-field ops keep the page in m_nOldValue. Undoing a placement clears the flag to 0
    // and undoing a removal sets it to 1, while a redo writes the recorded new value.
    if (op == UndoOp::NameFieldPlaced) SetPlacement(view, r->m_nOldValue, undo ? 0 : data);
    if (op == UndoOp::NameFieldRemoved) SetPlacement(view, r->m_nOldValue, undo ? 1 : data);
}

// Records of entering and leaving name-field editing.
Step ReplayMode(CEditUndoRecord* r, BOOL undo, CUndoViewState* view) {
    CEditNode* n = r->m_pNode;
    const bool leave = r->m_nOperation == UndoOp::LeaveNameField;
    // The cast makes a nonzero BOOL other than 1 compare equal to true.
    if (leave == (bool)undo) {
        // Back into the editing: undo of leaving, redo of entering.
        const int mode = undo ? r->m_nOldValue : EDIT_MODE_NAME_FIELD;
        // Checked before the view is touched, so that a stop here leaves mode, field and caret as
        // they were.
        if (mode == EDIT_MODE_NAME_FIELD && !IsNameField(n)) return kStop;
        if (!undo) view->SaveCaret();
        view->SetEditMode(mode);
        if (mode == EDIT_MODE_NAME_FIELD) view->SetEditedNameField(n);
    } else if (undo) {
        view->SetEditMode(r->m_nOldValue);
        view->SetEditedNameField(nullptr);
    } else {
        view->SetEditMode(EDIT_MODE_TEXT);
        view->SetEditedNameField(nullptr);
        view->SaveCaret();
    }
    return kNext;
}

Step ReplayRecord(CEditUndoRecord* r, BOOL undo, CUndoViewState* view, CUndoHistory* history) {
    const int op = r->m_nOperation;
    CEditNode* n = r->m_pNode;
    if (op & (UndoOp::InsertBit | UndoOp::RemoveBit)) {
        switch (op) {
        case UndoOp::InsertedBefore:
        case UndoOp::InsertedAt:
        case UndoOp::NameFieldPlaced:
        case UndoOp::RemovedForward:
        case UndoOp::RemovedBackward:
        case UndoOp::RemovedAt:
        case UndoOp::NameFieldRemoved:
            // A record without a node changes no structure, but the caret below still moves to its
            // reference.
            if (n) ReplayStructure(r, undo, view, history);
            break;
        default:
            return kNext;
        }
    } else if (op == UndoOp::LeaveNameField || op == UndoOp::EnterNameField) {
        if (ReplayMode(r, undo, view) == kStop) return kStop;
    } else {
        if (!IsAttributeOp(op) || !n) return kNext;
        // Alignment belongs to line breaks alone.
        if (op == UndoOp::Alignment && !((DWORD)n->GetType() & NodeBits::LineBreak)) return kNext;
        // Attribute records return here and so never move the caret.
        return ApplyUndoRecord(r, undo, nullptr, nullptr) ? kNext : kStop;
    }
    if (r->m_pRef) view->SetCaretNode(r->m_pRef);
    return kNext;
}

} // namespace

BOOL ReplayUndoAction(CEditUndoList* pAction, BOOL bUndo, CUndoViewState* pView, CUndoHistory* pHistory) {
    if (!pAction || !pView) return FALSE;
    try {
        const int count = pAction->GetCount();
        for (int k = 0; k < count; ++k) {
            // With three records undo visits 2, 1, 0 and redo 0, 1, 2.
            CEditUndoRecord* r = pAction->GetAt(bUndo ? count - 1 - k : k);
            if (r && ReplayRecord(r, bUndo, pView, pHistory) == kStop) return FALSE;
        }
        return TRUE;
    } catch (...) {
        // A throw from a record ends the action with the same result as a stop.
        return FALSE;
    }
}
