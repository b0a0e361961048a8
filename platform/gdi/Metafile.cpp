// Metafile contexts record every call in logical units; playing a metafile runs the calls on
// another context, whose own origins and extents place the picture.
#include <QBuffer>

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"

#include <cstring>
#include <memory>

namespace gdi {

// Copies one drawing call into the metafile that dc is recording. The points are copied, so the
// caller's array need not outlive the call. A false return means nothing was stored: dc has no
// metafile, or its playing flag is set.
bool Meta(DC* dc, int op, std::initializer_list<int> args, const POINT* pts, int n) {
    if (!dc->meta || dc->playing) return false;
    MetaCall c;
    c.op = op;
    c.a.assign(args.begin(), args.end());
    if (pts && n > 0) c.pts.assign(pts, pts + n);
    dc->meta->calls.push_back(std::move(c));
    return true;
}

// Gives access to the newest stored call itself, so fields that Meta does not take, such as text
// or image, can be filled in afterwards. Null when dc is not recording or nothing has been
// recorded yet.
MetaCall* MetaLast(DC* dc) {
    if (!dc->meta || dc->meta->calls.empty()) return nullptr;
    return &dc->meta->calls.back();
}

// Stores the contents of the object, not its handle, so the metafile still plays after the object
// is deleted. Bitmaps, regions and other types fall to the default case and leave no record.
void MetaSelect(DC* dc, Object* o) {
    if (!dc->meta) return;
    MetaCall c;
    switch (o->type) {
    case OBJ_PEN:
        c.op = M_SelectPen, c.pen = static_cast<Pen*>(o)->lp;
        break;
    case OBJ_BRUSH: {
        auto* b = static_cast<Brush*>(o);
        c.op = M_SelectBrush, c.brush = b->lb, c.image = b->pattern, c.bitsPixel = b->monoPattern ? 1 : 32;
        break;
    }
    case OBJ_FONT: {
        auto* f = static_cast<Font*>(o);
        c.op = M_SelectFont, c.font = f->lf, c.faceA = f->faceA;
        break;
    }
    default:
        return;
    }
    dc->meta->calls.push_back(std::move(c));
}

// The new context owns its MetaFile while recording. The MetaFile is not registered yet, so no
// handle leads to it until CloseMeta.
static HDC NewMetaDC(bool enhanced) {
    auto* dc = new DC(enhanced ? OBJ_ENHMETADC : OBJ_METADC);
    dc->meta = new MetaFile(enhanced);
    dc->technology = DT_METAFILE;
    Register(dc);
    return reinterpret_cast<HDC>(dc);
}

// Ends recording and turns the MetaFile into a handle. The type check keeps a plain recording
// context from being closed as an enhanced one, and the reverse.
static MetaFile* CloseMeta(HDC hdc, DWORD type) {
    DC* dc = AsDC(hdc);
    if (!dc || dc->type != type || !dc->meta) return nullptr;
    MetaFile* mf = dc->meta;
    // Detached first, so deleting the context cannot reach the MetaFile that is about to be
    // returned.
    dc->meta = nullptr;
    Register(mf);
    DeleteDC(hdc);
    return mf;
}

// Objects made while playing: selected into the target, deleted once replaced or at the end.
struct Player {
    HDC hdc;
    HGDIOBJ made[3] = {nullptr, nullptr, nullptr}; // pen, brush, font
    HGDIOBJ original[3] = {nullptr, nullptr, nullptr};
    // A null object, from a failed creation, leaves the slot as it was. Only the first select of a
    // slot stores the original: with pens A and then B over the caller's pen, the original stays
    // the caller's, and A is deleted once B has taken its place.
    void select(int slot, HGDIOBJ obj) {
        if (!obj) return;
        HGDIOBJ old = SelectObject(hdc, obj);
        if (!original[slot]) original[slot] = old;
        if (made[slot]) DeleteObject(made[slot]);
        made[slot] = obj;
    }
    ~Player() {
        for (int i = 0; i < 3; ++i)
            if (made[i]) {
                SelectObject(hdc, original[i]);
                DeleteObject(made[i]);
            }
    }
};

// Builds a registered bitmap that the caller must delete. A null image has width and height 0, so
// the bitmap is left without pixels and CreatePatternBrush returns null for it. The format must be
// RGB32, since GetBitmapBits and others read rows as 32-bit values.
HBITMAP MakeImageBitmap(const QImage& img, int bitsPixel) {
    Bitmap* b = MakeBitmap(img.width(), img.height(), bitsPixel);
    if (!img.isNull()) b->image = img.convertToFormat(QImage::Format_RGB32);
    return reinterpret_cast<HBITMAP>(b);
}

static void Play(HDC hdc, const MetaFile* mf) {
    // Declared before SaveDC so that its destructor runs after the final RestoreDC and puts the
    // originals back into the restored state, not into one about to be discarded.
    Player pl{hdc};
    const int base = SaveDC(hdc);
    for (const MetaCall& c : mf->calls) {
        const auto& a = c.a;
        // A call with fewer arguments than its case reads gets 0 for the rest. Load does not
        // compare the argument count with the op, so short lists can occur.
        auto arg = [&](size_t i) { return i < a.size() ? a[i] : 0; };
        switch (c.op) {
        case M_SetMapMode:
            SetMapMode(hdc, arg(0));
            break;
        case M_SetWindowOrg:
            SetWindowOrgEx(hdc, arg(0), arg(1), nullptr);
            break;
        case M_SetWindowExt:
            SetWindowExtEx(hdc, arg(0), arg(1), nullptr);
            break;
        case M_SetViewportOrg:
            SetViewportOrgEx(hdc, arg(0), arg(1), nullptr);
            break;
        case M_SetViewportExt:
            SetViewportExtEx(hdc, arg(0), arg(1), nullptr);
            break;
        case M_OffsetWindowOrg:
            OffsetWindowOrgEx(hdc, arg(0), arg(1), nullptr);
            break;
        case M_OffsetViewportOrg:
            OffsetViewportOrgEx(hdc, arg(0), arg(1), nullptr);
            break;
        case M_SaveDC:
            SaveDC(hdc);
            break;
        case M_RestoreDC:
            RestoreDC(hdc, arg(0));
            break;
        case M_SetTextColor:
            SetTextColor(hdc, (COLORREF)arg(0));
            break;
        case M_SetBkColor:
            SetBkColor(hdc, (COLORREF)arg(0));
            break;
        case M_SetBkMode:
            SetBkMode(hdc, arg(0));
            break;
        case M_SetTextAlign:
            SetTextAlign(hdc, (UINT)arg(0));
            break;
        case M_SetROP2:
            SetROP2(hdc, arg(0));
            break;
        case M_SetPolyFillMode:
            SetPolyFillMode(hdc, arg(0));
            break;
        case M_SetStretchMode:
            SetStretchBltMode(hdc, arg(0));
            break;
        case M_SetCharExtra:
            SetTextCharacterExtra(hdc, arg(0));
            break;
        case M_SetBrushOrg:
            SetBrushOrgEx(hdc, arg(0), arg(1), nullptr);
            break;
        case M_SelectPen:
            pl.select(0, CreatePenIndirect(&c.pen));
            break;
        case M_SelectBrush: {
            HBRUSH b = nullptr;
            if (c.brush.lbStyle == BS_PATTERN) {
                HBITMAP bm = MakeImageBitmap(c.image, c.bitsPixel);
                b = CreatePatternBrush(bm);
                DeleteObject(bm);
            } else if (c.brush.lbStyle == BS_NULL) {
                // CreateBrushIndirect would return the shared stock brush for BS_NULL; here the
                // Player gets a brush of its own, made solid and then switched to null.
                b = CreateSolidBrush(0);
                if (Brush* nb = As<Brush>(b, OBJ_BRUSH)) nb->lb.lbStyle = BS_NULL;
            } else {
                b = CreateBrushIndirect(&c.brush);
            }
            pl.select(1, b);
            break;
        }
        case M_SelectFont: {
            HFONT f = CreateFontIndirectW(&c.font);
            // CreateFontIndirectW derives faceA from the wide name, so the recorded bytes are put
            // back over it.
            if (Font* ff = As<Font>(f, OBJ_FONT)) ff->faceA = c.faceA;
            pl.select(2, f);
            break;
        }
        case M_IntersectClip:
            IntersectClipRect(hdc, arg(0), arg(1), arg(2), arg(3));
            break;
        case M_ExcludeClip:
            ExcludeClipRect(hdc, arg(0), arg(1), arg(2), arg(3));
            break;
        case M_MoveTo:
            MoveToEx(hdc, arg(0), arg(1), nullptr);
            break;
        case M_LineTo:
            LineTo(hdc, arg(0), arg(1));
            break;
        case M_Polyline:
            Polyline(hdc, c.pts.data(), (int)c.pts.size());
            break;
        case M_PolyBezier:
            PolyBezier(hdc, c.pts.data(), (DWORD)c.pts.size());
            break;
        case M_Polygon:
            Polygon(hdc, c.pts.data(), (int)c.pts.size());
            break;
        case M_Rectangle:
            Rectangle(hdc, arg(0), arg(1), arg(2), arg(3));
            break;
        case M_RoundRect:
            RoundRect(hdc, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5));
            break;
        case M_Ellipse:
            Ellipse(hdc, arg(0), arg(1), arg(2), arg(3));
            break;
        case M_Arc:
            Arc(hdc, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6), arg(7));
            break;
        case M_Pie:
            Pie(hdc, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6), arg(7));
            break;
        case M_Chord:
            Chord(hdc, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6), arg(7));
            break;
        case M_FillRect:
        case M_FrameRect: {
            // This brush belongs to the call and bypasses the Player, so the selected brush stays
            // as it is. If it cannot be made, the rectangle is skipped. For BS_NULL the stock
            // brush comes back, and deleting it does nothing.
            HBRUSH b = nullptr;
            if (c.brush.lbStyle == BS_PATTERN) {
                HBITMAP bm = MakeImageBitmap(c.image, c.bitsPixel);
                b = CreatePatternBrush(bm);
                DeleteObject(bm);
            } else {
                b = CreateBrushIndirect(&c.brush);
            }
            RECT r{arg(0), arg(1), arg(2), arg(3)};
            if (b) {
                if (c.op == M_FillRect)
                    FillRect(hdc, &r, b);
                else
                    FrameRect(hdc, &r, b);
                DeleteObject(b);
            }
            break;
        }
        case M_InvertRect: {
            RECT r{arg(0), arg(1), arg(2), arg(3)};
            InvertRect(hdc, &r);
            break;
        }
        case M_PatBlt:
            PatBlt(hdc, arg(0), arg(1), arg(2), arg(3), (DWORD)arg(4));
            break;
        case M_SetPixel:
            SetPixel(hdc, arg(0), arg(1), (COLORREF)arg(2));
            break;
        case M_TextOut: {
            // The arguments are x, y, options and a rectangle flag, then four edges if the flag is
            // set, then the character widths. Three characters make 4 + 3 = 7 values without a
            // rectangle and 4 + 4 + 3 = 11 with one, where the widths start at index 8.
            RECT r{};
            bool hasRect = arg(3) != 0;
            size_t at = 4;
            if (hasRect) r = RECT{arg(4), arg(5), arg(6), arg(7)}, at = 8;
            std::vector<INT> dx;
            if (a.size() > at) dx.assign(a.begin() + (long)at, a.end());
            // ExtTextOutW reads as many widths as the text has characters, so a list of any other
            // length is dropped.
            if (dx.size() != c.text.size()) dx.clear();
            ExtTextOutW(hdc, arg(0), arg(1), (UINT)arg(2), hasRect ? &r : nullptr, c.text.data(),
                        (UINT)c.text.size(), dx.empty() ? nullptr : dx.data());
            break;
        }
        case M_Image: {
            if (c.image.isNull()) {
                PatBlt(hdc, arg(0), arg(1), arg(2), arg(3), (DWORD)arg(4));
                break;
            }
            HDC mem = CreateCompatibleDC(hdc);
            HBITMAP bm = MakeImageBitmap(c.image, c.bitsPixel);
            HGDIOBJ old = SelectObject(mem, bm);
            StretchBlt(hdc, arg(0), arg(1), arg(2), arg(3), mem, 0, 0, c.image.width(), c.image.height(),
                       (DWORD)arg(4));
            // The bitmap has to leave mem first, because DeleteObject refuses a bitmap that is
            // still selected in a context.
            SelectObject(mem, old);
            DeleteObject(bm);
            DeleteDC(mem);
            break;
        }
        }
    }
    // Returns to the level saved at the top, which also discards levels that the recorded calls
    // saved and did not restore.
    RestoreDC(hdc, base);
}

} // namespace gdi

