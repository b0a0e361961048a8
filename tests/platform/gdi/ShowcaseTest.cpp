// Renders one picture of what the layer draws, for a person to look at:
// <build>/tests/platform/gdi/gdi_showcase.png. It checks only that the picture was written.
#include <QDir>
#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestUtil.h"

namespace {

// Escapement is in tenths of a degree, counter-clockwise: 900 runs upward and 2700 downward.
// Orientation is set to the same value so the glyphs turn with their line. The zeroed structure
// keeps the face name terminated when strncpy cuts it short. The caller owns the font, and here it
// is handed to Text.
HFONT Face(const char* faceUtf8, LONG height, LONG width = 0, LONG escapement = 0, BYTE italic = 0,
           LONG weight = FW_NORMAL, BYTE underline = 0, BYTE strike = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height, lf.lfWidth = width, lf.lfEscapement = lf.lfOrientation = escapement;
    lf.lfWeight = weight, lf.lfItalic = italic, lf.lfUnderline = underline, lf.lfStrikeOut = strike;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::strncpy(lf.lfFaceName, Ansi(faceUtf8).c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// Takes over the font: it is deselected and then deleted, so each call needs a fresh one from
// Face. The length counts UTF-16 units, which is what TextOutW expects.
void Text(HDC dc, int x, int y, HFONT f, const char16_t* s) {
    HGDIOBJ old = SelectObject(dc, f);
    TextOutW(dc, x, y, s, (int)std::char_traits<char16_t>::length(s));
    SelectObject(dc, old);
    DeleteObject(f);
}

// The six shading patterns, top row first, '#' = colour index 0.
const char* kPatterns[6][8] = {
    {"........", "........", "........", "########", "........", "........", "........", "########"},
    {".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#.."},
    {"..#...#.", "...#...#", "#...#...", ".#...#..", "..#...#.", "...#...#", "#...#...", ".#...#.."},
    {".#...#..", "#...#...", "...#...#", "..#...#.", ".#...#..", "#...#...", "...#...#", "..#...#."},
    {".#...#..", ".#...#..", ".#...#..", "########", ".#...#..", ".#...#..", ".#...#..", "########"},
    {"#.#.#.#.", "...#...#", "#.#.#.#.", ".#...#..", "#.#.#.#.", "...#...#", "#.#.#.#.", ".#...#.."},
};

// A dot sets its bit and '#' leaves it clear, with the leftmost pixel in 0x80: "#.#.#.#." gives
// 0x55. A pattern brush paints clear bits in the text colour and set bits in the background
// colour. Each row takes a whole WORD because CreateBitmap wants rows aligned to two bytes.
HBITMAP PatternBitmap(const char* const rows[8]) {
    WORD bits[8];
    for (int y = 0; y < 8; ++y) {
        bits[y] = 0;
        for (int x = 0; x < 8; ++x)
            if (rows[y][x] == '.') bits[y] |= (WORD)(0x80 >> x);
    }
    return CreateBitmap(8, 8, 1, 1, bits);
}

TEST(Showcase, RendersThePicture) {
    ImageDC d(900, 640);
    HDC dc = d.dc;
    SetBkMode(dc, TRANSPARENT);

    // Horizontal Japanese text in the four faces.
    Text(dc, 10, 10, Face("ＭＳ 明朝", -24), u"ＭＳ 明朝：横書きの文章、「括弧」と（丸括弧）。");
    Text(dc, 10, 40, Face("ＭＳ Ｐ明朝", -24), u"ＭＳ Ｐ明朝：プロポーショナルな仮名ァィゥ");
    Text(dc, 10, 70, Face("ＭＳ ゴシック", -24), u"ＭＳ ゴシック：問題１ 次の式を計算せよ。");
    Text(dc, 10, 100, Face("ＭＳ Ｐゴシック", -24, 0, 0, 0, FW_BOLD), u"ＭＳ Ｐゴシック（太字）：解答欄");
    // Italic, underlined and struck Latin text.
    Text(dc, 10, 135, Face("Times New Roman", -26, 0, 0, 1), u"Times New Roman italic: f(x) = ax + b");
    Text(dc, 10, 168, Face("Times New Roman", -22, 0, 0, 0, FW_NORMAL, 1, 0), u"underlined");
    Text(dc, 160, 168, Face("Times New Roman", -22, 0, 0, 0, FW_NORMAL, 0, 1), u"struck out");
    Text(dc, 300, 168, Face("Times New Roman", -22, 0, 0, 0, FW_BOLD), u"bold");
    // Condensed, natural and expanded text (lfWidth 6, 0, 24 at an em of 24).
    Text(dc, 10, 200, Face("ＭＳ 明朝", -24, 6), u"長体の文字abc");
    Text(dc, 180, 200, Face("ＭＳ 明朝", -24, 0), u"普通の文字abc");
    Text(dc, 400, 200, Face("ＭＳ 明朝", -24, 24), u"平体の文字abc");
    // Escapement 900: text running upward.
    Text(dc, 880, 300, Face("Times New Roman", -20, 0, 900), u"escapement 900");

    // Vertical writing: two columns in the "@" face at escapement 2700.
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    // At 2700 each string runs down the picture, so later columns stand further left, at x 860,
    // 820 and 780, in the reading order of vertical Japanese.
    Text(dc, 860, 10, Face("@ＭＳ 明朝", -26, 0, 2700), u"縦書き「括弧」、句読点。");
    Text(dc, 820, 10, Face("@ＭＳ 明朝", -26, 0, 2700), u"ー～…ァッ（ABC 123）");
    Text(dc, 780, 10, Face("@ＭＳ ゴシック", -26, 0, 2700), u"【見出し】『二重』");

    // Gaiji glyphs, horizontal and vertical.
    Text(dc, 10, 240, Face("ＭＳ ゴシック", -18), u"外字:");
    Text(dc, 70, 232, Face("Orvane Gaiji", -36), u"\uFF66\u30EC\uF576\uF577\uF578");
    Text(dc, 740, 10, Face("@Orvane Gaiji", -30, 0, 2700), u"\u30EC\uF576\uF577\uF578");

    // Every pen style, then wide pens.
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL};
    // The width is 1 because dashed styles show their gaps only in thin pens. The rows lie at y
    // 290 to 340, and the last one stays blank as it uses PS_NULL.
    for (int i = 0; i < 6; ++i) {
        HPEN p = CreatePen(styles[i], 1, RGB(0, 0, 160));
        HGDIOBJ old = SelectObject(dc, p);
        MoveToEx(dc, 10, 290 + i * 10, nullptr);
        LineTo(dc, 300, 290 + i * 10);
        SelectObject(dc, old);
        DeleteObject(p);
    }
    // The wide lines slope down by 10 pixels, starting at y 296, 312 and 328 for widths 2, 4 and
    // 6.
    for (int w = 2; w <= 6; w += 2) {
        HPEN p = CreatePen(PS_SOLID, w, RGB(160, 0, 0));
        HGDIOBJ old = SelectObject(dc, p);
        MoveToEx(dc, 320, 280 + w * 8, nullptr);
        LineTo(dc, 560, 290 + w * 8);
        SelectObject(dc, old);
        DeleteObject(p);
    }
    // Shapes: rectangle, ellipse, arc, pie, chord, round rectangle, polygon, Bezier.
    HBRUSH yellow = CreateSolidBrush(RGB(255, 230, 120));
    HGDIOBJ oldBrush = SelectObject(dc, yellow);
    Rectangle(dc, 10, 360, 70, 410);
    Ellipse(dc, 80, 360, 150, 410);
    // The two rays go through the middle of the box's right edge and the middle of its top edge.
    // Counter-clockwise from the first to the second is the upper-right quarter. Pie and Chord use
    // the same rays in their own boxes, so the three shapes can be compared.
    Arc(dc, 160, 360, 220, 410, 220, 385, 190, 360);
    Pie(dc, 230, 360, 290, 410, 290, 385, 260, 360);
    Chord(dc, 300, 360, 360, 410, 360, 385, 330, 360);
    RoundRect(dc, 370, 360, 440, 410, 20, 20);
    POINT star[] = {{480, 360}, {495, 410}, {455, 378}, {505, 378}, {465, 410}};
    // The star's outline crosses itself. Winding fills its middle too, where the alternate rule
    // would leave a hole.
    SetPolyFillMode(dc, WINDING);
    Polygon(dc, star, 5);
    POINT bez[] = {{520, 410}, {540, 340}, {580, 440}, {600, 370}};
    PolyBezier(dc, bez, 4);
    SelectObject(dc, oldBrush);
    DeleteObject(yellow);

    // Brushes: solid, the six hatches, the six shading patterns, null (framed only).
    SetBkMode(dc, OPAQUE);
    // In opaque mode the gaps of a hatch are painted in the background colour, here white.
    SetBkColor(dc, RGB(255, 255, 255));
    int x = 10;
    // Draws one framed box and moves x on by 56, 50 for the box and 6 for the gap. It leaves the
    // brush deselected but alive, so the caller deletes its own and the stock null brush can go
    // through the same path.
    auto swatch = [&](HBRUSH b) {
        HGDIOBJ old = SelectObject(dc, b);
        Rectangle(dc, x, 430, x + 50, 480);
        SelectObject(dc, old);
        x += 56;
    };
    HBRUSH solid = CreateSolidBrush(RGB(0, 128, 128));
    swatch(solid);
    DeleteObject(solid);
    // Counting through the hatches works because their constants are consecutive.
    for (int h = HS_HORIZONTAL; h <= HS_DIAGCROSS; ++h) {
        HBRUSH b = CreateHatchBrush(h, RGB(128, 0, 128));
        swatch(b);
        DeleteObject(b);
    }
    swatch(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    x = 10;
    // The clear bits of the patterns, drawn as '#', come out black; the set ones take the white
    // background chosen above.
    SetTextColor(dc, RGB(0, 0, 0));
    for (auto& rows : kPatterns) {
        HBITMAP bm = PatternBitmap(rows);
        HBRUSH b = CreatePatternBrush(bm);
        HGDIOBJ old = SelectObject(dc, b);
        Rectangle(dc, x, 490, x + 50, 540);
        SelectObject(dc, old);
        // The brush is out of the context by now, and it goes before the bitmap it was made from.
        DeleteObject(b);
        DeleteObject(bm);
        x += 56;
    }
    // A pattern in colour: text colour red, background yellow.
    SetTextColor(dc, RGB(200, 0, 0));
    SetBkColor(dc, RGB(255, 255, 160));
    HBITMAP bm = PatternBitmap(kPatterns[5]);
    HBRUSH b = CreatePatternBrush(bm);
    HGDIOBJ old = SelectObject(dc, b);
    // After six patterns x stands at 346, so this coloured one ends the same row.
    Rectangle(dc, x, 490, x + 50, 540);
    SelectObject(dc, old);
    DeleteObject(b);
    DeleteObject(bm);
    // Raster operation: R2_NOT over text and a shape turns them white on black.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    Text(dc, 20, 575, Face("ＭＳ ゴシック", -20), u"反転 R2_NOT");
    HBRUSH sky = CreateSolidBrush(RGB(120, 200, 255));
    oldBrush = SelectObject(dc, sky);
    Ellipse(dc, 200, 565, 280, 615);
    SelectObject(dc, oldBrush);
    DeleteObject(sky);
    SetROP2(dc, R2_NOT);
    // R2_NOT ignores the brush's colour, but a brush that fills is still needed: with the null
    // brush only the outline would be inverted. The ellipse's RGB(120, 200, 255) becomes RGB(135,
    // 55, 0). The text and the ellipse must be drawn before this step, as it works on the pixels
    // already there.
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 10, 560, 300, 620);
    SetROP2(dc, R2_COPYPEN);

    // The picture goes to the folder the test is run from, and its full path is printed so that it
    // can be found.
    const QString path = QDir::current().absoluteFilePath("gdi_showcase.png");
    ASSERT_TRUE(d.image().save(path));
    std::printf("showcase: %s\n", path.toLocal8Bit().constData());
}

} // namespace
