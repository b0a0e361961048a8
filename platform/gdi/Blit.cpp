// Bit blocks: pattern fills, copies between contexts with ternary raster operations, DIBs and
// the program's bitmap resources.
#include <QPainter>

#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace gdi {

// The operation code t is a truth table: bit k holds the result for P, S and D equal to bits 2, 1
// and 0 of k. The result may carry stray bits above the 24 colour bits, so callers mask it.
static inline uint32_t Rop3(uint8_t t, uint32_t P, uint32_t S, uint32_t D) {
    switch (t) {
    case 0xCC:
        return S;
    case 0xF0:
        return P;
    case 0x00:
        return 0;
    case 0xFF:
        return 0xFFFFFF;
    case 0x55:
        return ~D;
    }
    uint32_t r = 0;
    // Each set bit of t adds the pixels' bits where P, S and D match that row. For 0x88, rows 3
    // and 7 give (~P & S & D) | (P & S & D), which is S & D.
    for (int k = 0; k < 8; ++k)
        if ((t >> k) & 1) r |= ((k & 4) ? P : ~P) & ((k & 2) ? S : ~S) & ((k & 1) ? D : ~D);
    return r;
}

// The source matters when the table's rows with S = 1 (bits 2, 3, 6, 7) differ from those with S =
// 0 (mask 0x33). For 0xCC the two sides are 0x33 and 0, so it does; for 0xF0 both are 0x30, so it
// does not.
static bool UsesSource(uint8_t t) {
    return ((t >> 2) & 0x33) != (t & 0x33);
}
// The same test for P, whose rows are the two halves of the byte: 0xF0 compares 0xF with 0 and
// uses the pattern, 0xCC compares 0xC with 0xC and does not.
static bool UsesPattern(uint8_t t) {
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}

// A source of pixels: an image (top row first) and whether it is monochrome.
struct Source {
    // Borrowed, not owned: the image must outlive the Blt call that reads it.
    const QImage* img = nullptr;
    // Blt compares this with the target's own kind to decide whether pixels need converting
    // between black and white and colour.
    bool mono = false;
    COLORREF bk = 0xFFFFFF; // a colour source going to a monochrome target: this colour becomes white
};

