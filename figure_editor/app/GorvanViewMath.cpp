// The formula bar's commands of the figure view: 14 groups of templates, each command going to
// an inserter of the edited label's window with its type, the size dialog of matrices and
// equations, and the formula font. Every command needs exactly one selected figure.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/dialogs/MatrixDlg.h"
#include "figure_editor/labels/FormulaLabelCtrl.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/afx/Exception.h"
#include "platform/afxwin/FontDialog.h"

#include <vector>

namespace {

typedef void (CFormulaLabelCtrl::*TYPED_INSERTER)(int);

// What an item of a group does beyond its typed inserter.
enum MathItemKind {
    kTyped,         // the group's inserter with the item's type
    kEquations2x1,  // simultaneous equations of two rows
    kEquationsAsk,  // the size dialog from 2 x 1, then equations
    kMatrixAsk,     // the size dialog from 4 x 4, then a plain matrix
    kRuledMatrixAsk // the size dialog from 1 x 1, then a ruled matrix
};

struct MathItem {
    UINT nCommand;
    int nType; // the inserter's 0-based type
    MathItemKind kind;
};

struct MathGroup {
    UINT nButton;
    TYPED_INSERTER pInsert;
    std::vector<MathItem> items; // in item order 1..n
};

// Items of a run of consecutive commands with types 0, 1, 2, ...
std::vector<MathItem> Run(UINT first, UINT last) {
    std::vector<MathItem> items;
    for (UINT id = first; id <= last; ++id) items.push_back({id, (int)(id - first), kTyped});
    return items;
}

const std::vector<MathGroup>& MathGroups() {
    static const std::vector<MathGroup> groups = [] {
        std::vector<MathGroup> g;
        g.push_back({45201, &CFormulaLabelCtrl::InsertFence, Run(45025, 45045)});
        g.push_back({45202, nullptr, {{45099, 0, kEquations2x1}, {45100, 0, kEquationsAsk}}});
        g.push_back({45203, &CFormulaLabelCtrl::InsertFraction, Run(45046, 45048)});
        g.push_back({45204, &CFormulaLabelCtrl::InsertRadical, Run(45071, 45072)});
        g.push_back({45205, &CFormulaLabelCtrl::InsertDivision, Run(45022, 45024)});
        // The superscripts come first in the group, the prescripts after them.
        g.push_back({45206,
                     &CFormulaLabelCtrl::InsertScript,
                     {{45076, 3, kTyped},
                      {45077, 4, kTyped},
                      {45078, 5, kTyped},
                      {45073, 0, kTyped},
                      {45074, 1, kTyped},
                      {45075, 2, kTyped},
                      {45079, 6, kTyped},
                      {45080, 7, kTyped},
                      {45081, 8, kTyped},
                      {45082, 9, kTyped}}});
        g.push_back({45207, &CFormulaLabelCtrl::InsertCombination, {{45097, 0, kTyped}, {45098, 1, kTyped}, {45101, 2, kTyped}}});
        g.push_back({45208, &CFormulaLabelCtrl::InsertDecoration, Run(45013, 45019)});
        g.push_back({45209, &CFormulaLabelCtrl::InsertSum, Run(45083, 45088)});
        g.push_back({45210, &CFormulaLabelCtrl::InsertIntegral, Run(45049, 45053)});
        g.push_back({45211, &CFormulaLabelCtrl::InsertLimit, Run(45020, 45021)});
        g.push_back({45212, &CFormulaLabelCtrl::InsertTrigFunction, Run(45089, 45096)});
        std::vector<MathItem> matrices = Run(45054, 45059);
        matrices.push_back({45060, 0, kMatrixAsk});
        matrices.push_back({45061, 0, kRuledMatrixAsk});
        g.push_back({45213, &CFormulaLabelCtrl::InsertMatrixTemplate, matrices});
        g.push_back({45214, &CFormulaLabelCtrl::InsertArrow, Run(45001, 45012)});
        return g;
    }();
    return groups;
}

// Group and item (both 1-based) of a template command; FALSE for an id no group holds.
BOOL FindMathItem(UINT nID, int* pGroup, int* pItem) {
    const std::vector<MathGroup>& groups = MathGroups();
    for (size_t g = 0; g < groups.size(); ++g)
        for (size_t i = 0; i < groups[g].items.size(); ++i)
            if (groups[g].items[i].nCommand == nID) {
                *pGroup = (int)g + 1;
                *pItem = (int)i + 1;
                return TRUE;
            }
    return FALSE;
}

} // namespace

