// The check-list box as a person uses it: a click on an item's box or the space bar turns its
// check and tells the parent, a click on the text only selects; the items are drawn by the box
// itself with a fixed height, and the horizontal extent widens the scrolled width.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QListWidget>
#include <QScrollBar>

namespace {

class CCheckHost : public CWnd {
public:
    std::vector<std::pair<UINT, UINT>> commands; // id, code
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back({LOWORD(wParam), HIWORD(wParam)});
        return CWnd::OnCommand(wParam, lParam);
    }
    int Count(UINT code) const {
        return (int)std::count_if(commands.begin(), commands.end(),
                                  [code](auto& c) { return c.second == code; });
    }
};

class CheckListBoxTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 240, 160, nullptr, 0));
        ASSERT_TRUE(
            list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY,
                        CRect(10, 10, 200, 140), &host, 21));
        for (const char* s : {"y=x", "y=x^2", "r=2"}) list.AddString(s);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.GetWidget()));
        AfxPumpMessages();
    }
    void TearDown() override {
        host.DestroyWindow();
        AfxTest::TearDown();
    }
    QListWidget* Widget() { return qobject_cast<QListWidget*>(list.GetWidget()); }
    void ClickItem(int i, int x) {
        const QRect r = Widget()->visualItemRect(Widget()->item(i));
        QTest::mouseClick(Widget()->viewport(), Qt::LeftButton, {}, QPoint(r.left() + x, r.center().y()));
    }

    CCheckHost host;
    CCheckListBox list;
};

TEST_F(CheckListBoxTest, ClicksOnTheBoxAndTheSpaceBarTurnTheCheck) {
    EXPECT_TRUE(list.GetStyle() & LBS_OWNERDRAWFIXED);
    EXPECT_TRUE(list.GetStyle() & LBS_HASSTRINGS);
    EXPECT_EQ(list.GetCheck(0), 0);
    list.SetCheck(2, 1);
    EXPECT_EQ(list.GetCheck(2), 1);
    EXPECT_EQ(list.GetCheck(3), LB_ERR);
    EXPECT_EQ(host.Count(CLBN_CHKCHANGE), 0); // the program's own change tells nobody

    ClickItem(0, 6);
    EXPECT_EQ(list.GetCheck(0), 1);
    EXPECT_EQ(host.Count(CLBN_CHKCHANGE), 1);
    ClickItem(1, 60);
    EXPECT_EQ(list.GetCheck(1), 0);
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(host.Count(CLBN_CHKCHANGE), 1);
    EXPECT_GE(host.Count(LBN_SELCHANGE), 1);
    QTest::keyClick(Widget(), Qt::Key_Space);
    EXPECT_EQ(list.GetCheck(1), 1);
    QTest::keyClick(Widget(), Qt::Key_Space);
    EXPECT_EQ(list.GetCheck(1), 0);
    EXPECT_EQ(host.Count(CLBN_CHKCHANGE), 3);
    // A disabled list takes no clicks.
    list.EnableWindow(FALSE);
    ClickItem(2, 6);
    EXPECT_EQ(list.GetCheck(2), 1);
}

TEST_F(CheckListBoxTest, ItemsAreDrawnWithTheirBoxesAtAFixedHeight) {
    list.SetCheck(0, 1);
    list.SetCurSel(2);
    const int h = list.GetItemHeight(0);
    EXPECT_GE(h, 15);
    CRect r0, r2;
    list.GetItemRect(0, &r0);
    list.GetItemRect(2, &r2);
    EXPECT_EQ(r2.top - r0.top, 2 * h);
    const QImage img = list.GetWidget()->grab().toImage();
    img.save("check_list_box.png");
    // The tick inside the first box, none in the second; the selected text on the highlight.
    const auto darkIn = [&](const CRect& item) {
        int dark = 0;
        for (int x = item.left + 4; x < item.left + 14; ++x)
            for (int y = item.top + 3; y < item.bottom - 3; ++y) dark += qGray(img.pixel(x, y)) < 100;
        return dark;
    };
    CRect r1;
    list.GetItemRect(1, &r1);
    EXPECT_GT(darkIn(r0), darkIn(r1) + 5);
    const QRgb highlight = (QRgb)GetSysColor(COLOR_HIGHLIGHT);
    const QColor sel = img.pixelColor(r2.left + list.GetCheckBoxWidth() + 60, r2.top + h / 2);
    EXPECT_EQ(sel.rgb() & 0xFFFFFF,
              qRgb(GetRValue(highlight), GetGValue(highlight), GetBValue(highlight)) & 0xFFFFFF);
}

TEST_F(CheckListBoxTest, HorizontalExtentWidensTheScrolledWidth) {
    EXPECT_EQ(list.GetHorizontalExtent(), 0);
    list.SetHorizontalExtent(600);
    EXPECT_EQ(list.GetHorizontalExtent(), 600);
    AfxPumpMessages();
    QApplication::processEvents();
    EXPECT_GT(Widget()->horizontalScrollBar()->maximum(), 300);
}

} // namespace
