/*
 * Builds packed DIBs in global memory and checks the routines that measure them, paint them, make
 * a palette from them and copy the block. MakeDib supplies most of the pictures, and Canvas a
 * white bitmap to paint on, which the tests read back with GetPixel. The first tests use
 * well-formed pictures; later ones shorten the block or change its header and expect 0, null or an
 * empty size. The tests free the global blocks they make or receive.
 */
#include <gtest/gtest.h>

#include "model/draw/Dib.h"
#include "platform/gdi/Gdi.h"

#include <cstring>
#include <vector>

namespace {

// A packed 24-bit DIB, bottom-up: rows[0] is the top row; colours 0x00BBGGRR.
HGLOBAL MakeDib(int w, const std::vector<std::vector<COLORREF>>& rows, bool topDown = false, size_t cut = 0) {
    const int h = (int)rows.size();
    // Rows are padded to whole 32-bit units: three pixels take 72 bits, so (72 + 31) / 32 = 3
    // units, or 12 bytes with 3 of padding.
    const size_t stride = ((w * 24 + 31) / 32) * 4;
    const size_t size = sizeof(BITMAPINFOHEADER) + stride * h;
    // The cut shortens only the allocation, while the header still promises the full picture. It
    // must not exceed size, because the subtraction is unsigned.
    HGLOBAL g = GlobalAlloc(GHND, size - cut);
    auto* p = static_cast<BYTE*>(GlobalLock(g));
    // The picture is put together at full size here, so the loop can write each row even when the
    // global block is shorter.
    std::vector<BYTE> all(size, 0);
    BITMAPINFOHEADER hd{};
    hd.biSize = sizeof hd, hd.biWidth = w, hd.biHeight = topDown ? -h : h, hd.biPlanes = 1,
    hd.biBitCount = 24;
    std::memcpy(all.data(), &hd, sizeof hd);
    for (int y = 0; y < h; ++y) {
        // With two bottom-up rows, y = 0 goes one stride in and y = 1 goes directly after the
        // header.
        BYTE* row = all.data() + sizeof hd + stride * (topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            COLORREF c = rows[y][x];
            // A DIB pixel is stored blue, green, red, the reverse of the byte order in a COLORREF.
            row[x * 3] = GetBValue(c), row[x * 3 + 1] = GetGValue(c), row[x * 3 + 2] = GetRValue(c);
        }
    }
    std::memcpy(p, all.data(), size - cut);
    GlobalUnlock(g);
    return g;
}

// A memory DC with its own 32-bit bitmap selected for as long as the object lives. The members are
// initialised in the order of their declaration, so dc and bm exist before SelectObject uses them.
struct Canvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm;
    HGDIOBJ old;
    Canvas(int w, int h) : bm(CreateBitmap(w, h, 1, 32, nullptr)), old(SelectObject(dc, bm)) {
        // A bitmap created without bits has undefined contents; white makes untouched pixels
        // recognisable.
        PatBlt(dc, 0, 0, w, h, WHITENESS);
    }
    ~Canvas() {
        // The bitmap has to leave the DC before it can be deleted.
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
};

const COLORREF R = RGB(255, 0, 0), G = RGB(0, 255, 0), B = RGB(0, 0, 255), K = RGB(0, 0, 0);

TEST(Dib, PaintsAtTheSameSizeAndStretched) {
    HGLOBAL dib = MakeDib(3, {{R, G, B}, {K, R, G}});
    Canvas c(10, 10);
    // The target starts one pixel in from the corner, so pixel (0, 0) shows whether anything is
    // painted outside it.
    RECT src{0, 0, 3, 2}, dst{1, 1, 4, 3};
    EXPECT_EQ(PaintDIB(c.dc, &dst, dib, &src, nullptr), 2);
    EXPECT_EQ(GetPixel(c.dc, 1, 1), R); // the top row stays on top
    EXPECT_EQ(GetPixel(c.dc, 3, 1), B);
    EXPECT_EQ(GetPixel(c.dc, 1, 2), K);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 255, 255));
    // The stretch mode set for painting stays in the DC afterwards.
    EXPECT_EQ(GetStretchBltMode(c.dc), COLORONCOLOR);
    // A part of the source: its bottom row only.
    PatBlt(c.dc, 0, 0, 10, 10, WHITENESS);
    // Source rows count from the top although they are stored bottom-up: y from 1 to 2 is the row
    // K, R, G, and x from 1 to 3 picks R and G.
    RECT part{1, 1, 3, 2}, at{0, 0, 2, 1};
    PaintDIB(c.dc, &at, dib, &part, nullptr);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), R);
    EXPECT_EQ(GetPixel(c.dc, 1, 0), G);
    // Stretched to twice the size.
    PatBlt(c.dc, 0, 0, 10, 10, WHITENESS);
    // Each source pixel now covers 2 by 2: (5, 1) comes from (2, 0), which is B, and (0, 3) from
    // (0, 1), which is K.
    RECT big{0, 0, 6, 4};
    PaintDIB(c.dc, &big, dib, &src, nullptr);
    EXPECT_EQ(GetPixel(c.dc, 1, 1), R);
    EXPECT_EQ(GetPixel(c.dc, 5, 1), B);
    EXPECT_EQ(GetPixel(c.dc, 0, 3), K);
    EXPECT_EQ(PaintDIB(c.dc, &big, nullptr, &src, nullptr), 0);
    GlobalFree(dib);
}

