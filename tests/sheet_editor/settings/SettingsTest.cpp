/*
 * Checks how the editor's settings travel between the profile and the running program. Load fills
 * the fixture's frame state and zoom, and also process-wide state: the default fonts, the
 * underline number defaults and the XML load limits. The tests save known values or write profile
 * entries by hand, then call Load and look at the results. Raw and EntryNames go beneath the
 * profile calls to the registry itself for kinds, sizes and order. A missing or unusable value
 * must fall back to its default without stopping the rest.
 */
#include "sheet_editor/shell/TolvaSettings.h"
#include "tests/gui/DialogTestUtil.h"

#include <QGuiApplication>
#include <QScreen>

#include "model/core/FormatAttr.h"
#include "model/draw/DefaultFonts.h"
#include "platform/registry/Registry.h"
#include "platform/xml/XmlLoadBounds.h"
#include "sheet_editor/view/NumberingDefaults.h"

#include <climits>
#include <cstring>
#include <map>
#include <vector>

namespace {

// The profile lives under the key given to SetRegistryKey and then the name given to CWinApp, so
// this path must change with either of them or Raw and EntryNames find nothing.
const char kRoot[] = "Software\\Orvane Pellomark\\Sabrel";

// A profile of its own for each test, and the program-wide defaults as they are at start.
class SettingsTest : public AfxTest {
protected:
    // The fonts and number defaults are globals that Load and the setters change. They are put
    // back before and after each test, otherwise one test's fonts would pass for the next one's
    // defaults.
    void SetUp() override {
        AfxTest::SetUp();
        app.SetRegistryKey("Orvane Pellomark");
        g_DefaultFonts = CDefaultFonts();
        GetUnderlineNumberDefaults().Reset();
    }
    void TearDown() override {
        g_DefaultFonts = CDefaultFonts();
        GetUnderlineNumberDefaults().Reset();
        AfxTest::TearDown();
    }

    struct Stored {
        DWORD type = REG_NONE;
        std::vector<BYTE> bytes;
    };
    // A value as the store holds it; type REG_NONE when missing.
    static Stored Raw(const char* section, const char* entry) {
        Stored s;
        HKEY h = nullptr;
        const CString path = CString(kRoot) + "\\" + section;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &h) != ERROR_SUCCESS) return s;
        DWORD cb = 0;
        // The first query, without a buffer, gives the kind and size; the second fills a buffer of
        // exactly that size. The profile's own readers would not report the kind.
        if (RegQueryValueExA(h, entry, nullptr, &s.type, nullptr, &cb) == ERROR_SUCCESS) {
            s.bytes.resize(cb);
            RegQueryValueExA(h, entry, nullptr, &s.type, s.bytes.data(), &cb);
        } else {
            s.type = REG_NONE;
        }
        RegCloseKey(h);
        return s;
    }
    // Gives the names in the order the registry enumerates them, which the order check below takes
    // as the order of writing. A missing section gives an empty list.
    static std::vector<std::string> EntryNames(const char* section) {
        std::vector<std::string> names;
        HKEY h = nullptr;
        const CString path = CString(kRoot) + "\\" + section;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &h) != ERROR_SUCCESS) return names;
        for (DWORD i = 0;; ++i) {
            char name[256];
            // Set again in each round, because the call replaces it with the length of the name
            // found and would next take that as the buffer's size.
            DWORD cch = sizeof name;
            if (RegEnumValueA(h, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            names.emplace_back(name);
        }
        RegCloseKey(h);
        return names;
    }
    void Load() { LoadTolvaSettings(app, frame, zoom); }

    CWinApp app{"Sabrel"};
    CMainFrameState frame;
    int zoom = 0;
};

// The record starts as zeros, so the bytes behind the face name are known and whole records can be
// compared with memcmp. The copy stops one short of LF_FACESIZE, which leaves the closing NUL in
// place.
LOGFONTA Font(const char* utf8Face, LONG height, BYTE charset = SHIFTJIS_CHARSET) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = 400;
    lf.lfCharSet = charset;
    const CString face = Ansi(utf8Face);
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

std::string Face(const LOGFONTA& lf) {
    return Utf8(CString(lf.lfFaceName));
}