using namespace gdi;

HDC CreateMetaFileA(LPCSTR) {
    return NewMetaDC(false);
}

HMETAFILE CloseMetaFile(HDC hdc) {
    return reinterpret_cast<HMETAFILE>(CloseMeta(hdc, OBJ_METADC));
}

BOOL PlayMetaFile(HDC hdc, HMETAFILE h) {
    DC* dc = AsDC(hdc);
    MetaFile* mf = As<MetaFile>(h, OBJ_METAFILE);
    if (!dc || !mf) return FALSE;
    Play(hdc, mf);
    return TRUE;
}

BOOL DeleteMetaFile(HMETAFILE h) {
    MetaFile* mf = As<MetaFile>(h, OBJ_METAFILE);
    if (!mf) return FALSE;
    Release(mf);
    return TRUE;
}

// Copies the recorded calls into a new MetaFile, so either handle can be deleted without affecting
// the other. The file name is ignored.
HMETAFILE CopyMetaFileA(HMETAFILE h, LPCSTR) {
    MetaFile* mf = As<MetaFile>(h, OBJ_METAFILE);
    if (!mf) return nullptr;
    auto* copy = new MetaFile(false);
    copy->calls = mf->calls;
    Register(copy);
    return reinterpret_cast<HMETAFILE>(copy);
}

