// The view's trackers under the real mouse: a picture's corner dragged with Shift keeps its
// proportions and an edge dragged with Shift stays; a field's edge stops at its limit; the
// rubber band tells the view every change.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "sheet_editor/view/AspectTracker.h"
#include "sheet_editor/view/FieldSizeTracker.h"
#include "sheet_editor/view/SelectionTracker.h"
#include "tests/sheet_editor/view/ViewTestUtil.h"
#include "tests/sheet_editor/view/ViewWindowTest.h"

namespace {

using viewtest::ViewWindowTest;

// Presses at `from`, moves through the points and lets go at the last, with Shift held or not,
// while the tracker's own loop runs.
void ScheduleDrag(QWidget* w, std::vector<QPoint> path, bool shift) {
    QTimer::singleShot(0, w, [w, path, shift]() {
        if (shift) QTest::keyPress(w, Qt::Key_Shift);
        for (const QPoint& p : path) QTest::mouseMove(w, p);
        QTest::mouseRelease(w, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier, path.back());
        if (shift) QTest::keyRelease(w, Qt::Key_Shift);
    });
}

TEST_F(ViewWindowTest, PictureTrackerUnderTheMouse) {
    OpenWindow();
    QWidget* w = view->GetWidget();
    struct Case {
        const char* name;
        QPoint grab; // on a handle (outside the rectangle)
        QPoint to;
        bool shift;
        RECT want;
    } cases[] = {
        {"corner", {203, 153}, {263, 173}, false, {100, 100, 260, 170}},
        {"corner with Shift keeps 2:1", {203, 153}, {253, 163}, true, {100, 100, 250, 175}},
        {"edge with Shift does nothing", {203, 125}, {283, 125}, true, {100, 100, 200, 150}},
    };
    for (const Case& c : cases) {
        CAspectTracker tracker;
        tracker.m_rect = CRect(100, 100, 200, 150);
        ASSERT_NE(CRectTracker::hitNothing, tracker.HitTest(CPoint(c.grab.x(), c.grab.y()))) << c.name;
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, c.grab);
        ScheduleDrag(w, {(c.grab + c.to) / 2, c.to}, c.shift);
        tracker.Track(view, CPoint(c.grab.x(), c.grab.y()));
        RECT got = tracker.m_rect;
        EXPECT_EQ(c.want, got) << c.name;
        EXPECT_EQ((RECT{100, 100, 200, 150}), (RECT)tracker.m_rectStart) << c.name;
    }
}

TEST_F(ViewWindowTest, FieldTrackerStopsAtOneColumn) {
    OpenWindow();
    QWidget* w = view->GetWidget();
    CFieldSizeTracker tracker;
    tracker.m_rect = CRect(100, 100, 200, 150);
    tracker.m_sizeMin = CSize(76, 19);
    tracker.m_sizeMax = CSize(300, 400);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(203, 125));
    ScheduleDrag(w, {QPoint(400, 125), QPoint(600, 125)}, false);
    EXPECT_TRUE(tracker.Track(view, CPoint(203, 125)));
    EXPECT_EQ((RECT{100, 100, 400, 150}), (RECT)tracker.m_rect);
}

// Every change of the rubber band's rectangle arrives at the view.
TEST_F(ViewWindowTest, RubberBandHandsItsRectangleToTheView) {
    OpenWindow();
    QWidget* w = view->GetWidget();
    std::vector<RECT> seen;
    struct Probe : CSelectionTracker {
        std::vector<RECT>* out;
        Probe(CTolvaView* v, std::vector<RECT>* o) : CSelectionTracker(v), out(o) {}
        void OnChangedRect(const CRect& old) override {
            out->push_back(m_rect);
            CSelectionTracker::OnChangedRect(old);
        }
    } band(view, &seen);
    EXPECT_EQ(CSize(1, 1), band.m_sizeMin);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(50, 60));
    ScheduleDrag(w, {QPoint(80, 90), QPoint(120, 140)}, false);
    band.TrackRubberBand(view, CPoint(50, 60));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ((RECT{50, 60, 120, 140}), seen.back());
}

// The first node of the type under the node, depth first.
CEditNode* Find(CEditNode* n, DWORD type) {
    if (!n) return nullptr;
    if ((DWORD)n->GetType() == type) return n;
    for (int i = 0; i < n->GetChildCount(); ++i)
        if (CEditNode* hit = Find(n->GetEditChild(i), type)) return hit;
    return nullptr;
}

int DarkIn(const QImage& image, RECT r) {
    int n = 0;
    for (int y = std::max<int>(0, r.top); y < std::min<int>(image.height(), r.bottom); ++y)
        for (int x = std::max<int>(0, r.left); x < std::min<int>(image.width(), r.right); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
}

TEST_F(ViewWindowTest, EditModesShowTheirTrackers) {
    OpenWindow();
    Open(1);
    CEditNode* picture = Find(Sheet(), NodeCode::EditGraphic);
    ASSERT_TRUE(picture);
    RECT rc = picture->m_Layout.rcNode;
    view->DocToClient(&rc);
    const RECT band{rc.left - 8, rc.top - 8, rc.right + 8, rc.top}; // the border above the picture
    EXPECT_EQ(0, DarkIn(Grab(), band));

    view->SetEditMode(VIEW_MODE_PICTURE);
    view->m_pResizedPicture = picture;
    view->Invalidate(FALSE);
    const QImage shot = Grab();
    SavePng(shot, "sheet_view_picture_tracker");
    EXPECT_LT(50, DarkIn(shot, band)); // hatched border with its handles

    // Field size: the current field has the tracker, the other fields of the list their squares.
    view->SetEditMode(VIEW_MODE_FIELD);
    CEditNode* first = Sheet()->GetEditChild(0);
    CEditNode* second = Sheet()->GetEditChild(1);
    view->m_pCurrentField = first;
    view->m_FieldList.AddTail(first);
    view->m_FieldList.AddTail(second);
    view->Invalidate(FALSE);
    const QImage fields = Grab();
    SavePng(fields, "sheet_view_field_trackers");
    RECT other = second->m_Layout.rcNode;
    view->DocToClient(&other);
    const int mid = (other.top + other.bottom) / 2;
    EXPECT_LT(10, DarkIn(fields, RECT{other.left - 2, mid - 2, other.left + 3, mid + 3})); // a square
    view->SetEditMode(VIEW_MODE_TEXT);
}

} // namespace
