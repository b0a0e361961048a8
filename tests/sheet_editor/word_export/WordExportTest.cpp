// The Word export from start to end: Word started by its ProgID, the document saved, Word shown
// or quit by the run mode, and each way it can fail with the exit code and the message it
// shows; then the same through the Word stand-in, whose file is read back.
#include "model/edit/EditChar.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "model/textparts/EditKan.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/wordml/WordServer.h"
#include "sheet_editor/export/word/WordExport.h"
#include "storage/PrintStorage.h"
#include "tests/platform/wordml/DocxReader.h"
#include "tests/sheet_editor/word_export/WordFake.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <memory>

namespace {

using Lines = std::vector<std::string>;

// Makes one CEditChar for each UTF-16 unit and closes with a CEditCR, so an empty text still gives
// a paragraph with its line break. The caller gets a raw pointer; the tests here append it to a
// sheet and do not delete it.
CEditSentence* Paragraph(const std::u16string& text) {
    CEditSentence* p = new CEditSentence;
    for (WCHAR ch : text) p->AppendChild(new CEditChar(ch));
    p->AppendChild(new CEditCR);
    return p;
}

// The program around the export, as far as the export sees it: every answer is recorded.
class CFakeHost : public IWordExportHost, public IExportProgress {
public:
    CEditPrint* GetSheet() override { return sheet; }
    CPrintStorage& GetStorage() override { return storage; }
    int GetRunMode() override { return runMode; }
    void SetExitCode(int nCode) override { exitCodes.push_back(nCode); }
    void ShowWarning(const CStringW& text) override { warnings.push_back(std::u16string(text.GetString())); }
    void BeginWaitCursor() override { ++waiting; }
    void EndWaitCursor() override { --waiting; }
    IExportProgress* OpenProgress(const CStringW& message) override {
        progressMessage = message.GetString();
        ++progressOpen;
        // The host hands itself out as the progress object, so SetRange and SetPos arrive in its
        // own fields, and CloseProgress can check that the same object comes back.
        return this;
    }
    void CloseProgress(IExportProgress* pProgress) override {
        EXPECT_EQ(pProgress, this);
        --progressOpen;
    }
    void SetRange(int nLower, int nUpper) override { range = {nLower, nUpper}; }
    void SetPos(int nPos) override { positions.push_back(nPos); }

    CEditPrint* sheet = nullptr;
    CPrintStorage storage;
    int runMode = 0;
    std::vector<int> exitCodes;
    std::vector<std::u16string> warnings;
    int waiting = 0;
    int progressOpen = 0;
    std::u16string progressMessage;
    std::pair<int, int> range{-1, -1};
    std::vector<int> positions;
};

class WordExportTest : public testing::Test {
public:
    WordExportTest() {
        sheet->AppendChild(Paragraph(u"一"));
        sheet->AppendChild(Paragraph(u"二"));
        // The host only borrows the sheet; the unique_ptr of the fixture keeps it alive for the
        // whole test.
        host.sheet = sheet.get();
        QDir().mkpath(Tmp());
    }
    // A CRecordingServer local to a test body is already destroyed when this runs, so the ProgID
    // gets null in place of the factory and a later test does not reach the old one.
    ~WordExportTest() override { AfxRegisterAutomationFactory("Word.Application", nullptr); }

    static QString Tmp() { return QString::fromLocal8Bit(qgetenv("QM_TEST_TMP")) + "/word_export"; }
    static std::string Path(const char* name) { return (Tmp() + "/" + name).toStdString(); }

    // One export against a recording Word scripted by the test.
    int Export(CRecordingServer& word, const std::function<void(CRecordingServer&)>& script = nullptr) {
        // The classes come first and the script last before the export, so a script can raise
        // errors on members that already exist.
        AddWordClasses(word);
        word.RegisterAs("Word.Application", u"Application");
        if (script) script(word);
        const int result = ExportWordDocument(host, "/tmp/out/試験.docx");
        // Checked here for each export, so the failing ones too must give the wait cursor back and
        // close the progress.
        EXPECT_EQ(host.waiting, 0);
        EXPECT_EQ(host.progressOpen, 0);
        return result;
    }
    static Lines Only(const Lines& lines, std::initializer_list<const char*> prefixes) {
        return LinesStartingWith(lines, prefixes);
    }

