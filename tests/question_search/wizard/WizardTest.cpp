// The search wizard on the demo bank, through its real widgets: the book and index pages, the
// bars, moving through the steps, resizing, help, and the output to the sheet editor. Every run
// is a whole search run; the script of the UI services is the person in front of the window.
#include "tests/question_search/SearchTestUtil.h"

#include "question_search/ResearchInfo.h"
#include "question_search/UlmarcSMain.h"
#include "question_search/data/MDlgSplash.h"
#include "question_search/data/query/SQLStatementProcessor.h"
#include "question_search/wizard/DlgSelectBook.h"
#include "question_search/wizard/DlgSelectIndex.h"
#include "question_search/wizard/DlgSelectOutput.h"
#include "question_search/wizard/DlgSelectQuestion.h"
#include "question_search/wizard/UlmarcSDlg.h"
#include "question_search/wizard/WizardDlgBase.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCursor>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>

using namespace searchtest;

namespace {

namespace fs = std::filesystem;

std::string Text(const CString& s) {
    return Utf8(s);
}

// The fixture for the wizard's tests. A test hands Run a script; inside it the helpers reach the
// window's pages and bars and act on them through real widget clicks, and the checks read the
// controls or the storages behind the pages.
class WizardTest : public SearchTest {
protected:
    // The base class sets up first, since the demo bank and the registry value build on it. The
    // editor folder starts empty and EditPath points to it, so a test that wants an editor to
    // start must put its own "sabrel" there before the run.
    void SetUp() override {
        SearchTest::SetUp();
        InstallDemoBank(QM_BANK_SETUP, QM_BANK_FOLDER);
        fs::create_directories(Tmp("editor"));
        SetValue(HKEY_LOCAL_MACHINE, kProductPath, "EditPath", Tmp("editor"));
    }

    // One plain search run whose window the script drives; the run's result.
    int Run(std::function<void(CUlmarcSDlg&)> script, const void* pInfo = nullptr,
            research::SEARCH_RESULT* pResult = nullptr) {
        // The script is registered before the run starts, because UlmarcRunSearch returns only
        // when the window has ended; it therefore runs inside that call. Locals a script captures
        // by reference must outlive the call, and the script has to end the window itself, by
        // WM_CLOSE, the close button or an output that ends it.
        ui.RunModal([&](CWnd& window) {
            auto& dlg = static_cast<CUlmarcSDlg&>(window);
            Settle(dlg);
            script(dlg);
        });
        return UlmarcRunSearch(pInfo, pResult, 3);
    }

    // Page numbers equal step numbers: 0 is the book page, 1 to 3 are the index pages, 4 the
    // questions and 5 the output. The casts are unchecked, so Index may be given only 1, 2 or 3.
    static CDlgSelectBook& Book(CUlmarcSDlg& dlg) { return *static_cast<CDlgSelectBook*>(dlg.GetPage(0)); }
    static CDlgSelectIndexBase& Index(CUlmarcSDlg& dlg, int page) {
        return *static_cast<CDlgSelectIndexBase*>(dlg.GetPage(page));
    }
    // The bars are single instances that exist only while a search window does; PeekInstance gives
    // null after a run has ended. Bottom and Navi may therefore be used only inside a script.
    static CDlgWizardBottom& Bottom() { return *CDlgWizardBottom::PeekInstance(); }
    static CDlgWizardNavi& Navi() { return *CDlgWizardNavi::PeekInstance(); }

    // A click on a list's line, as a person makes it.
    static void ClickLine(CListBox& list, int line) {
        auto* w = qobject_cast<QListWidget*>(list.GetWidget());
        ASSERT_TRUE(w && line < w->count()) << line;
        // Scrolling comes first because an item outside the viewport has its rectangle outside it
        // too, and the click would miss. A failed ASSERT above leaves only this helper, and the
        // calling script goes on.
        w->scrollToItem(w->item(line));
        QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(w->item(line)).center());
        AfxPumpMessages();
    }
    // Matches a part of the line, so "1年" finds the full book title whatever number or mark stands
    // before it. The first match wins, and -1 means none.
    static int FindLine(CListBox& list, const char* utf8) {
        for (int i = 0; i < list.GetCount(); ++i) {
            CString s;
            list.GetText(i, s);
            if (Text(s).find(utf8) != std::string::npos) return i;
        }
        return -1;
    }
    static std::vector<std::string> Lines(CListBox& list) {
        std::vector<std::string> lines;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString s;
            list.GetText(i, s);
            lines.push_back(Text(s));
        }
        return lines;
    }
    // Demands a visible, enabled button before clicking, because Qt silently drops a click on a
    // disabled one. Each Press is thus also a check that the wizard allows the move at that
    // moment.
    static void Press(CWnd& bar, int id) {
        CWnd* w = bar.GetDlgItem(id);
        ASSERT_TRUE(w && w->IsWindowVisible() && w->IsWindowEnabled()) << id;
        QTest::mouseClick(w->GetWidget(), Qt::LeftButton);
        AfxPumpMessages();
    }
    static bool Enabled(CWnd& bar, int id) { return bar.GetDlgItem(id)->IsWindowEnabled(); }
    static bool Visible(CWnd& bar, int id) { return bar.GetDlgItem(id)->IsWindowVisible(); }
    // Settles the window before the picture, so that pending layout and painting are done, and
    // puts "wizard_" before the name.
    static std::string Shot(CWnd& dlg, const std::string& name) {
        Settle(dlg);
        return Screenshot(dlg, ("wizard_" + name).c_str());
    }
    // A run that hands its first question's sheet to the editor in the editor folder and closes;
    // the print file handed, and the window's picture at the output page when asked.
    std::string HandToTheEditor(QImage* pOutputPage = nullptr);
    // Book 110 chosen, then the chapter page.
    void ChooseBookAndGoOn(CUlmarcSDlg& dlg, const char* book = "1年") {
        // The title is looked up instead of using a fixed line. Press then proves that the choice
        // alone enabled Next, and the step check that the wizard moved by exactly one page.
        ClickLine(Book(dlg).GetBookList(), FindLine(Book(dlg).GetBookList(), book));
        Press(Bottom(), CDlgWizardBottom::IDC_NEXT);
        ASSERT_EQ(dlg.GetCurrentStep(), 1);
    }
};

