// The sheet editor's profile: window placement, the default fonts of the model, the default
// numbering of underlines and the zoom, read once at start and written once at exit.
#pragma once
#include "platform/afxwin/WinApp.h"
#include "sheet_editor/shell/MainFrameHost.h"

// Reads "Options", "Settings\Font", "Settings\Bango" and "Settings" into the frame state, the
// model's default fonts, the underline-number defaults, the zoom and the bounds of what one file
// may make ("MaxFileSize", "LoadMemory" in MB, read only). A missing value, or one of another
// size than the one written, takes its default.
void LoadTolvaSettings(CWinApp& app, CMainFrameState& frame, int& nZoom);
// Writes every value from the current state, in the same order.
void SaveTolvaSettings(CWinApp& app, const CMainFrameState& frame, int nZoom);