// Copies the source rectangle onto the device rectangle (either may be mirrored by a negative size),
// nearest pixel, through the raster operation.
static void Blt(DC* dst, const QRect& d, bool flipX, bool flipY, const Source* src, const QRect& s,
                DWORD rop) {
    QImage* img = dst->target();
    if (!img || d.isEmpty()) return;
    // The truth table sits in bits 16 to 23 of the code: SRCCOPY, 0x00CC0020, gives 0xCC.
    const uint8_t t = (uint8_t)((rop >> 16) & 0xFF);
    const bool useS = UsesSource(t) && src && src->img && !s.isEmpty();
    // An operation that needs a source but has none, or an empty one, leaves the target untouched.
    if (UsesSource(t) && !useS) return;
    const bool useP = UsesPattern(t);
    Brush* brush = CurrentBrush(dst);
    const QRgb fg = DeviceColor(dst, dst->s.textColor), bg = DeviceColor(dst, dst->s.bkColor);
    // Cutting the clip to d keeps y - d.top() and x - d.left() within the rectangle in all the
    // loops below.
    QRegion clip = DrawClip(dst).intersected(d);
    // Both sides must be of the same kind, since this path copies pixels without the monochrome
    // conversion done further down.
    if (t == 0xCC && useS && src->mono == dst->mono() && !flipX && !flipY && s.size() == d.size()) {
        // A plain copy of the same size: a window's off-screen picture reaches it this way.
        const int w = src->img->width(), h = src->img->height();
        for (const QRect& r : clip)
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const int sy = s.top() + (y - d.top());
                if (sy < 0 || sy >= h) continue;
                const QRgb* srow = reinterpret_cast<const QRgb*>(src->img->constScanLine(sy));
                QRgb* row = reinterpret_cast<QRgb*>(img->scanLine(y));
                const int dx = s.left() - d.left();
                // Column x of the target comes from x + dx of the source, so x is limited to where
                // that lies in 0 to w - 1. With s.left() = -4 and d.left() = 10, dx is -14 and x0
                // becomes 14: the four columns without a source pixel are left alone.
                const int x0 = std::max(r.left(), -dx), x1 = std::min(r.right(), w - 1 - dx);
                if (x1 >= x0) CopyOpaquePixels(row + x0, srow + x0 + dx, x1 - x0 + 1);
            }
        return;
    }
    // Without a source, an operation that ignores the destination under a solid brush gives one
    // colour everywhere: a window's new surface is filled this way.
    const bool ignoresDest = ((t >> 1) & 0x55) == (t & 0x55);
    // ignoresDest compares the rows with D = 1 to those with D = 0. PATCOPY (0xF0) gives 0x50 on
    // both sides and qualifies; PATINVERT (0x5A) gives 0x05 and 0x50, so it has to go through the
    // pixel loop.
    if (!UsesSource(t) && ignoresDest && (!useP || (brush && brush->lb.lbStyle == BS_SOLID))) {
        // P is 0 when the operation does not use it, so blackness and whiteness work here without
        // a brush.
        const uint32_t P = useP ? DeviceColor(dst, brush->lb.lbColor) & 0xFFFFFF : 0;
        const QRgb v = 0xFF000000u | (Rop3(t, P, 0, 0) & 0xFFFFFF);
        for (const QRect& r : clip)
            for (int y = r.top(); y <= r.bottom(); ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(img->scanLine(y));
                FillPixels(row + r.left(), r.width(), v);
            }
        return;
    }
    for (const QRect& r : clip)
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img->scanLine(y));
            int sy = 0;
            const QRgb* srow = nullptr;
            if (useS) {
                // Multiplying before dividing, in 64 bits, picks the nearest lower row without
                // overflow: 10 source rows over 4 target rows give 0, 2, 5, 7, and mirrored 9, 7,
                // 4, 2.
                int fy = (int)((int64_t)(y - d.top()) * s.height() / d.height());
                if (flipY) fy = s.height() - 1 - fy;
                sy = s.top() + fy;
                // Where the rectangle reaches outside the source image, the target keeps its
                // pixels; columns are treated the same way below.
                if (sy < 0 || sy >= src->img->height()) continue;
                srow = reinterpret_cast<const QRgb*>(src->img->constScanLine(sy));
            }
            for (int x = r.left(); x <= r.right(); ++x) {
                uint32_t S = 0, P = 0;
                if (useS) {
                    int fx = (int)((int64_t)(x - d.left()) * s.width() / d.width());
                    if (flipX) fx = s.width() - 1 - fx;
                    int sx = s.left() + fx;
                    if (sx < 0 || sx >= src->img->width()) continue;
                    QRgb c = srow[sx];
                    // From monochrome to colour, black becomes the target's text colour and
                    // anything else its background colour. The other way, only pixels equal to the
                    // source's background colour turn white.
                    if (src->mono && !dst->mono())
                        c = (c & 0xFFFFFF) ? bg : fg;
                    else if (!src->mono && dst->mono())
                        c = (c & 0xFFFFFF) == (ToRgb(src->bk) & 0xFFFFFF) ? 0xFFFFFFFFu : 0xFF000000u;
                    S = c & 0xFFFFFF;
                }
                if (useP) {
                    QRgb c = 0;
                    if (BrushPixel(dst, brush, x, y, c)) P = c & 0xFFFFFF;
                }
                // The old pixel is an operand, read just before it is replaced. The colour is
                // masked to 24 bits and the top byte set, so the result stays opaque whatever Rop3
                // leaves there.
                row[x] = 0xFF000000u | (Rop3(t, P, S, row[x] & 0xFFFFFF) & 0xFFFFFF);
            }
        }
}

