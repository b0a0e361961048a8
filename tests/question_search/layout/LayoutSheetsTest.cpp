// The two layout sheets as the print-format manager opens them, and pages 806 and 807 alone:
// what a person types and clicks on each page, what OK and Cancel give back, and a picture of
// every page.
#include "tests/question_search/layout/LayoutTestUtil.h"

#include "platform/afxwin/ComboBox.h"
#include "platform/afxwin/Static.h"
#include "question_search/generation/QmpFormatManager.h"
#include "question_search/layout/FieldConfigSheet.h"
#include "question_search/layout/FieldViewPages.h"
#include "question_search/layout/LayoutDialogs.h"
#include "question_search/layout/PageConfigSheet.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <climits>

using namespace layouttest;

namespace {

// Fixture that drives the layout sheets through QmpFormatManager. The function handed to
// ui.AnswerModal works on the sheet while it is open, so it has to be registered before the Run or
// DoModal call it belongs to. What the sheet gave back is checked after that call returns.
class LayoutSheetsTest : public searchtest::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        m = QmpFormatManager::GetInstance();
        QmpFormatManager::SetDialogs(QmpLayoutDialogs::Instance());
        // Big question 1 has a single row, big question 2 has its own row 0 and the small
        // questions 1 and 2. The presets treat these kinds of row differently, so later checks by
        // index depend on this order.
        m->QuestionLayouts() = {
            {1, 0, {1, 1, 1, 1}}, {2, 0, {1, 1, 1, 1}}, {2, 1, {1, 1, 1, 1}}, {2, 2, {1, 1, 1, 1}}};
        // A split of -1 means that none is set, which is why the placement page opens in mode 0
        // unless a test puts other records here.
        m->BigQuestions() = {{1, -1}, {2, -1}};
    }
    void TearDown() override {
        // The dialogs are detached while the manager still exists, and the base fixture goes last,
        // the reverse of SetUp.
        QmpFormatManager::SetDialogs(nullptr);
        QmpFormatManager::ReleaseInstance();
        SearchTest::TearDown();
    }
    static CPropertySheet& Sheet(CWnd& w) { return static_cast<CPropertySheet&>(w); }
    // Activates the page before looking up the control, so even a mere look at a control counts as
    // opening its page. That matters to the tests that tell an opened page from one never opened.
    static CWnd* Item(CPropertySheet& sheet, int page, UINT id) {
        sheet.SetActivePage(page);
        return sheet.GetPage(page)->GetDlgItem(id);
    }
    // Replaces a box's text as typing does.
    static void Type(CWnd* box, const char* text) {
        // A failed ASSERT leaves this helper only; the calling function goes on with its next
        // step.
        ASSERT_NE(box, nullptr);
        // Select all and Delete come first, so an empty text leaves the box empty instead of
        // leaving the old value in it.
        QTest::keyClick(box->GetWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box->GetWidget(), Qt::Key_Delete);
        QTest::keyClicks(box->GetWidget(), text);
    }
    static void Click(CWnd* button) {
        ASSERT_NE(button, nullptr);
        QWidget* w = button->GetWidget();
        // Aims near the left edge at half height, where a check box or radio button has its mark.
        // Qt ignores a click on such a button outside its mark and label, and the middle of a wide
        // one can miss both.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2));
    }
    // Gives an empty list when the sheet has no tab widget, so a comparison fails instead of a
    // null pointer being used.
    static QStringList Tabs(CPropertySheet& sheet) {
        QStringList t;
        if (auto* tabs = sheet.GetWidget()->findChild<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i) t << tabs->tabText(i);
        return t;
    }
    QmpFormatManager* m = nullptr;
};

} // namespace

