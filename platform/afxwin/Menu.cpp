/*
 * Keeps menus as plain data and shows them through Qt. An HMENU is a MenuData pointer that is
 * looked up in a set of live menus before use, and CMenu, the window functions and the Qt classes
 * all work on that same data. A popup rebuilds its actions when it is about to show, after its
 * owner has had WM_INITMENUPOPUP, so changes made in that message appear. A choice is stored in
 * the caller's id variable or posted to the owner as WM_COMMAND. The top row of a menu bar is read
 * when it is filled, so changing it needs another DrawMenuBar. Accelerator tables use the same
 * handle scheme.
 */
#include "platform/afxwin/Menu.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QWidgetAction>

#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/WndState.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

// The flags decide which other fields count: MF_POPUP means sub is used and id stays 0,
// MF_OWNERDRAW means data holds the owner's value in place of a text.
struct MenuItem {
    UINT flags = 0; // type and state bits of the item
    UINT id = 0;
    HMENU sub = nullptr;
    QString text;
    ULONG_PTR data = 0;
};

struct MenuData {
    bool popup = false;
    std::vector<MenuItem> items;
};

// The live menus. NewMenu adds to the set and DestroyTree removes, so membership is what makes a
// handle valid.
std::unordered_set<MenuData*>& Menus() {
    static std::unordered_set<MenuData*> s;
    return s;
}
// Menus attached to a CMenu that the program holds. The map does not own these objects; Detach or
// DestroyTree removes the entry.
std::unordered_map<HMENU, CMenu*>& PermanentMenus() {
    static std::unordered_map<HMENU, CMenu*> m;
    return m;
}
// Wrappers made by FromHandle for menus without an attached CMenu. The map owns them, so erasing
// an entry deletes the wrapper.
std::unordered_map<HMENU, std::unique_ptr<CMenu>>& TemporaryMenus() {
    static std::unordered_map<HMENU, std::unique_ptr<CMenu>> m;
    return m;
}

// Turns a handle into its data, or nullptr for a null, destroyed or foreign handle. The pointer is
// looked up before anything reads through it, so callers need just a null test.
MenuData* M(HMENU h) {
    auto* d = reinterpret_cast<MenuData*>(h);
    return d && Menus().count(d) ? d : nullptr;
}

HMENU NewMenu(bool popup) {
    auto* d = new MenuData;
    d->popup = popup;
    Menus().insert(d);
    return reinterpret_cast<HMENU>(d);
}

const UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT | MF_MENUBREAK | MF_MENUBARBREAK;

// The item by position, or by command searching the submenus too, as Windows does.
bool FindItem(MenuData* m, UINT uItem, UINT flags, MenuData*& owner, size_t& index) {
    // A failed search leaves owner and index untouched. InsertMenu depends on this: its owner is
    // still the menu itself when a position lies past the end.
    if (!m) return false;
    if (flags & MF_BYPOSITION) {
        if (uItem >= m->items.size()) return false;
        owner = m, index = uItem;
        return true;
    }
    // This level is searched completely before any submenu, so an item here wins over one with the
    // same command deeper down. Separators and submenu items are passed over because their id is
    // no command: a search for 0 must not stop at a separator.
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == uItem) {
            owner = m, index = i;
            return true;
        }
    }
    for (MenuItem& it : m->items)
        if ((it.flags & MF_POPUP) && FindItem(M(it.sub), uItem, flags, owner, index)) return true;
    return false;
}

// Builds an item from the AppendMenu style of arguments, where two parameters change meaning with
// the flags: nIDNewItem is a submenu handle with MF_POPUP and a command otherwise, and lpszNewItem
// is the owner's data with MF_OWNERDRAW and a text otherwise. Owner data must not be read as a
// string, hence the order of the tests.
MenuItem MakeItem(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    MenuItem it;
    // The old MF_APPEND, MF_CHANGE … share their bits with item flags; only the lookup bit goes.
    it.flags = nFlags & ~MF_BYPOSITION;
    if (nFlags & MF_POPUP)
        it.sub = reinterpret_cast<HMENU>(nIDNewItem);
    else
        it.id = (UINT)nIDNewItem;
    if (nFlags & MF_OWNERDRAW)
        it.data = (ULONG_PTR)lpszNewItem;
    else if (!(nFlags & MF_SEPARATOR) && lpszNewItem)
        it.text = QStringFromAnsi(lpszNewItem);
    return it;
}

