/*
 * Turns the two hits of a drag into an anchor and a caret node that are siblings. Hits on one node
 * or among siblings are settled directly; otherwise both sides climb to a common container, and
 * the last caret node serves as fallback.
 */
#include "sheet_editor/view/DragSelection.h"

#include "model/draw/Caret.h"
#include "model/edit/EditNode.h"
#include "model/sheet/SheetTypes.h"

namespace {

BOOL IsParagraph(CEditNode* n) {
    return NodeTypeOf(n) == NodeCode::EditSentence;
}

// A hit on a node's trailing half means the node after it.
DRAG_HIT Following(DRAG_HIT hit) {
    // The last sibling has no successor, so a trailing hit on it stays on the node.
    if (hit.nSide == 1 && hit.pNode && hit.pNode->GetNextSibling())
        hit.pNode = static_cast<CEditNode*>(hit.pNode->GetNextSibling());
    return hit;
}

} // namespace

DragOutcome ResolveDragSelection(CEditCaret* pCaret, DRAG_HIT r, DRAG_HIT q, CEditNode** ppLastCaret) {
    if (!pCaret || (!r.pNode && !q.pNode)) return DRAG_NONE;
    if (!r.pNode) {
        pCaret->ClearAnchor();
        return DRAG_DROPPED;
    }
    // Compared before Following, since a drag from the leading to the trailing half of one node
    // would otherwise end on its neighbour.
    if (r.pNode == q.pNode) {
        pCaret->m_pAnchor = r.pNode;
        pCaret->m_nAnchorSide = r.nSide;
        pCaret->m_pNode = q.pNode;
        pCaret->m_nNodeSide = q.nSide;
        *ppLastCaret = q.pNode;
        return DRAG_ONE_NODE;
    }
    r = Following(r);
    q = Following(q);
    // Only the end can be missing here; a missing start was handled above.
    if (!r.pNode || !q.pNode) {
        pCaret->ClearAnchor();
        return DRAG_DROPPED;
    }
    if (r.pNode->GetParent() == q.pNode->GetParent()) {
        pCaret->m_pAnchor = r.pNode;
        pCaret->m_nAnchorSide = r.nSide;
        pCaret->m_pNode = q.pNode;
        pCaret->m_nNodeSide = q.nSide;
        *ppLastCaret = q.pNode;
        return DRAG_SELECTED;
    }
    // The level where the two meet: the first container above r that holds q, and on each side
    // the child of it that leads to the hit node.
    CEditNode* meeting = nullptr;
    CEditNode* a = nullptr;
    for (CEditNode* child = r.pNode; child && child->GetEditParent(); child = child->GetEditParent()) {
        CEditNode* up = child->GetEditParent();
        // Tested before the paragraph check, so a paragraph holding both hits can itself be the
        // meeting level, while one without the end hit stops the climb.
        if (up->HasDescendant(q.pNode)) {
            meeting = up;
            a = child;
            break;
        }
        if (IsParagraph(up)) break;
    }
    CEditNode* b = nullptr;
    if (meeting) {
        // Climbs from the end hit to the child directly under the meeting level; a paragraph edge
        // on the way leaves b null.
        for (CEditNode* child = q.pNode; child && child->GetEditParent(); child = child->GetEditParent()) {
            if (child->GetParent() == meeting) {
                b = child;
                break;
            }
            if (IsParagraph(child->GetEditParent())) break;
        }
    }
    CEditNode* anchor = a ? a : r.pNode;
    CEditNode* caret = b ? b : q.pNode;
    pCaret->m_pAnchor = anchor;
    pCaret->m_nAnchorSide = r.nSide;
    // If the two are still no siblings, the last caret node stands in when it shares the anchor's
    // parent; otherwise the anchor is cleared and the caret goes to the end node.
    if (anchor->GetParent() == caret->GetParent()) {
        *ppLastCaret = caret;
    } else if (*ppLastCaret && (*ppLastCaret)->GetParent() == anchor->GetParent()) {
        caret = *ppLastCaret;
    } else {
        pCaret->ClearAnchor();
    }
    pCaret->m_pNode = caret;
    pCaret->m_nNodeSide = q.nSide;
    return DRAG_SELECTED;
}
