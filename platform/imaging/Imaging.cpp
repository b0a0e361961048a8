/*
 * Turns BMP, PNG, JPEG and GIF files into bitmap handles, exchanges those handles with packed DIBs
 * and GDI bitmaps, and writes them back to files. Loading recognises the format from the bytes,
 * works out the depth the file stores, then either keeps a simple 24-bit BMP as raw bytes or
 * checks the claimed size and decodes through Qt. Either way the result lands in one
 * ImageBitmapData behind the handle, which saving, conversion and the queries read. The functions
 * that fill a handle overwrite its pointer without freeing it, so a handle still holding a picture
 * must go through ImageFreeBitmap first.
 */
#include "platform/imaging/Imaging.h"
#include "platform/imaging/DibImage.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/CodePage.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>

#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A new object holds its picture in one of two forms: image, or plainBmp with image still null.
// Code that needs pixels must go through Image(), because reading the image field directly can
// find it null.
struct ImageBitmapData {
    mutable QImage image; // made from plainBmp on first use when that holds the picture
    int bitsPerPixel = 0; // depth the bitmap converts to: 1, 4, 8, 24 or 32
    // A plain 24-bit BMP file, kept as read: its DIB is a copy of its rows, with no image between.
    QByteArray plainBmp;
    // Set only together with plainBmp, and the height is positive even for a top-down file.
    // Otherwise the image itself gives the size.
    int width = 0, height = 0;

    // The result is cached in the mutable field, so the first call changes the object even through
    // a const reference; threads sharing a bitmap need their own locking. plainBmp is kept
    // afterwards, so Width, Height and the direct DIB copy go on using it.
    const QImage& Image() const {
        // The 14 bytes skipped are the BMP file header; a packed DIB starts at the info header
        // behind it.
        if (image.isNull() && !plainBmp.isEmpty())
            image = DibToImage(plainBmp.constData() + 14, (size_t)plainBmp.size() - 14);
        return image;
    }
    // Answers from the stored numbers for a plain BMP, so asking for the size does not force a
    // decode.
    int Width() const { return plainBmp.isEmpty() ? image.width() : width; }
    int Height() const { return plainBmp.isEmpty() ? image.height() : height; }
};

namespace {

// The model hands paths in the ANSI code page; a path that does not survive the round trip
// through cp932 is taken as the file system's own bytes.
QString PathFromAnsi(LPCSTR path) {
    std::string s(path);
    bool ascii = true;
    for (unsigned char c : s) ascii = ascii && c < 0x80;
    if (ascii) return QString::fromLatin1(s.c_str());
    // The first call, with no buffer, only returns the number of UTF-16 units needed; the second
    // one fills the string. The way back below works in the same two steps.
    int n = MultiByteToWideChar(CP_ACP, 0, s.data(), (int)s.size(), nullptr, 0);
    if (n > 0) {
        std::u16string w((size_t)n, u'\0');
        MultiByteToWideChar(CP_ACP, 0, s.data(), (int)s.size(), w.data(), n);
        int m = WideCharToMultiByte(CP_ACP, 0, w.data(), n, nullptr, 0, nullptr, nullptr);
        std::string back((size_t)(m > 0 ? m : 0), '\0');
        if (m > 0) WideCharToMultiByte(CP_ACP, 0, w.data(), n, back.data(), m, nullptr, nullptr);
        // Bytes that are not valid in the code page do not come back the same, so only an exact
        // match proves the path was ANSI text.
        if (back == s) return QString::fromUtf16(w.data(), n);
    }
    return QFile::decodeName(QByteArray(s.c_str()));
}

// Goes by the leading signature, never by the file's extension, and returns 0 when none matches.
// Each length test comes first, so short or empty data is not read past its end.
int FormatOfContent(const QByteArray& d) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData());
    int n = d.size();
    if (n >= 2 && p[0] == 'B' && p[1] == 'M') return IMAGE_FORMAT_BMP;
    if (n >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) return IMAGE_FORMAT_PNG;
    if (n >= 3 && p[0] == 0xff && p[1] == 0xd8 && p[2] == 0xff) return IMAGE_FORMAT_JPEG;
    if (n >= 6 && (std::memcmp(p, "GIF87a", 6) == 0 || std::memcmp(p, "GIF89a", 6) == 0))
        return IMAGE_FORMAT_GIF;
    return 0;
}

