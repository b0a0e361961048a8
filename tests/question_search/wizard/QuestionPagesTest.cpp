// The question page (7.120) and the output page (7.121) in the real main dialog of a search run
// on the demo bank: a re-search restores chapter 1 of textbook 110, the run goes to the question
// page, which lists the chapter's questions big and small, checks, filters and previews them;
// then to the output page, with the editor's choices of a re-search.
#include "tests/question_search/SearchTestUtil.h"

#include "question_search/UlmarcSMain.h"
#include "question_search/ResearchInfo.h"
#include "question_search/wizard/DlgSelectBook.h"
#include "question_search/wizard/DlgSelectIndex.h"
#include "question_search/wizard/DlgSelectOutput.h"
#include "question_search/wizard/DlgSelectQuestion.h"
#include "question_search/wizard/UlmarcSDlg.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <chrono>
#include <thread>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QXmlStreamReader>

using namespace searchtest;

namespace {

// Textbook 110 (0x6e), its chapter 1; the question kinds of the restored search.
const char kInfo[] = "<SearchProgID>Ulmarc</SearchProgID>\r\n<SearchInfo>\r\n[0]0000,006e\r\n[1]006e0001,\r\n"
                     "[2]\r\n[3]\r\n[4]3\r\n[5]0,0\r\n</SearchInfo>\r\n";

std::string Pictures(const char* name) {
    return std::string(QM_WIZARD_PICTURES) + "/" + name;
}

class QuestionPagesTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        InstallDemoBank(QM_BANK_SETUP, QM_BANK_FOLDER);
        m_info = Tmp("research.txt");
        std::ofstream(m_info, std::ios::binary) << Utf16File(kInfo);
    }
    // A re-search run whose window the script works in before it closes it.
    void Run(std::function<void(CUlmarcSDlg&)> script,
             research::MONDAI_ID_NODE2 record = {{110, 1, 0, 0, 0, 0, 1, 0, 1}, nullptr}) {
        ui.RunModal([script](CWnd& window) {
            auto& dialog = static_cast<CUlmarcSDlg&>(window);
            script(dialog);
            dialog.SendMessage(WM_CLOSE);
        });
        research::MONDAI_ID_NODE2 records[1] = {record};
        research::SEARCH_REQUEST20 request = {"Ulmarc", m_info.c_str(), "", records};
        research::SEARCH_RESULT result = {};
        UlmarcRunSearch(&request, &result, 3);
        std::free(result.pszPath);
        for (research::MONDAI_ID_NODE2* p = result.list.pFirst2; p;) {
            research::MONDAI_ID_NODE2* next = p->pNext;
            std::free(p);
            p = next;
        }
    }
    static int Checked(ListCtrlForQuestion& list) { return list.CountChecked(); }
    static std::string Count(CWnd& page) {
        CString text;
        page.GetDlgItemText(IDC_QUESTION_COUNT, text);
        return Utf8(text);
    }
    static int BigQuestions(ListCtrlForQuestion& list) {
        int n = 0;
        for (int i = 0; i < list.GetItemCount(); ++i) n += list.GetParentItem(i) < 0;
        return n;
    }
    // A click on a radio button's round mark, which a click past its text would miss.
    static void ClickMark(CWnd& page, int id) {
        QWidget* w = page.GetDlgItem(id)->GetWidget();
        ASSERT_NE(w, nullptr) << id;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    }
    // Clicks each of the filters that is on; gives those it turned off.
    static std::vector<int> TurnFiltersOff(CWnd& page) {
        std::vector<int> turned;
        for (int id : {IDC_FILTER_TEXTBOOK, IDC_FILTER_WORKBOOK, IDC_FILTER_SUPPLEMENT})
            if (page.IsDlgButtonChecked(id) == BST_CHECKED) {
                Click(page, id);
                turned.push_back(id);
            }
        return turned;
    }
    static const QS_NODE* NodeOf(ListCtrlForQuestion& list, int row) {
        return reinterpret_cast<const QS_NODE*>(list.GetItemData(row));
    }

    std::string m_info;
};

} // namespace

