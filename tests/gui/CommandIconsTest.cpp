// Our own pictures of the commands: every toolbar button and every fixed menu icon has one,
// drawn into command_icons.png (enlarged) to look at.
#include <gtest/gtest.h>

#include "gui/CommandIcons.h"

#include <QImage>
#include <QPainter>

#include <vector>

namespace {

// Counts the pixels with an alpha above 64 of 255, so that faint edge pixels do not pass for a
// drawing.
int Ink(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64) ++n;
    return n;
}

// A group of commands whose pictures are asked for at one size; the label only serves the failure
// messages.
struct Row {
    const char* what;
    int w, h;
    std::vector<UINT> ids;
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"standard",
         16,
         15,
         {57600, 57601, 57603, 33006, 57607, 57609, 57635, 57634, 57637, 57643, 57644, 57640, 32774, 433,
          32779, 57666}},
        {"format", 16, 16, {32777, 32778, 32787, 32788, 32789, 32855, 32853, 32854, 32860, 32861, 32858,
                            32859, 32790, 32862, 377,   382,   378,   383,   387,   381,   32970, 32935}},
        {"format, vertical", 16, 16, {379, 384, 380, 386, 388, 385}},
        {"question",
         16,
         16,
         {32884, 32893, 32894, 32895, 32896, 32875, 32876, 32899, 32880, 32991, 32882, 32877}},
        {"math",
         24,
         23,
         {252, 32839, 32999, 32835, 32838, 32840, 32841, 32998, 32842, 32843, 32844, 32845, 32846, 32847,
          32848}},
        {"menu only", 16, 15, {57604, 32996, 33004, 461,   57605, 57606, 57665, 32992, 33001, 57632,
                               32997, 57872, 57664, 32889, 33002, 59392, 32775, 32890, 32776, 59393,
                               32897, 32898, 32967, 32968, 32911, 32912, 32892, 32900, 32891, 32881,
                               32888, 32903, 32904, 32856, 32879, 32850, 32878, 57856, 32901, 32969,
                               32917, 32918, 32993, 32994, 32990, 434,   293,   150,   151,   128}},
    };
    return rows;
}

TEST(CommandIcons, EveryButtonAndMenuCommandHasAPicture) {
    // Twelve pictures a line, each group of buttons starting a new line.
    const int scale = 4, pad = 4, perLine = 12, cell = (24 + pad) * scale;
    // Rounds each group up to whole lines: 16 pictures give (16 + 11) / 12 = 2. The same sum moves
    // line forward in the drawing loop, so the two must stay alike or pictures would land outside
    // the sheet.
    int lines = 0;
    for (const Row& r : Rows()) lines += ((int)r.ids.size() + perLine - 1) / perLine;
    QImage sheet(perLine * cell, lines * cell, QImage::Format_RGB32);
    sheet.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter painter(&sheet);
    int line = 0;
    for (const Row& r : Rows()) {
        for (size_t i = 0; i < r.ids.size(); ++i) {
            QImage own = CommandIconImage(r.ids[i], r.w, r.h, false);
            // A missing picture is an empty image and already fails here, before its pixels are
            // counted.
            ASSERT_EQ(own.size(), QSize(r.w, r.h)) << r.what << " " << r.ids[i];
            // More than a twenty-fifth of the area must be inked: over 9 pixels at 16 x 15, over
            // 22 at 24 x 23.
            EXPECT_GT(Ink(own), r.w * r.h / 25) << r.what << " " << r.ids[i];
            // A cell is (24 + 4) * 4 = 112 pixels wide and high, so picture 13 of a group stands
            // in column 1 at x = 112, one line below the group's first.
            const int x = (int)i % perLine * cell, y = (line + (int)i / perLine) * cell;
            painter.drawImage(QRect(x, y, r.w * scale, r.h * scale), own);
        }
        line += ((int)r.ids.size() + perLine - 1) / perLine;
    }
    // The painter has to let go of the sheet before it is saved.
    painter.end();
    EXPECT_TRUE(sheet.save("command_icons.png"));
}