// The sheet editor a run started on the print file: ended as a session end ends it.
void EndEditorOf(const std::string& printFile) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        // Entries of /proc without a readable cmdline give an empty string and are passed over
        // below, so the number is taken only from the folder of a matching process.
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Arguments in cmdline are separated by NUL bytes, so this looks for the switch "/k1"
        // directly followed by the print file as the next argument. The file's path tells this
        // run's editor from others that may be open.
        if (cmdline.find(std::string("/k1") + '\0' + printFile) == std::string::npos) continue;
        const pid_t pid = std::stoi(entry.path().filename().string());
        ::kill(pid, SIGTERM);
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 100 && !ended; ++i) {
            // With WNOHANG the call returns 0 while the editor still runs and its pid once it has
            // ended and been reaped. That works because the editor is a child of this process. The
            // loop allows 100 waits of 50 ms, about 5 seconds, before the hard kill.
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }
}

// The step buttons' ids, indexed by step. The last two are out of numeric order: step 4 is 3057
// and step 5 is 3056, so counting up from 3052 would swap the question and output buttons.
const int kNaviIds[6] = {3052, 3053, 3054, 3055, 3057, 3056};

// Follows the book page through its two modes, then through a change of book made while a chapter
// is already chosen. Each mode has its own list and keeps its own selection; only a change that
// would lose later choices brings up the question.
TEST_F(WizardTest, TheBookPageSplitsBooksAndFieldsAndAsksBeforeAChangeLosesChoices) {
    const int result = Run([this](CUlmarcSDlg& dlg) {
        CDlgSelectBook& page = Book(dlg);
        EXPECT_EQ(dlg.GetWidget()->size(), QSize(750, 550));
        EXPECT_EQ(page.GetBookList().GetCount(), 2);
        EXPECT_EQ(Lines(page.GetBookList()),
                  (std::vector<std::string>{"オルヴァン中学数学 1年", "オルヴァン中学数学 2年"}));
        EXPECT_EQ(Lines(page.GetFieldList()), (std::vector<std::string>{"分野別 関数と図形"}));
        EXPECT_TRUE(page.GetBookList().IsWindowEnabled());
        EXPECT_FALSE(page.GetFieldList().IsWindowEnabled());
        Shot(dlg, "book_page");
        // The reachable step is the furthest one the choices allow. It is 0 with nothing chosen
        // and 1 with a book or field. A chapter takes it straight to 4, because the section and
        // item pages count as complete when left empty. A chosen question takes it to 6, one past
        // the output page.
        EXPECT_EQ(dlg.GetReachableStep(), 0);

        // Choosing by field, then a field: the step is complete.
        QTest::mouseClick(page.GetDlgItem(CDlgSelectBook::IDC_BY_FIELD)->GetWidget(), Qt::LeftButton);
        AfxPumpMessages();
        EXPECT_TRUE(page.GetFieldList().IsWindowEnabled());
        EXPECT_FALSE(page.GetBookList().IsWindowEnabled());
        ClickLine(page.GetFieldList(), 0);
        EXPECT_EQ(dlg.GetReachableStep(), 1);
        // Back to books: nothing chosen there; to fields again: the field chosen before.
        QTest::mouseClick(page.GetDlgItem(CDlgSelectBook::IDC_BY_BOOK)->GetWidget(), Qt::LeftButton);
        AfxPumpMessages();
        // The field chosen before does not count while books are the mode, so the step is
        // incomplete again although the field's selection is kept.
        EXPECT_EQ(page.GetBookList().GetCurSel(), -1);
        EXPECT_EQ(dlg.GetReachableStep(), 0);
        QTest::mouseClick(page.GetDlgItem(CDlgSelectBook::IDC_BY_FIELD)->GetWidget(), Qt::LeftButton);
        AfxPumpMessages();
        EXPECT_EQ(page.GetFieldList().GetCurSel(), 0);
        QTest::mouseClick(page.GetDlgItem(CDlgSelectBook::IDC_BY_BOOK)->GetWidget(), Qt::LeftButton);
        AfxPumpMessages();

        // A book, a chapter, then another book: the question, first cancelled, then accepted.
        ChooseBookAndGoOn(dlg);
        ClickLine(Index(dlg, 1).GetList(), 0);
        Press(Bottom(), CDlgWizardBottom::IDC_BACK);
        ASSERT_EQ(dlg.GetCurrentStep(), 0);
        // Leaving the chapter page, here by Back, commits its selection to the storage. Without
        // this committed chapter the change of book below would have nothing to lose and would ask
        // nothing.
        EXPECT_EQ(Index(dlg, 1).GetIndexStorage()->GetCommitted().GetCount(), 1);
        const int first = page.GetBookList().GetCurSel();
        // Counts the requests of all kinds, so the comparisons below also catch an extra box of
        // another kind.
        const size_t boxes = ui.m_requests.size();
        // The answer has to be queued before the click, since the box opens and returns within it.
        ui.AnswerMessageBox(IDCANCEL);
        ClickLine(page.GetBookList(), 1 - first);
        ASSERT_EQ(ui.m_requests.size(), boxes + 1);
        EXPECT_EQ(Text(ui.m_requests.back().text),
                  "書籍・分野の選択を変更すると，章選択以下の設定が失われます。\n操作を続行しますか？");
        EXPECT_EQ(Text(ui.m_requests.back().caption), "Lumvik");
        EXPECT_EQ(ui.m_requests.back().nType, (UINT)(MB_OKCANCEL | MB_ICONEXCLAMATION));
        // Cancel puts the list's selection back on the old book and leaves the committed chapter
        // and the reachable step as they were.
        EXPECT_EQ(page.GetBookList().GetCurSel(), first);
        EXPECT_EQ(Index(dlg, 1).GetIndexStorage()->GetCommitted().GetCount(), 1);
        EXPECT_EQ(dlg.GetReachableStep(), 4);

        ui.AnswerMessageBox(IDOK);
        ClickLine(page.GetBookList(), 1 - first);
        EXPECT_EQ(page.GetBookList().GetCurSel(), 1 - first);
        EXPECT_FALSE(dlg.HasLaterSelections());
        // After OK the chapter page has lost its choice and is incomplete, while the two pages
        // behind it are complete with nothing chosen. The reachable step drops from 4 to 1, the
        // first page that still lacks something.
        EXPECT_EQ(dlg.GetPageCompleteFlag(1), 0);
        EXPECT_EQ(dlg.GetPageCompleteFlag(2), 1);
        EXPECT_EQ(dlg.GetPageCompleteFlag(3), 1);
        EXPECT_EQ(dlg.GetReachableStep(), 1);
        // A later change while nothing later is chosen asks nothing.
        ClickLine(page.GetBookList(), first);
        // Two boxes in all: the cancelled one and the accepted one. The third change added none.
        EXPECT_EQ(ui.m_requests.size(), boxes + 2);
        Shot(dlg, "book_page_chosen");
        dlg.SendMessage(WM_CLOSE);
    });
    // An ordinary search gives 1 even when it is closed without output. A cancelled re-search
    // gives 2 and a fatal stop 0, as the tests below check.
    EXPECT_EQ(result, 1);
}