TEST_F(QuestionPagesTest, QuestionPageListsChecksFiltersAndPreviews) {
    bool reached = false;
    Run([&](CUlmarcSDlg& dialog) {
        dialog.GoToStep(CUlmarcSDlg::kQuestionStep);
        auto* page = dynamic_cast<CDlgSelectQuestion*>(dialog.GetPage(dialog.GetCurrentPageIndex()));
        ASSERT_NE(page, nullptr);
        reached = true;
        ListCtrlForQuestion& list = page->GetList();
        const int rows = list.GetItemCount();
        ASSERT_GT(rows, 2);
        // Big questions stand at the top level, their small ones below them.
        EXPECT_EQ(list.GetParentItem(0), -1);
        int smalls = 0;
        for (int i = 0; i < rows; ++i) smalls += list.GetParentItem(i) >= 0;
        EXPECT_GT(smalls, 0);
        for (int i = 0; i < CUlmarcSDlg::kPageCount; ++i)
            EXPECT_EQ(dialog.GetPage(i)->IsWindowVisible(), i == dialog.GetCurrentPageIndex())
                << "page " << i;
        EXPECT_TRUE(AfxSaveWindowImage(&dialog, Pictures("question_page.png").c_str()));

        // Nothing checked: the count is 0, only 全て選択 is offered and the step is not done.
        EXPECT_EQ(Count(*page), "0");
        EXPECT_TRUE(page->GetDlgItem(IDC_CHECK_ALL)->IsWindowEnabled());
        EXPECT_FALSE(page->GetDlgItem(IDC_CLEAR_ALL)->IsWindowEnabled());
        EXPECT_EQ(dialog.GetPageCompleteFlag(dialog.GetCurrentPageIndex()), 0);

        // 全て選択 checks every row and disables itself; the count is that of the big questions.
        // 全て解除 clears them without asking, every checked question being in the database.
        Click(*page, IDC_CHECK_ALL);
        EXPECT_EQ(Checked(list), rows);
        EXPECT_EQ(Count(*page), std::to_string(BigQuestions(list)));
        EXPECT_FALSE(page->GetDlgItem(IDC_CHECK_ALL)->IsWindowEnabled());
        EXPECT_TRUE(page->GetDlgItem(IDC_CLEAR_ALL)->IsWindowEnabled());
        EXPECT_EQ(dialog.GetPageCompleteFlag(dialog.GetCurrentPageIndex()), 1);
        const int asked = ui.CountRequests(CScriptedUiServices::CRequest::MessageBox);
        Click(*page, IDC_CLEAR_ALL);
        EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), asked);
        EXPECT_EQ(Checked(list), 0);
        EXPECT_EQ(Count(*page), "0");
        EXPECT_FALSE(page->GetDlgItem(IDC_CLEAR_ALL)->IsWindowEnabled());

        // Checking a big question checks its small ones; the count and both buttons follow.
        list.SetCheckCascade(0, kCheckChecked);
        EXPECT_EQ(Checked(list), 1 + list.GetChildCount(0));
        EXPECT_EQ(Count(*page), "1");
        EXPECT_TRUE(page->GetDlgItem(IDC_CHECK_ALL)->IsWindowEnabled());
        EXPECT_TRUE(page->GetDlgItem(IDC_CLEAR_ALL)->IsWindowEnabled());

        // The preview on: the focused question's page in the viewer below the list, with ink
        // where its text stands (the top of the page); nothing when no row is selected.
        Click(*page, IDC_SHOW_PREVIEW);
        EXPECT_TRUE(page->IsPreviewOn());
        EXPECT_EQ(page->GetViewer().GetShownBitmap(), nullptr);
        list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        const QImage shown = ImageOf(page->GetViewer().GetShownBitmap());
        ASSERT_FALSE(shown.isNull());
        EXPECT_GT(Ink(shown, QRect(0, 0, shown.width(), shown.height() / 3)), 500);
        EXPECT_TRUE(AfxSaveWindowImage(&dialog, Pictures("question_page_preview.png").c_str()));
        Click(*page, IDC_SHOW_PREVIEW);
        EXPECT_FALSE(page->IsPreviewOn());
        EXPECT_EQ(page->GetViewer().GetShownBitmap(), nullptr);

        // Every source filter off: the list keeps only what no filter governs (kinds 3 and 9);
        // the checks of the hidden rows come back with the filters.
        const std::vector<int> turned = TurnFiltersOff(*page);
        EXPECT_FALSE(turned.empty());
        for (int i = 0; i < list.GetItemCount(); ++i) {
            const int kind = NodeOf(list, i)->GetKind();
            EXPECT_TRUE(kind == 3 || kind == 9) << i << " kind " << kind;
        }
        EXPECT_TRUE(AfxSaveWindowImage(&dialog, Pictures("question_page_filters_off.png").c_str()));
        for (int id : turned) Click(*page, id);
        EXPECT_EQ(list.GetItemCount(), rows);
        EXPECT_EQ(list.GetCheck(0), kCheckChecked);
        EXPECT_EQ(Count(*page), "1");
    });
    EXPECT_TRUE(reached);
}

