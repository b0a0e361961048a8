/*
 * Fills an extended combo box with the installed faces and maps its entries back to the
 * installed-font list. Create makes the window, the pictures and the font first, then inserts one
 * entry per installed font at that font's own index. SelectFontName finds an entry by its text,
 * while GetSelectedFont uses the selected index directly as a font-list index, so the entries must
 * stay in list order.
 */
#include "gui/FontNameComboEx.h"

#include "gui/MenuIconTable.h"
#include "model/draw/FontList.h"
#include "platform/win/MulDiv.h"

#include <cstring>

namespace {

// Faces whose metric flags carry this bit show the second picture.
const DWORD kMarkedFontFlag = 0x40000;
const int kPictureSize = 16;
const int kNamePoints = 10;

} // namespace

BOOL CFontNameComboEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!CComboBoxEx::Create(dwStyle, rect, pParentWnd, nID)) return FALSE;
    int resolution = 96;
    if (HDC screen = ::GetDC(nullptr)) {
        resolution = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    if (!m_images.Create(kPictureSize, kPictureSize, ILC_COLOR4 | ILC_MASK, 2, 2)) return FALSE;
    // Order matters: icon 151 becomes picture 0 and icon 150 picture 1, the indexes the item loop
    // assigns.
    for (UINT icon : {151u, 150u}) {
        HICON h = CreateCommandIcon(icon, kPictureSize, kPictureSize);
        m_images.Add(h);
        if (h) DestroyIcon(h);
    }
    SetImageList(&m_images);
    SetItemHeight(-1, kPictureSize);
    LOGFONTA lf{};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    // The division truncates: 10 * 96 / 72 gives 13 at 96 dpi, and 120 dpi gives 16. A negative
    // height asks GDI for character height, not cell height.
    lf.lfHeight = -(kNamePoints * resolution / 72);
    lf.lfWidth = 0;
    m_font.CreateFontIndirect(&lf);
    SetFont(&m_font);
    const int fonts = GetInstalledFontCount();
    for (int i = 0; i < fonts; ++i) {
        LOGFONTA face{};
        NEWTEXTMETRICEXA tm{};
        GetInstalledFont(i, &face);
        GetInstalledFontMetric(i, &tm);
        COMBOBOXEXITEM item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_OVERLAY;
        item.iItem = i;
        item.pszText = face.lfFaceName;
        item.iImage = item.iSelectedImage = item.iOverlay = (tm.ntmTm.ntmFlags & kMarkedFontFlag) ? 1 : 0;
        InsertItem(&item);
    }
    SetCurSel(-1);
    return TRUE;
}

int CFontNameComboEx::SelectFontName(const char* face) {
    if (!face || !GetSafeHwnd()) return -1;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        char text[1024] = {0};
        COMBOBOXEXITEM item{};
        item.mask = CBEIF_TEXT;
        item.iItem = i;
        item.pszText = text;
        item.cchTextMax = (int)sizeof text - 1;
        if (!GetItem(&item)) continue;
        if (std::strcmp(text, face) == 0) {
            if (GetCurSel() != i) SetCurSel(i);
            return i;
        }
    }
    // No entry matched, so the face goes straight into the inner combo box as text.
    if (CComboBox* pInner = GetComboBoxCtrl()) pInner->SetWindowText(face);
    return -1;
}

int CFontNameComboEx::GetSelectedFont(LOGFONTA* out) {
    const int sel = GetSafeHwnd() ? GetCurSel() : -1;
    if (sel < 0 || !out) return -1;
    return GetInstalledFont(sel, out) < 0 ? -1 : sel;
}
