// What node drawing takes from the process-wide fonts and drawing resources: the default text
// font, installed-font lookups and the cached pens and brushes (owned by the process-wide set;
// callers select and deselect them, never delete them).
#pragma once

#include "platform/win/WinTypes.h"

typedef struct HPEN__* HPEN;
typedef struct HBRUSH__* HBRUSH;

// The default text font, horizontal or in its vertical "@" form.
void EditDefaultTextFont(LOGFONTA* pOut, BOOL vertical);
// Copies the installed font of that face; FALSE (and nothing written) when not installed.
BOOL EditFindInstalledFont(LPCSTR face, LOGFONTA* pOut);
// Gives the font the face data of an installed face; leaves it unchanged otherwise.
void EditApplyFontFace(LOGFONTA* pFont, LPCSTR face);

// One-pixel pen of a pen style (PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT) in a
// standard colour (black for any colour outside the sixteen).
HPEN EditCachedPen(int style, COLORREF color);
HBRUSH EditSolidBrush(COLORREF color);
// Shading pattern brush of kind 0..5; null otherwise.
HBRUSH EditPatternBrush(int kind);
