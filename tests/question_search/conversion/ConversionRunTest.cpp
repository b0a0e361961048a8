// Conversions from the search window on the demo bank: Next on the output page with HTML, Word or
// Ichitaro chosen, through the real converter library and the real sheet editor once; the wait
// for the editor that keeps the window painting; a re-search that hands its file back whatever
// its restored format; the about box; the fatal stop.
#include "tests/question_search/SearchTestUtil.h"

#include "question_search/ResearchInfo.h"
#include "question_search/UlmarcSMain.h"
#include "question_search/wizard/AboutDlg.h"
#include "question_search/wizard/DlgSelectBook.h"
#include "question_search/wizard/DlgSelectIndex.h"
#include "question_search/wizard/DlgSelectOutput.h"
#include "question_search/wizard/DlgSelectQuestion.h"
#include "question_search/wizard/UlmarcSDlg.h"
#include "question_search/wizard/WizardDlgBase.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

using namespace searchtest;

namespace {

namespace fs = std::filesystem;
using Request = CScriptedUiServices::CRequest;

// Counts the paint events a widget gets.
class CPaintCounter : public QObject {
public:
    // Qt removes an event filter by itself when the filter object is destroyed, so a counter on
    // the stack may go away before the widget it watches.
    explicit CPaintCounter(QWidget* w) { w->installEventFilter(this); }
    int m_nPaints = 0;

protected:
    // Returning false passes the event on to the widget, so counting leaves the painting itself
    // unchanged.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++m_nPaints;
        return false;
    }
};

// Reads the bytes unchanged, with no line-end or encoding conversion. A file that cannot be opened
// gives an empty string, so a caller that cares has to check for that itself.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A text file as UTF-8: UTF-16 with its mark is converted, anything else is taken as it is.
std::string ReadText(const std::string& path) {
    const std::string bytes = ReadAll(path);
    // The mark is two bytes and each unit after it takes two more, so a file of 10 bytes gives (10
    // - 2) / 2 = 4 units. A file shorter than the mark is returned as it is.
    if (bytes.size() < 2 || bytes[0] != '\xff' || bytes[1] != '\xfe') return bytes;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2)
        .toStdString();
}