// Destroys the submenus first, then takes the menu out of the three registries before freeing it.
// A temporary wrapper is deleted here, while an attached CMenu survives with a null handle, so its
// destructor will not destroy the menu again.
void DestroyTree(HMENU h) {
    MenuData* d = M(h);
    if (!d) return;
    for (MenuItem& it : d->items)
        if (it.flags & MF_POPUP) DestroyTree(it.sub);
    Menus().erase(d);
    TemporaryMenus().erase(h);
    auto p = PermanentMenus().find(h);
    if (p != PermanentMenus().end()) {
        p->second->m_hMenu = nullptr;
        PermanentMenus().erase(p);
    }
    delete d;
}

// Builds a new tree from a template, one menu for each nested popup. The pointer d stays good
// across the recursion because each MenuData is its own heap object and the set holds just its
// address.
HMENU FromTemplate(const std::vector<CMenuTemplateItem>& items, bool popup) {
    HMENU h = NewMenu(popup);
    MenuData* d = M(h);
    for (const CMenuTemplateItem& t : items) {
        MenuItem it;
        if (t.separator) {
            it.flags = MF_SEPARATOR;
        } else if (t.popup) {
            it.flags = MF_POPUP;
            it.sub = FromTemplate(t.children, true);
            it.text = t.text;
        } else {
            it.id = t.id;
            it.text = t.text;
        }
        if (t.flags & QM_MENU_CHECKED) it.flags |= MF_CHECKED;
        if (t.flags & QM_MENU_GRAYED) it.flags |= MF_GRAYED;
        if (t.flags & QM_MENU_INACTIVE) it.flags |= MF_DISABLED;
        if (t.flags & QM_MENU_MENUBREAK) it.flags |= MF_MENUBREAK;
        if (t.flags & QM_MENU_MENUBARBREAK) it.flags |= MF_MENUBARBREAK;
        d->items.push_back(it);
    }
    return h;
}

// The menu whose owner-drawn items are being measured right now.
HMENU g_measuring = nullptr;

} // namespace

// The window functions.

HMENU CreateMenu() {
    return NewMenu(false);
}

HMENU CreatePopupMenu() {
    return NewMenu(true);
}

// Submenus go with the menu, so a submenu that must survive has to be taken out with RemoveMenu
// first.
BOOL DestroyMenu(HMENU hMenu) {
    if (!M(hMenu)) return FALSE;
    DestroyTree(hMenu);
    return TRUE;
}

BOOL IsMenu(HMENU hMenu) {
    return M(hMenu) != nullptr;
}

// The name is a resource number carried in the pointer, not a string to read. Each call builds a
// separate tree, which the caller then owns.
HMENU LoadMenuA(HINSTANCE, LPCSTR lpMenuName) {
    const CMenuTemplate* t = AfxFindMenuTemplate((UINT)(uintptr_t)lpMenuName);
    return t ? FromTemplate(t->items, false) : nullptr;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
    MenuData* d = M(hMenu);
    if (!d || nPos < 0 || nPos >= (int)d->items.size()) return nullptr;
    const MenuItem& it = d->items[(size_t)nPos];
    return (it.flags & MF_POPUP) ? it.sub : nullptr;
}

int GetMenuItemCount(HMENU hMenu) {
    MenuData* d = M(hMenu);
    return d ? (int)d->items.size() : -1;
}

// Gives -1 for a submenu item or a bad position and 0 for a separator. AfxUpdateMenuCommands
// relies on both values to skip items without a command.
UINT GetMenuItemID(HMENU hMenu, int nPos) {
    MenuData* d = M(hMenu);
    if (!d || nPos < 0 || nPos >= (int)d->items.size()) return (UINT)-1;
    const MenuItem& it = d->items[(size_t)nPos];
    if (it.flags & MF_POPUP) return (UINT)-1;
    return (it.flags & MF_SEPARATOR) ? 0 : it.id;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT* prcRect) {
    CMenu* m = CMenu::FromHandle(hMenu);
    return m ? m->TrackPopupMenu(uFlags, x, y, CWnd::FromHandle(hWnd), prcRect) : FALSE;
}

// CMenu.

CMenu::CMenu() = default;

// Destroys the menu just when this object is its registered owner. A temporary wrapper also has a
// handle but is not in the permanent map, so deleting it leaves the menu alive.
CMenu::~CMenu() {
    if (m_hMenu && FromHandlePermanent(m_hMenu) == this) DestroyMenu();
}