// CRect's right and bottom lie one past the last pixel, while QRect::right() is the last pixel
// itself, so they are worked out from width and height. A screen 1920 wide from 0 gives 1920 here,
// not 1919.
CRect Screen() {
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

TEST_F(SettingsTest, FirstStartWithAnEmptyProfileTakesTheDefaults) {
    // Index 0 is the horizontal set and 1 the vertical one. The vertical font is noted before
    // Load, which must leave it alone when the profile has no entry for it.
    LOGFONTA verticalBefore;
    GetDefaultFont(&verticalBefore, 1);
    // Values unlike the defaults, so the checks below show that Load overwrites them even with an
    // empty profile.
    frame.maximized = TRUE;
    frame.initialRect = CRect(1, 2, 3, 4);
    Load();

    EXPECT_FALSE(frame.maximized);
    EXPECT_TRUE(frame.initialRect.IsRectEmpty());
    EXPECT_EQ(zoom, 100);
    struct Group {
        void (*get)(LOGFONTA*);
        int (*italic)();
        int (*size)();
        const char* face;
        int isItalic;
    };
    const Group groups[] = {
        {[](LOGFONTA* lf) { GetDefaultFont(lf, 0); }, [] { return GetDefaultFontItalic(0); },
         GetDefaultFontSize, "ＭＳ Ｐ明朝", 0},
        {[](LOGFONTA* lf) { GetHankakuFont(lf, 0); }, [] { return GetHankakuFontItalic(0); },
         GetHankakuFontSize, "ＭＳ Ｐ明朝", 0},
        {[](LOGFONTA* lf) { GetNumericFont(lf, 0); }, [] { return GetNumericFontItalic(0); },
         GetNumericFontSize, "ＭＳ Ｐ明朝", 0},
        {GetMathFont, GetMathFontItalic, GetMathFontSize, "Times New Roman", 1},
        {GetMathNumericFont, GetMathNumericFontItalic, GetMathNumericFontSize, "Times New Roman", 0},
        {GetMathOperatorFont, GetMathOperatorFontItalic, GetMathOperatorFontSize, "ＭＳ Ｐ明朝", 0},
    };
    for (const Group& g : groups) {
        LOGFONTA lf;
        g.get(&lf);
        EXPECT_EQ(Face(lf), g.face);
        EXPECT_EQ(lf.lfHeight, -371) << g.face; // 10.5 pt
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_EQ(g.italic(), g.isItalic) << g.face;
        EXPECT_EQ(g.size(), 371);
    }
    // The vertical groups keep the model's own.
    LOGFONTA vertical;
    GetDefaultFont(&vertical, 1);
    EXPECT_EQ(std::memcmp(&vertical, &verticalBefore, sizeof vertical), 0);

    const UNDERLINE_NUMBER_DEFAULTS& d = GetUnderlineNumberDefaults();
    EXPECT_EQ(d.format.m_type, 1);
    EXPECT_EQ(d.format.m_size, 176); // 5 pt
    EXPECT_EQ(Utf8(CString(d.format.m_face)), "ＭＳ Ｐ明朝");
    EXPECT_EQ(d.format.m_fixedNumber, 0);
    EXPECT_TRUE(d.format.m_text.IsEmpty());
    EXPECT_EQ(d.decoration.m_underlineKind, 1);
    EXPECT_EQ(d.decoration.m_underlineWidth, 1);
}

// Saves a full set of settings, inspects them in the registry, wipes the globals and loads them
// again. No two of the nine fonts are the same record, so one written or read under a neighbour's
// name shows up as a mismatch.
TEST_F(SettingsTest, EveryValueRoundTripsWithItsExactSizeInTheTablesOrder) {
    frame.maximized = TRUE;
    frame.initialRect = CRect(40, 30, 440, 330);
    const LOGFONTA text = Font("ＭＳ ゴシック", -423), hankaku = Font("ＭＳ 明朝", -494),
                   numeric = Font("Times New Roman", -564, ANSI_CHARSET),
                   vText = Font("@ＭＳ ゴシック", -423),
                   vHankaku = Font("Times New Roman", -282, ANSI_CHARSET),
                   vNumeric = Font("@ＭＳ 明朝", -353), math = Font("Times New Roman", -635, ANSI_CHARSET),
                   mathNumeric = Font("ＭＳ Ｐゴシック", -706), mathOperator = Font("ＭＳ Ｐゴシック", -776);
    // The size setters take no direction index, so the table below has no height entry beside
    // AtDefault.
    SetDefaultFont(&text, 0), SetDefaultFontItalic(1, 0), SetDefaultFontSize(423);
    SetHankakuFont(&hankaku, 0), SetHankakuFontItalic(1, 0), SetHankakuFontSize(494);
    SetNumericFont(&numeric, 0), SetNumericFontItalic(1, 0), SetNumericFontSize(564);
    SetDefaultFont(&vText, 1), SetDefaultFontItalic(1, 1);
    SetHankakuFont(&vHankaku, 1), SetHankakuFontItalic(0, 1);
    SetNumericFont(&vNumeric, 1), SetNumericFontItalic(1, 1);
    SetMathFont(&math), SetMathFontItalic(0), SetMathFontSize(635);
    SetMathNumericFont(&mathNumeric), SetMathNumericFontItalic(1), SetMathNumericFontSize(706);
    SetMathOperatorFont(&mathOperator), SetMathOperatorFontItalic(1), SetMathOperatorFontSize(776);
    UNDERLINE_NUMBER_DEFAULTS& d = GetUnderlineNumberDefaults();
    d.format.m_type = BANGO_STRING;
    d.format.m_size = 247;
    d.format.SetFace(Ansi("ＭＳ ゴシック"));
    d.format.m_fixedNumber = 12;
    d.format.m_text = CStringW(u"問一");
    d.decoration.m_underlineKind = ATTR_LINE_WAVE;
    d.decoration.m_underlineWidth = ATTR_WIDTH_THICK;
    // The zoom is passed as a number and the fixture's own stays 0 until Load, so the 150 checked
    // later has come through the store.
    SaveTolvaSettings(app, frame, 150);

    // Kinds and sizes as the store holds them.
    struct Expect {
        const char* section;
        const char* entry;
        DWORD type;
        size_t size;
    };
    // The 60 bytes are a LOGFONTA: five 4-byte numbers, eight single bytes and a 32-byte face
    // name. The 16 are a RECT of four 4-byte edges. Italic and height entries are 4 bytes long
    // like a DWORD but of binary kind, so the size alone would not tell them apart.
    const Expect table[] = {
        {"Options", "Maximized", REG_DWORD, 4},
        {"Options", "InitialRect", REG_BINARY, 16},
        {"Options", "WritingMode", REG_DWORD, 4},
        {"Settings\\Font", "Default", REG_BINARY, 60},
        {"Settings\\Font", "Italic", REG_BINARY, 4},
        {"Settings\\Font", "Height", REG_BINARY, 4},
        {"Settings\\Font", "HankakuDefault", REG_BINARY, 60},
        {"Settings\\Font", "HankakuItalic", REG_BINARY, 4},
        {"Settings\\Font", "HankakuHeight", REG_BINARY, 4},
        {"Settings\\Font", "NumericDefault", REG_BINARY, 60},
        {"Settings\\Font", "NumericItalic", REG_BINARY, 4},
        {"Settings\\Font", "NumericHeight", REG_BINARY, 4},
        {"Settings\\Font", "AtDefault", REG_BINARY, 60},
        {"Settings\\Font", "AtItalic", REG_BINARY, 4},
        {"Settings\\Font", "AtHankakuDefault", REG_BINARY, 60},
        {"Settings\\Font", "AtHankakuItalic", REG_BINARY, 4},
        {"Settings\\Font", "AtNumericDefault", REG_BINARY, 60},
        {"Settings\\Font", "AtNumericItalic", REG_BINARY, 4},
        {"Settings\\Font", "MathDefault", REG_BINARY, 60},
        {"Settings\\Font", "MathItalic", REG_BINARY, 4},
        {"Settings\\Font", "MathHeight", REG_BINARY, 4},
        {"Settings\\Font", "MathNumericDefault", REG_BINARY, 60},
        {"Settings\\Font", "MathNumericItalic", REG_BINARY, 4},
        {"Settings\\Font", "MathNumericHeight", REG_BINARY, 4},
        {"Settings\\Font", "MathOperatorDefault", REG_BINARY, 60},
        {"Settings\\Font", "MathOperatorItalic", REG_BINARY, 4},
        {"Settings\\Font", "MathOperatorHeight", REG_BINARY, 4},
        {"Settings\\Bango", "Type", REG_DWORD, 4},
        {"Settings\\Bango", "Font", REG_BINARY, 60},
        {"Settings\\Bango", "Force", REG_DWORD, 4},
        {"Settings\\Bango", "String", REG_SZ, 5}, // "問一" in cp932 and its NUL
        {"Settings\\Bango", "UnderlineStyle", REG_DWORD, 4},
        {"Settings\\Bango", "UnderlineWidth", REG_DWORD, 4},
        {"Settings", "Zoom", REG_DWORD, 4},
    };
    // Names are gathered by section in table order and compared as whole lists, so an extra entry
    // fails just as a missing or misplaced one does. Subkeys are not values: "Settings" lists only
    // Zoom, not Font or Bango.
    std::map<std::string, std::vector<std::string>> order;
    for (const Expect& e : table) {
        const Stored s = Raw(e.section, e.entry);
        EXPECT_EQ(s.type, e.type) << e.section << " " << e.entry;
        EXPECT_EQ(s.bytes.size(), e.size) << e.section << " " << e.entry;
        order[e.section].push_back(e.entry);
    }
    for (const auto& [section, names] : order) EXPECT_EQ(EntryNames(section.c_str()), names) << section;

    // The serial record's font holds only its height and face.
    const Stored bango = Raw("Settings\\Bango", "Font");
    LOGFONTA stored;
    std::memcpy(&stored, bango.bytes.data(), sizeof stored);
    EXPECT_EQ(stored.lfHeight, 247);
    EXPECT_EQ(Face(stored), "ＭＳ ゴシック");
    // Bytes 0 to 3 are the height, positive here unlike in the text fonts, and the face starts at
    // byte 28. The width, weight, charset and other fields between them must be zero.
    for (size_t i = 4; i < 28; ++i) EXPECT_EQ(bango.bytes[i], 0) << i;

    // Everything comes back.
    g_DefaultFonts = CDefaultFonts();
    d.Reset();
    Load();
    EXPECT_TRUE(frame.maximized);
    EXPECT_EQ(frame.initialRect, CRect(40, 30, 440, 330));
    EXPECT_EQ(zoom, 150);
    auto same = [](void (*get)(LOGFONTA*), const LOGFONTA& want) {
        LOGFONTA lf;
        get(&lf);
        return std::memcmp(&lf, &want, sizeof lf) == 0;
    };
    EXPECT_TRUE(same([](LOGFONTA* lf) { GetDefaultFont(lf, 0); }, text));
    EXPECT_TRUE(same([](LOGFONTA* lf) { GetHankakuFont(lf, 0); }, hankaku));
    EXPECT_TRUE(same([](LOGFONTA* lf) { GetNumericFont(lf, 0); }, numeric));
    EXPECT_TRUE(same([](LOGFONTA* lf) { GetDefaultFont(lf, 1); }, vText));
    EXPECT_TRUE(same([](LOGFONTA* lf) { GetHankakuFont(lf, 1); }, vHankaku));
    EXPECT_TRUE(same([](LOGFONTA* lf) { GetNumericFont(lf, 1); }, vNumeric));
    EXPECT_TRUE(same(GetMathFont, math));
    EXPECT_TRUE(same(GetMathNumericFont, mathNumeric));
    EXPECT_TRUE(same(GetMathOperatorFont, mathOperator));
    EXPECT_EQ(GetDefaultFontItalic(0), 1);
    EXPECT_EQ(GetHankakuFontItalic(0), 1);
    EXPECT_EQ(GetNumericFontItalic(0), 1);
    EXPECT_EQ(GetDefaultFontItalic(1), 1);
    EXPECT_EQ(GetHankakuFontItalic(1), 0);
    EXPECT_EQ(GetNumericFontItalic(1), 1);
    EXPECT_EQ(GetMathFontItalic(), 0);
    EXPECT_EQ(GetMathNumericFontItalic(), 1);
    EXPECT_EQ(GetMathOperatorFontItalic(), 1);
    EXPECT_EQ(GetDefaultFontSize(), 423);
    EXPECT_EQ(GetHankakuFontSize(), 494);
    EXPECT_EQ(GetNumericFontSize(), 564);
    EXPECT_EQ(GetMathFontSize(), 635);
    EXPECT_EQ(GetMathNumericFontSize(), 706);
    EXPECT_EQ(GetMathOperatorFontSize(), 776);
    EXPECT_EQ(d.format.m_type, BANGO_STRING);
    EXPECT_EQ(d.format.m_size, 247);
    EXPECT_EQ(Utf8(CString(d.format.m_face)), "ＭＳ ゴシック");
    EXPECT_EQ(d.format.m_fixedNumber, 12);
    EXPECT_TRUE(d.format.m_text == CStringW(u"問一"));
    EXPECT_EQ(d.decoration.m_underlineKind, ATTR_LINE_WAVE);
    EXPECT_EQ(d.decoration.m_underlineWidth, ATTR_WIDTH_THICK);
    EXPECT_EQ(Raw("Options", "WritingMode").bytes, std::vector<BYTE>(4, 0));
}

// Two rules are held: the rectangle is cut to the screen without being moved, and it is dropped if
// fewer than 10 pixels remain in either direction. From right - 10 to right + 300 leaves 10 and is
// kept; from right - 9 leaves 9 and is not.
TEST_F(SettingsTest, InitialRectIsKeptToTheScreen) {
    const CRect s = Screen();
    ASSERT_GT(s.Width(), 100);
    struct Case {
        CRect stored;
        CRect loaded; // empty: the system places the window
    };
    // The last case spans INT_MIN to INT_MAX, a width that does not fit in an int, so the edges
    // have to be cut to the screen before any width is worked out.
    const Case cases[] = {
        {CRect(s.left + 20, s.top + 30, s.left + 90, s.top + 80),
         CRect(s.left + 20, s.top + 30, s.left + 90, s.top + 80)},
        {CRect(s.left - 50, s.top - 40, s.left + 60, s.top + 70),
         CRect(s.left, s.top, s.left + 60, s.top + 70)},
        {CRect(s.right - 10, s.top, s.right + 300, s.top + 50),
         CRect(s.right - 10, s.top, s.right, s.top + 50)},
        {CRect(s.right - 9, s.top, s.right + 300, s.top + 50), CRect()},
        {CRect(s.left, s.bottom - 9, s.left + 300, s.bottom + 50), CRect()},
        {CRect(s.right + 10, s.top, s.right + 400, s.top + 300), CRect()},
        {CRect(s.left - 400, s.top - 300, s.left - 1, s.top - 1), CRect()},
        {CRect(s.left + 300, s.top + 300, s.left + 100, s.top + 100), CRect()}, // turned inside out
        {CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), s},
    };
    for (const Case& c : cases) {
        RECT r = c.stored;
        app.WriteProfileBinary("Options", "InitialRect", reinterpret_cast<LPBYTE>(&r), sizeof r);
        // The same frame is loaded again for each case, so a dropped rectangle has to clear what
        // the case before it left there.
        Load();
        if (c.loaded.IsRectEmpty())
            EXPECT_TRUE(frame.initialRect.IsRectEmpty())
                << c.stored.left << "," << c.stored.top << "," << c.stored.right << "," << c.stored.bottom;
        else
            EXPECT_EQ(frame.initialRect, c.loaded) << c.stored.left << "," << c.stored.top;
    }
}