    std::unique_ptr<CEditPrint> sheet{new CEditPrint};
    CFakeHost host;
};

// The host lives through all three modes. Its positions are cleared each time because they must be
// filled anew, while exit codes and warnings may stay, as they have to be empty after each mode.
TEST_F(WordExportTest, WordStaysOpenOnTheDocumentOrQuitsInTheClosingMode) {
    // Interactively (0), in the batch mode "w" (2) and in "wq" (2 and the closing bit).
    for (int mode : {0, 2, 2 | (int)WORD_EXPORT_CLOSE_AFTER}) {
        SCOPED_TRACE(mode);
        host.runMode = mode;
        host.positions.clear();
        CRecordingServer word;
        EXPECT_EQ(Export(word), 1);
        EXPECT_TRUE(host.exitCodes.empty());
        EXPECT_TRUE(host.warnings.empty());
        EXPECT_EQ(host.progressMessage, u"ワードへ変換中です．．．\n\nしばらくお待ち下さい．．．");
        // The upper end 2 agrees with the two paragraphs that the fixture put into the sheet.
        EXPECT_EQ(host.range, std::make_pair(0, 2));
        EXPECT_FALSE(host.positions.empty());
        const Lines calls = word.Calls();
        ASSERT_GE(calls.size(), 4u);
        EXPECT_EQ(calls[0], "create Application");
        EXPECT_EQ(calls[1], "Application.Visible = BOOL:0"); // hidden while it is written
        EXPECT_EQ(calls[2], "Application.Documents");
        // The log writes &ERR for an error variant passed by reference, which is how Automation
        // leaves an optional argument out.
        EXPECT_EQ(calls[3], "Documents.Add(&ERR, &ERR)");
        EXPECT_EQ(
            Only(calls, {"Document.SaveAs"}),
            (Lines{"Document.SaveAs(&BSTR:\"/tmp/out/試験.docx\", &ERR, &ERR, &ERR, &ERR, &ERR, &ERR, &ERR, "
                   "&ERR, &ERR, &ERR)"}));
        // Takes what follows the save, so the comparison below also fails on an extra call. The
        // at(0) throws when no save was logged, instead of reading past an empty list.
        const Lines after(std::find(calls.begin(), calls.end(), Only(calls, {"Document.SaveAs"}).at(0)) + 1,
                          calls.end());
        // Only the closing bit matters here: modes 0 and 2 both end with Word shown, where -1 is
        // the Automation value for true, and 2 with the bit added ends with Quit alone.
        if (mode & WORD_EXPORT_CLOSE_AFTER)
            EXPECT_EQ(after, (Lines{"Application.Quit(&ERR, &ERR, &ERR)"}));
        else
            EXPECT_EQ(after, (Lines{"Application.Visible = BOOL:-1", "Application.WindowState = I4:1"}));
        // No object of the recorded Word may still be held once the export has returned, or a real
        // Word could be kept running.
        EXPECT_EQ(word.LiveObjects(), 0);
    }
}

// A failed export returns 0 and sets WORD_EXPORT_FAILED exactly once, but how far it gets differs.
// Without a document there is nothing to save, yet a started Word is still quit. When the writing
// stops half-way the document is saved all the same, and the result is still a failure.
TEST_F(WordExportTest, EachFailureEndsWithExitCodeTen) {
    struct Case {
        const char* what;
        std::function<void(CRecordingServer&)> script;
        bool noSheet;
        // A warning appears when Word cannot be started or when it refuses the save with a text of
        // its own, which is then shown unchanged. A save that fails with a bare error code, and a
        // failure before the save, give no message.
        std::vector<std::u16string> warnings;
        bool saveTried, quit;
    } cases[] = {
        {"no sheet", nullptr, true, {}, false, false},
        {"Word does not start",
         [](CRecordingServer& s) { s.RefuseCreation(true); },
         false,
         {u"ワードが起動できません。"},
         false,
         false},
        {"no new document",
         [](CRecordingServer& s) { s.Raise("Documents.Add", "full"); },
         false,
         {},
         false,
         true},
        {"the writing stops",
         [](CRecordingServer& s) { s.Raise("Selection.TypeParagraph", "busy"); },
         false,
         {},
         true,
         true},
        {"a save Word refuses",
         [](CRecordingServer& s) { s.Raise("Document.SaveAs", "ディスクがいっぱいです"); },
         false,
         {u"ディスクがいっぱいです"},
         true,
         true},
        {"a save that fails",
         [](CRecordingServer& s) { s.FailWith("Document.SaveAs", E_ACCESSDENIED); },
         false,
         {},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The closing mode makes the end of Word visible as an Application.Quit call, which the
        // quit column relies on.
        host.runMode = WORD_EXPORT_CLOSE_AFTER;
        host.exitCodes.clear();
        host.warnings.clear();
        host.sheet = c.noSheet ? nullptr : sheet.get();
        // A new server for each case, so an error raised by one script does not reach the next.
        CRecordingServer word;
        EXPECT_EQ(Export(word, c.script), 0);
        EXPECT_EQ(host.exitCodes, std::vector<int>{WORD_EXPORT_FAILED});
        EXPECT_EQ(host.warnings, c.warnings);
        const Lines calls = word.Calls();
        EXPECT_EQ(!Only(calls, {"Document.SaveAs"}).empty(), c.saveTried);
        EXPECT_EQ(!Only(calls, {"Application.Quit"}).empty(), c.quit);
        EXPECT_EQ(word.LiveObjects(), 0);
    }
}

// A kanbun block whose editor is not registered is lost inside its own guard: the rest is
// written and saved, and that is a success.
TEST_F(WordExportTest, ALostKanbunBlockIsStillASuccess) {
    CEditSentence* p = Paragraph(u"");
    CEditKan* kan = new CEditKan;
    kan->BuildFrameFromText(u"学", FALSE, nullptr);
    // The paragraph of an empty text holds just its line break, so index 0 puts the block in front
    // of it.
    p->InsertChild(0, kan);
    sheet->AppendChild(p);
    host.runMode = WORD_EXPORT_CLOSE_AFTER;
    CRecordingServer word;
    EXPECT_EQ(Export(word,
                     [](CRecordingServer& s) {
                         s.Raise("InlineShapes.AddOLEObject", "Pavrin.Document is not registered");
                     }),
              1);
    EXPECT_TRUE(host.exitCodes.empty());
    // One call means that the refused insertion is not tried again.
    EXPECT_EQ(Only(word.Calls(), {"InlineShapes.AddOLEObject"}).size(), 1u);
    EXPECT_EQ(Only(word.Calls(), {"Document.SaveAs"}).size(), 1u);
}

TEST_F(WordExportTest, TheStandInSavesADocxThatHoldsTheSheet) {
    WordRegisterFactory();
    const std::string path = Path("stand-in.docx");
    // A file left by an earlier run would otherwise let the checks below pass without a save.
    QFile::remove(QString::fromStdString(path));
    host.runMode = WORD_EXPORT_CLOSE_AFTER;
    EXPECT_EQ(ExportWordDocument(host, path.c_str()), 1);
    EXPECT_TRUE(host.exitCodes.empty());
    IXMLDOMDocument2Ptr body = docx::Body(path);
    ASSERT_TRUE(body);
    EXPECT_EQ(docx::Text(body, u"//w:p[1]"), "一");
    EXPECT_EQ(docx::Text(body, u"//w:p[2]"), "二");
    // A folder that is not there: the stand-in's save fails and so does the export.
    host.exitCodes.clear();
    // The fixture creates only the word_export folder, so the folder "missing" below it does not
    // exist. The count of warnings is checked, not their text.
    EXPECT_EQ(ExportWordDocument(host, Path("missing/x.docx").c_str()), 0);
    EXPECT_EQ(host.exitCodes, std::vector<int>{WORD_EXPORT_FAILED});
    EXPECT_EQ(host.warnings.size(), 1u);
}

} // namespace
