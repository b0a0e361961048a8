// The palettes' characters exist in the faces their cells name: the gaiji face built by the
// project, and the installed fonts behind the other faces.
#include <QFontDatabase>
#include <QPainterPath>
#include <QRawFont>
#include <gtest/gtest.h>

#include "gui/PaletteFont.h"
#include "gui/PaletteSets.h"
#include "gui/PaletteText.h"
#include "gui/TextResource.h"
#include "tests/platform/gdi/GdiTestUtil.h"

namespace {

std::vector<PaletteCell> AllCells() {
    std::vector<PaletteCell> all;
    for (PaletteSetId id : {kCharacterPalette, kGaijiPalette}) {
        const PaletteSet& set = GetPaletteSet(id);
        for (int t = 0; t < set.tabCount; ++t) {
            const TextResource* r = FindTextResource(set.tabs[t].resourceId);
            std::vector<PaletteCell> cells;
            if (r && ParsePaletteText(r->data, r->size, cells))
                all.insert(all.end(), cells.begin(), cells.end());
        }
    }
    return all;
}

bool HasInk(const QRawFont& raw, char16_t ch) {
    const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(ch)));
    return !g.isEmpty() && g[0] != 0 && !raw.pathForGlyph(g[0]).boundingRect().isEmpty();
}

QString Hex(char16_t ch) {
    return QString("U+%1").arg((unsigned)ch, 4, 16, QChar('0')).toUpper();
}

TEST(PaletteGlyphs, EveryActiveCellHasItsGlyph) {
    ASSERT_TRUE(RegisterProjectFonts());
    const QRawFont gaiji(GaijiFontPath(), 64);
    ASSERT_TRUE(gaiji.isValid());
    ASSERT_EQ(gaiji.familyName(), "Orvane Gaiji");
    std::map<std::u16string, QRawFont> faces;
    int checked = 0;
    for (const PaletteCell& c : AllCells()) {
        if (!c.IsActive()) continue;
        const std::u16string face = PaletteFaceName(c.FaceFlag());
        QRawFont& raw = faces[face];
        if (!raw.isValid()) {
            if (c.FaceFlag() == u'1') {
                raw = gaiji;
            } else {
                const QString family = MapFaceName(QString::fromStdU16String(face));
                QFont qf(family);
                qf.setPixelSize(64);
                raw = QRawFont::fromFont(qf);
                ASSERT_EQ(raw.familyName(), family);
            }
        }
        for (int k = 0; k < c.count; ++k, ++checked)
            EXPECT_TRUE(raw.supportsCharacter(QChar(c.chars[k])) && HasInk(raw, c.chars[k]))
                << Hex(c.chars[k]).toStdString() << " in " << raw.familyName().toStdString();
    }
    EXPECT_GT(checked, 800);
}

// The kunten marks the kunten settings dialog sets in the gaiji face.
TEST(PaletteGlyphs, GaijiFaceCarriesTheKuntenMarks) {
    ASSERT_TRUE(RegisterProjectFonts());
    const QRawFont gaiji(GaijiFontPath(), 64);
    for (char16_t ch : std::u16string(u"レ一二三四上中下甲乙丙丁天地人「」・\u25A1\u25A0\u25B3"))
        EXPECT_TRUE(HasInk(gaiji, ch)) << Hex(ch).toStdString();
}

HFONT GaijiFont(bool vertical) {
    LOGFONTA lf = PaletteFontTemplate(u'1');
    lf.lfHeight = -48;
    if (vertical) MakeVerticalFont(lf);
    return CreateFontIndirectA(&lf);
}

// The ink box of one character drawn at (x, y) on a white context.
RECT InkOf(ImageDC& d, HFONT font, char16_t ch, int x, int y) {
    PatBlt(d.dc, 0, 0, 200, 200, WHITENESS);
    SelectObject(d.dc, font);
    SetBkMode(d.dc, TRANSPARENT);
    TextOutW(d.dc, x, y, &ch, 1);
    SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
    return d.inkBox();
}