// Prefers the attached object, so overridden DrawItem and MeasureItem stay reachable. Otherwise
// one temporary wrapper per handle is made and reused. It lasts until the menu is destroyed or
// attached to another CMenu, so the pointer should not be kept beyond that.
CMenu* CMenu::FromHandle(HMENU hMenu) {
    if (!M(hMenu)) return nullptr;
    if (CMenu* p = FromHandlePermanent(hMenu)) return p;
    auto& t = TemporaryMenus()[hMenu];
    if (!t) {
        t.reset(new CMenu);
        t->m_hMenu = hMenu;
    }
    return t.get();
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu) {
    auto it = PermanentMenus().find(hMenu);
    return it == PermanentMenus().end() ? nullptr : it->second;
}

// Fails if the handle is not live or this object already has a menu. A temporary wrapper for the
// handle is deleted, which ends the use of pointers that FromHandle or GetSubMenu gave for it
// earlier.
BOOL CMenu::Attach(HMENU hMenu) {
    if (!M(hMenu) || m_hMenu) return FALSE;
    auto t = TemporaryMenus().find(hMenu);
    if (t != TemporaryMenus().end()) {
        t->second->m_hMenu = nullptr;
        TemporaryMenus().erase(t);
    }
    m_hMenu = hMenu;
    PermanentMenus()[hMenu] = this;
    return TRUE;
}

// Gives up the menu without destroying it; the caller becomes responsible for the handle. With
// nothing attached it returns null.
HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    if (h && FromHandlePermanent(h) == this) PermanentMenus().erase(h);
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu() {
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu() {
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(UINT nIDResource) {
    HMENU h = LoadMenuA(nullptr, MAKEINTRESOURCEA(nIDResource));
    return h && Attach(h);
}

// Detaches before destroying, so the handle is kept in a local. On a temporary wrapper the
// destruction also deletes the wrapper itself, so no member may be used after that call.
BOOL CMenu::DestroyMenu() {
    HMENU h = Detach();
    return h ? ::DestroyMenu(h) : FALSE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    MenuData* d = M(m_hMenu);
    if (!d) return FALSE;
    d->items.push_back(MakeItem(nFlags, nIDNewItem, lpszNewItem));
    return TRUE;
}

// Puts the new item before the one found. By command that may be inside a submenu, so the item
// goes into owner and not always into this menu. Position -1 appends here; an unknown command
// fails, while a position past the end appends: position 9 in a menu of 4 items gives index 4.
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    MenuData* d = M(m_hMenu);
    if (!d) return FALSE;
    MenuData* owner = d;
    size_t index = d->items.size();
    if (nPosition != (UINT)-1 && !FindItem(d, nPosition, nFlags, owner, index)) {
        if (!(nFlags & MF_BYPOSITION)) return FALSE;
        index = d->items.size(); // past the end: appended
    }
    owner->items.insert(owner->items.begin() + (long)index, MakeItem(nFlags, nIDNewItem, lpszNewItem));
    return TRUE;
}

// Replaces the whole item, so check and gray marks, text and data that are not passed again are
// lost; SetText passes its state bits for this reason.
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    MenuData* owner = nullptr;
    size_t index = 0;
    if (!FindItem(M(m_hMenu), nPosition, nFlags, owner, index)) return FALSE;
    MenuItem& it = owner->items[index];
    MenuItem next = MakeItem(nFlags, nIDNewItem, lpszNewItem);
    // The old submenu is destroyed unless the caller passes the same handle again, as when just
    // the text or state of a submenu item changes.
    if ((it.flags & MF_POPUP) && it.sub != next.sub) ::DestroyMenu(it.sub);
    it = next;
    return TRUE;
}

// Takes the item out but leaves its submenu alive, so its handle can be used again; DeleteMenu
// destroys the submenu too.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
    MenuData* owner = nullptr;
    size_t index = 0;
    if (!FindItem(M(m_hMenu), nPosition, nFlags, owner, index)) return FALSE;
    owner->items.erase(owner->items.begin() + (long)index);
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
    MenuData* owner = nullptr;
    size_t index = 0;
    if (!FindItem(M(m_hMenu), nPosition, nFlags, owner, index)) return FALSE;
    // The handle is read before the erase, since the item that holds it is gone afterwards.
    HMENU sub = (owner->items[index].flags & MF_POPUP) ? owner->items[index].sub : nullptr;
    owner->items.erase(owner->items.begin() + (long)index);
    if (sub) ::DestroyMenu(sub);
    return TRUE;
}

