// Stand-ins until the settings profile, the registrations and the small dialogs are part of the
// program: nothing is read or written, no splash is shown.
#include "sheet_editor/shell/TolvaAppServices.h"

namespace tolvaapp {

void LoadSettings(CWinApp&, CMainFrameState&, int& nZoom) {
    nZoom = 100;
}

void SaveSettings(CWinApp&, const CMainFrameState&, int) {}

void RegisterFigureServer(const CString&) {}

void RegisterFormulaServer(const CString&) {}

BOOL RegisterShellFileTypes(const CString&, BOOL) {
    return TRUE;
}

CDialog* CreateSplash(CWnd*) {
    return nullptr;
}

INT_PTR RunAboutBox() {
    return IDOK;
}

} // namespace tolvaapp
