// The sheet view's context menus: which one the caret's surroundings call for, and showing it as
// the program's owner-drawn icon menu.
#pragma once
#include "platform/afxwin/Menu.h"

class CEditNode;

// Menu resources of the view.
enum {
    IDR_VIEW_MENU_TEXT = 316,       // anywhere else
    IDR_VIEW_MENU_FLOAT = 335,      // a floating frame
    IDR_VIEW_MENU_TEXT_BOX = 339,   // a text box
    IDR_VIEW_MENU_NAME_FIELD = 340, // a placed name field ("記名欄編集")
    IDR_VIEW_MENU_PAGE_BREAK = 350, // a page break
    IDR_VIEW_MENU_KANBUN = 355,     // a kanbun block
};

// The menu for a caret node, by the nearest of a kanbun block, a floating frame, a text box and a
// page break around it (the node itself included).
UINT ChooseContextMenu(CEditNode* pCaretNode);

// The program gives the popups its owner-drawn icon look (the main frame, their owner, draws
// them); without it they are plain menus.
typedef void (*VIEW_MENU_LOOK)(CMenu* pPopup);
void SetViewContextMenuLook(VIEW_MENU_LOOK look);

// The first submenu of a menu resource, ready to show.
class CViewContextMenu {
public:
    explicit CViewContextMenu(UINT nMenuId);
    ~CViewContextMenu();
    CViewContextMenu(const CViewContextMenu&) = delete;
    CViewContextMenu& operator=(const CViewContextMenu&) = delete;

    // Null when the resource has no submenu.
    CMenu* GetPopup() { return m_pPopup; }
    // Shows it at the screen point; its command reaches the owner's routing.
    void Track(POINT ptScreen, CWnd* pOwner);

private:
    CMenu m_bar;
    CMenu* m_pPopup = nullptr; // lives as long as the bar
};