// The names by which Qt's reader and writer pick their handler. ImageSaveFile also uses the null
// result to refuse an unknown format.
const char* QtFormatName(int format) {
    switch (format) {
    case IMAGE_FORMAT_BMP:
        return "bmp";
    case IMAGE_FORMAT_PNG:
        return "png";
    case IMAGE_FORMAT_JPEG:
        return "jpeg";
    case IMAGE_FORMAT_GIF:
        return "gif";
    }
    return nullptr;
}

// The DIB depth (1, 4, 8, 24, 32) that keeps what the file stores; 0 when the header is short.
int StoredDepth(int format, const QByteArray& d) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData());
    int n = d.size();
    // Rounds up to the next depth a DIB can have here: 2 bits become 4, 5 bits become 8.
    auto fit = [](int bits) { return bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : bits <= 24 ? 24 : 32; };
    switch (format) {
    case IMAGE_FORMAT_BMP: {
        if (n < 30) return 0;
        // A 12-byte header has 16-bit width and height, which puts its bit count at offset 24
        // instead of 28.
        DWORD hdr = p[14] | (p[15] << 8) | (p[16] << 16) | ((DWORD)p[17] << 24);
        int bits = hdr == 12 ? (p[24] | (p[25] << 8)) : (p[28] | (p[29] << 8));
        // 16 bits is not among the depths ValidDepth accepts, so such pictures are widened to 24.
        if (bits == 16) return 24;
        return bits == 32 ? 32 : fit(bits);
    }
    case IMAGE_FORMAT_PNG: {
        // The 8-byte signature, the 8 bytes of chunk length and type, and 8 bytes of width and
        // height put the bit depth at offset 24 and the colour type at 25.
        if (n < 26) return 0;
        int depth = p[24], type = p[25];
        switch (type) {
        case 0: // grey
            // 16-bit grey is reduced to 8, and 2-bit grey is rounded up to 4.
            return depth > 8 ? 8 : fit(depth);
        case 3: // palette
            return fit(depth);
        case 2: // RGB
            return 24;
        default: // grey or RGB with alpha
            return 32;
        }
    }
    case IMAGE_FORMAT_JPEG: {
        // Starts behind the two-byte start marker and walks from segment to segment until a frame
        // header tells the number of components. Data that ends or breaks off before that counts
        // as 24 bits.
        int pos = 2;
        while (pos + 4 <= n) {
            if (p[pos] != 0xff) return 24;
            int marker = p[pos + 1];
            // A marker may be preceded by extra 0xff fill bytes; step over one at a time.
            if (marker == 0xff) {
                ++pos;
                continue;
            }
            // These markers stand alone with no length field, so reading one would take the
            // following bytes for a length.
            if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd9)) {
                pos += 2;
                continue;
            }
            // The length is big-endian and counts its own two bytes but not the marker, hence the
            // step of 2 + len to the next segment.
            int len = (p[pos + 2] << 8) | p[pos + 3];
            // Frame headers lie in 0xc0 to 0xcf, except 0xc4, 0xc8 and 0xcc, which have other
            // meanings.
            if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
                if (pos + 9 >= n) return 24;
                // Marker, length, precision, height and width take 2 + 2 + 1 + 2 + 2 = 9 bytes, so
                // the component count is at offset 9. One component means grey.
                return p[pos + 9] == 1 ? 8 : 24;
            }
            pos += 2 + len;
        }
        return 24;
    }
    case IMAGE_FORMAT_GIF: {
        if (n < 11) return 8;
        int packed = p[10];
        // The top bit says a global colour table exists, and the low three bits hold its index
        // width less one: 0x91 gives 1 + 1 = 2 bits, rounded up to 4. Without a global table, 8
        // bits cover whatever the frames bring.
        return (packed & 0x80) ? fit((packed & 7) + 1) : 8;
    }
    }
    return 0;
}

