// In-text answers of the sheet view: shown or hidden all at once, started and ended at the caret,
// made from a selection in brackets, and dissolved back into the text around them.
#include "model/draw/Caret.h"
#include "model/edit/EditNode.h"
#include "model/core/Switches.h"
#include "model/draw/DefaultFonts.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditUndo.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditCyukai.h"
#include "platform/afxwin/CmdTarget.h"
#include "sheet_editor/view/CaretPlaces.h"
#include "sheet_editor/view/FloatingFrame.h"
#include "sheet_editor/view/InputCharFont.h"
#include "sheet_editor/view/NodeClipboard.h"
#include "sheet_editor/view/TolvaView.h"

#include <cstdlib>
#include <vector>

namespace {

// The answer that holds the caret (the caret node itself when it is one).
CEditNode* EnclosingAnswer(CEditNode* pCaretNode) {
    for (CEditNode* n = pCaretNode; n; n = n->GetEditParent())
        if (NodeTypeOf(n) & NodeBits::InlineAnswer) return n;
    return nullptr;
}

// Text boxes and page breaks take no in-text answers.
BOOL IsAnswerRefused(CEditNode* pCaretNode) {
    return pCaretNode->FindEnclosing(NodeCode::EditGai) || pCaretNode->FindEnclosing(NodeCode::EditKaiPage);
}

// New nodes equal to the given ones in content and format, through the node archive; empty when
// the archive fails.
std::vector<CEditNode*> CopiesOf(const std::vector<CEditNode*>& nodes) {
    std::vector<CEditNode*> copies;
    std::vector<BYTE> bytes;
    if (nodes.empty() || !StoreNodeList(nodes, &bytes)) return copies;
    if (LoadNodeList(bytes, &copies) != NODE_LIST_LOADED || copies.size() != nodes.size()) {
        for (CEditNode* c : copies) delete c;
        copies.clear();
    }
    return copies;
}

// The selection may be made an answer: a range of siblings without a line break, outside text
// boxes, page breaks and answers.
BOOL CanConvertSelection(CEditCaret& caret, int* pFirst, int* pLast) {
    if (!caret.m_pNode || !caret.m_pAnchor || IsAnswerRefused(caret.m_pNode) ||
        EnclosingAnswer(caret.m_pNode))
        return FALSE;
    if (!GetSelectedChildren(&caret, pFirst, pLast)) return FALSE;
    CEditNode* parent = caret.m_pNode->GetEditParent();
    for (int i = *pFirst; i <= *pLast; ++i)
        if (NodeTypeOf(parent->GetEditChild(i)) & NodeBits::LineBreak) return FALSE;
    return TRUE;
}

} // namespace

void CTolvaView::OnShowInlineAnswers() {
    ShowInlineAnswers = ShowInlineAnswers ? 0 : 1;
    OnUpdate(nullptr, HINT_RELAYOUT, nullptr);
}

void CTolvaView::OnUpdateShowInlineAnswers(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(ShowInlineAnswers ? 1 : 0);
}

// --- starting and ending an answer ---

void CTolvaView::OnInlineAnswer() {
    if (!m_Caret.m_pNode || IsAnswerRefused(m_Caret.m_pNode)) return;
    if (CEditNode* answer = EnclosingAnswer(m_Caret.m_pNode)) {
        // Ending only takes the caret past the answer.
        CEditNode* next = static_cast<CEditNode*>(answer->GetNextSibling());
        if (!next) return;
        m_Caret.ClearAnchor();
        m_Caret.m_pNode = next;
        SyncCaret(TRUE);
        Invalidate(FALSE);
        return;
    }
    const BOOL vertical = m_Mapper.m_bVertical;
    RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            CEditNode* answer;
            // A formula answer only where the caret stands among a formula's nodes: before a
            // formula in running text the answer is one of text.
            if (IsCaretInFormula(caret)) {
                CEditMathCyukai* math = new CEditMathCyukai;
                math->AppendEmptyArgs();
                answer = math;
            } else {
                CEditCyukai* text = new CEditCyukai;
                text->InitContent();
                LOGFONTA font;
                GetDefaultFont(&font, vertical ? 1 : 0);
                font.lfHeight = -std::abs(GetDefaultFontSize());
                text->GetEditChild(0)->SetLogFont(&font, nullptr);
                answer = text;
            }
            InsertBeforeCaret(caret, answer, group);
            caret->m_pNode = answer->GetEditChild(0);
            return TRUE;
        },
        EDIT_REPLACES_SELECTION | EDIT_RELAYOUT_BY_HINT);
}

void CTolvaView::OnUpdateInlineAnswer(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(EnclosingAnswer(m_Caret.m_pNode) ? 1 : 0);
}

