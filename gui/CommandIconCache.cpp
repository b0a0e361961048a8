/*
 * Answers requests for pictures from one process-wide store and calls the given draw function for
 * those it lacks. The first request computes a key from the loaded builds, the fonts and a text
 * probe, then reads the file, whose contents count just when its key is the same. New pictures
 * mark the store dirty, and a routine run at application end writes the whole store back. The
 * store is used without a lock, so calls have to come from one thread at a time.
 */
#include "gui/CommandIconCache.h"

#include "model/draw/DefaultFonts.h"
#include "platform/gdi/Fonts.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/stat.h>

namespace {

// This text opens the key, so a new layout of the file needs a new text here to make old files
// fail the comparison.
const char kMagic[] = "qm-command-pictures 1";
// Bounds on what a file may hold, so a damaged one cannot make us allocate much.
const quint32 kMostPictures = 20000;
const int kLargestSide = 1024;

// A build of the code that draws: its build id, or its file's size and change time without one.
void AddObject(QByteArray& key, const dl_phdr_info* info) {
    QByteArray id;
    for (int i = 0; i < info->dlpi_phnum && id.isEmpty(); ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* end = p + ph.p_memsz;
        // Name and description are each padded to 4 bytes: with a 12-byte header, a 4-byte name
        // and a 20-byte id, the next note starts 36 bytes on.
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            const auto* n = reinterpret_cast<const ElfW(Nhdr)*>(p);
            const char* name = p + sizeof(ElfW(Nhdr));
            const char* desc = name + ((n->n_namesz + 3) & ~3u);
            const char* next = desc + ((n->n_descsz + 3) & ~3u);
            if (next > end) break;
            if (n->n_type == NT_GNU_BUILD_ID && n->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                id = QByteArray(desc, (int)n->n_descsz).toHex();
                break;
            }
            p = next;
        }
    }
    // The main program is listed with an empty name, and /proc/self/exe leads stat to its file.
    const char* file = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : "/proc/self/exe";
    key += file;
    struct stat st {};
    if (!id.isEmpty())
        key += ' ' + id;
    else if (::stat(file, &st) == 0)
        key += ' ' + QByteArray::number((qlonglong)st.st_size) + ' ' +
               QByteArray::number((qlonglong)st.st_mtim.tv_sec) + '.' +
               QByteArray::number((qlonglong)st.st_mtim.tv_nsec);
    key += '\n';
}

int AddLoadedObject(dl_phdr_info* info, size_t, void* data) {
    AddObject(*static_cast<QByteArray*>(data), info);
    return 0;
}

// How this platform renders text into a picture (hinting, smoothing, resolution), which no file
// says: a word in the application's font, drawn as the pictures draw theirs.
QByteArray TextProbe() {
    QImage probe(48, 16, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    QPainter p(&probe);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(QGuiApplication::font());
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 0, 48, 16), Qt::AlignCenter, QStringLiteral("Ag"));
    p.end();
    // fromRawData copies nothing; it works because probe outlives the hash call, and the painter
    // has ended before the pixels are read.
    return QCryptographicHash::hash(QByteArray::fromRawData(reinterpret_cast<const char*>(probe.constBits()),
                                                            (int)probe.sizeInBytes()),
                                    QCryptographicHash::Sha1)
        .toHex();
}

// What every kept picture depends on but the default fonts, which a session may change.
QByteArray FixedKey() {
    QByteArray key(kMagic);
    key += '\n' + QByteArray(qVersion()) + ' ' + QGuiApplication::platformName().toUtf8() + '\n';
    dl_iterate_phdr(AddLoadedObject, &key);
    key += InstalledFontsKey();
    key += TextProbe() + '\n';
    return key;
}

QByteArray DefaultFontsBytes() {
    return QByteArray(reinterpret_cast<const char*>(&g_DefaultFonts), (int)sizeof g_DefaultFonts);
}

struct Store {
    // read: the key was computed and the file tried; dirty: pictures holds something the file
    // lacks; saveAtExit: the end routine is registered, which has to happen once.
    bool read = false, dirty = false, saveAtExit = false;
    QByteArray fixedKey, defaults;
    QHash<quint64, QImage> pictures;
};

Store& TheStore() {
    static Store store;
    return store;
}

quint64 Slot(CommandPictureKind kind, UINT id, int width, int height) {
    // The kind takes bits 56 to 63, the id 24 to 55, the width 12 to 23 and the height 0 to 11.
    // Sides go up to 1024, below the 4096 that 12 bits can tell apart, so the fields do not run
    // into each other.
    return (quint64)kind << 56 | (quint64)id << 24 | (quint64)(width & 0xfff) << 12 |
           (quint64)(height & 0xfff);
}

bool Keepable(QImage::Format f) {
    return f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied ||
           f == QImage::Format_RGB32;
}

