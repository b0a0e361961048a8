/*
 * Runs the main window: it creates the bars and the icon menu, remembers placement and bar layout,
 * and passes commands on to pickers, dialogs and the active view. OnCreate fixes the order in
 * which bars, docking, menu, icon table and saved layout are set up, and later steps rely on
 * earlier ones. Settings that outlive the window are reached through State, which the application
 * object provides. SetVerticalWriting switches buttons, menu items and pictures together, so that
 * bars and menu show the same commands.
 */
#include "sheet_editor/shell/MainFrm.h"

#include "gui/FramePickers.h"
#include "gui/PickerMenus.h"
#include "model/draw/DefaultFonts.h"
#include "model/formula/EditSigma.h"
#include "sheet_editor/shell/BarPictures.h"
#include "sheet_editor/shell/FontDefaultSheet.h"
#include "sheet_editor/view/TolvaView.h"
#include "platform/afxwin/View.h"

#include <cstdlib>
#include <cstring>
#include <memory>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

const UINT kRemovedCommands[] = {57640, 32885, 32921, 32935, 32976, 32977, 32978, 32979,
                                 32980, 32981, 32982, 32983, 383,   387,   32910};
const int kRemovedCommandCount = (int)(sizeof kRemovedCommands / sizeof kRemovedCommands[0]);

namespace {

CMainFrameHost* Host() {
    // Null when the application object does not implement the host; State then uses the frame's
    // own copy and RunBatch exports nothing.
    return dynamic_cast<CMainFrameHost*>(AfxGetApp());
}

// The removed toolbar buttons: 57640 on the standard bar, 383, 387 and 32935 on the format bar.
void DeleteButton(CToolBar& bar, UINT id) {
    const int index = bar.CommandToIndex(id);
    if (index >= 0) bar.GetToolBarCtrl().DeleteButton(index);
}

// Swaps a button's command for another in the same place with the same style and picture;
// nothing when the button is not there (already swapped).
void SwapButton(CToolBar& bar, UINT from, UINT to) {
    const int index = bar.CommandToIndex(from);
    if (index < 0) return;
    UINT id = 0, style = 0;
    int image = 0;
    bar.GetButtonInfo(index, id, style, image);
    bar.SetButtonInfo(index, to, style, image);
}

// Swaps a menu item's command and caption wherever it stands; nothing when it is not there.
void SwapMenuItem(CMenu* pMenu, UINT from, UINT to, const char16_t* caption) {
    // GetMenuState answers (UINT)-1 for a command that is in no submenu either.
    if (!pMenu || pMenu->GetMenuState(from, MF_BYCOMMAND) == (UINT)-1) return;
    pMenu->ModifyMenu(from, MF_BYCOMMAND | MF_STRING, to, CString(caption));
}

// The icon of a picture for the icon table; the table entry's previous icon is destroyed.
void SetTableIcon(CMenuIconTable& table, int id, UINT picture) {
    HICON icon = CreateCommandIcon(picture);
    // A null result has two meanings, an entry without an icon or an unknown id. Lookup tells them
    // apart, so the new icon is destroyed only when the table did not take it.
    HICON old = table.SetIcon(id, icon);
    if (old)
        DestroyIcon(old);
    else if (icon && table.Lookup(id) != icon)
        DestroyIcon(icon); // the id is not in the table, which never grows this way
}

// The top-level popup whose caption is the text, or -1.
int FindTopPopup(CMenu* pMenu, const CString& caption) {
    const int count = (int)pMenu->GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        CString text;
        pMenu->GetMenuString((UINT)i, text, MF_BYPOSITION);
        // The whole caption must match, the "&" of the access key included, as in "訓点(&K)"; the
        // first match wins.
        if (text == caption) return i;
    }
    return -1;
}

} // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_INITMENUPOPUP()
ON_WM_MEASUREITEM()
ON_WM_DRAWITEM()
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_CLOSE()
ON_MESSAGE(WM_INSERT_STRING, OnInsertString)
ON_MESSAGE(WM_BATCH_ICHITARO, OnBatchIchitaro)
ON_MESSAGE(WM_BATCH_WORD, OnBatchWord)
ON_COMMAND(ID_VIEW_PALETTE, OnViewPalette)
ON_COMMAND(ID_VIEW_GAIJI_PALETTE, OnViewPalette)
ON_UPDATE_COMMAND_UI(ID_VIEW_PALETTE, OnUpdateViewPalette)
ON_UPDATE_COMMAND_UI(ID_VIEW_GAIJI_PALETTE, OnUpdateViewPalette)
ON_COMMAND_EX(ID_VIEW_FORMATBAR, OnToggleBar)
ON_COMMAND_EX(ID_VIEW_MATHBAR, OnToggleBar)
ON_COMMAND_EX(ID_VIEW_QUESTIONBAR, OnToggleBar)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnToggleBar)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnToggleBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_FORMATBAR, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_MATHBAR, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_QUESTIONBAR, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateToggleBar)
ON_COMMAND_RANGE(32789, 32790, OnPicker)
ON_COMMAND_RANGE(32835, 32848, OnPicker)
ON_COMMAND_RANGE(32855, 32862, OnPicker)
ON_COMMAND_RANGE(32998, 32999, OnPicker)
ON_COMMAND(ID_SAVE_OTHER_FORMAT, OnSaveOtherFormat)
ON_COMMAND(ID_CHARACTER_MAP, OnCharacterMap)
ON_COMMAND(ID_FONT_DEFAULTS, OnFontDefaults)
// The boxes of the bars take their values from the view and stay usable.
ON_UPDATE_COMMAND_UI(IDC_ZOOM_COMBO, OnUpdateBarBox)
ON_UPDATE_COMMAND_UI(IDW_FONT_NAME_BOX, OnUpdateBarBox)
ON_UPDATE_COMMAND_UI(IDW_FONT_SIZE_BOX, OnUpdateBarBox)
END_MESSAGE_MAP()

