/*
 * Drives the image library through files and memory blocks: pictures are written to a temporary
 * folder, loaded, turned into packed DIBs and compared with what Qt holds for the same picture.
 * The helpers at the top build sample pictures, copy global memory in and out and own the loaded
 * result, and the later groups of helpers forge file headers and set up device contexts. The tests
 * then cover loading, DIB conversion, saving and device bitmaps, each with its refusals. Global
 * memory changes hands on the way: a DIB given to ImageConvertFromDIB belongs to the bitmap, while
 * one got from ImageConvertToDIB is freed by the test. File names share one folder, so each test
 * writes its own files before it reads them.
 */
#include "platform/gdi/Gdi.h"
#include "platform/imaging/DibImage.h"
#include "platform/imaging/Imaging.h"
#include "platform/win/Win.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The folder is created on demand at each call and is not removed afterwards, so files of an
// earlier run may still lie there. QM_TEST_TMP moves it elsewhere.
std::string TempDir() {
    const char* t = std::getenv("QM_TEST_TMP");
    std::string dir = t ? t : "/tmp/qm_imaging_test";
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

std::string TempPath(const std::string& name) {
    return TempDir() + "/" + name;
}

// 4 x 3 picture: red, green, blue, white on the top row, black below, one grey pixel.
QImage Sample(QImage::Format format = QImage::Format_RGB32) {
    // Drawn in RGB32 first and converted last, so that a palette format gets its colour table from
    // the six colours in use: red, green, blue, white, black and grey.
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 0));
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 255, 0));
    img.setPixel(2, 0, qRgb(0, 0, 255));
    img.setPixel(3, 0, qRgb(255, 255, 255));
    img.setPixel(2, 2, qRgb(128, 128, 128));
    return img.convertToFormat(format);
}

// A picture with more colours than any palette holds.
QImage Gradient() {
    QImage img(64, 64, QImage::Format_RGB32);
    // Red follows x and green follows y, so all 64 * 64 = 4096 pixels differ in colour. The
    // largest component is 63 * 4 = 252, or (63 + 63) * 2 = 252 for blue, so nothing wraps.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) img.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    return img;
}

// Copies the whole block as GlobalSize gives it, so that comparing two results covers header,
// colour table and row padding as well as pixels. The handle stays the caller's.
std::vector<BYTE> Bytes(HGLOBAL h) {
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
    std::vector<BYTE> v(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return v;
}

// The reverse of Bytes: a new movable block, which has to be locked to get a pointer for the copy.
// The caller receives the handle unlocked.
HGLOBAL Global(const std::vector<BYTE>& v) {
    HGLOBAL h = GlobalAlloc(GHND, v.size());
    std::memcpy(GlobalLock(h), v.data(), v.size());
    GlobalUnlock(h);
    return h;
}

// Copied out under the lock, so the result outlives the handle. The block must hold at least the
// 40 bytes of the header.
BITMAPINFOHEADER Header(HGLOBAL h) {
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, GlobalLock(h), sizeof bih);
    GlobalUnlock(h);
    return bih;
}

// Owns the DIB of one load and frees it when the scope ends, also when an ASSERT leaves the test
// early. A copy would free the same handle twice, which is why Load fills one through a pointer.
struct Loaded {
    int result = 0;
    IMAGE_FILE_INFO info{};
    HGLOBAL dib = nullptr;
    ~Loaded() { GlobalFree(dib); }
};

// Loads a file and keeps only its DIB; the bitmap in between is freed here, so the DIB has to
// stand on its own. After a failed load dib stays null and result holds the code. A bpp of 0 asks
// for the file's own depth.
void Load(const std::string& path, Loaded* out, int bpp = 0) {
    IMAGE_BITMAP bmp{};
    out->result = ImageLoadFile(path.c_str(), &bmp, bpp, IMAGE_ORDER_BGR, nullptr, &out->info);
    if (out->result == IMAGE_SUCCESS) {
        out->dib = ImageConvertToDIB(&bmp);
        ImageFreeBitmap(&bmp);
    }
}

// The assertion returns from this helper only: the calling test is marked as failed but runs on.
void WriteQt(const QImage& img, const std::string& path, const char* format) {
    QImageWriter w(QString::fromStdString(path), format);
    // Full quality keeps the loss small enough for the tolerance of 8 grey levels that the load
    // test allows.
    if (std::string(format) == "jpeg") w.setQuality(100);
    ASSERT_TRUE(w.write(img)) << path;
}

// Here y counts from the top of the picture, although the DIB stores its bottom row first. The
// whole DIB is converted for each call, which suits a few samples rather than a loop.
QRgb Pixel(HGLOBAL dib, int x, int y) {
    return DibToImage(dib).pixel(x, y);
}

} // namespace