// No sheet picture comes near this (a scanned A4 page at 600 dpi is 35 million); a header that
// claims more is refused before anything is decoded or allocated.
constexpr long long kMaxPixels = 50000000;

unsigned Le16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
// Takes the sign from 32 bits and then widens, so that negating a height of -2147483648 does not
// overflow.
long long Le32s(const unsigned char* p) {
    return (int32_t)(p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24));
}

// Checks the size the header claims before decoding: IMAGE_SUCCESS, IMAGE_ERROR_NO_MEMORY for a
// picture beyond kMaxPixels, IMAGE_ERROR_DAMAGED for an uncompressed BMP whose rows the file
// cannot hold. Headers that cannot be read are left to the decoder.
int CheckClaimedSize(int format, const QByteArray& d, QImageReader& reader) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData());
    const long long n = d.size();
    if (format == IMAGE_FORMAT_GIF) {
        // Every frame is drawn onto the logical screen, so that is the picture's size.
        if (n >= 10 && (long long)Le16(p + 6) * Le16(p + 8) > kMaxPixels) return IMAGE_ERROR_NO_MEMORY;
    }
    if (format != IMAGE_FORMAT_BMP) {
        // Asks for the size before any pixels are read. An invalid answer is no refusal; the
        // decoder then decides.
        const QSize size = reader.size();
        if (size.isValid() && (long long)size.width() * size.height() > kMaxPixels)
            return IMAGE_ERROR_NO_MEMORY;
        return IMAGE_SUCCESS;
    }
    if (n < 18) return IMAGE_SUCCESS;
    const long long hdr = (uint32_t)Le32s(p + 14);
    long long width, height, bits, compression = 0;
    if (hdr == 12) {
        if (n < 26) return IMAGE_SUCCESS;
        width = Le16(p + 18);
        height = Le16(p + 20);
        bits = Le16(p + 24);
    } else {
        if (hdr < 40 || n < 34) return IMAGE_SUCCESS;
        width = Le32s(p + 18);
        height = Le32s(p + 22);
        bits = Le16(p + 28);
        compression = (uint32_t)Le32s(p + 30);
    }
    if (height < 0) height = -height; // top-down rows
    if (width <= 0 || height == 0) return IMAGE_SUCCESS;
    // Both factors are below 2^32 and come from at most 31 bits of magnitude plus the one extreme
    // height, so the product fits into 64 bits.
    if (width * height > kMaxPixels) return IMAGE_ERROR_NO_MEMORY;
    // Uncompressed and bit-field rows are stored in full; run-length data may end early.
    if (compression == 0 || compression == 3 || compression == 6) {
        // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, (240 + 31) /
        // 32 = 8 words, 32 bytes.
        const long long stride = (width * bits + 31) / 32 * 4;
        // Counts the 14-byte file header, the info header and the rows, but no colour table, so
        // this is a lower bound on the size needed.
        if (n < 14 + hdr + stride * height) return IMAGE_ERROR_DAMAGED;
    }
    return IMAGE_SUCCESS;
}

// Zero is not a depth here; ImageLoadFile and ImageSaveFile let it through separately as "use the
// picture's own".
bool ValidDepth(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32;
}

