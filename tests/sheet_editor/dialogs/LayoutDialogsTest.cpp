/*
 * Covers the small layout dialogs: spacing, table width, table size, zoom, character sizes and
 * question number styles. Each test sets members, queues a script that types or clicks in the open
 * dialog, and after DoModal checks the return code and the members. Where input is refused,
 * DoModal has to come back with IDCANCEL; the character sizes differ, since a bad centre text is
 * dropped and OK still succeeds. Lengths are stored in units of 2540 to 72 points, about 35.28 to
 * a point.
 */
#include "gui/PointsText.h"
#include "model/core/Units.h"
#include "sheet_editor/shell/CharSpacingDlg.h"
#include "sheet_editor/shell/LineSpacingDlg.h"
#include "sheet_editor/shell/ManualFontSizeDlg.h"
#include "sheet_editor/shell/QuestionNumberFormatDlg.h"
#include "sheet_editor/shell/TableFormatDlg.h"
#include "sheet_editor/shell/TableInsertDlg.h"
#include "sheet_editor/shell/ViewZoomDlg.h"
#include "tests/gui/DialogTestUtil.h"

#include <QAbstractItemView>

using namespace dialogtest;

namespace {

// The callers dereference the result, so use it where a message box is known to have been asked
// for.
const CScriptedUiServices::CRequest* LastBox(CScriptedUiServices& ui) {
    return ui.Last(CScriptedUiServices::CRequest::MessageBox);
}

// Meant for an AnswerModal script, where d is the running CDialog.
bool Ended(CWnd& d) {
    return static_cast<CDialog&>(d).IsModalEnded() != FALSE;
}

// Gives the control the focus before the key, as a person would. A failed assertion leaves this
// helper, not the calling test.
void KeyInto(CWnd& d, int id, Qt::Key key) {
    QWidget* w = Item(d, id);
    ASSERT_NE(w, nullptr);
    w->setFocus();
    QTest::keyClick(w, key);
}

} // namespace

TEST_F(AfxTest, SpacingDialogsReadPointsAndTenths) {
    struct Case {
        // 2.5 points are 88.19 units and 89 is expected; 2.54 gives the same because digits after
        // the tenths are dropped. A text without a number counts as 0, while 11 and -1 are out of
        // range.
        const char* typed;
        bool ok;
        int value;
    } cases[] = {{"2.5", true, 89},
                 {"2.54", true, 89},
                 {".5", true, PointsToUnits(0, 5)},
                 {"10.9", true, PointsToUnits(10, 9)},
                 {"abc", true, 0},
                 {"0", true, 0},
                 {"11", false, 0},
                 {"-1", false, 0}};
    for (int which = 0; which < 2; ++which) {
        for (const Case& c : cases) {
            CLineSpacingDlg line;
            CCharSpacingDlg chars;
            // Both dialogs share CSpacingDlg, so one loop serves them. The cast gives the
            // conditional a common type, which two sibling classes do not have by themselves.
            CSpacingDlg& dlg = which == 0 ? static_cast<CSpacingDlg&>(line) : chars;
            const int edit = which == 0 ? 1278 : 1025;
            dlg.m_nSpacing = 371;
            ui.AnswerModal(IDOK, [&](CWnd& d) {
                EXPECT_EQ(Text(d, edit), "10.5");
                Type(d, edit, c.typed);
                // OK is clicked inside the script so that Ended can be read at once: a refused
                // text leaves the dialog open with the typing in place, and m_nSpacing has to stay
                // at 371.
                Click(d, IDOK);
                EXPECT_EQ(Ended(d), c.ok) << c.typed;
                if (!c.ok) {
                    EXPECT_EQ(Utf8(LastBox(ui)->text), "数値が正しくありません。");
                    EXPECT_EQ(Utf8(LastBox(ui)->caption), which == 0 ? "行間" : "文字間");
                    EXPECT_EQ(LastBox(ui)->nType & MB_ICONMASK, (UINT)MB_ICONINFORMATION);
                    EXPECT_EQ(Text(d, edit), c.typed);
                }
            });
            EXPECT_EQ(dlg.DoModal(), c.ok ? IDOK : IDCANCEL) << c.typed;
            EXPECT_EQ(dlg.m_nSpacing, c.ok ? c.value : 371) << c.typed;
        }
    }
}

