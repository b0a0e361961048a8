// The graph creation wizard through its widgets: tabs, the picture list, the parameter edits, the
// keypad and OK, with scripted message boxes. The wizard on each tab is written to
// screens/wizard_tab_<n>.png, a refusal box to screens/wizard_refusal.png and all template
// pictures to screens/graph_pictures.png.
#include "figure_editor/graphs/dialogs/GraphWizardDlg.h"

#include "platform/afxwin/Resources.h"
#include "tests/figure_editor/dialogs/FigureDialogTestUtil.h"

#include <QListWidget>
#include <QPainter>

#include <string>
#include <vector>

using namespace dialogtest;

namespace {

// Parameters are numbered from 1 in the case tables, while the controls run upward from these
// bases. Parameter n has its edit at kFirstEdit + n - 1 and its label at kFirstLabel + n - 1, so
// the seventh has edit 1149 and label 1141.
const int kList = 1133, kTabs = 1132, kPicture = 1134, kFirstEdit = 1143, kFirstLabel = 1135;

// Lets the 20 ms timer fire and the drawing reach the screen.
void WaitForPicture(CWnd& d) {
    // The wait is three timer periods, so a late tick still falls inside it. Grab the picture
    // control only after this has run, or the image may still be that of the previous template.
    QTest::qWait(60);
    AfxPumpMessages();
    Settle(d);
}

// Clicks the middle of the tab's own rectangle, so the wizard learns of the change through its
// normal notification. A failed ASSERT in this helper, as in ClickTemplate, returns from the
// helper only; the calling script goes on.
void ClickTab(CWnd& d, int index) {
    auto* tab = static_cast<CTabCtrl*>(d.GetDlgItem(kTabs));
    CRect rc;
    ASSERT_TRUE(tab->GetItemRect(index, &rc)) << index;
    QTest::mouseClick(tab->GetWidget(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(rc.CenterPoint().x, rc.CenterPoint().y));
    AfxPumpMessages();
}

QListWidget* ListWidget(CWnd& d) {
    return qobject_cast<QListWidget*>(Item(d, kList));
}

void ClickTemplate(CWnd& d, int index) {
    // The cast gives null when the control is not a QListWidget, hence the check before use.
    QListWidget* list = ListWidget(d);
    ASSERT_NE(list, nullptr);
    ASSERT_LT(index, list->count());
    // Scrolling comes first: an item outside the visible part has a rectangle outside the
    // viewport, and the click would miss it. visualItemRect is in viewport coordinates, so the
    // click goes to the viewport and not to the list itself.
    list->scrollToItem(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(index)).center());
    AfxPumpMessages();
}

// The black pixels of a widget as it shows.
int InkOf(QWidget* w, QRect area = QRect()) {
    // RGB32 gives one known pixel layout, and the mask drops the unused top byte. Only pure black
    // counts, so grey edge pixels add nothing to the ink.
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (area.isNull()) area = image.rect();
    int ink = 0;
    // QRect's bottom and right are the last pixels inside the rectangle, so both loops include
    // them.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0) ++ink;
    return ink;
}

// Each list item carries the resource id of its template picture as item data. Comparing the
// vectors therefore checks both which templates are listed and their order.
std::vector<UINT> ListData(CWnd& d) {
    auto* list = static_cast<CListBox*>(d.GetDlgItem(kList));
    std::vector<UINT> ids;
    for (int i = 0; i < list->GetCount(); ++i) ids.push_back((UINT)list->GetItemData(i));
    return ids;
}

// Both ends are included: Range(187, 191) gives five ids.
std::vector<UINT> Range(UINT first, UINT last) {
    std::vector<UINT> ids;
    for (UINT id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

struct Outcome {
    INT_PTR result = 0;
    std::string formula1, formula2, defmin, defmax;
    // A starting value that no test expects: a cancelled wizard gives -1 and the templates give 0,
    // 1 or 2. A mode that was never read back therefore cannot pass for a real one.
    int mode = -2;
};

class GraphWizardTest : public AfxTest {
protected:
    // Runs the wizard with the script; the answer Cancel closes it when the script did not.
    Outcome Run(const std::function<void(CWnd&)>& script) {
        CGraphWizardDlg dlg;
        // The script must be registered before DoModal, because DoModal blocks and the script runs
        // inside it. Capturing it by reference is fine, since Run does not return before the
        // dialog has ended.
        ui.AnswerModal(IDCANCEL, [&](CWnd& d) {
            Settle(d);
            script(d);
        });
        Outcome out;
        out.result = dlg.DoModal();
        // The getters are read after the dialog has closed but while the object still lives, as a
        // caller of the wizard would do.
        out.formula1 = Utf8(dlg.GetFormula1());
        out.formula2 = Utf8(dlg.GetFormula2());
        out.defmin = Utf8(dlg.GetDefMin());
        out.defmax = Utf8(dlg.GetDefMax());
        out.mode = dlg.GetMode();
        return out;
    }
};

} // namespace

TEST_F(GraphWizardTest, OpensOnThePolynomialsWithTheFirstTemplateShown) {
    const Outcome out = Run([](CWnd& d) {
        auto* tab = static_cast<CTabCtrl*>(d.GetDlgItem(kTabs));
        ASSERT_EQ(tab->GetItemCount(), 10);
        EXPECT_EQ(tab->GetCurSel(), 0);
        // Ten tabs of at least 90 pixels do not fit one row of the dialog.
        EXPECT_GE(tab->GetRowCount(), 2);
        const char* const names[10] = {"整関数",   "三角関数", "指数関数",       "対数関数",       "分数関数",
                                       "無理関数", "円・楕円", "放物線・双曲線", "いろいろな曲線", "統計"};
        for (int i = 0; i < 10; ++i) {
            char text[64] = {};
            // GetItem copies the name into the caller's buffer, with cchTextMax as its limit. The
            // longest names have seven characters, far below the 64 bytes, so none is cut short.
            TCITEM item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ASSERT_TRUE(tab->GetItem(i, &item));
            EXPECT_EQ(Utf8(CString(text)), names[i]);
        }
        EXPECT_EQ(ListData(d), Range(187, 191));
        EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(kList))->GetCurSel(), 0);
        EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(kList))->GetItemHeight(0), 56);
        // The picture is drawn only after the timer has fired; without this wait the ink count
        // below could see an empty control.
        WaitForPicture(d);
        EXPECT_GT(InkOf(Item(d, kPicture)), 100);
        EXPECT_TRUE(Shown(d, 1151));
        EXPECT_EQ(Text(d, kFirstLabel), "a");
        EXPECT_EQ(Text(d, kFirstLabel + 1), "b");
        EXPECT_TRUE(Shown(d, kFirstEdit) && Shown(d, kFirstEdit + 1));
        EXPECT_FALSE(Shown(d, kFirstEdit + 2));
        // Checked apart from visibility, because hiding a window does not disable it.
        EXPECT_FALSE(Enabled(d, kFirstEdit + 2));
        EXPECT_EQ(Text(d, kFirstEdit), "");
        // The ids skip 1067 and 1069, so they are listed one by one instead of as a range.
        for (int key : {1064, 1065, 1066, 1068, 1070, 1071, 1072, 1073, 1074, 1075})
            EXPECT_TRUE(Shown(d, key)) << key;
    });
    EXPECT_EQ(out.result, IDCANCEL);
    EXPECT_EQ(out.mode, -1);
    EXPECT_EQ(out.formula1, "");
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);
}

