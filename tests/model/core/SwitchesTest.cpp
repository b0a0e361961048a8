/*
 * Pins the startup values of three globals; tests that change one must restore it.
 */
#include "model/core/Switches.h"

#include <gtest/gtest.h>

TEST(Switches, StartAsTheProgramStarts) {
    EXPECT_EQ(SheetIsVertical, 0);
    EXPECT_EQ(ShowInlineAnswers, 1);
    EXPECT_EQ(ShowLineBreakMarks, 0);
}
