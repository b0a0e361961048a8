// The report list view: columns without a header, items with their fields, the change
// notifications with their old and new states, clicks reflected to the control, the hit test,
// keys, and a list taken over from a dialog template.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "platform/afxwin/ListCtrl.h"

namespace {

// A window that records the list notifications of its children.
class CListHost : public CWnd {
public:
    // One LVN_ITEMCHANGED notification, copied out because the structure it arrives in need not
    // outlive the call.
    struct Change {
        int item;
        UINT changed, oldState, newState;
    };
    std::vector<Change> changes;
    std::vector<int> clicks;
    // Item changes are recorded before the message goes on, so they are seen even if the control
    // takes them. Clicks are recorded only after the base class has declined them, so an entry in
    // clicks proves that the control did not handle the click itself.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        const auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code == LVN_ITEMCHANGED) {
            // The header is the first member of the larger structure, so the same pointer can be
            // read as either once the code is known.
            const auto* nm = reinterpret_cast<NMLISTVIEW*>(lParam);
            changes.push_back({nm->iItem, nm->uChanged, nm->uOldState, nm->uNewState});
        }
        // What a control takes through reflection does not reach the parent's handlers.
        if (CWnd::OnNotify(wParam, lParam, pResult)) return TRUE;
        if (hdr->code == NM_CLICK) clicks.push_back(reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem);
        return FALSE;
    }
};

// A list that takes its own clicks and sees its keys.
class CClickList : public CListCtrl {
public:
    std::vector<POINT> clicks;
    std::vector<UINT> keys;

protected:
    // Reached by reflection: the parent gets the notification and offers it back to the control. A
    // handler of this kind counts as having taken it, so CListHost records no click. The point is
    // kept in the control's client coordinates.
    afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult) {
        clicks.push_back(reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->ptAction);
        *pResult = 0;
    }
    // The base class must still be called, or the arrow keys would no longer move the selection.
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
        keys.push_back(nChar);
        CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CClickList, CListCtrl)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class ListCtrlTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, nullptr, 0));
    }
    // The lists are locals of the tests, so they are already gone when their parent window is
    // destroyed here.
    void TearDown() override {
        host.DestroyWindow();
        AfxTest::TearDown();
    }
    // The column comes first because in report view the items are shown in its cells. The texts
    // run from "item 0" to the last index, and n of 0 leaves only the column.
    void Fill(CListCtrl& list, int n) {
        list.InsertColumn(0, "", LVCFMT_LEFT, 200);
        for (int i = 0; i < n; ++i) list.InsertItem(i, CString("item ") + CString(std::to_string(i).c_str()));
    }
    // Gives the point in viewport coordinates, which is what the simulated mouse needs, while the
    // item rectangle is in those of the control. Only the height is centred; across, it is 40
    // pixels in from the left edge.
    QPoint RowCentre(CListCtrl& list, int nItem) {
        RECT r;
        EXPECT_TRUE(list.GetItemRect(nItem, &r, LVIR_BOUNDS));
        auto* tree = static_cast<QTreeWidget*>(list.GetWidget());
        return tree->viewport()->mapFrom(tree, QPoint(r.left + 40, (r.top + r.bottom) / 2));
    }
    CListHost host;
};

} // namespace