// The list draws the selected picture framed with a pointer, the others embossed over a grey rule.
TEST_F(GraphWizardTest, TheListDrawsSelectedAndPlainItemsApart) {
    Run([](CWnd& d) {
        WaitForPicture(d);
        QListWidget* list = ListWidget(d);
        const QImage image = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect first = list->visualItemRect(list->item(0)), second = list->visualItemRect(list->item(1));
        EXPECT_EQ(first.height(), 56);
        // Strips the top byte so that colours compare as plain 0xRRGGBB values.
        auto rgb = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
        EXPECT_EQ(rgb(first.left(), first.top() + 30), 0u);              // the frame
        EXPECT_EQ(rgb(first.right() - 10, first.top() + 25), 0u);        // the pointer
        // bottom() is the last row belonging to the item, and the rule lies on it. The pixel loop
        // below stops one row earlier, so the rule is not counted as shading.
        EXPECT_EQ(rgb(second.left() + 150, second.bottom()), 0xE0E0E0u); // the rule
        int black = 0, shaded = 0;
        for (int y = second.top(); y < second.bottom(); ++y)
            for (int x = second.left(); x < std::min(second.right(), second.left() + 300); ++x) {
                const QRgb c = rgb(x, y);
                if (c == 0) ++black;
                if (c != 0xFFFFFF && c != 0) ++shaded;
            }
        // An embossed picture has no pure black left, while the selected one keeps it. The shaded
        // count makes sure that the item is not simply blank.
        EXPECT_EQ(black, 0);
        EXPECT_GT(shaded, 100);
    });
}

