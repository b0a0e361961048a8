#include <gtest/gtest.h>

#include <string>

#include "tests/platform/gdi/GdiTestUtil.h"

namespace {

TEST(Primitives, LineLeavesOutItsEndPoint) {
    ImageDC d(20, 20);
    MoveToEx(d.dc, 2, 5, nullptr);
    LineTo(d.dc, 10, 5);
    EXPECT_EQ(d.row(5, 0, 12), "..########..");
    POINT cur;
    GetCurrentPositionEx(d.dc, &cur);
    EXPECT_EQ(cur.x, 10);
    // A polyline draws its inner vertices once and leaves out its last point.
    POINT pts[] = {{2, 10}, {6, 10}, {6, 14}};
    Polyline(d.dc, pts, 3);
    EXPECT_TRUE(d.ink(6, 10));
    EXPECT_TRUE(d.ink(6, 13));
    EXPECT_FALSE(d.ink(6, 14));
}

TEST(Primitives, DashesRunOnAcrossSegmentsOffTheImage) {
    // The same dashed polyline on a small image, where its middle runs outside, and on a large
    // one: where the small one shows it, the dashes fall alike.
    const POINT pts[] = {{2, 5}, {30, 5}, {60, 5}, {60, 100}, {60, 35}, {2, 35}};
    ImageDC small(40, 40), large(400, 400);
    for (ImageDC* d : {&small, &large}) {
        HPEN dash = CreatePen(PS_DASH, 0, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(d->dc, dash);
        Polyline(d->dc, pts, 6);
        SelectObject(d->dc, old);
        DeleteObject(dash);
    }
    EXPECT_EQ(small.row(35, 0, 40), large.row(35, 0, 40));
    EXPECT_NE(small.row(35, 0, 40).find('.'), std::string::npos) << "a gap shows";
    // A line far off the image costs no walk along it, and one across it from far away only
    // the walk over the image.
    ImageDC d(20, 20);
    MoveToEx(d.dc, -2000000000, -2000000000, nullptr);
    LineTo(d.dc, 2000000000, -1900000000);
    EXPECT_EQ(d.inkBox().right, 0);
    MoveToEx(d.dc, -2000000000, 10, nullptr);
    LineTo(d.dc, 2000000000, 10);
    EXPECT_EQ(d.row(10, 0, 20), std::string(20, '#'));
    EXPECT_EQ(d.row(9, 0, 20), std::string(20, '.'));
}

TEST(Primitives, RectangleLeavesOutRightAndBottom) {
    ImageDC d(20, 20);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(d.dc, red);
    Rectangle(d.dc, 2, 3, 8, 9);
    EXPECT_EQ(d.inkBox().left, 2);
    EXPECT_EQ(d.inkBox().top, 3);
    EXPECT_EQ(d.inkBox().right, 8); // pixels 2..7
    EXPECT_EQ(d.inkBox().bottom, 9);
    EXPECT_EQ(d.at(2, 3), RGB(0, 0, 0)); // the pen
    EXPECT_EQ(d.at(7, 8), RGB(0, 0, 0));
    EXPECT_EQ(d.at(3, 4), RGB(255, 0, 0)); // the brush inside
    EXPECT_EQ(d.at(6, 7), RGB(255, 0, 0));
    // With the null pen the fill shrinks by one each way.
    PatBlt(d.dc, 0, 0, 20, 20, WHITENESS);
    SelectObject(d.dc, GetStockObject(NULL_PEN));
    Rectangle(d.dc, 2, 3, 8, 9);
    EXPECT_EQ(d.inkBox().right, 7);
    EXPECT_EQ(d.inkBox().bottom, 8);
    SelectObject(d.dc, old);
    DeleteObject(red);
}

// A thin solid frame without a fill sets the pixels a closed polygon through its corners does,
// whatever its size, the clip and the raster operation.
TEST(Primitives, ThinFrameIsTheOutlineOfItsCorners) {
    const RECT boxes[] = {{2, 3, 3, 4}, {2, 3, 9, 4}, {2, 3, 3, 9}, {2, 3, 4, 5}, {2, 3, 17, 12}, {-5, -4, 30, 30}};
    const RECT clips[] = {{0, 0, 20, 20}, {4, 5, 12, 9}, {0, 3, 20, 4}};
    for (int rop : {R2_COPYPEN, R2_XORPEN, R2_NOT})
        for (const RECT& b : boxes)
            for (const RECT& clip : clips) {
                SCOPED_TRACE(std::to_string(rop) + " " + std::to_string(b.left) + "," + std::to_string(b.top) + "," +
                             std::to_string(b.right) + "," + std::to_string(b.bottom) + " clip " +
                             std::to_string(clip.left) + "," + std::to_string(clip.top));
                ImageDC frame(20, 20), outline(20, 20);
                for (ImageDC* d : {&frame, &outline}) {
                    PatBlt(d->dc, 0, 0, 20, 10, BLACKNESS); // something under the XOR
                    IntersectClipRect(d->dc, clip.left, clip.top, clip.right, clip.bottom);
                    SetROP2(d->dc, rop);
                    SelectObject(d->dc, GetStockObject(NULL_BRUSH));
                    HPEN pen = CreatePen(PS_SOLID, 1, RGB(10, 120, 200));
                    HGDIOBJ old = SelectObject(d->dc, pen);
                    if (d == &frame) {
                        Rectangle(d->dc, b.left, b.top, b.right, b.bottom);
                    } else {
                        const POINT corners[] = {
                            {b.left, b.top}, {b.right - 1, b.top}, {b.right - 1, b.bottom - 1}, {b.left, b.bottom - 1}};
                        Polygon(d->dc, corners, 4);
                    }
                    SelectObject(d->dc, old);
                    DeleteObject(pen);
                    SelectClipRgn(d->dc, nullptr);
                }
                EXPECT_TRUE(frame.image() == outline.image());
            }
}

TEST(Primitives, EllipseStaysInsideItsBox) {
    ImageDC d(40, 40);
    SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
    Ellipse(d.dc, 5, 6, 25, 16);
    RECT box = d.inkBox();
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 6);
    EXPECT_EQ(box.right, 25);
    EXPECT_EQ(box.bottom, 16);
    EXPECT_FALSE(d.ink(5, 6)); // corners stay clear
    EXPECT_TRUE(d.ink(15, 11));
}

TEST(Primitives, ArcRunsCounterClockwise) {
    ImageDC d(41, 41);
    // From the east ray to the north ray counter-clockwise: the upper-right quarter only.
    Arc(d.dc, 0, 0, 41, 41, 40, 20, 20, 0);
    EXPECT_TRUE(d.ink(34, 6));
    EXPECT_FALSE(d.ink(6, 6));
    EXPECT_FALSE(d.ink(6, 34));
    EXPECT_FALSE(d.ink(34, 34));
    // The reverse order gives the other three quarters.
    PatBlt(d.dc, 0, 0, 41, 41, WHITENESS);
    Arc(d.dc, 0, 0, 41, 41, 20, 0, 40, 20);
    EXPECT_FALSE(d.ink(34, 6));
    EXPECT_TRUE(d.ink(6, 6));
    EXPECT_TRUE(d.ink(6, 34));
    EXPECT_TRUE(d.ink(34, 34));
    // Equal rays draw the whole ellipse; the current position is left alone.
    PatBlt(d.dc, 0, 0, 41, 41, WHITENESS);
    MoveToEx(d.dc, 3, 4, nullptr);
    Arc(d.dc, 0, 0, 41, 41, 40, 20, 40, 20);
    EXPECT_TRUE(d.ink(34, 6) && d.ink(6, 6) && d.ink(6, 34) && d.ink(34, 34));
    POINT cur;
    GetCurrentPositionEx(d.dc, &cur);
    EXPECT_EQ(cur.x, 3);
    EXPECT_EQ(cur.y, 4);
}

TEST(Primitives, RasterOperations) {
    ImageDC d(10, 10);
    SetPixel(d.dc, 1, 1, RGB(0x12, 0x34, 0x56));
    SetROP2(d.dc, R2_NOT);
    SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(d.dc, 0, 0, 4, 4);
    EXPECT_EQ(d.at(0, 0), RGB(0, 0, 0));          // white inverted
    EXPECT_EQ(d.at(1, 1), RGB(0xED, 0xCB, 0xA9)); // every bit inverted
    Rectangle(d.dc, 0, 0, 4, 4);                  // twice gives the original back
    EXPECT_EQ(d.at(1, 1), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(d.at(3, 3), RGB(255, 255, 255));
    SetROP2(d.dc, R2_XORPEN);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xFF, 0x00, 0x0F));
    HGDIOBJ old = SelectObject(d.dc, pen);
    MoveToEx(d.dc, 0, 8, nullptr);
    LineTo(d.dc, 3, 8);
    EXPECT_EQ(d.at(0, 8), RGB(0x00, 0xFF, 0xF0));
    SetROP2(d.dc, R2_NOTXORPEN);
    MoveToEx(d.dc, 0, 9, nullptr);
    LineTo(d.dc, 3, 9);
    EXPECT_EQ(d.at(0, 9), RGB(0xFF, 0x00, 0x0F));
    SelectObject(d.dc, old);
    DeleteObject(pen);
    // PatBlt operations.
    PatBlt(d.dc, 0, 0, 10, 10, WHITENESS);
    PatBlt(d.dc, 0, 0, 5, 5, DSTINVERT);
    EXPECT_EQ(d.at(4, 4), RGB(0, 0, 0));
    EXPECT_EQ(d.at(5, 5), RGB(255, 255, 255));
    PatBlt(d.dc, 0, 0, 10, 10, BLACKNESS);
    EXPECT_EQ(d.at(9, 9), RGB(0, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    old = SelectObject(d.dc, blue);
    PatBlt(d.dc, 2, 2, 2, 2, PATCOPY);
    EXPECT_EQ(d.at(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(d.at(4, 4), RGB(0, 0, 0));
    SelectObject(d.dc, old);
    DeleteObject(blue);
}

TEST(Primitives, PatBltFillsOnlyTheClipWithEachBrush) {
    // Solid brushes with operations that ignore the destination fill in one colour; a hatch and
    // an operation that reads the destination go pixel by pixel: all keep to the clip.
    struct Case {
        DWORD rop;
        bool hatched;
        COLORREF inside, hatchGap;
    };
    const Case cases[] = {
        {PATCOPY, false, RGB(10, 20, 30), RGB(10, 20, 30)},
        {WHITENESS, false, RGB(255, 255, 255), RGB(255, 255, 255)},
        {BLACKNESS, false, RGB(0, 0, 0), RGB(0, 0, 0)},
        {0x000F0001, false, RGB(245, 235, 225), RGB(245, 235, 225)}, // the brush inverted
        {PATINVERT, false, RGB(10 ^ 200, 20 ^ 200, 30 ^ 200), RGB(10 ^ 200, 20 ^ 200, 30 ^ 200)},
        {PATCOPY, true, RGB(10, 20, 30), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        ImageDC d(20, 20);
        HBRUSH ground = CreateSolidBrush(RGB(200, 200, 200));
        RECT all{0, 0, 20, 20};
        FillRect(d.dc, &all, ground);
        DeleteObject(ground);
        HBRUSH brush =
            c.hatched ? CreateHatchBrush(HS_HORIZONTAL, RGB(10, 20, 30)) : CreateSolidBrush(RGB(10, 20, 30));
        HGDIOBJ old = SelectObject(d.dc, brush);
        IntersectClipRect(d.dc, 5, 5, 10, 10);
        PatBlt(d.dc, 0, 0, 20, 20, c.rop);
        SelectObject(d.dc, old);
        DeleteObject(brush);
        SelectClipRgn(d.dc, nullptr); // pixels outside a clip cannot be read
        bool sawLine = false, sawGap = false;
        for (int y = 5; y < 10; ++y) {
            const COLORREF at = d.at(7, y);
            sawLine |= at == c.inside;
            sawGap |= at == c.hatchGap;
            EXPECT_TRUE(at == c.inside || at == c.hatchGap) << std::hex << c.rop << " at row " << y;
        }
        EXPECT_TRUE(sawLine && sawGap) << std::hex << c.rop;
        for (POINT p : {POINT{4, 7}, POINT{10, 7}, POINT{7, 4}, POINT{7, 10}})
            EXPECT_EQ(d.at(p.x, p.y), RGB(200, 200, 200)) << std::hex << c.rop << " outside the clip";
    }
}

TEST(Primitives, MonochromePatternBrushTakesTextAndBackgroundColours) {
    const WORD rows[8] = {0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0}; // set bits are white
    HBITMAP bm = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(bm);
    ImageDC d(16, 8);
    SetTextColor(d.dc, RGB(255, 0, 0));
    SetBkColor(d.dc, RGB(0, 0, 255));
    RECT r{0, 0, 16, 8};
    FillRect(d.dc, &r, brush);
    EXPECT_EQ(d.at(0, 0), RGB(255, 0, 0)); // bit 0: text colour
    EXPECT_EQ(d.at(4, 0), RGB(0, 0, 255)); // bit 1: background colour
    EXPECT_EQ(d.at(0, 1), RGB(0, 0, 255));
    EXPECT_EQ(d.at(8, 0), RGB(255, 0, 0)); // repeats every 8 pixels
    DeleteObject(brush);
    DeleteObject(bm);
}

TEST(Primitives, BlitsBetweenMonochromeAndColour) {
    ImageDC mono(8, 1, 1);
    SetPixel(mono.dc, 0, 0, RGB(0, 0, 0));
    ImageDC color(8, 1);
    SetTextColor(color.dc, RGB(255, 0, 0));
    SetBkColor(color.dc, RGB(0, 255, 0));
    BitBlt(color.dc, 0, 0, 8, 1, mono.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(color.at(0, 0), RGB(255, 0, 0)); // black: text colour
    EXPECT_EQ(color.at(1, 0), RGB(0, 255, 0)); // white: background colour
    // Colour to monochrome: the source's background colour becomes white.
    SetBkColor(color.dc, RGB(255, 0, 0));
    BitBlt(mono.dc, 0, 0, 8, 1, color.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(mono.at(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(mono.at(1, 0), RGB(0, 0, 0));
    // SRCINVERT twice restores.
    ImageDC a(4, 4);
    SetPixel(a.dc, 1, 1, RGB(10, 20, 30));
    ImageDC b(4, 4);
    BitBlt(b.dc, 0, 0, 4, 4, a.dc, 0, 0, SRCINVERT);
    BitBlt(b.dc, 0, 0, 4, 4, a.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(b.at(1, 1), RGB(255, 255, 255));
    StretchBlt(b.dc, 0, 0, 4, 4, a.dc, 1, 1, 1, 1, SRCCOPY);
    EXPECT_EQ(b.at(3, 3), RGB(10, 20, 30));
}

TEST(Primitives, SolidFillsAndPlainCopiesKeepToTheClip) {
    ImageDC a(6, 4);
    IntersectClipRect(a.dc, 1, 0, 4, 4);
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    RECT r{0, 1, 6, 3};
    FillRect(a.dc, &r, red);
    SelectClipRgn(a.dc, nullptr);              // pixels outside a clip cannot be read
    EXPECT_EQ(a.at(0, 1), RGB(255, 255, 255)); // outside the clip
    EXPECT_EQ(a.at(1, 1), RGB(200, 0, 0));
    EXPECT_EQ(a.at(3, 2), RGB(200, 0, 0));
    EXPECT_EQ(a.at(4, 2), RGB(255, 255, 255));
    EXPECT_EQ(a.at(2, 3), RGB(255, 255, 255)); // below the rectangle
    // A frame through XOR twice leaves the fill as it was.
    SetROP2(a.dc, R2_XORPEN);
    FrameRect(a.dc, &r, red);
    EXPECT_EQ(a.at(1, 1), RGB(0, 0, 0));
    FrameRect(a.dc, &r, red);
    EXPECT_EQ(a.at(1, 1), RGB(200, 0, 0));
    DeleteObject(red);

    // A same-size copy from an offset, partly beyond the source's edge.
    ImageDC b(6, 4);
    SetPixel(a.dc, 5, 3, RGB(1, 2, 3));
    BitBlt(b.dc, 0, 0, 4, 4, a.dc, 2, 1, SRCCOPY);
    EXPECT_EQ(b.at(0, 0), RGB(200, 0, 0));
    EXPECT_EQ(b.at(1, 1), RGB(200, 0, 0));
    EXPECT_EQ(b.at(2, 0), RGB(255, 255, 255)); // source x 4 lies outside the fill
    EXPECT_EQ(b.at(3, 2), RGB(1, 2, 3));
    EXPECT_EQ(b.at(3, 3), RGB(255, 255, 255)); // source row 4 does not exist: untouched
    EXPECT_EQ(b.at(4, 0), RGB(255, 255, 255)); // beyond the copied block
}

TEST(Primitives, ObjectsSelectAndDelete) {
    ImageDC d(4, 4);
    HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(d.dc, pen);
    EXPECT_EQ(GetObjectType(old), (DWORD)OBJ_PEN);
    LOGPEN lp;
    EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), (int)sizeof lp);
    EXPECT_EQ(lp.lopnStyle, (UINT)PS_DASH);
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(SelectObject(d.dc, old), (HGDIOBJ)pen);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));                      // gone
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))); // stock objects stay
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), (DWORD)OBJ_PEN);
    // A selected bitmap cannot be deleted.
    EXPECT_FALSE(DeleteObject(d.bitmap));
    BITMAP bm;
    GetObjectA(d.bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    HBITMAP m = CreateBitmap(9, 2, 1, 1, nullptr);
    GetObjectA(m, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidthBytes, 2);
    DeleteObject(m);
}

} // namespace
