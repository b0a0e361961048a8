// The output page's two layout buttons in a plain search on the demo bank: the paper sheet and
// the layout sheet change the print file that the sheet editor (a recording stand-in) receives.
#include "tests/question_search/layout/LayoutTestUtil.h"

#include "platform/afxwin/ComboBox.h"
#include "question_search/UlmarcSMain.h"
#include "question_search/generation/QmpFormatReader.h"
#include "question_search/layout/FieldConfigSheet.h"
#include "question_search/wizard/DlgSelectBook.h"
#include "question_search/wizard/DlgSelectIndex.h"
#include "question_search/wizard/DlgSelectOutput.h"
#include "question_search/wizard/DlgSelectQuestion.h"
#include "question_search/wizard/UlmarcSDlg.h"

#include <QTest>

#include <chrono>
#include <thread>

using namespace layouttest;

namespace {

class LayoutEndToEndTest : public searchtest::SearchTest {};

// The first row of a list box whose text holds the words.
int FirstRowHolding(CListBox& list, const char* words) {
    CString text;
    // The comma operator makes GetText fill the text before it is searched, so each test sees its
    // own row. The first match wins; without a match the result is -1.
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetText(i, text), Utf8(text).find(words) != std::string::npos) return i;
    return -1;
}

// Clicks near the left edge at half height, where a check box or radio button has its mark; a push
// button takes the click there as well.
void Press(CWnd* page, UINT id) {
    QWidget* w = page->GetDlgItem(id)->GetWidget();
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2));
}

// Ctrl+A selects the old text so that the typing replaces it; without it the digits would be added
// to what the box already holds.
void Retype(CWnd* box, const char* text) {
    QTest::keyClick(box->GetWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box->GetWidget(), text);
}

} // namespace

