// The figure editor's window when a figure is opened from its container: a frame around the one
// view. It offers the view the operations the frames share (the drawing-method bar's refill,
// the figure and formula popups, the context menus and the position field), kept here with
// their arguments until the bars come; the position text is kept for the field.
#pragma once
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
    const CString& GetPositionText() const { return m_strPosition; }
    int GetSyncedGroup() const { return m_nSyncGroup; }
    int GetSyncedKind() const { return m_nSyncKind; }

protected:
    // The container gets the figure back, then the object closes.
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strPosition;
    int m_nSyncGroup = 0;
    int m_nSyncKind = 1;
};
