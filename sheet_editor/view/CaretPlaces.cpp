/*
 * Finds sibling ranges and caret positions among the children of a container. NearestSheetStop
 * searches outward from an index and relies on FirstCaretStop to tell whether a child can hold the
 * caret.
 */
#include "sheet_editor/view/CaretPlaces.h"

#include "model/draw/Caret.h"
#include "model/edit/EditNode.h"
#include "model/sheet/EditPrint.h"

BOOL GetSelectedChildren(CEditCaret* pCaret, int* pFirst, int* pLast) {
    if (!pCaret || !pCaret->m_pAnchor || !pCaret->m_pNode) return FALSE;
    CEditNode* parent = pCaret->m_pNode->GetEditParent();
    if (!parent || pCaret->m_pAnchor->GetParent() != parent) return FALSE;
    int first, last;
    if (!pCaret->m_pNode->GetSelectionRange(pCaret, &first, &last)) return FALSE;
    // The outputs are written only after this last check, so a FALSE leaves the caller's values
    // untouched.
    if (first < 0 || last >= parent->GetChildCount()) return FALSE;
    *pFirst = first;
    *pLast = last;
    return TRUE;
}

CEditNode* FirstCaretStop(CEditNode* pNode) {
    return pNode ? pNode->GetFirstLeafStop() : nullptr;
}

CEditNode* NearestSheetStop(CEditPrint* pSheet, int nIndex, CEditNode* pExcept) {
    if (!pSheet) return nullptr;
    const int count = pSheet->GetChildCount();
    auto stopAt = [&](int i) -> CEditNode* {
        if (i < 0 || i >= count) return nullptr;
        CEditNode* child = pSheet->GetEditChild(i);
        return child == pExcept ? nullptr : FirstCaretStop(child);
    };
    // With five children and nIndex 3 the order is 3, 4, 2, 1, 0; stopAt turns indices outside the
    // sheet into null, so nIndex may equal the child count.
    for (int d = 0; d <= count; ++d) {
        if (CEditNode* stop = stopAt(nIndex + d)) return stop;
        if (d > 0)
            if (CEditNode* stop = stopAt(nIndex - d)) return stop;
    }
    return nullptr;
}

BOOL IsInSheet(CEditPrint* pSheet, CEditNode* pNode) {
    return pSheet && pNode && pSheet->HasDescendant(pNode);
}
