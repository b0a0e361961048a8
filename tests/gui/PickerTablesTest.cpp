/*
 * Pins down the tables behind the picker menus, using literal command ids. The tests follow an id
 * both ways: from a menu or template group to its ordered list, and from an id back to its
 * position, colour, shading kind or line style. The last test does the same for the toolbar
 * commands that open template groups. Many expected values depend on list order, so reordering a
 * menu affects more than the first test.
 */
#include <gtest/gtest.h>

#include "gui/PickerTables.h"

#include <vector>

namespace {

// Copies the list, because the next lookup overwrites the caller's pointer. A count of 0 gives an
// empty vector without reading through the pointer.
std::vector<UINT> Ids(int count, const UINT* ids) {
    return std::vector<UINT>(ids, ids + count);
}

TEST(PickerTables, MenusListTheirChoicesInOrder) {
    const UINT* ids = nullptr;
    struct Case {
        const char* what;
        std::vector<UINT> got, want;
    };
    auto color = [&](int kind) {
        // The count is taken in its own statement: as an argument beside ids it might be evaluated
        // after ids had been read, since C++ leaves the order of arguments open.
        int n = GetColorPickerIds(kind, &ids);
        return Ids(n, ids);
    };
    auto line = [&](int kind) {
        int n = GetLinePickerIds(kind, &ids);
        return Ids(n, ids);
    };
    auto group = [&](int g) {
        int n = GetTemplateGroupIds(g, &ids);
        return Ids(n, ids);
    };
    auto shading = [&]() {
        int n = GetShadingPickerIds(&ids);
        return Ids(n, ids);
    };
    // Whole vectors are compared, so length and order both count. Order is not numeric order: the
    // underline list has 32942 before 32941 and ends with its lowest id, 32937, and the roots have
    // 184 before 183.
    const Case cases[] = {
        {"text colours",
         color(kColorPickerText),
         {32818, 32819, 32820, 32821, 32822, 32823, 32824, 32825, 32826, 32827, 32828, 32829, 32830, 32831,
          32832, 32833}},
        {"background colours",
         color(kColorPickerBackground),
         {32800, 32801, 32802, 32803, 32804, 32805, 32806, 32807, 32808, 32809, 32810, 32811, 32812, 32813,
          32814, 32815}},
        {"shading", shading(), {32864, 32865, 32866, 32867, 32868, 32869, 32863}},
        {"underline",
         line(kLinePickerUnderline),
         {32938, 32939, 32940, 32942, 32941, 32943, 32944, 32945, 32937}},
        {"strike", line(kLinePickerStrike), {32947, 32948, 32949, 32951, 32950, 32952, 32953, 32954, 32946}},
        {"frame line, no wave",
         line(kLinePickerFrame),
         {32956, 32957, 32958, 32960, 32959, 32961, 32962, 32955}},
        {"group 0", group(0), {250, 251}},
        {"brackets", group(1), {159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169,
                                170, 171, 172, 173, 174, 175, 176, 177, 178, 179}},
        {"roots", group(3), {184, 183}},
        {"scripts", group(5), {194, 195, 196, 191, 192, 193, 197, 198, 199, 200}},
        {"arrows", group(12), {237, 238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249}},
        {"equations", group(13), {431, 432}},
        {"combinations", group(14), {391, 392, 393}},
        {"no group 15", group(15), {}},
        {"no group -1", group(-1), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(PickerTables, IdTestsGivePositions) {
    struct Case {
        UINT id;
        // Expected position within the id's own list, or -1 where that lookup must not know the
        // id.
        int color, shading, line, tmpl;
    };
    // Positions start again in each list, so 32818 and 32800 both give 0 and the position alone
    // does not tell which menu the id belongs to. They follow menu order: 183 gives 1 because it
    // comes second, after 184. The last choice gives 8 for underline and strike but 7 for the
    // frame list, which has one entry fewer.
    const Case cases[] = {
        {32818, 0, -1, -1, -1},
        {32833, 15, -1, -1, -1},
        {32800, 0, -1, -1, -1},
        {32815, 15, -1, -1, -1},
        {32816, -1, -1, -1, -1},
        {32834, -1, -1, -1, -1}, // neighbours of the tables
        {32864, -1, 0, -1, -1},
        {32863, -1, 6, -1, -1},
        {32938, -1, -1, 0, -1},
        {32937, -1, -1, 8, -1},
        {32946, -1, -1, 8, -1},
        {32955, -1, -1, 7, -1},
        {32963, -1, -1, -1, -1}, // the frame wave is not
                                 // offered
        {159, -1, -1, -1, 0},
        {179, -1, -1, -1, 20},
        {183, -1, -1, -1, 1},
        {191, -1, -1, -1, 3},
        {250, -1, -1, -1, 0},
        {393, -1, -1, -1, 2},
        {188, -1, -1, -1, -1},
        {252, -1, -1, -1, -1},
        {57600, -1, -1, -1, -1},
        {0, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindColorPickerId(c.id), c.color) << c.id;
        EXPECT_EQ(FindShadingPickerId(c.id), c.shading) << c.id;
        EXPECT_EQ(FindLinePickerId(c.id), c.line) << c.id;
        EXPECT_EQ(FindTemplatePickerId(c.id), c.tmpl) << c.id;
        // An id is a picker command exactly when one of the four lookups finds it. The test is >=
        // 0 because position 0 is a hit, as for 32818.
        EXPECT_EQ(IsPickerCommand(c.id), c.color >= 0 || c.shading >= 0 || c.line >= 0 || c.tmpl >= 0)
            << c.id;
    }
}

TEST(PickerTables, ItemsDrawTheirColourKindAndStyle) {
    // The fallback, expected back for an id that is not a colour, such as the shading id 32863.
    const COLORREF other = 0x123456;
    struct ColorCase {
        UINT id;
        COLORREF color;
    };
    for (const ColorCase& c : std::vector<ColorCase>{{32818, 0x000000},
                                                     {32801, RGB(192, 192, 192)},
                                                     {32822, RGB(128, 0, 0)},
                                                     {32825, RGB(255, 0, 255)},
                                                     {32810, RGB(128, 128, 0)},
                                                     {32814, RGB(0, 128, 128)},
                                                     {32833, RGB(0, 255, 255)},
                                                     {32863, other}})
        EXPECT_EQ(GetPickerColor(c.id, other), c.color) << c.id;

    // The kind is not the menu position: 32864 comes first in its list but has kind 4. Kind 0 is
    // shared by the last shading choice, 32863, and by an id from outside the shading list, so it
    // does not prove that an id is a shading command.
    const std::pair<UINT, int> kinds[] = {{32864, 4}, {32865, 5}, {32866, 6}, {32867, 3},
                                          {32868, 1}, {32869, 2}, {32863, 0}, {32818, 0}};
    for (auto [id, kind] : kinds) EXPECT_EQ(GetPickerShadingKind(id), kind) << id;

    // The style is the menu position plus one, except that the last choice of each list gives 0.
    // So 32942, fourth under underline, gives 4 and 32941, fifth, gives 5, though their ids run
    // the other way. Ids outside the lists, such as 32963 and 100, give 0 as well.
    const std::pair<UINT, int> styles[] = {{32938, 1}, {32940, 3}, {32941, 5}, {32942, 4}, {32945, 8},
                                           {32937, 0}, {32950, 5}, {32954, 8}, {32959, 5}, {32962, 7},
                                           {32955, 0}, {32963, 0}, {100, 0}};
    for (auto [id, style] : styles) EXPECT_EQ(GetPickerLineStyle(id), style) << id;
}

TEST(PickerTables, ToolbarCommandsOpenTheirGroups) {
    // The groups do not follow the numeric order of the commands: 32839 opens group 1 and 32835
    // group 2. Each pair is checked in both directions, so a command and its group must change
    // together.
    const std::pair<UINT, int> commands[] = {{32839, 1},  {32835, 2},  {32838, 3},  {32840, 4}, {32841, 5},
                                             {32842, 6},  {32843, 7},  {32844, 8},  {32845, 9}, {32846, 10},
                                             {32847, 11}, {32848, 12}, {32999, 13}, {32998, 14}};
    for (auto [cmd, group] : commands) {
        EXPECT_EQ(TemplateGroupOfCommand(cmd), group) << cmd;
        EXPECT_EQ(TemplateGroupCommand(group), cmd) << group;
    }
    // The two directions report a miss differently: -1 for an unknown command, because 0 is a
    // group number, and 0 for a group with no command. Group 0 does list templates, 250 and 251,
    // but no toolbar command opens it.
    EXPECT_EQ(TemplateGroupOfCommand(252), -1);
    EXPECT_EQ(TemplateGroupOfCommand(0), -1);
    EXPECT_EQ(TemplateGroupCommand(0), 0u);
    EXPECT_EQ(TemplateGroupCommand(15), 0u);
}

} // namespace