// The reference context, file name and description are ignored. The frame is stored with its
// numbers unchanged, and PlayEnhMetaFile takes them as logical coordinates.
HDC CreateEnhMetaFileA(HDC, LPCSTR, const RECT* frame, LPCSTR) {
    HDC h = NewMetaDC(true);
    if (frame) AsDC(h)->meta->frame = *frame;
    return h;
}

HENHMETAFILE CloseEnhMetaFile(HDC hdc) {
    return reinterpret_cast<HENHMETAFILE>(CloseMeta(hdc, OBJ_ENHMETADC));
}

// The picture's logical space is its recorded window (or its frame) and lands on the rectangle.
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE h, const RECT* r) {
    DC* dc = AsDC(hdc);
    MetaFile* mf = As<MetaFile>(h, OBJ_ENHMETAFILE);
    if (!dc || !mf || !r) return FALSE;
    RECT f = mf->frame;
    // Without a usable frame, window and target are the same rectangle, so recorded coordinates
    // land where the caller's own mapping would put them.
    if (f.right == f.left || f.bottom == f.top) f = *r;
    const int saved = SaveDC(hdc);
    // The corners are converted while the caller's mapping is still in force; after the calls
    // below the same logical points could give other device positions.
    POINT a = ToDevice(dc, POINT{r->left, r->top}), b = ToDevice(dc, POINT{r->right, r->bottom});
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowOrgEx(hdc, f.left, f.top, nullptr);
    // A frame of 0, 0, 200, 100 played on 10, 20, 110, 70 in a one-to-one mapping gives a viewport
    // origin of 10, 20 and an extent of 100 by 50, so the recorded point 100, 50 lands on 60, 45.
    SetWindowExtEx(hdc, f.right - f.left, f.bottom - f.top, nullptr);
    SetViewportOrgEx(hdc, a.x, a.y, nullptr);
    // An extent of 0 would leave no usable scale, so a rectangle with no device width or height
    // gets 1.
    SetViewportExtEx(hdc, b.x - a.x ? b.x - a.x : 1, b.y - a.y ? b.y - a.y : 1, nullptr);
    Play(hdc, mf);
    RestoreDC(hdc, saved);
    return TRUE;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE h) {
    MetaFile* mf = As<MetaFile>(h, OBJ_ENHMETAFILE);
    if (!mf) return FALSE;
    Release(mf);
    return TRUE;
}