// A member of a zip file, by the unzip program.
std::string ZipMember(const std::string& zip, const char* member) {
    // The zip path stands in single quotes so that the blank in "out dir" survives the shell. The
    // member name is not quoted, so pass only names without blanks or shell characters. If unzip
    // finds nothing, the result is an empty string.
    const std::string command = "unzip -p '" + zip + "' " + member;
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// Sets up an installed demo bank with the converter library, an empty editor folder and an output
// folder. The editor folder stays empty until a test puts "sabrel" there, either the script of
// FakeEditor or a link to the real program, so each test decides which editor runs.
class ConversionRunTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        InstallDemoBank(QM_BANK_SETUP, QM_BANK_FOLDER);
        // The error code keeps create_symlink from throwing. A link that could not be made shows
        // up only later, when a test needs the library behind it.
        std::error_code ignored;
        fs::create_symlink(QM_QMPCNV, Tmp("inst/libqmpcnv.so"), ignored);
        // The library's version section, where the path manager reads it.
        fs::create_symlink(QM_VERSION_PROBE, Tmp("inst/libulmarc.so"), ignored);
        fs::create_directories(Tmp("editor"));
        fs::create_directories(Tmp("out dir"));
        // The program finds the editor through this value, so it must be set before the search
        // window is run.
        SetValue(HKEY_LOCAL_MACHINE, kProductPath, "EditPath", Tmp("editor"));
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a value left here would reach the tests
        // that follow.
        unsetenv("QM_CD_ROOTS");
        SearchTest::TearDown();
    }

    // The recording stand-in of the editor: its arguments one a line; it sleeps and exits as
    // the files "sleep" and "status" beside it say.
    void FakeEditor() {
        // The script empties args.txt before it appends, so the file describes the latest run
        // only. With no "sleep" file it does not wait, and with no "status" file it exits with 0.
        // The stream is a temporary, so the file is closed before its permissions are changed and
        // before it is executed.
        std::ofstream(Tmp("editor/sabrel")) << "#!/bin/sh\n"
                                               "d=$(dirname \"$0\")\n"
                                               ": > \"$d/args.txt\"\n"
                                               "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$d/args.txt\"; done\n"
                                               "[ -f \"$d/sleep\" ] && sleep \"$(cat \"$d/sleep\")\"\n"
                                               "exit \"$(cat \"$d/status\" 2>/dev/null || echo 0)\"\n";
        fs::permissions(Tmp("editor/sabrel"), fs::perms::owner_all);
    }
    // Reads the arguments and deletes the file, so a later look at args.txt tells whether the
    // editor has run since. If it has not run, the list is empty; removing a file that is not
    // there is no error.
    std::vector<std::string> EditorArguments() {
        std::vector<std::string> lines;
        std::ifstream in(Tmp("editor/args.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        fs::remove(Tmp("editor/args.txt"));
        return lines;
    }

    // Runs one search window with a script as its user and returns what UlmarcRunSearch answers.
    // Passing pInfo and pResult makes the run a re-search.
    int Run(std::function<void(CUlmarcSDlg&)> script, const void* pInfo = nullptr,
            research::SEARCH_RESULT* pResult = nullptr) {
        // The script is queued before the window exists, because UlmarcRunSearch comes back only
        // after the window has been dealt with. The cast relies on the search window being the
        // first modal window of the run.
        ui.RunModal([&](CWnd& window) {
            auto& dlg = static_cast<CUlmarcSDlg&>(window);
            Settle(dlg);
            script(dlg);
        });
        return UlmarcRunSearch(pInfo, pResult, 3);
    }

    // Book 110, its first chapter, the first question; then the output page with a format.
    static void ChooseQuestionAndFormat(CUlmarcSDlg& dlg, int nFormat, int nKeep) {
        auto* chapters = static_cast<CDlgSelectIndexBase*>(dlg.GetPage(1));
        // A re-search goes straight to the question step. An ordinary search has to choose a book
        // and a chapter first, or there would be no questions to list.
        if (!dlg.IsResearchMode()) {
            CListBox& books = static_cast<CDlgSelectBook*>(dlg.GetPage(0))->GetBookList();
            auto* w = qobject_cast<QListWidget*>(books.GetWidget());
            // A failed ASSERT leaves only this helper, not the test that called it, so the calling
            // script goes on to its next statement.
            ASSERT_TRUE(w && w->count() > 0);
            QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(w->item(0)).center());
            AfxPumpMessages();
            dlg.GoToStep(1);
            chapters->GetList().SetSel(0, TRUE);
            // The selection was made from code and not by a click, so the page is asked explicitly
            // to bring its step state up to date.
            chapters->UpdateStepState();
        }
        dlg.GoToStep(CUlmarcSDlg::kQuestionStep);
        auto* page = static_cast<CDlgSelectQuestion*>(dlg.GetPage(4));
        ASSERT_GT(page->GetList().GetItemCount(), 0);
        page->GetList().SetCheckCascade(0, kCheckChecked);
        dlg.GoToStep(CUlmarcSDlg::kOutputStep);
        // Format and keep flag go straight into the page's storage instead of through its
        // controls. Next takes both from there, while a direct call of OutputConverted gets the
        // format as its argument and only the keep flag from the storage.
        auto* output = static_cast<CWDSSelectOutput*>(dlg.GetPage(5)->GetStorage());
        output->SetFormat(nFormat);
        output->SetKeepSearchWindow(nKeep);
    }
    static void Next() {
        CWnd* w = CDlgWizardBottom::PeekInstance()->GetDlgItem(CDlgWizardBottom::IDC_NEXT);
        // The button must be enabled for the click to mean anything: Qt does not let a disabled
        // button react to the mouse, and the script would go on as if Next had been pressed.
        ASSERT_TRUE(w && w->IsWindowEnabled());
        QTest::mouseClick(w->GetWidget(), Qt::LeftButton);
        AfxPumpMessages();
    }
    // The files of the run's temporary folder, with the print file first written there.
    static std::vector<std::string> TempFiles() {
        // Folders are listed as well as files, so an empty list also means that no subfolder was
        // left. A temporary folder that does not exist counts as empty, because its error goes
        // into ec.
        std::vector<std::string> files;
        const std::string folder = CPathManager::GetInstance()->GetTempFolder().GetString();
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(folder, ec)) files.push_back(e.path().string());
        return files;
    }
    // Counts the message boxes of the whole test so far. To show that a step is silent, take the
    // count before it and compare afterwards.
    int Boxes() const { return ui.CountRequests(Request::MessageBox); }
};

