// The re-search information: the text the writer puts into a print file, the tokenizer, and the
// restore of the pages' storages from a file a caller extracted, damaged files included.
#include "tests/question_search/SearchSelectionUtil.h"

#include "question_search/ResearchInfo.h"
#include "question_search/RestoreWDSExecutor.h"
#include "question_search/SearchInfo.h"

#include <QString>

#include <cstdlib>
#include <random>

using namespace searchtest;

namespace {

// Gives the bytes of a text as a file holds them: two per UTF-16 unit, low byte first, so '['
// becomes 5b 00 and a character outside the basic plane takes four bytes. The files fed to the
// reader carry the byte order mark; the text expected from the writer is compared without it.
std::string Utf16(const std::string& utf8, bool bom = true) {
    const QString s = QString::fromUtf8(utf8.c_str());
    std::string bytes = bom ? std::string("\xff\xfe", 2) : std::string();
    for (QChar c : s) {
        bytes += (char)(c.unicode() & 0xff);
        bytes += (char)(c.unicode() >> 8);
    }
    return bytes;
}

// Binary mode keeps the CR LF pairs and zero bytes as they are on disk, so the result can be
// compared byte for byte. A file that can't be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Adds the output page to the shared pages and hands out pointers to its own members, so the
// result of Storages must not outlive the object. A restore writes into these same pages, which is
// how the tests see its effect.
struct ResearchPages : Pages {
    CWDSSelectOutput output;
    CResearchStorages Storages() { return {&book, &chapters, &sections, &items, &questions, &output}; }
};

// A marked question with its index path, id and sub id set; the other fields keep what the
// record's constructor gives them.
WDS_DATA_SELECTQUESTION_BASE Question(Keys keys, int id, int sub) {
    WDS_DATA_SELECTQUESTION_BASE q;
    std::copy(keys.begin(), keys.end(), q.nKeys);
    q.nSelected = 1;
    q.nQuestionId = id;
    q.nSubId = sub;
    return q;
}

// Holds both sides of the caller's interface: the request with its records, and the result block
// the run fills in. They are members because the request keeps plain pointers into m_path and
// m_records, which have to stay valid while a test runs.
class ResearchInfoTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        m_path = Tmp("research.txt");
    }
    // The search information is released first, then what it left in the result block. Path and
    // nodes are released with free, and each node's successor is read before the node goes. With
    // no results both pointers are still null and nothing happens.
    void TearDown() override {
        SearchInfoWrapper::ReleaseInstance();
        std::free(m_result.pszPath);
        for (research::MONDAI_ID_NODE2* p = m_result.list.pFirst2; p;) {
            research::MONDAI_ID_NODE2* next = p->pNext;
            std::free(p);
            p = next;
        }
        SearchTest::TearDown();
    }
    // A re-search of version 2 whose sheet held these questions.
    void LoadSearchInfo(std::vector<research::MONDAI_ID_NODE2> records) {
        // The records are linked only once they sit in the member, since the links are addresses
        // of its elements. The condition i + 1 < size also holds off an empty list, where size - 1
        // would wrap around. The last record keeps the null pNext it came with.
        m_records = std::move(records);
        for (size_t i = 0; i + 1 < m_records.size(); ++i) m_records[i].pNext = &m_records[i + 1];
        // An empty vector may still return a non-null data(), so an empty sheet is passed as an
        // explicit null.
        m_request = {"Ulmarc", m_path.c_str(), m_records.empty() ? nullptr : m_records.data()};
        SearchInfoWrapper::GetInstance()->Load(&m_request, &m_result, 2);
    }
    // Needed where the search information lists questions, because the restore then looks each one
    // up in M30. The paths are set up before the databases are opened.
    void OpenDatabases() {
        Install();
        ASSERT_TRUE(CPathManager::GetInstance()->InitPaths());
        ASSERT_TRUE(CMdbController::GetInstance()->Open());
    }
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // restore opens the file. An earlier file is overwritten.
    void WriteFile(const std::string& bytes) { std::ofstream(m_path, std::ios::binary) << bytes; }
    // The restore's result, or the code of the error it threw.
    int Restore(ResearchPages& pages) {
        // Folds three outcomes into one number: 0 for success, -1 for a plain false, otherwise the
        // code of the RPIException. An exception of another type is not caught and fails the test.
        try {
            CResearchProcessor processor;
            return processor.Restore(pages.Storages(), m_path.c_str()) ? 0 : -1;
        } catch (const RPIException& e) {
            return e.GetCode();
        }
    }

    std::string m_path;
    std::vector<research::MONDAI_ID_NODE2> m_records;
    research::SEARCH_REQUEST2 m_request = {};
    research::SEARCH_RESULT m_result = {};
};

