// Start-up and exit of the sheet editor, and the program's answers to the frame and the view.
#include "sheet_editor/shell/TolvaApp.h"

#include "gui/CommandIconMenu.h"
#include "gui/KuntenDialogSite.h"
#include "model/core/Utilities.h"
#include "model/draw/GdiResourceSet.h"
#include "gui/NodeEditCtrl.h"
#include "platform/registry/Registry.h"
#include "platform/wordml/WordServer.h"
#include "sheet_editor/document/TolvaDoc.h"
#include "storage/LoadPrefetch.h"
#include "storage/ExportCharMapping.h"
#include "sheet_editor/shell/KuntenDlg.h"
#include "sheet_editor/shell/MainFrm.h"
#include "sheet_editor/shell/TolvaAppServices.h"
#include "sheet_editor/shell/ViewZoomDlg.h"
#include "gui/ImmContextProvider.h"
#include "sheet_editor/view/TolvaView.h"
#include "sheet_editor/view/ViewContextMenu.h"
#include "sheet_editor/view/ViewFormatBar.h"
#include "storage/ExportCharMap.h"

#include <QFileInfo>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

const char16_t kCaption[] = u"Lumvik　数学 - 問題作成エディタ";
const char16_t kUnsupportedSystem[] = u"アプリケーションは、このバージョンの Windows には対応していません。";
const char16_t kNoReSearchLibrary[] = u"再検索用ＤＬＬが見つかりません。";
const char16_t kNoReSearchEntry[] = u"再検索用ＤＬＬ内にエントリポイントが見つかりません。";
const char16_t kUntitled[] = u"無題";

const UINT IDR_TOLVA = 128;
const UINT IDR_TOLVA_CONTAINER = 6;

CTolvaApp* TolvaApp() {
    return dynamic_cast<CTolvaApp*>(AfxGetApp());
}

// The frame's format bar behind the view's link, as long as there is a frame.
class CMainFrameFormatBar : public CViewFormatBar {
public:
    int GetSelectedFont(LOGFONTA* pOut) override {
        CMainFrame* f = Frame();
        return f ? f->GetFormatBar().GetSelectedFont(pOut) : -1;
    }
    void SelectFontName(const char* face) override {
        if (CMainFrame* f = Frame()) f->GetFormatBar().SelectFontName(face);
    }
    BOOL GetFontSize(int* pSize) override {
        CMainFrame* f = Frame();
        return f ? f->GetFormatBar().GetFontSize(pSize) : FALSE;
    }
    void SetFontSize(int size) override {
        if (CMainFrame* f = Frame()) f->GetFormatBar().SetFontSize(size);
    }

private:
    static CMainFrame* Frame() {
        CTolvaApp* app = TolvaApp();
        CMainFrame* f = app ? app->GetMainFrame() : nullptr;
        return f && f->GetFormatBar().GetSafeHwnd() ? f : nullptr;
    }
};

// The view's context menus in the icon menu's owner-drawn look.
void IconMenuLook(CMenu* pPopup) {
    if (CTolvaApp* app = TolvaApp())
        CCommandIconMenu::MakeOwnerDrawn(pPopup, &app->GetMainFrameState().menuCaptions);
}

bool IsAbsolutePath(const char* p) {
    return p && p[0] == '/';
}

} // namespace

BEGIN_MESSAGE_MAP(CTolvaApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_HELP_INDEX, OnHelpIndex)
ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
ON_COMMAND(ID_HELP_USING, OnHelpUsing)
ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
ON_COMMAND(ID_HELP, OnHelp)
ON_COMMAND(ID_DEFAULT_HELP, OnHelpDefault)
END_MESSAGE_MAP()

CTolvaApp::CTolvaApp() : CWinApp("Sabrel"), m_strCaption(kCaption), m_strDefaultExt("qmd") {
    // The numbering defaults start as a profile without values gives them.
    m_FrameState.title = m_strCaption;
}

CTolvaApp::~CTolvaApp() {
    RemoveViewServices();
    if (m_bConsoleInstalled) AfxSetUiServices(m_pUiBeforeBatch);
}

CMainFrame* CTolvaApp::GetMainFrame() const {
    CMainFrame* f = dynamic_cast<CMainFrame*>(m_pMainWnd);
    return f && f->GetSafeHwnd() ? f : nullptr;
}