TEST_F(ConversionRunTest, WordFromTheOutputPageRunsTheEditorAndShowsTheResult) {
    FakeEditor();
    // The blank in the folder and the double quotes in the name are there on purpose: both have to
    // reach the editor inside one unbroken argument.
    const std::string dst = Tmp("out dir") + "/sheet \"1\".docx";
    std::vector<std::string> args;
    std::vector<std::string> left;
    const int result = Run([&](CUlmarcSDlg& dlg) {
        ChooseQuestionAndFormat(dlg, CMainDlgBase::kOutputWord, 1);
        ui.AnswerFileDialog(dst.c_str());
        Next();
        args = EditorArguments();
        // Done and kept: the message, the window stays; the conversion's files are gone.
        const Request* box = ui.Last(Request::MessageBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Utf8(box->text), "データファイルの変換が完了しました。");
        EXPECT_EQ(Utf8(box->caption), "Lumvik");
        EXPECT_EQ(box->nType, (UINT)(MB_OK | MB_ICONINFORMATION));
        EXPECT_FALSE(dlg.IsModalEnded());
        // Listed while the window is still open, so it shows that the conversion itself cleans up
        // and does not leave that to the closing of the window.
        left = TempFiles();

        // Exits 10 and 20, and a missing editor: FALSE, no message, the window stays.
        const int boxes = Boxes();
        for (int status : {10, 20}) {
            std::ofstream(Tmp("editor/status")) << status;
            ui.AnswerFileDialog(dst.c_str());
            EXPECT_FALSE(dlg.OutputConverted(CMainDlgBase::kOutputWord)) << status;
        }
        fs::remove(Tmp("editor/status"));
        // Renamed rather than deleted, so the script can be put back below with its execute
        // permission intact.
        fs::rename(Tmp("editor/sabrel"), Tmp("editor/gone"));
        ui.AnswerFileDialog(dst.c_str());
        EXPECT_FALSE(dlg.OutputConverted(CMainDlgBase::kOutputWord));
        EXPECT_EQ(Boxes(), boxes);
        EXPECT_TRUE(TempFiles().empty());
        // Cancelled in the save dialog: nothing started, FALSE.
        fs::rename(Tmp("editor/gone"), Tmp("editor/sabrel"));
        // The run that exited with 20 left its args.txt behind. It has to go first, or the check
        // that a cancelled dialog starts nothing would find the old file.
        EditorArguments();
        ui.CancelFileDialog();
        EXPECT_FALSE(dlg.OutputConverted(CMainDlgBase::kOutputTaro));
        EXPECT_FALSE(fs::exists(Tmp("editor/args.txt")));
        EXPECT_EQ(Boxes(), boxes);

        // Ichitaro with the window not kept: "t", then the window closes.
        static_cast<CWDSSelectOutput*>(dlg.GetPage(5)->GetStorage())->SetKeepSearchWindow(0);
        ui.AnswerFileDialog((Tmp("out dir") + "/sheet.jtd").c_str());
        EXPECT_TRUE(dlg.OutputConverted(CMainDlgBase::kOutputTaro));
        EXPECT_EQ(EditorArguments()[0], "/t");
        EXPECT_TRUE(dlg.IsModalEnded());
    });
    // Closing after a finished conversion gives 1, while the fatal stop in the last test gives 0.
    EXPECT_EQ(result, 1);
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], "/w");
    EXPECT_EQ(args[2], dst);
    // The print file was the run's: deleted after the conversion, nothing left of it.
    EXPECT_FALSE(fs::exists(args[1]));
    EXPECT_TRUE(left.empty()) << left.front();
    // Each dialog the window opened had been scripted; one more or one in another place would have
    // been counted here.
    EXPECT_EQ(ui.m_nUnexpected, 0);
}

