// The formula editor's window: the view of the one formula under the standard toolbar, the
// format bar, the template toolbar and the status bar, with the character palette floating
// beside it. Every show of the object opens it; closing it saves the formula into the container
// and ends the program.
#pragma once
#include "formula_editor/frame/FrameFormatBar.h"
#include "gui/FramePickers.h"
#include "gui/MathToolBar.h"
#include "gui/PaletteBar.h"
#include "platform/afxwin/FrameWnd.h"

#include <functional>

class CNessikDoc;
class CNessikView;

#define IDR_NESSIK_FRAME 5
#define ID_VIEW_PALETTE 32774
#define ID_VIEW_FORMATBAR 32775
#define ID_VIEW_MATHBAR 32776
#define ID_FILE_UPDATE 57610
#define ID_FILE_SAVE_COPY_AS 57611
#define IDW_STANDARD_BAR 0xE800
#define IDW_STATUS_BAR 59393

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // The window over the document as a show makes it: frame, bars and view, shown.
    static CMainFrame* OpenFor(CNessikDoc* pDoc);
    // A show opens the window, or brings back the one the document has; a hide hides it.
    static void ShowFor(CNessikDoc* pDoc, BOOL bShow);
    // The window of the document's view, or null.
    static CMainFrame* FrameOf(CNessikDoc* pDoc);

    CNessikView* GetFormulaView() const;
    CToolBar& GetStandardBar() { return m_wndToolBar; }
    CFrameFormatBar& GetFormatBar() { return m_wndFormatBar; }
    CMathToolBar& GetMathBar() { return m_wndMathBar; }
    CPaletteBar& GetPaletteBar() { return m_wndPaletteBar; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }

    static BOOL IsBarShown(CControlBar* pBar);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg LRESULT OnInsertString(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnToggleBar(UINT nID);
    afx_msg void OnUpdateToggleBar(CCmdUI* pCmdUI);
    afx_msg void OnPicker(UINT nID);
    afx_msg void OnCharacterMap();
    afx_msg void OnFileUpdate();
    afx_msg void OnFileSaveCopyAs();
    afx_msg void OnAppExit();
    afx_msg void OnUpdateEnabled(CCmdUI* pCmdUI);
    afx_msg void OnFormatNotify(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CNessikDoc* Document() const;
    CControlBar* BarOfToggle(UINT nID);

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CFrameFormatBar m_wndFormatBar;
    CMathToolBar m_wndMathBar;
    CPaletteBar m_wndPaletteBar;
};
