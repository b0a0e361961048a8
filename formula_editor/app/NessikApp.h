// The formula editor's application: a program that runs only as the server of one embedded
// formula. Started any other way it ends at once, without a window or a word.
#pragma once

#include "formula_editor/document/NessikDoc.h"
#include "gui/MenuCaptionTable.h"
#include "gui/MenuIconTable.h"
#include "model/core/FormatAttr.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/WinApp.h"
#include "platform/ole/OleServerSession.h"

#include <memory>

class CNessikApp : public CWinApp {
    DECLARE_DYNAMIC(CNessikApp)
public:
    CNessikApp();
    ~CNessikApp() override;

    // Whether the command line asks for an embedding start: the only start that does anything.
    // Checked before anything opens a display.
    static BOOL IsServerStart(int argc, char** argv);

    BOOL InitInstance() override { return NessikInitInstance(); }
    BOOL NessikInitInstance();
    // Serves the container until the session ends.
    int Run() override;
    int ExitInstance() override;
    // Every help request opens "Nessik.html" beside the program.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;

    void LoadSettings();
    void SaveSettings();

    CNessikDoc* GetDocument() const { return m_pDoc.get(); }
    COleServerSession* GetSession() const { return m_pSession.get(); }
    const CString& GetHelpFile() const { return m_strHelpFile; }

public:
    CString m_strCaption;
    CMenuIconTable m_MenuIcons;
    CMenuCaptionTable m_MenuCaptions;
    CBangoAttr m_Bango;
    CDecorationAttr m_Underline;

private:
    void TakeNamesFromResources();

    std::unique_ptr<CNessikDoc> m_pDoc;
    std::unique_ptr<COleServerSession> m_pSession;
    CString m_strHelpFile;
    CConsoleUiServices m_ConsoleUi;
};
