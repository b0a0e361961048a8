#include "figure_editor/app/GorvanApp.h"

#include "figure_editor/app/AboutDlg.h"
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/SplashDlg.h"
#include "figure_editor/app/frames/MainFrm.h"
#include "figure_editor/graphs/dialogs/FigureGraphEditor.h"
#include "model/core/Switches.h"
#include "model/core/Utilities.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "model/draw/GdiResourceSet.h"
#include "model/draw/ImmContextProvider.h"
#include "platform/afxwin/DocTemplate.h"
#include "platform/afxwin/Resources.h"
#include "platform/registry/Registry.h"

#include <QGuiApplication>
#include <QThread>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

IMPLEMENT_DYNAMIC(CGorvanApp, CWinApp)

// {88A50C3E-FCBB-4F5D-8784-27AC55F201ED}
const CLSID CLSID_GorvanDocument = {
    0x88A50C3E, 0xFCBB, 0x4F5D, {0x87, 0x84, 0x27, 0xAC, 0x55, 0xF2, 0x01, 0xED}};

BEGIN_MESSAGE_MAP(CGorvanApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_HELP_INDEX, CWinApp::OnHelpIndex)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

namespace {

const UINT kDocumentString = 128;
const UINT kTitleString = 57344;
const int kRecentFiles = 3;
const char kTimes[] = "Times New Roman";
// -10 pt in 0.01 mm: 10 * 2540 / 72, rounded.
const int kLabelFontHeight = -353;
const int kDefaultTextSize = 100;
const int kSplashMs = 300;

// A font of the face, as the font list has it, or a bare one.
LOGFONTA FaceFont(const char* face) {
    LOGFONTA lf{};
    if (!FindInstalledFont(face, &lf)) {
        std::memset(&lf, 0, sizeof lf);
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    }
    return lf;
}

} // namespace

CGorvanApp::CGorvanApp() : CWinApp(nullptr) {}

CGorvanApp::~CGorvanApp() {
    m_pServer.reset();
    m_pDoc.reset();
}

BOOL CGorvanApp::IsServerStart(int argc, char** argv) {
    return COleServerSession::IsEmbeddingStart(argc, argv);
}

BOOL CGorvanApp::InitInstance() {
    m_nExitCode = 0;
    CreateGdiResources();
    UseWideTextOut = 0;
    SetLabelDefaultFonts();
    // The labels' input method goes through the window layer's input contexts.
    SetImeContextProvider(GetImmContextProvider());
    IsSupportedWindows();
    // The tools reach the graph editor through a runner: its library draws with the figures.
    SetGraphEditorRunner(RunFigureGraphEditor);
    // There is no library to start: embedding needs nothing but the container's socket.
    // Dates in Japan time; numbers in the C locale whatever the user's.
    std::setlocale(LC_NUMERIC, "C");
    ::setenv("TZ", "JST-9", 1);
    ::tzset();

    SetRegistryKey("Orvane Pellomark");
    TakeNamesFromResources();
    LoadStdProfileSettings(kRecentFiles);

    if (!m_pTemplate) {
        m_pTemplate = new CSingleDocTemplate(kDocumentString, RUNTIME_CLASS(CGorvanDoc),
                                             RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CGorvanView));
        AddDocTemplate(m_pTemplate);
    }
    EnableShellOpen();
    RegisterDocumentType();

    CCommandLineInfo cmd;
    ParseCommandLine(cmd);
    // There is no automation interface: only an embedding start has anything to serve.
    if (!cmd.m_bRunEmbedded) return FALSE;
    std::unique_ptr<CSplashDlg> splash;
    if (cmd.m_bShowSplash) {
        splash.reset(new CSplashDlg);
        splash->Create();
        QThread::msleep(kSplashMs);
    }
    // Without a desktop nobody could answer a message box: messages go to standard error.
    if (QGuiApplication::platformName() == "offscreen" && AfxGetUiServices() == AfxGetQtUiServices())
        AfxSetUiServices(&m_ConsoleUi);

    // The document is embedded before it is first made, so a new figure gets the embedded paper.
    m_pDoc.reset(static_cast<CGorvanDoc*>(m_pTemplate->CreateNewDocument()));
    if (!m_pDoc) return FALSE;
    m_pDoc->SetEmbedded(TRUE);
    m_pDoc->m_bAutoDelete = FALSE;
    m_pServer.reset(new COleServerSession);
    if (!m_pServer->Connect(m_argc, m_argv, CLSID_GorvanDocument, m_pDoc.get())) {
        std::fprintf(stderr, "gorvan: %s\n",
                     m_pServer->GetLastErrorText().IsEmpty() ? "the container could not be reached"
                                                             : m_pServer->GetLastErrorText().GetString());
        m_pServer.reset();
        m_pDoc.reset();
        m_nExitCode = 1;
        return FALSE;
    }
    m_pServer->AttachToEventLoop();
    return TRUE;
}

int CGorvanApp::Run() {
    if (m_pServer) m_pServer->RunEventLoop();
    return ExitInstance();
}

int CGorvanApp::ExitInstance() {
    if (CMainFrame* frame = CMainFrame::FrameOf(m_pDoc.get())) frame->DestroyWindow();
    m_pServer.reset();
    m_pDoc.reset();
    return m_nExitCode;
}

CString CGorvanApp::GetHelpFile() const {
    const CString path = m_pszHelpFilePath ? CString(m_pszHelpFilePath) : CString();
    return path.Left(path.ReverseFind('/') + 1) + "Gorvan.chm";
}

void CGorvanApp::WinHelp(DWORD_PTR, UINT) {
    AfxGetUiServices()->ShellOpen(GetHelpFile());
}

void CGorvanApp::OnAppAbout() {
    CAboutDlg dlg;
    dlg.DoModal();
}

// The application's name, and with it the profile's, is string 57344.
void CGorvanApp::TakeNamesFromResources() {
    CString name = AfxLoadString(kTitleString);
    if (name.IsEmpty()) name = "Gorvan";
    for (LPCTSTR* p : {&m_pszAppName, &m_pszProfileName}) {
        if (*p && name == *p) continue;
        std::free((void*)*p);
        *p = strdup(name.GetString());
    }
}

// The formula labels' fonts in their Times New Roman form; the first at 10 pt; and the size
// of text whose figure gives none.
void CGorvanApp::SetLabelDefaultFonts() {
    LOGFONTA lf = FaceFont(kTimes);
    lf.lfHeight = kLabelFontHeight;
    lf.lfWidth = 0;
    SetMathFont(&lf);
    LOGFONTA other = FaceFont(kTimes);
    other.lfHeight = -GetMathNumericFontSize();
    SetMathNumericFont(&other);
    other.lfHeight = -GetMathOperatorFontSize();
    SetMathOperatorFont(&other);
    DefaultTextSize = kDefaultTextSize;
}

// The document type of the template in the registry's classes: the extension names the type,
// the type carries the description. No desktop file: a ".qmz" opened by hand would start a
// program that ends at once.
void CGorvanApp::RegisterDocumentType() {
    CString ext, id, name;
    if (!m_pTemplate->GetDocString(ext, CDocTemplate::filterExt) ||
        !m_pTemplate->GetDocString(id, CDocTemplate::regFileTypeId) ||
        !m_pTemplate->GetDocString(name, CDocTemplate::regFileTypeName) || ext.IsEmpty() || id.IsEmpty())
        return;
    RegSetValueA(HKEY_CLASSES_ROOT, ext, REG_SZ, id, (DWORD)id.GetLength());
    RegSetValueA(HKEY_CLASSES_ROOT, id, REG_SZ, name, (DWORD)name.GetLength());
}
