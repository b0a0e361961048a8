// The check-tree list as a teacher uses it: clicks and the space bar on big and small questions,
// the propagation both ways, the uncheck guard, and the item changes the question page relies on.
#include "tests/question_search/SearchTestUtil.h"

#include <QTreeWidget>

#include "question_search/wizard/CheckTreeListCtrl.h"

#include <filesystem>

namespace {

class CTreeHost : public CWnd {
public:
    std::vector<UINT> changes; // uChanged of each LVN_ITEMCHANGED
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        if (CWnd::OnNotify(wParam, lParam, pResult)) return TRUE;
        const auto* nm = reinterpret_cast<NMLISTVIEW*>(lParam);
        if (nm->hdr.code == LVN_ITEMCHANGED) changes.push_back(nm->uChanged);
        return FALSE;
    }
};

// Two big questions with two and one small ones: rows 0 (1, 2) and 3 (4).
class CheckTreeTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, nullptr, 0));
        ASSERT_TRUE(
            list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER,
                        CRect(0, 0, 300, 180), &host, 3040));
        list.InsertColumn(0, "", LVCFMT_LEFT, 280);
        const int big1 = list.InsertTreeItem(Ansi("大問 1"), -1);
        list.SetItemData(list.InsertTreeItem(Ansi("小問 (1)"), big1), 11);
        list.SetItemData(list.InsertTreeItem(Ansi("小問 (2)"), big1), 12);
        const int big2 = list.InsertTreeItem(Ansi("大問 2"), -1);
        list.SetItemData(list.InsertTreeItem(Ansi("小問 (1)"), big2), 21);
        list.SetItemData(big1, 10);
        list.SetItemData(big2, 20);
    }
    void TearDown() override {
        host.DestroyWindow();
        AfxTest::TearDown();
    }
    QTreeWidget* Tree() { return static_cast<QTreeWidget*>(list.GetWidget()); }
    void Click(int nItem) {
        RECT r;
        ASSERT_TRUE(list.GetItemRect(nItem, &r, LVIR_LABEL));
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                          Tree()->viewport()->mapFrom(Tree(), QPoint(r.left + 10, (r.top + r.bottom) / 2)));
    }
    std::vector<int> States() {
        std::vector<int> s;
        for (int i = 0; i < list.GetItemCount(); ++i) s.push_back(list.GetCheck(i));
        return s;
    }
    CTreeHost host;
    ListCtrlForQuestion list;
};

} // namespace

TEST_F(CheckTreeTest, ChecksPropagateDownAndUp) {
    EXPECT_EQ(list.GetExtendedStyle(), 0x421u); // Create sets the check tree's style in both classes
    ASSERT_TRUE(list.GetImageList(LVSIL_SMALL));
    EXPECT_EQ(list.GetImageList(LVSIL_SMALL)->GetImageCount(), 3);
    EXPECT_EQ(list.GetImageList(LVSIL_STATE), nullptr);

    Click(0);
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 1, 0, 0}));
    Click(2);
    EXPECT_EQ(States(), (std::vector<int>{2, 1, 0, 0, 0}));
    Click(2);
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 1, 0, 0}));
    Click(2);
    Click(0); // partly checked: toggling checks it and everything below
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 1, 0, 0}));
    EXPECT_EQ(list.CountChecked(), 3);
    EXPECT_EQ(list.CountUnchecked(), 2);

    // Image and state image always together: image index = state, state image index one above.
    LVITEM item{};
    item.mask = LVIF_IMAGE | LVIF_STATE;
    item.iItem = 1;
    item.stateMask = LVIS_STATEIMAGEMASK;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(item.iImage, 1);
    EXPECT_EQ(item.state, INDEXTOSTATEIMAGEMASK(2));

    // The space bar toggles the selected item and keeps the default key handling.
    Tree()->setFocus();
    list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    QTest::keyClick(Tree(), Qt::Key_Space);
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 1, 1, 1}));
    QTest::keyClick(Tree(), Qt::Key_Down);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 4);
    QTest::keyClick(Tree(), Qt::Key_Space);
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 1, 0, 0}));

    // A click below the last item changes nothing.
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, QPoint(40, Tree()->viewport()->height() - 4));
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 1, 0, 0}));

    std::filesystem::create_directories(QM_WIZARD_PICTURES);
    EXPECT_TRUE(AfxSaveWindowImage(&host, QM_WIZARD_PICTURES "/check_tree_list.png"));
}

TEST_F(CheckTreeTest, EveryCheckChangeTellsTheImage) {
    host.changes.clear();
    list.SetTreeCheck(0, TRUE);
    ASSERT_FALSE(host.changes.empty());
    for (UINT changed : host.changes) EXPECT_TRUE(changed & LVIF_IMAGE) << changed;
    host.changes.clear();
    list.SetTreeCheck(0, TRUE); // nothing changes: nothing told
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(CheckTreeTest, StatesClampAndTreeQueriesOutsideTheList) {
    struct Case {
        int state, expected;
    } cases[] = {{5, 2}, {-1, 0}, {1, 1}, {2, 2}};
    for (const Case& c : cases) {
        list.SetItemCheckState(1, c.state);
        EXPECT_EQ(list.GetCheck(1), c.expected) << c.state;
    }
    for (int outside : {-1, list.GetItemCount()}) {
        EXPECT_EQ(list.GetParentItem(outside), -1);
        EXPECT_EQ(list.GetChildCount(outside), 0);
        EXPECT_EQ(list.GetDescendantCount(outside), 0);
    }
    EXPECT_EQ(list.GetParentItem(2), 0);
    EXPECT_EQ(list.GetParentItem(3), -1);
    EXPECT_EQ(list.GetChildCount(0), 2);
    EXPECT_EQ(list.GetDescendantCount(0), 2);
    // A parent index outside the list makes a top-level item.
    const int n = list.InsertTreeItem("x", 99);
    EXPECT_EQ(list.GetParentItem(n), -1);
    LVITEM item{};
    item.mask = LVIF_INDENT;
    item.iItem = 4;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(item.iIndent, 1); // the depth
}

TEST_F(CheckTreeTest, GuardAsksOnceAndRefusalChangesNothing) {
    list.SetTreeCheck(0, TRUE);
    list.SetTreeCheck(3, TRUE);
    // Data 12 stands for an unregistered small question: the guard asks, and answers as told.
    std::vector<DWORD_PTR> asked;
    BOOL answer = FALSE;
    list.SetUncheckGuard([&](DWORD_PTR data, int* pAsked) -> BOOL {
        if (data != 12) return TRUE;
        asked.push_back(data);
        *pAsked = 1;
        return answer;
    });
    Click(0); // the big question: its small question 12 is asked about, refused
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 1, 1, 1}));
    Click(3); // nothing unregistered below: unchecked without asking
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 1, 0, 0}));
    answer = TRUE;
    Click(0);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(States(), (std::vector<int>{0, 0, 0, 0, 0}));
    Click(2); // checking needs no permission
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(States(), (std::vector<int>{2, 0, 1, 0, 0}));
}