TEST_F(QuestionPagesTest, OutputPageOffersTheEditorAndTheChecksOutcome) {
    bool reached = false;
    Run([&](CUlmarcSDlg& dialog) {
        dialog.GoToStep(CUlmarcSDlg::kQuestionStep);
        auto* questions = dynamic_cast<CDlgSelectQuestion*>(dialog.GetPage(dialog.GetCurrentPageIndex()));
        ASSERT_NE(questions, nullptr);
        ListCtrlForQuestion& list = questions->GetList();
        ASSERT_GT(list.GetItemCount(), 5);
        ASSERT_EQ(list.GetParentItem(5), -1);
        // A big question with two of its three small ones (so partly checked), and another.
        list.SetCheckCascade(0, kCheckChecked);
        list.SetCheckCascade(1, kCheckUnchecked);
        ASSERT_EQ(list.GetCheck(0), kCheckPartial);
        list.SetCheckCascade(5, kCheckChecked);
        std::vector<int> expected;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetCheck(i) != kCheckUnchecked)
                expected.push_back(NodeOf(list, i)->record.nQuestionId * 100 +
                                   NodeOf(list, i)->record.nSubId);
        ASSERT_EQ(expected.size(), 4u);
        dialog.GoToStep(CUlmarcSDlg::kOutputStep);
        // Leave committed the checked and partly checked rows, in list order.
        std::vector<int> committed;
        const CWdsRecordList& records = questions->GetQuestionStorage()->GetCommitted();
        for (POSITION pos = records.GetHeadPosition(); pos;) {
            const auto* q = dynamic_cast<const WDS_DATA_SELECTQUESTION_BASE*>(records.GetNext(pos));
            committed.push_back(q ? q->nQuestionId * 100 + q->nSubId : -1);
        }
        EXPECT_EQ(committed, expected);
        auto* page = dynamic_cast<CDlgSelectOutput*>(dialog.GetPage(dialog.GetCurrentPageIndex()));
        ASSERT_NE(page, nullptr);
        reached = true;
        ASSERT_NE(page->GetOutputStorage(), nullptr);
        // A re-search hands its sheet back to the editor: the editor's format is chosen, the
        // converted formats and keeping the search open are not offered; the settings are.
        EXPECT_EQ(page->IsDlgButtonChecked(IDC_OUTPUT_EDITOR), (UINT)BST_CHECKED);
        EXPECT_EQ(page->IsDlgButtonChecked(IDC_KEEP_SEARCH), (UINT)BST_UNCHECKED);
        for (int id : {IDC_OUTPUT_HTML, IDC_OUTPUT_WORD, IDC_OUTPUT_ICHITARO, IDC_KEEP_SEARCH})
            EXPECT_FALSE(page->GetDlgItem(id)->IsWindowEnabled()) << id;
        for (int id : {IDC_OUTPUT_EDITOR, IDC_PAGE_SETUP, IDC_LAYOUT_SETUP})
            EXPECT_TRUE(page->GetDlgItem(id)->IsWindowEnabled()) << id;
        EXPECT_EQ(dialog.GetPageCompleteFlag(dialog.GetCurrentPageIndex()), 1);
        EXPECT_TRUE(AfxSaveWindowImage(&dialog, Pictures("output_page.png").c_str()));

        // Leave stores only the rows the filters show: with every filter off the chosen
        // questions are hidden, so they leave the selection, and the list shown again after
        // the filters are back has them unchecked.
        dialog.GoToStep(CUlmarcSDlg::kQuestionStep);
        const std::vector<int> turned = TurnFiltersOff(*questions);
        ASSERT_FALSE(turned.empty());
        dialog.GoToStep(CUlmarcSDlg::kOutputStep);
        EXPECT_TRUE(questions->GetQuestionStorage()->GetCommitted().IsEmpty());
        dialog.GoToStep(CUlmarcSDlg::kQuestionStep);
        for (int id : turned) Click(*questions, id);
        EXPECT_EQ(list.CountChecked(), 0);
    });
    EXPECT_TRUE(reached);
}

