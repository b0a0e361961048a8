/*
 * Follows a modeless progress window from its creation through the updates of an export to its
 * end. The constructor creates the window, so there is no DoModal and the test drives it directly,
 * reading message, range and position back from the controls. The window has to stay until its
 * owner removes it, by destroying the object or by DestroyWindow, and the same calls must do no
 * harm afterwards.
 */
#include "sheet_editor/shell/ConvertProgressDlg.h"
#include "tests/gui/DialogTestUtil.h"

#include <QProgressBar>

using namespace dialogtest;

TEST_F(AfxTest, ConvertProgressShowsTheMessageAndFollowsTheExport) {
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 100, 100, 600, 400, nullptr, 0));
    {
        CConvertProgressDlg dlg(&main);
        ASSERT_NE(dlg.GetSafeHwnd(), nullptr);
        EXPECT_EQ(Text(dlg, 1309), "変換中です．．．\n\nしばらくお待ち下さい．．．");
        // Centred on its parent.
        CRect parent, own;
        main.GetWindowRect(&parent);
        dlg.GetWindowRect(&own);
        // Two pixels of slack absorb the halves lost when a width or height is odd.
        EXPECT_NEAR(own.CenterPoint().x, parent.CenterPoint().x, 2);
        EXPECT_NEAR(own.CenterPoint().y, parent.CenterPoint().y, 2);

        dlg.SetWindowText(CString(u"Lumvik　数学 - 問題作成エディタ"));
        dlg.SetMessage(CString(u"ワードへ変換中です．．．\n\nしばらくお待ち下さい．．．"));
        dlg.ShowWindow(SW_SHOWNOACTIVATE);
        EXPECT_EQ(Text(dlg, 1309), "ワードへ変換中です．．．\n\nしばらくお待ち下さい．．．");
        auto* bar = qobject_cast<QProgressBar*>(Item(dlg, 1313));
        ASSERT_NE(bar, nullptr);
        dlg.SetRange(0, 8);
        for (int i = 0; i < 3; ++i) dlg.SetPos(i);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 8);
        EXPECT_EQ(bar->value(), 2);
        EXPECT_EQ(dlg.m_Progress.GetPos(), 2);
        dlg.SetPos(5);
        Screenshot(dlg, "convert_progress");

        // Enter and Escape do not close it.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) QTest::keyClick(dlg.GetWidget(), key);
        // Sent directly as well, so that the check does not depend on how the keys are turned into
        // commands.
        dlg.SendMessage(WM_COMMAND, IDOK, 0);
        dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
        AfxPumpMessages();
        EXPECT_NE(dlg.GetSafeHwnd(), nullptr);
        EXPECT_TRUE(dlg.IsWindowVisible());
    } // the object closes its window as it goes

    // Once its window is gone the calls do nothing.
    CConvertProgressDlg gone(&main);
    gone.DestroyWindow();
    gone.SetMessage("x");
    gone.SetRange(0, 3);
    gone.SetPos(1);
    EXPECT_EQ(gone.GetSafeHwnd(), nullptr);
    main.DestroyWindow();
}
