// One search run from the entry points' side: the versions of the search information, what is
// written back to the caller, the errors that end a run with 0, and runs one after another in
// the same process.
#include "tests/question_search/SearchTestUtil.h"

#include "question_search/ResearchInfo.h"
#include "question_search/wizard/UlmarcSDlg.h"
#include "question_search/UlmarcSMain.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>

using namespace searchtest;
using research::MONDAI_ID_NODE;
using research::MONDAI_ID_NODE2;

namespace {

// The keys are groups of four hexadecimal digits: 000c is book 12, and 000c0001 is book 12 with
// chapter 1, both rows that WriteKeyDatabase inserts. The same lines are expected back in the
// print file, with \n in place of \r\n.
const char kInfo[] = "<SearchProgID>Ulmarc</SearchProgID>\r\n<SearchInfo>\r\n[0]0000,000c\r\n[1]000c0001,\r\n"
                     "[2]\r\n[3]\r\n[4]3\r\n[5]0,0\r\n</SearchInfo>\r\n";

// What the person does in the search window once it stands.
enum Action { kCloseOk, kCloseCancel, kHandBackSheet };

class SearchRunTest : public SearchTest {
protected:
    void SetUp() override {
        // Has to run before the setenv below, because it clears QM_CD_ROOTS; it also prepares the
        // test folder that Install and MakeCd write into.
        SearchTest::SetUp();
        Install();
        // The sheet's question lies on data CD 12.
        setenv("QM_CD_ROOTS", MakeCd("cd", 12).c_str(), 1);
        // Just the path. Tests call WriteInfo before a run, since a re-search that hands back a
        // sheet deletes the file.
        m_info = Tmp("research.txt");
    }
    void TearDown() override {
        FreeResult();
        SearchTest::TearDown();
    }
    // The caller owns what the search returned, so path and list nodes are released with free. The
    // flag picks the list to walk: true for the version 1 nodes, false for the records of versions
    // 2 and 3.
    void FreeResult(bool nodes = false) {
        std::free(m_result.pszPath);
        if (nodes) {
            for (MONDAI_ID_NODE* p = m_result.list.pFirst; p;) {
                // The link is read first because the node is gone after free.
                MONDAI_ID_NODE* next = p->pNext;
                std::free(p);
                p = next;
            }
        } else {
            for (MONDAI_ID_NODE2* p = m_result.list.pFirst2; p;) {
                MONDAI_ID_NODE2* next = p->pNext;
                std::free(p);
                p = next;
            }
        }
        // Clearing the block lets TearDown call this again after a test has already freed its
        // result, and gives the next run an empty block.
        m_result = {};
    }
    // The next run's window: its close box, or Next on the last page (the output to the editor,
    // which a re-search hands back).
    void Script(Action action) {
        // The script has to be queued before UlmarcRunSearch, which does not return until its
        // modal window ends. The cast is unchecked and relies on that window being the search
        // wizard. Both close actions take the WM_CLOSE branch.
        ui.RunModal([action](CWnd& window) {
            auto& dialog = static_cast<CUlmarcSDlg&>(window);
            if (action == kHandBackSheet)
                dialog.GoToStep(dialog.GetLastStep() + 1);
            else
                dialog.SendMessage(WM_CLOSE);
        });
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // run opens it. Binary mode keeps the UTF-16 bytes unchanged.
    void WriteInfo() { std::ofstream(m_info, std::ios::binary) << Utf16File(kInfo); }
    // Gives an empty string while no message box has been requested.
    std::string LastMessage() const {
        const auto* r = ui.Last(CScriptedUiServices::CRequest::MessageBox);
        return r ? Utf8(r->text) : std::string();
    }
    // Hidden top-level widgets do not count, so a window that is merely hidden passes as gone.
    static int TopLevelWindowsShown() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) n += w->isVisible();
        return n;
    }

    std::string m_info;
    research::SEARCH_RESULT m_result = {};
};