TEST_F(LayoutSheetsTest, PaperSheetCancelKeepsEverythingAndOkReadsTheTexts) {
    // Paper index 1 is shown as B4, and the 4 at index 7 is the text of box 23022. The four
    // margins have different values, so a mix-up between them would show.
    const QmpPageSettings loaded = {1, 0, 0, 12, 13, 14, 15, 4, 2, 0};
    m->SetDialogSettings(loaded);
    m->SetPageSettings(loaded);
    ui.AnswerModal(IDCANCEL, [&](CWnd& w) {
        CPropertySheet& sheet = Sheet(w);
        EXPECT_EQ(GetText(sheet), CString(u"用紙設定"));
        EXPECT_EQ(Tabs(sheet), QStringList({QString::fromUtf8("ページ"), QString::fromUtf8("余白")}));
        EXPECT_EQ(GetText(*Item(sheet, 0, 23015)), CString("B4"));
        EXPECT_EQ(GetText(*Item(sheet, 0, 23022)), CString("4"));
        Shoot(sheet, "paper_sheet_page");
        Type(Item(sheet, 0, 23022), "9");
        Click(Item(sheet, 0, 23017));
        Type(Item(sheet, 1, 23005), "50");
        Shoot(sheet, "paper_sheet_margins");
    });
    m->RunPageSetupDialog(nullptr);
    // The 9, the click and the margin of 50 must all be dropped, both in the dialog's settings and
    // in the page settings, which the manager holds separately.
    EXPECT_EQ(m->GetDialogSettings(), loaded);
    EXPECT_EQ(m->GetPageSettings(), loaded);

    // OK with only "ページ" opened: the margins come back as loaded; 25 beyond the up-down stays.
    ui.AnswerModal(IDOK, [&](CWnd& w) {
        CPropertySheet& sheet = Sheet(w);
        Type(Item(sheet, 0, 23022), "25");
        Type(Item(sheet, 0, 23024), "x7");
        Click(Item(sheet, 0, 23017));
        Click(Item(sheet, 0, 23021));
        static_cast<CComboBox*>(Item(sheet, 0, 23015))->SetCurSel(2);
    });
    m->RunPageSetupDialog(nullptr);
    // Traced from the loaded values: list entry 2 gives the paper, the two clicks turn indexes 1
    // and 2 from 0 to 1, the margins 12 to 15 pass through, 25 is kept, and "x7" comes back as 0,
    // neither 7 nor the loaded 2.
    const QmpPageSettings want = {2, 1, 1, 12, 13, 14, 15, 25, 0, 0};
    EXPECT_EQ(m->GetDialogSettings(), want);
    EXPECT_EQ(m->GetPageSettings(), want);
}

TEST_F(LayoutSheetsTest, PaperSheetTakesWhatIsTypedWithoutOverflow) {
    // A paper that matches no entry keeps its index while the page is not opened; opened, the
    // list shows its first entry, as a drop-down list does for an empty text.
    CPropPagePageFormat alone;
    // This page never gets a window, so GetValues has to answer from what SetValues stored and not
    // from any control.
    alone.SetValues(PageFormatValues{7, 1, 1, 3, 2});
    PageFormatValues values{};
    alone.GetValues(&values);
    EXPECT_EQ(values.nPaper, 7);
    EXPECT_EQ(values.nLineSpacing, 3);
    // The margins' texts are read as typed.
    m->SetDialogSettings({7, 0, 0, 10, 10, 10, 10, 4, 0, 0});
    ui.AnswerModal(IDOK, [&](CWnd& w) {
        CPropertySheet& sheet = Sheet(w);
        EXPECT_EQ(GetText(*Item(sheet, 0, 23015)), CString("A4"));
        Type(Item(sheet, 1, 23005), "99999999999999999999");
        Type(Item(sheet, 1, 23011), "150");
        Type(Item(sheet, 1, 23007), "");
        Type(Item(sheet, 1, 23009), "abc"); // the box takes digits only
    });
    m->RunPageSetupDialog(nullptr);
    const QmpPageSettings& s = m->GetPageSettings();
    // Reading the list's text through Item opened the page, and that is enough to turn the unknown
    // paper 7 into entry 0 on OK.
    EXPECT_EQ(s[kSetPaper], 0);
    // The twenty nines exceed even a 64-bit integer, so the reading has to stop at INT_MAX instead
    // of wrapping round.
    EXPECT_EQ(s[kSetMarginTop], INT_MAX);
    EXPECT_EQ(s[kSetMarginBottom], 150);
    // A box left empty and one that refused its letters both read as 0; the loaded 10 does not
    // come back.
    EXPECT_EQ(s[kSetMarginLeft], 0);
    EXPECT_EQ(s[kSetMarginRight], 0);
}

