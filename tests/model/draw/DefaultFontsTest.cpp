/*
 * Checks the table of nine default fonts and the functions that read or change its entries, mostly
 * chosen by writing direction. The first test looks at a freshly built CDefaultFonts, so changes
 * to the global cannot disturb it. The second goes through the accessors, which work on the shared
 * g_DefaultFonts, and therefore copies the table first and puts it back at the end.
 */
#include <gtest/gtest.h>

#include "model/draw/DefaultFonts.h"
#include "platform/win/Win.h"

#include <string>

namespace {

// Face names are held in the ANSI code page but the expected ones are UTF-8, so the name is
// converted by way of UTF-16.
std::string Utf8Face(const LOGFONTA& lf) {
    char16_t w[LF_FACESIZE] = {};
    MultiByteToWideChar(CP_ACP, 0, lf.lfFaceName, -1, w, LF_FACESIZE);
    std::string out;
    for (char16_t c : std::u16string(w)) {
        // One, two or three bytes per unit: the full-width P, U+FF30, becomes EF BC B0.
        if (c < 0x80)
            out += (char)c;
        else if (c < 0x800)
            out += (char)(0xC0 | (c >> 6)), out += (char)(0x80 | (c & 0x3F));
        else
            out += (char)(0xE0 | (c >> 12)), out += (char)(0x80 | ((c >> 6) & 0x3F)),
                out += (char)(0x80 | (c & 0x3F));
    }
    return out;
}

TEST(DefaultFonts, TableHoldsTheNineInitialEntries) {
    const CDefaultFonts t;
    // lfItalic belongs to the LOGFONTA and italic is the entry's own flag; they agree at the start
    // but are stored apart. Only the fourth row is turned, with 2700 and an @ face.
    struct Row {
        int escapement, lfItalic, charset;
        const char* face;
        int italic;
    } rows[DEFAULT_FONT_COUNT] = {
        {0, 0, 128, "ＭＳ Ｐ明朝", 0},   {0, 1, 0, "Times New Roman", 1}, {0, 0, 0, "Times New Roman", 0},
        {2700, 0, 128, "@ＭＳ 明朝", 0}, {0, 1, 0, "Times New Roman", 1}, {0, 0, 0, "Times New Roman", 0},
        {0, 1, 0, "Times New Roman", 1}, {0, 0, 0, "Times New Roman", 0}, {0, 0, 128, "ＭＳ Ｐ明朝", 0},
    };
    for (int i = 0; i < DEFAULT_FONT_COUNT; ++i) {
        const DEFAULT_FONT_ENTRY& e = t.m_Entries[i];
        SCOPED_TRACE(i);
        // A negative height asks for the character height without internal leading; its amount
        // equals the entry's size.
        EXPECT_EQ(e.lf.lfHeight, -371);
        EXPECT_EQ(e.lf.lfWidth, 0);
        EXPECT_EQ(e.lf.lfWeight, 400);
        EXPECT_EQ(e.lf.lfEscapement, rows[i].escapement);
        EXPECT_EQ(e.lf.lfOrientation, rows[i].escapement);
        EXPECT_EQ(e.lf.lfItalic, rows[i].lfItalic);
        EXPECT_EQ(e.lf.lfCharSet, rows[i].charset);
        // Both fields are unsigned bytes, so a sum of 0 means both are 0.
        EXPECT_EQ(e.lf.lfUnderline + e.lf.lfStrikeOut, 0);
        EXPECT_EQ(e.lf.lfOutPrecision, 3);
        EXPECT_EQ(e.lf.lfClipPrecision, 2);
        EXPECT_EQ(e.lf.lfQuality, 1);
        EXPECT_EQ(e.lf.lfPitchAndFamily, 18);
        EXPECT_EQ(Utf8Face(e.lf), rows[i].face);
        EXPECT_EQ(e.italic, rows[i].italic);
        EXPECT_EQ(e.size, 371);
    }
    // LOGFONTA takes 5 * 4 + 8 + 32 = 60 bytes, the flag and the size 8 more, which leaves no room
    // for padding.
    static_assert(sizeof(DEFAULT_FONT_ENTRY) == 68, "LOGFONTA, italic flag, size");
}

TEST(DefaultFonts, AccessorsPickTheirEntries) {
    const CDefaultFonts saved = g_DefaultFonts;
    LOGFONTA lf;
    GetDefaultFont(&lf, 1);
    EXPECT_EQ(lf.lfEscapement, 2700);
    GetDefaultFont(&lf, 0);
    EXPECT_EQ(lf.lfEscapement, 0);
    // Only the vertical entry may take the new height; its horizontal partner keeps -371.
    lf.lfHeight = -500;
    SetHankakuFont(&lf, 1);
    EXPECT_EQ(g_DefaultFonts.m_Entries[DEFAULT_FONT_HANKAKU_VERTICAL].lf.lfHeight, -500);
    EXPECT_EQ(g_DefaultFonts.m_Entries[DEFAULT_FONT_HANKAKU].lf.lfHeight, -371);
    // The flag comes first and the direction second, so just the horizontal entry reads back as 1.
    SetNumericFontItalic(1, 0);
    EXPECT_EQ(GetNumericFontItalic(0), 1);
    EXPECT_EQ(GetNumericFontItalic(1), 0);
    // Sizes live in the horizontal entries only.
    SetDefaultFontSize(423);
    EXPECT_EQ(g_DefaultFonts.m_Entries[DEFAULT_FONT_TEXT].size, 423);
    EXPECT_EQ(g_DefaultFonts.m_Entries[DEFAULT_FONT_TEXT_VERTICAL].size, 371);
    SetMathOperatorFontSize(500);
    EXPECT_EQ(GetMathOperatorFontSize(), 500);
    SetMathFontItalic(0);
    EXPECT_EQ(g_DefaultFonts.m_Entries[DEFAULT_FONT_MATH].italic, 0);
    GetMathNumericFont(&lf);
    EXPECT_EQ(std::string(lf.lfFaceName), "Times New Roman");
    g_DefaultFonts = saved;
}

} // namespace