// Two timers act as the user during the conversion. The first looks at the window, asks for a
// repaint and clicks Back; the second looks at what came of it. They can fire only if the wait for
// the editor keeps handling events.
TEST_F(ConversionRunTest, TheWindowRepaintsButTakesNoClickWhileTheEditorRuns) {
    FakeEditor();
    // The editor takes two seconds, so the timers at 600 and 1200 milliseconds both fire while it
    // runs. They refer to locals of the script and must have fired before it returns, so keep the
    // sleep longer than the later timer.
    std::ofstream(Tmp("editor/sleep")) << "2";
    // The starting values are ones the checks at the end reject. If a timer does not fire, for
    // instance because the wait blocks, its values stay as they are and the test fails.
    int paintsBefore = -1, paintsDuring = -1, stepAfterClick = -1;
    bool enabledDuring = true, waitCursor = false;
    BOOL converted = FALSE;
    Run([&](CUlmarcSDlg& dlg) {
        ChooseQuestionAndFormat(dlg, CMainDlgBase::kOutputWord, 1);
        Settle(dlg);
        CPaintCounter counter(dlg.GetWidget());
        QWidget* back = CDlgWizardBottom::PeekInstance()->GetDlgItem(CDlgWizardBottom::IDC_BACK)->GetWidget();
        QTimer::singleShot(600, [&] {
            enabledDuring = dlg.GetWidget()->isEnabled();
            waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            paintsBefore = counter.m_nPaints;
            // update() only asks for a paint. The counter grows only when the event loop delivers
            // that paint, which has to happen before the second timer.
            dlg.GetWidget()->update();
            QTest::mouseClick(back, Qt::LeftButton);
        });
        QTimer::singleShot(1200, [&] {
            paintsDuring = counter.m_nPaints;
            stepAfterClick = dlg.GetCurrentStep();
        });
        ui.AnswerFileDialog((Tmp("out dir") + "/slow.docx").c_str());
        converted = dlg.OutputConverted(CMainDlgBase::kOutputWord);
        EXPECT_TRUE(dlg.GetWidget()->isEnabled());
        // A click that had merely been held back during the wait would arrive now, so the step is
        // checked once more after the messages are handled.
        AfxPumpMessages();
        EXPECT_EQ(dlg.GetCurrentStep(), CUlmarcSDlg::kOutputStep);
        dlg.SendMessage(WM_CLOSE);
    });
    EXPECT_TRUE(converted);
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(waitCursor);
    EXPECT_GE(paintsBefore, 0);
    EXPECT_GT(paintsDuring, paintsBefore);
    EXPECT_EQ(stepAfterClick, CUlmarcSDlg::kOutputStep);
    EXPECT_EQ(EditorArguments().size(), 3u);
}

