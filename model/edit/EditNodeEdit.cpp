// The base behaviour of the node interface: hit testing, selection, insertion, deletion,
// line breaks, line-break lookups and the deep font operations.
#include "model/edit/EditNode.h"

#include "model/core/Units.h"
#include "model/core/Utilities.h"
#include "model/draw/Caret.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditHooks.h"
#include "model/edit/EditUndo.h"
#include "platform/gdi/Gdi.h"

#include <cstring>

namespace {

DWORD TypeOf(CQMXMLNode* n) {
    return n ? (DWORD)n->GetType() : 0;
}
BOOL HasBits(CQMXMLNode* n, DWORD mask) {
    return (TypeOf(n) & mask) != 0;
}

// Nodes removed by an edit stay alive for the undo list; without one they are deleted.
void RemoveNode(CEditNode* n, CEditUndoList* pUndo) {
    // Callers add the undo record before calling this, while the node still has its place among
    // its siblings. Without an undo list the node must not be used afterwards.
    if (pUndo)
        n->Detach();
    else
        n->DetachAndDelete();
}

} // namespace

void CEditNode::Layout(CDC*, CEditMapper*, EDIT_LAYOUT_CONTEXT*) {}

int CEditNode::Arrange(EDIT_LAYOUT_CONTEXT*, int) {
    return 0;
}

void CEditNode::Draw(CDC*, CEditMapper*, EDIT_LAYOUT_CONTEXT*) {}

// Right and bottom edges are outside the cell. With left 10 and right 20, x from 10 to 19 hits; 15
// still counts as the front half and 16 as the rear. On a miss pAfter is left untouched.
CEditNode* CEditNode::HitTest(int x, int y, int* pAfter) {
    const RECT& r = m_Layout.rcCell;
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return nullptr;
    if (pAfter) *pAfter = x > r.left + (r.right - r.left) / 2 ? 1 : 0;
    return this;
}

// Anchor and caret node must share a parent, since only their child indexes are compared.
BOOL CEditNode::GetSelectionRange(CEditCaret* pCaret, int* pFirst, int* pLast) {
    if (!pCaret || !pCaret->m_pAnchor || !pCaret->m_pNode) return FALSE;
    int a = pCaret->m_pAnchor->GetIndexInParent();
    int c = pCaret->m_pNode->GetIndexInParent();
    int first = a < c ? a : c;
    int last = a < c ? c : a;
    // The caret stands before its node, so the higher end is not part of the selection: anchor 2
    // and caret 5 give 2 to 4, in either order. Equal ends, say 3 and 3, give that single node.
    if (first != last) last--;
    *pFirst = first;
    *pLast = last;
    return TRUE;
}

void CEditNode::DrawSelection(CDC* pDC, CEditMapper* pMapper, CEditCaret* pCaret) {
    try {
        int first, last;
        if (!pDC || !pMapper || !pCaret || !pCaret->m_pAnchor || !pCaret->m_pNode) return;
        if (!GetSelectionRange(pCaret, &first, &last)) return;
        CEditNode* parent = pCaret->m_pNode->GetEditParent();
        if (!parent) return;
        for (int i = first; i <= last && i < parent->GetChildCount(); i++) {
            CEditNode* c = parent->GetEditChild(i);
            if (!c) continue;
            // R2_NOT inverts what is already on the surface, so drawing the same selection a
            // second time takes it away again.
            int oldRop = pDC->SetROP2(R2_NOT);
            CGdiObject* oldBrush = pDC->SelectStockObject(BLACK_BRUSH);
            // The conversion writes into the rectangle it is given, so it works on a copy and the
            // stored layout stays in document units.
            RECT r = c->m_Layout.rcCell;
            pMapper->DocToDeviceRect(&r);
            pDC->Rectangle(&r);
            pDC->SelectObject(oldBrush);
            pDC->SetROP2(oldRop);
        }
    } catch (...) {
    }
}

void CEditNode::ApplyToSelection(CEditCaret* pCaret, const LOGFONTA* pFont) {
    try {
        int first, last;
        if (!pCaret || !pCaret->m_pNode || !GetSelectionRange(pCaret, &first, &last)) return;
        CEditNode* parent = pCaret->m_pNode->GetEditParent();
        if (!parent) return;
        for (int i = first; i <= last && i < parent->GetChildCount(); i++)
            if (CEditNode* c = parent->GetEditChild(i)) c->SetLogFont(pFont, nullptr);
    } catch (...) {
    }
}

