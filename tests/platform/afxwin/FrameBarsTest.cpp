// The frame's menu, accelerators, toolbar, status bar, dialog bar and docking, through a frame
// made from the test resources.
#include "platform/registry/Registry.h"
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QWidgetAction>

#include <algorithm>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A document, view and frame are built from the test resources, and the tests then drive the
// frame's menus, keys and bars through both the MFC calls and the Qt widgets beneath them.
// Handlers in the frame append the command ids they receive to this list, which is how a test sees
// that a click or key became a command. SetUp empties the list and opens the frame anew for each
// test, and TearDown destroys the main window. Check marks and greyed items follow only after an
// update pass, so tests run OnIdle or send WM_INITMENUPOPUP before reading them. Owner-drawn menus
// have a separate window that logs its measure and draw requests.
std::vector<UINT> g_commands;

class CBarsFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CBarsFrame)
public:
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    CDialogBar m_wndDlgBar;
    BOOL m_bChecked = TRUE;

    // Returns -1 as soon as one bar fails, which makes the creation of the whole frame fail and
    // shows up in SetUp as a null frame. The base class goes first, as the bars need an existing
    // parent window.
    int OnCreate(LPCREATESTRUCT lpcs) {
        if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
        // The order fixes the pane indexes the tests use: 0 is the message pane, 1 is 59143 and 2
        // is the caps lock indicator.
        static const UINT indicators[] = {ID_SEPARATOR, 59143, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
        if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_FLYBY | CBRS_TOOLTIPS) ||
            !m_wndToolBar.LoadToolBar(128) || !m_wndStatusBar.Create(this) ||
            !m_wndStatusBar.SetIndicators(indicators, 4) ||
            !m_wndDlgBar.Create(this, 210, WS_VISIBLE | CBRS_BOTTOM, 0xE805))
            return -1;
        m_wndToolBar.SetWindowText(CString(u"標準"));
        // Docking has to be enabled on the bar and on the frame before DockControlBar can place
        // the bar.
        m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndToolBar);
        return 0;
    }
    // Serves a whole range of ids, so it takes the id as a parameter; OnOpen gets none and records
    // its own number.
    afx_msg void OnCommandSeen(UINT id) { g_commands.push_back(id); }
    afx_msg void OnOpen() { g_commands.push_back(57601); }
    // Tests flip m_bChecked and then run an update pass to see the check mark of 40001 follow it.
    afx_msg void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(m_bChecked); }
    afx_msg void OnUpdateOff(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CBarsFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CBarsFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND_RANGE(40000, 40030, OnCommandSeen)
ON_COMMAND(57601, OnOpen)
ON_UPDATE_COMMAND_UI(40001, OnUpdateChecked)
ON_UPDATE_COMMAND_UI(57603, OnUpdateOff)
END_MESSAGE_MAP()

class CBarsDoc : public CDocument {
    DECLARE_DYNCREATE(CBarsDoc)
};
IMPLEMENT_DYNCREATE(CBarsDoc, CDocument)

class CBarsView : public CView {
    DECLARE_DYNCREATE(CBarsView)
public:
    void OnDraw(CDC* pDC) override {
        CRect rc;
        GetClientRect(&rc);
        pDC->FillSolidRect(&rc, RGB(255, 255, 255));
        pDC->TextOut(10, 10, "view", 4);
    }
};
IMPLEMENT_DYNCREATE(CBarsView, CView)

// The owner of owner-drawn menu items: each item is a swatch of the colour in its data.
class CSwatchOwner : public CWnd {
public:
    std::vector<std::string> log;
    // The size set here must come back as the size hint of the item's widget in the popup.
    afx_msg void OnMeasureItem(int, LPMEASUREITEMSTRUCT mis) {
        log.push_back("measure " + std::to_string(mis->itemID));
        mis->itemWidth = 120;
        mis->itemHeight = 30;
    }
    // The item data is the colour itself, not a pointer, so it can be cast straight to COLORREF.
    afx_msg void OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
        log.push_back("draw " + std::to_string(dis->itemID));
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, (COLORREF)dis->itemData);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSwatchOwner, CWnd)
ON_WM_MEASUREITEM()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