// The print file goes through the converter library instead of the editor. The page and its folder
// of files must be written, the temporary files must be gone, and the page must be opened exactly
// once.
TEST_F(ConversionRunTest, HtmlGoesThroughTheConverterLibraryAndOpensThePageOnce) {
    const std::string page = Tmp("out dir") + "/page.htm";
    Run([&](CUlmarcSDlg& dlg) {
        ChooseQuestionAndFormat(dlg, CMainDlgBase::kOutputHtml, 1);
        ui.AnswerFileDialog(page.c_str());
        Next();
        EXPECT_EQ(Utf8(ui.Last(Request::MessageBox)->text), "データファイルの変換が完了しました。");
        EXPECT_TRUE(TempFiles().empty());
        dlg.SendMessage(WM_CLOSE);
    });
    EXPECT_TRUE(fs::exists(page));
    EXPECT_TRUE(fs::is_directory(Tmp("out dir") + "/page.files"));
    // ReadText is used so that the search works whether the page was written as marked UTF-16 or
    // as plain bytes.
    EXPECT_NE(ReadText(page).find("<html"), std::string::npos);
    ASSERT_EQ(ui.CountRequests(Request::ShellOpen), 1);
    EXPECT_EQ(ui.Last(Request::ShellOpen)->text.str(), page);
}

