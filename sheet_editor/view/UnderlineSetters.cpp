/*
 * Sends one underline choice to the setters that fit the node's type. SetNodeUnderline takes a
 * single branch, but a furigana group is handled twice: the group itself, then its base characters
 * through ForRubyBaseChars. A node of no matching type is left alone and not reported to the
 * callback.
 */
#include "sheet_editor/view/UnderlineSetters.h"

#include "model/edit/EditNode.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditRuby.h"

void ForRubyBaseChars(CEditNode* pRuby, BOOL bMathChars, const NODE_VISIT& visit) {
    // The cast is valid only after the type test; any other node, or a group without a base, gives
    // no visits.
    CEditNode* base =
        NodeTypeOf(pRuby) == NodeCode::EditRuby ? static_cast<CEditRuby*>(pRuby)->GetBase() : nullptr;
    for (int i = 0; base && i < base->GetChildCount(); ++i) {
        CEditNode* c = base->GetEditChild(i);
        const DWORD type = NodeTypeOf(c);
        if ((type & NodeBits::Character) && (bMathChars || !(type & NodeBits::Formula))) visit(c);
    }
}

void SetNodeUnderline(CEditNode* pNode, LINE_CHOICE line, RubyUnderline ruby, CEditUndoList* pGroup,
                      const NODE_VISIT& touched) {
    auto charLine = [&](CEditNode* c) {
        c->SetUnderlineKind(line.nKind, pGroup);
        c->SetUnderlineWidth(line.nWidth, pGroup);
        if (touched) touched(c);
    };
    auto blockLine = [&](CEditNode* c) {
        c->SetBlockUnderlineKind(line.nKind, pGroup);
        c->SetBlockUnderlineWidth(line.nWidth, pGroup);
        if (touched) touched(c);
    };
    // The exact codes are tested before the container and formula bits, so a group or kanbun block
    // that also carries those bits still gets its own setters.
    const DWORD type = NodeTypeOf(pNode);
    if (type & NodeBits::Character) {
        charLine(pNode);
    } else if (type == NodeCode::EditRuby) {
        ruby == RUBY_BLOCK_UNDERLINE ? blockLine(pNode) : charLine(pNode);
        ForRubyBaseChars(pNode, TRUE, charLine);
    } else if (type == NodeCode::EditKan) {
        pNode->SetKanUnderlineKind(line.nKind, pGroup);
        pNode->SetKanUnderlineWidth(line.nWidth, pGroup);
        if (touched) touched(pNode);
    } else if (type & (NodeBits::Container | NodeBits::Formula)) {
        blockLine(pNode);
    }
}