// Walks the chapter, section and item pages of book 120, then puts a question into the question
// storage and takes it away again, to see how the section page marks and holds the entries that
// chosen questions depend on.
TEST_F(WizardTest, IndexPagesChooseManyMarkChosenQuestionsAndNumberTheirEntries) {
    Run([this](CUlmarcSDlg& dlg) {
        ChooseBookAndGoOn(dlg, "2年");
        CDlgSelectIndexBase& chapters = Index(dlg, 1);
        EXPECT_EQ(Text(chapters.GetHeadingName()), "オルヴァン中学数学 2年");
        Shot(dlg, "chapter_page");
        // Chapter 12 of book 120 numbers wide, as every level does.
        EXPECT_NE(FindLine(chapters.GetList(), "  12 資料CD"), -1) << Lines(chapters.GetList())[4];
        EXPECT_FALSE(Enabled(Bottom(), CDlgWizardBottom::IDC_NEXT));
        // Each click toggles its own line and leaves the others alone. Two lines give a count of
        // 2, and Next stays enabled until the last of them is cleared; unlike the later index
        // pages, the chapter page needs at least one.
        ClickLine(chapters.GetList(), 0);
        ClickLine(chapters.GetList(), 4);
        EXPECT_EQ(chapters.GetList().GetSelCount(), 2);
        EXPECT_TRUE(Enabled(Bottom(), CDlgWizardBottom::IDC_NEXT));
        ClickLine(chapters.GetList(), 4);
        ClickLine(chapters.GetList(), 0);
        EXPECT_FALSE(Enabled(Bottom(), CDlgWizardBottom::IDC_NEXT));
        // Chapters 1 and 12 are chosen again, so the section page must list the sections of just
        // these two: 1-1, 1-2 and 12-1.
        ClickLine(chapters.GetList(), 0);
        ClickLine(chapters.GetList(), 4);
        Shot(dlg, "chapter_page_chosen");

        Press(Bottom(), CDlgWizardBottom::IDC_NEXT);
        CDlgSelectIndexBase& sections = Index(dlg, 2);
        EXPECT_EQ(Lines(sections.GetList()),
                  (std::vector<std::string>{"   1- 1 多項式の計算", "   1- 2 単項式の乗法と除法",
                                            "  12- 1 発展問題"}))
            << Lines(sections.GetList()).size();
        Shot(dlg, "section_page");
        // Nothing chosen is complete and restricts nothing.
        EXPECT_TRUE(Enabled(Bottom(), CDlgWizardBottom::IDC_NEXT));
        Press(Bottom(), CDlgWizardBottom::IDC_NEXT);
        // Leaving the page with nothing selected sets the all-selected flag and keeps the
        // committed list empty. The item page below still has its entries, so an empty list must
        // not be read as "no section".
        EXPECT_EQ(sections.GetIndexStorage()->IsAllSelected(), 1);
        EXPECT_TRUE(sections.GetIndexStorage()->GetCommitted().IsEmpty());
        CDlgSelectIndexBase& items = Index(dlg, 3);
        EXPECT_GT(items.GetList().GetCount(), 3);
        Shot(dlg, "item_page");

        // A question chosen under section 1-1: entered again, the section is marked, selected and
        // stays selected when clicked.
        auto* questions = static_cast<CWDSSelectQuestion*>(dlg.GetPage(4)->GetStorage());
        WDS_DATA_SELECTQUESTION_BASE q;
        // The keys run from the book downwards: book 120, chapter 1, section 1. These are what tie
        // the question to the line "1- 1" of the section page.
        const int keys[6] = {120, 1, 1, 1, 0, 0};
        std::copy(keys, keys + 6, q.nKeys);
        q.nQuestionId = 1200101, q.nSubId = 0, q.nPath = 2;
        q.nSelected = 1;
        // The record goes straight into the question page's storage, so the section page can learn
        // of it only from there when it is entered again.
        questions->AddCommitted(&q);
        Press(Bottom(), CDlgWizardBottom::IDC_BACK);
        ASSERT_EQ(dlg.GetCurrentStep(), 2);
        EXPECT_EQ(Lines(sections.GetList())[0], "*  1- 1 多項式の計算");
        EXPECT_GT(sections.GetList().GetSel(0), 0);
        // On an ordinary line this click would clear the selection. The line with a chosen
        // question under it must keep it, or the question would lose its section.
        ClickLine(sections.GetList(), 0);
        EXPECT_GT(sections.GetList().GetSel(0), 0);
        ClickLine(sections.GetList(), 1);
        Shot(dlg, "section_page_chosen");
        Press(Bottom(), CDlgWizardBottom::IDC_NEXT);
        const CWdsRecordList& committed = sections.GetIndexStorage()->GetCommitted();
        ASSERT_EQ(committed.GetCount(), 2);
        // The committed records tell the two kinds apart: state 2 for the section held by a chosen
        // question, state 1 for the one merely selected. They follow the order of the list, so the
        // held section 1-1 is the head.
        EXPECT_EQ(static_cast<WDS_DATA_SELECTINDEX*>(committed.GetHead())->nState, 2);
        EXPECT_EQ(static_cast<WDS_DATA_SELECTINDEX*>(committed.GetTail())->nState, 1);
        Shot(dlg, "item_page_chosen");

        // The questions given up: entered again, the entry is neither marked nor selected.
        questions->Reset();
        Press(Bottom(), CDlgWizardBottom::IDC_BACK);
        EXPECT_EQ(Lines(sections.GetList())[0], "   1- 1 多項式の計算");
        EXPECT_EQ(sections.GetList().GetSel(0), 0);
        EXPECT_GT(sections.GetList().GetSel(1), 0);

        // The numbers of deep levels: wide for book 120 and the field, narrow for book 110.
        const int levels[3] = {0, 3, 12};
        // With a last level of 2 the text shows levels 1 and 2, here 3 and 12; the value at index
        // 0 does not appear. The narrow form leaves the second number blank but keeps the width of
        // six characters, so the names after it stay aligned.
        EXPECT_EQ(Text(sections.FormatIndexNumber(levels, 2)), " 3-12 ");
        Book(dlg).GetBookStorage()->SetBookCode(110);
        EXPECT_EQ(Text(sections.FormatIndexNumber(levels, 2)), " 3    ");
        // The code is still 110 here, so the wide form comes from the field mode alone: the mode
        // outweighs the book code.
        Book(dlg).GetBookStorage()->SetMode(CWDSSelectBook::kByField);
        EXPECT_EQ(Text(sections.FormatIndexNumber(levels, 2)), " 3-12 ");
        // The storage was changed behind the book page's back, so mode and code go back to what
        // the page shows before the window closes.
        Book(dlg).GetBookStorage()->SetMode(0);
        Book(dlg).GetBookStorage()->SetBookCode(120);
        dlg.SendMessage(WM_CLOSE);
    });
}

