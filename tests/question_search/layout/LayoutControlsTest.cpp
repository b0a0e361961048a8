// The layout settings' controls through their real widgets: the scrolling helper, the three-state
// check box, the field grid and the width sliders.
#include "tests/question_search/layout/LayoutTestUtil.h"

#include "platform/afxwin/Button.h"
#include "question_search/layout/PropFieldGrid.h"
#include "question_search/layout/ScrollHelper.h"
#include "question_search/layout/ThreeStateCheckButton.h"
#include "question_search/layout/WidthSlider.h"

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace layouttest;

namespace {

// A window of 100 pixels' height that scrolls a child with a ScrollHelper of step 10.
class CScrollHost : public CWnd {
public:
    // contentHeight is the upper end of the vertical range. UpdatePages comes last, once the
    // window's size and the range are both set: with 300 the furthest position the tests reach is
    // 200, with 80 it is 0.
    BOOL Make(int contentHeight) {
        if (!CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 200, 100), nullptr, 0))
            return FALSE;
        m_Child.Create("child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), this);
        helper = std::make_unique<ScrollHelper>(this, 10, 10);
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS, 0, contentHeight, 0, 0, 0};
        SetScrollInfo(SB_VERT, &si, TRUE);
        helper->UpdatePages();
        return TRUE;
    }
    // The child is created at top 0, so scrolling down by n shows here as a top that is n smaller.
    int ChildTop() { return InParent(m_Child).top; }
    std::unique_ptr<ScrollHelper> helper;
    CStatic m_Child;

protected:
    // The handlers only pass their arguments on, so a test can call the helper directly and also
    // see its return value.
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar*) { helper->OnVScroll(code, pos); }
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) {
        return helper->OnMouseWheel(flags, delta, pt);
    }
    afx_msg void OnKeyDown(UINT key, UINT, UINT) { helper->OnKeyDown(key); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CScrollHost, CWnd)
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class LayoutControlsTest : public searchtest::SearchTest {};

QPoint QtPoint(const CPoint& p) {
    return QPoint(p.x, p.y);
}

} // namespace

TEST_F(LayoutControlsTest, ScrollHelperByScrollCodeKeyAndWheel) {
    // Contents 300 high in a window 100 high: positions 0 to 200, each case from 50.
    struct Case {
        const char* what;
        UINT code, pos;
        // moved is OnVScroll's return value, now the position after it. A page is the window's 100
        // pixels: page down goes from 50 to 150, page up would reach -50 and is held at 0, and a
        // track to 500 is held at 200.
        BOOL moved;
        int now;
    } cases[] = {
        {"line up", SB_LINEUP, 0, TRUE, 40},
        {"line down", SB_LINEDOWN, 0, TRUE, 60},
        {"page up", SB_PAGEUP, 0, TRUE, 0},
        {"page down", SB_PAGEDOWN, 0, TRUE, 150},
        {"thumb", SB_THUMBPOSITION, 120, TRUE, 120},
        {"track past the end", SB_THUMBTRACK, 500, TRUE, 200},
        {"top", SB_TOP, 0, TRUE, 0},
        {"bottom", SB_BOTTOM, 0, TRUE, 200},
        {"end scroll", SB_ENDSCROLL, 0, FALSE, 50},
        {"unknown", 99, 0, FALSE, 50},
    };
    CScrollHost host;
    ASSERT_TRUE(host.Make(300));
    for (const Case& c : cases) {
        host.SetScrollPos(SB_VERT, 50);
        // SetScrollPos puts the bar back at 50 but leaves the child where the last case put it, so
        // each case measures the child's shift and not its absolute top. Page down, for one, must
        // shift it by 50 - 150 = -100.
        const int childBefore = host.ChildTop();
        EXPECT_EQ(host.helper->OnVScroll(c.code, c.pos), c.moved) << c.what;
        EXPECT_EQ(host.GetScrollPos(SB_VERT), c.now) << c.what;
        EXPECT_EQ(host.ChildTop() - childBefore, 50 - c.now)
            << c.what << ": the child moves with the contents";
    }

    // Keys: Space and the arrows scroll by a line, Home to the top; Page Down and End are not ours.
    struct Key {
        UINT vk;
        // Left counts as handled although the position stays at 50: the host sets up a vertical
        // range only. The keys with FALSE must leave the position alone as well.
        BOOL handled;
        int now;
    } keys[] = {{VK_SPACE, TRUE, 60}, {VK_DOWN, TRUE, 60},  {VK_UP, TRUE, 40},   {VK_HOME, TRUE, 0},
                {VK_LEFT, TRUE, 50},  {VK_NEXT, FALSE, 50}, {VK_END, FALSE, 50}, {VK_PRIOR, FALSE, 50}};
    for (const Key& k : keys) {
        host.SetScrollPos(SB_VERT, 50);
        EXPECT_EQ(host.helper->OnKeyDown(k.vk), k.handled) << k.vk;
        EXPECT_EQ(host.GetScrollPos(SB_VERT), k.now) << k.vk;
    }

    // A wheel notch is three lines; the notches truncate toward zero; up stops at the top.
    struct Wheel {
        int from;
        short delta;
        // With 120 to a notch and 30 pixels to a notch, 119 / 120 gives 0 and 50 stays; -239 / 120
        // gives -1 and 50 becomes 80; 240 gives two notches, and 50 - 60 is held at 0.
        int now;
    } wheels[] = {{50, 120, 20}, {20, 120, 0}, {50, -120, 80}, {50, 119, 50}, {50, -239, 80}, {50, 240, 0}};
    for (const Wheel& w : wheels) {
        host.SetScrollPos(SB_VERT, w.from);
        // The wheel is reported as handled even where nothing moves, as with a delta of 119.
        EXPECT_TRUE(host.helper->OnMouseWheel(0, w.delta, CPoint(0, 0)));
        EXPECT_EQ(host.GetScrollPos(SB_VERT), w.now) << w.delta << " from " << w.from;
    }
    host.DestroyWindow();
}

