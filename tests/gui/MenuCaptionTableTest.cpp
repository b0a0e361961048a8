#include <gtest/gtest.h>

#include "gui/MenuCaptionTable.h"

namespace {

TEST(MenuCaptionTable, EqualCaptionsShareOneEntry) {
    CMenuCaptionTable table;
    const CString open("開く(&O)...\tCtrl+O"), copy("コピー(&C)\tCtrl+C");
    EXPECT_EQ(table.FindOrAdd(open), 0);
    EXPECT_EQ(table.FindOrAdd(copy), 1);
    EXPECT_EQ(table.FindOrAdd(open), 0);          // the same caption in a second menu
    EXPECT_EQ(table.FindOrAdd("開く(&O)..."), 2); // bytes differ: no tab part
    EXPECT_EQ(table.FindOrAdd(""), 3);
    EXPECT_EQ(table.FindOrAdd(nullptr), 3);
    EXPECT_EQ(table.GetCount(), 4);
    EXPECT_EQ(table.GetCaption(1), copy);
    for (int bad : {-1, 4, 1000}) EXPECT_TRUE(table.GetCaption(bad).IsEmpty()) << bad;
}

} // namespace