// Checks which buttons the two bars show, enable and mark at each step, the pictures of the Next
// button, and that every way of moving ends at the right page.
TEST_F(WizardTest, TheBarsFollowTheStepsAndMoveTheWizard) {
    Run([this](CUlmarcSDlg& dlg) {
        // The book page with nothing chosen: only its own marked button, no Back, Next disabled,
        // the jump shown and disabled.
        for (int i = 0; i < 6; ++i) EXPECT_FALSE(Enabled(Navi(), kNaviIds[i])) << i;
        EXPECT_TRUE(Navi().GetButton(0)->IsMarked());
        EXPECT_FALSE(Visible(Bottom(), CDlgWizardBottom::IDC_BACK));
        EXPECT_FALSE(Enabled(Bottom(), CDlgWizardBottom::IDC_NEXT));
        EXPECT_TRUE(Visible(Bottom(), CDlgWizardBottom::IDC_TO_QUESTIONS));
        EXPECT_FALSE(Enabled(Bottom(), CDlgWizardBottom::IDC_TO_QUESTIONS));
        // The Next button has one picture for each state: 1003 is drawn while it is disabled, and
        // 1005 below while the mouse is over it.
        EXPECT_EQ(Bottom().GetButton(CDlgWizardBottom::kNext)->GetDrawnId(), 1003);
        Screenshot(Navi(), "wizard_navi_bar_start");
        Screenshot(Bottom(), "wizard_button_bar_disabled");

        ChooseBookAndGoOn(dlg);
        ClickLine(Index(dlg, 1).GetList(), 0);
        // A chapter chosen: steps 0, 2, 3 and 4 and the jump enabled, the chapter marked.
        const bool expected[6] = {true, false, true, true, true, false};
        // Step 1 is the current page, so its button is marked and disabled, a click there having
        // nowhere to go. Step 5 stays disabled because the output needs a chosen question.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Enabled(Navi(), kNaviIds[i]), expected[i]) << i;
        EXPECT_TRUE(Navi().GetButton(1)->IsMarked());
        EXPECT_TRUE(Enabled(Bottom(), CDlgWizardBottom::IDC_TO_QUESTIONS));
        EXPECT_TRUE(Visible(Bottom(), CDlgWizardBottom::IDC_BACK));
        Screenshot(Navi(), "wizard_navi_bar_marked");

        // The mouse over Next: its hover picture; away: the normal one again.
        CHoverBitmapButton* next = Bottom().GetButton(CDlgWizardBottom::kNext);
        // The real cursor, the Qt move and the WM_MOUSEMOVE message all name the same point (10,
        // 10), so the button sees one consistent position however it looks for the mouse.
        QCursor::setPos(next->GetWidget()->mapToGlobal(QPoint(10, 10)));
        QTest::mouseMove(next->GetWidget(), QPoint(10, 10));
        next->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
        // Hovering may start only after some events have run, so the loop lets them run for up to
        // 200 times 10 ms, about 2 seconds, and stops as soon as the state is there.
        for (int i = 0; i < 200 && !next->IsHovering(); ++i) QTest::qWait(10);
        EXPECT_TRUE(next->IsHovering());
        next->UpdateWindow();
        Screenshot(Bottom(), "wizard_button_bar_hover");
        EXPECT_EQ(next->GetDrawnId(), 1005);
        QEvent leave(QEvent::Leave);
        // sendEvent delivers the event before it returns, so the hover state must be gone at once,
        // without pumping messages.
        QApplication::sendEvent(next->GetWidget(), &leave);
        EXPECT_FALSE(next->IsHovering());

        // Next, the step buttons, the jump and Back move the wizard.
        Press(Bottom(), CDlgWizardBottom::IDC_NEXT);
        EXPECT_EQ(dlg.GetCurrentStep(), 2);
        EXPECT_TRUE(Visible(Bottom(), CDlgWizardBottom::IDC_TO_QUESTIONS));
        Press(Navi(), kNaviIds[3]);
        EXPECT_EQ(dlg.GetCurrentStep(), 3);
        // The jump to the questions is offered on steps 0 to 2 only. On step 3 Next already leads
        // there, and on step 4 the wizard has arrived.
        EXPECT_FALSE(Visible(Bottom(), CDlgWizardBottom::IDC_TO_QUESTIONS));
        Press(Navi(), kNaviIds[0]);
        EXPECT_EQ(dlg.GetCurrentStep(), 0);
        // Going back to the book page did not drop the chapter, so the jump is still enabled and
        // skips from 0 to 4.
        Press(Bottom(), CDlgWizardBottom::IDC_TO_QUESTIONS);
        EXPECT_EQ(dlg.GetCurrentStep(), 4);
        EXPECT_FALSE(Visible(Bottom(), CDlgWizardBottom::IDC_TO_QUESTIONS));
        // No question chosen: Next stays below the question step.
        EXPECT_FALSE(Enabled(Bottom(), CDlgWizardBottom::IDC_NEXT));
        Press(Bottom(), CDlgWizardBottom::IDC_BACK);
        // Back always means one step down, here from 4 to 3, and not a return to page 0 where the
        // jump began.
        EXPECT_EQ(dlg.GetCurrentStep(), 3);
        Screenshot(Navi(), "wizard_navi_bar_item");

        // Back on the first page does nothing; Enter and Esc close nothing.
        dlg.GoToStep(0);
        dlg.GoToStep(-1);
        EXPECT_EQ(dlg.GetCurrentStep(), 0);
        for (CWnd* w :
             {static_cast<CWnd*>(&dlg), static_cast<CWnd*>(&Book(dlg)), static_cast<CWnd*>(&Bottom())}) {
            // Enter and Esc normally press OK and Cancel in a dialog. The window, the page and the
            // bar are separate dialogs that could each take the key, so all three are tried.
            QTest::keyClick(w->GetWidget(), Qt::Key_Return);
            QTest::keyClick(w->GetWidget(), Qt::Key_Escape);
            AfxPumpMessages();
        }
        EXPECT_FALSE(dlg.IsModalEnded());
        EXPECT_TRUE(dlg.IsWindowVisible());
        Press(Bottom(), CDlgWizardBottom::IDC_CLOSE_BUTTON);
        EXPECT_TRUE(dlg.IsModalEnded());
    });
    EXPECT_EQ(ui.Last(CScriptedUiServices::CRequest::Modal)->result, 1);
}