// The only conversion here by the real editor. Part of the question's text is taken from a print
// file of the same selection and looked for in the finished document, which proves content and not
// just that a file exists.
TEST_F(ConversionRunTest, TheRealEditorWritesTheWordDocumentAndRefusesIchitaro) {
    fs::create_symlink(QM_SABREL, Tmp("editor/sabrel"));
    const std::string doc = Tmp("out dir") + "/real.docx";
    std::string printXml;
    // Each starts as the opposite of the expected answer, so a script that stops early fails the
    // test.
    BOOL word = FALSE, taro = TRUE;
    Run([&](CUlmarcSDlg& dlg) {
        ChooseQuestionAndFormat(dlg, CMainDlgBase::kOutputWord, 1);
        // The same selection as a print file, to know the question's text.
        CString path;
        ASSERT_TRUE(dlg.GeneratePrintData(path, FALSE, TRUE));
        printXml = ReadText(path.GetString());
        // Removes the print file made for the comparison before the real conversion writes its
        // own.
        dlg.DeleteTempFiles();
        ui.AnswerFileDialog(doc.c_str());
        word = dlg.OutputConverted(CMainDlgBase::kOutputWord);
        const int boxes = Boxes();
        ui.AnswerFileDialog((Tmp("out dir") + "/real.jtd").c_str());
        taro = dlg.OutputConverted(CMainDlgBase::kOutputTaro);
        EXPECT_EQ(Boxes(), boxes);
        dlg.SendMessage(WM_CLOSE);
    });
    EXPECT_TRUE(word);
    EXPECT_FALSE(taro);
    ASSERT_TRUE(fs::exists(doc));
    const std::string xml = ZipMember(doc, "word/document.xml");
    ASSERT_FALSE(xml.empty());
    // Some run of the question's text stands in the document.
    const size_t dai = printXml.find("<dai");
    ASSERT_NE(dai, std::string::npos);
    const size_t start = printXml.find('>', dai) + 1;
    std::string text;
    // Collects the first stretch of text of at least 9 bytes between two tags. From
    // "<b>ab</b>abcdefghij<" it takes "ab", drops it at the next tag as too short, then keeps the
    // 10 bytes of "abcdefghij". It ends at 60 bytes, and it may run past the end of the question
    // element if no stretch there is long enough.
    for (size_t i = start; i < printXml.size() && text.size() < 60; ++i) {
        if (printXml[i] == '<') {
            // Nine bytes are three Japanese characters in UTF-8, enough to be a piece of real
            // text.
            if (text.size() >= 9) break;
            text.clear();
            i = printXml.find('>', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (printXml[i] != '\n' && printXml[i] != '\r') text += printXml[i];
    }
    ASSERT_GE(text.size(), 9u) << printXml.substr(dai, 400);
    // Only the first nine bytes are compared, because a longer text may be divided by run tags
    // inside the Word document.
    EXPECT_NE(xml.find(text.substr(0, 9)), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(Tmp("out dir") + "/real.jtd"));
}

// The restored settings say Word, but a re-search must return its print file to the caller. So
// neither the save dialog nor the editor may appear, and the window closes at Next.
TEST_F(ConversionRunTest, AReSearchHandsItsFileBackWhateverItsRestoredFormat) {
    FakeEditor();
    const std::string info = Tmp("research.txt");
    std::ofstream(info, std::ios::binary)
        << Utf16File("<SearchInfo>\r\n[0]0000,0078\r\n[1]00780001,\r\n[2]\r\n[3]\r\n[4]3\r\n[5]0,2\r\n"
                     "</SearchInfo>\r\n");
    research::SEARCH_REQUEST20 request = {"Ulmarc", info.c_str(), "", nullptr};
    research::SEARCH_RESULT result = {};
    int storedFormat = -1;
    const int run = Run(
        [&](CUlmarcSDlg& dlg) {
            ChooseQuestionAndFormat(dlg, CMainDlgBase::kOutputWord, 0);
            // The stored format remains Word while the window reports the editor format: the
            // override is in the window's answer and does not touch the storage.
            storedFormat = static_cast<CWDSSelectOutput*>(dlg.GetPage(5)->GetStorage())->GetFormat();
            EXPECT_EQ(dlg.GetOutputFormat(), CMainDlgBase::kOutputEditor);
            Next();
            EXPECT_TRUE(dlg.IsModalEnded());
        },
        &request, &result);
    EXPECT_EQ(run, 1);
    EXPECT_EQ(storedFormat, CMainDlgBase::kOutputWord);
    ASSERT_NE(result.pszPath, nullptr);
    EXPECT_TRUE(fs::exists(result.pszPath));
    EXPECT_FALSE(fs::exists(Tmp("editor/args.txt")));
    EXPECT_EQ(ui.CountRequests(Request::FileDialog), 0);
    // The returned file and its folder outlive the run and are left to the caller. The folder goes
    // first, because its path is read from the string that is freed next.
    fs::remove_all(fs::path(result.pszPath).parent_path());
    std::free(result.pszPath);
}

TEST_F(ConversionRunTest, TheAboutBoxShowsTheVersionAndItsLinkOpensTheTarget) {
    std::string product, notice, expectedNotice, caption, link, shot;
    bool blue = false, hand = false;
    Run([&](CUlmarcSDlg& dlg) {
        // This script is queued from inside the search window's script and waits for the next
        // modal window, the about box that the system command further down opens.
        ui.RunModal([&](CWnd& about) {
            Settle(about);
            EXPECT_EQ(about.GetRuntimeClass()->m_lpszClassName, std::string("CAboutDlg"));
            CString text;
            about.GetWindowText(text);
            caption = Utf8(text);
            about.GetDlgItem(CAboutDlg::IDC_PRODUCT)->GetWindowText(text);
            product = Utf8(text);
            about.GetDlgItem(CAboutDlg::IDC_LEGAL_NOTICE)->GetWindowText(text);
            notice = Utf8(text);
            expectedNotice = Utf8(CPathManager::GetInstance()->GetLegalNotice());
            CWnd* pLink = about.GetDlgItem(CAboutDlg::IDC_LINK);
            pLink->GetWindowText(text);
            link = Utf8(text);
            // The link is drawn into an image and searched for one pure blue pixel; both loops
            // stop at the first hit.
            const QImage image = pLink->GetWidget()->grab().toImage();
            for (int y = 0; y < image.height() && !blue; ++y)
                for (int x = 0; x < image.width() && !blue; ++x) blue = image.pixel(x, y) == qRgb(0, 0, 255);
            // The application's icon beside the texts.
            bool icon = false;
            for (QLabel* label : about.GetWidget()->findChildren<QLabel*>())
                icon = icon || (!label->pixmap().isNull() && label->isVisible());
            EXPECT_TRUE(icon);
            shot = Screenshot(about, "conversion_about_box");
            // Over the link the hand.
            QWidget* lw = pLink->GetWidget();
            QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), lw->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            // The move is sent straight to the link, so the test does not depend on where the real
            // mouse pointer is.
            QApplication::sendEvent(lw, &move);
            hand = pLink->GetWidget()->cursor().shape() == Qt::PointingHandCursor;
            QTest::mouseClick(pLink->GetWidget(), Qt::LeftButton);
            AfxPumpMessages();
            // A target of 256 characters or more, or a missing text, leaves the link as it was.
            URLStatic& l = static_cast<CAboutDlg&>(about).GetLink();
            l.SetLink(std::string(256, 'a').c_str());
            l.SetLink(nullptr, "caption");
            l.SetLink("https://other.example.org/", nullptr);
            // After three refused calls the target is still the first one. The limit lies between
            // the two lengths used here: 256 characters are refused, 255 are taken.
            EXPECT_EQ(std::string(l.GetTarget()), link);
            l.SetLink(std::string(255, 'a').c_str());
            EXPECT_EQ(std::string(l.GetTarget()), std::string(255, 'a'));
            Click(about, IDOK);
        });
        // Windows keeps the low four bits of a system command for itself, so they have to be
        // masked off: 16 | 3 = 19, and 19 & 0xFFF0 = 16 again. The about box must open all the
        // same.
        dlg.SendMessage(WM_SYSCOMMAND, 16 | 0x3, 0);
        EXPECT_FALSE(dlg.IsModalEnded());
        dlg.SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(caption, "ﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(product, "Lumvik  数学   Ver. 2.10");
    EXPECT_EQ(notice, expectedNotice);
    EXPECT_FALSE(notice.empty());
    EXPECT_EQ(link, "https://lumvik.example.org/");
    EXPECT_TRUE(blue);
    EXPECT_TRUE(hand);
    EXPECT_EQ(shot, "conversion_about_box.png");
    ASSERT_EQ(ui.CountRequests(Request::ShellOpen), 1);
    EXPECT_EQ(ui.Last(Request::ShellOpen)->text.str(), "https://lumvik.example.org/");

    // Without the library's version section: the product line, the subject and nothing after.
    fs::remove(Tmp("inst/libulmarc.so"));
    Run([&](CUlmarcSDlg& dlg) {
        ui.RunModal([&](CWnd& about) {
            CString text;
            about.GetDlgItem(CAboutDlg::IDC_PRODUCT)->GetWindowText(text);
            product = Utf8(text);
        });
        dlg.SendMessage(WM_SYSCOMMAND, 16, 0);
        dlg.SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(product, "Lumvik  数学   Ver. ");
    // The first two numbers count and the second is padded to two digits, so 3 and 7 give "3.07",
    // just as 2 and 10 give the "2.10" above. The rest is dropped, and a text without numbers
    // gives an empty string.
    EXPECT_EQ(CAboutDlgBase::FormatVersion("3, 7, 1, 2").str(), "3.07");
    EXPECT_TRUE(CAboutDlgBase::FormatVersion("none").IsEmpty());
}

TEST_F(ConversionRunTest, TheFatalStopShowsItsBoxOnceAndTheHostGoesOn) {
    EXPECT_EQ(Run([](CUlmarcSDlg& dlg) { dlg.FatalOutOfMemory(); }), 0);
    ASSERT_EQ(Boxes(), 1);
    const Request* box = ui.Last(Request::MessageBox);
    EXPECT_EQ(Utf8(box->text), "動作に必要なメモリを確保できません。");
    EXPECT_EQ(Utf8(box->caption), "Lumvik");
    EXPECT_EQ(box->nType, (UINT)(MB_OK | MB_ICONEXCLAMATION));
    // The button bar's single instance must be gone with its window, or the next run in the same
    // process would meet a stale one.
    EXPECT_EQ(CDlgWizardBottom::PeekInstance(), nullptr);
    // A second, ordinary run shows that the host can open the window again after the fatal stop.
    EXPECT_EQ(Run([](CUlmarcSDlg& dlg) { dlg.SendMessage(WM_CLOSE); }), 1);
}

} // namespace