// Each byte is widened before the shift so the top one cannot run into a sign bit. Callers cast
// the result to LONG for signed fields.
DWORD Le32(const unsigned char* p) {
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

// A plain 24-bit BMP (the usual picture of a print file): a 40-byte header, no colour table, the
// rows right after it and all of them in the file. Its DIB is read straight from the bytes,
// without the image plugins; anything else, or a very large picture, is left to the decoder.
bool IsPlainBmp(int format, const QByteArray& d) {
    // 54 bytes are the 14-byte file header plus the 40-byte info header; the fixed offsets below
    // depend on this check.
    if (format != IMAGE_FORMAT_BMP || d.size() < 54) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData());
    auto word = [p](int at) { return (unsigned)(p[at] | (p[at + 1] << 8)); };
    const long long width = (LONG)Le32(p + 18), height = (LONG)Le32(p + 22);
    if (Le32(p + 10) != 54 || Le32(p + 14) != 40 || word(26) != 1 || word(28) != 24 ||
        Le32(p + 30) != BI_RGB || Le32(p + 46) != 0 || (LONG)Le32(p + 38) < 0 || (LONG)Le32(p + 42) < 0)
        return false;
    // The limit is 16,777,216 pixels, well under kMaxPixels, which is why the plain path can skip
    // CheckClaimedSize.
    if (width <= 0 || height == 0 || width * (height < 0 ? -height : height) > 4096LL * 4096) return false;
    // Confirms that the rows fit into the bytes; PlainBmpToDib copies them without checking again.
    return IsPackedDib(p + 14, (size_t)d.size() - 14);
}

// The DIB of a plain BMP, byte for byte what converting its decoded image gives: bottom-up rows
// with zero padding, the resolution the file gives or else an image's default.
HGLOBAL PlainBmpToDib(const QByteArray& d) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData());
    const LONG w = (LONG)Le32(p + 18), h = (LONG)Le32(p + 22);
    const LONG rows = h < 0 ? -h : h;
    // Rounds the row up to a multiple of 4: 5 pixels are 15 bytes, (15 + 3) & ~3 = 16.
    const size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
    // GHND also zeroes the memory. The copy below writes only the pixel bytes of each row, so the
    // padding stays zero whatever the file had there.
    HGLOBAL mem = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + stride * rows);
    if (!mem) return nullptr;
    // Exists only to learn the resolution Qt gives a new image, used where the file states 0.
    const QImage probe(1, 1, QImage::Format_RGB32);
    const LONG xppm = (LONG)Le32(p + 38), yppm = (LONG)Le32(p + 42);
    BITMAPINFOHEADER bih{};
    bih.biSize = sizeof(BITMAPINFOHEADER);
    bih.biWidth = w;
    bih.biHeight = rows;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    bih.biSizeImage = (DWORD)(stride * rows);
    bih.biXPelsPerMeter = xppm > 0 ? xppm : probe.dotsPerMeterX() > 0 ? probe.dotsPerMeterX() : 0;
    bih.biYPelsPerMeter = yppm > 0 ? yppm : probe.dotsPerMeterY() > 0 ? probe.dotsPerMeterY() : 0;
    BYTE* out = static_cast<BYTE*>(GlobalLock(mem));
    std::memcpy(out, &bih, sizeof bih);
    BYTE* bits = out + sizeof bih;
    const unsigned char* in = p + 54;
    // A negative height means the file's first row is the top one, so the rows are taken in
    // reverse: of 3 rows, output row 0 is input row 2.
    for (LONG r = 0; r < rows; ++r)
        std::memcpy(bits + r * stride, in + (h < 0 ? rows - 1 - r : r) * stride, (size_t)w * 3);
    GlobalUnlock(mem);
    return mem;
}

