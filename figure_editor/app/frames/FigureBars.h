// What the figure editor's two frames share: the figure-tool bar's position field, the
// drawing-method bar, the formula bar, the four icon menus and the operations the view asks of
// its frame (the method bar's refill, the group and formula popups, the context menus, the
// position text, the owner-drawn menus). Each frame owns one and creates it on its own bars.
#pragma once
#include "figure_editor/controls/IconMenu.h"
#include "platform/afxwin/ControlBar.h"
#include "platform/afxwin/Static.h"

class CGorvanView;

#define IDC_METHOD_KINDS 1173
#define IDC_METHOD_LIST 1171

class CFigureBars {
public:
    static constexpr int kPositionWidth = 110;
    static constexpr int kPositionHeight = 18;
    static constexpr int kFigureBarHeight = 30;
    static constexpr int kFormulaBarHeight = 36;

    explicit CFigureBars(CFrameWnd* pFrame);

    // The bars of the frame that holds them, or null.
    static CFigureBars* Of(CWnd* pFrame);

    // A toolbar of the resource with its caption and height; FALSE when it fails.
    static BOOL CreateToolBar(CToolBar& bar, CWnd* pParent, UINT nResource, UINT nID, DWORD dwCtrlStyle,
                              BOOL bVisible, int nHeight, const char16_t* caption);
    BOOL CreateFormulaBar(CWnd* pParent, UINT nID, DWORD dwCtrlStyle, BOOL bVisible);
    // Dialog bar 183 with the 10-point font on its method list.
    BOOL CreateMethodBar(CWnd* pParent);
    // Two separators after the last button, the second the field's place with its static.
    BOOL AddPositionField(CToolBar* pBar);
    // The general icon menu takes the menu resource with the icons of toolbar 141.
    BOOL LoadGeneralMenu(UINT nMenu);

    void SyncToolBars(int nGroup, int nKind, CGorvanView* pView);
    void ShowToolPopup(int nGroup, int nButton);
    void ShowMathPopup(int nGroup, int nButton);
    void TrackObjectMenu(int x, int y, int nGroup, int nSubkind);
    UINT TrackDrawingMenu(int x, int y, UINT nFlags);
    void ShowPositionMm(int x, int y);
    void ShowPositionDots(int x, int y);
    const CString& GetPositionText() const { return m_strPosition; }

    // Owner-drawn menu items by command range; FALSE for what is not a menu item of theirs.
    BOOL DrawItem(LPDRAWITEMSTRUCT lpDIS);
    BOOL MeasureItem(LPMEASUREITEMSTRUCT lpMIS);
    void PrepareMenu(CMenu* pPopup);
    void SysColorChange();

    CToolBar* GetToolBar() const { return m_pToolBar; }
    CDialogBar* GetMethodBar() { return m_methodBar.GetSafeHwnd() ? &m_methodBar : nullptr; }
    CToolBar* GetFormulaBar() { return m_formulaBar.GetSafeHwnd() ? &m_formulaBar : nullptr; }
    CIconMenu& GeneralMenu() { return m_generalMenu; }
    CIconMenu& FigureMenu() { return m_figureMenu; }
    CMathIconMenu& MathMenu() { return m_mathMenu; }
    CIconMenu& ContextMenu() { return m_contextMenu; }
    int GetSyncedGroup() const { return m_nSyncGroup; }
    int GetSyncedKind() const { return m_nSyncKind; }

    CToolBar m_formulaBar;
    CDialogBar m_methodBar;

private:
    // Loads the icons and the menu, tracks its first submenu, destroys the menu.
    UINT TrackIconPopup(CIconMenu& menu, UINT nIcons, UINT nMenu, int x, int y, UINT nFlags);
    void PopupUnder(CToolBar* pBar, int nButton, CIconMenu& menu, UINT nIcons, UINT nMenu);

    CFrameWnd* m_pFrame;
    CToolBar* m_pToolBar = nullptr;
    CStatic m_position;
    CFont m_positionFont;
    CFont m_methodFont;
    CIconMenu m_generalMenu;
    CIconMenu m_figureMenu;
    CMathIconMenu m_mathMenu;
    CIconMenu m_contextMenu;
    CString m_strPosition;
    int m_nSyncGroup = 0;
    int m_nSyncKind = 1;
};
