// The figure editor's application: a program that runs only as the server of one embedded
// figure. Started any other way it ends at once, without a window or a word.
#pragma once
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/WinApp.h"
#include "platform/ole/OleServerSession.h"

#include <memory>

class CGorvanDoc;
class CSingleDocTemplate;

// The class id of "Gorvan.Document".
extern const CLSID CLSID_GorvanDocument;

class CGorvanApp : public CWinApp {
    DECLARE_DYNAMIC(CGorvanApp)
public:
    CGorvanApp();
    // The session goes first, then the document it served.
    ~CGorvanApp() override;

    // Whether the command line asks for an embedding start, the only start that serves.
    // Checked before anything opens a display.
    static BOOL IsServerStart(int argc, char** argv);

    BOOL InitInstance() override;
    // Serves the container until the session ends.
    int Run() override;
    // 1 when the container could not be reached, else 0.
    int ExitInstance() override;
    // Every help request opens "Gorvan.chm" in the program's folder.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;
    afx_msg void OnAppAbout();

    CGorvanDoc* GetDocument() const { return m_pDoc.get(); }
    COleServerSession* GetSession() const { return m_pServer.get(); }
    CSingleDocTemplate* GetDocTemplate() const { return m_pTemplate; }
    // The help file WinHelp opens.
    CString GetHelpFile() const;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void TakeNamesFromResources();
    void SetLabelDefaultFonts();
    void RegisterDocumentType();

    CSingleDocTemplate* m_pTemplate = nullptr;
    std::unique_ptr<CGorvanDoc> m_pDoc;
    // The template server: the connection that hands the container its object.
    std::unique_ptr<COleServerSession> m_pServer;
    int m_nExitCode = 0;
    CConsoleUiServices m_ConsoleUi;
};
