// The check grid through its widget: headings and cells where they are set, a click toggles a
// check box, double clicks on the headings reach the subclass, many rows scroll.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include "gui/controls/CheckGrid.h"

#include <QTest>

namespace {

class CToggleGrid : public CCheckGrid {
public:
    int columnClicks = 0, rowClicks = 0;

protected:
    void OnSetup() override {
        SetSH_Width(60);
        SetDefColWidth(40);
        SetNumberRows(12);
        SetNumberCols(2);
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 2; ++c) QuickSetCellType(c, r, CELL_CHECK);
        QuickSetBackColor(0, 0, RGB(0xC0, 0xC0, 0xC0));
    }
    void OnTH_DClicked(int col) override {
        ++columnClicks;
        m_Checks.ToggleColumn(col);
    }
    void OnSH_DClicked(int row) override {
        ++rowClicks;
        m_Checks.ToggleRow(row);
    }
};

QPoint Centre(const CRect& r) {
    return QPoint(r.CenterPoint().x, r.CenterPoint().y);
}

} // namespace

TEST_F(AfxTest, CheckGridClicksDoubleClicksAndScrolling) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 150), nullptr, 0));
    CToggleGrid grid;
    ASSERT_TRUE(grid.CreateGrid(CRect(0, 0, 200, 150), &host, 1));
    EXPECT_EQ(grid.GetCellRect(0, 0).left, 60);
    EXPECT_EQ(grid.GetCellRect(1, 0).Width(), 40);

    QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, Centre(grid.GetCellRect(1, 0)));
    EXPECT_TRUE(grid.m_Checks.Get(0, 1));
    EXPECT_EQ(CString(grid.QuickGetText(1, 0)), CString("1"));
    EXPECT_EQ(CString(grid.QuickGetText(0, 0)), CString("0"));

    QTest::mouseDClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, Centre(grid.GetCellRect(0, -1)));
    EXPECT_EQ(grid.columnClicks, 1);
    for (int r = 0; r < 12; ++r) EXPECT_TRUE(grid.m_Checks.Get(r, 0)) << r;
    QTest::mouseDClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, Centre(grid.GetCellRect(-1, 0)));
    EXPECT_EQ(grid.rowClicks, 1);
    EXPECT_FALSE(grid.m_Checks.Get(0, 0)) << "both of row 0 were checked";

    // Twelve rows of 20 in a window of 150: Down past the last visible row scrolls.
    grid.SetFocus();
    for (int i = 0; i < 11; ++i) QTest::keyClick(grid.GetWidget(), Qt::Key_Down);
    EXPECT_GT(grid.GetTopRow(), 0);
    EXPECT_TRUE(grid.GetCellRect(0, 0).IsRectEmpty());
    host.DestroyWindow();
}
