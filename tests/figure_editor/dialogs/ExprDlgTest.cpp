// The expression definition dialog through its widgets, with scripted message boxes. Each form
// and a refusal box are written to screens/expr_*.png.
#include "figure_editor/graphs/dialogs/ExprDlg.h"

#include "figure_editor/graphs/ExprParser.h"
#include "figure_editor/graphs/GraphText.h"
#include "tests/figure_editor/dialogs/FigureDialogTestUtil.h"

#include <cstring>
#include <string>

using namespace dialogtest;

namespace {

// Every byte is set to a space first, so the text fields come out space-padded with no terminating
// NUL; the numbers assigned afterwards would be lost if the fill came later. Mode -1 marks a
// record that holds no formula yet, and accuracy 77 is the stored form of "Auto".
GraphItem UnusedItem() {
    GraphItem item;
    std::memset(&item, ' ', sizeof item);
    item.mode = -1;
    item.grpdisp = 1;
    item.rgnlinetype = 2;
    item.accuracy = 77;
    item.outsidedisp = 0;
    return item;
}

// Takes the whole field by its size, so a NUL in the middle and the trailing spaces are part of
// the comparison. Building the string from the pointer alone would stop at the NUL, or run on past
// a field such as defmin that has none.
std::string Field(const char* field, size_t size) {
    return std::string(field, size);
}

// Run gives each script a fresh dialog filled from the record. A script may press OK itself to
// look at a refusal; the scripted OK still follows, so the text it leaves behind decides the
// result. When that last OK is refused too, the run ends with IDCANCEL.
class ExprDlgTest : public AfxTest {
protected:
    // Runs the dialog on the record with the script, pressing OK after it; the result and record.
    INT_PTR Run(GraphItem& item, const std::function<void(CWnd&)>& script) {
        CExprDlg dlg;
        dlg.SetData(axis, item);
        // The answer has to be queued before DoModal, which is what plays it. Capturing the script
        // by reference is enough here because DoModal returns before Run does.
        ui.AnswerModal(IDOK, [&](CWnd& d) {
            Settle(d);
            script(d);
        });
        const INT_PTR result = dlg.DoModal();
        // The record is written back on IDOK alone, which lets the tests compare a record after a
        // refusal with the values it had before the run.
        if (result == IDOK) dlg.GetData(item);
        typed1 = Utf8(dlg.m_strFormula1);
        return result;
    }
    GraphAxis axis{};
    std::string typed1;
};

TEST_F(ExprDlgTest, PolarFormulaIsStoredInPaddedFields) {
    GraphItem item = UnusedItem();
    ASSERT_EQ(Run(item,
                  [](CWnd& d) {
                      // An unused record opens in the explicit form over the whole axis.
                      EXPECT_TRUE(Checked(d, 1045));
                      EXPECT_EQ(Text(d, 1042), "");
                      EXPECT_EQ(Text(d, 1169), "-Inf");
                      EXPECT_EQ(Text(d, 1170), "Inf");
                      EXPECT_EQ(Text(d, 1172), "Auto");
                      EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(1092))->GetCurSel(), 2);
                      EXPECT_EQ(FocusId(), 1042);
                      Screenshot(d, "expr_explicit");
                      // The form is chosen before the fields are typed, since switching the form
                      // empties the formula and resets the bounds; text typed earlier would be
                      // lost.
                      Click(d, 1046);
                      Type(d, 1042, "2");
                      Type(d, 1172, "100");
                      Type(d, 1169, "0");
                      Type(d, 1170, "2PI");
                      Screenshot(d, "expr_polar");
                  }),
              IDOK);
    EXPECT_EQ(item.mode, 1);
    EXPECT_EQ(item.accuracy, 100);
    EXPECT_EQ(item.outsidedisp, 0);
    EXPECT_EQ(item.grpdisp, 1);
    EXPECT_EQ(item.rgnlinetype, 2);
    // The two kinds of text field are padded differently. A formula keeps a NUL before its spaces:
    // "2" takes 1 + 1 + 254 = 256 bytes, and its normalised "(2)" takes 3 + 1 + 252. The bounds
    // below have no NUL: "0" with 20 spaces and "2PI" with 18 each fill 21 bytes.
    EXPECT_EQ(Field(item.formula1, 256), std::string("2") + '\0' + std::string(254, ' '));
    EXPECT_EQ(Field(item.formuladst1, 256), std::string("(2)") + '\0' + std::string(252, ' '));
    EXPECT_EQ(Field(item.defmin, 21), "0" + std::string(20, ' '));
    EXPECT_EQ(Field(item.defmax, 21), "2PI" + std::string(18, ' '));
    EXPECT_EQ(Field(item.formula2, 256), std::string(256, ' ')); // as it came
    EXPECT_EQ(typed1, "2");
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);
}