CMainFrameState& CMainFrame::State() {
    CMainFrameHost* pHost = Host();
    return pHost ? pHost->GetMainFrameState() : m_ownState;
}

// The menu is handed pointers to the state's tables, before the window exists; the icon table is
// filled later, from OnCreate.
CMainFrame::CMainFrame() : m_menu(&State().menuIcons, &State().menuCaptions) {}

CMainFrame::~CMainFrame() {}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    cs.lpszClass = "Tolva";
    const CRect& r = State().initialRect;
    // An empty rectangle, as on a first start, leaves the position the base class chose.
    if (r.Width() > 0 && r.Height() > 0) {
        cs.x = r.left;
        cs.y = r.top;
        cs.cx = r.Width();
        cs.cy = r.Height();
    }
    // The class library's frame puts the document's title before it.
    cs.lpszName = State().title;
    // The name above points into the state's string, so that string must not change until the
    // window is made.
    SetTitle(State().title);
    return TRUE;
}

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                           CCreateContext* pContext) {
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
    // The icon menu made at creation stays the frame's menu, whatever menu the frame loading
    // set after creation.
    if (m_menu.GetSafeHmenu() && GetMenu()->GetSafeHmenu() != m_menu.GetSafeHmenu()) {
        // The old menu is fetched before the switch, as GetMenu would return the new one
        // afterwards, and destroyed only once the window no longer uses it.
        CMenu* pOld = GetMenu();
        if (!SetMenu(&m_menu)) return FALSE;
        if (pOld) pOld->DestroyMenu();
        DrawMenuBar();
    }
    return TRUE;
}

void CMainFrame::RecalcLayout(BOOL bNotify) {
    CFrameWnd::RecalcLayout(bNotify);
}

