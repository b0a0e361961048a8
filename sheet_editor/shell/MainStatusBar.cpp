/*
 * Builds the status bar from a fixed list of panes and finds the page pane by its command id, so
 * its index is not tied to the list's order.
 */
#include "sheet_editor/shell/MainStatusBar.h"

namespace {

const UINT kIndicators[] = {ID_SEPARATOR,      ID_INDICATOR_PAGE, ID_INDICATOR_KANA,
                            ID_INDICATOR_CAPS, ID_INDICATOR_NUM,  ID_INDICATOR_SCRL};

} // namespace

BOOL CMainStatusBar::Create(CFrameWnd* pParent) {
    if (!CStatusBar::Create(pParent, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) return FALSE;
    return SetIndicators(kIndicators, (int)(sizeof kIndicators / sizeof kIndicators[0]));
}

void CMainStatusBar::SetPageText(const char* text) {
    const int index = CommandToIndex(ID_INDICATOR_PAGE);
    // A null text empties the pane.
    if (index >= 0) SetPaneText(index, text ? text : "");
}