TEST_F(LayoutEndToEndTest, TheOutputPagesButtonsShapeThePrintFile) {
    InstallDemoBank(QM_BANK_SETUP, QM_BANK_FOLDER);
    const std::string received = Tmp("received");
    {
        std::ofstream fake(Tmp("inst/sabrel"));
        fake << "#!/bin/sh\ncp \"$2\" '" << received << ".qmp'\ntouch '" << received << ".done'\n";
    }
    std::filesystem::permissions(Tmp("inst/sabrel"), std::filesystem::perms::owner_all);
    // A failed ASSERT inside the callback leaves only the callback. This flag tells the test
    // itself that the callback got as far as the last step.
    bool reached = false;
    // The callback is only registered here; it runs while UlmarcRunSearch below has its window
    // open.
    ui.RunModal([&](CWnd& window) {
        auto& dialog = static_cast<CUlmarcSDlg&>(window);
        auto* book = dynamic_cast<CDlgSelectBook*>(dialog.GetPage(dialog.GetCurrentPageIndex()));
        ASSERT_NE(book, nullptr);
        book->GetBookList().SetCurSel(FirstRowHolding(book->GetBookList(), "2年"));
        // Selecting a row from code sends no notification, so the page is told by hand. The
        // chapter list, the pattern box and the keep-search box need the same.
        book->OnListSelChange(&book->GetBookList());
        dialog.GoToStep(1);
        auto* chapters = dynamic_cast<CDlgSelectIndexBase*>(dialog.GetPage(dialog.GetCurrentPageIndex()));
        ASSERT_NE(chapters, nullptr);
        chapters->GetList().SetSel(FirstRowHolding(chapters->GetList(), "式の計算"), TRUE);
        chapters->SendMessage(WM_COMMAND, MAKEWPARAM(chapters->GetListId(), LBN_SELCHANGE),
                              (LPARAM)chapters->GetList().GetSafeHwnd());
        dialog.GoToStep(CUlmarcSDlg::kQuestionStep);
        auto* questions = dynamic_cast<CDlgSelectQuestion*>(dialog.GetPage(dialog.GetCurrentPageIndex()));
        ASSERT_NE(questions, nullptr);
        ListCtrlForQuestion& list = questions->GetList();
        int checked = 0;
        // Ticks the first two rows without a parent; the cascade takes the rows under them along.
        for (int i = 0; i < list.GetItemCount() && checked < 2; ++i)
            if (list.GetParentItem(i) < 0) list.SetCheckCascade(i, kCheckChecked), ++checked;
        ASSERT_EQ(checked, 2);
        dialog.GoToStep(CUlmarcSDlg::kOutputStep);
        auto* output = dynamic_cast<CDlgSelectOutput*>(dialog.GetPage(dialog.GetCurrentPageIndex()));
        ASSERT_NE(output, nullptr);

        // "用紙設定": B4 landscape in one column, margins 20 on the left and right.
        ui.AnswerModal(IDOK, [&](CWnd& w) {
            auto& sheet = static_cast<CPropertySheet&>(w);
            CWnd* page = sheet.GetPage(0);
            static_cast<CComboBox*>(page->GetDlgItem(23015))->SetCurSel(1);
            Press(page, 23017);
            Press(page, 23020);
            // A property page gets its window when it is first activated, so this must come before
            // its boxes are looked up.
            sheet.SetActivePage(1);
            Retype(sheet.GetPage(1)->GetDlgItem(23007), "20");
            Retype(sheet.GetPage(1)->GetDlgItem(23009), "20");
            // 15 differs from the side margins' 20, so a mix-up of the margins would show in the
            // file.
            Retype(sheet.GetPage(1)->GetDlgItem(23005), "15");
        });
        Press(output, IDC_PAGE_SETUP);
        // "レイアウト設定": pattern 2, answers only, every big question at 40 %.
        ui.AnswerModal(IDOK, [&](CWnd& w) {
            auto& sheet = static_cast<CPropertySheet&>(w);
            auto* patterns = static_cast<CComboBox*>(sheet.GetPage(0)->GetDlgItem(23001));
            patterns->SetCurSel(2);
            sheet.GetPage(0)->SendMessage(WM_COMMAND, MAKEWPARAM(23001, CBN_SELCHANGE),
                                          (LPARAM)patterns->GetSafeHwnd());
            sheet.SetActivePage(1);
            Press(sheet.GetPage(1), 877);
            sheet.SetActivePage(2);
            auto& layout = static_cast<CPropPageFieldLayout&>(*sheet.GetPage(2));
            Press(&layout, 888);
            layout.PackRow().Slider().SetFocus();
            // One Left takes off a tenth. The widths checked below rest on the resulting 40 %, so
            // they also depend on the slider starting at 50.
            QTest::keyClick(layout.PackRow().Slider().GetWidget(), Qt::Key_Left);
            Shoot(sheet, "end_to_end_placement");
        });
        Press(output, IDC_LAYOUT_SETUP);
        output->CheckDlgButton(IDC_KEEP_SEARCH, BST_UNCHECKED);
        output->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KEEP_SEARCH, BN_CLICKED),
                            (LPARAM)output->GetDlgItem(IDC_KEEP_SEARCH)->GetSafeHwnd());
        // Set before the step past the last page, since that step may close the dialog; for the
        // same reason the handle is tested before WM_CLOSE is sent.
        reached = true;
        dialog.GoToStep(CUlmarcSDlg::kLastStep + 1);
        if (dialog.GetSafeHwnd() && dialog.IsWindowVisible()) dialog.SendMessage(WM_CLOSE);
    });
    UlmarcRunSearch(nullptr, nullptr, 3);
    ASSERT_TRUE(reached);
    EXPECT_EQ(ui.m_nUnexpected, 0);
    for (int i = 0; i < 100 && !std::filesystem::exists(received + ".done"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(received + ".done"));

    const std::string sheet = received + ".qmp";
    QmpFormatReader reader;
    int parts = 0;
    // The count read here sizes the records that ReadLayout fills.
    ASSERT_EQ(reader.ReadCounts(sheet.c_str(), &parts, nullptr, nullptr), 1);
    ASSERT_GT(parts, 0);
    QmpPageSettings s = DefaultPageSettings();
    std::vector<QmpPartRecord> records((size_t)parts, EmptyPartRecord());
    ASSERT_EQ(reader.ReadLayout(sheet.c_str(), &s, &records), 1);
    EXPECT_EQ(s[kSetPaper], kPaperB4);
    EXPECT_EQ(s[kSetOrientation], 1);
    EXPECT_EQ(s[kSetColumns], 0);
    EXPECT_EQ(s[kSetMarginTop], 15);
    EXPECT_EQ(s[kSetMarginLeft], 20);
    EXPECT_EQ(s[kSetMarginRight], 20);
    EXPECT_EQ(s[kSetFieldSequence], 2);
    // 364 mm less the margins, 40 % of it beyond 40 mm, plus 20: 133 mm for the question text.
    int daiWidths = 0, ranWidths = 0, shownFields = 0, shownAnswers = 0;
    for (const QmpPartRecord& r : records) {
        // 364 - 20 - 20 = 324; (324 - 40) * 40 / 100 = 113 in whole millimetres, and 113 + 20 =
        // 133. The answer column gets the rest, 324 - 133 = 191.
        daiWidths += r.nKind == kPartDai && r.nWidth == 133;
        ranWidths += r.nKind == kPartRan && r.nWidth == 191;
        shownFields += r.nKind == kPartRan && r.nVisible == 1;
        shownAnswers += r.nKind == kPartKai && r.nVisible == 1;
    }
    // One part of each width is enough, as how many there are depends on the two questions ticked.
    EXPECT_GT(daiWidths, 0);
    EXPECT_GT(ranWidths, 0);
    EXPECT_EQ(shownFields, 0) << "answers only";
    EXPECT_GT(shownAnswers, 0);
}
