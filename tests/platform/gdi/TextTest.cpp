#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestUtil.h"

#include <cstring>
#include <functional>

namespace {

HFONT Font(const char* faceUtf8, LONG height, LONG width = 0, LONG escapement = 0, BYTE italic = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height, lf.lfWidth = width, lf.lfEscapement = lf.lfOrientation = escapement;
    lf.lfWeight = FW_NORMAL, lf.lfItalic = italic;
    std::string face = Ansi(faceUtf8);
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

TEST(Text, HeightRulesOnRealFonts) {
    ImageDC d(10, 10);
    HFONT em = Font("ＭＳ 明朝", -20);
    HGDIOBJ old = SelectObject(d.dc, em);
    TEXTMETRICA tm;
    GetTextMetricsA(d.dc, &tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20); // negative: the em height
    SIZE s;
    GetTextExtentPoint32W(d.dc, u"あい", 2, &s);
    EXPECT_EQ(s.cx, 40); // full-width characters advance one em
    GetTextExtentPoint32W(d.dc, u"ab", 2, &s);
    EXPECT_EQ(s.cx, 20); // the monospaced face's half-width letters
    HFONT cell = Font("ＭＳ 明朝", 22);
    SelectObject(d.dc, cell);
    GetTextMetricsA(d.dc, &tm);
    EXPECT_EQ(tm.tmHeight, 22); // positive: the cell height
    // The record keeps the name as given.
    LOGFONTA lf;
    GetObjectA(cell, sizeof lf, &lf);
    EXPECT_EQ(std::string(lf.lfFaceName), Ansi("ＭＳ 明朝"));
    SelectObject(d.dc, old);
    DeleteObject(em);
    DeleteObject(cell);
}

TEST(Text, FontsOfTheSameLookMeasureAlikeHoweverManyThereAre) {
    ImageDC d(10, 10);
    auto measure = [&](HFONT f) {
        HGDIOBJ old = SelectObject(d.dc, f);
        SIZE s;
        GetTextExtentPoint32W(d.dc, u"あab1", 4, &s);
        TEXTMETRICA tm;
        GetTextMetricsA(d.dc, &tm);
        SelectObject(d.dc, old);
        return std::make_pair(s.cx, tm.tmHeight);
    };
    HFONT first = Font("ＭＳ Ｐ明朝", 23);
    const auto before = measure(first);
    // More looks than the shared realisations keep; the first font keeps its own.
    for (int h = 1; h <= 1100; ++h) {
        HFONT f = Font("ＭＳ Ｐ明朝", -h);
        measure(f);
        DeleteObject(f);
    }
    EXPECT_EQ(before, measure(first));
    HFONT again = Font("ＭＳ Ｐ明朝", 23); // a new object of the same look, a cell height
    EXPECT_EQ(before, measure(again));
    EXPECT_EQ(before, measure(again));
    DeleteObject(again);
    DeleteObject(first);
}

TEST(Text, WidthCondensesAndExpands) {
    ImageDC d(10, 10);
    HFONT natural = Font("ＭＳ 明朝", -20);
    HFONT half = Font("ＭＳ 明朝", -20, 5);
    HFONT twice = Font("ＭＳ 明朝", -20, 20);
    SIZE a, b, c;
    HGDIOBJ old = SelectObject(d.dc, natural);
    GetTextExtentPoint32W(d.dc, u"漢字", 2, &a);
    SelectObject(d.dc, half);
    GetTextExtentPoint32W(d.dc, u"漢字", 2, &b);
    SelectObject(d.dc, twice);
    GetTextExtentPoint32W(d.dc, u"漢字", 2, &c);
    EXPECT_EQ(a.cx, 40);
    EXPECT_EQ(b.cx, 20);
    EXPECT_EQ(c.cx, 80);
    EXPECT_EQ(a.cy, c.cy);
    SelectObject(d.dc, old);
    DeleteObject(natural), DeleteObject(half), DeleteObject(twice);
}

TEST(Text, InkFallsWhereTheAlignmentSays) {
    ImageDC d(120, 60);
    HFONT f = Font("ＭＳ ゴシック", -24);
    SelectObject(d.dc, f);
    SetBkMode(d.dc, TRANSPARENT);
    TextOutW(d.dc, 10, 10, u"田", 1);
    RECT box = d.inkBox();
    EXPECT_GE(box.left, 10);
    EXPECT_LE(box.right, 34);
    EXPECT_GE(box.top, 10);
    EXPECT_LE(box.bottom, 10 + 24 + 4);
    PatBlt(d.dc, 0, 0, 120, 60, WHITENESS);
    SetTextAlign(d.dc, TA_RIGHT | TA_BASELINE);
    TextOutW(d.dc, 100, 40, u"田", 1);
    box = d.inkBox();
    EXPECT_LE(box.right, 100);
    EXPECT_GE(box.left, 76);
    EXPECT_LE(box.bottom, 44); // little below the baseline
    EXPECT_LT(box.top, 30);
    SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

// In a vertical face at escapement 2700 the text runs downward; a CJK character stands upright
// (its horizontal stroke stays horizontal), a Latin letter lies on its side.
TEST(Text, VerticalFaceTurnsLatinAndKeepsKanjiUpright) {
    ImageDC d(60, 120);
    HFONT f = Font("@ＭＳ 明朝", -40, 0, 2700);
    SelectObject(d.dc, f);
    SetBkMode(d.dc, TRANSPARENT);
    TextOutW(d.dc, 50, 5, u"一", 1);
    RECT kanji = d.inkBox();
    EXPECT_GT(kanji.right - kanji.left, 3 * (kanji.bottom - kanji.top)); // "一" is a wide flat stroke
    PatBlt(d.dc, 0, 0, 60, 120, WHITENESS);
    TextOutW(d.dc, 50, 5, u"-", 1);
    RECT dash = d.inkBox();
    EXPECT_GT(dash.bottom - dash.top, 2 * (dash.right - dash.left)); // "-" lies along the column
    // The column grows downward from the reference point and to its left.
    PatBlt(d.dc, 0, 0, 60, 120, WHITENESS);
    TextOutW(d.dc, 50, 5, u"一一", 2);
    RECT two = d.inkBox();
    EXPECT_GT(two.bottom, 45);
    EXPECT_LE(two.right, 51);
    // In the horizontal face at escapement 0 the same "-" is flat.
    HFONT h = Font("ＭＳ 明朝", -40);
    SelectObject(d.dc, h);
    PatBlt(d.dc, 0, 0, 60, 120, WHITENESS);
    TextOutW(d.dc, 5, 5, u"-", 1);
    RECT flat = d.inkBox();
    EXPECT_GT(flat.right - flat.left, flat.bottom - flat.top);
    SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
    DeleteObject(h);
}

TEST(Text, VerticalFormsComeFromTheFont) {
    // "、" takes its vertical form: the ink moves from the lower left to the upper right of the cell.
    ImageDC d(60, 60);
    HFONT v = Font("@ＭＳ 明朝", -40, 0, 2700);
    SelectObject(d.dc, v);
    SetBkMode(d.dc, TRANSPARENT);
    TextOutW(d.dc, 50, 5, u"、", 1);
    RECT box = d.inkBox();
    ASSERT_GT(box.right, box.left);
    const int cellLeft = 50 - 40, cellTop = 5; // an em square left of the reference, below it
    EXPECT_GT((box.left + box.right) / 2, cellLeft + 20);
    EXPECT_LT((box.top + box.bottom) / 2, cellTop + 20);
    SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(v);
}

TEST(Text, EscapementTurnsTheBaseline) {
    ImageDC d(80, 80);
    HFONT f = Font("Times New Roman", -20, 0, 900);
    SelectObject(d.dc, f);
    SetBkMode(d.dc, TRANSPARENT);
    TextOutW(d.dc, 40, 70, u"HHHH", 4); // runs upward
    RECT box = d.inkBox();
    EXPECT_GT(box.bottom - box.top, 2 * (box.right - box.left));
    EXPECT_LE(box.bottom, 71);
    EXPECT_GE(box.left, 39); // the cell's top edge lies on the reference point, facing left
    EXPECT_LE(box.right, 62);
    SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(Text, OpaqueBackgroundFillsTheCell) {
    ImageDC d(60, 40);
    HFONT f = Font("ＭＳ ゴシック", -20);
    SelectObject(d.dc, f);
    SetBkColor(d.dc, RGB(0, 255, 0));
    TextOutW(d.dc, 5, 5, u"  ", 2);
    EXPECT_EQ(d.at(5, 5), RGB(0, 255, 0));
    EXPECT_EQ(d.at(24, 24), RGB(0, 255, 0));
    EXPECT_EQ(d.at(4, 5), RGB(255, 255, 255));
    SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

} // namespace

namespace {

TEST(Text, BoldInAFaceWithoutABoldStyleIsDrawnHeavier) {
    // The IPA faces that stand in for the Japanese faces have no bold of their own; a bold run
    // must still look bold, also under the view's mapping, as the desktop draws it.
    for (int mapped = 0; mapped < 2; ++mapped) {
        SCOPED_TRACE(mapped);
        auto inkOf = [&](LONG weight) {
            ImageDC d(300, 80);
            if (mapped) {
                SetMapMode(d.dc, MM_ANISOTROPIC);
                SetWindowExtEx(d.dc, 2540, 2540, nullptr);
                SetViewportExtEx(d.dc, 96, 96, nullptr);
            }
            LOGFONTA lf{};
            lf.lfHeight = mapped ? -1000 : -38;
            lf.lfWeight = weight;
            lf.lfCharSet = SHIFTJIS_CHARSET;
            std::strncpy(lf.lfFaceName, Ansi("ＭＳ 明朝").c_str(), LF_FACESIZE - 1);
            HFONT f = CreateFontIndirectA(&lf);
            HGDIOBJ old = SelectObject(d.dc, f);
            SetBkMode(d.dc, TRANSPARENT);
            TextOutW(d.dc, mapped ? 200 : 8, mapped ? 200 : 8, u"太字の語", 4);
            SelectObject(d.dc, old);
            DeleteObject(f);
            int n = 0;
            const QImage& img = d.image();
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
            return n;
        };
        const int regular = inkOf(FW_NORMAL), bold = inkOf(FW_BOLD);
        EXPECT_GT(regular, 200);
        EXPECT_GT(bold, regular * 5 / 4);
    }
}

TEST(TextForms, AnsiTextAndCurrentPosition) {
    HDC dc = CreateFixedMetricsDC();
    LOGFONTA lf{};
    lf.lfHeight = -10;
    HFONT f = CreateFontIndirectA(&lf);
    SelectObject(dc, f);
    // cp932: two double-byte characters and one single-byte letter are three units.
    const std::string text = Ansi("漢字a");
    SIZE s;
    GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &s);
    EXPECT_EQ(s.cx, 30);
    TextOutA(dc, 0, 0, text.c_str(), (int)text.size());
    EXPECT_EQ(GetDCRecords(dc).back().text, u"漢字a");
    // TA_UPDATECP: drawn at the current position, which moves past the text.
    SetTextAlign(dc, TA_UPDATECP);
    MoveToEx(dc, 100, 50, nullptr);
    TextOutW(dc, 0, 0, u"ab", 2);
    EXPECT_EQ(GetDCRecords(dc).back().points[0].x, 100);
    POINT cur;
    GetCurrentPositionEx(dc, &cur);
    EXPECT_EQ(cur.x, 120);
    EXPECT_EQ(cur.y, 50);
    // A printing page at 600 dots per inch: the same point size is more pixels.
    SetDCDevice(dc, 600, 600, 4960, 7016, DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4960);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
    DeleteDC(dc);
}

TEST(TextForms, ExtTextOutSpacingAndOpaqueRectangle) {
    ImageDC d(60, 20);
    SetBkColor(d.dc, RGB(255, 255, 0));
    RECT r{2, 2, 30, 12};
    ExtTextOutW(d.dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    EXPECT_EQ(d.at(2, 2), RGB(255, 255, 0));
    EXPECT_EQ(d.at(29, 11), RGB(255, 255, 0));
    EXPECT_EQ(d.at(30, 11), RGB(255, 255, 255));
    HDC dc = CreateFixedMetricsDC();
    const INT dx[] = {7, 9};
    ExtTextOutW(dc, 0, 0, 0, nullptr, u"ab", 2, dx);
    EXPECT_EQ(GetDCRecords(dc).back().rect.right, 16);
    DeleteDC(dc);
}

TEST(TextForms, ClippedWithoutAnOpaqueBackground) {
    ImageDC d(120, 30);
    HFONT f = Font("ＭＳ 明朝", -20);
    HGDIOBJ old = SelectObject(d.dc, f);
    SetBkMode(d.dc, TRANSPARENT);
    RECT r{5, 0, 40, 30};
    ExtTextOutA(d.dc, 5, 5, ETO_CLIPPED, &r, "WWWWWWWW", 8, nullptr);
    const RECT ink = d.inkBox();
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 40);
    EXPECT_GT(ink.right, ink.left);
    // The background stays as it was around the letters.
    EXPECT_EQ(d.at(5, 1), RGB(255, 255, 255));
    // A clip across the whole coordinate range is the image.
    RECT all{-5, -5, 2147483647, 2147483647};
    ExtTextOutA(d.dc, 50, 5, ETO_CLIPPED, &all, "W", 1, nullptr);
    EXPECT_GT(d.inkBox().right, 50);
    SelectObject(d.dc, old);
    DeleteObject(f);
}

} // namespace

namespace {

TEST(TextForms, MonochromeBitmapsStayTwoColoured) {
    ImageDC d(60, 30, 1);
    LOGFONTA lf{};
    lf.lfHeight = -20;
    std::strcpy(lf.lfFaceName, Ansi("ＭＳ 明朝").c_str());
    HFONT f = CreateFontIndirectA(&lf);
    SelectObject(d.dc, f);
    SetTextColor(d.dc, RGB(200, 30, 30));
    TextOutW(d.dc, 2, 2, u"漢字", 2);
    int black = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            COLORREF c = d.at(x, y);
            ASSERT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 255, 255));
            black += c == RGB(0, 0, 0);
        }
    EXPECT_GT(black, 20);
    SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

} // namespace

namespace {

// Text keeps its painter open between runs: whatever else draws on, copies, reads or frees the
// surface in between still sees every run before it and none after.
TEST(Text, RunsAndOtherDrawingOnOneSurfaceLandInTheirOrder) {
    HFONT f = Font("ＭＳ 明朝", -20);
    ImageDC a(80, 40), b(80, 40);
    SelectObject(a.dc, f);
    SelectObject(b.dc, f);
    SetBkMode(a.dc, TRANSPARENT);
    TextOutW(a.dc, 2, 10, u"字", 1);
    SetTextColor(a.dc, RGB(255, 0, 0)); // state only between runs
    TextOutW(a.dc, 42, 10, u"字", 1);
    EXPECT_TRUE(a.inkBox().right > 42);
    PatBlt(a.dc, 0, 0, 40, 40, WHITENESS); // over the first run
    EXPECT_GE(a.inkBox().left, 40);
    TextOutW(b.dc, 2, 10, u"字", 1); // another surface in between
    TextOutW(a.dc, 2, 10, u"字", 1);
    EXPECT_LT(a.inkBox().left, 20);
    BitBlt(b.dc, 0, 0, 80, 40, a.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(a.image(), b.image());
    TextOutW(b.dc, 2, 10, u"字", 1);
    {
        // A surface freed right after a run, and a new one drawn on.
        ImageDC c(40, 40);
        SelectObject(c.dc, f);
        TextOutW(c.dc, 2, 10, u"字", 1);
    }
    ImageDC d(40, 40);
    SelectObject(d.dc, f);
    TextOutW(d.dc, 2, 10, u"字", 1);
    EXPECT_LT(d.inkBox().left, 20);
    for (HDC dc : {a.dc, b.dc, d.dc}) SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

} // namespace

namespace {

struct RunLook {
    const char* face;
    LONG height, weight;
    COLORREF color;
    UINT align;
};

// A sheet draws each character as a run of its own: a line of such runs, in faces, weights,
// colours and alignments that change along it, clipped, with fills over some of it.
void DrawScene(HDC dc, bool oneCallPerCharacter, bool withFills) {
    const RunLook looks[] = {
        {"ＭＳ 明朝", -22, FW_NORMAL, RGB(0, 0, 0), TA_TOP | TA_LEFT},
        {"ＭＳ ゴシック", -17, FW_BOLD, RGB(255, 0, 0), TA_BASELINE | TA_LEFT},
        {"Times New Roman", -19, FW_NORMAL, RGB(0, 0, 255), TA_BOTTOM | TA_LEFT},
        {"ＭＳ Ｐ明朝", -15, FW_BOLD, RGB(0, 0, 0), TA_TOP | TA_LEFT},
    };
    const std::u16string lines[] = {u"問題１ 次の式を計算せよ。", u"ax + b = 0 の解（丸括弧）",
                                    u"太字の語と、「括弧」", u"a1　ア イ ウ f(x)"};
    SetBkMode(dc, TRANSPARENT);
    for (int row = 0; row < 8; ++row) {
        const RunLook& look = looks[row % 4];
        LOGFONTA lf{};
        lf.lfHeight = look.height, lf.lfWeight = look.weight, lf.lfCharSet = SHIFTJIS_CHARSET;
        std::strncpy(lf.lfFaceName, Ansi(look.face).c_str(), LF_FACESIZE - 1);
        HFONT f = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(dc, f);
        SetTextColor(dc, look.color);
        SetTextAlign(dc, look.align);
        if (row == 5) IntersectClipRect(dc, 0, 0, 200, 400);
        const std::u16string& s = lines[row % 4];
        const int x0 = 10 + row % 3, y0 = 12 + row * 30;
        if (oneCallPerCharacter) {
            int x = x0;
            for (size_t i = 0; i < s.size(); ++i) {
                TextOutW(dc, x, y0, &s[i], 1);
                SIZE sz;
                GetTextExtentPoint32W(dc, &s[i], 1, &sz);
                x += sz.cx;
            }
        } else {
            TextOutW(dc, x0, y0, s.data(), (int)s.size());
        }
        SetTextAlign(dc, TA_TOP | TA_CENTER); // an odd width centred falls between pixels
        TextOutW(dc, 380, y0, u"i字", 2);
        if (withFills && row % 3 == 1) { // a fill over the line's start, then more glyphs on it
            RECT r{0, y0 - 8, 60, y0 + 4};
            FillRect(dc, &r, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
            TextOutW(dc, 64, y0, u"字", 1);
        }
        if (row == 6) SelectClipRgn(dc, nullptr);
        SelectObject(dc, old);
        DeleteObject(f);
    }
}

// A row of one-character strings at the places a sheet gives them (spaced, overlapping, out of
// order), handed over together or each alone, in looks that a run can and cannot draw whole.
struct PolyCase {
    const char* name;
    const char* face;
    LONG weight;
    std::u16string text;
    int spacing; // added to each character's extent: negative overlaps
    int bits = 32;
    std::function<void(HDC)> setup = nullptr;
    BOOL underline = FALSE;
    LONG escapement = 0;
};

void DrawPolyCase(HDC dc, const PolyCase& c, bool together) {
    LOGFONTA lf{};
    lf.lfHeight = -20, lf.lfWeight = c.weight, lf.lfCharSet = SHIFTJIS_CHARSET, lf.lfUnderline = (BYTE)c.underline;
    lf.lfEscapement = lf.lfOrientation = c.escapement;
    std::strncpy(lf.lfFaceName, Ansi(c.face).c_str(), LF_FACESIZE - 1);
    HFONT f = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(dc, f);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    SetTextColor(dc, RGB(0, 0, 160));
    if (c.setup) c.setup(dc);
    std::vector<POLYTEXTW> items;
    int x = 6;
    for (size_t i = 0; i < c.text.size(); ++i) {
        const UINT n = c.text[i] >= 0xD800 && c.text[i] < 0xDC00 ? 2 : 1;
        items.push_back(POLYTEXTW{x, 40, n, &c.text[i], 0, RECT{0, 0, 0, 0}, nullptr});
        SIZE sz;
        GetTextExtentPoint32W(dc, &c.text[i], (int)n, &sz);
        x += sz.cx + c.spacing;
        i += n - 1;
    }
    if (together)
        EXPECT_TRUE(PolyTextOutW(dc, items.data(), (int)items.size()));
    else
        for (const POLYTEXTW& t : items) TextOutW(dc, t.x, t.y, t.lpstr, (int)t.n);
    SelectObject(dc, old);
    DeleteObject(f);
}

TEST(Text, StringsHandedOverTogetherComeOutAsEachAlone) {
    const std::u16string line = u"問題１ 次のax+b=0（丸）";
    const PolyCase cases[] = {
        {"spaced", "ＭＳ 明朝", FW_NORMAL, line, 3},
        {"overlapping, synthetic bold", "ＭＳ ゴシック", FW_BOLD, line, -4},
        {"clipped", "ＭＳ 明朝", FW_NORMAL, line, 0, 32, [](HDC dc) { IntersectClipRect(dc, 30, 0, 150, 100); }},
        {"glyphs from another face", "Times New Roman", FW_NORMAL, u"aあ字b", 1},
        {"a pair of surrogates", "ＭＳ 明朝", FW_NORMAL, u"a\U00020BB7字b", 0},
        {"out of order", "ＭＳ 明朝", FW_NORMAL, line, -40},
        {"underlined", "ＭＳ 明朝", FW_NORMAL, line, 2, 32, nullptr, TRUE},
        {"turned", "ＭＳ 明朝", FW_NORMAL, line, 0, 32, nullptr, FALSE, 900},
        {"vertical face", "@ＭＳ 明朝", FW_NORMAL, line, 1},
        {"centred", "ＭＳ 明朝", FW_NORMAL, line, 1, 32, [](HDC dc) { SetTextAlign(dc, TA_BASELINE | TA_CENTER); }},
        {"opaque", "ＭＳ 明朝", FW_NORMAL, line, 1, 32, [](HDC dc) { SetBkMode(dc, OPAQUE), SetBkColor(dc, RGB(200, 255, 200)); }},
        {"scaled", "ＭＳ 明朝", FW_NORMAL, line, 1, 32,
         [](HDC dc) { SetMapMode(dc, MM_ANISOTROPIC), SetWindowExtEx(dc, 3, 3, nullptr), SetViewportExtEx(dc, 2, 2, nullptr); }},
        {"one bit", "ＭＳ 明朝", FW_NORMAL, line, 1, 1},
        {"a palette", "ＭＳ 明朝", FW_NORMAL, line, 1, 8},
    };
    for (const PolyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImageDC together(320, 80, c.bits), alone(320, 80, c.bits);
        DrawPolyCase(together.dc, c, true);
        DrawPolyCase(alone.dc, c, false);
        EXPECT_GT(alone.inkBox().right, 0);
        EXPECT_EQ(together.image(), alone.image());
    }
}

TEST(Text, ALineDrawnCharacterByCharacterIsTheLineDrawnWhole) {
    ImageDC whole(400, 260), apart(400, 260), filled(400, 260);
    DrawScene(whole.dc, false, false);
    DrawScene(apart.dc, true, false);
    DrawScene(filled.dc, true, true);
    EXPECT_EQ(whole.image(), apart.image());
    EXPECT_GT(whole.inkBox().right, 390);
    // What is drawn after the glyphs covers them, and glyphs after it stand on it.
    int grey = 0, inkUnder = 0;
    for (int y = 34; y < 44; ++y) // the next line reaches a little into the fill's bottom
        for (int x = 0; x < 60; ++x) grey += filled.at(x, y) == RGB(192, 192, 192), inkUnder += apart.ink(x, y);
    EXPECT_EQ(60 * 10, grey);
    EXPECT_GT(inkUnder, 20);
    EXPECT_NE(filled.image(), apart.image());
    EXPECT_TRUE(filled.image().save("text_runs.png"));
}

} // namespace