// Notes the operation in device coordinates when the target keeps records, and does nothing
// otherwise. Callers do this apart from the drawing, so a record can exist without pixels.
static void RecordBlt(DC* dc, GdiRecordKind kind, const RECT& d, const RECT& s, DWORD rop) {
    if (!dc->records) return;
    GdiRecord r = StartRecord(dc, kind);
    r.rect = d;
    r.srcRect = s;
    r.points = {POINT{s.left, s.top}};
    r.rop = rop;
    Record(dc, std::move(r));
}

// Turns two corners in either order into a rectangle of positive size and reports which axes were
// reversed. Corners (10, 5) and (4, 9) give left 4, top 5, size 6 by 4, with fx true and fy false.
static QRect Norm(POINT a, POINT b, bool& fx, bool& fy) {
    fx = b.x < a.x, fy = b.y < a.y;
    return QRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// A DIB as a top-down image; false when the header is unusable.
bool DibToImage(const BITMAPINFO* info, const void* bits, QImage& out, bool& mono, UINT usage, DC* dc) {
    if (!info || !bits) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int w, ht, bpp;
    const BYTE* table;
    int entry;
    DWORD clrUsed = 0, compression = BI_RGB;
    // Both header kinds begin with their size, so biSize can be read before it is known which one
    // this is.
    if (h.biSize == sizeof(BITMAPCOREHEADER)) {
        auto* c = reinterpret_cast<const BITMAPCOREHEADER*>(info);
        w = c->bcWidth, ht = c->bcHeight, bpp = c->bcBitCount;
        table = reinterpret_cast<const BYTE*>(info) + sizeof(BITMAPCOREHEADER);
        // Colour table entries take three bytes after the core header and four after the later
        // ones; the stepping through the table below depends on it.
        entry = 3;
    } else if (h.biSize >= sizeof(BITMAPINFOHEADER)) {
        w = h.biWidth, ht = h.biHeight, bpp = h.biBitCount, clrUsed = h.biClrUsed,
        compression = h.biCompression;
        table = reinterpret_cast<const BYTE*>(info) + h.biSize;
        entry = 4;
    } else {
        return false;
    }
    // A negative height means that the top row is stored first. The core header's height is an
    // unsigned word, so such images count as bottom-up.
    const bool topDown = ht < 0;
    ht = std::abs(ht);
    if (w <= 0 || ht <= 0 || w > 32767 || ht > 32767) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    if (compression != BI_RGB && compression != BI_BITFIELDS) return false;
    // A count of 0 means a full table, and a larger count than the depth can address is cut down:
    // 300 at 4 bits becomes 16.
    int colors = bpp <= 8 ? (clrUsed ? (int)std::min<DWORD>(clrUsed, 1u << bpp) : (1 << bpp)) : 0;
    // At least one entry is kept so that pal.size() - 1 in the pixel loop cannot wrap around.
    std::vector<QRgb> pal((size_t)std::max(colors, 1), 0xFF000000u);
    for (int i = 0; i < colors; ++i) {
        // Here the table holds 16-bit indices into the selected palette, not colours; an index
        // beyond that palette leaves the entry black.
        if (usage == DIB_PAL_COLORS && dc && dc->s.palette) {
            WORD idx = reinterpret_cast<const WORD*>(table)[i];
            auto& e = dc->s.palette->entries;
            if (idx < e.size()) pal[i] = qRgb(e[idx].peRed, e[idx].peGreen, e[idx].peBlue);
        } else {
            // Table entries are stored blue, green, red.
            const BYTE* q = table + (size_t)i * entry;
            pal[i] = qRgb(q[2], q[1], q[0]);
        }
    }
    // Defaults for uncompressed pixels: five bits per channel at 16 bits, eight at 32.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bpp == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    const BYTE* px = static_cast<const BYTE*>(bits);
    if (compression == BI_BITFIELDS && entry == 4) {
        std::memcpy(masks, table, sizeof masks);
    }
    // Only the exact order black, then white counts as monochrome; a one-bit image with other
    // colours, or with these swapped, is treated as a colour image.
    mono = bpp == 1 && colors == 2 && (pal[0] & 0xFFFFFF) == 0 && (pal[1] & 0xFFFFFF) == 0xFFFFFF;
    // Rows are padded to four bytes: 33 pixels at 1 bit take 8 bytes, 5 pixels at 24 bits take 16.
    const size_t stride = (((size_t)w * bpp + 31) / 32) * 4;
    out = QImage(w, ht, QImage::Format_RGB32);
    // Moves the masked field down to bit 0 and stretches it to 0 to 255. With mask 0x7C00 and v =
    // 0x4000, the field is 16 of 31, giving 16 * 255 / 31 = 131. An empty mask must return first,
    // as the search for its lowest bit would not end.
    auto chan = [](uint32_t v, uint32_t m) -> int {
        if (!m) return 0;
        int shift = 0;
        while (!((m >> shift) & 1)) ++shift;
        uint32_t max = m >> shift;
        return (int)(((v & m) >> shift) * 255 / max);
    };
    for (int y = 0; y < ht; ++y) {
        // For a bottom-up image, output row 0 is read from the last stored row.
        const BYTE* s = px + stride * (size_t)(topDown ? y : ht - 1 - y);
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            case 1:
                // The highest bit is the leftmost pixel. The clamp sends an index beyond a
                // shortened table to its last entry.
                d[x] = pal[std::min<size_t>((s[x / 8] >> (7 - x % 8)) & 1, pal.size() - 1)];
                break;
            case 4:
                // The high half of the byte is the left pixel of the pair.
                d[x] = pal[std::min<size_t>((s[x / 2] >> (x % 2 ? 0 : 4)) & 0xF, pal.size() - 1)];
                break;
            case 8:
                d[x] = pal[std::min<size_t>(s[x], pal.size() - 1)];
                break;
            case 16: {
                uint32_t v = s[x * 2] | (s[x * 2 + 1] << 8);
                d[x] = qRgb(chan(v, masks[0]), chan(v, masks[1]), chan(v, masks[2]));
                break;
            }
            case 24:
                d[x] = qRgb(s[x * 3 + 2], s[x * 3 + 1], s[x * 3]);
                break;
            case 32: {
                uint32_t v =
                    s[x * 4] | (s[x * 4 + 1] << 8) | (s[x * 4 + 2] << 16) | ((uint32_t)s[x * 4 + 3] << 24);
                // Bytes are joined lowest first, whatever the machine's byte order, so the masks
                // apply to the value the format defines.
                d[x] = qRgb(chan(v, masks[0]), chan(v, masks[1]), chan(v, masks[2]));
                break;
            }
            }
        }
    }
    return true;
}

} // namespace gdi

