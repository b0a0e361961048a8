/*
 * Measures, paints and copies packed bitmaps held in global memory blocks. The handle routines
 * that interpret a bitmap lock the block through CLocked, then let Layout test the header, colour
 * table and bits against the block's size, as far as the routine needs them. Only after that do
 * they read fields through DIBWidth, DIBHeight and DIBNumColors, which have no size to check
 * against. PaintDIB needs all three parts, CreateDIBPalette the header and table, and GetDIBSize
 * the header alone.
 */
#include "model/draw/Dib.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The first DWORD of either header is its own size, and 12 marks the core form, whose fields are
// narrower and lie at other offsets.
bool IsCore(const void* header) {
    DWORD size;
    std::memcpy(&size, header, sizeof size);
    return size == sizeof(BITMAPCOREHEADER);
}

// A DIB checked against the size of its block.
struct DibLayout {
    // Each size stays 0 until Layout has reached that part, so bitsBytes is filled for kBits
    // alone.
    size_t headerBytes = 0, tableBytes = 0, bitsBytes = 0;
    bool core = false;
};

// Fills the layout when the header (and, when asked, the table and bits) lie within the block.
enum Need { kHeader, kTable, kBits };

bool Layout(const BYTE* p, size_t size, DibLayout& l, Need need) {
    if (!p || size < sizeof(DWORD)) return false;
    DWORD hs;
    std::memcpy(&hs, p, sizeof hs);
    l.core = hs == sizeof(BITMAPCOREHEADER);
    if (!l.core && hs < sizeof(BITMAPINFOHEADER)) return false;
    // This must come before DIBNumColors, DIBWidth and DIBHeight below, which read the whole
    // header unchecked.
    if (hs > size) return false;
    l.headerBytes = l.core ? sizeof(BITMAPCOREHEADER) : sizeof(BITMAPINFOHEADER);
    if (need == kHeader) return true;
    l.tableBytes = (size_t)DIBNumColors(p) * (l.core ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD));
    if (l.headerBytes + l.tableBytes > size) return false;
    if (need == kTable) return true;
    LONG w = DIBWidth(p), h = DIBHeight(p);
    WORD bpp;
    DWORD compression = BI_RGB, sizeImage = 0;
    if (l.core) {
        BITMAPCOREHEADER c;
        std::memcpy(&c, p, sizeof c);
        bpp = c.bcBitCount;
    } else {
        BITMAPINFOHEADER b;
        std::memcpy(&b, p, sizeof b);
        bpp = b.biBitCount, compression = b.biCompression, sizeImage = b.biSizeImage;
    }
    if (w <= 0 || h == 0 || bpp == 0 || bpp > 32) return false;
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8 DWORDs,
    // so 32 bytes. The arithmetic is 64-bit because width times depth can exceed 32 bits.
    const uint64_t stride = (((uint64_t)w * bpp + 31) / 32) * 4;
    // A negative height marks a top-down bitmap. It is widened before the sign change, since the
    // lowest LONG has no positive counterpart.
    const uint64_t rows = (uint64_t)(h < 0 ? -(int64_t)h : h);
    // The row size says nothing about the length of compressed data, so there the header's own
    // byte count is taken.
    uint64_t bytes = compression == BI_RGB || compression == BI_BITFIELDS ? stride * rows : sizeImage;
    if (l.headerBytes + l.tableBytes + bytes > size) return false;
    l.bitsBytes = (size_t)bytes;
    return true;
}

// The block locked for the length of one call.
class CLocked {
public:
    // A null handle or a failed lock leaves m_p null and size() 0, which Layout rejects, so
    // callers need no test of their own.
    explicit CLocked(HGLOBAL h) : m_h(h), m_p(h ? static_cast<const BYTE*>(GlobalLock(h)) : nullptr) {}
    ~CLocked() {
        if (m_p) GlobalUnlock(m_h);
    }
    const BYTE* get() const { return m_p; }
    size_t size() const { return m_p ? GlobalSize(m_h) : 0; }

private:
    HGLOBAL m_h;
    const BYTE* m_p;
};

} // namespace

LONG DIBWidth(const void* header) {
    if (!header) return 0;
    if (IsCore(header)) {
        BITMAPCOREHEADER c;
        std::memcpy(&c, header, sizeof c);
        return c.bcWidth;
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, header, sizeof h);
    return h.biWidth;
}

LONG DIBHeight(const void* header) {
    if (!header) return 0;
    if (IsCore(header)) {
        BITMAPCOREHEADER c;
        std::memcpy(&c, header, sizeof c);
        return c.bcHeight;
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, header, sizeof h);
    return h.biHeight;
}

