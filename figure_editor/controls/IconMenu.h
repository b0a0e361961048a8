// The figure editor's owner-drawn menus: each item shows the toolbar picture of its command.
// CIconMenu draws a 16 x 15 icon, the caption and a right-aligned accelerator; CMathIconMenu
// draws the 24 x 23 pictures of the formula templates alone. An item's data is the position of
// its caption in the menu object's caption table, which (like the command map) only grows.
#pragma once
#include "platform/afxwin/AfxWin.h"
#include "platform/afxwin/Icon.h"

#include <map>
#include <vector>

class CIconMenu : public CMenu {
public:
    CIconMenu();
    ~CIconMenu() override;

    // The toolbar resource's buttons take the pictures of its bitmap; FALSE (and the pictures
    // as they were) when either resource is missing.
    BOOL LoadToolBar(UINT nIDResource);
    // After a system colour change: the pictures again from the last toolbar's bitmap.
    void ReloadImages();
    // Makes every item of the popup owner-drawn, its data the position of its caption.
    void PrepareMenu(CMenu* pPopup);
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    // A submenu's caption shows a command's icon; any other item its own command's.
    virtual UINT CommandForCaption(UINT nID, const CString& caption) const;

    // The image of a command, or -1.
    int ImageOf(UINT nID) const;
    // Empty outside the table.
    CString CaptionAt(ULONG_PTR nIndex) const;
    int GetItemSide() const { return m_nBox; }
    UINT GetToolBarId() const { return m_nResource; }

protected:
    CIconMenu(int cxIcon, int cyIcon, int nBox);
    // Steps shared by both menus: the icon box's background and icon, then its frame; TRUE when
    // an icon was drawn.
    BOOL DrawIconBox(CDC* pDC, const CRect& box, const CPoint& at, UINT nCommand, UINT nState, BOOL bAlwaysDither);

    int m_cxIcon, m_cyIcon, m_nBox;
    LOGFONTA m_menuFont{};
    int m_nMenuHeight = 19;
    CImageList m_images;
    std::map<UINT, int> m_commands;
    std::vector<CString> m_captions;
    UINT m_nResource = 0;
    HICON m_hCheck = nullptr;
};

class CMathIconMenu : public CIconMenu {
public:
    CMathIconMenu();
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    UINT CommandForCaption(UINT nID, const CString& caption) const override;
};
