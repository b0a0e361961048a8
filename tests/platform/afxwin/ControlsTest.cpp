// The controls through their wrappers and their widgets: lists, combo boxes (editable, owner-drawn,
// with images), spin buttons with buddies, tabs, progress bars and pictures.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include "platform/gdi/FixedDevice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

// Log shared by the combo, the dialog's handlers and the tests. Several tests compare its whole
// content, so an extra push in any handler changes their results.
std::vector<std::string> g_events;

// Draws each item in a colour of its data and records what it was asked.
class CSwatchCombo : public CComboBox {
public:
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override { mis->itemHeight = 20; }
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        // The suffix tells the field of the closed combo from a row of the open list. The cast to
        // int makes an item id of -1 readable.
        g_events.push_back("draw " + std::to_string((int)dis->itemID) +
                           ((dis->itemState & ODS_COMBOBOXEDIT) ? " edit" : ""));
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, (COLORREF)dis->itemData);
    }
};

class CControlsDlg : public CDialog {
public:
    CControlsDlg() : CDialog(203) {}
    CSwatchCombo m_swatch;
    CImageList m_images;
    // Ties m_swatch to control 1307, so that the measuring and drawing overrides of CSwatchCombo
    // are the ones called for it.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 1307, m_swatch); }
    BOOL OnInitDialog() override {
        // The base call has to come first: it runs the data exchange that attaches m_swatch, and
        // the calls below need its window.
        CDialog::OnInitDialog();
        // The texts are empty because an item is told only by its colour: red for item 0, blue for
        // item 1. Item 1 is selected, which is why the drawing test looks for blue.
        m_swatch.AddString("");
        m_swatch.SetItemData(0, RGB(255, 0, 0));
        m_swatch.AddString("");
        m_swatch.SetItemData(1, RGB(0, 0, 255));
        m_swatch.SetCurSel(1);
        return TRUE;
    }
    afx_msg void OnListChange() { g_events.push_back("list selchange"); }
    // The result decides whether the selection may move: a nonzero value keeps the old tab, zero
    // lets the change go on.
    afx_msg void OnTabChanging(NMHDR*, LRESULT* r) {
        g_events.push_back("tab changing");
        *r = m_bRefuseTab;
    }
    afx_msg void OnTabChange(NMHDR*, LRESULT*) { g_events.push_back("tab change"); }
    // Logs the position before the change and the step asked for, so "delta 2 1" means from 2 up
    // by one. The zero result permits the step.
    afx_msg void OnDeltaPos(NMHDR* hdr, LRESULT* r) {
        auto* nm = reinterpret_cast<NMUPDOWN*>(hdr);
        g_events.push_back("delta " + std::to_string(nm->iPos) + " " + std::to_string(nm->iDelta));
        *r = 0;
    }
    // Only SB_THUMBPOSITION is logged, so other scroll codes leave no trace in the expected lists.
    // The bar is tested for null before its id is read, and " spin" shows that the message came
    // with control 1302.
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
        if (code == SB_THUMBPOSITION)
            g_events.push_back("vscroll " + std::to_string(pos) +
                               (bar && bar->GetDlgCtrlID() == 1302 ? " spin" : ""));
    }
    afx_msg void OnExChange() { g_events.push_back("ex selchange"); }
    // Read on each TCN_SELCHANGING; a test sets it between clicks to refuse or allow the next
    // change.
    BOOL m_bRefuseTab = FALSE;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CControlsDlg, CDialog)
ON_LBN_SELCHANGE(1301, OnListChange)
ON_NOTIFY(TCN_SELCHANGING, 1305, OnTabChanging)
ON_NOTIFY(TCN_SELCHANGE, 1305, OnTabChange)
ON_NOTIFY(UDN_DELTAPOS, 1302, OnDeltaPos)
ON_WM_VSCROLL()
ON_CBN_SELCHANGE(1308, OnExChange)
END_MESSAGE_MAP()

class ControlsTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        // Cleared before the dialog is created, so events of creating and showing it stay visible
        // to the tests.
        g_events.clear();
        // A failed assertion here makes the test framework skip the test body, so tests may rely
        // on the dialog being there.
        ASSERT_TRUE(dlg.Create(203));
        dlg.ShowWindow(SW_SHOW);
        // Qt gives the keyboard focus only within the active window, and some tests send keys to
        // the focused control.
        QApplication::setActiveWindow(dlg.GetWidget());
    }
    // The cast is not checked at run time: T has to be the class of the wrapper that the dialog
    // holds for this id.
    template <class T> T* Ctl(int id) { return static_cast<T*>(dlg.GetDlgItem(id)); }
    CControlsDlg dlg;
};

} // namespace

TEST_F(ControlsTest, ListBoxesSortFindAndTellUserSelections) {
    auto* list = Ctl<CListBox>(1301);
    // The list sorts without regard to case: pear, Apple, fig becomes Apple, fig, pear, giving the
    // indexes 0, 1 and 2 used below.
    for (const char* s : {"pear", "Apple", "fig"}) list->AddString(s);
    CString t;
    list->GetText(0, t);
    EXPECT_EQ(t, CString("Apple"));
    // Starting after -1 searches from the first item. FindString accepts a beginning, so "F" finds
    // fig, while FindStringExact needs the whole text; both ignore case.
    EXPECT_EQ(list->FindString(-1, "F"), 1);
    EXPECT_EQ(list->FindStringExact(-1, "PEAR"), 2);
    EXPECT_EQ(list->FindString(-1, "x"), LB_ERR);
    list->SetCurSel(2);
    EXPECT_TRUE(g_events.empty()); // the program's own selection does not notify
    auto* w = qobject_cast<QListWidget*>(list->GetWidget());
    // The click goes to the viewport, since that is the widget that receives the list's mouse
    // events and whose coordinates visualItemRect uses.
    QTest::mouseClick(w->viewport(), Qt::LeftButton, Qt::NoModifier, w->visualItemRect(w->item(0)).center());
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(g_events, std::vector<std::string>{"list selchange"});
}

TEST_F(ControlsTest, AnEditableComboLosesItsSelectionWhenTyped) {
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 100, 200), &dlg, 50));
    for (const char* s : {"200%", "150%", "100%"}) combo.AddString(s);
    // "100" is only the beginning of "100%", but that is enough for SelectString, and the field
    // then takes the item's full text.
    EXPECT_EQ(combo.SelectString(-1, "100"), 2);
    CString t;
    combo.GetWindowText(t);
    EXPECT_EQ(t, CString("100%"));
    combo.LimitText(3);
    combo.SetFocus();
    auto* e = qobject_cast<QComboBox*>(combo.GetWidget())->lineEdit();
    // Selecting everything makes the first typed character replace the old text instead of adding
    // to it.
    e->selectAll();
    QTest::keyClicks(e, "1000");
    combo.GetWindowText(t);
    EXPECT_EQ(t, CString("100")); // three characters at most
    // The text "100" is the beginning of item 2 but not equal to it, and typed text does not
    // select an item by its beginning.
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    CRect rc;
    combo.GetWindowRect(&rc);
    EXPECT_LT(rc.Height(), 60); // the given height is the open list's
}