int CEditNode::InsertCharCode(CEditCaret* pCaret, const CString& text, CEditUndoList* pUndo) {
    try {
        CStringW w((LPCSTR)text);
        return InsertChar(pCaret, w, pUndo);
    } catch (...) {
        return 0;
    }
}

// The new node goes in before the caret node and the caret keeps its node, so it ends up behind
// the inserted text.
int CEditNode::InsertChar(CEditCaret* pCaret, const CStringW& text, CEditUndoList* pUndo) {
    try {
        if (!pCaret || !pCaret->m_pNode) return 0;
        CEditNode* at = pCaret->m_pNode;
        CEditNode* parent = at->GetEditParent();
        if (!parent) return 0;
        pCaret->m_bKeepRememberedX = 0;
        CEditNode* fresh;
        if (HasBits(parent, NodeBits::Formula)) {
            fresh = CreateMathChar(text);
        } else if (TypeOf(parent) == NodeCode::EditKunten) {
            // The extra one leaves room for the closing line break, which is a child as well: with
            // a limit of 2, a part with 3 children is full. A full part returns 1 although nothing
            // was inserted.
            if (parent->GetChildCount() >= GetKuntenCharLimit(parent) + 1) return 1;
            fresh = CreateKanChar(text);
        } else {
            fresh = new CEditChar(text);
        }
        if (!fresh) return 0;
        fresh->m_Layout.lf = pCaret->m_InputFont;
        if (pUndo) pUndo->AddRecord(UndoOp::InsertedBefore, fresh, at, 0, nullptr);
        at->InsertBefore(fresh);
        return 1;
    } catch (...) {
        return 0;
    }
}