struct WizardCase {
    // Both count from 1, as in the names 2.4 or 9.4 used in failure messages; the scripts subtract
    // 1 for the tab and list indexes.
    int family, number;
    std::vector<const char*> params;
    const char *formula1, *formula2;
    // In the rows below, mode 0 goes with one formula in x, mode 1 with one in t, and mode 2 with
    // a pair of formulas in s.
    int mode;
    const char *defmin, *defmax;
};

TEST_F(GraphWizardTest, TemplatesBuildTheirGraphFromTheTypedParameters) {
    // The expected strings are exact. Typed text goes in unevaluated, as in sqrt(2)x+1, and zero
    // terms stay, as in (0x+1). Signs are merged: -2 in 1.3 gives (x+2). Computed limits have two
    // decimals: -2x+4 >= 0 holds up to x = 2, hence "2.00", and -2x-1 > 0 holds below "-0.50".
    const WizardCase cases[] = {
        {2, 4, {"2", "3", "-1", "0"}, "2sin(3x-1)+0", "", 0, "-Inf", "Inf"},
        {6, 4, {"-2", "4"}, "-sqrt(-2x+4)", "", 0, "-Inf", "2.00"},
        {8, 2, {"1", "-1", "2"}, "tan(s)^2/(4*1)-1", "tan(s)+2", 2, "0", "PI"},
        {1, 1, {"2", "-3"}, "2x-3", "", 0, "-Inf", "Inf"},
        {1, 1, {"sqrt(2)", "1"}, "sqrt(2)x+1", "", 0, "-Inf", "Inf"},
        {1, 3, {"1", "-2", "-1"}, "1(x+2)^2-1", "", 0, "-Inf", "Inf"},
        {3, 5, {"1", "2", "1", "1"}, "1*x^(1/(1*2))", "", 0, "0", "Inf"},
        {4, 2, {"1", "10", "-2", "1", "0"}, "1*log(-2x-1)/log(10)+0", "", 0, "-Inf", "-0.50"},
        {5, 3, {"0", "1", "2", "3"}, "(0x+1)/(2x+3)", "", 0, "-Inf", "Inf"},
        {8, 5, {"1", "1", "-4"}, "sqrt(abs(-4/1))tan(s)", "sqrt(abs(-4/1))/cos(s)", 2, "0", "2PI"},
        {9, 4, {"3"}, "3*exp(1)/(1-exp(1)*cos(t))", "", 1, "0", "2PI"},
        {10, 1, {"2", "1"}, "exp(-(x-1)^2/(2*(2)^2))/(sqrt(2PI)*(2))", "", 0, "-Inf", "Inf"},
    };
    for (const WizardCase& c : cases) {
        const Outcome out = Run([&](CWnd& d) {
            // The order matters: a tab click refills the list and a template click empties the
            // edits, so the parameters have to be typed last.
            ClickTab(d, c.family - 1);
            ClickTemplate(d, c.number - 1);
            for (size_t i = 0; i < c.params.size(); ++i) Type(d, kFirstEdit + (int)i, c.params[i]);
            Click(d, IDOK);
        });
        const std::string name = std::to_string(c.family) + "." + std::to_string(c.number);
        EXPECT_EQ(out.result, IDOK) << name;
        EXPECT_EQ(out.formula1, c.formula1) << name;
        EXPECT_EQ(out.formula2, c.formula2) << name;
        EXPECT_EQ(out.mode, c.mode) << name;
        EXPECT_EQ(out.defmin, c.defmin) << name;
        EXPECT_EQ(out.defmax, c.defmax) << name;
    }
    // The count covers all the cases together, so one stray box in any of them fails here.
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);
}

struct RefusalCase {
    int family, number;
    std::vector<const char*> params;
    const char *text, *caption; // null text: the checker's own message
    // The parameter that is to get the focus, counted from 1.
    int edit;
};