TEST_F(SettingsTest, ValuesOfAnotherSizeOrKindAreIgnored) {
    const LOGFONTA gothic = Font("ＭＳ ゴシック", -423);
    std::vector<BYTE> font(60);
    std::memcpy(font.data(), &gothic, 60);
    const std::vector<BYTE> one = {1, 0, 0, 0};
    // Low byte first: 0xA7 is 167 and 0x01 adds 256.
    const std::vector<BYTE> bigSize = {0xA7, 0x01, 0, 0}; // 423
    RECT rect = {10, 10, 300, 300};
    std::vector<BYTE> rectBytes(16);
    std::memcpy(rectBytes.data(), &rect, 16);
    struct Bad {
        const char* section;
        const char* entry;
        std::vector<BYTE> bytes;
    };
    auto longer = [](std::vector<BYTE> v) {
        v.push_back(0);
        return v;
    };
    auto shorter = [](std::vector<BYTE> v) {
        v.pop_back();
        return v;
    };
    // Apart from the empty one, these would be usable at their right size, so finding the default
    // after Load shows that the size alone had them refused.
    const Bad bad[] = {
        {"Settings\\Font", "Default", shorter(font)},
        {"Settings\\Font", "MathDefault", longer(font)},
        {"Settings\\Font", "AtDefault", shorter(font)},
        {"Settings\\Font", "Italic", longer(one)},
        {"Settings\\Font", "MathItalic", {}},
        {"Settings\\Font", "Height", shorter(bigSize)},
        {"Settings\\Font", "MathHeight", longer(bigSize)},
        {"Settings\\Bango", "Font", std::vector<BYTE>(font.begin(), font.begin() + 32)},
        {"Options", "InitialRect", shorter(rectBytes)},
    };
    for (const Bad& b : bad)
        app.WriteProfileBinary(b.section, b.entry, const_cast<LPBYTE>(b.bytes.data()), (UINT)b.bytes.size());
    // An int written as bytes, and a flag written as an int.
    app.WriteProfileBinary("Settings", "Zoom", const_cast<LPBYTE>(one.data()), 4);
    // A DWORD also has 4 bytes, the size expected of this flag, so only its kind can give it away.
    app.WriteProfileInt("Settings\\Font", "HankakuItalic", 1);
    LOGFONTA verticalBefore;
    GetDefaultFont(&verticalBefore, 1);
    Load();

    LOGFONTA lf;
    GetDefaultFont(&lf, 0);
    EXPECT_EQ(Face(lf), "ＭＳ Ｐ明朝");
    GetMathFont(&lf);
    EXPECT_EQ(Face(lf), "Times New Roman");
    GetDefaultFont(&lf, 1);
    EXPECT_EQ(std::memcmp(&lf, &verticalBefore, sizeof lf), 0);
    EXPECT_EQ(GetDefaultFontItalic(0), 0);
    // The math font is italic by default, so the empty entry must leave 1 here, not a 0 made from
    // no bytes.
    EXPECT_EQ(GetMathFontItalic(), 1);
    EXPECT_EQ(GetHankakuFontItalic(0), 0);
    EXPECT_EQ(GetDefaultFontSize(), 371);
    EXPECT_EQ(GetMathFontSize(), 371);
    EXPECT_EQ(GetUnderlineNumberDefaults().format.m_size, 176);
    EXPECT_TRUE(frame.initialRect.IsRectEmpty());
    EXPECT_EQ(zoom, 100);
}