// Replaces the bits under mask and returns their old values, or -1 if there is no such item. The
// caller's flags serve both as lookup mode and as new bits; the mask keeps MF_BYPOSITION from
// getting into the item.
static UINT SetStateBits(HMENU h, UINT uItem, UINT flags, UINT mask, UINT bits) {
    MenuData* owner = nullptr;
    size_t index = 0;
    if (!FindItem(M(h), uItem, flags, owner, index)) return (UINT)-1;
    MenuItem& it = owner->items[index];
    const UINT old = it.flags & mask;
    it.flags = (it.flags & ~mask) | (bits & mask);
    return old;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return SetStateBits(m_hMenu, nIDCheckItem, nCheck, MF_CHECKED, nCheck);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return SetStateBits(m_hMenu, nIDEnableItem, nEnable, MF_GRAYED | MF_DISABLED, nEnable);
}

// Checks nIDItem and unchecks the rest of the range. With 10 to 12 and item 11, items 10 and 12
// are cleared, 11 is checked and the result is TRUE. An item outside the range leaves the range
// unchecked and gives FALSE.
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
    MenuData* d = M(m_hMenu);
    if (!d) return FALSE;
    BOOL found = FALSE;
    if (nFlags & MF_BYPOSITION) {
        for (UINT i = nIDFirst; i <= nIDLast && i < d->items.size(); ++i) {
            MenuItem& it = d->items[i];
            it.flags = (it.flags & ~MF_CHECKED) | (i == nIDItem ? MF_CHECKED : 0);
            found = found || i == nIDItem;
        }
        return found;
    }
    // Commands in the range that have no item answer -1 and are passed over, so gaps in the
    // numbering do no harm.
    for (UINT id = nIDFirst; id <= nIDLast; ++id)
        if (SetStateBits(m_hMenu, id, MF_BYCOMMAND, MF_CHECKED, id == nIDItem ? MF_CHECKED : 0) != (UINT)-1)
            found = found || id == nIDItem;
    return found;
}

int CMenu::GetMenuItemCount() const {
    return ::GetMenuItemCount(m_hMenu);
}

UINT CMenu::GetMenuItemID(int nPos) const {
    return ::GetMenuItemID(m_hMenu, nPos);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    MenuData* owner = nullptr;
    size_t index = 0;
    if (!FindItem(M(m_hMenu), nID, nFlags, owner, index)) return (UINT)-1;
    const MenuItem& it = owner->items[index];
    UINT s = it.flags & (kStateBits | MF_SEPARATOR | MF_OWNERDRAW | MF_POPUP);
    // A submenu item carries its item count above the low byte: 3 items add 0x300. The count is -1
    // for a handle that is no longer live, and without the lower limit of 0 it would set nearly
    // all the high bits.
    if (it.flags & MF_POPUP) s |= (UINT)std::max(0, ::GetMenuItemCount(it.sub)) << 8;
    return s;
}

// Copies at most nMaxCount - 1 characters and ends them with a zero: a text of 10 with room for 5
// gives 4 characters and returns 4. Without a buffer it returns the full length, so a caller can
// ask for the size first.
int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const {
    CString s;
    const int n = GetMenuString(nIDItem, s, nFlags);
    if (!lpString || nMaxCount <= 0) return n;
    const int k = std::min(n, nMaxCount - 1);
    std::memcpy(lpString, s.GetString(), (size_t)k);
    lpString[k] = 0;
    return k;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    MenuData* owner = nullptr;
    size_t index = 0;
    rString.Empty();
    if (!FindItem(M(m_hMenu), nIDItem, nFlags, owner, index)) return 0;
    rString = AnsiFromQString(owner->items[index].text);
    return rString.GetLength();
}

CMenu* CMenu::GetSubMenu(int nPos) const {
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO p, BOOL fByPos) const {
    MenuData* owner = nullptr;
    size_t index = 0;
    if (!p || !FindItem(M(m_hMenu), uItem, fByPos ? MF_BYPOSITION : MF_BYCOMMAND, owner, index)) return FALSE;
    const MenuItem& it = owner->items[index];
    if (p->fMask & (MIIM_TYPE | MIIM_FTYPE))
        p->fType = it.flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MFT_RADIOCHECK);
    if (p->fMask & MIIM_STATE) p->fState = it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
    if (p->fMask & MIIM_ID) p->wID = it.id;
    if (p->fMask & MIIM_SUBMENU) p->hSubMenu = (it.flags & MF_POPUP) ? it.sub : nullptr;
    if (p->fMask & MIIM_DATA) p->dwItemData = it.data;
    // On return cch is the full text length even if less was copied. With cch 4 and a text of 6, 3
    // characters and a zero are written and cch becomes 6; with no buffer just the length is
    // given.
    if (p->fMask & (MIIM_STRING | MIIM_TYPE)) {
        CString a = AnsiFromQString(it.text);
        if (p->dwTypeData && p->cch > 0) {
            const UINT n = std::min<UINT>((UINT)a.GetLength(), p->cch - 1);
            std::memcpy(p->dwTypeData, a.GetString(), n);
            p->dwTypeData[n] = 0;
        }
        p->cch = (UINT)a.GetLength();
    }
    return TRUE;
}

