/*
 * Creates the dialog modelessly from its template and sizes it to its picture once the control is
 * attached.
 */
#include "figure_editor/app/SplashDlg.h"

#include "gui/controls/PictureWindow.h"
#include "platform/afxwin/DataExchange.h"

IMPLEMENT_DYNAMIC(CSplashDlg, CDialog)

CSplashDlg::CSplashDlg() = default;

BOOL CSplashDlg::Create(CWnd* pParent) {
    return CDialog::Create(IDD, pParent);
}

void CSplashDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PICTURE, m_Picture);
}

BOOL CSplashDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Needs m_Picture, which the base call attaches through DoDataExchange.
    FitWindowToPicture(*this, m_Picture);
    return TRUE;
}
