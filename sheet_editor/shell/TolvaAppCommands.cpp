// The command line, the document type, and the application's own commands.
#include "sheet_editor/shell/TolvaApp.h"

#include "sheet_editor/document/TolvaDoc.h"
#include "sheet_editor/shell/TolvaAppServices.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <cstring>

namespace {

// Turns start-up switches into a run mode and companion paths, sets up new documents, and answers
// the open, recent-file, about and help commands. ParseParam builds m_State one argument at a
// time, so a switch must come before the paths it governs. CreateNewDocument hands the
// application's run mode and Word flag to a CTolvaDoc. The recent-file and help commands check
// that their file exists and show a message if not.
const char16_t kFileNotFound[] = u"ファイルが見つかりません。";
const char16_t kHelpNotFound[] = u"ヘルプファイルが見つかりません。\n%s";

struct RunSwitch {
    const char* name;
    int mode;
};
// Compared case-sensitively.
const RunSwitch kRunSwitches[] = {
    {"k1", RUN_HANDED_OVER},
    {"w", RUN_WORD},
    {"wq", RUN_WORD | RUN_CLOSE_AFTER},
    {"t", RUN_ICHITARO},
    {"tq", RUN_ICHITARO | RUN_CLOSE_AFTER},
};

const RunSwitch* FindRunSwitch(const char* name) {
    for (const RunSwitch& s : kRunSwitches)
        if (name && std::strcmp(name, s.name) == 0) return &s;
    return nullptr;
}

} // namespace

// --- the command line ---

BOOL CTolvaCommandLineInfo::IsSwitchName(const char* pszName) const {
    return FindRunSwitch(pszName) != nullptr || CCommandLineInfo::IsSwitchName(pszName);
}

void CTolvaCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) {
    if (bFlag) {
        // The last conversion switch wins.
        if (const RunSwitch* s = FindRunSwitch(pszParam)) m_State.nRunMode = s->mode;
        m_State.nPositional = 0;
    } else {
        // Only the second path after a switch is kept here. With w, a.qmp, b.doc the count is 0 at
        // a.qmp and 1 at b.doc, so strWordPath becomes b.doc; any switch between the two resets
        // the count and b.doc is passed over.
        if (m_State.nPositional == 1) {
            if (m_State.nRunMode & RUN_WORD)
                m_State.strWordPath = pszParam;
            else if (m_State.nRunMode & RUN_ICHITARO)
                m_State.strIchitaroPath = pszParam;
        }
        ++m_State.nPositional;
    }
    CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
}

// --- the document type ---

CTolvaDocTemplate::CTolvaDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CSingleDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

// No path is refused: a last extension equal to the template's, ignoring case, gives the native
// match, and everything else, a null path included, the foreign one. "a.old.QMP" compares as
// ".QMP" and is native when the extension is ".qmp".
CDocTemplate::Confidence CTolvaDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) {
    rpDocMatch = nullptr;
    CString ext;
    if (!GetDocString(ext, filterExt) || ext.IsEmpty()) ext = ".qmp";
    const CString path(lpszPathName ? lpszPathName : "");
    const int dot = path.ReverseFind('.');
    if (dot >= 0 && path.Mid(dot).CompareNoCase(ext) == 0) return yesAttemptNative;
    return yesAttemptForeign;
}

CDocument* CTolvaDocTemplate::CreateNewDocument() {
    CDocument* pDoc = CSingleDocTemplate::CreateNewDocument();
    if (auto* pTolva = dynamic_cast<CTolvaDoc*>(pDoc))
        if (auto* app = dynamic_cast<CTolvaApp*>(AfxGetApp())) {
            pTolva->m_nRunMode = app->GetRunMode();
            pTolva->m_bWordPresent = app->m_bWordPresent;
            // The hook holds a bare pointer, so the application must outlive the document.
            pTolva->m_ExitCodeHook = [app](int nCode) { app->SetExitCode(nCode); };
        }
    return pDoc;
}

// --- the application's commands ---

void CTolvaApp::OnFileOpen() {
    const CString filter = CString(u"プリントファイル(*.") + m_strDefaultExt + ")|*." + m_strDefaultExt + "|" +
                           AfxLoadString(AFX_IDS_ALLFILTER) + "|*.*||";
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST, filter,
                    m_pMainWnd);
    const CString title = AfxLoadString(AFX_IDS_OPENFILE);
    // lpstrTitle only points at the text, so title has to stay alive until DoModal returns.
    dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() != IDOK) return;
    const CString path = dlg.GetPathName();
    if (!path.IsEmpty()) OpenDocumentFile(path);
}

// FALSE means there was no such entry; a listed file that has vanished is reported, dropped from
// the list and counted as handled.
BOOL CTolvaApp::OnOpenRecentFile(UINT nID) {
    if (!m_pRecentFileList) return FALSE;
    // An ID below the first wraps as unsigned and the cast makes it negative, which the next test
    // rejects.
    const int n = (int)(nID - ID_FILE_MRU_FILE1);
    if (n < 0 || n >= m_pRecentFileList->GetSize()) return FALSE;
    const CString path = (*m_pRecentFileList)[n];
    if (path.IsEmpty()) return FALSE;
    if (QFileInfo(QString::fromLocal8Bit(path.GetString())).isFile()) return CWinApp::OnOpenRecentFile(nID);
    AfxMessageBox(CString(kFileNotFound));
    m_pRecentFileList->Remove(n);
    return TRUE;
}

void CTolvaApp::OnAppAbout() {
    tolvaapp::RunAboutBox();
}

void CTolvaApp::WinHelp(DWORD_PTR, UINT) {
    // One HTML help file serves the contents, the index and the search.
    const QString file = QString::fromLocal8Bit(m_strHelpFile.GetString());
    if (m_strHelpFile.IsEmpty() || !QFileInfo(file).isFile()) {
        CString text;
        text.Format(CString(kHelpNotFound).GetString(), m_strHelpFile.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // fromLocalFile keeps characters such as '#' as part of the path instead of starting a
    // fragment.
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}
