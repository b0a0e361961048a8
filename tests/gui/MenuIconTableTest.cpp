#include "tests/platform/afxwin/AfxTestUtil.h"

#include "gui/MenuIconTable.h"

namespace {

TEST(MenuIconTable, PairsAreAppendedLookedUpAndReplaced) {
    CMenuIconTable table;
    HICON a = CreateCommandIcon(57600), b = CreateCommandIcon(57601), c = CreateCommandIcon(433);
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(table.Append(57600, a));
    EXPECT_TRUE(table.Append(57601, b));
    EXPECT_FALSE(table.Append(0, c)); // a separator takes no pair
    EXPECT_FALSE(table.Append(32774, nullptr));
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.Lookup(57600), a);
    EXPECT_EQ(table.Lookup(57601), b);
    EXPECT_EQ(table.Lookup(32774), nullptr);

    // A command that is not in the table: nothing stored, nothing given back.
    EXPECT_EQ(table.SetIcon(32774, c), nullptr);
    EXPECT_EQ(table.Lookup(32774), nullptr);
    EXPECT_EQ(table.GetCount(), 2);
    // One that is: the old icon comes back to the caller.
    EXPECT_EQ(table.SetIcon(57601, c), b);
    EXPECT_EQ(table.Lookup(57601), c);
    DestroyIcon(b);
}

TEST(MenuIconTable, HoldsFiveHundredTwelvePairs) {
    CMenuIconTable table;
    HICON icon = CreateCommandIcon(57600);
    ASSERT_TRUE(icon);
    for (int i = 1; i <= CMenuIconTable::kSize; ++i) ASSERT_TRUE(table.Append(i, CopyIcon(icon))) << i;
    HICON extra = CopyIcon(icon);
    EXPECT_FALSE(table.Append(9999, extra));
    DestroyIcon(extra);
    DestroyIcon(icon);
    EXPECT_EQ(table.GetCount(), CMenuIconTable::kSize);
    EXPECT_TRUE(table.Lookup(512));
    EXPECT_FALSE(CreateCommandIcon(12345)); // no picture, no icon
}

} // namespace
