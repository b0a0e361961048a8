/*
 * Shows a picture in a modeless dialog: the window is created, given its bitmap, fitted to the
 * picture around its own centre and only then made visible.
 */
#include "question_search/data/MDlgSplash.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CMDlgSplashBase, CDialog)

CMDlgSplashBase::CMDlgSplashBase() = default;

BOOL CMDlgSplashBase::Show(CWnd* pParent) {
    m_pParentWnd = pParent;
    const BOOL created = Create(IDD, pParent);
    if (!created) return FALSE;
    // A later Show reuses the bitmap already loaded.
    if (!m_Bitmap.GetSafeHandle()) m_Bitmap.LoadBitmap(GetBitmapId());
    if (auto* picture = static_cast<CStatic*>(GetDlgItem(IDC_PICTURE))) picture->SetBitmap(m_Bitmap);
    PlaceOnPicture();
    ShowWindow(SW_SHOW);
    return created;
}

void CMDlgSplashBase::PlaceOnPicture() {
    CWnd* picture = GetDlgItem(IDC_PICTURE);
    if (!picture) return;
    CRect window, image;
    GetWindowRect(&window);
    picture->GetWindowRect(&image);
    if (image.Width() <= 0 || image.Height() <= 0) return;
    const CPoint centre = window.CenterPoint();
    // A picture 400 wide in a window centred at x = 500 gets left = 500 - 200 = 300.
    const int left = centre.x - image.Width() / 2, top = centre.y - image.Height() / 2;
    // A dialog's window keeps its template's size until told otherwise.
    if (QWidget* w = GetWidget()) w->setFixedSize(image.Width(), image.Height());
    MoveWindow(left, top, image.Width(), image.Height());
    // The picture is placed relative to the dialog, hence 0, 0, while the window above uses screen
    // coordinates.
    picture->MoveWindow(0, 0, image.Width(), image.Height());
}
