// The drawing functions, with the Windows names, arguments and results.
#pragma once
#include "platform/gdi/GdiTypes.h"

// Device contexts.
HDC CreateCompatibleDC(HDC hdc); // a memory context holding a 1 x 1 monochrome bitmap
HDC GetDC(HWND hwnd);            // null: the screen
// Ends a GetDC. A context made by CreateCompatibleDC is ended with DeleteDC instead, so keep track
// of where each one came from.
int ReleaseDC(HWND hwnd, HDC hdc);
BOOL DeleteDC(HDC hdc);
DWORD GetObjectType(HGDIOBJ h);
int GetDeviceCaps(HDC hdc, int index);
// Stacks a copy of the context's state and returns its number for RestoreDC. The first save gives
// 1 and the next 2; RestoreDC(hdc, 1) then discards both levels, while RestoreDC(hdc, -1) undoes
// only the second.
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved); // negative: relative to the latest

// Objects.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
// Objects are reference counted: the handle holds one and every device-context state holding the
// object adds another, so a pen in a current state and in one saved state counts 3. The handle
// itself ends its validity here, so don't use it again.
BOOL DeleteObject(HGDIOBJ obj);
HGDIOBJ GetStockObject(int index);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
// The A form reports a font as LOGFONTA with the cp932 face, the W form as LOGFONTW with a UTF-16
// face; size must match the record passed in out.
int GetObjectA(HGDIOBJ obj, int size, LPVOID out);
int GetObjectW(HGDIOBJ obj, int size, LPVOID out);
// An object-like macro renames every later use of the word, class members included.
// CGdiObject::GetObject is therefore really declared and called as GetObjectA, which holds
// together only while its users see this macro too.
#define GetObject GetObjectA

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// The brush takes a copy of the pixels, so changing or deleting the bitmap afterwards doesn't
// alter the brush.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HFONT CreateFontIndirectA(const LOGFONTA* lf);
HFONT CreateFontIndirectW(const LOGFONTW* lf);
// The sign of height matters: negative asks for the em height, positive for the whole cell
// including internal leading, so -16 gives larger glyphs than 16.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face);
#define CreateFontIndirect CreateFontIndirectA
#define CreateFont CreateFontA
// Rows in bits are padded to 16 bits, not to 32 as in a DIB: a monochrome row of 17 pixels needs 3
// bytes and takes 4.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A new memory context holds a monochrome bitmap, so passing it here gives a monochrome bitmap.
// Pass the screen's or window's context when colour is wanted.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
#define CBM_INIT 0x04
LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, LPVOID bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD bytes, const void* bits);
// DIB rows are padded to 32 bits: 10 pixels of 24 bits are 240 bits, which round up to 256, or 32
// bytes a row. A positive header height means that the bottom row comes first.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
HPALETTE CreatePalette(const LOGPALETTE* lp);
HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL forceBackground);
UINT RealizePalette(HDC hdc);

// Bitmap resources of the program, registered from its resource tables: a packed DIB image.
void RegisterBitmapResource(UINT id, const void* packedDib, size_t bytes);
// A numeric id travels inside the name pointer, packed by MAKEINTRESOURCEA, so name must not be
// read as text in that case. The id has to be registered with RegisterBitmapResource beforehand.
HBITMAP LoadBitmapA(HINSTANCE inst, LPCSTR name);
#define LoadBitmap LoadBitmapA

// Regions.
HRGN CreateRectRgn(int l, int t, int r, int b);
HRGN CreateRectRgnIndirect(const RECT* r);
HRGN CreateEllipticRgn(int l, int t, int r, int b);
HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode);
// dst must already be a region, since this replaces its contents and creates no handle. RGN_COPY
// takes a alone, so b may be null. The result is a region kind, with ERROR for failure.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
BOOL SetRectRgn(HRGN rgn, int l, int t, int r, int b);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL PtInRegion(HRGN rgn, int x, int y);
// Whether any pixel of the rectangle (right and bottom edges excluded, corners in any order) lies in
// the region.
BOOL RectInRegion(HRGN rgn, const RECT* r);
int GetRgnBox(HRGN rgn, LPRECT r);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h);
BOOL InvertRgn(HDC hdc, HRGN rgn);

// State.
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
// Extents count only in MM_ISOTROPIC and MM_ANISOTROPIC; the other modes fix their own scale, so
// set the mode first.
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT p);
BOOL GetWindowExtEx(HDC hdc, LPSIZE s);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT p);
BOOL GetViewportExtEx(HDC hdc, LPSIZE s);
// Each coordinate becomes (logical - window origin) * viewport extent / window extent + viewport
// origin. With origins 100 and 10 and extents 1000 and 200, logical 600 gives 500 * 200 / 1000 +
// 10 = 110. DPtoLP goes the other way, and rounding can lose a unit on the way back.
BOOL LPtoDP(HDC hdc, LPPOINT pts, int count);
BOOL DPtoLP(HDC hdc, LPPOINT pts, int count);
COLORREF SetTextColor(HDC hdc, COLORREF c);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF c);
COLORREF GetBkColor(HDC hdc);
// A new context starts as OPAQUE, so text paints its cell in the background colour unless
// TRANSPARENT is set.
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int SetTextCharacterExtra(HDC hdc, int extra);
int GetTextCharacterExtra(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT p);