TEST(PaletteGlyphs, GaijiShapesAndTheirVerticalForms) {
    ASSERT_TRUE(RegisterProjectFonts());
    ImageDC d(200, 200);
    HFONT h = GaijiFont(false), v = GaijiFont(true);
    auto width = [](const RECT& r) { return r.right - r.left; };
    auto height = [](const RECT& r) { return r.bottom - r.top; };
    struct Case {
        char16_t ch;
        bool wideAcross; // wider than high when set across
        bool turns;      // its vertical form is turned
    };
    const Case cases[] = {
        {u'─', true, true}, {u'│', false, true}, {u'⋯', true, true},   {u'⋮', false, true},
        {u'→', true, true}, {u'↑', false, true}, {0xF577, true, true},
    };
    for (const Case& c : cases) {
        const RECT across = InkOf(d, h, c.ch, 40, 40);
        const RECT down = InkOf(d, v, c.ch, 140, 40);
        ASSERT_GT(width(across), 0) << Hex(c.ch).toStdString();
        ASSERT_GT(width(down), 0) << Hex(c.ch).toStdString();
        EXPECT_EQ(width(across) > height(across), c.wideAcross) << Hex(c.ch).toStdString();
        EXPECT_EQ(width(down) > height(down), c.wideAcross != c.turns) << Hex(c.ch).toStdString();
    }
    // Box pieces reach the edges of the em, so that neighbours join: a line of ─ is unbroken.
    PatBlt(d.dc, 0, 0, 200, 200, WHITENESS);
    SelectObject(d.dc, h);
    TextOutW(d.dc, 10, 60, u"───", 3);
    SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
    const RECT line = d.inkBox();
    EXPECT_GE(width(line), 3 * 48 - 2);
    const int mid = (line.top + line.bottom) / 2;
    for (int x = line.left + 1; x < line.right - 1; ++x) EXPECT_TRUE(d.ink(x, mid)) << x;

    // A rare kanji stands upright in a vertical line: its ink keeps its shape.
    const RECT k1 = InkOf(d, h, 0xE003, 40, 40), k2 = InkOf(d, v, 0xE003, 140, 40);
    EXPECT_NEAR(width(k1), width(k2), 2);
    EXPECT_NEAR(height(k1), height(k2), 2);
    // The corner bracket takes its own vertical form (a turned bracket, not the upright one).
    const RECT b1 = InkOf(d, h, u'「', 40, 40), b2 = InkOf(d, v, u'「', 140, 40);
    EXPECT_GT(height(b1), width(b1));
    EXPECT_GT(width(b2), height(b2));
    // The combined return marks stack a kanji over レ: ink in both halves of the em.
    const RECT m = InkOf(d, h, 0x25A1, 40, 40);
    EXPECT_GT(height(m), 30);
    DeleteObject(h);
    DeleteObject(v);
}

// A close look at the gaiji face's own drawings, across and down (gaiji_glyphs.png).
TEST(PaletteGlyphs, GaijiPicture) {
    ASSERT_TRUE(RegisterProjectFonts());
    std::u16string chars = u"レ一上甲\u25A1\u25A0\u25B3「」・\uF576\uF577\uF578\uFF66";
    for (const PaletteCell& c : AllCells())
        if (c.IsActive() && c.FaceFlag() == u'1' && c.chars[0] < 0xE000 &&
            chars.find(c.chars[0]) == std::u16string::npos)
            chars += c.chars[0];
    chars += u"\uE000\uE001\uE002\uE003";
    const int cell = 64, perRow = 16;
    const int rows = ((int)chars.size() + perRow - 1) / perRow;
    ImageDC sheet(perRow * cell + 8, rows * 2 * cell + 8);
    HFONT h = GaijiFont(false), v = GaijiFont(true);
    HBRUSH grey = CreateSolidBrush(RGB(210, 210, 210));
    SetBkMode(sheet.dc, TRANSPARENT);
    for (size_t i = 0; i < chars.size(); ++i) {
        const int x = 4 + (int)(i % perRow) * cell, y = 4 + (int)(i / perRow) * 2 * cell;
        RECT a{x + 8, y + 8, x + 56, y + 56}, b{x + 8, y + cell + 4, x + 56, y + cell + 52};
        FrameRect(sheet.dc, &a, grey);
        FrameRect(sheet.dc, &b, grey);
        SelectObject(sheet.dc, h);
        TextOutW(sheet.dc, x + 8, y + 8, &chars[i], 1);
        SelectObject(sheet.dc, v);
        TextOutW(sheet.dc, x + 56, y + cell + 4, &chars[i], 1); // a vertical line starts at its right edge
    }
    SelectObject(sheet.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(h);
    DeleteObject(v);
    DeleteObject(grey);
    EXPECT_TRUE(sheet.image().save("gaiji_glyphs.png"));
}

} // namespace
