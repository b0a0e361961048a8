// The palette windows as a person uses them: clicks on cells, tabs, Esc, resizing; and a
// picture of the gaiji palette window.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include "gui/PaletteGeometry.h"
#include "gui/PaletteTabCtrl.h"
#include "gui/SymbolPaletteDlg.h"

#include <QTabBar>

#include <string>
#include <vector>

namespace {

struct Insert {
    WCHAR ch;
    std::string face;
    LONG escapement;
};

// Records what the palettes send it.
class CInsertProbe : public CWnd {
public:
    std::vector<Insert> inserts;
    int closed = 0;
    afx_msg LRESULT OnInsert(WPARAM wParam, LPARAM lParam) {
        const LOGFONTA* lf = reinterpret_cast<const LOGFONTA*>(lParam);
        inserts.push_back(
            Insert{(WCHAR)wParam, lf ? Utf8(CString(lf->lfFaceName)) : "", lf ? lf->lfEscapement : -1});
        return 1;
    }
    afx_msg LRESULT OnPaletteClosed(WPARAM, LPARAM) {
        ++closed;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CInsertProbe, CWnd)
ON_MESSAGE(WM_PALETTE_INSERT, OnInsert)
ON_MESSAGE(WM_SYMBOL_PALETTE_CLOSED, OnPaletteClosed)
END_MESSAGE_MAP()

class PaletteWindowsTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        ASSERT_TRUE(
            top.CreateEx(0, "QmPaletteTop", "top", WS_OVERLAPPEDWINDOW, 10, 10, 420, 360, nullptr, nullptr));
        top.ShowWindow(SW_SHOW);
    }
    // The centre of cell `index` (0-based) of a grid.
    static QPoint CellCentre(CPaletteGrid& grid, int index) {
        CRect client;
        grid.GetClientRect(&client);
        const RECT r = PaletteCellRect(index, client.Width(), client.Height());
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static void Click(CPaletteGrid& grid, QPoint at) {
        QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, at);
        AfxPumpMessages();
    }
    // The first cell of the current tab that the test wants, or -1.
    template <class Pred> static int FindCell(CPaletteGrid& grid, Pred pred) {
        const CPaletteCategories& c = grid.GetCategories();
        for (int i = 0; i < c.GetCurrentCellCount(); ++i)
            if (pred(*c.GetCurrentCell(i))) return i;
        return -1;
    }

    CWnd top;
    CInsertProbe probe;
};

TEST_F(PaletteWindowsTest, ClicksSendTheCellsCharactersWithTheirFonts) {
    ASSERT_TRUE(probe.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 1, 1), &top, 7));
    CPaletteTabCtrl tabs;
    ASSERT_TRUE(tabs.CreateOver(&top, kCharacterPalette));
    CPaletteGrid& grid = tabs.GetGrid();
    grid.SetTarget(&probe);
    ASSERT_EQ(tabs.GetItemCount(), 10);
    ASSERT_EQ(grid.GetCategories().GetCount(), 10);

    // Tab 0: the arrows; the last four are drawn in the gaiji face, sent unturned.
    Click(grid, CellCentre(grid, 0));
    ASSERT_EQ(probe.inserts.size(), 1u);
    EXPECT_EQ(probe.inserts[0].ch, u'⇒');
    EXPECT_EQ(probe.inserts[0].escapement, 0);
    const int gaiji =
        FindCell(grid, [](const PaletteCell& c) { return c.IsActive() && c.FaceFlag() == u'1'; });
    ASSERT_GE(gaiji, 0);
    probe.inserts.clear();
    Click(grid, CellCentre(grid, gaiji));
    ASSERT_EQ(probe.inserts.size(), 1u);
    EXPECT_EQ(probe.inserts[0].face, "Orvane Gaiji");
    EXPECT_EQ(probe.inserts[0].escapement, 0);

    // Tab 5: the units, with one cell of two characters: two messages, first character first.
    grid.SetCategory(5);
    const int pair = FindCell(grid, [](const PaletteCell& c) { return c.IsActive() && c.count == 2; });
    ASSERT_GE(pair, 0);
    const PaletteCell two = *grid.GetCategories().GetCurrentCell(pair);
    probe.inserts.clear();
    Click(grid, CellCentre(grid, pair));
    ASSERT_EQ(probe.inserts.size(), 2u);
    EXPECT_EQ(probe.inserts[0].ch, two.chars[0]);
    EXPECT_EQ(probe.inserts[1].ch, two.chars[1]);

    tabs.SetCurSel(4);
    tabs.OnSelChange();
    EXPECT_EQ(grid.GetCategory(), 4);
    ASSERT_TRUE(AfxSaveWindowImage(&top, "character_palette.png"));

    // Below the last cell of a short tab, and an inert cell: nothing.
    grid.SetCategory(1); // eight cells
    probe.inserts.clear();
    Click(grid, CellCentre(grid, 45));
    EXPECT_TRUE(probe.inserts.empty());
    grid.SetCategory(2);
    const int inert = FindCell(grid, [](const PaletteCell& c) { return !c.IsActive(); });
    if (inert >= 0) {
        Click(grid, CellCentre(grid, inert));
        EXPECT_TRUE(probe.inserts.empty());
    }
}