// Starts a run from a saved search description instead of an empty one and checks that the wizard
// opens with those choices made, on the question page, and that closing it reports a cancelled
// re-search.
TEST_F(WizardTest, AReSearchOpensOnTheQuestionsAndClosesCancelled) {
    const std::string info = Tmp("research.txt");
    {
        // The file is written as UTF-16 little endian: the byte order mark FF FE, then each
        // character followed by a zero byte, which is right only because the text is plain ASCII.
        // Binary mode keeps the line ends untouched.
        std::ofstream out(info, std::ios::binary);
        out << std::string("\xff\xfe", 2);
        // The codes are hexadecimal: 0078 is 120, the second-year book, and 00780001 is chapter 1
        // of that book. This is why the script finds that book's name and one selected chapter
        // without a click.
        for (char c :
             std::string("<SearchInfo>\r\n[0]0000,0078\r\n[1]00780001,\r\n[2]\r\n[3]\r\n[4]3\r\n[5]1,0\r\n"
                         "</SearchInfo>\r\n"))
            out << c << '\0';
    }
    research::SEARCH_REQUEST20 request = {"Ulmarc", info.c_str(), "", nullptr};
    research::SEARCH_RESULT result = {};
    std::string title;
    ui.RunModal([&](CWnd& window) {
        auto& dlg = static_cast<CUlmarcSDlg&>(window);
        Settle(dlg);
        CString text;
        dlg.GetWindowText(text);
        title = Text(text);
        EXPECT_EQ(dlg.GetCurrentStep(), 4);
        EXPECT_EQ(Index(dlg, 1).GetList().GetSelCount(), 1);
        EXPECT_EQ(Text(Book(dlg).GetBookStorage()->GetBookName()), "オルヴァン中学数学 2年");
        Shot(dlg, "research_question_page");
        dlg.SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(UlmarcRunSearch(&request, &result, 3), 2);
    EXPECT_EQ(title, "Lumvik - 数学 - [再検索]");
    // Nothing was handed over, so the result's path stays null.
    EXPECT_EQ(result.pszPath, nullptr);
}

// Moves the window through several sizes and compares the distances of the controls from the
// edges, then scales one page for a higher resolution with numbers that can be worked out by hand.
TEST_F(WizardTest, ResizingKeepsEveryMarginAndAHighResolutionIsScaledBack) {
    Run([this](CUlmarcSDlg& dlg) {
        ChooseBookAndGoOn(dlg);
        ClickLine(Index(dlg, 1).GetList(), 0);
        // The window goes no smaller than its default size.
        dlg.MoveWindow(0, 0, 400, 300);
        CRect window;
        dlg.GetWindowRect(&window);
        EXPECT_GE(window.Width(), 750);
        EXPECT_GE(window.Height(), 550);

        struct Margins {
            int listRight, listBottom, helpRight, logoTop;
        };
        // Measures from the right and bottom edges, so the figures stay equal while the window
        // changes. The list is taken from the given index page, the help button and the logo from
        // the bars.
        auto measure = [&](int page) {
            CRect client, list, help, bar, logo, navi;
            CDlgSelectIndexBase& p = Index(dlg, page);
            p.GetClientRect(&client);
            p.GetControlRect(p.GetListId(), &list);
            Bottom().GetClientRect(&bar);
            Bottom().GetControlRect(CDlgWizardBottom::IDC_HELP_BUTTON, &help);
            Navi().GetClientRect(&navi);
            Navi().GetControlRect(CDlgWizardNavi::IDC_LOGO, &logo);
            return Margins{client.right - list.right, client.bottom - list.bottom, bar.right - help.right,
                           navi.bottom - logo.top};
        };
        const Margins first = measure(1);
        EXPECT_EQ(first.listRight, 20);
        EXPECT_EQ(first.listBottom, 70);
        EXPECT_EQ(first.helpRight, 10);
        EXPECT_EQ(first.logoTop, 50);
        CRect back;
        Bottom().GetControlRect(CDlgWizardBottom::IDC_BACK, &back);
        // The sizes grow, shrink, widen and end at the default, so an error that adds up from one
        // resize to the next would show.
        const int sizes[][2] = {{900, 700}, {800, 600}, {1024, 640}, {750, 550}};
        int n = 0;
        for (const auto& size : sizes) {
            dlg.MoveWindow(0, 0, size[0], size[1]);
            AfxPumpMessages();
            // Another page current each time.
            Press(Bottom(), n % 2 ? CDlgWizardBottom::IDC_BACK : CDlgWizardBottom::IDC_NEXT);
            // Even rounds press Next and odd ones Back, so the page measured alternates between 2
            // and 1. Each page was hidden during some of the resizes and must still be right when
            // it comes up.
            const int page = dlg.GetCurrentStep();
            const Margins m = measure(page);
            EXPECT_EQ(m.listRight, first.listRight) << size[0];
            EXPECT_EQ(m.listBottom, first.listBottom) << size[0];
            EXPECT_EQ(m.helpRight, first.helpRight) << size[0];
            EXPECT_EQ(m.logoTop, first.logoTop) << size[0];
            CRect backNow;
            Bottom().GetControlRect(CDlgWizardBottom::IDC_BACK, &backNow);
            // The Back button hangs on the left edge and keeps its place, while the help button
            // moves with the right edge.
            EXPECT_EQ(backNow.left, 39);
            if (n == 0) Shot(dlg, "resized");
            ++n;
        }

        // 120 dpi: the control at (30, 60)-(130, 90) goes to (24, 48)-(104, 72), a font of -16 to -12.
        CDlgSelectIndexBase& page = Index(dlg, 1);
        CWnd* help = page.GetDlgItem(3013);
        help->MoveWindow(30, 60, 100, 30);
        LOGFONTA lf{};
        lf.lfHeight = -16;
        std::strcpy(lf.lfFaceName, "IPAGothic");
        CFont font;
        font.CreateFontIndirect(&lf);
        page.SetFont(&font);
        // 96 dpi is the base, so the control must stay exactly where it was put.
        page.AdaptToDpi(96);
        CRect rect;
        page.GetControlRect(3013, &rect);
        EXPECT_EQ(rect, CRect(30, 60, 130, 90));
        // The factor is 96 / 120 = 0.8, applied to the current place: 30, 60, 130 and 90 become
        // 24, 48, 104 and 72. The font height -16 gives -12.8, which is cut to -12 and not rounded
        // to -13.
        page.AdaptToDpi(120);
        page.GetControlRect(3013, &rect);
        EXPECT_EQ(rect, CRect(24, 48, 104, 72));
        LOGFONTA scaled{};
        page.GetFont()->GetLogFont(&scaled);
        EXPECT_EQ(scaled.lfHeight, -12);
        dlg.SendMessage(WM_CLOSE);
    });
}

// Asks for help by key and by button, first without the help file, then with it, and opens the
// about box from three context menus. The counts of requests show that each action had just one
// effect.
TEST_F(WizardTest, HelpShowsTheMissingFileOrAsksTheOpenerForItsTopic) {
    Run([this](CUlmarcSDlg& dlg) {
        // F1 over the book list, and the Help button: the file is missing.
        const std::string path = Tmp("inst") + "/Ulmarc.html";
        const std::string missing = "ヘルプファイルが見つかりません。\n\n   File Path [ " + path + " ]";
        Book(dlg).GetBookList().SetFocus();
        QTest::keyClick(Book(dlg).GetBookList().GetWidget(), Qt::Key_F1);
        AfxPumpMessages();
        const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Text(box->text), missing);
        EXPECT_EQ(box->nType, (UINT)MB_OK);
        const int boxes = ui.CountRequests(CScriptedUiServices::CRequest::MessageBox);
        Press(Bottom(), CDlgWizardBottom::IDC_HELP_BUTTON);
        EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), boxes + 1);
        EXPECT_EQ(Text(ui.Last(CScriptedUiServices::CRequest::MessageBox)->text), missing);

        // Present, the desktop's opener gets it, with the context of the control as the fragment;
        // the Help button's own id asks for no topic.
        std::ofstream(path) << "<html></html>\n";
        QTest::keyClick(Book(dlg).GetBookList().GetWidget(), Qt::Key_F1);
        AfxPumpMessages();
        const auto* open = ui.Last(CScriptedUiServices::CRequest::ShellOpen);
        ASSERT_NE(open, nullptr);
        // The fragment is the control's id plus 0x10000: 65536 + 3004 = 68540 for the book list.
        EXPECT_EQ(Text(open->text), "file://" + path + "#" + std::to_string(0x10000 + 3004));
        dlg.OnHelpRequest(CMainDlgBase::kHelpButtonId);
        // Still the one request made by F1: passing the button's own id as a help topic opens
        // nothing. The press below opens the file without a fragment.
        EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::ShellOpen), 1);
        Press(Bottom(), CDlgWizardBottom::IDC_HELP_BUTTON);
        EXPECT_EQ(Text(ui.Last(CScriptedUiServices::CRequest::ShellOpen)->text), "file://" + path);
        EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), boxes + 1);

        // The about item in the context menu of the background and of the bars opens the about box.
        for (CWnd* w :
             {static_cast<CWnd*>(&dlg), static_cast<CWnd*>(&Navi()), static_cast<CWnd*>(&Bottom())}) {
            // Both answers are queued before the message, because the menu opens and its item runs
            // the about box before SendMessage returns.
            ui.AnswerPopupMenu(16);
            ui.AnswerModal(IDOK);
            w->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w->m_hWnd), MAKELPARAM(5, 5));
            const auto* menu = ui.Last(CScriptedUiServices::CRequest::PopupMenu);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->ids, std::vector<UINT>{16});
            EXPECT_EQ(ui.Last(CScriptedUiServices::CRequest::Modal)->nTemplateId, 2001u);
        }
        // The search window itself is the first modal, and the three about boxes make four.
        EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::Modal), 4);
        EXPECT_EQ(ui.m_nUnexpected, 0);
        EXPECT_FALSE(dlg.IsModalEnded());
        dlg.SendMessage(WM_CLOSE);
    });
}