// A step that returns -1 stops the creation of the window. The bars come first because docking,
// the icon table and the menu edits all work on them.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_wndStandardBar.Create(this) || !m_wndStatusBar.Create(this) || !m_wndFormatBar.Create(this) ||
        !m_wndQuestionBar.Create(this) || !m_wndMathBar.Create(this))
        return -1;
    if (!m_wndPaletteBar.Create(this, kCharacterPalette, FALSE)) return -1;

    m_wndPaletteBar.ShowWindow(SW_HIDE);
    for (CControlBar* pBar : std::initializer_list<CControlBar*>{&m_wndStandardBar, &m_wndFormatBar,
                                                                 &m_wndQuestionBar, &m_wndMathBar})
        pBar->EnableDocking(CBRS_ALIGN_ANY);
    // 0 allows no side, so the palette can float but not dock.
    m_wndPaletteBar.EnableDocking(0);
    // The frame needs its own docking areas before DockControlBar can put a bar into one.
    EnableDocking(CBRS_ALIGN_ANY);
    for (CControlBar* pBar : std::initializer_list<CControlBar*>{&m_wndStandardBar, &m_wndFormatBar,
                                                                 &m_wndQuestionBar, &m_wndMathBar})
        DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
    FloatControlBar(&m_wndPaletteBar, CPoint(0, 0), CBRS_ALIGN_TOP);
    // Floating gives the palette its own small frame; hiding it here keeps that frame off the
    // screen until a command or the saved layout shows it.
    ShowControlBar(&m_wndPaletteBar, FALSE, FALSE);

    if (!m_menu.LoadMenu(128)) return -1;
    CMenu* pOld = GetMenu();
    if (!SetMenu(&m_menu)) return -1;
    if (pOld && pOld != &m_menu) pOld->DestroyMenu();
    // Must run before ApplyMenuEdits: the icons are found by counting buttons, and a deleted
    // button would shift the count against the pictures.
    FillMenuIconTable();
    ApplyMenuEdits();
    m_wndStandardBar.PlaceControls();
    // Last, so that the saved layout is applied to bars that are complete and docked.
    RestoreBarLayout();
    return 0;
}

// Copies the bars' pictures into the menu's icon table, so that a menu item shows the same icon as
// the button with its command.
void CMainFrame::FillMenuIconTable() {
    CMenuIconTable& table = State().menuIcons;
    for (CToolBar* pBar :
         std::initializer_list<CToolBar*>{&m_wndStandardBar, &m_wndFormatBar, &m_wndQuestionBar}) {
        CImageList* pImages = pBar->GetToolBarCtrl().GetImageList();
        int image = 0;
        const int count = pBar->GetCount();
        for (int i = 0; i < count; ++i) {
            const UINT id = pBar->GetItemID(i);
            // Separators have id 0 and own no picture. A button, a separator and a button
            // therefore use pictures 0 and 1, and the count goes up even when no icon could be
            // taken.
            if (id == 0) continue;
            HICON icon = pImages ? pImages->ExtractIcon(image) : nullptr;
            ++image;
            // An icon the table refuses still belongs to this function and has to be destroyed
            // here.
            if (icon && !table.Append((int)id, icon)) DestroyIcon(icon);
        }
    }
    // Icons for further commands are made one by one. Among them 379, 380 and 433 are the ids
    // SetVerticalWriting puts in place of 377, 378 and 32774.
    for (UINT id : {252u, 379u, 380u, 433u, 461u}) {
        HICON icon = CreateCommandIcon(id);
        if (icon && !table.Append((int)id, icon)) DestroyIcon(icon);
    }
}

void CMainFrame::ApplyMenuEdits() {
    for (int i = 0; i < kRemovedCommandCount; ++i) {
        // One command can stand in several menus and DeleteMenu removes one item at a time, so the
        // loop runs until the id is gone.
        while (m_menu.GetMenuState(kRemovedCommands[i], MF_BYCOMMAND) != (UINT)-1)
            m_menu.DeleteMenu(kRemovedCommands[i], MF_BYCOMMAND);
    }
    const int kunten = FindTopPopup(&m_menu, CString(u"訓点(&K)"));
    // A popup has no command id, so it is deleted by its position.
    if (kunten >= 0) m_menu.DeleteMenu((UINT)kunten, MF_BYPOSITION);
    DeleteButton(m_wndStandardBar, 57640);
    for (UINT id : {383u, 387u, 32935u}) DeleteButton(m_wndFormatBar, id);
    DrawMenuBar();
}

