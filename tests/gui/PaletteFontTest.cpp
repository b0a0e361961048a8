/*
 * Checks which font and characters a click on a palette cell sends. A face flag and a direction
 * select a LOGFONTA, and the vertical form puts "@" before the face and turns the text. The click
 * test first parses palette bytes into cells and then asks for the inserts of single cells, so it
 * covers the path from palette text to font and character.
 */
#include <gtest/gtest.h>

#include "gui/PaletteFont.h"
#include "gui/PaletteText.h"
#include "platform/win/CodePage.h"
#include "tests/gui/PaletteTestUtil.h"

#include <cstring>

namespace {

// LOGFONTA holds its face name in the ANSI code page, so the expected UTF-16 names are converted
// the same way before comparing. The length -1 makes the terminator part of the conversion.
std::string Ansi(const char16_t* s) {
    char buf[64] = {};
    WideCharToMultiByte(CP_ACP, 0, s, -1, buf, sizeof buf, nullptr, nullptr);
    return buf;
}

TEST(PaletteFont, ClickFontsByFaceAndDirection) {
    struct Case {
        char16_t flag;
        BOOL vertical;
        const char16_t* face;
        BYTE charSet, pitchAndFamily;
        LONG escapement;
    };
    // Flags without a face of their own, here 0 and 9, fall back to ＭＳ Ｐ明朝. Escapement is in
    // tenths of a degree, so 2700 is a turn of 270 degrees.
    const Case cases[] = {
        {u'1', FALSE, u"Orvane Gaiji", 128, 1, 0},   {u'1', TRUE, u"@Orvane Gaiji", 128, 1, 2700},
        {u'2', FALSE, u"Times New Roman", 0, 18, 0}, {u'2', TRUE, u"@Times New Roman", 0, 18, 2700},
        {u'3', FALSE, u"ＭＳ 明朝", 128, 17, 0},     {u'3', TRUE, u"@ＭＳ 明朝", 128, 17, 2700},
        {u'0', FALSE, u"ＭＳ Ｐ明朝", 128, 17, 0},   {u'9', TRUE, u"@ＭＳ Ｐ明朝", 128, 17, 2700},
    };
    for (const Case& c : cases) {
        const LOGFONTA lf = PaletteClickFont(c.flag, c.vertical);
        EXPECT_EQ(std::string(lf.lfFaceName), Ansi(c.face)) << (char)c.flag << c.vertical;
        EXPECT_EQ(lf.lfHeight, 14);
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_EQ(lf.lfEscapement, c.escapement);
        EXPECT_EQ(lf.lfOrientation, c.escapement);
        EXPECT_EQ(lf.lfWeight, 400);
        EXPECT_EQ(lf.lfItalic | lf.lfUnderline | lf.lfStrikeOut, 0);
        EXPECT_EQ(lf.lfCharSet, c.charSet);
        EXPECT_EQ(lf.lfOutPrecision, 3);
        EXPECT_EQ(lf.lfClipPrecision, 2);
        EXPECT_EQ(lf.lfQuality, 1);
        EXPECT_EQ(lf.lfPitchAndFamily, c.pitchAndFamily);
    }
    EXPECT_EQ(std::u16string(PaletteFaceName(u'1')), u"Orvane Gaiji");
    EXPECT_EQ(std::u16string(PaletteFaceName(u'5')), u"ＭＳ Ｐ明朝");
}

TEST(PaletteFont, VerticalFaceGetsOneAt) {
    LOGFONTA lf = PaletteFontTemplate(u'1');
    MakeVerticalFont(lf);
    MakeVerticalFont(lf);
    EXPECT_STREQ(lf.lfFaceName, "@Orvane Gaiji");
    // A face that fills the name field is left as it is rather than cut.
    std::memset(lf.lfFaceName, 'a', LF_FACESIZE - 1);
    // The name now has 31 characters; with "@" and the terminator it would need 33 bytes, one more
    // than LF_FACESIZE.
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    MakeVerticalFont(lf);
    EXPECT_EQ(lf.lfFaceName[0], 'a');
    EXPECT_EQ(lf.lfEscapement, 2700);
}

TEST(PaletteFont, ClickSendsEachCharacterInOrder) {
    // In these entries the middle digit is the face flag and the last one the number of
    // characters: "122mℓ" is face 2 with two characters. The entry starting with 0 is the heading
    // that sends nothing.
    const std::string bytes = PaletteBytes({u"131⇒", u"122mℓ", u"011亠", u"111\uE000"});
    std::vector<PaletteCell> cells;
    ASSERT_TRUE(ParsePaletteText(bytes.data(), bytes.size(), cells));
    PaletteInsert out[2];
    ASSERT_EQ(PaletteClickInserts(&cells[0], FALSE, out), 1);
    EXPECT_EQ(out[0].ch, u'⇒');
    EXPECT_EQ(std::string(out[0].font.lfFaceName), Ansi(u"ＭＳ 明朝"));

    ASSERT_EQ(PaletteClickInserts(&cells[1], TRUE, out), 2);
    EXPECT_EQ(out[0].ch, u'm');
    EXPECT_EQ(out[1].ch, u'ℓ');
    EXPECT_STREQ(out[0].font.lfFaceName, "@Times New Roman");
    EXPECT_STREQ(out[1].font.lfFaceName, "@Times New Roman");

    EXPECT_EQ(PaletteClickInserts(&cells[2], FALSE, out), 0); // inert heading
    EXPECT_EQ(PaletteClickInserts(nullptr, FALSE, out), 0);   // below the last cell

    // The vertical gaiji palette sends "@Orvane Gaiji" turned; the bar sends the face unchanged.
    ASSERT_EQ(PaletteClickInserts(&cells[3], TRUE, out), 1);
    EXPECT_STREQ(out[0].font.lfFaceName, "@Orvane Gaiji");
    EXPECT_EQ(out[0].font.lfEscapement, 2700);
    ASSERT_EQ(PaletteClickInserts(&cells[3], FALSE, out), 1);
    EXPECT_STREQ(out[0].font.lfFaceName, "Orvane Gaiji");
    EXPECT_EQ(out[0].font.lfEscapement, 0);
}

} // namespace
