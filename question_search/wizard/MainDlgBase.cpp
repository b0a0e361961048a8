/*
 * Runs the wizard window: it creates the pages and bars, moves between steps and starts the output
 * after the last one. GoToStep is the centre: it lets the old page store its choices, fills and
 * shows the new one, then tells the bars. Pages report completeness through SetPageComplete, and
 * from those flags the furthest reachable step is worked out. Output generates the print data
 * first, then hands it to the re-search caller, the editor or a converter. Derived classes supply
 * the pages, bars, sizes and texts.
 */
#include "question_search/wizard/MainDlgBase.h"

#include "platform/afxwin/CmdTarget.h"
#include "platform/afxwin/Menu.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/ShellApi.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/WinApp.h"
#include "platform/win/Process.h"
#include "question_search/SearchInfo.h"
#include "question_search/conversion/QmpConvertManager.h"
#include "question_search/data/SearchMessage.h"
#include "question_search/wizard/FatalStop.h"
#include "question_search/wizard/SelectDlgBase.h"
#include "question_search/wizard/WizardDlgBase.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <sys/stat.h>

IMPLEMENT_DYNAMIC(CMainDlgBase, CDialog)

BEGIN_MESSAGE_MAP(CMainDlgBase, CDialog)
ON_WM_CLOSE()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

// The low four bits of a system command are the system's own.
constexpr UINT kSysCommandMask = 0xFFF0;
// The window's big icon, drawn in the middle of a minimised window.
constexpr int kIconSize = 32;
constexpr UINT kCancelMode = 0x001F;

