// The 66 figure kinds: groups, subkinds, drawing methods and menu commands.
#include "figure_editor/objects/ShapeCodes.h"

#include <gtest/gtest.h>

#include <string>

// Checks the shape-code lookups against numbers written out here, so a shift in the numbering
// fails even where the lookups still agree with one another. The first test takes each code
// through its group, subkind, method count, kind record and method names, then tries codes outside
// the range. The second compares the menu command and the in-place command of a code. The two
// tests share no state.
TEST(ShapeCodes, CodesMapToGroupSubkindAndMethods) {
    // The first code of each group and the method counts of every kind.
    const int firstOfGroup[] = {1, 8, 14, 21, 29, 34, 42, 57, 59, 64, 65, 67};
    const int methods[kShapeCodeCount] = {1, 4, 2, 3, 2, 1, 1, 4, 2, 4, 4, 3, 3, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                          1, 1, 1, 5, 2, 1, 4, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1,
                                          1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The twelfth entry of firstOfGroup, 67, only closes the range of group 11, which keeps both
    // indexes valid. Code 28 lies in 21 to 27 + 1, so it is group 4 with subkind 28 - 21 + 1 = 8.
    for (int group = 1; group <= 11; ++group) {
        for (int code = firstOfGroup[group - 1]; code < firstOfGroup[group]; ++code) {
            SCOPED_TRACE(code);
            EXPECT_EQ(ShapeGroupOf(code), group);
            EXPECT_EQ(ShapeSubkindOf(code), code - firstOfGroup[group - 1] + 1);
            EXPECT_EQ(ShapeMethodCount(code), methods[code - 1]);
            const ShapeKind* k = FindShapeKind(code);
            // Has to stop the test here, because k is dereferenced on the following lines.
            ASSERT_NE(k, nullptr);
            EXPECT_EQ(k->code, code);
            for (int m = 1; m <= k->methodCount; ++m) EXPECT_NE(ShapeMethodName(code, m), nullptr);
            // Method numbers start at 1, so 0 and the count plus one are the nearest invalid ones.
            EXPECT_EQ(ShapeMethodName(code, 0), nullptr);
            EXPECT_EQ(ShapeMethodName(code, k->methodCount + 1), nullptr);
        }
    }
    for (int code : {0, -1, 67, 1000}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ShapeGroupOf(code), kGroupNone);
        EXPECT_EQ(ShapeSubkindOf(code), 0);
        EXPECT_EQ(ShapeMethodCount(code), 0);
        EXPECT_EQ(FindShapeKind(code), nullptr);
        EXPECT_EQ(ShapeMenuCommand(code), 0u);
    }
    EXPECT_EQ(std::u16string(FindShapeKind(28)->name), u"多角形");
    EXPECT_EQ(std::u16string(ShapeMethodName(26, 5)), u"３点指定");
    EXPECT_EQ(std::u16string(ShapeMethodName(2, 2)),
              u"２点(両端)指定＋１点指定 (基線と同じ長さの平行線描画)");
}

TEST(ShapeCodes, MenuCommandsFollowTheMenus) {
    // The marks list white shapes and black ones in pairs; the triangle leads the polygons.
    const struct {
        int code;
        UINT menu;
    } menus[] = {
        {1, 32816},  {7, 32822},  {8, 32823},  {13, 32828}, {14, 32829}, {15, 32831}, {16, 32833},
        {17, 32835}, {18, 32830}, {19, 32832}, {20, 32834}, {21, 32837}, {25, 32841}, {26, 32836},
        {27, 32842}, {28, 32843}, {29, 32844}, {33, 32848}, {41, 32856}, {56, 32871}, {66, 32881},
    };
    for (const auto& m : menus) EXPECT_EQ(ShapeMenuCommand(m.code), m.menu) << m.code;
    // In-place commands: 40000 + 100 x group + subkind, but for code 33.
    for (int code = 1; code <= kShapeCodeCount; ++code) {
        // Code 33 is subkind 5 of group 5; the rule would give 40505, but its command is 40506.
        const UINT expected = code == 33 ? 40506u : 40000u + 100u * ShapeGroupOf(code) + ShapeSubkindOf(code);
        EXPECT_EQ(ShapeInPlaceCommand(code), expected) << code;
    }
    // Groups 10 and 11 carry into the thousands: 40000 + 1000 + 1.
    EXPECT_EQ(ShapeInPlaceCommand(64), 41001u);
    EXPECT_EQ(ShapeInPlaceCommand(66), 41102u);
}