// The stored form: "QMMF", version, enhanced flag, frame, call count, then each call's fields.
namespace {

class Writer {
public:
    QByteArray out;
    void u32(uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
    void i32(int32_t v) { u32((uint32_t)v); }
    // Writes a counted block: 4 bytes of length, then the data. Two int arguments become the
    // number 8 followed by 8 bytes, and an empty block is just the number 0.
    void raw(const void* p, size_t n) {
        u32((uint32_t)n);
        out.append(static_cast<const char*>(p), (qsizetype)n);
    }
};

class Reader {
public:
    Reader(const BYTE* p, size_t n) : m_p(p), m_n(n) {}
    // Turns false at the first failed read and stays so, which lets Load read several fields and
    // test once. Values read after a failure mean nothing.
    bool ok = true;
    uint32_t u32() {
        if (m_at + 4 > m_n) return fail();
        uint32_t v;
        std::memcpy(&v, m_p + m_at, 4);
        m_at += 4;
        return v;
    }
    int32_t i32() { return (int32_t)u32(); }
    // A counted block, at most limit bytes.
    const BYTE* raw(size_t& n, size_t limit) {
        // The result points into the caller's buffer and is not a copy. An empty block gives a
        // non-null pointer with n at 0; a failure gives null, also with n at 0.
        n = u32();
        if (!ok || n > limit || m_at + n > m_n) {
            fail();
            n = 0;
            return nullptr;
        }
        const BYTE* p = m_p + m_at;
        m_at += n;
        return p;
    }

private:
    uint32_t fail() {
        ok = false;
        return 0;
    }
    const BYTE* m_p;
    size_t m_n, m_at = 0;
};

const uint32_t kMagic = 0x464D4D51; // "QMMF"

// The frame, pen, brush and font are written as raw memory, so a change to those structures or to
// the field order changes the format. Load must follow the same order, and the version number
// tells the formats apart.
QByteArray Store(const gdi::MetaFile* mf) {
    Writer w;
    w.u32(kMagic);
    w.u32(1);
    w.u32(mf->type == OBJ_ENHMETAFILE);
    w.raw(&mf->frame, sizeof mf->frame);
    w.u32((uint32_t)mf->calls.size());
    for (const gdi::MetaCall& c : mf->calls) {
        w.i32(c.op);
        w.raw(c.a.data(), c.a.size() * sizeof(int));
        w.raw(c.pts.data(), c.pts.size() * sizeof(POINT));
        w.raw(c.text.data(), c.text.size() * sizeof(char16_t));
        w.raw(&c.pen, sizeof c.pen);
        w.raw(&c.brush, sizeof c.brush);
        w.raw(&c.font, sizeof c.font);
        w.raw(c.faceA.data(), c.faceA.size());
        QByteArray png;
        if (!c.image.isNull()) {
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            c.image.save(&buf, "PNG");
        }
        w.raw(png.constData(), (size_t)png.size());
        w.i32(c.bitsPixel);
    }
    return w.out;
}

// Rebuilds what Store wrote, or returns null for the other kind of metafile, another version or a
// broken stream; the unique_ptr then frees the part already built. The result is not registered,
// which the caller must do before giving out a handle.
gdi::MetaFile* Load(const BYTE* bits, size_t size, bool enhanced) {
    if (!bits) return nullptr;
    Reader r(bits, size);
    if (r.u32() != kMagic || r.u32() != 1 || (r.u32() != 0) != enhanced || !r.ok) return nullptr;
    auto mf = std::make_unique<gdi::MetaFile>(enhanced);
    size_t n;
    const BYTE* p = r.raw(n, sizeof(RECT));
    if (!p || n != sizeof(RECT)) return nullptr;
    std::memcpy(&mf->frame, p, n);
    const uint32_t count = r.u32();
    if (!r.ok || count > size) return nullptr; // every call takes bytes
    for (uint32_t i = 0; i < count && r.ok; ++i) {
        gdi::MetaCall c;
        c.op = r.i32();
        // A good block is copied, and a length that is not a whole number of ints is refused. A
        // failed read leaves n at 0, so it passes here and is caught by the ok test at the end of
        // the loop. The next two blocks work the same way.
        if ((p = r.raw(n, size)) && n % sizeof(int) == 0)
            c.a.assign((const int*)p, (const int*)(p + n));
        else if (n)
            return nullptr;
        if ((p = r.raw(n, size)) && n % sizeof(POINT) == 0)
            c.pts.assign((const POINT*)p, (const POINT*)(p + n));
        else if (n)
            return nullptr;
        if ((p = r.raw(n, size)) && n % 2 == 0)
            c.text.assign((const char16_t*)p, n / 2);
        else if (n)
            return nullptr;
        if (!(p = r.raw(n, sizeof c.pen)) || n != sizeof c.pen) return nullptr;
        std::memcpy(&c.pen, p, n);
        if (!(p = r.raw(n, sizeof c.brush)) || n != sizeof c.brush) return nullptr;
        std::memcpy(&c.brush, p, n);
        if (!(p = r.raw(n, sizeof c.font)) || n != sizeof c.font) return nullptr;
        std::memcpy(&c.font, p, n);
        // The stored bytes need not end in a zero, so one is forced before the name is used as a
        // string.
        c.font.lfFaceName[LF_FACESIZE - 1] = 0;
        if ((p = r.raw(n, LF_FACESIZE))) c.faceA.assign((const char*)p, n);
        if ((p = r.raw(n, size)) && n)
            c.image = QImage::fromData(p, (int)n, "PNG").convertToFormat(QImage::Format_RGB32);
        c.bitsPixel = r.i32() == 1 ? 1 : 32;
        if (!r.ok) return nullptr;
        mf->calls.push_back(std::move(c));
    }
    if (!r.ok) return nullptr;
    return mf.release();
}

// A null buffer asks for the size. A buffer too small for the whole gets nothing and the result is
// 0, so there are no partial copies.
UINT CopyOut(const QByteArray& data, UINT size, void* bits) {
    if (!bits) return (UINT)data.size();
    if (size < (UINT)data.size()) return 0;
    std::memcpy(bits, data.constData(), (size_t)data.size());
    return (UINT)data.size();
}

} // namespace

UINT GetMetaFileBitsEx(HMETAFILE h, UINT size, LPVOID bits) {
    MetaFile* mf = As<MetaFile>(h, OBJ_METAFILE);
    return mf ? CopyOut(Store(mf), size, bits) : 0;
}

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bits) {
    MetaFile* mf = Load(bits, size, false);
    if (!mf) return nullptr;
    Register(mf);
    return reinterpret_cast<HMETAFILE>(mf);
}

UINT GetEnhMetaFileBits(HENHMETAFILE h, UINT size, LPBYTE bits) {
    MetaFile* mf = As<MetaFile>(h, OBJ_ENHMETAFILE);
    return mf ? CopyOut(Store(mf), size, bits) : 0;
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bits) {
    MetaFile* mf = Load(bits, size, true);
    if (!mf) return nullptr;
    Register(mf);
    return reinterpret_cast<HENHMETAFILE>(mf);
}