// Here the sizes and kinds are right and only the contents are wild. A font is mended field by
// field: its height, width and weight fall back while its face is kept.
TEST_F(SettingsTest, WildValuesAreHeldToWhatTheProgramCanUse) {
    // INT_MIN has no positive counterpart in an int, so code that handles this height cannot
    // simply negate it.
    LOGFONTA huge = Font("ＭＳ ゴシック", INT_MIN);
    huge.lfWidth = 5000000;
    huge.lfWeight = -7;
    std::memset(huge.lfFaceName, 'A', LF_FACESIZE); // no end within the field
    app.WriteProfileBinary("Settings\\Font", "Default", reinterpret_cast<LPBYTE>(&huge), sizeof huge);
    // The italic 7 counts as set and loads as 1. The sizes 0, 2 and INT_MAX each become the
    // default 371, not the nearest size allowed.
    int32_t italic = 7, size = 0, tiny = 2, vast = INT_MAX;
    app.WriteProfileBinary("Settings\\Font", "Italic", reinterpret_cast<LPBYTE>(&italic), 4);
    app.WriteProfileBinary("Settings\\Font", "Height", reinterpret_cast<LPBYTE>(&size), 4);
    app.WriteProfileBinary("Settings\\Font", "MathHeight", reinterpret_cast<LPBYTE>(&tiny), 4);
    app.WriteProfileBinary("Settings\\Font", "HankakuHeight", reinterpret_cast<LPBYTE>(&vast), 4);
    LOGFONTA label = Font("ＭＳ ゴシック", -50);
    app.WriteProfileBinary("Settings\\Bango", "Font", reinterpret_cast<LPBYTE>(&label), sizeof label);
    // These are replaced by their defaults, not held to the nearest end: type 99, style 8 and
    // width 50 each give 1, and the number -5 gives 0.
    app.WriteProfileInt("Settings\\Bango", "Type", 99);
    app.WriteProfileInt("Settings\\Bango", "Force", -5);
    app.WriteProfileInt("Settings\\Bango", "UnderlineStyle", 8);
    app.WriteProfileInt("Settings\\Bango", "UnderlineWidth", 50);
    app.WriteProfileInt("Options", "Maximized", 42);

    struct ZoomCase {
        int stored, loaded;
    };
    // Both ends are valid: 50 and 500 are kept, while 49 and 501 give 100. The first item names
    // its type because the list's type cannot be worked out from bare braces.
    for (const ZoomCase& z : {ZoomCase{49, 100}, {50, 50}, {500, 500}, {501, 100}, {-100, 100}}) {
        app.WriteProfileInt("Settings", "Zoom", z.stored);
        Load();
        EXPECT_EQ(zoom, z.loaded) << z.stored;
    }
    LOGFONTA lf;
    GetDefaultFont(&lf, 0);
    EXPECT_EQ(lf.lfHeight, -371);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfWeight, 400);
    // All 32 characters of the field were filled, and the last one gives way to the closing NUL,
    // leaving 31.
    EXPECT_EQ(std::string(lf.lfFaceName), std::string(LF_FACESIZE - 1, 'A'));
    EXPECT_EQ(GetDefaultFontItalic(0), 1);
    EXPECT_EQ(GetDefaultFontSize(), 371);
    EXPECT_EQ(GetMathFontSize(), 371);
    EXPECT_EQ(GetHankakuFontSize(), 371);
    const UNDERLINE_NUMBER_DEFAULTS& d = GetUnderlineNumberDefaults();
    EXPECT_EQ(d.format.m_size, 176);                            // a negative label height
    EXPECT_EQ(Utf8(CString(d.format.m_face)), "ＭＳ ゴシック"); // the face still counts
    EXPECT_EQ(d.format.m_type, 1);
    EXPECT_EQ(d.format.m_fixedNumber, 0);
    EXPECT_EQ(d.decoration.m_underlineKind, 1);
    EXPECT_EQ(d.decoration.m_underlineWidth, 1);
    EXPECT_TRUE(frame.maximized);
}

} // namespace

