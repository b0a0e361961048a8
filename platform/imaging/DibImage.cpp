/*
 * Converts between QImage and packed DIBs: one block holding a header, optional colour masks, a
 * colour table and rows padded to 4 bytes. For reading, ParseDib turns the header into a
 * DibLayout, which both the format test and DibToImage rely on, so they accept the same input. For
 * writing, ImageToDib chooses a depth, gets a palette from ImageToIndexed when it needs one, and
 * fills a new global block bottom row first. Failure shows as a null image or a null handle. The
 * functions share no state between calls.
 */
#include "platform/imaging/DibImage.h"

#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// Built byte by byte, so p needs no alignment and the little-endian order of the format holds on
// any host.
DWORD ReadDword(const BYTE* p) {
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}
WORD ReadWord(const BYTE* p) {
    return (WORD)(p[0] | (p[1] << 8));
}

// Position of the lowest set bit and the width of the mask, for bit-field pixels.
struct Channel {
    int shift = 0;
    int bits = 0;
    DWORD mask = 0;
};
// 0x03e0 gives shift 5 and bits 5. A zero mask must return early, as the first loop would wait
// forever for a set bit; its bits of 0 make Expand answer 0.
Channel MakeChannel(DWORD mask) {
    Channel c;
    c.mask = mask;
    if (!mask) return c;
    while (!(mask & 1)) {
        mask >>= 1;
        ++c.shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++c.bits;
    }
    return c;
}
// Scales a field to 0..255 with rounding, so that a full field becomes exactly 255. For 5 bits, 16
// gives (16 * 255 + 15) / 31 = 132 and 31 gives 255.
int Expand(DWORD v, const Channel& c) {
    if (!c.bits) return 0;
    DWORD x = (v & c.mask) >> c.shift;
    DWORD max = (c.bits >= 32) ? 0xffffffffu : ((1u << c.bits) - 1);
    return (int)((x * 255 + max / 2) / max);
}

// Bytes in a row, rounded up to a multiple of 4: 10 pixels at 24 bits are 240 bits, which take 32
// bytes and not 30.
int StrideOf(int width, int bpp) {
    return (int)((((int64_t)width * bpp + 31) / 32) * 4);
}

bool IsIndexed(const QImage& img) {
    return img.format() == QImage::Format_Indexed8 || img.format() == QImage::Format_Mono ||
           img.format() == QImage::Format_MonoLSB;
}

bool IsGreyTable(const QImage& img) {
    return img.format() == QImage::Format_Grayscale8 || img.format() == QImage::Format_Grayscale16;
}

} // namespace

