// Controls made at run time or clicked by a person: an extended combo box moved before its
// window is shown, the click notifications of check boxes and radio buttons, and the scroll bar
// of a child dialog.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QScrollBar>

namespace {

// A window that records the notifications of its controls.
class CNotifyHost : public CWnd {
public:
    // Holds the notifications in arrival order. The click test empties it before each click, so
    // what it holds afterwards belongs to one button.
    std::vector<std::pair<UINT, UINT>> commands; // id, code
    // Records the id and code first and then hands the message on, so the entry is there whatever
    // the base class makes of it.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back({LOWORD(wParam), HIWORD(wParam)});
        return CWnd::OnCommand(wParam, lParam);
    }
};

} // namespace

TEST_F(AfxTest, ExtendedComboBoxMovedWhileHiddenTakesItsWidth) {
    // Pass 0 moves the combo while its host is hidden and shows the host afterwards; pass 1 has
    // the host visible from the start. The pass number goes into the failure text.
    for (int visible = 0; visible < 2; ++visible) {
        CWnd host;
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | (visible ? WS_VISIBLE : 0), 0, 0, 300, 100,
                                  nullptr, 0));
        CComboBoxEx ex;
        ASSERT_TRUE(ex.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 10, 208), &host, 5));
        ex.MoveWindow(10, 10, 206, 208); // the height is that of the open list
        if (!visible) host.ShowWindow(SW_SHOW);
        AfxPumpMessages();
        EXPECT_EQ(ex.GetWidget()->width(), 206) << visible;
        EXPECT_EQ(ex.GetComboBoxCtrl()->GetWidget()->width(), 206) << visible;
        // The inner combo has to fill the outer one. The heights are compared with each other and
        // not with 208, which is the height of the open list.
        EXPECT_EQ(ex.GetComboBoxCtrl()->GetWidget()->height(), ex.GetWidget()->height()) << visible;
        host.DestroyWindow();
    }
}

TEST_F(AfxTest, CheckBoxesAndRadioButtonsTellTheirParentOfAClick) {
    CNotifyHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, 0));
    struct Case {
        // The order of the table matters: the checks after the loops address the buttons by index,
        // 0 being BS_AUTOCHECKBOX, 1 BS_CHECKBOX and 2 BS_AUTORADIOBUTTON.
        DWORD style;
        UINT id;
    } cases[] = {{BS_AUTOCHECKBOX, 11},           {BS_CHECKBOX, 12},   {BS_AUTORADIOBUTTON | WS_GROUP, 13},
                 {BS_RADIOBUTTON | WS_GROUP, 14}, {BS_AUTO3STATE, 15}, {BS_PUSHBUTTON, 16}};
    std::vector<std::unique_ptr<CButton>> buttons;
    int y = 0;
    for (const Case& c : cases) {
        buttons.push_back(std::make_unique<CButton>());
        ASSERT_TRUE(buttons.back()->Create("x", WS_CHILD | WS_VISIBLE | c.style, CRect(0, y, 80, y + 14),
                                           &host, c.id));
        // Buttons are 14 high and 16 apart, so the sixth ends at 5 * 16 + 14 = 94, still inside
        // the host's height of 100.
        y += 16;
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        host.commands.clear();
        QWidget* w = buttons[i]->GetWidget();
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2)); // on the box itself
        EXPECT_EQ(host.commands.size(), 1u) << cases[i].id;
        // EXPECT_EQ does not stop the test, so this guards the reads of commands[0] below and lets
        // the remaining buttons be tried.
        if (host.commands.size() != 1) continue;
        EXPECT_EQ(host.commands[0].first, cases[i].id);
        EXPECT_EQ(host.commands[0].second, (UINT)BN_CLICKED);
    }
    // Each button has had exactly one click since it was created, so an automatic style must have
    // gone from clear to checked.
    EXPECT_EQ(buttons[0]->GetCheck(), BST_CHECKED);
    EXPECT_EQ(buttons[1]->GetCheck(), BST_UNCHECKED); // a plain check box leaves its state to the program
    EXPECT_EQ(buttons[2]->GetCheck(), BST_CHECKED);
    host.DestroyWindow();
}

TEST_F(AfxTest, ChildDialogShowsItsScrollBarInsideItself) {
    ASSERT_TRUE(AfxAddResourceText("7301 DIALOGEX 0, 0, 100, 60\n"
                                   "STYLE DS_CONTROL | WS_CHILD | WS_VSCROLL\n"
                                   "BEGIN\n"
                                   "    EDITTEXT 1001, 4, 4, 40, 12\n"
                                   "END\n"));
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, 0));
    CDialog child;
    ASSERT_TRUE(child.Create(7301, &host));
    child.MoveWindow(10, 10, 200, 140);
    // Range 0 to 100, page 20, position 0: the page is smaller than the range, so there is
    // something to scroll.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 20, 0, 0};
    child.SetScrollInfo(SB_VERT, &si);
    child.ShowScrollBar(SB_VERT, TRUE);
    child.ShowWindow(SW_SHOW);
    AfxPumpMessages();
    QScrollBar* bar = nullptr;
    for (QScrollBar* b : child.GetWidget()->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical) bar = b;
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    // QRect::right() is the last column inside the rectangle, so a bar flush with the edge of the
    // 200 wide dialog ends at 199.
    EXPECT_EQ(bar->geometry().right(), 199);
    CRect client;
    child.GetClientRect(&client);
    // The right edge of a CRect is exclusive, while geometry().left() is the bar's first column.
    // Equal values mean the client area stops exactly where the bar begins.
    EXPECT_EQ(client.right, bar->geometry().left());
    child.DestroyWindow();
    host.DestroyWindow();
    AfxResetResources();
}
