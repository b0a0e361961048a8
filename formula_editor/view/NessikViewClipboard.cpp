// Copy, cut and paste through the clipboard service (the node list the sheet editor and the
// formula labels share, and text), select all, and undo and redo as a replay of the document's
// history.
#include "formula_editor/document/EditMathSentence.h"
#include "formula_editor/view/NessikView.h"
#include "gui/InputCharFont.h"
#include "gui/NodeClipboard.h"
#include "model/core/XmlChars.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "platform/afxwin/UiServices.h"
#include "storage/ExportCharMapping.h"

#include <cstring>
#include <vector>

namespace {

const char kGaijiFace[] = "Orvane Gaiji";

// A null node yields 0, so a caller may test a parent or child that is missing and have every mask
// test on it fail.
DWORD TypeOf(const CEditNode* pNode) {
    return pNode ? (DWORD)pNode->GetType() : 0;
}

BOOL Has(const CEditNode* pNode, DWORD bits) {
    return (TypeOf(pNode) & bits) != 0;
}

// The node must not be null: Has tolerates one, but the descendant search is called on the node
// itself. The search covers any depth, so an answer nested inside a fraction counts too.
BOOL HoldsInlineAnswer(CEditNode* pNode) {
    return Has(pNode, NodeBits::InlineAnswer) || pNode->FindDescendantByMask((int)NodeBits::InlineAnswer);
}

// Pasted into an in-text answer, an answer gives its content, and nothing that holds an answer
// of its own, nor a line break, goes in.
void DissolveInlineAnswers(std::vector<CEditNode*>* pNodes) {
    // The survivors are gathered in their old order and swapped in at the end. Whatever is not
    // kept is deleted on the way, so the caller owns exactly what the list holds afterwards.
    std::vector<CEditNode*> kept;
    for (CEditNode* n : *pNodes) {
        if (Has(n, NodeBits::InlineAnswer)) {
            // Detaching shortens the child list, so child 0 is the next one in every round. A
            // child must be detached before its answer is deleted, or it would still belong to the
            // parent that is going away.
            while (n->GetChildCount() > 0) {
                CEditNode* child = n->GetEditChild(0);
                child->Detach();
                if (HoldsInlineAnswer(child) || Has(child, NodeBits::LineBreak))
                    delete child;
                else
                    kept.push_back(child);
            }
            delete n;
        } else if (HoldsInlineAnswer(n)) {
            // Unlike a top-level answer, a node with an answer somewhere below it is dropped
            // whole, along with its other content.
            delete n;
        } else {
            kept.push_back(n);
        }
    }
    pNodes->swap(kept);
}

// Makes a node of another character class with the source's content. The source stays with the
// caller, which deletes it after inserting the copy.
template <class CHAR> CEditNode* CharacterCopy(CEditChar* pFrom) {
    CHAR* pCopy = new CHAR;
    pCopy->CopyFrom(pFrom);
    return pCopy;
}

// The face and italic flag of a pasted character's class; the gaiji face only for Unicode text.
void ChoosePasteFace(CEditCaret* pCaret, WCHAR ch, BOOL bUnicode) {
    LOGFONTA face{};
    int italic = 0;
    // Three classes by code: '7' takes the numeric font, 'x' the half-width one, and anything from
    // 0x80 up the default one. A full-width digit (U+FF17) is therefore not numeric here.
    if (ch < 0x80 && ch >= u'0' && ch <= u'9') {
        GetMathNumericFont(&face);
        italic = GetMathNumericFontItalic();
    } else if (ch < 0x80) {
        GetHankakuFont(&face, 0);
        italic = GetHankakuFontItalic(0);
    } else {
        GetDefaultFont(&face, 0);
        italic = GetDefaultFontItalic(0);
        // The mapped value itself is not used; what counts is whether the character has a mapping.
        WCHAR mapped = 0;
        if (bUnicode && MapCharForExport(ch, &mapped)) std::strcpy(face.lfFaceName, kGaijiFace);
    }
    // Ends the name inside its array, since the next call reads it as a C string.
    face.lfFaceName[LF_FACESIZE - 1] = 0;
    ApplyFontFace(&pCaret->m_InputFont, face.lfFaceName);
    pCaret->m_InputFont.lfItalic = italic ? 1 : 0;
}

// The op codes a replay understands; records of any other code are passed over.
BOOL IsReplayedOp(int op) {
    switch (op) {
    case UndoOp::FixedSize:
    case UndoOp::FontSize:
    case UndoOp::Bold:
    case UndoOp::Italic:
    case UndoOp::Face:
    case UndoOp::LogFont:
    case UndoOp::InsertedBefore:
    case UndoOp::InsertedAt:
    case UndoOp::RemovedForward:
    case UndoOp::RemovedBackward:
    case UndoOp::RemovedAt:
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// --- copy and cut ---

BOOL CNessikView::CopySelection() {
    // An empty selection and a list that cannot be stored both give FALSE with the clipboard
    // untouched. CutSelection relies on that result before it deletes anything.
    const std::vector<CEditNode*> nodes = SelectedSiblings(m_Caret);
    std::vector<BYTE> bytes;
    if (nodes.empty() || !StoreNodeList(nodes, &bytes)) return FALSE;
    return AfxGetUiServices()->SetClipboard({CClipboardItem{GetNodeListFormat(), std::move(bytes)}});
}

void CNessikView::OnEditCopy() {
    try {
        if (HasSelection()) CopySelection();
    } catch (...) {
    }
}

void CNessikView::CutSelection() {
    // What could not be put on the clipboard stays in the formula.
    if (!HasSelection() || !CopySelection()) return;
    // The group collects the deletion's records and is handed to PushOrDelete on both outcomes, so
    // nothing here may use it after that call.
    CEditUndoList* group = new CEditUndoList;
    const BOOL deleted = DeleteSelectionInto(group);
    if (deleted && m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
    PushOrDelete(group);
    if (deleted) EndViewEdit(TRUE);
}

void CNessikView::OnEditCut() {
    try {
        CutSelection();
    } catch (...) {
    }
}

// --- paste ---

void CNessikView::OnEditPaste() {
    try {
        PasteClipboard();
    } catch (...) {
    }
}

void CNessikView::PasteClipboard() {
    CEditNode* caretParent = m_Caret.m_pNode ? m_Caret.m_pNode->GetEditParent() : nullptr;
    // Nodes go in beside the caret's node, so it needs a parent; directly under the root sentence
    // nothing is pasted.
    if (!caretParent || TypeOf(caretParent) == NodeCode::EditMathSentence) return;
    CUiServices* ui = AfxGetUiServices();
    UINT format = 0;
    // Richest format first: the first one on offer is chosen, and if its data then cannot be read,
    // the others are not tried.
    for (UINT f : {GetNodeListFormat(), (UINT)CF_UNICODETEXT, (UINT)CF_TEXT})
        if (ui->HasClipboardFormat(f)) {
            format = f;
            break;
        }
    std::vector<BYTE> data;
    if (!format || !ui->GetClipboard(format, data) || data.empty()) return;
    CNessikDoc* doc = GetDocument();

    if (format == GetNodeListFormat()) {
        std::vector<CEditNode*> nodes;
        // Loading comes before the selection is deleted, so an unreadable list leaves the formula
        // as it was.
        if (LoadNodeList(data, &nodes) != NODE_LIST_LOADED) return;
        // The deletion and the insertions share one group, so a single undo takes the pasted nodes
        // out and brings the replaced selection back.
        CEditUndoList* group = new CEditUndoList;
        if (DeleteSelectionInto(group)) m_Caret.m_pNode->SetSentenceDirty(TRUE);
        m_Caret.ClearAnchor();
        if (m_Caret.m_pNode->FindAncestorByMask((int)NodeBits::InlineAnswer, TRUE))
            DissolveInlineAnswers(&nodes);
        // Read after the deletion, which can move the caret. Everything is inserted before this
        // one node, which keeps the list's order: with X at the caret, pasting a and b gives a X,
        // then a b X, and the caret ends behind both.
        CEditNode* ref = m_Caret.m_pNode;
        const BOOL inMath = Has(ref->GetEditParent(), NodeBits::Formula);
        auto insert = [&](CEditNode* n) {
            group->AddRecord(UndoOp::InsertedBefore, n, ref, 0, nullptr);
            ref->InsertBefore(n);
        };
        // Declared outside the try block so that the handler knows which node was in progress.
        size_t next = 0;
        try {
            for (; next < nodes.size(); ++next) {
                CEditNode* n = nodes[next];
                const DWORD type = TypeOf(n);
                CEditChar* asChar = (type & NodeBits::Character) ? dynamic_cast<CEditChar*>(n) : nullptr;
                if (inMath && type == NodeCode::EditMath) {
                    // A whole formula gives its content, without its line breaks.
                    while (n->GetChildCount() > 0) {
                        CEditNode* child = n->GetEditChild(0);
                        child->Detach();
                        if (TypeOf(child) == NodeCode::EditMathCR)
                            delete child;
                        else
                            insert(child);
                    }
                    delete n;
                } else if (inMath && (type & NodeBits::Formula)) {
                    insert(n);
                } else if (inMath) {
                    // Text characters become formula characters; anything else has no place here.
                    if (asChar && !(type & NodeBits::LineBreak)) insert(CharacterCopy<CEditMathChar>(asChar));
                    delete n;
                } else if (!(type & NodeBits::Formula)) {
                    // Outside a formula the paste accepts formula nodes alone; plain text from a
                    // node list is dropped.
                    delete n;
                } else if (type == NodeCode::EditMath) {
                    insert(n);
                } else if (type & NodeBits::Container) {
                    // A bare fraction or other formula container cannot stand in the text by
                    // itself, so a new formula is built around it, with the container as child 0,
                    // ahead of whatever AppendEmptyArgs put there.
                    CEditMath* pMath = new CEditMath;
                    pMath->AppendEmptyArgs(TRUE);
                    pMath->InsertChild(0, n);
                    insert(pMath);
                } else {
                    // The reverse of the case inside a formula: a lone formula character becomes a
                    // text character.
                    if (asChar && !(type & NodeBits::LineBreak)) insert(CharacterCopy<CEditChar>(asChar));
                    delete n;
                }
            }
        } catch (...) {
            // Nodes before this index are already placed or deleted, and the one in progress may
            // be either, so deletion starts after it. Control then goes on below, and what was
            // inserted so far can still be undone.
            for (size_t j = next + 1; j < nodes.size(); ++j) delete nodes[j];
        }
        PushOrDelete(group);
        if (doc) doc->SetModifiedFlag();
        if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
        EndViewEdit(TRUE);
        return;
    }

    // Text: each character in the face of its class. What XML cannot hold, and control
    // characters, have no place in a formula.
    const BOOL unicode = format == CF_UNICODETEXT;
    const CStringW text = KeepXmlChars(ClipboardText(format, data));
    CEditUndoList* group = new CEditUndoList;
    if (DeleteSelectionInto(group)) m_Caret.m_pNode->SetSentenceDirty(TRUE);
    m_Caret.ClearAnchor();
    // The caret node is tested in each round because InsertChar receives the caret and may change
    // it.
    for (int i = 0; i < text.GetLength() && m_Caret.m_pNode; ++i) {
        const WCHAR ch = text.GetAt(i);
        // Tabs and line ends fall below 0x20, so several lines of text are pasted as one run.
        if (ch < 0x20 || ch == 0x7F) continue;
        // Each character borrows the caret's input format for its face. Restoring it at the end of
        // the round, even after a failed insertion, keeps the paste from changing what the user
        // types next.
        const CInputFormatCopy saved(m_Caret);
        ChoosePasteFace(&m_Caret, ch, unicode);
        if (m_Caret.m_pNode->InsertChar(&m_Caret, CStringW(ch), group)) {
            if (doc) doc->SetModifiedFlag();
            if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
        }
        saved.RestoreTo(&m_Caret);
    }
    PushOrDelete(group);
    EndViewEdit(FALSE);
}

// --- select all ---

void CNessikView::SelectAll() {
    if (!m_Caret.m_pNode) return;
    // Climbs to the enclosing sentence, then puts the anchor on its first leaf stop and the caret
    // on its last. If either is missing, the old selection stays.
    CEditNode* root = m_Caret.m_pNode;
    while (root && TypeOf(root) != NodeCode::EditMathSentence) root = root->GetEditParent();
    CEditNode* first = root ? root->GetFirstLeafStop() : nullptr;
    CEditNode* last = root ? root->GetLastLeafStop() : nullptr;
    if (first && last) {
        m_Caret.m_pAnchor = first;
        m_Caret.m_pNode = last;
    }
    Invalidate(FALSE);
}

void CNessikView::OnSelectAll() {
    SelectAll();
}

// --- undo and redo ---

BOOL CNessikView::IsInFormulaTree(CEditNode* pNode) const {
    // The root counts as part of its own tree. A null node, or a view with no document or root,
    // gives FALSE.
    CNessikDoc* doc = GetDocument();
    CEditMathSentence* root = doc ? doc->GetFormulaRoot() : nullptr;
    return pNode && root && (pNode == root || root->HasDescendant(pNode));
}

BOOL CNessikView::ReplayHistory(BOOL bUndo) {
    CNessikDoc* doc = GetDocument();
    CEditUndoList* group = doc ? (bUndo ? doc->GetUndoGroup() : doc->GetRedoGroup()) : nullptr;
    if (!group) return FALSE;
    std::vector<CEditNode*> removed;
    // A working copy that the records may move; the view's own caret is not set until the replay
    // has finished and this node has been checked.
    CEditNode* caret = m_Caret.m_pNode;
    const int n = group->GetCount();
    for (int k = 0; k < n; ++k) {
        // Undo runs from the newest record to the oldest, redo the other way: with three records,
        // 2, 1, 0 against 0, 1, 2. A record refers to the tree as it stood at its own step, so the
        // order matters.
        CEditUndoRecord* r = group->GetAt(bUndo ? n - 1 - k : k);
        if (r && IsReplayedOp(r->m_nOperation)) ApplyUndoRecord(r, bUndo, &removed, &caret);
    }
    // Nodes taken out are handed to the document after the last record, since a later record of
    // the group may still name one of them.
    for (CEditNode* node : removed) doc->TrackRemovedNode(node);
    // The selection may have gone with what the replay took out: its anchor then goes too, and
    // the caret stands on the node the records name.
    if (m_Caret.m_pAnchor && !IsInFormulaTree(m_Caret.m_pAnchor)) m_Caret.ClearAnchor();
    if (!IsInFormulaTree(caret)) {
        CEditMathSentence* root = doc->GetFormulaRoot();
        // With no usable node from the records, the caret falls back to the formula's first leaf
        // stop, or to null if there is no root.
        caret = root ? root->GetFirstLeafStop() : nullptr;
        m_Caret.ClearAnchor();
    }
    m_Caret.m_pNode = caret;
    if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
    TellContainer();
    if (m_Caret.m_pNode) SyncCaret(TRUE);
    ScrollCaretIntoView();
    return TRUE;
}

void CNessikView::OnEditUndo() {
    try {
        ReplayHistory(TRUE);
    } catch (...) {
    }
}

void CNessikView::OnEditRedo() {
    try {
        ReplayHistory(FALSE);
    } catch (...) {
    }
}

// --- update handlers ---

void CNessikView::OnUpdateHasSelection(CCmdUI* pCmdUI) {
    // The anchor alone marks a selection here; it is not compared with the caret.
    pCmdUI->Enable(m_Caret.m_pAnchor != nullptr);
}

void CNessikView::OnUpdateSelectAll(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_Caret.m_pNode != nullptr);
}

// Leaves the item's enabled state and check mark as they are.
void CNessikView::OnUpdateNothing(CCmdUI*) {}

void CNessikView::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
}
