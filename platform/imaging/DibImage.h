// Packed DIB memory to and from Qt images, for the layers that paint with Qt.
#pragma once
#include "platform/win/WinTypes.h"
#include "platform/win/GlobalMemory.h"

#include <QImage>

// The DIB as an image (indexed depths become Format_Indexed8, 16 and 24 bits Format_RGB32,
// 32 bits Format_ARGB32 when any alpha byte is set, else Format_RGB32). A null image when the
// memory does not hold a readable DIB; the memory is left as it is.
QImage DibToImage(HGLOBAL dib);
QImage DibToImage(const void* bytes, size_t size);

// True when the memory holds a DIB that DibToImage can read: a known header, a supported depth
// and compression, and a colour table and bits that fit into the size.
BOOL IsPackedDib(const void* bytes, size_t size);

// New movable global memory holding the image as a bottom-up DIB of the given depth
// (1, 4, 8, 24 or 32; 0 picks 8 for indexed images, 32 for images with alpha, else 24).
// Null on failure.
HGLOBAL ImageToDib(const QImage& image, int bitsPerPixel);

// An Indexed8 image with at most maxColors (2 to 256) table entries: the image's own table when
// it fits, else an exact table of its colours when there are few enough, else a reduced one.
QImage ImageToIndexed(const QImage& image, int maxColors);
