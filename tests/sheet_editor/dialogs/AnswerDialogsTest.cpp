/*
 * Runs the name field and answer display dialogs on scripted mouse and keyboard input and compares
 * the marks in the open grid with the data left after closing. Each test fills the dialog, queues
 * a script with ui.AnswerModal and then calls DoModal, in that order, because DoModal returns
 * after the script has run. Column and Row turn the live marks into strings such as "xx.". OK has
 * to carry the marks into the flags or rows; Cancel, tried on the name field, has to leave the
 * flags as they were.
 */
#include "sheet_editor/shell/AnswerDisplayDlg.h"
#include "sheet_editor/shell/NameFieldDlg.h"
#include "tests/gui/DialogTestUtil.h"

#include <string>
#include <vector>

using namespace dialogtest;

namespace {

// Takes grid indexes, with -1 for the heading row or heading column. The centre keeps a click away
// from the cell borders.
QPoint CellCentre(CCheckGrid& grid, int col, int row) {
    const CRect r = grid.GetCellRect(col, row);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void ClickCell(CCheckGrid& grid, int col, int row) {
    QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, col, row));
}

// Sends press, release, double-click, release, the order Qt gives for a real double click. A row
// of -1 hits a column heading, a column of -1 a row heading.
void DoubleClickHeading(CCheckGrid& grid, int col, int row) {
    QWidget* w = grid.GetWidget();
    const QPoint p = CellCentre(grid, col, row);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w, &dbl);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
}

// A column of check boxes as "x" (checked) and "." (unchecked), top to bottom.
std::string Column(const CCheckGrid& grid, int col) {
    std::string s;
    for (int r = 0; r < grid.GetNumberRows(); ++r) s += grid.m_Checks.Get(r, col) ? 'x' : '.';
    return s;
}

std::string Row(const CCheckGrid& grid, int row) {
    std::string s;
    for (int c = 0; c < grid.GetNumberCols(); ++c) s += grid.m_Checks.Get(row, c) ? 'x' : '.';
    return s;
}

} // namespace

TEST_F(AfxTest, NameFieldHeadingDoubleClicksCheckAllThenNone) {
    CNameFieldDlg dlg;
    dlg.m_Preview.m_nPageCount = 4;
    // Page 4 stays off, so the first heading double click has something to fill; the second finds
    // a full column and empties it.
    dlg.m_Preview.m_nFlags[0] = dlg.m_Preview.m_nFlags[1] = dlg.m_Preview.m_nFlags[2] = 1;
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        CNameFieldPreview& g = dlg.m_Preview;
        Settle(d);
        EXPECT_EQ(g.GetNumberRows(), 4);
        EXPECT_EQ(Utf8(g.QuickGetText(-1, -1)), "ページ");
        EXPECT_EQ(Utf8(g.QuickGetText(0, -1)), "記名欄");
        EXPECT_EQ(Utf8(g.QuickGetText(-1, 3)), "4");
        EXPECT_EQ(Utf8(g.QuickGetText(0, 0)), "1");
        EXPECT_EQ(Column(g, 0), "xxx.");
        EXPECT_EQ(CWnd::GetFocus(), &g);
        Screenshot(d, "name_field");
        DoubleClickHeading(g, 0, -1);
        EXPECT_EQ(Column(g, 0), "xxxx");
        DoubleClickHeading(g, 0, -1);
        EXPECT_EQ(Column(g, 0), "....");
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dlg.m_Preview.m_nFlags[i], 0) << i;
}

