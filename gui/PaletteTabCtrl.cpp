/*
 * Keeps a tab control and the grid inside it in step: tab i and grid category i stand for the same
 * resource. CreateOver sizes the control from the parent, makes the window and then loads the set.
 * Later a tab change only switches the grid's category, while a resize moves the control first and
 * the grid after it.
 */
#include "gui/PaletteTabCtrl.h"

#include "gui/PaletteGeometry.h"

#include <QWidget>

BOOL CPaletteTabCtrl::Create(const RECT& rect, CWnd* pParent) {
    if (!CTabCtrl::Create(WS_CHILD | WS_VISIBLE | TCS_MULTILINE, rect, pParent, 1)) return FALSE;
    // The tabs never take the focus from the text the palette inserts into.
    if (QWidget* w = GetWidget()) {
        w->setFocusPolicy(Qt::NoFocus);
        for (QWidget* child : w->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
    }
    m_font.CreatePointFont(85, CString(u"ＭＳ Ｐゴシック"));
    SetFont(&m_font);
    CRect display;
    GetClientRect(&display);
    AdjustRect(FALSE, &display);
    return m_grid.Create(display, this, 1);
}

BOOL CPaletteTabCtrl::CreateOver(CWnd* pParent, PaletteSetId set) {
    CRect client;
    pParent->GetClientRect(&client);
    const RECT r = PaletteTabRect(client.Width(), client.Height());
    if (!Create(r, pParent)) return FALSE;
    LoadSet(set);
    return TRUE;
}

void CPaletteTabCtrl::LoadSet(PaletteSetId set) {
    const PaletteSet& s = GetPaletteSet(set);
    for (int i = 0; i < s.tabCount; ++i) {
        const CString caption(reinterpret_cast<const WCHAR*>(s.tabs[i].caption));
        InsertItem(i, caption);
        // One category is added per tab in the same order, because OnSelChange passes the tab
        // index on as the category.
        m_grid.AddTextResource(s.tabs[i].resourceId);
    }
    SetCurSel(0);
    m_grid.SetCategory(0);
    // Create measured the display area before there were tabs; their rows now take room from it.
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
