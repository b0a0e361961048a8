/*
 * Opens the scoring dialog on a few score rows and checks that its grid, the sum beside it and the
 * rows read back agree. Rows go in through SetScoreRows before DoModal, the scripted callback
 * clicks and types while the dialog is open, and GetScoreRows returns the result afterwards. The
 * grid has seven slots of fixed controls, numbered from 1, and scrolling changes which row a slot
 * stands for.
 */
#include "sheet_editor/shell/ScoringDisplayDlg.h"
#include "tests/gui/DialogTestUtil.h"

#include <QScrollBar>

#include <vector>

using namespace dialogtest;

namespace {

// A big row has small number 0 and carries the number of its small questions. Unit and count start
// at 0.
ScoreRow Big(int big, int children, int type, int total, int visibility = 1) {
    return {big, 0, type, visibility, 0, 0, total, children};
}
ScoreRow Small(int big, int small, int type, int total, int visibility = 1) {
    return {big, small, type, visibility, 0, 0, total, 0};
}

// A big question of 10 points shared by three small ones, then one without small questions.
std::vector<ScoreRow> Sheet() {
    // The small totals 3 + 3 + 4 make up the 10 of their big question. With the 6 of the second
    // one the sum is 16, as small rows are not counted again.
    return {Big(1, 3, 4, 10), Small(1, 1, 4, 3), Small(1, 2, 4, 3), Small(1, 3, 4, 4), Big(2, 0, 2, 6)};
}

std::vector<ScoreRow> Rows(const CScoringDisplayDlg& dlg, int n) {
    // n is expected to be the number of rows the dialog was given. EXPECT is used because ASSERT
    // cannot return from a function with a result.
    std::vector<ScoreRow> rows((size_t)n);
    EXPECT_TRUE(dlg.GetScoreRows(rows.data(), n));
    return rows;
}

UINT E(int slot, int edit) {
    return CScoringGridDlg::EditId(slot, edit);
}
UINT R(int slot, int radio) {
    return CScoringGridDlg::RadioId(slot, radio);
}

bool Shown(CWnd& grid, UINT id) {
    CWnd* w = grid.GetDlgItem(id);
    return w && w->IsWindowVisible();
}

QScrollBar* VerticalBar(CWnd& grid) {
    for (QScrollBar* bar : grid.GetWidget()->findChildren<QScrollBar*>())
        if (bar->orientation() == Qt::Vertical) return bar;
    return nullptr;
}

} // namespace

// Slots 1 to 4 hold big question 1 with its small ones, slot 5 big question 2. Typing 5 for small
// question 2 makes 3 + 5 + 4 = 12, unit 4 times count 3 makes another 12, and the sum goes from 16
// to 24.
TEST_F(AfxTest, ScoringOpensWithTheRowsAndKeepsThemConsistentAsTheTeacherTypes) {
    CScoringDisplayDlg dlg;
    std::vector<ScoreRow> rows = Sheet();
    rows[2].visibility = 0; // the dialog's value wins
    dlg.SetScoreRows(rows.data(), (int)rows.size());
    dlg.m_nVisibility = 1;
    dlg.m_nBracketStyle = 0;
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        CWnd& g = dlg.m_Grid;
        Settle(d); // the first paint arms the grid
        Screenshot(d, "scoring_display");
        EXPECT_EQ(Text(d, 1189), "16");
        EXPECT_TRUE(Checked(g, R(1, 4)));
        EXPECT_EQ(Text(g, E(1, 7)), "10");
        EXPECT_TRUE(Enabled(g, E(1, 7)));
        EXPECT_FALSE(Enabled(g, E(1, 1)));
        // Small questions: only their total, editable under type 4.
        EXPECT_FALSE(Shown(g, R(2, 1)));
        EXPECT_FALSE(Shown(g, E(2, 1)));
        EXPECT_TRUE(Shown(g, E(2, 7)));
        EXPECT_EQ(Text(g, E(3, 7)), "3");
        EXPECT_EQ(Text(g, CScoringGridDlg::StaticId(2, 10)), "(");
        // Big question 2, type 2: unit and count editable, the total computed.
        EXPECT_TRUE(Checked(g, R(5, 2)));
        EXPECT_TRUE(Enabled(g, E(5, 2)) && Enabled(g, E(5, 3)));
        EXPECT_EQ(Text(g, E(5, 4)), "6");
        // Slots without rows show nothing.
        EXPECT_FALSE(Shown(g, R(6, 1)));
        EXPECT_FALSE(Shown(g, E(7, 7)));
        // A bar that does not exist and one that is hidden count the same here.
        EXPECT_EQ(VerticalBar(g) ? VerticalBar(g)->isVisible() : false, false);

        Type(g, E(3, 7), "5"); // small question 2
        EXPECT_EQ(Text(g, E(1, 7)), "12");
        Type(g, E(5, 2), "4");
        Type(g, E(5, 3), "3");
        EXPECT_EQ(Text(g, E(5, 4)), "12");
        EXPECT_EQ(Text(d, 1189), "24");
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    rows = Rows(dlg, 5);
    EXPECT_EQ(rows[0].total, 12);
    EXPECT_EQ(rows[2].total, 5);
    EXPECT_EQ(rows[2].visibility, 1);
    EXPECT_EQ(rows[4].unit, 4);
    EXPECT_EQ(rows[4].count, 3);
    EXPECT_EQ(rows[4].total, 12);
    EXPECT_EQ(dlg.GetBracketStyle(), 0);
}

