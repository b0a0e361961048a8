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

int FormatBarSizeBoxWidth(int dpiY) {
    return dpiY <= 96 ? 48 : 64;
}

BEGIN_MESSAGE_MAP(CFrameFormatBar, CToolBar)
ON_CONTROL_RANGE(CBN_SETFOCUS, IDW_FONT_NAME_BOX, IDW_FONT_SIZE_BOX, OnBoxSetFocus)
ON_CONTROL_RANGE(CBN_KILLFOCUS, IDW_FONT_NAME_BOX, IDW_FONT_SIZE_BOX, OnBoxKillFocus)
END_MESSAGE_MAP()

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
    r.bottom = r.top + kNameBoxDropHeight;
    if (!m_fontNameBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_SORT | CBS_DROPDOWNLIST,
                              r, this, IDW_FONT_NAME_BOX))
        return FALSE;
    m_fontNameBox.SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);

    int dpiY = 96;
    if (HDC screen = ::GetDC(nullptr)) {
        dpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    const int width = FormatBarSizeBoxWidth(dpiY);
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

int CFrameFormatBar::SelectFontName(const char* face) {
    return m_fontNameBox.SelectFontName(face);
}

int CFrameFormatBar::SetFontSize(int size) {
    return m_fontSizeBox.SetSize(size);
}

BOOL CFrameFormatBar::GetFontSize(int* size) {
    return m_fontSizeBox.GetSize(size);
}

int CFrameFormatBar::GetSelectedFont(LOGFONTA* out) {
    const int sel = m_fontNameBox.GetSelectedFont(out);
    if (sel < 0) return -1;
    int size = 0;
    out->lfHeight = GetFontSize(&size) ? size : 0;
    out->lfWidth = 0;
    return sel;
}

int CFrameFormatBar::GetSelectedFontChecked(LOGFONTA* out) {
    if (!m_fontNameBox.GetSafeHwnd() || !m_fontSizeBox.GetSafeHwnd()) return -1;
    return GetSelectedFont(out);
}

void CFrameFormatBar::SendNotify(UINT id, UINT code) {
    CWnd* pBox =
        id == IDW_FONT_NAME_BOX ? static_cast<CWnd*>(&m_fontNameBox) : static_cast<CWnd*>(&m_fontSizeBox);
    NMHDR nm{};
    nm.hwndFrom = pBox->GetSafeHwnd();
    nm.idFrom = id;
    nm.code = code;
    if (CWnd* pOwner = GetOwner()) pOwner->SendMessage(WM_NOTIFY, id, (LPARAM)&nm);
}

void CFrameFormatBar::OnBoxSetFocus(UINT nID) {
    m_nFocusBox = (int)nID;
}

void CFrameFormatBar::OnBoxKillFocus(UINT) {
    m_nFocusBox = 0;
}

BOOL CFrameFormatBar::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_nFocusBox != 0) {
        SendNotify((UINT)m_nFocusBox, NM_FORMAT_ENTER);
        return TRUE;
    }
    return CToolBar::PreTranslateMessage(pMsg);
}

void CFrameFormatBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    if (m_nFocusBox == 0) SendNotify(IDW_FONT_SIZE_BOX, NM_FORMAT_SYNC);
}
