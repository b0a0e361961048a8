/*
 * Checks the shared pens, brushes and GUI font that are available after CreateGdiResources.
 * Pattern brushes are painted into memory bitmaps and compared with the drawings in kExpected,
 * pixel by pixel. Pens and solid brushes are read back through their LOGPEN and LOGBRUSH data
 * instead.
 */
#include <QImage>
#include <gtest/gtest.h>

#include "model/draw/GdiResourceSet.h"
#include "platform/gdi/Gdi.h"

#include <cstring>

namespace {

// The six shading patterns as the resources show them ('#' index 0, '.' index 1), by resource id.
struct Expected {
    // Passed to GetPatternBrush, which knows 0 to 5 and gives null for -1 and 6.
    int kind;
    const char* rows[8];
} kExpected[] = {
    {0,
     {"........", "........", "........", "########", "........", "........", "........", "########"}}, // 359
    {1,
     {".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#.."}}, // 360
    {2,
     {".#...#..", "#...#...", "...#...#", "..#...#.", ".#...#..", "#...#...", "...#...#", "..#...#."}}, // 358
    {3,
     {"..#...#.", "...#...#", "#...#...", ".#...#..", "..#...#.", "...#...#", "#...#...", ".#...#.."}}, // 357
    {4,
     {".#...#..", ".#...#..", ".#...#..", "########", ".#...#..", ".#...#..", ".#...#..", "########"}}, // 361
    {5,
     {"#.#.#.#.", "...#...#", "#.#.#.#.", ".#...#..", "#.#.#.#.", "...#...#", "#.#.#.#.", ".#...#.."}}, // 362
};

class GdiResources : public ::testing::Test {
protected:
    void SetUp() override { CreateGdiResources(); }
};

TEST_F(GdiResources, PatternBrushesReproduceTheResourcesPixelForPixel) {
    HDC dc = CreateCompatibleDC(nullptr);
    // Sixteen pixels hold the 8 by 8 pattern twice in each direction, so the repeat is checked
    // too.
    HBITMAP bm = CreateBitmap(16, 16, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    // A monochrome pattern has no colours of its own: its 0 bits take the DC's text colour and its
    // 1 bits the background colour. Two unusual colours show that neither is fixed in the brush.
    SetTextColor(dc, RGB(200, 0, 0)); // index 0
    SetBkColor(dc, RGB(0, 0, 150));   // index 1
    for (const Expected& e : kExpected) {
        CBrush* brush = GetPatternBrush(e.kind);
        ASSERT_NE(brush, nullptr);
        RECT r{0, 0, 16, 16};
        FillRect(dc, &r, *brush);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The remainders fold the tile back: pixel (9, 11) is compared with row 3, column
                // 1.
                const COLORREF want = e.rows[y % 8][x % 8] == '#' ? RGB(200, 0, 0) : RGB(0, 0, 150);
                ASSERT_EQ(GetPixel(dc, x, y), want) << "kind " << e.kind << " at " << x << "," << y;
            }
    }
    EXPECT_EQ(GetPatternBrush(6), nullptr);
    EXPECT_EQ(GetPatternBrush(-1), nullptr);
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
}

TEST_F(GdiResources, CachedPensAndBrushesByStandardColour) {
    EXPECT_EQ(ColorIndexOf(0x0000FF), 5);
    EXPECT_EQ(ColorIndexOf(0xFFFF00), 15);
    // A colour outside the standard set falls back to index 0, which is why 0x123456 gets the very
    // same pen object as black below.
    EXPECT_EQ(ColorIndexOf(0x123456), 0);
    EXPECT_EQ(GetSolidPen(0x123456), GetSolidPen(0x000000));
    LOGPEN lp;
    GetSolidPen(0x0000FF)->GetLogPen(&lp);
    EXPECT_EQ(lp.lopnColor, 0x0000FFu);
    EXPECT_EQ(lp.lopnWidth.x, 1);
    const struct {
        CPen* pen;
        UINT style;
    } styles[] = {{GetSolidPen(0x808080), PS_SOLID},
                  {GetDotPen(0x808080), PS_DOT},
                  {GetDashPen(0x808080), PS_DASH},
                  {GetDashDotPen(0x808080), PS_DASHDOT},
                  {GetDashDotDotPen(0x808080), PS_DASHDOTDOT}};
    // The five pens share one colour, so a cache that ignored the style would fail here.
    for (auto& s : styles) {
        s.pen->GetLogPen(&lp);
        EXPECT_EQ(lp.lopnStyle, s.style);
        EXPECT_EQ(lp.lopnColor, 0x808080u);
    }
    LOGBRUSH lb;
    GetSolidBrush(0x008000)->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbStyle, (UINT)BS_SOLID);
    EXPECT_EQ(lb.lbColor, 0x008000u);
    // Creating again changes nothing.
    HGDIOBJ before = GetSolidBrush(0)->m_hObject;
    // The fixture makes this call before each test, so a repeat must keep the handles that are
    // already in use.
    CreateGdiResources();
    EXPECT_EQ(GetSolidBrush(0)->m_hObject, before);
}

TEST_F(GdiResources, HalftoneBrushIsACheckerboard) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(8, 2, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    RECT r{0, 0, 8, 2};
    FillRect(dc, &r, *GetHalftoneBrush());
    for (int x = 0; x < 8; ++x) {
        // Only differences between neighbours are compared, so the DC's default colours do not
        // matter. Differing downwards and sideways is what separates a checkerboard from stripes.
        EXPECT_NE(GetPixel(dc, x, 0), GetPixel(dc, x, 1));
        if (x) {
            EXPECT_NE(GetPixel(dc, x, 0), GetPixel(dc, x - 1, 0));
        }
    }
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
}

TEST_F(GdiResources, GuiFontIsTheStockOne) {
    LOGFONTA gui, stock;
    // Neither structure is initialised and memcmp looks at all bytes, so both calls have to fill
    // the whole LOGFONTA, including what follows the end of the face name.
    GetGuiFont(&gui);
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
    EXPECT_EQ(std::memcmp(&gui, &stock, sizeof gui), 0);
    EXPECT_EQ(gui.lfCharSet, SHIFTJIS_CHARSET);
}

} // namespace
