/*
 * Checks how point sizes typed as text become document units and how units are printed back as
 * points. The table tests preset the output variable to -7, so a refused text can be seen to leave
 * it alone. The font size, spacing and frame width readers differ in their ranges and in the
 * fractions they take, so a case from one table does not carry over to another.
 */
#include "gui/PointsText.h"

#include "model/core/Units.h"

#include <gtest/gtest.h>

TEST(PointsText, FontSizeTexts) {
    // 72 points make one inch, or 2540 units, so 10.5 points come to 370.4 and are held as 370.
    // The whole part must lie in 1..900, which is why ".5" and "0" fail.
    struct Case {
        const char* text;
        BOOL ok;
        int size;
    } cases[] = {
        {"10.5", TRUE, 370}, {"10", TRUE, 353}, {"72", TRUE, 2540},
        {"10.", TRUE, 353},  {"1", TRUE, 35},   {"900", TRUE, 31750},
        {"10.3", FALSE, 0},  {".5", FALSE, 0},  {"0", FALSE, 0},
        {"901", FALSE, 0},   {"", FALSE, 0},    {"abc", FALSE, 0},
        {"10.50", FALSE, 0}, {"-5", FALSE, 0},  {"99999999999", FALSE, 0},
    };
    for (const Case& c : cases) {
        int size = -7;
        EXPECT_EQ(ParseFontSizeText(c.text, &size), c.ok) << c.text;
        EXPECT_EQ(size, c.ok ? c.size : -7) << c.text; // written only on success
    }
}

TEST(PointsText, FontSizeItems) {
    // Valid indexes run from 0 to 16, and one step outside on either side gives null.
    ASSERT_EQ(GetFontSizeItemCount(), 17);
    EXPECT_STREQ(GetFontSizeItem(0), "8");
    EXPECT_STREQ(GetFontSizeItem(3), "10.5");
    EXPECT_STREQ(GetFontSizeItem(16), "72");
    EXPECT_EQ(GetFontSizeItem(17), nullptr);
    EXPECT_EQ(GetFontSizeItem(-1), nullptr);
    for (int i = 0; i < GetFontSizeItemCount(); ++i) {
        int size = 0;
        EXPECT_TRUE(ParseFontSizeText(GetFontSizeItem(i), &size)) << i;
        CString back;
        // Printing must round to the nearest tenth: "10.5" is held as 370, which is 10.49 points,
        // and cutting would show 10.4.
        FormatPointsText(size, back);
        EXPECT_EQ(back, GetFontSizeItem(i)) << "every item reads back as itself";
    }
}

TEST(PointsText, SpacingTexts) {
    // Text without a number reads as 0 here, and digits after the first decimal are dropped, so
    // "2.54" equals "2.5". The limit of 10 applies to the whole part, which lets "10.9" through.
    struct Case {
        const char* text;
        BOOL ok;
        int value;
    } cases[] = {
        {"2.5", TRUE, PointsToUnits(2, 5)},
        {"2.54", TRUE, PointsToUnits(2, 5)},
        {".5", TRUE, PointsToUnits(0, 5)},
        {"10.9", TRUE, PointsToUnits(10, 9)},
        {"0", TRUE, 0},
        {"abc", TRUE, 0},
        {"", TRUE, 0},
        {"3.x", TRUE, PointsToUnits(3, 0)},
        {"11", FALSE, 0},
        {"-1", FALSE, 0},
        {"99999999999", FALSE, 0},
    };
    for (const Case& c : cases) {
        int value = -7;
        EXPECT_EQ(ParseSpacingText(c.text, &value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -7) << c.text;
    }
    int value = 0;
    ASSERT_TRUE(ParseSpacingText("2.5", &value));
    // 2.5 points are 88.2 units, yet 89 is expected, so the conversion is not plain rounding of
    // the total.
    EXPECT_EQ(value, 89);
    CString shown;
    FormatPointsText(value, shown);
    EXPECT_EQ(shown, "2.5");
}

TEST(PointsText, SpinStepsOnDecimalTexts) {
    // A step from a fraction lands on the next whole number in its direction: 3.5 goes up to 4 or
    // down to 3.
    struct Case {
        const char* text;
        int step;
        BOOL taken;
        int whole;
    } cases[] = {
        {"3.5", +1, TRUE, 4}, {"3.5", -1, TRUE, 3},   {"0.5", -1, TRUE, 0},
        {".5", +1, TRUE, 1},  {"10.5", +1, FALSE, 0}, // 11 is outside 0..10: the spin steps itself
        {"3", +1, FALSE, 0},                          // whole numbers are the spin's own
        {".", +1, FALSE, 0},                          // one character
    };
    for (const Case& c : cases) {
        int whole = -7;
        EXPECT_EQ(StepSpacingText(c.text, c.step, 0, 10, &whole), c.taken) << c.text << " " << c.step;
        EXPECT_EQ(whole, c.taken ? c.whole : -7) << c.text;
    }
}

TEST(PointsText, FrameWidthTexts) {
    // The range is checked before the fraction: "2.3" is a bad fraction, but "11.3" is a bad
    // number.
    struct Case {
        const char* text;
        FrameWidthResult result;
        int width;
    } cases[] = {
        {".5", FRAME_WIDTH_OK, 17},          {"0.5", FRAME_WIDTH_OK, 17},
        {"1", FRAME_WIDTH_OK, 35},           {"10.5", FRAME_WIDTH_OK, 370},
        {"10.", FRAME_WIDTH_OK, 353},        {"2.3", FRAME_WIDTH_BAD_FRACTION, 0},
        {".", FRAME_WIDTH_BAD_NUMBER, 0},    {"0", FRAME_WIDTH_BAD_NUMBER, 0},
        {"", FRAME_WIDTH_BAD_NUMBER, 0},     {"11", FRAME_WIDTH_BAD_NUMBER, 0},
        {"11.3", FRAME_WIDTH_BAD_NUMBER, 0}, {"-1", FRAME_WIDTH_BAD_NUMBER, 0},
    };
    for (const Case& c : cases) {
        int width = -7;
        EXPECT_EQ(ParseFrameWidthText(c.text, &width), c.result) << c.text;
        EXPECT_EQ(width, c.result == FRAME_WIDTH_OK ? c.width : -7) << c.text;
    }
}