TEST(ImagingLoad, ReportsFormatSizeAndDepthAndGivesBottomUpDibs) {
    // Here bpp is the depth expected both in the file information and in the DIB, and exact is
    // false for JPEG, whose colours are only near the original.
    struct Case {
        const char* name;
        QImage image;
        const char* qtFormat;
        int format, bpp;
        bool exact;
    } cases[] = {
        {"rgb.png", Sample(), "png", IMAGE_FORMAT_PNG, 24, true},
        {"pal.png", Sample(QImage::Format_Indexed8), "png", IMAGE_FORMAT_PNG, 8, true},
        {"rgba.png", Sample(QImage::Format_ARGB32), "png", IMAGE_FORMAT_PNG, 32, true},
        {"rgb.bmp", Sample(), "bmp", IMAGE_FORMAT_BMP, 24, true},
        {"pal.bmp", Sample(QImage::Format_Indexed8), "bmp", IMAGE_FORMAT_BMP, 4,
         true}, // six colours: 4-bit file
        {"rgb.jpg", Sample(), "jpeg", IMAGE_FORMAT_JPEG, 24, false},
        {"grey.jpg", Sample().convertToFormat(QImage::Format_Grayscale8), "jpeg", IMAGE_FORMAT_JPEG, 8,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = TempPath(c.name);
        WriteQt(c.image, path, c.qtFormat);
        Loaded l;
        Load(path, &l);
        // Stops the test here, because the header and pixel checks below need a DIB.
        ASSERT_EQ(l.result, IMAGE_SUCCESS);
        EXPECT_EQ(l.info.Format, c.format);
        EXPECT_EQ(l.info.Width, 4);
        EXPECT_EQ(l.info.Height, 3);
        EXPECT_EQ(l.info.BitsPerPixel, c.bpp);
        ASSERT_NE(l.dib, nullptr);
        BITMAPINFOHEADER bih = Header(l.dib);
        EXPECT_EQ(bih.biSize, 40u);
        EXPECT_EQ(bih.biWidth, 4);
        EXPECT_EQ(bih.biHeight, 3); // bottom-up
        EXPECT_EQ(bih.biBitCount, c.bpp);
        // The last stored row is the picture's top row.
        size_t colors = bih.biBitCount <= 8 ? (bih.biClrUsed ? bih.biClrUsed : 1u << bih.biBitCount) : 0;
        // Rows are padded to whole 32-bit units. Four pixels of 24 bits are 96 bits, giving (96 +
        // 31) / 32 = 3 units or 12 bytes; at 4 bits they are 16 bits, giving one unit or 4 bytes.
        size_t stride = ((4 * bih.biBitCount + 31) / 32) * 4;
        // The block must be exactly header, colour table and rows, with nothing behind them. At 24
        // bits that is 40 + 0 + 12 * 3 = 76 bytes. A palette header whose biClrUsed is 0 stands
        // for a full table, such as 16 entries at 4 bits.
        EXPECT_EQ(GlobalSize(l.dib), 40 + colors * 4 + stride * 3);
        if (c.exact && c.bpp == 24) {
            const BYTE* p = static_cast<const BYTE*>(GlobalLock(l.dib));
            // Skips the header and the two lower rows: 40 + 2 * 12 = 64. There is no colour table
            // at 24 bits, and the bytes of a pixel run blue, green, red.
            const BYTE* top = p + 40 + 2 * stride;
            EXPECT_EQ(top[0], 0);   // blue of the red pixel
            EXPECT_EQ(top[2], 255); // red
            GlobalUnlock(l.dib);
        }
        if (c.exact) {
            EXPECT_EQ(Pixel(l.dib, 0, 0), qRgb(255, 0, 0));
            EXPECT_EQ(Pixel(l.dib, 2, 0), qRgb(0, 0, 255));
            EXPECT_EQ(Pixel(l.dib, 2, 2), qRgb(128, 128, 128));
        } else {
            // Only brightness is compared, at the white pixel of the top row and at a black one in
            // the bottom row, since JPEG smears colour between neighbouring pixels.
            EXPECT_NEAR(qGray(Pixel(l.dib, 3, 0)), 255, 8);
            EXPECT_NEAR(qGray(Pixel(l.dib, 0, 2)), 0, 8);
        }
    }
}

TEST(ImagingLoad, GifLoadsAsPalettePicture) {
    std::string path = TempPath("sample.gif");
    IMAGE_BITMAP bmp{};
    // The handle from ImageToDib is not kept, because the conversion takes the memory over and
    // ImageFreeBitmap ends its life.
    ASSERT_EQ(ImageConvertFromDIB(&bmp, ImageToDib(Sample(), 24)), IMAGE_SUCCESS);
    ASSERT_EQ(ImageSaveFile(path.c_str(), &bmp, IMAGE_FORMAT_GIF, 0, 2, nullptr), IMAGE_SUCCESS);
    ImageFreeBitmap(&bmp);

    Loaded l;
    Load(path, &l);
    ASSERT_EQ(l.result, IMAGE_SUCCESS);
    EXPECT_EQ(l.info.Format, IMAGE_FORMAT_GIF);
    EXPECT_EQ(l.info.Width, 4);
    EXPECT_EQ(l.info.Height, 3);
    // A GIF palette has at most 256 entries, and the saver may choose fewer bits for six colours,
    // so the exact depth is left open. The DIB must agree with whatever is reported.
    EXPECT_LE(l.info.BitsPerPixel, 8);
    EXPECT_EQ(Header(l.dib).biBitCount, l.info.BitsPerPixel);
    EXPECT_EQ(Pixel(l.dib, 0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(l.dib, 2, 2), qRgb(128, 128, 128));
}

// The contents decide, not the extension: plain text named .png is an unknown format, while a file
// that opens with a known signature and then breaks off counts as damaged. The short PNG ends
// after 10 of the 13 data bytes of its IHDR chunk.
TEST(ImagingLoad, RefusesOtherFormatsMissingAndDamagedFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        int want;
    } cases[] = {
        {"tiff.tif", std::string("II*\0\x08\0\0\0", 8), IMAGE_ERROR_FORMAT},
        {"text.png", "not a picture", IMAGE_ERROR_FORMAT},
        {"empty.bmp", "", IMAGE_ERROR_FORMAT},
        {"short.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x03\x08\x02", 26),
         IMAGE_ERROR_DAMAGED},
        {"short.bmp", "BM\x10\0\0\0", IMAGE_ERROR_DAMAGED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = TempPath(c.name);
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes.data(), (qint64)c.bytes.size());
        f.close();
        IMAGE_BITMAP bmp{};
        IMAGE_FILE_INFO info;
        // Filled with junk first, so that the zero found in Format afterwards must have been
        // written by the loader.
        std::memset(&info, 0x55, sizeof info);
        EXPECT_EQ(ImageLoadFile(path.c_str(), &bmp, 0, 1, nullptr, &info), c.want);
        // A refused load leaves no pixel data behind, so there is nothing for the caller to free.
        EXPECT_EQ(bmp.Data, nullptr);
        EXPECT_EQ(info.Format, 0); // zeroed before the load
    }
    IMAGE_BITMAP bmp{};
    // A file that cannot be opened has a code of its own, apart from unknown and damaged contents.
    // The file information is optional and may be null.
    EXPECT_EQ(ImageLoadFile(TempPath("missing.png").c_str(), &bmp, 0, 1, nullptr, nullptr),
              IMAGE_ERROR_FILE_OPEN);
    EXPECT_NE(std::string(ImageErrorText(IMAGE_ERROR_FORMAT)).find("unsupported image format"),
              std::string::npos);
}

