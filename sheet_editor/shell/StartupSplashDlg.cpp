#include "sheet_editor/shell/StartupSplashDlg.h"

#include "platform/afxwin/DataExchange.h"
#include "platform/gdi/GdiApi.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CStartupSplashDlg, CDialog)

CStartupSplashDlg::CStartupSplashDlg() = default;

BOOL CStartupSplashDlg::Create(CWnd* pParent) {
    return CDialog::Create(IDD, pParent);
}

void CStartupSplashDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1271, m_Picture);
}

BOOL CStartupSplashDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The window is the picture: it keeps the corner the centred template gave it and takes the
    // bitmap's size, whatever size the template says.
    BITMAP bm{};
    if (HBITMAP hBitmap = m_Picture.GetBitmap();
        hBitmap && ::GetObject(hBitmap, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0) {
        CRect rect;
        GetWindowRect(&rect);
        // A dialog's window has the fixed size of its template until told otherwise.
        if (QWidget* w = GetWidget()) w->setFixedSize(bm.bmWidth, bm.bmHeight);
        MoveWindow(rect.left, rect.top, bm.bmWidth, bm.bmHeight);
        m_Picture.MoveWindow(0, 0, bm.bmWidth, bm.bmHeight);
    }
    return TRUE;
}