BOOL CMenu::SetMenuItemInfo(UINT uItem, const MENUITEMINFO* p, BOOL fByPos) {
    MenuData* owner = nullptr;
    size_t index = 0;
    if (!p || !FindItem(M(m_hMenu), uItem, fByPos ? MF_BYPOSITION : MF_BYCOMMAND, owner, index)) return FALSE;
    MenuItem& it = owner->items[index];
    const UINT typeBits = MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MFT_RADIOCHECK;
    // The type is applied before the text, so the MF_OWNERDRAW test further down sees the new
    // type. For an owner-drawn item the text pointer is not read as a string.
    if (p->fMask & (MIIM_TYPE | MIIM_FTYPE)) it.flags = (it.flags & ~typeBits) | (p->fType & typeBits);
    if (p->fMask & MIIM_STATE)
        it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT)) |
                   (p->fState & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT));
    if (p->fMask & MIIM_ID) it.id = p->wID;
    if (p->fMask & MIIM_SUBMENU) {
        it.sub = p->hSubMenu;
        it.flags = p->hSubMenu ? (it.flags | MF_POPUP) : (it.flags & ~MF_POPUP);
    }
    if (p->fMask & MIIM_DATA) it.data = p->dwItemData;
    if ((p->fMask & (MIIM_STRING | MIIM_TYPE)) && p->dwTypeData && !(it.flags & MF_OWNERDRAW))
        it.text = QStringFromAnsi(p->dwTypeData);
    return TRUE;
}

// An id of 0 means nothing was chosen. With TPM_RETURNCMD the id is the result and no command is
// posted; otherwise the result is TRUE even without a choice.
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT) {
    if (!M(m_hMenu) || !pWnd || !pWnd->GetSafeHwnd()) return FALSE;
    const UINT id = AfxGetUiServices()->TrackPopupMenu(m_hMenu, nFlags, POINT{x, y}, pWnd);
    if (nFlags & TPM_RETURNCMD) return (BOOL)id;
    // The window is tested again because it may have been destroyed while the menu was open.
    if (id && pWnd->GetSafeHwnd()) pWnd->PostMessage(WM_COMMAND, MAKEWPARAM((WORD)id, 0), 0);
    return TRUE;
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

// Passes an owner-draw message for a menu on to its CMenu. Just attached objects are asked, as a
// temporary wrapper is a plain CMenu whose DrawItem and MeasureItem do nothing. Messages for other
// control types return FALSE and stay with the caller.
BOOL AfxMenuOwnerDraw(UINT message, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        if (dis->CtlType != ODT_MENU) return FALSE;
        if (CMenu* m = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(dis->hwndItem))) m->DrawItem(dis);
        *pResult = TRUE;
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        if (mis->CtlType != ODT_MENU) return FALSE;
        // MEASUREITEMSTRUCT has no field for the menu, unlike DRAWITEMSTRUCT with its hwndItem, so
        // the menu comes from g_measuring, which QmOwnerMenuItem sets around the message.
        if (CMenu* m = CMenu::FromHandlePermanent(g_measuring)) m->MeasureItem(mis);
        *pResult = TRUE;
        return TRUE;
    }
    return FALSE;
}

// The update pass over a menu.

void CMenuCmdUI::Enable(BOOL bOn) {
    CCmdUI::Enable(bOn);
    // MF_ENABLED has no bits, so enabling clears both MF_GRAYED and MF_DISABLED through the mask
    // in EnableMenuItem.
    if (m_pMenu) m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
}