// Only a regular file counts; a folder of that name is reported as missing.
bool FileExists(const CString& strPath) {
    struct stat st {};
    return ::stat(strPath, &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

CMainDlgBase::CMainDlgBase(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_pParent(pParent) {}

CMainDlgBase::~CMainDlgBase() {
    if (GetSafeHwnd()) DestroyWindow();
    // The preview dialog belongs to this object. Pages and bars are not deleted here.
    delete m_pPreviewDialog;
    if (m_hIcon) ::DestroyIcon(m_hIcon);
}

BOOL CMainDlgBase::IsResearchMode() const {
    return SearchInfoWrapper::GetInstance()->IsResearch();
}

int CMainDlgBase::GetPageCompleteFlag(int nPage) const {
    // An index out of range reads as not complete, which also ends the count in
    // UpdateReachableStep.
    return nPage >= 0 && nPage < (int)m_PageComplete.size() ? m_PageComplete[nPage] : 0;
}

BOOL CMainDlgBase::OnInitDialog() {
    CDialog::OnInitDialog();
    // The about item: Qt offers no place in the window manager's menu, so the background's
    // context menu carries it (TrackAboutMenu).
    m_hIcon = ::LoadIcon(nullptr, MAKEINTRESOURCE(GetIconId()));
    const QImage icon = AfxLoadIconImage(GetIconId());
    if (QWidget* w = GetWidget(); w && !icon.isNull()) w->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    CString title = AfxLoadString(GetTitleTextId()) + " - " + AfxLoadString(GetSubtitleTextId());
    if (IsResearchMode()) title += CString(u" - [再検索]");
    SetWindowText(title);
    // The smallest tracking size is the window's, frame included; Qt's minimum is the inside's.
    MINMAXINFO mmi{};
    // The handler is called directly so that the limit is defined in one place. With a smallest
    // size of 800 x 600 and a frame of 10 x 38, Qt's minimum becomes 790 x 562.
    OnGetMinMaxInfo(&mmi);
    if (QWidget* w = GetWidget()) {
        const QSize frame = w->frameGeometry().size() - w->geometry().size();
        w->setMinimumSize(mmi.ptMinTrackSize.x - frame.width(), mmi.ptMinTrackSize.y - frame.height());
    }
    ResizeToDefault();
    // The pages must exist before a step is entered or a re-search restored. CreateChildren also
    // sets the first step, which GoToStep receives below.
    CreateChildren();
    if (IsResearchMode())
        RestoreFromResearch();
    else
        GoToStep(GetCurrentStep());
    return TRUE;
}

void CMainDlgBase::ResizeToDefault() {
    const CSize size = GetDefaultSize();
    SetWindowPos(&wndTop, 0, 0, size.cx, size.cy, SWP_NOMOVE);
    // A window never shown has no frame to measure yet: then its inside takes the size.
    CRect window;
    GetWindowRect(&window);
    if (window.Size() != size)
        if (QWidget* w = GetWidget()) w->resize(size.cx, size.cy);
}

void CMainDlgBase::CreateChildren() {
    m_nCurrentStep = GetFirstStep();
    m_nCurrentPage = GetFirstPageIndex();
    CreatePages();
    CreateBars();
    m_pPreviewDialog = CreatePreviewDialog();
    RegisterStorages();
}

void CMainDlgBase::CreatePages() {
    const int n = GetPageCount();
    try {
        // The flags get their full size before any page exists, so each page's index is valid as
        // soon as it is created.
        m_PageComplete.assign(n, 0);
    } catch (const std::bad_alloc&) {
        FatalOutOfMemory();
    }
    try {
        for (int i = 0; i < n; ++i) {
            CSelectDlgBase* pPage = GetPage(i);
            if (!pPage || !pPage->CreatePage()) throw SearchFatalStop();
            // Pages start hidden; only the current one is shown.
            pPage->ShowWindow(SW_HIDE);
            pPage->SetPageIndex(i);
            m_PageComplete[i] = pPage->IsStepComplete();
            m_Pages.push_back(pPage);
        }
    } catch (...) {
        // The windows of the pages created so far are destroyed, then the same exception goes on
        // to the caller.
        DestroyChildren();
        throw;
    }
}

void CMainDlgBase::CreateBars() {
    for (int i = 0;; ++i) {
        CWizardDlgBase* pBar = GetBar(i);
        // The first null bar ends the list, so GetBar must number the bars without gaps.
        if (!pBar) break;
        m_Bars.push_back(pBar);
        if (!pBar->CreatePage()) throw SearchFatalStop();
        pBar->ShowWindow(SW_SHOW);
    }
}

void CMainDlgBase::DestroyChildren() {
    for (CSelectDlgBase* pPage : m_Pages)
        if (pPage->GetSafeHwnd()) pPage->DestroyWindow();
    m_Pages.clear();
}

// Negative steps are ignored, and a step past the last one means output: if the last step is 4,
// GoToStep(5) produces the result. That branch returns before LeaveCurrentPage, so the last page
// must already have stored its choices, as the output page does at each click.
void CMainDlgBase::GoToStep(int nStep) {
    CWaitCursor wait;
    if (nStep < 0) return;
    if (nStep > GetLastStep()) {
        if (GetOutputFormat() == kOutputEditor)
            OutputToEditor();
        else
            OutputConverted(GetOutputFormat());
        return;
    }
    const int nPage = StepToPage(nStep);
    // The order matters: Leave commits what the next page may read in Enter, and Enter fills the
    // page before it is shown. The bars are told only after ShowPage has set the new step.
    LeaveCurrentPage();
    EnterPage(nPage);
    ShowPage(nPage);
    NotifyStepChanged();
    UpdateReachableStep();
    NotifyReachChanged();
    FocusCurrentPage();
}

void CMainDlgBase::SetPageComplete(int nPage, int nComplete) {
    // Reports for pages outside the flag array are dropped, which includes any that come before
    // CreatePages has sized it.
    if (nPage < 0 || nPage >= (int)m_PageComplete.size()) return;
    m_PageComplete[nPage] = nComplete;
    UpdateReachableStep();
    NotifyReachChanged();
}

void CMainDlgBase::LeaveCurrentPage() {
    if (CSelectDlgBase* pPage = GetCurrentPage(); pPage && pPage->GetSafeHwnd()) pPage->Leave();
}

int CMainDlgBase::EnterPage(int nPage) {
    CSelectDlgBase* pPage = GetPage(nPage);
    return pPage ? pPage->Enter() : CSelectDlgBase::kEnterFailed;
}

void CMainDlgBase::ShowPage(int nPage) {
    // The old page is hidden before m_nCurrentPage changes, because GetCurrentPage would otherwise
    // return the new one.
    if (CSelectDlgBase* pOld = GetCurrentPage(); pOld && pOld->GetSafeHwnd()) pOld->ShowWindow(SW_HIDE);
    m_nCurrentPage = nPage;
    CSelectDlgBase* pPage = GetCurrentPage();
    if (pPage) pPage->ShowWindow(SW_SHOW);
    m_nCurrentStep = PageToStep(nPage);
    // A resize places only the page then showing, so a page that was hidden at the time is placed
    // here.
    if (pPage) pPage->Reposition();
}

void CMainDlgBase::NotifyStepChanged() {
    for (CWizardDlgBase* pBar : m_Bars) pBar->OnPageChanged();
}

void CMainDlgBase::NotifyReachChanged() {
    for (CWizardDlgBase* pBar : m_Bars) pBar->OnStepsChanged();
}

void CMainDlgBase::UpdateReachableStep() {
    // Counts the complete steps from the start up to the first gap. Flags 1, 1, 0, 1 give 2: step
    // 2 can be entered, but step 3 cannot, although it is complete. When all are complete, the
    // result is one past the last step, which is the output.
    int n = 0;
    while (n <= GetLastStep() && GetPageCompleteFlag(StepToPage(n))) ++n;
    SetReachableStep(n);
}

void CMainDlgBase::FocusCurrentPage() {
    if (CSelectDlgBase* pPage = GetCurrentPage(); pPage && pPage->GetSafeHwnd()) pPage->SetFocus();
}

BOOL CMainDlgBase::OutputToEditor() {
    CWaitCursor wait;
    CString strPath;
    if (!GeneratePrintData(strPath, FALSE, FALSE)) {
        DeleteTempFiles();
        return FALSE;
    }
    // A re-search starts no editor. The caller gets the path through SearchInfoWrapper, and IDOK
    // tells it that there is a result.
    if (IsResearchMode()) {
        SearchInfoWrapper::GetInstance()->SetResultPath(strPath);
        OnPrintFileHandedOver(strPath);
        EndDialog(IDOK);
        DeleteTempFiles();
        return TRUE;
    }
    CString strExe, strSwitch;
    GetEditorExePath(strExe);
    GetEditorSwitch(strSwitch);
    // No shell between us and the editor: the path goes as one argument, whatever it holds.
    std::string error;
    if (!StartDetachedProcess(strExe.GetString(),
                              {strExe.GetString(), strSwitch.GetString(), strPath.GetString()}, &error)) {
        ShowError(CString(u"問題作成エディタの起動に失敗しました。"));
        return FALSE;
    }
    OnPrintFileHandedOver(strPath);
    DeleteTempFiles();
    CloseUnlessKept();
    return TRUE;
}

BOOL CMainDlgBase::OutputConverted(int nFormat) {
    int nIndex = nFormat;
    // The wizard's format numbers and the converter's indexes are separate sets, so they are
    // mapped by name; an unlisted format is passed on unchanged.
    switch (nFormat) {
    case kOutputHtml:
        nIndex = QmpConvertManager::kHtml;
        break;
    case kOutputWord:
        nIndex = QmpConvertManager::kWord;
        break;
    case kOutputTaro:
        nIndex = QmpConvertManager::kTaro;
        break;
    default:
        break;
    }
    CString strPath;
    if (!GeneratePrintData(strPath, FALSE, TRUE)) {
        DeleteTempFiles();
        return FALSE;
    }
    QmpConvertAssistForProduct* pAssist = CreateConvertAssist();
    BOOL bConverted = FALSE;
    {
        // The inner block ends the manager's life before pAssist, which it was given, is deleted.
        QmpConvertManager manager(pAssist, this);
        bConverted = manager.ConvertOne(strPath, nIndex);
    }
    DeleteTempFiles();
    delete pAssist;
    // After a failed conversion the wizard stays open, so the user can try again or choose another
    // format.
    if (bConverted) {
        ShowConvertDone();
        CloseUnlessKept();
    }
    return bConverted;
}

void CMainDlgBase::ShowConvertDone() {
    SearchMessageBox(this, CString(u"データファイルの変換が完了しました。"), MB_OK | MB_ICONINFORMATION);
}

void CMainDlgBase::CloseUnlessKept() {
    if (!IsKeepSearchWindow()) EndDialog(IDOK);
}

void CMainDlgBase::ShowPreview() {
    CString strPath;
    GeneratePrintData(strPath, TRUE, FALSE);
    DeleteTempFiles();
}

void CMainDlgBase::FatalOutOfMemory() {
    SearchFatalOutOfMemory(this);
}

void CMainDlgBase::ShowError(const CString& strText) {
    SearchMessageBox(this, strText, MB_OK | MB_ICONEXCLAMATION);
}

void CMainDlgBase::LayoutChildren(UINT /*nType*/, int /*cx*/, int /*cy*/) {
    // WM_SIZE can arrive from ResizeToDefault, before the pages are created. Later, all pages are
    // marked as needing placement but only the visible one is moved now; ShowPage places the
    // others.
    if (!m_Pages.empty()) {
        for (CSelectDlgBase* pPage : m_Pages) pPage->InvalidatePlacement();
        if (CSelectDlgBase* pPage = GetCurrentPage()) pPage->Reposition();
    }
    for (CWizardDlgBase* pBar : m_Bars) {
        pBar->InvalidatePlacement();
        pBar->Reposition();
    }
}

CString CMainDlgBase::GetHelpFilePath() {
    CString folder;
    GetInstallFolder(folder);
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/') folder += "/";
    return folder + "Ulmarc.html";
}

void CMainDlgBase::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    CWaitCursor wait;
    // Open menus, drags and mouse captures are ended before help comes up: in this dialog, in its
    // top-level window if that is another one, and in the window holding the capture.
    SendMessage(kCancelMode);
    SendMessageToDescendants(kCancelMode);
    if (CWnd* pTop = GetTopLevelParent(); pTop && pTop != this) {
        pTop->SendMessage(kCancelMode);
        pTop->SendMessageToDescendants(kCancelMode);
    }
    if (CWnd* pCapture = GetCapture()) pCapture->SendMessage(kCancelMode);
    const CString strFile = GetHelpFilePath();
    if (!FileExists(strFile)) {
        CString text;
        text.Format(CString(u"ヘルプファイルが見つかりません。\n\n   File Path [ %s ]"), strFile.GetString());
        AfxGetUiServices()->MessageBox(this, text, AfxLoadString(102), MB_OK);
        return;
    }
    // The desktop's opener shows the page; a topic is the page's fragment.
    CString url = CString("file://") + strFile;
    // Context 5 opens Ulmarc.html#5, while HELP_FINDER opens the page without a fragment. Other
    // commands open nothing.
    if (nCmd == HELP_CONTEXT) {
        CString fragment;
        fragment.Format("#%lu", (unsigned long)dwData);
        url += fragment;
    } else if (nCmd != HELP_FINDER) {
        return;
    }
    ShellExecute(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

void CMainDlgBase::OnHelpRequest(int nControlId) {
    // Id 0 stands for no focused control (see PreTranslateMessage). The help button has no topic
    // of its own and is left out too.
    if (nControlId > 0 && nControlId != kHelpButtonId) WinHelp(kHelpContextBase + nControlId, HELP_CONTEXT);
}

BOOL CMainDlgBase::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1) {
        // The help request names the control under the focus.
        CWnd* pFocus = CWnd::FromHandle(pMsg->hwnd);
        OnHelpRequest(pFocus ? pFocus->GetDlgCtrlID() : 0);
        // TRUE marks the key as handled, so the dialog does not process F1 a second time.
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CMainDlgBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND) {
        OnSysCommand((UINT)wParam, lParam);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CMainDlgBase::OnSysCommand(UINT nID, LPARAM lParam) {
    // The mask clears the low four bits, so 0x0013 is compared as 0x0010. The about command's id
    // must therefore have those bits at zero, or it would never match.
    if ((nID & kSysCommandMask) == GetAboutCommandId()) {
        if (CDialog* pAbout = CreateAboutDialog()) {
            pAbout->DoModal();
            delete pAbout;
        }
        return;
    }
    // Everything else, such as closing or minimising, goes on to the default handling with the
    // message's own parameters.
    Default();
    (void)lParam;
}

void CMainDlgBase::TrackAboutMenu(CPoint ptScreen) {
    const CString text = AfxLoadString(GetAboutMenuTextId());
    if (text.IsEmpty()) return;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, GetAboutCommandId(), text);
    const UINT nChosen = (UINT)menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                                   ptScreen.x, ptScreen.y, this);
    // TPM_RETURNCMD makes the menu return the chosen id instead of sending a command, with 0 when
    // it is dismissed. The id is sent as a system command so that OnSysCommand stays the one place
    // that opens the about dialog.
    if (nChosen != 0) SendMessage(WM_SYSCOMMAND, nChosen, 0);
}

void CMainDlgBase::OnContextMenu(CWnd* /*pWnd*/, CPoint pos) {
    TrackAboutMenu(pos);
}

void CMainDlgBase::OnPaint() {
    // The icon is drawn by hand only while the window is minimised; otherwise the dialog paints as
    // usual.
    if (!IsIconic() || !m_hIcon) {
        Default();
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    ::DrawIcon(dc.GetSafeHdc(), (client.Width() - kIconSize + 1) / 2, (client.Height() - kIconSize + 1) / 2,
               m_hIcon);
}

void CMainDlgBase::OnClose() {
    // Closing a re-search reports IDCANCEL, since only OutputToEditor leaves a result for the
    // caller. An ordinary search has nobody waiting for one.
    EndDialog(IsResearchMode() ? IDCANCEL : IDOK);
}

void CMainDlgBase::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // A minimised window has no useful client size, so the children keep their places until it is
    // restored.
    if (nType != SIZE_MINIMIZED) LayoutChildren(nType, cx, cy);
}

void CMainDlgBase::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    const CSize size = GetDefaultSize();
    lpMMI->ptMinTrackSize.x = size.cx;
    lpMMI->ptMinTrackSize.y = size.cy;
}
