/*
 * Builds a floating frame and places it, with its surrounding line breaks, before the caret node.
 * The caret node is the fixed insertion point throughout, so successive insertions end up in call
 * order, and the caret moves into the frame only at the end.
 */
#include "sheet_editor/view/FloatingFrame.h"

#include "model/draw/Caret.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditFloat.h"

namespace {

// Wrapped on the right (below in vertical writing).
const int kFloatRight = 2;

// The caret starts a line: nothing before it, or a line break (a character without content).
BOOL StartsLine(CEditNode* pCaretNode) {
    CEditChar* prev = dynamic_cast<CEditChar*>(static_cast<CEditNode*>(pCaretNode->GetPrevSibling()));
    if (!pCaretNode->GetPrevSibling()) return TRUE;
    return prev && (NodeTypeOf(prev) & NodeBits::Character) && prev->m_nContentKind == 0;
}

} // namespace

void InsertBeforeCaret(CEditCaret* pCaret, CEditNode* pNode, CEditUndoList* pGroup) {
    CEditNode* at = pCaret->m_pNode;
    // Recorded with the caret node as its reference; without a group the node is inserted
    // unrecorded.
    if (pGroup) pGroup->AddRecord(UndoOp::InsertedBefore, pNode, at, 0, nullptr);
    at->InsertBefore(pNode);
}

CEditNode* OpenFloatingFrameAtCaret(CEditCaret* pCaret, CEditUndoList* pGroup) {
    if (!pCaret || !pCaret->m_pNode || !pCaret->m_pNode->GetParent()) return nullptr;
    CEditFloat* frame = new CEditFloat;
    frame->m_FloatRecord.m_second = kFloatRight;
    // Gives the frame a line break before the caret is sent to its first stop.
    frame->AppendChild(new CEditCR);
    // Mid-line the result is break, frame, break, caret node; at a line start the first break is
    // left out.
    if (!StartsLine(pCaret->m_pNode)) InsertBeforeCaret(pCaret, new CEditCR, pGroup);
    InsertBeforeCaret(pCaret, frame, pGroup);
    InsertBeforeCaret(pCaret, new CEditCR, pGroup);
    pCaret->ClearAnchor();
    pCaret->m_pNode = frame->GetFirstLeafStop();
    return frame;
}