// The menu knows just checked and unchecked, so any nonzero value, also the indeterminate 2, shows
// as a check.
void CMenuCmdUI::SetCheck(int nCheck) {
    if (m_pMenu) m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CMenuCmdUI::SetRadio(BOOL bOn) {
    SetCheck(bOn ? 1 : 0);
}

void CMenuCmdUI::SetText(LPCTSTR lpszText) {
    if (!m_pMenu) return;
    // ModifyMenu builds the item anew, so the gray, disabled and check bits are read first and
    // passed along with the text.
    const UINT state =
        m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
}

// Asks the target about each command of one popup, by position. Submenus are not entered; they
// need a call of their own.
void AfxUpdateMenuCommands(CMenu* pPopup, CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (!pPopup || !pTarget) return;
    CMenuCmdUI state;
    state.m_pMenu = pPopup;
    state.m_nIndexMax = (UINT)pPopup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const UINT id = pPopup->GetMenuItemID((int)state.m_nIndex);
        if (id == 0 || id == (UINT)-1) continue; // separators and submenus
        state.m_nID = id;
        // The class library's own system commands stay as they are.
        state.DoUpdate(pTarget, bDisableIfNoHndler && id < 0xF000);
        // An update handler may have changed the menu (the recent-file list does).
        state.m_nIndexMax = (UINT)pPopup->GetMenuItemCount();
    }
}

// The Qt menus.

namespace {

// Walks up the parents, since a submenu's parent is the popup that opened it. Closing just the
// clicked menu would leave the outer ones open.
void CloseChain(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* m = qobject_cast<QMenu*>(p)) m->close();
}

// An owner-drawn item: the owner measures and draws it.
class QmOwnerMenuItem : public QWidget {
public:
    // Asks the owner for the size once, on construction, so a new size needs a new widget, which
    // each Rebuild makes. If the owner does not answer, the item stays 100 by 20. The owner is
    // kept as a window handle and looked up again at each use, as the window may go before the
    // menu.
    QmOwnerMenuItem(QMenu* menu, QWidgetAction* action, HMENU hMenu, const MenuItem& item, CWnd* owner)
        : QWidget(menu), m_menu(menu), m_action(action), m_hMenu(hMenu), m_item(item),
          m_owner(owner ? owner->m_hWnd : nullptr) {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        MEASUREITEMSTRUCT mis{ODT_MENU, 0, ItemId(), 100, 20, item.data};
        // The former value is put back afterwards, so a measurement started inside the owner's
        // handler does not disturb this one.
        HMENU was = g_measuring;
        g_measuring = hMenu;
        if (CWnd* o = CWnd::FromHandle(m_owner))
            o->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
        g_measuring = was;
        m_size = QSize((int)mis.itemWidth, (int)mis.itemHeight);
    }
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        UINT state = 0;
        if (m_menu->activeAction() == m_action) state |= ODS_SELECTED;
        if (m_item.flags & MF_CHECKED) state |= ODS_CHECKED;
        if (m_item.flags & (MF_GRAYED | MF_DISABLED)) state |= ODS_GRAYED | ODS_DISABLED;
        // The menu handle travels in hwndItem, where AfxMenuOwnerDraw reads it to find the CMenu
        // that draws.
        DRAWITEMSTRUCT dis{ODT_MENU,       0,      ItemId(),
                           ODA_DRAWENTIRE, state,  reinterpret_cast<HWND>(m_hMenu),
                           nullptr,        RECT{}, m_item.data};
        QmDrawItemVia(CWnd::FromHandle(m_owner), dis, nullptr, &p, rect());
        if (m_item.flags & MF_POPUP) { // the system's arrow over what the owner drew
            QStyleOption arrow;
            arrow.initFrom(this);
            // The arrow is a square of at most 16 pixels, centred in height and 2 from the right
            // edge: in an item of 120 by 20 it sits at x 102, y 2.
            const int side = std::min(height(), 16);
            arrow.rect = QRect(width() - side - 2, (height() - side) / 2, side, side);
            if (state & ODS_GRAYED) arrow.state &= ~QStyle::State_Enabled;
            style()->drawPrimitive(QStyle::PE_IndicatorArrowRight, &arrow, &p, this);
        }
    }
    void enterEvent(QEnterEvent*) override {
        m_menu->setActiveAction(m_action);
        update();
    }
    void leaveEvent(QEvent*) override { update(); }
    // The widget covers its action, so it has to trigger it itself. A disabled item ignores the
    // click and the menu stays open.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !m_action->isEnabled()) return;
        if (m_item.flags & MF_POPUP)
            m_menu->setActiveAction(m_action); // opens its submenu
        else
            m_action->trigger();
    }

private:
    // An item that opens a submenu has no command: it answers -1, as GetMenuItemID does.
    UINT ItemId() const { return (m_item.flags & MF_POPUP) ? (UINT)-1 : m_item.id; }

    QMenu* m_menu;
    QWidgetAction* m_action;
    HMENU m_hMenu;
    MenuItem m_item;
    HWND m_owner;
    QSize m_size;
};

