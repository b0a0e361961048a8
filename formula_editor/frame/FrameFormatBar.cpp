/*
 * Builds the toolbar that holds the font and size boxes. Create loads the buttons first, because
 * PlaceBoxes then turns two of them into separators and lays the combo boxes over these. If any
 * step fails, creation fails as a whole.
 */
#include "formula_editor/frame/FrameFormatBar.h"

#include "gui/FontSizeText.h"
#include "gui/ToolBarBitmaps.h"

namespace {

const UINT kFormatBar = 135;
const int kBarHeight = 30;
const int kNameBoxWidth = 200;
const int kNameBoxDropHeight = 208;
const int kSizeBoxDropHeight = 200;

} // namespace

// 96 dots per inch gives 48 and 120 gives 64. PlaceBoxes passes the result through SizeBoxWidth
// before using it.
int FormatBarSizeBoxWidth(int dpiY) {
    return dpiY <= 96 ? 48 : 64;
}

BOOL CFrameFormatBar::Create(CFrameWnd* pParent) {
    const DWORD style =
        WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    if (!CreateEx(pParent, TBSTYLE_FLAT, style, CRect(0, 0, 0, 0), kFormatBar)) return FALSE;
    if (!LoadToolBarWithPictures(*this, kFormatBar)) return FALSE;
    SetWindowText(CString(u"書式設定"));
    SetHeight(kBarHeight);
    return PlaceBoxes();
}

BOOL CFrameFormatBar::PlaceBoxes() {
    CRect r = MakeSeparator(*this, IDW_FONT_NAME_BOX, kNameBoxWidth);
    r.right = r.left + kNameBoxWidth;
    // The height given to a combo box includes its opened list, so it is far taller than the bar.
    r.bottom = r.top + kNameBoxDropHeight;
    if (!m_fontNameBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_SORT | CBS_DROPDOWNLIST,
                              r, this, IDW_FONT_NAME_BOX))
        return FALSE;
    m_fontNameBox.SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);

    // Stays at 96 if no screen context can be had, which gives the narrow box.
    int dpiY = 96;
    if (HDC screen = ::GetDC(nullptr)) {
        dpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    const int width = SizeBoxWidth(FormatBarSizeBoxWidth(dpiY));
    r = MakeSeparator(*this, IDW_FONT_SIZE_BOX, width);
    r.right = r.left + width;
    r.bottom = r.top + kSizeBoxDropHeight;
    if (!m_fontSizeBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN, r, this,
                              IDW_FONT_SIZE_BOX))
        return FALSE;
    m_fontSizeBox.SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_fontSizeBox.SetCurSel(FindFontSizeListEntry("10.5"));
    return TRUE;
}

int CFrameFormatBar::GetSelectedFontChecked(LOGFONTA* out) {
    // Returns -1 until both windows exist, so it can be called before Create.
    if (!m_fontNameBox.GetSafeHwnd() || !m_fontSizeBox.GetSafeHwnd()) return -1;
    return GetSelectedFont(out);
}
