/*
 * Runs the formula editor's main window, from building its bars to closing. Commands reach the
 * document through the active view, and the formula goes to the container through the document's
 * embedded item and its session. A copy saved to disk goes through the same item's Serialize, so
 * it holds the same native data.
 */
#include "formula_editor/frame/MainFrm.h"

#include "formula_editor/document/NessikDoc.h"
#include "formula_editor/frame/PaletteBarSetup.h"
#include "formula_editor/view/NessikView.h"
#include "gui/ToolBarBitmaps.h"
#include "platform/afx/File.h"
#include "platform/afxwin/DocumentFrames.h"
#include "platform/afxwin/FileDialog.h"
#include "platform/ole/OleServerSession.h"

#include <cstdio>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {

const UINT kStandardBar = 128;
const int kBarHeight = 30;
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                            ID_INDICATOR_SCRL};
const DWORD kToolBarStyle =
    WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;

// The native data, written beside the target and renamed over it: a good file is never left
// half written.
BOOL WriteNativeCopy(CNessikDoc* pDoc, const CString& path) {
    // Lies in the folder of the target, so the rename stays within one file system: a.qmi is
    // written as a.qmi.tmp.
    const CString temp = path + ".tmp";
    try {
        CFile file;
        if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite)) return FALSE;
        CArchive ar(&file, CArchive::store);
        pDoc->GetEmbeddedItem()->Serialize(ar);
        // Closing the archive flushes its buffer into the file, so it comes before the file is
        // closed and inside the try, where a write error still counts as a failure.
        ar.Close();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        std::remove(temp.GetString());
        return FALSE;
    }
    if (std::rename(temp.GetString(), path.GetString()) != 0) {
        // The target has not been touched at this point, so only the temporary copy has to go.
        std::remove(temp.GetString());
        return FALSE;
    }
    return TRUE;
}

} // namespace

// The EX and RANGE entries pass the command's number on, which lets one handler serve several bars
// or pickers. An EX handler that returns FALSE lets the command travel on to other targets.
BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_MESSAGE(WM_INSERT_STRING, OnInsertString)
ON_COMMAND_EX(ID_VIEW_PALETTE, OnToggleBar)
ON_COMMAND_EX(ID_VIEW_FORMATBAR, OnToggleBar)
ON_COMMAND_EX(ID_VIEW_MATHBAR, OnToggleBar)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnToggleBar)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnToggleBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_PALETTE, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_FORMATBAR, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_MATHBAR, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateToggleBar)
ON_COMMAND_RANGE(32789, 32790, OnPicker)
ON_COMMAND_RANGE(32835, 32848, OnPicker)
ON_COMMAND_RANGE(32855, 32855, OnPicker)
ON_COMMAND_RANGE(32862, 32862, OnPicker)
ON_COMMAND_RANGE(32998, 32999, OnPicker)
ON_COMMAND(ID_CHARACTER_MAP, OnCharacterMap)
ON_COMMAND(ID_FILE_UPDATE, OnFileUpdate)
ON_COMMAND(ID_FILE_SAVE_COPY_AS, OnFileSaveCopyAs)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_UPDATE_COMMAND_UI(IDW_FONT_NAME_BOX, OnUpdateEnabled)
ON_UPDATE_COMMAND_UI(IDW_FONT_SIZE_BOX, OnUpdateEnabled)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() {}
CMainFrame::~CMainFrame() {}

CMainFrame* CMainFrame::OpenFor(CNessikDoc* pDoc) {
    return OpenFrameFor<CMainFrame>(pDoc, RUNTIME_CLASS(CNessikView), IDR_NESSIK_FRAME, nullptr,
                                    [](CMainFrame*) {});
}

CMainFrame* CMainFrame::FrameOf(CNessikDoc* pDoc) {
    return FrameOfDocument<CMainFrame>(pDoc);
}

void CMainFrame::ShowFor(CNessikDoc* pDoc, BOOL bShow) {
    ShowFrameFor<CMainFrame>(pDoc, bShow);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Returning -1 from here makes Windows give up creating the frame, so each failed bar ends the
    // whole window.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, kToolBarStyle, CRect(0, 0, 0, 0), IDW_STANDARD_BAR) ||
        !LoadToolBarWithPictures(m_wndToolBar, kStandardBar))
        return -1;
    m_wndToolBar.SetWindowText(CString(u"標準"));
    m_wndToolBar.SetHeight(kBarHeight);
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, (int)(sizeof kIndicators / sizeof kIndicators[0])))
        return -1;
    if (!m_wndFormatBar.Create(this) || !m_wndMathBar.Create(this)) return -1;
    if (!CreatePaletteBar(m_wndPaletteBar, this, kPaletteCharacterMode, nullptr)) return -1;

    // Hidden before it is given a floating frame, so that it does not flash up while the window is
    // built.
    m_wndPaletteBar.ShowWindow(SW_HIDE);
    for (CControlBar* pBar :
         {static_cast<CControlBar*>(&m_wndToolBar), static_cast<CControlBar*>(&m_wndFormatBar),
          static_cast<CControlBar*>(&m_wndMathBar)})
        pBar->EnableDocking(CBRS_ALIGN_ANY);
    // No side is allowed, so the palette can only float.
    m_wndPaletteBar.EnableDocking(0);
    // The frame has to allow docking before any bar is docked, because this call creates the dock
    // areas that DockControlBar looks for.
    EnableDocking(CBRS_ALIGN_ANY);
    for (CControlBar* pBar :
         {static_cast<CControlBar*>(&m_wndToolBar), static_cast<CControlBar*>(&m_wndFormatBar),
          static_cast<CControlBar*>(&m_wndMathBar)})
        DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
    // Floating gives the palette its small frame, and the next call hides the bar again. It is
    // then ready for the View command to show.
    FloatControlBar(&m_wndPaletteBar, CPoint(0, 0), CBRS_ALIGN_TOP);
    ShowControlBar(&m_wndPaletteBar, FALSE, FALSE);
    return 0;
}

