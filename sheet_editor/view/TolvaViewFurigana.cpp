// Furigana commands of the sheet view: a selected run of characters becomes a furigana group
// with an empty reading, and furigana groups go back to plain characters.
#include "model/edit/EditChar.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditRuby.h"
#include "platform/afxwin/CmdTarget.h"
#include "sheet_editor/view/TolvaView.h"

#include <memory>
#include <vector>

namespace {

// A formula, page break or kanbun block (or a node in one) is passed over, not copied.
BOOL IsPassedOver(CEditNode* pNode) {
    return pNode->FindEnclosing(NodeCode::EditMath) || pNode->FindEnclosing(NodeCode::EditKaiPage) ||
           pNode->FindEnclosing(NodeCode::EditKan);
}

BOOL IsPlainCharacter(CEditNode* pNode) {
    // The node code must match exactly, and it is tested first, so the cast and the read of
    // m_nContentKind reach only EditChar nodes. A character whose content kind is 0 does not count
    // as plain.
    return NodeTypeOf(pNode) == NodeCode::EditChar && static_cast<CEditChar*>(pNode)->m_nContentKind != 0;
}

CEditChar* CopyOfChar(CEditChar* pChar) {
    // The smart pointer frees the new node if CopyFrom throws; on return the caller owns it.
    std::unique_ptr<CEditChar> copy(new CEditChar);
    copy->CopyFrom(pChar);
    return copy.release();
}

// A new node's own font height, halved: the size of a new reading.
template <class NODE> NODE* AtHalfHeight(NODE* pNode) {
    // Halves in place, so each node may pass through here only once. The division drops the
    // remainder and keeps the sign: -21 becomes -10.
    pNode->m_Layout.lf.lfHeight /= 2;
    return pNode;
}

} // namespace

void CTolvaView::OnFuriganaAdd() {
    if (!m_Caret.m_pNode || !m_Caret.m_pAnchor) return;
    RunEdit(
        [](CEditCaret* caret, CEditUndoList* group) {
            int first, last;
            if (!caret->m_pNode->GetSelectionRange(caret, &first, &last)) return FALSE;
            CEditNode* container = caret->m_pNode->GetEditParent();
            if (!container) return FALSE;
            // The undo records name the node after the selection as their position, or the
            // container itself when the selection reaches its end.
            CEditNode* target = container->GetEditChild(last + 1);
            if (!target) target = container;

            std::unique_ptr<CEditRubyBase> base(new CEditRubyBase);
            std::vector<CEditNode*> copied;
            // Nothing in the sheet changes during this pass; it only fills the new base with
            // copies and notes the originals.
            for (int i = first; i <= last && i < container->GetChildCount(); ++i) {
                CEditNode* child = container->GetEditChild(i);
                if (IsPassedOver(child)) continue;
                // The first other node ends the run: with two characters, a furigana group and a
                // third character selected, only the first two are taken.
                if (!IsPlainCharacter(child)) break;
                base->AppendChild(CopyOfChar(static_cast<CEditChar*>(child)));
                copied.push_back(child);
            }
            // Leaves before anything is recorded or detached, so the sheet stays as it was.
            if (copied.empty()) return FALSE;
            base->AppendChild(new CEditCR);
            std::unique_ptr<CEditRuby> ruby(new CEditRuby);
            ruby->AppendChild(base.release());
            CEditRubyText* reading = AtHalfHeight(new CEditRubyText);
            ruby->AppendChild(reading);
            reading->AppendChild(AtHalfHeight(new CEditCR));

            // Exactly the copied characters go; a formula, page break or kanbun block passed
            // over between them stays, after the new group.
            const int at = container->IndexOfChild(copied.front());
            for (CEditNode* child : copied) {
                const int index = container->IndexOfChild(child);
                // Index and container are read while the child is still in place. Each index
                // counts the earlier removals: with characters at 4 and 6 around a formula at 5,
                // the records say 4 and then 5, and the group goes in at 4, before the formula.
                group->AddIndexedRecord(UndoOp::RemovedAt, child, target, index, container, 0, nullptr);
                child->Detach();
            }
            group->AddIndexedRecord(UndoOp::InsertedAt, ruby.get(), target, at, container, 0, nullptr);
            container->InsertChild(at, ruby.release());
            // The anchor may stand on a character that has just been detached.
            caret->ClearAnchor();
            if (CEditNode* stop = reading->GetFirstCaretStop()) caret->m_pNode = stop;
            return TRUE;
        },
        EDIT_TAKE_FORMAT | EDIT_RELAYOUT_BY_HINT);
}

void CTolvaView::OnFuriganaDelete() {
    if (!m_Caret.m_pNode) return;
    RunEdit(
        [](CEditCaret* caret, CEditUndoList* group) {
            // The groups are collected first because replacing one by its characters shifts the
            // indexes of the children after it.
            std::vector<CEditNode*> groups;
            if (caret->m_pAnchor) {
                int first, last;
                if (!caret->m_pNode->GetSelectionRange(caret, &first, &last)) return FALSE;
                CEditNode* container = caret->m_pNode->GetEditParent();
                caret->ClearAnchor();
                // Looks only at the container's direct children, so a group nested deeper in a
                // selected node is not found.
                for (int i = first; container && i <= last && i < container->GetChildCount(); ++i)
                    if (NodeTypeOf(container->GetEditChild(i)) == NodeCode::EditRuby)
                        groups.push_back(container->GetEditChild(i));
            } else if (CEditNode* ruby = caret->m_pNode->FindEnclosing(NodeCode::EditRuby)) {
                groups.push_back(ruby);
            }
            for (CEditNode* ruby : groups) {
                CEditNode* container = ruby->GetEditParent();
                // Taken before Detach, while the group still has its neighbour; it marks the place
                // for the copies.
                CEditNode* following = static_cast<CEditNode*>(ruby->GetNextSibling());
                if (!container || !following) break;
                group->AddIndexedRecord(UndoOp::RemovedAt, ruby, following, container->IndexOfChild(ruby),
                                        container, 0, nullptr);
                ruby->Detach();
                CEditNode* base = static_cast<CEditRuby*>(ruby)->GetBase();
                for (int i = 0; base && i < base->GetChildCount(); ++i) {
                    auto* c = dynamic_cast<CEditChar*>(base->GetEditChild(i));
                    // The reading and anything but characters stay with the group in the history.
                    if (!c || (NodeTypeOf(c) & NodeBits::LineBreak)) continue;
                    // The characters are copied so that the detached group keeps its own and undo
                    // can put it back whole.
                    CEditNode* copy = CopyOfChar(c);
                    group->AddRecord(UndoOp::InsertedBefore, copy, following, 0, nullptr);
                    // Inserting each copy before the same node keeps the reading order: a, then b,
                    // gives a b.
                    following->InsertBefore(copy);
                }
                // Moves the caret off the detached group; after several groups it stands behind
                // the last one replaced.
                caret->m_pNode = following;
            }
            // With no group replaced there are no records, and the edit reports that nothing
            // changed.
            return group->GetCount() > 0 ? TRUE : FALSE;
        },
        EDIT_TAKE_FORMAT | EDIT_RELAYOUT_BY_HINT);
}

void CTolvaView::OnUpdateFuriganaDelete(CCmdUI* pCmdUI) {
    CEditNode* node = m_Caret.m_pNode;
    CEditNode* anchor = m_Caret.m_pAnchor;
    pCmdUI->Enable(node && (node->FindEnclosing(NodeCode::EditRuby) ||
                            (anchor && anchor->FindEnclosing(NodeCode::EditRuby))));
}
