/*
 * Checks how a context turns logical coordinates into device ones and back, with expected values
 * that can be worked out from the origins, extents and resolution. Contexts from
 * CreateFixedMetricsDC serve for the pure arithmetic, while ImageDC supplies a real bitmap where
 * clipping, size or pixels matter. The remaining tests cover the state around the mapping: saving
 * and restoring, device capabilities and the type reported for a handle.
 */
#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestUtil.h"

namespace {

// Converts a copy of the point, so callers can pass plain numbers and compare the result.
POINT ToDev(HDC dc, int x, int y) {
    POINT p{x, y};
    LPtoDP(dc, &p, 1);
    return p;
}

TEST(Mapping, TextModeIsIdentityWithOrigins) {
    HDC dc = CreateFixedMetricsDC();
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    SetWindowOrgEx(dc, 10, 20, nullptr);
    SetViewportOrgEx(dc, 100, 200, nullptr);
    POINT p = ToDev(dc, 15, 27);
    // 15 - 10 + 100 = 105, and for y 27 - 20 + 200 = 207.
    EXPECT_EQ(p.x, 105);
    EXPECT_EQ(p.y, 207);
    // Extents are ignored outside the scalable modes.
    EXPECT_TRUE(SetWindowExtEx(dc, 5, 5, nullptr));
    SIZE s;
    GetWindowExtEx(dc, &s);
    // The setter reported success, yet the extent read back is still 1.
    EXPECT_EQ(s.cx, 1);
    DeleteDC(dc);
}

TEST(Mapping, AnisotropicScalesAndRoundsBothWays) {
    HDC dc = CreateFixedMetricsDC();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2540, 2540, nullptr);
    SetViewportExtEx(dc, 96, 192, nullptr);
    // Results round to the nearest pixel, away from zero on both sides: 13 x 96 / 2540 = 0.49
    // gives 0, 14 gives 0.53 and so 1, and -14 gives -1. The y scale is twice as large, so 13
    // already reaches 0.98 and becomes 1.
    struct Case {
        int lx, ly, dx, dy;
    } cases[] = {{2540, 2540, 96, 192}, {0, 0, 0, 0},       {13, 13, 0, 1},
                 {14, 14, 1, 1},        {-14, -14, -1, -1}, {371, 371, 14, 28}};
    for (auto& c : cases) {
        POINT p = ToDev(dc, c.lx, c.ly);
        EXPECT_EQ(p.x, c.dx) << c.lx;
        EXPECT_EQ(p.y, c.dy) << c.ly;
    }
    POINT back{96, 192};
    DPtoLP(dc, &back, 1);
    EXPECT_EQ(back.x, 2540);
    EXPECT_EQ(back.y, 2540);
    // Origins: window origin subtracted in logical units, viewport origin added in device units.
    SetWindowOrgEx(dc, 2540, 0, nullptr);
    SetViewportOrgEx(dc, 10, 10, nullptr);
    POINT p = ToDev(dc, 5080, 0);
    // (5080 - 2540) x 96 / 2540 + 10 = 106.
    EXPECT_EQ(p.x, 106);
    EXPECT_EQ(p.y, 10);
    DeleteDC(dc);
}

TEST(Mapping, MetricModesTurnYUp) {
    HDC dc = CreateFixedMetricsDC(96);
    SetMapMode(dc, MM_HIMETRIC);
    // 2540 units of 0.01 mm make one inch, 96 pixels here; y changes sign because logical y grows
    // upwards.
    POINT p = ToDev(dc, 2540, -2540);
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.y, 96);
    SetMapMode(dc, MM_LOMETRIC);
    p = ToDev(dc, 254, 254);
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.y, -96);
    POINT d{48, 48};
    DPtoLP(dc, &d, 1);
    // 48 pixels are half an inch, 127 units of 0.1 mm.
    EXPECT_EQ(d.x, 127);
    EXPECT_EQ(d.y, -127);
    SetMapMode(dc, MM_TEXT);
    p = ToDev(dc, 7, 7);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 7);
    DeleteDC(dc);
}

TEST(Mapping, IsotropicKeepsTheAspect) {
    HDC dc = CreateFixedMetricsDC();
    SetMapMode(dc, MM_ISOTROPIC);
    // The window extents come first, since the viewport is fitted to their shape when it is set.
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 400, -200, nullptr);
    SIZE v;
    GetViewportExtEx(dc, &v);
    // A square window needs a square viewport, so 400 shrinks to 200; the negative sign of y
    // survives.
    EXPECT_EQ(v.cx, 200);
    EXPECT_EQ(v.cy, -200);
    DeleteDC(dc);
}