class BarsTest : public AfxTest {
protected:
    // The log is emptied before the frame opens, so nothing from an earlier test is left in it.
    // The window is made active because Qt gives keyboard focus only within the active window.
    void SetUp() override {
        AfxTest::SetUp();
        g_commands.clear();
        frame = static_cast<CBarsFrame*>(OpenNewDocument(
            app, 128, RUNTIME_CLASS(CBarsDoc), RUNTIME_CLASS(CBarsFrame), RUNTIME_CLASS(CBarsView)));
        ASSERT_NE(frame, nullptr);
        QApplication::setActiveWindow(frame->GetWidget());
    }
    // The frame goes before the base class tears down, and the check covers a SetUp that never got
    // a main window.
    void TearDown() override {
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        AfxTest::TearDown();
    }
    CWinApp app{"BarsTest"};
    CBarsFrame* frame = nullptr;
};

} // namespace

TEST_F(BarsTest, TheMenuComesFromTheResourceAndChangesAtRunTime) {
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    auto* bar = qobject_cast<QMainWindow*>(frame->GetWidget())->menuBar();
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), QString::fromUtf8("ファイル(&F)"));
    CMenu* file = menu->GetSubMenu(0);
    // Separators and the submenu count as items too; removing 57603 below brings the 8 down to 7.
    EXPECT_EQ(file->GetMenuItemCount(), 8);
    EXPECT_EQ(file->GetMenuItemID(2), 0u);       // separator
    EXPECT_EQ(file->GetMenuItemID(3), (UINT)-1); // submenu
    // Remove, swap an id with its text, check, disable.
    EXPECT_TRUE(menu->RemoveMenu(57603, MF_BYCOMMAND));
    // The call is made on the menu bar although the item sits deeper, as MF_BYCOMMAND searches the
    // submenus too. Both id and text change, so the item is found under 40022 from here on.
    EXPECT_TRUE(menu->ModifyMenu(40021, MF_BYCOMMAND | MF_STRING, 40022, CString(u"入れ替え")));
    // CheckMenuItem and EnableMenuItem return the state before the call, hence unchecked and
    // enabled here; the new states are read further down.
    EXPECT_EQ(menu->CheckMenuItem(40001, MF_BYCOMMAND | MF_CHECKED), (UINT)MF_UNCHECKED);
    EXPECT_EQ(menu->EnableMenuItem(57601, MF_BYCOMMAND | MF_GRAYED), (UINT)MF_ENABLED);
    CString text;
    menu->GetMenuString(40022, text, MF_BYCOMMAND);
    EXPECT_EQ(Utf8(text), "入れ替え");
    EXPECT_EQ(menu->GetMenuState(40001, MF_BYCOMMAND) & MF_CHECKED, (UINT)MF_CHECKED);
    EXPECT_EQ(menu->GetMenuState(57601, MF_BYCOMMAND) & MF_GRAYED, (UINT)MF_GRAYED);
    // A removed item has no state, which GetMenuState reports as -1 and not as 0, the value of a
    // plain enabled item.
    EXPECT_EQ(menu->GetMenuState(57603, MF_BYCOMMAND), (UINT)-1);
    EXPECT_EQ(file->GetMenuItemCount(), 7);
}