TEST_F(ControlsTest, AComboGivenItsListHeightWhileHiddenKeepsItWhenItsFontChanges) {
    // A toolbar places its combo box before it shows, then gives it its font: the height it was
    // placed with is still the open list's, so the list shows all five items.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "bar", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 10, 10), &parent, 51));
    // The order is the point of this test: the height of 200 arrives while the parent is hidden,
    // and the font change that follows must not replace it with the height of the closed field.
    combo.SetWindowPos(nullptr, 10, 10, 64, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    CFont font;
    font.CreatePointFont(100, "MS UI Gothic");
    combo.SetFont(&font);
    for (const char* s : {"200%", "150%", "100%", "75%", "50%"}) combo.AddString(s);
    parent.ShowWindow(SW_SHOW);
    auto* q = qobject_cast<QComboBox*>(combo.GetWidget());
    EXPECT_LT(q->height(), 60);
    q->showPopup();
    EXPECT_GE(q->maxVisibleItems(), 5);
    // The view is measured only while the popup is open. It must hold five rows of the height that
    // the first row asks for.
    EXPECT_GE(q->view()->height(), 5 * q->view()->sizeHintForRow(0));
    q->hidePopup();
    parent.DestroyWindow();
}

TEST_F(ControlsTest, AnOwnerDrawnComboAsksItsObjectToDrawEachItem) {
    // Grabbing the widget makes it paint, and painting is what calls DrawItem; the log is
    // therefore examined after this line.
    QImage shot = dlg.m_swatch.GetWidget()->grab().toImage();
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events.front(), "draw 1 edit");
    CRect rc;
    dlg.m_swatch.GetClientRect(&rc);
    // Scans the middle row for one pure blue pixel, so the test does not depend on where the frame
    // and the arrow button leave room for the item.
    bool blue = false;
    for (int x = 0; x < shot.width(); ++x)
        blue = blue || QColor(shot.pixel(x, shot.height() / 2)) == QColor(0, 0, 255);
    EXPECT_TRUE(blue);
    EXPECT_EQ(dlg.m_swatch.GetItemHeight(0), 20);
}

TEST_F(ControlsTest, TheExtendedComboShowsImagesAndSpeaksForItsInnerCombo) {
    auto* ex = Ctl<CComboBoxEx>(1308);
    ASSERT_TRUE(dlg.m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0));
    // Without an application object the icon with the same id is loaded through LoadIconA instead.
    dlg.m_images.Add(AfxGetApp() ? AfxGetApp()->LoadIcon(301) : LoadIconA(nullptr, MAKEINTRESOURCEA(301)));
    EXPECT_EQ(dlg.m_images.GetImageCount(), 1);
    ex->SetImageList(&dlg.m_images);
    for (int i = 0; i < 3; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "Face %d", i);
        // An index of -1 appends, so the call returns 0, 1 and 2 in turn. Every item uses image 0,
        // and the last field gives the items the data 100, 101 and 102.
        COMBOBOXEXITEM item{
            CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM, -1, text, 0, 0, 0, 0, 0, 100 + i};
        EXPECT_EQ(ex->InsertItem(&item), i);
    }
    EXPECT_EQ(ex->GetCount(), 3);
    EXPECT_EQ(ex->GetItemData(2), (DWORD_PTR)102);
    CComboBox* inner = ex->GetComboBoxCtrl();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetParent(), ex);
    inner->SetWindowText("Face 9");
    auto* q = qobject_cast<QComboBox*>(inner->GetWidget());
    EXPECT_FALSE(q->itemIcon(0).isNull());
    q->setFocus();
    // The key takes the combo from no selection to item 0. The single log entry shows that the
    // change is reported under the outer control's id, and that filling the combo reported
    // nothing.
    QTest::keyClick(q, Qt::Key_Down);
    EXPECT_EQ(ex->GetCurSel(), 0);
    EXPECT_EQ(g_events, std::vector<std::string>{"ex selchange"});
}

TEST_F(ControlsTest, ASpinButtonMovesItsBuddysNumberWithinTheRange) {
    auto* spin = Ctl<CSpinButtonCtrl>(1302);
    EXPECT_EQ(spin->GetBuddy(), dlg.GetDlgItem(1303));
    spin->SetRange(1, 3);
    spin->SetPos(2);
    CString t;
    dlg.GetDlgItemText(1303, t);
    EXPECT_EQ(t, CString("2"));
    auto buttons = spin->GetWidget()->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // The order in which findChildren returns the two buttons is not relied on; the arrow tells
    // which one counts up.
    QToolButton* up = buttons[0]->arrowType() == Qt::UpArrow ? buttons[0] : buttons[1];
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton); // stops at the top
    dlg.GetDlgItemText(1303, t);
    EXPECT_EQ(t, CString("3"));
    // GetPos carries the position in its low word; the high word is for the error state.
    EXPECT_EQ(LOWORD(spin->GetPos()), 3);
    // The first click goes from 2 to 3. The second still asks for a step from 3, but the range
    // ends there, so the position sent afterwards is 3 again.
    const std::vector<std::string> want = {"delta 2 1", "vscroll 3 spin", "delta 3 1", "vscroll 3 spin"};
    EXPECT_EQ(g_events, want);
    // The spin button stood at 3, but the program now writes 1 into the buddy. Reaching 2 shows
    // that the step starts from the number in the buddy.
    dlg.SetDlgItemText(1303, "1");
    QTest::keyClick(dlg.GetDlgItem(1303)->GetWidget(), Qt::Key_Up); // arrow keys in the buddy
    dlg.GetDlgItemText(1303, t);
    EXPECT_EQ(t, CString("2"));
}