namespace {

// A 24-bit BMP with a 40-byte header; the pixel bytes run 0, 1, 2, ... and the row padding is
// `pad` (a writer need not zero it).
std::string Bmp24(int w, int h, int xppm, int yppm, char pad, int offBits = 54, int planes = 1) {
    // Rounds a row up to a multiple of four bytes: width 1 gives (3 + 3) & ~3 = 4, width 5 gives
    // (15 + 3) & ~3 = 16. A negative height marks a top-down file, so the row count is its
    // absolute value.
    const int stride = (w * 3 + 3) & ~3, rows = h < 0 ? -h : h;
    // Starts as zeros, so header fields that are not set below, such as the compression, read as
    // 0. An offBits above 54 leaves a gap of zeros between the header and the pixels.
    std::string b((size_t)offBits, '\0');
    auto put = [&](int at, int v, int n) {
        // Lowest byte first, as BMP stores numbers. The shift is done unsigned so that a negative
        // height keeps its two's complement bytes: -3 becomes fd ff ff ff.
        for (int i = 0; i < n; ++i) b[(size_t)at + i] = (char)((unsigned)v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    // Offsets 2 and 10 lie in the 14-byte file header, those from 14 on in the 40-byte information
    // header.
    put(2, offBits + stride * rows, 4);
    put(10, offBits, 4);
    put(14, 40, 4);
    put(18, w, 4);
    put(22, h, 4);
    put(26, planes, 2);
    put(28, 24, 2);
    put(38, xppm, 4);
    put(42, yppm, 4);
    // Row y starts at y * 7, so row 0 begins 0, 1, 2 and row 1 begins 7, 8, 9: swapped rows or a
    // wrong stride change the result. Values above 255 keep their low byte only.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < stride; ++x) b += x < w * 3 ? (char)(y * 7 + x) : pad;
    return b;
}

} // namespace

// Plain 24-bit BMPs are read without the image plugins: the DIB and the file information are
// those of the library's own decoder, and what it refuses is refused.
TEST(ImagingLoad, PlainBmpGivesTheDecodersDib) {
    // Widths 1, 2, 3 and 5 need 1, 2, 3 and 1 bytes of row padding, and widths 4 and 160 need
    // none. The other cases vary row order, resolution, plane count, a gap before the pixels and
    // bytes after them.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"w1.bmp", Bmp24(1, 1, 0, 0, 0)},
        {"w2.bmp", Bmp24(2, 3, 2835, 2835, 0)},
        {"w3-pad.bmp", Bmp24(3, 2, 3780, 100, '\x7f')},
        {"w5.bmp", Bmp24(5, 4, 0, 0, '\xff')},
        {"topdown.bmp", Bmp24(4, -3, 0, 0, 0)},
        {"neg-ppm.bmp", Bmp24(2, 2, -5, -5, 0)},
        {"sheet.bmp", Bmp24(160, 120, 0, 0, 0)},
        {"gap.bmp", Bmp24(3, 3, 0, 0, 0, 64)},
        {"planes.bmp", Bmp24(3, 3, 0, 0, 0, 54, 2)},
        {"long.bmp", Bmp24(3, 3, 0, 0, 0) + std::string(40, '\x11')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TempPath(c.name);
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes.data(), (qint64)c.bytes.size());
        f.close();
        // Qt's own decoder is the reference. Which cases it refuses is not written down here; the
        // loader only has to agree with it.
        QImageReader reader(QString::fromStdString(path), "bmp");
        const QImage decoded = reader.read();
        // 0 keeps the file's depth, which is 24 here; 8 and 32 make the loader convert.
        for (int bpp : {0, 8, 32}) {
            SCOPED_TRACE(bpp);
            Loaded l;
            Load(path, &l, bpp);
            if (decoded.isNull()) {
                EXPECT_EQ(l.result, IMAGE_ERROR_DAMAGED);
                continue;
            }
            ASSERT_EQ(l.result, IMAGE_SUCCESS);
            HGLOBAL want = ImageToDib(decoded, bpp ? bpp : 24);
            // Whole blocks are compared, so resolution fields, colour table and padding must match
            // too, not just the pixels.
            EXPECT_EQ(Bytes(l.dib), Bytes(want));
            GlobalFree(want);
            EXPECT_EQ(l.info.Format, IMAGE_FORMAT_BMP);
            EXPECT_EQ(l.info.Width, decoded.width());
            EXPECT_EQ(l.info.Height, decoded.height());
            // The information describes the file, so it stays at 24 even when 8 or 32 bits were
            // asked for.
            EXPECT_EQ(l.info.BitsPerPixel, 24);
            // The size on disk counts every byte, also those behind the pixels: long.bmp has 54 +
            // 36 + 40 = 130.
            EXPECT_EQ(l.info.SizeDisk, (int)c.bytes.size());
        }
        if (decoded.isNull()) continue;
        // The bitmap itself: its size, and a save that goes through its image.
        IMAGE_BITMAP bmp{};
        ASSERT_EQ(ImageLoadFile(path.c_str(), &bmp, 0, IMAGE_ORDER_BGR, nullptr, nullptr), IMAGE_SUCCESS);
        EXPECT_EQ(ImageBitmapWidth(&bmp), decoded.width());
        EXPECT_EQ(ImageBitmapHeight(&bmp), decoded.height());
        EXPECT_EQ(ImageBitmapBitsPerPixel(&bmp), 24);
        const std::string saved = TempPath(std::string("saved-") + c.name + ".png");
        ASSERT_EQ(ImageSaveFile(saved.c_str(), &bmp, IMAGE_FORMAT_PNG, 0, 2, nullptr), IMAGE_SUCCESS);
        ImageFreeBitmap(&bmp);
        // Both sides are brought to RGB32, because the format Qt picks when reading the PNG back
        // may differ from the BMP decoder's while the pixels are the same.
        EXPECT_EQ(QImage(QString::fromStdString(saved)).convertToFormat(QImage::Format_RGB32),
                  decoded.convertToFormat(QImage::Format_RGB32));
    }
}

// Qt writes the file under its Unicode name and the loader gets the same name as cp932 bytes, so
// the load works only if the path is converted before the file is opened.
TEST(ImagingLoad, TakesCp932Paths) {
    std::string utf8 = TempPath("画像.png");
    WriteQt(Sample(), utf8, "png");
    // "画像" in cp932
    std::string ansi = TempDir() + "/\x89\xe6\x91\x9c.png";
    Loaded l;
    Load(ansi, &l);
    EXPECT_EQ(l.result, IMAGE_SUCCESS);
    EXPECT_EQ(l.info.Format, IMAGE_FORMAT_PNG);
}

TEST(ImagingDib, ConvertsBothWaysByteForByte) {
    // Nine pixels of one bit need a second byte in each row, and the single white pixel at x = 8
    // falls into that byte.
    QImage mono(9, 2, QImage::Format_Indexed8);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    mono.setPixel(8, 0, 1);
    // Five pixels of four bits end in the middle of a byte. The indexes run from 0 to 14 over the
    // 15 pixels, so a swap of the two halves of a byte would show.
    QImage sixteen(5, 3, QImage::Format_Indexed8);
    QList<QRgb> ct;
    for (int i = 0; i < 16; ++i) ct.push_back(qRgb(i * 16, 0, 255 - i * 16));
    sixteen.setColorTable(ct);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) sixteen.setPixel(x, y, (x + y * 5) % 16);
    struct Case {
        QImage image;
        int bpp;
    } cases[] = {{mono, 1},
                 {sixteen, 4},
                 {Sample(QImage::Format_Indexed8), 8},
                 {Sample(), 24},
                 {Sample(QImage::Format_ARGB32), 32},
                 {Sample(), 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpp);
        HGLOBAL dib = ImageToDib(c.image, c.bpp);
        ASSERT_NE(dib, nullptr);
        // Taken before the conversion, because the handle belongs to the bitmap afterwards.
        std::vector<BYTE> before = Bytes(dib);
        EXPECT_EQ(Header(dib).biBitCount, c.bpp);
        IMAGE_BITMAP bmp{};
        ASSERT_EQ(ImageConvertFromDIB(&bmp, dib), IMAGE_SUCCESS); // takes the memory over
        EXPECT_EQ(ImageBitmapBitsPerPixel(&bmp), c.bpp);
        HGLOBAL again = ImageConvertToDIB(&bmp);
        // Freed before the comparison, so the returned DIB must not depend on the bitmap's memory.
        ImageFreeBitmap(&bmp);
        EXPECT_EQ(Bytes(again), before);
        QImage back = DibToImage(again);
        // Alpha is set to opaque on both sides, so that only the colours are compared.
        for (int y = 0; y < c.image.height(); ++y)
            for (int x = 0; x < c.image.width(); ++x)
                EXPECT_EQ(back.pixel(x, y) | 0xff000000u, c.image.pixel(x, y) | 0xff000000u);
        GlobalFree(again);
    }
}

