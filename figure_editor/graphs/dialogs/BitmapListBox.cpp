/*
 * Paints a list item from the bitmap whose resource id is the item's data, loading it afresh for
 * each drawing. Selected items get the plain picture, a black frame and a pointer; the others get
 * the disabled look and a grey line along the bottom.
 */
#include "figure_editor/graphs/dialogs/BitmapListBox.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"

IMPLEMENT_DYNAMIC(CBitmapListBox, CListBox)

void CBitmapListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const UINT nBitmap = (UINT)lpDrawItemStruct->itemData;
    if (nBitmap == 0) return;
    const bool whole = (lpDrawItemStruct->itemAction & ODA_DRAWENTIRE) != 0;
    const bool selecting = (lpDrawItemStruct->itemAction & ODA_SELECT) != 0;
    // A change of focus alone leaves the item as it is.
    if (!whole && !selecting) return;
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;

    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rc(lpDrawItemStruct->rcItem);
    CBrush white(RGB(255, 255, 255)), black(RGB(0, 0, 0));
    CPen grey(PS_SOLID, 1, RGB(0xE0, 0xE0, 0xE0)), blackPen(PS_SOLID, 1, RGB(0, 0, 0));
    // An item losing its selection is cleared first, or its frame and pointer would show through
    // the disabled drawing.
    if (whole || !selected) pDC->FillRect(rc, &white);

    CBitmap picture;
    const BOOL loaded = picture.LoadBitmap(nBitmap);
    if (selected) {
        if (loaded) {
            CDC mem;
            mem.CreateCompatibleDC(pDC);
            CBitmap* pOld = mem.SelectObject(&picture);
            pDC->BitBlt(rc.left, rc.top, kPictureWidth, kPictureHeight, &mem, 0, 0, SRCCOPY);
            // The bitmap must leave the memory context before either is destroyed, as GDI does not
            // delete a selected bitmap.
            mem.SelectObject(pOld);
        }
        pDC->FrameRect(rc, &black);
        // In an item 300 wide with its top at 0, the triangle's corners are (286, 18), (293, 25)
        // and (286, 32), pointing right.
        const POINT pointer[3] = {
            {rc.right - 14, rc.top + 18}, {rc.right - 7, rc.top + 25}, {rc.right - 14, rc.top + 32}};
        CPen* pOldPen = pDC->SelectObject(&blackPen);
        CBrush* pOldBrush = pDC->SelectObject(&black);
        pDC->Polygon(pointer, 3);
        pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPen);
    } else {
        if (loaded)
            ::DrawState(pDC->GetSafeHdc(), nullptr, nullptr, (LPARAM)(HBITMAP)picture.GetSafeHandle(), 0,
                        rc.left, rc.top, kPictureWidth, kPictureHeight, DST_BITMAP | DSS_DISABLED);
        CPen* pOldPen = pDC->SelectObject(&grey);
        pDC->MoveTo(rc.left, rc.bottom - 1);
        // LineTo leaves out its end point, so the last pixel drawn is at rc.right - 1.
        pDC->LineTo(rc.right, rc.bottom - 1);
        pDC->SelectObject(pOldPen);
    }
}

void CBitmapListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    lpMeasureItemStruct->itemHeight = kItemHeight;
}