// Hands a decoded picture (or a plain BMP's bytes) to the bitmap and fills the file information.
int TakeImage(const QImage& img, const QByteArray& plainBmp, int format, int stored, int bitsPerPixel,
              qsizetype fileSize, IMAGE_BITMAP* bitmap, IMAGE_FILE_INFO* info) {
    auto* data = new (std::nothrow) ImageBitmapData;
    if (!data) return IMAGE_ERROR_NO_MEMORY;
    data->image = img;
    data->plainBmp = plainBmp;
    if (!plainBmp.isEmpty()) {
        const auto* p = reinterpret_cast<const unsigned char*>(plainBmp.constData());
        const LONG h = (LONG)Le32(p + 22);
        data->width = (LONG)Le32(p + 18);
        data->height = h < 0 ? -h : h;
    }
    // Zero means the caller has no wish, so the bitmap converts to the depth found in the file.
    data->bitsPerPixel = bitsPerPixel ? bitsPerPixel : stored;
    bitmap->Data = data;
    if (info) {
        info->Format = format;
        info->Width = data->Width();
        info->Height = data->Height();
        // Reports the file's own depth, even if the caller asked for another;
        // ImageBitmapBitsPerPixel gives the one chosen.
        info->BitsPerPixel = stored;
        info->SizeDisk = (INT)fileSize;
    }
    return IMAGE_SUCCESS;
}

// QSaveFile writes to a temporary file and replaces the target only in commit, so a failed save
// leaves an existing file as it was.
int CommitBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return IMAGE_ERROR_FILE_WRITE;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return IMAGE_ERROR_FILE_WRITE;
    }
    return f.commit() ? IMAGE_SUCCESS : IMAGE_ERROR_FILE_WRITE;
}

// The output callback of giflib. UserData is the byte array passed to EGifOpen, and returning the
// full length reports success.
int GifWrite(GifFileType* gif, const GifByteType* data, int len) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), len);
    return len;
}

// GIF with at most 2^bpp colours; fully transparent pixels keep one transparent entry.
bool EncodeGif(const QImage& image, int bpp, QByteArray* out) {
    QImage src = image;
    int transparent = -1;
    // GIF has no partial transparency. Pixels with alpha under 128 all become the same value 0, so
    // they need a single table entry, and the rest become fully opaque. Indexed images keep their
    // table, which is searched below.
    if (src.hasAlphaChannel() && src.format() != QImage::Format_Indexed8) {
        src = src.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < src.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(src.scanLine(y));
            for (int x = 0; x < src.width(); ++x) row[x] = qAlpha(row[x]) < 128 ? 0u : (row[x] | 0xff000000u);
        }
    }
    QImage idx = ImageToIndexed(src, 1 << bpp);
    if (idx.isNull()) return false;
    QList<QRgb> ct = idx.colorTable();
    for (int i = 0; i < ct.size(); ++i)
        if (qAlpha(ct[i]) < 128) {
            transparent = i;
            break;
        }
    // A GIF colour table must have a power of two entries, at least 2: 5 colours give 8. The
    // entries left over stay zero.
    int mapSize = 2;
    while (mapSize < ct.size()) mapSize <<= 1;
    std::vector<GifColorType> colors((size_t)mapSize);
    for (int i = 0; i < ct.size(); ++i) {
        colors[i].Red = (GifByteType)qRed(ct[i]);
        colors[i].Green = (GifByteType)qGreen(ct[i]);
        colors[i].Blue = (GifByteType)qBlue(ct[i]);
    }
    ColorMapObject* map = GifMakeMapObject(mapSize, colors.data());
    if (!map) return false;
    int err = 0;
    GifFileType* gif = EGifOpen(out, GifWrite, &err);
    if (!gif) {
        GifFreeMapObject(map);
        return false;
    }
    // The transparency extension belongs to GIF89a, and the version has to be chosen before the
    // screen descriptor writes the header.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, idx.width(), idx.height(), 8, 0, map) == GIF_OK;
    if (ok && transparent >= 0) {
        // The first byte flags a transparent colour, the next two are a zero delay, the last is
        // the colour's index. The block applies to the image that follows, so it must be written
        // before the image descriptor.
        GifByteType ext[4] = {0x01, 0, 0, (GifByteType)transparent};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, idx.width(), idx.height(), false, nullptr) == GIF_OK;
    // giflib wants a writable line, so each row is copied out of the constant image, without the
    // padding at its end.
    std::vector<GifPixelType> line((size_t)idx.width());
    for (int y = 0; ok && y < idx.height(); ++y) {
        std::memcpy(line.data(), idx.constScanLine(y), line.size());
        ok = EGifPutLine(gif, line.data(), idx.width()) == GIF_OK;
    }
    // Closing is needed after a failure too, because it frees the encoder. It also writes the end
    // of the file, so its own error makes the result bad.
    if (EGifCloseFile(gif, &err) != GIF_OK) ok = false;
    // giflib works with its own copy of the table, so this one is still ours to free.
    GifFreeMapObject(map);
    return ok;
}

} // namespace