TEST_F(LayoutSheetsTest, LayoutSheetPagesAndWhatTheyGiveBack) {
    // The last value, 3, is the pattern the first page opens with; the same place is read back
    // below as kSetFieldSequence.
    m->SetDialogSettings({0, 0, 0, 10, 10, 10, 10, 4, 0, 3});
    ui.AnswerModal(IDOK, [&](CWnd& w) {
        CPropertySheet& sheet = Sheet(w);
        EXPECT_EQ(GetText(sheet), CString(u"レイアウト設定"));
        EXPECT_EQ(Tabs(sheet), QStringList({QString::fromUtf8("別紙解答"), QString::fromUtf8("表示"),
                                            QString::fromUtf8("配置")}));
        // Pattern 3 with its picture.
        EXPECT_EQ(GetText(*Item(sheet, 0, 23001)), CString(u"パターン３"));
        auto* picture = static_cast<CStatic*>(Item(sheet, 0, 23002));
        // The picture is used in the next lines, so a null one ends this function here, though not
        // the whole test.
        ASSERT_NE(picture->GetBitmap(), nullptr);
        BITMAP bm{};
        ::GetObject(picture->GetBitmap(), sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 200);
        Shoot(sheet, "layout_sheet_pattern3");
        auto* list = static_cast<CComboBox*>(Item(sheet, 0, 23001));
        list->SetCurSel(1);
        // SetCurSel changes the selection without telling the page, as in MFC. The notification a
        // person's choice would cause is therefore sent by hand, with the control id and code in
        // wParam and the list's handle in lParam.
        sheet.GetPage(0)->SendMessage(WM_COMMAND, MAKEWPARAM(23001, CBN_SELCHANGE),
                                      (LPARAM)list->GetSafeHwnd());
        Shoot(sheet, "layout_sheet_pattern1");

        // "表示": preset 0 by its button.
        Click(Item(sheet, 1, 876));
        Shoot(sheet, "layout_sheet_view");
        // "配置": all unset opens in mode 0; choose mode 1 at 40.
        sheet.SetActivePage(2);
        // The cast is unchecked and holds only because format 0, passed to RunLayoutDialog below,
        // puts the placement page third.
        auto& layout = static_cast<CPropPageFieldLayout&>(*sheet.GetPage(2));
        EXPECT_EQ(layout.GetMode(), 0);
        EXPECT_FALSE(layout.PackRow().IsWindowEnabled());
        Shoot(sheet, "layout_sheet_placement_mode0");
        // The mode buttons have consecutive ids from 887, so 888 is mode 1: one shared split, with
        // the pack row enabled and the grid of single rows disabled.
        Click(layout.GetDlgItem(888));
        EXPECT_EQ(layout.GetMode(), 1);
        EXPECT_TRUE(layout.PackRow().IsWindowEnabled());
        EXPECT_FALSE(layout.SliderGrid().IsWindowEnabled());
        // The key goes to the slider itself. The pack row stands at 50 when no split is shared,
        // and one Left takes it to 40, the value expected in both records below.
        layout.PackRow().Slider().SetFocus();
        for (int i = 0; i < 1; ++i) QTest::keyClick(layout.PackRow().Slider().GetWidget(), Qt::Key_Left);
        Shoot(sheet, "layout_sheet_placement_mode1");
    });
    m->RunLayoutDialog(nullptr, 0);
    EXPECT_EQ(m->GetPageSettings()[kSetFieldSequence], 1);
    const std::vector<QmpQuestionLayout>& rows = m->QuestionLayouts();
    EXPECT_EQ(rows[0].nShown[kPartRan], 1);
    EXPECT_EQ(rows[1].nShown[kPartRan], 0) << "a big question with small ones";
    EXPECT_EQ(rows[2].nShown[kPartKai], 0);
    // Mode 1 writes the pack row's value to each big question, so both records go from -1 to 40.
    EXPECT_EQ(m->BigQuestions()[0].nSplit, 40);
    EXPECT_EQ(m->BigQuestions()[1].nSplit, 40);
}

