// Routines for packed device-independent bitmaps: a global memory block holding a
// BITMAPINFOHEADER (or a BITMAPCOREHEADER), the colour table and the bits. Every routine that
// takes a handle reads only within the block that GlobalSize reports.
#pragma once
#include "platform/gdi/GdiObject.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/Rect.h"

// From a header in memory (the caller vouches for the header's bytes).
LONG DIBWidth(const void* header);
LONG DIBHeight(const void* header);
WORD DIBNumColors(const void* header); // biClrUsed, else 2, 16 or 256 for 1, 4 or 8 bits

// Draws the source rectangle of the DIB into the destination rectangle; 0 for a null handle or a
// block too small for what its header describes.
int PaintDIB(HDC hdc, LPRECT dest, HGLOBAL dib, LPRECT src, CPalette* palette);
// A logical palette of the colour table; null without one.
HPALETTE CreateDIBPalette(HGLOBAL dib);
// A movable, zero-initialised copy of the block; null for a null handle or when out of memory.
HGLOBAL CopyGlobalHandle(HGLOBAL h);
// The width and height; (0, 0) when the block cannot be locked, is too small or a value is negative.
CSize GetDIBSize(HGLOBAL dib);