TEST_F(PaletteWindowsTest, TheGaijiWindowSendsTurnedFacesAndStaysOnEsc) {
    ASSERT_TRUE(probe.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 1, 1), &top, 7));
    CSymbolPaletteDlg dlg;
    ASSERT_TRUE(dlg.Create(&probe, kGaijiPalette));
    EXPECT_FALSE(dlg.IsWindowVisible()); // made hidden
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(Utf8(caption), "外字パレット");
    CPaletteGrid& grid = dlg.GetGrid();
    grid.SetTarget(&probe);
    EXPECT_TRUE(grid.IsVertical());
    EXPECT_EQ(dlg.GetTabCtrl().GetItemCount(), 12);
    dlg.ShowWindow(SW_SHOW);
    AfxPumpMessages();

    // A click on a tab shows its cells.
    QTabBar* bar = dlg.GetTabCtrl().GetWidget()->findChild<QTabBar*>();
    ASSERT_TRUE(bar);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(3).center());
    AfxPumpMessages();
    EXPECT_EQ(grid.GetCategory(), 3);

    const int gaiji =
        FindCell(grid, [](const PaletteCell& c) { return c.IsActive() && c.FaceFlag() == u'1'; });
    ASSERT_GE(gaiji, 0);
    Click(grid, CellCentre(grid, gaiji));
    ASSERT_EQ(probe.inserts.size(), 1u);
    EXPECT_EQ(probe.inserts[0].face, "@Orvane Gaiji");
    EXPECT_EQ(probe.inserts[0].escapement, 2700);

    ASSERT_TRUE(AfxSaveWindowImage(&dlg, "gaiji_palette.png"));

    QTest::keyClick(dlg.GetWidget(), Qt::Key_Escape);
    AfxPumpMessages();
    EXPECT_EQ(probe.closed, 1);
    EXPECT_TRUE(::IsWindow(dlg.GetSafeHwnd())); // left to its owner, not destroyed
    dlg.DestroyWindow();
}

TEST_F(PaletteWindowsTest, ResizingKeepsTenColumnsAndEightRows) {
    CPaletteTabCtrl tabs;
    ASSERT_TRUE(tabs.CreateOver(&top, kCharacterPalette));
    CPaletteGrid& grid = tabs.GetGrid();
    grid.SetCategory(9); // 72 cells
    int lastWidth = 0;
    for (const CSize size : {CSize(300, 320), CSize(600, 500)}) {
        top.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        AfxPumpMessages();
        tabs.FitToParent();
        CRect client;
        grid.GetClientRect(&client);
        EXPECT_GT(client.Width(), lastWidth); // the cells grow with the window
        lastWidth = client.Width();
        // Row 3, column 7 is under the middle of its tenth by eighth of the grid.
        const CPoint at(client.Width() * 7 / 10 + client.Width() / 20,
                        client.Height() * 3 / 8 + client.Height() / 16);
        EXPECT_EQ(grid.HitTest(at), 3 * 10 + 7 + 1);
        EXPECT_EQ(grid.HitTest(CPoint(client.Width() - 2, client.Height() - 2)), -1); // cell 80 of 72
    }
}

} // namespace
