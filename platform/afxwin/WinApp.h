// The application object: start-up, the message loop with its idle time, the command line,
// document templates, the profile on the registry and the recent-file list.
//
// A program defines one global application object and calls AfxWinMain from main():
//
//     CMyApp theApp;
//     int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
#pragma once
#include "platform/afx/List.h"
#include "platform/afxwin/Wnd.h"

#include <vector>

class CDocTemplate;
class CDocument;
class CRecentFileList;

// The command line as the class library parses it.
class CCommandLineInfo : public CObject {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

    CCommandLineInfo();
    // Called for every argument; a switch comes without its "/" or "-".
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);
    // Which arguments are switches. A Linux path begins with "/", so only the names a program
    // knows are switches; everything else is a plain argument. The default knows the class
    // library's own switches.
    virtual BOOL IsSwitchName(const char* pszName) const;

    BOOL m_bShowSplash;
    BOOL m_bRunEmbedded;
    BOOL m_bRunAutomated;
    int m_nShellCommand;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;
    // The container's end of the embedding connection ("-OleSocket N"): N as given.
    CString m_strOleSocket;

protected:
    void ParseParamFlag(const char* pszParam);
    void ParseParamNotFlag(const char* pszParam);
    void ParseLast(BOOL bLast);

private:
    BOOL m_bOleSocketNext = FALSE;
};

// The recent-file list kept in the profile.
class CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                    int nMaxDispLen = 0);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return (int)m_names.size(); }
    // Empty strings for unused entries.
    CString& operator[](int nIndex) { return m_names[(size_t)nIndex]; }
    const CString& operator[](int nIndex) const { return m_names[(size_t)nIndex]; }
    // Puts the path first; an entry for the same path moves up.
    virtual void Add(LPCTSTR lpszPathName);
    virtual void Remove(int nIndex);
    virtual void ReadList();
    virtual void WriteList();
    // Fills the menu items of the list (the update handler of the first recent-file command).
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    UINT m_nStart;

protected:
    std::vector<CString> m_names;
    CString m_strOriginal;
    CString m_strSectionName;
    CString m_strEntryFormat;
};

// Help commands (WinHelp).
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_FINDER 0x000B

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // Names: owned C strings; assign a strdup'ed string after freeing the old one.
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    LPCTSTR m_pszHelpFilePath = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    HINSTANCE m_hInstance = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = nullptr;
    CRecentFileList* m_pRecentFileList = nullptr;
    int m_argc = 0;
    char** m_argv = nullptr;

    // The life of the program.
    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();
    // TRUE while more idle work is wanted. Count 0 updates the command state of the main
    // window and its bars.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    CWnd* GetMainWnd() const { return m_pMainWnd; }

    // Command line.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    void EnableShellOpen() {}

    // Documents.
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    // Runs the file dialog for a path to open or save.
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate);

    // Profile: HKEY_CURRENT_USER\Software\<registry key>\<application name>\<section>.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    // A null entry deletes the section; a null value deletes the entry.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    // The data is allocated with new[]; the caller deletes it. FALSE when the entry is missing.
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);
    // The recent-file list with nMaxMRU entries and the preview page count.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    int m_nNumPreviewPages = 0;

    // Resources.
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
    // +1 shows the wait cursor, -1 takes one back, 0 puts it up again after a dialog.
    virtual void DoWaitCursor(int nCode);

    // Help.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

    // Standard commands.
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg BOOL OnOpenRecentFile(UINT nID);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    afx_msg void OnAppExit();
    afx_msg void OnHelp();
    afx_msg void OnHelpIndex();
    afx_msg void OnHelpFinder();
    afx_msg void OnHelpUsing();
    afx_msg void OnContextHelp();
    afx_msg void OnHelpDefault();
    // The printer set-up dialog (the printer and its output file); defined with the printing
    // classes, so only a program that prints routes to it.
    afx_msg void OnFilePrintSetup();

    // Marks that something happened, so the next idle time runs OnIdle.
    void RequestIdle() { m_bIdlePending = TRUE; }
    // Runs idle processing now, as the loop would when it runs out of events.
    void RunIdle();

protected:
    CPtrList m_templateList;
    BOOL m_bIdlePending = TRUE;
    int m_nWaitCursorCount = 0;

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The title of the program's own message boxes (the application name when none is set).
CString AfxGetAppTitle();
// Sets the title AfxMessageBox uses (the class library takes the application name).
void AfxSetAppTitle(LPCTSTR lpszTitle);
// The window library's own texts (standard dialogs, their buttons) in the language of the
// locale name ("ja_JP"); FALSE when no translation of it is installed. Null goes back to the
// library's own English.
BOOL AfxLoadLibraryTranslations(LPCTSTR lpszLocale);
// Creates the Qt application, runs InitInstance and the message loop; the exit code.
int AfxWinMain(int argc, char** argv);
// The full path of the running program and its folder (with the trailing "/").
CString AfxGetModuleFileName();
CString AfxGetModuleFolder();
void AfxDoWaitCursor(int nCode);
// The code PostQuitMessage asked for.
void AfxSetQuitCode(int nCode);
int AfxGetQuitCode();

// Standard command ids of the class library.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PAGE_SETUP 0xE105
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_DIRECT 0xE108
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_FILE16 0xE11F
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_REPEAT 0xE128
#define ID_EDIT_UNDO 0xE12B
#define ID_EDIT_REDO 0xE12C
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_HELP_INDEX 0xE142
#define ID_HELP_FINDER 0xE143
#define ID_HELP_USING 0xE144
#define ID_CONTEXT_HELP 0xE145
#define ID_HELP 0xE146
#define ID_DEFAULT_HELP 0xE147
#define ID_NEXT_PANE 0xE150
#define ID_PREV_PANE 0xE151
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801

// Standard icons and cursors.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