TEST(ImagingDib, RefusesUnreadableDibs) {
    HGLOBAL good = ImageToDib(Sample(), 24);
    std::vector<BYTE> bytes = Bytes(good);
    // The untouched bytes are accepted, which shows that the refusals below come from the changes
    // made to them.
    EXPECT_TRUE(IsPackedDib(bytes.data(), bytes.size()));
    GlobalFree(good);
    // Works on a copy, so the changes do not add up from one case to the next. Among the offsets
    // used, 0 is the header size, 4 the width, 16 the compression and 32 the number of colours.
    auto patched = [&](size_t at, DWORD v) {
        std::vector<BYTE> b = bytes;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    // The large values would also defeat size arithmetic done in 32 bits: a width of 0x40000000
    // times 24 bits is 3 * 2^33, which wraps to 0 and would make the rows look empty.
    std::vector<std::vector<BYTE>> bad = {
        std::vector<BYTE>(bytes.begin(), bytes.end() - 1), // bits cut short
        std::vector<BYTE>(bytes.begin(), bytes.begin() + 20),
        patched(0, 41000),          // header larger than the memory
        patched(4, 0),              // no width
        patched(4, 0x40000000),     // width far beyond the bits
        patched(16, BI_RLE8),       // compressed
        patched(14, 7 | (1 << 16)), // seven bits per pixel
        patched(32, 0x7fffffff),    // huge colour table
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(IsPackedDib(bad[i].data(), bad[i].size()));
        IMAGE_BITMAP bmp{};
        EXPECT_EQ(ImageConvertFromDIB(&bmp, Global(bad[i])), IMAGE_ERROR_BITMAP);
        EXPECT_EQ(bmp.Data, nullptr);
    }
    IMAGE_BITMAP bmp{};
    // No handle at all is a parameter error, unlike memory that holds no readable DIB. An empty
    // bitmap in turn gives no DIB.
    EXPECT_EQ(ImageConvertFromDIB(&bmp, nullptr), IMAGE_ERROR_PARAMETER);
    EXPECT_EQ(ImageConvertToDIB(&bmp), nullptr);
}

TEST(ImagingSave, WritesEachFormatAtTheBitmapsOwnDepth) {
    // Here bpp is the depth asked of the saver, with 0 for the bitmap's own, and wantBpp is the
    // depth the written file must report when it is loaded again.
    struct Case {
        const char* name;
        QImage image;
        int format, bpp, wantBpp;
        bool exact;
    } cases[] = {
        {"out24.png", Gradient(), IMAGE_FORMAT_PNG, 0, 24, true},
        {"out32.png", Sample(QImage::Format_ARGB32), IMAGE_FORMAT_PNG, 0, 32, true},
        {"out8.png", Sample(QImage::Format_Indexed8), IMAGE_FORMAT_PNG, 0, 8, true},
        {"out24to8.png", Sample(), IMAGE_FORMAT_PNG, 8, 8, true},
        {"out24.bmp", Gradient(), IMAGE_FORMAT_BMP, 0, 24, true},
        {"out8.bmp", Sample(QImage::Format_Indexed8), IMAGE_FORMAT_BMP, 0, 8, true},
        {"out24.jpg", Gradient(), IMAGE_FORMAT_JPEG, 0, 24, false},
        {"out8.jpg", Gradient(), IMAGE_FORMAT_JPEG, 8, 8, false},
        {"few.gif", Sample(), IMAGE_FORMAT_GIF, 0, 8, true},
        {"many.gif", Gradient(), IMAGE_FORMAT_GIF, 0, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = TempPath(c.name);
        // Picks the DIB depth that keeps the picture as it is: 8 for a palette picture, 32 where
        // there is alpha, 24 otherwise.
        int depth = c.image.format() == QImage::Format_Indexed8 ? 8 : c.image.hasAlphaChannel() ? 32 : 24;
        IMAGE_BITMAP bmp{};
        ASSERT_EQ(ImageConvertFromDIB(&bmp, ImageToDib(c.image, depth)), IMAGE_SUCCESS);
        ASSERT_EQ(ImageSaveFile(path.c_str(), &bmp, c.format, c.bpp, 2, nullptr), IMAGE_SUCCESS);
        ImageFreeBitmap(&bmp);
        Loaded l;
        Load(path, &l);
        ASSERT_EQ(l.result, IMAGE_SUCCESS);
        EXPECT_EQ(l.info.Format, c.format);
        if (c.format != IMAGE_FORMAT_GIF)
            EXPECT_EQ(l.info.BitsPerPixel, c.wantBpp);
        else
            EXPECT_LE(l.info.BitsPerPixel, 8);
        QImage back = DibToImage(l.dib);
        // Ends the test on a size mismatch, since the loops below use the same coordinates in both
        // pictures.
        ASSERT_EQ(back.size(), c.image.size());
        // Pixels are compared one by one only where the case is marked exact and no other depth
        // was asked for.
        if (c.exact && c.bpp == 0) {
            for (int y = 0; y < back.height(); ++y)
                for (int x = 0; x < back.width(); ++x)
                    ASSERT_EQ(back.pixel(x, y), c.image.pixel(x, y)) << x << "," << y;
        } else {
            int diff = std::abs(qGray(back.pixel(40, 40)) -
                                qGray(c.image.pixel(40 % c.image.width(), 40 % c.image.height())));
            EXPECT_LT(diff, 40);
        }
    }
}

TEST(ImagingSave, BmpIsTheFileHeaderAndTheDib) {
    HGLOBAL dib = ImageToDib(Sample(QImage::Format_Indexed8), 8);
    // Kept now, because the bitmap owns the DIB after the conversion and frees it before the file
    // is read.
    std::vector<BYTE> want = Bytes(dib);
    IMAGE_BITMAP bmp{};
    ASSERT_EQ(ImageConvertFromDIB(&bmp, dib), IMAGE_SUCCESS);
    std::string path = TempPath("exact.bmp");
    ASSERT_EQ(ImageSaveFile(path.c_str(), &bmp, IMAGE_FORMAT_BMP, 0, 2, nullptr), IMAGE_SUCCESS);
    ImageFreeBitmap(&bmp);
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray file = f.readAll();
    // A BMP file is a 14-byte file header followed by the packed DIB, so the saver must add
    // nothing else, neither between them nor at the end.
    ASSERT_EQ((size_t)file.size(), 14 + want.size());
    BITMAPFILEHEADER fh;
    std::memcpy(&fh, file.constData(), 14);
    // The letters "BM" read as a little-endian number: 0x42 is the low byte and 0x4d the high one.
    EXPECT_EQ(fh.bfType, 0x4d42);
    EXPECT_EQ(fh.bfSize, (DWORD)file.size());
    EXPECT_EQ(fh.bfOffBits, 14 + 40 + Header(ImageToDib(Sample(QImage::Format_Indexed8), 8)).biClrUsed * 4);
    EXPECT_EQ(std::memcmp(file.constData() + 14, want.data(), want.size()), 0);
}

TEST(ImagingSave, RefusesOtherFormatsAndKeepsTheOldFile) {
    std::string path = TempPath("keep.png");
    WriteQt(Sample(), path, "png");
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes before any attempt. The file is closed again so that the same QFile can read it
    // afresh at the end.
    QByteArray before = f.readAll();
    f.close();

    IMAGE_BITMAP bmp{};
    ASSERT_EQ(ImageConvertFromDIB(&bmp, ImageToDib(Gradient(), 24)), IMAGE_SUCCESS);
    // Codes the saver does not write must be turned down before the target is opened for writing,
    // or the old file would be lost.
    for (int code : {0, 3, 5, 15, 56, 116, 999})
        EXPECT_EQ(ImageSaveFile(path.c_str(), &bmp, code, 0, 2, nullptr), IMAGE_ERROR_FORMAT) << code;
    // The format is fine here but seven bits per pixel is no depth to save at, hence a parameter
    // error.
    EXPECT_EQ(ImageSaveFile(path.c_str(), &bmp, IMAGE_FORMAT_PNG, 7, 2, nullptr), IMAGE_ERROR_PARAMETER);
    // A folder that does not exist shows up as a write error; the saver does not create it.
    EXPECT_EQ(
        ImageSaveFile((TempDir() + "/no/such/dir/x.png").c_str(), &bmp, IMAGE_FORMAT_PNG, 0, 2, nullptr),
        IMAGE_ERROR_FILE_WRITE);
    ImageFreeBitmap(&bmp);
    IMAGE_BITMAP empty{};
    EXPECT_EQ(ImageSaveFile(path.c_str(), &empty, IMAGE_FORMAT_PNG, 0, 2, nullptr), IMAGE_ERROR_BITMAP);

    // Checked after all the refusals: those aimed at this path must have left its bytes alone.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

namespace {

// Gives an empty array when the file cannot be opened, which callers notice by checking the size
// or signature they expect.
QByteArray ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes to a file, loads it and hands back only the result code; the bitmap is freed
// whatever the outcome. A file that cannot be written gives 0 without any load.
int LoadBytes(const std::string& name, const QByteArray& bytes) {
    std::string path = TempPath(name);
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly)) return 0;
    f.write(bytes);
    f.close();
    IMAGE_BITMAP bmp{};
    int result = ImageLoadFile(path.c_str(), &bmp, 0, IMAGE_ORDER_BGR, nullptr, nullptr);
    ImageFreeBitmap(&bmp);
    return result;
}

// Overwrites bytes in place without changing the length, so at + len must lie within the array.
// The lowest byte comes first, as in BMP and GIF: 10000 is 0x2710 and is stored as 10 27.
void PutLe(QByteArray* b, int at, uint32_t v, int len) {
    for (int i = 0; i < len; ++i) (*b)[at + i] = (char)(v >> (8 * i));
}
// The same with the highest byte first, as PNG and JPEG store numbers: 10000 becomes 27 10.
void PutBe(QByteArray* b, int at, uint32_t v, int len) {
    for (int i = 0; i < len; ++i) (*b)[at + i] = (char)(v >> (8 * (len - 1 - i)));
}

// The CRC-32 that PNG puts behind each chunk, worked out bit by bit without a table.
uint32_t Crc32(const char* p, int n) {
    uint32_t c = 0xffffffffu;
    for (int i = 0; i < n; ++i) {
        c ^= (unsigned char)p[i];
        // The term 0 - (c & 1) is all ones when the lowest bit is set and 0 otherwise, so the
        // polynomial is applied only when a one is shifted out.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
    }
    return ~c;
}

// The 4 x 3 sample as a file of the given format, written by our own saver.
QByteArray SampleFile(int format, const char* name) {
    IMAGE_BITMAP bmp{};
    // Any failure on the way gives an empty array, so callers check the contents before they patch
    // them.
    if (ImageConvertFromDIB(&bmp, ImageToDib(Sample(), 24)) != IMAGE_SUCCESS) return QByteArray();
    std::string path = TempPath(name);
    int saved = ImageSaveFile(path.c_str(), &bmp, format, 0, 2, nullptr);
    ImageFreeBitmap(&bmp);
    return saved == IMAGE_SUCCESS ? ReadAll(path) : QByteArray();
}

} // namespace

// The header's claimed size is checked before anything is decoded: a small file must not make
// the loader build a picture of millions of rows.
TEST(ImagingLoad, RefusesBmpsWhoseRowsTheFileDoesNotHoldOrThatAreHuge) {
    const QByteArray good = SampleFile(IMAGE_FORMAT_BMP, "claim.bmp");
    // 54 bytes of headers and three rows of 12 bytes, 90 in all. The offsets patched below rely on
    // this layout.
    ASSERT_EQ(good.size(), 54 + 12 * 3);
    // Only the header fields change; the file never holds more than its 36 pixel bytes. The value
    // of cut is the number of bytes taken off the end.
    struct Case {
        const char* name;
        int32_t width, height;
        int bpp, cut;
        int want;
    } cases[] = {
        {"as saved", 4, 3, 24, 0, IMAGE_SUCCESS},
        {"top-down", 4, -3, 24, 0, IMAGE_SUCCESS},
        {"last byte missing", 4, 3, 24, 1, IMAGE_ERROR_DAMAGED},
        {"16777215 top-down rows of 8 bits", 2, -16777215, 8, 0, IMAGE_ERROR_DAMAGED},
        {"50 million pixels, rows missing", 5000, 10000, 24, 0, IMAGE_ERROR_DAMAGED},
        {"100 million pixels", 10000, 10000, 24, 0, IMAGE_ERROR_NO_MEMORY},
        {"100 million pixels top-down", 10000, -10000, 1, 0, IMAGE_ERROR_NO_MEMORY},
    };
    // Too many pixels is reported ahead of missing rows: 5000 * 10000 = 50 million is still judged
    // by its rows, while 100 million is refused for its size. The limit goes by pixels, not bytes,
    // as the one-bit case would need only about 12.5 million bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray b = good.left(good.size() - c.cut);
        // Offsets 18, 22 and 28 are the width, the height and the bits per pixel. A negative
        // height goes in as its two's complement bytes.
        PutLe(&b, 18, (uint32_t)c.width, 4);
        PutLe(&b, 22, (uint32_t)c.height, 4);
        PutLe(&b, 28, (uint32_t)c.bpp, 2);
        EXPECT_EQ(LoadBytes("claim-case.bmp", b), c.want);
    }
    EXPECT_STREQ(ImageErrorText(IMAGE_ERROR_DAMAGED), "the image file is damaged");
    EXPECT_STREQ(ImageErrorText(IMAGE_ERROR_NO_MEMORY), "not enough memory for the image");
}