// Keeps the colours exact when at most maxColors occur, numbering them in order of first
// appearance; otherwise maps to a palette chosen by maxColors. Indices are stored in a byte, so
// maxColors must not exceed 256.
QImage ImageToIndexed(const QImage& src, int maxColors) {
    if (IsIndexed(src)) {
        QImage img = src.convertToFormat(QImage::Format_Indexed8);
        if (img.colorCount() <= maxColors) return img;
    }
    QImage argb = src.convertToFormat(QImage::Format_ARGB32);
    std::vector<QRgb> table;
    // Keyed by the whole ARGB value: equal colours with different alpha take separate entries.
    std::unordered_map<QRgb, int> index;
    QImage out(argb.size(), QImage::Format_Indexed8);
    // Turns false when the output could not be allocated or the colours do not fit; both cases go
    // on to the conversions at the end.
    bool exact = !out.isNull();
    const size_t rowBytes = (size_t)argb.width() * sizeof(QRgb);
    for (int y = 0; y < argb.height() && exact; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        // Pictures are mostly runs and repeated rows (a blank canvas above all): those skip the
        // table look-up.
        if (y > 0 && std::memcmp(row, argb.constScanLine(y - 1), rowBytes) == 0) {
            std::memcpy(dst, out.constScanLine(y - 1), (size_t)argb.width());
            continue;
        }
        QRgb last = 0;
        // -1 marks the start of a row. last alone cannot, since 0 is also a valid pixel, fully
        // transparent black.
        int lastIndex = -1;
        for (int x = 0; x < argb.width(); ++x) {
            QRgb c = row[x];
            int i;
            if (lastIndex >= 0 && c == last) {
                i = lastIndex;
            } else if (auto it = index.find(c); it != index.end()) {
                i = it->second;
            } else {
                // One colour too many ends this loop, and exact ends the outer one; the
                // half-filled out is then discarded.
                if ((int)table.size() == maxColors) {
                    exact = false;
                    break;
                }
                i = (int)table.size();
                index.emplace(c, i);
                table.push_back(c);
            }
            last = c;
            lastIndex = i;
            dst[x] = (uchar)i;
        }
    }
    if (exact) {
        if (table.empty()) table.push_back(qRgb(0, 0, 0));
        out.setColorTable(QList<QRgb>(table.begin(), table.end()));
        // out was created from a size alone, so the resolution has to be carried over for
        // ImageToDib to write it.
        out.setDotsPerMeterX(src.dotsPerMeterX());
        out.setDotsPerMeterY(src.dotsPerMeterY());
        return out;
    }
    if (maxColors >= 256) return argb.convertToFormat(QImage::Format_Indexed8, Qt::AutoColor);
    QList<QRgb> fixed;
    // ImageToDib asks for 16 colours at 4 bits and 2 at 1 bit, which lead to the 16-entry table
    // and to black and white.
    if (maxColors >= 16) {
        static const QRgb vga[16] = {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
                                     0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                                     0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
        fixed = QList<QRgb>(vga, vga + 16);
    } else {
        fixed = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    }
    return argb.convertToFormat(QImage::Format_Indexed8, fixed, Qt::AutoColor);
}

namespace {

// What the header of a packed DIB says, checked against the size of its memory.
struct DibLayout {
    // height is positive whatever the file says; its sign is kept in topDown.
    int width = 0, height = 0, bpp = 0;
    bool topDown = false;
    DWORD hdr = 0, compression = BI_RGB;
    DWORD masks[4] = {0, 0, 0, 0};
    // table and bits point into the caller's block, so a DibLayout is valid only as long as that
    // memory is.
    const BYTE* table = nullptr;
    size_t colors = 0;
    int entrySize = 4;
    int64_t stride = 0;
    const BYTE* bits = nullptr;
};

// Answers false for null, short or unsupported input. The fields of d are set at the end, on
// success, except masks, which are written during parsing; d is not to be used after a false.
bool ParseDib(const void* bytes, size_t size, DibLayout* d) {
    const BYTE* p = static_cast<const BYTE*>(bytes);
    if (!p || size < 12) return false;
    DWORD hdr = ReadDword(p);
    int width, height, bpp;
    DWORD compression = BI_RGB, clrUsed = 0;
    int entrySize = 4;
    size_t offset;
    DWORD* masks = d->masks;
    // The 12-byte header has 16-bit sizes, 3-byte table entries and no compression or colour
    // count.
    if (hdr == 12) {
        width = ReadWord(p + 4);
        height = (SHORT)ReadWord(p + 6);
        bpp = ReadWord(p + 10);
        entrySize = 3;
        offset = 12;
    } else if (hdr >= 40 && hdr <= size) {
        width = (LONG)ReadDword(p + 4);
        height = (LONG)ReadDword(p + 8);
        bpp = ReadWord(p + 14);
        compression = ReadDword(p + 16);
        clrUsed = ReadDword(p + 32);
        offset = hdr;
        // Headers of 52 bytes or more contain the masks, and from 56 bytes an alpha mask too.
        // Behind a shorter one the three masks follow as 12 extra bytes, which push the colour
        // table back.
        if (compression == BI_BITFIELDS) {
            if (hdr >= 52) {
                for (int i = 0; i < 3; ++i) masks[i] = ReadDword(p + 40 + 4 * i);
                if (hdr >= 56) masks[3] = ReadDword(p + 52);
            } else {
                if (size < offset + 12) return false;
                for (int i = 0; i < 3; ++i) masks[i] = ReadDword(p + offset + 4 * i);
                offset += 12;
            }
        }
    } else {
        return false;
    }
    // INT32_MIN has no positive counterpart, so it could not be negated below.
    if (width <= 0 || height == 0 || height == INT32_MIN) return false;
    if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bpp == 16 || bpp == 32))) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    if (clrUsed > (1u << 16)) return false;
    size_t colors = 0;
    // A count of 0 means a full table: 16 entries at 4 bits. A larger count than the depth can
    // address is cut to that number.
    if (bpp <= 8)
        colors = clrUsed ? std::min<size_t>(clrUsed, (size_t)1 << bpp) : ((size_t)1 << bpp);
    else
        colors = clrUsed; // optional table of a true-colour DIB: skipped
    // Has to come before the pixel test, where size - offset would wrap round if the table ran
    // past the end.
    if (size < offset + colors * entrySize) return false;
    d->table = p + offset;
    offset += colors * entrySize;
    int h = height < 0 ? -height : height;
    int64_t stride = StrideOf(width, bpp);
    if ((uint64_t)stride * (uint64_t)h > size - offset) return false;
    d->width = width;
    d->height = h;
    d->bpp = bpp;
    d->topDown = height < 0;
    d->hdr = hdr;
    d->compression = compression;
    d->colors = colors;
    d->entrySize = entrySize;
    d->stride = stride;
    d->bits = p + offset;
    return true;
}

} // namespace

BOOL IsPackedDib(const void* bytes, size_t size) {
    DibLayout d;
    return ParseDib(bytes, size, &d);
}

