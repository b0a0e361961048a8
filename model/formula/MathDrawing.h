// Stretchy accents and fences drawn with pen strokes instead of font glyphs, so that they
// can take any width or height. All coordinates are device units.
#pragma once

#include "platform/gdi/Gdi.h"

// Arc over its base (⌢, ︵); rayDy lifts the rays' end points below the box top.
int DrawStretchArc(CDC* pDC, int penWidth, const RECT& box, int rayDy, COLORREF color);
// Horizontal arrow; heads 1 = right, 2 = left, 3 = both.
int DrawStretchArrow(CDC* pDC, int penWidth, const RECT& box, int headLength, int headWidth, int heads,
                     COLORREF color);
// Horizontal brace; kind 1 = over brace, 2 = under brace.
int DrawStretchBrace(CDC* pDC, int penWidth, const RECT& box, int kind, COLORREF color);

// Fences; side 1 = opening, 2 = closing.
int DrawFenceBrace(CDC* pDC, int penWidth, const RECT& box, int side, COLORREF color);
int DrawFenceParen(CDC* pDC, int penWidth, const RECT& box, int side, COLORREF color);
int DrawFenceBracket(CDC* pDC, int penWidth, const RECT& box, int side, COLORREF color);
int DrawFenceAngle(CDC* pDC, int penWidth, const RECT& box, int side, COLORREF color);
int DrawFenceShell(CDC* pDC, int penWidth, const RECT& box, int side, COLORREF color);
