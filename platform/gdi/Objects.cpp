// Handles and the objects behind them: pens, brushes, fonts, bitmaps, regions, palettes.
#include <QPainter>
#include <QPolygon>

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/win/CodePage.h"

#include <cstring>
#include <map>
#include <unordered_set>

namespace gdi {

// A handle is the address of its object, and this set says which addresses are live. A lookup
// compares addresses without reading through the handle, so the handle of a deleted object can be
// refused.
static std::unordered_set<Object*>& Table() {
    static auto* t = new std::unordered_set<Object*>; // lives to the end of the process
    return *t;
}

void Register(Object* o) {
    Table().insert(o);
}

// Finds an object without closing the text painter, for callers that touch no pixels. Lookup
// serves the rest.
Object* LookupState(HGDIOBJ h) {
    if (!h) return nullptr;
    auto& t = Table();
    auto it = t.find(static_cast<Object*>(h));
    return it == t.end() ? nullptr : *it;
}

static bool HoldsPixels(const Object* o) {
    switch (o->type) {
    case OBJ_DC:
    case OBJ_MEMDC:
    case OBJ_METADC:
    case OBJ_ENHMETADC:
    case OBJ_BITMAP:
        return true;
    }
    return false;
}

// While g_textSurface is set, reaching any context or bitmap through here first runs
// CloseTextPainter, so the caller does not work on pixels with that painter still open. Pens,
// brushes and fonts hold no pixels and leave it open.
Object* Lookup(HGDIOBJ h) {
    Object* o = LookupState(h);
    if (o && g_textSurface && HoldsPixels(o)) CloseTextPainter();
    return o;
}

static DC* AsDCObject(Object* o) {
    if (!o) return nullptr;
    switch (o->type) {
    case OBJ_DC:
    case OBJ_MEMDC:
    case OBJ_METADC:
    case OBJ_ENHMETADC:
        return static_cast<DC*>(o);
    }
    return nullptr;
}

// For callers that read or change only a context's state; one that goes on to draw needs AsDC.
DC* AsStateDC(HDC h) {
    return AsDCObject(LookupState(h));
}

DC* AsDC(HDC h) {
    return AsDCObject(Lookup(h));
}

void AddRef(Object* o) {
    if (o) ++o->refs;
}

// Stock objects are skipped before the count is touched, so they stay alive however often they are
// released. For others the last release removes the table entry and frees the object, after
// closing the text painter if the object holds pixels.
void Release(Object* o) {
    if (o && !o->stock && --o->refs <= 0) {
        if (g_textSurface && HoldsPixels(o)) CloseTextPainter();
        Table().erase(o);
        delete o;
    }
}

// Pixels are kept as 32-bit values whatever the depth; bitsPixel only records whether the bitmap
// counts as monochrome, and values other than 1 become 32. The result is registered and belongs to
// the caller.
Bitmap* MakeBitmap(int w, int h, int bitsPixel) {
    auto* b = new Bitmap;
    b->image = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    b->image.fill(bitsPixel == 1 ? 0xFF000000u : 0xFF000000u);
    b->bitsPixel = bitsPixel == 1 ? 1 : 32;
    if (w <= 0 || h <= 0) b->image = QImage(); // a 0-sized bitmap has no pixels
    Register(b);
    return b;
}

static Object* MakeStock(int index);

// Makes each stock object on first use and returns the same one afterwards. The stock flag is what
// keeps Release and DeleteObject from freeing it. An unknown index gives null and is not
// remembered.
static Object* Stock(int index) {
    static auto& stock = *new std::map<int, Object*>; // lives to the end of the process
    auto it = stock.find(index);
    if (it != stock.end()) return it->second;
    Object* o = MakeStock(index);
    if (o) {
        o->stock = true;
        stock[index] = o;
        Register(o);
    }
    return o;
}

Font* DefaultFont() {
    return static_cast<Font*>(Stock(SYSTEM_FONT));
}

// The new object is referenced before the old one is released. If both are the same and this state
// holds the last reference, the opposite order would delete the object and then store it. A type
// with no slot here has its reference taken back.
void SetStateObject(DCState& s, Object* o) {
    AddRef(o);
    switch (o->type) {
    case OBJ_PEN:
        Release(s.pen), s.pen = static_cast<Pen*>(o);
        break;
    case OBJ_BRUSH:
        Release(s.brush), s.brush = static_cast<Brush*>(o);
        break;
    case OBJ_FONT:
        Release(s.font), s.font = static_cast<Font*>(o);
        break;
    case OBJ_BITMAP:
        Release(s.bitmap), s.bitmap = static_cast<Bitmap*>(o);
        break;
    case OBJ_PAL:
        Release(s.palette), s.palette = static_cast<Palette*>(o);
        break;
    default:
        Release(o);
    }
}

// An empty slot in the state stands for the default object, so callers get a brush even before one
// is selected.
Brush* CurrentBrush(DC* dc) {
    return dc->s.brush ? dc->s.brush : static_cast<Brush*>(Stock(WHITE_BRUSH));
}
Pen* CurrentPen(DC* dc) {
    return dc->s.pen ? dc->s.pen : static_cast<Pen*>(Stock(BLACK_PEN));
}

} // namespace gdi

