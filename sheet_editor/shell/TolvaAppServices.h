// What the application object takes from the settings profile, the registrations and the small
// frame dialogs, in one place.
#pragma once
#include "platform/afxwin/AfxWin.h"
#include "sheet_editor/shell/MainFrameHost.h"

namespace tolvaapp {

// The profile's window placement, fonts, numbering defaults and zoom.
void LoadSettings(CWinApp& app, CMainFrameState& frame, int& nZoom);
void SaveSettings(CWinApp& app, const CMainFrameState& frame, int nZoom);

// The figure and formula editors as embedding servers beside the program; failures are silent.
void RegisterFigureServer(const CString& programFolder);
void RegisterFormulaServer(const CString& programFolder);
// The print-file type of the desktop.
BOOL RegisterShellFileTypes(const CString& programPath, BOOL bCompat);

// The modeless splash shown until the main window is up; null when it cannot be made. The
// caller destroys its window and deletes it.
CDialog* CreateSplash(CWnd* pParent);
// Reads the resource scripts and decodes the splash's picture ahead of the splash, for a start
// that has the time while something else loads beside it.
void ReadSplashAhead();
// The about box, modal; its result.
INT_PTR RunAboutBox();

} // namespace tolvaapp