// The caret node stays the same throughout, so inserting each character before it keeps the order
// of the text. A 0 returned partway leaves the characters already inserted in place.
int CEditNode::InsertString(CEditCaret* pCaret, const CStringW& text, CEditUndoList* pUndo) {
    try {
        if (!pCaret || !pCaret->m_pNode) return 0;
        for (int i = 0, n = text.GetLength(); i < n; i++) {
            CEditNode* at = pCaret->m_pNode;
            CEditNode* parent = at ? at->GetEditParent() : nullptr;
            if (!parent) return 0;
            pCaret->m_bKeepRememberedX = 0;
            CStringW unit(text.GetAt(i));
            CEditNode* fresh;
            if (HasBits(at, NodeBits::Formula)) {
                fresh = CreateMathChar(unit);
            } else if (TypeOf(parent) == NodeCode::EditKunten) {
                // A kunten part takes one character beside its break here. Further ones are
                // skipped without making the call fail.
                if (parent->GetChildCount() > 1) continue;
                fresh = CreateKanChar(unit);
            } else {
                fresh = new CEditChar(unit);
            }
            if (!fresh) return 0;
            fresh->m_Layout.lf = pCaret->m_InputFont;
            if (pUndo) pUndo->AddRecord(UndoOp::InsertedBefore, fresh, at, 0, nullptr);
            at->InsertBefore(fresh);
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

int CEditNode::DeleteSelection(CEditCaret* pCaret, CEditUndoList* pUndo) {
    try {
        int first, last;
        // The range has to be read first, because it depends on the anchor that the next line
        // clears.
        if (!GetSelectionRange(pCaret, &first, &last)) return 0;
        pCaret->ClearAnchor();
        CEditNode* parent = pCaret->m_pNode->GetEditParent();
        if (!parent) return 0;
        // With 5 children and a range of 3 to 4, the end is pulled back to 3. If only the closing
        // break was selected, the end falls below the start and the loop removes nothing.
        int count = parent->GetChildCount();
        // The closing line break is never deleted.
        if (last >= count - 1) last = count - 2;
        // Fetched before anything is removed, because the indexes shift afterwards; this node
        // becomes the caret node.
        CEditNode* follow = last + 1 < count ? parent->GetEditChild(last + 1) : parent;
        BOOL keepBreaks = HasBits(parent, NodeBits::Formula) || TypeOf(parent) == NodeCode::EditKunten;
        int idx = first;
        // Removing a child moves the next one into the same index, so idx advances only past a
        // break that is kept, while k counts the nodes of the original range.
        for (int k = 0; k < last - first + 1 && idx < parent->GetChildCount(); k++) {
            CEditNode* c = parent->GetEditChild(idx);
            if (!c) break;
            if (keepBreaks && HasBits(c, NodeBits::LineBreak)) {
                idx++;
                continue;
            }
            if (pUndo) {
                // The following sibling can only be read while the node is still attached; the
                // undo record needs it to mark the place.
                CEditNode* next = static_cast<CEditNode*>(c->GetNextSibling());
                pUndo->AddRecord(UndoOp::RemovedBackward, c, next ? next : follow, 0, nullptr);
            }
            RemoveNode(c, pUndo);
        }
        pCaret->m_pNode = follow;
        return 1;
    } catch (...) {
        return 0;
    }
}

namespace {

// Removes the sheet's empty floating frame after a deletion; the caret leaves it first.
void RemoveEmptyFloat(CEditCaret* pCaret, CEditUndoList* pUndo, BOOL preferNext) {
    CEditNode* root = static_cast<CEditNode*>(pCaret->m_pNode->GetRoot());
    if (TypeOf(root) != NodeCode::EditPrint) return;
    CEditNode* frame = FindEmptyFloat(root);
    if (!frame) return;
    // The caret must leave the frame before it is removed, or it would point into a detached or
    // deleted tree. If the frame has no sibling to go to, it stays.
    if (frame->HasChild(pCaret->m_pNode)) {
        CEditNode* prev = static_cast<CEditNode*>(frame->GetPrevSibling());
        CEditNode* next = static_cast<CEditNode*>(frame->GetNextSibling());
        CEditNode* to = preferNext ? (next ? next : prev) : (prev ? prev : next);
        if (!to) return;
        pCaret->m_pNode = to;
    }
    if (pUndo) pUndo->AddRecord(UndoOp::RemovedForward, frame, pCaret->m_pNode, 0, nullptr);
    RemoveNode(frame, pUndo);
}

// A line break that may not be deleted from its part.
BOOL IsProtectedBreak(CEditNode* brk, CEditNode* parent) {
    if (!HasBits(brk, NodeBits::LineBreak)) return FALSE;
    // The mask matches either bit, so breaks in inline answers and in formulas are both kept.
    if (HasBits(parent, NodeBits::InlineAnswer | NodeBits::Formula)) return TRUE;
    DWORD pt = TypeOf(parent);
    if (pt == NodeCode::EditKunten) return TRUE;
    // Okurigana may hold several breaks, and only the last remaining one is protected.
    return pt == NodeCode::EditOkurigana && parent->CountLineBreaks() <= 1;
}

// Deletes the selection, else the node before (or at) the caret; 1 when something went.
int DeleteAtCaret(CEditNode* self, CEditCaret* pCaret, CEditUndoList* pUndo, BOOL forward) {
    try {
        if (!pCaret || !pCaret->m_pNode) return 0;
        CEditNode* at = pCaret->m_pNode;
        CEditNode* parent = at->GetEditParent();
        if (!parent) return 0;
        if (pCaret->m_pAnchor) {
            self->DeleteSelection(pCaret, pUndo);
            pCaret->ClearAnchor();
        } else if (!forward) {
            CEditNode* victim = static_cast<CEditNode*>(at->GetPrevSibling());
            if (!victim) return 0;
            if (IsProtectedBreak(victim, parent)) return 0;
            if (pUndo) pUndo->AddRecord(UndoOp::RemovedBackward, victim, at, 0, nullptr);
            RemoveNode(victim, pUndo);
            // The layout request goes on the node that stays, as the removed one is no longer part
            // of the tree.
            at->m_Layout.bRelayout = 1;
        } else {
            // Without a following sibling nothing is deleted. This keeps the last child of a
            // parent and ensures the caret has a node to move to.
            CEditNode* next = static_cast<CEditNode*>(at->GetNextSibling());
            if (!next) return 0;
            if (IsProtectedBreak(at, parent)) return 0;
            if (pUndo) pUndo->AddRecord(UndoOp::RemovedForward, at, next, 0, nullptr);
            RemoveNode(at, pUndo);
            pCaret->m_pNode = next;
            next->m_Layout.bRelayout = 1;
        }
        RemoveEmptyFloat(pCaret, pUndo, forward);
        if (!forward) pCaret->m_bKeepRememberedX = 0;
        return 1;
    } catch (...) {
        return 0;
    }
}

} // namespace

int CEditNode::DeleteBackward(CEditCaret* pCaret, CEditUndoList* pUndo) {
    return DeleteAtCaret(this, pCaret, pUndo, FALSE);
}

int CEditNode::DeleteForward(CEditCaret* pCaret, CEditUndoList* pUndo) {
    return DeleteAtCaret(this, pCaret, pUndo, TRUE);
}

int CEditNode::InsertLineBreak(CEditCaret* pCaret, CEditUndoList* pUndo) {
    try {
        if (!pCaret || !pCaret->m_pNode) return 0;
        CEditNode* at = pCaret->m_pNode;
        CEditNode* parent = at->GetEditParent();
        if (!parent) return 0;
        if (HasBits(parent, NodeBits::Formula)) return 0;
        // The whole ancestor chain is checked, because a break is refused at any depth inside
        // these two types, not just directly under them.
        for (CEditNode* a = parent; a; a = a->GetEditParent()) {
            DWORD t = TypeOf(a);
            if (t == NodeCode::EditMath || t == NodeCode::EditCyukai) return 0;
        }
        DWORD pt = TypeOf(parent);
        if (pt == NodeCode::EditRubyText || pt == NodeCode::EditRubyBase || pt == NodeCode::EditKunten)
            return 0;
        // The count is taken before the insertion: with 2 breaks a third is still added, with 3
        // the call is refused.
        if (pt == NodeCode::EditOkurigana && parent->CountLineBreaks() > 2) return 0;

        // The break that follows the caret node serves as the model for the new one, so both lines
        // carry the same character settings and line format. Without a break to copy from, nothing
        // is inserted.
        CEditNode* brk = at->GetNextLineBreak();
        if (!brk && HasBits(at, NodeBits::LineBreak)) brk = this;
        if (!brk) return 0;

        CEditNode* fresh;
        // The kind of the caret node decides the kind of break, so formula and kanbun text get
        // breaks of their own type.
        switch (TypeOf(at)) {
        case NodeCode::EditMathChar:
        case NodeCode::EditMathCR:
            fresh = CreateMathCR();
            break;
        case NodeCode::EditKanChar:
        case NodeCode::EditKanCR:
            fresh = CreateKanCR();
            break;
        default:
            fresh = new CEditCR;
            break;
        }
        if (!fresh) return 0;
        CEditChar* freshChar = dynamic_cast<CEditChar*>(fresh);
        if (CEditChar* from = dynamic_cast<CEditChar*>(brk)) {
            if (freshChar) freshChar->CopyFrom(from);
        }
        CEditCR* freshCR = dynamic_cast<CEditCR*>(fresh);
        CEditCR* fromCR = dynamic_cast<CEditCR*>(brk);
        if (freshCR && fromCR) freshCR->m_LineFormat.Copy(fromCR->m_LineFormat);

        if (pUndo) pUndo->AddRecord(UndoOp::InsertedBefore, fresh, at, 0, nullptr);
        at->InsertBefore(fresh);
        // A selection is dropped here, not replaced: its nodes stay in the text.
        pCaret->ClearAnchor();
        return 1;
    } catch (...) {
        return 0;
    }
}

// ---------------------------------------------------------------------------------------
// Line-break lookups and leaf stops

CEditNode* CEditNode::GetFirstLeafStop() {
    // Starts with the node itself and then follows only the first child at each level, so stops
    // under later children are not found. GetFirstCaretStop leaves out the node itself but
    // searches all children.
    for (CEditNode* n = this; n; n = n->GetChildCount() ? n->GetEditChild(0) : nullptr)
        if (n->IsCaretStop()) return n;
    return nullptr;
}

CEditNode* CEditNode::GetLastLeafStop() {
    for (CEditNode* n = this; n; n = n->GetChildCount() ? n->GetEditChild(n->GetChildCount() - 1) : nullptr)
        if (n->IsCaretStop()) return n;
    return nullptr;
}

// Counts direct children only; breaks nested deeper do not count towards the limits that use this.
int CEditNode::CountLineBreaks() {
    int k = 0;
    for (int i = 0, n = GetChildCount(); i < n; i++)
        if (HasBits(GetChildAt(i), NodeBits::LineBreak)) k++;
    return k;
}

// Looks at earlier siblings only, so a node that is itself a break never answers itself.
CEditNode* CEditNode::GetPrevLineBreak() {
    if (!GetParent()) return nullptr;
    for (CQMXMLNode* n = GetPrevSibling(); n; n = n->GetPrevSibling())
        if (HasBits(n, NodeBits::LineBreak)) return static_cast<CEditNode*>(n);
    return nullptr;
}

CEditNode* CEditNode::GetNextLineBreak() {
    if (!GetParent()) return nullptr;
    for (CQMXMLNode* n = GetNextSibling(); n; n = n->GetNextSibling())
        if (HasBits(n, NodeBits::LineBreak)) return static_cast<CEditNode*>(n);
    return nullptr;
}

// The flag is both input and output. A 1 on entry makes the walk stop once at a break: the flag is
// cleared and null returned, and a second call from the same break goes on.
CEditNode* CEditNode::GetPrevNode(int* pAtBreak) {
    BOOL isBreak = HasBits(this, NodeBits::LineBreak);
    if (isBreak && pAtBreak && *pAtBreak == 1) {
        *pAtBreak = 0;
        return nullptr;
    }
    if (!isBreak && pAtBreak) *pAtBreak = 0;
    return static_cast<CEditNode*>(GetPrevInLevel());
}

// Clears the flag in the same cases as GetPrevNode, but goes on at a break instead of returning
// null.
CEditNode* CEditNode::GetNextNode(int* pAtBreak) {
    if (pAtBreak) {
        if (HasBits(this, NodeBits::LineBreak)) {
            if (*pAtBreak == 1) *pAtBreak = 0;
        } else {
            *pAtBreak = 0;
        }
    }
    return static_cast<CEditNode*>(GetNextInLevel());
}

// Direct children come before deeper levels: if child 0 only contains a stop and child 2 is one,
// child 2 is the answer. Null means there is no stop below this node.
CEditNode* CEditNode::GetFirstCaretStop() {
    int n = GetChildCount();
    for (int i = 0; i < n; i++)
        if (CEditNode* c = GetEditChild(i))
            if (c->IsCaretStop()) return c;
    for (int i = 0; i < n; i++)
        if (CEditNode* c = GetEditChild(i))
            if (CEditNode* s = c->GetFirstCaretStop()) return s;
    return nullptr;
}

// The same two passes from the end, so a direct child that is a stop wins over a later one that
// merely contains one.
CEditNode* CEditNode::GetLastCaretStop() {
    int n = GetChildCount();
    for (int i = n - 1; i >= 0; i--)
        if (CEditNode* c = GetEditChild(i))
            if (c->IsCaretStop()) return c;
    for (int i = n - 1; i >= 0; i--)
        if (CEditNode* c = GetEditChild(i))
            if (CEditNode* s = c->GetLastCaretStop()) return s;
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Deep font operations

void CEditNode::SetFontSizeDeep(SIZE size, BOOL self, CEditUndoList* pUndo) {
    if (self) SetFontSize(size, pUndo);
    for (int i = 0, n = GetChildCount(); i < n; i++) {
        CEditNode* c = GetEditChild(i);
        // HasBits is false for a null child too, so no separate check is needed. A child without
        // the DocumentNode bit is skipped together with everything below it.
        if (HasBits(c, NodeBits::DocumentNode)) c->SetFontSizeDeep(size, TRUE, pUndo);
    }
}

void CEditNode::SetFaceDeep(LPCSTR face, BOOL self, BOOL keepGaiji, CEditUndoList* pUndo) {
    if (self) {
        // With keepGaiji set, a node in the gaiji face keeps it, but the walk still goes on to its
        // children.
        if (!(keepGaiji && std::strstr(m_Layout.lf.lfFaceName, "Orvane Gaiji"))) SetFaceFromName(face, pUndo);
    }
    for (int i = 0, n = GetChildCount(); i < n; i++) {
        CEditNode* c = GetEditChild(i);
        if (HasBits(c, NodeBits::DocumentNode)) c->SetFaceDeep(face, TRUE, keepGaiji, pUndo);
    }
}

namespace {
BOOL IsFormulaContainer(CQMXMLNode* n) {
    return HasBits(n, NodeBits::Formula) && HasBits(n, NodeBits::Container);
}
} // namespace

void CEditNode::SetTextSizeDeep(SIZE size, BOOL self, CEditUndoList* pUndo) {
    if (self) SetFontSize(size, pUndo);
    if (IsFormulaContainer(this)) ApplyMathContainerFontSize(this, size, pUndo);
    for (int i = 0, n = GetChildCount(); i < n; i++) {
        CEditNode* c = GetEditChild(i);
        if (!c) continue;
        c->SetFontSize(size, pUndo);
        // A formula container is handed to the helper and not descended into here; other children
        // take the same size through their whole subtree.
        if (IsFormulaContainer(c))
            ApplyMathContainerFontSize(c, size, pUndo);
        else
            c->SetTextSizeDeep(size, TRUE, pUndo);
    }
}
