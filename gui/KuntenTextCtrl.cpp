/*
 * Shows and edits one kanbun block, the first child of m_Root. The dialog's changes to a mark part
 * or the frame mode follow one path: collect undo records in a group while changing the tree, push
 * the group to the history, then Refresh and NotifyChanged. Size changes skip the history and the
 * notice. The caret points into the same tree, so code that removes nodes first or afterwards
 * moves it to a stop that still exists. PasteNodes fits incoming nodes to the place where the
 * caret stands.
 */
#include "gui/KuntenTextCtrl.h"

#include "model/edit/EditUndo.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditKunten.h"
#include "platform/win/MulDiv.h"

#include <cstdlib>

namespace {

int AbsHeight(CEditNode* pNode) {
    return pNode ? std::abs((int)pNode->m_Layout.lf.lfHeight) : 0;
}

// The first character of a part, its line break when it holds nothing else.
CEditNode* FirstOf(CEditNode* pPart) {
    return pPart && pPart->GetChildCount() ? pPart->GetEditChild(0) : nullptr;
}

} // namespace

CKuntenTextCtrl::CKuntenTextCtrl() = default;

CKuntenTextCtrl::~CKuntenTextCtrl() {
    // A destructor must not let an exception out, or the program ends.
    try {
        ClearHistory();
    } catch (...) {
    }
}

void CKuntenTextCtrl::SetCharSize(int nSize) {
    nSize = std::abs(nSize);
    if (nSize <= 0) return;
    // Zoom times size stays near 185500, so the main character keeps its size on screen. Size 371
    // gives 185500 / 371 = 500 with offsets 300 and 100; size 742 gives zoom 250 with offsets 600
    // and 200, which the halved zoom shows at the same distance.
    m_Mapper.SetZoom(185500 / nSize);
    m_nOffsetX = MulDiv(nSize, 300, 371);
    m_nOffsetY = MulDiv(nSize, 100, 371);
}

CEditKan* CKuntenTextCtrl::GetKanbun() {
    CEditNode* first = m_Root.GetChildCount() ? m_Root.GetEditChild(0) : nullptr;
    return NodeTypeOf(first) == NodeCode::EditKan ? static_cast<CEditKan*>(first) : nullptr;
}

CEditKan* CKuntenTextCtrl::SwapKanbun(CEditKan* pNew) {
    CEditKan* old = GetKanbun();
    // The old block is only detached, not deleted: the caller now owns it. A first child of
    // another kind is left in place, and the new block goes in before it.
    if (old) old->Detach();
    if (pNew) m_Root.InsertChild(0, pNew);
    // The anchor may name a node of the block just taken out, so it goes before the caret is set
    // anew.
    m_Caret.ClearAnchor();
    m_Caret.m_pNode = m_Root.GetFirstLeafStop();
    Refresh(TRUE);
    return old;
}

void CKuntenTextCtrl::FindKunten() {
    CEditKan* kan = GetKanbun();
    CEditNode* main = kan ? kan->GetPart1() : nullptr;
    if (!main) return;
    // The selection runs from the anchor at the first stop to the caret at the last; without a
    // last stop both stand on the same node.
    m_Caret.m_pAnchor = main->GetFirstLeafStop();
    m_Caret.m_nAnchorSide = 0;
    m_Caret.m_pNode = main->GetLastLeafStop();
    if (!m_Caret.m_pNode) m_Caret.m_pNode = m_Caret.m_pAnchor;
    Refresh(TRUE);
}

void CKuntenTextCtrl::Refresh(BOOL bTakeFormat) {
    // The block can be set before the window exists; there is then nothing to lay out or repaint
    // yet.
    if (!GetSafeHwnd()) return;
    LayoutText();
    SyncCaret(bTakeFormat);
    Invalidate(FALSE);
}

CEditNode* GetKanbunPart(CEditKan* pKan, int nPart) {
    if (!pKan) return nullptr;
    switch (nPart) {
    case 0:
        return pKan->GetPart0();
    case 1:
        return pKan->GetPart1();
    case 2:
        return pKan->GetPart2();
    case 3:
        return pKan->GetPart3();
    case 4:
        return pKan->GetPart4();
    case 5:
        return pKan->GetPart5();
    case 6:
        return pKan->GetPart6();
    }
    return nullptr;
}

