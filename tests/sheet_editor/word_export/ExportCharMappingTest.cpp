// The export character mapping: the table's make-up, the look-up and the decoding of positions,
// and the gaiji face drawing each position's character as its entry's glyph.
#include "storage/ExportCharMapping.h"
#include "tests/platform/gdi/GdiTestUtil.h"

#include <QFile>
#include <QRawFont>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Checks the table that gives characters outside the ANSI code page a substitute position inside
// it, and the font that draws those positions. A character is looked up to get its position, the
// position is decoded to the character the code page has there, and the gaiji face draws that
// character with the original's glyph. The first tests check the table, the look-up and the
// decoding by themselves; the later ones need the project fonts registered and compare code points
// and drawn images.
struct Entry {
    WCHAR ch;
    WORD pos;
};

std::vector<Entry> Table() {
    std::vector<Entry> t((size_t)GetExportSubstituteCount());
    for (size_t i = 0; i < t.size(); ++i) GetExportSubstitute((int)i, &t[i].ch, &t[i].pos);
    return t;
}

// The conversion sets used when it had to put in the default character, so a false value means the
// code page has this one. CP_ACP asks the current ANSI code page, so the answer is about 932 only
// where that is the one set.
bool InCp932(WCHAR ch) {
    BOOL used = FALSE;
    char bytes[4];
    WideCharToMultiByte(CP_ACP, 0, &ch, 1, bytes, sizeof bytes, nullptr, &used);
    return !used;
}

TEST(ExportCharMapping, TableKeepsItsRangesCountsAndOrder) {
    const std::vector<Entry> t = Table();
    ASSERT_EQ(t.size(), 425u);
    // The counts add up to 23 + 62 + 1 + 41 + 298 = 425, the size of the table, so no entry can
    // lie outside these ranges.
    struct Range {
        WORD first, last;
        int count;
    } ranges[] = {{0x8146, 0x81F4, 23},
                  {0x824F, 0x829A, 62},
                  {0x83A2, 0x83A2, 1},
                  {0x875D, 0x878F, 41},
                  {0x98C2, 0xE341, 298}};
    for (const Range& r : ranges) {
        int n = 0;
        for (const Entry& e : t) n += e.pos >= r.first && e.pos <= r.last;
        EXPECT_EQ(n, r.count) << std::hex << r.first;
    }
    // U+624C twice: the 203rd and the 278th entry.
    EXPECT_EQ(t[202].ch, 0x624C);
    EXPECT_EQ(t[202].pos, 0x9A70);
    EXPECT_EQ(t[277].ch, 0x624C);
    EXPECT_EQ(t[277].pos, 0x9BA8);
    std::set<WORD> positions;
    std::map<WCHAR, int> seen;
    bool sortedByChar = true, sortedByPos = true;
    for (size_t i = 0; i < t.size(); ++i) {
        positions.insert(t[i].pos);
        ++seen[t[i].ch];
        EXPECT_FALSE(InCp932(t[i].ch)) << "entry " << i + 1 << " U+" << std::hex << t[i].ch;
        // Each flag survives only if every neighbouring pair is in order. The table is sorted
        // neither by character nor by position, so a binary search over it would miss entries; its
        // order also decides which of the two U+624C entries is found.
        if (i) sortedByChar &= t[i - 1].ch <= t[i].ch, sortedByPos &= t[i - 1].pos <= t[i].pos;
    }
    EXPECT_EQ(positions.size(), t.size()) << "each position holds one glyph";
    EXPECT_EQ(seen.size(), t.size() - 1) << "only U+624C stands twice";
    EXPECT_FALSE(sortedByChar);
    EXPECT_FALSE(sortedByPos);
}

