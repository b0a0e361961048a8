/*
 * Keeps one shared pointer to the bar, null until set.
 */
#include "sheet_editor/view/ViewFormatBar.h"

namespace {

CViewFormatBar* g_pBar = nullptr;

} // namespace

CViewFormatBar* GetViewFormatBar() {
    return g_pBar;
}

void SetViewFormatBar(CViewFormatBar* pBar) {
    g_pBar = pBar;
}
