#include "platform/afxwin/WinApp.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/DocTemplate.h"
#include "platform/afxwin/Document.h"
#include "platform/afxwin/FileDialog.h"
#include "platform/afxwin/FrameWnd.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/Menu.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/View.h"
#include "platform/afxwin/WndState.h"
#include "platform/registry/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

// The settings an exit writes (the application's own and the standard ones) replace the store
// once, not once a value.
int ExitWritingSettingsOnce(CWinApp* app) {
    CRegHeldWrites held;
    return app->ExitInstance();
}
CWinApp* g_app = nullptr;
int g_quitCode = 0;
bool g_inRun = false;
CString g_title;
bool g_titleSet = false;
int g_waitCount = 0;

char* Dup(const char* s) {
    return s ? strdup(s) : nullptr;
}
void Free(LPCTSTR& p) {
    std::free(const_cast<char*>(p));
    p = nullptr;
}
} // namespace

CWinApp* AfxGetApp() {
    return g_app;
}

CWnd* AfxGetMainWnd() {
    return g_app ? g_app->m_pMainWnd : nullptr;
}

CString AfxGetAppTitle() {
    if (g_titleSet) return g_title;
    return g_app && g_app->m_pszAppName ? CString(g_app->m_pszAppName) : CString();
}

void AfxSetAppTitle(LPCTSTR lpszTitle) {
    g_title = lpszTitle ? lpszTitle : "";
    g_titleSet = lpszTitle != nullptr;
}

BOOL AfxLoadLibraryTranslations(LPCTSTR lpszLocale) {
    AfxEnsureQtApplication();
    static QTranslator* installed = nullptr;
    auto drop = []() {
        if (!installed) return;
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    };
    if (!lpszLocale) {
        drop();
        return TRUE;
    }
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QString::fromLatin1(lpszLocale)), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return FALSE;
    }
    drop();
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return TRUE;
}

void AfxSetQuitCode(int nCode) {
    g_quitCode = nCode;
}

int AfxGetQuitCode() {
    return g_quitCode;
}

CString AfxGetModuleFileName() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return CString();
    buf[n] = 0;
    return CString(buf);
}

CString AfxGetModuleFolder() {
    CString p = AfxGetModuleFileName();
    return p.Left(p.ReverseFind('/') + 1);
}

void AfxDoWaitCursor(int nCode) {
    AfxEnsureQtApplication();
    if (nCode > 0) {
        if (g_waitCount++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (nCode < 0) {
        if (g_waitCount > 0 && --g_waitCount == 0) QApplication::restoreOverrideCursor();
    } else if (g_waitCount > 0 && !QApplication::overrideCursor()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

// The command line.

CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE), m_nShellCommand(FileNew) {}

BOOL CCommandLineInfo::IsSwitchName(const char* pszName) const {
    static const char* const names[] = {"pt",       "p",         "dde",        "Embedding",  "Automation",
                                        "Register", "Regserver", "Unregister", "Unregserver",
                                        "OleSocket"};
    for (const char* n : names)
        if (CString(pszName).CompareNoCase(n) == 0) return TRUE;
    return FALSE;
}

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) {
    // The embedding connection's switch takes the next argument, which is no file name.
    if (m_bOleSocketNext) {
        m_bOleSocketNext = FALSE;
        m_strOleSocket = pszParam;
    } else if (bFlag && CString(pszParam).CompareNoCase("OleSocket") == 0)
        m_bOleSocketNext = TRUE;
    else if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const char* pszParam) {
    CString p(pszParam);
    if (p.CompareNoCase("pt") == 0)
        m_nShellCommand = FilePrintTo;
    else if (p.CompareNoCase("p") == 0)
        m_nShellCommand = FilePrint;
    else if (p.CompareNoCase("Register") == 0 || p.CompareNoCase("Regserver") == 0)
        m_nShellCommand = AppRegister;
    else if (p.CompareNoCase("Unregister") == 0 || p.CompareNoCase("Unregserver") == 0)
        m_nShellCommand = AppUnregister;
    else if (p.CompareNoCase("dde") == 0)
        m_nShellCommand = FileDDE;
    else if (p.CompareNoCase("Embedding") == 0) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (p.CompareNoCase("Automation") == 0) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const char* pszParam) {
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast) {
    if (!bLast) return;
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
    if (m_bRunEmbedded || m_bRunAutomated) m_nShellCommand = FileNothing;
}

// The recent-file list.

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int)
    : m_nStart(nStart), m_names((size_t)std::max(nSize, 0)), m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat) {}