TEST(Mapping, SaveAndRestoreBringBackStateAndObjects) {
    ImageDC d(10, 10);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(d.dc, red);
    int level = SaveDC(d.dc);
    EXPECT_EQ(level, 1);
    SetMapMode(d.dc, MM_LOMETRIC);
    SetTextColor(d.dc, RGB(1, 2, 3));
    SelectObject(d.dc, GetStockObject(BLACK_PEN));
    // -1 names the most recently saved state. Restoring takes it off the stack, so the second
    // attempt below fails.
    EXPECT_TRUE(RestoreDC(d.dc, -1));
    EXPECT_EQ(GetMapMode(d.dc), MM_TEXT);
    EXPECT_EQ(GetTextColor(d.dc), 0u);
    EXPECT_EQ(GetCurrentObject(d.dc, OBJ_PEN), (HGDIOBJ)red);
    EXPECT_FALSE(RestoreDC(d.dc, -1));
    // The pen has to leave the context before it can be deleted.
    SelectObject(d.dc, oldPen);
    EXPECT_TRUE(DeleteObject(red));
}

TEST(Mapping, ClipBoxIsLogical) {
    ImageDC d(200, 100);
    RECT r;
    EXPECT_EQ(GetClipBox(d.dc, &r), SIMPLEREGION);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 100);
    IntersectClipRect(d.dc, 10, 10, 50, 40);
    SetWindowOrgEx(d.dc, 5, 5, nullptr);
    GetClipBox(d.dc, &r);
    // The clip stays fixed in device pixels, 10 to 50 by 10 to 40; moving the window origin to 5
    // adds 5 to each edge read back.
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 15);
    EXPECT_EQ(r.right, 55);
    EXPECT_EQ(r.bottom, 45);
    // Drawing stays inside the clip.
    SetWindowOrgEx(d.dc, 0, 0, nullptr);
    PatBlt(d.dc, 0, 0, 200, 100, BLACKNESS);
    EXPECT_FALSE(d.ink(9, 10));
    EXPECT_TRUE(d.ink(10, 10));
    EXPECT_TRUE(d.ink(49, 39));
    EXPECT_FALSE(d.ink(50, 39));
}

TEST(Mapping, DeviceCaps) {
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_GT(GetDeviceCaps(screen, HORZRES), 0);
    ReleaseDC(nullptr, screen);
    ImageDC d(30, 20);
    // A memory context reports the size of the bitmap selected into it.
    EXPECT_EQ(GetDeviceCaps(d.dc, HORZRES), 30);
    EXPECT_EQ(GetDeviceCaps(d.dc, VERTRES), 20);
    EXPECT_EQ(GetDeviceCaps(d.dc, BITSPIXEL), 32);
    HDC fixed = CreateFixedMetricsDC(600);
    EXPECT_EQ(GetDeviceCaps(fixed, LOGPIXELSY), 600);
    DeleteDC(fixed);
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 0);
}

TEST(Mapping, ObjectTypes) {
    HDC mem = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetObjectType(mem), (DWORD)OBJ_MEMDC);
    HDC meta = CreateMetaFileA(nullptr);
    EXPECT_EQ(GetObjectType(meta), (DWORD)OBJ_METADC);
    // Closing ends the recording context and yields a separate handle, so meta gets no DeleteDC;
    // the same goes for emeta.
    HMETAFILE mf = CloseMetaFile(meta);
    EXPECT_EQ(GetObjectType(mf), (DWORD)OBJ_METAFILE);
    HDC emeta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetObjectType(emeta), (DWORD)OBJ_ENHMETADC);
    HENHMETAFILE emf = CloseEnhMetaFile(emeta);
    EXPECT_EQ(GetObjectType(emf), (DWORD)OBJ_ENHMETAFILE);
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), (DWORD)OBJ_PEN);
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), (DWORD)OBJ_FONT);
    EXPECT_EQ(GetObjectType(nullptr), 0u);
    DeleteMetaFile(mf);
    DeleteEnhMetaFile(emf);
    DeleteDC(mem);
}

} // namespace
