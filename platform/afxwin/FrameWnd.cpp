/*
 * Implements the frame window that holds a document's view, menu and control bars on top of a
 * QMainWindow. LoadFrame creates the window with the title from the resource string; OnCreate
 * builds the view named in the creation context, and RecalcLayout makes it the central widget.
 * InitialUpdateFrame then picks the active view, sends the first update to the child windows and
 * shows the frame. The active view is asked first for commands, and it leads to the document that
 * supplies the title and can refuse a close. The object deletes itself once its window is gone.
 */
#include "platform/afxwin/FrameWnd.h"

#include <QMainWindow>

#include "platform/afxwin/ControlBar.h"
#include "platform/afxwin/Document.h"
#include "platform/afxwin/Menu.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/View.h"
#include "platform/afxwin/WinApp.h"
#include "platform/afxwin/WndState.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_WM_INITMENUPOPUP()
ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_KANA, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd* CWnd::GetParentFrame() const {
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (p->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(p);
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    // Starts with the window itself when it is a frame, whereas GetParentFrame looks only at its
    // parents; null when no frame is in the chain.
    CFrameWnd* f = IsKindOf(RUNTIME_CLASS(CFrameWnd))
                       ? const_cast<CFrameWnd*>(static_cast<const CFrameWnd*>(this))
                       : GetParentFrame();
    while (f && f->GetParentFrame()) f = f->GetParentFrame();
    return f;
}

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

QWidget* CFrameWnd::CreateWidget(const CREATESTRUCT& cs, QWidget* parent) {
    auto* w = new QmBridged<QMainWindow>(parent, Qt::Window);
    (void)cs;
    return w;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
    return CWnd::PreCreateWindow(cs);
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR, DWORD dwExStyle, CCreateContext* pContext) {
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    // Only the left edge is tested, and a default there makes position and size default together.
    // Otherwise the rectangle is turned into a size: left 100 and right 500 give width 400.
    const bool def = rect.left == CW_USEDEFAULT;
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle & ~WS_CHILD,
                    def ? CW_USEDEFAULT : rect.left, def ? CW_USEDEFAULT : rect.top,
                    def ? CW_USEDEFAULT : rect.right - rect.left,
                    def ? CW_USEDEFAULT : rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    nullptr, pContext);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    m_nIDResource = nIDResource;
    m_nIDHelp = nIDResource;
    CString full = AfxLoadString(nIDResource);
    // The title is the part before the first line break: "Editor\nNote" gives "Editor". A string
    // without a break is used whole.
    int nl = full.Find('\n');
    CString title = nl < 0 ? full : full.Left(nl);
    if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCE(nIDResource), 0,
                pContext))
        return FALSE;
    if (HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(nIDResource) : nullptr) QmSetWindowIcon(this, icon);
    return AfxFrameLoadMenuAndAccelerators(this, nIDResource);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // The context given to Create arrives here through the creation parameters. Returning -1 makes
    // the window creation fail.
    auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (!OnCreateClient(lpcs, context)) return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // No view class is a valid case and leaves the client area empty; a view that cannot be
    // created fails the frame.
    if (pContext && pContext->m_pNewViewClass) return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    if (!pContext || !pContext->m_pNewViewClass) return nullptr;
    CObject* o = pContext->m_pNewViewClass->CreateObject();
    CWnd* view = o && o->IsKindOf(RUNTIME_CLASS(CWnd)) ? static_cast<CWnd*>(o) : nullptr;
    if (!view) {
        delete o;
        return nullptr;
    }
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    RecalcLayout();
    return view;
}