void ReadFile(const QString& path, const QByteArray& key, QHash<quint64, QImage>* pOut) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;
    QDataStream in(&f);
    in.setVersion(QDataStream::Qt_6_0);
    QByteArray storedKey;
    quint32 count = 0;
    in >> storedKey >> count;
    if (in.status() != QDataStream::Ok || storedKey != key || count > kMostPictures) return;
    // Pictures gather in a local table and reach pOut after the last check, so a file that breaks
    // off midway contributes nothing.
    QHash<quint64, QImage> pictures;
    for (quint32 i = 0; i < count; ++i) {
        quint8 kind = 0;
        quint32 id = 0;
        qint32 w = 0, h = 0, format = 0;
        QByteArray bits;
        in >> kind >> id >> w >> h >> format >> bits;
        // The exact byte count matters to the memcpy below, which takes w * 4 bytes for each of h
        // rows; a 16 x 15 picture needs 960.
        if (in.status() != QDataStream::Ok || w <= 0 || h <= 0 || w > kLargestSide || h > kLargestSide ||
            !Keepable((QImage::Format)format) || bits.size() != (qsizetype)w * h * 4)
            return;
        QImage image(w, h, (QImage::Format)format);
        for (int y = 0; y < h; ++y)
            std::memcpy(image.scanLine(y), bits.constData() + (qsizetype)y * w * 4, (size_t)w * 4);
        pictures.insert(Slot((CommandPictureKind)kind, id, w, h), image);
    }
    if (!in.atEnd()) return;
    *pOut = std::move(pictures);
}

// The kept pictures answer for the fonts and builds of now; a change of the default fonts in
// this session starts them afresh.
Store& CurrentStore() {
    Store& s = TheStore();
    // After the first call just the default fonts are compared again. A change empties the table
    // without reading the file, and clears dirty since there is nothing left to write.
    if (s.read && s.defaults != DefaultFontsBytes()) {
        s.pictures.clear();
        s.defaults = DefaultFontsBytes();
        s.dirty = false;
    }
    if (s.read) return s;
    s.read = true;
    s.fixedKey = FixedKey();
    s.defaults = DefaultFontsBytes();
    const QString path = CommandPictureCacheFile();
    if (!path.isEmpty()) ReadFile(path, s.fixedKey + s.defaults, &s.pictures);
    return s;
}

} // namespace

QImage CachedCommandPicture(CommandPictureKind kind, UINT id, int width, int height,
                            const std::function<QImage()>& draw) {
    // Sizes outside the bounds would fail the checks in ReadFile, so they are drawn each time and
    // not kept.
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return draw();
    Store& s = CurrentStore();
    const quint64 slot = Slot(kind, id, width, height);
    auto it = s.pictures.constFind(slot);
    if (it != s.pictures.constEnd()) return it.value();
    QImage image = draw();
    // Only what the file can hold exactly is kept; an empty answer is drawn again next time.
    if (image.isNull() || image.width() != width || image.height() != height || !Keepable(image.format()))
        return image;
    s.pictures.insert(slot, image);
    s.dirty = true;
    if (!s.saveAtExit && QCoreApplication::instance()) {
        s.saveAtExit = true;
        qAddPostRoutine(SaveCommandPictures);
    }
    return image;
}

QString CommandPictureCacheFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    if (folder.isEmpty() || program.isEmpty()) return QString();
    return folder + "/orvane/command-pictures/" + program;
}

// Written whole beside the old one and then put in its place: a reader never sees half a file.
void SaveCommandPictures() {
    Store& s = TheStore();
    if (!s.read || !s.dirty) return;
    const QString path = CommandPictureCacheFile();
    if (path.isEmpty()) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    QDataStream out(&f);
    out.setVersion(QDataStream::Qt_6_0);
    // The key is written with the defaults remembered for these pictures, not with g_DefaultFonts
    // of now, which may have changed since.
    out << s.fixedKey + s.defaults << (quint32)s.pictures.size();
    for (auto it = s.pictures.constBegin(); it != s.pictures.constEnd(); ++it) {
        const QImage& image = it.value();
        QByteArray bits;
        bits.reserve((qsizetype)image.width() * image.height() * 4);
        for (int y = 0; y < image.height(); ++y)
            bits.append(reinterpret_cast<const char*>(image.constScanLine(y)), (qsizetype)image.width() * 4);
        // Casting to 32 bits cuts off the kind above the id. Width and height can come from the
        // image, as an image is stored under its own size.
        out << (quint8)(it.key() >> 56) << (quint32)(it.key() >> 24) << (qint32)image.width()
            << (qint32)image.height() << (qint32)image.format() << bits;
    }
    // After a failed write dirty stays set, so a later call tries again.
    if (out.status() == QDataStream::Ok && f.commit()) s.dirty = false;
}

void ForgetCommandPictures() {
    Store& s = TheStore();
    // The registered end routine survives the reset, so the flag has to as well, or the routine
    // would be registered twice. Unsaved pictures are dropped.
    const bool saveAtExit = s.saveAtExit;
    s = Store();
    s.saveAtExit = saveAtExit;
}
