#include "gui/PaletteBar.h"

BEGIN_MESSAGE_MAP(CPaletteBar, CDialogBar)
ON_WM_SIZE()
ON_NOTIFY(TCN_SELCHANGE, 1, OnTabSelChange)
END_MESSAGE_MAP()

BOOL CPaletteBar::Create(CFrameWnd* pParent, PaletteSetId set, BOOL vertical, UINT nIDTemplate,
                         DWORD dwStyle) {
    if (!CDialogBar::Create(pParent, nIDTemplate, dwStyle, nIDTemplate)) return FALSE;
    if (!m_tab.CreateOver(this, set)) return FALSE;
    SetWindowText(CString(reinterpret_cast<const WCHAR*>(u"文字パレット")));
    m_tab.GetGrid().SetVertical(vertical);
    // Clicks go to the frame the bar belongs to, docked or floating.
    m_tab.GetGrid().SetTarget(pParent);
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
