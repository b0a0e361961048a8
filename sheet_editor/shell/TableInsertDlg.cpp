/*
 * Asks for a column and a row count, with the same limits in the spins and in the data exchange,
 * which also catches typed values.
 */
#include "sheet_editor/shell/TableInsertDlg.h"

#include "gui/MatrixSizeDlg.h"
#include "platform/afxwin/DataExchange.h"

IMPLEMENT_DYNAMIC(CTableInsertDlg, CDialog)

CTableInsertDlg::CTableInsertDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CTableInsertDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1003, m_nColumns);
    // Must directly follow its DDX_Text, since a failed check returns the focus to the last
    // exchanged control.
    DDV_MinMaxUInt(pDX, m_nColumns, 1, 99);
    DDX_Text(pDX, 1002, m_nRows);
    DDV_MinMaxUInt(pDX, m_nRows, 1, 99);
}

BOOL CTableInsertDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetSpinRange(this, 1267, 1, 99);
    SetSpinRange(this, 1269, 1, 99);
    return TRUE;
}
