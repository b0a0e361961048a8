// The sheet view's own scroll bars as they stand on the screen: the bar widgets against the
// client size the window really has after it is shown and resized, the thumb where a person
// sees it, and the arrows and the wheel used with the mouse.
#include "tests/sheet_editor/view/ViewWindowTest.h"

#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace {

using viewtest::ViewWindowTest;

QScrollBar* BarWidget(CTolvaView* view, Qt::Orientation orientation) {
    for (QScrollBar* bar : view->GetWidget()->findChildren<QScrollBar*>())
        if (bar->orientation() == orientation) return bar;
    return nullptr;
}

QRect Part(QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}

class ViewScrollBarTest : public ViewWindowTest {
protected:
    // Both windows take the new size, as the frame lays its view out.
    void Resize(int width, int height) {
        top.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
        view->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
        AfxPumpMessages();
    }
    // The sheet's extent and the client area in sheet units, both across and down the screen.
    SIZE ExtentOnScreen() {
        SIZE e;
        Sheet()->GetDocumentExtent(&e);
        return view->GetMapper().m_bVertical ? SIZE{e.cy, e.cx} : e;
    }
    SIZE ClientOnScreen() {
        SIZE c = view->GetClientSize();
        view->GetMapper().DeviceToDocSize(&c);
        return view->GetMapper().m_bVertical ? SIZE{c.cy, c.cx} : c;
    }
    // What a bar must show for the window as it now is: hidden when the sheet fits, else a
    // page of the visible extent out of the whole, the widget saying the same.
    void ExpectBarFitsTheWindow(int nBar, int extent, int visible) {
        SCOPED_TRACE(nBar == SB_HORZ ? "horizontal bar" : "vertical bar");
        QScrollBar* w = BarWidget(view, nBar == SB_HORZ ? Qt::Horizontal : Qt::Vertical);
        ASSERT_TRUE(w);
        const SCROLLINFO si = Bar(nBar);
        if (extent <= visible) {
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(0, si.nMax);
            return;
        }
        ASSERT_TRUE(w->isVisible());
        EXPECT_EQ(extent, si.nMax);
        EXPECT_EQ(visible, (int)si.nPage);
        EXPECT_EQ((int)si.nPage, w->pageStep());
        EXPECT_EQ(si.nMax - (int)si.nPage + 1, w->maximum());
        EXPECT_EQ(si.nPos, w->value());
        // The thumb's share of the groove is the window's share of the sheet.
        const QRect groove = Part(w, QStyle::SC_ScrollBarGroove), thumb = Part(w, QStyle::SC_ScrollBarSlider);
        const bool across = nBar == SB_HORZ;
        const double share = double(visible) / extent;
        EXPECT_NEAR(share * (across ? groove.width() : groove.height()),
                    across ? thumb.width() : thumb.height(), 2);
    }
    void ExpectBarsFitTheWindow() {
        const SIZE extent = ExtentOnScreen(), visible = ClientOnScreen();
        ExpectBarFitsTheWindow(SB_HORZ, extent.cx, visible.cx);
        ExpectBarFitsTheWindow(SB_VERT, extent.cy, visible.cy);
    }
    // The drawn thumb against the right (or bottom) end of its groove.
    static bool ThumbAtFarEnd(QScrollBar* bar) {
        const QRect groove = Part(bar, QStyle::SC_ScrollBarGroove),
                    thumb = Part(bar, QStyle::SC_ScrollBarSlider);
        return bar->orientation() == Qt::Horizontal ? thumb.right() >= groove.right() - 1
                                                    : thumb.bottom() >= groove.bottom() - 1;
    }
    static bool ThumbAtNearEnd(QScrollBar* bar) {
        const QRect groove = Part(bar, QStyle::SC_ScrollBarGroove),
                    thumb = Part(bar, QStyle::SC_ScrollBarSlider);
        return bar->orientation() == Qt::Horizontal ? thumb.left() <= groove.left() + 1
                                                    : thumb.top() <= groove.top() + 1;
    }
    void Click(QScrollBar* bar, QStyle::SubControl part) {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, Part(bar, part).center());
        AfxPumpMessages();
    }
    void Wheel(int delta) {
        const QPointF at(100, 100);
        QWheelEvent e(at, view->GetWidget()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->GetWidget(), &e);
        AfxPumpMessages();
    }
};