TEST(ImagingLoad, RefusesPngJpegAndGifHeadersClaimingHugePictures) {
    QByteArray png = SampleFile(IMAGE_FORMAT_PNG, "claim.png");
    ASSERT_EQ(png.mid(12, 4), QByteArray("IHDR"));
    // The IHDR data begins at offset 16 with the width and then the height, four bytes each.
    PutBe(&png, 16, 10000, 4);
    PutBe(&png, 20, 10000, 4);
    // The checksum covers the chunk type and its 13 data bytes, 17 from offset 12. Without a new
    // one the file could be refused as damaged and its size would never be tested.
    PutBe(&png, 29, Crc32(png.constData() + 12, 17), 4);

    QByteArray jpeg = SampleFile(IMAGE_FORMAT_JPEG, "claim.jpg");
    // Finds the baseline frame header. Behind the two marker bytes come a two-byte length and one
    // byte of precision, so the height is at + 5 and the width at + 7.
    const int sof = (int)jpeg.indexOf(QByteArray("\xff\xc0", 2));
    ASSERT_GT(sof, 0);
    PutBe(&jpeg, sof + 5, 10000, 2);
    PutBe(&jpeg, sof + 7, 10000, 2);

    QByteArray gif = SampleFile(IMAGE_FORMAT_GIF, "claim.gif");
    ASSERT_TRUE(gif.startsWith("GIF89a"));
    // Only the logical screen size at offsets 6 and 8 grows; the frame inside still describes the
    // small picture.
    PutLe(&gif, 6, 10000, 2);
    PutLe(&gif, 8, 10000, 2);

    EXPECT_EQ(LoadBytes("huge.png", png), IMAGE_ERROR_NO_MEMORY);
    EXPECT_EQ(LoadBytes("huge.jpg", jpeg), IMAGE_ERROR_NO_MEMORY);
    EXPECT_EQ(LoadBytes("huge.gif", gif), IMAGE_ERROR_NO_MEMORY);
}

