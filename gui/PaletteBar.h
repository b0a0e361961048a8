// The character palette bar of a main frame (a dialog bar): a tab control of palette grids.
#pragma once
#include "gui/PaletteTabCtrl.h"
#include "platform/afxwin/AfxWin.h"

class CPaletteBar : public CDialogBar {
public:
    // The bar from a dialog template (its id is the bar's) with the set's tabs; its grid sends
    // to the frame. FALSE when a window cannot be made. A hidden bar makes its tabs when it is
    // first shown or asked for them.
    BOOL Create(CFrameWnd* pParent, PaletteSetId set, BOOL vertical, UINT nIDTemplate = kSheetTemplate,
                DWORD dwStyle = kSheetStyle);

    // The sheet editor's bar: template 132, docked at the top by default.
    static const UINT kSheetTemplate = 132;
    static const DWORD kSheetStyle = CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    CPaletteTabCtrl& GetTabCtrl();
    CPaletteGrid& GetGrid();

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    BOOL EnsureTabs();

    CPaletteTabCtrl m_tab;
    PaletteSetId m_set{};
    BOOL m_bVertical = FALSE;
    CFrameWnd* m_pTarget = nullptr;
    BOOL m_bTabsMade = FALSE;
};
