// Face names, the project's gaiji face and the enumeration of installed fonts.
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Text.h"
#include "platform/win/CodePage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#ifndef QM_GAIJI_FONT_FILE
#define QM_GAIJI_FONT_FILE ""
#endif

namespace {

// Pairs a Windows face name with the family that stands in for it. MapFaceName uses only the two
// names; the character set and pitch are what BuildFaces reports for the face.
struct Alias {
    const char16_t* face;
    const char* family;
    BYTE charSet;
    BYTE pitchAndFamily;
};

const Alias kAliases[] = {
    {u"ＭＳ 明朝", "IPAMincho", SHIFTJIS_CHARSET, FIXED_PITCH | FF_ROMAN},
    {u"ＭＳ Ｐ明朝", "IPAPMincho", SHIFTJIS_CHARSET, VARIABLE_PITCH | FF_ROMAN},
    {u"ＭＳ ゴシック", "IPAGothic", SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN},
    {u"ＭＳ Ｐゴシック", "IPAPGothic", SHIFTJIS_CHARSET, VARIABLE_PITCH | FF_MODERN},
    {u"Times New Roman", "Liberation Serif", ANSI_CHARSET, VARIABLE_PITCH | FF_ROMAN},
};

// BuildFaces looks this name up in Qt's font database, so it has to match the family name inside
// the font file, not the file's name.
const char kGaijiFamily[] = "Orvane Gaiji";

// Empty until RegisterProjectFonts has loaded a file. InstalledFontsKey adds this file to its key,
// so replacing the font makes the cached faces stale.
QString g_gaijiPath;

} // namespace

QString GaijiFontPath() {
    return g_gaijiPath;
}

// The state is -1 before the first try, 0 after a failure and 1 once a font is loaded. A failure
// is remembered too, so later calls do not look at the files again.
bool RegisterProjectFonts() {
    static int state = -1;
    if (state >= 0) return state == 1;
    gdi::EnsureGuiApp();
    state = 0;
    QStringList candidates;
    // Candidates are tried in order: the environment's path, the program's folder, then the path
    // set at build time. A file that exists but that Qt cannot load falls through to the next.
    if (const char* env = std::getenv("QM_GAIJI_FONT")) candidates << QString::fromLocal8Bit(env);
    candidates << QCoreApplication::applicationDirPath() + "/OrvaneGaiji.ttf";
    candidates << QString::fromUtf8(QM_GAIJI_FONT_FILE);
    for (const QString& path : candidates) {
        if (path.isEmpty() || !QFile::exists(path)) continue;
        if (QFontDatabase::addApplicationFont(path) >= 0) {
            g_gaijiPath = path;
            state = 1;
            break;
        }
    }
    return state == 1;
}

// The match is exact, including full-width letters, and an unlisted name comes back unchanged. A
// leading @ is not removed here; IsFaceInstalled strips it first.
QString MapFaceName(const QString& face) {
    for (const Alias& a : kAliases)
        if (face == QString::fromUtf16(a.face)) return QString::fromLatin1(a.family);
    return face;
}

// Both answers, yes and no, are kept for the life of the process, so a font has to be registered
// before its family is first asked about.
bool HasFontFamily(const QString& family) {
    RegisterProjectFonts();
    // Asking the font configuration costs more than drawing a run of text, and every font a
    // drawing makes asks; the project's fonts are registered before the first answer.
    static QHash<QString, bool> known;
    auto it = known.constFind(family);
    if (it != known.constEnd()) return it.value();
    const bool has = QFontDatabase::hasFamily(family);
    known.insert(family, has);
    return has;
}

// True when at least one style of the family is demi-bold or heavier. A family without styles
// gives false, and the answer is kept for the process.
bool HasBoldStyle(const QString& family) {
    static QHash<QString, bool> known;
    auto it = known.constFind(family);
    if (it != known.constEnd()) return it.value();
    bool has = false;
    for (const QString& style : QFontDatabase::styles(family))
        if (QFontDatabase::weight(family, style) >= QFont::DemiBold) has = true;
    known.insert(family, has);
    return has;
}

// An @ face uses the same family as its plain twin, so "@ＭＳ 明朝" loses its @, maps to IPAMincho and
// is installed when that family is.
bool IsFaceInstalled(const QString& face) {
    QString f = face.startsWith('@') ? face.mid(1) : face;
    return HasFontFamily(MapFaceName(f));
}