// Repeated rows and runs take a short cut through the colour table; the picture stays the same.
TEST(ImagingDib, PaletteOfRepeatedRowsAndRunsKeepsEveryPixel) {
    // Rows 0 and 1 are four pixels of the fill colour and then red; rows 2 and 3 are green and
    // then four of the fill colour. That gives runs within rows, repeated rows and a change
    // between them, with three colours in all.
    QImage img(5, 4, QImage::Format_ARGB32);
    img.fill(qRgb(10, 20, 30));
    img.setPixel(4, 0, qRgb(200, 0, 0));
    img.setPixel(4, 1, qRgb(200, 0, 0)); // row 1 repeats row 0
    img.setPixel(0, 2, qRgb(0, 200, 0)); // row 2 differs; row 3 repeats it
    img.setPixel(0, 3, qRgb(0, 200, 0));
    img.setPixel(1, 3, qRgb(10, 20, 30));
    const QImage out = ImageToIndexed(img, 16);
    ASSERT_EQ(out.format(), QImage::Format_Indexed8);
    EXPECT_EQ(out.colorCount(), 3);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(out.pixel(x, y), img.pixel(x, y)) << x << "," << y;
}

namespace {

// A memory context with a bitmap compatible with it: colour when made on the screen's context,
// monochrome when made on the memory context itself.
struct DdbFixture {
    // The members are set up in the order they are declared, so both contexts exist when the
    // constructor makes the bitmap.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    DdbFixture(int w, int h, bool mono) {
        bitmap = CreateCompatibleBitmap(mono ? mem : screen, w, h);
        old = SelectObject(mem, bitmap);
        // A new bitmap's contents are undefined, so it is painted white; the tests count on
        // untouched pixels being white.
        PatBlt(mem, 0, 0, w, h, WHITENESS);
    }
    ~DdbFixture() {
        // The old bitmap goes back first, because a bitmap cannot be deleted while it is selected
        // into a context. The screen context came from GetDC and is therefore released, not
        // deleted.
        SelectObject(mem, old);
        DeleteObject(bitmap);
        DeleteDC(mem);
        ReleaseDC(nullptr, screen);
    }
};

