/*
 * Decides, from the type bits of a pasted node and of the parent at the caret, how the node enters
 * the tree, and strips in-text answers from a node list. ChoosePasteAction only reads the nodes
 * and names an action; inserting and freeing are left to its caller. FilterForInlineAnswer acts by
 * itself: it takes answers apart, frees nodes and rewrites the caller's list.
 */
#include "sheet_editor/view/PasteRules.h"

#include "model/edit/EditNode.h"
#include "model/sheet/SheetTypes.h"

namespace {

BOOL Has(CEditNode* n, DWORD bits) {
    return (NodeTypeOf(n) & bits) != 0;
}

BOOL HoldsInlineAnswer(CEditNode* n) {
    return n && n->FindDescendantByMask((int)NodeBits::InlineAnswer) != nullptr;
}

// Nodes that stand only in one place of the tree: the sheet's own level, a table's cells, the
// two halves of a furigana group. A node list that puts one anywhere else is not the sheet's.
BOOL StandsOnlyInItsPlace(CEditNode* pParent, CEditNode* n) {
    // TRUE means misplaced: a cell under a table gives FALSE, the same cell under a sentence TRUE.
    // The first two types are refused under every parent.
    switch (NodeTypeOf(n)) {
    case NodeCode::EditPrint:
    case NodeCode::EditEdit:
        return TRUE;
    case NodeCode::EditSentence:
    case NodeCode::EditGai:
    case NodeCode::EditKaiPage:
    case NodeCode::EditKimeiran:
        return NodeTypeOf(pParent) != NodeCode::EditPrint;
    case NodeCode::EditCell:
        return NodeTypeOf(pParent) != NodeCode::EditTable;
    case NodeCode::EditRubyBase:
    case NodeCode::EditRubyText:
        return NodeTypeOf(pParent) != NodeCode::EditRuby;
    }
    return FALSE;
}

} // namespace

PasteAction ChoosePasteAction(CEditNode* pParent, CEditNode* n) {
    if (!pParent || !n || StandsOnlyInItsPlace(pParent, n)) return PasteAction::Drop;
    const DWORD type = NodeTypeOf(n);
    const BOOL character = Has(n, NodeBits::Character);
    if (Has(pParent, NodeBits::Formula)) {
        // Must come before the Formula test below, which would put a whole formula inside this one
        // if the node carries that bit.
        if (type == NodeCode::EditMath) return PasteAction::TakeApart;
        if (Has(n, NodeBits::LineBreak)) return PasteAction::Drop;
        if (Has(n, NodeBits::Formula)) return PasteAction::Insert;
        // A table, a picture or a furigana group has no text a formula character could take.
        return character ? PasteAction::AsMathChar : PasteAction::Drop;
    }
    if (Has(pParent, NodeBits::Kanbun)) {
        if (!character || Has(n, NodeBits::LineBreak)) return PasteAction::Drop;
        return type == NodeCode::EditKanChar ? PasteAction::Insert : PasteAction::AsKanChar;
    }
    if (character && Has(n, NodeBits::Formula))
        return Has(n, NodeBits::LineBreak) ? PasteAction::Drop : PasteAction::AsChar;
    if (type == NodeCode::EditMath) return PasteAction::Insert;
    if (Has(n, NodeBits::Formula)) return PasteAction::WrapInMath;
    if (type == NodeCode::EditKanChar) return PasteAction::AsChar;
    if (type == NodeCode::EditKan)
        return NodeTypeOf(pParent) == NodeCode::EditSentence ? PasteAction::Insert : PasteAction::Drop;
    // Kanbun characters and whole blocks were settled above, so only other pieces of kanbun get
    // here.
    if (Has(n, NodeBits::Kanbun)) return PasteAction::Drop;
    if (type == NodeCode::EditObject || type == NodeCode::EditGraphic)
        return NodeTypeOf(pParent) == NodeCode::EditSentence ? PasteAction::InFloatingFrame
                                                             : PasteAction::Insert;
    return PasteAction::Insert;
}

// The list a, answer(b, line break, c), d becomes a, b, c, d, and the answer and the break are
// freed. An answer without children still makes the result TRUE.
BOOL FilterForInlineAnswer(std::vector<CEditNode*>* pNodes) {
    if (!pNodes) return FALSE;
    std::vector<CEditNode*> kept;
    BOOL dropped = FALSE;
    for (CEditNode* n : *pNodes) {
        if (Has(n, NodeBits::InlineAnswer)) {
            while (n->GetChildCount()) {
                CEditNode* child = n->GetEditChild(0);
                n->RemoveChild(child);
                if (HoldsInlineAnswer(child) || Has(child, NodeBits::LineBreak))
                    delete child;
                else
                    kept.push_back(child);
            }
            delete n;
            dropped = TRUE;
        } else if (HoldsInlineAnswer(n)) {
            delete n;
            dropped = TRUE;
        } else {
            kept.push_back(n);
        }
    }
    // After a drop the caller's list still names freed nodes, so it has to be replaced; otherwise
    // it already equals kept.
    if (dropped) *pNodes = kept;
    return dropped;
}
