/*
 * Puts the page grid over control 1017 once the dialog's controls exist, and copies its check
 * boxes into the flags on OK alone, so Cancel leaves the flags unchanged.
 */
#include "sheet_editor/shell/NameFieldDlg.h"

IMPLEMENT_DYNAMIC(CNameFieldDlg, CDialog)

CNameFieldDlg::CNameFieldDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CNameFieldDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Preview.CreateOverPlaceholder(this, 1017);
    return FALSE;
}

void CNameFieldDlg::OnOK() {
    m_Preview.StoreFlags();
    EndDialog(IDOK);
}