namespace {

// A face as the enumeration hands it, with its metrics at the enumeration's reference em.
struct Entry {
    QString face;
    QString family;
    BYTE charSet;
    BYTE pitchAndFamily;
    NEWTEXTMETRICA tm;
};

// Fails when a character has no equivalent in the ANSI code page or the name needs LF_FACESIZE
// bytes or more. With the size of 32, 31 bytes still fit because the zeroed buffer supplies the
// terminator. On failure the output is left untouched.
bool ToAnsi(const QString& s, char* out) {
    std::u16string w(reinterpret_cast<const char16_t*>(s.utf16()), (size_t)s.size());
    char buf[LF_FACESIZE * 2] = {};
    BOOL usedDefault = FALSE;
    int n = WideCharToMultiByte(CP_ACP, 0, w.c_str(), (int)w.size(), buf, sizeof buf, nullptr, &usedDefault);
    if (n <= 0 || n >= LF_FACESIZE || usedDefault) return false;
    std::memset(out, 0, LF_FACESIZE);
    std::memcpy(out, buf, (size_t)n);
    return true;
}

// Every face of every character set, in the enumeration's order. Measuring a family opens its
// font files, which costs far more than the rest of a start-up's font work.
std::vector<Entry> BuildFaces() {
    std::vector<Entry> out;
    // A Japanese face is followed at once by its @ twin, which shares the family and so its
    // metrics.
    auto add = [&](const QString& face, const QString& family, BYTE cs, BYTE pf) {
        out.push_back(Entry{face, family, cs, pf, {}});
        if (cs == SHIFTJIS_CHARSET) out.push_back(Entry{"@" + face, family, cs, pf, {}});
    };
    for (const Alias& a : kAliases)
        if (QFontDatabase::hasFamily(a.family))
            add(QString::fromUtf16(a.face), a.family, a.charSet, a.pitchAndFamily);
    if (QFontDatabase::hasFamily(kGaijiFamily))
        add(kGaijiFamily, kGaijiFamily, SHIFTJIS_CHARSET, VARIABLE_PITCH | FF_DONTCARE);
    for (const QString& fam : QFontDatabase::families()) {
        // The project's face was already added above, so listing it again here would hand it out
        // twice.
        if (fam == kGaijiFamily || QFontDatabase::isPrivateFamily(fam)) continue;
        const auto ws = QFontDatabase::writingSystems(fam);
        const bool fixed = QFontDatabase::isFixedPitch(fam);
        const bool serif = fam.contains("Serif") || fam.contains("Mincho") || fam.contains("明朝");
        // Fixed pitch decides before the name does: a fixed-pitch family with "Serif" in its name
        // is still FF_MODERN.
        BYTE pf = (fixed ? FIXED_PITCH : VARIABLE_PITCH) | (fixed ? FF_MODERN : serif ? FF_ROMAN : FF_SWISS);
        // A family that supports both Japanese and Latin gives three entries: the face, its @ twin
        // and the ANSI face.
        if (ws.contains(QFontDatabase::Japanese)) add(fam, fam, SHIFTJIS_CHARSET, pf);
        if (ws.contains(QFontDatabase::Latin)) add(fam, fam, ANSI_CHARSET, pf);
    }
    // Only faces whose names the enumeration can hand out are measured.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const Entry& e) {
                                 char name[LF_FACESIZE];
                                 return !ToAnsi(e.face, name);
                             }),
              out.end());
    // Metrics are kept by family, so the three entries of a Japanese and Latin family cost one
    // FaceMetrics call.
    QHash<QString, NEWTEXTMETRICA> measured;
    for (Entry& e : out) {
        auto it = measured.constFind(e.family);
        if (it == measured.constEnd()) {
            NEWTEXTMETRICA tm{};
            gdi::FaceMetrics(e.family, tm);
            it = measured.insert(e.family, tm);
        }
        e.tm = it.value();
    }
    return out;
}

// --- the faces kept between runs, in the user's cache folder ---

const char kCacheMagic[] = "qm-font-faces 1";