using namespace gdi;

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    if (Meta(dc, M_PatBlt, {x, y, w, h, (int)rop})) return TRUE;
    bool fx, fy;
    QRect d = Norm(ToDevice(dc, POINT{x, y}), ToDevice(dc, POINT{x + w, y + h}), fx, fy);
    // The far edges are computed as left() + width() because QRect's right() and bottom() are one
    // less than that.
    RecordBlt(dc, GdiRecordKind::PatBlt, RECT{d.left(), d.top(), d.left() + d.width(), d.top() + d.height()},
              RECT{}, rop);
    if (UsesSource((uint8_t)(rop >> 16))) return FALSE;
    Blt(dc, d, false, false, nullptr, QRect(), rop);
    return TRUE;
}

// Shared by BitBlt and StretchBlt. A metafile target gets the picture stored with the call and
// returns early; otherwise the operation is noted in the records and then drawn on the surface, if
// there is one.
static BOOL StretchImpl(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh,
                        DWORD rop, GdiRecordKind kind) {
    DC* dst = AsDC(hdst);
    if (!dst) return FALSE;
    DC* src = AsDC(hsrc);
    const bool needSrc = UsesSource((uint8_t)(rop >> 16));
    // A null source is accepted when the operation does not read one, as with PATCOPY.
    if (needSrc && !src) return FALSE;
    if (dst->meta) {
        if (!Meta(dst, M_Image, {x, y, w, h, (int)rop})) return FALSE;
        if (MetaCall* c = MetaLast(dst)) {
            if (src && src->target()) {
                POINT a = ToDevice(src, POINT{sx, sy}), b = ToDevice(src, POINT{sx + sw, sy + sh});
                QRect r(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
                // The pixels are copied now, so later drawing on the source does not change the
                // stored call.
                c->image = src->target()->copy(r);
                if ((b.x < a.x) || (b.y < a.y)) c->image = c->image.mirrored(b.x < a.x, b.y < a.y);
                c->bitsPixel = src->mono() ? 1 : 32;
            }
        }
        return TRUE;
    }
    bool fx, fy, gx, gy;
    QRect d = Norm(ToDevice(dst, POINT{x, y}), ToDevice(dst, POINT{x + w, y + h}), fx, fy);
    QRect s;
    Source source;
    if (src) {
        s = Norm(ToDevice(src, POINT{sx, sy}), ToDevice(src, POINT{sx + sw, sy + sh}), gx, gy);
        // Mirroring on both sides cancels out: the copy is flipped only where exactly one of the
        // two extents runs backwards.
        fx = fx != gx, fy = fy != gy;
        source.img = src->target();
        source.mono = src->mono();
        source.bk = src->s.bkColor;
    }
    RecordBlt(dst, kind, RECT{d.left(), d.top(), d.left() + d.width(), d.top() + d.height()},
              RECT{s.left(), s.top(), s.left() + s.width(), s.top() + s.height()}, rop);
    // Without source pixels nothing can be drawn, but a target that keeps records has already
    // noted the call, so that counts as success.
    if (needSrc && !source.img) return dst->records ? TRUE : FALSE;
    QImage smooth;
    // Monochrome sources stay out of smoothing: blended greys are neither of their two colours,
    // and Blt would turn every one that is not black into the background colour.
    if (needSrc && dst->s.stretchMode == HALFTONE && s.size() != d.size() && !source.mono) {
        smooth = source.img->copy(s).scaled(d.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        source.img = &smooth;
        s = QRect(QPoint(0, 0), d.size());
    }
    // Blt reads and writes row by row, so within one surface it would pick up pixels it had
    // already replaced; it reads from a copy instead. A smoothed source is already separate and
    // skips this.
    if (needSrc && source.img == dst->target()) { // overlapping copy within one surface
        smooth = source.img->copy(s);
        source.img = &smooth;
        s.moveTo(0, 0);
    }
    Blt(dst, d, fx, fy, needSrc ? &source : nullptr, s, rop);
    return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
    DC* s = AsDC(src);
    DC* d = AsDC(dst);
    if (!d) return FALSE;
    // The source block has the destination's device size.
    int sw = w, sh = h;
    if (s) {
        // The size goes to device pixels by the destination's mapping and back by the source's, so
        // differing mappings do not cause stretching. The signs are put back afterwards to keep
        // mirroring.
        int dw = ScaleX(d, w), dh = ScaleY(d, h);
        sw = UnscaleX(s, dw) * (w < 0 ? -1 : 1), sh = UnscaleY(s, dh) * (h < 0 ? -1 : 1);
    }
    return StretchImpl(dst, x, y, w, h, src, sx, sy, sw, sh, rop, GdiRecordKind::BitBlt);
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
    return StretchImpl(dst, x, y, w, h, src, sx, sy, sw, sh, rop, GdiRecordKind::StretchBlt);
}

// Shared end of the two DIB calls. d and s are in device and image pixels, while x, y, w and h are
// the logical values that only a metafile needs. hdc must be valid, as it is used unchecked; the
// result is the number of source rows.
static int DibBlt(HDC hdc, const QRect& d, bool fx, bool fy, const QImage& img, bool mono, const QRect& s,
                  DWORD rop, GdiRecordKind kind, int x, int y, int w, int h) {
    DC* dc = AsDC(hdc);
    if (dc->meta) {
        Meta(dc, M_Image, {x, y, w, h, (int)rop});
        // The picture is stored already cropped and mirrored.
        if (MetaCall* c = MetaLast(dc)) c->image = img.copy(s).mirrored(fx, fy), c->bitsPixel = mono ? 1 : 32;
        return s.height();
    }
    RecordBlt(dc, kind, RECT{d.left(), d.top(), d.left() + d.width(), d.top() + d.height()},
              RECT{s.left(), s.top(), s.left() + s.width(), s.top() + s.height()}, rop);
    Source src;
    src.img = &img;
    src.mono = false; // a DIB's colours are its own
    QImage smooth;
    if (dc->s.stretchMode == HALFTONE && s.size() != d.size()) {
        smooth = img.copy(s).scaled(d.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        src.img = &smooth;
        // The scaled picture matches d in size, so Blt no longer stretches it, but the mirroring
        // is still to be done.
        Blt(dc, d, fx, fy, &src, QRect(QPoint(0, 0), d.size()), rop);
    } else {
        Blt(dc, d, fx, fy, &src, s, rop);
    }
    return s.height();
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT startScan, UINT scanLines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
    DC* dc = AsDC(hdc);
    if (!dc) return 0;
    QImage img;
    bool mono = false;
    if (!DibToImage(info, bits, img, mono, usage, dc)) return 0;
    (void)startScan, (void)scanLines; // the whole image is always handed over
    // Source origin: the lower-left corner for bottom-up images.
    const bool topDown = info->bmiHeader.biSize >= sizeof(BITMAPINFOHEADER) && info->bmiHeader.biHeight < 0;
    // In a bottom-up image sy counts from the bottom: with 100 rows, sy = 10 and h = 30, the block
    // starts at row 60 from the top.
    int top = topDown ? sy : img.height() - sy - (int)h;
    QRect s(sx, top, (int)w, (int)h);
    POINT p = ToDevice(dc, POINT{x, y});
    // Only the origin goes through the mapping; the size is taken as device pixels, so this call
    // does not stretch.
    QRect d(p.x, p.y, (int)w, (int)h);
    DibBlt(hdc, d, false, false, img, mono, s, SRCCOPY, GdiRecordKind::Dib, x, y, UnscaleX(dc, (int)w),
           UnscaleY(dc, (int)h));
    return (int)h;
}

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
    DC* dc = AsDC(hdc);
    if (!dc) return 0;
    QImage img;
    bool mono = false;
    if (!DibToImage(info, bits, img, mono, usage, dc)) return 0;
    const bool topDown = info->bmiHeader.biSize >= sizeof(BITMAPINFOHEADER) && info->bmiHeader.biHeight < 0;
    bool gx = sw < 0, gy = sh < 0;
    QRect s(std::min(sx, sx + sw), 0, std::abs(sw), std::abs(sh));
    int lowY = std::min(sy, sy + sh);
    // lowY is the edge nearest the origin even when sh is negative. With 100 bottom-up rows, sy =
    // 40 and sh = -30, lowY is 10 and the top becomes 100 - 10 - 30 = 60.
    s.moveTop(topDown ? lowY : img.height() - lowY - s.height());
    bool fx, fy;
    QRect d = Norm(ToDevice(dc, POINT{x, y}), ToDevice(dc, POINT{x + w, y + h}), fx, fy);
    DibBlt(hdc, d, fx != gx, fy != gy, img, mono, s, rop, GdiRecordKind::Dib, x, y, w, h);
    return s.height();
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (!header) return nullptr;
    // The sign only tells the row order of the pixels, so it is dropped for the bitmap's size.
    int w = header->biWidth, h = std::abs(header->biHeight);
    if (header->biSize == sizeof(BITMAPCOREHEADER)) {
        auto* c = reinterpret_cast<const BITMAPCOREHEADER*>(header);
        w = c->bcWidth, h = c->bcHeight;
    }
    HBITMAP bm = CreateCompatibleBitmap(hdc ? hdc : nullptr, w, h);
    if (Bitmap* b = As<Bitmap>(bm, OBJ_BITMAP)) {
        // Without a context to match, the bitmap is made a colour one, so colours loaded into it
        // are not cut to black and white.
        if (b->bitsPixel == 1 && !hdc) b->bitsPixel = 32;
        if ((init & CBM_INIT) && bits && info) SetDIBits(hdc, bm, 0, (UINT)h, bits, info, usage);
    }
    return bm;
}

int SetDIBits(HDC hdc, HBITMAP bitmap, UINT, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    Bitmap* b = As<Bitmap>(bitmap, OBJ_BITMAP);
    if (!b || b->image.isNull()) return 0;
    QImage img;
    bool mono = false;
    if (!DibToImage(info, bits, img, mono, usage, AsDC(hdc))) return 0;
    QPainter p(&b->image);
    // Pixels are replaced outright, not blended with what the bitmap held.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, img);
    p.end();
    // A monochrome bitmap is held in 32-bit pixels too, so each pixel written must be brought back
    // to one of its two values.
    if (b->bitsPixel == 1)
        for (int y = 0; y < b->image.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(b->image.scanLine(y));
            for (int x = 0; x < b->image.width(); ++x) row[x] = MonoOf(row[x]);
        }
    return (int)std::min<UINT>(lines, (UINT)img.height());
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT) {
    Bitmap* b = As<Bitmap>(bitmap, OBJ_BITMAP);
    if (!b || !info || b->image.isNull()) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    const int w = b->image.width(), ht = b->image.height();
    // A bit count of 0 asks for a description: the header is filled in, no pixels are written, and
    // the height is returned.
    if (h.biBitCount == 0) { // asked for the format only
        h.biWidth = w, h.biHeight = ht, h.biPlanes = 1, h.biBitCount = (WORD)(b->bitsPixel == 1 ? 1 : 32);
        h.biCompression = BI_RGB;
        h.biSizeImage = (DWORD)(((w * h.biBitCount + 31) / 32) * 4 * ht);
        return ht;
    }
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 24 && bpp != 32) return 0;
    // Only the sign of the caller's height is used, to choose the row order; the field itself is
    // left as it came.
    const bool topDown = h.biHeight < 0;
    h.biWidth = w;
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    const size_t stride = (((size_t)w * bpp + 31) / 32) * 4;
    h.biSizeImage = (DWORD)(stride * ht);
    if (bpp == 1) {
        // The table matches the bits written below, where a set bit means white. The caller's
        // structure must have room for both entries.
        info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
        (&info->bmiColors[0])[1] = RGBQUAD{255, 255, 255, 0};
        h.biClrUsed = 0;
    }
    // Without a buffer the call still completes the header, so a caller can learn biSizeImage
    // first and allocate then.
    if (!bits) return ht;
    auto* out = static_cast<BYTE*>(bits);
    UINT done = 0;
    // The count stops at the top of the image: with 100 rows, start = 90 and lines = 20, ten rows
    // are written and 10 is returned.
    for (UINT i = 0; i < lines && start + i < (UINT)ht; ++i, ++done) {
        int scan = (int)(start + i); // DIB scan line: 0 is the bottom row unless top-down
        int y = topDown ? scan : ht - 1 - scan;
        const QRgb* row = reinterpret_cast<const QRgb*>(b->image.constScanLine(y));
        BYTE* d = out + stride * i;
        // Clearing the row covers the padding, the fourth byte of 32-bit pixels and the bits of
        // black pixels, which the loop does not write.
        std::memset(d, 0, stride);
        for (int x = 0; x < w; ++x) {
            if (bpp == 1) {
                // Only pure white sets a bit; any other colour comes out black.
                if ((row[x] & 0xFFFFFF) == 0xFFFFFF) d[x / 8] |= (BYTE)(0x80 >> (x % 8));
            } else if (bpp == 24) {
                d[x * 3] = qBlue(row[x]), d[x * 3 + 1] = qGreen(row[x]), d[x * 3 + 2] = qRed(row[x]);
            } else {
                d[x * 4] = qBlue(row[x]), d[x * 4 + 1] = qGreen(row[x]), d[x * 4 + 2] = qRed(row[x]);
            }
        }
    }
    return (int)done;
}

// Bitmap resources.
static std::map<UINT, std::vector<BYTE>>& Resources() {
    // Made on first use and not freed, so it works from static initialisers and is still there for
    // code that runs at exit.
    static auto* r = new std::map<UINT, std::vector<BYTE>>;
    return *r;
}

static QM_BITMAP_LOADER g_bitmapLoader = nullptr;

void SetBitmapResourceLoader(QM_BITMAP_LOADER load) {
    g_bitmapLoader = load;
}

// Expects header, colour table and pixels in one block. The bytes are copied, so the caller may
// drop its own; a repeated id replaces the earlier entry, and a block too short for a header is
// ignored.
void RegisterBitmapResource(UINT id, const void* packedDib, size_t bytes) {
    if (!packedDib || bytes < sizeof(BITMAPINFOHEADER)) return;
    auto* p = static_cast<const BYTE*>(packedDib);
    Resources()[id] = std::vector<BYTE>(p, p + bytes);
}

HBITMAP LoadBitmapA(HINSTANCE, LPCSTR name) {
    // The pointer itself carries the number, as MAKEINTRESOURCE packs it, and is not read as text.
    uintptr_t id = reinterpret_cast<uintptr_t>(name);
    if (id > 0xFFFF) return nullptr; // only numbered resources
    auto it = Resources().find((UINT)id);
    // Registered resources come first; the loader is asked only for numbers not found among them.
    if (it == Resources().end()) return g_bitmapLoader ? g_bitmapLoader((UINT)id) : nullptr;
    const std::vector<BYTE>& dib = it->second;
    auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > dib.size()) return nullptr;
    int colors = h.biBitCount <= 8 ? (h.biClrUsed ? (int)h.biClrUsed : 1 << h.biBitCount) : 0;
    // The pixels follow the header and table: a 40-byte header at 8 bits with biClrUsed = 0 puts
    // them at 40 + 256 * 4 = 1064.
    size_t off = h.biSize + (size_t)colors * 4;
    const size_t stride = (((size_t)std::abs(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    // DibToImage receives bare pointers and cannot know the length, so a block shorter than its
    // header promises is refused here.
    if (off + stride * (size_t)std::abs(h.biHeight) > dib.size()) return nullptr;
    QImage img;
    bool mono = false;
    if (!DibToImage(info, dib.data() + off, img, mono, DIB_RGB_COLORS, nullptr)) return nullptr;
    // The depth follows the header, not the mono result, so a one-bit resource with a coloured
    // table is still reduced to black and white below.
    Bitmap* b = MakeBitmap(img.width(), img.height(), h.biBitCount == 1 ? 1 : 32);
    b->image = img;
    if (b->bitsPixel == 1)
        for (int y = 0; y < img.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(b->image.scanLine(y));
            for (int x = 0; x < img.width(); ++x) row[x] = MonoOf(row[x]);
        }
    return reinterpret_cast<HBITMAP>(b);
}
