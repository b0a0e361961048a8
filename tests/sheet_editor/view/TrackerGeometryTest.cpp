// How the resize trackers bend a dragged rectangle: a picture of 100 x 50 pixels at (100, 100),
// dragged by each handle.
#include "sheet_editor/view/TrackerGeometry.h"
#include "tests/sheet_editor/view/ViewTestUtil.h"

#include <gtest/gtest.h>

namespace {

const RECT kStart{100, 100, 200, 150};

TEST(TrackerGeometry, AspectTrackerCornersAndEdges) {
    struct Case {
        const char* name;
        int handle;
        RECT dragged;
        BOOL shift;
        RECT want;
    } cases[] = {
        {"free corner drag", 2, {100, 100, 260, 170}, FALSE, {100, 100, 260, 170}},
        {"free edge drag", 5, {100, 100, 300, 150}, FALSE, {100, 100, 300, 150}},
        // A corner cannot pass the opposite edges.
        {"top-left past the bottom-right", 0, {230, 190, 200, 150}, FALSE, {200, 150, 200, 150}},
        {"top-right past the left", 1, {100, 100, 60, 150}, FALSE, {100, 100, 100, 150}},
        {"bottom-right past the top", 2, {100, 100, 200, 80}, FALSE, {100, 100, 200, 100}},
        {"bottom-left past the right", 3, {250, 100, 200, 150}, FALSE, {200, 100, 200, 150}},
        // Shift keeps the proportions: the larger of the two scaled sizes wins.
        {"shift, wider", 2, {100, 100, 250, 160}, TRUE, {100, 100, 250, 175}},
        {"shift, taller", 2, {100, 100, 220, 200}, TRUE, {100, 100, 300, 200}},
        {"shift, smaller", 2, {100, 100, 150, 140}, TRUE, {100, 100, 180, 140}},
        {"shift, top-left about the bottom-right", 0, {0, 80, 200, 150}, TRUE, {0, 50, 200, 150}},
        {"shift, top-right about the bottom-left", 1, {100, 0, 230, 150}, TRUE, {100, 0, 400, 150}},
        {"shift, bottom-left about the top-right", 3, {40, 100, 200, 170}, TRUE, {40, 100, 200, 180}},
        // Scaled extents are cut toward zero.
        {"shift, cut", 2, {100, 100, 133, 101}, TRUE, {100, 100, 133, 116}},
        // Edges and the middle do nothing while Shift is down.
        {"shift, edge", 5, {100, 100, 300, 150}, TRUE, kStart},
        {"shift, top edge", 4, {100, 20, 200, 150}, TRUE, kStart},
        {"shift, move", 8, {150, 150, 250, 200}, TRUE, kStart},
    };
    for (const Case& c : cases) {
        RECT r = c.dragged;
        AdjustAspectRect(c.handle, &r, kStart, c.shift);
        EXPECT_EQ(c.want, r) << c.name;
    }
}

TEST(TrackerGeometry, ShiftWithoutAStartAreaKeepsTheDrag) {
    RECT r{100, 100, 180, 190};
    AdjustAspectRect(2, &r, RECT{100, 100, 100, 150}, TRUE);
    EXPECT_EQ((RECT{100, 100, 180, 190}), r);
}

TEST(TrackerGeometry, FieldTrackerLimitsItsAxis) {
    const SIZE minimum{76, 19}, maximum{300, 400};
    struct Case {
        const char* name;
        int handle;
        RECT dragged;
        int axis;
        RECT want;
    } cases[] = {
        {"within", 5, {100, 100, 250, 150}, 0, {100, 100, 250, 150}},
        // A field's right edge stops at one column's width.
        {"right edge past the column", 5, {100, 100, 700, 150}, 0, {100, 100, 400, 150}},
        {"bottom-right past the column", 2, {100, 100, 700, 170}, 0, {100, 100, 400, 170}},
        {"left edge too close", 7, {190, 100, 200, 150}, 0, {124, 100, 200, 150}},
        {"left edge too far", 0, {-300, 100, 200, 150}, 0, {-100, 100, 200, 150}},
        {"inverted edge drag is normalised first", 5, {100, 100, 60, 150}, 0, {60, 100, 136, 150}},
        // In vertical writing the height is limited.
        {"vertical, bottom past the column", 6, {100, 100, 200, 900}, 1, {100, 100, 200, 500}},
        {"vertical, top too close", 4, {100, 140, 200, 150}, 1, {100, 131, 200, 150}},
        {"vertical, width is free", 5, {100, 100, 900, 150}, 1, {100, 100, 900, 150}},
    };
    for (const Case& c : cases) {
        RECT r = c.dragged;
        AdjustFieldRect(c.handle, &r, kStart, FALSE, c.axis, minimum, maximum);
        EXPECT_EQ(c.want, r) << c.name;
    }
}

TEST(TrackerGeometry, FieldTrackerKeepsProportionsUnderShiftThenLimits) {
    RECT r{100, 100, 700, 170};
    AdjustFieldRect(2, &r, kStart, TRUE, 0, SIZE{10, 10}, SIZE{300, 400});
    // 600 wide keeps 2:1 (300 high), then the width stops at 300.
    EXPECT_EQ((RECT{100, 100, 400, 400}), r);
}

} // namespace