// The bounds on what one file may make come from the profile in MB; none, 0 or more than the
// program takes keep the defaults.
TEST_F(SettingsTest, FileBoundsComeFromTheProfile) {
    const XmlLoadLimits defaults;
    // Shifting by 20 turns MB into bytes: 16 becomes 16,777,216. The casts come first because 4096
    // MB is 4,294,967,296 bytes, too much for a 32-bit int.
    struct Case {
        int fileMb, memoryMb; // -1: not in the profile
        size_t fileBytes, memoryBytes;
    } cases[] = {
        {-1, -1, defaults.fileBytes, defaults.memoryBytes},
        {16, 512, (size_t)16 << 20, (size_t)512 << 20},
        {0, -5, defaults.fileBytes, defaults.memoryBytes},
        {INT_MAX, 4096, defaults.fileBytes, (size_t)4096 << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileMb);
        // Writing a null string deletes the entry, so a case with -1 truly starts without it and
        // does not see the value of the case before.
        for (const char* entry : {"MaxFileSize", "LoadMemory"})
            app.WriteProfileString("Settings", entry, nullptr);
        if (c.fileMb != -1) app.WriteProfileInt("Settings", "MaxFileSize", c.fileMb);
        if (c.memoryMb != -1) app.WriteProfileInt("Settings", "LoadMemory", c.memoryMb);
        // The limits of the case before are still in force here. The third case follows 16 and 512
        // yet expects the defaults, so Load has to set the limits even when it refuses the
        // entries.
        Load();
        EXPECT_EQ(GetXmlLoadLimits().fileBytes, c.fileBytes);
        EXPECT_EQ(GetXmlLoadLimits().memoryBytes, c.memoryBytes);
    }
    // The limits belong to the whole process and this fixture's TearDown does not put them back.
    // The EXPECT checks above do not leave the test, so this line is reached after a mismatch too.
    SetXmlLoadLimits(defaults);
}
