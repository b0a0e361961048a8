// The tabs of a palette window with its grid in the display area.
#pragma once
#include "gui/PaletteGrid.h"
#include "gui/PaletteSets.h"
#include "platform/afxwin/AfxWin.h"

class CPaletteTabCtrl : public CTabCtrl {
public:
    // A visible multi-line tab control that never takes the focus (control id 1), its captions
    // in 8.5-point "ＭＳ Ｐゴシック", the grid (control id 1) in its display area.
    BOOL Create(const RECT& rect, CWnd* pParent);
    // Made over the parent's client area (less a fiftieth on each side) with the set loaded.
    BOOL CreateOver(CWnd* pParent, PaletteSetId set);
    // The set's captions as tabs and its resources as the grid's categories, tab 0 selected.
    void LoadSet(PaletteSetId set);
    // The grid follows the selected tab.
    void OnSelChange();
    // The tab control takes the parent's client area less a fiftieth of it on each side; the
    // grid its display area.
    void FitToParent();

    CPaletteGrid& GetGrid() { return m_grid; }

private:
    void PlaceGrid();

    CPaletteGrid m_grid;
    CFont m_font;
};
