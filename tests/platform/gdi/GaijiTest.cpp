#include <QRawFont>
#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestUtil.h"

namespace {

HFONT Gaiji(const char* face, LONG height, LONG escapement = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height, lf.lfEscapement = lf.lfOrientation = escapement;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(lf.lfFaceName, face);
    return CreateFontIndirectA(&lf);
}

TEST(Gaiji, FaceIsBuiltAndRegistered) {
    ASSERT_TRUE(RegisterProjectFonts());
    EXPECT_FALSE(GaijiFontPath().isEmpty());
    EXPECT_TRUE(IsFaceInstalled("Orvane Gaiji"));
    EXPECT_TRUE(IsFaceInstalled("@Orvane Gaiji"));
    QRawFont raw(GaijiFontPath(), 20);
    for (char32_t c : {U'\uFF66', U'\u30EC', U'\uF576', U'\uF577', U'\uF578'})
        EXPECT_TRUE(raw.supportsCharacter(c)) << std::hex << (unsigned)c;
}

TEST(Gaiji, GlyphsDrawWithTheirShapes) {
    ImageDC d(80, 80);
    HFONT f = Gaiji("Orvane Gaiji", -40);
    SelectObject(d.dc, f);
    SetBkMode(d.dc, TRANSPARENT);
    // The large integral fills most of the em height.
    TextOutW(d.dc, 10, 10, u"\uFF66", 1);
    RECT r = d.inkBox();
    EXPECT_GE(r.bottom - r.top, 34);
    EXPECT_LE(r.right - r.left, 20);
    // The long arrows are wide and flat.
    for (const char16_t* arrow : {u"\uF576", u"\uF577", u"\uF578"}) {
        PatBlt(d.dc, 0, 0, 80, 80, WHITENESS);
        TextOutW(d.dc, 10, 10, arrow, 1);
        r = d.inkBox();
        EXPECT_GE(r.right - r.left, 34);
        EXPECT_LE(r.bottom - r.top, 14);
    }
    // The right arrow points right: its head (the tallest column) is at the right end.
    PatBlt(d.dc, 0, 0, 80, 80, WHITENESS);
    TextOutW(d.dc, 10, 10, u"\uF577", 1);
    r = d.inkBox();
    auto column = [&](int x) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) n += d.ink(x, y);
        return n;
    };
    EXPECT_GT(column(r.right - 3), column(r.left + 2));
    // The return mark draws.
    PatBlt(d.dc, 0, 0, 80, 80, WHITENESS);
    TextOutW(d.dc, 10, 10, u"\u30EC", 1);
    EXPECT_GT(d.inkBox().right, 0);
    // In the vertical face the right arrow turns to point down the column.
    HFONT v = Gaiji("@Orvane Gaiji", -40, 2700);
    SelectObject(d.dc, v);
    PatBlt(d.dc, 0, 0, 80, 80, WHITENESS);
    TextOutW(d.dc, 60, 10, u"\uF577", 1);
    r = d.inkBox();
    EXPECT_GE(r.bottom - r.top, 34);
    EXPECT_LE(r.right - r.left, 14);
    SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
    DeleteObject(v);
}

} // namespace
