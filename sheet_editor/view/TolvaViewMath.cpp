// Math mode and the formula template commands of the sheet view: entering and leaving a formula
// with the input format and input-method state of each kind of input, and the ready-made
// structures of the math toolbar's pickers inserted at the caret.
#include "gui/FormulaTemplates.h"
#include "gui/MatrixSizeDlg.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/formula/EditMath.h"
#include "model/sheet/SheetTypes.h"
#include "platform/afxwin/CmdTarget.h"
#include "sheet_editor/view/FloatingFrame.h"
#include "sheet_editor/view/InputCharFont.h"
#include "sheet_editor/view/TolvaView.h"
#include "sheet_editor/view/ViewCommandIds.h"

#include <algorithm>
#include <memory>

namespace {

BOOL HasBits(CEditNode* pNode, DWORD bits) {
    return (NodeTypeOf(pNode) & bits) != 0;
}

// The child that starts row `row` (0 the first) of a layout: its first node, or the row's line
// break when the row is empty.
CEditNode* RowStart(CEditNode* pLayout, int row) {
    if (!pLayout) return nullptr;
    for (int i = 0, seen = 0; i < pLayout->GetChildCount(); ++i) {
        CEditNode* child = pLayout->GetEditChild(i);
        if (seen == row) return child;
        if (HasBits(child, NodeBits::LineBreak)) ++seen;
    }
    return nullptr;
}

// Where the caret goes in what template `id` inserted (its first node): the first empty place
// the teacher fills in.
CEditNode* TemplateCaret(UINT id, CEditNode* pFirst) {
    switch (id) {
    case 187: // the long division in the matrix's last cell
        return RowStart(static_cast<CEditNode*>(pFirst->FindDescendant((int)NodeCode::EditLongdiv)), 0);
    case 207: // the base row under the dot
    case 220: // the row under "lim"
    case 222: // the script row after the function name
    case 224:
    case 226:
    case 228:
        return RowStart(pFirst, 1);
    case 218: // inside the bracket that stands in the base row
    case 431: // the first cell of the matrix at the start of the bracket's row
    case 432:
        return RowStart(RowStart(pFirst, 0), 0);
    default:
        return pFirst->GetFirstCaretStop();
    }
}

// The matrix size the dialog opens with for the templates that ask for one.
bool AsksMatrixSize(UINT id, UINT* rows, UINT* columns) {
    switch (id) {
    case 235:
        *rows = *columns = 4;
        return true;
    case 236:
        *rows = *columns = 1;
        return true;
    case 432:
        *rows = 2;
        *columns = 1;
        return true;
    default:
        return false;
    }
}

} // namespace

BOOL CTolvaView::IsCaretInPageBreak() {
    return m_Caret.m_pNode && m_Caret.m_pNode->FindEnclosing(NodeCode::EditKaiPage) != nullptr;
}

// --- math mode ---

void CTolvaView::OnMathMode() {
    if (!m_Caret.m_pNode || IsCaretInPageBreak()) return;
    if (IsCaretInFormula(&m_Caret))
        LeaveMathMode();
    else
        EnterMathMode();
}

