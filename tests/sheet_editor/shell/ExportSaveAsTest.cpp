// Sabrel's Save As with the HTML and text types chosen in the dialog, and its HTML command,
// through the frame's commands as a person gives them.
#include "tests/sheet_editor/shell/AppTestUtil.h"

#include "platform/afxwin/FileDialog.h"

using apptest::AppTest;

namespace {

// The save dialog answers with a path and the file type chosen in it.
class CTypeChoosingUi : public CScriptedUiServices {
public:
    void Choose(const std::string& path, DWORD type) { m_answers.push_back({path, type}); }
    INT_PTR RunFileDialog(CFileDialog& dialog) override {
        if (m_answers.empty()) return CScriptedUiServices::RunFileDialog(dialog);
        const auto answer = m_answers.front();
        m_answers.erase(m_answers.begin());
        m_filters.push_back(
            dialog.GetFilters().size() > 2 ? dialog.GetFilters()[answer.second - 1].second.str() : "");
        dialog.SetResult({CString(answer.first.c_str())}, answer.second);
        return IDOK;
    }
    std::vector<std::pair<std::string, DWORD>> m_answers;
    std::vector<std::string> m_filters;
};

} // namespace

TEST_F(AppTest, SaveAsHtmlAndTextWriteTheFiles) {
    const std::string path = WriteSample("mine");
    ASSERT_TRUE(Start({path}));
    CTypeChoosingUi chooser;
    AfxSetUiServices(&chooser);
    chooser.Choose(m_folder + "out/page.htm", 2);
    chooser.Choose(m_folder + "out/page.txt", 3);
    chooser.Choose(m_folder + "out/command.htm", 1);
    std::filesystem::create_directories(m_folder + "out");
    CWnd* frame = m_pApp->m_pMainWnd;
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_HTML);
    AfxPumpMessages();
    AfxSetUiServices(&ui);
    EXPECT_EQ(chooser.m_filters, (std::vector<std::string>{"*.htm", "*.txt", ""}));
    EXPECT_EQ(chooser.CountRequests(CScriptedUiServices::CRequest::MessageBox), 0);
    for (const char* name :
         {"page.htm", "page.txt", "command.htm", "page.files/page01m.png", "command.files/command-01.bmp"})
        EXPECT_TRUE(storagetest::Exists(m_folder + "out/" + name)) << name;
    // The sheet is still the file it was opened from.
    EXPECT_EQ(std::string(Doc()->GetPathName().GetString()), path);
    EXPECT_FALSE(Doc()->IsModified());
}
