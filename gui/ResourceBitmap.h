// A bitmap of the program's resource scripts as a GDI bitmap, put in place of what the bitmap
// held (CBitmap::LoadBitmap itself keeps the old bitmap when the picture is missing).
#pragma once

#include "platform/gdi/GdiObject.h"

// FALSE, and the bitmap empty, when there is no such picture. Transparent pixels take the
// colour of the dialogs.
BOOL LoadResourceBitmap(CBitmap* bitmap, UINT nID);