// Safe to repeat with the same value: the swap helpers do nothing when the old id is gone, and
// pictures and icons are simply loaded again.
void CMainFrame::SetVerticalWriting(BOOL vertical) {
    try {
        m_bVertical = vertical;
        CMenuIconTable& table = State().menuIcons;
        if (vertical) {
            SwapButton(m_wndFormatBar, 377, 379);
            SwapButton(m_wndFormatBar, 378, 380);
            SwapMenuItem(&m_menu, 377, 379, u"上寄せ");
            SwapMenuItem(&m_menu, 378, 380, u"下寄せ");
            SwapButton(m_wndStandardBar, 32774, 433);
            SwapMenuItem(&m_menu, 32774, 433, u"外字パレット");
        } else {
            SwapButton(m_wndFormatBar, 379, 377);
            SwapButton(m_wndFormatBar, 380, 378);
            SwapMenuItem(&m_menu, 379, 377, u"左寄せ");
            SwapMenuItem(&m_menu, 380, 378, u"右寄せ");
            SwapButton(m_wndStandardBar, 433, 32774);
            SwapMenuItem(&m_menu, 433, 32774, u"文字パレット(&C)");
        }
        // A swapped button keeps its picture index, so its look changes only by loading another
        // picture set: 375 for vertical and 374 for horizontal here, 450 and 451 on the standard
        // bar.
        LoadBarPictures(m_wndFormatBar, 130, vertical ? 375 : 374);
        LoadBarPictures(m_wndStandardBar, 128, vertical ? 450 : 451);
        // These commands keep their ids and change just their icon: entry 382 gets picture 384 in
        // vertical writing and picture 382 again in horizontal.
        const UINT horizontal[4] = {382, 381, 383, 387}, turned[4] = {384, 385, 386, 388};
        for (int i = 0; i < 4; ++i)
            SetTableIcon(table, (int)horizontal[i], vertical ? turned[i] : horizontal[i]);
        SetTableIcon(table, 32774, vertical ? 433 : 434);
        m_wndFormatBar.Invalidate();
        m_wndStandardBar.Invalidate();
        DrawMenuBar();
    } catch (...) {
    }
}

void CMainFrame::SetPreviewMode(BOOL preview) {
    // FALSE changes nothing here.
    if (preview) m_wndStatusBar.SetPageText("");
}

void CMainFrame::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
    // The base class goes first, as it updates the enabled and checked state of the items before
    // they become owner drawn.
    CFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    // The window's system menu keeps its own drawing.
    if (bSysMenu || !pPopupMenu) return;
    CCommandIconMenu::MakeOwnerDrawn(pPopupMenu, &State().menuCaptions);
    DrawMenuBar();
}

void CMainFrame::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS) {
    // Picker items are left to the base class. OnDrawItem makes the same test, and the two must
    // agree, or an item would be measured by one and drawn by the other.
    if (lpMIS && lpMIS->CtlType == ODT_MENU && !IsPickerCommand(lpMIS->itemID)) {
        m_menu.MeasureItem(lpMIS);
        return;
    }
    CFrameWnd::OnMeasureItem(nIDCtl, lpMIS);
}

void CMainFrame::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS) {
    if (lpDIS && lpDIS->CtlType == ODT_MENU && !IsPickerCommand(lpDIS->itemID)) {
        m_menu.DrawItem(lpDIS);
        return;
    }
    CFrameWnd::OnDrawItem(nIDCtl, lpDIS);
}

