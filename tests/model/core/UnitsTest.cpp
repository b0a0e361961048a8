/*
 * Checks conversions between typographic points, texts and the integer length unit, which the
 * cases fix at 0.01 mm (25mm is 2500), making one point 2540 / 72, about 35.28 units. The
 * functions round at different steps, so the same size can give lengths one unit apart depending
 * on the path taken.
 */
#include "model/core/Units.h"

#include <gtest/gtest.h>

TEST(Units, PointsToUnitsRoundsAsMulDiv) {
    EXPECT_EQ(PointsToUnits(1, 0), 35);
    EXPECT_EQ(PointsToUnits(2, 0), 71);
    EXPECT_EQ(PointsToUnits(8, 0), 282);
    EXPECT_EQ(PointsToUnits(0, 5), 18);
    // Whole points and tenths are rounded separately and then added, 353 + 18 = 371; converted in
    // one step, 10.5 points would be 370.4.
    EXPECT_EQ(PointsToUnits(10, 5), 371);
}

TEST(Units, HalfPointsAndTenths) {
    // The switches do not lie at the midpoints 10.25 and 10.75: 366 is 10.37 points and falls to
    // 10, 367 is 10.40 and gives 10.5, 374 is 10.60 and stays there, 375 is 10.63 and goes to 11.
    struct Case {
        int length, points, fraction;
    } cases[] = {{366, 10, 0}, {367, 10, 5}, {371, 10, 5}, {374, 10, 5},
                 {375, 11, 0}, {353, 10, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        // Starting at -1 proves that both outputs are written, even for length 0.
        int points = -1, fraction = -1;
        UnitsToHalfPoints(c.length, points, fraction);
        EXPECT_EQ(points, c.points) << c.length;
        EXPECT_EQ(fraction, c.fraction) << c.length;
    }
    int points = 0, tenths = 0;
    EXPECT_EQ(UnitsToPointsTenths(371, points, tenths), 5);
    EXPECT_EQ(points, 10);
    EXPECT_EQ(UnitsToPointsTenths(375, points, tenths), 6); // truncated, not rounded to half points
    EXPECT_EQ(points, 10);
}

TEST(Units, FormatPointsTexts) {
    // A length of -5 is -0.14 points: the digits come to zero but the sign stays.
    struct Case {
        int length;
        const char16_t* text;
    } cases[] = {{353, u"10pt"},     {371, u"10.5pt"}, {375, u"11pt"},
                 {-371, u"-10.5pt"}, {0, u"0pt"},      {-5, u"-0pt"}};
    for (const Case& c : cases) {
        CStringW out(u"stale");
        FormatPoints(c.length, out);
        EXPECT_TRUE(out == c.text) << c.length;
    }
    CString text("stale");
    FormatPointsText(371, text);
    EXPECT_STREQ((const char*)text, "10.5");
    FormatPointsText(353, text);
    EXPECT_STREQ((const char*)text, "10");
}

TEST(Units, ParseLengthTexts) {
    // Decimals past the second are dropped for mm, and past the first for pt, so 10.55pt reads as
    // 10.5pt. The unit has to close the text: 12 and pt5 give 0.
    struct Case {
        const char16_t* text;
        int length;
    } cases[] = {
        {u"10pt", 353},
        {u"10.5pt", 371},
        {u"-10.5pt", -371},
        {u"25mm", 2500},
        {u"2.5mm", 250},
        {u"2.25mm", 225},
        {u"-2.5mm", -250},
        {u"2.05mm", 205},
        {u"mm", 0},
        {u"pt5", 0},
        {u"12", 0},
        {u"", 0},
        {u"abcmm", 0},
        {u"2.257mm", 225},
        {u"10.55pt", 371},
        // Beyond 100 m a length is held to the sheet's bound, so that what is read can be stored.
        {u"933333333333pt", kMaxSheetLength},
        {u"-200000mm", -kMaxSheetLength},
        {u"100000mm", kMaxSheetLength},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseLength(CStringW(c.text)), c.length) << (int)c.length;
}

TEST(Units, ParseControlTexts) {
    // Converted in one step, 370.4 becomes 370, not the 371 of ParseLength. The text 10.25 is
    // taken as 10.5 too; exactly converted it would be 361.6.
    EXPECT_EQ(ParsePointsText(CString("10.5")), 370);
    EXPECT_EQ(ParsePointsText(CString("10.25")), 370);
    EXPECT_EQ(ParsePointsText(CString("10.")), 353);
    EXPECT_EQ(ParsePointsText(CString("9")), 318);
    EXPECT_EQ(ParsePointsText(CString("")), 0);

    EXPECT_DOUBLE_EQ(ParseDecimalText(CString("12.25")), 12.25);
    EXPECT_DOUBLE_EQ(ParseDecimalText(CString(".5")), 0.5);
    EXPECT_DOUBLE_EQ(ParseDecimalText(CString("3.")), 3.0);
    EXPECT_DOUBLE_EQ(ParseDecimalText(CString("-1.5")), -1.5);
    // The whole part is zero and carries no sign, so the minus has to be taken from the text.
    EXPECT_DOUBLE_EQ(ParseDecimalText(CString("-0.5")), -0.5);
    EXPECT_DOUBLE_EQ(ParseDecimalText(CString("42")), 42.0);
    EXPECT_DOUBLE_EQ(ParseDecimalText(CString("x")), 0.0);
}