TEST_F(BarsTest, OpeningAPopupRunsTheUpdatePassIntoItsItems) {
    CMenu* file = frame->GetMenu()->GetSubMenu(0);
    // This message is what Windows sends before a popup shows. The frame answers it by running the
    // update handlers for the items of that one popup, so the submenu below needs a message of its
    // own.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->m_hMenu), 0);
    EXPECT_EQ(file->GetMenuState(57601, MF_BYCOMMAND) & MF_GRAYED, 0u); // has a handler
    EXPECT_EQ(file->GetMenuState(57603, MF_BYCOMMAND) & MF_GRAYED,
              (UINT)MF_GRAYED);                                         // its update handler says no
    EXPECT_EQ(file->GetMenuState(57665, MF_BYCOMMAND) & MF_GRAYED, 0u); // the application's exit
    CMenu* other = file->GetSubMenu(3);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(other->m_hMenu), 0);
    EXPECT_EQ(other->GetMenuState(40001, MF_BYCOMMAND) & MF_CHECKED, (UINT)MF_CHECKED);
    // The Qt menu shows the same, built as it opens.
    QMenu* popup = qobject_cast<QMainWindow*>(frame->GetWidget())->menuBar()->actions()[0]->menu();
    ASSERT_NE(popup, nullptr);
    // The texts can be read only after the popup has opened, since its actions are built at that
    // moment.
    popup->popup(QPoint(0, 0));
    QStringList texts;
    for (QAction* a : popup->actions())
        if (!a->isSeparator()) texts << a->text() + (a->isEnabled() ? "" : " (off)");
    popup->hide();
    EXPECT_EQ(texts,
              (QStringList{QString::fromUtf8("開く(&O)...\tCtrl+O"),
                           QString::fromUtf8("上書き保存(&S) (off)"), QString::fromUtf8("その他"),
                           QString::fromUtf8("最近使ったファイル (off)"), QString::fromUtf8("終了(&X)")}));
}

TEST_F(BarsTest, TheRecentFilesStandInTheMenu) {
    // The list of recent files must exist, here with room for four, before names can be added to
    // it.
    app.LoadStdProfileSettings(4);
    app.AddToRecentFileList("/tmp/b.tst");
    app.AddToRecentFileList("/tmp/a.tst");
    CMenu* file = frame->GetMenu()->GetSubMenu(0);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->m_hMenu), 0);
    CString first, second;
    file->GetMenuString(ID_FILE_MRU_FILE1, first, MF_BYCOMMAND);
    file->GetMenuString(ID_FILE_MRU_FILE1 + 1, second, MF_BYCOMMAND);
    // The file added last stands first, so a.tst gets number 1 although b.tst was added before it.
    EXPECT_EQ(first, CString("&1 a.tst"));
    EXPECT_EQ(second, CString("&2 b.tst"));
    // The two names take the place of the single placeholder entry: 8 - 1 + 2 = 9.
    EXPECT_EQ(file->GetMenuItemCount(), 9);
}