TEST_F(SearchRunTest, EntryPointVersions) {
    // A version 1 key is the question id times 100000 plus the sub id, here 9998012300000, which
    // needs a double because it exceeds 32 bits. The first two nodes are expected to be dropped
    // from the result.
    MONDAI_ID_NODE nodes[3] = {{1.0, 1, nullptr}, {0.0, 2, nullptr}, {99980123 * 100000.0, 7, nullptr}};
    nodes[0].pNext = &nodes[1];
    nodes[1].pNext = &nodes[2];
    // The nine numbers are the six index keys, the question id, the sub id and the caller's own
    // value, so nIds[6] is 99980123 and nIds[8] is 5.
    MONDAI_ID_NODE2 records[1] = {{{12, 1, 2, 0, 0, 0, 99980123, 0, 5}, nullptr}};
    struct Case {
        const char* name;
        int version;
        bool info, result; // the blocks passed
        Action action;
        int expected;
        bool written; // a path and a result list came back
    } cases[] = {
        {"plain, v1", 1, false, false, kCloseOk, 1, false},
        {"plain, v2", 2, false, false, kCloseOk, 1, false},
        {"plain, v3 cancelled", 3, false, false, kCloseCancel, 1, false},
        {"v1 new sheet", 1, true, true, kHandBackSheet, 1, true},
        {"v2 new sheet", 2, true, true, kHandBackSheet, 1, true},
        {"v3 new sheet", 3, true, true, kHandBackSheet, 1, true},
        {"v3 closed", 3, true, true, kCloseCancel, 2, false},
        {"v3 null result block", 3, true, false, kHandBackSheet, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, as a case that hands back a sheet uses the file up.
        WriteInfo();
        Script(c.action);
        const std::string info = c.version == 3 && !c.result ? std::string() : m_info;
        research::SEARCH_REQUEST r1 = {"Ulmarc", m_info.c_str(), nodes};
        research::SEARCH_REQUEST2 r2 = {"Ulmarc", m_info.c_str(), records};
        research::SEARCH_REQUEST20 r3 = {"Ulmarc", m_info.c_str(), "", records};
        // Indexed by version number, hence the filler at place 0; version 3 picks r3, for example.
        const void* blocks[] = {nullptr, &r1, &r2, &r3};
        // Requests pile up over the cases, so a run without messages is recognised by an unchanged
        // count and not by zero.
        const int nMessages = ui.CountRequests(CScriptedUiServices::CRequest::MessageBox);
        const int result =
            UlmarcRunSearch(c.info ? blocks[c.version] : nullptr, c.result ? &m_result : nullptr, c.version);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(TopLevelWindowsShown(), 0);
        // A request without a result block ends in the message for unreadable search information.
        if (c.expected == 0)
            EXPECT_EQ(LastMessage(), "再検索情報の読込みに失敗しました。");
        else
            EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox), nMessages)
                << LastMessage();
        if (!c.written) {
            EXPECT_EQ(m_result.pszPath, nullptr);
            EXPECT_EQ(m_result.list.pFirst2, nullptr);
            continue;
        }
        // The restored questions are the new sheet's; the caller's value comes back with each.
        ASSERT_NE(m_result.pszPath, nullptr);
        EXPECT_TRUE(std::filesystem::exists(m_result.pszPath));
        EXPECT_FALSE(std::filesystem::exists(m_info)); // consumed
        if (c.version == 1) {
            ASSERT_NE(m_result.list.pFirst, nullptr);
            EXPECT_EQ(m_result.list.pFirst->dKey, 99980123 * 100000.0);
            EXPECT_EQ(m_result.list.pFirst->nExtra, 7);
            // Of the three nodes passed in just the last one came back, with its 7.
            EXPECT_EQ(m_result.list.pFirst->pNext, nullptr);
            // The sheet is deleted before FreeResult, which releases the path string.
            std::filesystem::remove(m_result.pszPath);
            FreeResult(true);
        } else {
            ASSERT_NE(m_result.list.pFirst2, nullptr);
            EXPECT_EQ(m_result.list.pFirst2->nIds[6], 99980123);
            EXPECT_EQ(m_result.list.pFirst2->nIds[8], 5);
            EXPECT_EQ(m_result.list.pFirst2->pNext, nullptr);
            std::filesystem::remove(m_result.pszPath);
            FreeResult();
        }
    }
}