TEST(Dib, ThinLinesSurviveWhenThePictureIsDrawnSmaller) {
    // Twenty one-pixel lines, three pixels apart, drawn at nine tenths of the width: none may
    // vanish, as they would if whole columns were dropped.
    const COLORREF W = RGB(255, 255, 255);
    std::vector<COLORREF> row(60, W);
    for (int x = 0; x < 60; x += 3) row[x] = K;
    HGLOBAL dib = MakeDib(60, {row, row, row, row});
    Canvas c(60, 4);
    RECT src{0, 0, 60, 4}, dst{0, 0, 54, 4};
    PaintDIB(c.dc, &dst, dib, &src, nullptr);
    int lines = 0;
    bool inLine = false;
    for (int x = 0; x < 54; ++x) {
        // A shrunken line may be blended with the white around it, so any clear darkening counts.
        // Adjacent dark columns count as one line, so two lines that merged would also lower the
        // total.
        const bool dark = GetRValue(GetPixel(c.dc, x, 1)) < 200;
        if (dark && !inLine) lines++;
        inLine = dark;
    }
    EXPECT_EQ(lines, 20);
    GlobalFree(dib);
}

TEST(Dib, SizesAndColourCounts) {
    HGLOBAL dib = MakeDib(5, {{R, R, R, R, R}, {G, G, G, G, G}});
    EXPECT_EQ(GetDIBSize(dib), CSize(5, 2));
    const void* p = GlobalLock(dib);
    EXPECT_EQ(DIBWidth(p), 5);
    EXPECT_EQ(DIBHeight(p), 2);
    EXPECT_EQ(DIBNumColors(p), 0);
    GlobalUnlock(dib);
    GlobalFree(dib);
    HGLOBAL top = MakeDib(2, {{R, G}}, true);
    EXPECT_EQ(GetDIBSize(top), CSize(0, 0)); // negative height
    GlobalFree(top);
    EXPECT_EQ(GetDIBSize(nullptr), CSize(0, 0));
    // The core header's 16-bit fields.
    BITMAPCOREHEADER core{sizeof(BITMAPCOREHEADER), 7, 3, 1, 4};
    // These functions take a pointer to the header, not a handle, so a header on the stack will
    // do. Four bits per pixel give 16 colours.
    EXPECT_EQ(DIBWidth(&core), 7);
    EXPECT_EQ(DIBHeight(&core), 3);
    EXPECT_EQ(DIBNumColors(&core), 16);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info, info.biBitCount = 8;
    EXPECT_EQ(DIBNumColors(&info), 256);
    // A non-zero biClrUsed takes the place of the 256 colours that 8 bits would give.
    info.biClrUsed = 12;
    EXPECT_EQ(DIBNumColors(&info), 12);
}