// Clipping (rectangles in logical units, regions in device units).
int SelectClipRgn(HDC hdc, HRGN rgn);
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
int IntersectClipRect(HDC hdc, int l, int t, int r, int b);
int ExcludeClipRect(HDC hdc, int l, int t, int r, int b);
int OffsetClipRgn(HDC hdc, int dx, int dy);
int GetClipBox(HDC hdc, LPRECT r);
// Returns 1 when a clip region was copied into rgn, 0 when the context has none and -1 on error.
// On 0, rgn keeps its old contents, so test the result before using it.
int GetClipRgn(HDC hdc, HRGN rgn);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* r);

// Primitives.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
// The end point isn't painted but becomes the current position: with a one-pixel pen, (0,0) to
// (5,0) covers x 0 to 4. Chained calls thus don't paint a joint twice, which matters with
// R2_XORPEN.
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* pts, int count);
BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count);
// count is 1 plus 3 per curve, so 7 points give two curves. PolyBezierTo starts at the current
// position and needs only 6 for the same two.
BOOL PolyBezier(HDC hdc, const POINT* pts, DWORD count);
BOOL PolyBezierTo(HDC hdc, const POINT* pts, DWORD count);
BOOL Polygon(HDC hdc, const POINT* pts, int count);
BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polygons);
BOOL Rectangle(HDC hdc, int l, int t, int r, int b);
BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h);
BOOL Ellipse(HDC hdc, int l, int t, int r, int b);
// The two points only give directions from the ellipse's centre; they needn't lie on the curve.
BOOL Arc(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
BOOL Pie(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
BOOL Chord(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
int FillRect(HDC hdc, const RECT* r, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* r, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* r);
// Drawn by XOR, so a second call with the same rectangle removes it. Calls must stay paired.
BOOL DrawFocusRect(HDC hdc, const RECT* r);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c);
COLORREF GetPixel(HDC hdc, int x, int y);
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT startScan, UINT scanLines,
                      const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop);

// Text.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count);
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* r, LPCSTR text, UINT count, const INT* dx);
// count is in UTF-16 units here and in bytes in the A form. A non-null dx gives one advance per
// unit in place of the font's own.
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* r, LPCWSTR text, UINT count, const INT* dx);
// Each string as ExtTextOutW draws it, in the context's font and colours.
BOOL PolyTextOutW(HDC hdc, const POLYTEXTW* items, int count);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* tm);
BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* tm);
// abc needs last - first + 1 entries, since both ends are included: 65 to 90 takes 26. A
// character's advance is A + B + C, where A and C may be negative.
BOOL GetCharABCWidthsA(HDC hdc, UINT first, UINT last, ABC* abc);
BOOL GetCharABCWidthsW(HDC hdc, UINT first, UINT last, ABC* abc);
BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, INT* widths);
int GetTextFaceA(HDC hdc, int size, LPSTR face);
#define TextOut TextOutA
#define ExtTextOut ExtTextOutA
#define GetTextExtentPoint32 GetTextExtentPoint32A
#define GetTextMetrics GetTextMetricsA
#define GetCharABCWidths GetCharABCWidthsA

// Fonts of the system: every installed family plus the Windows face names whose stand-in is installed.
int EnumFontFamiliesExA(HDC hdc, LOGFONTA* lf, FONTENUMPROCA proc, LPARAM lparam, DWORD flags);

// Metafiles: a metafile context records every call; playing it runs them on another context.
HDC CreateMetaFileA(LPCSTR file); // null: in memory
// Closes the recording context and hands its calls over as a metafile, which the caller frees with
// DeleteMetaFile.
HMETAFILE CloseMetaFile(HDC hdc);
BOOL PlayMetaFile(HDC hdc, HMETAFILE mf);
BOOL DeleteMetaFile(HMETAFILE mf);
HMETAFILE CopyMetaFileA(HMETAFILE mf, LPCSTR file);
HDC CreateEnhMetaFileA(HDC ref, LPCSTR file, const RECT* frame, LPCSTR description);
HENHMETAFILE CloseEnhMetaFile(HDC hdc);
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE mf, const RECT* r);
BOOL DeleteEnhMetaFile(HENHMETAFILE mf);
// A metafile's calls as bytes (the layer's own stored form, for embedding and the clipboard) and
// back; a damaged block gives null. With a null buffer the size is the answer.
UINT GetMetaFileBitsEx(HMETAFILE mf, UINT size, LPVOID bits);
// size is the byte count that GetMetaFileBitsEx reported: ask with a null buffer, allocate that
// much, then call again to fill it. Check the result for null before playing it.
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bits);
UINT GetEnhMetaFileBits(HENHMETAFILE mf, UINT size, LPBYTE bits);
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bits);
#define CreateMetaFile CreateMetaFileA
#define CreateEnhMetaFile CreateEnhMetaFileA