TEST_F(GraphWizardTest, RefusalsFocusTheParameterAndKeepTheWizardOpen) {
    // Gives "1" followed by 130 times "+1", 261 characters in all. It is a well-formed sum, so its
    // length is what gets it refused.
    const std::string tooLong = "1" + [] {
        std::string s;
        for (int i = 0; i < 130; ++i) s += "+1";
        return s;
    }();
    // The last row stores a pointer into tooLong, so that string must stay alive and unchanged
    // while the table is in use.
    const RefusalCase cases[] = {
        {4, 1, {"1", "1"}, "パラメータ不正です", "パラメータ入力エラー", 2},
        {3, 1, {"1", "-2"}, "パラメータ不正です", "パラメータ入力エラー", 2},
        {3, 5, {"1", "0", "1", "1"}, "パラメータ不正です", "パラメータ入力エラー", 2},
        {8, 5, {"1", "-1", "-1"}, "パラメータ不正です", "パラメータ入力エラー", 1},
        {7, 3, {"1", "1", "1"}, "パラメータ不正です", "パラメータ入力エラー", 1},
        {7, 3, {"0", "1", "1"}, "パラメータ不正です", "パラメータ入力エラー", 1},
        {3, 4, {"1", "0", "1", "1"}, "パラメータ不正です", "パラメータ入力エラー", 2},
        {1, 2, {"1", "", "2"}, "パラメータ未定義です", "パラメータ入力エラー", 2},
        {1, 1, {"2+", "1"}, nullptr, "式の入力エラー", 1},
        {1, 1, {tooLong.c_str(), "1"}, "パラメータ不正です", "パラメータ入力エラー", 1},
    };
    for (const RefusalCase& c : cases) {
        const std::string name = std::to_string(c.family) + "." + std::to_string(c.number);
        // The request count runs on through all cases. Taking it here lets the check after the run
        // demand exactly one new box for each refusal.
        const int before = ui.CountRequests(CScriptedUiServices::CRequest::MessageBox);
        const Outcome out = Run([&](CWnd& d) {
            ClickTab(d, c.family - 1);
            ClickTemplate(d, c.number - 1);
            for (size_t i = 0; i < c.params.size(); ++i) Type(d, kFirstEdit + (int)i, c.params[i]);
            Click(d, IDOK);
            // Still open, every text as typed, the named edit focused with its whole text selected.
            EXPECT_TRUE(d.GetWidget()->isVisible()) << name;
            EXPECT_EQ(FocusId(), kFirstEdit + c.edit - 1) << name;
            auto* edit = static_cast<CEdit*>(d.GetDlgItem(kFirstEdit + c.edit - 1));
            int start = -1, end = -1;
            edit->GetSel(start, end);
            // A selection from 0 to the text length means that the next key typed replaces the
            // refused entry.
            EXPECT_EQ(start, 0) << name;
            EXPECT_EQ(end, edit->GetWindowTextLength()) << name;
            for (size_t i = 0; i < c.params.size(); ++i)
                EXPECT_EQ(Text(d, kFirstEdit + (int)i), c.params[i]) << name;
        });
        // The script does not close the wizard, so this result comes from the answer given to
        // AnswerModal. IDOK here would mean that the refused OK had ended the dialog after all.
        EXPECT_EQ(out.result, IDCANCEL) << name;
        EXPECT_EQ(out.mode, -1) << name;
        EXPECT_EQ(out.formula1, "") << name;
        ASSERT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), before + 1) << name;
        // For the malformed "2+" the wording belongs to the formula checker, so only the caption
        // and a non-empty text are required.
        if (c.text) {
            EXPECT_EQ(Utf8(LastBox(ui)->text), c.text) << name;
        }
        EXPECT_FALSE(LastBox(ui)->text.IsEmpty()) << name;
        EXPECT_EQ(Utf8(LastBox(ui)->caption), c.caption) << name;
    }
    ScreenshotBox(CString(u"パラメータ不正です"), CString(u"パラメータ入力エラー"), "wizard_refusal");
}

