// Image files to and from packed device-independent bitmaps (header, colour table, bits,
// rows bottom-up and padded to 4 bytes). A library bitmap sits between the two: files load
// into one and save from one, and it converts to and from DIB memory.
#pragma once
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"
#include "platform/win/GlobalMemory.h"

// File-format codes: reported in the file information and taken by ImageSaveFile.
#define IMAGE_FORMAT_GIF 2
#define IMAGE_FORMAT_BMP 6
#define IMAGE_FORMAT_JPEG 10
#define IMAGE_FORMAT_PNG 75

// Results; every operation returns IMAGE_SUCCESS or one of the negative codes.
#define IMAGE_SUCCESS 1
#define IMAGE_ERROR_FAILURE -1
#define IMAGE_ERROR_NO_MEMORY -2
#define IMAGE_ERROR_FILE_OPEN -3
#define IMAGE_ERROR_FORMAT -4
#define IMAGE_ERROR_DAMAGED -5
#define IMAGE_ERROR_BITMAP -6
#define IMAGE_ERROR_FILE_WRITE -7
#define IMAGE_ERROR_PARAMETER -8

// Colour orders of the load call; DIB memory is always blue, green, red.
#define IMAGE_ORDER_RGB 0
#define IMAGE_ORDER_BGR 1

// The file information record (1132 bytes), zeroed by the loader before it fills it.
struct IMAGE_FILE_INFO {
    INT Format;       // one of IMAGE_FORMAT_*
    INT Reserved1[4]; // 0
    INT Width;        // pixels
    INT Height;       // pixels
    INT BitsPerPixel; // depth of the bitmap as the file stores it (1, 4, 8, 24 or 32)
    INT SizeDisk;     // file size in bytes
    INT Reserved2[274];
};
static_assert(sizeof(IMAGE_FILE_INFO) == 1132, "file information layout");

struct ImageBitmapData;
// A library bitmap: empty (Data null) until a load or a conversion fills it.
struct IMAGE_BITMAP {
    ImageBitmapData* Data;
};

// Loads a BMP, JPEG, PNG or GIF file (recognised by its content, not its name). The path is
// ANSI (cp932). bitsPerPixel 0 keeps the file's depth; 1, 4, 8, 24 or 32 convert to it.
// info may be null. Any other file format gives IMAGE_ERROR_FORMAT.
int ImageLoadFile(LPCSTR path, IMAGE_BITMAP* bitmap, int bitsPerPixel, int colorOrder, const void* options,
                  IMAGE_FILE_INFO* info);

// Saves in one of the four formats; bitsPerPixel 0 keeps the bitmap's depth, others are
// raised or lowered to what the format can hold (GIF at most 8, JPEG 8 grey or 24).
// qualityFactor: 2 is the best JPEG quality, larger values compress more (up to 255).
// The file is replaced only when the whole image was written.
int ImageSaveFile(LPCSTR path, IMAGE_BITMAP* bitmap, int format, int bitsPerPixel, int qualityFactor,
                  const void* options);

// New movable global memory holding the bitmap as a packed DIB; null on failure.
HGLOBAL ImageConvertToDIB(const IMAGE_BITMAP* bitmap);
// Fills the bitmap from packed DIB memory and takes the memory over (it is freed, also on
// failure). 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or with bit fields.
int ImageConvertFromDIB(IMAGE_BITMAP* bitmap, HGLOBAL dib);
int ImageFreeBitmap(IMAGE_BITMAP* bitmap);
// Fills the bitmap from a device-dependent bitmap of the context's device (the bitmap need not
// be selected into it). A monochrome bitmap converts at 1 bit per pixel, others at 24.
int ImageConvertFromDDB(IMAGE_BITMAP* bitmap, HDC hdc, HBITMAP hBitmap);
// The colour of one pixel (rows from the top); (COLORREF)-1 off the bitmap or for an empty one.
COLORREF ImageGetPixelColor(const IMAGE_BITMAP* bitmap, int row, int column);

// Width, height and depth of a filled bitmap; 0 for an empty one.
int ImageBitmapWidth(const IMAGE_BITMAP* bitmap);
int ImageBitmapHeight(const IMAGE_BITMAP* bitmap);
int ImageBitmapBitsPerPixel(const IMAGE_BITMAP* bitmap);

// A short English description of a result code.
const char* ImageErrorText(int code);