TEST_F(LayoutControlsTest, ScrollHelperMovesNothingWhenTheContentsFit) {
    CScrollHost host;
    // 80 pixels of contents in a window 100 high leave 0 as the only position.
    ASSERT_TRUE(host.Make(80));
    for (UINT code : {SB_LINEDOWN, SB_PAGEDOWN, SB_BOTTOM, SB_THUMBPOSITION, SB_LINEUP}) {
        // The 40 matters for SB_THUMBPOSITION alone: even an explicit position is refused when
        // there is nowhere to scroll.
        EXPECT_FALSE(host.helper->OnVScroll(code, 40)) << code;
        EXPECT_EQ(host.GetScrollPos(SB_VERT), 0) << code;
        EXPECT_EQ(host.ChildTop(), 0) << code;
    }
    // Three notches down would be 90 pixels if there were room. Only the position is checked here,
    // not the return value.
    host.helper->OnMouseWheel(0, -360, CPoint(0, 0));
    EXPECT_EQ(host.GetScrollPos(SB_VERT), 0);
    host.DestroyWindow();
}

namespace {

// A parent that counts the clicks it is told of.
class CClickParent : public CWnd {
public:
    int clicks = 0;

protected:
    // Bound to control id 7, the id the check box is created with below. With another id the count
    // would stay 0 whatever the button did.
    afx_msg void OnCheck() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CClickParent, CWnd)
ON_BN_CLICKED(7, OnCheck)
END_MESSAGE_MAP()

} // namespace

TEST_F(LayoutControlsTest, ThreeStateCheckGoesFromIndeterminateToUncheckedThenChecked) {
    CClickParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 40), nullptr, 0));
    CThreeStateCheckButton check;
    ASSERT_TRUE(
        check.Create("check", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, CRect(4, 4, 190, 30), &parent, 7));
    check.SetCheck(BST_INDETERMINATE);
    // A standard BS_AUTO3STATE button comes back to indeterminate after checked, so the third
    // entry is the one that tells the two apart: here the third click gives unchecked again.
    // Indeterminate can be set by code but is not reached by clicking.
    const int expected[] = {BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED, BST_CHECKED};
    for (int want : expected) {
        QTest::mouseClick(check.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 12));
        EXPECT_EQ(check.GetCheck(), want);
    }
    EXPECT_EQ(parent.clicks, 0) << "the click ends at the button";
    parent.DestroyWindow();
}