// Sections 0 to 3 hold hexadecimal groups of four digits. [0] is mode 0 and book 000c = 12; [1]
// has the chapter 12,1 and [2] the sections 12,1,2 and 12,1,3, each entry closed by a comma. [4]
// is the filter mask, [5] the window setting and the format, in decimal. The short question list
// joins id and sub id as id * 100000 + sub id in 13 digits: 55 and 1 give 0000005500001.
const char kWritten[] = "<SearchProgID>Ulmarc</SearchProgID>\r\n"
                        "<SearchInfo>\r\n"
                        "[0]0000,000c\r\n"
                        "[1]000c0001,\r\n"
                        "[2]000c00010002,000c00010003,\r\n"
                        "[3]\r\n"
                        "[4]7\r\n"
                        "[5]1,0\r\n"
                        "</SearchInfo>\r\n"
                        "<MondaiID>\r\n"
                        "9998012300000,1\r\n"
                        "0000005500001,0\r\n"
                        "</MondaiID>\r\n"
                        "<MondaiID2>\r\n"
                        "12,1,2,0,0,0,99980123,0,1\r\n"
                        "12,1,3,0,0,0,55,1,0\r\n"
                        "</MondaiID2>\r\n";

TEST_F(ResearchInfoTest, WritesEverySectionAndBothQuestionListsAndReportsTheResults) {
    // One of the two questions written below is in the caller's sheet and the other is not. That
    // decides the last number of their lines: 1 for 99980123, 0 for 55.
    LoadSearchInfo({{{12, 1, 2, 0, 0, 0, 99980123, 0, 4}, nullptr}});
    ResearchPages pages;
    pages.book.SetBookCode(12);
    pages.Commit(1, {{12, 1, 0, 0, 0, 0}});
    pages.Commit(2, {{12, 1, 2, 0, 0, 0}, {12, 1, 3, 0, 0, 0}});
    pages.questions.SetFilterMask(7);
    for (const WDS_DATA_SELECTQUESTION_BASE& q :
         {Question({12, 1, 2, 0, 0, 0}, 99980123, 0), Question({12, 1, 3, 0, 0, 0}, 55, 1)})
        pages.questions.AddCommitted(&q);
    {
        // The enclosing block closes the file before ReadAll opens it again.
        CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CResearchProcessor processor;
        ASSERT_TRUE(processor.Save(pages.Storages(), file));
    }
    EXPECT_EQ(ReadAll(m_path), Utf16(kWritten, false));

    // The new sheet's questions, each with the caller's value of the same question.
    const research::MONDAI_ID_NODE2* first = m_result.list.pFirst2;
    ASSERT_NE(first, nullptr);
    // Nine numbers: six index keys, question id, sub id and the caller's value. The 4 comes from
    // the record loaded at the start, as Question sets no such value.
    EXPECT_EQ(std::vector<int>(first->nIds, first->nIds + 9),
              (std::vector<int>{12, 1, 2, 0, 0, 0, 99980123, 0, 4}));
    ASSERT_NE(first->pNext, nullptr);
    EXPECT_EQ(first->pNext->nIds[6], 55);
    EXPECT_EQ(first->pNext->nIds[8], 0);
    EXPECT_EQ(first->pNext->pNext, nullptr);
}

