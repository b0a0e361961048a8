// One search run: the services it needs, the search information the caller handed in, the main
// dialog, and the release of all of it, whatever happened. Every error of the search's own kinds
// ends here as its message and a result of 0; nothing ends the host process.
#pragma once
#include "question_search/SearchInfo.h"

class CMDlgSplash;
class CPathManager;
class CMdbController;
class CSQLStatementProcessor;
class CUlmarcSDlg;
class WdsToFormatAdapterUlmarc;
class QmpFormatManager;

// Versions of the search information, as the entry points hand them to the run.
enum { kSearchInfoPlain = 0, kSearchInfoV1 = 1, kSearchInfoV2 = 2, kSearchInfoV3 = 3 };

class CUlmarcSMain {
public:
    CUlmarcSMain() = default;
    CUlmarcSMain(const CUlmarcSMain&) = delete;
    CUlmarcSMain& operator=(const CUlmarcSMain&) = delete;
    // The members were released by ReleaseAll.
    virtual ~CUlmarcSMain() = default;
    // A message box with the C library's text for the error number.
    virtual void ShowSystemError(int nCode);

    // The dialog's result: 1 OK, 2 cancel; 0 when the run ended through an error.
    int Run(const void* pInfo, SearchResultBlock* pResult, int nVersion);
    void Initialize();
    void LoadSearchInfo(const void* pInfo, SearchResultBlock* pResult, int nVersion);
    void ReleaseAll();

private:
    CUlmarcSDlg* m_pDialog = nullptr;
    CMDlgSplash* m_pSplash = nullptr;
    CPathManager* m_pPathManager = nullptr;
    CMdbController* m_pMdbController = nullptr;
    CSQLStatementProcessor* m_pSqlProcessor = nullptr;
    SearchInfoWrapper* m_pSearchInfo = nullptr;
    QmpFormatManager* m_pFormatManager = nullptr;
    // Kept by the run until the print-format manager takes it.
    WdsToFormatAdapterUlmarc* m_pAdapter = nullptr;
};

// The entry points' common body; null when the host has no QApplication (the run needs its
// event loop), which gives 0.
extern "C++" int UlmarcRunSearch(const void* pInfo, SearchResultBlock* pResult, int nVersion);
