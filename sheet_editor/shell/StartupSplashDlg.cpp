#include "sheet_editor/shell/StartupSplashDlg.h"

#include "gui/controls/PictureWindow.h"
#include "platform/afxwin/DataExchange.h"

IMPLEMENT_DYNAMIC(CStartupSplashDlg, CDialog)

CStartupSplashDlg::CStartupSplashDlg() = default;

BOOL CStartupSplashDlg::Create(CWnd* pParent) {
    return CDialog::Create(IDD, pParent);
}

void CStartupSplashDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PICTURE, m_Picture);
}

BOOL CStartupSplashDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The window is the picture: it keeps the corner the centred template gave it and takes the
    // bitmap's size, whatever size the template says.
    FitWindowToPicture(*this, m_Picture);
    return TRUE;
}
