#include "gui/PaletteBar.h"

BEGIN_MESSAGE_MAP(CPaletteBar, CDialogBar)
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
ON_NOTIFY(TCN_SELCHANGE, 1, OnTabSelChange)
END_MESSAGE_MAP()

BOOL CPaletteBar::Create(CFrameWnd* pParent, PaletteSetId set, BOOL vertical, UINT nIDTemplate,
                         DWORD dwStyle) {
    if (!CDialogBar::Create(pParent, nIDTemplate, dwStyle, nIDTemplate)) return FALSE;
    SetWindowText(CString(reinterpret_cast<const WCHAR*>(u"文字パレット")));
    m_set = set;
    m_bVertical = vertical;
    // Clicks go to the frame the bar belongs to, docked or floating.
    m_pTarget = pParent;
    m_bTabsMade = FALSE;
    // The tabs are made when the bar first shows or they are asked for: a bar kept hidden at
    // start costs nothing until it is opened.
    return TRUE;
}

BOOL CPaletteBar::EnsureTabs() {
    if (m_bTabsMade || !GetSafeHwnd()) return m_bTabsMade;
    m_bTabsMade = TRUE;
    if (!m_tab.CreateOver(this, m_set)) return FALSE;
    m_tab.GetGrid().SetVertical(m_bVertical);
    m_tab.GetGrid().SetTarget(m_pTarget);
    return TRUE;
}

CPaletteTabCtrl& CPaletteBar::GetTabCtrl() {
    EnsureTabs();
    return m_tab;
}

CPaletteGrid& CPaletteBar::GetGrid() {
    EnsureTabs();
    return m_tab.GetGrid();
}

void CPaletteBar::OnShowWindow(BOOL bShow, UINT nStatus) {
    if (bShow) EnsureTabs();
    CDialogBar::OnShowWindow(bShow, nStatus);
}

void CPaletteBar::OnSize(UINT nType, int cx, int cy) {
    CDialogBar::OnSize(nType, cx, cy);
    m_tab.FitToParent();
}

void CPaletteBar::OnTabSelChange(NMHDR*, LRESULT* pResult) {
    m_tab.OnSelChange();
    if (pResult) *pResult = 0;
}
