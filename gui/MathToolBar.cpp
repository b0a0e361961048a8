/*
 * Makes the toolbar's window first, since the buttons and pictures are loaded into it, and sets
 * the caption last; the first failed step returns FALSE.
 */
#include "gui/MathToolBar.h"

#include "gui/ToolBarBitmaps.h"

BOOL CMathToolBar::Create(CFrameWnd* pParent) {
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                        CBRS_SIZE_DYNAMIC | CBRS_HIDE_INPLACE;
    if (!CreateEx(pParent, TBSTYLE_FLAT, style, CRect(0, 0, 0, 0), 131)) return FALSE;
    if (!LoadToolBarWithPictures(*this, 131)) return FALSE;
    SetWindowText(CString(u"数式"));
    return TRUE;
}
