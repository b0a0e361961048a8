/*
 * Ties two edit fields to the row and column counts and limits both to 1 to 99, the same range the
 * spin buttons get.
 */
#include "gui/MatrixSizeDlg.h"

#include "platform/afxwin/CommonControls.h"
#include "platform/afxwin/DataExchange.h"

IMPLEMENT_DYNAMIC(CMatrixSizeDlg, CDialog)

void SetSpinRange(CWnd* pDialog, UINT nID, int nLower, int nUpper) {
    if (auto* spin = static_cast<CSpinButtonCtrl*>(pDialog ? pDialog->GetDlgItem(nID) : nullptr))
        spin->SetRange32(nLower, nUpper);
}

CMatrixSizeDlg::CMatrixSizeDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CMatrixSizeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1002, m_nRows);
    // A range check has to follow its own field's transfer directly, because a failure returns the
    // focus to the field transferred last.
    DDV_MinMaxUInt(pDX, m_nRows, 1, 99);
    DDX_Text(pDX, 1003, m_nColumns);
    DDV_MinMaxUInt(pDX, m_nColumns, 1, 99);
}

BOOL CMatrixSizeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetSpinRange(this, 1267, 1, 99);
    SetSpinRange(this, 1269, 1, 99);
    return TRUE;
}
