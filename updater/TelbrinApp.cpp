// The updater's run: switch, confirmation, checks of all five entries before anything is
// written, the replacement all or none, and the closing message.
#include "updater/TelbrinApp.h"

#include "platform/afxwin/Resources.h"
#include "platform/afxwin/UiServices.h"
#include "updater/FileVersion.h"
#include "updater/InstallFolders.h"
#include "updater/PatchFileOps.h"

#include <strings.h>

#include <clocale>
#include <exception>

IMPLEMENT_DYNAMIC(CTelbrinApp, CWinApp)

namespace {

// nText is loaded only without pText, so a caller with a finished text may pass 0, as
// ShowPatchError does.
int Ask(UINT nText, UINT nCaption, UINT nType, const CString* pText = nullptr) {
    return AfxGetUiServices()->MessageBox(nullptr, pText ? *pText : AfxLoadString(nText),
                                          AfxLoadString(nCaption), nType);
}

} // namespace

BOOL CTelbrinApp::InitInstance() {
    // The error texts show a number; they read the same in every locale.
    std::setlocale(LC_NUMERIC, "C");
    // On Cancel nothing is checked or written, and no closing message follows.
    if (ConfirmPatch()) ShowResult(RunPatch());
    return FALSE;
}

// Only the first argument counts, in either case: "/S" is silent, but "/s" in second place is not.
BOOL CTelbrinApp::IsSilentMode() {
    return m_argc > 1 && m_argv && m_argv[1] && strcasecmp(m_argv[1], "/s") == 0;
}

BOOL CTelbrinApp::ConfirmPatch() {
    if (IsSilentMode()) return TRUE;
    CString text;
    text.Format((LPCTSTR)AfxLoadString(IDS_CONFIRM), (LPCTSTR)AfxLoadString(IDS_PRODUCT_TITLE));
    return Ask(IDS_CONFIRM, IDS_CONFIRM_CAPTION, MB_OKCANCEL | MB_ICONQUESTION, &text) == IDOK;
}

// Errors end here. By the time a message shows, unwinding has destroyed ReplaceFiles'
// CPatchReplacement, whose destructor rolls back what was not committed. The value returned then
// makes ShowResult add the interrupted box after the error box.
int CTelbrinApp::RunPatch() {
    try {
        return ApplyPatches();
    } catch (PatchError code) {
        ShowPatchError(code);
    } catch (...) {
        ShowPatchError(PatchErrorOther);
    }
    return kPatchInterrupted;
}

void CTelbrinApp::ShowResult(int nResult) {
    if (IsSilentMode()) return;
    switch (nResult) {
    case kPatchApplied:
        Ask(IDS_APPLIED, IDS_APPLIED_CAPTION, MB_OK | MB_ICONINFORMATION);
        break;
    case kPatchUpToDate:
        Ask(IDS_UP_TO_DATE, IDS_UP_TO_DATE_CAPTION, MB_OK | MB_ICONINFORMATION);
        break;
    default:
        Ask(IDS_INTERRUPTED, IDS_INTERRUPTED_CAPTION, MB_OK | MB_ICONEXCLAMATION);
        break;
    }
}

void CTelbrinApp::ShowPatchError(int nCode) {
    if (IsSilentMode()) return;
    // Keeps the string within the eight error texts: code 2 loads 122, and a code of 8 or more
    // falls back to 127.
    if (nCode < 0 || nCode >= kPatchErrorCount) nCode = PatchErrorOther;
    CString text;
    text.Format((LPCTSTR)AfxLoadString(IDS_PATCH_ERROR + nCode), kSuiteVersion);
    Ask(0, IDS_PATCH_ERROR_CAPTION, MB_OK | MB_ICONEXCLAMATION, &text);
}

// The queue is complete before ReplaceFiles starts, so an entry that is too old or fails its check
// stops the run with no file touched.
int ApplyPatches() {
    std::vector<CQueuedPatch> queue;
    for (const CPatchEntry& entry : kPatchTable) {
        std::string path;
        switch (CheckVersions(entry, path)) {
        case 0:
            // The queue keeps a pointer to the entry; kPatchTable lasts for the whole run, so it
            // stays valid.
            queue.push_back({&entry, path});
            break;
        case 1:
            throw PatchErrorOldVersion;
        // An entry already up to date is left out, while the others can still be replaced.
        default:
            break;
        }
    }
    if (queue.empty()) return kPatchUpToDate;
    ReplaceFiles(queue);
    return kPatchApplied;
}

int CheckVersions(const CPatchEntry& entry, std::string& path) {
    const CString folder = ReadInstallFolder(entry.pszFolderValue);
    // A folder that fails the ownership check is reported just like one that is not recorded.
    if (folder.IsEmpty() || !IsTrustedInstallPath(folder)) throw PatchErrorNotInstalled;
    path = (LPCTSTR)JoinInstallPath(folder, entry.pszFile);
    // Only a plain file is a program to replace: a link, a folder or a device is not read.
    struct stat st;
    // A program missing from a recorded folder therefore ends as PatchErrorNoVersion, not
    // PatchErrorNotInstalled.
    if (PatchFileOps().Lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw PatchErrorNoVersion;
    CFileVersion version(path.c_str());
    return version.Compare(entry.nMinimumVersion, entry.nNewVersion);
}