BOOL CTolvaApp::HasAutomationClass(const char* pszProgId) const {
    HKEY key = nullptr;
    if (!pszProgId || RegOpenKeyExA(HKEY_CLASSES_ROOT, pszProgId, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    RegCloseKey(key);
    return TRUE;
}

BOOL CTolvaApp::FailStart() {
    m_nExitCode = EXIT_FAILED;
    return FALSE;
}

BOOL CTolvaApp::StopStart() {
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd()) m_pMainWnd->DestroyWindow();
    return FALSE;
}

void CTolvaApp::EndSession() {
    m_bSessionEnding = TRUE;
    if (!m_bStarted) return; // the start-up sees the flag at its next step
    if (CWnd* pMain = AfxGetMainWnd()) pMain->PostMessage(WM_CLOSE);
}

CString CTolvaApp::ReSearchLibraryPath() {
    // Never a bare name: the loader would search the library path for it.
    if (const char* configured = std::getenv("QM_RESEARCH_LIBRARY"))
        return IsAbsolutePath(configured) ? CString(configured) : CString();
    return AfxGetModuleFolder() + "libdazorura.so";
}

void CTolvaApp::LoadReSearchLibrary() {
    const CString path = ReSearchLibraryPath();
    const CReSearchLibrary::LoadResult result =
        path.IsEmpty() ? CReSearchLibrary::NO_LIBRARY : m_ReSearch.Load(path);
    if (result == CReSearchLibrary::NO_LIBRARY)
        AfxMessageBox(CString(kNoReSearchLibrary));
    else if (result == CReSearchLibrary::NO_ENTRY)
        AfxMessageBox(CString(kNoReSearchEntry));
    SetReSearchLibrary(result == CReSearchLibrary::LOADED ? &m_ReSearch : nullptr);
}

void CTolvaApp::InstallViewServices() {
    SetSheetViewHost(this);
    m_pFormatBar.reset(new CMainFrameFormatBar);
    SetViewFormatBar(m_pFormatBar.get());
    SetViewContextMenuLook(&IconMenuLook);
    SetImeContextProvider(GetImmContextProvider());
    SetKuntenDialogFactory(&CKuntenDlg::Make);
}

void CTolvaApp::RemoveViewServices() {
    if (GetSheetViewHost() == this) SetSheetViewHost(nullptr);
    if (m_pFormatBar && GetViewFormatBar() == m_pFormatBar.get()) SetViewFormatBar(nullptr);
    m_pFormatBar.reset();
    if (GetReSearchLibrary() == &m_ReSearch) SetReSearchLibrary(nullptr);
}

void CTolvaApp::LoadSettings() {
    tolvaapp::LoadSettings(*this, m_FrameState, m_nZoom);
    // New sheets start in horizontal writing.
    m_bDefaultVertical = FALSE;
    m_bSettingsLoaded = TRUE;
}

void CTolvaApp::SaveSettings() {
    tolvaapp::SaveSettings(*this, m_FrameState, m_nZoom);
}

void CTolvaApp::RegisterFigureServer() {
    tolvaapp::RegisterFigureServer(AfxGetModuleFolder());
}

void CTolvaApp::RegisterFormulaServer() {
    tolvaapp::RegisterFormulaServer(AfxGetModuleFolder());
}

void CTolvaApp::InstallExportServices() {
    WordRegisterFactory();
    // Start-up goes on whatever happens; Word is then not offered.
    WordWriteClassKey();
    // Formulas are made by their server, nessik, which lies beside the program.
    SetExportCharMapper(&MapCharForExport);
    CNodeEditCtrl::SetGaijiLookup(&MapCharForExport);
}

BOOL CTolvaApp::RegisterShellFileTypes(BOOL bCompat) {
    return tolvaapp::RegisterShellFileTypes(AfxGetModuleFileName(), bCompat);
}

BOOL CTolvaApp::InitInstance() {
    // 1. Japanese texts and times whatever the user's settings; numbers stay in the C form.
    std::setlocale(LC_ALL, "ja_JP.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
    setenv("TZ", "JST-9", 1);
    tzset();
    AfxLoadLibraryTranslations("ja_JP");
    AfxSetAppTitle(m_strCaption);

    // 3. The command line (before anything can ask a person: a batch run asks nobody).
    CTolvaCommandLineInfo info(m_Run);
    ParseCommandLine(info);
    const BOOL conversion = (m_Run.nRunMode & (RUN_WORD | RUN_ICHITARO)) != 0;
    if ((conversion || (m_Run.nRunMode & RUN_HANDED_OVER)) && AfxGetUiServices() == AfxGetQtUiServices()) {
        m_pUiBeforeBatch = nullptr;
        AfxSetUiServices(&m_ConsoleUi);
        m_bConsoleInstalled = TRUE;
    }
    if (conversion) info.m_bShowSplash = FALSE;

    // 2. The system check.
    if (!IsSupportedWindows()) {
        AfxMessageBox(CString(kUnsupportedSystem), MB_OK | MB_ICONSTOP);
        return FailStart();
    }

    // 4. The splash until the main window is up.
    CDialog* pSplash = info.m_bShowSplash ? tolvaapp::CreateSplash(nullptr) : nullptr;
    auto closeSplash = [&pSplash]() {
        if (!pSplash) return;
        if (pSplash->GetSafeHwnd()) pSplash->DestroyWindow();
        delete pSplash;
        pSplash = nullptr;
    };

    // 5. The embedding layer needs no initialisation: its servers are separate programs.
    // 6. The help file beside the program.
    m_strHelpFile = AfxGetModuleFolder() + m_pszAppName + ".html";

    // 7. The re-search library; without it re-search stays disabled.
    LoadReSearchLibrary();
    if (m_bSessionEnding) {
        closeSplash();
        return StopStart();
    }

    // 8, 9.
    CreateGdiResources();
    RegisterFigureServer();
    RegisterFormulaServer();
    InstallExportServices();

    // 10. The profile.
    SetRegistryKey("Orvane Pellomark");
    LoadStdProfileSettings(10);
    LoadSettings();
    if (m_FrameState.maximized) m_nCmdShow = SW_SHOWMAXIMIZED;
    // 15 (in part). The frame shows itself as it is made: a conversion run keeps it hidden.
    if (conversion) m_nCmdShow = SW_HIDE;

    // 11. The document type.
    auto* pTemplate = new CTolvaDocTemplate(IDR_TOLVA, RUNTIME_CLASS(CTolvaDoc), RUNTIME_CLASS(CMainFrame),
                                            RUNTIME_CLASS(CTolvaView));
    pTemplate->SetContainerInfo(IDR_TOLVA_CONTAINER);
    AddDocTemplate(pTemplate);
    EnableShellOpen();
    RegisterShellFileTypes(TRUE);

    // 12. A new sheet or the file of the command line.
    InstallViewServices();
    const BOOL processed = ProcessShellCommand(info);
    DiscardLoadPrefetch(); // a later open, of whatever file, loads as ever
    if (!processed || !m_pMainWnd) {
        closeSplash();
        return m_bSessionEnding ? StopStart() : FailStart();
    }
    if (m_bSessionEnding) {
        closeSplash();
        return StopStart();
    }

    // 13. The sheet the search handed over becomes a new, unsaved sheet.
    if (m_Run.nRunMode == RUN_HANDED_OVER) AdoptHandedOverSheet();

    // 14. The word processors.
    m_bWordPresent = HasAutomationClass("Word.Application");
    m_bIchitaroPresent = HasAutomationClass("JXW.Application");
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* pDocTemplate = GetNextDocTemplate(pos);
        for (POSITION docPos = pDocTemplate->GetFirstDocPosition(); docPos;)
            if (auto* pDoc = dynamic_cast<CTolvaDoc*>(pDocTemplate->GetNextDoc(docPos)))
                pDoc->m_bWordPresent = m_bWordPresent;
    }

    // 15. The main window.
    if (conversion)
        m_pMainWnd->ShowWindow(SW_HIDE);
    else
        m_pMainWnd->UpdateWindow();
    m_pMainWnd->DragAcceptFiles();
    closeSplash();
    // A hand-over run is an ordinary session once its sheet is open.
    if (!conversion && m_bConsoleInstalled) {
        AfxSetUiServices(m_pUiBeforeBatch);
        m_bConsoleInstalled = FALSE;
    }

    // 16. The batch conversion runs from the frame's queue.
    if (m_Run.nRunMode & RUN_ICHITARO)
        m_pMainWnd->PostMessage(WM_BATCH_ICHITARO);
    else if (m_Run.nRunMode & RUN_WORD)
        m_pMainWnd->PostMessage(WM_BATCH_WORD);
    m_bStarted = TRUE;
    if (m_bSessionEnding) m_pMainWnd->PostMessage(WM_CLOSE);
    return TRUE;
}

void CTolvaApp::AdoptHandedOverSheet() {
    POSITION pos = GetFirstDocTemplatePosition();
    CDocTemplate* pTemplate = pos ? GetNextDocTemplate(pos) : nullptr;
    POSITION docPos = pTemplate ? pTemplate->GetFirstDocPosition() : nullptr;
    auto* pDoc = docPos ? dynamic_cast<CTolvaDoc*>(pTemplate->GetNextDoc(docPos)) : nullptr;
    if (pDoc) {
        // The opening deleted the pictures and objects the sheet read; the sheet holds them now.
        pDoc->GetStorageContext().ClearLoadedFiles();
        pDoc->ClearPathName();
        pDoc->SetTitle(CString(kUntitled));
        pDoc->SetModifiedFlag(TRUE);
        pDoc->m_nRunMode = 0;
    }
    m_Run.nRunMode = 0;
}

int CTolvaApp::ExitInstance() {
    RemoveViewServices();
    m_ReSearch.Free();
    // A start that ended before the profile was read must not overwrite it with defaults.
    if (m_bSettingsLoaded) SaveSettings();
    const int result = CWinApp::ExitInstance();
    if (m_bConsoleInstalled) {
        AfxSetUiServices(m_pUiBeforeBatch);
        m_bConsoleInstalled = FALSE;
    }
    return m_nExitCode ? m_nExitCode : result;
}

void CTolvaApp::RunBatchExport(CDocument* pDoc, BOOL word) {
    auto* pTolva = dynamic_cast<CTolvaDoc*>(pDoc);
    int ok = 0;
    try {
        if (pTolva)
            ok = word ? pTolva->ExportWord(nullptr, m_Run.strWordPath)
                      : pTolva->ExportIchitaro(nullptr, m_Run.strIchitaroPath);
    } catch (...) {
        ok = 0;
    }
    // The waiting search must not take a failed conversion for a done one; an export that set
    // its own code keeps it.
    if (!ok) {
        if (m_nExitCode == 0) m_nExitCode = EXIT_FAILED;
        std::fprintf(stderr, "%s\n", (word ? "Word conversion failed." : "Ichitaro conversion failed."));
    }
}

// --- the sheet view's host ---

void CTolvaApp::SetFrameVerticalWriting(BOOL bVertical) {
    if (CMainFrame* f = GetMainFrame()) f->SetVerticalWriting(bVertical);
}

int CTolvaApp::GetZoomComboPercent() {
    CMainFrame* f = GetMainFrame();
    if (f && f->GetStandardBar().GetSafeHwnd()) return f->GetStandardBar().GetZoomPercent();
    return CSheetViewHost::GetZoomComboPercent();
}

void CTolvaApp::SetZoomComboPercent(int nPercent) {
    CSheetViewHost::SetZoomComboPercent(nPercent);
    CMainFrame* f = GetMainFrame();
    if (!f || !f->GetStandardBar().GetSafeHwnd()) return;
    // The box reads its selected entry before its text: the entry must follow the text.
    CComboBox& box = f->GetStandardBar().GetZoomCombo();
    CString text;
    text.Format("%d%%", nPercent);
    box.SetCurSel(box.FindStringExact(-1, text));
    f->GetStandardBar().SetZoomPercent(nPercent);
}

INT_PTR CTolvaApp::RunZoomDialog(int* pZoom) {
    if (!pZoom) return IDCANCEL;
    CViewZoomDlg dlg(m_pMainWnd);
    dlg.m_nZoom = (UINT)*pZoom;
    if (dlg.DoModal() != IDOK) return IDCANCEL;
    *pZoom = (int)dlg.m_nZoom;
    return IDOK;
}

void CTolvaApp::SetDefaultPrinterPaper(short nPaperCode, short nOrientation) {
    SetDefaultPaper(nPaperCode, nOrientation);
}

void CTolvaApp::SetDefaultPaper(short nPaperCode, short nOrientation) {
    CSheetViewHost::SetDefaultPrinterPaper(nPaperCode, nOrientation);
}
