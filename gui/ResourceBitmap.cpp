/*
 * Swaps a bitmap's picture by deleting first and loading second.
 */
#include "gui/ResourceBitmap.h"

BOOL LoadResourceBitmap(CBitmap* bitmap, UINT nID) {
    if (!bitmap) return FALSE;
    bitmap->DeleteObject();
    return bitmap->LoadBitmap(nID);
}