namespace {

// Each row holds the big question's number, the small question's number (0 for the big question's
// own row) and four shown flags. The single 0 in the third row is what makes its marks "x.x".
std::vector<QmpQuestionLayout> Rows() {
    // Big question 1 alone; big question 2 with small questions 1 and 2.
    return {{1, 0, {1, 1, 1, 1}}, {2, 0, {1, 1, 1, 1}}, {2, 1, {1, 1, 0, 1}}, {2, 2, {1, 1, 1, 1}}};
}

// Writes the ticks as one group of three per row, in the order field, answer, explanation. Any
// value other than 1 gives a dot, and each group ends with a space, so the expected strings end
// with one too.
std::string Marks(CVisibleGrid& g) {
    std::string s;
    for (const VisibleGridRecord& r : g.ReadRecords()) {
        for (int v : {r.nField, r.nAnswer, r.nExplanation}) s += v == 1 ? 'x' : '.';
        s += ' ';
    }
    return s;
}

// A dialog-like window with the placeholder the field grid takes over.
class CGridHost : public CWnd {
public:
    BOOL Make() {
        if (!CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 260, 180), nullptr, 0)) return FALSE;
        return m_Placeholder.Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME, CRect(10, 10, 250, 170), this,
                                    879);
    }
    CStatic m_Placeholder;
};

} // namespace

TEST_F(LayoutControlsTest, FieldGridPresetsDoubleClicksAndRecords) {
    CGridHost host;
    ASSERT_TRUE(host.Make());
    CPropFieldGrid field;
    std::vector<QmpQuestionLayout> rows = Rows();
    rows[0].nShown[kPartSetsu] = 0; // a 0 comes back as 0
    field.SetRows(rows.data(), (int)rows.size());
    // Before the grid exists nothing is read back.
    std::vector<QmpQuestionLayout> out(rows.size(), QmpQuestionLayout{9, 9, {9, 9, 9, 9}});
    // The buffer is filled with 9, a value no row holds, so any write would show. GetRows takes no
    // count: the buffer must have room for as many rows as SetRows was given.
    field.GetRows(out.data());
    EXPECT_EQ(out[0].nBig, 9);

    // The field takes over the placeholder's rectangle and its id 879, so the placeholder has to
    // go first; otherwise two children of the host would answer to the same id.
    host.m_Placeholder.DestroyWindow();
    ASSERT_TRUE(field.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 250, 170), &host, 879));
    ASSERT_TRUE(field.CreateGrid());
    CVisibleGrid& grid = field.Grid();
    EXPECT_EQ(grid.GetDlgCtrlID(), 1);
    // The field's rectangle (10, 10, 250, 170) less one pixel on each side.
    EXPECT_EQ(InParent(grid), CRect(11, 11, 249, 169));
    // QuickGetText and GetCellRect take the column first, then the row; -1 stands for the
    // headings, so (-1, -1) is the corner and (-1, 3) the heading of the fourth row.
    EXPECT_EQ(CString(grid.QuickGetText(-1, -1)), CString(u"問題"));
    EXPECT_EQ(CString(grid.QuickGetText(1, -1)), CString(u"解答"));
    EXPECT_EQ(CString(grid.QuickGetText(-1, 0)), CString(u"  大問 1"));
    EXPECT_EQ(CString(grid.QuickGetText(-1, 3)), CString(u"    小問 2"));
    EXPECT_EQ(grid.GetCellRect(0, 0).Width(), 48);
    EXPECT_EQ(grid.GetCellRect(-1, 0).Width(), 72);
    EXPECT_EQ(Marks(grid), "xx. xxx x.x xxx ");
    field.GetRows(out.data());
    EXPECT_EQ(out[0].nShown[kPartSetsu], 0) << "a 0 shows unticked and comes back as 0";
    EXPECT_EQ(out[0].nShown[kPartRan], 1);
    Shoot(host, "field_grid");

    // The presets: big question 2 has small questions, so its own row stays unticked.
    const struct {
        int preset;
        const char* marks;
    } presets[] = {{0, "x.. ... x.. x.. "}, {1, ".x. ... .x. .x. "}, {2, ".xx ... .xx .xx "}};
    for (const auto& p : presets) {
        // Each preset replaces all ticks, whatever stood before: 0 ticks the first column, 1 the
        // second, 2 the second and third. Big question 1 has no small questions, so its own row
        // takes the ticks.
        field.ApplyPreset(p.preset);
        EXPECT_EQ(Marks(grid), p.marks) << p.preset;
    }

    // A double click on the "解答" heading: all ticked unticks the column, again ticks it.
    const CRect answerHeading = grid.GetCellRect(1, -1);
    // Preset 2 left row 1 empty, so the answer column is filled up first; with that gap the first
    // double click would tick instead of untick. Unlike GetCellRect, m_Checks.Set takes the row
    // before the column.
    for (int r = 0; r < 4; ++r) grid.m_Checks.Set(r, 1, true);
    QTest::mouseDClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier,
                       QtPoint(answerHeading.CenterPoint()));
    EXPECT_EQ(Marks(grid), "..x ... ..x ..x ");
    QTest::mouseDClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier,
                       QtPoint(answerHeading.CenterPoint()));
    EXPECT_EQ(Marks(grid), ".xx .x. .xx .xx ");
    // A row heading: not all ticked ticks the row, then unticks it.
    const CRect rowHeading = grid.GetCellRect(-1, 1);
    QTest::mouseDClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, QtPoint(rowHeading.CenterPoint()));
    EXPECT_EQ(Marks(grid), ".xx xxx .xx .xx ");
    QTest::mouseDClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, QtPoint(rowHeading.CenterPoint()));
    EXPECT_EQ(Marks(grid), ".xx ... .xx .xx ");

    field.GetRows(out.data());
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].nBig, rows[i].nBig);
        EXPECT_EQ(out[i].nSequence, rows[i].nSequence);
        // kPartDai is not among the three marks; it went in as 1 on every row and must come back
        // as 1 after all the presets and double clicks.
        EXPECT_EQ(out[i].nShown[kPartDai], 1);
    }
    EXPECT_EQ(out[1].nShown[kPartKai], 0);
    EXPECT_EQ(out[2].nShown[kPartRan], 0);
    EXPECT_EQ(out[2].nShown[kPartSetsu], 1);
    EXPECT_EQ(out[3].nShown[kPartKai], 1);
    host.DestroyWindow();
}