TEST(ImagingDdb, ConvertsADeviceBitmapAndReadsItsPixels) {
    DdbFixture colour(8, 6, false);
    // A COLORREF has red in its low byte, so 0x0000FF is red. The PNG check further down expects
    // qRgb(255, 0, 0) at the same place.
    SetPixel(colour.mem, 2, 1, 0x0000FF);
    SetPixel(colour.mem, 7, 5, 0x123456);
    IMAGE_BITMAP b{};
    ASSERT_EQ(ImageConvertFromDDB(&b, colour.mem, colour.bitmap), IMAGE_SUCCESS);
    EXPECT_EQ(ImageBitmapWidth(&b), 8);
    EXPECT_EQ(ImageBitmapHeight(&b), 6);
    EXPECT_EQ(ImageBitmapBitsPerPixel(&b), 24);
    // Row first, then column.
    EXPECT_EQ(ImageGetPixelColor(&b, 1, 2), 0x0000FFu);
    // The pixel set at x = 7, y = 5 is the last one of the 8 by 6 picture, so this also reads at
    // the far edge of both ranges.
    EXPECT_EQ(ImageGetPixelColor(&b, 5, 7), 0x123456u);
    EXPECT_EQ(ImageGetPixelColor(&b, 0, 0), 0xFFFFFFu);
    // One step outside on each side: rows run from 0 to 5 and columns from 0 to 7. The answer
    // (COLORREF)-1 is 0xFFFFFFFF, which no RGB colour equals because its top byte is 0.
    for (const auto& off : {std::pair<int, int>{-1, 0}, {0, -1}, {6, 0}, {0, 8}})
        EXPECT_EQ(ImageGetPixelColor(&b, off.first, off.second), (COLORREF)-1);
    // Drawing on the device bitmap later does not reach the converted copy.
    SetPixel(colour.mem, 0, 0, 0);
    EXPECT_EQ(ImageGetPixelColor(&b, 0, 0), 0xFFFFFFu);
    // It saves like any loaded bitmap.
    const std::string png = TempPath("ddb.png");
    EXPECT_EQ(ImageSaveFile(png.c_str(), &b, IMAGE_FORMAT_PNG, 24, 2, nullptr), IMAGE_SUCCESS);
    EXPECT_EQ(QImage(QString::fromStdString(png)).pixel(2, 1), qRgb(255, 0, 0));
    ImageFreeBitmap(&b);
    // A freed bitmap answers like a place outside the picture, and the same structure is used
    // again below.
    EXPECT_EQ(ImageGetPixelColor(&b, 0, 0), (COLORREF)-1);

    DdbFixture mono(5, 5, true);
    SetPixel(mono.mem, 1, 3, 0x000000);
    ASSERT_EQ(ImageConvertFromDDB(&b, mono.mem, mono.bitmap), IMAGE_SUCCESS);
    EXPECT_EQ(ImageBitmapBitsPerPixel(&b), 1);
    // Black was set at x = 1, y = 3, so it is read as row 3, column 1. The mirrored place must be
    // white: in a square picture swapped arguments stay in range and only the colours give them
    // away.
    EXPECT_EQ(ImageGetPixelColor(&b, 3, 1), 0u);
    EXPECT_EQ(ImageGetPixelColor(&b, 1, 3), 0xFFFFFFu);
    ImageFreeBitmap(&b);

    // A null device bitmap is a bitmap error and leaves the target empty, while a null target is a
    // parameter error.
    EXPECT_EQ(ImageConvertFromDDB(&b, mono.mem, nullptr), IMAGE_ERROR_BITMAP);
    EXPECT_EQ(b.Data, nullptr);
    EXPECT_EQ(ImageConvertFromDDB(nullptr, mono.mem, mono.bitmap), IMAGE_ERROR_PARAMETER);
    EXPECT_EQ(ImageGetPixelColor(nullptr, 0, 0), (COLORREF)-1);
}

} // namespace
