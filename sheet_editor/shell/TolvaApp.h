// The sheet editor's application object: start-up with the command line and its batch
// conversions, the application's commands, and the answers the main frame and the sheet view
// take from the program around them.
#pragma once
#include "platform/afxwin/AfxWin.h"
#include "sheet_editor/shell/MainFrameHost.h"
#include "sheet_editor/view/ReSearchLibrary.h"
#include "sheet_editor/view/SheetViewHost.h"

#include <memory>

class CMainFrame;
class CViewFormatBar;

// Run-mode bits of the command line.
enum {
    RUN_HANDED_OVER = 1, // "k1": the search handed the sheet over
    RUN_WORD = 2,        // "w", "wq": convert to a Word document
    RUN_ICHITARO = 4,    // "t", "tq": convert to an Ichitaro document
    RUN_CLOSE_AFTER = 8, // "wq", "tq": close the word processor after saving
};

// Exit codes of the process besides 0.
enum {
    EXIT_FAILED = 1,           // start-up or a batch conversion failed
    EXIT_WORD_SAVE_FAILED = 10,
    EXIT_ICHITARO_SAVE_FAILED = 20,
};

// What the command line sets for the whole run.
struct CTolvaRunState {
    int nRunMode = 0;
    int nPositional = 0; // plain arguments since the last switch
    CString strWordPath;
    CString strIchitaroPath;
};

class CTolvaCommandLineInfo : public CCommandLineInfo {
public:
    explicit CTolvaCommandLineInfo(CTolvaRunState& state) : m_State(state) {}
    void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override;
    // The five conversion and hand-over switches besides the class library's own; every other
    // argument, even one that begins with "/", is a path.
    BOOL IsSwitchName(const char* pszName) const override;

private:
    CTolvaRunState& m_State;
};

class CTolvaDocTemplate : public CSingleDocTemplate {
public:
    CTolvaDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                      CRuntimeClass* pViewClass);
    // Native for the print-file extension, foreign otherwise; never already open, so a file
    // always loads again.
    Confidence MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) override;
    // The document takes the run mode of the command line before it opens its file.
    CDocument* CreateNewDocument() override;
};

class CTolvaApp : public CWinApp, public CMainFrameHost, public CSheetViewHost {
public:
    CTolvaApp();
    ~CTolvaApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;

    afx_msg void OnFileOpen();
    afx_msg BOOL OnOpenRecentFile(UINT nID);
    afx_msg void OnAppAbout();

    // Paper code and orientation into the default printer settings.
    void SetDefaultPaper(short nPaperCode, short nOrientation);

    void LoadSettings();
    void SaveSettings();
    void RegisterFigureServer();
    void RegisterFormulaServer();
    BOOL RegisterShellFileTypes(BOOL bCompat);
    // The Word stand-in as "Word.Application" (its factory, its class key in the registry store
    // and the formula objects' pictures) and the exports' character mapping.
    void InstallExportServices();

    int GetRunMode() const { return m_Run.nRunMode; }
    const CTolvaRunState& GetRunState() const { return m_Run; }
    int GetExitCode() const { return m_nExitCode; }
    // The exports set 10 or 20 when the word processor's save failed.
    void SetExitCode(int nCode) { m_nExitCode = nCode; }
    CMainFrame* GetMainFrame() const;
    // The session ends (SIGTERM): the caller has closed what stood on screen. A start-up under
    // way stops; a running program closes its main window as a close from outside does.
    void EndSession();
    // The start-up is under way (InitInstance has not finished).
    BOOL IsStarting() const { return !m_bStarted; }
    CReSearchLibrary& GetReSearch() { return m_ReSearch; }
    // Where the re-search library is looked for: $QM_RESEARCH_LIBRARY when it is an absolute
    // path, else "libdazorura.so" beside the program; empty when the variable names no
    // absolute path.
    static CString ReSearchLibraryPath();

    // --- the main frame's host ---
    CMainFrameState& GetMainFrameState() override { return m_FrameState; }
    void RunBatchExport(CDocument* pDoc, BOOL word) override;

    // --- the sheet view's host ---
    void SetFrameVerticalWriting(BOOL bVertical) override;
    int GetZoomComboPercent() override;
    void SetZoomComboPercent(int nPercent) override;
    int GetRememberedZoom() override { return m_nZoom; }
    void SetRememberedZoom(int nPercent) override { m_nZoom = nPercent; }
    BOOL IsDefaultVertical() override { return m_bDefaultVertical; }
    INT_PTR RunZoomDialog(int* pZoom) override;
    void SetDefaultPrinterPaper(short nPaperCode, short nOrientation) override;

public:
    BOOL m_bWordPresent = FALSE;
    BOOL m_bIchitaroPresent = FALSE;
    CString m_strCaption;
    CString m_strDefaultExt;

protected:
    // Whether the class key of an automation server (HKEY_CLASSES_ROOT\<ProgID>) is in the
    // registry store.
    virtual BOOL HasAutomationClass(const char* pszProgId) const;
    // Ends a start-up that cannot go on: the process ends with a failure code.
    BOOL FailStart();
    void LoadReSearchLibrary();
    void InstallViewServices();
    void RemoveViewServices();
    // The sheet handed over by the search (its file and linked files went with the opening)
    // becomes a new sheet.
    void AdoptHandedOverSheet();
    // A start-up that the end of the session stopped: the program ends at once.
    BOOL StopStart();

    CTolvaRunState m_Run;
    int m_nExitCode = 0;
    int m_nZoom = 100;
    BOOL m_bDefaultVertical = FALSE;
    BOOL m_bSettingsLoaded = FALSE;
    BOOL m_bStarted = FALSE;       // the start-up has finished
    BOOL m_bSessionEnding = FALSE; // the session ends: nothing more starts
    CString m_strHelpFile;
    CMainFrameState m_FrameState;
    CReSearchLibrary m_ReSearch;
    std::unique_ptr<CViewFormatBar> m_pFormatBar;
    // A batch run never waits for a person.
    CConsoleUiServices m_ConsoleUi;
    CUiServices* m_pUiBeforeBatch = nullptr;
    BOOL m_bConsoleInstalled = FALSE;

    DECLARE_MESSAGE_MAP()
};
