// Screenshots of the sheet view with a loaded sample sheet, horizontal and vertical, at 100 % and
// 200 %, written into the build folder; and what can be checked on them exactly: the grey round
// the paper, white pages with their gaps, ink on the pages, a page twice as large at 200 %.
#include "platform/gdi/SystemMetrics.h"
#include "sheet_editor/view/SheetPaint.h"
#include "tests/sheet_editor/view/ViewTestUtil.h"
#include "tests/sheet_editor/view/ViewWindowTest.h"

namespace {

using viewtest::ViewWindowTest;

const QRgb kGrey = qRgb(160, 160, 160);
const QRgb kWhite = qRgb(255, 255, 255);

RECT PageOnScreen(CTolvaView* view, int page) {
    RECT rc = SheetPageRect(view->GetSheet(), page);
    view->DocToClient(&rc);
    return rc;
}

// Pixels inside the rectangle (clipped to the image) that are neither white nor grey.
int InkIn(const QImage& image, RECT r) {
    int ink = 0;
    for (int y = std::max<int>(0, r.top); y < std::min<int>(image.height(), r.bottom); ++y)
        for (int x = std::max<int>(0, r.left); x < std::min<int>(image.width(), r.right); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            if (c != kWhite && c != kGrey) ++ink;
        }
    return ink;
}

class ViewScreenshotTest : public ViewWindowTest,
                           public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(ViewScreenshotTest, SampleSheet) {
    const bool vertical = std::get<0>(GetParam());
    const int zoom = std::get<1>(GetParam());
    OpenWindow(900, 700);
    Open(2, vertical);
    if (zoom != 100) {
        host.m_nDialogAnswer = zoom;
        view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM);
    }
    const QImage shot = Grab();
    SavePng(shot,
            std::string("sheet_view_") + (vertical ? "vertical" : "horizontal") + "_" + std::to_string(zoom));

    const RECT page = PageOnScreen(view, 1);
    SIZE gap{Sheet()->m_nPageGapY, Sheet()->m_nPageGapY};
    view->GetMapper().DocToDeviceSize(&gap);
    // The gap before the first page is grey; the paper is white where nothing is written.
    if (!vertical) {
        EXPECT_EQ(kGrey, shot.pixel(page.left + 5, page.top - gap.cy / 2) | 0xFF000000u);
        EXPECT_EQ(kGrey, shot.pixel(page.left - 5, page.top + 5) | 0xFF000000u);
        EXPECT_EQ(kWhite, shot.pixel(page.left + 5, page.top + 5) | 0xFF000000u);
    } else {
        EXPECT_EQ(kGrey, shot.pixel(page.right + gap.cx / 2, page.top + 5) | 0xFF000000u);
        EXPECT_EQ(kWhite, shot.pixel(page.right - 5, page.top + 5) | 0xFF000000u);
    }
    EXPECT_LT(200, InkIn(shot, page)); // text, formulas and the picture
    SIZE paper;
    Sheet()->GetPageSize(&paper);
    SIZE at100{paper.cx, paper.cy};
    CEditMapper plain = view->GetMapper();
    plain.SetZoom(100);
    plain.DocToDeviceSize(&at100);
    EXPECT_NEAR(std::abs(at100.cx) * zoom / 100, page.right - page.left, 1);
    EXPECT_NEAR(std::abs(at100.cy) * zoom / 100, page.bottom - page.top, 1);
}

INSTANTIATE_TEST_SUITE_P(DirectionsAndZooms, ViewScreenshotTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(100, 200)));

} // namespace

namespace {

TEST_F(ViewWindowTest, PagesStackWithTheirGapsAtHalfSize) {
    OpenWindow(700, 900);
    Open(2);
    host.m_nDialogAnswer = 50;
    view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM);
    const QImage shot = Grab();
    SavePng(shot, "sheet_view_horizontal_50");
    const RECT first = PageOnScreen(view, 1), second = PageOnScreen(view, 2);
    ASSERT_LT(second.top, shot.height());
    const int between = (first.bottom + second.top) / 2;
    EXPECT_EQ(kGrey, shot.pixel(first.left + 20, between) | 0xFF000000u);
    EXPECT_EQ(kWhite, shot.pixel(first.left + 5, first.bottom - 3) | 0xFF000000u);
    EXPECT_EQ(kWhite, shot.pixel(second.left + 5, second.top + 3) | 0xFF000000u);
    EXPECT_LT(100, InkIn(shot, second)); // the second page has its text
}

// A window wider and taller than the screen (one spread over two screens) is painted to its
// far corner: the off-screen picture grows with it.
TEST_F(ViewWindowTest, AWindowLargerThanTheScreenIsPaintedEverywhere) {
    const int width = GetSystemMetrics(SM_CXSCREEN) + 600, height = GetSystemMetrics(SM_CYSCREEN) + 500;
    OpenWindow(width, height);
    Open(1);
    host.m_nDialogAnswer = 50; // the whole sheet and grey round it
    view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM);
    const QImage shot = Grab();
    const SIZE client = view->GetClientSize();
    ASSERT_GT(client.cx, GetSystemMetrics(SM_CXSCREEN) + 256);
    EXPECT_EQ(kGrey, shot.pixel(client.cx - 3, client.cy - 3) | 0xFF000000u);
    EXPECT_EQ(kGrey, shot.pixel(client.cx - 3, 3) | 0xFF000000u);
}

} // namespace