// The Qt view of one menu, holding its handle and no copy of its items. Submenus are nested
// QmPopup objects that share the owner and the chosen pointer, so a choice at any depth ends up in
// the same place. The index is the popup's position in its parent menu, which WM_INITMENUPOPUP
// reports.
class QmPopup : public QMenu {
public:
    QmPopup(HMENU hMenu, CWnd* owner, QWidget* parent, UINT* chosen, int index)
        : QMenu(parent), m_hMenu(hMenu), m_owner(owner ? owner->m_hWnd : nullptr), m_chosen(chosen),
          m_index(index) {
        connect(this, &QMenu::aboutToShow, this, [this]() { Rebuild(true); });
    }
    void Rebuild(bool tellOwner) {
        CWnd* owner = CWnd::FromHandle(m_owner);
        // Sent, not posted, so the owner has finished changing the menu before the items are read.
        // The handle is looked up after that, since the handler might even have destroyed the
        // menu.
        if (tellOwner && owner)
            owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m_hMenu),
                               MAKELPARAM((WORD)m_index, FALSE));
        clear();
        MenuData* d = M(m_hMenu);
        if (!d) return;
        for (size_t i = 0; i < d->items.size(); ++i) {
            const MenuItem& it = d->items[i];
            if (it.flags & MF_SEPARATOR) {
                addSeparator();
                continue;
            }
            QAction* a = nullptr;
            if ((it.flags & MF_POPUP) && (it.flags & MF_OWNERDRAW)) {
                // The owner draws the item that opens the submenu; its text is the owner's.
                auto* sub = new QmPopup(it.sub, owner, this, m_chosen, (int)i);
                auto* wa = new QWidgetAction(this);
                wa->setMenu(sub);
                wa->setDefaultWidget(new QmOwnerMenuItem(this, wa, m_hMenu, it, owner));
                addAction(wa);
                a = wa;
            } else if (it.flags & MF_POPUP) {
                auto* sub = new QmPopup(it.sub, owner, this, m_chosen, (int)i);
                sub->setTitle(it.text);
                a = addMenu(sub);
            } else if (it.flags & MF_OWNERDRAW) {
                auto* wa = new QWidgetAction(this);
                wa->setDefaultWidget(new QmOwnerMenuItem(this, wa, m_hMenu, it, owner));
                addAction(wa);
                a = wa;
            } else {
                a = addAction(it.text);
                // An action is checkable just while its item is checked. Qt toggles such an action
                // on a click, but the next rebuild sets it again from the flags; the program's own
                // check mark is what counts.
                a->setCheckable((it.flags & MF_CHECKED) != 0);
                a->setChecked((it.flags & MF_CHECKED) != 0);
            }
            a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
            if (!(it.flags & MF_POPUP)) {
                // The id is captured by value, because the item it came from may have moved or
                // gone by the time of the click.
                const UINT id = it.id;
                connect(a, &QAction::triggered, this, [this, id]() { Choose(id); });
            }
        }
    }

private:
    void Choose(UINT id) {
        // The id is stored before the menus close, so it is already there for code that waits for
        // the closing. Without a pointer the command is posted and the owner handles it after the
        // click has been dealt with.
        if (m_chosen) {
            *m_chosen = id;
        } else if (CWnd* owner = CWnd::FromHandle(m_owner)) {
            owner->PostMessage(WM_COMMAND, MAKEWPARAM((WORD)id, 0), 0);
        }
        CloseChain(this);
    }
    HMENU m_hMenu;
    HWND m_owner;
    UINT* m_chosen;
    int m_index;
};

} // namespace

// Makes a popup that is still empty; its items appear when it is about to show. pChosen must
// outlive the popup, and null means that choices are posted to pOwner.
QMenu* QmBuildPopup(HMENU hMenu, CWnd* pOwner, QWidget* parent, UINT* pChosen) {
    AfxEnsureQtApplication();
    return new QmPopup(hMenu, pOwner, parent, pChosen, 0);
}

