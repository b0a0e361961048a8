/*
 * Asks how to go on when an output file is in use and answers through the dialog's result code.
 * Retry and rename end it with their own codes, while cancelling is left to the base class.
 */
#include "sheet_editor/shell/FileInUseDlg.h"

#include "platform/afxwin/DataExchange.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/WinApp.h"

IMPLEMENT_DYNAMIC(CFileInUseDlg, CDialog)

BEGIN_MESSAGE_MAP(CFileInUseDlg, CDialog)
ON_BN_CLICKED(IDC_RENAME, OnRename)
END_MESSAGE_MAP()

CFileInUseDlg::CFileInUseDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CFileInUseDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INFO_ICON, m_Icon);
}

BOOL CFileInUseDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    m_Icon.SetIcon(::LoadIcon(nullptr, IDI_INFORMATION));
    return TRUE;
}

// "再試行" is the default button: Enter and the button both retry.
void CFileInUseDlg::OnOK() {
    // Without this override CDialog would end with IDOK, which is 1 and not the 4 that stands for
    // retry.
    OnRetry();
}

void CFileInUseDlg::OnRetry() {
    EndDialog(RESULT_RETRY);
}

void CFileInUseDlg::OnRename() {
    EndDialog(RESULT_RENAME);
}