int ImageLoadFile(LPCSTR path, IMAGE_BITMAP* bitmap, int bitsPerPixel, int colorOrder, const void* options,
                  IMAGE_FILE_INFO* info) {
    (void)options;
    if (!path || !bitmap || (bitsPerPixel != 0 && !ValidDepth(bitsPerPixel)) || colorOrder < 0 ||
        colorOrder > 2)
        return IMAGE_ERROR_PARAMETER;
    // Cleared before the file is touched, so every later failure leaves an empty handle that
    // ImageFreeBitmap accepts.
    bitmap->Data = nullptr;
    if (info) std::memset(info, 0, sizeof *info);
    QFile f(PathFromAnsi(path));
    if (!f.open(QIODevice::ReadOnly)) return IMAGE_ERROR_FILE_OPEN;
    QByteArray bytes = f.readAll();
    f.close();
    int format = FormatOfContent(bytes);
    if (!format) return IMAGE_ERROR_FORMAT;
    int stored = StoredDepth(format, bytes);
    if (!stored) return IMAGE_ERROR_DAMAGED;
    if (IsPlainBmp(format, bytes))
        return TakeImage(QImage(), bytes, format, stored, bitsPerPixel, bytes.size(), bitmap, info);

    // The buffer reads from bytes directly, so bytes must stay alive and unchanged until the
    // reader is done.
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, QtFormatName(format));
    // Pixels stay in the order the file stores them; an orientation noted in its metadata is not
    // applied.
    reader.setAutoTransform(false);
    // Has to come before read(), which allocates the whole picture.
    const int claimed = CheckClaimedSize(format, bytes, reader);
    if (claimed != IMAGE_SUCCESS) return claimed;
    QImage img = reader.read();
    if (img.isNull()) return IMAGE_ERROR_DAMAGED;

    return TakeImage(img, QByteArray(), format, stored, bitsPerPixel, bytes.size(), bitmap, info);
}

