// The formula editor's character palette: the shared palette bar from template 133, hidden while
// a server is active in place, with the ten tabs of the character palette and no gaiji palette.
#pragma once
#include "gui/PaletteBar.h"

#define IDW_NESSIK_PALETTE_BAR 133

enum { kPaletteCharacterMode = 1 };

// FALSE when the bar or its tabs cannot be made.
BOOL CreatePaletteBar(CPaletteBar& bar, CFrameWnd* pParent, int mode, CWnd* pTarget);
