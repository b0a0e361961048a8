#include "figure_editor/app/SplashDlg.h"

#include "platform/afxwin/DataExchange.h"
#include "platform/gdi/GdiApi.h"

#include <QWidget>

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
    BITMAP bm{};
    HBITMAP hBitmap = m_Picture.GetSafeHwnd() ? m_Picture.GetBitmap() : nullptr;
    if (!hBitmap || !::GetObject(hBitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return TRUE;
    CRect rect;
    GetWindowRect(&rect);
    // A dialog's window keeps its template's size until told otherwise.
    if (QWidget* w = GetWidget()) w->setFixedSize(bm.bmWidth, bm.bmHeight);
    MoveWindow(rect.left, rect.top, bm.bmWidth, bm.bmHeight);
    m_Picture.MoveWindow(0, 0, bm.bmWidth, bm.bmHeight);
    return TRUE;
}