TEST_F(LayoutControlsTest, SliderRowSplitsTheLabelsAtItsValue) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 80), nullptr, 0));
    CWidthSliderContainer row;
    const WidthSliderItem item{3, TRUE, 70};
    // The item is given before the window exists, so Create has to build the caption, the slider
    // and the split from it.
    row.SetItem(&item);
    ASSERT_TRUE(row.Create(CRect(0, 0, 380, 60), &host, 5, 0, 100, CString(u"大問")));
    EXPECT_EQ(CString(GetText(row.Caption())), CString(u"大問 3"));
    CWidthSlider& slider = row.Slider();
    EXPECT_EQ(slider.GetRangeMin(), 0);
    // The slider counts in tenths of the 0 to 100 range passed to Create: 70 stands at position 7,
    // and a position goes back into an item multiplied by 10.
    EXPECT_EQ(slider.GetRangeMax(), 10);
    EXPECT_EQ(slider.GetPos(), 7);
    EXPECT_EQ(slider.GetNumTics(), 3);
    // The split stands 70 % of the tick span from its start, as the slider's own rectangles say.
    CRect channel, thumb;
    slider.GetChannelRect(&channel);
    slider.GetThumbRect(&thumb);
    // The thumb's centre cannot reach the channel's ends; it stops half a thumb short of each.
    // Adding the slider's own left edge turns the result into the coordinates in which the labels
    // are measured.
    const int start = InParent(slider).left + channel.left + thumb.Width() / 2;
    const int end = InParent(slider).left + channel.right - thumb.Width() / 2;
    const int split = start + (end - start) * 70 / 100;
    EXPECT_NEAR(InParent(row.QuestionLabel()).right, split, 1);
    EXPECT_NEAR(InParent(row.AnswerLabel()).left, split, 1);
    EXPECT_NEAR(InParent(slider).left + thumb.CenterPoint().x, split, 1) << "the thumb stands at the split";
    // Three tics leave two gaps, so twice the tick distance is the whole span, give or take a
    // pixel of rounding.
    EXPECT_NEAR(slider.GetTickDistance() * 2, slider.GetSpanEnd() - slider.GetSpanStart(), 1);
    WidthSliderItem back{};
    row.GetItem(&back);
    EXPECT_EQ(back.nValue, 70);
    EXPECT_TRUE(back.bSet);
    Shoot(host, "slider_row_70");

    // Keys on the slider: Left moves a tenth down, and the labels follow.
    slider.SetFocus();
    QTest::keyClick(slider.GetWidget(), Qt::Key_Left);
    row.GetItem(&back);
    EXPECT_EQ(back.nValue, 60);
    EXPECT_NEAR(InParent(row.QuestionLabel()).right, start + (end - start) * 60 / 100, 1);

    // Unticking the box: "配置を設定しない" shows, the slider is disabled, the item comes back unset.
    EXPECT_FALSE(row.UnsetLabel().IsWindowVisible());
    // The click lands near the left edge at half height, on the box itself. The label was checked
    // as hidden just before, so its showing now is the click's doing.
    QTest::mouseClick(row.CheckBox().GetWidget(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, row.CheckBox().GetWidget()->height() / 2));
    EXPECT_TRUE(row.UnsetLabel().IsWindowVisible());
    EXPECT_FALSE(slider.IsWindowEnabled());
    row.GetItem(&back);
    EXPECT_FALSE(back.bSet);
    Shoot(host, "slider_row_unset");
    host.DestroyWindow();
}