// Type 1 moves the big total from edit 7 to edit 1 and takes the small questions along: their type
// follows, their totals are cleared, and they read back as hidden although the dialog's visibility
// is 1.
TEST_F(AfxTest, ScoringTypeRadiosAndBrackets) {
    CScoringDisplayDlg dlg;
    std::vector<ScoreRow> rows = Sheet();
    dlg.SetScoreRows(rows.data(), (int)rows.size());
    dlg.m_nVisibility = 1;
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        CWnd& g = dlg.m_Grid;
        Settle(d);
        Click(g, R(1, 1)); // big question 1 to type 1
        EXPECT_TRUE(Enabled(g, E(1, 1)));
        EXPECT_FALSE(Enabled(g, E(1, 7)));
        EXPECT_EQ(Text(g, E(1, 1)), "10");
        EXPECT_FALSE(Enabled(g, E(2, 7))); // its small questions follow, not editable
        EXPECT_EQ(Text(g, E(2, 7)), "");
        Click(d, 1188);
        EXPECT_EQ(Text(g, CScoringGridDlg::StaticId(1, 1)), "[");
        EXPECT_EQ(Text(g, CScoringGridDlg::StaticId(1, 2)), "点]");
        Screenshot(d, "scoring_display_square");
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    rows = Rows(dlg, 5);
    EXPECT_EQ(rows[0].type, 1);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(rows[i].type, 1);
        EXPECT_EQ(rows[i].total, 0);
        EXPECT_EQ(rows[i].visibility, 0);
    }
    EXPECT_EQ(dlg.GetBracketStyle(), 1);
    EXPECT_EQ(dlg.m_nBracketStyle, 1);
}

// Hiding the scores disables the type radios, the total and both bracket buttons, and 1197 enables
// them again at once. The visibility in force at OK reaches all five rows, the small ones
// included, as their type is still 4.
TEST_F(AfxTest, ScoringHiddenScoresDisableTheGridAndTheBrackets) {
    CScoringDisplayDlg dlg;
    std::vector<ScoreRow> rows = Sheet();
    dlg.SetScoreRows(rows.data(), (int)rows.size());
    dlg.m_nVisibility = 0;
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        CWnd& g = dlg.m_Grid;
        Settle(d);
        Screenshot(d, "scoring_display_hidden");
        EXPECT_TRUE(Checked(d, 1196));
        EXPECT_FALSE(Enabled(d, 1187));
        EXPECT_FALSE(Enabled(d, 1188));
        for (int r = 1; r <= 4; ++r) EXPECT_FALSE(Enabled(g, R(1, r)));
        EXPECT_FALSE(Enabled(g, E(1, 7)));
        Click(d, 1197);
        EXPECT_TRUE(Enabled(d, 1187));
        EXPECT_TRUE(Enabled(g, R(1, 2)));
        EXPECT_TRUE(Enabled(g, E(1, 7)));
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nVisibility, 1);
    for (const ScoreRow& r : Rows(dlg, 5)) EXPECT_EQ(r.visibility, 1);
}

// The slots show rows m_first to m_first + 6, so the last possible m_first is count - 6. For 12
// rows a page step from 1 would reach 8 but stops at 6, showing rows 6 to 12.
TEST_F(AfxTest, ScoringScrollsSevenSlotsOverTheRows) {
    for (int count : {7, 8, 12}) {
        std::vector<ScoreRow> rows;
        for (int i = 1; i <= count; ++i) rows.push_back(Big(i, 0, 1, i));
        CScoringDisplayDlg dlg;
        dlg.SetScoreRows(rows.data(), count);
        dlg.m_nVisibility = 1;
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            CWnd& g = dlg.m_Grid;
            Settle(d);
            QScrollBar* bar = VerticalBar(g);
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->isVisible(), count > 7) << count;
            if (count == 7) return;
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            EXPECT_EQ(dlg.m_Grid.m_Rows.m_first, count - 6) << count; // the last seven rows
            EXPECT_EQ(Text(g, E(1, 1)), std::to_string(count - 6)) << count;
            EXPECT_EQ(Text(g, E(7, 1)), std::to_string(count)) << count;
            if (count == 12) Screenshot(d, "scoring_display_scrolled");
            EXPECT_LE(bar->geometry().right(), g.GetWidget()->width() - 1); // inside the grid
            // Qt's bar and the window's scroll position both record the same place and have to
            // stay equal.
            EXPECT_EQ(bar->value(), g.GetScrollPos(SB_VERT));
            // Typing in a scrolled slot changes its own row.
            Type(g, E(7, 1), "50");
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            EXPECT_EQ(dlg.m_Grid.m_Rows.m_first, 1);
            EXPECT_EQ(Text(g, E(1, 1)), "1");
            // The wheel moves a row at a time.
            QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(g.GetWidget(), &down);
            EXPECT_EQ(dlg.m_Grid.m_Rows.m_first, 2);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK) << count;
        if (count > 7) {
            // The last row took the 50 typed in slot 7 while scrolled, and scrolling back did not
            // lose it.
            EXPECT_EQ(Rows(dlg, count).back().total, 50);
        }
    }
}

// Without rows the dialog must still open, take clicks on its radios and close by OK. Reading even
// one row back is refused.
TEST_F(AfxTest, ScoringWithoutRowsOpensEmpty) {
    CScoringDisplayDlg dlg;
    dlg.SetScoreRows(nullptr, 0);
    dlg.m_nVisibility = 1;
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        Screenshot(d, "scoring_display_empty");
        EXPECT_EQ(Text(d, 1189), "0");
        for (int s = 1; s <= 7; ++s) EXPECT_FALSE(Shown(dlg.m_Grid, R(s, 1)));
        Click(d, 1196);
        Click(d, 1188);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ScoreRow out{};
    EXPECT_FALSE(dlg.GetScoreRows(&out, 1));
}