// A frame that is not on screen (a hidden batch run, one not shown yet) changes no window
// setting: its size and place are not the user's.
void CMainFrame::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    if (!IsWindowVisible()) return;
    State().maximized = nType == SIZE_MAXIMIZED;
    // Only a restored window gives its rectangle, so the size of a maximized one does not replace
    // the user's normal size.
    if (nType == SIZE_RESTORED) {
        CRect r;
        GetWindowRect(&r);
        State().initialRect = r;
    }
}

void CMainFrame::OnMove(int x, int y) {
    CFrameWnd::OnMove(x, y);
    if (!IsWindowVisible()) return;
    WINDOWPLACEMENT wp{};
    // GetWindowPlacement needs the length filled in before the call.
    wp.length = sizeof wp;
    // The normal position is the restored rectangle even while the window is maximized, so the
    // move that comes with maximizing does no harm.
    if (GetWindowPlacement(&wp)) State().initialRect = wp.rcNormalPosition;
}

void CMainFrame::OnClose() {
    // Saved before the base call, which can destroy the frame and its bars. A hidden batch run
    // leaves the user's layout as it was.
    if (IsWindowVisible()) SaveBarLayout();
    CFrameWnd::OnClose();
}

void CMainFrame::SaveBarLayout() {
    try {
        // RestoreBarLayout reads under the same name, so the two must be changed together.
        SaveBarState("Bars\\");
    } catch (...) {
    }
}

void CMainFrame::RestoreBarLayout() {
    try {
        CDockState state;
        state.LoadState("Bars\\");
        // Entries of bars this frame does not have are skipped; the rest take their places.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < (int)state.m_arrBarInfo.GetSize(); ++i) {
                CControlBarInfo* pInfo = state.m_arrBarInfo[i];
                if (!pInfo) continue;
                CControlBar* pBar = GetControlBar(pInfo->m_nBarID);
                if (!pBar) continue;
                // The first pass floats the bars that were floating, the second sets which bars
                // are visible. Visibility comes last because floating a bar can show it.
                if (pass == 0) {
                    if (pInfo->m_bFloating)
                        FloatControlBar(pBar, pInfo->m_pointPos,
                                        pInfo->m_bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
                } else {
                    // TRUE puts off the layout, which the single RecalcLayout after the loops then
                    // does for all bars.
                    ShowControlBar(pBar, pInfo->m_bVisible, TRUE);
                }
            }
        RecalcLayout();
    } catch (...) {
    }
}

// The two palette ids name one bar, as the palette command changes its id with the writing
// direction. Null means the id toggles no bar.
CControlBar* CMainFrame::BarOfToggle(UINT nID) {
    switch (nID) {
    case ID_VIEW_PALETTE:
    case ID_VIEW_GAIJI_PALETTE:
        return &m_wndPaletteBar;
    case ID_VIEW_FORMATBAR:
        return &m_wndFormatBar;
    case ID_VIEW_MATHBAR:
        return &m_wndMathBar;
    case ID_VIEW_QUESTIONBAR:
        return &m_wndQuestionBar;
    case ID_VIEW_TOOLBAR:
        return &m_wndStandardBar;
    case ID_VIEW_STATUS_BAR:
        return &m_wndStatusBar;
    default:
        return nullptr;
    }
}

