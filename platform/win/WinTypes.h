// Base types and structures with their 32-bit Windows widths and layouts. Structures that
// the system stores raw (node archive, clipboard, figure files) are checked field by field.
#pragma once

#include <cstddef>
#include <cstdint>

typedef unsigned char BYTE;
typedef unsigned short WORD;
// Fixed-width types stand in for long, which is 64 bits wide on 64-bit Linux and would stretch
// every stored record.
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int32_t INT;
typedef uint32_t UINT;
// A four-byte integer, not a C++ bool: any nonzero value counts as true, so test against FALSE
// rather than for equality with TRUE.
typedef int32_t BOOL;
typedef char CHAR;
typedef int16_t SHORT;
typedef uint16_t USHORT;
// Always two bytes, unlike wchar_t, which has four on Linux; literals therefore need the u""
// prefix.
typedef char16_t WCHAR;
typedef BYTE* LPBYTE;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef DWORD COLORREF;
// From here to UINT_PTR the types follow the pointer's width, eight bytes in a 64-bit build, so
// passing a pointer through LONG or DWORD would cut it.
typedef intptr_t LPARAM;
typedef uintptr_t WPARAM;
typedef intptr_t LRESULT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef void* HANDLE;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// The first argument is the low byte: MAKEWORD(0x34, 0x12) is 0x1234. The shift binds tighter than
// the OR.
#define MAKEWORD(a, b) ((WORD)(((BYTE)(a)) | ((WORD)((BYTE)(b))) << 8))
// Low word first: MAKELONG(1, 2) is 0x00020001. The high word is widened to an unsigned DWORD
// before the shift, so a set top bit is not shifted into a signed int.
#define MAKELONG(a, b) ((LONG)(((WORD)(a)) | ((DWORD)((WORD)(b))) << 16))
// The result is unsigned. A negative coordinate packed in a word needs a cast back to SHORT: -5
// comes out as 65531 until then.
#define LOWORD(l) ((WORD)((DWORD)(l) & 0xffff))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)((w) & 0xff))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xff))

// Red sits in the lowest byte and the top byte stays 0: RGB(0x11, 0x22, 0x33) is 0x00332211.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return (COLORREF)r | ((COLORREF)g << 8) | ((COLORREF)b << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return (BYTE)(c & 0xff); }
constexpr BYTE GetGValue(COLORREF c) { return (BYTE)((c >> 8) & 0xff); }
constexpr BYTE GetBValue(COLORREF c) { return (BYTE)((c >> 16) & 0xff); }

struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef POINT* LPPOINT;
typedef SIZE* LPSIZE;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

// Counts characters including the NUL: 32 bytes in LOGFONTA, 64 in LOGFONTW. Both record sizes
// depend on it.
#define LF_FACESIZE 32

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
// Matches LOGFONTA for the first 28 bytes only; the face name differs in width, so convert it
// rather than cast the record.
struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONTA* LPLOGFONTA;
typedef LOGFONTW* LPLOGFONTW;

// Eleven LONGs (44 bytes) and nine BYTEs make 53, padded to 56. Zero the record before storing it
// raw, or the three padding bytes carry leftover memory.
struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
// The four WCHARs move tmItalic from offset 48 to 52, so the two forms share only the LONGs.
struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

// Adding the three fields gives an unsigned result because of abcB; cast the sum to int before
// comparing or widening it, as abcA and abcC may be negative.
struct ABC {
    int abcA;
    UINT abcB;
    int abcC;
};

// Blue comes first, the reverse of COLORREF, so a colour must be moved channel by channel.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
// bmiColors is the start of a longer table: with 256 colours the block takes 40 + 256 * 4 = 1064
// bytes, so sizeof is not enough to allocate or copy it.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
#pragma pack(push, 2)
// Packing to two bytes keeps bfSize at offset 2. With natural alignment it would move to 4 and the
// header would grow from 14 bytes to 16.
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3

// Character sets and font constants the stored records carry.
#define ANSI_CHARSET 0
// Not zero, so a zeroed LOGFONT asks for ANSI_CHARSET instead.
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define PROOF_QUALITY 2
// Pitch fills the low bits and the FF_ family the high four, sharing one byte: FIXED_PITCH |
// FF_MODERN is 0x31.
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// The layouts the stored forms depend on.
static_assert(sizeof(POINT) == 8 && sizeof(SIZE) == 8 && sizeof(RECT) == 16, "geometry layout");
static_assert(sizeof(LOGFONTA) == 60 && offsetof(LOGFONTA, lfItalic) == 20 &&
                  offsetof(LOGFONTA, lfCharSet) == 23 && offsetof(LOGFONTA, lfFaceName) == 28,
              "LOGFONTA layout");
static_assert(sizeof(LOGFONTW) == 92 && offsetof(LOGFONTW, lfFaceName) == 28, "LOGFONTW layout");
static_assert(sizeof(TEXTMETRICA) == 56 && offsetof(TEXTMETRICA, tmFirstChar) == 44 &&
                  offsetof(TEXTMETRICA, tmCharSet) == 52,
              "TEXTMETRICA layout");
static_assert(sizeof(TEXTMETRICW) == 60 && offsetof(TEXTMETRICW, tmItalic) == 52, "TEXTMETRICW layout");
static_assert(sizeof(ABC) == 12, "ABC layout");
static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(RGBQUAD) == 4 && sizeof(BITMAPINFO) == 44,
              "DIB header layout");
// Fails the build if the two-byte packing is lost.
static_assert(sizeof(BITMAPFILEHEADER) == 14 && offsetof(BITMAPFILEHEADER, bfOffBits) == 10,
              "bitmap file header layout");