void CRecentFileList::Add(LPCTSTR lpszPathName) {
    if (!lpszPathName || !*lpszPathName || m_names.empty()) return;
    const CString path(lpszPathName);
    size_t i = 0;
    while (i + 1 < m_names.size() && m_names[i] != path) ++i;
    for (; i > 0; --i) m_names[i] = m_names[i - 1];
    m_names[0] = path;
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= GetSize()) return;
    m_names.erase(m_names.begin() + nIndex);
    m_names.emplace_back();
}

void CRecentFileList::ReadList() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    for (int i = 0; i < GetSize(); ++i) {
        CString entry;
        entry.Format(m_strEntryFormat.GetString(), i + 1);
        m_names[(size_t)i] = app->GetProfileString(m_strSectionName, entry, "");
    }
}

void CRecentFileList::WriteList() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    app->WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < GetSize(); ++i) {
        if (m_names[(size_t)i].IsEmpty()) break;
        CString entry;
        entry.Format(m_strEntryFormat.GetString(), i + 1);
        app->WriteProfileString(m_strSectionName, entry, m_names[(size_t)i]);
    }
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
    if (!pCmdUI) return;
    const bool any = GetSize() > 0 && !m_names[0].IsEmpty();
    CMenu* menu = pCmdUI->m_pMenu;
    if (!menu) {
        pCmdUI->Enable(any);
        return;
    }
    // The list's items stand where the first one stood; the first keeps its text while empty.
    if (m_strOriginal.IsEmpty()) menu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    for (int i = 1; i < GetSize(); ++i) menu->DeleteMenu(pCmdUI->m_nID + (UINT)i, MF_BYCOMMAND);
    if (!any) {
        pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    int n = 0;
    for (; n < GetSize() && !m_names[(size_t)n].IsEmpty(); ++n) {
        const QString file = QFileInfo(QString::fromLocal8Bit(m_names[(size_t)n].GetString())).fileName();
        CString text;
        text.Format("&%d %s", n + 1, AnsiFromQString(file).GetString());
        if (n == 0)
            menu->ModifyMenu(pCmdUI->m_nIndex, MF_BYPOSITION | MF_STRING, pCmdUI->m_nID, text);
        else
            menu->InsertMenu(pCmdUI->m_nIndex + (UINT)n, MF_BYPOSITION | MF_STRING, pCmdUI->m_nID + (UINT)n,
                             text);
    }
    pCmdUI->m_nIndex += (UINT)(n - 1);
    pCmdUI->m_nIndexMax += (UINT)(n - 1);
    pCmdUI->m_bEnableChanged = TRUE;
}

// The application.

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) {
    g_app = this;
    m_pszAppName = Dup(lpszAppName);
}

CWinApp::~CWinApp() {
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    while (!m_templateList.IsEmpty()) delete static_cast<CDocTemplate*>(m_templateList.RemoveHead());
    Free(m_pszAppName);
    Free(m_pszExeName);
    Free(m_pszHelpFilePath);
    Free(m_pszProfileName);
    Free(m_pszRegistryKey);
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    AfxEnsureQtApplication();
    if (!m_pMainWnd) PostQuitMessage(0);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QMetaObject::Connection c;
    if (dispatcher)
        c = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this]() {
            if (m_bIdlePending) RunIdle();
        });
    g_inRun = true;
    if (m_pMainWnd) {
        g_quitCode = QApplication::exec();
    }
    g_inRun = false;
    QObject::disconnect(c);
    return ExitWritingSettingsOnce(this);
}