TEST_F(AfxTest, SpacingSpinStepsADecimalTextToAWholeNumber) {
    struct Case {
        // A step goes to the next whole number in its direction, 3.5 to 4 or 3, and stops at 0 and
        // 10.
        const char* typed;
        Qt::Key key;
        const char* shown;
    } cases[] = {{"3.5", Qt::Key_Up, "4"}, {"3.5", Qt::Key_Down, "3"}, {"0.5", Qt::Key_Down, "0"},
                 {"3", Qt::Key_Up, "4"},   {"10", Qt::Key_Up, "10"},   {"0", Qt::Key_Down, "0"}};
    for (const Case& c : cases) {
        CLineSpacingDlg dlg;
        ui.AnswerModal(IDCANCEL, [&](CWnd& d) {
            Type(d, 1278, c.typed);
            KeyInto(d, 1278, c.key);
            EXPECT_EQ(Text(d, 1278), c.shown) << c.typed;
        });
        dlg.DoModal();
    }
    // 10.5 up would be 11: the spin keeps to its own whole numbers and its range.
    CCharSpacingDlg dlg;
    ui.AnswerModal(IDCANCEL, [&](CWnd& d) {
        Type(d, 1025, "10.5");
        KeyInto(d, 1025, Qt::Key_Up);
        CString shown;
        d.GetDlgItemText(1025, shown);
        int value = -1;
        // The exact text is left open; it has to be something other than 11 that ParseSpacingText
        // still accepts.
        EXPECT_NE(Utf8(shown), "11");
        EXPECT_TRUE(ParseSpacingText(shown, &value)) << Utf8(shown);
    });
    dlg.DoModal();
}

TEST_F(AfxTest, TableFormatWidthTexts) {
    struct Case {
        // 0.5 points are 17.64 units and 10.5 are 370.42; the fraction is cut, giving 17 and 370.
        // 2.3 is refused without a message, unlike 0, 11 and an empty text.
        const char* typed;
        int result;   // IDOK, or IDCANCEL when refused
        bool message; // the refusal says so
        int width;
    } cases[] = {{".5", IDOK, false, 17},    {"0.5", IDOK, false, 17},    {"1", IDOK, false, 35},
                 {"10.5", IDOK, false, 370}, {"2.3", IDCANCEL, false, 0}, {"0", IDCANCEL, true, 0},
                 {"11", IDCANCEL, true, 0},  {"", IDCANCEL, true, 0}};
    for (const Case& c : cases) {
        CTableFormatDlg dlg;
        dlg.m_bFrame = TRUE;
        dlg.m_nWidth = PointsToUnits(0, 5);
        // The count runs on across the cases, so the number before this one is subtracted below.
        const int boxes = ui.CountRequests(CScriptedUiServices::CRequest::MessageBox);
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            EXPECT_EQ(Text(d, 1028), "0.5");
            EXPECT_TRUE(Checked(d, 1027));
            EXPECT_FALSE(Enabled(d, 1030));
            Type(d, 1028, c.typed);
        });
        EXPECT_EQ(dlg.DoModal(), c.result) << c.typed;
        EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox) - boxes, c.message ? 1 : 0)
            << c.typed;
        if (c.message) {
            EXPECT_EQ(Utf8(LastBox(ui)->caption), "線幅");
        }
        if (c.result == IDOK) {
            EXPECT_EQ(dlg.m_nWidth, c.width) << c.typed;
        }
    }
}

TEST_F(AfxTest, TableSizeAndZoomAreLimitedByTheirRanges) {
    struct Case {
        // Columns, with rows as the second text. 99 columns or 1 row pass; 0 or 100 columns and
        // 100 rows are refused.
        const char* first;
        const char* second;
        bool ok;
    } tables[] = {
        {"2", "2", true}, {"99", "1", true}, {"0", "5", false}, {"100", "1", false}, {"1", "100", false}};
    for (const Case& c : tables) {
        CTableInsertDlg dlg;
        dlg.m_nColumns = 2;
        dlg.m_nRows = 2;
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            EXPECT_EQ(Text(d, 1003), "2");
            Type(d, 1003, c.first);
            Type(d, 1002, c.second);
        });
        EXPECT_EQ(dlg.DoModal(), c.ok ? IDOK : IDCANCEL) << c.first << " x " << c.second;
        if (c.ok) {
            // Accepted texts are plain whole numbers, so atoi gives the value the dialog has to
            // store.
            EXPECT_EQ(dlg.m_nColumns, (UINT)atoi(c.first));
            EXPECT_EQ(dlg.m_nRows, (UINT)atoi(c.second));
        }
    }
    struct Zoom {
        // Both ends, 50 and 200, pass, and one step beyond either is refused, as is an empty text.
        const char* typed;
        bool ok;
    } zooms[] = {{"50", true}, {"200", true}, {"125", true}, {"49", false}, {"201", false}, {"", false}};
    for (const Zoom& z : zooms) {
        CViewZoomDlg dlg;
        dlg.m_nZoom = 100;
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            EXPECT_EQ(Text(d, 1190), "100");
            Type(d, 1190, z.typed);
        });
        EXPECT_EQ(dlg.DoModal(), z.ok ? IDOK : IDCANCEL) << z.typed;
        if (z.ok) {
            EXPECT_EQ(dlg.m_nZoom, (UINT)atoi(z.typed)) << z.typed;
        }
    }
}

