/*
 * Checks the conversion between typed point sizes and hundredths of a millimetre, and the lookup
 * in the list of usual sizes. Parsing is strict and leaves its output alone on refusal, while
 * formatting rounds to the nearest half point, so sizes a unit apart can share one text.
 */
#include <gtest/gtest.h>

#include "gui/FontSizeText.h"
#include "model/core/Units.h"

namespace {

TEST(FontSizeText, ReadsWholeAndHalfPoints) {
    struct Case {
        const char* text;
        BOOL ok;
        int size;
    };
    // A whole number from 1 to 900 may be followed by a point and at most a single 5. Ten points
    // are 352.8 units, rounded to 353, and the half adds 17, giving 370; likewise 900.5 is 31750 +
    // 17.
    const Case cases[] = {
        {"10", TRUE, 353},   {"10.5", TRUE, 370},  {"10.", TRUE, 353},     {"1", TRUE, 35},
        {"72", TRUE, 2540},  {"900", TRUE, 31750}, {"900.5", TRUE, 31767}, {"10.50", FALSE, 0},
        {"10.25", FALSE, 0}, {"10.3", FALSE, 0},   {".5", FALSE, 0},       {"0", FALSE, 0},
        {"0.5", FALSE, 0},   {"901", FALSE, 0},    {"-5", FALSE, 0},       {"", FALSE, 0},
        {"abc", FALSE, 0},   {"1x", FALSE, 0},     {"10..5", FALSE, 0},    {" 10", FALSE, 0},
        {"9999", FALSE, 0},
    };
    for (const Case& c : cases) {
        int size = -7;
        EXPECT_EQ(ParseFontSizeText(c.text, &size), c.ok) << c.text;
        EXPECT_EQ(size, c.ok ? c.size : -7) << c.text; // untouched when refused
    }
    int size = 0;
    EXPECT_FALSE(ParseFontSizeText(nullptr, &size));
    // The box reads 10.5 points a unit short of the model's own conversion.
    EXPECT_EQ(PointsToUnits(10, 5), 371);
}

TEST(FontSizeText, ShowsTheNearestHalfPoint) {
    struct Case {
        int size;
        const char* text;
        int entry;
    };
    const Case cases[] = {
        {370, "10.5", 3}, {371, "10.5", 3}, {353, "10", 2}, {706, "20", 9},
        {71, "2", -1},    {2540, "72", 16}, {388, "11", 4},
    };
    for (const Case& c : cases) {
        CString text = FontSizeText(c.size);
        EXPECT_EQ(text, c.text) << c.size;
        EXPECT_EQ(FindFontSizeListEntry(text), c.entry) << c.size;
    }
    ASSERT_EQ(kFontSizeListCount, 17);
    EXPECT_STREQ(kFontSizeList[0], "8");
    EXPECT_STREQ(kFontSizeList[16], "72");
    // The lookup goes by text, not value: 10.50 equals entry 3 but does not match it.
    EXPECT_EQ(FindFontSizeListEntry("10.50"), -1);
}

} // namespace