TEST_F(ListCtrlTest, ColumnsWithoutHeaderAndItemFieldsRoundTrip) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, CRect(0, 0, 300, 180),
                            &host, 40));
    EXPECT_EQ(list.InsertColumn(0, "a", LVCFMT_LEFT, 120), 0);
    EXPECT_EQ(list.InsertColumn(1, "b", LVCFMT_LEFT, 60), 1);
    EXPECT_EQ(list.GetColumnWidth(0), 120);
    EXPECT_TRUE(list.SetColumnWidth(1, 80));
    EXPECT_EQ(list.GetColumnWidth(1), 80);
    EXPECT_TRUE(static_cast<QTreeWidget*>(list.GetWidget())->isHeaderHidden());

    // The call returns the style from before, which is 0 for a new list.
    EXPECT_EQ(list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP), 0u);
    EXPECT_EQ(list.GetExtendedStyle(), 0x421u);

    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE | LVIF_PARAM | LVIF_INDENT;
    item.iItem = 5; // past the end: appended
    item.pszText = const_cast<LPSTR>("first");
    item.iImage = 2;
    // The state image index sits in bits 12 to 15, so index 3 is stored as 0x3000.
    item.state = INDEXTOSTATEIMAGEMASK(3);
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.lParam = 0x1234;
    item.iIndent = 1;
    // The list is empty, so the item asked for at 5 lands at 0, and the return value tells the
    // real index.
    EXPECT_EQ(list.InsertItem(&item), 0);
    // Inserting in front moves "first" to index 1, where the checks below look for it with all its
    // fields.
    EXPECT_EQ(list.InsertItem(0, "before"), 0); // indexes follow the rows
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_TRUE(list.SetItemText(1, 1, "sub"));

    char text[32] = {};
    LVITEM back{};
    back.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE | LVIF_PARAM | LVIF_INDENT;
    back.iItem = 1;
    // All state bits are asked for, so the comparison below also proves that the item is neither
    // selected nor focused.
    back.stateMask = (UINT)-1;
    back.pszText = text;
    // The buffer size goes in with the request and limits how much text is copied back.
    back.cchTextMax = sizeof text;
    ASSERT_TRUE(list.GetItem(&back));
    EXPECT_STREQ(text, "first");
    EXPECT_EQ(back.iImage, 2);
    EXPECT_EQ(back.state, INDEXTOSTATEIMAGEMASK(3));
    EXPECT_EQ(back.lParam, 0x1234);
    EXPECT_EQ(back.iIndent, 1);
    EXPECT_EQ(list.GetItemText(1, 1), CString("sub"));
    EXPECT_EQ(list.GetItemData(1), 0x1234u);
    // The check value is the state image index less one: 3 - 1 = 2. Setting a check works the
    // other way, so TRUE becomes state image 2.
    EXPECT_EQ(list.GetCheck(1), 2);
    EXPECT_TRUE(list.SetCheck(0, TRUE));
    EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    // The comma expression first sets the index to 2, then passes the same structure on. With two
    // rows, index 2 is just past the end.
    EXPECT_FALSE(list.GetItem(&(back.iItem = 2, back)));
    // With "before" gone, "first" moves back to index 0.
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemText(0, 0), CString("first"));
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ListCtrlTest, ItemChangesTellTheFieldsThatChangedWithOldAndNewState) {
    CListCtrl list;
    ASSERT_TRUE(
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 300, 180), &host, 40));
    Fill(list, 3);
    // Filling the list may leave notifications behind, and the counts below must start from zero.
    host.changes.clear();

    // One update of the image and the state image: one notification naming both.
    LVITEM item{};
    item.mask = LVIF_IMAGE | LVIF_STATE;
    item.iItem = 1;
    item.iImage = 1;
    item.state = INDEXTOSTATEIMAGEMASK(2);
    // The mask limits the change to the state image bits; selection and focus are left as they
    // are.
    item.stateMask = LVIS_STATEIMAGEMASK;
    ASSERT_TRUE(list.SetItem(&item));
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_EQ(host.changes[0].item, 1);
    EXPECT_EQ(host.changes[0].changed, (UINT)(LVIF_IMAGE | LVIF_STATE));
    EXPECT_EQ(host.changes[0].oldState, 0u);
    EXPECT_EQ(host.changes[0].newState, INDEXTOSTATEIMAGEMASK(2));
    // The same values again change nothing and tell nothing.
    host.changes.clear();
    ASSERT_TRUE(list.SetItem(&item));
    EXPECT_TRUE(host.changes.empty());

    // Selecting by program, then another item of a single-selection list: the first loses it.
    ASSERT_TRUE(list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    // Selection and focus set in one call must arrive as one notification holding both bits.
    ASSERT_EQ(host.changes.size(), 1u);
    EXPECT_EQ(host.changes[0].changed, (UINT)LVIF_STATE);
    EXPECT_EQ(host.changes[0].newState, (UINT)(LVIS_SELECTED | LVIS_FOCUSED));
    host.changes.clear();
    ASSERT_TRUE(list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    // Only a minimum is checked, as the loss on item 0 and the gain on item 1 may be split over
    // more notifications. The loop looks for each by its old and new bits, in any order.
    ASSERT_GE(host.changes.size(), 2u);
    bool lost = false, gained = false;
    for (const auto& c : host.changes) {
        if (c.item == 0 && (c.oldState & LVIS_SELECTED) && !(c.newState & LVIS_SELECTED)) lost = true;
        if (c.item == 1 && !(c.oldState & LVIS_SELECTED) && (c.newState & LVIS_SELECTED)) {
            gained = true;
            // The selection call did not name the state image, but the new state still has to
            // carry the index 2 set earlier.
            EXPECT_EQ(c.newState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2)); // the whole state
        }
    }
    EXPECT_TRUE(lost);
    EXPECT_TRUE(gained);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetSelectedCount(), 1u);

    // A person's click selects with the same notifications, then tells NM_CLICK.
    host.changes.clear();
    // Qt item views take mouse events in their viewport, not in the outer widget, so the click is
    // sent there.
    QTest::mouseClick(static_cast<QTreeWidget*>(list.GetWidget())->viewport(), Qt::LeftButton, {},
                      RowCentre(list, 2));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    bool selected2 = false;
    for (const auto& c : host.changes) selected2 |= c.item == 2 && (c.newState & LVIS_SELECTED);
    EXPECT_TRUE(selected2);
    // A plain CListCtrl has no handler for the click, so it goes on to the host; compare the next
    // test, where the list takes it.
    EXPECT_EQ(host.clicks, std::vector<int>{2});
}

