/*
 * Builds the bar with the font face and size boxes and switches its two alignment buttons between
 * horizontal and vertical ids. Create makes the window and loads the pictures of bar 130, then
 * PlaceBoxes lays each box over a button turned into a separator. SetVerticalWriting can be called
 * repeatedly, since it changes just the ids it finds.
 */
#include "sheet_editor/shell/FormatBar.h"

#include "gui/FontSizeText.h"
#include "gui/ToolBarBitmaps.h"
#include "sheet_editor/shell/BarPictures.h"
#include "gui/MenuIconTable.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "platform/win/MulDiv.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <cstring>

BEGIN_MESSAGE_MAP(CFormatBar, CFontBoxBar)
ON_WM_CREATE()
END_MESSAGE_MAP()

CFormatBar::CFormatBar() : CFontBoxBar(IDC_FONT_NAME, IDC_FONT_SIZE) {}
CFormatBar::~CFormatBar() {}

BOOL CFormatBar::Create(CFrameWnd* pParent) {
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                        CBRS_SIZE_DYNAMIC | CBRS_HIDE_INPLACE;
    if (!CreateEx(pParent, TBSTYLE_FLAT, style, CRect(0, 0, 0, 0), 130)) return FALSE;
    // The buttons must be there before PlaceBoxes, which makes separators out of two of them by
    // id.
    if (!LoadToolBarWithPictures(*this, 130)) return FALSE;
    SetWindowText(CString(u"書式設定"));
    SetHeight(30);
    return PlaceBoxes();
}

int CFormatBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    return CToolBar::OnCreate(lpCreateStruct);
}

BOOL CFormatBar::PlaceBoxes() {
    CRect r = MakeSeparator(*this, IDC_FONT_NAME, 200);
    r.right = r.left + 200;
    // A combo box's height includes its dropped list, so the 208 is mostly room for the list.
    r.bottom = r.top + 208;
    if (!m_fontNameBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, r, this,
                              IDC_FONT_NAME))
        return FALSE;
    m_fontNameBox.SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // The sheet's box starts on the default text face, else on the first face.
    LOGFONTA current{};
    GetDefaultFont(&current, 0);
    // A negative result means the face is not in the list; an empty list gets -1, no selection.
    if (m_fontNameBox.SelectFontName(current.lfFaceName) < 0)
        m_fontNameBox.SetCurSel(m_fontNameBox.GetCount() > 0 ? 0 : -1);

    CClientDC dc(this);
    const int width = SizeBoxWidth(dc.GetDeviceCaps(LOGPIXELSY) <= 96 ? 48 : 64);
    r = MakeSeparator(*this, IDC_FONT_SIZE, width);
    // Separator and box share one width, so the box covers exactly the gap made for it.
    r.right = r.left + width;
    r.bottom = r.top + 200;
    if (!m_fontSizeBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN |
                                  CBS_AUTOHSCROLL,
                              r, this, IDC_FONT_SIZE))
        return FALSE;
    m_fontSizeBox.SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_fontSizeBox.SetCurSel(FindFontSizeListEntry("10.5"));
    return TRUE;
}

void CFormatBar::SetVerticalWriting(BOOL vertical) {
    m_bVertical = vertical;
    // With vertical TRUE, 377 becomes 379 and 378 becomes 380; with FALSE the pairs run backwards.
    const UINT from[2] = {vertical ? 377u : 379u, vertical ? 378u : 380u};
    const UINT to[2] = {vertical ? 379u : 377u, vertical ? 380u : 378u};
    for (int k = 0; k < 2; ++k) {
        const int index = CommandToIndex(from[k]);
        if (index < 0) continue; // already switched
        UINT id = 0, style = 0;
        int image = 0;
        // Style and image are read first so that SetButtonInfo changes the id alone.
        GetButtonInfo(index, id, style, image);
        SetButtonInfo(index, to[k], style, image);
    }
    Invalidate();
}