// Adds one line with the path, size and modification time down to nanoseconds. A path that cannot
// be read still adds its name, so the key changes when the file appears.
void AddStat(QByteArray& key, const QByteArray& path) {
    struct stat st {};
    key += path;
    if (::stat(path.constData(), &st) == 0)
        key += ' ' + QByteArray::number((qlonglong)st.st_size) + ' ' + QByteArray::number((qlonglong)st.st_mtim.tv_sec) +
               '.' + QByteArray::number((qlonglong)st.st_mtim.tv_nsec);
    key += '\n';
}

// Takes over the list and frees it with FcStrListDone; the caller must not use it afterwards. A
// null list adds nothing.
void AddStats(QByteArray& key, FcStrList* list) {
    if (!list) return;
    while (FcChar8* s = FcStrListNext(list)) AddStat(key, QByteArray(reinterpret_cast<const char*>(s)));
    FcStrListDone(list);
}

// What the faces depend on: the font configuration's files and every font folder (a font
// added, removed or replaced changes its folder), the project's own face, the families Qt knows
// and the layout of the records.
QByteArray FacesKey() {
    // A changed magic string, Qt version or metrics structure size makes an older cache file fail
    // ReadCache's key comparison, so the faces are built anew.
    QByteArray key(kCacheMagic);
    key += '\n' + QByteArray(qVersion()) + ' ' + QByteArray::number((int)sizeof(NEWTEXTMETRICA)) + '\n';
    return key + InstalledFontsKey();
}

void PutString(QDataStream& out, const QString& s) {
    out << s.toUtf8();
}

// Reads the fields in the order WriteCache puts them; the two must change together. Faces gather
// in a local list, so on any failure the caller's list stays as it was.
bool ReadCache(const QString& path, const QByteArray& key, std::vector<Entry>* pOut) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QDataStream in(&f);
    QByteArray storedKey;
    quint32 count = 0;
    in >> storedKey >> count;
    if (in.status() != QDataStream::Ok || storedKey != key || count > 100000) return false;
    std::vector<Entry> faces;
    for (quint32 i = 0; i < count; ++i) {
        QByteArray face, family, tm;
        quint8 cs = 0, pf = 0;
        in >> face >> family >> cs >> pf >> tm;
        // The size check has to come before the memcpy below, which copies a whole NEWTEXTMETRICA
        // from the record.
        if (in.status() != QDataStream::Ok || tm.size() != (int)sizeof(NEWTEXTMETRICA)) return false;
        Entry e{QString::fromUtf8(face), QString::fromUtf8(family), cs, pf, {}};
        std::memcpy(&e.tm, tm.constData(), sizeof e.tm);
        faces.push_back(std::move(e));
    }
    // Bytes left after the last record mean the file does not have the expected layout, so it is
    // refused as a whole.
    if (!in.atEnd()) return false;
    *pOut = std::move(faces);
    return true;
}

// Written whole beside the old one and then put in its place: a reader never sees half a file.
void WriteCache(const QString& path, const QByteArray& key, const std::vector<Entry>& faces) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    // A cache that cannot be written is no error: the faces in memory still serve this run, and a
    // later one builds them again.
    if (!f.open(QIODevice::WriteOnly)) return;
    QDataStream out(&f);
    out << key << (quint32)faces.size();
    for (const Entry& e : faces) {
        PutString(out, e.face);
        PutString(out, e.family);
        out << (quint8)e.charSet << (quint8)e.pitchAndFamily
            << QByteArray(reinterpret_cast<const char*>(&e.tm), (int)sizeof e.tm);
    }
    // Without commit, QSaveFile discards the new data and the previous file stays in place.
    if (out.status() == QDataStream::Ok) f.commit();
}

struct Faces {
    QStringList families; // what Qt knew when the list was made
    std::vector<Entry> entries;
    // Tells a list that was made but is empty from one not made yet.
    bool made = false;
};

Faces& ProcessFaces() {
    static Faces faces;
    return faces;
}

// The faces, made once a process (again only when Qt's families change, as when a program adds
// a font), from the cache where it is still good.
const std::vector<Entry>& AllFaces() {
    RegisterProjectFonts();
    Faces& f = ProcessFaces();
    const QStringList families = QFontDatabase::families();
    // The reference returned points into the process's list, so a remake or ForgetFontFaces
    // replaces the entries behind it.
    if (f.made && f.families == families) return f.entries;
    f.families = families;
    f.made = true;
    const QString path = FontFaceCacheFile();
    const QByteArray key = path.isEmpty() ? QByteArray() : FacesKey();
    if (!path.isEmpty() && ReadCache(path, key, &f.entries)) return f.entries;
    f.entries = BuildFaces();
    if (!path.isEmpty()) WriteCache(path, key, f.entries);
    return f.entries;
}

} // namespace