int ImageSaveFile(LPCSTR path, IMAGE_BITMAP* bitmap, int format, int bitsPerPixel, int qualityFactor,
                  const void* options) {
    (void)options;
    if (!path || !bitmap || (bitsPerPixel != 0 && !ValidDepth(bitsPerPixel))) return IMAGE_ERROR_PARAMETER;
    // For a plain BMP this is where the image gets decoded, so data that fails to decode is
    // refused before a file is opened.
    if (!bitmap->Data || bitmap->Data->Image().isNull()) return IMAGE_ERROR_BITMAP;
    if (!QtFormatName(format)) return IMAGE_ERROR_FORMAT;
    const QImage& img = bitmap->Data->Image();
    int bpp = bitsPerPixel ? bitsPerPixel : bitmap->Data->bitsPerPixel;
    QString file = PathFromAnsi(path);

    if (format == IMAGE_FORMAT_BMP) {
        HGLOBAL dib = ImageToDib(img, bpp);
        if (!dib) return IMAGE_ERROR_NO_MEMORY;
        size_t size = GlobalSize(dib);
        BITMAPFILEHEADER fh{};
        // The letters "BM" as a little-endian word.
        fh.bfType = 0x4d42;
        fh.bfSize = (DWORD)(sizeof fh + size);
        const auto* bih = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
        // The rows start behind both headers and the colour table of 4 bytes per entry: with a
        // 40-byte header and 256 entries, 14 + 40 + 1024 = 1078.
        fh.bfOffBits = (DWORD)(sizeof fh + bih->biSize + bih->biClrUsed * 4);
        QByteArray bytes(reinterpret_cast<const char*>(&fh), sizeof fh);
        bytes.append(reinterpret_cast<const char*>(bih), (qsizetype)size);
        GlobalUnlock(dib);
        GlobalFree(dib);
        return CommitBytes(file, bytes);
    }
    if (format == IMAGE_FORMAT_GIF) {
        QByteArray bytes;
        // GIF holds at most 256 colours, so 24 and 32 bits are cut to 8.
        if (!EncodeGif(img, bpp > 8 ? 8 : bpp, &bytes)) return IMAGE_ERROR_FAILURE;
        return CommitBytes(file, bytes);
    }

    QImage out;
    if (format == IMAGE_FORMAT_JPEG) {
        // JPEG has no palette, so each depth up to 8 is written as grey, and colour is lost.
        out = bpp <= 8 ? img.convertToFormat(QImage::Format_Grayscale8)
                       : img.convertToFormat(QImage::Format_RGB888);
    } else if (bpp <= 8) {
        out = ImageToIndexed(img, 1 << bpp);
    } else if (bpp == 24) {
        out = img.convertToFormat(QImage::Format_RGB888);
    } else {
        out = img.convertToFormat(QImage::Format_ARGB32);
    }
    if (out.isNull()) return IMAGE_ERROR_NO_MEMORY;

    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return IMAGE_ERROR_FILE_WRITE;
    QImageWriter writer(&f, QtFormatName(format));
    if (format == IMAGE_FORMAT_JPEG) {
        // The factor runs opposite to Qt's quality: 2 or less is best (100) and 255 or more is
        // worst (1). For 128, 126 * 99 / 253 = 49, giving quality 51.
        int q = qualityFactor <= 2 ? 100 : qualityFactor >= 255 ? 1 : 100 - (qualityFactor - 2) * 99 / 253;
        writer.setQuality(q);
    }
    if (!writer.write(out)) {
        f.cancelWriting();
        return IMAGE_ERROR_FILE_WRITE;
    }
    return f.commit() ? IMAGE_SUCCESS : IMAGE_ERROR_FILE_WRITE;
}

HGLOBAL ImageConvertToDIB(const IMAGE_BITMAP* bitmap) {
    if (!bitmap || !bitmap->Data) return nullptr;
    const ImageBitmapData& d = *bitmap->Data;
    // The raw copy yields 24 bits only; a plain BMP loaded with another depth has to be decoded
    // and converted.
    if (!d.plainBmp.isEmpty() && d.bitsPerPixel == 24) return PlainBmpToDib(d.plainBmp);
    return ImageToDib(d.Image(), d.bitsPerPixel);
}

// Takes over the DIB memory and frees it on failure as well as on success, so the caller must not
// use the handle afterwards.
int ImageConvertFromDIB(IMAGE_BITMAP* bitmap, HGLOBAL dib) {
    if (!bitmap) {
        GlobalFree(dib);
        return IMAGE_ERROR_PARAMETER;
    }
    bitmap->Data = nullptr;
    if (!dib) return IMAGE_ERROR_PARAMETER;
    QImage img = DibToImage(dib);
    int bpp = 0;
    if (!img.isNull()) {
        // The depth has to be read here, before the memory is freed. A non-null image shows that
        // the header was readable.
        const auto* bih = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
        // In the 12-byte header the bit count follows a 4-byte size and three 16-bit fields, at
        // byte 10, which is WORD index 5.
        bpp = bih->biSize == 12 ? reinterpret_cast<const WORD*>(bih)[5] : bih->biBitCount;
        GlobalUnlock(dib);
    }
    GlobalFree(dib);
    if (img.isNull()) return IMAGE_ERROR_BITMAP;
    auto* data = new (std::nothrow) ImageBitmapData;
    if (!data) return IMAGE_ERROR_NO_MEMORY;
    data->image = img;
    data->bitsPerPixel = bpp == 16 ? 24 : bpp;
    bitmap->Data = data;
    return IMAGE_SUCCESS;
}

