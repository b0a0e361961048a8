#include "sheet_editor/shell/TolvaSettings.h"

#include "model/core/FormatAttr.h"
#include "model/core/Units.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "platform/xml/XmlLoadBounds.h"
#include "sheet_editor/view/NumberingDefaults.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstring>
#include <memory>

namespace {

const char kOptions[] = "Options";
const char kFont[] = "Settings\\Font";
const char kBango[] = "Settings\\Bango";
const char kSettings[] = "Settings";

// cp932 face names.
const char kPMincho[] = "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9"; // ＭＳ Ｐ明朝
const char kTimes[] = "Times New Roman";

const int kDefaultSize = 371;   // 10.5 pt in 0.01 mm
const int kMaxFontSize = 31750; // 900 pt, the most a size box takes
const int kMinFontSize = 35;    // 1 pt
const int kMinZoom = 50, kMaxZoom = 500;
const int kMaxForcedNumber = 99999;
const int kMinWindowExtent = 10;
const unsigned kMaxBoundMb = 1u << 20; // 1 TB

static_assert(sizeof(LOGFONTA) == 60, "a stored font is 60 bytes");

// A binary value of exactly the size it is written with; anything else counts as missing.
bool ReadExact(CWinApp& app, const char* section, const char* entry, void* out, UINT size) {
    LPBYTE data = nullptr;
    UINT bytes = 0;
    if (!app.GetProfileBinary(section, entry, &data, &bytes)) return false;
    std::unique_ptr<BYTE[]> owned(data);
    if (bytes != size || !data) return false;
    std::memcpy(out, data, size);
    return true;
}

void WriteInt32(CWinApp& app, const char* section, const char* entry, int32_t value) {
    app.WriteProfileBinary(section, entry, reinterpret_cast<LPBYTE>(&value), sizeof value);
}

bool ReadInt32(CWinApp& app, const char* section, const char* entry, int32_t& value) {
    return ReadExact(app, section, entry, &value, sizeof value);
}

bool IsFontSize(long long size) {
    const long long magnitude = size < 0 ? -size : size;
    return magnitude >= kMinFontSize && magnitude <= kMaxFontSize;
}

// A stored font that would make text of no size or of kilometres is held to the default height;
// the face always ends within its field.
void Sanitize(LOGFONTA& lf) {
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    if (lf.lfHeight == 0 || !IsFontSize(lf.lfHeight)) lf.lfHeight = -kDefaultSize;
    if (lf.lfWidth != 0 && !IsFontSize(lf.lfWidth)) lf.lfWidth = 0;
    if (lf.lfWeight < 0 || lf.lfWeight > 1000) lf.lfWeight = 400;
}

// The font a group starts with when the profile has none: the installed entry of the face at
// 10.5 pt. A face that is not installed still gives a complete font of that face.
LOGFONTA DefaultGroupFont(const char* face) {
    LOGFONTA lf{};
    if (!FindInstalledFont(face, &lf)) {
        std::memset(&lf, 0, sizeof lf);
        lf.lfWeight = 400;
        lf.lfCharSet = std::strcmp(face, kTimes) == 0 ? ANSI_CHARSET : SHIFTJIS_CHARSET;
        lf.lfOutPrecision = 3;
        lf.lfClipPrecision = 2;
        lf.lfQuality = 1;
        lf.lfPitchAndFamily = 18;
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    }
    lf.lfHeight = -PointsToUnits(10, 5);
    lf.lfWidth = 0;
    return lf;
}

// One font group of "Settings\Font": the entries' names and the model's accessors.
struct FontGroup {
    const char* font;
    const char* italic;
    const char* height; // null for the vertical groups, which share the horizontal size
    const char* defaultFace;
    int defaultItalic;
    void (*getFont)(LOGFONTA*);
    void (*setFont)(const LOGFONTA*);
    int (*getItalic)();
    void (*setItalic)(int);
    int (*getSize)();
    void (*setSize)(int);
};

// The text groups come in two directions; the formula groups have one.
#define QM_TEXT_GROUP(Name, dir)                                                                             \
    [](LOGFONTA* lf) { Get##Name##Font(lf, dir); }, [](const LOGFONTA* lf) { Set##Name##Font(lf, dir); },    \
        [] { return Get##Name##FontItalic(dir); }, [](int i) { Set##Name##FontItalic(i, dir); }
#define QM_SIZES(Name) [] { return Get##Name##FontSize(); }, [](int s) { Set##Name##FontSize(s); }

const FontGroup kFontGroups[] = {
    {"Default", "Italic", "Height", kPMincho, 0, QM_TEXT_GROUP(Default, 0), QM_SIZES(Default)},
    {"HankakuDefault", "HankakuItalic", "HankakuHeight", kPMincho, 0, QM_TEXT_GROUP(Hankaku, 0),
     QM_SIZES(Hankaku)},
    {"NumericDefault", "NumericItalic", "NumericHeight", kPMincho, 0, QM_TEXT_GROUP(Numeric, 0),
     QM_SIZES(Numeric)},
    {"AtDefault", "AtItalic", nullptr, nullptr, 0, QM_TEXT_GROUP(Default, 1), nullptr, nullptr},
    {"AtHankakuDefault", "AtHankakuItalic", nullptr, nullptr, 0, QM_TEXT_GROUP(Hankaku, 1), nullptr, nullptr},
    {"AtNumericDefault", "AtNumericItalic", nullptr, nullptr, 0, QM_TEXT_GROUP(Numeric, 1), nullptr, nullptr},
    {"MathDefault", "MathItalic", "MathHeight", kTimes, 1, GetMathFont, SetMathFont, GetMathFontItalic,
     SetMathFontItalic, QM_SIZES(Math)},
    {"MathNumericDefault", "MathNumericItalic", "MathNumericHeight", kTimes, 0, GetMathNumericFont,
     SetMathNumericFont, GetMathNumericFontItalic, SetMathNumericFontItalic, QM_SIZES(MathNumeric)},
    {"MathOperatorDefault", "MathOperatorItalic", "MathOperatorHeight", kPMincho, 0, GetMathOperatorFont,
     SetMathOperatorFont, GetMathOperatorFontItalic, SetMathOperatorFontItalic, QM_SIZES(MathOperator)},
};

#undef QM_TEXT_GROUP
#undef QM_SIZES

void LoadFontGroup(CWinApp& app, const FontGroup& g) {
    // The vertical groups keep the model's own fonts for what the profile lacks.
    const bool vertical = g.defaultFace == nullptr;
    LOGFONTA lf;
    if (ReadExact(app, kFont, g.font, &lf, sizeof lf)) {
        Sanitize(lf);
        g.setFont(&lf);
    } else if (!vertical) {
        lf = DefaultGroupFont(g.defaultFace);
        g.setFont(&lf);
    }
    int32_t italic = 0;
    if (ReadInt32(app, kFont, g.italic, italic))
        g.setItalic(italic != 0);
    else if (!vertical)
        g.setItalic(g.defaultItalic);
    if (!g.height) return;
    int32_t size = 0;
    g.setSize(ReadInt32(app, kFont, g.height, size) && IsFontSize(size) ? size : kDefaultSize);
}

void SaveFontGroup(CWinApp& app, const FontGroup& g) {
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    g.getFont(&lf);
    app.WriteProfileBinary(kFont, g.font, reinterpret_cast<LPBYTE>(&lf), sizeof lf);
    WriteInt32(app, kFont, g.italic, g.getItalic() ? 1 : 0);
    if (g.height) WriteInt32(app, kFont, g.height, g.getSize());
}

// The part of the screen a window may start on; empty without a screen.
CRect ScreenRect() {
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    if (!screen) return CRect();
    const QRect g = screen->geometry();
    return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

void LoadBango(CWinApp& app) {
    UNDERLINE_NUMBER_DEFAULTS& d = GetUnderlineNumberDefaults();
    d.Reset();
    const int type = (int)app.GetProfileInt(kBango, "Type", BANGO_MARU);
    d.format.m_type = type >= BANGO_NONE && type <= BANGO_STRING ? type : BANGO_MARU;

    LOGFONTA lf;
    if (ReadExact(app, kBango, "Font", &lf, sizeof lf)) {
        if (lf.lfHeight >= kMinFontSize && lf.lfHeight <= kMaxFontSize) d.format.m_size = lf.lfHeight;
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
        if (lf.lfFaceName[0]) d.format.SetFace(lf.lfFaceName);
    }
    const int force = (int)app.GetProfileInt(kBango, "Force", 0);
    d.format.m_fixedNumber = force >= -1 && force <= kMaxForcedNumber ? force : 0;
    d.format.m_text = CStringW(app.GetProfileString(kBango, "String", "").GetString());

    const int kind = (int)app.GetProfileInt(kBango, "UnderlineStyle", ATTR_LINE_SOLID);
    d.decoration.m_underlineKind = kind >= ATTR_LINE_NONE && kind <= ATTR_LINE_WAVE ? kind : ATTR_LINE_SOLID;
    const int width = (int)app.GetProfileInt(kBango, "UnderlineWidth", ATTR_WIDTH_THIN);
    d.decoration.m_underlineWidth =
        width >= ATTR_WIDTH_THIN && width <= ATTR_WIDTH_THICK ? width : ATTR_WIDTH_THIN;
}

void SaveBango(CWinApp& app) {
    const UNDERLINE_NUMBER_DEFAULTS& d = GetUnderlineNumberDefaults();
    app.WriteProfileInt(kBango, "Type", d.format.m_type);
    // Only the height and the face of the record mean anything; the rest stays zero.
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = d.format.m_size;
    std::memcpy(lf.lfFaceName, d.format.m_face, std::min<size_t>(sizeof lf.lfFaceName, ATTR_FACE_SIZE));
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    app.WriteProfileBinary(kBango, "Font", reinterpret_cast<LPBYTE>(&lf), sizeof lf);
    app.WriteProfileInt(kBango, "Force", d.format.m_fixedNumber);
    app.WriteProfileString(kBango, "String", d.format.m_text.GetAnsi());
    app.WriteProfileInt(kBango, "UnderlineStyle", d.decoration.m_underlineKind);
    app.WriteProfileInt(kBango, "UnderlineWidth", d.decoration.m_underlineWidth);
}

// What one file may make, in MB: how large a print file or cabinet entry may be, and what its
// whole load may hold. Values of 0 or past the largest keep the defaults.
void LoadFileBounds(CWinApp& app) {
    XmlLoadLimits limits;
    const unsigned fileMb = app.GetProfileInt(kSettings, "MaxFileSize", (UINT)(limits.fileBytes >> 20));
    const unsigned memoryMb = app.GetProfileInt(kSettings, "LoadMemory", (UINT)(limits.memoryBytes >> 20));
    if (fileMb > 0 && fileMb <= kMaxBoundMb) limits.fileBytes = (size_t)fileMb << 20;
    if (memoryMb > 0 && memoryMb <= kMaxBoundMb) limits.memoryBytes = (size_t)memoryMb << 20;
    SetXmlLoadLimits(limits);
}

} // namespace

void LoadTolvaSettings(CWinApp& app, CMainFrameState& frame, int& nZoom) {
    frame.maximized = app.GetProfileInt(kOptions, "Maximized", 0) != 0 ? TRUE : FALSE;
    frame.initialRect.SetRectEmpty();
    RECT stored;
    if (ReadExact(app, kOptions, "InitialRect", &stored, sizeof stored)) {
        const CRect screen = ScreenRect();
        CRect visible;
        visible.IntersectRect(&stored, &screen);
        if (visible.Width() >= kMinWindowExtent && visible.Height() >= kMinWindowExtent)
            frame.initialRect = visible;
    }

    for (const FontGroup& g : kFontGroups) LoadFontGroup(app, g);
    LoadBango(app);

    const int zoom = (int)app.GetProfileInt(kSettings, "Zoom", 100);
    nZoom = zoom >= kMinZoom && zoom <= kMaxZoom ? zoom : 100;

    LoadFileBounds(app);
}

void SaveTolvaSettings(CWinApp& app, const CMainFrameState& frame, int nZoom) {
    app.WriteProfileInt(kOptions, "Maximized", frame.maximized ? 1 : 0);
    RECT rect = frame.initialRect;
    static_assert(sizeof rect == 16, "a stored rectangle is 16 bytes");
    app.WriteProfileBinary(kOptions, "InitialRect", reinterpret_cast<LPBYTE>(&rect), sizeof rect);
    // New sheets always start horizontal; the value is kept for older readers.
    app.WriteProfileInt(kOptions, "WritingMode", 0);

    for (const FontGroup& g : kFontGroups) SaveFontGroup(app, g);
    SaveBango(app);

    app.WriteProfileInt(kSettings, "Zoom", nZoom);
}
