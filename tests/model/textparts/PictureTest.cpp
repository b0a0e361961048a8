/*
 * Checks that a picture keeps its pixels, depth, format code and size when it goes from an image
 * file into a CEditGraphic, out to a device, back to a file and through an archive, and that text
 * wraps beside a CEditFloat holding one. The helpers write sample files into a temporary folder
 * and read saved files back through the imaging layer, so the saving tests judge the file and not
 * the object that wrote it. Layout tests call Layout before Arrange, since positions are worked
 * out from measured sizes. The expected numbers are in units of 0.01 mm.
 */
#include "TextPartsTestUtil.h"

#include "model/sheet/EditSentence.h"
#include "model/textparts/EditFloat.h"
#include "model/xml/ElementNodes.h"
#include "platform/imaging/DibImage.h"
#include "platform/imaging/Imaging.h"

#include <QDir>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace textparts;

namespace {

// Files stay in the folder after a run. A name whose absence is checked, such as never.tif, must
// therefore not be written by another test, or the leftover would fail that check.
std::string TempPath(const std::string& name) {
    const char* t = std::getenv("QM_TEST_TMP");
    std::string dir = std::string(t ? t : "/tmp/qm_textparts_test") + "/pictures";
    QDir().mkpath(QString::fromStdString(dir));
    return dir + "/" + name;
}

// An 8 x 6 picture with a red left half and a gradient right half.
QImage Picture() {
    // The right half gives 4 x 6 = 24 colours, red from 120 to 210 and green from 0 to 200. With
    // the red of the left half that makes 25, few enough for an 8-bit palette.
    QImage img(8, 6, QImage::Format_RGB32);
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 8; x++) img.setPixel(x, y, x < 4 ? qRgb(255, 0, 0) : qRgb(x * 30, y * 40, 200));
    return img;
}

// A failed write is recorded without stopping the test, and the path is returned either way.
std::string WritePicture(const char* name, const char* format) {
    std::string path = TempPath(name);
    QImageWriter w(QString::fromStdString(path), format);
    // Quality matters to the lossy JPEG case; PNG and BMP keep their pixels at any setting.
    w.setQuality(100);
    EXPECT_TRUE(w.write(Picture()));
    return path;
}

// The bytes are copied because the locked pointer must not be used after GlobalUnlock. Two
// pictures can then be compared without holding either lock.
std::vector<BYTE> ImageBytes(HGLOBAL h) {
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
    std::vector<BYTE> v(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return v;
}

// Reads the facts from the file on disk. The bitmap is freed at once because only the information
// record is wanted.
IMAGE_FILE_INFO InfoOf(const std::string& path) {
    IMAGE_BITMAP bmp{};
    IMAGE_FILE_INFO info{};
    EXPECT_EQ(ImageLoadFile(path.c_str(), &bmp, 0, 1, nullptr, &info), IMAGE_SUCCESS) << path;
    ImageFreeBitmap(&bmp);
    return info;
}

// Where the image size field lies in a stored picture: just before the image bytes.
size_t ImageSizeOffset(const std::vector<BYTE>& stored, const std::vector<BYTE>& image) {
    // The image block is found by its content, so the fields stored ahead of it may change length.
    // A match at byte 120 puts the four-byte size field at 116.
    auto it = std::search(stored.begin(), stored.end(), image.begin(), image.end());
    EXPECT_NE(it, stored.end());
    return (size_t)(it - stored.begin()) - 4;
}

} // namespace

