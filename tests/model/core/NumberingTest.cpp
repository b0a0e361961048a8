/*
 * Checks the number formatters for list labels: circled, katakana, alphabetic, parenthesised,
 * full-width and kanji. Two helpers call a formatter through a pointer with an output string that
 * already holds text, so each comparison also proves that the old text was replaced, even when the
 * result is empty.
 */
#include "model/core/Numbering.h"

#include <gtest/gtest.h>

namespace {

typedef void (*Simple)(int, CStringW&);

CStringW Numbered(Simple f, int n) {
    CStringW out(u"stale");
    f(n, out);
    return out;
}

CStringW NumberedWidth(void (*f)(int, CStringW&, int), int n, int width) {
    CStringW out(u"stale");
    f(n, out, width);
    return out;
}

} // namespace

TEST(Numbering, Sequences) {
    // Past the end of a sequence the label is a black circle: circled numbers stop at 20, katakana
    // at 46 and letters at 26. Zero gives an ideographic space for katakana and letters, and
    // negative numbers give an empty string. Circled kanji go by the last digit instead: 13 shows
    // three, and 20 shows ten.
    struct Case {
        Simple f;
        int n;
        const char16_t* text;
    } cases[] = {
        {FormatCircledNumber, 0, u"⓪"},        {FormatCircledNumber, 1, u"①"},
        {FormatCircledNumber, 20, u"⑳"},       {FormatCircledNumber, 21, u"●"},
        {FormatKatakanaNumber, 0, u"\x3000"},  {FormatKatakanaNumber, 1, u"ア"},
        {FormatKatakanaNumber, 45, u"ヲ"},     {FormatKatakanaNumber, 46, u"ン"},
        {FormatKatakanaNumber, 47, u"●"},      {FormatLowerAlpha, 1, u"ａ"},
        {FormatLowerAlpha, 26, u"ｚ"},         {FormatLowerAlpha, 27, u"●"},
        {FormatUpperAlpha, 0, u"\x3000"},      {FormatUpperAlpha, 26, u"Ｚ"},
        {FormatCircledKanjiNumber, 0, u"⓪"},   {FormatCircledKanjiNumber, 1, u"㊀"},
        {FormatCircledKanjiNumber, 9, u"㊈"},  {FormatCircledKanjiNumber, 20, u"㊉"},
        {FormatCircledKanjiNumber, 13, u"㊂"}, {FormatParenNumber, 12, u"(１２)"},
        {FormatParenKatakana, 2, u"(イ)"},     {FormatParenLowerAlpha, 3, u"(ｃ)"},
        {FormatParenUpperAlpha, 3, u"(Ｃ)"},   {FormatCircledNumber, -1, u""},
        {FormatKatakanaNumber, -3, u""},       {FormatCircledKanjiNumber, -4, u""},
    };
    for (const Case& c : cases) EXPECT_TRUE(Numbered(c.f, c.n) == c.text) << c.n;
}

TEST(Numbering, FullWidthNumbers) {
    // Only the last three digits count, so 1005 prints as 5 without leading zeros. Width pads on
    // the left with ideographic spaces and does not cut longer numbers.
    struct Case {
        int n, width;
        const char16_t* text;
    } cases[] = {{5, 0, u"５"},       {10, 0, u"１０"},          {105, 0, u"１０５"},
                 {100, 0, u"１００"}, {999, 0, u"９９９"},       {1005, 0, u"５"},
                 {0, 0, u"０"},       {7, 3, u"\x3000\x3000７"}, {123, 2, u"１２３"}};
    for (const Case& c : cases)
        EXPECT_TRUE(NumberedWidth(FormatFullWidthNumber, c.n, c.width) == c.text) << c.n;
}

TEST(Numbering, KanjiNumbers) {
    // A leading one is left out before ten and hundred, and a zero digit is skipped: 110 is
    // hundred-ten, 205 is two-hundred-five.
    struct Case {
        int n, width;
        const char16_t* text;
    } cases[] = {{0, 0, u"零"},       {7, 0, u"七"},           {10, 0, u"十"},           {12, 0, u"十二"},
                 {20, 0, u"二十"},    {35, 0, u"三十五"},      {100, 0, u"百"},          {110, 0, u"百十"},
                 {205, 0, u"二百五"}, {999, 0, u"九百九十九"}, {5, 3, u"\x3000\x3000五"}};
    for (const Case& c : cases) EXPECT_TRUE(NumberedWidth(FormatKanjiNumber, c.n, c.width) == c.text) << c.n;
}
