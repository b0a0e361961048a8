// The one top-level window of the sheet editor: a single-document frame with the standard,
// format, question and math toolbars, the status bar and the character palette bar; the
// owner-drawn icon menu trimmed to this build's commands; the bar toggles, the dropdown pickers,
// the character map, the font defaults and the batch conversions the command line asks for.
#pragma once
#include "gui/CommandIconMenu.h"
#include "gui/FramePickers.h"
#include "gui/MathToolBar.h"
#include "gui/PaletteBar.h"
#include "sheet_editor/shell/FormatBar.h"
#include "sheet_editor/shell/MainFrameHost.h"
#include "sheet_editor/shell/MainStatusBar.h"
#include "sheet_editor/shell/QuestionToolBar.h"
#include "sheet_editor/shell/StandardToolBar.h"
#include "platform/afxwin/FrameWnd.h"

#define WM_BATCH_ICHITARO (WM_USER + 11) // 1035: convert to Ichitaro, then close
#define WM_BATCH_WORD (WM_USER + 12)     // 1036: convert to Word, then close

#define ID_VIEW_PALETTE 32774
#define ID_VIEW_GAIJI_PALETTE 433
#define ID_VIEW_FORMATBAR 32775
#define ID_VIEW_MATHBAR 32776
#define ID_VIEW_QUESTIONBAR 32890
#define ID_FONT_DEFAULTS 32969
#define IDW_FORMAT_BAR 130
#define IDW_MATH_BAR 131
#define IDW_QUESTION_BAR 303
#define IDW_PALETTE_BAR 132
#define IDW_FONT_NAME_BOX 32777
#define IDW_FONT_SIZE_BOX 32778

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;

    // Alignment commands, palette button and their pictures for the writing direction; doing it
    // twice in the same direction changes nothing.
    void SetVerticalWriting(BOOL vertical);
    BOOL IsVerticalWriting() const { return m_bVertical; }
    // Print preview empties the page pane first.
    void SetPreviewMode(BOOL preview);

    // The bar layout in the profile section "Bars\": saved at every close; restored at
    // creation, skipping what names a bar the frame does not have.
    void SaveBarLayout();
    void RestoreBarLayout();

    CStandardToolBar& GetStandardBar() { return m_wndStandardBar; }
    CFormatBar& GetFormatBar() { return m_wndFormatBar; }
    CQuestionToolBar& GetQuestionBar() { return m_wndQuestionBar; }
    CMathToolBar& GetMathBar() { return m_wndMathBar; }
    CPaletteBar& GetPaletteBar() { return m_wndPaletteBar; }
    CMainStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CCommandIconMenu& GetIconMenu() { return m_menu; }

    // The popup a picker command shows under its button; built, tracked and destroyed by the
    // command. Exposed so that a test can see where a picker opens.
    CPoint PickerPosition(CToolBar& bar, UINT buttonId);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnClose();
    afx_msg LRESULT OnInsertString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBatchIchitaro(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBatchWord(WPARAM wParam, LPARAM lParam);

    afx_msg void OnViewPalette();
    afx_msg void OnUpdateViewPalette(CCmdUI* pCmdUI);
    afx_msg BOOL OnToggleBar(UINT nID);
    afx_msg void OnUpdateToggleBar(CCmdUI* pCmdUI);
    afx_msg void OnPicker(UINT nID);
    afx_msg void OnSaveOtherFormat();
    afx_msg void OnCharacterMap();
    afx_msg void OnFontDefaults();
    afx_msg void OnUpdateBarBox(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // The application's state when it hosts the frame, else the frame's own (a frame in a test).
    CMainFrameState& State();
    void FillMenuIconTable();
    void ApplyMenuEdits();
    CControlBar* BarOfToggle(UINT nID);
    LRESULT RunBatch(BOOL word);

    CMainFrameState m_ownState;
    // Declaration order is construction order: the menu, then the bars.
    CCommandIconMenu m_menu;
    CStandardToolBar m_wndStandardBar;
    CFormatBar m_wndFormatBar;
    CQuestionToolBar m_wndQuestionBar;
    CMathToolBar m_wndMathBar;
    CPaletteBar m_wndPaletteBar;
    CMainStatusBar m_wndStatusBar;
    BOOL m_bVertical = FALSE;
};

// The commands this build takes out of the menu and the toolbars.
extern const UINT kRemovedCommands[];
extern const int kRemovedCommandCount;
