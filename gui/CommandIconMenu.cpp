/*
 * Measures and paints menu items that carry a caption index instead of a string. MakeOwnerDrawn
 * runs first over a filled popup: it enters the captions into the caption table and puts their
 * indexes into the item data. Later MeasureItem and DrawItem fetch the caption with that index, so
 * both sides have to use the same table. DrawItem goes from the item state to the background, then
 * the icon, then the text, each painted over the one before.
 */
#include "gui/CommandIconMenu.h"

#include "gui/PickerTables.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/Wnd.h"

#include <QImage>

namespace {

const int kIconCell = 20;  // the icon cell at the item's left
const int kTextLeft = 24;  // text starts this far in
const int kTextRight = 20; // and ends this far before the right edge

} // namespace

// The two tables are borrowed and have to outlive the menu; the check icon is created here and
// destroyed by the destructor.
CCommandIconMenu::CCommandIconMenu(CMenuIconTable* pIcons, CMenuCaptionTable* pCaptions)
    : m_pIcons(pIcons), m_pCaptions(pCaptions), m_menuFont(), m_nMenuHeight(19),
      m_hCheckIcon(CreateCommandIcon(293)) {
    // The menu font is the GUI font; a menu line is its height and a margin.
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_menuFont, &m_menuFont);
    // A negative lfHeight is a character height, so the sign is dropped: -11 gives a line of 19.
    // At 0 the preset 19 stays.
    const int fontHeight = m_menuFont.lfHeight < 0 ? -m_menuFont.lfHeight : m_menuFont.lfHeight;
    if (fontHeight > 0) m_nMenuHeight = fontHeight + 8;
}

CCommandIconMenu::~CCommandIconMenu() {
    if (m_hCheckIcon) DestroyIcon(m_hCheckIcon);
}

void CCommandIconMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    if (!lpMIS) return;
    // Item id 0 marks a separator, half a line high: 19 / 2 gives 9.
    if (lpMIS->itemID == 0) {
        lpMIS->itemWidth = 18;
        lpMIS->itemHeight = (UINT)(m_nMenuHeight / 2);
        return;
    }
    const CString caption = m_pCaptions ? m_pCaptions->GetCaption((int)lpMIS->itemData) : CString();
    CFont font;
    font.CreateFontIndirect(&m_menuFont);
    CDC dc; // measured as on the screen: a memory context of the screen's resolution
    dc.CreateCompatibleDC(nullptr);
    CFont* pOld = dc.SelectObject(&font);
    const SIZE size = MeasureMenuCaption(&dc, caption);
    dc.SelectObject(pOld);
    lpMIS->itemWidth = (UINT)(size.cx + 42);
    lpMIS->itemHeight = 20;
}

void CCommandIconMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (!lpDIS || !lpDIS->hDC) return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const RECT item = lpDIS->rcItem;
    const UINT state = lpDIS->itemState;
    const bool checked = (state & ODS_CHECKED) != 0;
    const bool disabled = (state & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const bool highlighted = (state & ODS_SELECTED) != 0;

    HICON hIcon = m_pIcons ? m_pIcons->Lookup((int)lpDIS->itemID) : nullptr;
    // A command's own icon wins; the tick stands in just for a checked command without one.
    if (checked && !hIcon) hIcon = m_hCheckIcon;
    const RECT cell = {item.left, item.top, item.left + kIconCell, item.bottom};
    const RECT rest = {item.left + kIconCell, item.top, item.right, item.bottom};
    const COLORREF menu = GetSysColor(COLOR_MENU), high = GetSysColor(COLOR_HIGHLIGHT);

    COLORREF textColor = GetSysColor(COLOR_MENUTEXT);
    bool embossed = false, greyIcon = false;
    if (checked) {
        if (!highlighted) {
            Dither(pDC, cell);
            pDC->FillSolidRect(&rest, menu);
        } else {
            pDC->FillSolidRect(&cell, menu);
            pDC->FillSolidRect(&rest, high);
            textColor = disabled ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_HIGHLIGHTTEXT);
            greyIcon = disabled;
        }
        Sunken(pDC, cell);
    } else {
        // With an icon the highlight leaves the icon cell in the menu colour; without one it runs
        // over the whole item.
        const RECT& area = hIcon ? rest : item;
        if (hIcon) pDC->FillSolidRect(&cell, menu);
        pDC->FillSolidRect(&area, highlighted ? high : menu);
        if (disabled) {
            greyIcon = true;
            embossed = !highlighted;
            textColor = GetSysColor(COLOR_GRAYTEXT);
        } else if (highlighted) {
            textColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
            if (hIcon) Raised(pDC, cell);
        }
    }

    if (hIcon) {
        HICON hDraw = greyIcon ? DisabledIcon(hIcon) : hIcon;
        if (hDraw) DrawIconEx(lpDIS->hDC, item.left + 1, item.top + 2, hDraw, 16, 15, 0, nullptr, DI_NORMAL);
        // A handle that differs from hIcon was made for this drawing and is released here. hIcon
        // itself comes from the table or from m_hCheckIcon and is needed again next time.
        if (hDraw && hDraw != hIcon) DestroyIcon(hDraw);
    }

    const CString caption = m_pCaptions ? m_pCaptions->GetCaption((int)lpDIS->itemData) : CString();
    const int tab = caption.Find('\t');
    const CString left = tab >= 0 ? caption.Left(tab) : caption;
    const CString right = tab >= 0 ? caption.Mid(tab + 1) : CString();
    CFont font;
    font.CreateFontIndirect(&m_menuFont);
    CFont* pOld = pDC->SelectObject(&font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->GetTextColor();
    RECT text = {item.left + kTextLeft, item.top, item.right - kTextRight, item.bottom};
    // The light copy goes one pixel right and down and is drawn first, so that the grey text lies
    // over it.
    if (embossed) {
        RECT shifted = text;
        OffsetRect(&shifted, 1, 1);
        pDC->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawMenuCaption(pDC, left, shifted, FALSE);
        if (!right.IsEmpty()) DrawMenuCaption(pDC, right, shifted, TRUE);
    }
    pDC->SetTextColor(textColor);
    DrawMenuCaption(pDC, left, text, FALSE);
    if (!right.IsEmpty()) DrawMenuCaption(pDC, right, text, TRUE);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    // The old font goes back before the local CFont is destroyed, since a selected font should not
    // be deleted.
    pDC->SelectObject(pOld);
}

void CCommandIconMenu::MakeOwnerDrawn(CMenu* pPopup, CMenuCaptionTable* pCaptions) {
    if (!pPopup || !pCaptions) return;
    const int count = (int)pPopup->GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        const UINT id = pPopup->GetMenuItemID(i);
        // Separators answer id 0, while an item with a submenu answers -1 and so passes on to the
        // recursion.
        if (id == 0 || IsPickerCommand(id)) continue;
        CMenu* pSub = pPopup->GetSubMenu(i);
        if (pSub) MakeOwnerDrawn(pSub, pCaptions);
        CString caption;
        // The caption has to be read before ModifyMenu, which puts the index where the string was.
        pPopup->GetMenuString((UINT)i, caption, MF_BYPOSITION);
        if (caption.IsEmpty()) continue;
        const int index = pCaptions->FindOrAdd(caption);
        if (index < 0) continue;
        // ModifyMenu replaces the item's flags, so checked and greyed states are read here and
        // passed in again.
        const UINT state =
            pPopup->GetMenuState((UINT)i, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
        if (pSub)
            pPopup->ModifyMenu((UINT)i, MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW | state,
                               (UINT_PTR)pSub->GetSafeHmenu(), reinterpret_cast<LPCTSTR>((ULONG_PTR)index));
        else
            pPopup->ModifyMenu((UINT)i, MF_BYPOSITION | MF_OWNERDRAW | state, id,
                               reinterpret_cast<LPCTSTR>((ULONG_PTR)index));
    }
}