// The pixels are copied, so the block may be freed afterwards. Up to 8 bits gives an Indexed8
// image, more gives RGB32, or ARGB32 when alpha is in use.
QImage DibToImage(const void* bytes, size_t size) {
    DibLayout d;
    if (!ParseDib(bytes, size, &d)) return QImage();
    const BYTE* p = static_cast<const BYTE*>(bytes);
    const int width = d.width, h = d.height, bpp = d.bpp;
    const bool topDown = d.topDown;
    const DWORD hdr = d.hdr, compression = d.compression;
    const DWORD* masks = d.masks;
    const BYTE* table = d.table;
    const size_t colors = d.colors;
    const int entrySize = d.entrySize;
    const int64_t stride = d.stride;
    const BYTE* bits = d.bits;

    QImage img;
    if (bpp <= 8) {
        img = QImage(width, h, QImage::Format_Indexed8);
        if (img.isNull()) return QImage();
        QList<QRgb> ct;
        for (size_t i = 0; i < colors; ++i) {
            // Entries are stored blue, green, red; the fourth byte of a 4-byte entry is ignored.
            const BYTE* e = table + i * entrySize;
            ct.push_back(qRgb(e[2], e[1], e[0]));
        }
        if (ct.isEmpty()) ct.push_back(qRgb(0, 0, 0));
        img.setColorTable(ct);
        int n = ct.size();
        int perByte = 8 / bpp, mask = (1 << bpp) - 1;
        for (int y = 0; y < h; ++y) {
            // Stored rows run from the bottom up unless topDown: with h = 3, image row 0 is stored
            // row 2.
            const BYTE* src = bits + (topDown ? y : h - 1 - y) * stride;
            uchar* dst = img.scanLine(y);
            for (int x = 0; x < width; ++x) {
                int v;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 reads byte 1
                // shifted by 4 and x = 3 the same byte shifted by 0.
                if (bpp == 8)
                    v = src[x];
                else
                    v = (src[x / perByte] >> ((perByte - 1 - x % perByte) * bpp)) & mask;
                // An index past a short colour table falls back to entry 0.
                dst[x] = (uchar)(v < n ? v : 0);
            }
        }
    } else {
        Channel r, g, b, a;
        if (compression == BI_BITFIELDS) {
            r = MakeChannel(masks[0]);
            g = MakeChannel(masks[1]);
            b = MakeChannel(masks[2]);
            a = MakeChannel(masks[3]);
        } else if (bpp == 16) {
            // 16-bit pixels without masks are 5-5-5, with the top bit unused.
            r = MakeChannel(0x7c00);
            g = MakeChannel(0x03e0);
            b = MakeChannel(0x001f);
        }
        // Alpha counts only if some pixel has a non-zero value. Many 32-bit DIBs leave the fourth
        // byte at 0, and taking that literally would make the whole picture transparent.
        bool alpha = false;
        if (bpp == 32) {
            for (int y = 0; y < h && !alpha; ++y) {
                const BYTE* src = bits + y * stride;
                for (int x = 0; x < width; ++x) {
                    DWORD v = ReadDword(src + 4 * x);
                    if (compression == BI_BITFIELDS ? (a.mask && (v & a.mask)) : (v >> 24) != 0) {
                        alpha = true;
                        break;
                    }
                }
            }
        }
        img = QImage(width, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (img.isNull()) return QImage();
        for (int y = 0; y < h; ++y) {
            const BYTE* src = bits + (topDown ? y : h - 1 - y) * stride;
            QRgb* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < width; ++x) {
                if (bpp == 24) {
                    const BYTE* s = src + 3 * x;
                    dst[x] = qRgb(s[2], s[1], s[0]);
                } else if (bpp == 32 && compression == BI_RGB) {
                    const BYTE* s = src + 4 * x;
                    dst[x] = qRgba(s[2], s[1], s[0], alpha ? s[3] : 255);
                } else {
                    DWORD v = bpp == 16 ? ReadWord(src + 2 * x) : ReadDword(src + 4 * x);
                    dst[x] = qRgba(Expand(v, r), Expand(v, g), Expand(v, b), alpha ? Expand(v, a) : 255);
                }
            }
        }
    }
    // The 12-byte header has no resolution fields. Zero or negative values leave the image's
    // default.
    if (hdr >= 40) {
        LONG xppm = (LONG)ReadDword(p + 24), yppm = (LONG)ReadDword(p + 28);
        if (xppm > 0) img.setDotsPerMeterX(xppm);
        if (yppm > 0) img.setDotsPerMeterY(yppm);
    }
    return img;
}

QImage DibToImage(HGLOBAL dib) {
    if (!dib) return QImage();
    const void* p = GlobalLock(dib);
    // The image is built before the unlock, as p is valid only while the block is locked.
    QImage img = DibToImage(p, GlobalSize(dib));
    GlobalUnlock(dib);
    return img;
}

