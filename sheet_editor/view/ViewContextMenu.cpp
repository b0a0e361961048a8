/*
 * Picks a menu resource from the caret's ancestors, then loads and shows its popup. The look is
 * one shared function pointer read while a menu is constructed, so it must be set earlier. A
 * failed load leaves the popup null, and Track then does nothing.
 */
#include "sheet_editor/view/ViewContextMenu.h"

#include "model/edit/EditNode.h"
#include "model/sheet/SheetTypes.h"

namespace {

VIEW_MENU_LOOK g_look = nullptr;

} // namespace

UINT ChooseContextMenu(CEditNode* pCaretNode) {
    struct Surrounding {
        DWORD type;
        UINT menu;
    };
    static const Surrounding kMenus[] = {
        {NodeCode::EditKan, IDR_VIEW_MENU_KANBUN},
        {NodeCode::EditFloat, IDR_VIEW_MENU_FLOAT},
        {NodeCode::EditGai, IDR_VIEW_MENU_TEXT_BOX},
        {NodeCode::EditKaiPage, IDR_VIEW_MENU_PAGE_BREAK},
    };
    // Each type is sought through the ancestors before the next is tried, so table order decides
    // when several surround the caret.
    for (const Surrounding& s : kMenus)
        if (pCaretNode && pCaretNode->FindAncestor((int)s.type, TRUE)) return s.menu;
    return IDR_VIEW_MENU_TEXT;
}

void SetViewContextMenuLook(VIEW_MENU_LOOK look) {
    g_look = look;
}

CViewContextMenu::CViewContextMenu(UINT nMenuId) {
    if (!m_bar.LoadMenu(nMenuId)) return;
    m_pPopup = m_bar.GetSubMenu(0);
    if (m_pPopup && g_look) g_look(m_pPopup);
}

CViewContextMenu::~CViewContextMenu() = default;

void CViewContextMenu::Track(POINT ptScreen, CWnd* pOwner) {
    if (m_pPopup) m_pPopup->TrackPopupMenu(0, ptScreen.x, ptScreen.y, pOwner);
}