using namespace gdi;

static Pen* NewPen(UINT style, int width, COLORREF c) {
    auto* p = new Pen;
    p->lp.lopnStyle = style;
    p->lp.lopnWidth = POINT{std::max(width, 0), 0};
    p->lp.lopnColor = c;
    return p;
}

static Brush* NewBrush(UINT style, COLORREF c, ULONG hatch) {
    auto* b = new Brush;
    b->lb = LOGBRUSH{style, c, hatch};
    return b;
}

HFONT CreateFontIndirectW(const LOGFONTW* lf);

// Returns a new object that Stock then marks, caches and registers. It should be reached only
// through Stock, since each call makes another object.
static Object* gdi::MakeStock(int index) {
    switch (index) {
    case WHITE_BRUSH:
        return NewBrush(BS_SOLID, RGB(255, 255, 255), 0);
    case LTGRAY_BRUSH:
        return NewBrush(BS_SOLID, RGB(192, 192, 192), 0);
    case GRAY_BRUSH:
        return NewBrush(BS_SOLID, RGB(128, 128, 128), 0);
    case DKGRAY_BRUSH:
        return NewBrush(BS_SOLID, RGB(64, 64, 64), 0);
    case BLACK_BRUSH:
        return NewBrush(BS_SOLID, RGB(0, 0, 0), 0);
    case NULL_BRUSH:
        return NewBrush(BS_NULL, 0, 0);
    case WHITE_PEN:
        return NewPen(PS_SOLID, 0, RGB(255, 255, 255));
    case BLACK_PEN:
        return NewPen(PS_SOLID, 0, RGB(0, 0, 0));
    case NULL_PEN:
        return NewPen(PS_NULL, 0, 0);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: {
        // The user interface face: Japanese-capable, 9 points at 96 dots per inch.
        LOGFONTA lf{};
        // Nine points at 96 dots per inch is 9 * 96 / 72 = 12 pixels. The minus sign asks for
        // character height instead of cell height. The other fonts get 16 pixels, which is 12
        // points.
        lf.lfHeight = index == DEFAULT_GUI_FONT ? -12 : -16;
        lf.lfWeight = index == SYSTEM_FONT ? FW_BOLD : FW_NORMAL;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        lf.lfPitchAndFamily =
            (index == OEM_FIXED_FONT || index == ANSI_FIXED_FONT || index == SYSTEM_FIXED_FONT)
                ? (FIXED_PITCH | FF_MODERN)
                : (VARIABLE_PITCH | FF_SWISS);
        // "ＭＳ Ｐゴシック" in cp932
        const char* face = (lf.lfPitchAndFamily & FIXED_PITCH)
                               ? "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e"
                               : "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
        // The structure starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so the name
        // stays terminated.
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        HFONT f = CreateFontIndirectA(&lf);
        return static_cast<Object*>(static_cast<void*>(f));
    }
    case DEFAULT_PALETTE: {
        auto* p = new Palette;
        const BYTE v[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                               {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                               {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                               {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                               {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        for (auto& e : v) p->entries.push_back(PALETTEENTRY{e[0], e[1], e[2], 0});
        return p;
    }
    }
    return nullptr;
}

HGDIOBJ GetStockObject(int index) {
    Object* o = Stock(index);
    if (o) Register(o);
    return o;
}

DWORD GetObjectType(HGDIOBJ h) {
    Object* o = Lookup(h);
    return o ? o->type : 0;
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // Only the style bits count: PS_DASH | PS_GEOMETRIC becomes plain PS_DASH. Styles above
    // PS_INSIDEFRAME are refused.
    if ((style & PS_STYLE_MASK) > PS_INSIDEFRAME) return nullptr;
    Pen* p = NewPen(style & PS_STYLE_MASK, width, color);
    Register(p);
    return reinterpret_cast<HPEN>(p);
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    return lp ? CreatePen(lp->lopnStyle, lp->lopnWidth.x, lp->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    Brush* b = NewBrush(BS_SOLID, color, 0);
    Register(b);
    return reinterpret_cast<HBRUSH>(b);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    Brush* b = NewBrush(BS_HATCHED, color, hatch);
    Register(b);
    return reinterpret_cast<HBRUSH>(b);
}

// The pixels are copied, so the bitmap can be deleted right after, as Play does. The LOGBRUSH
// records only the style, which is why CreateBrushIndirect cannot rebuild a pattern brush and
// metafiles store its image separately.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    Bitmap* bm = As<Bitmap>(bitmap, OBJ_BITMAP);
    if (!bm || bm->image.isNull()) return nullptr;
    Brush* b = NewBrush(BS_PATTERN, 0, 0);
    b->pattern = bm->image.copy();
    b->monoPattern = bm->bitsPixel == 1;
    Register(b);
    return reinterpret_cast<HBRUSH>(b);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    switch (lb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb->lbColor);
    case BS_NULL:
        // This is the shared stock brush, not a new one. A caller may still pass it to
        // DeleteObject, which returns TRUE and leaves stock objects alone.
        return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
        return CreateHatchBrush((int)lb->lbHatch, lb->lbColor);
    }
    return nullptr;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width < 0 || height < 0 || planes != 1) return nullptr;
    if (width > 32767 || height > 32767) return nullptr;
    Bitmap* b = MakeBitmap(width, height, bitsPerPixel == 1 ? 1 : 32);
    // The byte count is the largest there is, so SetBitmapBits reads every row, and bits must hold
    // height rows of DdbRowBytes each. The handle works here because MakeBitmap has already
    // registered the bitmap.
    if (bits) SetBitmapBits(reinterpret_cast<HBITMAP>(b), 0xFFFFFFFFu, bits);
    return reinterpret_cast<HBITMAP>(b);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DC* dc = AsDC(hdc);
    int bpp = 32;
    // A memory context with a monochrome bitmap selected gives a monochrome bitmap; any other
    // context, or an unknown handle, gives 32 bits.
    if (dc && dc->type == OBJ_MEMDC && dc->s.bitmap) bpp = dc->s.bitmap->bitsPixel;
    if (width < 0 || height < 0 || width > 32767 || height > 32767) return nullptr;
    Bitmap* b = MakeBitmap(width, height, bpp);
    if (!b->image.isNull()) b->image.fill(bpp == 1 ? 0xFF000000u : 0xFF000000u);
    return reinterpret_cast<HBITMAP>(b);
}

// Device-dependent bits: rows padded to 16 bits; 1 bit (set = white) or 32 bits BGRX per pixel.
static int DdbRowBytes(const Bitmap* b) {
    int w = b->image.width();
    // Width 17 at 1 bit needs (17 + 15) / 16 = 2 words, so 4 bytes, while width 16 fits in 2
    // bytes. At 32 bits a width of 3 takes 12 bytes and needs no padding.
    return b->bitsPixel == 1 ? ((w + 15) / 16) * 2 : w * 4;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, LPVOID bits) {
    Bitmap* b = As<Bitmap>(bitmap, OBJ_BITMAP);
    if (!b || b->image.isNull()) return 0;
    const int rowBytes = DdbRowBytes(b), h = b->image.height(), w = b->image.width();
    const LONG total = rowBytes * h;
    if (!bits) return total;
    auto* out = static_cast<BYTE*>(bits);
    LONG n = 0;
    for (int y = 0; y < h && n < bytes; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(b->image.constScanLine(y));
        // Each row is built in a zeroed buffer, so padding bits and the fourth byte of each pixel
        // come out as 0.
        std::vector<BYTE> tmp(rowBytes, 0);
        for (int x = 0; x < w; ++x) {
            if (b->bitsPixel == 1) {
                // Only pure white sets a bit, and the leftmost pixel is the highest bit. Pixel 10
                // goes to byte 1 with the mask 0x80 >> 2 = 0x20.
                if ((row[x] & 0xFFFFFF) == 0xFFFFFF) tmp[x / 8] |= (BYTE)(0x80 >> (x % 8));
            } else {
                tmp[x * 4] = qBlue(row[x]), tmp[x * 4 + 1] = qGreen(row[x]), tmp[x * 4 + 2] = qRed(row[x]);
            }
        }
        // The last row may be cut: with 4-byte rows and 6 bytes wanted, the second row gives 2
        // bytes.
        LONG take = std::min<LONG>(rowBytes, bytes - n);
        std::memcpy(out + n, tmp.data(), take);
        n += take;
    }
    return n;
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD bytes, const void* bits) {
    Bitmap* b = As<Bitmap>(bitmap, OBJ_BITMAP);
    if (!b || !bits || b->image.isNull()) return 0;
    const int rowBytes = DdbRowBytes(b), h = b->image.height(), w = b->image.width();
    const auto* in = static_cast<const BYTE*>(bits);
    LONG n = 0;
    // Unlike GetBitmapBits, this takes whole rows only: with 4-byte rows and 6 bytes given, one
    // row is written and 4 is returned. The remaining rows keep their pixels.
    for (int y = 0; y < h && (DWORD)(n + rowBytes) <= bytes; ++y, n += rowBytes) {
        QRgb* row = reinterpret_cast<QRgb*>(b->image.scanLine(y));
        const BYTE* src = in + (size_t)y * rowBytes;
        for (int x = 0; x < w; ++x) {
            if (b->bitsPixel == 1)
                row[x] = (src[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0xFF000000u;
            else
                row[x] = qRgb(src[x * 4 + 2], src[x * 4 + 1], src[x * 4]);
        }
    }
    return n;
}

HPALETTE CreatePalette(const LOGPALETTE* lp) {
    if (!lp || lp->palNumEntries == 0) return nullptr;
    auto* p = new Palette;
    p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    Register(p);
    return reinterpret_cast<HPALETTE>(p);
}

HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL) {
    DC* dc = AsDC(hdc);
    Palette* p = As<Palette>(pal, OBJ_PAL);
    if (!dc || !p) return nullptr;
    // The old palette is read before SetStateObject replaces it. An empty slot is reported as the
    // default palette, so the caller has a handle to select back.
    Palette* old = dc->s.palette ? dc->s.palette : static_cast<Palette*>(GetStockObject(DEFAULT_PALETTE));
    SetStateObject(dc->s, p);
    return reinterpret_cast<HPALETTE>(old);
}

UINT RealizePalette(HDC hdc) {
    return AsDC(hdc) ? 0 : GDI_ERROR;
}

// Selecting.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    // A font, pen or brush changes only the context's state.
    Object* o = LookupState(obj);
    // Selecting a pen, brush or font leaves an open text painter alone; an object with pixels, or
    // an unknown one, goes through AsDC, which may close it.
    DC* dc = o && !HoldsPixels(o) ? AsStateDC(hdc) : AsDC(hdc);
    if (o && HoldsPixels(o)) o = Lookup(obj);
    if (!dc || !o) return nullptr;
    MetaSelect(dc, o);
    switch (o->type) {
    case OBJ_PEN: {
        HGDIOBJ old = CurrentPen(dc);
        SetStateObject(dc->s, o);
        return old;
    }
    case OBJ_BRUSH: {
        HGDIOBJ old = CurrentBrush(dc);
        SetStateObject(dc->s, o);
        return old;
    }
    case OBJ_FONT: {
        HGDIOBJ old = dc->s.font ? dc->s.font : DefaultFont();
        Register(DefaultFont());
        SetStateObject(dc->s, o);
        return old;
    }
    case OBJ_BITMAP: {
        auto* b = static_cast<Bitmap*>(o);
        if (dc->type != OBJ_MEMDC) return nullptr;
        if (b->selectedIn && b->selectedIn != dc) return nullptr; // one context at a time
        Bitmap* old = dc->s.bitmap;
        if (old == b) return old;
        // Cleared while old is still alive, because SetStateObject may drop its last reference.
        // selectedIn has to follow the selection exactly: both SelectObject and DeleteObject
        // refuse a bitmap on the strength of it.
        if (old) old->selectedIn = nullptr;
        b->selectedIn = dc;
        SetStateObject(dc->s, o);
        return old;
    }
    case OBJ_REGION:
        // A region becomes the clip region, and the result is SelectClipRgn's return code cast to
        // the handle type, not a previous object.
        return (HGDIOBJ)(intptr_t)SelectClipRgn(hdc, static_cast<HRGN>(obj));
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DC* dc = AsDC(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN:
        return CurrentPen(dc);
    case OBJ_BRUSH:
        return CurrentBrush(dc);
    case OBJ_FONT:
        return dc->s.font ? dc->s.font : DefaultFont();
    case OBJ_BITMAP:
        return dc->s.bitmap;
    case OBJ_PAL:
        return dc->s.palette ? static_cast<HGDIOBJ>(dc->s.palette) : GetStockObject(DEFAULT_PALETTE);
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ obj) {
    Object* o = Lookup(obj);
    if (!o) return FALSE;
    if (o->stock) return TRUE;
    // Contexts and metafiles have delete functions of their own: DeleteDC, DeleteMetaFile and
    // DeleteEnhMetaFile.
    switch (o->type) {
    case OBJ_DC:
    case OBJ_MEMDC:
    case OBJ_METADC:
    case OBJ_ENHMETADC:
    case OBJ_METAFILE:
    case OBJ_ENHMETAFILE:
        return FALSE;
    }
    // A selected bitmap cannot go; any other object stays alive until no context holds it.
    if (o->type == OBJ_BITMAP && static_cast<Bitmap*>(o)->selectedIn) return FALSE;
    // Taking the entry out makes the handle invalid at once. A context that still has the object
    // selected keeps its own reference, and the object is freed when that is released.
    Table().erase(o);
    Release(o);
    return TRUE;
}

// With no output buffer the result is the full size. Otherwise a shorter size copies just the
// leading bytes and reports how many.
static void CopyOut(const void* src, int srcSize, int size, LPVOID out, int& result) {
    if (!out) {
        result = srcSize;
        return;
    }
    result = std::min(size, srcSize);
    if (result > 0) std::memcpy(out, src, result);
}

// Types with no case here, such as regions and contexts, give 0.
static int GetObjectAny(HGDIOBJ obj, int size, LPVOID out, bool wide) {
    Object* o = Lookup(obj);
    if (!o || size < 0) return 0;
    int result = 0;
    switch (o->type) {
    case OBJ_PEN:
        CopyOut(&static_cast<Pen*>(o)->lp, sizeof(LOGPEN), size, out, result);
        break;
    case OBJ_BRUSH:
        CopyOut(&static_cast<Brush*>(o)->lb, sizeof(LOGBRUSH), size, out, result);
        break;
    case OBJ_BITMAP: {
        auto* b = static_cast<Bitmap*>(o);
        BITMAP bm{};
        bm.bmWidth = b->image.width();
        bm.bmHeight = b->image.height();
        bm.bmWidthBytes = DdbRowBytes(b);
        bm.bmPlanes = 1;
        bm.bmBitsPixel = (WORD)b->bitsPixel;
        CopyOut(&bm, sizeof(BITMAP), size, out, result);
        break;
    }
    case OBJ_FONT: {
        auto* f = static_cast<Font*>(o);
        if (wide) {
            CopyOut(&f->lf, sizeof(LOGFONTW), size, out, result);
        } else {
            LOGFONTA a{};
            // LOGFONTA and LOGFONTW have the same layout up to the face name, so that part is
            // copied as it stands. The name comes from faceA, which for a font made by
            // CreateFontIndirectA holds the original bytes.
            std::memcpy(&a, &f->lf, offsetof(LOGFONTA, lfFaceName));
            std::strncpy(a.lfFaceName, f->faceA.c_str(), LF_FACESIZE - 1);
            CopyOut(&a, sizeof(LOGFONTA), size, out, result);
        }
        break;
    }
    case OBJ_PAL: {
        // For a palette the data is only its entry count, as a WORD.
        WORD n = (WORD) static_cast<Palette*>(o)->entries.size();
        CopyOut(&n, sizeof(WORD), size, out, result);
        break;
    }
    }
    return result;
}

int GetObjectA(HGDIOBJ obj, int size, LPVOID out) {
    return GetObjectAny(obj, size, out, false);
}
int GetObjectW(HGDIOBJ obj, int size, LPVOID out) {
    return GetObjectAny(obj, size, out, true);
}

// Fonts.
HFONT CreateFontIndirectW(const LOGFONTW* lf) {
    if (!lf) return nullptr;
    auto* f = new Font;
    f->lf = *lf;
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    // Two bytes per character leave room for a double-byte code page. The result is then cut to
    // LF_FACESIZE - 1 = 31 bytes so that it fits the name field of a LOGFONTA.
    char buf[LF_FACESIZE * 2 + 2] = {};
    WideCharToMultiByte(CP_ACP, 0, f->lf.lfFaceName, -1, buf, sizeof buf - 1, nullptr, nullptr);
    buf[LF_FACESIZE - 1] = 0;
    f->faceA = buf;
    Register(f);
    return reinterpret_cast<HFONT>(f);
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
    if (!lf) return nullptr;
    LOGFONTW w{};
    std::memcpy(&w, lf, offsetof(LOGFONTA, lfFaceName));
    // One byte longer than the source field, so a name that fills all 32 bytes is still
    // terminated.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf->lfFaceName, LF_FACESIZE);
    MultiByteToWideChar(CP_ACP, 0, face, -1, w.lfFaceName, LF_FACESIZE);
    w.lfFaceName[LF_FACESIZE - 1] = 0;
    HFONT h = CreateFontIndirectW(&w);
    auto* f = static_cast<Font*>(static_cast<void*>(h));
    f->faceA = face; // keep the bytes as given
    return h;
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    LOGFONTA lf{};
    lf.lfHeight = height, lf.lfWidth = width, lf.lfEscapement = escapement, lf.lfOrientation = orientation;
    lf.lfWeight = weight, lf.lfItalic = (BYTE)italic, lf.lfUnderline = (BYTE)underline;
    lf.lfStrikeOut = (BYTE)strikeOut, lf.lfCharSet = (BYTE)charSet, lf.lfOutPrecision = (BYTE)outPrecision;
    lf.lfClipPrecision = (BYTE)clipPrecision, lf.lfQuality = (BYTE)quality;
    lf.lfPitchAndFamily = (BYTE)pitchAndFamily;
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// Regions, in device units.
static HRGN NewRegion(const QRegion& r) {
    auto* g = new Region;
    g->rgn = r;
    Register(g);
    return reinterpret_cast<HRGN>(g);
}

// Accepts the corners in any order: 10, 10, 0, 0 gives a rectangle at 0, 0 of 10 by 10. Right and
// bottom are exclusive, so equal edges give an empty rectangle.
static QRect NormRect(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return QRect(l, t, r - l, b - t);
}

HRGN CreateRectRgn(int l, int t, int r, int b) {
    return NewRegion(QRegion(NormRect(l, t, r, b)));
}
HRGN CreateRectRgnIndirect(const RECT* r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}
HRGN CreateEllipticRgn(int l, int t, int r, int b) {
    return NewRegion(QRegion(NormRect(l, t, r, b), QRegion::Ellipse));
}
HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode) {
    if (!pts || count < 2) return nullptr;
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << QPoint(pts[i].x, pts[i].y);
    // Any mode other than WINDING is treated as ALTERNATE, which fills by the odd-even rule.
    return NewRegion(QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

static int RegionKind(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    Region* d = As<Region>(dst, OBJ_REGION);
    Region* ra = As<Region>(a, OBJ_REGION);
    Region* rb = As<Region>(b, OBJ_REGION);
    // dst must be an existing region, whose contents are replaced. Only RGN_COPY can do without b.
    if (!d || !ra || (mode != RGN_COPY && !rb)) return ERROR;
    // Each result is worked out in full before it is assigned, so dst may also be one of the
    // sources.
    switch (mode) {
    case RGN_AND:
        d->rgn = ra->rgn.intersected(rb->rgn);
        break;
    case RGN_OR:
        d->rgn = ra->rgn.united(rb->rgn);
        break;
    case RGN_XOR:
        d->rgn = ra->rgn.xored(rb->rgn);
        break;
    case RGN_DIFF:
        d->rgn = ra->rgn.subtracted(rb->rgn);
        break;
    case RGN_COPY:
        d->rgn = ra->rgn;
        break;
    default:
        return ERROR;
    }
    return RegionKind(d->rgn);
}

// Reshapes the region in place, so its handle stays the same.
BOOL SetRectRgn(HRGN rgn, int l, int t, int r, int b) {
    Region* g = As<Region>(rgn, OBJ_REGION);
    if (!g) return FALSE;
    g->rgn = QRegion(NormRect(l, t, r, b));
    return TRUE;
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    Region* g = As<Region>(rgn, OBJ_REGION);
    if (!g) return ERROR;
    g->rgn.translate(dx, dy);
    return RegionKind(g->rgn);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    Region* g = As<Region>(rgn, OBJ_REGION);
    return g && g->rgn.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN rgn, const RECT* r) {
    Region* g = As<Region>(rgn, OBJ_REGION);
    if (!g || !r) return FALSE;
    const QRect rect = NormRect(r->left, r->top, r->right, r->bottom);
    return !rect.isEmpty() && g->rgn.intersects(rect);
}

int GetRgnBox(HRGN rgn, LPRECT r) {
    Region* g = As<Region>(rgn, OBJ_REGION);
    if (!g || !r) return ERROR;
    // QRect::right() is left + width - 1, so the exclusive edges are computed from width and
    // height. A region made from 0, 0, 10, 10 reports a right edge of 10, where right() would give
    // 9.
    QRect b = g->rgn.boundingRect();
    *r = g->rgn.isEmpty() ? RECT{0, 0, 0, 0}
                          : RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return RegionKind(g->rgn);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    Region* ra = As<Region>(a, OBJ_REGION);
    Region* rb = As<Region>(b, OBJ_REGION);
    // Compares the areas, not the handles; the result is false if either handle is not a region.
    return ra && rb && ra->rgn == rb->rgn;
}