// The opening mode is derived from the splits: all equal and set gives mode 1, differing ones mode
// 2, and all unset or no records at all mode 0. The pack row takes the shared value in mode 1 and
// shows 50 in the other cases here.
TEST_F(LayoutSheetsTest, PlacementModesFromTheRecords) {
    struct Case {
        std::vector<QmpBigQuestionRecord> records;
        int mode;
        int packValue;
        // Null skips the pictures and the scrolling; only the case with six records has enough
        // rows to scroll.
        const char* picture;
    } cases[] = {
        {{{1, 40}, {2, 40}}, 1, 40, nullptr},
        {{{1, 40}, {2, 60}, {3, -1}, {4, 20}, {5, 30}, {6, 50}}, 2, 50, "layout_sheet_placement_mode2"},
        {{{1, -1}, {2, -1}}, 0, 50, nullptr},
        {{}, 0, 50, nullptr},
    };
    for (const Case& c : cases) {
        m->BigQuestions() = c.records;
        ui.AnswerModal(IDCANCEL, [&](CWnd& w) {
            CPropertySheet& sheet = Sheet(w);
            sheet.SetActivePage(2);
            auto& layout = static_cast<CPropPageFieldLayout&>(*sheet.GetPage(2));
            EXPECT_EQ(layout.GetMode(), c.mode) << c.records.size();
            // Button ids follow the mode, so mode 2 expects 889 to be checked.
            EXPECT_EQ(sheet.GetPage(2)->IsDlgButtonChecked(887 + c.mode), (UINT)BST_CHECKED);
            WidthSliderItem pack{};
            layout.PackRow().GetItem(&pack);
            EXPECT_EQ(pack.nValue, c.packValue);
            // The grid has one row for each record, even in the modes that do not use it.
            EXPECT_EQ(layout.SliderGrid().GetCount(), (int)c.records.size());
            if (c.picture) {
                Shoot(sheet, c.picture);
                layout.SliderGrid().SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
                // A position above 0 after the jump to the bottom shows that the six rows do not
                // fit the visible height.
                EXPECT_GT(layout.SliderGrid().GetScrollPos(SB_VERT), 0);
                Shoot(sheet, "layout_sheet_placement_scrolled");
            }
        });
        m->RunLayoutDialog(nullptr, 0);
        EXPECT_EQ(m->BigQuestions().size(), c.records.size()) << "cancelled";
        for (size_t i = 0; i < c.records.size(); ++i)
            EXPECT_EQ(m->BigQuestions()[i].nSplit, c.records[i].nSplit);
    }

    // Mode 0 confirmed clears every split; mode 2 keeps the set rows' values and clears the others.
    m->BigQuestions() = {{1, 40}, {2, 60}, {3, 70}};
    ui.AnswerModal(IDOK, [&](CWnd& w) {
        CPropertySheet& sheet = Sheet(w);
        Click(Item(sheet, 2, 887));
    });
    m->RunLayoutDialog(nullptr, 0);
    for (const QmpBigQuestionRecord& r : m->BigQuestions()) EXPECT_EQ(r.nSplit, -1);
    // The run before left -1 everywhere, so the records are set again. Three different splits open
    // the page in mode 2, where the rows' check boxes count.
    m->BigQuestions() = {{1, 40}, {2, 60}, {3, 70}};
    ui.AnswerModal(IDOK, [&](CWnd& w) {
        CPropertySheet& sheet = Sheet(w);
        sheet.SetActivePage(2);
        auto& layout = static_cast<CPropPageFieldLayout&>(*sheet.GetPage(2));
        // Rows count from 0, so this unchecks the second record: its 60 becomes -1 while 40 and 70
        // stay.
        Click(&layout.SliderGrid().GetRow(1)->CheckBox());
    });
    m->RunLayoutDialog(nullptr, 0);
    EXPECT_EQ(m->BigQuestions()[0].nSplit, 40);
    EXPECT_EQ(m->BigQuestions()[1].nSplit, -1);
    EXPECT_EQ(m->BigQuestions()[2].nSplit, 70);
}

TEST_F(LayoutSheetsTest, OtherFormatsHaveNoPlacementAndCancelChangesNothing) {
    m->BigQuestions() = {{1, 30}, {2, 30}};
    for (int format : {1, 2, 3}) {
        ui.AnswerModal(IDOK, [&](CWnd& w) {
            EXPECT_EQ(Tabs(Sheet(w)), QStringList({QString::fromUtf8("別紙解答"), QString::fromUtf8("表示")}))
                << format;
        });
        m->RunLayoutDialog(nullptr, format);
        // Confirming a sheet without the placement page must leave the splits alone, although OK
        // in format 0 writes them.
        EXPECT_EQ(m->BigQuestions()[0].nSplit, 30);
    }
    // Cancel after changing every page.
    const std::vector<QmpQuestionLayout> rows = m->QuestionLayouts();
    const QmpPageSettings dialog = m->GetDialogSettings();
    ui.AnswerModal(IDCANCEL, [&](CWnd& w) {
        CPropertySheet& sheet = Sheet(w);
        static_cast<CComboBox*>(Item(sheet, 0, 23001))->SetCurSel(2);
        Click(Item(sheet, 1, 878));
        // Mode 0 would set both splits to -1 if confirmed, so a remaining 30 shows that Cancel
        // dropped it.
        Click(Item(sheet, 2, 887));
    });
    m->RunLayoutDialog(nullptr, 0);
    EXPECT_EQ(m->GetDialogSettings(), dialog);
    EXPECT_EQ(m->BigQuestions()[1].nSplit, 30);
    for (size_t i = 0; i < rows.size(); ++i)
        for (int k = 0; k < kPartKinds; ++k) EXPECT_EQ(m->QuestionLayouts()[i].nShown[k], rows[i].nShown[k]);
}