// A plain search's output page: the sheet editor of this build in the editor folder, and Word's
// class key as the demo's setup writes it, or not. Ichitaro's is never written here.
TEST_F(QuestionPagesTest, OutputPageOfAPlainSearchOffersWhatIsAvailable) {
    std::filesystem::create_directories(Tmp("editor"));
    std::filesystem::create_symlink(QM_SABREL, Tmp("editor/sabrel"));
    SetValue(HKEY_LOCAL_MACHINE, kProductPath, "EditPath", Tmp("editor"));
    struct Case {
        bool wordKey;
        const char* picture;
    } cases[] = {{true, "output_page_normal.png"}, {false, "output_page_word_disabled.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        if (!c.wordKey) RegDeleteKeyA(HKEY_CLASSES_ROOT, "Word.Application");
        bool reached = false;
        ui.RunModal([&](CWnd& window) {
            auto& dialog = static_cast<CUlmarcSDlg&>(window);
            dialog.GoToStep(CUlmarcSDlg::kOutputStep);
            auto* page = dynamic_cast<CDlgSelectOutput*>(dialog.GetPage(dialog.GetCurrentPageIndex()));
            if (page) {
                reached = true;
                EXPECT_EQ(page->IsDlgButtonChecked(IDC_OUTPUT_EDITOR), (UINT)BST_CHECKED);
                EXPECT_EQ(page->IsDlgButtonChecked(IDC_KEEP_SEARCH), (UINT)BST_CHECKED);
                for (int id :
                     {IDC_OUTPUT_EDITOR, IDC_OUTPUT_HTML, IDC_KEEP_SEARCH, IDC_PAGE_SETUP, IDC_LAYOUT_SETUP})
                    EXPECT_TRUE(page->GetDlgItem(id)->IsWindowEnabled()) << id;
                EXPECT_EQ(page->GetDlgItem(IDC_OUTPUT_WORD)->IsWindowEnabled(), c.wordKey);
                EXPECT_FALSE(page->GetDlgItem(IDC_OUTPUT_ICHITARO)->IsWindowEnabled());
                // A choice goes into the storage at once.
                ClickMark(*page, IDC_OUTPUT_HTML);
                EXPECT_EQ(page->GetOutputStorage()->GetFormat(), 1);
                ClickMark(*page, IDC_OUTPUT_EDITOR);
                EXPECT_EQ(page->GetOutputStorage()->GetFormat(), 0);
                EXPECT_TRUE(AfxSaveWindowImage(&dialog, Pictures(c.picture).c_str()));
            }
            dialog.SendMessage(WM_CLOSE);
        });
        UlmarcRunSearch(nullptr, nullptr, 3);
        EXPECT_TRUE(reached);
    }
}

// The sheet of a re-search holds a question the databases lack (an edited one, numbered beyond
// them): the page lists it checked, and unchecking it asks once; No keeps it.
TEST_F(QuestionPagesTest, GuardAsksOnceForAnUnregisteredQuestion) {
    bool reached = false;
    Run(
        [&](CUlmarcSDlg& dialog) {
            // A re-search opens on the question page.
            EXPECT_EQ(dialog.GetCurrentStep(), CUlmarcSDlg::kQuestionStep);
            dialog.GoToStep(CUlmarcSDlg::kQuestionStep);
            auto* page = dynamic_cast<CDlgSelectQuestion*>(dialog.GetPage(dialog.GetCurrentPageIndex()));
            ASSERT_NE(page, nullptr);
            ListCtrlForQuestion& list = page->GetList();
            int row = -1;
            for (int i = 0; i < list.GetItemCount(); ++i) {
                const auto* node = reinterpret_cast<const QS_NODE*>(list.GetItemData(i));
                if (node && node->GetKind() == 9) row = i;
            }
            ASSERT_GE(row, 0) << "the caller's question is not listed";
            reached = true;
            EXPECT_EQ(list.GetCheck(row), kCheckChecked);
            const int before = ui.CountRequests(CScriptedUiServices::CRequest::MessageBox);
            ui.AnswerMessageBox(IDNO);
            list.ToggleCheck(row);
            EXPECT_EQ(list.GetCheck(row), kCheckChecked);
            EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), before + 1);
            ASSERT_NE(ui.Last(CScriptedUiServices::CRequest::MessageBox), nullptr);
            const CScriptedUiServices::CRequest asked = *ui.Last(CScriptedUiServices::CRequest::MessageBox);
            EXPECT_EQ(asked.nType, (UINT)(MB_YESNO | MB_ICONEXCLAMATION));
            EXPECT_NE(Utf8(asked.text).find("データベースに登録されていない問題"), std::string::npos);
            // 全て解除 asks the same; No changes nothing.
            ui.AnswerMessageBox(IDNO);
            Click(*page, IDC_CLEAR_ALL);
            EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), before + 2);
            EXPECT_EQ(list.GetCheck(row), kCheckChecked);
            // With the preview on, the caller's question shows the notice picture.
            Click(*page, IDC_SHOW_PREVIEW);
            list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            EXPECT_NE(page->GetViewer().GetShownBitmap(), nullptr);
            EXPECT_EQ(page->GetViewer().GetImageRect(), CRect(0, 0, 300, 50));
            EXPECT_TRUE(AfxSaveWindowImage(&dialog, Pictures("question_page_notice.png").c_str()));
            // Every filter off leaves the caller's question (kind 9), which no filter governs.
            TurnFiltersOff(*page);
            ASSERT_GE(list.GetItemCount(), 1);
            for (int i = 0; i < list.GetItemCount(); ++i)
                EXPECT_EQ(reinterpret_cast<const QS_NODE*>(list.GetItemData(i))->GetKind(), 9) << i;
            // The question as the desktop's message box puts it (the layer's message box, built
            // from what the page asked).
            QMessageBox box;
            box.setWindowTitle(QStringFromAnsi(asked.caption));
            box.setText(QStringFromAnsi(asked.text));
            box.setIcon(QMessageBox::Warning);
            box.addButton(QString::fromUtf8("はい(&Y)"), QMessageBox::YesRole);
            box.addButton(QString::fromUtf8("いいえ(&N)"), QMessageBox::NoRole);
            box.show();
            box.adjustSize();
            QCoreApplication::processEvents();
            EXPECT_TRUE(box.grab().save(Pictures("guard_message_box.png").c_str()));
        },
        {{110, 1, 1, 1, 0, 0, 99980123, 0, 1}, nullptr});
    EXPECT_TRUE(reached);
}

