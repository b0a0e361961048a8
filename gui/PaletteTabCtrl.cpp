#include "gui/PaletteTabCtrl.h"

#include "gui/PaletteGeometry.h"

BOOL CPaletteTabCtrl::Create(const RECT& rect, CWnd* pParent) {
    if (!CTabCtrl::Create(WS_CHILD | WS_VISIBLE | TCS_MULTILINE | TCS_FOCUSNEVER, rect, pParent, 1))
        return FALSE;
    m_font.CreatePointFont(85, CString(u"ＭＳ Ｐゴシック"));
    SetFont(&m_font);
    CRect display;
    GetClientRect(&display);
    AdjustRect(FALSE, &display);
    return m_grid.Create(display, this, 1);
}

void CPaletteTabCtrl::LoadSet(PaletteSetId set) {
    const PaletteSet& s = GetPaletteSet(set);
    for (int i = 0; i < s.tabCount; ++i) {
        const CString caption(reinterpret_cast<const WCHAR*>(s.tabs[i].caption));
        InsertItem(i, caption);
        m_grid.AddTextResource(s.tabs[i].resourceId);
    }
    SetCurSel(0);
    m_grid.SetCategory(0);
    PlaceGrid();
}

void CPaletteTabCtrl::OnSelChange() {
    const int tab = GetCurSel();
    if (tab >= 0) m_grid.SetCategory(tab);
}

void CPaletteTabCtrl::FitToParent() {
    CWnd* pParent = GetParent();
    if (!pParent || !GetSafeHwnd()) return;
    CRect client;
    pParent->GetClientRect(&client);
    const RECT r = PaletteTabRect(client.Width(), client.Height());
    MoveWindow(&r);
    PlaceGrid();
}

void CPaletteTabCtrl::PlaceGrid() {
    if (!m_grid.GetSafeHwnd()) return;
    CRect display;
    GetClientRect(&display);
    AdjustRect(FALSE, &display);
    m_grid.MoveWindow(&display);
}
