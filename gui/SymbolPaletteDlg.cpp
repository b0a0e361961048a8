/*
 * Runs the window around a palette's tab control. Create stores the set before it makes the
 * dialog, because OnInitDialog reads it for the title and tabs. Closing only posts a message and
 * leaves the window to its owner.
 */
#include "gui/SymbolPaletteDlg.h"

BEGIN_MESSAGE_MAP(CSymbolPaletteDlg, CDialog)
ON_WM_CLOSE()
ON_WM_SIZE()
ON_NOTIFY(TCN_SELCHANGE, 1, OnTabSelChange)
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
    if (m_tab.CreateOver(this, m_set)) m_tab.GetGrid().SetVertical(m_set == kGaijiPalette);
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
    // A size message can come before OnInitDialog has made the tab control.
    m_tab.FitToParent();
}

void CSymbolPaletteDlg::OnTabSelChange(NMHDR*, LRESULT* pResult) {
    m_tab.OnSelChange();
    if (pResult) *pResult = 0;
}