void CWinApp::RunIdle() {
    m_bIdlePending = FALSE;
    for (LONG n = 0; n < 8 && OnIdle(n); ++n) {
    }
}

int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    return g_quitCode;
}

BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount == 0) {
        if (m_pMainWnd && m_pMainWnd->GetSafeHwnd() && m_pMainWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            static_cast<CFrameWnd*>(m_pMainWnd)->OnIdleUpdateFrame();
        return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG*) {
    return FALSE;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    for (int i = 1; i < m_argc; ++i) {
        const char* a = m_argv[i];
        const bool last = i == m_argc - 1;
        const bool prefixed = a && (a[0] == '-' || a[0] == '/') && a[1];
        if (prefixed && rCmdInfo.IsSwitchName(a + 1))
            rCmdInfo.ParseParam(a + 1, TRUE, last);
        else
            rCmdInfo.ParseParam(a ? a : "", FALSE, last);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr)) OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        if (!OpenDocumentFile(rCmdInfo.m_strFileName)) return FALSE;
        if (m_pMainWnd) m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        return FALSE;
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister:
        return FALSE;
    default:
        return TRUE;
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (pTemplate) m_templateList.AddTail(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return m_templateList.GetHeadPosition();
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    CDocTemplate* best = nullptr;
    CDocument* open = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* t = GetNextDocTemplate(pos);
        CDocument* doc = nullptr;
        CDocTemplate::Confidence m = t->MatchDocType(lpszFileName, doc);
        if (m > bestMatch) {
            bestMatch = m;
            best = t;
            if (m == CDocTemplate::yesAlreadyOpen) open = doc;
        }
        if (m == CDocTemplate::yesAttemptNative) break;
    }
    if (open) {
        POSITION vp = open->GetFirstViewPosition();
        if (vp)
            if (CFrameWnd* f = open->GetNextView(vp)->GetParentFrame()) f->ActivateFrame();
        return open;
    }
    if (!best) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    return best->OpenDocumentFile(lpszFileName);
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
    if (m_pRecentFileList) m_pRecentFileList->Add(lpszPathName);
}

BOOL CWinApp::SaveAllModified() {
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        if (!GetNextDocTemplate(pos)->SaveAllModified()) return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) {
    CString filter, ext;
    auto addTemplate = [&](CDocTemplate* t) {
        CString name, e;
        if (t->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty() &&
            t->GetDocString(e, CDocTemplate::filterExt) && !e.IsEmpty()) {
            filter += name + "|*" + e + "|";
            if (ext.IsEmpty()) ext = e.Mid(1);
        }
    };
    if (pTemplate)
        addTemplate(pTemplate);
    else
        for (POSITION pos = GetFirstDocTemplatePosition(); pos;) addTemplate(GetNextDocTemplate(pos));
    filter += AfxLoadString(AFX_IDS_ALLFILTER) + "|*.*||";
    CFileDialog dlg(bOpenFileDialog, ext.IsEmpty() ? nullptr : ext.GetString(), fileName,
                    lFlags | OFN_HIDEREADONLY, filter, m_pMainWnd);
    CString title = AfxLoadString(nIDSTitle);
    dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() != IDOK) return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}

// The profile.

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    Free(m_pszRegistryKey);
    m_pszRegistryKey = Dup(lpszRegistryKey);
    Free(m_pszProfileName);
    m_pszProfileName = Dup(m_pszAppName);
}

