// The figure editor's window when a figure is opened from its container: a frame around the one
// view with the standard bar, the figure-tool bar and its position field, the drawing-method
// bar, the floating formula bar and the status bar, its menus drawn with their icons. It offers
// the view the operations the frames share (CFigureBars).
#pragma once
#include "figure_editor/app/frames/FigureBars.h"
#include "platform/afxwin/FrameWnd.h"

class CGorvanDoc;
class CGorvanView;

#define IDR_GORVAN_FRAME 128

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // The window over the document: frame and view, shown.
    static CMainFrame* OpenFor(CGorvanDoc* pDoc);
    // A show opens the window or brings back the one the document has; a hide hides it.
    static void ShowFor(CGorvanDoc* pDoc, BOOL bShow);
    // The window of the document's first view, or null.
    static CMainFrame* FrameOf(CGorvanDoc* pDoc);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // After the frame's menu is loaded, the general icon menu takes its place.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    CGorvanView* GetFigureView() const;

    // The drawing-method bar shows the methods of the group's kind (kind 1-based, 0 none).
    void SyncToolBars(int nGroup, int nKind, CGorvanView* pView);
    void ShowToolPopup(int nGroup, int nButton);
    void ShowMathPopup(int nGroup, int nButton);
    void TrackObjectMenu(int x, int y, int nGroup, int nSubkind);
    // The command chosen from the drawing menu; 0 for none.
    UINT TrackDrawingMenu(int x, int y, UINT nFlags);
    // The pointer position (object units) in millimetres or in dots; a negative coordinate
    // shows nothing.
    void ShowPositionMm(int x, int y);
    void ShowPositionDots(int x, int y);
    const CString& GetPositionText() const { return m_bars.GetPositionText(); }
    int GetSyncedGroup() const { return m_bars.GetSyncedGroup(); }
    int GetSyncedKind() const { return m_bars.GetSyncedKind(); }
    CFigureBars& Bars() { return m_bars; }
    CToolBar& StandardBar() { return m_wndToolBar; }
    CToolBar& FigureToolBar() { return m_wndFigureBar; }
    CStatusBar& StatusBar() { return m_wndStatusBar; }

    // The profile section of the bars' places.
    static constexpr const char* kBarStateSection = "ToolBars\\";

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The bar state is kept; the container gets the figure back, then the object closes.
    afx_msg void OnClose();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnSysColorChange();
    // "更新": the container gets the figure now.
    afx_msg void OnFileUpdate();
    // A copy of the figure as a .qmz file.
    afx_msg void OnFileSaveCopyAs();
    DECLARE_MESSAGE_MAP()

private:
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CToolBar m_wndFigureBar;
    CFigureBars m_bars{this};
};