namespace {

// The row of a list box whose text holds the given words, -1 when none does.
int RowWith(CListBox& list, const char* words) {
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        if (Utf8(text).find(words) != std::string::npos) return i;
    }
    return -1;
}

std::string Utf16Bytes(const char* text) {
    return Utf16File(text).substr(2);
}

} // namespace

// A plain search from start to end: the second-year textbook, its first chapter and the chapter
// of the data CD, a question of each, the editor's output; a fake sheet editor in the program
// folder receives /k1 and a UTF-16 print file that holds the CD's question, and the run leaves
// none of the files it assembled the print file from.
TEST_F(QuestionPagesTest, APlainSearchHandsItsSheetToTheEditor) {
    const std::string received = Tmp("received");
    {
        std::ofstream fake(Tmp("inst/sabrel"));
        fake << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$1\" \"$2\" > '" << received << ".args'\ncp \"$2\" '"
             << received << ".qmp'\nmv '" << received << ".args' '" << received << ".done'\n";
    }
    std::filesystem::permissions(Tmp("inst/sabrel"), std::filesystem::perms::owner_all);
    bool reached = false;
    int cdQuestion = 0;
    ui.RunModal([&](CWnd& window) {
        auto& dialog = static_cast<CUlmarcSDlg&>(window);
        auto* book = dynamic_cast<CDlgSelectBook*>(dialog.GetPage(dialog.GetCurrentPageIndex()));
        const int second = book ? RowWith(book->GetBookList(), "2年") : -1;
        if (second < 0) {
            ADD_FAILURE() << "not on the book page, or no second-year textbook";
            dialog.SendMessage(WM_CLOSE);
            return;
        }
        book->GetBookList().SetCurSel(second);
        book->OnListSelChange(&book->GetBookList());
        dialog.GoToStep(1);
        auto* chapters = dynamic_cast<CDlgSelectIndexBase*>(dialog.GetPage(dialog.GetCurrentPageIndex()));
        const int first = chapters ? RowWith(chapters->GetList(), "式の計算") : -1;
        const int cd = chapters ? RowWith(chapters->GetList(), "資料CD") : -1;
        if (first < 0 || cd < 0) {
            ADD_FAILURE() << "the chapters are not listed";
            dialog.SendMessage(WM_CLOSE);
            return;
        }
        for (int row : {first, cd}) {
            chapters->GetList().SetSel(row, TRUE);
            chapters->SendMessage(WM_COMMAND, MAKEWPARAM(chapters->GetListId(), LBN_SELCHANGE),
                                  (LPARAM)chapters->GetList().GetSafeHwnd());
        }
        dialog.GoToStep(CUlmarcSDlg::kQuestionStep);
        auto* questions = dynamic_cast<CDlgSelectQuestion*>(dialog.GetPage(dialog.GetCurrentPageIndex()));
        if (!questions) {
            ADD_FAILURE() << "not on the question page";
            dialog.SendMessage(WM_CLOSE);
            return;
        }
        ListCtrlForQuestion& list = questions->GetList();
        int installed = -1, onCd = -1;
        for (int i = 0; i < list.GetItemCount(); ++i) {
            const auto* node = reinterpret_cast<const QS_NODE*>(list.GetItemData(i));
            if (!node || list.GetParentItem(i) >= 0) continue;
            if (node->record.HasHighPath()) {
                if (onCd < 0) {
                    onCd = i;
                    cdQuestion = node->record.nQuestionId;
                }
            } else if (installed < 0) {
                installed = i;
            }
        }
        if (installed < 0 || onCd < 0) {
            ADD_FAILURE() << "no installed question or none on the data CD";
            dialog.SendMessage(WM_CLOSE);
            return;
        }
        list.SetCheckCascade(installed, kCheckChecked);
        list.SetCheckCascade(onCd, kCheckChecked);
        dialog.GoToStep(CUlmarcSDlg::kOutputStep);
        auto* output = dynamic_cast<CDlgSelectOutput*>(dialog.GetPage(dialog.GetCurrentPageIndex()));
        ASSERT_NE(output, nullptr);
        output->CheckDlgButton(IDC_KEEP_SEARCH, BST_UNCHECKED);
        output->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KEEP_SEARCH, BN_CLICKED),
                            (LPARAM)output->GetDlgItem(IDC_KEEP_SEARCH)->GetSafeHwnd());
        reached = true;
        dialog.GoToStep(CUlmarcSDlg::kLastStep + 1);
        if (dialog.GetSafeHwnd() && dialog.IsWindowVisible()) dialog.SendMessage(WM_CLOSE);
    });
    UlmarcRunSearch(nullptr, nullptr, 3);
    ASSERT_TRUE(reached);
    for (int i = 0; i < 100 && !std::filesystem::exists(received + ".done"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(received + ".done"));
    std::ifstream args(received + ".done");
    std::string flag, handed;
    std::getline(args, flag);
    std::getline(args, handed);
    EXPECT_EQ(flag, "/k1");
    std::ifstream in(received + ".qmp", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 2u);
    EXPECT_EQ(bytes.compare(0, 2, "\xff\xfe"), 0);
    EXPECT_NE(bytes.find(Utf16Bytes("<print>")), std::string::npos);
    // Well-formed XML from its first character to its last.
    QXmlStreamReader xml(
        QString::fromUtf16((const char16_t*)(bytes.data() + 2), (qsizetype)(bytes.size() - 2) / 2));
    while (!xml.atEnd()) xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
    // The CD's question, whose rows only the CD's database holds.
    EXPECT_NE(bytes.find(Utf16Bytes("直線上の点の座標は、式に代入して求める。")), std::string::npos);
    // Of what the run wrote in its folder and the temporary folder, only the handed file and
    // the questions' linked files are left: no part file.
    ASSERT_FALSE(handed.empty());
    const std::filesystem::path sheet = std::filesystem::canonical(handed);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Tmp("temp"))) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        if (std::filesystem::canonical(entry.path()) == sheet) continue;
        if (name.rfind("qmp", 0) == 0 || name.find(".tmp") != std::string::npos) left.push_back(name);
    }
    std::string names;
    for (const std::string& name : left) names += name + " ";
    EXPECT_TRUE(left.empty()) << names;
    // The CD question's picture, copied from the CD's image folder beside the sheet.
    EXPECT_TRUE(std::filesystem::exists(sheet.parent_path() / (std::to_string(cdQuestion) + "-0-01.png")))
        << cdQuestion;
    EXPECT_EQ(sheet.parent_path().parent_path(), std::filesystem::canonical(Tmp("temp")));
}