TEST_F(SearchRunTest, TheSheetHandedBackCarriesTheRestoredSelection) {
    WriteInfo();
    MONDAI_ID_NODE2 records[1] = {{{12, 1, 2, 0, 0, 0, 99980123, 0, 5}, nullptr}};
    research::SEARCH_REQUEST20 request = {"Ulmarc", m_info.c_str(), "", records};
    Script(kHandBackSheet);
    ASSERT_EQ(UlmarcRunSearch(&request, &m_result, 3), 1);
    std::ifstream in(m_result.pszPath, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The generated print file carries the restored selection as its re-search information (the
    // layout's save wrote its lines).
    const std::string research = Utf16File(
        "<print><SearchProgID>Ulmarc</SearchProgID><SearchInfo>\n[0]0000,000c\n[1]000c0001,\n[2]\n[3]\n[4]3\n"
        "[5]0,0\n</SearchInfo><MondaiID>\n9998012300000,1\n</"
        "MondaiID><MondaiID2>\n12,1,2,0,0,0,99980123,0,1\n"
        "</MondaiID2><dmon>");
    EXPECT_EQ(bytes.compare(0, 2, "\xff\xfe"), 0);
    // The byte-order mark that Utf16File puts in front is cut off, since the piece sits in the
    // middle of the file. The record there ends in 1, not in the 5 the request carried.
    EXPECT_NE(bytes.find(research.substr(2)), std::string::npos);
    std::filesystem::remove(m_result.pszPath);
}

TEST_F(SearchRunTest, ASecondRunInTheSameProcessStartsClean) {
    MONDAI_ID_NODE2 first[1] = {{{12, 1, 2, 0, 0, 0, 99980123, 0, 5}, nullptr}};
    MONDAI_ID_NODE2 second[1] = {{{12, 1, 0, 0, 0, 0, 4444, 2, 8}, nullptr}};
    // Both arrays hold one record, so the pointer is enough to compare the result with what was
    // passed in.
    for (MONDAI_ID_NODE2* records : {first, second}) {
        Script(kHandBackSheet);
        WriteInfo();
        research::SEARCH_REQUEST2 request = {"Ulmarc", m_info.c_str(), records};
        ASSERT_EQ(UlmarcRunSearch(&request, &m_result, 2), 1);
        ASSERT_NE(m_result.list.pFirst2, nullptr);
        EXPECT_EQ(m_result.list.pFirst2->nIds[6], records->nIds[6]);
        EXPECT_EQ(m_result.list.pFirst2->nIds[8], records->nIds[8]);
        // A second node here would be a question left over from the run before.
        EXPECT_EQ(m_result.list.pFirst2->pNext, nullptr);
        std::filesystem::remove(m_result.pszPath);
        FreeResult();
    }
    // And a plain search after the re-searches writes nothing.
    Script(kCloseOk);
    // A plain search takes neither a request nor a result block and still reports 1.
    EXPECT_EQ(UlmarcRunSearch(nullptr, nullptr, 3), 1);
}

TEST_F(SearchRunTest, ErrorsShowTheirTextRemoveTheSplashAndReturnZero) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string message;
    } cases[] = {
        {"no install path",
         [this] {
             HKEY h = nullptr;
             RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductPath, 0, KEY_WRITE, &h);
             RegDeleteValueA(h, "InstPath");
             RegCloseKey(h);
         },
         Utf8(PathManagerException::MessageOf(1))},
        {"no re-search file", [this] { std::filesystem::remove(m_info); },
         "再検索情報の読込みに失敗しました。"},
        {"an unexpected fault",
         [this] {
             ui.RunModal([](CWnd&) {
                 // errno is set so that the system text shown ahead of the search's message is
                 // known in advance.
                 errno = ENOENT;
                 // An int is no exception class, so it reaches the handler for unexpected faults.
                 throw 1;
             });
         },
         "予期せぬエラーが発生しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteInfo();
        // Comes after WriteInfo, because one case removes the file just written.
        c.arrange();
        MONDAI_ID_NODE2 records[1] = {{{12, 1, 2, 0, 0, 0, 99980123, 0, 5}, nullptr}};
        research::SEARCH_REQUEST2 request = {"Ulmarc", m_info.c_str(), records};
        EXPECT_EQ(UlmarcRunSearch(&request, &m_result, 2), 0);
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(TopLevelWindowsShown(), 0);
        EXPECT_EQ(m_result.pszPath, nullptr);
        // Puts back the InstPath value that the first case deletes.
        Install();
    }
    // The system's text came before the last message.
    const auto& requests = ui.m_requests;
    // The check reads the last two requests, so the unexpected fault has to stay the last case.
    // The assertion keeps the index size() - 2 from wrapping around.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(Utf8(requests[requests.size() - 2].text), std::strerror(ENOENT));
}

} // namespace

namespace {

// Inside the sheet editor Qt's one resource tree holds both programs' folders: the library reads
// only its own, the host skips it.
TEST(ResourceRootTest, ALibraryAndItsHostEachReadTheirOwnFolder) {
    // Sent through CString and back, so that it takes the same conversion as the loaded string it
    // is compared with.
    const std::string library = Utf8(CString(u"ﾊﾞｰｼﾞｮﾝ情報(&A)..."));
    struct Case {
        const char* root;
        const char* skip;
        std::string string101;
    } cases[] = {{":/qm/ulmarc", nullptr, library}, {":/qm", "ulmarc", ""}, {nullptr, nullptr, library}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root ? c.root : "default");
        // The case with the null root comes last and leaves the default root set when the test
        // ends.
        AfxSetResourceRoot(c.root, c.skip);
        EXPECT_EQ(Utf8(AfxLoadString(101)), c.string101);
    }
}

} // namespace
