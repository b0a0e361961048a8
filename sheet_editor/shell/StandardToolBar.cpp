/*
 * Builds a toolbar that carries a picture button and a zoom combo over two of its command slots.
 * Create makes the bar, OnCreate makes both child controls during that call, and PlaceControls
 * later sizes and fills them. The combo shows a bare number while it has the focus and a number
 * with a percent sign otherwise; m_nFocusCombo records that state so that Enter can be caught.
 */
#include "sheet_editor/shell/StandardToolBar.h"

#include "gui/ZoomText.h"
#include "gui/ToolBarBitmaps.h"
#include "sheet_editor/shell/BarPictures.h"
#include "platform/win/MulDiv.h"

BEGIN_MESSAGE_MAP(CStandardToolBar, CToolBar)
ON_WM_CREATE()
ON_CBN_SETFOCUS(IDC_ZOOM_COMBO, OnZoomSetFocus)
ON_CBN_KILLFOCUS(IDC_ZOOM_COMBO, OnZoomKillFocus)
END_MESSAGE_MAP()

CStandardToolBar::CStandardToolBar() {}
CStandardToolBar::~CStandardToolBar() {}

BOOL CStandardToolBar::Create(CFrameWnd* pParent) {
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                        CBRS_SIZE_DYNAMIC | CBRS_HIDE_INPLACE;
    // CreateEx sends WM_CREATE, so OnCreate has already made the button and the combo when the
    // pictures are loaded.
    if (!CreateEx(pParent, TBSTYLE_FLAT, style, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR)) return FALSE;
    if (!LoadToolBarWithPictures(*this, 128)) return FALSE;
    SetWindowText(CString(u"標準"));
    SetHeight(30);
    return TRUE;
}

int CStandardToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CToolBar::OnCreate(lpCreateStruct) == -1) return -1;
    // Provisional size only; PlaceControls moves both controls onto their separators.
    const CRect small(0, 0, 10, 10);
    if (!m_saveButton.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, small, this, ID_SAVE_OTHER_FORMAT))
        return -1;
    const DWORD comboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    if (!m_zoomCombo.Create(comboStyle, small, this, IDC_ZOOM_COMBO)) return -1;
    return 0;
}

void CStandardToolBar::PlaceControls() {
    CRect r = MakeSeparator(*this, ID_SAVE_OTHER_FORMAT, 100);
    if (!r.IsRectEmpty()) {
        m_saveButton.LoadBitmaps(453, 452, 454, 455);
        m_saveButton.SetWindowPos(nullptr, r.left, r.top, 100, r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CClientDC dc(this);
    // At 96 dpi the box is 64 pixels wide, at 120 dpi 72.
    const int width = dc.GetDeviceCaps(LOGPIXELSX) <= 96 ? 64 : 72;
    r = MakeSeparator(*this, IDC_ZOOM_COMBO, width);
    if (!r.IsRectEmpty())
        m_zoomCombo.SetWindowPos(nullptr, r.left, r.top, width, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    m_zoomCombo.LimitText(3);
    // The font is made once and kept in a member, because the combo uses it without owning it.
    if (!m_zoomFont.GetSafeHandle()) {
        LOGFONTA lf{};
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
        CClientDC screen(nullptr);
        // A negative height asks for character height: 10 points at 96 dpi give -13.
        lf.lfHeight = -MulDiv(10, screen.GetDeviceCaps(LOGPIXELSY), 72);
        lf.lfWidth = 0;
        m_zoomFont.CreateFontIndirect(&lf);
    }
    m_zoomCombo.SetFont(&m_zoomFont);
    // Filled only when empty, so a second call adds no duplicates.
    if (m_zoomCombo.GetCount() == 0)
        for (const char* text : kZoomList) m_zoomCombo.AddString(text);
    m_zoomCombo.SelectString(-1, "100");
}

int CStandardToolBar::GetZoomPercent() {
    CString text;
    // A selected entry wins over the edit text, so code that sets the text must also update the
    // selection.
    const int sel = m_zoomCombo.GetCurSel();
    if (sel >= 0)
        m_zoomCombo.GetLBText(sel, text);
    else
        m_zoomCombo.GetWindowText(text);
    return ParseZoomText(text);
}

void CStandardToolBar::SetZoomPercent(int percent) {
    CString text;
    text.Format("%d%%", percent);
    m_zoomCombo.SetWindowText(text);
}

void CStandardToolBar::OnZoomSetFocus() {
    m_nFocusCombo = IDC_ZOOM_COMBO;
    CString text;
    text.Format("%d", GetZoomPercent());
    m_zoomCombo.SetWindowText(text);
    m_zoomCombo.SetEditSel(0, -1);
}

void CStandardToolBar::OnZoomKillFocus() {
    // Cleared first, so Enter is no longer taken for the zoom box; the text is then parsed and
    // rewritten with its percent sign.
    m_nFocusCombo = 0;
    SetZoomPercent(GetZoomPercent());
}

BOOL CStandardToolBar::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_nFocusCombo == IDC_ZOOM_COMBO) {
        NMHDR nm{};
        nm.hwndFrom = m_zoomCombo.GetSafeHwnd();
        nm.idFrom = IDC_ZOOM_COMBO;
        nm.code = NM_ZOOM_ENTER;
        // Sent, not posted: nm lives on the stack and must outlast the handler.
        if (CWnd* pOwner = GetOwner()) pOwner->SendMessage(WM_NOTIFY, IDC_ZOOM_COMBO, (LPARAM)&nm);
        return TRUE;
    }
    return CToolBar::PreTranslateMessage(pMsg);
}