TEST_F(AfxTest, NameFieldClicksAndRowHeadingsToggleOnePageAndItsPicture) {
    CNameFieldDlg dlg;
    dlg.m_Preview.m_nPageCount = 3;
    dlg.m_Preview.m_nFlags[1] = 1;
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        CNameFieldPreview& g = dlg.m_Preview;
        Settle(d);
        const CString with = g.QuickGetText(1, 1);
        ClickCell(g, 0, 0); // page 1 on
        EXPECT_EQ(Column(g, 0), "xx.");
        DoubleClickHeading(g, -1, 1); // page 2 off
        EXPECT_EQ(Column(g, 0), "x..");
        ClickCell(g, 1, 2); // the picture is no check box
        EXPECT_EQ(Column(g, 0), "x..");
        // The keyboard: space on the cell the arrows reach.
        g.SetFocus();
        // Row 2 is the last of the three, and the keys have to end there: Left leaves the picture
        // column for the check boxes, and Space then turns page 3 on, from "x.." to "x.x".
        QTest::keyClick(g.GetWidget(), Qt::Key_Down);
        QTest::keyClick(g.GetWidget(), Qt::Key_Down);
        QTest::keyClick(g.GetWidget(), Qt::Key_Left);
        QTest::keyClick(g.GetWidget(), Qt::Key_Space);
        EXPECT_EQ(Column(g, 0), "x.x");
        Screenshot(d, "name_field_toggled");
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_Preview.m_nFlags[0], 1);
    EXPECT_EQ(dlg.m_Preview.m_nFlags[1], 0);
    EXPECT_EQ(dlg.m_Preview.m_nFlags[2], 1);

    // Cancel leaves the flags alone.
    CNameFieldDlg cancelled;
    cancelled.m_Preview.m_nPageCount = 2;
    cancelled.m_Preview.m_nFlags[0] = 1;
    ui.AnswerModal(IDCANCEL, [&](CWnd& d) {
        Settle(d);
        // Both pages are flipped in the grid, from "x." to ".x", so marks written back in spite of
        // Cancel would show up as 0 and 1.
        ClickCell(cancelled.m_Preview, 0, 0);
        ClickCell(cancelled.m_Preview, 0, 1);
    });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.m_Preview.m_nFlags[0], 1);
    EXPECT_EQ(cancelled.m_Preview.m_nFlags[1], 0);
}

TEST_F(AfxTest, NameFieldManyPagesScroll) {
    CNameFieldDlg dlg;
    dlg.m_Preview.m_nPageCount = 12;
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        CNameFieldPreview& g = dlg.m_Preview;
        Settle(d);
        EXPECT_EQ(g.GetTopRow(), 0);
        // A delta of 120 is one wheel notch in Qt, negative when turned towards the user; one
        // notch has to move the grid by one row.
        QWheelEvent down(QPointF(20, 60), QPointF(20, 60), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(g.GetWidget(), &down);
        EXPECT_EQ(g.GetTopRow(), 1);
        // Flag 1 set and flag 0 clear after OK show that a click in a scrolled grid is matched to
        // the page's own index, not to its place on the screen.
        ClickCell(g, 0, 1); // the page now at the top
        // Twenty notches are more than the 12 rows, so the scrolling runs into its end and has to
        // stop there.
        for (int i = 0; i < 20; ++i) QApplication::sendEvent(g.GetWidget(), &down);
        EXPECT_GT(g.GetTopRow(), 1);
        EXPECT_LT(g.GetTopRow(), 12); // the last pages stay in view
        Screenshot(d, "name_field_scrolled");
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_Preview.m_nFlags[1], 1);
    EXPECT_EQ(dlg.m_Preview.m_nFlags[0], 0);
}

