// Save As HTML and text: the document's sheet through a temporary print file and the export
// converters, the files they write, and a failure that is said with the file's name.
#include "sheet_editor/document/DocumentTexts.h"
#include "tests/sheet_editor/document/DocumentTestUtil.h"

#include <gtest/gtest.h>

using doctest::FilesIn;
using doctest::ReadBytes;

namespace {

using ExportCommandsTest = doctest::CSampleDocTest;

std::string Utf8OfCp932(const std::string& bytes) {
    return doctest::Utf8(CString(bytes.c_str()));
}

} // namespace

TEST_F(ExportCommandsTest, SaveAsHtmlAndTextWriteTheirFiles) {
    doc.SetPathName((folder + "sheet.qmd").c_str());
    doc.SetModifiedFlag(TRUE);
    doc.m_ui.AnswerFileDialog(folder + "page.htm", 2);
    ASSERT_TRUE(doc.DoSave(nullptr)) << doc.LastMessage();
    doc.m_ui.AnswerFileDialog(folder + "page.txt", 3);
    ASSERT_TRUE(doc.DoSave(nullptr)) << doc.LastMessage();
    EXPECT_TRUE(doc.Messages().empty());
    // The page with the formulas of the shown parts and the sheet's picture; the temporary
    // files are gone.
    EXPECT_EQ(FilesIn(folder),
              (std::vector<std::string>{"page.files", "page.files/page-01.bmp", "page.files/page01m.png",
                                        "page.files/page02m.png", "page.htm", "page.txt", "tmp"}));
    const std::string text = Utf8OfCp932(ReadBytes(folder + "page.txt"));
    EXPECT_NE(text.find("氏名"), std::string::npos) << text;
    EXPECT_NE(text.find("[1]次の式を計算しなさい。ただし、x＝1 とする。(10点)\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("x+1/x^2の値を求め、計算けいさんの過程も書きなさい。\r\n"), std::string::npos)
        << text;
    // The document is what it was.
    EXPECT_EQ(doc.GetPathName().str(), folder + "sheet.qmd");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ExportCommandsTest, TheHtmlCommandWritesThePage) {
    doc.m_ui.AnswerFileDialog(folder + "x.htm", 1);
    EXPECT_TRUE(doc.OnCmdMsg(ID_FILE_SAVE_HTML, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(doc.Messages().empty()) << doc.LastMessage();
    const std::string page = ReadBytes(folder + "x.htm");
    EXPECT_EQ(page.substr(0, 2), "\xFF\xFE");
    EXPECT_TRUE(storagetest::Exists(folder + "x.files/x01m.png"));
}

TEST_F(ExportCommandsTest, AFailedConversionIsSaidWithTheFilesName) {
    const std::string good = folder + std::string(251, 'g') + ".txt"; // nothing can be made beside it
    storagetest::WriteBytes(good, "good");
    const struct {
        const char* what;
        std::string path;
        bool html;
    } cases[] = {
        {"page in a missing folder", folder + "missing/page.htm", true},
        {"text in a missing folder", folder + "missing/page.txt", false},
        {"text over a good file", good, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_ui.m_requests.clear();
        const CString title = CString(std::filesystem::path(c.path).filename().string().c_str());
        EXPECT_FALSE(c.html ? doc.SaveAsHtml(title, c.path.c_str()) : doc.SaveAsText(title, c.path.c_str()));
        EXPECT_EQ(doc.LastMessage(), doctest::Utf8(kSaveFailed) + "\n\n" + c.path);
        EXPECT_TRUE(FilesIn(folder + "tmp").empty());
    }
    EXPECT_EQ(ReadBytes(good), "good");
    EXPECT_FALSE(storagetest::Exists(folder + "missing"));
}
