#include "tests/sheet_editor/shell/AppTestUtil.h"

#include "model/draw/DefaultFonts.h"
#include "platform/afxwin/print/PrintInfo.h"
#include "sheet_editor/view/ReSearchLibrary.h"
#include "sheet_editor/view/SheetViewHost.h"
#include "sheet_editor/view/TolvaView.h"
#include "tests/sheet_editor/word_export/WordFake.h"

#include <functional>

#include <QTest>

#include <cstring>

namespace {

using apptest::AppTest;

const char kNoLibrary[] = "再検索用ＤＬＬが見つかりません。";
const char kNoEntry[] = "再検索用ＤＬＬ内にエントリポイントが見つかりません。";

TEST_F(AppTest, WithoutArgumentsANewSheetIsShown) {
    ASSERT_TRUE(Start({}));
    CMainFrame* frame = m_pApp->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    ASSERT_NE(Doc(), nullptr);
    EXPECT_NE(Doc()->GetEditPrint(), nullptr);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(Messages().empty());
    // The view's answers come from the application and its frame.
    EXPECT_EQ(GetSheetViewHost(), static_cast<CSheetViewHost*>(m_pApp.get()));
    m_pApp->SetZoomComboPercent(150);
    EXPECT_EQ(frame->GetStandardBar().GetZoomPercent(), 150);
    EXPECT_EQ(m_pApp->GetZoomComboPercent(), 150);
    m_pApp->SetFrameVerticalWriting(TRUE);
    EXPECT_TRUE(frame->IsVerticalWriting());
    EXPECT_EQ(Finish(), 0);
}

// Which library start-up finds, and what it says when there is none to use.
TEST_F(AppTest, ReSearchLibraryFoundAbsentOrWithoutEntry) {
    struct Case {
        const char* path;
        bool loaded;
        const char* message; // empty: none
    } cases[] = {
        {QM_STUB_V20, true, ""},
        {QM_STUB_V1, true, ""},
        {QM_STUB_NONE, false, kNoEntry},
        {"/nonexistent/libdazorura.so", false, kNoLibrary},
        // Never searched for on the loader's path.
        {"research_stub_v20.so", false, kNoLibrary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        setenv("QM_RESEARCH_LIBRARY", c.path, 1);
        m_pApp.reset(new CTolvaApp);
        ui.m_requests.clear();
        ASSERT_TRUE(Start({}));
        EXPECT_EQ(GetReSearchLibrary() != nullptr, c.loaded);
        if (c.loaded) {
            EXPECT_EQ(GetReSearchLibrary(), &m_pApp->GetReSearch());
        }
        const std::vector<std::string> messages = Messages();
        if (*c.message)
            EXPECT_EQ(messages, std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(messages.empty());
        EXPECT_EQ(Finish(), 0);
        EXPECT_EQ(GetReSearchLibrary(), nullptr);
    }
}

TEST_F(AppTest, TheEntryPointsAreTakenInTheirOrder) {
    setenv("QM_RESEARCH_LIBRARY", QM_STUB_V1, 1);
    ASSERT_TRUE(Start({}));
    CReSearchLibrary& lib = m_pApp->GetReSearch();
    EXPECT_EQ(lib.m_pfnSearch20, nullptr);
    EXPECT_EQ(lib.m_pfnSearch2, nullptr);
    EXPECT_NE(lib.m_pfnSearch, nullptr);
}

// The conversion runs: hidden, the request posted once to the main window, no splash.
TEST_F(AppTest, AConversionRunPostsItsRequest) {
    const std::string source = WriteSample("in");
    struct Case {
        const char* sw;
        UINT posted;
        int mode;
    } cases[] = {
        {"/wq", WM_BATCH_WORD, 10},
        {"/w", WM_BATCH_WORD, 2},
        {"/tq", WM_BATCH_ICHITARO, 12},
        {"-t", WM_BATCH_ICHITARO, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sw);
        m_pApp.reset(new CTolvaApp);
        std::vector<MSG> posted;
        AfxSetMessageSpy([&posted](const MSG& m, BOOL bPosted) {
            if (bPosted && m.message >= WM_USER) posted.push_back(m);
        });
        ASSERT_TRUE(Start({c.sw, source, m_folder + "out"}, false));
        AfxSetMessageSpy(nullptr);
        ASSERT_NE(m_pApp->GetMainFrame(), nullptr);
        EXPECT_EQ(m_pApp->GetRunMode(), c.mode);
        EXPECT_FALSE(m_pApp->GetMainFrame()->IsWindowVisible());
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].message, c.posted);
        EXPECT_EQ(posted[0].hwnd, m_pApp->GetMainFrame()->GetSafeHwnd());
        Finish();
    }
}

// No word processor can be driven here: the conversion fails, says so, and the program ends by
// itself with a failure code for the waiting search.
// Start-up registers the Word stand-in and its class key, and so finds Word.
TEST_F(AppTest, ABatchWordRunFindsTheStandInAndSaves) {
    const std::string source = WriteSample("in");
    ASSERT_TRUE(Start({"/wq", source, m_folder + "out.doc"}));
    EXPECT_TRUE(m_pApp->m_bWordPresent);
    EXPECT_EQ(m_pApp->m_pMainWnd, nullptr) << "the frame closes after the conversion";
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(storagetest::Exists(m_folder + "out.doc"));
    EXPECT_EQ(Finish(), 0);
}

// Each way the Word export can fail ends the run with 10, after what Word said, if anything.
TEST_F(AppTest, AFailedWordExportEndsTheRunWithExitCodeTen) {
    const std::string source = WriteSample("in");
    struct Case {
        const char* what;
        std::function<void(CRecordingServer&)> script;
        std::vector<std::string> messages;
    } cases[] = {
        {"Word does not start",
         [](CRecordingServer& s) { s.RefuseCreation(true); },
         {"ワードが起動できません。"}},
        {"no new document", [](CRecordingServer& s) { s.Raise("Documents.Add", "full"); }, {}},
        {"the writing stops", [](CRecordingServer& s) { s.Raise("Selection.TypeParagraph", "busy"); }, {}},
        {"the save fails",
         [](CRecordingServer& s) { s.Raise("Document.SaveAs", "保存できません"); },
         {"保存できません"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pApp.reset(new CTolvaApp);
        ui.m_requests.clear();
        CRecordingServer word;
        // Start-up registers the stand-in; the scripted Word replaces it before the batch runs.
        ASSERT_TRUE(Start({"/wq", source, m_folder + "out.docx"}, false));
        AddWordClasses(word);
        word.RegisterAs("Word.Application", u"Application");
        c.script(word);
        AfxPumpMessages();
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(Finish(), EXIT_WORD_SAVE_FAILED);
    }
}

TEST_F(AppTest, ASourceThatCannotBeOpenedEndsStartUpWithAFailureCode) {
    for (const char* sw : {"/w", "/tq", "/k1"}) {
        SCOPED_TRACE(sw);
        m_pApp.reset(new CTolvaApp);
        ui.m_requests.clear();
        EXPECT_FALSE(Start({sw, m_folder + "missing.qmp", m_folder + "out.doc"}));
        EXPECT_FALSE(Messages().empty());
        EXPECT_EQ(Finish(), EXIT_FAILED);
    }
}

// With nobody there (the program's own services), a batch run asks nothing: its messages go
// to standard error.
TEST_F(AppTest, ABatchRunWritesItsMessagesToStandardError) {
    AfxSetUiServices(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Start({"/w", m_folder + "missing.qmp", m_folder + "out.doc"}));
    const int code = Finish();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, EXIT_FAILED);
    EXPECT_NE(err.find("missing.qmp"), std::string::npos) << err;
    EXPECT_EQ(AfxGetUiServices(), AfxGetQtUiServices());
}

// The sheet the search hands over: it and the files it read are consumed, the sheet stays as
// a new, unsaved one that the recent files do not name.
TEST_F(AppTest, AHandedOverSheetIsConsumed) {
    const std::string path = WriteSample("search", false, "tmp.qmp");
    const std::string dir = m_folder + "search/";
    storagetest::WriteBytes(dir + "other.txt", "not the sheet's");
    ASSERT_TRUE(Start({"/k1", path}));
    CTolvaDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(storagetest::Exists(path));
    EXPECT_FALSE(storagetest::Exists(dir + "1-1-01.bmp"));
    EXPECT_TRUE(storagetest::Exists(dir + "other.txt"));
    EXPECT_EQ(Utf8(doc->GetTitle()), "無題");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(m_pApp->GetRunMode(), 0);
    EXPECT_EQ(doc->GetRunMode(), 0);
    ASSERT_NE(m_pApp->m_pRecentFileList, nullptr);
    for (int i = 0; i < m_pApp->m_pRecentFileList->GetSize(); ++i)
        EXPECT_NE(std::string((*m_pApp->m_pRecentFileList)[i].GetString()), path);
    // The sheet still holds its picture.
    EXPECT_NE(doc->GetEditPrint(), nullptr);
    // Closing asks to save the sheet.
    ui.AnswerMessageBox(IDNO);
    m_pApp->m_pMainWnd->SendMessage(WM_CLOSE);
    AfxPumpMessages();
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), 1);
    EXPECT_EQ(Finish(), 0);
}