TEST_F(AfxTest, AnswerDisplayButtonsSetTheWholeSheet) {
    // The last three values are field, answer and explanation, where 2 hides: {1, 1, 0, 2, 2}
    // opens as "x..". The rows start out mixed, so each button has to set marks as well as clear
    // them.
    const AnswerDisplayRow rows[] = {{1, 0, 0, 0, 0}, {1, 1, 0, 2, 2}, {1, 2, 2, 0, 2}, {2, 0, 0, 2, 2}};
    struct Case {
        int button;
        const char* marks[4];
    } cases[] = {
        {1022, {"...", "x..", "x..", "x.."}},
        {1023, {"...", ".x.", ".x.", ".x."}},
        {1024, {"...", ".xx", ".xx", ".xx"}},
    };
    for (const Case& c : cases) {
        CAnswerDisplayDlg dlg;
        dlg.SetQuestionRows(rows, 4);
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            Settle(d);
            CAnswerDisplayPreview& g = dlg.m_Preview;
            EXPECT_EQ(Utf8(g.QuickGetText(-1, 0)), "  大問 1");
            EXPECT_EQ(Utf8(g.QuickGetText(-1, 2)), "    小問 2");
            EXPECT_EQ(Utf8(g.QuickGetText(1, -1)), "解答");
            EXPECT_EQ(Row(g, 1), "x..");
            Click(d, c.button);
            for (int r = 0; r < 4; ++r) EXPECT_EQ(Row(g, r), c.marks[r]) << c.button << " row " << r;
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        AnswerDisplayRow back[4];
        // Starting from a copy gives big and small known values, so the checks below would notice
        // a GetQuestionRows that altered them.
        std::copy(rows, rows + 4, back);
        ASSERT_TRUE(dlg.GetQuestionRows(back, 4));
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(back[r].field, c.marks[r][0] == 'x' ? 0 : 2);
            EXPECT_EQ(back[r].answer, c.marks[r][1] == 'x' ? 0 : 2);
            EXPECT_EQ(back[r].explanation, c.marks[r][2] == 'x' ? 0 : 2);
            EXPECT_EQ(back[r].big, rows[r].big);
            EXPECT_EQ(back[r].small, rows[r].small);
        }
    }
}

TEST_F(AfxTest, AnswerDisplayHeadingsAndUntouchedRows) {
    const AnswerDisplayRow rows[] = {{1, 0, 0, 2, 2}, {2, 0, 0, 0, 2}, {3, 0, 2, 0, 0}};
    CAnswerDisplayDlg dlg;
    dlg.SetQuestionRows(rows, 3);
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        Settle(d);
        CAnswerDisplayPreview& g = dlg.m_Preview;
        Screenshot(d, "answer_display");
        EXPECT_EQ(Column(g, 1), ".xx");
        DoubleClickHeading(g, 1, -1); // not all checked: all
        EXPECT_EQ(Column(g, 1), "xxx");
        DoubleClickHeading(g, 1, -1); // all: none
        EXPECT_EQ(Column(g, 1), "...");
        // Row 2 opened as ".xx" and lost its answer mark when column 1 was emptied, so it stands
        // at "..x" and the heading fills it.
        DoubleClickHeading(g, -1, 2); // row 3: x.x -> xxx
        EXPECT_EQ(Row(g, 2), "xxx");
        // Filling the row left column 1 at "..x", so this sets all three marks and the row heading
        // then clears row 2. Rows 0 and 1 therefore return with answer 0, row 2 with everything
        // hidden.
        DoubleClickHeading(g, 1, -1);
        DoubleClickHeading(g, -1, 2); // xxx -> ...
        EXPECT_EQ(Row(g, 2), "...");
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    AnswerDisplayRow back[3];
    ASSERT_TRUE(dlg.GetQuestionRows(back, 3));
    EXPECT_EQ(back[0].field, 0);
    EXPECT_EQ(back[0].answer, 0);
    EXPECT_EQ(back[0].explanation, 2);
    EXPECT_EQ(back[2].field, 2);

    // Untouched, a row comes back as it went in.
    CAnswerDisplayDlg same;
    same.SetQuestionRows(rows, 3);
    ui.AnswerModal(IDOK, [](CWnd& d) { Settle(d); });
    ASSERT_EQ(same.DoModal(), IDOK);
    AnswerDisplayRow again[3];
    ASSERT_TRUE(same.GetQuestionRows(again, 3));
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(again[r].field, rows[r].field);
        EXPECT_EQ(again[r].answer, rows[r].answer);
        EXPECT_EQ(again[r].explanation, rows[r].explanation);
    }
    // Asked for no rows, it has to report FALSE although the dialog holds three.
    EXPECT_FALSE(same.GetQuestionRows(again, 0));

    // Without rows it opens empty and gives nothing back.
    CAnswerDisplayDlg empty;
    empty.SetQuestionRows(rows, 0);
    ui.AnswerModal(IDOK, [](CWnd& d) {
        Settle(d);
        Click(d, 1022);
    });
    EXPECT_EQ(empty.DoModal(), IDOK);
    EXPECT_FALSE(empty.GetQuestionRows(again, 3));
}
