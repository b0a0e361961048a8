// The formula templates of the math toolbar and its drop-down menus: a structure built at the
// caret, always inside the formula, over the selection, as one undo group.
#include "formula_editor/view/NessikView.h"

#include "gui/FormulaTemplates.h"
#include "gui/MatrixSizeDlg.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/formula/EditMath.h"

#include <vector>

namespace {

DWORD TypeOf(const CEditNode* pNode) {
    return pNode ? (DWORD)pNode->GetType() : 0;
}

// The first node of row `row` of a layout: the row's own first child, or its line break when
// the row is empty.
CEditNode* RowStartOf(CEditNode* pLayout, int row) {
    int seen = 0;
    for (int i = 0; pLayout && i < pLayout->GetChildCount(); ++i) {
        CEditNode* pChild = pLayout->GetEditChild(i);
        if (seen == row) return pChild;
        if (TypeOf(pChild) & NodeBits::LineBreak) ++seen;
    }
    return nullptr;
}

// Where the caret goes after template nID whose first node is pFirst; null leaves it where it
// was, after the inserted characters.
CEditNode* CaretAfterTemplate(UINT nID, CEditNode* pFirst) {
    if (TemplateKeepsCaret(nID)) return nullptr;
    switch (nID) {
    case 187: {
        auto* pDivision = static_cast<CEditNode*>(pFirst->FindDescendant((int)NodeCode::EditLongdiv));
        return pDivision ? pDivision->GetFirstLeafStop() : pFirst->GetFirstLeafStop();
    }
    case 218: // into the brackets of the base row
    case 431: // into the matrix of the brackets' row
    case 432: {
        CEditNode* inner = pFirst->GetChildCount() > 0 ? pFirst->GetEditChild(0) : nullptr;
        CEditNode* stop = inner ? inner->GetFirstLeafStop() : nullptr;
        return stop ? stop : pFirst->GetFirstLeafStop();
    }
    case 207: // the empty row under the dot
    case 220: // the row under "lim"
    case 222: // the script row of a function name
    case 224:
    case 226:
    case 228:
        return RowStartOf(pFirst, 1);
    default:
        return pFirst->GetFirstLeafStop();
    }
}

BOOL AsksForMatrixSize(UINT nID) {
    return nID == 235 || nID == 236 || nID == 432;
}

void InsertRecorded(CEditNode* pRef, CEditNode* pNode, CEditUndoList* pGroup) {
    pGroup->AddRecord(UndoOp::InsertedBefore, pNode, pRef, 0, nullptr);
    pRef->InsertBefore(pNode);
}

} // namespace

void CNessikView::InsertTemplate(UINT nID) {
    if (!m_Caret.m_pNode || m_Caret.m_pNode->FindEnclosing(NodeCode::EditKaiPage)) return;
    CEditUndoList* group = new CEditUndoList;
    CNessikDoc* doc = GetDocument();
    try {
        if (DeleteSelectionInto(group)) m_Caret.m_pNode->SetSentenceDirty(TRUE);
        m_Caret.ClearAnchor();
        if (!(TypeOf(static_cast<CEditNode*>(m_Caret.m_pNode->GetParent())) & NodeBits::Formula)) {
            // Templates always land inside a formula: a new one where the caret stands.
            CEditMath* pMath = new CEditMath;
            pMath->AppendEmptyArgs(FALSE);
            InsertRecorded(m_Caret.m_pNode, pMath, group);
            if (CEditNode* row = pMath->GetFirstMathLineBreak()) m_Caret.m_pNode = row;
        }
        int rows = 0, columns = 0;
        BOOL build = TRUE;
        if (AsksForMatrixSize(nID)) {
            // The dialog opens at the size the template's picture shows.
            TemplatePictureMatrixSize(nID, &rows, &columns);
            CMatrixSizeDlg dialog(this);
            dialog.m_nRows = (UINT)rows;
            dialog.m_nColumns = (UINT)columns;
            // A cancelled dialog keeps what was deleted and made before it.
            build = dialog.DoModal() == IDOK && dialog.m_nRows > 0 && dialog.m_nColumns > 0;
            rows = (int)dialog.m_nRows;
            columns = (int)dialog.m_nColumns;
        }
        std::vector<CEditNode*> nodes;
        if (build &&
            BuildFormulaTemplate(nID, m_Caret.m_InputFont, rows, columns, nodes,
                                 TEMPLATES_OF_FORMULA_EDITOR) &&
            !nodes.empty()) {
            CEditNode* ref = m_Caret.m_pNode;
            for (size_t i = 0; i < nodes.size(); ++i) {
                try {
                    InsertRecorded(ref, nodes[i], group);
                } catch (...) {
                    for (size_t j = i; j < nodes.size(); ++j) delete nodes[j];
                    throw;
                }
            }
            if (CEditNode* stop = CaretAfterTemplate(nID, nodes.front())) m_Caret.m_pNode = stop;
            m_Caret.m_pNode->SetSentenceDirty(TRUE);
            if (doc) doc->SetModifiedFlag();
        }
    } catch (...) {
    }
    PushOrDelete(group);
    EndViewEdit(TRUE);
}

void CNessikView::OnMathBracket(UINT nID) {
    InsertTemplate(nID);
}

void CNessikView::OnMathFraction(UINT nID) {
    InsertTemplate(nID);
}

void CNessikView::OnMathRadical(UINT nID) {
    InsertTemplate(nID);
}

void CNessikView::OnMathDivision(UINT nID) {
    InsertTemplate(nID);
}

void CNessikView::OnMathScript(UINT nID) {
    InsertTemplate(nID);
}

void CNessikView::OnMathDecoration(UINT nID) {
    InsertTemplate(nID);
}

void CNessikView::OnMathSum(UINT nID) {
    InsertTemplate(nID);
}

void CNessikView::OnMathIntegral(UINT nID) {
    InsertTemplate(nID);
}

void CNessikView::OnMathLimit(UINT nID) {
    InsertTemplate(nID);
}

void CNessikView::OnMathTrig(UINT nID) {
    InsertTemplate(nID);
}

void CNessikView::OnMathMatrix(UINT nID) {
    InsertTemplate(nID);
}

void CNessikView::OnMathArrow(UINT nID) {
    InsertTemplate(nID);
}

void CNessikView::OnMathCombination(UINT nID) {
    InsertTemplate(nID);
}

void CNessikView::OnMathEquation(UINT nID) {
    InsertTemplate(nID);
}

void CNessikView::OnIgnoreCommand(UINT) {}