// Deleting a null pointer does nothing and the pointer is cleared, so freeing an empty handle, or
// the same one twice, succeeds.
int ImageFreeBitmap(IMAGE_BITMAP* bitmap) {
    if (!bitmap) return IMAGE_ERROR_PARAMETER;
    delete bitmap->Data;
    bitmap->Data = nullptr;
    return IMAGE_SUCCESS;
}

int ImageConvertFromDDB(IMAGE_BITMAP* bitmap, HDC hdc, HBITMAP hBitmap) {
    if (!bitmap) return IMAGE_ERROR_PARAMETER;
    bitmap->Data = nullptr;
    const QImage* source = GetBitmapImage(hBitmap);
    BITMAP info{};
    if (!hdc || !source || source->isNull() || !GetObject(hBitmap, sizeof info, &info))
        return IMAGE_ERROR_BITMAP;
    auto* data = new (std::nothrow) ImageBitmapData;
    if (!data) return IMAGE_ERROR_NO_MEMORY;
    data->image = *source; // shares the pixels until either side changes
    // A monochrome bitmap stays at 1 bit; every other screen depth converts to 24.
    data->bitsPerPixel = info.bmBitsPixel == 1 ? 1 : 24;
    bitmap->Data = data;
    return IMAGE_SUCCESS;
}

// Row 0 is the top of the picture. A missing bitmap or a position outside gives (COLORREF)-1,
// which no real colour equals, since the top byte of those is 0.
COLORREF ImageGetPixelColor(const IMAGE_BITMAP* bitmap, int row, int column) {
    if (!bitmap || !bitmap->Data) return (COLORREF)-1;
    const QImage& img = bitmap->Data->Image();
    if (row < 0 || column < 0 || row >= img.height() || column >= img.width()) return (COLORREF)-1;
    // Images of 32 bits are read straight from the row, which is quicker than pixel(); the others
    // need pixel() to look up or convert the value.
    const QRgb c = img.depth() == 32 ? reinterpret_cast<const QRgb*>(img.constScanLine(row))[column]
                                     : img.pixel(column, row);
    // QRgb keeps red above blue, COLORREF the reverse, so the channels are put together anew: pure
    // red becomes 0x000000ff. Alpha is dropped.
    return (COLORREF)qRed(c) | ((COLORREF)qGreen(c) << 8) | ((COLORREF)qBlue(c) << 16);
}

int ImageBitmapWidth(const IMAGE_BITMAP* b) {
    return b && b->Data ? b->Data->Width() : 0;
}
int ImageBitmapHeight(const IMAGE_BITMAP* b) {
    return b && b->Data ? b->Data->Height() : 0;
}
// The depth the bitmap converts to, which may differ from that of the file; 0 for an empty handle.
int ImageBitmapBitsPerPixel(const IMAGE_BITMAP* b) {
    return b && b->Data ? b->Data->bitsPerPixel : 0;
}

// Returns constant strings that must not be freed. Codes without a case, such as
// IMAGE_ERROR_FAILURE, get the general text at the end, so the result is never null.
const char* ImageErrorText(int code) {
    switch (code) {
    case IMAGE_SUCCESS:
        return "success";
    case IMAGE_ERROR_NO_MEMORY:
        return "not enough memory for the image";
    case IMAGE_ERROR_FILE_OPEN:
        return "the image file cannot be opened";
    case IMAGE_ERROR_FORMAT:
        return "unsupported image format (BMP, JPEG, PNG and GIF are supported)";
    case IMAGE_ERROR_DAMAGED:
        return "the image file is damaged";
    case IMAGE_ERROR_BITMAP:
        return "the bitmap is empty or not a readable device-independent bitmap";
    case IMAGE_ERROR_FILE_WRITE:
        return "the image file cannot be written";
    case IMAGE_ERROR_PARAMETER:
        return "invalid argument";
    }
    return "the image operation failed";
}