TEST_F(LayoutSheetsTest, PagesOfBigQuestionsShowTheCommonValueOrNothing) {
    // 806: the choice differs, the new-only flag is shared; then the flag differs.
    CPropPageFieldView view;
    // Both value columns differ between the records (1, 1, 0 and 2, 3, 3), so the entry for all
    // big questions starts with no choice checked and the new-only check indeterminate.
    const FieldViewRecord views[] = {{1, 1, 2}, {2, 1, 3}, {3, 0, 3}};
    view.SetValues(views, 3);
    CPropertySheet viewSheet(CString(u"表示"));
    viewSheet.AddPage(&view);
    ui.AnswerModal(IDOK, [&](CWnd&) {
        auto* list = view.GetDlgItem(CPropPageFieldView::IDC_BIG_LIST);
        // Entry 0 stands for all big questions and entries 1 to 3 for one each, hence four. Select
        // takes the same numbers.
        EXPECT_EQ(static_cast<CListBox*>(list)->GetCount(), 4);
        CString entry;
        static_cast<CListBox*>(list)->GetText(1, entry);
        EXPECT_EQ(entry, CString(u"大問 1"));
        for (int c = 0; c < 5; ++c) EXPECT_EQ(view.IsDlgButtonChecked(1002 + c), (UINT)BST_UNCHECKED) << c;
        EXPECT_EQ(view.m_NewOnly.GetCheck(), BST_INDETERMINATE);
        Shoot(viewSheet, "page_806_all");
        // A click on the indeterminate check unchecks it; the next checks it.
        Click(&view.m_NewOnly);
        EXPECT_EQ(view.m_NewOnly.GetCheck(), BST_UNCHECKED);
        Click(&view.m_NewOnly);
        EXPECT_EQ(view.m_NewOnly.GetCheck(), BST_CHECKED);
        // Choosing a display for all, then one big question of its own.
        Click(view.GetDlgItem(1003));
        view.Select(3);
        EXPECT_EQ(view.IsDlgButtonChecked(1003), (UINT)BST_CHECKED);
        EXPECT_EQ(view.m_NewOnly.GetCheck(), BST_CHECKED);
        Click(view.GetDlgItem(1006));
        Shoot(viewSheet, "page_806_one");
        view.Select(0);
        EXPECT_EQ(view.IsDlgButtonChecked(1003), (UINT)BST_UNCHECKED) << "they differ again";
    });
    EXPECT_EQ(viewSheet.DoModal(), IDOK);
    FieldViewRecord back[3] = {};
    view.GetValues(back, 3);
    // A choice is its button's id less 1002: 1003 gives 1 for the first two, 1006 gives 4 for the
    // third.
    EXPECT_EQ(back[0].nChoice, 1);
    EXPECT_EQ(back[1].nChoice, 1);
    EXPECT_EQ(back[2].nChoice, 4);
    for (const FieldViewRecord& r : back) EXPECT_EQ(r.bNewOnly, 1);

    // 807: a shared choice shows; the same-size check follows the side-by-side choice.
    CPropPageFieldWidth width;
    // Only the third column differs (1 and 0), which makes the same-size check indeterminate. The
    // shared 0 leaves new-only unchecked, and the shared 1 checks button 1003.
    const FieldWidthRecord widths[] = {{1, 0, 1, 1}, {2, 0, 0, 1}};
    width.SetValues(widths, 2);
    CPropertySheet widthSheet(CString(u"幅"));
    widthSheet.AddPage(&width);
    ui.AnswerModal(IDCANCEL, [&](CWnd&) {
        EXPECT_EQ(width.IsDlgButtonChecked(1003), (UINT)BST_CHECKED);
        EXPECT_EQ(width.m_SameSize.GetCheck(), BST_INDETERMINATE);
        EXPECT_EQ(width.m_NewOnly.GetCheck(), BST_UNCHECKED);
        EXPECT_TRUE(width.m_SameSize.IsWindowEnabled());
        Shoot(widthSheet, "page_807_all");
        // Button 1002 is choice 0, without side by side, so the same-size check has nothing to
        // apply to and is disabled.
        Click(width.GetDlgItem(1002));
        EXPECT_FALSE(width.m_SameSize.IsWindowEnabled());
        Shoot(widthSheet, "page_807_no_width");
    });
    EXPECT_EQ(widthSheet.DoModal(), IDCANCEL);
}
