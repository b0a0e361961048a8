// Face names, the project's gaiji face and the enumeration of installed fonts.
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHash>

#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Text.h"
#include "platform/win/CodePage.h"

#include <cstdlib>
#include <cstring>

#ifndef QM_GAIJI_FONT_FILE
#define QM_GAIJI_FONT_FILE ""
#endif

namespace {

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

const char kGaijiFamily[] = "Orvane Gaiji";

QString g_gaijiPath;

} // namespace

QString GaijiFontPath() {
    return g_gaijiPath;
}

bool RegisterProjectFonts() {
    static int state = -1;
    if (state >= 0) return state == 1;
    gdi::EnsureGuiApp();
    state = 0;
    QStringList candidates;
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

QString MapFaceName(const QString& face) {
    for (const Alias& a : kAliases)
        if (face == QString::fromUtf16(a.face)) return QString::fromLatin1(a.family);
    return face;
}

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

bool IsFaceInstalled(const QString& face) {
    QString f = face.startsWith('@') ? face.mid(1) : face;
    return HasFontFamily(MapFaceName(f));
}

namespace {

struct Entry {
    QString face;
    QString family;
    BYTE charSet;
    BYTE pitchAndFamily;
};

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

std::vector<Entry> Families(BYTE wanted) {
    RegisterProjectFonts();
    std::vector<Entry> out;
    auto add = [&](const QString& face, const QString& family, BYTE cs, BYTE pf) {
        if (wanted != DEFAULT_CHARSET && wanted != cs) return;
        out.push_back(Entry{face, family, cs, pf});
        if (cs == SHIFTJIS_CHARSET) out.push_back(Entry{"@" + face, family, cs, pf});
    };
    for (const Alias& a : kAliases)
        if (QFontDatabase::hasFamily(a.family))
            add(QString::fromUtf16(a.face), a.family, a.charSet, a.pitchAndFamily);
    if (QFontDatabase::hasFamily(kGaijiFamily))
        add(kGaijiFamily, kGaijiFamily, SHIFTJIS_CHARSET, VARIABLE_PITCH | FF_DONTCARE);
    for (const QString& fam : QFontDatabase::families()) {
        if (fam == kGaijiFamily || QFontDatabase::isPrivateFamily(fam)) continue;
        const auto ws = QFontDatabase::writingSystems(fam);
        const bool fixed = QFontDatabase::isFixedPitch(fam);
        const bool serif = fam.contains("Serif") || fam.contains("Mincho") || fam.contains("明朝");
        BYTE pf = (fixed ? FIXED_PITCH : VARIABLE_PITCH) | (fixed ? FF_MODERN : serif ? FF_ROMAN : FF_SWISS);
        if (ws.contains(QFontDatabase::Japanese)) add(fam, fam, SHIFTJIS_CHARSET, pf);
        if (ws.contains(QFontDatabase::Latin)) add(fam, fam, ANSI_CHARSET, pf);
    }
    return out;
}

} // namespace

int EnumFontFamiliesExA(HDC hdc, LOGFONTA* lf, FONTENUMPROCA proc, LPARAM lparam, DWORD) {
    if (!proc || !lf) return 0;
    gdi::DC* dc = gdi::AsDC(hdc);
    (void)dc;
    char wantFace[LF_FACESIZE + 1] = {};
    std::memcpy(wantFace, lf->lfFaceName, LF_FACESIZE);
    int result = 1;
    for (const Entry& e : Families(lf->lfCharSet)) {
        ENUMLOGFONTEXA elf{};
        if (!ToAnsi(e.face, elf.elfLogFont.lfFaceName)) continue;
        if (wantFace[0] && std::strcmp(wantFace, elf.elfLogFont.lfFaceName) != 0) continue;
        NEWTEXTMETRICEXA ntm{};
        gdi::FaceMetrics(e.family, ntm.ntmTm);
        LOGFONTA& l = elf.elfLogFont;
        l.lfHeight = ntm.ntmTm.tmHeight;
        l.lfWidth = ntm.ntmTm.tmAveCharWidth;
        l.lfWeight = FW_NORMAL;
        l.lfCharSet = e.charSet;
        l.lfOutPrecision = 3;
        l.lfClipPrecision = 2;
        l.lfQuality = 1;
        l.lfPitchAndFamily = e.pitchAndFamily;
        ntm.ntmTm.tmCharSet = e.charSet;
        ntm.ntmTm.tmPitchAndFamily = (BYTE)((e.pitchAndFamily & 0xF0) | 0x04 | // TrueType
                                            ((e.pitchAndFamily & FIXED_PITCH) ? 0 : 0x01));
        std::memcpy(elf.elfFullName, l.lfFaceName, LF_FACESIZE);
        std::strcpy(reinterpret_cast<char*>(elf.elfStyle), "Regular");
        std::strcpy(reinterpret_cast<char*>(elf.elfScript),
                    e.charSet == SHIFTJIS_CHARSET ? "Japanese" : "Western");
        result = proc(&elf.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&ntm), TRUETYPE_FONTTYPE, lparam);
        if (!result) break;
    }
    return result;
}