// A question of the bank chosen on the question page: the index page's first entry, then the
// page's first row checked.
void ChooseFirstQuestion(CUlmarcSDlg& dlg) {
    static_cast<CDlgSelectIndexBase*>(dlg.GetPage(1))->GetList().SetSel(0, TRUE);
    // Selecting from code sends no change notice, as with a Windows list box, so the page must be
    // told to work out its step state again. The chapter then counts as chosen before the wizard
    // is sent to the question step.
    static_cast<CDlgSelectIndexBase*>(dlg.GetPage(1))->UpdateStepState();
    dlg.GoToStep(CUlmarcSDlg::kQuestionStep);
    auto* page = static_cast<CDlgSelectQuestion*>(dlg.GetPage(4));
    ASSERT_GT(page->GetList().GetItemCount(), 0);
    page->GetList().SetCheckCascade(0, kCheckChecked);
}

// Expects an editor named "sabrel" in the editor folder already. The returned path is empty if the
// script never got as far as the output.
std::string WizardTest::HandToTheEditor(QImage* pOutputPage) {
    std::string printFile;
    Run([&](CUlmarcSDlg& dlg) {
        ChooseBookAndGoOn(dlg);
        ChooseFirstQuestion(dlg);
        // Without this the window would stay open after the output; switched off, pressing Next on
        // the output page ends the run.
        static_cast<CWDSSelectOutput*>(dlg.GetPage(5)->GetStorage())->SetKeepSearchWindow(0);
        dlg.GoToStep(5);
        if (pOutputPage) {
            Settle(dlg);
            *pOutputPage = dlg.GetWidget()->grab().toImage();
        }
        Press(Bottom(), CDlgWizardBottom::IDC_NEXT);
        EXPECT_TRUE(dlg.IsModalEnded());
        // Next handed the file over without returning its path, so it is put together here from
        // the temp folder and the fixed name, while the run and its folder are still there.
        printFile = CPathManager::GetInstance()->GetTempFolder().GetString() + std::string("tmp.qmp");
    });
    return printFile;
}