TEST_F(ExprDlgTest, FormSwitchingSetsLabelsControlsAndDomains) {
    // One row per form with what the dialog must show after its radio button is clicked. The
    // explicit form is last because an unused record opens in it: this way each click really
    // changes the form, and the checks after the loop run in the explicit form.
    struct Form {
        int radio;
        const char *label1, *label2, *lower, *upper;
        bool second, outside;
        int variable;
    } forms[] = {{1046, "ｒ＝", "", "0", "2PI", false, false, 1067},
                 {1047, "ｘ＝", "ｙ＝", "0", "2PI", true, false, 1069},
                 {1045, "ｙ＝", "", "-Inf", "Inf", false, true, 1037}};
    GraphItem item = UnusedItem();
    Run(item, [&](CWnd& d) {
        for (const Form& f : forms) {
            // A formula and a lower bound are put in before each switch, so the empty formula and
            // the default bound seen afterwards must come from the switch and not from an
            // untouched field.
            Type(d, 1042, "x+1");
            Type(d, 1169, "5");
            Click(d, f.radio);
            EXPECT_EQ(Text(d, 1082), f.label1) << f.radio;
            EXPECT_EQ(Text(d, 1083), f.label2) << f.radio;
            EXPECT_EQ(Text(d, 1042), "") << f.radio;
            EXPECT_EQ(Text(d, 1169), f.lower) << f.radio;
            EXPECT_EQ(Text(d, 1170), f.upper) << f.radio;
            EXPECT_EQ(Shown(d, 1044), f.second) << f.radio;
            EXPECT_EQ(Shown(d, 1091), f.outside) << f.radio;
            // Of the three variable keys, just the one belonging to the current form may be
            // enabled.
            for (int v : {1037, 1067, 1069}) EXPECT_EQ(Enabled(d, v), v == f.variable) << f.radio << " " << v;
            if (f.radio == 1047) Screenshot(d, "expr_parametric");
        }
        // The lists follow the form: polar and parametric bounds, then the explicit ones.
        auto* upper = static_cast<CComboBox*>(d.GetDlgItem(1153));
        EXPECT_EQ(upper->GetCount(), 2);
        Pick(d, 1153, 0);
        EXPECT_EQ(Text(d, 1170), "0");
        EXPECT_EQ(FocusId(), 1170);
        // The last switch left the formula empty, and OK refuses an empty formula, so one is typed
        // to let the run end with IDOK and store the picked bound.
        Type(d, 1042, "x");
    });
    EXPECT_EQ(item.mode, 0);
    EXPECT_EQ(GetBoundText(item.defmax), "0");
}

TEST_F(ExprDlgTest, ParametricFormNeedsTheSecondFormula) {
    GraphItem item = UnusedItem();
    EXPECT_EQ(Run(item,
                  [&](CWnd& d) {
                      Click(d, 1047);
                      Type(d, 1042, "cos(s)");
                      // Pressed with the second formula still empty: the dialog must stay open and
                      // move the focus to that field. The text typed at the end of the script then
                      // lets the scripted OK through.
                      Click(d, IDOK);
                      EXPECT_FALSE(static_cast<CDialog&>(d).IsModalEnded());
                      EXPECT_EQ(FocusId(), 1044);
                      const auto* box = LastBox(ui);
                      ASSERT_NE(box, nullptr);
                      EXPECT_EQ(Utf8(box->text), "式が未定義です");
                      EXPECT_EQ(Utf8(box->caption), "式の入力エラー");
                      EXPECT_EQ(box->nType, (UINT)MB_OK);
                      Type(d, 1044, "sin(s)");
                  }),
              IDOK);
    EXPECT_EQ(item.mode, 2);
    EXPECT_EQ(GetTypedFormula(item.formula2), "sin(s)");
    EXPECT_FALSE(GetNormalFormula(item.formuladst2).IsEmpty());

    // In the other forms the hidden second formula is not checked.
    item = UnusedItem();
    EXPECT_EQ(Run(item, [](CWnd& d) { Type(d, 1042, "x"); }), IDOK);
    // The count runs over the whole test, so 1 is the refusal from the first run and shows that
    // the second run raised no box.
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 1);
}

