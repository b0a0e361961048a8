#include "gui/ResourceBitmap.h"

#include <QPainter>

#include "platform/afxwin/Resources.h"
#include "platform/afxwin/Wnd.h"
#include "platform/gdi/FixedDevice.h"

BOOL LoadResourceBitmap(CBitmap* bitmap, UINT nID) {
    if (!bitmap) return FALSE;
    bitmap->DeleteObject();
    const QImage image = AfxLoadBitmapImage(nID);
    if (image.isNull()) return FALSE;
    // Transparent pixels take the colour of the dialogs, as a bitmap on a dialog shows them.
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    {
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    return bitmap->Attach(CreateBitmapFromImage(flat));
}