TEST_F(WizardTest, TheOutputStartsTheEditorWithoutAShellAndKeepsTheWindow) {
    // A recording stand-in for the editor: its arguments, one a line.
    const std::string record = Tmp("editor/arguments.txt");
    {
        // The inner block closes the script file before the run. Linux refuses to execute a file
        // that is still open for writing.
        std::ofstream fake(Tmp("editor/sabrel"));
        fake << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record << "'\n";
    }
    // A new file has no execute permission, so the start would fail without this line.
    fs::permissions(Tmp("editor/sabrel"), fs::perms::owner_all);
    std::string printFile;
    const int result = Run([&](CUlmarcSDlg& dlg) {
        ChooseBookAndGoOn(dlg);
        ChooseFirstQuestion(dlg);
        dlg.GoToStep(5);
        EXPECT_EQ(dlg.GetReachableStep(), 6);
        Shot(dlg, "output_page");
        Press(Bottom(), CDlgWizardBottom::IDC_NEXT);
        EXPECT_FALSE(dlg.IsModalEnded()); // the output page's setting keeps the window
        // The editor runs beside the wizard, so its record comes some time after the click; the
        // wait is limited to 100 times 20 ms, 2 seconds.
        for (int i = 0; i < 100 && !fs::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(record);
        std::string switch_, path, extra;
        std::getline(in, switch_);
        std::getline(in, path);
        EXPECT_EQ(switch_, "/k1");
        // A third line would be a third argument. Reading exactly two shows that the path arrived
        // whole, as one argument.
        EXPECT_FALSE(std::getline(in, extra)) << extra;
        printFile = path;
        EXPECT_EQ(fs::path(path).filename(), "tmp.qmp");
        EXPECT_TRUE(fs::exists(path));
        EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0)
            << Text(ui.Last(CScriptedUiServices::CRequest::MessageBox)->text);

        // A start that fails says so and leaves the window open.
        fs::remove(Tmp("editor/sabrel"));
        // The second output is possible because the first one kept the window. With the program
        // gone, the start must fail and be reported.
        Press(Bottom(), CDlgWizardBottom::IDC_NEXT);
        EXPECT_EQ(Text(ui.Last(CScriptedUiServices::CRequest::MessageBox)->text),
                  "問題作成エディタの起動に失敗しました。");
        EXPECT_FALSE(dlg.IsModalEnded());
        dlg.SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(result, 1);
    // The handed-over file is the editor's; the run took its part files with it.
    EXPECT_TRUE(fs::exists(printFile));
    // The recording script does not clean up as the real editor does, so the test removes the
    // folder that was handed over.
    fs::remove_all(fs::path(printFile).parent_path());
}

TEST_F(WizardTest, ACancelledRunTakesItsPrintFileAndFolderWithIt) {
    std::string folder;
    Run([&](CUlmarcSDlg& dlg) {
        ChooseBookAndGoOn(dlg);
        ChooseFirstQuestion(dlg);
        CString path;
        // Writes the print file as the output would but starts no editor, so the file still
        // belongs to the run when the window closes.
        ASSERT_TRUE(dlg.GeneratePrintData(path, FALSE, FALSE));
        folder = fs::path(path.GetString()).parent_path().string();
        EXPECT_TRUE(fs::exists(path.GetString()));
        dlg.SendMessage(WM_CLOSE);
    });
    // A failed ASSERT inside the script leaves only the script. Without this check an empty path
    // would count as a removed folder and the test would pass for nothing.
    ASSERT_FALSE(folder.empty());
    EXPECT_FALSE(fs::exists(folder));
}

// Uses the built editor through a link in the editor folder. Once it has loaded the sheet it owns
// the folder and removes it, so the vanished folder is the sign that loading is done.
TEST_F(WizardTest, TheRealEditorLoadsTheHandedOverFileAndRemovesItsFolder) {
    fs::create_symlink(QM_SABREL, Tmp("editor/sabrel"));
    const std::string printFile = HandToTheEditor();
    const fs::path folder = fs::path(printFile).parent_path();
    ASSERT_TRUE(fs::exists(folder));
    // Up to 600 waits of 50 ms, 30 seconds, since a whole program has to start and load first.
    for (int i = 0; i < 600 && fs::exists(folder); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(folder)) << folder;
    // The editor stays open on the untitled sheet: end the one this run started.
    EndEditorOf(printFile);
}

// The whole run as a teacher sees it: the search's window at its output, and beside it the sheet
// it made in the real sheet editor (which writes a picture of its window once it shows the sheet).
TEST_F(WizardTest, TheWholeRunEndsWithTheSheetInTheEditor) {
    fs::create_symlink(QM_SABREL, Tmp("editor/sabrel"));
    const std::string editorPicture = Tmp("sabrel.png");
    // Set before the run, because the editor inherits the environment at the moment it is started.
    // It is unset afterwards so that editors started by later tests write no picture.
    setenv("QM_WINDOW_PICTURE", editorPicture.c_str(), 1);
    QImage search;
    const std::string printFile = HandToTheEditor(&search);
    unsetenv("QM_WINDOW_PICTURE");
    for (int i = 0; i < 600 && !fs::exists(editorPicture); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The picture is on disk by now or the wait has run out; either way the editor is ended before
    // the checks, so a failing one leaves no process behind.
    EndEditorOf(printFile);
    QImage editor(QString::fromStdString(editorPicture));
    ASSERT_FALSE(editor.isNull()) << editorPicture;
    ASSERT_FALSE(search.isNull());
    // The sheet's text stands on the editor's white page: dark pixels in its middle part.
    int ink = 0;
    // Looks at the middle half in both directions, which leaves out the frame, menus and bars at
    // the edges. Pixels with a grey value below 100 count as ink, and more than 200 of them mean
    // that text was drawn.
    for (int y = editor.height() / 4; y < editor.height() * 3 / 4; ++y)
        for (int x = editor.width() / 4; x < editor.width() * 3 / 4; ++x)
            ink += qGray(editor.pixel(x, y)) < 100;
    EXPECT_GT(ink, 200);
    // Both windows side by side with a gap of 20 pixels, as high as the taller one. The grey fill
    // shows in the gap and below the shorter picture.
    QImage whole(search.width() + 20 + editor.width(), std::max(search.height(), editor.height()),
                 QImage::Format_RGB32);
    whole.fill(QColor(64, 64, 64));
    QPainter p(&whole);
    p.drawImage(0, 0, search);
    p.drawImage(search.width() + 20, 0, editor);
    // The painter must let go of the image before it is saved.
    p.end();
    EXPECT_TRUE(whole.save("wizard_whole_run.png"));
}

// The stops that once ended the process end the run instead: the host lives on with a result of 0.
TEST_F(WizardTest, AFatalStopEndsTheRunNotTheHost) {
    // Out of memory: the message, then 0.
    EXPECT_EQ(Run([](CUlmarcSDlg& dlg) { dlg.FatalOutOfMemory(); }), 0);
    EXPECT_EQ(Text(ui.Last(CScriptedUiServices::CRequest::MessageBox)->text),
              "動作に必要なメモリを確保できません。");
    EXPECT_EQ(Text(ui.Last(CScriptedUiServices::CRequest::MessageBox)->caption), "Lumvik");

    // A button's pictures of different sizes: no message, 0, no window left.
    const int boxes = ui.CountRequests(CScriptedUiServices::CRequest::MessageBox);
    // A picture of 2 by 2 pixels takes the place of bitmap 1002, so the pictures of one button no
    // longer have the same size and the window cannot be built.
    std::ofstream(Tmp("small.xpm"))
        << "/* XPM */\nstatic const char *s[] = {\n\"2 2 1 1\",\n\"a c #FF0000\",\n"
           "\"aa\",\n\"aa\"\n};\n";
    ASSERT_TRUE(AfxAddResourceText("1002 BITMAP \"small.xpm\"\n", Tmp("").c_str()));
    bool scripted = false;
    // The run stops while the window is still being built, before it becomes modal. The script is
    // therefore never called, and the flag proves it.
    EXPECT_EQ(Run([&](CUlmarcSDlg&) { scripted = true; }), 0);
    // Puts the normal pictures back before the checks, or the last run of this test would stop in
    // the same way.
    AfxResetResources();
    EXPECT_FALSE(scripted);
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), boxes);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible());
    // Instances left behind would be found again by the next run, so both must be gone although
    // the window was never finished.
    EXPECT_EQ(CDlgWizardBottom::PeekInstance(), nullptr);
    EXPECT_EQ(CDlgSelectBook::PeekInstance(), nullptr);

    // And the next run stands as ever.
    EXPECT_EQ(Run([](CUlmarcSDlg& dlg) { dlg.SendMessage(WM_CLOSE); }), 1);
}