TEST_F(ExprDlgTest, AccuracyIsAutoOrFiftyAndMore) {
    // The word is matched with its case, so "auto" is refused while "Auto" is stored as 77. A
    // number is read up to the first other character: "60x" gives 60. A typed 77 is stored as 77
    // as well and cannot be told from "Auto" later.
    struct Case {
        const char* typed;
        bool accepted;
        int stored;
    } cases[] = {{"49", false, 0}, {"auto", false, 0}, {"", false, 0},       {"Auto", true, 77},
                 {"50", true, 50}, {"60x", true, 60},  {"9999", true, 9999}, {"77", true, 77}};
    for (const Case& c : cases) {
        GraphItem item = UnusedItem();
        // 150 is neither 77 nor a value in the table, so a refused run that wrote to the record
        // would show.
        item.accuracy = 150;
        const int before = ui.CountRequests(CScriptedUiServices::CRequest::MessageBox);
        const INT_PTR result = Run(item, [&](CWnd& d) {
            Type(d, 1042, "x");
            Type(d, 1172, c.typed);
            Click(d, IDOK);
            EXPECT_EQ(static_cast<CDialog&>(d).IsModalEnded(), c.accepted) << c.typed;
            if (!c.accepted) {
                EXPECT_EQ(FocusId(), 1172) << c.typed;
            }
        });
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(item.accuracy, c.stored) << c.typed;
            continue;
        }
        EXPECT_EQ(item.accuracy, 150) << c.typed;
        // Refused once by the click, and once more by the scripted OK that ends the run.
        ASSERT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), before + 2) << c.typed;
        EXPECT_EQ(Utf8(LastBox(ui)->text), "50以上の値を指定してください");
        EXPECT_EQ(Utf8(LastBox(ui)->caption), "精度（分割数）の入力エラー");
    }
    ScreenshotBox(LastBox(ui)->text, LastBox(ui)->caption, "expr_refusal_accuracy");

    // A stored 77 shows as Auto the next time.
    GraphItem item = UnusedItem();
    item.accuracy = 77;
    Run(item, [](CWnd& d) {
        EXPECT_EQ(Text(d, 1172), "Auto");
        Type(d, 1042, "x");
    });
}

TEST_F(ExprDlgTest, RefusedFormulasKeepTheDialogOpen) {
    // Terms enough for a normalised text past the record's 255 bytes, in 250 typed characters.
    std::string long_sum = "x";
    while (long_sum.size() + 2 <= 250) long_sum += "+x";
    CExprParser complex(long_sum.c_str());
    // Preconditions of the table below: the long sum must parse and fail by its normalised length
    // alone, and "2+" must fail in the parser. Check runs before the normalised text or the error
    // message is read.
    ASSERT_TRUE(complex.Check());
    ASSERT_GT(complex.GetNormalized().GetLength(), 255);
    CExprParser broken("2+");
    ASSERT_FALSE(broken.Check());

    struct Case {
        std::string typed;
        std::string message;
    } cases[] = {{"2+", Utf8(broken.GetErrorMessage())}, {"", "式が未定義です"}, {long_sum, "式が複雑です"}};
    for (const Case& c : cases) {
        GraphItem item = UnusedItem();
        const INT_PTR result = Run(item, [&](CWnd& d) {
            Type(d, 1042, c.typed.c_str());
            Click(d, IDOK);
            EXPECT_FALSE(static_cast<CDialog&>(d).IsModalEnded()) << c.typed;
            EXPECT_EQ(FocusId(), 1042);
            CString typed;
            d.GetDlgItemText(1042, typed);
            // GetSel packs the start of the selection in the low word and its end in the high
            // word. The whole text must be selected, so that the next typing replaces it; for the
            // empty formula both are 0.
            DWORD sel = static_cast<CEdit*>(d.GetDlgItem(1042))->GetSel();
            EXPECT_EQ((int)LOWORD(sel), 0);
            EXPECT_EQ((int)HIWORD(sel), typed.GetLength());
        });
        EXPECT_EQ(result, IDCANCEL) << c.typed;
        EXPECT_EQ(item.mode, -1);
        ASSERT_NE(LastBox(ui), nullptr);
        EXPECT_EQ(Utf8(LastBox(ui)->text), c.message) << c.typed;
        EXPECT_EQ(Utf8(LastBox(ui)->caption), "式の入力エラー");
    }
    ScreenshotBox(LastBox(ui)->text, LastBox(ui)->caption, "expr_refusal_formula");
}