namespace {

// A bank of one textbook chapter whose questions come from every source, one of them the
// source no filter may hide (37).
class KindThreeQuestionPageTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        Install();
        std::filesystem::remove(Tmp("mdb/UlmarcKEY.mdb"));
        std::string error;
        ASSERT_TRUE(dbtest::WriteDatabase(Tmp("mdb/UlmarcKEY.mdb"), kPassword,
                                          std::string(dbtest::KeyTables()) +
                                              "INSERT INTO M05 VALUES (12, 'データCD 12');"
                                              "INSERT INTO M10 VALUES (12, '数学Ⅰ');"
                                              "INSERT INTO M20 VALUES (12, 1, 0, 0, 0, 0, '第1章 数と式');"
                                              "INSERT INTO M30 VALUES (12, 1, 0, 0, 0, 0, 1, 501, 0,"
                                              " '教科書の問題', 3, 1, 12);"
                                              "INSERT INTO M30 VALUES (12, 1, 0, 0, 0, 0, 1, 502, 0,"
                                              " '問題集の問題', 23, 1, 12);"
                                              "INSERT INTO M30 VALUES (12, 1, 0, 0, 0, 0, 1, 503, 0,"
                                              " '補充問題', 33, 1, 12);"
                                              "INSERT INTO M30 VALUES (12, 1, 0, 0, 0, 0, 1, 504, 0,"
                                              " '発展問題', 37, 1, 12);",
                                          &error))
            << error;
        m_info = Tmp("research.txt");
        std::ofstream(m_info, std::ios::binary)
            << Utf16File("<SearchProgID>Ulmarc</SearchProgID>\r\n<SearchInfo>\r\n[0]0000,000c\r\n"
                         "[1]000c0001,\r\n[2]\r\n[3]\r\n[4]3\r\n[5]0,0\r\n</SearchInfo>\r\n");
    }
    std::string m_info;
};

} // namespace

