// The pictures of the resource scripts as GDI bitmaps: CBitmap::LoadBitmap finds them, with
// transparent pixels in the dialogs' colour, and a missing picture leaves the bitmap empty.
#include "gui/ResourceBitmap.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/Wnd.h"
#include "platform/gdi/FixedDevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// SetUp registers only kPicture, so a lookup of kMissing has to fail.
const UINT kPicture = 4901, kMissing = 4902;

class ResourceBitmapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("two.xpm"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One transparent pixel, then a red one.
        f.write("/* XPM */\nstatic const char *two[] = {\n\"2 1 2 1\",\n\"  c None\",\n"
                "\"r c #FF0000\",\n\" r\"};\n");
        // Closing flushes the picture to disk before the script that names its path is added.
        f.close();
        const QByteArray script = QByteArray::number(kPicture) + " BITMAP \"" + path.toUtf8() + "\"\n";
        ASSERT_TRUE(AfxAddResourceText(script.constData()));
    }
    // The script was added through a global function, so without this reset it would outlive the
    // fixture.
    void TearDown() override { AfxResetResources(); }

    // The alpha byte is forced to opaque to match what qRgb builds. A missing image gives 0, which
    // equals no opaque colour.
    static QRgb Pixel(const CBitmap& b, int x) {
        const QImage* image = GetBitmapImage((HBITMAP)b.GetSafeHandle());
        return image ? image->pixel(x, 0) | 0xFF000000u : 0;
    }

    // As a member, the directory keeps the picture file on disk until the fixture is destroyed,
    // after TearDown.
    QTemporaryDir dir;
};

TEST_F(ResourceBitmapTest, ScriptPicturesLoadAsBitmapsOnTheDialogsColour) {
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // COLORREF keeps red in its low byte and QRgb keeps blue there, so the channels are moved one
    // by one.
    const QRgb faceRgb = qRgb(GetRValue(face), GetGValue(face), GetBValue(face));
    CBitmap loaded, viaHelper;
    ASSERT_TRUE(loaded.LoadBitmap(kPicture));
    ASSERT_TRUE(LoadResourceBitmap(&viaHelper, kPicture));
    for (const CBitmap* b : {&loaded, &viaHelper}) {
        BITMAP bm{};
        ASSERT_TRUE(b->GetBitmap(&bm));
        EXPECT_EQ(bm.bmWidth, 2);
        EXPECT_EQ(bm.bmHeight, 1);
        EXPECT_EQ(Pixel(*b, 0), faceRgb);
        EXPECT_EQ(Pixel(*b, 1), qRgb(255, 0, 0));
    }
}

TEST_F(ResourceBitmapTest, AMissingPictureLeavesTheBitmapEmpty) {
    CBitmap b;
    // The bitmap is filled first, so the null handle below proves that a failed load drops the old
    // picture.
    ASSERT_TRUE(LoadResourceBitmap(&b, kPicture));
    EXPECT_FALSE(LoadResourceBitmap(&b, kMissing));
    EXPECT_EQ(b.GetSafeHandle(), nullptr);
    EXPECT_FALSE(LoadResourceBitmap(nullptr, kPicture));
}

} // namespace