TEST_F(ResearchInfoTest, AnEmptySheetWritesBothListsAndAPlainSearchReportsNothing) {
    // Two null blocks make this a plain search, although version 3 is passed.
    SearchInfoWrapper::GetInstance()->Load(nullptr, nullptr, 3);
    ResearchPages pages;
    {
        CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CResearchProcessor().Save(pages.Storages(), file);
    }
    // Untouched pages still write each heading and both question lists, just without entries. The
    // 7 and the 1,0 are the defaults of the question and output pages.
    EXPECT_EQ(ReadAll(m_path),
              Utf16("<SearchProgID>Ulmarc</SearchProgID>\r\n<SearchInfo>\r\n[0]0000,0000\r\n[1]\r\n"
                    "[2]\r\n[3]\r\n[4]7\r\n[5]1,0\r\n</SearchInfo>\r\n<MondaiID>\r\n</MondaiID>\r\n"
                    "<MondaiID2>\r\n</MondaiID2>\r\n",
                    false));
}

TEST_F(ResearchInfoTest, ReadsBackIntoFreshStoragesAndLooksTheQuestionsUp) {
    OpenDatabases();
    // The second record is 4444,2 while the file's own lists name 55,1. The difference shows which
    // of the two sources the restored questions are taken from.
    LoadSearchInfo(
        {{{12, 1, 2, 0, 0, 0, 99980123, 0, 4}, nullptr}, {{12, 1, 3, 0, 0, 0, 4444, 2, 9}, nullptr}});
    // The same text without line breaks: sections have to be found by their bracketed marks, not
    // by lines.
    std::string runTogether;
    for (char c : std::string(kWritten))
        if (c != ' ' && c != '\r' && c != '\n') runTogether += c;
    for (const std::string& text : {std::string(kWritten), runTogether}) {
        SCOPED_TRACE(text);
        // A successful restore deletes the file, so each pass writes its own.
        WriteFile(Utf16(text));
        ResearchPages pages;
        ASSERT_EQ(Restore(pages), 0);
        EXPECT_FALSE(std::filesystem::exists(m_path));

        EXPECT_EQ(pages.book.GetMode(), 0);
        EXPECT_EQ(pages.book.GetBookCode(), 12);
        // Collects all six keys of each record. Levels an entry doesn't name must come back as 0,
        // so 000c0001 reads as 12,1,0,0,0,0.
        auto keysOf = [](const CWdsRecordList& list) {
            std::vector<std::vector<int>> keys;
            for (POSITION pos = list.GetHeadPosition(); pos;) {
                const auto* r = static_cast<const WDS_DATA_SELECTINDEX_BASE*>(list.GetNext(pos));
                keys.emplace_back(r->nKeys, r->nKeys + kIndexKeyCount);
            }
            return keys;
        };
        EXPECT_EQ(keysOf(pages.chapters.GetCommittedList()),
                  (std::vector<std::vector<int>>{{12, 1, 0, 0, 0, 0}}));
        EXPECT_EQ(keysOf(pages.sections.GetCommittedList()),
                  (std::vector<std::vector<int>>{{12, 1, 2, 0, 0, 0}, {12, 1, 3, 0, 0, 0}}));
        EXPECT_FALSE(pages.chapters.IsAllSelected());
        EXPECT_TRUE(pages.items.IsAllSelected()); // no values: no restriction
        EXPECT_TRUE(pages.items.GetCommittedList().IsEmpty());
        EXPECT_EQ(pages.questions.GetFilterMask(), 7);
        EXPECT_EQ(pages.output.GetKeepSearchWindow(), 1);
        EXPECT_EQ(pages.output.GetFormat(), 0);

        // The questions come from the search information, in its order; M30 gives the path.
        const CWdsRecordList& questions = pages.questions.GetCommittedList();
        ASSERT_EQ(questions.GetCount(), 2);
        const auto* q1 = static_cast<const WDS_DATA_SELECTQUESTION_BASE*>(questions.GetHead());
        const auto* q2 = static_cast<const WDS_DATA_SELECTQUESTION_BASE*>(questions.GetTail());
        EXPECT_EQ(q1->nQuestionId, 99980123);
        EXPECT_EQ(q1->nPath, 12);
        EXPECT_EQ(q1->nOwnAnswer, 1);
        EXPECT_EQ(q1->nExtra, 4);
        EXPECT_EQ(q2->nQuestionId, 4444);
        EXPECT_EQ(q2->nPath, 0); // no longer in the table: restored all the same
        EXPECT_EQ(q2->nExtra, 9);
    }
    // The last lookup belongs to 4444, the second record. It searches by book, id and sub id and
    // finds no row, which is why that question has path 0 above.
    const std::vector<std::string> statements = Statements();
    ASSERT_FALSE(statements.empty());
    EXPECT_NE(statements.back().find("WHERE M30SKEY=12 AND M30MKEY=4444 AND M30MSEQ=2"), std::string::npos)
        << statements.back();
}

