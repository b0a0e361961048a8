// Re-search through the view against stub libraries: which entry point is used, what the
// library is handed (records, the search-information file, the saved sheet), how its answers are
// taken, the three merges of the new sheet, and the history cleared only when a new sheet came.
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditSentence.h"
#include "sheet_editor/view/ReSearchLibrary.h"
#include "sheet_editor/view/ViewCommandIds.h"
#include "tests/sheet_editor/view_commands/CommandTest.h"
#include "tests/sheet_editor/view_commands/ReSearchStub.h"

#include <dlfcn.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using commandtest::CommandTest;
using commandtest::Utf8;

std::string StubPath(const char* variant) {
    return std::string(QM_RESEARCH_STUB_DIR) + "research_stub_" + variant + ".so";
}

// One question of a test sheet: its text part, its id and the caller's number.
struct Question {
    int id;
    int extra;
    std::u16string text;
    std::function<void(printsample::CPartWriter&)> content = nullptr; // instead of the text
    bool provisional = false; // an index path the search never gave (999 in its first key)
};

printsample::CSampleSheet SheetOf(const std::vector<Question>& questions,
                                  const std::u16string& program = u"Ulmarc") {
    printsample::CSampleSheet sample;
    sample.builder.m_program = program;
    sample.builder.m_info = u"[0]1,2[1]3";
    int big = 0;
    for (const Question& q : questions) {
        printsample::CPartWriter text;
        if (q.content)
            q.content(text);
        else
            text.Text(q.text);
        sample.builder.Part(++big, 0, 1, text);
        sample.builder.m_ids.push_back({{q.provisional ? 999 : 1, 2, 3, 0, 0, 0}, q.id, 0, q.extra});
    }
    return sample;
}

class ReSearchCommandTest : public CommandTest {
protected:
    void TearDown() override {
        SetReSearchLibrary(nullptr);
        library.Free();
        CommandTest::TearDown();
    }
    void UseStub(const char* variant) {
        ASSERT_EQ(library.Load(StubPath(variant).c_str()), CReSearchLibrary::LOADED) << variant;
        SetReSearchLibrary(&library);
        // The same loaded library: its control functions.
        void* module = dlopen(StubPath(variant).c_str(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(module, nullptr);
        setAnswer = reinterpret_cast<STUB_SET_ANSWER>(dlsym(module, "StubSetAnswer"));
        lastCall = reinterpret_cast<STUB_LAST_CALL>(dlsym(module, "StubLastCall"));
        dlclose(module);
        ASSERT_TRUE(setAnswer && lastCall);
    }
    void OpenSheet(const std::vector<Question>& questions, const std::u16string& program = u"Ulmarc") {
        OpenWindow();
        printsample::CSampleSheet sample = SheetOf(questions, program);
        ASSERT_TRUE(doc->OnOpenDocument(storagetest::WriteSample(m_folder, sample).c_str()));
        view->OnInitialUpdate();
        Focus();
    }
    // The library names a new print file holding these questions.
    std::string Result(const std::vector<Question>& questions, int answer = RESEARCH_NEW_SHEET) {
        const std::string path = storagetest::WriteSample(m_folder, SheetOf(questions), "result.qmp");
        STUB_ANSWER a;
        a.nResult = answer;
        a.path = path;
        setAnswer(&a);
        return path;
    }
    void Answer(int answer, const std::string& path = "") {
        STUB_ANSWER a;
        a.nResult = answer;
        a.path = path;
        setAnswer(&a);
    }
    // The question ids of the sheet's question texts, in order.
    std::string Order() {
        std::string out;
        for (int i = 0; i < Sheet()->GetChildCount(); ++i) {
            auto* s = dynamic_cast<CEditSentence*>(Sheet()->GetEditChild(i));
            if (!s || NodeTypeOf(s) != NodeCode::EditSentence || s->m_nPartKind != 1) continue;
            out += (out.empty() ? "" : " ") + std::to_string(s->m_MondaiId.m_nQuestionId);
        }
        return out;
    }
    CEditSentence* Part(int id) {
        for (int i = 0; i < Sheet()->GetChildCount(); ++i) {
            auto* s = dynamic_cast<CEditSentence*>(Sheet()->GetEditChild(i));
            if (s && NodeTypeOf(s) == NodeCode::EditSentence && s->m_MondaiId.m_nQuestionId == id) return s;
        }
        return nullptr;
    }
    std::vector<std::string> TempFiles() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(doc->m_folder))
            names.push_back(e.path().filename().string());
        return names;
    }
    // The teacher has typed something: one action in the history.
    void TypeSomething() {
        PutCaret(Paragraph()->GetEditChild(0));
        Type(u"x");
        ASSERT_EQ(UndoCount(), 1);
    }

