// The gaiji palette window of the kunten settings dialog (dialog 449): a tab control of
// palette grids, vertical, hidden until its owner shows it.
#pragma once
#include "gui/PaletteTabCtrl.h"
#include "platform/afxwin/AfxWin.h"

#define WM_SYMBOL_PALETTE_CLOSED (WM_USER + 20) // posted to the owner, wParam 0

class CSymbolPaletteDlg : public CDialog {
public:
    CSymbolPaletteDlg();
    // Made hidden from template 449, owned by the parent; the owner sets the grid's target.
    BOOL Create(CWnd* pParent, PaletteSetId set);
    CPaletteTabCtrl& GetTabCtrl() { return m_tab; }
    CPaletteGrid& GetGrid() { return m_tab.GetGrid(); }

protected:
    BOOL OnInitDialog() override;
    // Esc and the close box leave the window to its owner.
    void OnCancel() override;
    void OnOK() override {}
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CPaletteTabCtrl m_tab;
    PaletteSetId m_set = kGaijiPalette;
};