TEST_F(AfxTest, ManualFontSizes) {
    CManualFontSizeDlg dlg;
    EXPECT_EQ(dlg.m_nCenterSize, 371);
    EXPECT_EQ(dlg.m_nLeftSize, 185);
    EXPECT_EQ(dlg.m_nRightSize, 185);
    dlg.m_nCenterSize = 370;
    // 2 puts the focus on the right size, box 1306; the second dialog below leaves this member
    // alone and starts in 1305.
    dlg.m_nFocus = 2;
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        EXPECT_EQ(Text(d, 1257), "10.5");
        EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(1257))->GetCurSel(), 3);
        // 185 units are 5.24 points, shown as the whole number 5.
        EXPECT_EQ(Text(d, 1305), "5");
        EXPECT_EQ(Text(d, 1306), "5");
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(1306));
        Type(d, 1257, "12");
        Type(d, 1305, "6.5");
        Type(d, 1306, "12345"); // four characters at most
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nCenterSize, 423);
    EXPECT_EQ(dlg.m_nLeftSize, ParsePointsText("6.5"));
    EXPECT_EQ(dlg.m_nRightSize, ParsePointsText("1234"));

    // An invalid centre text keeps the centre size.
    CManualFontSizeDlg keep;
    keep.m_nCenterSize = 706;
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(1305));
        Type(d, 1257, "10.3");
    });
    ASSERT_EQ(keep.DoModal(), IDOK);
    EXPECT_EQ(keep.m_nCenterSize, 706);
}

TEST_F(AfxTest, QuestionNumberStyles) {
    for (int vertical = 0; vertical < 2; ++vertical) {
        CQuestionNumberFormatDlg dlg;
        dlg.m_nVertical = vertical;
        // The starting styles differ from 15 and 8, so the final values can come from the clicks
        // alone.
        dlg.m_nBigStyle = vertical ? 2 : 0;
        dlg.m_nSmallStyle = vertical ? 3 : 1;
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            EXPECT_EQ(Text(d, 1251), vertical ? "一" : "１");
            // The control numbers carry the style: 3002 is big style 2 and 3015 big style 15, 3103
            // is small style 3 and 3108 small style 8. Big style 0 sits apart at 1235.
            EXPECT_TRUE(Checked(d, vertical ? 3002 : 1235));
            EXPECT_TRUE(Checked(d, vertical ? 3103 : 3101));
            Screenshot(d, vertical ? "question_number_format_vertical" : "question_number_format");
            Click(d, 3015); // the last big style, 15
            Click(d, 3108); // small style 8
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nBigStyle, 15);
        EXPECT_EQ(dlg.m_nSmallStyle, 8);
    }
}

TEST_F(AfxTest, LayoutDialogScreenshots) {
    // Each dialog is cancelled once its picture is taken; members are set beforehand where the
    // picture should show a chosen value.
    CLineSpacingDlg line;
    line.m_nSpacing = 89;
    ui.AnswerModal(IDCANCEL, [](CWnd& d) { Screenshot(d, "line_spacing"); });
    line.DoModal();
    CCharSpacingDlg chars;
    ui.AnswerModal(IDCANCEL, [](CWnd& d) { Screenshot(d, "char_spacing"); });
    chars.DoModal();
    CTableFormatDlg table;
    table.m_bFrame = TRUE;
    table.m_nWidth = 17;
    ui.AnswerModal(IDCANCEL, [](CWnd& d) { Screenshot(d, "table_format"); });
    table.DoModal();
    CTableInsertDlg insert;
    insert.m_nColumns = insert.m_nRows = 2;
    ui.AnswerModal(IDCANCEL, [](CWnd& d) { Screenshot(d, "table_insert"); });
    insert.DoModal();
    CViewZoomDlg zoom;
    zoom.m_nZoom = 100;
    ui.AnswerModal(IDCANCEL, [](CWnd& d) { Screenshot(d, "view_zoom"); });
    zoom.DoModal();
    CManualFontSizeDlg sizes;
    ui.AnswerModal(IDCANCEL, [](CWnd& d) {
        Screenshot(d, "manual_font_size");
        // The centre box's open list of sizes.
        auto* box = static_cast<CComboBox*>(d.GetDlgItem(1257));
        // The list opens in a window of its own, outside the dialog's picture, so it is grabbed
        // separately and closed again before the script ends.
        box->ShowDropDown(TRUE);
        auto* combo = qobject_cast<QComboBox*>(box->GetWidget());
        ASSERT_NE(combo, nullptr);
        EXPECT_TRUE(
            combo->view()->window()->grab().save(QString::fromStdString(ScreenshotPath("font_size_list"))));
        box->ShowDropDown(FALSE);
    });
    sizes.DoModal();
}
