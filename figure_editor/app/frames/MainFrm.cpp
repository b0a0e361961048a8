/*
 * Runs the editor's main window: it creates and docks the bars, swaps in the icon menu and passes
 * the view's requests on to the shared bars object. Commands reach the document through the active
 * view, so without a figure view they do nothing. For an embedded document the data goes back
 * through the server item's session, on an update and again on closing, while a copy is written to
 * a file of its own.
 */
#include "figure_editor/app/frames/MainFrm.h"

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/GorvanViewCommands.h"
#include "platform/afx/Archive.h"
#include "platform/afx/Exception.h"
#include "platform/afxwin/FileDialog.h"
#include "platform/afxwin/DocumentFrames.h"
#include "platform/ole/OleServerSession.h"

#include <cstdio>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_INITMENUPOPUP()
ON_WM_SYSCOLORCHANGE()
ON_COMMAND(ID_FILE_UPDATE, OnFileUpdate)
ON_COMMAND(ID_FILE_SAVE_COPY_AS, OnFileSaveCopyAs)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    return CFrameWnd::PreCreateWindow(cs);
}

CMainFrame* CMainFrame::OpenFor(CGorvanDoc* pDoc) {
    // The callback puts the bars in their starting state, group 0 and kind 1, with no view.
    return OpenFrameFor<CMainFrame>(pDoc, RUNTIME_CLASS(CGorvanView), IDR_GORVAN_FRAME,
                                    pDoc ? pDoc->GetDocTemplate() : nullptr,
                                    [](CMainFrame* frame) { frame->SyncToolBars(0, 1, nullptr); });
}

CMainFrame* CMainFrame::FrameOf(CGorvanDoc* pDoc) {
    return FrameOfDocument<CMainFrame>(pDoc);
}

void CMainFrame::ShowFor(CGorvanDoc* pDoc, BOOL bShow) {
    ShowFrameFor<CMainFrame>(pDoc, bShow);
}

CGorvanView* CMainFrame::GetFigureView() const {
    // Null when there is no active view or it is of another class, so callers must check.
    return dynamic_cast<CGorvanView*>(GetActiveView());
}

void CMainFrame::SyncToolBars(int nGroup, int nKind, CGorvanView* pView) {
    m_bars.SyncToolBars(nGroup, nKind, pView);
}

void CMainFrame::ShowToolPopup(int nGroup, int nButton) {
    m_bars.ShowToolPopup(nGroup, nButton);
}

void CMainFrame::ShowMathPopup(int nGroup, int nButton) {
    m_bars.ShowMathPopup(nGroup, nButton);
}

void CMainFrame::TrackObjectMenu(int x, int y, int nGroup, int nSubkind) {
    m_bars.TrackObjectMenu(x, y, nGroup, nSubkind);
}

UINT CMainFrame::TrackDrawingMenu(int x, int y, UINT nFlags) {
    return m_bars.TrackDrawingMenu(x, y, nFlags);
}

void CMainFrame::ShowPositionMm(int x, int y) {
    m_bars.ShowPositionMm(x, y);
}

void CMainFrame::ShowPositionDots(int x, int y) {
    m_bars.ShowPositionDots(x, y);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    constexpr DWORD kMainBarStyle = 0xD800;
    // The bars are made in order and the first failure stops the chain; returning -1 from OnCreate
    // makes the window's creation fail.
    if (!CFigureBars::CreateToolBar(m_wndToolBar, this, 128, AFX_IDW_TOOLBAR, kMainBarStyle, TRUE,
                                    CFigureBars::kFigureBarHeight, u"標準") ||
        !CFigureBars::CreateToolBar(m_wndFigureBar, this, 134, 134, kMainBarStyle, TRUE,
                                    CFigureBars::kFigureBarHeight, u"図形ﾂｰﾙ") ||
        !m_bars.CreateFormulaBar(this, 244, kMainBarStyle, TRUE))
        return -1;
    if (!m_bars.CreateMethodBar(this)) return -1;
    m_bars.SyncToolBars(0, 1, nullptr);
    if (!m_bars.AddPositionField(&m_wndFigureBar)) return 0;
    static const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                       ID_INDICATOR_SCRL};
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, (int)(sizeof kIndicators / sizeof kIndicators[0])))
        return -1;

    // Docking has to be allowed on the bars and on the frame before any bar is docked. The formula
    // bar gets no sides at all, so it can only float.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndFigureBar.EnableDocking(CBRS_ALIGN_ANY);
    m_bars.m_formulaBar.EnableDocking(0);
    m_bars.m_methodBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    DockControlBar(&m_wndFigureBar);
    FloatControlBar(&m_bars.m_formulaBar, CPoint(0, 0), CBRS_ALIGN_TOP);
    DockControlBar(&m_bars.m_methodBar, AFX_IDW_DOCKBAR_TOP);
    // The saved places are applied to bars that already exist, so this follows their creation and
    // the default docking.
    LoadBarState(kBarStateSection);

    // Comes after the saved state is loaded, so the formula bar starts hidden even if it was
    // visible when the state was saved.
    ShowControlBar(&m_bars.m_formulaBar, FALSE, FALSE);
    return 0;
}

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
    // The old handle is taken before SetMenu, because afterwards GetMenu gives the new menu.
    CMenu* old = GetMenu();
    HMENU oldMenu = old ? old->GetSafeHmenu() : nullptr;
    // If the icon menu fails to load, the frame keeps the menu from its resource and loading still
    // succeeds.
    if (m_bars.LoadGeneralMenu(IDR_GORVAN_FRAME)) {
        SetMenu(&m_bars.GeneralMenu());
        DrawMenuBar();
        // Once replaced, the old menu belongs to no window and would leak. The comparison keeps
        // the menu now in use from being destroyed.
        if (oldMenu && oldMenu != m_bars.GeneralMenu().GetSafeHmenu()) ::DestroyMenu(oldMenu);
        // The frame falls back on this handle as its default menu, so it must not go on naming the
        // destroyed one.
        m_hMenuDefault = m_bars.GeneralMenu().GetSafeHmenu();
    }
    return TRUE;
}