static HKEY OpenSection(const CWinApp* app, LPCTSTR lpszSection, bool create) {
    CString path = "Software\\";
    if (app->m_pszRegistryKey && *app->m_pszRegistryKey) path += CString(app->m_pszRegistryKey) + "\\";
    path += app->m_pszProfileName ? app->m_pszProfileName : (app->m_pszAppName ? app->m_pszAppName : "");
    if (lpszSection && *lpszSection) path += CString("\\") + lpszSection;
    HKEY h = nullptr;
    LSTATUS r =
        create ? RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr)
               : RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &h);
    return r == ERROR_SUCCESS ? h : nullptr;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    HKEY h = OpenSection(this, lpszSection, false);
    if (!h) return (UINT)nDefault;
    DWORD type = 0, value = 0, cb = sizeof value;
    LSTATUS r = RegQueryValueExA(h, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &cb);
    RegCloseKey(h);
    return r == ERROR_SUCCESS && type == REG_DWORD && cb == sizeof value ? value : (UINT)nDefault;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    HKEY h = OpenSection(this, lpszSection, true);
    if (!h) return FALSE;
    DWORD v = (DWORD)nValue;
    LSTATUS r = RegSetValueExA(h, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    RegCloseKey(h);
    return r == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    HKEY h = OpenSection(this, lpszSection, false);
    const CString def = lpszDefault ? lpszDefault : "";
    if (!h) return def;
    DWORD type = 0, cb = 0;
    CString out = def;
    if (RegQueryValueExA(h, lpszEntry, nullptr, &type, nullptr, &cb) == ERROR_SUCCESS && type == REG_SZ) {
        std::vector<BYTE> buf(cb + 1);
        if (RegQueryValueExA(h, lpszEntry, nullptr, &type, buf.data(), &cb) == ERROR_SUCCESS)
            out = CString(reinterpret_cast<const char*>(buf.data()));
    }
    RegCloseKey(h);
    return out;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    if (!lpszEntry) {
        HKEY app = OpenSection(this, nullptr, false);
        if (!app) return TRUE;
        LSTATUS r = RegDeleteTreeA(app, lpszSection);
        RegCloseKey(app);
        return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
    }
    if (!lpszValue) {
        HKEY h = OpenSection(this, lpszSection, false);
        if (!h) return TRUE;
        LSTATUS r = RegDeleteValueA(h, lpszEntry);
        RegCloseKey(h);
        return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
    }
    HKEY h = OpenSection(this, lpszSection, true);
    if (!h) return FALSE;
    LSTATUS r = RegSetValueExA(h, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                               (DWORD)std::strlen(lpszValue) + 1);
    RegCloseKey(h);
    return r == ERROR_SUCCESS;
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
    if (ppData) *ppData = nullptr;
    if (pBytes) *pBytes = 0;
    HKEY h = OpenSection(this, lpszSection, false);
    if (!h) return FALSE;
    DWORD type = 0, cb = 0;
    BOOL ok = FALSE;
    if (RegQueryValueExA(h, lpszEntry, nullptr, &type, nullptr, &cb) == ERROR_SUCCESS && type == REG_BINARY) {
        auto* data = new BYTE[cb ? cb : 1];
        if (RegQueryValueExA(h, lpszEntry, nullptr, &type, data, &cb) == ERROR_SUCCESS && ppData && pBytes) {
            *ppData = data;
            *pBytes = cb;
            ok = TRUE;
        } else {
            delete[] data;
        }
    }
    RegCloseKey(h);
    return ok;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes) {
    HKEY h = OpenSection(this, lpszSection, true);
    if (!h) return FALSE;
    LSTATUS r = RegSetValueExA(h, lpszEntry, 0, REG_BINARY, pData, nBytes);
    RegCloseKey(h);
    return r == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (nMaxMRU > 0) {
        m_pRecentFileList =
            new CRecentFileList(0, "Recent File List", "File%d", (int)std::min<UINT>(nMaxMRU, 16));
        m_pRecentFileList->ReadList();
    }
    m_nNumPreviewPages = (int)GetProfileInt("Settings", "PreviewPages", 0);
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList) m_pRecentFileList->WriteList();
    if (m_pRecentFileList || m_nNumPreviewPages)
        WriteProfileInt("Settings", "PreviewPages", m_nNumPreviewPages);
}