TEST(ExportCharMapping, LookUpFindsTheFirstEntry) {
    const Entry examples[] = {
        {0x2236, 0x8146}, {0x03C2, 0x8154}, {0x2218, 0x815A}, {0x22EE, 0x8162}, {0x22EF, 0x8163},
        {0x2213, 0x817D}, {0x2237, 0x8181}, {0x2209, 0x81B8}, {0x220C, 0x81B9}, {0x2284, 0x81BC},
        {0x2285, 0x81BD}, {0x2197, 0x81C8}, {0x2198, 0x81C9}, {0x21C4, 0x81CB}, {0x2194, 0x81CC},
        {0x3229, 0x824F}, {0x3220, 0x8250}, {0x3228, 0x8258}, {0x24B6, 0x8260}, {0x24CF, 0x8279},
        {0x24D0, 0x8281}, {0x24E9, 0x829A}, {0x2206, 0x83A2}, {0x24EA, 0x875D}, {0x2109, 0x875F},
        {0x212A, 0x8760}, {0x4F48, 0x98C2}, {0x4FE0, 0x98C3}, {0x624C, 0x9A70},
    };
    for (const Entry& e : examples) {
        WORD pos = 0;
        // The position is reset to 0 for each example, so a value left from the one before cannot
        // pass.
        EXPECT_EQ(LookupExportSubstitute(e.ch, &pos), 1) << std::hex << e.ch;
        EXPECT_EQ(pos, e.pos) << std::hex << e.ch;
    }
    // Ideographs from the second level of the kanji area, the units at every position of theirs.
    for (const Entry& e : Table()) {
        if (e.pos >= 0x8761 && e.pos <= 0x878F) {
            EXPECT_TRUE((e.ch >= 0x3371 && e.ch <= 0x33C0) || e.ch == 0x217F || e.ch == 0x2113 ||
                        e.ch == 0x2126);
        }
        if (e.pos >= 0x98C2) {
            EXPECT_TRUE(e.ch >= 0x3400 && e.ch < 0xA000);
        }
    }
    // A look-up that fails returns 0 and must leave the caller's variable as it was.
    WORD untouched = 0x1234;
    EXPECT_EQ(LookupExportSubstitute(u'あ', &untouched), 0);
    EXPECT_EQ(untouched, 0x1234);
}

TEST(ExportCharMapping, MappedCharactersAreThePositionsCharacters) {
    // The mapping is the look-up followed by the decoding: U+24B6 has position 0x8260, where the
    // code page holds U+FF21. A character without an entry returns FALSE and leaves the output
    // alone, which the '?' put there beforehand shows.
    struct Case {
        WCHAR ch;
        BOOL found;
        WCHAR mapped; // what is stored; the sentinel when left alone
    } cases[] = {
        {0x24B6, TRUE, 0xFF21}, // Ⓐ at the full-width Ａ
        {0x24D0, TRUE, 0xFF41}, // ⓐ at ａ
        {0x3220, TRUE, 0xFF11}, // ㈠ at １
        {0x2206, TRUE, 0x0394}, // ∆ at the Greek Δ
        {u'あ', FALSE, u'?'},   {u'漢', FALSE, u'?'}, {u'A', FALSE, u'?'},
    };
    for (const Case& c : cases) {
        WCHAR out = u'?';
        EXPECT_EQ(MapCharForExport(c.ch, &out), c.found) << std::hex << c.ch;
        EXPECT_EQ(out, c.mapped) << std::hex << c.ch;
    }
    // U+624C takes its first position.
    WCHAR out = 0;
    ASSERT_TRUE(MapCharForExport(0x624C, &out));
    EXPECT_EQ(out, DecodeExportPosition(0x9A70));
    EXPECT_NE(out, DecodeExportPosition(0x9BA8));
    // A position the code page cannot decode stands for ■.
    for (WORD pos : {0x8540, 0xEB40, 0x81AD, 0x8200})
        EXPECT_EQ(DecodeExportPosition(pos), u'\u25A0') << std::hex << pos;
    // Decoding does not depend on the table: あ has no entry, yet its own position decodes to it.
    EXPECT_EQ(DecodeExportPosition(0x82A0), u'あ');
}

// The face's own code points and the mapped ones, as its build listed them.
std::map<WCHAR, std::string> FaceCodes() {
    std::map<WCHAR, std::string> codes;
    QFile f(GaijiFontPath() + ".codes");
    // A list that cannot be opened gives an empty map, which the test using it rejects before its
    // loop.
    if (!f.open(QIODevice::ReadOnly)) return codes;
    while (!f.atEnd()) {
        const QList<QByteArray> parts = f.readLine().trimmed().split(' ');
        // A line counts only if it is a hexadecimal code and one word with a single space between
        // them; others are skipped.
        if (parts.size() == 2) codes[(WCHAR)parts[0].toUInt(nullptr, 16)] = parts[1].toStdString();
    }
    return codes;
}