BOOL CMainFrame::OnToggleBar(UINT nID) {
    CControlBar* pBar = BarOfToggle(nID);
    // FALSE tells the message map that the command was not handled, so it can go on to other
    // handlers.
    if (!pBar || !pBar->GetSafeHwnd()) return FALSE;
    // The bar's own style bit is used because it does not depend on whether the frame itself is
    // visible.
    ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CMainFrame::OnUpdateToggleBar(CCmdUI* pCmdUI) {
    CControlBar* pBar = BarOfToggle(pCmdUI->m_nID);
    pCmdUI->Enable(pBar != nullptr);
    pCmdUI->SetCheck(pBar && pBar->GetSafeHwnd() && (pBar->GetStyle() & WS_VISIBLE) != 0);
}

void CMainFrame::OnViewPalette() {
    // Both palette commands arrive here without their id; either id leads BarOfToggle to the same
    // bar.
    OnToggleBar(ID_VIEW_PALETTE);
}

void CMainFrame::OnUpdateViewPalette(CCmdUI* pCmdUI) {
    OnUpdateToggleBar(pCmdUI);
}

CPoint CMainFrame::PickerPosition(CToolBar& bar, UINT buttonId) {
    // The leading "::" picks the global function; without it this method would call itself.
    return ::PickerPosition(bar, buttonId);
}

void CMainFrame::OnPicker(UINT nID) {
    TrackFramePicker(this, nID, m_wndFormatBar, m_wndMathBar);
}

void CMainFrame::OnSaveOtherFormat() {
    try {
        CCommandIconMenu menu(&State().menuIcons, &State().menuCaptions);
        if (!menu.LoadMenu(456)) return;
        CMenu* pPopup = menu.GetSubMenu(0);
        if (!pPopup) return;
        CCommandIconMenu::MakeOwnerDrawn(pPopup, &State().menuCaptions);
        const CPoint at = PickerPosition(m_wndStandardBar, ID_SAVE_OTHER_FORMAT);
        // The point (-1, -1) stands for no position, and then no menu is opened.
        if (at.x == -1 && at.y == -1) return;
        // Returns after the menu has closed, so the local menu object lives long enough; the
        // chosen command goes to this frame.
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, this);
    } catch (...) {
    }
}

void CMainFrame::OnCharacterMap() {
    StartCharacterMap();
}

void CMainFrame::OnUpdateBarBox(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
}

void CMainFrame::OnFontDefaults() {
    // With no active view, or one of another class, there is no caret font to change and the sheet
    // is not opened.
    auto* pView = dynamic_cast<CTolvaView*>(GetActiveView());
    if (!pView) return;
    try {
        // One value serves loading and storing, so the fonts go back to the writing direction they
        // came from.
        const int v = pView->GetMapper().m_bVertical ? 1 : 0;
        CFontDefaultSheet sheet(32792, this);
        sheet.LoadDefaultFonts(v);
        if (sheet.DoModal() != IDOK) return;

        // Stored before the size is read below, so that GetDefaultFontSize gives the new default.
        sheet.StoreDefaultFonts(v);
        const CFontPageBase& text = sheet.m_TextPage;

        // What is typed next takes the new text font.
        const int size = std::abs(GetDefaultFontSize());
        LOGFONTA& input = pView->GetCaret().m_InputFont;
        CopyFaceItems(&input, text.m_Font1);
        m_wndFormatBar.SelectFontName(text.m_Font1.lfFaceName);
        m_wndFormatBar.SetFontSize(size);
        // The box shows the size as a positive number, while the font takes it negative, as a
        // character height: a size of 14 becomes -14.
        input.lfHeight = -size;
        // Width 0 lets the system choose the width that fits the height, in place of the previous
        // font's.
        input.lfWidth = 0;
        pView->UpdateCaret();
    } catch (...) {
    }
}

LRESULT CMainFrame::OnInsertString(WPARAM wParam, LPARAM lParam) {
    return ForwardToActiveView(this, WM_INSERT_STRING, wParam, lParam);
}

LRESULT CMainFrame::RunBatch(BOOL word) {
    try {
        CView* pView = GetActiveView();
        CDocument* pDoc = pView ? pView->GetDocument() : nullptr;
        if (pDoc && Host()) Host()->RunBatchExport(pDoc, word);
    } catch (...) {
    }
    // Stands after the catch, so the frame closes even when the export throws or there is no
    // document. Posting lets this handler return before the window goes.
    PostMessage(WM_CLOSE);
    return 0;
}

LRESULT CMainFrame::OnBatchIchitaro(WPARAM, LPARAM) {
    return RunBatch(FALSE);
}

LRESULT CMainFrame::OnBatchWord(WPARAM, LPARAM) {
    return RunBatch(TRUE);
}