// For 16, 24 or 32 bits without biClrUsed the result is 0, meaning no table.
WORD DIBNumColors(const void* header) {
    if (!header) return 0;
    WORD bits;
    if (IsCore(header)) {
        BITMAPCOREHEADER c;
        std::memcpy(&c, header, sizeof c);
        bits = c.bcBitCount;
    } else {
        BITMAPINFOHEADER h;
        std::memcpy(&h, header, sizeof h);
        // The count is capped before the cast: 70000 gives 65535, where a bare cast would wrap to
        // 4464.
        if (h.biClrUsed) return (WORD)std::min<DWORD>(h.biClrUsed, 0xFFFF);
        bits = h.biBitCount;
    }
    switch (bits) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    }
    return 0;
}

// Pointers into the block hold only while block lives, so the drawing happens before it goes out
// of scope.
int PaintDIB(HDC hdc, LPRECT dest, HGLOBAL dib, LPRECT src, CPalette* palette) {
    if (!dib || !dest || !src) return 0;
    CLocked block(dib);
    const BYTE* p = block.get();
    DibLayout l;
    if (!Layout(p, block.size(), l, kBits)) return 0;
    const void* bits = p + l.headerBytes + l.tableBytes;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(p);
    HPALETTE oldPal = nullptr;
    if (palette && palette->m_hObject) {
        oldPal = ::SelectPalette(hdc, *palette, TRUE);
        ::RealizePalette(hdc);
    }
    const CRect d(dest), s(src);
    // Drawn smaller than its pixels, a picture is averaged down: dropping whole rows and columns
    // would break its thin lines up.
    if (std::abs(d.Width()) < std::abs(s.Width()) || std::abs(d.Height()) < std::abs(s.Height())) {
        ::SetStretchBltMode(hdc, HALFTONE);
        ::SetBrushOrgEx(hdc, 0, 0, nullptr);
    } else {
        ::SetStretchBltMode(hdc, COLORONCOLOR);
    }
    int result;
    // Equal sizes are copied pixel for pixel. SetDIBitsToDevice counts the source y from the
    // bottom of a bottom-up bitmap: with height 100 and a source from 10 to 30, it starts at 100 -
    // 30 = 70.
    if (d.Width() == s.Width() && d.Height() == s.Height())
        result = ::SetDIBitsToDevice(hdc, d.left, d.top, (DWORD)d.Width(), (DWORD)d.Height(), s.left,
                                     (int)DIBHeight(p) - s.bottom, 0, (UINT)DIBHeight(p), bits, info,
                                     DIB_RGB_COLORS);
    else
        result = ::StretchDIBits(hdc, d.left, d.top, d.Width(), d.Height(), s.left, s.top, s.Width(),
                                 s.Height(), bits, info, DIB_RGB_COLORS, SRCCOPY);
    // The caller's palette goes back into the DC, so that the palette passed in is no longer
    // selected when its owner deletes it.
    if (oldPal) ::SelectPalette(hdc, oldPal, TRUE);
    return result;
}

HPALETTE CreateDIBPalette(HGLOBAL dib) {
    if (!dib) return nullptr;
    CLocked block(dib);
    const BYTE* p = block.get();
    DibLayout l;
    if (!Layout(p, block.size(), l, kTable)) return nullptr;
    const WORD n = DIBNumColors(p);
    if (n == 0) return nullptr;
    // LOGPALETTE already contains one entry, so the buffer has room for one more than n.
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * n);
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = n;
    const BYTE* table = p + l.headerBytes;
    for (WORD i = 0; i < n; ++i) {
        PALETTEENTRY& e = lp->palPalEntry[i];
        if (l.core) {
            const BYTE* t = table + (size_t)i * sizeof(RGBTRIPLE);
            // The table stores blue, green, red, while a palette entry wants red first, hence the
            // reversed indexes. Core tables have 3 bytes a colour, the others 4.
            e = PALETTEENTRY{t[2], t[1], t[0], 0};
        } else {
            const BYTE* q = table + (size_t)i * sizeof(RGBQUAD);
            e = PALETTEENTRY{q[2], q[1], q[0], 0};
        }
    }
    return ::CreatePalette(lp);
}

// Copies the whole block byte for byte without looking at the header, so it serves for other
// contents too. The new handle belongs to the caller.
HGLOBAL CopyGlobalHandle(HGLOBAL h) {
    if (!h) return nullptr;
    const size_t size = GlobalSize(h);
    HGLOBAL copy = GlobalAlloc(GHND, size);
    if (!copy) return nullptr;
    void* from = GlobalLock(h);
    void* to = GlobalLock(copy);
    if (from && to && size) std::memcpy(to, from, size);
    if (to) GlobalUnlock(copy);
    if (from) GlobalUnlock(h);
    return copy;
}

CSize GetDIBSize(HGLOBAL dib) {
    CLocked block(dib);
    const BYTE* p = block.get();
    DibLayout l;
    if (!Layout(p, block.size(), l, kHeader)) return CSize(0, 0);
    const LONG w = DIBWidth(p), h = DIBHeight(p);
    // A top-down bitmap has a negative height and so also reports (0, 0).
    if (w < 0 || h < 0) return CSize(0, 0);
    return CSize(w, h);
}
