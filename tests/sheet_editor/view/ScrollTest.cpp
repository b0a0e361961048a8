// The scroll arithmetic of the sheet view for a given client size. At 254 dots per inch one
// pixel is 10 sheet units at 100 %, so a client of 1000 x 800 pixels shows 10000 x 8000 units.
#include "model/draw/Mapper.h"
#include "sheet_editor/view/ViewScroll.h"

#include <gtest/gtest.h>

namespace {

CEditMapper Mapper(BOOL vertical, int originX = 0, int originY = 0, int zoom = 100) {
    CEditMapper m;
    m.SetResolution(254, 254, zoom);
    m.m_bVertical = vertical;
    m.m_nOriginX = originX;
    m.m_nOriginY = originY;
    return m;
}

const SIZE kClient{1000, 800};
// A sheet 25000 units along sheet x and 100000 along sheet y (its pages stacked), whatever the
// writing direction: in vertical writing sheet x runs down the screen.
const SIZE kExtent{25000, 100000};

void ExpectBar(const VIEW_SCROLL_BAR& bar, int max, int page, int pos, const char* what) {
    EXPECT_EQ(max, bar.nMax) << what;
    EXPECT_EQ(page, bar.nPage) << what;
    EXPECT_EQ(pos, bar.nPos) << what;
}

TEST(ViewScroll, BarsAndOriginForTheClientSize) {
    struct Case {
        const char* name;
        BOOL vertical;
        int originX, originY;
        SIZE extent;
        int vMax, vPage, vPos, hMax, hPage, hPos;
        int wantOriginX, wantOriginY;
    } cases[] = {
        {"horizontal at the top", FALSE, 0, 0, kExtent, 100000, 8000, 0, 25000, 10000, 0, 0, 0},
        {"horizontal scrolled", FALSE, 4000, 30000, kExtent, 100000, 8000, 30000, 25000, 10000, 4000, 4000,
         30000},
        {"horizontal past the end", FALSE, 20000, 99000, kExtent, 100000, 8000, 92000, 25000, 10000, 15000,
         15000, 92000},
        {"horizontal before the start", FALSE, -300, -1, kExtent, 100000, 8000, 0, 25000, 10000, 0, 0, 0},
        {"a sheet narrower than the window", FALSE, 3000, 0, SIZE{9000, 100000}, 100000, 8000, 0, 0, 0, 0, 0,
         0},
        // The first column is on the right: the horizontal bar starts at its right end.
        {"vertical, new document", TRUE, 0, 0, kExtent, 25000, 8000, 0, 100000, 10000, 90000, 0, 0},
        {"vertical scrolled", TRUE, 5000, 30000, kExtent, 25000, 8000, 5000, 100000, 10000, 60000, 5000,
         30000},
        {"vertical past the last column", TRUE, 0, 95000, kExtent, 25000, 8000, 0, 100000, 10000, 0, 0,
         90000},
        {"vertical before the first column", TRUE, 99999, -700, kExtent, 25000, 8000, 17000, 100000, 10000,
         90000, 17000, 0},
        // Narrower than the window across: no horizontal bar, the first column stays at the right edge.
        {"vertical, a sheet narrower than the window", TRUE, 0, 2500, SIZE{25000, 9000}, 25000, 8000, 0, 0, 0,
         0, 0, 0},
    };
    for (const Case& c : cases) {
        CEditMapper m = Mapper(c.vertical, c.originX, c.originY);
        VIEW_SCROLL_BARS bars{};
        ASSERT_TRUE(ComputeViewScrollBars(&m, &c.extent, kClient, &bars)) << c.name;
        ExpectBar(bars.v, c.vMax, c.vPage, c.vPos, c.name);
        ExpectBar(bars.h, c.hMax, c.hPage, c.hPos, c.name);
        EXPECT_EQ(c.wantOriginX, m.m_nOriginX) << c.name;
        EXPECT_EQ(c.wantOriginY, m.m_nOriginY) << c.name;
    }
}

TEST(ViewScroll, ZoomChangesTheVisibleExtent) {
    CEditMapper m = Mapper(FALSE, 0, 0, 200);
    VIEW_SCROLL_BARS bars{};
    ASSERT_TRUE(ComputeViewScrollBars(&m, &kExtent, kClient, &bars));
    ExpectBar(bars.v, 100000, 4000, 0, "200 %");
    ExpectBar(bars.h, 25000, 5000, 0, "200 %");
}

TEST(ViewScroll, NoAreaOrNoSheet) {
    CEditMapper m = Mapper(FALSE, 500, 700);
    VIEW_SCROLL_BARS bars{{1, 2, 3}, {4, 5, 6}};
    for (SIZE empty : {SIZE{0, 800}, SIZE{1000, 0}, SIZE{-5, -5}}) {
        EXPECT_FALSE(ComputeViewScrollBars(&m, &kExtent, empty, &bars));
        EXPECT_EQ(500, m.m_nOriginX);
        EXPECT_EQ(700, m.m_nOriginY);
        EXPECT_EQ(3, bars.v.nPos);
    }
    // Without a sheet the window's own size is the extent: no bars, origin back to 0.
    ASSERT_TRUE(ComputeViewScrollBars(&m, nullptr, kClient, &bars));
    ExpectBar(bars.v, 0, 0, 0, "no sheet");
    ExpectBar(bars.h, 0, 0, 0, "no sheet");
    EXPECT_EQ(0, m.m_nOriginX);
    EXPECT_EQ(0, m.m_nOriginY);
}

TEST(ViewScroll, StepsOfTheBarRequests) {
    const VIEW_SCROLL_BAR top{100000, 8000, 0}, middle{100000, 8000, 50000}, hidden{0, 0, 0};
    struct Case {
        ViewScrollAction action;
        VIEW_SCROLL_BAR bar;
        int track;
        int step;
    } cases[] = {
        {ViewScrollAction::LineUp, top, 0, 0},
        {ViewScrollAction::LineUp, middle, 0, -1000},
        {ViewScrollAction::LineDown, top, 0, 1000},
        {ViewScrollAction::LineDown, hidden, 0, 0},
        {ViewScrollAction::PageUp, top, 0, 0},
        {ViewScrollAction::PageUp, middle, 0, -8000},
        {ViewScrollAction::PageDown, middle, 0, 8000},
        {ViewScrollAction::PageDown, hidden, 0, 0},
        {ViewScrollAction::Thumb, middle, 20000, -30000},
        {ViewScrollAction::Thumb, top, 92000, 92000},
        {ViewScrollAction::Thumb, middle, 100000, 0},
        {ViewScrollAction::None, middle, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.step, ViewScrollStep(c.action, c.bar, c.track))
            << (int)c.action << " at " << c.bar.nPos << " track " << c.track;
}

// What a bar request does to the origin once the bars are recomputed, as the view does it.
struct Scrolled {
    CEditMapper m;
    VIEW_SCROLL_BARS bars{};
    SIZE extent;
    Scrolled(BOOL vertical, int ox, int oy, SIZE e = kExtent) : m(Mapper(vertical, ox, oy)), extent(e) {
        ComputeViewScrollBars(&m, &extent, kClient, &bars);
    }
    void Request(BOOL verticalBar, ViewScrollAction action, int track = 0) {
        const VIEW_SCROLL_BAR& bar = verticalBar ? bars.v : bars.h;
        ApplyViewScrollStep(&m, verticalBar, ViewScrollStep(action, bar, track), bar.nMax);
        ComputeViewScrollBars(&m, &extent, kClient, &bars);
    }
};

TEST(ViewScroll, RequestsMoveTheOriginTheBarFollows) {
    struct Case {
        const char* name;
        BOOL vertical, verticalBar;
        int ox, oy;
        ViewScrollAction action;
        int track;
        int wantX, wantY;
    } cases[] = {
        // One wheel notch is one line down: 10 mm.
        {"wheel, horizontal", FALSE, TRUE, 0, 0, ViewScrollAction::LineDown, 0, 0, 1000},
        {"wheel, vertical: down the column", TRUE, TRUE, 0, 0, ViewScrollAction::LineDown, 0, 1000, 0},
        {"horizontal bar, horizontal", FALSE, FALSE, 0, 0, ViewScrollAction::PageDown, 0, 10000, 0},
        // The backward bar: its left arrow shows the later columns, its right arrow the earlier.
        {"left arrow, vertical", TRUE, FALSE, 0, 0, ViewScrollAction::LineUp, 0, 0, 1000},
        {"right arrow at the first column", TRUE, FALSE, 0, 0, ViewScrollAction::LineDown, 0, 0, 0},
        {"right page, vertical", TRUE, FALSE, 0, 30000, ViewScrollAction::PageDown, 0, 0, 20000},
        {"thumb, vertical", TRUE, FALSE, 0, 0, ViewScrollAction::Thumb, 40000, 0, 50000},
        {"page down at the end of the sheet", FALSE, TRUE, 0, 92000, ViewScrollAction::PageDown, 0, 0, 92000},
        {"page up at the top", FALSE, TRUE, 0, 0, ViewScrollAction::PageUp, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Scrolled s(c.vertical, c.ox, c.oy);
        s.Request(c.verticalBar, c.action, c.track);
        EXPECT_EQ(c.wantX, s.m.m_nOriginX) << c.name;
        EXPECT_EQ(c.wantY, s.m.m_nOriginY) << c.name;
    }
}

TEST(ViewScroll, TargetsThatBringAPointIntoView) {
    const SIZE thick{170, 170};
    struct Case {
        const char* name;
        BOOL vertical;
        int ox, oy;
        POINT pt;
        SIZE size;
        BOOL moveX;
        int x;
        BOOL moveY;
        int y;
    } cases[] = {
        {"inside", FALSE, 0, 20000, {5000, 25000}, {20, 370}, FALSE, 0, FALSE, 0},
        {"above", FALSE, 0, 20000, {5000, 19000}, {20, 370}, FALSE, 0, TRUE, 19000 - 370 - 170},
        {"below", FALSE, 0, 20000, {5000, 29000}, {20, 370}, FALSE, 0, TRUE, 29000 + 370 + 170 - 8000},
        {"right of the window",
         FALSE,
         0,
         20000,
         {12000, 25000},
         {20, 370},
         TRUE,
         12000 + 20 + 170 - 10000,
         FALSE,
         0},
        {"left of the window", FALSE, 4000, 20000, {1000, 25000}, {20, 370}, TRUE, 1000 - 20 - 170, FALSE, 0},
        {"dragged point below", FALSE, 0, 20000, {5000, 29000}, {0, 0}, FALSE, 0, TRUE, 29000 + 170 - 8000},
        // Vertical writing at the first column: sheet y 0..10000 is on screen.
        {"vertical, in the first column", TRUE, 0, 0, {3000, 5000}, {370, 20}, FALSE, 0, FALSE, 0},
        {"vertical, a later column",
         TRUE,
         0,
         0,
         {3000, 12000},
         {370, 20},
         FALSE,
         0,
         TRUE,
         12000 + 20 + 170 - 10000},
        {"vertical, below the window",
         TRUE,
         0,
         0,
         {9000, 5000},
         {370, 20},
         TRUE,
         9000 + 370 + 170 - 8000,
         FALSE,
         0},
        {"vertical, an earlier column",
         TRUE,
         0,
         30000,
         {3000, 25000},
         {370, 20},
         FALSE,
         0,
         TRUE,
         25000 - 20 - 170},
    };
    for (const Case& c : cases) {
        Scrolled s(c.vertical, c.ox, c.oy);
        const SIZE visible = c.vertical ? SIZE{8000, 10000} : SIZE{10000, 8000};
        const VIEW_SCROLL_TARGET t = ViewScrollTargetFor(s.m, s.bars, visible, thick, c.pt, c.size);
        EXPECT_EQ(c.moveX, t.bMoveX) << c.name;
        if (c.moveX) {
            EXPECT_EQ(c.x, t.x) << c.name;
        }
        EXPECT_EQ(c.moveY, t.bMoveY) << c.name;
        if (c.moveY) {
            EXPECT_EQ(c.y, t.y) << c.name;
        }
    }
}

// A vertical sheet that fits across the window has no horizontal bar: all of sheet y from 0 to
// the window's width is on screen, so nothing there needs a scroll.
TEST(ViewScroll, NothingToBringIntoViewAcrossASheetThatFits) {
    Scrolled s(TRUE, 0, 0, SIZE{25000, 9000});
    ASSERT_EQ(0, s.bars.h.nMax);
    const SIZE visible{8000, 10000}, thick{170, 170};
    for (int y : {0, 4000, 9000}) {
        const VIEW_SCROLL_TARGET t =
            ViewScrollTargetFor(s.m, s.bars, visible, thick, POINT{3000, y}, SIZE{370, 20});
        EXPECT_FALSE(t.bMoveY) << y;
    }
}

TEST(ViewScroll, VisibleSizeInScreenOrientation) {
    EXPECT_EQ(10000, ViewDocSizeOnScreen(Mapper(FALSE), kClient).cx);
    EXPECT_EQ(8000, ViewDocSizeOnScreen(Mapper(TRUE), kClient).cy);
    EXPECT_EQ(5000, ViewDocSizeOnScreen(Mapper(TRUE, 0, 0, 200), kClient).cx);
}

} // namespace
