/*
 * Paints a list of line types as black pen samples instead of text. AddItem keeps the type in the
 * item data behind an empty string, and DrawItem reads it back from there to choose a pen. The
 * selection frame comes from the helper shared with the other style list.
 */
#include "figure_editor/controls/LineStyleCombo.h"

#include "figure_editor/controls/StyleCombo.h"

IMPLEMENT_DYNAMIC(CLineStyleCombo, CComboBox)

int CLineStyleCombo::AddItem(int value) {
    const int index = AddString("");
    if (index >= 0) SetItemData(index, (DWORD_PTR)(DWORD)value);
    return index;
}

void CLineStyleCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct) lpMeasureItemStruct->itemHeight = 20;
}

void CLineStyleCombo::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!lpDrawItemStruct || (int)lpDrawItemStruct->itemID < 0) return;
    const DRAWITEMSTRUCT& dis = *lpDrawItemStruct;
    CDC* pDC = CDC::FromHandle(dis.hDC);
    const CRect rc(dis.rcItem);
    if ((dis.itemAction & ODA_DRAWENTIRE) && IsWindowEnabled()) {
        const int value = (int)(DWORD)dis.itemData;
        // Types 1 to 4 serve directly as GDI pen styles and keep width 0, because a dashed pen
        // wider than one pixel is drawn solid. Any unlisted value gives a thin solid line.
        int style = PS_SOLID, width = 0;
        if (value == 0)
            width = 2;
        else if (value >= 1 && value <= 4)
            style = value;
        else if (value == 5)
            width = 4;
        else if (value == 6)
            width = 6;
        CPen pen(style, width, RGB(0, 0, 0));
        CPen* pOld = pDC->SelectObject(&pen);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        const int y = (rc.top + rc.bottom) / 2;
        pDC->MoveTo(rc.left + 5, y);
        pDC->LineTo(rc.right - 5, y);
        pDC->SetBkMode(oldMode);
        pDC->SelectObject(pOld);
    }
    // This stands outside the enabled test, so a disabled list loses its samples but not its
    // frame.
    DrawStyleSelectionFrame(pDC, dis, CBrush::FromHandle((HBRUSH)::GetStockObject(BLACK_BRUSH)),
                            CBrush::FromHandle((HBRUSH)::GetStockObject(WHITE_BRUSH)));
}