void QmFillMenuBar(QMenuBar* bar, HMENU hMenu, CWnd* pOwner) {
    bar->clear();
    MenuData* d = M(hMenu);
    if (!d) return;
    for (size_t i = 0; i < d->items.size(); ++i) {
        const MenuItem& it = d->items[i];
        // Separators are left out of the bar but still count in the position: in File, separator,
        // Help, the Help popup gets index 2, the same as in the menu.
        if (it.flags & MF_SEPARATOR) continue;
        if (it.flags & MF_POPUP) {
            auto* sub = new QmPopup(it.sub, pOwner, bar, nullptr, (int)i);
            sub->setTitle(it.text);
            QAction* a = bar->addMenu(sub);
            a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
        } else {
            QAction* a = bar->addAction(it.text);
            const UINT id = it.id;
            // The handle is captured rather than the CWnd pointer, so a click after the window has
            // gone finds no window and does nothing.
            HWND owner = pOwner ? pOwner->m_hWnd : nullptr;
            QObject::connect(a, &QAction::triggered, bar, [owner, id]() {
                if (CWnd* o = CWnd::FromHandle(owner)) o->PostMessage(WM_COMMAND, MAKEWPARAM((WORD)id, 0), 0);
            });
        }
    }
}

// The menu bar of a frame window.

BOOL CWnd::SetMenu(CMenu* pMenu) {
    auto* mw = qobject_cast<QMainWindow*>(GetWidget());
    if (!mw) return FALSE;
    mw->setProperty("qmMenu", (qulonglong)(uintptr_t)(pMenu ? pMenu->m_hMenu : nullptr));
    DrawMenuBar();
    return TRUE;
}

CMenu* CWnd::GetMenu() const {
    QWidget* w = GetWidget();
    return w ? CMenu::FromHandle(reinterpret_cast<HMENU>(w->property("qmMenu").toULongLong())) : nullptr;
}

void CWnd::DrawMenuBar() {
    auto* mw = qobject_cast<QMainWindow*>(GetWidget());
    if (!mw) return;
    HMENU h = reinterpret_cast<HMENU>(mw->property("qmMenu").toULongLong());
    // Covers both no menu and a menu destroyed since SetMenu: the bar is taken away instead of
    // being filled.
    if (!IsMenu(h)) {
        mw->setMenuBar(nullptr);
        return;
    }
    QmFillMenuBar(mw->menuBar(), h, this);
}

// Accelerators.

namespace {
struct AccelTable {
    std::vector<ACCEL> entries;
};
std::unordered_set<AccelTable*>& Accels() {
    static std::unordered_set<AccelTable*> s;
    return s;
}
} // namespace

// Copies the entries, so the caller's array may go afterwards. An empty or null array still gives
// a valid table, one that matches no key.
HACCEL CreateAcceleratorTableA(const ACCEL* paccel, int cAccel) {
    auto* t = new AccelTable;
    if (paccel && cAccel > 0) t->entries.assign(paccel, paccel + cAccel);
    Accels().insert(t);
    return reinterpret_cast<HACCEL>(t);
}

BOOL DestroyAcceleratorTable(HACCEL hAccel) {
    auto* t = reinterpret_cast<AccelTable*>(hAccel);
    // The erase is also the validity test: an unknown or already destroyed handle removes nothing
    // and is not deleted.
    if (!Accels().erase(t)) return FALSE;
    delete t;
    return TRUE;
}

HACCEL LoadAcceleratorsA(HINSTANCE, LPCSTR lpTableName) {
    const CAcceleratorTemplate* t = AfxFindAcceleratorTemplate((UINT)(uintptr_t)lpTableName);
    if (!t) return nullptr;
    return CreateAcceleratorTableA(t->entries.data(), (int)t->entries.size());
}

// Returns 1 when the key was turned into a command, so the caller should not dispatch the message
// as well, and 0 otherwise. The first matching entry wins.
int TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
    auto* t = reinterpret_cast<AccelTable*>(hAccTable);
    if (!t || !Accels().count(t) || !lpMsg) return 0;
    if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN) return 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0,
               alt = GetKeyState(VK_MENU) < 0;
    const UINT vk = (UINT)lpMsg->wParam;
    for (const ACCEL& a : t->entries) {
        bool match;
        // The modifiers must match exactly: an entry for Ctrl+S does not answer to Ctrl+Shift+S,
        // which leaves that combination free for another entry.
        if (a.fVirt & FVIRTKEY)
            match = a.key == vk && shift == ((a.fVirt & FSHIFT) != 0) &&
                    ctrl == ((a.fVirt & FCONTROL) != 0) && alt == ((a.fVirt & FALT) != 0);
        else // a control character: Ctrl and its letter
            match = a.key < 0x20 && ctrl && !alt && vk == (UINT)(a.key + '@');
        if (!match) continue;
        CWnd* w = CWnd::FromHandle(hWnd);
        if (!w) return 0;
        // The 1 in the high word marks the command as coming from an accelerator. The send returns
        // after the handler has run, and the table is not touched again, since the handler may
        // have destroyed it.
        w->SendMessage(WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