// Makes pictures of two windows that lie over the wizard: the real confirmation box, and the
// splash. A chapter is chosen first, since the box appears only when a change of book would lose
// something.
TEST_F(WizardTest, TheConfirmationBoxAndTheSplashOverTheWindow) {
    Run([this](CUlmarcSDlg& dlg) {
        ChooseBookAndGoOn(dlg);
        ClickLine(Index(dlg, 1).GetList(), 0);
        Press(Bottom(), CDlgWizardBottom::IDC_BACK);
        // The real box, as the program shows it, pictured and cancelled.
        AfxSetUiServices(AfxGetQtUiServices());
        std::string shot;
        // The timer is set before the click, because the click does not return until the real box
        // is closed. It fires inside the box's own event loop, takes the picture and cancels the
        // box.
        QTimer::singleShot(50, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->grab().save("wizard_confirmation.png");
                shot = "wizard_confirmation.png";
                box->button(QMessageBox::Cancel) ? box->button(QMessageBox::Cancel)->click() : box->reject();
            }
        });
        ClickLine(Book(dlg).GetBookList(), 1);
        // The scripted services return at once, so that later requests of the run are recorded
        // again instead of waiting for a person.
        AfxSetUiServices(&ui);
        // Stays empty if no box came up, so this also proves that the question was asked.
        EXPECT_EQ(shot, "wizard_confirmation.png");
        EXPECT_EQ(Book(dlg).GetBookList().GetCurSel(), 0);

        CMDlgSplash splash;
        ASSERT_TRUE(splash.Show(&dlg));
        Settle(splash);
        QImage window = dlg.GetWidget()->grab().toImage();
        QPainter p(&window);
        // Grabbing a window leaves out other top-level windows, so the splash is painted into the
        // picture by hand. Its corner is converted through screen coordinates to find its place
        // over the wizard.
        const QPoint at = dlg.GetWidget()->mapFromGlobal(splash.GetWidget()->mapToGlobal(QPoint(0, 0)));
        p.drawImage(at, splash.GetWidget()->grab().toImage());
        p.end();
        EXPECT_TRUE(window.save("wizard_splash.png"));
        splash.DestroyWindow();
        dlg.SendMessage(WM_CLOSE);
    });
}

} // namespace