BOOL CKuntenTextCtrl::GetPartText(int nPart, CStringW* pText) {
    CEditKan* kan = GetKanbun();
    // Emptied before the checks, so a missing block or a part without text support leaves no old
    // text with the caller.
    if (pText) pText->Empty();
    if (!kan || !pText) return FALSE;
    switch (nPart) {
    case 0:
        return kan->GetPart0Text(pText);
    case 4:
        return kan->GetPart4Text(pText);
    case 5:
        return kan->GetPart5Text(pText);
    case 6:
        return kan->GetPart6Text(pText);
    }
    return FALSE;
}

void CKuntenTextCtrl::SetPartText(int nPart, const CStringW& text, const LOGFONTA* pFace) {
    CEditKan* kan = GetKanbun();
    CEditNode* old = GetKanbunPart(kan, nPart);
    if (!old || nPart == 1 || nPart == 2 || nPart == 3) return;
    // The old part stays whole in the history, with the characters that earlier groups name;
    // the copy takes the new text.
    CEditNode* copy = static_cast<CEditNode*>(old->GetRuntimeClass()->CreateObject());
    // Nothing has been recorded or moved yet, so a failed copy leaves block and history as they
    // were.
    if (!copy || !old->CopyTo(copy)) {
        delete copy;
        return;
    }
    CEditUndoList* group = new CEditUndoList;
    try {
        // The index must be read while the old part is still attached; the copy later goes in at
        // this same index, so the order of the parts is kept.
        const int index = old->GetIndexInParent();
        group->AddIndexedRecord(UndoOp::RemovedAt, old, old->GetFirstLeafStop(), index, kan, 0, nullptr);
        old->Detach();
        // The record is kept at hand because its reference node is not known yet: it is the part's
        // first stop after the new text is in.
        CEditUndoRecord* in =
            group->AddIndexedRecord(UndoOp::InsertedAt, copy, nullptr, index, kan, 0, nullptr);
        CEditNode* named = copy;
        copy = nullptr; // a record names it now: never freed here
        kan->InsertChild(index, named);
        switch (nPart) {
        case 0:
            kan->SetPart0Text(text, pFace);
            break;
        case 4:
            kan->SetPart4Text(text, pFace);
            break;
        case 5:
            kan->SetPart5Text(text, pFace);
            break;
        case 6:
            kan->SetPart6Text(text, pFace);
            break;
        }
        // The part is looked up again by its role, after the text was set, so that record and
        // caret name a character the part holds now.
        CEditNode* part = GetKanbunPart(kan, nPart);
        in->m_pRef = part ? part->GetFirstLeafStop() : nullptr;
        m_Caret.ClearAnchor();
        m_Caret.m_pNode = in->m_pRef ? in->m_pRef : m_Root.GetFirstLeafStop();
    } catch (...) {
    }
    // Not null only when something threw before the insertion record was made; after that the
    // history names the copy.
    delete copy;
    // Pushed even after an exception: the old part may already be detached, and this group is what
    // still names it for undo.
    PushHistory(group);
    Refresh(FALSE);
    NotifyChanged();
}

int CKuntenTextCtrl::GetFrameMode() {
    CEditKan* kan = GetKanbun();
    return kan ? kan->m_nFrameMode : 0;
}

void CKuntenTextCtrl::SetFrameMode(int nMode) {
    CEditKan* kan = GetKanbun();
    if (!kan || kan->m_nFrameMode == nMode || (nMode != 0 && nMode != 1)) return;
    // The caret goes first to a stop no switch removes: the records name it.
    m_Caret.ClearAnchor();
    m_Caret.m_pNode = m_Root.GetFirstLeafStop();
    CEditUndoList* group = new CEditUndoList;
    try {
        kan->SetFrameMode(nMode, &m_Caret, group);
        // A locked block has no caret stops inside; unlocking keeps the characters of the new form
        // reachable.
        kan->LockFrame(FALSE);
    } catch (...) {
    }
    PushHistory(group);
    // Looked up again, since the switch can change which node is the first stop.
    m_Caret.m_pNode = m_Root.GetFirstLeafStop();
    Refresh(FALSE);
    NotifyChanged();
}

void CKuntenTextCtrl::GetPartSizes(int* pMain, int* pLeft, int* pRight) {
    CEditKan* kan = GetKanbun();
    // Part 3 is the left kana and part 2 the right. A missing or empty part gives 0.
    if (pMain) *pMain = AbsHeight(FirstOf(GetKanbunPart(kan, 1)));
    if (pLeft) *pLeft = AbsHeight(FirstOf(GetKanbunPart(kan, 3)));
    if (pRight) *pRight = AbsHeight(FirstOf(GetKanbunPart(kan, 2)));
}