TEST_F(ControlsTest, ATabChangeCanBeRefusedByTheParent) {
    auto* tab = Ctl<CTabCtrl>(1305);
    tab->InsertItem(0, "A");
    tab->InsertItem(1, "B");
    EXPECT_EQ(tab->GetCurSel(), 0);
    auto* bar = tab->GetWidget()->findChild<QTabBar*>();
    dlg.m_bRefuseTab = TRUE;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    EXPECT_EQ(tab->GetCurSel(), 0);
    dlg.m_bRefuseTab = FALSE;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    EXPECT_EQ(tab->GetCurSel(), 1);
    // The refused click leaves only "tab changing"; the allowed one adds "tab changing" and then
    // "tab change".
    const std::vector<std::string> want = {"tab changing", "tab changing", "tab change"};
    EXPECT_EQ(g_events, want);
    CRect rc(0, 0, 100, 100);
    // With FALSE the call turns the outer rectangle of the control into its page area, so the top
    // moves down past the row of tabs.
    tab->AdjustRect(FALSE, &rc);
    EXPECT_GT(rc.top, 10);
}

TEST_F(ControlsTest, ProgressStepsWrapAtTheTop) {
    auto* p = Ctl<CProgressCtrl>(1304);
    p->SetRange(0, 10);
    p->SetStep(4);
    // The steps give 4, 8 and then 12, which passes the top of 10 and wraps round to 2.
    for (int i = 0; i < 3; ++i) p->StepIt();
    EXPECT_EQ(p->GetPos(), 2);
    // SetPos returns the position before the call, here 2. Unlike a step, a position beyond the
    // range does not wrap but is cut to 10.
    EXPECT_EQ(p->SetPos(50), 2);
    EXPECT_EQ(p->GetPos(), 10);
}

TEST_F(ControlsTest, PictureStaticsTakeThePicturesSize) {
    CRect rc;
    dlg.GetDlgItem(1306)->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(20, 10));
    auto* pic = Ctl<CStatic>(1306);
    ASSERT_NE(pic->GetBitmap(), nullptr);
    dlg.GetDlgItem(1309)->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(16, 16));
    ASSERT_TRUE(AfxSaveWindowImage(&dlg, Tmp("controls.png").c_str()));
}

TEST_F(ControlsTest, MultiLineTabsWrapAndBringTheSelectedRowToThePage) {
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE | TCS_MULTILINE, CRect(0, 0, 400, 200), &dlg, 77));
    tab.SetMinTabWidth(90);
    for (int i = 0; i < 10; ++i) tab.InsertItem(i, ("T" + std::to_string(i)).c_str());
    // At a width of at least 90, no more than four tabs fit into 400, so ten tabs need three rows,
    // for instance 4, 4 and 2.
    EXPECT_EQ(tab.GetRowCount(), 3);
    CRect first, last;
    ASSERT_TRUE(tab.GetItemRect(0, &first));
    ASSERT_TRUE(tab.GetItemRect(9, &last));
    EXPECT_GE(first.Width(), 90);
    EXPECT_GT(first.bottom, last.bottom); // the selected tab's row lies next to the page
    // Uses the place of tab 9 as read before the click, because selecting it moves its row. The
    // rectangles are read again afterwards for the same reason.
    QTest::mouseClick(tab.GetWidget(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(last.CenterPoint().x, last.CenterPoint().y));
    EXPECT_EQ(tab.GetCurSel(), 9);
    CRect now0, now9;
    tab.GetItemRect(0, &now0);
    tab.GetItemRect(9, &now9);
    // The comparison is now the reverse of the one before the click: the row of tab 9 has moved
    // down to the page, above which the row of tab 0 now lies.
    EXPECT_GT(now9.bottom, now0.bottom);
    CRect page(0, 0, 400, 200);
    tab.AdjustRect(FALSE, &page);
    EXPECT_GE(page.top, now9.bottom);
    tab.SetCurFocus(2);
    EXPECT_EQ(tab.GetCurSel(), 2);
}

