/*
 * Carries one search from the entry point to its end: UlmarcRunSearch checks the host, then Run
 * fetches the shared services, loads the caller's blocks, sets up the format manager and shows the
 * dialog. The member pointers also record how far the run got, and ReleaseAll goes by them after
 * success and failure alike. Each handler in Run therefore only reports and sets the result to 0,
 * leaving the release to the common end.
 */
#include "question_search/UlmarcSMain.h"

#include "platform/afxwin/CmdTarget.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/WinUser.h"
#include "question_search/ResearchInfo.h"
#include "question_search/wizard/UlmarcSDlg.h"
#include "question_search/data/MDlgSplash.h"
#include "question_search/data/MdbController.h"
#include "question_search/data/PathManager.h"
#include "question_search/data/SearchMessage.h"
#include "question_search/data/query/SQLStatementProcessor.h"
#include "question_search/data/query/WdsToFormatAdapter.h"
#include "question_search/generation/QmpFormatManager.h"
#include "question_search/layout/LayoutDialogs.h"

#include <QApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>

void CUlmarcSMain::ShowSystemError(int nCode) {
    AfxGetUiServices()->MessageBox(nullptr, CString(std::strerror(nCode)), "Error",
                                   MB_OK | MB_ICONINFORMATION);
}

// Each pointer is stored as soon as its service is fetched and before the service is put to work,
// so when InitPaths or Open throws, ReleaseAll still finds what has to go.
void CUlmarcSMain::Initialize() {
    CWaitCursor wait;
    m_pSplash = new CMDlgSplash;
    m_pSplash->Show(nullptr);
    m_pSplash->UpdateWindow();
    m_pPathManager = CPathManager::GetInstance();
    m_pPathManager->InitPaths();
    m_pMdbController = CMdbController::GetInstance();
    m_pMdbController->Open();
    m_pSqlProcessor = CSQLStatementProcessor::GetInstance();
    m_pSearchInfo = SearchInfoWrapper::GetInstance();
    m_pFormatManager = QmpFormatManager::GetInstance();
    QmpFormatManager::SetDialogs(QmpLayoutDialogs::Instance());
    m_pSplash->DestroyWindow();
    delete m_pSplash;
    // Cleared so that ReleaseAll does not delete the splash a second time.
    m_pSplash = nullptr;
}

void CUlmarcSMain::LoadSearchInfo(const void* pInfo, SearchResultBlock* pResult, int nVersion) {
    // Needs Initialize first, which sets m_pSearchInfo.
    m_pSearchInfo->Load(pInfo, pResult, nVersion);
}

int CUlmarcSMain::Run(const void* pInfo, SearchResultBlock* pResult, int nVersion) {
    int nResult = 0;
    try {
        Initialize();
        LoadSearchInfo(pInfo, pResult, nVersion);
        m_pAdapter = new WdsToFormatAdapterUlmarc;
        // The manager owns the adapter from here on.
        m_pFormatManager->Setup(m_pSearchInfo->IsResearch(), m_pAdapter, m_pSearchInfo->GetDocumentPath());
        // With the pointer cleared, the delete in ReleaseAll does nothing to an adapter that the
        // manager now holds.
        m_pAdapter = nullptr;
        m_pDialog = CUlmarcSDlg::GetInstance(nullptr);
        nResult = (int)m_pDialog->DoModal();
    } catch (const RPIException& e) {
        e.ShowMessage();
        nResult = 0;
    } catch (const PathManagerException& e) {
        e.ShowMessage();
        nResult = 0;
    } catch (const SearchMemoryException& e) {
        e.ShowMessage();
        nResult = 0;
    } catch (const SearchFatalStop&) {
        nResult = 0;
    } catch (CException* e) {
        // The class library's own report: its message in a plain box.
        char szMessage[512] = "";
        // The text is copied out first, because Delete ends the exception object before the box is
        // shown.
        e->GetErrorMessage(szMessage, sizeof szMessage);
        e->Delete();
        AfxMessageBox(szMessage, MB_OK);
        nResult = 0;
    } catch (...) {
        // Read before any other call can change it; UlmarcRunSearch set it to 0, so a nonzero
        // value was set during the run.
        const int nCode = errno;
        if (nCode != 0) ShowSystemError(nCode);
        SearchMessageBox(nullptr, CString(u"予期せぬエラーが発生しました。"),
                         MB_OK | MB_ICONSTOP | MB_TOPMOST);
        nResult = 0;
    }
    ReleaseAll();
    return nResult;
}

// Releases only the singletons this run fetched and clears each pointer, so a second call does
// nothing.
void CUlmarcSMain::ReleaseAll() {
    if (m_pSplash) {
        if (m_pSplash->GetSafeHwnd()) m_pSplash->DestroyWindow();
        delete m_pSplash;
        m_pSplash = nullptr;
    }
    if (m_pDialog) CUlmarcSDlg::ReleaseInstance();
    m_pDialog = nullptr;
    if (m_pFormatManager) QmpFormatManager::ReleaseInstance();
    m_pFormatManager = nullptr;
    delete m_pAdapter;
    m_pAdapter = nullptr;
    if (m_pSearchInfo) SearchInfoWrapper::ReleaseInstance();
    m_pSearchInfo = nullptr;
    if (m_pSqlProcessor) CSQLStatementProcessor::ReleaseInstance();
    m_pSqlProcessor = nullptr;
    if (m_pPathManager) CPathManager::ReleaseInstance();
    m_pPathManager = nullptr;
    if (m_pMdbController) CMdbController::ReleaseInstance();
    m_pMdbController = nullptr;
}

int UlmarcRunSearch(const void* pInfo, SearchResultBlock* pResult, int nVersion) {
    // The cast also gives null for a plain QCoreApplication, which cannot show windows.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "ulmarc: the host has no QApplication; the search does not run\n");
        return 0;
    }
    errno = 0;
    CUlmarcSMain run;
    return run.Run(pInfo, pResult, nVersion);
}
