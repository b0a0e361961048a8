/*
 * Handles spin clicks and refused entries for the spacing edits, leaving the number rules to
 * StepSpacingText and ParseSpacingText.
 */
#include "sheet_editor/shell/SpacingText.h"

#include "gui/PointsText.h"
#include "platform/afxwin/CommonControls.h"

void OnSpacingSpin(CWnd* pDialog, UINT nEditID, NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* ud = reinterpret_cast<NMUPDOWN*>(pNMHDR);
    auto* spin = static_cast<CSpinButtonCtrl*>(CWnd::FromHandle(pNMHDR->hwndFrom));
    if (!pDialog || !ud || !spin) return;
    CString text;
    pDialog->GetDlgItemText(nEditID, text);
    int lower = 0, upper = 0;
    spin->GetRange(lower, upper);
    // An up-down control may hold its limits reversed; the step gets them in ascending order.
    if (lower > upper) std::swap(lower, upper);
    int whole = 0;
    // Only the sign of iDelta counts: an accelerated delta of 5 still passes 1. When this returns
    // early, *pResult stays 0 and the spin makes its own change.
    if (!StepSpacingText(text, ud->iDelta > 0 ? 1 : -1, lower, upper, &whole)) return;
    CString shown;
    shown.Format("%d", whole);
    pDialog->SetDlgItemText(nEditID, shown);
    *pResult = 1;
}

void ReportBadNumber(CWnd* pDialog, const char16_t* caption) {
    if (pDialog)
        pDialog->MessageBox(CString(u"数値が正しくありません。"), CString(caption),
                            MB_OK | MB_ICONINFORMATION);
}

BOOL ReadSpacingText(CWnd* pDialog, const CString& text, const char16_t* caption, int* value) {
    if (ParseSpacingText(text, value)) return TRUE;
    ReportBadNumber(pDialog, caption);
    return FALSE;
}