void CKuntenTextCtrl::SetPartSizes(int nMain, int nLeft, int nRight) {
    CEditKan* kan = GetKanbun();
    if (!kan) return;
    try {
        if (CEditNode* main = GetKanbunPart(kan, 1))
            main->SetFontSizeDeep(SIZE{0, -std::abs(nMain)}, FALSE, nullptr);
        // The order matters: this call sizes parts after the main text, so it needs the new main
        // size, and the kana are set afterwards so that their own sizes stand.
        kan->ApplyPartFontSizes(nullptr);
        if (CEditNode* left = GetKanbunPart(kan, 3))
            left->SetFontSizeDeep(SIZE{0, -std::abs(nLeft)}, FALSE, nullptr);
        if (CEditNode* right = GetKanbunPart(kan, 2))
            right->SetFontSizeDeep(SIZE{0, -std::abs(nRight)}, FALSE, nullptr);
        // The zoom follows the new main size, so the character looks as large as before; a size of
        // 0 leaves the zoom alone.
        SetCharSize(nMain);
        kan->SetRelayoutDeep(TRUE);
        if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
    } catch (...) {
    }
    Refresh(FALSE);
}

void CKuntenTextCtrl::PasteNodes(std::vector<CEditNode*>& nodes, CEditUndoList* pGroup) {
    // Each node is taken off the list before it is handled and is then either inserted or deleted.
    // Without a caret node the loop stops, and the remaining nodes stay in the caller's list.
    while (!nodes.empty() && m_Caret.m_pNode) {
        CEditNode* n = nodes.front();
        nodes.erase(nodes.begin());
        // The caret node does not move, and each insertion goes right before it, so A then B ends
        // up as A, B, caret.
        CEditNode* at = m_Caret.m_pNode;
        CEditNode* container = at->GetEditParent();
        const DWORD type = NodeTypeOf(n);
        CEditNode* put = nullptr;
        try {
            if (!container) {
            } else if (NodeTypeOf(container) & NodeBits::Kanbun) {
                // Line breaks and anything but characters stay out of a part.
                if (type == NodeCode::EditKanChar) {
                    put = n;
                    n = nullptr;
                } else if ((type & NodeBits::Character) && !(type & NodeBits::LineBreak)) {
                    // The character is copied into a kanbun character; the original is still in n
                    // and is deleted at the end of the round.
                    if (CEditChar* c = dynamic_cast<CEditChar*>(n)) put = (new CEditKanChar)->CopyFrom(c);
                }
            } else if ((type & NodeBits::Character) && !(type & NodeBits::LineBreak) &&
                       !n->GetText().IsEmpty()) {
                CEditKan* block = new CEditKan;
                // Held in put at once, so that an exception while the block is being built still
                // frees it.
                put = block;
                block->BuildFrameFromText(n->GetText(), 0, &m_Caret.m_InputFont);
                // Sized while its characters are still stops: a locked block has none.
                block->ApplyPartFontSizes(nullptr);
                block->LockFrame(TRUE);
            }
            if (put) {
                pGroup->AddRecord(UndoOp::InsertedBefore, put, at, 0, nullptr);
                at->InsertBefore(put);
                // The tree owns the node now; clearing the pointer keeps the delete below away
                // from it.
                put = nullptr;
            }
        } catch (...) {
        }
        delete put;
        delete n;
    }
}

void CKuntenTextCtrl::DrawOver(CDC* pDC) {
    CEditKan* kan = GetKanbun();
    if (!kan) return;
    // Part numbers by frame mode: the hyphen form leaves out parts 4 and 6. Neither list has part
    // 1, so the main text gets no outline.
    static const int kStandard[] = {0, 6, 4, 5, 2, 3};
    static const int kHyphen[] = {0, 5, 2, 3};
    const bool hyphen = kan->m_nFrameMode == 1;
    const int* parts = hyphen ? kHyphen : kStandard;
    const int count = hyphen ? 4 : 6;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    // R2_NOT inverts the pixels under the pen, so the outlines show on light and dark ground
    // alike; the pen's colour plays no part.
    const int oldRop = pDC->SetROP2(R2_NOT);
    for (int i = 0; i < count; ++i) {
        CEditNode* part = GetKanbunPart(kan, parts[i]);
        if (!part) continue;
        RECT r = part->m_Layout.rcCell;
        m_Mapper.DocToDeviceRect(&r);
        pDC->Rectangle(r.left, r.top, r.right + 2, r.bottom);
    }
    // The pen is a local, so the old one must be selected back before it is destroyed.
    pDC->SetROP2(oldRop);
    if (oldBrush) pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}