TEST_F(BarsTest, AcceleratorsAndPopupMenusBecomeCommands) {
    CView* view = frame->GetActiveView();
    view->SetFocus();
    // The keys go to the view's widget, yet the commands must arrive in the frame's handlers.
    QTest::keyClick(view->GetWidget(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(view->GetWidget(), Qt::Key_Delete);
    EXPECT_EQ(g_commands, (std::vector<UINT>{57601, 40004}));
    g_commands.clear();
    CMenu popup;
    ASSERT_TRUE(popup.LoadMenu(128));
    // The answer must be queued before TrackPopupMenu, which asks for it while it runs.
    ui.AnswerPopupMenu(40021);
    EXPECT_TRUE(popup.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN, 10, 10, frame));
    ASSERT_NE(ui.Last(CScriptedUiServices::CRequest::PopupMenu), nullptr);
    EXPECT_EQ(ui.Last(CScriptedUiServices::CRequest::PopupMenu)->ids.size(), 8u);
    // TrackPopupMenu only posts the choice, so the log stays empty until the message queue is
    // pumped.
    EXPECT_TRUE(g_commands.empty()); // posted
    AfxPumpMessages();
    EXPECT_EQ(g_commands, (std::vector<UINT>{40021}));
}

TEST_F(BarsTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheirOwnerAndChosenByClicking) {
    CSwatchOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 40002, CString(u"文字"));
    // With MF_OWNERDRAW the text argument is not a string but the item's data, here the colour
    // that OnDrawItem reads back.
    menu.AppendMenu(MF_OWNERDRAW, 40003, reinterpret_cast<LPCTSTR>((UINT_PTR)RGB(0, 0, 255)));
    UINT chosen = 0;
    // The popup writes the id of the item clicked to chosen, which therefore has to outlive the
    // popup.
    QMenu* popup = QmBuildPopup(menu.m_hMenu, &owner, nullptr, &chosen);
    popup->popup(QPoint(0, 0));
    QWidget* swatch = nullptr;
    // Only the owner-drawn item is a QWidgetAction with a widget; the text item is a plain action
    // and is passed over.
    for (QAction* a : popup->actions())
        if (auto* wa = qobject_cast<QWidgetAction*>(a)) swatch = wa->defaultWidget();
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->sizeHint(), QSize(120, 30));
    const QImage shot = swatch->grab().toImage();
    // The middle of the 120 by 30 item, where the owner's blue must show.
    EXPECT_EQ(QColor(shot.pixel(60, 15)), QColor(0, 0, 255));
    EXPECT_EQ(owner.log.front(), "measure 40003");
    EXPECT_NE(std::find(owner.log.begin(), owner.log.end(), "draw 40003"), owner.log.end());
    QTest::mouseClick(swatch, Qt::LeftButton, Qt::NoModifier, QPoint(60, 15));
    EXPECT_EQ(chosen, 40003u);
    // The popup was built with a pointer to the owner, so it is deleted while the owner still
    // exists.
    delete popup;
    owner.DestroyWindow();
}

TEST_F(BarsTest, AnOwnerDrawnItemThatOpensASubmenuIsDrawnByItsOwnerAndOpensIt) {
    // Owner-drawn menus turn their submenu items owner-drawn too: the owner draws the caption, the
    // item shows the submenu arrow, and a click opens the submenu, whose items stay commands.
    CSwatchOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
    CMenu menu, sub;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, 40005, CString(u"中身"));
    // Detach hands the submenu to the parent menu. Otherwise the destructor of sub would destroy a
    // handle the parent still uses.
    menu.AppendMenu(MF_POPUP, (UINT_PTR)sub.Detach(), CString(u"その他"));
    // The same submenu handle is passed back in, so the item changes only in being owner-drawn and
    // in carrying a colour as its data.
    ASSERT_TRUE(menu.ModifyMenu(0, MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW,
                                (UINT_PTR)menu.GetSubMenu(0)->m_hMenu,
                                reinterpret_cast<LPCTSTR>((UINT_PTR)RGB(0, 160, 0))));
    UINT chosen = 0;
    QMenu* popup = QmBuildPopup(menu.m_hMenu, &owner, nullptr, &chosen);
    popup->popup(QPoint(0, 0));
    ASSERT_EQ(popup->actions().size(), 1);
    auto* item = qobject_cast<QWidgetAction*>(popup->actions().front());
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->menu(), nullptr);
    QWidget* drawn = item->defaultWidget();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->sizeHint(), QSize(120, 30));
    const QImage shot = drawn->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(40, 15)), QColor(0, 160, 0)); // the owner's drawing
    int arrow = 0;                                            // the arrow's ink at the right end
    // Counts the pixels in the last 20 columns that differ from the owner's green. With 30 rows
    // that is 600 pixels, of which more than 10 must belong to the arrow.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = shot.width() - 20; x < shot.width(); ++x)
            arrow += QColor(shot.pixel(x, y)) != QColor(0, 160, 0);
    EXPECT_GT(arrow, 10);
    // A submenu item has no command of its own: the owner sees -1.
    EXPECT_EQ(owner.log.front(), "measure " + std::to_string((UINT)-1));
    // The click lands at x 40, clear of the arrow, so the whole item and not just its arrow must
    // open the submenu.
    QTest::mouseClick(drawn, Qt::LeftButton, Qt::NoModifier, QPoint(40, 15));
    AfxPumpMessages();
    // Opening a submenu is not a choice; chosen is set only by the item inside it.
    EXPECT_EQ(chosen, 0u);
    EXPECT_TRUE(item->menu()->isVisible());
    ASSERT_EQ(item->menu()->actions().size(), 1);
    EXPECT_EQ(item->menu()->actions().front()->text(), QString::fromUtf8("中身"));
    item->menu()->actions().front()->trigger();
    EXPECT_EQ(chosen, 40005u);
    delete popup;
    owner.DestroyWindow();
}