TEST(Picture, LoadsDrawsAndSavesBackInItsFormat) {
    struct Case {
        const char* name;
        const char* qt;
        int format, bpp;
    } cases[] = {{"in.png", "png", 75, 24}, {"in.jpg", "jpeg", 10, 24}, {"in.bmp", "bmp", 6, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = WritePicture(c.name, c.qt);
        CEditGraphic pic;
        CEditMapper screen; // 96 dots per inch
        ASSERT_TRUE(pic.LoadImageFile(path.c_str(), &screen));
        EXPECT_EQ(pic.m_FileInfo.Format, c.format);
        EXPECT_EQ(pic.m_FileInfo.BitsPerPixel, c.bpp);
        EXPECT_EQ(pic.m_nPixelWidth, 8);
        EXPECT_EQ(pic.m_nPixelHeight, 6);
        // 8 x 2540 / 96 = 211.67, rounded to 212; the height is 6 x 2540 / 96 = 158.75, rounded to
        // 159.
        EXPECT_EQ(pic.m_Layout.nWidth, 212); // 8 px at 96 dpi in 0.01 mm
        EXPECT_EQ(pic.m_Layout.nHeight, 159);
        EXPECT_STREQ(pic.m_strPath.GetString(), path.c_str());

        FixedDevice dev;
        CEditMapper m = UnitMapper();
        Place(&pic, dev, m, 100, 200);
        // Integer division gives 79. Place passes this same ascent on as the line's, so the
        // picture is not pushed down and its top stays at 200.
        EXPECT_EQ(pic.m_Layout.nAscent, 159 / 2);
        DrawNode(&pic, dev, m);
        auto dibs = dev.Of(GdiRecordKind::Dib);
        ASSERT_EQ(dibs.size(), 1u);
        EXPECT_EQ(dibs[0].rect.left, 100);
        EXPECT_EQ(dibs[0].rect.top, 200);
        // 100 + 212 = 312 across, and 200 + 159 = 359 down.
        EXPECT_EQ(dibs[0].rect.right, 312);
        EXPECT_EQ(dibs[0].rect.bottom, 359);

        CString ext;
        // The extension comes from the format code found by the load, so the output file is named
        // after the format it is saved in.
        pic.GetImageExtension(&ext);
        std::string out = TempPath(std::string("out.") + ext.GetString());
        ASSERT_TRUE(pic.SaveImageFile(out.c_str()));
        IMAGE_FILE_INFO saved = InfoOf(out);
        EXPECT_EQ(saved.Format, c.format);
        EXPECT_EQ(saved.BitsPerPixel, 24); // a true-colour picture stays true colour
        EXPECT_EQ(saved.Width, 8);
    }
    // A failed load must leave the object without an image, and saving such an object must fail
    // too.
    CEditGraphic none;
    EXPECT_FALSE(none.LoadImageFile(TempPath("missing.png").c_str(), nullptr));
    EXPECT_EQ(none.m_hImage, nullptr);
    EXPECT_FALSE(none.SaveImageFile(TempPath("never.png").c_str()));
}

TEST(Picture, PastedAndPalettePicturesKeepTheirDepth) {
    // Pasted: the view fills the picture as a PNG of 8 bits per pixel over a true-colour image.
    CEditGraphic pasted;
    // The fields are filled by hand because no file is loaded. The record claims 8 bits per pixel
    // while the image has 24.
    pasted.m_hImage = ImageToDib(Picture(), 24);
    pasted.m_nPixelWidth = 8;
    pasted.m_nPixelHeight = 6;
    pasted.m_FileInfo.Format = 75;
    pasted.m_FileInfo.BitsPerPixel = 8;
    CString ext;
    pasted.GetImageExtension(&ext);
    EXPECT_STREQ(ext.GetString(), "png");
    std::string out = TempPath("pasted.png");
    ASSERT_TRUE(pasted.SaveImageFile(out.c_str()));
    // The depth of the image itself decides, not the 8 in m_FileInfo.
    EXPECT_EQ(InfoOf(out).BitsPerPixel, 24);

    // A palette PNG stays a palette PNG.
    std::string path = TempPath("palette.png");
    ASSERT_TRUE(Picture().convertToFormat(QImage::Format_Indexed8).save(QString::fromStdString(path), "png"));
    CEditGraphic pal;
    ASSERT_TRUE(pal.LoadImageFile(path.c_str(), nullptr));
    EXPECT_NE(pal.m_hPalette, nullptr);
    pal.GetImageExtension(&ext);
    ASSERT_TRUE(pal.SaveImageFile(TempPath("palette-out.png").c_str()));
    EXPECT_EQ(InfoOf(TempPath("palette-out.png")).BitsPerPixel, 8);
}

// Several codes share an extension, as 3 and 138 do for tif, and a code without an entry, such as
// 0 or 999, gives img.
TEST(Picture, NamesExtensionsByFormatCode) {
    struct {
        int code;
        const char* ext;
    } cases[] = {{2, "gif"},   {3, "tif"},  {138, "tif"}, {30, "cmp"},  {84, "bmp"}, {11, "jpg"},
                 {101, "jpg"}, {15, "wmf"}, {56, "pct"},  {57, "pcd"},  {75, "png"}, {82, "fpx"},
                 {91, "ico"},  {92, "cur"}, {116, "emf"}, {119, "ani"}, {0, "img"},  {999, "img"}};
    for (auto& c : cases) {
        CEditGraphic pic;
        pic.m_FileInfo.Format = c.code;
        pic.m_FileInfo.BitsPerPixel = 24;
        CString ext;
        pic.GetImageExtension(&ext);
        EXPECT_STREQ(ext.GetString(), c.ext) << c.code;
        // Asking for the extension must leave the recorded depth alone.
        EXPECT_EQ(pic.m_FileInfo.BitsPerPixel, 24);
    }
    // A code the imaging layer cannot write fails the save and leaves no file.
    CEditGraphic tif;
    // The image is a good one, so the format code is what makes the save fail.
    tif.m_hImage = ImageToDib(Picture(), 24);
    tif.m_FileInfo.Format = 3;
    std::string out = TempPath("never.tif");
    EXPECT_FALSE(tif.SaveImageFile(out.c_str()));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
}

TEST(Picture, ArchivesAndReloadsByteForByte) {
    CEditGraphic pic;
    ASSERT_TRUE(pic.LoadImageFile(WritePicture("arch.png", "png").c_str(), nullptr));
    // The pixel size would give another width, so finding 5000 after the reload shows that the
    // layout itself was stored.
    pic.m_Layout.nWidth = 5000; // resized by the user
    std::vector<BYTE> stored = StoreObject(&pic);
    // The smart pointer owns the loaded object; back only borrows it.
    std::unique_ptr<CObject> obj(LoadObject(stored));
    auto* back = dynamic_cast<CEditGraphic*>(obj.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ImageBytes(back->m_hImage), ImageBytes(pic.m_hImage));
    EXPECT_EQ(back->m_nPixelWidth, 8);
    EXPECT_EQ(back->m_Layout.nWidth, 5000);
    EXPECT_EQ(back->m_FileInfo.Format, 75);
    EXPECT_STREQ(back->m_strPath.GetString(), pic.m_strPath.GetString());
    // Storing the reloaded object must give the same bytes, which also covers stored fields not
    // compared one by one above.
    EXPECT_EQ(StoreObject(back), stored);

    // Palette pictures get their palette from their own image data.
    CEditGraphic pal;
    pal.m_hImage = ImageToDib(Picture().convertToFormat(QImage::Format_Indexed8), 8);
    std::unique_ptr<CObject> palBack(LoadObject(StoreObject(&pal)));
    EXPECT_NE(dynamic_cast<CEditGraphic*>(palBack.get())->m_hPalette, nullptr);
}

TEST(Picture, RefusesStreamsThatClaimMoreThanTheyHold) {
    CEditGraphic pic;
    pic.m_hImage = ImageToDib(Picture(), 24);
    std::vector<BYTE> image = ImageBytes(pic.m_hImage);
    std::vector<BYTE> stored = StoreObject(&pic);
    size_t at = ImageSizeOffset(stored, image);
    // Patches a copy, so the streams stay independent and each has a single defect.
    auto withSize = [&](int32_t n) {
        std::vector<BYTE> b = stored;
        std::memcpy(b.data() + at, &n, 4);
        return b;
    };
    std::vector<BYTE> badHeader = stored;
    // The image starts four bytes after the size field, with the low byte of its header size: 40
    // becomes 153.
    badHeader[at + 4] = 0x99; // not a DIB header size
    // Keeps the size field and 96 image bytes. The picture needs a header of 40 and six rows of
    // 24, 184 bytes in all.
    std::vector<BYTE> cut(stored.begin(), stored.begin() + (long)at + 100);
    for (const std::vector<BYTE>& bad :
         {withSize(0x7ffffff0), withSize((int32_t)image.size() + 5000), withSize(-4), badHeader, cut}) {
        // LoadObject turns an archive or memory exception into null, so null here means that the
        // load was refused.
        EXPECT_EQ(LoadObject(bad), nullptr);
    }
}

// A frame on the given side holding a 2000 x 3000 picture, then 160 characters and a line break.
static CEditFloat* FillWithFramedPicture(CEditContainer& para, int side) {
    // The frame becomes child 0, the characters children 1 to 160 and the closing break child 161.
    // The returned pointer is borrowed from the paragraph, and the callers do not delete it.
    auto* f = new CEditFloat;
    f->m_FloatRecord.m_second = side;
    auto* pic = new CEditGraphic;
    // No image is loaded; the size is set directly and the layout has to keep it.
    pic->m_Layout.nWidth = 2000;
    pic->m_Layout.nHeight = 3000;
    f->AppendChild(pic);
    f->AppendChild(new CEditCR);
    para.AppendChild(f);
    for (int i = 0; i < 160; i++) para.AppendChild(new CEditChar(u'あ'));
    para.AppendChild(new CEditCR);
    return f;
}

TEST(FloatingFrame, StoresItsRecordAndWrapsTheTextBesideIt) {
    CEditFloat frame;
    frame.m_FloatRecord.m_first = 7;
    frame.m_FloatRecord.m_second = 1;
    std::unique_ptr<CObject> obj(LoadObject(StoreObject(&frame)));
    auto* back = dynamic_cast<CEditFloat*>(obj.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_FloatRecord.m_first, 7);
    EXPECT_EQ(back->GetWrapSide(), 1);

    // The print file's fo:float gives the record; any other element changes nothing.
    CFoFloatNode fo;
    fo.m_float.m_first = 3;
    fo.m_float.m_second = 2;
    CEditFloat fromFo;
    fromFo.SetPositionFromFoNode(&fo);
    EXPECT_EQ(fromFo.m_FloatRecord.m_first, 3);
    EXPECT_EQ(fromFo.GetWrapSide(), 2);
    CFoBlockNode block;
    fromFo.SetPositionFromFoNode(&block);
    EXPECT_EQ(fromFo.GetWrapSide(), 2);
    CFoFloatNode out;
    frame.CopyPositionToFoNode(&out);
    EXPECT_EQ(out.m_float.m_first, 7);
    EXPECT_EQ(out.m_float.m_second, 1);

    // Text, a frame on the left holding a tall picture, more text.
    FixedDevice dev;
    CEditMapper m = UnitMapper();
    CEditContainer para;
    CEditFloat* f = FillWithFramedPicture(para, 1);
    EDIT_LAYOUT_CONTEXT ctx = LayoutContext(6000);
    para.Layout(&dev.dc, &m, &ctx);
    EDIT_LAYOUT_CONTEXT a = ZeroLayoutContext();
    a.nPage = 1;
    para.Arrange(&a, 0);
    // The characters are all the same, so the width of one serves for the whole text.
    int cw = para.GetEditChild(1)->m_Layout.nWidth;
    ASSERT_GT(cw, 0);
    CEditBox* box = para.GetBox(0);
    ASSERT_GE(box->GetLineCount(), 2);
    // Beside the frame a line holds what fits next to it; the frame's first line starts after it.
    EXPECT_EQ(box->Line(0).nCount, (6000 - 2000) / cw);
    // In this plain container the first character stays at 0 although the frame is on the left.
    // The CEditSentence test expects it at 2000.
    EXPECT_EQ(para.GetEditChild(1)->m_Layout.rcCell.left, 0);
    EXPECT_EQ(Frame(f).left, 0);
    EXPECT_EQ(Frame(f).right, 2000 + f->GetEditChild(1)->m_Layout.nWidth);
    // The last line holds the remainder, so the line before it is the one checked for the full
    // width.
    int last = box->GetLineCount() - 1;

    EXPECT_EQ(box->Line(last - 1).nCount, 6000 / cw); // below the frame: the full width
}

TEST(FloatingFrame, TheTextOfItsParagraphWrapsBesideIt) {
    for (int side : {1, 2}) {
        SCOPED_TRACE(side);
        FixedDevice dev;
        CEditMapper m = UnitMapper();
        CEditSentence para;
        CEditFloat* f = FillWithFramedPicture(para, side);
        EDIT_LAYOUT_CONTEXT c = LayoutContext(6000);
        c.nColumnHeight = c.nAvailHeight;
        para.Layout(&dev.dc, &m, &c);
        EDIT_LAYOUT_CONTEXT a = ZeroLayoutContext();
        a.nPage = 1;
        para.Arrange(&a, 0);

        int cw = para.GetEditChild(1)->m_Layout.nWidth;
        ASSERT_GT(cw, 0);
        CEditBox* box = para.GetBox(0);
        // If a character were 400 wide, 10 would fit beside the frame and 15 below it.
        int beside = (6000 - 2000) / cw, full = 6000 / cw;
        EXPECT_EQ(box->Line(0).nCount, beside);
        EXPECT_EQ(Frame(f).left, side == 1 ? 0 : 6000 - 2000);
        // Beside the frame the text starts after a left frame and at the edge before a right one.
        CEditNode* firstChar = para.GetEditChild(1);
        EXPECT_EQ(firstChar->m_Layout.rcCell.left, side == 1 ? 2000 : 0);
        // The frame is child 0, so the last character of the first line has the index beside.
        EXPECT_LE(para.GetEditChild(beside)->m_Layout.rcCell.right, side == 1 ? 6000 : 4000);
        // The first line below the frame has the full width again, from the left edge.
        int line = 0, y = 0;
        while (y < 3000) y += box->Line(line++).info.nHeight;
        EXPECT_EQ(box->Line(line).nCount, full);
        CEditNode* below = para.GetEditChild(box->Line(line).nFirst);
        EXPECT_EQ(below->m_Layout.rcCell.left, 0);
        EXPECT_GE(below->m_Layout.rcCell.top, 3000);
    }
}
