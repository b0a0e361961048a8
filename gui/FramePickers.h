// What the frames of the sheet editor and the formula editor do alike: the drop-down pickers
// under their format-bar and template buttons, the desktop's character table, and the palette's
// characters (message 1034) handed on to the active view.
#pragma once
#include "platform/afxwin/AfxWin.h"

#define WM_INSERT_STRING (WM_USER + 10) // 1034: one character at the caret (from the palettes)
#define ID_CHARACTER_MAP 32888

// Where a picker opens: the bottom-left corner of the button in screen coordinates; (-1, -1)
// when the bar has no such button.
CPoint PickerPosition(CToolBar& bar, UINT buttonId);
// The picker of a drop-down command (colours 32790 and 32862, shading 32859, lines 32789, 32855
// and 32858 under the format bar; template groups under the template bar), tracked for the frame,
// which receives the choice as a command. Quiet on every failure.
void TrackFramePicker(CFrameWnd* pFrame, UINT nID, CToolBar& formatBar, CToolBar& mathBar);
// The desktop's own character table, started once and reused while it runs; a failed start is
// silent.
void StartCharacterMap();
// The palette's character to the frame's active view; 0 without one.
LRESULT ForwardToActiveView(CFrameWnd* pFrame, UINT message, WPARAM wParam, LPARAM lParam);