void CFrameWnd::RecalcLayout(BOOL) {
    auto* mw = qobject_cast<QMainWindow*>(GetWidget());
    if (!mw) return;
    CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST);
    // The main window takes ownership of its central widget, so the pane is handed over only when
    // it has changed.
    if (pane && mw->centralWidget() != pane->GetWidget()) mw->setCentralWidget(pane->GetWidget());
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* old = m_pViewActive;
    if (old == pViewNew) return;
    // Stored before the calls, so that both views' handlers already find the new view through
    // GetActiveView. The old view is told first.
    m_pViewActive = pViewNew;
    if (bNotify && old) old->OnActivateView(FALSE, pViewNew, old);
    if (bNotify && pViewNew) pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* v = GetActiveView();
    return v ? v->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* view = nullptr;
    if (!GetActiveView()) {
        CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
            view = static_cast<CView*>(pane);
            // No notification yet: the view is activated below, after WM_INITIALUPDATE has been
            // sent and the frame has been activated.
            SetActiveView(view, FALSE);
        }
    }
    if (bMakeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
        int nCmdShow = -1;
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == this) {
            nCmdShow = app->m_nCmdShow;
            // The application's show command is used once; with -1, later activations leave the
            // choice to ActivateFrame.
            app->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (view) view->OnActivateView(TRUE, view, view);
    }
    if (pDoc) OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // Without a command, a hidden frame is shown and a minimized one restored; a frame already on
    // screen stays at -1 and is left alone, not even raised.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        if (IsWindowVisible()) BringWindowToTop();
    }
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* doc = GetActiveDocument();
    CString text = m_strTitle;
    if (bAddToTitle && doc) {
        // With the title "Editor" and a document "Notes", FWS_PREFIXTITLE gives "Notes - Editor",
        // otherwise "Editor - Notes". PreCreateWindow adds that style whenever FWS_ADDTOTITLE is
        // set.
        const CString& dt = doc->GetTitle();
        text = (GetStyle() & FWS_PREFIXTITLE) ? dt + " - " + m_strTitle : m_strTitle + " - " + dt;
    }
    SetWindowText(text);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText) {
    AfxFrameSetMessageText(this, lpszText);
}

void CFrameWnd::SetMessageText(UINT nID) {
    SetMessageText(AfxLoadString(nID));
}

void CFrameWnd::OnIdleUpdateFrame() {
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    AfxFrameIdleUpdate(this);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    return 0;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CView* v = GetActiveView(); v && v->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // Accelerators come before the base class, so a matching key is used up here and not passed on
    // as ordinary input.
    if (AfxFrameTranslateAccelerator(this, pMsg)) return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

void CFrameWnd::OnClose() {
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this)) return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // Without an active document the main window asks about all modified documents instead; a
        // refusal keeps the frame open.
        if (!doc && !app->SaveAllModified()) return;
        ShowWindow(SW_HIDE);
        app->CloseAllDocuments(FALSE);
        if (!app->m_pMainWnd) return; // the documents took the frame with them
    }
    if (doc && doc->GetDocTemplate()) doc->PreCloseFrame(this);
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    CWnd::OnDestroy();
    // The handles loaded by AfxFrameLoadMenuAndAccelerators are cleared after release, so
    // AfxFrameTranslateAccelerator finds no table and a second pass frees nothing.
    if (m_hMenuDefault) {
        ::DestroyMenu(m_hMenuDefault);
        m_hMenuDefault = nullptr;
    }
    if (m_hAccelTable) {
        DestroyAcceleratorTable(m_hAccelTable);
        m_hAccelTable = nullptr;
    }
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
    if (!bSysMenu) AfxUpdateMenuCommands(pPopupMenu, this, m_bAutoMenuEnable);
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
    CControlBar* bar = GetControlBar(nID);
    // The command id doubles as the bar's control id. FALSE for a bar that is not there lets the
    // command go on to other handlers.
    if (!bar) return FALSE;
    ShowControlBar(bar, !bar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    if (!bar) {
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(bar->IsVisible() ? 1 : 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
    // The lock states of the keyboard are not known here: the panes stay blank.
    pCmdUI->Enable(FALSE);
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    if (m_pViewActive)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::PostNcDestroy() {
    // Frames must therefore be allocated with new, and nothing may use the object after this call.
    delete this;
}
