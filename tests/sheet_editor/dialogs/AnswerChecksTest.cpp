/*
 * Checks the three buttons of the answer display and the conversion between rows and check marks
 * in both directions, on a bare CCheckCells without a window.
 */
#include "sheet_editor/shell/AnswerChecks.h"
#include "tests/gui/CheckMarks.h"

#include <gtest/gtest.h>

TEST(AnswerChecks, AnswerButtons) {
    // Row 0 has small 0 and is followed by small 1 and 2 under the same big 1, so it is expected
    // blank after each button; big 2 stands alone and takes the marks itself.
    const std::vector<AnswerDisplayRow> rows = {
        {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 2, 0, 0, 0}, {2, 0, 0, 0, 0}};
    struct Case {
        int id;
        const char* marks[4];
    } cases[] = {
        {IDC_ANSWER_SHOW_FIELDS, {"...", "x..", "x..", "x.."}},
        {IDC_ANSWER_SHOW_ANSWERS, {"...", ".x.", ".x.", ".x."}},
        {IDC_ANSWER_SHOW_EXPLANATIONS, {"...", ".xx", ".xx", ".xx"}},
    };
    for (const Case& c : cases) {
        CCheckCells cells;
        LoadAnswerChecks(rows.data(), (int)rows.size(), &cells);
        ApplyAnswerButton(c.id, rows, &cells);
        for (int r = 0; r < 4; ++r) EXPECT_EQ(Marks(cells, r), c.marks[r]) << c.id << " row " << r;
    }
}

TEST(AnswerChecks, AnswerStatesGoBothWays) {
    AnswerDisplayRow rows[] = {{1, 0, 0, 2, 2}, {2, 0, 2, 0, 5}};
    CCheckCells cells;
    LoadAnswerChecks(rows, 2, &cells);
    EXPECT_EQ(Marks(cells, 0), "x..");
    EXPECT_EQ(Marks(cells, 1), ".xx"); // only 2 hides
    StoreAnswerChecks(cells, rows, 2);
    EXPECT_EQ(rows[0].field, 0);
    EXPECT_EQ(rows[0].answer, 2);
    EXPECT_EQ(rows[0].explanation, 2);
    EXPECT_EQ(rows[1].explanation, 0);
    EXPECT_EQ(rows[1].big, 2); // numbers stay
}
