/*
 * Drives the numbering settings dialog through scripted modal runs and compares its members before
 * and after. Each run fills the members, registers a script with AnswerModal and calls DoModal;
 * the script inspects or changes the controls while the dialog is open. The cases cover the start
 * number, the size, the font face, the line style and the restricted mode. Two scripts end in
 * IDCANCEL because they only look at the controls.
 */
#include "gui/NumberingSettingsDlg.h"

#include "model/core/Units.h"
#include "model/draw/FontList.h"
#include "tests/gui/DialogTestUtil.h"

#include <QAbstractItemView>

using namespace dialogtest;

namespace {

// Combos that show the start number: 1226 for kinds 0 and 5, then 1228, 1229 and 1230 for kinds 2,
// 3 and 4. Kind 1 uses edit 1233 instead.
const int kStartBoxes[] = {1226, 1228, 1229, 1230};

int Selected(CWnd& d, int id) {
    return static_cast<CComboBox*>(d.GetDlgItem(id))->GetCurSel();
}

CString Face(int index) {
    LOGFONTA lf{};
    GetInstalledFont(index, &lf);
    return lf.lfFaceName;
}

} // namespace

// The start number is the combo's zero-based selection, so start 26 of kind 3 selects index 26 in
// box 1229. For kind 1 the edit shows the number, and both 0 and -1 appear as "自動" and come back
// as 0.
TEST_F(AfxTest, NumberingStartGoesToTheControlOfItsKindAndComesBack) {
    struct Case {
        int kind;
        int start;
        int box;          // the combo that shows the start, 0 for the edit
        const char* edit; // what edit 1233 shows
        int back;         // the start after OK
    } cases[] = {
        {0, 3, 1226, "自動", 3}, {1, 3, 0, "3", 3},         {1, 0, 0, "自動", 0},    {1, -1, 0, "自動", 0},
        {2, 5, 1228, "自動", 5}, {3, 26, 1229, "自動", 26}, {4, 1, 1230, "自動", 1}, {5, 2, 1226, "自動", 2},
    };
    for (const Case& c : cases) {
        CNumberingSettingsDlg dlg;
        dlg.m_nKind = c.kind;
        dlg.m_nStartNumber = c.start;
        dlg.m_nSize = PointsToUnits(10, 5);
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            // The kind buttons have consecutive ids, from 1219 for kind 0 to 1224 for kind 5.
            EXPECT_TRUE(Checked(d, 1219 + c.kind)) << c.kind;
            EXPECT_EQ(Text(d, 1233), c.edit) << c.kind << " " << c.start;
            // Only the combo belonging to the kind is checked; with box 0 none matches and the
            // edit text above is the whole check.
            for (int box : kStartBoxes) {
                if (box == c.box) {
                    EXPECT_EQ(Selected(d, box), c.start) << c.kind;
                }
            }
            EXPECT_EQ(Text(d, 1232), "10.5");
        });
        ASSERT_EQ(dlg.DoModal(), IDOK) << c.kind;
        EXPECT_EQ(dlg.m_nStartNumber, c.back) << c.kind << " " << c.start;
        EXPECT_EQ(dlg.m_nSize, PointsToUnits(10, 5));
    }
}

// The whole text has to be a number: a leading space is accepted, but "3a" gives 0 rather than 3,
// the same as "自動" or an empty box.
TEST_F(AfxTest, NumberingStartTextOfTheSecondKind) {
    struct Case {
        const char* typed;
        int start;
    } cases[] = {{"3", 3}, {"自動", 0}, {"", 0}, {" 7", 7}, {"3a", 0}, {"100", 100}};
    for (const Case& c : cases) {
        CNumberingSettingsDlg dlg;
        dlg.m_nKind = 1;
        ui.AnswerModal(IDOK, [&](CWnd& d) { Type(d, 1233, c.typed); });
        ASSERT_EQ(dlg.DoModal(), IDOK) << c.typed;
        EXPECT_EQ(dlg.m_nStartNumber, c.start) << c.typed;
    }
}