// Registers the project's font first, so that its file and family are in the key from the first
// call on.
QByteArray InstalledFontsKey() {
    RegisterProjectFonts();
    QByteArray key;
    AddStats(key, FcConfigGetConfigFiles(nullptr));
    AddStats(key, FcConfigGetFontDirs(nullptr));
    if (!g_gaijiPath.isEmpty()) AddStat(key, QFile::encodeName(g_gaijiPath));
    for (const QString& fam : QFontDatabase::families()) key += fam.toUtf8() + '\n';
    return key;
}

// An empty result turns the cache off: AllFaces then neither reads nor writes a file and goes
// straight to BuildFaces.
QString FontFaceCacheFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return folder.isEmpty() ? QString() : folder + "/orvane/font-faces";
}

// Drops only the list in memory. The cache file stays, so the next enumeration reads it again if
// its key still matches.
void ForgetFontFaces() {
    ProcessFaces() = Faces();
}

// Returns the last callback's value, 1 when no face matched, or 0 when the callback or the LOGFONT
// is null. The context does not affect which faces are listed.
int EnumFontFamiliesExA(HDC hdc, LOGFONTA* lf, FONTENUMPROCA proc, LPARAM lparam, DWORD) {
    if (!proc || !lf) return 0;
    gdi::DC* dc = gdi::AsDC(hdc);
    (void)dc;
    // One byte longer than the field, so a name that fills lfFaceName without a terminator still
    // ends in a zero for strcmp.
    char wantFace[LF_FACESIZE + 1] = {};
    std::memcpy(wantFace, lf->lfFaceName, LF_FACESIZE);
    int result = 1;
    const BYTE wanted = lf->lfCharSet;
    for (const Entry& e : AllFaces()) {
        if (wanted != DEFAULT_CHARSET && wanted != e.charSet) continue;
        ENUMLOGFONTEXA elf{};
        if (!ToAnsi(e.face, elf.elfLogFont.lfFaceName)) continue;
        // An empty name lets every face through; otherwise the bytes must match exactly, including
        // case and a leading @.
        if (wantFace[0] && std::strcmp(wantFace, elf.elfLogFont.lfFaceName) != 0) continue;
        NEWTEXTMETRICEXA ntm{};
        ntm.ntmTm = e.tm;
        LOGFONTA& l = elf.elfLogFont;
        l.lfHeight = ntm.ntmTm.tmHeight;
        l.lfWidth = ntm.ntmTm.tmAveCharWidth;
        l.lfWeight = FW_NORMAL;
        l.lfCharSet = e.charSet;
        l.lfOutPrecision = 3;
        l.lfClipPrecision = 2;
        l.lfQuality = 1;
        l.lfPitchAndFamily = e.pitchAndFamily;
        // Set on the copy, because the stored metrics are measured per family while its entries
        // can differ in character set.
        ntm.ntmTm.tmCharSet = e.charSet;
        // The low bit of tmPitchAndFamily is set for variable pitch, the reverse of what its
        // Windows name suggests. FIXED_PITCH | FF_ROMAN, 0x11, becomes 0x14, and VARIABLE_PITCH |
        // FF_ROMAN, 0x12, becomes 0x15.
        ntm.ntmTm.tmPitchAndFamily = (BYTE)((e.pitchAndFamily & 0xF0) | 0x04 | // TrueType
                                            ((e.pitchAndFamily & FIXED_PITCH) ? 0 : 0x01));
        std::memcpy(elf.elfFullName, l.lfFaceName, LF_FACESIZE);
        std::strcpy(reinterpret_cast<char*>(elf.elfStyle), "Regular");
        std::strcpy(reinterpret_cast<char*>(elf.elfScript),
                    e.charSet == SHIFTJIS_CHARSET ? "Japanese" : "Western");
        // The callback gets pointers to the first members of the larger structures, which it may
        // cast back to ENUMLOGFONTEXA and NEWTEXTMETRICEXA. Both are locals, so it has to copy
        // what it wants to keep. Returning 0 ends the enumeration.
        result = proc(&elf.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&ntm), TRUETYPE_FONTTYPE, lparam);
        if (!result) break;
    }
    return result;
}
