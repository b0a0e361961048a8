/*
 * Fills toolbars from their templates: sizes first, then buttons, then a picture strip drawn on
 * the button-face colour with the given swaps. MakeSeparator turns a button into a gap and returns
 * its place.
 */
#include "gui/ToolBarBitmaps.h"

#include "gui/ToolBarPictures.h"
#include "platform/afxwin/Resources.h"

BOOL LoadToolBarPictures(CToolBar& bar, UINT toolbarId, const std::vector<std::pair<UINT, UINT>>& swaps) {
    const CToolBarTemplate* pTemplate = AfxFindToolBarTemplate(toolbarId);
    if (!pTemplate) return FALSE;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    HBITMAP h = CreateToolBarStrip(pTemplate->buttons, pTemplate->cx, pTemplate->cy, swaps,
                                   QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    return h && bar.SetBitmap(h);
}

BOOL LoadToolBarWithPictures(CToolBar& bar, UINT toolbarId, const std::vector<std::pair<UINT, UINT>>& swaps) {
    const CToolBarTemplate* pTemplate = AfxFindToolBarTemplate(toolbarId);
    if (!pTemplate) return FALSE;
    // A picture of 16 by 15 gets a button of 23 by 22.
    bar.SetSizes(CSize(pTemplate->cx + 7, pTemplate->cy + 7), CSize(pTemplate->cx, pTemplate->cy));
    if (!bar.SetButtons(pTemplate->buttons.data(), (int)pTemplate->buttons.size())) return FALSE;
    return LoadToolBarPictures(bar, toolbarId, swaps);
}

CRect MakeSeparator(CToolBar& bar, UINT id, int width) {
    const int index = bar.CommandToIndex(id);
    CRect r;
    // An id that is not on the bar gives an empty rectangle.
    if (index < 0) return r;
    // For a separator the last argument is its width in pixels, not an image index.
    bar.SetButtonInfo(index, id, TBBS_SEPARATOR, width);
    bar.GetItemRect(index, &r);
    return r;
}