TEST(ExportCharMapping, NoPositionTakesACodePointTheFaceUses) {
    ASSERT_TRUE(RegisterProjectFonts());
    const std::map<WCHAR, std::string> codes = FaceCodes();
    ASSERT_FALSE(codes.empty());
    std::set<WCHAR> decoded;
    for (const Entry& e : Table()) {
        const WCHAR ch = DecodeExportPosition(e.pos);
        EXPECT_NE(ch, u'\u25A0') << std::hex << e.pos;
        // The insertion fails if two positions decode to the same character, which would leave one
        // of the two glyphs out of reach.
        EXPECT_TRUE(decoded.insert(ch).second) << std::hex << e.pos;
        const auto it = codes.find(ch);
        ASSERT_NE(it, codes.end()) << "position " << std::hex << e.pos << " is not in the face";
        // The word tells whose code point it is. Anything but "export" would mean that a position
        // falls on a character the face already uses for itself.
        EXPECT_EQ(it->second, "export") << "position " << std::hex << e.pos;
    }
}

HFONT Face(const char* face, LONG escapement) {
    LOGFONTA lf{};
    // The negative height asks for a character height of 40 rather than a cell height. The angles
    // are in tenths of a degree, so 2700 is 270 degrees, text running downwards.
    lf.lfHeight = -40, lf.lfEscapement = lf.lfOrientation = escapement;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(lf.lfFaceName, face);
    return CreateFontIndirectA(&lf);
}

QImage Drawn(const char* face, LONG escapement, WCHAR ch) {
    ImageDC d(64, 64);
    HFONT f = Face(face, escapement);
    HGDIOBJ old = SelectObject(d.dc, f);
    SetBkMode(d.dc, TRANSPARENT);
    // Turned text extends to the left of its starting point, so it starts 12 pixels from the right
    // edge, at 64 - 12 = 52, instead of 12 from the left.
    TextOutW(d.dc, escapement ? 52 : 12, 12, &ch, 1);
    QImage img = d.image().copy();
    // The font has to be out of the device context before it is deleted.
    SelectObject(d.dc, old);
    DeleteObject(f);
    return img;
}

QImage Cropped(const QImage& img) {
    // Grows from nothing to the smallest rectangle around the pixels that are not white, so that
    // images can be compared wherever the glyph was placed.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) box |= QRect(x, y, 1, 1);
    return img.copy(box);
}

TEST(ExportCharMapping, TheGaijiFaceDrawsAPositionAsItsEntry) {
    ASSERT_TRUE(RegisterProjectFonts());
    QRawFont raw(GaijiFontPath(), 40);
    struct Case {
        WCHAR ch;
        bool turnsDown; // its vertical form is turned a quarter
    } cases[] = {{0x24B6, false}, {0x624C, false}, {0x2206, false}, {0x3393, false}, {0x21C4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << c.ch);
        WCHAR mapped = 0;
        ASSERT_TRUE(MapCharForExport(c.ch, &mapped));
        const QVector<quint32> glyph = raw.glyphIndexesForString(QString(QChar(mapped)));
        // Both characters must lead to the same glyph, and not to glyph 0, which stands for a
        // missing one.
        EXPECT_EQ(raw.glyphIndexesForString(QString(QChar(c.ch))), glyph);
        ASSERT_NE(glyph.value(0), 0u);
        // Across, the position draws as the entry's character does.
        const QImage across = Cropped(Drawn("Orvane Gaiji", 0, mapped));
        EXPECT_GT(across.width() * across.height(), 100);
        EXPECT_TRUE(across == Cropped(Drawn("Orvane Gaiji", 0, c.ch)));
        // Down, it stands upright as a full-width character, or turns where the face says so.
        const QImage down = Cropped(Drawn("@Orvane Gaiji", 2700, mapped));
        if (c.turnsDown) {
            // A quarter turn swaps width and height, which can be seen only if the two differ
            // across. The 2 pixels allow for rounding in the turned drawing.
            EXPECT_NE(across.width(), across.height());
            EXPECT_NEAR(down.width(), across.height(), 2);
            EXPECT_NEAR(down.height(), across.width(), 2);
        } else {
            EXPECT_TRUE(down == across);
        }
    }
    // A full-width letter in its own face is no circled letter.
    EXPECT_FALSE(Drawn("Orvane Gaiji", 0, 0xFF21) == Drawn(Ansi("ＭＳ ゴシック").c_str(), 0, 0xFF21));
}

} // namespace
