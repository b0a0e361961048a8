// The owner-drawn menu of the programs: each command's toolbar icon beside its caption, in the
// look of a flat toolbar (a pushed-in cell for checked commands, a raised frame round the icon of
// the highlighted one, embossed text for disabled ones). Used for the main menu and the context
// menus; an item carries the index of its caption in the caption table as its item data.
#pragma once
#include "gui/MenuCaptionTable.h"
#include "gui/MenuIconTable.h"
#include "gui/controls/MenuItemDrawing.h"
#include "platform/afxwin/AfxWin.h"

class CCommandIconMenu : public CMenu {
public:
    CCommandIconMenu(CMenuIconTable* pIcons, CMenuCaptionTable* pCaptions);
    ~CCommandIconMenu() override;

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // Turns every item of the popup and of its submenus into an owner-drawn item with its
    // caption's index, except separators, picker choices and items without a caption.
    static void MakeOwnerDrawn(CMenu* pPopup, CMenuCaptionTable* pCaptions);

    // The system menu metrics read at construction.
    int GetMenuHeight() const { return m_nMenuHeight; }
    const LOGFONTA& GetMenuFont() const { return m_menuFont; }

private:
    CMenuIconTable* m_pIcons;
    CMenuCaptionTable* m_pCaptions;
    LOGFONTA m_menuFont;
    int m_nMenuHeight;
    HICON m_hCheckIcon; // resource 293
};