TEST(Dib, PaletteOfTheColourTable) {
    // Header, two colour entries and one row: a single 1-bit pixel still fills four bytes.
    const size_t size = sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD) + 4;
    HGLOBAL g = GlobalAlloc(GHND, size);
    auto* p = static_cast<BYTE*>(GlobalLock(g));
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h, h.biWidth = 1, h.biHeight = 1, h.biPlanes = 1, h.biBitCount = 1;
    std::memcpy(p, &h, sizeof h);
    RGBQUAD t[2] = {{10, 20, 30, 0}, {40, 50, 60, 0}};
    std::memcpy(p + sizeof h, t, sizeof t);
    GlobalUnlock(g);
    HPALETTE pal = CreateDIBPalette(g);
    ASSERT_NE(pal, nullptr);
    WORD n = 0;
    // For a palette, GetObject returns just the number of entries, as a WORD.
    GetObjectA(pal, sizeof n, &n);
    EXPECT_EQ(n, 2);
    DeleteObject(pal);
    GlobalFree(g);
    HGLOBAL rgb = MakeDib(1, {{R}});
    EXPECT_EQ(CreateDIBPalette(rgb), nullptr); // no colour table
    EXPECT_EQ(CreateDIBPalette(nullptr), nullptr);
    GlobalFree(rgb);
}

// A damaged header never makes the routines read past the block.
TEST(Dib, DamagedBlocksAreRefused) {
    Canvas c(4, 4);
    RECT r{0, 0, 2, 2};
    // Two pixels need a stride of 8, so the header promises 40 + 16 = 56 bytes and the block is
    // allocated with 52.
    HGLOBAL cut = MakeDib(2, {{R, G}, {B, K}}, false, 4); // the last row's bytes are missing
    EXPECT_EQ(PaintDIB(c.dc, &r, cut, &r, nullptr), 0);
    // The refusal comes before any drawing, so the rows that are present are not painted either.
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetDIBSize(cut), CSize(2, 2)); // the header itself is whole
    GlobalFree(cut);
    HGLOBAL tiny = GlobalAlloc(GHND, 8); // less than a header
    auto* p = static_cast<DWORD*>(GlobalLock(tiny));
    p[0] = sizeof(BITMAPINFOHEADER);
    GlobalUnlock(tiny);
    EXPECT_EQ(GetDIBSize(tiny), CSize(0, 0));
    EXPECT_EQ(CreateDIBPalette(tiny), nullptr);
    EXPECT_EQ(PaintDIB(c.dc, &r, tiny, &r, nullptr), 0);
    GlobalFree(tiny);
    // A colour count far beyond the block.
    HGLOBAL many = MakeDib(1, {{R}});
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(many));
    // The header is changed in place: 60000 entries of four bytes would need 240000 bytes, while
    // the block was made with 44.
    h->biBitCount = 8;
    h->biClrUsed = 60000;
    GlobalUnlock(many);
    EXPECT_EQ(CreateDIBPalette(many), nullptr);
    EXPECT_EQ(PaintDIB(c.dc, &r, many, &r, nullptr), 0);
    GlobalFree(many);
}

TEST(Dib, CopyGlobalHandleCopiesTheBlock) {
    HGLOBAL a = MakeDib(2, {{R, G}});
    HGLOBAL b = CopyGlobalHandle(a);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(GlobalSize(a), GlobalSize(b));
    // Comparing the whole block covers the header and the row padding as well as the pixels.
    EXPECT_EQ(std::memcmp(GlobalLock(a), GlobalLock(b), GlobalSize(a)), 0);
    GlobalUnlock(a), GlobalUnlock(b);
    EXPECT_EQ(CopyGlobalHandle(nullptr), nullptr);
    GlobalFree(a), GlobalFree(b);
}

} // namespace
