/*
 * Shows a message and a progress bar in a modeless window while the caller is busy. The
 * constructor creates the window, and each setter repaints its control at once.
 */
#include "sheet_editor/shell/ConvertProgressDlg.h"

#include "platform/afxwin/DataExchange.h"

IMPLEMENT_DYNAMIC(CConvertProgressDlg, CDialog)

CConvertProgressDlg::CConvertProgressDlg(CWnd* pParent) {
    Create(IDD, pParent);
}

CConvertProgressDlg::~CConvertProgressDlg() {
    // Done here, while the member controls still exist.
    if (GetSafeHwnd()) DestroyWindow();
}

void CConvertProgressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1313, m_Progress);
    DDX_Control(pDX, 1309, m_Message);
}

BOOL CConvertProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CConvertProgressDlg::SetMessage(LPCTSTR lpszText) {
    // The control has no window until the data exchange has attached it, or if Create failed; the
    // call then does nothing.
    if (!m_Message.GetSafeHwnd()) return;
    m_Message.SetWindowText(lpszText);
    m_Message.UpdateWindow();
}

void CConvertProgressDlg::SetRange(int nLower, int nUpper) {
    if (!m_Progress.GetSafeHwnd()) return;
    m_Progress.SetRange32(nLower, nUpper);
    m_Progress.UpdateWindow();
}

void CConvertProgressDlg::SetPos(int nPos) {
    if (!m_Progress.GetSafeHwnd()) return;
    m_Progress.SetPos(nPos);
    m_Progress.UpdateWindow();
    // Repaints the rest of the dialog too, since a busy caller dispatches no paint messages.
    UpdateWindow();
}
