// The application's calls into the settings profile, the registrations and the small dialogs.
#include "sheet_editor/shell/TolvaAppServices.h"

#include "platform/afxwin/Resources.h"
#include "sheet_editor/shell/StartupSplashDlg.h"
#include "sheet_editor/shell/TolvaAboutDlg.h"
#include "sheet_editor/shell/TolvaRegistration.h"
#include "sheet_editor/shell/TolvaSettings.h"

namespace tolvaapp {

// Forwards the application's settings and registration calls to the functions that do the work,
// and creates or runs the small dialogs, so that callers need only the tolvaapp functions.
void LoadSettings(CWinApp& app, CMainFrameState& frame, int& nZoom) {
    LoadTolvaSettings(app, frame, nZoom);
}

void SaveSettings(CWinApp& app, const CMainFrameState& frame, int nZoom) {
    SaveTolvaSettings(app, frame, nZoom);
}

// The leading :: selects the global function; without it the call would find this one and recurse
// without end.
void RegisterFigureServer(const CString& programFolder) {
    ::RegisterFigureServer(programFolder);
}

void RegisterFormulaServer(const CString& programFolder) {
    ::RegisterFormulaServer(programFolder);
}

BOOL RegisterShellFileTypes(const CString& programPath, BOOL bCompat) {
    return ::RegisterShellFileTypes(programPath, bCompat);
}

CDialog* CreateSplash(CWnd* pParent) {
    auto* pSplash = new CStartupSplashDlg;
    if (pSplash->Create(pParent)) return pSplash;
    // A dialog whose Create failed is freed here, so the caller owns either a created splash or
    // nothing.
    delete pSplash;
    return nullptr;
}

void ReadSplashAhead() {
    const CDialogTemplate* t = AfxFindDialogTemplate(CStartupSplashDlg::IDD);
    if (!t) return;
    for (const CDialogItemTemplate& item : t->items) {
        bool number = false;
        // toUInt clears number when the text is not a plain number, so a picture ID of 0 from a
        // failed conversion is never decoded.
        const UINT picture = item.text.toUInt(&number);
        if (item.id == CStartupSplashDlg::IDC_PICTURE && item.textIsId && number) AfxDecodeBitmapAhead(picture);
    }
}

INT_PTR RunAboutBox() {
    CTolvaAboutDlg dlg;
    return dlg.DoModal();
}

} // namespace tolvaapp