// A question of the source no filter governs in the list: every filter is on, whatever the
// search had stored, and none can be turned off.
TEST_F(KindThreeQuestionPageTest, TurnsEveryFilterOnAndDisablesThem) {
    const int filters[] = {IDC_FILTER_TEXTBOOK, IDC_FILTER_WORKBOOK, IDC_FILTER_SUPPLEMENT};
    bool reached = false;
    ui.RunModal([&](CWnd& window) {
        auto& dialog = static_cast<CUlmarcSDlg&>(window);
        dialog.GoToStep(CUlmarcSDlg::kQuestionStep);
        auto* page = dynamic_cast<CDlgSelectQuestion*>(dialog.GetPage(dialog.GetCurrentPageIndex()));
        if (page) {
            // The search had every filter off when the page was last left.
            dialog.GoToStep(CUlmarcSDlg::kQuestionStep - 1);
            for (int i = 0; i < 3; ++i) page->GetQuestionStorage()->SetFilter(i, FALSE);
            dialog.GoToStep(CUlmarcSDlg::kQuestionStep);
            reached = dialog.GetPage(dialog.GetCurrentPageIndex()) == page;
            EXPECT_EQ(page->GetList().GetItemCount(), 4);
            std::set<int> kinds;
            for (int i = 0; i < page->GetList().GetItemCount(); ++i)
                kinds.insert(reinterpret_cast<const QS_NODE*>(page->GetList().GetItemData(i))->GetKind());
            EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3}));
            for (int id : filters) {
                EXPECT_EQ(page->IsDlgButtonChecked(id), (UINT)BST_CHECKED) << id;
                EXPECT_FALSE(page->GetDlgItem(id)->IsWindowEnabled()) << id;
            }
            EXPECT_FALSE(page->GetDlgItem(IDC_FILTER_GROUP)->IsWindowEnabled());
            // A click on a disabled box reaches nothing: the list stays whole.
            QWidget* box = page->GetDlgItem(IDC_FILTER_TEXTBOOK)->GetWidget();
            if (box) QTest::mouseClick(box, Qt::LeftButton);
            EXPECT_EQ(page->IsDlgButtonChecked(IDC_FILTER_TEXTBOOK), (UINT)BST_CHECKED);
            EXPECT_EQ(page->GetList().GetItemCount(), 4);
            EXPECT_TRUE(AfxSaveWindowImage(&dialog, Pictures("question_page_filters_disabled.png").c_str()));
        }
        dialog.SendMessage(WM_CLOSE);
    });
    research::MONDAI_ID_NODE2 records[1] = {{{12, 1, 0, 0, 0, 0, 501, 0, 1}, nullptr}};
    research::SEARCH_REQUEST20 request = {"Ulmarc", m_info.c_str(), "", records};
    research::SEARCH_RESULT result = {};
    UlmarcRunSearch(&request, &result, 3);
    std::free(result.pszPath);
    for (research::MONDAI_ID_NODE2* p = result.list.pFirst2; p;) {
        research::MONDAI_ID_NODE2* next = p->pNext;
        std::free(p);
        p = next;
    }
    EXPECT_TRUE(reached);
}
