// The character palette bar of a main frame (dialog bar 132): a tab control of palette grids.
#pragma once
#include "gui/PaletteTabCtrl.h"
#include "platform/afxwin/AfxWin.h"
#include "platform/afxwin/AfxWin.h"

class CPaletteBar : public CDialogBar {
public:
    // The bar from template 132 with the set's tabs; its grid sends to the frame. FALSE when a
    // window cannot be made.
    BOOL Create(CFrameWnd* pParent, PaletteSetId set, BOOL vertical);
    CPaletteTabCtrl& GetTabCtrl() { return m_tab; }
    CPaletteGrid& GetGrid() { return m_tab.GetGrid(); }

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CPaletteTabCtrl m_tab;
};