// The accepted sizes agree with points times 2540/72, rounded up: 2.5 gives 88.2 and so 89, 10
// gives 352.8 and so 353. 11 is refused, while the 10.5 of the first test passes.
TEST_F(AfxTest, NumberingSizeOutsideTenPointsIsRefusedAndTheDialogStays) {
    struct Case {
        const char* typed;
        bool ok;
        int size;
    } cases[] = {{"2.5", true, 89}, {"10", true, 353}, {".5", true, 18}, {"11", false, 0}, {"-1", false, 0}};
    for (const Case& c : cases) {
        CNumberingSettingsDlg dlg;
        dlg.m_nSize = 371;
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            Type(d, 1232, c.typed);
            Click(d, IDOK);
            EXPECT_EQ(static_cast<CDialog&>(d).IsModalEnded(), c.ok) << c.typed;
            if (!c.ok) {
                const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
                // A fatal check inside the script leaves only the script, so DoModal still returns
                // and the checks after it run.
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(Utf8(box->text), "数値が正しくありません。");
                EXPECT_EQ(Utf8(box->caption), "フォントサイズ");
                EXPECT_EQ(Text(d, 1232), c.typed); // as typed
            }
        });
        EXPECT_EQ(dlg.DoModal(), c.ok ? IDOK : IDCANCEL) << c.typed;
        if (c.ok) {
            EXPECT_EQ(dlg.m_nSize, c.size) << c.typed;
        }
    }
}

TEST_F(AfxTest, NumberingRestrictedModeLeavesOnlyStyleKindsFaceAndSize) {
    CNumberingSettingsDlg dlg;
    dlg.m_bRestricted = TRUE;
    ui.AnswerModal(IDCANCEL, [](CWnd& d) {
        // 1224, the button of kind 5, is among the disabled ones, so kinds 0 to 4 remain
        // available.
        for (int id : {1226, 1233, 1234, 1228, 1229, 1230, 1224, 1225}) EXPECT_FALSE(Enabled(d, id)) << id;
        for (int id : {1218, 1219, 1220, 1221, 1222, 1223, 1000, 1232}) EXPECT_TRUE(Enabled(d, id)) << id;
    });
    dlg.DoModal();
}

TEST_F(AfxTest, NumberingFaceAndLineStyle) {
    // The cases use the faces at indexes 0, 1 and 2, so at least three fonts must be installed.
    ASSERT_GT(GetInstalledFontCount(), 2);
    struct Case {
        const char* name;
        CString face;
        int pick; // -1: leave the box alone
        CString back;
    } cases[] = {
        {"installed, untouched", Face(2), -1, Face(2)},
        {"installed, another picked", Face(2), 1, Face(1)},
        {"not installed, untouched", "No Such Face", -1, "No Such Face"},
        {"not installed, the first entry picked", "No Such Face", 0, Face(0)},
        {"installed, the first entry picked", Face(2), 0, Face(0)},
    };
    for (const Case& c : cases) {
        CNumberingSettingsDlg dlg;
        dlg.m_strFace = c.face;
        dlg.m_nLineStyle = 7;
        dlg.m_nSize = 371;
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            auto* styles = static_cast<CComboBox*>(d.GetDlgItem(1218));
            ASSERT_EQ(styles->GetCount(), 8);
            for (int i = 0; i < 8; ++i) EXPECT_EQ(styles->GetItemData(i), (DWORD_PTR)(i + 1));
            EXPECT_EQ(styles->GetCurSel(), 7);
            const int shown = FindInstalledFontIndex(c.face);
            EXPECT_EQ(Selected(d, 1000), shown < 0 ? 0 : shown) << c.name;
            if (c.pick >= 0) Pick(d, 1000, c.pick);
            Pick(d, 1218, 2);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK) << c.name;
        EXPECT_EQ(Utf8(dlg.m_strFace), Utf8(c.back)) << c.name;
        // The member holds the list index, not the item data: entry 2 carries data 3, and 2 is
        // what comes back.
        EXPECT_EQ(dlg.m_nLineStyle, 2);
    }
}

TEST_F(AfxTest, NumberingScreenshotsWithTheLineSamples) {
    CNumberingSettingsDlg dlg;
    dlg.m_nKind = 2;
    dlg.m_nStartNumber = 3;
    dlg.m_nLineStyle = 7;
    dlg.m_nSize = 371;
    ui.AnswerModal(IDCANCEL, [](CWnd& d) {
        Screenshot(d, "numbering_settings");
        // The open list of line styles, every sample drawn by the box itself.
        auto* styles = static_cast<CComboBox*>(d.GetDlgItem(1218));
        // The list has to be open before its popup window can be found visible and grabbed.
        styles->ShowDropDown(TRUE);
        auto* combo = qobject_cast<QComboBox*>(styles->GetWidget());
        ASSERT_NE(combo, nullptr);
        QWidget* popup = combo->view()->window();
        ASSERT_TRUE(popup->isVisible());
        EXPECT_TRUE(popup->grab().save(QString::fromStdString(ScreenshotPath("underline_styles"))));
        styles->ShowDropDown(FALSE);
    });
    dlg.DoModal();
}