// The caller owns the returned handle. bpp 0 picks the depth from the image; 16 is refused here
// although DibToImage reads it.
HGLOBAL ImageToDib(const QImage& image, int bpp) {
    if (image.isNull()) return nullptr;
    if (bpp == 0) {
        if (IsIndexed(image)) {
            int n = image.colorCount();
            // 2 colours fit 1 bit, 3 to 16 need 4 bits, 17 and more need 8.
            bpp = n <= 2 ? 1 : n <= 16 ? 4 : 8;
        } else if (IsGreyTable(image)) {
            bpp = 8;
        } else {
            bpp = image.hasAlphaChannel() ? 32 : 24;
        }
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;

    QImage src;
    QList<QRgb> ct;
    if (bpp <= 8) {
        // Grey formats have no colour table, so one is made in which entry i is grey i and the
        // pixel bytes serve as indices. At 1 or 4 bits grey goes through ImageToIndexed.
        if (IsGreyTable(image) && bpp == 8) {
            src = image.convertToFormat(QImage::Format_Grayscale8);
            for (int i = 0; i < 256; ++i) ct.push_back(qRgb(i, i, i));
        } else {
            src = ImageToIndexed(image, 1 << bpp);
            ct = src.colorTable();
        }
    } else {
        // 24-bit output also starts from 32-bit pixels, because the writing loop reads each row as
        // QRgb.
        src = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    if (src.isNull()) return nullptr;

    int w = src.width(), h = src.height();
    int64_t stride = StrideOf(w, bpp);
    size_t colors = bpp <= 8 ? (size_t)ct.size() : 0;
    size_t total = sizeof(BITMAPINFOHEADER) + colors * 4 + (size_t)(stride * h);
    // GHND gives zeroed memory. The packing below needs that, since it ORs pixels into bytes, and
    // it leaves the row padding at 0.
    HGLOBAL mem = GlobalAlloc(GHND, total);
    if (!mem) return nullptr;
    BYTE* p = static_cast<BYTE*>(GlobalLock(mem));
    BITMAPINFOHEADER bih{};
    bih.biSize = sizeof(BITMAPINFOHEADER);
    bih.biWidth = w;
    bih.biHeight = h;
    bih.biPlanes = 1;
    bih.biBitCount = (WORD)bpp;
    bih.biCompression = BI_RGB;
    bih.biSizeImage = (DWORD)(stride * h);
    bih.biXPelsPerMeter = src.dotsPerMeterX() > 0 ? src.dotsPerMeterX() : 0;
    bih.biYPelsPerMeter = src.dotsPerMeterY() > 0 ? src.dotsPerMeterY() : 0;
    // Tells a reader where the pixels start when the table is short: 3 colours at 4 bits take 12
    // bytes instead of 64.
    bih.biClrUsed = (DWORD)colors;
    std::memcpy(p, &bih, sizeof bih);
    BYTE* table = p + sizeof bih;
    for (size_t i = 0; i < colors; ++i) {
        table[4 * i] = (BYTE)qBlue(ct[i]);
        table[4 * i + 1] = (BYTE)qGreen(ct[i]);
        table[4 * i + 2] = (BYTE)qRed(ct[i]);
        table[4 * i + 3] = 0;
    }
    BYTE* bits = table + colors * 4;
    bool alpha = src.hasAlphaChannel();
    for (int y = 0; y < h; ++y) {
        // biHeight is positive, which means bottom-up, so image row 0 goes to the end of the
        // block.
        BYTE* dst = bits + (h - 1 - y) * stride;
        const uchar* line = src.constScanLine(y);
        if (bpp <= 8) {
            int perByte = 8 / bpp;
            for (int x = 0; x < w; ++x) {
                // Mirrors the unpacking in DibToImage: at 1 bit, x = 0 lands in bit 7 and x = 7 in
                // bit 0.
                if (bpp == 8)
                    dst[x] = line[x];
                else
                    dst[x / perByte] |= (BYTE)(line[x] << ((perByte - 1 - x % perByte) * bpp));
            }
        } else {
            const QRgb* row = reinterpret_cast<const QRgb*>(line);
            for (int x = 0; x < w; ++x) {
                BYTE* d = dst + x * (bpp / 8);
                d[0] = (BYTE)qBlue(row[x]);
                d[1] = (BYTE)qGreen(row[x]);
                d[2] = (BYTE)qRed(row[x]);
                // Without alpha every fourth byte is 0, which DibToImage reads back as an opaque
                // picture.
                if (bpp == 32) d[3] = alpha ? (BYTE)qAlpha(row[x]) : 0;
            }
        }
    }
    GlobalUnlock(mem);
    return mem;
}
