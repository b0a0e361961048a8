/*
 * Chooses the popup menu that suits a figure group and tracks it at a screen point.
 */
#include "figure_editor/app/tools/FigureMenus.h"

#include "platform/afxwin/Menu.h"
#include "platform/afxwin/Wnd.h"

UINT ObjectMenuFor(int nGroup) {
    switch (nGroup) {
    case 1:
    case 3:
    case 8:
    case 9:
        return kMenuPlainFigure;
    case 10:
        return kMenuGraph;
    default:
        return kMenuFigure;
    }
}

UINT TrackFirstPopup(UINT nMenu, int x, int y, CWnd* pOwner, BOOL bReturn) {
    CMenu menu;
    // A failed load gives 0, the same result as no choice.
    if (!menu.LoadMenu(nMenu)) return 0;
    CMenu* popup = menu.GetSubMenu(0);
    UINT chosen = 0;
    if (popup) {
        const UINT flags = TPM_LEFTALIGN | TPM_RIGHTBUTTON | (bReturn ? TPM_RETURNCMD | TPM_NONOTIFY : 0);
        chosen = (UINT)popup->TrackPopupMenu(flags, x, y, pOwner);
    }
    // The popup belongs to the loaded menu, so the menu is destroyed after tracking has ended.
    menu.DestroyMenu();
    return chosen;
}