TEST_F(AppTest, AnOrdinaryOpenKeepsTheFileAndNamesItInTheRecentFiles) {
    const std::string path = WriteSample("mine");
    ASSERT_TRUE(Start({path}));
    EXPECT_TRUE(storagetest::Exists(path));
    EXPECT_TRUE(storagetest::Exists(m_folder + "mine/1-1-01.bmp"));
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(std::string((*m_pApp->m_pRecentFileList)[0].GetString()), path);
}

TEST_F(AppTest, ARecentFileThatWasRemovedIsDropped) {
    const std::string kept = WriteSample("kept");
    ASSERT_TRUE(Start({}));
    CRecentFileList& list = *m_pApp->m_pRecentFileList;
    list.Add(kept.c_str());
    list.Add((m_folder + "gone.qmp").c_str());
    EXPECT_TRUE(m_pApp->OnOpenRecentFile(ID_FILE_MRU_FILE1));
    EXPECT_EQ(Messages(), std::vector<std::string>{"ファイルが見つかりません。"});
    EXPECT_EQ(std::string(list[0].GetString()), kept);
    EXPECT_TRUE(list[1].IsEmpty());
    // The one that is there opens.
    EXPECT_TRUE(m_pApp->OnOpenRecentFile(ID_FILE_MRU_FILE1));
    EXPECT_EQ(std::string(Doc()->GetPathName().GetString()), kept);
}