TEST_F(BarsTest, TheToolbarTakesItsStatesAtIdleTimeAndSendsItsButtons) {
    CToolBar& tb = frame->m_wndToolBar;
    EXPECT_EQ(tb.GetCount(), 5);
    EXPECT_EQ(tb.CommandToIndex(40001), 3);
    // Button states are not set when the bar is created; the idle pass asks the update handlers
    // for them.
    app.OnIdle(0);
    EXPECT_TRUE(tb.GetButtonStyle(3) & TBBS_CHECKED);
    EXPECT_TRUE(tb.GetButtonStyle(0) & TBBS_DISABLED);  // 57600: no handler here
    EXPECT_FALSE(tb.GetButtonStyle(1) & TBBS_DISABLED); // 57601
    frame->m_bChecked = FALSE;
    // Changing m_bChecked alone does not reach the button, so another idle pass is needed.
    app.OnIdle(0);
    EXPECT_FALSE(tb.GetButtonStyle(3) & TBBS_CHECKED);
    CRect rc;
    // The rectangle comes from the bar itself, so the click finds button 3 whatever the button
    // sizes are.
    tb.GetItemRect(3, &rc);
    QTest::mouseClick(tb.GetWidget(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(rc.CenterPoint().x, rc.CenterPoint().y));
    EXPECT_EQ(g_commands, (std::vector<UINT>{40001}));
    // A placeholder becomes a separator as wide as the control it carries.
    tb.SetButtonInfo(2, 32779, TBBS_SEPARATOR, 64);
    tb.GetItemRect(2, &rc);
    EXPECT_EQ(rc.Width(), 64);
    CRect next;
    tb.GetItemRect(3, &next);
    // The buttons after the separator must move along with its new width.
    EXPECT_EQ(next.left, rc.right);
    // Removing the first button shifts the rest down by one, so 40001 goes from index 3 to 2.
    tb.GetToolBarCtrl().DeleteButton(0);
    EXPECT_EQ(tb.CommandToIndex(40001), 2);
}

TEST_F(BarsTest, TheStatusBarShowsWhatTheButtonUnderTheMouseDoes) {
    CStatusBar& sb = frame->m_wndStatusBar;
    EXPECT_EQ(Utf8(sb.GetPaneText(0)), "レディ");
    EXPECT_EQ(Utf8(sb.GetPaneText(1)), "000ページ");
    sb.SetPaneText(1, CString(u"  3ページ"));
    EXPECT_EQ(Utf8(sb.GetPaneText(1)), "  3ページ");
    CRect rc;
    frame->m_wndToolBar.GetItemRect(1, &rc);
    // Hovering is enough: the bar was created with CBRS_FLYBY, which shows a button's prompt in
    // the message pane without a click.
    QTest::mouseMove(frame->m_wndToolBar.GetWidget(), QPoint(rc.CenterPoint().x, rc.CenterPoint().y));
    EXPECT_EQ(Utf8(sb.GetPaneText(0)), "文書を開きます");
    EXPECT_EQ(sb.CommandToIndex(ID_INDICATOR_CAPS), 2);
}

TEST_F(BarsTest, BarsDockFloatHideAndComeBackFromTheProfile) {
    CToolBar& tb = frame->m_wndToolBar;
    EXPECT_TRUE(tb.IsVisible());
    // The standard command toggles the bar, so a visible bar becomes hidden and its menu check
    // goes out.
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(tb.IsVisible());
    EXPECT_EQ(AfxQueryCommandState(frame, ID_VIEW_TOOLBAR).m_nCheck, 0);
    // The last argument means no delay, so the state can be read on the next line.
    frame->ShowControlBar(&tb, TRUE, FALSE);
    EXPECT_EQ(AfxQueryCommandState(frame, ID_VIEW_TOOLBAR).m_nCheck, 1);
    frame->FloatControlBar(&tb, CPoint(40, 50));
    EXPECT_TRUE(tb.IsFloating());
    app.SetRegistryKey("Test");
    // Saved here are a floating toolbar and a visible dialog bar. The lines after it dock the one
    // and hide the other, so that loading has both to undo.
    frame->SaveBarState("Bars\\");
    frame->DockControlBar(&tb, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_FALSE(tb.IsFloating());
    frame->ShowControlBar(&frame->m_wndDlgBar, FALSE, FALSE);
    frame->LoadBarState("Bars\\");
    EXPECT_TRUE(tb.IsFloating());
    EXPECT_TRUE(frame->m_wndDlgBar.IsVisible());
    // A saved bar the frame does not have is left out.
    app.WriteProfileInt("Bars\\Summary", "Bars", 4);
    app.WriteProfileInt("Bars\\Bar3", "BarID", 4242);
    frame->LoadBarState("Bars\\");
    EXPECT_EQ(frame->GetControlBar(4242), nullptr);
}

// Saving the bars empties and writes every bar's section; the store is replaced once for it, and
// not at all when the bars stand as saved.
TEST_F(BarsTest, SavingTheBarsReplacesTheStoreOnceAndNotWhenNothingChanged) {
    // The profile key has to be set before the bars are saved, as that decides where they go.
    app.SetRegistryKey("Test");
    frame->SaveBarState("Bars\\");
    const std::string store = RegGetStoreFile();
    struct stat st0 {};
    ASSERT_EQ(::stat(store.c_str(), &st0), 0);
    frame->SaveBarState("Bars\\");
    struct stat st1 {};
    ASSERT_EQ(::stat(store.c_str(), &st1), 0);
    // A file that is written anew and put in the place of the old one has another inode number, so
    // the same number means the store was not replaced.
    EXPECT_EQ(st1.st_ino, st0.st_ino);
    frame->FloatControlBar(&frame->m_wndToolBar, CPoint(40, 50));
    frame->SaveBarState("Bars\\");
    ASSERT_EQ(::stat(store.c_str(), &st1), 0);
    EXPECT_NE(st1.st_ino, st0.st_ino);
    // The bar is docked again so that only loading the saved state can make it float.
    frame->DockControlBar(&frame->m_wndToolBar, AFX_IDW_DOCKBAR_LEFT);
    frame->LoadBarState("Bars\\");
    EXPECT_TRUE(frame->m_wndToolBar.IsFloating());
}

TEST_F(BarsTest, ADialogBarsControlsSpeakToTheFrame) {
    CWnd* button = frame->m_wndDlgBar.GetDlgItem(40004);
    ASSERT_NE(button, nullptr);
    // The button belongs to the dialog bar, but its command must end up in the frame's handler.
    QTest::mouseClick(button->GetWidget(), Qt::LeftButton);
    EXPECT_EQ(g_commands, (std::vector<UINT>{40004}));
    // The controls of a dialog bar get their enabled state in the idle pass, just like toolbar
    // buttons.
    app.OnIdle(0);
    EXPECT_TRUE(frame->m_wndDlgBar.GetDlgItem(40010)->IsWindowEnabled()); // in the frame's range
    ASSERT_TRUE(AfxSaveWindowImage(frame, Tmp("frame.png").c_str()));
}
