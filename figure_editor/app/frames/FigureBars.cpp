/*
 * Builds a frame's bars and icon popups, and keeps the drawing-method bar and the position text in
 * step with the view. A popup's icons and menu are loaded just before it is tracked, and the menu
 * is destroyed afterwards. Owner-draw messages come in through MeasureItem and DrawItem, which
 * choose the menu object by command range. CreateMethodBar has to run before AddPositionField,
 * because it makes the font that the position field uses.
 */
#include "figure_editor/app/frames/FigureBars.h"

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/GorvanViewCommands.h"
#include "figure_editor/app/frames/InPlaceFrame.h"
#include "figure_editor/app/frames/MainFrm.h"
#include "figure_editor/app/tools/FigureMenus.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/afxwin/ComboBox.h"
#include "platform/afxwin/FrameWnd.h"
#include "platform/win/MulDiv.h"

#include <cstdio>

namespace {

constexpr UINT kGeneralIcons = 141;
constexpr UINT kMethodBarTemplate = 183;
// Menus and icon strips have consecutive resource ids, and group n uses first + n - 1. The 11
// figure groups take menus 142 to 152 and icons 261 to 271; the 14 formula groups take menus 162
// to 175 and icons 247 to 260. A new group needs its resources at the end of both runs and a
// higher count.
constexpr UINT kFirstGroupMenu = 142, kFirstGroupIcons = 261;
constexpr UINT kFirstFormulaMenu = 162, kFirstFormulaIcons = 247;
constexpr int kGroupCount = 11, kFormulaGroupCount = 14;
constexpr int kFieldGap = 10;
constexpr int kPositionPoints = 10;

// The drawing-method bar's kind entry of each shape code, 1 to 66.
const char16_t* const kKindEntries[kShapeCodeCount] = {
    u"直線ﾂｰﾙ（直線）", u"直線ﾂｰﾙ（平行線）", u"直線ﾂｰﾙ（２直線）", u"直線ﾂｰﾙ（垂線）", u"直線ﾂｰﾙ（２等分線）",
    u"直線ﾂｰﾙ（折れ線）", u"理科ﾂｰﾙ（ばね）", u"曲線ﾂｰﾙ（円）", u"曲線ﾂｰﾙ（楕円）", u"曲線ﾂｰﾙ（扇形）",
    u"曲線ﾂｰﾙ（円弧）", u"曲線ﾂｰﾙ（楕円扇形）", u"曲線ﾂｰﾙ（楕円円弧）", u"点･印ﾂｰﾙ（白丸）", u"点･印ﾂｰﾙ（白三角）",
    u"点･印ﾂｰﾙ（白四角）", u"点･印ﾂｰﾙ（バツ印）", u"点･印ﾂｰﾙ（黒丸）", u"点･印ﾂｰﾙ（黒三角）", u"点･印ﾂｰﾙ（黒四角）",
    u"多角形（正方形）", u"多角形（長方形）", u"多角形（平行四辺形）", u"多角形（菱形）", u"多角形（台形）",
    u"多角形（三角形）", u"多角形（正多角形）", u"多角形（多角形）", u"接線･内接円ﾂｰﾙ（接線）",
    u"接線･内接円ﾂｰﾙ（内接円1）", u"接線･内接円ﾂｰﾙ（外接円1）", u"接線･内接円ﾂｰﾙ（内接円2）",
    u"接線･内接円ﾂｰﾙ（外接円2）", u"立体ﾂｰﾙ（三角錐）", u"立体ﾂｰﾙ（四角錐）", u"立体ﾂｰﾙ（円錐）", u"立体ﾂｰﾙ（三角柱）",
    u"立体ﾂｰﾙ（四角柱(平行六面体)）", u"立体ﾂｰﾙ（円柱）", u"立体ﾂｰﾙ（直方体）", u"立体ﾂｰﾙ（立方体）",
    u"ﾌﾛｰﾁｬｰﾄﾂｰﾙ（処理）", u"ﾌﾛｰﾁｬｰﾄﾂｰﾙ（代替処理）", u"ﾌﾛｰﾁｬｰﾄﾂｰﾙ（判断）", u"ﾌﾛｰﾁｬｰﾄﾂｰﾙ（データ）",
    u"ﾌﾛｰﾁｬｰﾄﾂｰﾙ（書類）", u"ﾌﾛｰﾁｬｰﾄﾂｰﾙ（複数書類）", u"ﾌﾛｰﾁｬｰﾄﾂｰﾙ（端子）", u"ﾌﾛｰﾁｬｰﾄﾂｰﾙ（準備）",
    u"ﾌﾛｰﾁｬｰﾄﾂｰﾙ（手操作入力）", u"ﾌﾛｰﾁｬｰﾄﾂｰﾙ（手作業）", u"ﾌﾛｰﾁｬｰﾄﾂｰﾙ（結合子）", u"ﾌﾛｰﾁｬｰﾄﾂｰﾙ（カード）",
    u"ﾌﾛｰﾁｬｰﾄﾂｰﾙ（テープ）", u"ﾌﾛｰﾁｬｰﾄﾂｰﾙ（記憶データ）", u"ﾌﾛｰﾁｬｰﾄﾂｰﾙ（外部記憶）", u"方眼ﾂｰﾙ（格子）",
    u"方眼ﾂｰﾙ（数直線）", u"理科ﾂｰﾙ（記号１）", u"理科ﾂｰﾙ（記号２）", u"理科ﾂｰﾙ（記号３）", u"理科ﾂｰﾙ（ﾍﾞﾝｾﾞﾝ環１）",
    u"理科ﾂｰﾙ（ﾍﾞﾝｾﾞﾝ環２）", u"ｸﾞﾗﾌﾂｰﾙ（ｸﾞﾗﾌ）", u"文字ﾂｰﾙ（文字列）", u"文字ﾂｰﾙ（数式）",
};

// Fills the kind list while group 0 is current. Kind n selects the nth entry, so the order
// matters.
const char16_t* const kSelectionEntries[] = {
    u"図形を選択できます", u"直線 ツール", u"曲線 ツール", u"点･印 ツール", u"多角形 ツール", u"接線･内接円 ツール",
    u"立体 ツール", u"フローチャート ツール", u"方眼 ツール", u"理科 ツール", u"グラフ ツール", u"文字 ツール",
};

// The 10-point face of the default GUI font at the screen's resolution.
void CreatePositionFont(CFont& font) {
    LOGFONTA lf{};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    // Used when no screen device context can be had.
    int dpi = 96;
    if (HDC screen = ::GetDC(nullptr)) {
        dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    // A negative height asks for the character height without internal leading. At 96 dpi, 10
    // points give 10 * 96 / 72 = 13.3, rounded to -13. Width 0 lets the font mapper choose a width
    // to match.
    lf.lfHeight = -MulDiv(kPositionPoints, dpi, 72);
    lf.lfWidth = 0;
    font.CreateFontIndirect(&lf);
}

} // namespace

CFigureBars::CFigureBars(CFrameWnd* pFrame) : m_pFrame(pFrame) {}

// Finds the bars through either kind of frame. Any other window, or null, gives null, so callers
// have to test the result.
CFigureBars* CFigureBars::Of(CWnd* pFrame) {
    if (auto* main = dynamic_cast<CMainFrame*>(pFrame)) return &main->Bars();
    if (auto* inPlace = dynamic_cast<CInPlaceFrame*>(pFrame)) return &inPlace->Bars();
    return nullptr;
}

BOOL CFigureBars::CreateToolBar(CToolBar& bar, CWnd* pParent, UINT nResource, UINT nID, DWORD dwCtrlStyle,
                                BOOL bVisible, int nHeight, const char16_t* caption) {
    const DWORD style = WS_CHILD | (bVisible ? WS_VISIBLE : 0) | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                        CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    // The resource is loaded only if the window was created; a failure of either one returns FALSE
    // before the caption and height are set.
    if (!bar.CreateEx(pParent, dwCtrlStyle, style, CRect(0, 0, 0, 0), nID) || !bar.LoadToolBar(nResource))
        return FALSE;
    bar.SetWindowText(CString(caption));
    bar.SetHeight(nHeight);
    return TRUE;
}

BOOL CFigureBars::CreateFormulaBar(CWnd* pParent, UINT nID, DWORD dwCtrlStyle, BOOL bVisible) {
    return CreateToolBar(m_formulaBar, pParent, 244, nID, dwCtrlStyle, bVisible, kFormulaBarHeight, u"数式ﾂｰﾙ");
}

BOOL CFigureBars::CreateMethodBar(CWnd* pParent) {
    CreatePositionFont(m_positionFont);
    if (!m_methodBar.Create(pParent, kMethodBarTemplate, CBRS_TOP | CBRS_GRIPPER | CBRS_BORDER_3D | CBRS_FLYBY |
                                                             CBRS_TOOLTIPS,
                            ID_METHOD_BAR))
        return FALSE;
    m_methodBar.SetWindowText(CString(u"描き方"));
    m_methodBar.SetOwner(m_pFrame);
    CreatePositionFont(m_methodFont);
    if (CWnd* list = m_methodBar.GetDlgItem(IDC_METHOD_LIST)) list->SetFont(&m_methodFont);
    return TRUE;
}

BOOL CFigureBars::AddPositionField(CToolBar* pBar) {
    // Remembered even when null, since ShowToolPopup places its menus by this bar and PopupUnder
    // copes with null.
    m_pToolBar = pBar;
    if (!pBar) return FALSE;
    const UINT ids[2] = {ID_SEPARATOR, ID_SEPARATOR};
    // The two new separators go after the last button: with 12 buttons, the gap gets index 12 and
    // the field's place index 13.
    const int count = pBar->GetToolBarCtrl().GetButtonCount();
    for (int i = 0; i < 2; ++i) {
        TBBUTTON b{};
        // For a separator, iBitmap is its width in pixels, not an image index.
        b.iBitmap = i == 0 ? kFieldGap : kPositionWidth;
        b.idCommand = (int)ids[i];
        b.fsStyle = TBBS_SEPARATOR;
        if (!pBar->GetToolBarCtrl().InsertButton(count + i, &b)) return FALSE;
    }
    pBar->SetButtonInfo(count, ID_SEPARATOR, TBBS_SEPARATOR, kFieldGap);
    // The second separator only reserves room and carries the field's id; the static control
    // created below is laid over it.
    pBar->SetButtonInfo(count + 1, ID_POSITION_FIELD, TBBS_SEPARATOR, kPositionWidth);
    CRect place;
    pBar->GetItemRect(count + 1, &place);
    // Centres the field vertically in the separator's rectangle, whose width it keeps.
    place.top += (place.Height() - kPositionHeight) / 2;
    place.bottom = place.top + kPositionHeight;
    if (!m_position.Create(CString(), WS_CHILD | WS_VISIBLE, place, pBar, ID_POSITION_FIELD)) return FALSE;
    m_position.SetFont(&m_positionFont);
    return TRUE;
}

BOOL CFigureBars::LoadGeneralMenu(UINT nMenu) {
    m_generalMenu.LoadToolBar(kGeneralIcons);
    return m_generalMenu.LoadMenu(nMenu);
}

// The drawing-method bar.

void CFigureBars::SyncToolBars(int nGroup, int nKind, CGorvanView* pView) {
    // Stored before the controls are looked up, so the pair is current even when the bar has no
    // window yet.
    m_nSyncGroup = nGroup;
    m_nSyncKind = nKind;
    auto* kinds = static_cast<CComboBox*>(m_methodBar.GetSafeHwnd() ? m_methodBar.GetDlgItem(IDC_METHOD_KINDS) : nullptr);
    auto* methods = static_cast<CComboBox*>(m_methodBar.GetSafeHwnd() ? m_methodBar.GetDlgItem(IDC_METHOD_LIST) : nullptr);
    if (!kinds || !methods) return;
    kinds->ResetContent();
    methods->ResetContent();
    if (nGroup == 0) {
        for (const char16_t* e : kSelectionEntries) kinds->AddString(CString(e));
    } else if (nGroup >= 1 && nGroup <= kGroupCount) {
        int shapeOfKind = 0;
        for (int code = 1; code <= kShapeCodeCount; ++code) {
            if (ShapeGroupOf(code) != nGroup) continue;
            kinds->AddString(CString(kKindEntries[code - 1]));
            // Every shape of the group is listed in code order, while the shape of the wanted kind
            // is only noted here; its methods are added after the loop.
            if (ShapeSubkindOf(code) == nKind) shapeOfKind = code;
        }
        if (nKind >= 1 && shapeOfKind) {
            for (int m = 1; m <= ShapeMethodCount(shapeOfKind); ++m)
                methods->AddString(CString(ShapeMethodName(shapeOfKind, m)));
            CGorvanDoc* doc = pView ? pView->GetDocument() : nullptr;
            // The document keeps a 1-based method number for each shape, while the list counts
            // from 0. A stored 2 selects index 1, and a stored 0 would give -1, which clears the
            // selection.
            if (doc) methods->SetCurSel(doc->m_nHowTo[CGorvanDoc::HowToIndex(shapeOfKind)] - 1);
        }
    }
    // Kind n is taken to be entry n - 1, so the subkinds of a group have to run 1, 2, 3 in the
    // order of their shape codes.
    if (kinds->GetCount() > 0 && nKind >= 1) kinds->SetCurSel(nKind - 1);
    // Group 0 has no drawing methods, so the list is hidden there.
    methods->ShowWindow(nGroup > 0 ? SW_SHOW : SW_HIDE);
}

// Popups and context menus.

UINT CFigureBars::TrackIconPopup(CIconMenu& menu, UINT nIcons, UINT nMenu, int x, int y, UINT nFlags) {
    // The result is the chosen command only if nFlags has TPM_RETURNCMD. Without it the choice
    // goes to m_pFrame as a command message. It is 0 if the menu cannot be loaded or has no popup.
    menu.LoadToolBar(nIcons);
    if (!menu.LoadMenu(nMenu)) return 0;
    UINT chosen = 0;
    // The loaded resource is a menu bar, and its first submenu is the popup that can be tracked.
    if (CMenu* popup = menu.GetSubMenu(0))
        chosen = (UINT)popup->TrackPopupMenu(nFlags, x, y, m_pFrame);
    // Tracking has ended by now, so the handle can go. RouteOf treats a menu object without a
    // handle as not there.
    menu.DestroyMenu();
    return chosen;
}

// nButton is the button's index in the bar, not its command id. The menu opens at the button's
// lower left corner in screen coordinates, or at (0, 0) when the bar has no window.
void CFigureBars::PopupUnder(CToolBar* pBar, int nButton, CIconMenu& menu, UINT nIcons, UINT nMenu) {
    CPoint at(0, 0);
    if (pBar && pBar->GetSafeHwnd()) {
        CRect r;
        pBar->GetItemRect(nButton, &r);
        at = CPoint(r.left, r.bottom);
        pBar->ClientToScreen(&at);
    }
    TrackIconPopup(menu, nIcons, nMenu, at.x, at.y, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
}

// Group 3, for example, takes icons 263 and menu 144. A group outside 1 to 11 gets the general
// icons and menu 128.
void CFigureBars::ShowToolPopup(int nGroup, int nButton) {
    const bool known = nGroup >= 1 && nGroup <= kGroupCount;
    PopupUnder(m_pToolBar, nButton, m_figureMenu, known ? kFirstGroupIcons + nGroup - 1 : kGeneralIcons,
               known ? kFirstGroupMenu + nGroup - 1 : 128);
}

// Works as ShowToolPopup does, but with the formula bar and its 14 groups: group 5 takes icons 251
// and menu 166.
void CFigureBars::ShowMathPopup(int nGroup, int nButton) {
    const bool known = nGroup >= 1 && nGroup <= kFormulaGroupCount;
    PopupUnder(GetFormulaBar(), nButton, m_mathMenu, known ? kFirstFormulaIcons + nGroup - 1 : kGeneralIcons,
               known ? kFirstFormulaMenu + nGroup - 1 : 128);
}

void CFigureBars::TrackObjectMenu(int x, int y, int nGroup, int) {
    TrackIconPopup(m_contextMenu, kGeneralIcons, ObjectMenuFor(nGroup), x, y, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
}

UINT CFigureBars::TrackDrawingMenu(int x, int y, UINT nFlags) {
    // The command itself: the view turns it into the tool's answer.
    return TrackIconPopup(m_contextMenu, kGeneralIcons, kMenuDrawing, x, y, nFlags | TPM_RIGHTBUTTON | TPM_RETURNCMD);
}

// The position field.

void CFigureBars::ShowPositionMm(int x, int y) {
    // A negative coordinate stands for no position and empties the field.
    if (x < 0 || y < 0) {
        m_strPosition.Empty();
    } else {
        // Pixels to 0.01 mm as the frame's screen has them.
        HWND wnd = m_pFrame ? m_pFrame->GetSafeHwnd() : nullptr;
        HDC dc = ::GetDC(wnd);
        CPoint pt(x, y);
        if (dc) {
            // One logical unit is now 0.01 mm and y grows upwards, so points below the origin come
            // out negative and are negated for display. A result of (2646, -1000) is shown as 26.5
            // and 10.0. The old mapping mode is restored before the context is released.
            const int old = ::SetMapMode(dc, MM_HIMETRIC);
            ::DPtoLP(dc, &pt, 1);
            ::SetMapMode(dc, old);
            ::ReleaseDC(wnd, dc);
        }
        const CString format(u"(%3.1f㎜, %3.1f㎜)");
        char text[64];
        std::snprintf(text, sizeof text, format.GetString(), pt.x / 100.0, -pt.y / 100.0);
        m_strPosition = text;
    }
    // The text is kept in m_strPosition even while the field has no window.
    if (m_position.GetSafeHwnd()) m_position.SetWindowText(m_strPosition);
}

void CFigureBars::ShowPositionDots(int x, int y) {
    if (x < 0 || y < 0) {
        m_strPosition.Empty();
    } else {
        const CString format(u"(%d, %d)ﾄﾞｯﾄ");
        char text[64];
        std::snprintf(text, sizeof text, format.GetString(), x, y);
        m_strPosition = text;
    }
    if (m_position.GetSafeHwnd()) m_position.SetWindowText(m_strPosition);
}

// Owner-drawn menus, routed by command range to the menu object that prepared the items.

namespace {

// Ids 40000 to 44998 belong to the figure popups and 45000 to 49998 to the formula popups; all
// others go to the general menu. Null means that the chosen object has no menu loaded, and the
// callers then report the message as not handled.
CIconMenu* RouteOf(CFigureBars& bars, UINT nID) {
    CIconMenu* menu = &bars.GeneralMenu();
    if (nID >= 40000 && nID <= 44998)
        menu = &bars.FigureMenu();
    else if (nID >= 45000 && nID <= 49998)
        menu = &bars.MathMenu();
    return menu->GetSafeHmenu() ? menu : nullptr;
}

} // namespace

BOOL CFigureBars::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    // FALSE leaves other owner-drawn controls to the caller's own handling.
    if (!lpDIS || lpDIS->CtlType != ODT_MENU) return FALSE;
    CIconMenu* menu = RouteOf(*this, lpDIS->itemID);
    if (!menu) return FALSE;
    menu->DrawItem(lpDIS);
    return TRUE;
}

BOOL CFigureBars::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    if (!lpMIS || lpMIS->CtlType != ODT_MENU) return FALSE;
    // Uses the same routing as DrawItem, so an item is measured and drawn by the same object.
    CIconMenu* menu = RouteOf(*this, lpMIS->itemID);
    if (!menu) return FALSE;
    menu->MeasureItem(lpMIS);
    return TRUE;
}

void CFigureBars::PrepareMenu(CMenu* pPopup) {
    // Only objects with a loaded menu see the popup. The cast gives the braced list a single
    // pointer type, which the loop needs to deduce it.
    for (CIconMenu* menu : {&m_generalMenu, &m_figureMenu, static_cast<CIconMenu*>(&m_mathMenu)})
        if (menu->GetSafeHmenu()) menu->PrepareMenu(pPopup);
}

void CFigureBars::SysColorChange() {
    // Runs without testing for a handle: popup menus are destroyed after each use, but their
    // objects remain and are used again.
    for (CIconMenu* menu : {&m_generalMenu, &m_figureMenu, static_cast<CIconMenu*>(&m_mathMenu)}) menu->ReloadImages();
}