// Goes through the active view, so it gives null when there is no view or its document is of
// another type. Callers have to check.
CNessikDoc* CMainFrame::Document() const {
    CView* view = GetActiveView();
    return view ? dynamic_cast<CNessikDoc*>(view->GetDocument()) : nullptr;
}

CNessikView* CMainFrame::GetFormulaView() const {
    return dynamic_cast<CNessikView*>(GetActiveView());
}

// The object is open in its own window, never in place: closing always hands the container the
// formula as it is (even unchanged), then says the window closed.
void CMainFrame::OnClose() {
    CNessikDoc* doc = Document();
    if (doc) {
        // Setting the flag makes the test below succeed and the formula go out on each close.
        doc->SetModifiedFlag(TRUE);
        if (doc->IsModified()) {
            COleServerItem* item = doc->GetEmbeddedItem();
            if (item && item->GetSession()) item->NotifySaved();
        }
        // Cleared again so that the base class does not ask whether to save when it closes the
        // frame.
        doc->SetModifiedFlag(FALSE);
        COleServerItem* item = doc->GetEmbeddedItem();
        if (item && item->GetSession()) item->GetSession()->NotifyClosed();
    }
    // Comes last because it destroys the window, and the document may go with it.
    CFrameWnd::OnClose();
}

LRESULT CMainFrame::OnInsertString(WPARAM wParam, LPARAM lParam) {
    return ForwardToActiveView(this, WM_INSERT_STRING, wParam, lParam);
}

// A floating bar shows with its own small frame; a docked one with the frame.
BOOL CMainFrame::IsBarShown(CControlBar* pBar) {
    // Accepts null, so OnUpdateToggleBar can pass on a bar that was not found.
    if (!pBar || !pBar->GetSafeHwnd()) return FALSE;
    return pBar->IsFloating() ? pBar->IsWindowVisible() : pBar->IsVisible();
}

// The single place that ties a View command to its bar. A new bar needs a case here as well as its
// two message map entries.
CControlBar* CMainFrame::BarOfToggle(UINT nID) {
    switch (nID) {
    case ID_VIEW_PALETTE:
        return &m_wndPaletteBar;
    case ID_VIEW_FORMATBAR:
        return &m_wndFormatBar;
    case ID_VIEW_MATHBAR:
        return &m_wndMathBar;
    case ID_VIEW_TOOLBAR:
        return &m_wndToolBar;
    case ID_VIEW_STATUS_BAR:
        return &m_wndStatusBar;
    default:
        return nullptr;
    }
}

BOOL CMainFrame::OnToggleBar(UINT nID) {
    CControlBar* pBar = BarOfToggle(nID);
    if (!pBar || !pBar->GetSafeHwnd()) return FALSE;
    // Works from what is on screen, not from a stored state, so a palette closed by its own frame
    // is shown by the next command.
    ShowControlBar(pBar, !IsBarShown(pBar), FALSE);
    return TRUE;
}

void CMainFrame::OnUpdateToggleBar(CCmdUI* pCmdUI) {
    CControlBar* pBar = BarOfToggle(pCmdUI->m_nID);
    // An unknown command is both disabled and unchecked.
    pCmdUI->Enable(pBar != nullptr);
    pCmdUI->SetCheck(IsBarShown(pBar));
}

void CMainFrame::OnPicker(UINT nID) {
    TrackFramePicker(this, nID, m_wndFormatBar, m_wndMathBar);
}

void CMainFrame::OnCharacterMap() {
    StartCharacterMap();
}

void CMainFrame::OnUpdateEnabled(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
}

void CMainFrame::OnFileUpdate() {
    CNessikDoc* doc = Document();
    COleServerItem* item = doc ? doc->GetEmbeddedItem() : nullptr;
    // Sends the current formula while the window stays open. Without a session there is no
    // container to tell, and nothing happens.
    if (item && item->GetSession()) item->NotifySaved();
}

void CMainFrame::OnFileSaveCopyAs() {
    CNessikDoc* doc = Document();
    if (!doc) return;
    CFileDialog dlg(FALSE, "qmi", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    CString(u"数式ファイル(*.qmi)|*.qmi||"), this);
    if (dlg.DoModal() != IDOK) return;
    // The dialog has already asked about overwriting. A failed write leaves an existing file as it
    // was, so a message is enough.
    if (!WriteNativeCopy(doc, dlg.GetPathName()))
        AfxMessageBox(CString(u"ファイルを保存できませんでした。"), MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnAppExit() {
    // Posted, not sent, so this handler returns before the window closes. Leaving by the menu then
    // takes the same path through OnClose as the close button.
    PostMessage(WM_CLOSE);
}