    CReSearchLibrary library;
    STUB_SET_ANSWER setAnswer = nullptr;
    STUB_LAST_CALL lastCall = nullptr;
};

TEST_F(ReSearchCommandTest, TheLibraryKeepsTheFirstEntryPointItExports) {
    struct Case {
        const char* variant;
        CReSearchLibrary::LoadResult result;
        int entry; // 20, 2, 1, or 0 for none
    } cases[] = {{"v20", CReSearchLibrary::LOADED, 20},   {"v2", CReSearchLibrary::LOADED, 2},
                 {"v1", CReSearchLibrary::LOADED, 1},     {"all", CReSearchLibrary::LOADED, 20},
                 {"none", CReSearchLibrary::NO_ENTRY, 0}, {"missing", CReSearchLibrary::NO_LIBRARY, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        CReSearchLibrary lib;
        EXPECT_EQ(lib.Load(StubPath(c.variant).c_str()), c.result);
        const int entry = lib.m_pfnSearch20 ? 20 : lib.m_pfnSearch2 ? 2 : lib.m_pfnSearch ? 1 : 0;
        EXPECT_EQ(entry, c.entry);
        EXPECT_EQ(!!lib.m_pfnSearch20 + !!lib.m_pfnSearch2 + !!lib.m_pfnSearch, c.entry ? 1 : 0);
    }
}

TEST_F(ReSearchCommandTest, TheCommandNeedsASearchedSheetAndTheLibrary) {
    OpenSheet({{101, 0, u"一"}}, u"");
    UseStub("v20");
    EXPECT_FALSE(State(ID_QUESTION_RESEARCH).m_bEnabled); // the file named no search program
    Command(ID_QUESTION_RESEARCH);
    EXPECT_EQ(lastCall()->nCalls, 0);
    CloseWindow();
    OpenSheet({{101, 0, u"一"}});
    EXPECT_TRUE(State(ID_QUESTION_RESEARCH).m_bEnabled);
    SetReSearchLibrary(nullptr);
    EXPECT_FALSE(State(ID_QUESTION_RESEARCH).m_bEnabled);
}

TEST_F(ReSearchCommandTest, TheLibraryIsHandedTheRecordsTheInformationFileAndTheSavedSheet) {
    storagetest::WriteBmp(m_folder + "1-1-01.bmp", 8, 6);
    OpenSheet({{101, 0, u"一", [](printsample::CPartWriter& w) { w.Text(u"一").Picture(u"1-1-01.bmp"); }},
               {102, 1, u"二"}});
    UseStub("v20");
    TypeSomething();
    doc->SetModifiedFlag(FALSE);
    const CString path = Sheet()->m_strPath;
    Answer(2); // the teacher closes the search
    Command(ID_QUESTION_RESEARCH);
    const STUB_CALL& call = *lastCall();
    ASSERT_EQ(call.nCalls, 1);
    EXPECT_EQ(call.entry, "SearchProc20");
    EXPECT_EQ(call.program, "Ulmarc");
    // U+FEFF as FF FE, then the text in UTF-16 little-endian, no terminating zero.
    const std::u16string info = u"\xFEFF[0]1,2[1]3";
    EXPECT_EQ(call.info, std::string(reinterpret_cast<const char*>(info.data()), info.size() * 2));
    EXPECT_EQ(std::filesystem::path(call.infoPath).filename().string().substr(0, 3), "QMS");
    EXPECT_EQ(std::filesystem::path(call.sheetPath).filename().string().substr(0, 3), "QMS");
    const std::u16string root = u"<print";
    EXPECT_NE(call.sheet.find(std::string(reinterpret_cast<const char*>(root.data()), root.size() * 2)),
              std::string::npos); // the current sheet as a print file
    ASSERT_EQ(call.ids.size(), 2u);
    EXPECT_EQ(call.ids[0], (std::vector<int>{1, 2, 3, 0, 0, 0, 101, 0, 1})); // edited by the teacher
    EXPECT_EQ(call.ids[1], (std::vector<int>{1, 2, 3, 0, 0, 0, 102, 0, 1}));
    // Nothing the call made stays: the information, the saved sheet and its picture.
    EXPECT_TRUE(TempFiles().empty());
    // Any answer but 1 leaves the sheet, its path, its modified flag and its history.
    EXPECT_EQ(Order(), "101 102");
    EXPECT_EQ(Sheet()->m_strPath, path);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(Messages(), 0);
}

TEST_F(ReSearchCommandTest, TheOlderEntryPointsTakeTheirOwnRecords) {
    OpenSheet({{101, 0, u"一"}, {23456, 1, u"二"}});
    UseStub("v1");
    Answer(2);
    Command(ID_QUESTION_RESEARCH);
    EXPECT_EQ(lastCall()->entry, "SearchProc");
    EXPECT_EQ(lastCall()->keys, (std::vector<double>{101 * 100000.0, 23456 * 100000.0}));
    EXPECT_EQ(lastCall()->extras, (std::vector<int>{0, 1}));
    EXPECT_TRUE(lastCall()->sheetPath.empty());
    library.Free();
    UseStub("v2");
    Answer(2);
    Command(ID_QUESTION_RESEARCH);
    EXPECT_EQ(lastCall()->entry, "SearchProc2");
    ASSERT_EQ(lastCall()->ids.size(), 2u);
    EXPECT_EQ(lastCall()->ids[1][6], 23456);
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(ReSearchCommandTest, ASheetWithoutQuestionsDoesNotCallTheLibrary) {
    OpenWindow();
    printsample::CSampleSheet sample;
    sample.builder.m_program = u"Ulmarc";
    printsample::CPartWriter box;
    box.Text(u"枠");
    sample.builder.TextBox(box);
    ASSERT_TRUE(doc->OnOpenDocument(storagetest::WriteSample(m_folder, sample).c_str()));
    view->OnInitialUpdate();
    UseStub("v20");
    Command(ID_QUESTION_RESEARCH);
    EXPECT_EQ(lastCall()->nCalls, 0);
    EXPECT_EQ(Messages(), 0);
}

TEST_F(ReSearchCommandTest, AnswersOtherThanANewSheetLeaveTheSheetAsItWas) {
    struct Case {
        const char* name;
        int answer;
        bool withPath;
        bool damaged; // the named file is no print file: the load says what the parser found
        const char* message;
    } cases[] = {
        {"failed", RESEARCH_FAILED, false, false, "検索処理でエラーが発生しました。"},
        {"cancelled", 2, true, false, nullptr},
        {"no path", RESEARCH_NEW_SHEET, false, false, nullptr},
        {"damaged file", RESEARCH_NEW_SHEET, true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSheet({{101, 0, u"一"}});
        UseStub("v20");
        TypeSomething();
        std::string path;
        if (c.withPath) {
            path = Result({{201, 0, u"新"}}, c.answer);
            if (c.damaged) storagetest::WriteBytes(path, "<print><broken");
        } else {
            Answer(c.answer);
        }
        const int messages = Messages();
        Command(ID_QUESTION_RESEARCH);
        EXPECT_EQ(lastCall()->nCalls >= 1, true);
        EXPECT_EQ(Messages() - messages, c.message || c.damaged ? 1 : 0);
        if (c.damaged) {
            EXPECT_NE(LastMessage(), "検索処理でエラーが発生しました。");
        }
        if (c.message) {
            EXPECT_EQ(LastMessage(), c.message);
            EXPECT_EQ(Utf8(ui.Last(CScriptedUiServices::CRequest::MessageBox)->caption),
                      "Lumvik　数学 - 問題作成エディタ");
        }
        EXPECT_EQ(Order(), "101");
        EXPECT_EQ(Text(Paragraph()), "x一|");
        EXPECT_EQ(UndoCount(), 1); // the history goes only with a new sheet
        if (c.damaged) {
            EXPECT_TRUE(storagetest::Exists(path)); // not known to be the library's: it stays
        }
        library.Free();
        CloseWindow();
    }
}

TEST_F(ReSearchCommandTest, AFolderThatCannotTakeTheInformationIsReported) {
    OpenSheet({{101, 0, u"一"}});
    UseStub("v20");
    std::filesystem::remove_all(doc->m_folder);
    Command(ID_QUESTION_RESEARCH);
    EXPECT_EQ(lastCall()->nCalls, 0);
    ASSERT_EQ(Messages(), 1);
    EXPECT_FALSE(LastMessage().empty()); // the system's text for the error
    EXPECT_EQ(Utf8(ui.Last(CScriptedUiServices::CRequest::MessageBox)->caption),
              "Lumvik　数学 - 問題作成エディタ");
}

TEST_F(ReSearchCommandTest, SearchProc20TakesTheNewSheetAsItIs) {
    OpenSheet({{101, 0, u"一"}, {102, 1, u"二"}});
    UseStub("v20");
    TypeSomething();
    const std::string result = Result({{102, 0, u"新二"}, {103, 0, u"新三"}});
    doc->SetModifiedFlag(FALSE);
    Command(ID_QUESTION_RESEARCH);
    EXPECT_EQ(Order(), "102 103");
    EXPECT_EQ(Text(Part(102)), "新二|");
    EXPECT_EQ(Part(102)->m_nBigIndex, 1);
    EXPECT_EQ(Part(103)->m_nBigIndex, 2);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(storagetest::Exists(result));
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_EQ(view->GetCaret().m_pNode, Sheet()->GetEditChild(0)->GetEditChild(0));
    // The sheet edits on: undo has nothing of the old sheet.
    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(Order(), "102 103");
}

// The library's print file lies in its run's private folder: the folder goes with the file.
TEST_F(ReSearchCommandTest, TheLibrarysEmptiedRunFolderGoesWithItsPrintFile) {
    OpenSheet({{101, 0, u"一"}});
    UseStub("v20");
    const std::string run = m_folder + "ulmarc-x1Y2z3/";
    std::filesystem::create_directories(run);
    const std::string result = storagetest::WriteSample(run, SheetOf({{103, 0, u"新三"}}), "qmAbCdEf");
    Answer(RESEARCH_NEW_SHEET, result);
    Command(ID_QUESTION_RESEARCH);
    EXPECT_EQ(Order(), "103");
    EXPECT_FALSE(storagetest::Exists(result));
    EXPECT_FALSE(storagetest::Exists(run));
}

TEST_F(ReSearchCommandTest, ALibraryNamingTheTeachersOwnFileDoesNotGetItDeleted) {
    OpenSheet({{101, 0, u"一"}});
    UseStub("v20");
    const std::string own = m_folder + "sample.qmp"; // where the sheet was opened from
    ASSERT_TRUE(storagetest::Exists(own));
    Answer(RESEARCH_NEW_SHEET, own);
    Command(ID_QUESTION_RESEARCH);
    ASSERT_EQ(lastCall()->nCalls, 1);
    EXPECT_EQ(Order(), "101"); // loaded again
    EXPECT_TRUE(storagetest::Exists(own));
}

TEST_F(ReSearchCommandTest, SearchProc2PutsTheScoreMarksBackAndKeepsEditedParts) {
    OpenSheet({{101, 0, u"",
                [](printsample::CPartWriter& w) { w.Text(u"一二").Score(1, 0, 0, 7, true).Text(u"三"); }},
               {102, 1, u"旧二"},
               {103, 0, u"旧三"},
               {104, 0, u"旧四"}});
    UseStub("v2");
    Result({{101, 0, u"一二三"},
            {102, 0, u"新二"},
            {103, 0, u"新三", nullptr, true}, // the search knows it only as new
            {104, 0, u"新四"}});
    Command(ID_QUESTION_RESEARCH);
    EXPECT_EQ(Order(), "101 102 103 104");
    // The teacher's mark is back where it stood, and it is the paragraph's only one.
    CEditSentence* first = Part(101);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Text(first), "一二三|");
    int marks = 0;
    CEditHaiten* mark = nullptr;
    for (int i = 0; i < first->GetChildCount(); ++i)
        if (NodeTypeOf(first->GetEditChild(i)) == NodeCode::EditHaiten) {
            ++marks;
            mark = static_cast<CEditHaiten*>(first->GetEditChild(i));
        }
    EXPECT_EQ(marks, 1);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetIndexInParent(), 2);
    EXPECT_EQ(mark->m_Layout.nHidden, 0);
    EXPECT_EQ(mark->m_Haiten.m_p3, 7);
    EXPECT_EQ(first->m_Haiten.m_p3, 7);
    // Edited parts and parts the search knows only as new come from the old sheet.
    EXPECT_EQ(Text(Part(102)), "旧二|");
    EXPECT_EQ(Text(Part(103)), "旧三|");
    EXPECT_EQ(Text(Part(104)), "新四|");
    EXPECT_EQ(Part(104)->m_nBigIndex, 4);
}

TEST_F(ReSearchCommandTest, SearchProcKeepsTheOldSheetAndAddsTheNewPartsInTheResultsOrder) {
    OpenSheet({{101, 0, u"一"}, {102, 0, u"二"}, {103, 1, u"三"}, {105, 0, u"五"}});
    UseStub("v1");
    Result({{101, 0, u"新一"}, {104, 0, u"四"}, {102, 0, u"新二"}, {106, 0, u"六"}});
    Command(ID_QUESTION_RESEARCH);
    // 105 went (unedited, no longer found); 103 stays (edited); 104 and 106 follow the parts
    // they follow in the result.
    EXPECT_EQ(Order(), "101 104 102 106 103");
    EXPECT_EQ(Text(Part(101)), "一|"); // parts in both stay as the old sheet had them
    EXPECT_EQ(Text(Part(104)), "四|");
    EXPECT_EQ(Part(106)->m_nBigIndex, 4);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_TRUE(doc->IsModified());
}

} // namespace
