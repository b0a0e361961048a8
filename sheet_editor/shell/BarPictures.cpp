/*
 * Loads a toolbar's pictures, with replacements for some commands when the bitmap is 450 or 375;
 * any other id gives an empty swap list.
 */
#include "sheet_editor/shell/BarPictures.h"

#include "gui/ToolBarBitmaps.h"

std::vector<std::pair<UINT, UINT>> BarBitmapSwaps(UINT bitmapId) {
    switch (bitmapId) {
    case 450:
        return {{32774, 433}};
    case 375:
        return {{377, 379}, {382, 384}, {378, 380}, {383, 386}, {387, 388}, {381, 385}};
    default:
        return {};
    }
}

BOOL LoadBarPictures(CToolBar& bar, UINT toolbarId, UINT bitmapId) {
    return LoadToolBarPictures(bar, toolbarId, BarBitmapSwaps(bitmapId));
}