TEST_F(AppTest, HelpWithoutItsFileSaysSo) {
    ASSERT_TRUE(Start({}));
    m_pApp->WinHelp(0, HELP_INDEX);
    const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Utf8(box->text).rfind("ヘルプファイルが見つかりません。", 0), 0u) << Utf8(box->text);
    EXPECT_EQ(Utf8(box->caption), "Lumvik　数学 - 問題作成エディタ");
}

TEST_F(AppTest, TheOpenCommandOffersPrintFiles) {
    ASSERT_TRUE(Start({}));
    const std::string path = WriteSample("picked");
    ui.AnswerFileDialog(path.c_str());
    m_pApp->OnFileOpen();
    const auto* dlg = ui.Last(CScriptedUiServices::CRequest::FileDialog);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(std::string(Doc()->GetPathName().GetString()), path);
}

TEST_F(AppTest, TheZoomDialogStartsWithTheZoomAndGivesTheChoice) {
    ASSERT_TRUE(Start({}));
    ui.AnswerModal(IDOK);
    int zoom = 150;
    EXPECT_EQ(m_pApp->RunZoomDialog(&zoom), IDOK);
    EXPECT_EQ(zoom, 150);
    EXPECT_EQ(ui.Last(CScriptedUiServices::CRequest::Modal)->nTemplateId, 351u);
    ui.AnswerModal(IDCANCEL);
    EXPECT_EQ(m_pApp->RunZoomDialog(&zoom), IDCANCEL);
}

} // namespace

