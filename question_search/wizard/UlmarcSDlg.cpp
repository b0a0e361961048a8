/*
 * Connects the general wizard host to the product's pages, storages, paths and print generator.
 * Pages and bars are singletons fetched by index, and their storages are collected in page order
 * for the query processor and for saving or restoring a re-search. Output starts from a step past
 * the last page; the base then calls back here for the format, the print file and the editor's
 * location. The dialog is itself a singleton, created on first request and deleted by
 * ReleaseInstance().
 */
#include "question_search/wizard/UlmarcSDlg.h"

#include "platform/afxwin/CmdTarget.h"
#include "question_search/SearchInfo.h"
#include "question_search/data/MDlgSplash.h"
#include "question_search/data/PathManager.h"
#include "question_search/data/query/SQLStatementProcessor.h"
#include "question_search/generation/PrintDataGenerator.h"
#include "question_search/generation/QmpFormatManager.h"
#include "question_search/wizard/AboutDlg.h"
#include "question_search/wizard/DlgSelectBook.h"
#include "question_search/wizard/DlgSelectIndex.h"
#include "question_search/wizard/DlgSelectOutput.h"
#include "question_search/wizard/DlgSelectQuestion.h"
#include "question_search/wizard/WizardDlgBase.h"

#include <cstdlib>
#include <cstring>

CUlmarcSDlg* CUlmarcSDlg::s_pInstance = nullptr;

namespace {

// A run without a person: $QM_ULMARC_DIALOG says how the dialog ends once it stands ("cancel"
// closes it as its close box does, "sheet" hands its print file over; otherwise, when set, it
// closes). The launcher's and the library's tests run the search this way.
constexpr UINT kUnattendedRun = WM_APP + 0x34;

} // namespace

CUlmarcSDlg::CUlmarcSDlg(CWnd* pParent) : CMainDlgBase(IDD, pParent) {}

CUlmarcSDlg::~CUlmarcSDlg() {
    // The window goes while this class is still whole; in the base destructor, virtual calls would
    // no longer reach the overrides here.
    if (GetSafeHwnd()) DestroyWindow();
}

// The parent counts only for the call that creates the dialog; later calls return the existing one
// and ignore it.
CUlmarcSDlg* CUlmarcSDlg::GetInstance(CWnd* pParent) {
    if (!s_pInstance) s_pInstance = new CUlmarcSDlg(pParent);
    return s_pInstance;
}

void CUlmarcSDlg::ReleaseInstance() {
    delete s_pInstance;
    // Clearing the pointer lets a later GetInstance() build a fresh dialog for the next run.
    s_pInstance = nullptr;
    CPrintDataGenerator::ReleaseInstance();
}

BOOL CUlmarcSDlg::CreateModeless() {
    return Create(IDD, m_pParent);
}

BOOL CUlmarcSDlg::OnInitDialog() {
    CWaitCursor wait;
    CMDlgSplash splash;
    splash.Show(this);
    // Paints the splash immediately, since the base initialisation that follows keeps this thread
    // busy before normal painting resumes.
    splash.UpdateWindow();
    CMainDlgBase::OnInitDialog();
    splash.DestroyWindow();
    // Posted, not sent, so the message is handled after initialisation has returned and not in the
    // middle of it.
    if (std::getenv("QM_ULMARC_DIALOG")) PostMessage(kUnattendedRun);
    return TRUE;
}

LRESULT CUlmarcSDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kUnattendedRun) {
        const char* psz = std::getenv("QM_ULMARC_DIALOG");
        if (psz && std::strcmp(psz, "sheet") == 0) {
            // Step 6 is one past the last page, which makes the base perform the output. That may
            // already have ended the dialog, so the close is sent only if it has not.
            GoToStep(kLastStep + 1);
            if (!IsModalEnded()) SendMessage(WM_CLOSE);
        } else {
            SendMessage(WM_CLOSE);
        }
        return 0;
    }
    return CMainDlgBase::WindowProc(message, wParam, lParam);
}

void CUlmarcSDlg::GoToStep(int nStep) {
    CMainDlgBase::GoToStep(nStep);
    // The base switches the page first, then the layout is prepared for the output page. With the
    // default mapping this happens at step 5, not at step 6, where the output is performed.
    if (nStep == PageToStep(kOutputStep)) QmpFormatManager::GetInstance()->PrepareLayout();
}

CSelectDlgBase* CUlmarcSDlg::GetPage(int nIndex) {
    switch (nIndex) {
    case 0:
        return CDlgSelectBook::GetInstance(this);
    case 1:
        return CDlgSelectIndex1::GetInstance(this);
    case 2:
        return CDlgSelectIndex2::GetInstance(this);
    case 3:
        return CDlgSelectIndex3::GetInstance(this);
    case 4:
        return CDlgSelectQuestion::GetInstance(this);
    case 5:
        return CDlgSelectOutput::GetInstance(this);
    default:
        return nullptr;
    }
}

CWizardDlgBase* CUlmarcSDlg::GetBar(int nIndex) {
    switch (nIndex) {
    case 0:
        return CDlgWizardNavi::GetInstance(this);
    case 1:
        return CDlgWizardBottom::GetInstance(this);
    default:
        return nullptr;
    }
}

