// Handles, structures and constants of the drawing interface.
#pragma once
#include "platform/win/WinTypes.h"

// Every GDI object handle points at one object of the layer; HGDIOBJ takes any of them.
typedef void* HGDIOBJ;
// Each handle points to a struct type of its own, so the compiler rejects an HPEN where an HBRUSH
// is wanted. All convert to HGDIOBJ implicitly, but coming back takes a cast.
typedef struct HDC__* HDC;
typedef struct HPEN__* HPEN;
typedef struct HBRUSH__* HBRUSH;
typedef struct HFONT__* HFONT;
typedef struct HBITMAP__* HBITMAP;
typedef struct HRGN__* HRGN;
typedef struct HPALETTE__* HPALETTE;
typedef struct HMETAFILE__* HMETAFILE;
typedef struct HENHMETAFILE__* HENHMETAFILE;
#ifndef QM_HWND_DEFINED
#define QM_HWND_DEFINED
typedef struct HWND__* HWND;
#endif
#ifndef QM_HINSTANCE_DEFINED
#define QM_HINSTANCE_DEFINED
typedef struct HINSTANCE__* HINSTANCE;
#endif

#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif
#ifndef MAKEINTRESOURCEA
// The WORD cast drops the upper bits: 70000 becomes 4464. The result is a number in pointer form
// and must not be dereferenced.
#define MAKEINTRESOURCEA(i) ((LPSTR)(uintptr_t)((WORD)(i)))
#endif
#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#endif

// Can't be mistaken for a colour built from red, green and blue, which leaves the top byte zero.
#define CLR_INVALID 0xFFFFFFFF
#define GDI_ERROR 0xFFFFFFFFL
#define HGDI_ERROR ((HGDIOBJ)(intptr_t)-1)

// Object types.
#define OBJ_PEN 1
// These values are stored as each object's type and compared on lookup, so a handle of another
// kind is turned away instead of being cast wrongly.
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// Pens and brushes.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
// Separates the style from other flags in the same word; compare after masking.
#define PS_STYLE_MASK 0x0000000F
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_DIBPATTERN 5
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Mapping modes.
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// Background modes, text alignment.
#define TRANSPARENT 1
#define OPAQUE 2
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the TA_RIGHT bit (6 = 4 + 2), so testing that bit alone also matches centred text. Mask
// with TA_CENTER and compare the whole value. TA_BASELINE contains TA_BOTTOM in the same way (24 =
// 16 + 8).
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

// Binary raster operations.
#define R2_BLACK 1
// Each code is a truth table plus 1, with the result for pen P and destination D in bit 2P + D.
// R2_COPYPEN is 13, so 12 or binary 1100: set exactly where P is 1. R2_XORPEN gives 6, or 0110.
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Ternary raster operations (the truth table over pattern, source and destination in bits 16-23).
#define SRCCOPY 0x00CC0020
// The result for pattern P, source S and destination D is bit 4P + 2S + D of that byte. SRCPAINT
// has 0xEE, or 11101110, which is clear only at bits 0 and 4, where S and D are both 0.
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
// 0xF0 is set exactly where the pattern is 1, so no source is read. Only codes whose table ignores
// S, such as this one, PATINVERT and DSTINVERT, suit PatBlt.
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// Fill and stretch modes.
#define ALTERNATE 1
#define WINDING 2
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// Regions.
#define ERROR 0
// An empty region is a success and nonzero; only ERROR is 0. Testing a result for truth finds
// failures, not emptiness.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// Device capabilities.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
// The sheet's size, while HORZRES and VERTRES cover the printable part. The right margin is
// PHYSICALWIDTH - PHYSICALOFFSETX - HORZRES: 4960 - 100 - 4760 = 100 pixels.
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_RASCAMERA 3
#define DT_CHARSTREAM 4
#define DT_METAFILE 5
#define RC_BITBLT 1
#define RC_STRETCHBLT 0x0800
#define RC_DI_BITMAP 0x0080
#define RC_STRETCHDIB 0x2000
#define RC_PALETTE 0x0100

// DIBs and palettes.
#define DIB_RGB_COLORS 0
// The colour table then holds 16-bit indexes into the selected palette instead of RGB entries, so
// its size differs too.
#define DIB_PAL_COLORS 1
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

// Font enumeration.
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004
#define LF_FULLFACESIZE 64
#define NTM_REGULAR 0x00000040
#define NTM_BOLD 0x00000020
#define NTM_ITALIC 0x00000001
#define NTM_TT_OPENTYPE 0x00020000

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

struct POLYTEXTW {
    int x, y;
    UINT n;
    LPCWSTR lpstr;
    UINT uiFlags; // ETO_OPAQUE, ETO_CLIPPED with rcl
    RECT rcl;
    const int* pdx;
};

struct LOGPEN {
    UINT lopnStyle;
    // Only x is the pen's width; y is there for the Windows layout.
    POINT lopnWidth;
    COLORREF lopnColor;
};
// lbHatch is pointer-sized on Windows; the layer keeps it 32-bit (a hatch style or a bitmap id).
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG lbHatch;
};
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    // Declared with one entry but used as the start of palNumEntries of them. Allocate 4 bytes
    // plus 4 per entry: 1028 for 256 colours.
    PALETTEENTRY palPalEntry[1];
};
struct RGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
};
struct BITMAPCOREHEADER {
    // Tells the two header kinds apart: 12 here, 40 for BITMAPINFOHEADER. Read it before any other
    // field, as the width and height differ in size between them.
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};
struct BITMAPCOREINFO {
    BITMAPCOREHEADER bmciHeader;
    RGBTRIPLE bmciColors[1];
};
struct FONTSIGNATURE {
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};
// The text metric followed by the outline fields; the base keeps its tail padding, so the
// new fields start at 56 as on Windows.
struct NEWTEXTMETRICA : TEXTMETRICA {
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};
struct NEWTEXTMETRICEXA {
    NEWTEXTMETRICA ntmTm;
    FONTSIGNATURE ntmFontSig;
};
struct ENUMLOGFONTEXA {
    LOGFONTA elfLogFont;
    BYTE elfFullName[LF_FULLFACESIZE];
    BYTE elfStyle[LF_FACESIZE];
    BYTE elfScript[LF_FACESIZE];
};
// The plain records come first in ENUMLOGFONTEXA and NEWTEXTMETRICEXA, which lets one pointer type
// serve both the short and the extended form. Returning 0 stops the enumeration.
typedef int(CALLBACK* FONTENUMPROCA)(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM);

static_assert(sizeof(LOGPEN) == 16 && sizeof(LOGBRUSH) == 12, "pen and brush records");
// 56 bytes of base with its padding plus four 4-byte fields make 72; the 24-byte signature brings
// it to 96. A compiler that reused the tail padding would fail here.
static_assert(sizeof(NEWTEXTMETRICA) == 72 && sizeof(NEWTEXTMETRICEXA) == 96, "new text metric layout");
static_assert(sizeof(BITMAPCOREHEADER) == 12 && sizeof(RGBTRIPLE) == 3, "core DIB header layout");