// A one-page vertical sheet (a landscape page, 332 x 245 mm with its gaps and margin): the
// sizes take the bars through every combination, the last ones where showing one bar makes the
// other necessary.
TEST_F(ViewScrollBarTest, AVerticalSheetKeepsItsFirstColumnOnTheRightAtEverySize) {
    OpenWindow(900, 700);
    Open(1, true);
    const struct {
        int width, height;
    } sizes[] = {{900, 700},  {1200, 500}, {1400, 700}, {700, 1100}, {1400, 1100},
                 {1262, 920}, {1000, 930}, {640, 480},  {1262, 935}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        Resize(s.width, s.height);
        ExpectBarsFitTheWindow();
        EXPECT_EQ(0, view->GetMapper().m_nOriginY);
        EXPECT_EQ(0, view->GetMapper().m_nOriginX);
        QScrollBar* h = BarWidget(view, Qt::Horizontal);
        if (h->isVisible()) {
            EXPECT_TRUE(ThumbAtFarEnd(h));
        }
        QScrollBar* v = BarWidget(view, Qt::Vertical);
        if (v->isVisible()) {
            EXPECT_TRUE(ThumbAtNearEnd(v));
        }
    }
    Resize(1400, 1100);
    SavePng(Grab(), "sheet_view_vertical_wide_window");
    Resize(900, 700);
    SavePng(Grab(), "sheet_view_vertical_bars");
}

TEST_F(ViewScrollBarTest, AHorizontalSheetStartsAtItsTopLeft) {
    OpenWindow(900, 700);
    Open(2);
    for (const SIZE s : {SIZE{900, 700}, SIZE{1300, 500}, SIZE{500, 400}}) {
        SCOPED_TRACE(std::to_string(s.cx) + " x " + std::to_string(s.cy));
        Resize(s.cx, s.cy);
        ExpectBarsFitTheWindow();
        QScrollBar* h = BarWidget(view, Qt::Horizontal);
        if (h->isVisible()) {
            EXPECT_TRUE(ThumbAtNearEnd(h));
        }
        EXPECT_TRUE(ThumbAtNearEnd(BarWidget(view, Qt::Vertical)));
    }
}

// In vertical writing the left arrow shows the columns that follow, the right arrow the ones
// before; the wheel goes down the column and leaves the horizontal bar alone.
TEST_F(ViewScrollBarTest, ArrowsAndWheelInVerticalWriting) {
    OpenWindow(900, 700);
    Open(2, true);
    QScrollBar* h = BarWidget(view, Qt::Horizontal);
    QScrollBar* v = BarWidget(view, Qt::Vertical);
    ASSERT_TRUE(h && h->isVisible() && v && v->isVisible());
    const int end = h->value();

    Click(h, QStyle::SC_ScrollBarAddLine); // right arrow at the first column: nothing
    EXPECT_EQ(0, view->GetMapper().m_nOriginY);
    EXPECT_EQ(end, h->value());

    Click(h, QStyle::SC_ScrollBarSubLine);
    Click(h, QStyle::SC_ScrollBarSubLine);
    EXPECT_EQ(2000, view->GetMapper().m_nOriginY);
    EXPECT_EQ(end - 2000, h->value());
    EXPECT_EQ(end - 2000, Bar(SB_HORZ).nPos);
    EXPECT_FALSE(ThumbAtFarEnd(h));
    SavePng(Grab(), "sheet_view_vertical_after_left_arrow");

    Wheel(-120);
    EXPECT_EQ(1000, view->GetMapper().m_nOriginX);
    EXPECT_EQ(1000, v->value());
    EXPECT_EQ(2000, view->GetMapper().m_nOriginY);
    EXPECT_EQ(end - 2000, h->value());
    SavePng(Grab(), "sheet_view_vertical_after_wheel");

    Click(h, QStyle::SC_ScrollBarAddLine);
    Click(h, QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(0, view->GetMapper().m_nOriginY);
    EXPECT_EQ(end, h->value());
    EXPECT_TRUE(ThumbAtFarEnd(h));
    Wheel(120);
    EXPECT_EQ(0, view->GetMapper().m_nOriginX);
    EXPECT_TRUE(ThumbAtNearEnd(v));

    // A page to the left from the groove, and the thumb held at the sheet's last column.
    Click(h, QStyle::SC_ScrollBarSubPage);
    EXPECT_EQ((int)Bar(SB_HORZ).nPage, view->GetMapper().m_nOriginY);
    for (int i = 0; i < 20; ++i) Click(h, QStyle::SC_ScrollBarSubPage);
    EXPECT_EQ(Bar(SB_HORZ).nMax - (int)Bar(SB_HORZ).nPage, view->GetMapper().m_nOriginY);
    EXPECT_TRUE(ThumbAtNearEnd(h));
    ExpectBarsFitTheWindow();
}

} // namespace