// Resources.

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return LoadIconA(nullptr, MAKEINTRESOURCEA(nIDResource));
}

HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const {
    return LoadIconA(nullptr, lpszIconName);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
    return LoadCursorA(nullptr, MAKEINTRESOURCEA(nIDResource));
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const {
    return LoadCursorA(nullptr, lpszCursorName);
}

void CWinApp::DoWaitCursor(int nCode) {
    m_nWaitCursorCount += nCode > 0 ? 1 : nCode < 0 ? -1 : 0;
    if (m_nWaitCursorCount < 0) m_nWaitCursorCount = 0;
    AfxDoWaitCursor(nCode);
}

void CWinApp::WinHelp(DWORD_PTR, UINT) {}

// Standard commands.

void CWinApp::OnFileNew() {
    POSITION pos = GetFirstDocTemplatePosition();
    if (!pos) return;
    GetNextDocTemplate(pos)->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    CString name;
    if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    OpenDocumentFile(name);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
    if (!m_pRecentFileList) return FALSE;
    const int i = (int)(nID - ID_FILE_MRU_FILE1);
    if (i < 0 || i >= m_pRecentFileList->GetSize()) return FALSE;
    const CString path = (*m_pRecentFileList)[i];
    if (path.IsEmpty()) return FALSE;
    if (!OpenDocumentFile(path)) m_pRecentFileList->Remove(i);
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(pCmdUI);
    else if (pCmdUI)
        pCmdUI->Enable(FALSE);
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnHelp() {
    WinHelp(0, HELP_CONTEXT);
}
void CWinApp::OnHelpIndex() {
    WinHelp(0, HELP_INDEX);
}
void CWinApp::OnHelpFinder() {
    WinHelp(0, HELP_FINDER);
}
void CWinApp::OnHelpUsing() {
    WinHelp(0, HELP_HELPONHELP);
}
void CWinApp::OnContextHelp() {
    WinHelp(0, HELP_CONTEXT);
}
void CWinApp::OnHelpDefault() {
    WinHelp(0, HELP_CONTEXT);
}

// Start.

int AfxWinMain(int argc, char** argv) {
    if (!QCoreApplication::instance()) {
        static int s_argc = argc;
        new QApplication(s_argc, argv);
    }
    AfxEnsureQtApplication();
    QApplication::setQuitOnLastWindowClosed(false);
    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fprintf(stderr, "No application object.\n");
        return -1;
    }
    app->m_argc = argc;
    app->m_argv = argv;
    const CString exe = AfxGetModuleFileName();
    CString name = argc > 0 && argv[0] ? CString(argv[0]) : exe;
    name = name.Mid(name.ReverseFind('/') + 1);
    if (!app->m_pszExeName) app->m_pszExeName = Dup(name);
    if (!app->m_pszAppName) app->m_pszAppName = Dup(name);
    if (!app->m_pszProfileName) app->m_pszProfileName = Dup(app->m_pszAppName);
    if (!app->m_pszHelpFilePath) app->m_pszHelpFilePath = Dup(AfxGetModuleFolder() + name + ".hlp");
    int code;
    if (!app->InitApplication() || !app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd()) app->m_pMainWnd->DestroyWindow();
        code = ExitWritingSettingsOnce(app);
    } else {
        code = app->Run();
    }
    return code;
}

void CWnd::MainWindowDestroyed(CWnd* pWnd) {
    CWinApp* app = AfxGetApp();
    if (!app || app->m_pMainWnd != pWnd) return;
    app->m_pMainWnd = nullptr;
    g_quitCode = 0;
    if (g_inRun) QCoreApplication::exit(0);
}

void PostQuitMessage(int nExitCode) {
    g_quitCode = nExitCode;
    if (g_inRun) QCoreApplication::exit(nExitCode);
}