void CTolvaView::OnUpdateMathMode(CCmdUI* pCmdUI) {
    if (!m_Caret.m_pNode) {
        pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(IsCaretInFormula(&m_Caret) ? 1 : 0);
    // Each kind of input keeps the input method as the teacher last left it for that kind.
    const BOOL formula = ((DWORD)m_Caret.m_nLastFormatType & NodeBits::Formula) != 0;
    SetImeOpen(formula ? m_bImeOpenForMath : m_bImeOpenForText);
}

void CTolvaView::EnterMathMode() {
    m_TextFont = m_Caret.m_InputFont;
    m_bImeOpenForText = IsImeOpen();
    RunEdit(
        [this](CEditCaret* caret, CEditUndoList* group) {
            std::unique_ptr<CEditMath> math(new CEditMath);
            math->AppendEmptyArgs(TRUE);
            CEditNode* row = math->GetFirstMathLineBreak();
            if (!row) return FALSE;
            InsertBeforeCaret(caret, math.release(), group);
            // The selection stays in the text; the caret leaves it.
            caret->ClearAnchor();
            caret->m_InputFont = m_MathFont;
            caret->m_pNode = row;
            caret->m_nLastFormatType = (int)NodeCode::EditMathChar;
            return TRUE;
        },
        EDIT_RELAYOUT_BY_HINT);
    PlaceImeWindow();
    SetImeOpen(m_bImeOpenForMath);
}

void CTolvaView::LeaveMathMode() {
    // An empty formula goes again, so that entering and leaving leaves no trace.
    CEditNode* formula = m_Caret.m_pNode->GetEditParent();
    CEditNode* after = formula ? static_cast<CEditNode*>(formula->GetNextSibling()) : nullptr;
    if (NodeTypeOf(formula) == NodeCode::EditMath && formula->GetChildCount() == 1 && after &&
        NodeTypeOf(formula->GetEditChild(0)) == NodeCode::EditMathCR) {
        RunEdit(
            [&](CEditCaret* caret, CEditUndoList* group) {
                caret->ClearAnchor();
                caret->m_pNode = after;
                group->AddRecord(UndoOp::RemovedBackward, formula, after, 0, nullptr);
                formula->Detach();
                return TRUE;
            },
            0);
    }
    if (IsCaretInFormula(&m_Caret)) {
        // Out of the whole formula, however deep the caret stood in it.
        CEditNode* outer = m_Caret.m_pNode;
        while (HasBits(outer->GetEditParent(), NodeBits::Formula)) outer = outer->GetEditParent();
        if (CEditNode* next = static_cast<CEditNode*>(outer->GetNextSibling())) {
            m_Caret.ClearAnchor();
            m_Caret.m_pNode = next;
        }
        SyncCaret(FALSE);
    }
    m_MathFont = m_Caret.m_InputFont;
    m_bImeOpenForMath = IsImeOpen();
    m_Caret.m_nLastFormatType = (int)NodeCode::EditChar;
    CEditNode* prev = static_cast<CEditNode*>(m_Caret.m_pNode->GetPrevSibling());
    // After a character the caret placement takes the format from the text anyway.
    if (!(HasBits(prev, NodeBits::Character) && !HasBits(m_Caret.m_pNode, NodeBits::Character))) {
        m_Caret.m_InputFont = m_TextFont;
        PlaceImeWindow();
    }
    SetImeOpen(m_bImeOpenForText);
    SyncCaret(TRUE);
    OnUpdate(nullptr, 0, nullptr);
}

// --- the formula templates ---

void CTolvaView::InsertFormulaTemplate(UINT nID) {
    if (!m_Caret.m_pNode || IsCaretInPageBreak()) return;
    RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            // A selection deleted before a cancelled size dialog stays deleted, as an action.
            const BOOL deleted = group->GetCount() > 0;
            if (!caret->m_pNode || !caret->m_pNode->GetParent()) return deleted;
            UINT rows = 0, columns = 0;
            if (AsksMatrixSize(nID, &rows, &columns)) {
                CMatrixSizeDlg dialog(this);
                dialog.m_nRows = rows;
                dialog.m_nColumns = columns;
                if (dialog.DoModal() != IDOK) return deleted;
                rows = std::clamp<UINT>(dialog.m_nRows, 1, 99);
                columns = std::clamp<UINT>(dialog.m_nColumns, 1, 99);
            }
            if (!IsCaretInFormula(caret)) {
                // Unlike math mode, a template keeps the saved formats and the input method.
                std::unique_ptr<CEditMath> math(new CEditMath);
                math->AppendEmptyArgs(TRUE);
                CEditNode* row = math->GetFirstMathLineBreak();
                if (!row) return deleted;
                InsertBeforeCaret(caret, math.release(), group);
                caret->m_pNode = row;
                caret->m_InputFont = row->m_Layout.lf;
            }
            std::vector<CEditNode*> nodes;
            BuildFormulaTemplate(nID, caret->m_InputFont, (int)rows, (int)columns, nodes);
            if (nodes.empty()) return group->GetCount() > 0 ? TRUE : FALSE;
            for (size_t i = 0; i < nodes.size(); ++i) {
                try {
                    InsertBeforeCaret(caret, nodes[i], group);
                } catch (...) {
                    for (size_t j = i; j < nodes.size(); ++j) delete nodes[j];
                    throw;
                }
            }
            if (!TemplateKeepsCaret(nID))
                if (CEditNode* stop = TemplateCaret(nID, nodes.front())) caret->m_pNode = stop;
            return TRUE;
        },
        EDIT_REPLACES_SELECTION | EDIT_TAKE_FORMAT | EDIT_RELAYOUT_BY_HINT);
}

void CTolvaView::OnMathBracket(UINT nID) {
    if (nID >= ID_MATH_BRACKET_FIRST && nID <= ID_MATH_BRACKET_LAST) InsertFormulaTemplate(nID);
}

void CTolvaView::OnMathFraction(UINT nID) {
    InsertFormulaTemplate(nID);
}

void CTolvaView::OnMathRadical(UINT nID) {
    InsertFormulaTemplate(nID);
}

void CTolvaView::OnMathDivision(UINT nID) {
    InsertFormulaTemplate(nID);
}

void CTolvaView::OnMathScript(UINT nID) {
    InsertFormulaTemplate(nID);
}

void CTolvaView::OnMathDecoration(UINT nID) {
    InsertFormulaTemplate(nID);
}

void CTolvaView::OnMathSum(UINT nID) {
    InsertFormulaTemplate(nID);
}

void CTolvaView::OnMathIntegral(UINT nID) {
    InsertFormulaTemplate(nID);
}

void CTolvaView::OnMathLimit(UINT nID) {
    InsertFormulaTemplate(nID);
}

void CTolvaView::OnMathTrig(UINT nID) {
    InsertFormulaTemplate(nID);
}

void CTolvaView::OnMathMatrix(UINT nID) {
    InsertFormulaTemplate(nID);
}

void CTolvaView::OnMathArrow(UINT nID) {
    InsertFormulaTemplate(nID);
}

void CTolvaView::OnMathEquation(UINT nID) {
    InsertFormulaTemplate(nID);
}

void CTolvaView::OnMathCombination(UINT nID) {
    InsertFormulaTemplate(nID);
}

void CTolvaView::OnMathPicker(UINT) {}