CFormulaLabelCtrl* CGorvanView::GetSelectedMathCtrl() {
    if (m_selection.GetCount() != 1) return nullptr;
    CDrawObj* pObj = dynamic_cast<CDrawObj*>(m_selection.GetHead());
    return pObj ? &pObj->m_mathCtrl : nullptr;
}

void CGorvanView::InsertMathTemplate(int nGroup, int nItem) {
    CFormulaLabelCtrl* pCtrl = GetSelectedMathCtrl();
    const std::vector<MathGroup>& groups = MathGroups();
    if (!pCtrl || nGroup < 1 || nGroup > (int)groups.size()) return;
    const MathGroup& group = groups[(size_t)nGroup - 1];
    if (nItem < 1 || nItem > (int)group.items.size()) return;
    const MathItem& item = group.items[(size_t)nItem - 1];
    try {
        int rows = 0, columns = 0;
        switch (item.kind) {
        case kTyped:
            (pCtrl->*group.pInsert)(item.nType);
            return;
        case kEquations2x1:
            pCtrl->InsertEquations(2, 1);
            return;
        case kEquationsAsk:
            rows = 2, columns = 1;
            break;
        case kMatrixAsk:
            rows = 4, columns = 4;
            break;
        case kRuledMatrixAsk:
            rows = 1, columns = 1;
            break;
        }
        const BOOL ok = AskMatrixSize(&rows, &columns);
        // Confirmed or not, the label takes the keys again.
        if (pCtrl->GetSafeHwnd()) pCtrl->SetFocus();
        if (!ok) return;
        if (item.kind == kEquationsAsk)
            pCtrl->InsertEquations(rows, columns);
        else
            pCtrl->InsertMatrix(rows, columns, item.kind == kRuledMatrixAsk ? 1 : 0);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

void CGorvanView::OnMathTemplate(UINT nID) {
    int group = 0, item = 0;
    if (FindMathItem(nID, &group, &item)) InsertMathTemplate(group, item);
}

void CGorvanView::MathFontChange() {
    CFormulaLabelCtrl* pCtrl = GetSelectedMathCtrl();
    if (!pCtrl) return;
    try {
        LOGFONTA lf{};
        pCtrl->GetMathFont(&lf);
        // Screen fonts, no colour, underline or strike-out; simulated styles allowed.
        CFontDialog dlg(&lf, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
        if (dlg.DoModal() == IDOK) {
            dlg.GetCurrentFont(&lf);
            pCtrl->SetMathFont(&lf);
            Invalidate(TRUE);
            if (CGorvanDoc* pDoc = GetDocument()) pDoc->SetModifiedFlag();
        }
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    if (pCtrl->GetSafeHwnd()) pCtrl->SetFocus();
}

void CGorvanView::OnMathFont() {
    MathFontChange();
}

BOOL CGorvanView::AskMatrixSize(int* pRows, int* pColumns) {
    CMatrixDlg dlg(this);
    dlg.m_nRows = (UINT)*pRows;
    dlg.m_nColumns = (UINT)*pColumns;
    if (dlg.DoModal() != IDOK) return FALSE;
    *pRows = (int)dlg.m_nRows;
    *pColumns = (int)dlg.m_nColumns;
    return TRUE;
}
