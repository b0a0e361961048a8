#include "formula_editor/frame/PaletteBarSetup.h"

BOOL CreatePaletteBar(CPaletteBar& bar, CFrameWnd* pParent, int mode, CWnd* pTarget) {
    if (mode != kPaletteCharacterMode) return FALSE;
    if (!bar.Create(pParent, kCharacterPalette, FALSE, IDW_NESSIK_PALETTE_BAR, CBRS_HIDE_INPLACE))
        return FALSE;
    // Target 0: the cells go to the frame, which hands them to the view.
    if (pTarget) bar.GetGrid().SetTarget(pTarget);
    bar.GetTabCtrl().SetCurSel(0);
    bar.GetTabCtrl().OnSelChange();
    return TRUE;
}