TEST_F(GraphWizardTest, TabsRefillTheListAndClicksShowTheTemplate) {
    Run([](CWnd& d) {
        WaitForPicture(d);
        // Picture ids by tab, in list order. The ninth entry stays empty because its ids are not
        // one unbroken run; they are put together in curves, which leaves out 244.
        const std::vector<std::vector<UINT>> families = {
            Range(187, 191), Range(192, 198), Range(199, 205),
            Range(206, 209), Range(210, 213), Range(214, 221),
            Range(222, 227), Range(228, 234), {},
            {246},
        };
        std::vector<UINT> curves = Range(235, 243);
        curves.push_back(245);
        for (int f = 0; f < 10; ++f) {
            ClickTab(d, f);
            EXPECT_EQ(static_cast<CTabCtrl*>(d.GetDlgItem(kTabs))->GetCurSel(), f);
            EXPECT_EQ(ListData(d), f == 8 ? curves : families[(size_t)f]) << f;
            // Each change of tab selects the first template again, whatever was selected on the
            // tab before.
            EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(kList))->GetCurSel(), 0);
            const int last = ListWidget(d)->count() - 1;
            WaitForPicture(d);
            // Grabbed after the wait, so this is the settled picture of the first template and not
            // one left over from the last tab.
            const QImage before = Item(d, kPicture)->grab().toImage();
            ClickTemplate(d, last);
            WaitForPicture(d);
            EXPECT_GT(InkOf(Item(d, kPicture)), 100) << f;
            // The last tab has a single template. Clicking it selects what is already selected, so
            // the picture may stay the same.
            if (last > 0) {
                EXPECT_NE(Item(d, kPicture)->grab().toImage(), before) << f;
            }
            Screenshot(d, ("wizard_tab_" + std::to_string(f + 1)).c_str());
        }
        // Template 9.4 has the single parameter k.
        ClickTab(d, 8);
        ClickTemplate(d, 3);
        EXPECT_EQ(Text(d, kFirstLabel), "k");
        EXPECT_FALSE(Shown(d, kFirstEdit + 1));

        // Typed parameters go when the list is clicked, even on the selected template.
        ClickTab(d, 1);
        ClickTemplate(d, 6);
        // Index 6 is template 2.7, with seven parameters a to g. Typing into its first and last
        // edits checks that the clearing reaches both ends of the row.
        EXPECT_EQ(Text(d, kFirstLabel + 6), "g");
        Type(d, kFirstEdit, "5");
        Type(d, kFirstEdit + 6, "7");
        ClickTemplate(d, 6);
        EXPECT_EQ(Text(d, kFirstEdit), "");
        EXPECT_EQ(Text(d, kFirstEdit + 6), "");
        // The second half of the rule: changing the tab must empty the edits just as a click in
        // the list does.
        Type(d, kFirstEdit + 3, "4");
        ClickTab(d, 2);
        EXPECT_EQ(Text(d, kFirstEdit + 3), "");
        // Label names come from the template and not from the position: the second parameter is b
        // in the first polynomial but a here.
        EXPECT_EQ(Text(d, kFirstLabel + 1), "a");
    });
}

TEST_F(GraphWizardTest, TheKeypadTypesIntoTheParameterLastFocused) {
    Run([](CWnd& d) {
        ClickTab(d, 1);
        ClickTemplate(d, 3);
        // Typing makes this edit the keypad's target. The text then grows from "-" to "-sqrt()"
        // and, with the caret between the brackets, to "-sqrt(2)".
        Type(d, kFirstEdit + 2, "-");
        Click(d, 1071); // sqrt(): the caret between the brackets
        // The click on the key must leave the focus in the edit, or the user could not go on
        // typing there.
        EXPECT_EQ(FocusId(), kFirstEdit + 2);
        TypeText(Item(d, kFirstEdit + 2), "2");
        // Together these three keys insert PI^^2. The caret moves on behind each insertion, so the
        // pieces follow in click order and stay before the closing bracket.
        Click(d, 1066);
        Click(d, 1072);
        Click(d, 1073);
        EXPECT_EQ(Text(d, kFirstEdit + 2), "-sqrt(2PI^^2)");
        // A click into another edit moves the keypad there.
        QTest::mouseClick(Item(d, kFirstEdit), Qt::LeftButton);
        Click(d, 1064);
        Click(d, 1068);
        Click(d, 1065);
        EXPECT_EQ(Text(d, kFirstEdit), "(e)");
        // The edit used before must not change once the keypad has moved on.
        EXPECT_EQ(Text(d, kFirstEdit + 2), "-sqrt(2PI^^2)");
    });
}

