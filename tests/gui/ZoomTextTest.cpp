/*
 * Checks that zoom texts read as their leading number, held to 50..500, with null or unreadable
 * text giving 50.
 */
#include <gtest/gtest.h>

#include "gui/ZoomText.h"

namespace {

TEST(ZoomText, ReadsTheLeadingNumberHeldToFiftyToFiveHundred) {
    struct Case {
        const char* text;
        int percent;
    };
    const Case cases[] = {
        {"100%", 100}, {"100", 100}, {"75%", 75},  {"50%", 50}, {"200%", 200}, {"500", 500},
        {"501", 500},  {"800", 500}, {"999", 500}, {"20", 50},  {"30", 50},    {"49", 50},
        {"abc", 50},   {"", 50},     {"-5", 50},   {"12x", 50}, {"150x", 150}, {nullptr, 50},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseZoomText(c.text), c.percent) << (c.text ? c.text : "(null)");
    // The list from the top, each entry reading as its own percent.
    const int listed[kZoomListCount] = {200, 150, 100, 75, 50};
    // List entries must stay inside the limits, or they would read back as a different percent.
    for (int i = 0; i < kZoomListCount; ++i) EXPECT_EQ(ParseZoomText(kZoomList[i]), listed[i]);
}

} // namespace