TEST(CommandIcons, VerticalAlignmentsAreTheHorizontalOnesTurned) {
    // Each pair names the vertical command first, then the horizontal one it is compared with.
    const std::pair<UINT, UINT> pairs[] = {{379, 377}, {380, 378}, {384, 382},
                                           {385, 381}, {386, 383}, {388, 387}};
    for (auto [vertical, horizontal] : pairs) {
        QImage v = DrawCommandIcon(vertical, 16, 16);
        QImage h = DrawCommandIcon(horizontal, 16, 16);
        ASSERT_FALSE(v.isNull()) << vertical;
        // The first line of a horizontal picture is the right-hand column of the vertical one.
        int same = 0;
        // A quarter turn clockwise: point (i, j) of the horizontal picture is looked up at (15 -
        // j, i), so (3, 0) is found at (15, 3). Only alpha is compared, so a difference in colour
        // alone would not count.
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j)
                if (qAlpha(v.pixel(15 - j, i)) == qAlpha(h.pixel(i, j))) ++same;
        // 256 * 9 / 10 is 230 in whole numbers, so at least 231 pixels must agree and up to 25 may
        // differ.
        EXPECT_GT(same, 16 * 16 * 9 / 10) << vertical;
    }
    // An unknown command and a width of zero both give a null image, not a blank one.
    EXPECT_TRUE(DrawCommandIcon(12345, 16, 16).isNull());
    EXPECT_TRUE(DrawCommandIcon(57600, 0, 16).isNull());
}

TEST(CommandIcons, HoverButtonsHaveFourStates) {
    const UINT save[] = {453, 452, 454, 455}, research[] = {365, 366, 364, 363};
    // Four columns of 110 x 26 cells in two rows, enlarged three times: a 100 x 22 button is
    // painted as 300 x 66, a 38 x 22 one as 114 x 66.
    QImage sheet(4 * 110 * 3, 2 * 26 * 3, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < 4; ++i) {
        QImage a = DrawHoverButtonBitmap(save[i], 100, 22), b = DrawHoverButtonBitmap(research[i], 38, 22);
        ASSERT_EQ(a.size(), QSize(100, 22));
        ASSERT_EQ(b.size(), QSize(38, 22));
        painter.drawImage(QRect(i * 110 * 3, 0, 300, 66), a);
        painter.drawImage(QRect(i * 110 * 3, 26 * 3, 114, 66), b);
        // Each later state is compared with the first of its button, not with the other states.
        if (i > 0) {
            EXPECT_NE(a, DrawHoverButtonBitmap(save[0], 100, 22)) << save[i];
            EXPECT_NE(b, DrawHoverButtonBitmap(research[0], 38, 22)) << research[i];
        }
    }
    painter.end();
    EXPECT_TRUE(sheet.save("hover_buttons.png"));
    // 128 has a menu picture in the table above but no hover button.
    EXPECT_TRUE(DrawHoverButtonBitmap(128, 100, 22).isNull());
}

} // namespace

#include "gui/ToolBarPictures.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"

namespace {

// Takes picture k out of a strip of pictures cx wide: k = 2 at 16 starts at x = 32.
QImage Cut(const QImage& strip, int k, int cx) {
    return strip.copy(k * cx, 0, cx, strip.height());
}

TEST(ToolBarPictures, StripsHoldOnePicturePerButtonAndTakeSwaps) {
    // The zero is a separator, so pictures and ids part ways after it: 32774 is entry 3 here but
    // picture 2 in the strip.
    const std::vector<UINT> ids = {57600, 57601, 0, 32774, 57666};
    const QImage plain = ToolBarStripImage(ids, 16, 15);
    ASSERT_EQ(plain.size(), QSize(4 * 16, 15)); // the separator takes no picture
    // QImage's comparison also looks at the pixel format, hence the conversion to the strip's own.
    EXPECT_EQ(Cut(plain, 1, 16), CommandIconImage(57601, 16, 15).convertToFormat(plain.format()));
    // The swap draws 433 in the place of 32774; picture 3 after it must stay as it was.
    const QImage vertical = ToolBarStripImage(ids, 16, 15, {{32774, 433}});
    EXPECT_EQ(Cut(vertical, 2, 16), CommandIconImage(433, 16, 15).convertToFormat(plain.format()));
    EXPECT_NE(Cut(vertical, 2, 16), Cut(plain, 2, 16));
    EXPECT_EQ(Cut(vertical, 3, 16), Cut(plain, 3, 16));
    // Separators alone leave nothing to draw, and the result is a null image.
    EXPECT_TRUE(ToolBarStripImage({0, 0}, 16, 15).isNull());
    HBITMAP bitmap = CreateToolBarStrip(ids, 16, 15, {}, QColor(212, 208, 200));
    ASSERT_TRUE(bitmap);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(bitmap, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 64);
    EXPECT_EQ(bm.bmHeight, 15);
    // A bitmap keeps no transparency: the pictures stand on the ground colour.
    const QImage* pixels = GetBitmapImage(bitmap);
    ASSERT_TRUE(pixels);
    // The corner is a spot the first picture leaves transparent, so the ground colour shows there.
    // The pixels are read before DeleteObject gives up the bitmap.
    EXPECT_EQ(QColor(pixels->pixel(0, 0)), QColor(212, 208, 200));
    DeleteObject(bitmap);
}

} // namespace