// A double click only selects; Enter in a parameter edit presses OK.
TEST_F(GraphWizardTest, EnterInAParameterPressesOk) {
    const Outcome out = Run([](CWnd& d) {
        QListWidget* list = ListWidget(d);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                           list->visualItemRect(list->item(1)).center());
        AfxPumpMessages();
        // A list box often treats a double click as OK; here the wizard has to stay open with only
        // the selection moved.
        EXPECT_TRUE(d.GetWidget()->isVisible());
        EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(kList))->GetCurSel(), 1);
        Type(d, kFirstEdit, "1");
        Type(d, kFirstEdit + 1, "0");
        Type(d, kFirstEdit + 2, "-4");
        // The key goes to the last edit of template 1.2. With 1, 0 and -4 typed, OK builds
        // 1x^2+0x-4: the zero term stays and the minus takes the place of the plus.
        QTest::keyClick(Item(d, kFirstEdit + 2), Qt::Key_Return);
    });
    EXPECT_EQ(out.result, IDOK);
    EXPECT_EQ(out.formula1, "1x^2+0x-4");
}

TEST_F(GraphWizardTest, CancelEndsWithoutAWord) {
    const Outcome out = Run([](CWnd& d) {
        // Only one of the two parameters is filled in, yet Cancel must not check them, so no
        // message may appear.
        Type(d, kFirstEdit, "2");
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(out.result, IDCANCEL);
    EXPECT_EQ(out.mode, -1);
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);
}

// Every template's picture: 300 x 56, black on white, the formula whole inside and large enough
// to read. All of them go on one contact sheet.
TEST(GraphPictures, EveryTemplateHasItsPicture) {
    // 57 ids in a row plus two more make 59 pictures.
    std::vector<UINT> ids = Range(187, 243);
    ids.push_back(245);
    ids.push_back(246);
    const int columns = 3, gap = 6;
    // Rounds up so that a last row that is not full still counts: (59 + 2) / 3 gives 20 rows.
    const int rows = ((int)ids.size() + columns - 1) / columns;
    QImage sheet(columns * (300 + gap) + gap, rows * (56 + gap) + gap, QImage::Format_RGB32);
    sheet.fill(QColor(160, 160, 160));
    QPainter painter(&sheet);
    for (size_t i = 0; i < ids.size(); ++i) {
        const QImage picture = AfxLoadBitmapImage(ids[i]).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull()) << ids[i];
        EXPECT_EQ(picture.size(), QSize(300, 56)) << ids[i];
        // Starts as a null rectangle. Uniting with it yields the other rectangle, so the first
        // black pixel sets the bounds and later ones widen them.
        QRect ink;
        bool twoColours = true;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb c = picture.pixel(x, y) & 0xFFFFFF;
                if (c == 0)
                    ink |= QRect(x, y, 1, 1);
                else if (c != 0xFFFFFF)
                    twoColours = false;
            }
        EXPECT_TRUE(twoColours) << ids[i];
        // Has to stop the test here: the edges of an empty rectangle mean nothing, and the checks
        // below would report nonsense.
        ASSERT_FALSE(ink.isEmpty()) << ids[i];
        EXPECT_GT(ink.left(), 0) << ids[i];
        // Column 299 is the last one, so staying below it leaves at least one white column; a
        // formula cut off at the edge would touch it.
        EXPECT_LT(ink.right(), 299) << ids[i];
        EXPECT_GT(ink.top(), 0) << ids[i];
        EXPECT_LT(ink.bottom(), 55) << ids[i];
        // Centred, and no formula shrunk below a readable height.
        EXPECT_NEAR(ink.center().x(), 150, 2) << ids[i];
        EXPECT_GE(ink.height(), 14) << ids[i];
        // Column is i % 3 and row is i / 3. Picture 4, for example, is in column 1 and row 1, at x
        // = 6 + 306 = 312 and y = 6 + 62 = 68.
        painter.drawImage(gap + (int)(i % columns) * (300 + gap), gap + (int)(i / columns) * (56 + gap),
                          picture);
    }
    // The painter must let go of the image before it is saved.
    painter.end();
    // 244 in the gap is the formula bar's bitmap, not a template picture.
    EXPECT_NE(AfxLoadBitmapImage(244).size(), QSize(300, 56));
    EXPECT_TRUE(sheet.save(QString::fromStdString(ScreenshotPath("graph_pictures"))));
}