TEST_F(ListCtrlTest, ClickIsReflectedToTheControlAndKeysReachIt) {
    CClickList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL,
                            CRect(0, 0, 300, 180), &host, 40));
    Fill(list, 3);
    auto* tree = static_cast<QTreeWidget*>(list.GetWidget());
    const QPoint p = RowCentre(list, 1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, p);
    ASSERT_EQ(list.clicks.size(), 1u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    // The click was sent in viewport coordinates and is mapped back to the control, the system in
    // which the list reports it.
    const QPoint client = tree->viewport()->mapTo(tree, p);
    EXPECT_EQ(list.clicks[0].x, client.x());
    EXPECT_EQ(list.clicks[0].y, client.y());
    EXPECT_TRUE(host.clicks.empty()); // the control took it

    // Below the last item the click tells no item.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(40, tree->viewport()->height() - 3));
    ASSERT_EQ(list.clicks.size(), 2u);
    EXPECT_EQ(list.HitTest(CPoint(list.clicks[1].x, list.clicks[1].y)), -1);

    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Space);
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(list.keys, (std::vector<UINT>{VK_SPACE, VK_DOWN}));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2); // the default key handling went on
}

TEST_F(ListCtrlTest, HitTestTellsThePartOfTheItem) {
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 0));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 180), &host, 40));
    // The image list is set before the rows are added and measured, since its 16 pixel width gives
    // both the icon width and the step of the indent.
    list.SetImageList(&images, LVSIL_SMALL);
    EXPECT_EQ(list.GetImageList(LVSIL_SMALL), &images);
    Fill(list, 2);
    // LVIF_INDENT is the only field named, so the null text and the zeros are ignored and only the
    // indent becomes 2.
    list.SetItem(1, 0, LVIF_INDENT, nullptr, 0, 0, 0, 0, 2);
    RECT bounds, icon, label, icon0;
    ASSERT_TRUE(list.GetItemRect(1, &bounds, LVIR_BOUNDS));
    ASSERT_TRUE(list.GetItemRect(1, &icon, LVIR_ICON));
    ASSERT_TRUE(list.GetItemRect(1, &label, LVIR_LABEL));
    // Row 0 has no indent, so its icon marks where the icon of row 1 would start without one.
    ASSERT_TRUE(list.GetItemRect(0, &icon0, LVIR_ICON));
    EXPECT_EQ(icon.left - icon0.left, 32); // two image widths of indent
    EXPECT_EQ(icon.right - icon.left, 16);
    EXPECT_GE(label.left, icon.right);
    const int y = (bounds.top + bounds.bottom) / 2;
    // Each case is a point at the mid height of row 1 with the part and item it must hit. The
    // indent and the space right of the row belong to no item.
    struct Case {
        int x;
        UINT flags;
        int item;
    } cases[] = {
        {icon.left + 4, LVHT_ONITEMICON, 1},
        {label.left + 4, LVHT_ONITEMLABEL, 1},
        {icon0.left + 4, LVHT_NOWHERE, -1}, // in the indent
        {bounds.right + 5, LVHT_NOWHERE, -1},
    };
    for (const Case& c : cases) {
        UINT flags = 0;
        // The x value is printed on failure, as it is what tells the cases apart.
        EXPECT_EQ(list.HitTest(CPoint(c.x, y), &flags), c.item) << c.x;
        EXPECT_EQ(flags, c.flags) << c.x;
    }
    UINT flags = 0;
    // A negative y lies above the client area, which has its own flag and is not reported as
    // nowhere.
    EXPECT_EQ(list.HitTest(CPoint(10, -5), &flags), -1);
    EXPECT_EQ(flags, (UINT)LVHT_ABOVE);
}

TEST_F(ListCtrlTest, TemplateControlIsTakenOverWithItsStyle) {
    ASSERT_TRUE(AfxAddResourceText("7401 DIALOGEX 0, 0, 200, 120\n"
                                   "STYLE WS_POPUP | WS_CAPTION\n"
                                   "FONT 9, \"ＭＳ Ｐゴシック\"\n"
                                   "BEGIN\n"
                                   "    CONTROL \"\", 3040, \"SysListView32\", 0x4000 | 0x0001 | 0x0004, "
                                   "5, 5, 180, 100, WS_EX_CLIENTEDGE\n"
                                   "END\n"));
    CDialog dlg(7401);
    // The dialog has to exist before SubclassDlgItem, which attaches to a control that the
    // template has already created.
    ASSERT_TRUE(dlg.Create(7401, &host));
    CClickList list;
    // The window made from the template is kept; the C++ object takes over its messages, so no
    // Create call is made for the list.
    ASSERT_TRUE(list.SubclassDlgItem(3040, &dlg));
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // No code here asks for a hidden header, so it can only come from the style in the template.
    EXPECT_TRUE(static_cast<QTreeWidget*>(list.GetWidget())->isHeaderHidden());
    Fill(list, 4);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    dlg.ShowWindow(SW_SHOW);
    // Pumping lets the shown dialog lay itself out and paint before the picture is saved.
    AfxPumpMessages();
    EXPECT_TRUE(AfxSaveWindowImage(&dlg, Tmp("list_view.png").c_str()));
    // The dialog is destroyed while the list object still exists, so the control's window goes
    // before the object attached to it.
    dlg.DestroyWindow();
}
