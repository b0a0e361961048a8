// Pieces of owner-drawn menu items that the programs' icon menus share: the disabled look of an
// icon, the 3-D frames and the dithered box of checked items, and captions with their "&" marks.
#pragma once
#include "platform/afxwin/AfxWin.h"

// A new icon in the system's disabled look (the caller owns it); null for none.
HICON DisabledIcon(HICON hIcon);
void Sunken(CDC* pDC, const RECT& r);
void Raised(CDC* pDC, const RECT& r);
// Every pixel whose x + y is odd in the button-highlight colour, the others in the menu colour.
void Dither(CDC* pDC, const RECT& r);
// Draws a menu caption in the selected font, single line, vertically centred in the rectangle:
// "&" marks the next character (drawn underlined) and "&&" stands for "&"; right-aligned when
// asked. Returns the extent of the text drawn.
SIZE DrawMenuCaption(CDC* pDC, const CString& text, const RECT& rect, BOOL rightAligned);
// The extent of such a caption.
SIZE MeasureMenuCaption(CDC* pDC, const CString& text);
