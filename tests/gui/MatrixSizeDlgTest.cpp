/*
 * Runs the matrix size dialog modally with scripted answers and checks what passes between its
 * members, its two edit boxes and its message boxes. A script set with AnswerModal before DoModal
 * types into the boxes while the dialog is open. Accepted sizes are then read from the members,
 * and refused ones from the last message box.
 */
#include "gui/MatrixSizeDlg.h"

#include "tests/gui/DialogTestUtil.h"

using namespace dialogtest;

TEST_F(AfxTest, MatrixSizeOpensWithItsMembersAndReturnsWhatWasTyped) {
    CMatrixSizeDlg dlg;
    dlg.m_nRows = 4;
    dlg.m_nColumns = 4;
    ui.AnswerModal(IDOK, [](CWnd& d) {
        EXPECT_EQ(Text(d, 1002), "4");
        EXPECT_EQ(Text(d, 1003), "4");
        Screenshot(d, "matrix_size");
        // The new sizes differ from the initial 4 and from each other, so swapped or unread boxes
        // would show; 99 is the largest size accepted.
        Type(d, 1002, "3");
        Type(d, 1003, "99");
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nRows, 3u);
    EXPECT_EQ(dlg.m_nColumns, 99u);
}

TEST_F(AfxTest, MatrixSizeRefusesSizesOutsideOneTo99) {
    struct Case {
        const char* rows;
        const char* columns;
        const char* message;
    } cases[] = {{"0", "5", "1 から 99 までの整数を入力してください。"},
                 {"100", "1", "1 から 99 までの整数を入力してください。"},
                 {"2", "0", "1 から 99 までの整数を入力してください。"},
                 {"2", "", "整数を入力してください。"}};
    for (const Case& c : cases) {
        CMatrixSizeDlg dlg;
        dlg.m_nRows = 1;
        dlg.m_nColumns = 1;
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            Type(d, 1002, c.rows);
            Type(d, 1003, c.columns);
            // The script presses OK itself to see the dialog still open after the refusal. DoModal
            // then gives IDCANCEL, although the scripted answer is IDOK.
            Click(d, IDOK);
            EXPECT_FALSE(static_cast<CDialog&>(d).IsModalEnded()) << c.rows << " x " << c.columns;
            EXPECT_EQ(Text(d, 1002), c.rows); // the entries stay as typed
            EXPECT_EQ(Text(d, 1003), c.columns);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.rows << " x " << c.columns;
        const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Utf8(box->text), c.message) << c.rows << " x " << c.columns;
    }
}
