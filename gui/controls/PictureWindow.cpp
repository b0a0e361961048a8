/*
 * Sizes a window to its picture: the bitmap's pixel size is read first, so nothing moves when that
 * fails, and the picture then covers the whole window.
 */
#include "gui/controls/PictureWindow.h"

#include "platform/gdi/GdiApi.h"

#include <QWidget>

void FitWindowToPicture(CWnd& wnd, CStatic& picture) {
    BITMAP bm{};
    HBITMAP hBitmap = picture.GetSafeHwnd() ? picture.GetBitmap() : nullptr;
    if (!hBitmap || !::GetObject(hBitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return;
    CRect rect;
    wnd.GetWindowRect(&rect);
    // A dialog's window keeps its template's size until told otherwise.
    if (QWidget* w = wnd.GetWidget()) w->setFixedSize(bm.bmWidth, bm.bmHeight);
    wnd.MoveWindow(rect.left, rect.top, bm.bmWidth, bm.bmHeight);
    picture.MoveWindow(0, 0, bm.bmWidth, bm.bmHeight);
}