// The pointers are borrowed from the pages, which own the storages. A page creates its storage in
// OnInitDialog(), so an entry is null until that page's window has been initialised.
CResearchStorages CUlmarcSDlg::GetStorages() {
    CResearchStorages storages;
    for (int i = 0; i < kPageCount; ++i) storages.push_back(GetPage(i)->GetStorage());
    return storages;
}

void CUlmarcSDlg::RegisterStorages() {
    // The processor is the run's, so every run registers its own pages.
    CSQLStatementProcessor* pProcessor = CSQLStatementProcessor::GetInstance();
    for (CWizardDataStorageBase* pStorage : GetStorages()) pProcessor->AddStorage(pStorage);
    // Added after the six pages, so it follows them as the seventh; the order of registration has
    // to stay.
    pProcessor->AddStorage(&m_PreviewStorage);
}

void CUlmarcSDlg::RestoreFromResearch() {
    // The storages are filled before the loop because Enter() restores each page's choice from its
    // storage. Pages are entered from 0 to 5, and the first that cannot be filled ends the restore
    // without changing the step. Otherwise the teacher lands on the question page.
    CResearchProcessor().Restore(GetStorages(), SearchInfoWrapper::GetInstance()->GetSearchInfoText());
    for (int i = 0; i < kPageCount; ++i)
        if (GetPage(i)->Enter() == CSelectDlgBase::kEnterFailed) return;
    GoToStep(kQuestionStep);
}

void CUlmarcSDlg::WriteResearchInfo(CFile& file) {
    // A failed save becomes an exception, since the writer callback has no return value to report
    // it with.
    if (!CResearchProcessor().Save(GetStorages(), file)) throw RPIException(RPIException::kWriteFailed);
}

BOOL CUlmarcSDlg::GeneratePrintData(CString& strPath, BOOL bPreview, BOOL bConversion) {
    CPrintDataGenerator* pGenerator = CPrintDataGenerator::GetInstance();
    pGenerator->SetPreviewMode(bPreview);
    pGenerator->SetForConversion(bConversion);
    pGenerator->SetResearchWriter([this](CFile& file) { WriteResearchInfo(file); });
    const BOOL bDone = pGenerator->GeneratePrintData(&strPath);
    // The callback captures this dialog while the generator is a separate singleton, so it is
    // removed once generation returns.
    pGenerator->SetResearchWriter(nullptr);
    // Previews and conversions are left out: the mark concerns just the print file meant for the
    // editor or a re-search caller.
    if (bDone && !bPreview && !bConversion) CPathManager::GetInstance()->SetPrintFileWritten(TRUE);
    return bDone;
}

void CUlmarcSDlg::DeleteTempFiles() {
    CPathManager::GetInstance()->DeleteTempFiles();
}

void CUlmarcSDlg::GetEditorFolder(CString& strFolder) {
    strFolder = CPathManager::GetInstance()->GetEditorFolder();
}

void CUlmarcSDlg::GetEditorExePath(CString& strPath) {
    CString folder;
    GetEditorFolder(folder);
    // A folder of /opt/app gives /opt/app/sabrel.
    strPath.Format("%s/%s", folder.GetString(), "sabrel");
}

void CUlmarcSDlg::GetInstallFolder(CString& strFolder) {
    strFolder = CPathManager::GetInstance()->GetInstPath();
}

void CUlmarcSDlg::OnPrintFileHandedOver(const CString& /*strPath*/) {
    CPathManager::GetInstance()->SetPrintFileHandedOver(TRUE);
}

int CUlmarcSDlg::IsKeepSearchWindow() {
    // The cast relies on GetPage() returning the output page for index 5; both must change
    // together. Without a storage the answer is 0.
    auto* pOutput = static_cast<CDlgSelectOutput*>(GetPage(kOutputStep));
    return pOutput->GetOutputStorage() ? pOutput->GetOutputStorage()->GetKeepSearchWindow() : 0;
}

int CUlmarcSDlg::GetOutputFormat() {
    // A re-search always hands its print file back, whatever format its restored settings name;
    // the storage keeps them for the re-search text.
    if (IsResearchMode()) return kOutputEditor;
    auto* pOutput = static_cast<CDlgSelectOutput*>(GetPage(kOutputStep));
    return pOutput->GetOutputStorage() ? pOutput->GetOutputStorage()->GetFormat() : kOutputEditor;
}

CDialog* CUlmarcSDlg::CreateAboutDialog() {
    return new CAboutDlg(this);
}

// Covers the three index pages and the question page, which depend on the book chosen on page 0.
// The output page is not asked, as its settings are no selection of questions.
// ClearLaterSelections() walks the same pages, so a page added to one belongs in the other.
BOOL CUlmarcSDlg::HasLaterSelections() {
    for (int i = 1; i <= 3; ++i)
        if (static_cast<CDlgSelectIndexBase*>(GetPage(i))->HasSelection()) return TRUE;
    return static_cast<CDlgSelectQuestion*>(GetPage(kQuestionStep))->HasSelection();
}

void CUlmarcSDlg::ClearLaterSelections() {
    for (int i = 1; i <= 3; ++i) static_cast<CDlgSelectIndexBase*>(GetPage(i))->ClearSelection();
    static_cast<CDlgSelectQuestion*>(GetPage(kQuestionStep))->ClearSelection();
}
