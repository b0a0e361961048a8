// Text on one-bit bitmaps keeps every stroke at text sizes: the glyphs of a formula picture are
// checked by their pixels, and written, six times enlarged, one size a picture, to
// <build>/tests/platform/gdi/bilevel_text_9pt.png, …_10_5pt.png and …_12pt.png to look at.
#include <gtest/gtest.h>

#include <QDir>

#include "platform/gdi/BilevelFill.h"
#include "tests/platform/gdi/GdiTestUtil.h"
#include "tests/platform/gdi/GlyphShapes.h"

#include <cmath>
#include <functional>

namespace {

using namespace glyph_shapes;

TEST(BilevelText, NoStrokeVanishesAtTextSizes) {
    struct Face {
        const char* name;
        BYTE italic;
    } faces[] = {{"Times New Roman", 0}, {"Times New Roman", 1}, {"ＭＳ Ｐ明朝", 0}, {"ＭＳ ゴシック", 0}};
    const double points[] = {9, 10.5, 12};
    struct Shape {
        char16_t ch;
        std::function<void(const Glyph&)> check;
    } shapes[] = {{u'=', TwoBars}, {u'+', Cross}, {u't', CrossedStem},
                  {u'A', TwoLegs}, {u'x', Whole}, {u'\u2212', OneBar}};
    const int cell = 32, columns = 3 * 6, lines = 4;
    ImageDC d(columns * cell, lines * cell, 1);
    for (int f = 0; f < lines; ++f)
        for (int p = 0; p < 3; ++p) {
            LOGFONTA lf{};
            lf.lfHeight = -(LONG)std::lround(points[p] * 96 / 72);
            lf.lfWeight = FW_NORMAL;
            lf.lfItalic = faces[f].italic;
            std::strncpy(lf.lfFaceName, Ansi(faces[f].name).c_str(), LF_FACESIZE - 1);
            HFONT font = CreateFontIndirectA(&lf);
            HGDIOBJ old = SelectObject(d.dc, font);
            for (int s = 0; s < 6; ++s) {
                const int x = (p * 6 + s) * cell, y = f * cell;
                TextOutW(d.dc, x + 8, y + 6, &shapes[s].ch, 1);
                const Glyph g = Crop(d.image(), QRect(x, y, cell, cell));
                SCOPED_TRACE(std::string(faces[f].name) + (faces[f].italic ? " italic " : " ") +
                             QString::number(points[p]).toStdString() + " pt, U+" +
                             QString::number((int)shapes[s].ch, 16).toStdString() + "\n" + g.picture());
                shapes[s].check(g);
            }
            SelectObject(d.dc, old);
            DeleteObject(font);
        }
    for (int p = 0; p < 3; ++p) {
        const QString path = QDir::current().absoluteFilePath(
            QString("bilevel_text_%1pt.png").arg(QString::number(points[p]).replace('.', '_')));
        const QImage part = d.image().copy(p * 6 * cell, 0, 6 * cell, lines * cell);
        ASSERT_TRUE(part.scaled(part.size() * 6).save(path));
    }
}

// The fill itself: a bar a third of a pixel thick between two rows of pixel centres, and an
// upright as thin between two columns, each keep one line of pixels; clipped pixels stay.
TEST(BilevelText, ThinBarsKeepOnePixelAndTheClipHolds) {
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(0xFFFFFFFFu);
    QPainterPath bar, upright;
    bar.addRect(QRectF(2, 5.6, 14, 0.33));
    upright.addRect(QRectF(10.1, 8, 0.3, 10));
    gdi::FillPathBilevel(img, QRegion(0, 0, 20, 20), bar, 0xFF000000u);
    gdi::FillPathBilevel(img, QRegion(0, 0, 20, 13), upright, 0xFF000000u);
    auto ink = [&](int x, int y) { return img.pixel(x, y) == 0xFF000000u; };
    for (int x = 2; x < 16; ++x) {
        EXPECT_TRUE(ink(x, 5)) << x;
        EXPECT_FALSE(ink(x, 4) || ink(x, 6)) << x;
    }
    for (int y = 8; y < 18; ++y) {
        EXPECT_EQ(ink(10, y), y < 13) << y;
        EXPECT_FALSE(ink(9, y) || ink(11, y)) << y;
    }
}

} // namespace
