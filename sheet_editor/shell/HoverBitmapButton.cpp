/*
 * Draws a button from four pictures held as bitmaps, choosing one by the pressed, hover and
 * disabled state. LoadBitmaps records the ids and Reload makes the bitmaps from them, again after
 * a change of system colours, so the ids outlive the pictures.
 */
#include "sheet_editor/shell/HoverBitmapButton.h"

#include "gui/CommandIcons.h"
#include "platform/gdi/FixedDevice.h"

#include <QImage>

BEGIN_MESSAGE_MAP(CHoverBitmapButton, CHoverTrackButton)
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CSize HoverBitmapSize(UINT bitmapId) {
    // Id 455 gives 100 by 22, id 456 gives 38 by 22.
    const bool wide = bitmapId >= 452 && bitmapId <= 455;
    return CSize(wide ? 100 : 38, 22);
}

CHoverBitmapButton::CHoverBitmapButton() {}
CHoverBitmapButton::~CHoverBitmapButton() {}

BOOL CHoverBitmapButton::LoadBitmaps(UINT normal, UINT pressed, UINT hover, UINT disabled) {
    m_ids[0] = normal;
    m_ids[1] = pressed ? pressed : normal;
    m_ids[2] = hover ? hover : normal;
    m_ids[3] = disabled ? disabled : normal;
    return Reload();
}

BOOL CHoverBitmapButton::Reload() {
    BOOL all = TRUE;
    for (int i = 0; i < 4; ++i) {
        // Attach needs an empty object, so the old bitmap goes first; if the new one fails, the
        // slot stays empty and DrawItem paints nothing for it.
        m_pictures[i].DeleteObject();
        const CSize size = HoverBitmapSize(m_ids[i]);
        const QImage image = HoverButtonPicture(m_ids[i], size.cx, size.cy);
        HBITMAP h = image.isNull() ? nullptr : CreateBitmapFromImage(image);
        if (!h || !m_pictures[i].Attach(h)) all = FALSE;
    }
    m_size = HoverBitmapSize(m_ids[0]);
    return all;
}

int CHoverBitmapButton::GetShownPicture(UINT itemState) const {
    // The order of the tests decides: a pressed button under the mouse gives 1, not 2.
    if (itemState & ODS_SELECTED) return 1;
    if (m_bHover) return 2;
    if (itemState & ODS_DISABLED) return 3;
    return 0;
}

void CHoverBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (!lpDIS) return;
    CBitmap& picture = m_pictures[GetShownPicture(lpDIS->itemState)];
    if (!picture.GetSafeHandle()) return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* pOld = memory.SelectObject(&picture);
    pDC->BitBlt(lpDIS->rcItem.left, lpDIS->rcItem.top, m_size.cx, m_size.cy, &memory, 0, 0, SRCCOPY);
    // The picture is taken out of the memory DC before that DC is destroyed.
    memory.SelectObject(pOld);
}

void CHoverBitmapButton::OnSysColorChange() {
    CHoverTrackButton::OnSysColorChange();
    Reload();
}
