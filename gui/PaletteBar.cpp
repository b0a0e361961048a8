#include "gui/PaletteBar.h"

#include "gui/PaletteGeometry.h"

namespace {

// The tab control over a window's client area.
BOOL CreateTabs(CPaletteTabCtrl& tab, CWnd* pParent, PaletteSetId set) {
    CRect client;
    pParent->GetClientRect(&client);
    const RECT r = PaletteTabRect(client.Width(), client.Height());
    if (!tab.Create(r, pParent)) return FALSE;
    tab.LoadSet(set);
    return TRUE;
}

} // namespace

BEGIN_MESSAGE_MAP(CPaletteBar, CDialogBar)
ON_WM_SIZE()
ON_NOTIFY(TCN_SELCHANGE, 1, &CPaletteBar::OnTabSelChange)
END_MESSAGE_MAP()

BOOL CPaletteBar::Create(CFrameWnd* pParent, PaletteSetId set, BOOL vertical) {
    if (!CDialogBar::Create(pParent, 132, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC, 132))
        return FALSE;
    if (!CreateTabs(m_tab, this, set)) return FALSE;
    SetWindowText(CString(reinterpret_cast<const WCHAR*>(u"文字パレット")));
    m_tab.GetGrid().SetVertical(vertical);
    return TRUE;
}

void CPaletteBar::OnSize(UINT nType, int cx, int cy) {
    CDialogBar::OnSize(nType, cx, cy);
    m_tab.FitToParent();
}

void CPaletteBar::OnTabSelChange(NMHDR*, LRESULT* pResult) {
    m_tab.OnSelChange();
    if (pResult) *pResult = 0;
}

BEGIN_MESSAGE_MAP(CSymbolPaletteDlg, CDialog)
ON_WM_CLOSE()
ON_WM_SIZE()
ON_NOTIFY(TCN_SELCHANGE, 1, &CSymbolPaletteDlg::OnTabSelChange)
END_MESSAGE_MAP()

CSymbolPaletteDlg::CSymbolPaletteDlg() {}

BOOL CSymbolPaletteDlg::Create(CWnd* pParent, PaletteSetId set) {
    m_set = set;
    return CDialog::Create(449, pParent);
}

BOOL CSymbolPaletteDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const PaletteSet& s = GetPaletteSet(m_set);
    SetWindowText(CString(reinterpret_cast<const WCHAR*>(s.caption)));
    if (CreateTabs(m_tab, this, m_set)) m_tab.GetGrid().SetVertical(m_set == kGaijiPalette);
    return TRUE;
}

void CSymbolPaletteDlg::OnCancel() {
    if (CWnd* pOwner = GetOwner()) pOwner->PostMessage(WM_SYMBOL_PALETTE_CLOSED, 0, 0);
}

void CSymbolPaletteDlg::OnClose() {
    OnCancel();
}

void CSymbolPaletteDlg::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    m_tab.FitToParent();
}

void CSymbolPaletteDlg::OnTabSelChange(NMHDR*, LRESULT* pResult) {
    m_tab.OnSelChange();
    if (pResult) *pResult = 0;
}
