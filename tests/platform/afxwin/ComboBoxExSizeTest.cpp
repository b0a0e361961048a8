// An extended combo box moved before its window is shown (a property page being made).
#include "tests/platform/afxwin/AfxTestUtil.h"

TEST_F(AfxTest, ExtendedComboBoxMovedWhileHiddenTakesItsWidth) {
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
        EXPECT_EQ(ex.GetComboBoxCtrl()->GetWidget()->height(), ex.GetWidget()->height()) << visible;
        host.DestroyWindow();
    }
}
