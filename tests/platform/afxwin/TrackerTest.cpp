// The rectangle tracker: where its handles are, and moving, resizing and rubber-banding with the
// mouse in its own loop.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QImage>

#include <string>
#include <vector>

namespace {

class CCountingTracker : public CRectTracker {
public:
    using CRectTracker::CRectTracker;
    std::vector<CRect> changes; // the rectangle after each change
    void OnChangedRect(const CRect&) override { changes.push_back(m_rect); }
};

class CTrackWnd : public CWnd {
public:
    CRectTracker* tracker = nullptr;
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(255, 255, 255));
        if (tracker) tracker->Draw(&dc);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTrackWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

class TrackerTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        ASSERT_TRUE(
            wnd.CreateEx(0, nullptr, "tracker", WS_OVERLAPPEDWINDOW, 10, 10, 300, 220, nullptr, nullptr));
        wnd.ShowWindow(SW_SHOW);
    }
    // What the person does once the tracking loop runs: the mouse moves through the points and
    // the last gesture ends the drag.
    enum class End { Release, Escape, RightButton };
    void Drag(std::vector<QPoint> path, End end) {
        QWidget* w = wnd.GetWidget();
        QTimer::singleShot(0, [w, path, end]() {
            for (const QPoint& p : path) QTest::mouseMove(w, p);
            if (end == End::Release) QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, path.back());
            if (end == End::Escape) QTest::keyClick(w, Qt::Key_Escape);
            if (end == End::RightButton) QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, path.back());
        });
    }
    CTrackWnd wnd;
};

} // namespace

TEST_F(TrackerTest, HandlesOutsideAHatchedBorderAreHitWhereTheyAreDrawn) {
    CRectTracker t(CRect(50, 50, 150, 120), CRectTracker::hatchedBorder | CRectTracker::resizeOutside);
    CRect trueRect;
    t.GetTrueRect(&trueRect);
    EXPECT_EQ(trueRect, CRect(42, 42, 158, 128));
    const struct {
        CPoint pt;
        int hit;
    } cases[] = {
        {{45, 45}, CRectTracker::hitTopLeft},       {{154, 45}, CRectTracker::hitTopRight},
        {{154, 124}, CRectTracker::hitBottomRight}, {{45, 124}, CRectTracker::hitBottomLeft},
        {{100, 45}, CRectTracker::hitTop},          {{154, 85}, CRectTracker::hitRight},
        {{100, 124}, CRectTracker::hitBottom},      {{45, 85}, CRectTracker::hitLeft},
        {{100, 85}, CRectTracker::hitMiddle},       {{70, 45}, CRectTracker::hitMiddle}, // the border
        {{30, 30}, CRectTracker::hitNothing},       {{159, 85}, CRectTracker::hitNothing},
    };
    for (const auto& c : cases) EXPECT_EQ(t.HitTest(c.pt), c.hit) << c.pt.x << "," << c.pt.y;

    // A rectangle too small for side handles keeps only its corners.
    CRectTracker small(CRect(0, 0, 20, 20), CRectTracker::resizeOutside);
    EXPECT_EQ(small.GetHandleMask(), 0x0Fu);
    EXPECT_EQ(small.HitTest(CPoint(10, -4)), CRectTracker::hitMiddle); // no top handle, only the band
    EXPECT_EQ(small.HitTest(CPoint(-4, -4)), CRectTracker::hitTopLeft);

    wnd.tracker = &t;
    wnd.Invalidate();
    ASSERT_TRUE(AfxSaveWindowImage(&wnd, Tmp("tracker.png").c_str()));
    const QImage shot(QString::fromStdString(Tmp("tracker.png")));
    EXPECT_EQ(shot.pixel(45, 45) & 0xFFFFFF, 0u);         // a handle is black
    EXPECT_EQ(shot.pixel(100, 85) & 0xFFFFFF, 0xFFFFFFu); // the inside stays clear
}

TEST_F(TrackerTest, DraggingMovesOrResizesUntilTheButtonGoesUpAndCancelPutsItBack) {
    const CRect start(50, 50, 150, 120);
    const struct {
        const char* what;
        CPoint down;
        std::vector<QPoint> path;
        End end;
        BOOL changed;
        CRect want;
    } cases[] = {
        {"move", {100, 85}, {{110, 90}, {120, 95}}, End::Release, TRUE, {70, 60, 170, 130}},
        {"right side", {154, 85}, {{184, 85}}, End::Release, TRUE, {50, 50, 180, 120}},
        // Without inversion a side stops at the minimum size before its opposite side.
        {"left past right", {45, 85}, {{200, 85}}, End::Release, TRUE, {142, 50, 150, 120}},
        {"escape", {154, 124}, {{200, 200}}, End::Escape, FALSE, start},
        {"right button", {100, 85}, {{0, 0}}, End::RightButton, FALSE, start},
        {"no movement", {100, 85}, {{100, 85}}, End::Release, FALSE, start},
    };
    for (const auto& c : cases) {
        CCountingTracker t(start, CRectTracker::hatchedBorder | CRectTracker::resizeOutside);
        Drag(c.path, c.end);
        EXPECT_EQ(t.Track(&wnd, c.down), c.changed) << c.what;
        EXPECT_EQ(t.m_rect, c.want) << c.what;
        EXPECT_EQ(CWnd::GetCapture(), nullptr) << c.what;
        if (c.changed) {
            ASSERT_FALSE(t.changes.empty()) << c.what;
            EXPECT_EQ(t.changes.back(), c.want) << c.what;
        }
    }
    CRectTracker t(start, CRectTracker::solidLine);
    EXPECT_FALSE(t.Track(&wnd, CPoint(5, 5))); // outside: no loop at all
}

TEST_F(TrackerTest, ARubberBandFollowsTheMouseAndMayTurnInsideOut) {
    CCountingTracker t;
    Drag({{40, 30}, {60, 50}}, End::Release);
    EXPECT_TRUE(t.TrackRubberBand(&wnd, CPoint(10, 20)));
    EXPECT_EQ(t.m_rect, CRect(10, 20, 60, 50));
    EXPECT_EQ(t.changes.size(), 2u); // each step of the drag is told

    Drag({{2, 5}}, End::Release);
    EXPECT_TRUE(t.TrackRubberBand(&wnd, CPoint(30, 30)));
    CRect r = t.m_rect;
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(2, 5, 30, 30));

    Drag({{30, 30}}, End::Release);
    EXPECT_FALSE(t.TrackRubberBand(&wnd, CPoint(30, 30))); // a click selects nothing
}