TEST_F(ExprDlgTest, KeypadInsertsAtTheCaretOfTheLastField) {
    GraphItem item = UnusedItem();
    Run(item, [](CWnd& d) {
        auto* edit = static_cast<CEdit*>(d.GetDlgItem(1042));
        Type(d, 1042, "12");
        Click(d, 1088); // ←
        Click(d, 1076); // sin()
        int start = 0, end = 0;
        edit->GetSel(start, end);
        EXPECT_EQ(Text(d, 1042), "1sin()2");
        // The caret lands between the parentheses: 1 character before the insertion plus the 4 of
        // "sin(" gives 5. The next keys therefore fill in the argument.
        EXPECT_EQ(start, 5);
        EXPECT_EQ(end, 5);
        EXPECT_EQ(FocusId(), 1042);
        Click(d, 1060); // ７
        Click(d, 1037); // χ
        EXPECT_EQ(Text(d, 1042), "1sin(7x)2");
        Click(d, 1090); // ＢＳ
        Click(d, 1089); // →
        Click(d, 1087); // Ｄｅｌ
        // From "1sin(7x)2" with the caret after the x, ＢＳ takes the x, → steps over the closing
        // parenthesis, and Ｄｅｌ takes the 2 behind it.
        EXPECT_EQ(Text(d, 1042), "1sin(7)");
        EXPECT_TRUE(edit->CanUndo());
        // ＢＳ at the start deletes nothing.
        edit->SetSel(0, 0);
        Click(d, 1090);
        EXPECT_EQ(Text(d, 1042), "1sin(7)");
        // A selection is replaced.
        edit->SetSel(1, 4);
        // Positions 1 to 4 cover "sin", which the 0 replaces. The caret then stands after the 0,
        // so the next key puts its minus before the parenthesis.
        Click(d, 1053); // ０
        EXPECT_EQ(Text(d, 1042), "10(7)");
        Click(d, 1051); // －
        EXPECT_EQ(Text(d, 1042), "10-(7)");
        edit->SetSel(0, -1);
        Click(d, 1090); // ＢＳ
        EXPECT_EQ(Text(d, 1042), "");
        // Deleting the selection counts as one undo step, so a single Undo brings the whole text
        // back.
        edit->Undo();
        EXPECT_EQ(Text(d, 1042), "10-(7)");
        // The domain edit becomes the target once it has had the focus.
        Type(d, 1170, "");
        Click(d, 1054); // １
        Click(d, 1066); // ＰＩ
        EXPECT_EQ(Text(d, 1170), "1PI");
        EXPECT_EQ(FocusId(), 1170);
        EXPECT_EQ(Text(d, 1042), "10-(7)");
    });
    EXPECT_EQ(GetTypedFormula(item.formula1), "10-(7)");
    EXPECT_EQ(GetBoundText(item.defmax), "1PI");
}

TEST_F(ExprDlgTest, LineTypeComboChoosesZeroToSix) {
    for (int type = 0; type <= 6; ++type) {
        GraphItem item = UnusedItem();
        Run(item, [&](CWnd& d) {
            EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(1092))->GetCount(), 7);
            Pick(d, 1092, type);
            Type(d, 1042, "x");
        });
        // The position in the list is the stored value itself, with no offset.
        EXPECT_EQ(item.rgnlinetype, type);
    }
}

} // namespace