// --- "（　）変換" ---

void CTolvaView::OnBracketConvert() {
    int first, last;
    if (!CanConvertSelection(m_Caret, &first, &last)) return;
    m_Caret.ClearAnchor();
    RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            CEditNode* parent = caret->m_pNode->GetEditParent();
            const int count = parent->GetChildCount();
            // The records keep the node after the range as their caret.
            CEditNode* follower = last + 1 < count ? parent->GetEditChild(last + 1) : parent;
            std::vector<CEditNode*> taken;
            for (int i = first; i <= last && !(NodeTypeOf(parent->GetEditChild(i)) & NodeBits::LineBreak);
                 ++i)
                taken.push_back(parent->GetEditChild(i));
            std::vector<CEditNode*> copies = CopiesOf(taken);
            if (copies.empty()) return FALSE;
            auto insertAt = [&](int index, CEditNode* node) {
                parent->InsertChild(index, node);
                group->AddIndexedRecord(UndoOp::InsertedAt, node, follower, index, parent, 0, nullptr);
            };
            const int n = (int)taken.size();
            // Among a formula's nodes the brackets and the answer are the formula's own kinds.
            const BOOL inFormula = (NodeTypeOf(parent) & NodeBits::Formula) != 0;
            auto bracket = [&](WCHAR code) -> CEditNode* {
                return inFormula ? static_cast<CEditNode*>(new CEditMathChar(CStringW(code)))
                                 : new CEditChar(code);
            };
            insertAt(first, bracket(0x28));
            insertAt(first + 1 + n, bracket(0x29));
            CEditNode* answer;
            if (inFormula) {
                CEditMathCyukai* math = new CEditMathCyukai;
                for (CEditNode* c : copies) math->AppendChild(c);
                math->AppendEmptyArgs();
                answer = math;
            } else {
                answer = new CEditCyukai;
                for (CEditNode* c : copies) answer->AppendChild(c);
                answer->AppendChild(new CEditCR);
            }
            // The selected nodes themselves stay alive in the records.
            for (CEditNode* node : taken) {
                node->Detach();
                group->AddIndexedRecord(UndoOp::RemovedAt, node, follower, first + 1, parent, 0, nullptr);
            }
            insertAt(first + 1, answer);
            caret->m_pNode = answer->GetEditChild(0);
            return TRUE;
        },
        EDIT_RELAYOUT_BY_HINT);
}

void CTolvaView::OnUpdateBracketConvert(CCmdUI* pCmdUI) {
    int first, last;
    pCmdUI->Enable(CanConvertSelection(m_Caret, &first, &last));
}

// --- dissolving an answer ---

void CTolvaView::OnReleaseInlineAnswer() {
    if (!m_Caret.m_pNode) return;
    m_Caret.ClearAnchor();
    CEditNode* answer = EnclosingAnswer(m_Caret.m_pNode);
    CEditNode* parent = answer ? answer->GetEditParent() : nullptr;
    CEditNode* next = answer ? static_cast<CEditNode*>(answer->GetNextSibling()) : nullptr;
    if (!parent || !next) return;
    RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            // Everything but the answer's closing line break goes back into the text: in text a
            // line break inside the answer too, so that no line of it is lost; in a formula the
            // first row only, as the rows belong to the formula's layout.
            const BOOL inText = NodeTypeOf(answer) == NodeCode::EditCyukai;
            std::vector<CEditNode*> content;
            for (int i = 0; i + 1 < answer->GetChildCount(); ++i) {
                CEditNode* c = answer->GetEditChild(i);
                if (!inText && (NodeTypeOf(c) & NodeBits::LineBreak)) break;
                content.push_back(c);
            }
            std::vector<CEditNode*> copies = CopiesOf(content);
            if (copies.size() != content.size()) return FALSE;
            for (CEditNode* c : content) {
                c->Detach();
                group->AddRecord(UndoOp::RemovedForward, c, answer->GetEditChild(0), 0, nullptr);
            }
            for (CEditNode* copy : copies) {
                answer->InsertBefore(copy);
                group->AddRecord(UndoOp::InsertedBefore, copy, next, 0, nullptr);
            }
            const int index = answer->GetIndexInParent();
            answer->Detach();
            group->AddIndexedRecord(UndoOp::RemovedAt, answer, next, index, parent, 0, nullptr);
            caret->m_pNode = next;
            return TRUE;
        },
        EDIT_TAKE_FORMAT | EDIT_RELAYOUT_BY_HINT);
}

void CTolvaView::OnUpdateReleaseInlineAnswer(CCmdUI* pCmdUI) {
    pCmdUI->Enable(EnclosingAnswer(m_Caret.m_pNode) != nullptr);
}
