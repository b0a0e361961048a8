// Every palette tab drawn as its grid paints it, into one picture (palettes.png in the build
// folder): each cell must show its glyph.
#include <gtest/gtest.h>

#include "gui/PaletteFont.h"
#include "gui/PaletteGeometry.h"
#include "gui/PaletteSets.h"
#include "gui/PaletteText.h"
#include "gui/TextResource.h"
#include "tests/platform/gdi/GdiTestUtil.h"

#include <map>

namespace {

const int kGridW = 320, kGridH = 256;         // cells of 32 x 32
// 140 is in tenths of a point at 96 dots per inch: 140 * 96 / 720 = 18.67, which MulDiv rounds to
// 19.
const int kFontPixels = MulDiv(140, 96, 720); // 14 points on the screen
const COLORREF kGreen = RGB(0, 128, 0);

// The negative height asks for the character height, without internal leading. The name is cut at
// LF_FACESIZE - 1 units, and the zeroed structure supplies its terminator. The caller deletes the
// font.
HFONT Font(LPCWSTR face, int pixels) {
    LOGFONTW lf{};
    lf.lfHeight = -pixels;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

// The display fonts of a grid, one per face.
struct GridFonts {
    std::map<std::u16string, HFONT> fonts;
    // Indexing the map puts in a null handle for a new face, and the font is made on that first
    // call. Flags that map to the same face name share one font. The struct keeps ownership, so
    // callers must not delete the handle.
    HFONT Get(WCHAR flag) {
        HFONT& f = fonts[PaletteFaceName(flag)];
        if (!f) f = Font(PaletteFaceName(flag), kFontPixels);
        return f;
    }
    // GDI does not delete a font that is still selected into a context, which is why PaintGrid
    // puts the old one back.
    ~GridFonts() {
        for (auto& f : fonts) DeleteObject(f.second);
    }
};

// Paints the cells as the grid does: white ground, metrics of "ＭＳ Ｐ明朝", each cell in the
// font of its face, inert cells green, no grid lines.
void PaintGrid(HDC dc, const CPaletteCategories& grid, GridFonts& fonts) {
    PatBlt(dc, 0, 0, kGridW, kGridH, WHITENESS);
    // From here x means the middle of a character and y its baseline, and the origins below are
    // passed on that basis.
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    SetBkMode(dc, TRANSPARENT);
    // Metrics are read once, from the face of flag '0', so cells of different faces are placed
    // with the same height and descent.
    HGDIOBJ old = SelectObject(dc, fonts.Get(u'0'));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    for (int i = 0; i < grid.GetCurrentCellCount(); ++i) {
        const PaletteCell& c = *grid.GetCurrentCell(i);
        SelectObject(dc, fonts.Get(c.FaceFlag()));
        SetTextColor(dc, c.IsActive() ? RGB(0, 0, 0) : kGreen);
        const PaletteTextOrigin o =
            PaletteCellTextOrigin(i, c.count, kGridW, kGridH, tm.tmHeight, tm.tmDescent);
        for (int k = 0; k < c.count; ++k) TextOutW(dc, o.x[k], o.y, &c.chars[k], 1);
    }
    SelectObject(dc, old);
}

struct Ink {
    int black = 0, green = 0, other = 0;
};

// Sorts pixels by hue so that smoothed edges count with their glyph: black over white gives greys
// with equal channels, and half-covered green gives about (128, 192, 128). Colour fringes from
// subpixel smoothing have unequal red and blue and land in other. The right and bottom edges of r
// are exclusive.
Ink InkIn(const ImageDC& d, const RECT& r) {
    Ink ink;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = d.at(x, y) & 0xFFFFFF;
            if (c == 0xFFFFFF) continue;
            const int red = GetRValue(c), green = GetGValue(c), blue = GetBValue(c);
            if (red == blue && red == green)
                ++ink.black;
            else if (red == blue && green > red)
                ++ink.green;
            else
                ++ink.other;
        }
    return ink;
}

TEST(PaletteShowcase, EveryTabDrawsEveryCell) {
    ASSERT_TRUE(RegisterProjectFonts());
    const int columns = 4, captionH = 24, gap = 12;
    const int panelW = kGridW + gap, panelH = kGridH + captionH + gap;
    const int tabs = GetPaletteSet(kCharacterPalette).tabCount + GetPaletteSet(kGaijiPalette).tabCount;
    // Rounds up: 22 tabs in 4 columns give (22 + 3) / 4 = 6 rows.
    const int rows = (tabs + columns - 1) / columns;
    ImageDC sheet(columns * panelW + gap, rows * panelH + gap);
    HFONT captionFont = Font(u"ＭＳ Ｐゴシック", 14);
    GridFonts fonts;
    int n = 0;
    for (PaletteSetId id : {kCharacterPalette, kGaijiPalette}) {
        const PaletteSet& set = GetPaletteSet(id);
        for (int t = 0; t < set.tabCount; ++t, ++n) {
            // A new grid per tab holds just that tab, which is then the current one.
            CPaletteCategories grid;
            ASSERT_EQ(grid.AddTextResource(set.tabs[t].resourceId), 1);
            ImageDC panel(kGridW, kGridH);
            PaintGrid(panel.dc, grid, fonts);
            for (int i = 0; i < grid.GetCurrentCellCount(); ++i) {
                const PaletteCell& c = *grid.GetCurrentCell(i);
                const Ink ink = InkIn(panel, PaletteCellRect(i, kGridW, kGridH));
                const std::string where =
                    std::to_string(set.tabs[t].resourceId) + " cell " + std::to_string(i + 1);
                // The opposite colour must be absent, so a glyph of the other kind that spills
                // over from a neighbour is caught. An inert cell that starts with an ideographic
                // space is a blank, and no green is asked of it.
                if (c.IsActive()) {
                    EXPECT_GT(ink.black, 4) << where;
                    EXPECT_EQ(ink.green, 0) << where;
                } else if (c.chars[0] != u'\u3000') {
                    EXPECT_GT(ink.green, 4) << where;
                    EXPECT_EQ(ink.black, 0) << where;
                }
                EXPECT_EQ(ink.other, 0) << where;
            }
            // Nothing is drawn past the cells the tab has.
            for (int i = grid.GetCurrentCellCount(); i < kPaletteColumns * kPaletteRows; ++i) {
                // For the 8 cells of tab 423 this covers indexes 8 to 79, reported as cells 9 to
                // 80.
                const Ink ink = InkIn(panel, PaletteCellRect(i, kGridW, kGridH));
                EXPECT_EQ(ink.black + ink.green + ink.other, 0)
                    << set.tabs[t].resourceId << " cell " << i + 1;
            }
            // The counter runs on across both sets: n = 5 is column 1 of row 1, at x = 12 + 332 =
            // 344 and y = 12 + 292 = 304.
            const int x = gap + (n % columns) * panelW, y = gap + (n / columns) * panelH;
            SelectObject(sheet.dc, captionFont);
            SetTextAlign(sheet.dc, TA_LEFT | TA_TOP);
            SetTextColor(sheet.dc, RGB(0, 0, 0));
            SetBkMode(sheet.dc, TRANSPARENT);
            const std::u16string caption = std::u16string(set.caption) + u"　" + set.tabs[t].caption + u"　" +
                                           QString::number(set.tabs[t].resourceId).toStdU16String();
            TextOutW(sheet.dc, x, y, caption.c_str(), (int)caption.size());
            BitBlt(sheet.dc, x, y + captionH, kGridW, kGridH, panel.dc, 0, 0, SRCCOPY);
            HBRUSH frame = CreateSolidBrush(RGB(192, 192, 192));
            // One pixel larger than the panel on each side, so the frame does not cover the cells'
            // pixels.
            RECT r{x - 1, y + captionH - 1, x + kGridW + 1, y + captionH + kGridH + 1};
            FrameRect(sheet.dc, &r, frame);
            DeleteObject(frame);
        }
    }
    // Takes captionFont out of the context so that it can be deleted.
    SelectObject(sheet.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(captionFont);
    EXPECT_TRUE(sheet.image().save("palettes.png"));
}

} // namespace