TEST_F(LayoutControlsTest, SliderGridScrollsByBarWheelAndKeys) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 220), nullptr, 0));
    CWidthSliderGrid grid;
    std::vector<WidthSliderItem> items;
    // Rows 1 to 10 get the values 10 to 100; rows 3, 6 and 9 start unticked.
    for (int i = 1; i <= 10; ++i) items.push_back({i, i % 3 != 0, 10 * i});
    grid.SetItems(items.data(), (int)items.size());
    ASSERT_TRUE(grid.Create(CRect(10, 10, 390, 210), &host, 9, 0, 100, CString(u"大問"), 60));
    ASSERT_EQ(grid.GetCount(), 10);
    EXPECT_EQ(InParent(*grid.GetRow(1)).top, 59) << "neighbouring rows share a border line";
    int lo = 0, hi = 0;
    grid.GetScrollRange(SB_VERT, &lo, &hi);
    // Rows are 60 high and overlap by one pixel, so each adds 59 and the last border adds the
    // final 1: 591 in all.
    EXPECT_EQ(hi, 59 * 10 + 1);
    Shoot(host, "slider_grid_top");

    auto* bar = grid.GetWidget()->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    const int top0 = InParent(*grid.GetRow(0)).top;
    // Acting on the real Qt bar tests the whole way from the widget to the grid: the position
    // changes and the rows move up by the same 10 pixels.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 10);
    EXPECT_EQ(InParent(*grid.GetRow(0)).top, top0 - 10);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    CRect client;
    grid.GetClientRect(&client);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 10 + client.Height());

    // One wheel notch up: three lines.
    const int before = grid.GetScrollPos(SB_VERT);
    QWheelEvent wheel(QPointF(20, 20), grid.GetWidget()->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.GetWidget(), &wheel);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), before - 30);

    // Keys, before the dialog's: Down a line, Home to the top.
    grid.SetFocus();
    QTest::keyClick(grid.GetWidget(), Qt::Key_Down);
    // The wheel took off 30 and Down puts 10 back, hence 20 below the starting position.
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), before - 20);
    QTest::keyClick(grid.GetWidget(), Qt::Key_End);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), before - 20) << "End is not handled";
    // Scrolls to the far end so that Home has the full way back to go.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    Shoot(host, "slider_grid_scrolled");
    QTest::keyClick(grid.GetWidget(), Qt::Key_Home);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 0);
    EXPECT_EQ(InParent(*grid.GetRow(0)).top, top0);
    // An arrow on a row's slider goes to the slider itself: the grid does not scroll.
    CWidthSlider& first = grid.GetRow(0)->Slider();
    first.SetFocus();
    QTest::keyClick(first.GetWidget(), Qt::Key_Right);
    EXPECT_EQ(first.GetValue(), 20);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 0);
    // The key press above raised the first row from 10 to 20, so the expected items must follow
    // before the comparison below.
    items[0].nValue = 20;

    std::vector<WidthSliderItem> back(10);
    grid.GetItems(back.data());
    // Unticked rows are compared too: row 3 must come back unset and still hold its 30.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(back[(size_t)i].nBig, i + 1);
        EXPECT_EQ(back[(size_t)i].bSet, items[(size_t)i].bSet);
        EXPECT_EQ(back[(size_t)i].nValue, items[(size_t)i].nValue);
    }
    grid.SetAllChecked(FALSE);
    grid.GetItems(back.data());
    // The first row was ticked until now, so it shows that SetAllChecked took effect.
    EXPECT_FALSE(back[0].bSet);
    host.DestroyWindow();
}
