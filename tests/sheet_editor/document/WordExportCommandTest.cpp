// Save As Word: offered where Word is, the two-column notice, the ".docx" dialog, and the export
// through the Word that is registered, with its warning and the exit code of a failure.
#include "model/sheet/EditPrint.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/wordml/WordServer.h"
#include "sheet_editor/document/DocumentTexts.h"
#include "tests/platform/wordml/DocxReader.h"
#include "tests/sheet_editor/document/DocumentTestUtil.h"
#include "tests/sheet_editor/word_export/WordFake.h"

#include <gtest/gtest.h>

using doctest::CTestDoc;

namespace {

// Makes Word count as present whatever the machine has, and collects the exit codes that a failing
// export reports, so that a test can check them.
struct WordCommandTest : doctest::CSampleDocTest {
    WordCommandTest() {
        doc.m_bWordPresent = TRUE;
        doc.m_ExitCodeHook = [this](int nCode) { exitCodes.push_back(nCode); };
    }
    // The registration is global to the process; clearing it keeps the next test from reaching a
    // server that belonged to this one.
    ~WordCommandTest() override { AfxRegisterAutomationFactory("Word.Application", nullptr); }

    std::vector<int> exitCodes;
};

// Exports the same sheet twice through a server that logs the calls made to it, first in one
// column and then in two, and compares the logs. The command itself must follow the presence of
// Word.
TEST_F(WordCommandTest, TheCommandAsksForADocxAndExportsThroughWord) {
    doc.m_bWordPresent = FALSE;
    EXPECT_FALSE(AfxQueryCommandState(&doc, ID_FILE_SAVE_WORD).m_bEnabled);
    doc.m_bWordPresent = TRUE;
    EXPECT_TRUE(AfxQueryCommandState(&doc, ID_FILE_SAVE_WORD).m_bEnabled);

    CRecordingServer word;
    AddWordClasses(word);
    // Registered under the name by which the export asks for Word, so the calls land in this log
    // and no real Word is started.
    word.RegisterAs("Word.Application", u"Application");
    doc.SetPathName((folder + "sheet.qmd").c_str(), FALSE);
    doc.m_ui.AnswerFileDialog(folder + "out.docx", 1);
    EXPECT_TRUE(doc.OnCmdMsg(ID_FILE_SAVE_WORD, CN_COMMAND, nullptr, nullptr));
    ASSERT_EQ(doc.m_ui.m_fileDialogs.size(), 1u);
    EXPECT_EQ(doc.m_ui.m_fileDialogs[0].title, "Word形式で保存");
    EXPECT_EQ(doc.m_ui.m_fileDialogs[0].fileName, folder + "sheet.docx");
    EXPECT_EQ(doc.m_ui.m_fileDialogs[0].filters.at(0).first, "Wordファイル(*.docx)");
    EXPECT_EQ(doc.m_ui.m_fileDialogs[0].filters.at(0).second, "*.docx");
    EXPECT_TRUE(doc.Messages().empty());
    EXPECT_TRUE(exitCodes.empty());
    // Copied before the log is cleared for the second export, since the checks at the end compare
    // both runs.
    const std::vector<std::string> calls = word.Calls();
    // Two columns with a name field on a page: the notice comes first, and the name fields are
    // not written.
    doc.GetEditPrint()->m_PageSize.m_columns = 2;
    doc.GetEditPrint()->SetPageNameField(1, 1);
    word.ClearLog();
    doc.m_ui.AnswerFileDialog(folder + "two.docx", 1);
    EXPECT_TRUE(doc.OnCmdMsg(ID_FILE_SAVE_WORD, CN_COMMAND, nullptr, nullptr));
    ASSERT_EQ(doc.Messages().size(), 1u);
    EXPECT_EQ(doc.Messages()[0], doctest::Utf8(kTwoColumnNameField));
    EXPECT_EQ(doc.m_ui.m_fileDialogs.size(), 2u);
    EXPECT_EQ(LinesStartingWith(word.Calls(), {"Document.SaveAs"}).size(), 1u);
    EXPECT_EQ(LinesStartingWith(word.Calls(), {"TextColumns.SetCount(I4:2)"}).size(), 1u);
    // Counts the typed texts that contain the label of the name field. It is 1 for the first
    // export and 0 for the second, where two columns drop the field.
    auto namesTyped = [](const std::vector<std::string>& log) {
        return std::count_if(log.begin(), log.end(), [](const std::string& l) {
            return l.rfind("Selection.TypeText", 0) == 0 && l.find("氏名") != std::string::npos;
        });
    };
    EXPECT_EQ(namesTyped(word.Calls()), 0);
    EXPECT_EQ(namesTyped(calls), 1) << "one column: the name field is written";
    // Word's SaveAs takes many optional arguments; the file name is given and the ten others are
    // passed as omitted.
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        "Document.SaveAs(&BSTR:\"" + folder +
                            "out.docx\", &ERR, &ERR, &ERR, &ERR, &ERR, &ERR, &ERR, &ERR, &ERR, &ERR)"),
              calls.end());
    // Interactively Word stays open on the document.
    EXPECT_EQ(calls.back(), "Application.WindowState = I4:1");
}

// Word is registered here but refuses to be created, so the failure comes at the start and not
// from a missing registration. The export returns 0, shows one warning and reports 10 through the
// hook.
TEST_F(WordCommandTest, AWordThatDoesNotStartIsAWarningAndExitCodeTen) {
    CRecordingServer word;
    AddWordClasses(word);
    word.RegisterAs("Word.Application", u"Application");
    word.RefuseCreation(true);
    EXPECT_EQ(doc.ExportWord(nullptr, (folder + "out.docx").c_str()), 0);
    ASSERT_EQ(doc.m_ui.m_requests.size(), 1u);
    EXPECT_EQ(doctest::Utf8(doc.m_ui.m_requests[0].text), "ワードが起動できません。");
    EXPECT_EQ(doctest::Utf8(doc.m_ui.m_requests[0].caption), doctest::Utf8(kAppCaption));
    EXPECT_EQ(doc.m_ui.m_requests[0].nType, (UINT)(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(exitCodes, std::vector<int>{10});
}

TEST_F(WordCommandTest, TheStandInWritesTheSampleSheet) {
    WordRegisterFactory();
    const std::string path = folder + "sample.docx";
    EXPECT_EQ(doc.ExportWord(nullptr, path.c_str()), 1) << doc.LastMessage();
    EXPECT_TRUE(exitCodes.empty());
    IXMLDOMDocument2Ptr body = docx::Body(path);
    ASSERT_TRUE(body);
    EXPECT_GT(docx::Count(body, u"//w:p"), 3);
    // The sheet's picture went through the clipboard.
    EXPECT_GE(docx::Count(body, u"//w:drawing"), 1);
}

} // namespace
