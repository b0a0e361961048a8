// A bitmap of the program's resource scripts as a GDI bitmap (CBitmap::LoadBitmap sees only the
// drawing layer's own bitmaps).
#pragma once

#include "platform/gdi/GdiObject.h"

// Replaces what the bitmap held; FALSE, and the bitmap empty, when there is no such picture.
BOOL LoadResourceBitmap(CBitmap* bitmap, UINT nID);