namespace {

// The frame's font-defaults command runs the sheet on the program's defaults; cancel keeps them.
TEST_F(AppTest, FontDefaultsRunTheSheet) {
    ASSERT_TRUE(Start({WriteSample("in")}));
    const int size = GetDefaultFontSize();
    ui.AnswerModal(IDCANCEL);
    m_pApp->GetMainFrame()->SendMessage(WM_COMMAND, ID_FONT_DEFAULTS);
    const auto* sheet = ui.Last(CScriptedUiServices::CRequest::Modal);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Utf8(sheet->text), "フォント既定値");
    EXPECT_EQ(GetDefaultFontSize(), size);
}

} // namespace

namespace {

// "プリンタの設定(&R)..." opens the printer set-up: the printer and its output file, no pages.
// What OK takes becomes the printer of the next print.
TEST_F(AppTest, PrinterSetUpChoosesThePrinterOfTheNextPrint) {
    ASSERT_TRUE(Start({}));
    CWnd* frame = m_pApp->m_pMainWnd;
    EXPECT_TRUE(AfxQueryCommandState(frame, ID_FILE_PRINT_SETUP).m_bEnabled);
    CPrinterDefaults& printer = AfxGetPrinterDefaults();
    const CPrinterDefaults saved = printer;
    const std::string output = m_folder + "set-up.pdf";
    bool ranged = true;
    ui.RunModal([&](CWnd& dlg) {
        AfxSaveWindowImage(&dlg, "print_setup_dialog.png");
        ranged = dlg.GetDlgItem(IDC_PD_FROM) || dlg.GetDlgItem(IDC_PD_ALL);
        CWnd* file = dlg.GetDlgItem(IDC_PD_FILE);
        ASSERT_NE(file, nullptr);
        file->SetWindowText(output.c_str());
        QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    });
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP);
    const auto* dlg = ui.Last(CScriptedUiServices::CRequest::Modal);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(std::string(dlg->className.GetString()), "CPrintDialog");
    EXPECT_EQ(Utf8(dlg->text), "プリンタの設定");
    EXPECT_EQ(dlg->result, IDOK);
    EXPECT_FALSE(ranged);
    EXPECT_EQ(std::string(printer.strOutput.GetString()), output);
    printer = saved;
}

} // namespace

namespace {

// A conversion run never shows its frame: the window settings the person left stay as they were.
TEST_F(AppTest, AHiddenConversionRunChangesNoWindowSetting) {
    ASSERT_TRUE(Start({}));
    CMainFrameState& state = m_pApp->GetMainFrameState();
    state.maximized = TRUE;
    state.initialRect = CRect(40, 30, 640, 500);
    Finish();

    m_pApp.reset(new CTolvaApp);
    const std::string source = WriteSample("in");
    Start({"/w", source, m_folder + "out.doc"});
    EXPECT_EQ(Finish(), 0); // the Word stand-in saves, and the run ends by itself
    EXPECT_TRUE(storagetest::Exists(m_folder + "out.doc"));

    // The profile as the first run left it.
    m_pApp.reset(new CTolvaApp);
    m_pApp->SetRegistryKey("Orvane Pellomark");
    EXPECT_EQ(m_pApp->GetProfileInt("Options", "Maximized", 0), 1u);
    LPBYTE data = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(m_pApp->GetProfileBinary("Options", "InitialRect", &data, &bytes));
    RECT stored{};
    if (bytes == sizeof stored) std::memcpy(&stored, data, sizeof stored);
    delete[] data;
    EXPECT_EQ(CRect(stored), CRect(40, 30, 640, 500));
}

} // namespace
