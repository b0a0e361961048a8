// Character text measured and drawn as the switch UseWideTextOut says: with the wide-character
// text functions, or converted to the ANSI code page (932) through the multibyte ones.
#pragma once

#include "model/core/StringW.h"
#include "platform/gdi/GdiTypes.h"

BOOL NodeTextExtent(HDC hdc, const CStringW& text, SIZE* size);
BOOL NodeTextOut(HDC hdc, int x, int y, const CStringW& text);