void CMainFrame::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!m_bars.DrawItem(lpDrawItemStruct)) CFrameWnd::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CMainFrame::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (!m_bars.MeasureItem(lpMeasureItemStruct)) CFrameWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CMainFrame::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
    CFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    // Runs after the base class has updated the items, and skips the system menu.
    if (!bSysMenu) m_bars.PrepareMenu(pPopupMenu);
}

void CMainFrame::OnSysColorChange() {
    CFrameWnd::OnSysColorChange();
    m_bars.SysColorChange();
}

namespace {

// The embedded document's item, when a container is connected to it.
COleServerItem* ConnectedItem(CGorvanDoc* doc) {
    // Null for a missing document, one that is not embedded, or an item without a session; callers
    // need only one test.
    COleServerItem* item = doc && doc->IsEmbedded() ? doc->GetEmbeddedItem() : nullptr;
    return item && item->GetSession() ? item : nullptr;
}

} // namespace

void CMainFrame::OnFileUpdate() {
    CGorvanView* view = GetFigureView();
    CGorvanDoc* doc = view ? view->GetDocument() : nullptr;
    if (COleServerItem* item = ConnectedItem(doc)) {
        item->NotifySaved();
        // The container now has the figure, so the document no longer counts as changed.
        doc->SetModifiedFlag(FALSE);
    }
}

void CMainFrame::OnFileSaveCopyAs() {
    CGorvanView* view = GetFigureView();
    CGorvanDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc) return;
    CFileDialog dlg(FALSE, "qmz", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    CString(u"図形ﾌｧｲﾙ (*.qmz)|*.qmz||"), this);
    if (dlg.DoModal() != IDOK) return;
    // Written beside the target and renamed over it: a failed write leaves the old file whole.
    const CString path = dlg.GetPathName(), temp = path + ".tmp";
    BOOL written = FALSE;
    try {
        CFile file;
        // A failed open leaves written FALSE and falls through to the message below.
        if (file.Open(temp, CFile::modeCreate | CFile::modeWrite)) {
            CArchive ar(&file, CArchive::store);
            written = doc->WriteXml(ar);
            // Closed explicitly, archive before file, so that buffered data is flushed inside the
            // try and a write error there is caught.
            ar.Close();
            file.Close();
        }
    } catch (CException* e) {
        // MFC exceptions caught by pointer are freed through Delete.
        e->Delete();
        written = FALSE;
    }
    if (written && std::rename(temp.GetString(), path.GetString()) == 0) return;
    // Reached when the write or the rename failed; the partial file is removed before the user is
    // told.
    std::remove(temp.GetString());
    AfxMessageBox(CString(u"ファイルを保存できませんでした。"), MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnClose() {
    // The bars must still exist when their state is saved, so this precedes the base close.
    SaveBarState(kBarStateSection);
    CGorvanView* view = GetFigureView();
    CGorvanDoc* doc = view ? view->GetDocument() : nullptr;
    if (doc && doc->IsEmbedded()) {
        doc->SetModifiedFlag(TRUE);
        COleServerItem* item = doc->GetEmbeddedItem();
        if (item && item->GetSession()) {
            item->NotifySaved();
            item->NotifyChanged();
        }
        // Cleared before the base close, which asks about saving a document that is still marked
        // as changed.
        doc->SetModifiedFlag(FALSE);
        // The object closes with its window; the program ends with the session.
        if (item && item->GetSession()) item->GetSession()->NotifyClosed();
    }
    // Destroys the window, so nothing may use the frame afterwards. Documents that are not
    // embedded come here directly.
    CFrameWnd::OnClose();
}