// A control drawn on through a client context shows the drawing over its own look.
TEST_F(ControlsTest, ClientDrawingOnAStaticShows) {
    CStatic pane;
    ASSERT_TRUE(pane.Create("", WS_CHILD | WS_VISIBLE | SS_WHITERECT, CRect(10, 10, 60, 40), &dlg, 78));
    {
        // The context lives only in this block, so it is released before the widget is grabbed.
        CClientDC dc(&pane);
        dc.FillSolidRect(5, 5, 10, 10, RGB(0, 0, 0));
    }
    const QImage shown = pane.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The filled square covers 5 to 14 both ways, so (8, 8) is inside it, while (30, 20) shows the
    // control's own white. The mask drops the top byte, which holds no colour.
    EXPECT_EQ(shown.pixel(8, 8) & 0xFFFFFF, 0u);
    EXPECT_EQ(shown.pixel(30, 20) & 0xFFFFFF, 0xFFFFFFu);
}

namespace {

// A memory context with a white 32-bit bitmap selected into it, for drawing without a window and
// reading single pixels back. It owns both handles and releases them when it goes out of scope.
struct Canvas {
    Canvas(int w, int h) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(w, h, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, w, h, WHITENESS);
    }
    ~Canvas() {
        // The bitmap must not be selected into a context when it is deleted, so the old object
        // goes back first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

} // namespace

TEST(Edges, ABumpIsARaisedOuterAndASunkenInnerRing) {
    Canvas c(20, 10);
    RECT r = {0, 0, 20, 10};
    // BF_ADJUST shrinks r by both rings, one pixel each, so it ends as 2, 2, 18, 8.
    ASSERT_TRUE(DrawEdge(c.dc, &r, EDGE_BUMP, BF_RECT | BF_ADJUST));
    EXPECT_EQ(c.At(5, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(c.At(0, 5), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(c.At(5, 9), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(c.At(19, 5), GetSysColor(COLOR_3DDKSHADOW));
    // One pixel further in, the colours swap sides: the inner ring is dark at the top and light at
    // the right, the opposite of the outer one.
    EXPECT_EQ(c.At(5, 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(c.At(18, 5), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(c.At(10, 5), RGB(255, 255, 255));
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 18);
    EXPECT_EQ(r.bottom, 8);
}

TEST(Edges, ADisabledBitmapEmbossesItsInkAndLeavesTheGround) {
    QImage ink(4, 4, QImage::Format_RGB32);
    ink.fill(Qt::white);
    ink.setPixel(1, 1, qRgb(0, 0, 0));
    HBITMAP picture = CreateBitmapFromImage(ink);
    Canvas c(8, 8);
    ASSERT_TRUE(DrawState(c.dc, nullptr, nullptr, (LPARAM)picture, 0, 2, 2, 0, 0, DST_BITMAP | DSS_DISABLED));
    // The picture is drawn at (2, 2), so its one black pixel at (1, 1) lands on (3, 3) in the
    // shadow colour, with the highlight one pixel right and down at (4, 4). The picture's white
    // leaves the ground as it was.
    EXPECT_EQ(c.At(3, 3), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(c.At(4, 4), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(c.At(2, 2), RGB(255, 255, 255));
    EXPECT_EQ(c.At(5, 3), RGB(255, 255, 255));
    ASSERT_TRUE(DrawState(c.dc, nullptr, nullptr, (LPARAM)picture, 0, 0, 0, 0, 0, DST_BITMAP));
    EXPECT_EQ(c.At(1, 1), RGB(0, 0, 0));
    DeleteObject(picture);
}