// A section is its bracketed mark followed by its values. Text before the first mark belongs to no
// section, as <SearchInfo> in the second case shows, and repeated separators produce no empty
// values.
TEST_F(ResearchInfoTest, TokensAndSections) {
    struct Case {
        const char* text;
        std::vector<std::vector<std::string>> sections;
    } cases[] = {
        {"", {}},
        {"<SearchInfo>\r\n[1]00010002,00010003,\r\n", {{"[1]", "00010002", "00010003"}}},
        {"[4]7[5]1,0", {{"[4]", "7"}, {"[5]", "1", "0"}}},
        {"[5]1\n2 3", {{"[5]", "1\n2", "3"}}}, // a line feed alone is an ordinary character
        {"[0]00\r0a", {{"[0]", "00", "a"}}},   // the character after a carriage return is skipped
        {"[0]  ,, 1[x]y", {{"[0]", "1"}, {"[x]", "y"}}},
        {"[0]a\xf0\x9f\x98\x80z", {{"[0]", "az"}}}, // no cp932 form: nothing
        {"[0]数学", {{"[0]", "数学"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(Utf16(c.text));
        CRPAnalizerAdaptor adaptor;
        adaptor.AnalyzeFile(m_path.c_str());
        std::vector<std::vector<std::string>> got;
        for (const auto& section : adaptor.m_Sections) {
            got.emplace_back();
            for (const CString& s : section) got.back().push_back(Utf8(s));
        }
        EXPECT_EQ(got, c.sections);
    }
}

TEST_F(ResearchInfoTest, ValuesOfTheRestorers) {
    SearchInfoWrapper::GetInstance()->Load(nullptr, nullptr, 3);
    struct Case {
        const char* text;
        // A first and second key of 0 in keys1 mean that no chapter is expected. A missing [4]
        // leaves the mask at 7, whereas an unreadable one sets it to 0. Index values are cut every
        // four digits and the last group may be shorter: 000c00010a gives 12, 1 and 10.
        int mode, book, keys1[6], filter, keep, format; // a fresh question page has all three filters on
    } cases[] = {
        {"[0]0001", 1, 0, {0}, 7, 1, 0},
        {"[0]0001,0078,0099[0]0002,0003", 1, 0x78, {0}, 7, 1, 0}, // the first values count
        {"[1]000c000103ab", 0, 0, {12, 1, 0x3ab}, 7, 1, 0},
        {"[1]000c00010a", 0, 0, {12, 1, 10}, 7, 1, 0},
        {"[1]zzzz0001-001", 0, 0, {0, 1, 0}, 7, 1, 0}, // not hexadecimal: 0
        {"[4]99999999999[5]77777777777,-99999999999", 0, 0, {0}, 0xffff, 0, INT_MIN},
        {"[4]x[5]1,3", 0, 0, {0}, 0, 1, 3},
        {"[V][V]2[0]0001", 1, 0, {0}, 7, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(Utf16(c.text));
        ResearchPages pages;
        ASSERT_EQ(Restore(pages), 0);
        EXPECT_EQ(pages.book.GetMode(), c.mode);
        EXPECT_EQ(pages.book.GetBookCode(), c.book);
        // Both keys are tested because the entry that isn't hexadecimal has 0 as its first key and
        // 1 as its second, and still has to be compared.
        if (c.keys1[0] || c.keys1[1]) {
            ASSERT_EQ(pages.chapters.GetCommittedList().GetCount(), 1);
            const auto* r =
                static_cast<const WDS_DATA_SELECTINDEX_BASE*>(pages.chapters.GetCommittedList().GetHead());
            EXPECT_EQ(std::vector<int>(r->nKeys, r->nKeys + 6), std::vector<int>(c.keys1, c.keys1 + 6));
        }
        EXPECT_EQ(pages.questions.GetFilterMask(), c.filter);
        EXPECT_EQ(pages.output.GetKeepSearchWindow(), c.keep);
        EXPECT_EQ(pages.output.GetFormat(), c.format);
    }
}

TEST_F(ResearchInfoTest, DamagedFilesFailCleanlyOrRestoreWhatCanBeRead) {
    SearchInfoWrapper::GetInstance()->Load(nullptr, nullptr, 3);
    // A fixed seed, so the garbled file has the same bytes in each run.
    std::mt19937 random(31);
    std::string garbled;
    for (int i = 0; i < 4096; ++i) garbled += (char)(random() & 0xff);
    struct Case {
        const char* name;
        // A std::string, because UTF-16 text contains zero bytes that would end a C string early.
        std::string bytes; // none: no file
        bool exists;
        int result; // 0 restored, else the error's code
        int mode;
    } cases[] = {
        {"missing", "", false, RPIException::kReadFailed, 0},
        {"empty", "", true, 0, 0},
        {"one byte", "\xff", true, 0, 0},
        {"mark only", "\xff\xfe", true, 0, 0},
        {"odd length", Utf16("[0]0001") + "\x33", true, 0, 1},
        {"endless token", Utf16("[0]" + std::string(100000, 'a')), true, RPIException::kReadFailed, 0},
        {"garbled", garbled, true, -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed read leaves its file behind, so the previous case's file is removed first.
        // Removing a file that doesn't exist is no error here.
        std::filesystem::remove(m_path);
        if (c.exists) WriteFile(c.bytes);
        ResearchPages pages;
        const int result = Restore(pages);
        // Which way the garbled bytes go is left open: a restore or a read error are both
        // accepted, and the checks of mode and file are skipped.
        if (c.result == -2) {
            EXPECT_TRUE(result == 0 || result == RPIException::kReadFailed);
            continue;
        }
        EXPECT_EQ(result, c.result);
        // After a failed read the book page still has its initial mode. With an odd length the
        // stray last byte is dropped and the mode 1 before it is still restored.
        EXPECT_EQ(pages.book.GetMode(), c.mode);
        // A failed read leaves the file; a read one is consumed.
        EXPECT_EQ(std::filesystem::exists(m_path), c.exists && c.result != 0);
    }
    // Codes 1 and 2 have texts of their own; 7 gets the general one.
    EXPECT_EQ(RPIException::MessageOf(1), Ansi("再検索情報の読込みに失敗しました。"));
    EXPECT_EQ(RPIException::MessageOf(2), Ansi("再検索情報の出力に失敗しました。"));
    EXPECT_EQ(RPIException::MessageOf(7), Ansi("再検索情報エラーが発生しました。"));
}

} // namespace
