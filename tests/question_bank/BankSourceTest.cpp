// The text sources of the bank: the markup of part lines, the statements of the books and
// question files, and every fault named by its file and line.
#include "question_search/bank/BankSource.h"
#include "tests/question_bank/BankTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Test literals pass through the bank's own converter, so expected and parsed texts are compared
// in one form. The place is only a label, and no expectation in this file names it.
std::u16string U(const char* s) {
    return BankUtf8ToUtf16(s, BankPlace{"test", 1});
}

// Three volumes, one book and one field. Numbers restart under each parent, so "section 1" and
// "item 1" occur twice under book 110 without clashing. The comment and the blank line between the
// volumes and the book must leave no trace in the counts below.
const char kBooks[] = "volume 0 共通\n"
                      "volume 1 一\n"
                      "volume 12 資料CD\n"
                      "# a comment\n"
                      "\n"
                      "book 110 一年\n"
                      "chapter 1 第一章\n"
                      "section 1 第一節\n"
                      "item 1 項目一\n"
                      "item 2 項目二\n"
                      "chapter 10 まとめ\n"
                      "section 1 総合\n"
                      "item 1 総合問題\n"
                      "field 190 分野\n"
                      "chapter 1 関数\n"
                      "section 2 グラフ\n"
                      "item 3 読み取り\n";

// One question with two small ones, giving three records. The two dai statements in a row make two
// lines of one part. Each small question changes a different choice of attributes, so inheritance
// can be told from repetition.
const char kQuestions[] = "under 110 1 1 2\n"
                          "question 11000001 source=11 path=1 flag=0 target=10\n"
                          "list 例題1\n"
                          "dai 一行目\n"
                          "dai 二行目$<mn>2</mn>$\n"
                          "ran 欄\n"
                          "kai 答\n"
                          "setsu 説明\n"
                          "loose 4 png line 1\n"
                          "small 1 source=24\n"
                          "list (1)\n"
                          "dai 小問\n"
                          "ran 欄\n"
                          "kai 答\n"
                          "setsu 説明\n"
                          "small 2 flag=1 target=5\n"
                          "list (2)\n"
                          "dai 小問\n"
                          "ran 欄\n"
                          "kai 答\n"
                          "setsu 説明\n";

void ExpectError(const std::function<void()>& read, const std::string& file, int line,
                 const std::string& what) {
    try {
        read();
        // A non-fatal failure, so a table of cases goes on to its next row after one that raised
        // nothing.
        ADD_FAILURE() << "no error; expected " << what;
    } catch (const CBankSourceError& e) {
        EXPECT_EQ(e.File(), file) << e.what();
        EXPECT_EQ(e.Line(), line) << e.what();
        EXPECT_NE(std::string(e.what()).find(what), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind(file + (line ? ":" + std::to_string(line) : std::string()), 0),
                  0u)
            << e.what();
    }
}

} // namespace

TEST(BankSource, PartLinesSplitIntoRuns) {
    const BankPlace at{"q.txt", 3};
    BankLine line =
        ParseBankLine(U("解は$<mi>x</mi><mo>=</mo><mn>3</mn>$です{png line 2 -1/2}{score 2 5 3 15}"), at);
    // The fixed indexes below need exactly five runs: text, formula, text, picture, score. The
    // picture and the score stand side by side, and no empty text run may appear between them.
    ASSERT_EQ(line.size(), 5u);
    EXPECT_EQ(line[0].kind, BankRun::Text);
    EXPECT_EQ(line[0].text, U("解は"));
    EXPECT_EQ(line[1].kind, BankRun::Formula);
    EXPECT_EQ(line[1].text, U("<mi>x</mi><mo>=</mo><mn>3</mn>"));
    EXPECT_EQ(line[2].text, U("です"));
    EXPECT_EQ(line[3].kind, BankRun::Picture);
    EXPECT_FALSE(line[3].picture.jpeg);
    EXPECT_EQ(line[3].picture.drawing, "line");
    // Arguments stay as the strings that were written; "-1/2" isn't evaluated at this stage.
    EXPECT_EQ(line[3].picture.args, (std::vector<std::string>{"2", "-1/2"}));
    EXPECT_EQ(line[4].kind, BankRun::Score);
    // The numbers keep their written order: the type 2 first, then the three that follow it.
    EXPECT_EQ(line[4].score, (std::array<int, 4>{2, 5, 3, 15}));

    // After C++ unescaping, the tail of this line is \$\{x\}. The backslashes take the markup
    // meaning from the three signs, so they end up as one text run, "${x}".
    line = ParseBankLine(U("{jpg sector 6 60}{ans $<mn>3</mn>$cm}\\$\\{x\\}"), at);
    ASSERT_EQ(line.size(), 3u);
    EXPECT_TRUE(line[0].picture.jpeg);
    EXPECT_EQ(line[1].kind, BankRun::Answer);
    // An in-text answer holds runs of its own, here a formula followed by the text "cm", instead
    // of adding them to the outer line.
    ASSERT_EQ(line[1].inner.size(), 2u);
    EXPECT_EQ(line[1].inner[0].kind, BankRun::Formula);
    EXPECT_EQ(line[1].inner[1].text, U("cm"));
    EXPECT_EQ(line[2].text, U("${x}"));
}

TEST(BankSource, BadMarkupNamesItsLine) {
    const struct {
        const char* text;
        const char* what;
    } cases[] = {
        {"$<mi>x</mi>", "not closed by $"},
        {"$$", "empty formula"},
        {"{ans 3", "not closed by }"},
        {"{ans }", "empty in-text answer"},
        {"{ans {score 1 0 0 2}}", "only text and formulas"},
        {"a}", "closes nothing"},
        {"{score 1 2}", "{score TYPE P1 P2 P3}"},
        {"{score 5 0 0 1}", "score type 5 is outside 1 to 4"},
        {"{gif line 1}", "png or jpg"},
        {"{png}", "names its drawing"},
        {"{png line 1", "not closed by }"},
        {"末尾\\", "ends the line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectError([&] { ParseBankLine(U(c.text), BankPlace{"q.txt", 7}); }, "q.txt", 7, c.what);
    }
}

// Books are read first, then questions, and Check comes last because it compares the two. All
// three throw on a fault, so reaching the expectations means that the sources were accepted.
TEST(BankSource, BooksAndQuestionsReadIntoTheBank) {
    CBankSource s;
    s.ReadBooks(kBooks, "books.txt");
    s.ReadQuestions(kQuestions, "q.txt");
    s.Check();
    ASSERT_EQ(s.m_volumes.size(), 3u);
    EXPECT_EQ(s.m_volumes[2].path, 12);
    EXPECT_EQ(s.m_volumes[2].title, U("資料CD"));
    ASSERT_EQ(s.m_books.size(), 2u);
    EXPECT_FALSE(s.m_books[0].field);
    EXPECT_TRUE(s.m_books[1].field);
    EXPECT_EQ(s.m_books[1].code, 190);
    // Seven entries under book 110 (two chapters, two sections, three items) and three under field
    // 190. The books themselves aren't index entries.
    ASSERT_EQ(s.m_index.size(), 10u);
    // The second argument is the level: 3 looks for an item by chapter 1, section 2 and item 3.
    const BankIndexEntry* item = s.FindEntry(190, 3, {1, 2, 3});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title, U("読み取り"));
    // An entry above the item level is found with zeros in the places below it: chapter 10 is {10,
    // 0, 0} at level 1, and its section 1 is {10, 1, 0} at level 2.
    EXPECT_TRUE(s.FindEntry(110, 1, {10, 0, 0}));
    EXPECT_TRUE(s.FindEntry(110, 2, {10, 1, 0}));

    ASSERT_EQ(s.m_records.size(), 3u);
    const BankRecord& big = s.m_records[0];
    EXPECT_EQ(big.id, 11000001);
    // Sequence 0 is the question itself; its small questions follow as 1 and 2 under the same id.
    EXPECT_EQ(big.seq, 0);
    EXPECT_EQ(big.item, (std::array<int, 4>{110, 1, 1, 2}));
    EXPECT_EQ(big.source, 11);
    EXPECT_EQ(big.flag, 0);
    EXPECT_EQ(big.target, 10);
    EXPECT_EQ(big.list, U("例題1"));
    EXPECT_EQ(big.parts[0].size(), 2u);
    // The second dai line splits into its text and the formula after it.
    EXPECT_EQ(big.parts[0][1].size(), 2u);
    ASSERT_EQ(big.loose.size(), 1u);
    // The number comes from the statement and isn't counted up: a lone loose picture may be number
    // 4.
    EXPECT_EQ(big.loose[0].number, 4);
    // A record remembers the line of its question statement, which is how later checks can point
    // back to it.
    EXPECT_EQ(big.place.line, 2);
    // Small questions take the question's attributes unless they name their own.
    EXPECT_EQ(s.m_records[1].seq, 1);
    EXPECT_EQ(s.m_records[1].source, 24);
    EXPECT_EQ(s.m_records[1].path, 1);
    EXPECT_EQ(s.m_records[1].flag, 0);
    EXPECT_EQ(s.m_records[1].target, 10);
    // The second small question goes back to the question's source 11. It does not carry on with
    // the 24 that the small question before it named for itself.
    EXPECT_EQ(s.m_records[2].source, 11);
    EXPECT_EQ(s.m_records[2].flag, 1);
    EXPECT_EQ(s.m_records[2].target, 5);
}

// Each row fills either books or questions and leaves the other null, which selects the reader to
// run. The readers work alone here, so a question under item 110 1 1 1 is read without any books
// loaded.
TEST(BankSource, BadStatementsNameTheirFileAndLine) {
    const std::string books = kBooks;
    const struct {
        const char* books;
        const char* questions;
        int line;
        const char* what;
    } cases[] = {
        {"book 190 x\n", nullptr, 1, "a book's code has no 9"},
        {"field 110 x\n", nullptr, 1, "a field's code has 9"},
        {"book 110 x\nsection 1 y\n", nullptr, 2, "outside a chapter"},
        {"book 110 x\nchapter 1 y\nitem 1 z\n", nullptr, 3, "outside a section"},
        {"chapter 1 y\n", nullptr, 1, "before any book"},
        {"book 110 x\nchapter 1\n", nullptr, 2, "has a title"},
        {"volume x t\n", nullptr, 1, "path number is not a number"},
        {"volume 1 a\nvolume 1 b\n", nullptr, 2, "given twice"},
        {"book 110 a\nbook 110 b\n", nullptr, 2, "given twice"},
        {"book 110 a\nchapter 40000 b\n", nullptr, 2, "outside 1 to 32767"},
        {"shelf 1 a\n", nullptr, 1, "unknown statement shelf"},
        {nullptr, "question 11000001 source=1 path=1 flag=1 target=1\n", 1, "before any under"},
        {nullptr, "under 110 1 1\n", 1, "under BOOK CHAPTER SECTION ITEM"},
        {nullptr, "under 110 1 1 1\nquestion 99980001 source=1 path=1 flag=1 target=1\n", 2,
         "outside 1 to 99980000"},
        {nullptr, "under 110 1 1 1\nquestion 11000001 source=1 path=1 flag=1\n", 2, "has no target"},
        {nullptr, "under 110 1 1 1\nquestion 11000001 source=1 path=1 flag=2 target=1\n", 2,
         "flag 2 is outside"},
        {nullptr, "under 110 1 1 1\nquestion 11000001 source=1 path=1 flag=1 target=1 colour=2\n", 2,
         "unknown attribute colour=2"},
        {nullptr, "under 110 1 1 1\nsmall 1\n", 2, "outside a question"},
        {nullptr, "under 110 1 1 1\ndai x\n", 2, "a part outside a question"},
        {nullptr,
         "under 110 1 1 1\nquestion 11000001 source=1 path=1 flag=1 target=1\nlist a\ndai b\nran c\nkai d\n",
         2, "has no setsu part"},
        {nullptr,
         "under 110 1 1 1\nquestion 11000001 source=1 path=1 flag=1 target=1\ndai b\nran c\nkai d\nsetsu e\n",
         2, "has no list line"},
        {nullptr, "under 110 1 1 1\nquestion 11000001 source=1 path=1 flag=1 target=1\nlist a\nlist b\n", 4,
         "a second list line"},
        {nullptr,
         "under 110 1 1 1\nquestion 11000001 source=1 path=1 flag=1 target=1\nlist a\ndai b\nran c\nkai "
         "d\nsetsu e\n"
         "small 2\n",
         8, "does not follow 0"},
        {nullptr,
         "under 110 1 1 1\nquestion 11000001 source=1 path=1 flag=1 target=1\nlist a\ndai b\nran c\nkai "
         "d\nsetsu e\n"
         "small 1 path=2\n",
         8, "no path"},
        {nullptr,
         "under 110 1 1 1\nquestion 11000001 source=1 path=1 flag=1 target=1\nlist a\ndai b\nran c\nkai "
         "d\nsetsu e\n"
         "question 11000001 source=1 path=1 flag=1 target=1\n",
         8, "is given at q.txt:2 already"},
        {nullptr, "under 110 1 1 1\nquestion 11000001 source=1 path=1 flag=1 target=1\nlist \xE4\xB8\n", 3,
         "not UTF-8"},
        {nullptr, "under 110 1 1 1\nquestion 11000001 source=1 path=1 flag=1 target=1\nloose 1 png\n", 3,
         "loose NUMBER png|jpg DRAWING ARGS"},
        {nullptr, "under 110 1 1 1\nquestion 11000001 source=1 path=1 flag=1 target=1\ndai {ans 1\n", 3,
         "not closed by }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.books ? c.books : c.questions);
        // A new source for each row, since duplicates are detected against what was read before
        // and would otherwise carry over from row to row.
        CBankSource s;
        if (c.books)
            ExpectError([&] { s.ReadBooks(c.books, "books.txt"); }, "books.txt", c.line, c.what);
        else
            ExpectError([&] { s.ReadQuestions(c.questions, "q.txt"); }, "q.txt", c.line, c.what);
    }
}

// These sources read without error, and the fault shows only when questions are held against
// books. Path 3 isn't among the volumes 0, 1 and 12; item 9 isn't in the index; 11090001 has 9 as
// its ten-thousands digit yet names the CD's path 12.
TEST(BankSource, WholeBankChecksNameTheQuestion) {
    const struct {
        const char* extraBooks;
        const char* questions;
        int line;
        const char* what;
    } cases[] = {
        {"",
         "under 110 1 1 1\nquestion 11000001 source=1 path=3 flag=1 target=1\nlist a\ndai b\nran c\nkai "
         "d\nsetsu e\n",
         2, "path 3 has no volume"},
        {"",
         "under 110 1 1 9\nquestion 11000001 source=1 path=1 flag=1 target=1\nlist a\ndai b\nran c\nkai "
         "d\nsetsu e\n",
         2, "an item that books.txt does not have"},
        {"",
         "under 110 1 1 1\nquestion 11090001 source=1 path=12 flag=1 target=1\nlist a\ndai b\nran c\nkai "
         "d\nsetsu e\n",
         2, "nine-series"},
        {"volume 13 二枚目\n", "", 0, "one data CD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.questions);
        CBankSource s;
        // The extra statement goes in front of the complete books. With volume 13 beside volume 12
        // there are two volumes from 10 up, and only one data CD is allowed.
        s.ReadBooks(std::string(c.extraBooks) + kBooks, "books.txt");
        // Outside ExpectError on purpose: a throw while reading would fail the test, so the
        // expected error can come from Check alone.
        s.ReadQuestions(c.questions, "q.txt");
        ExpectError([&] { s.Check(); }, c.line ? "q.txt" : "books.txt", c.line, c.what);
    }
}

TEST(BankSource, PasswordIsOneLineOfEightDigits) {
    EXPECT_EQ(CBankSource::ReadPassword("12345678\n", "password"), "12345678");
    EXPECT_EQ(CBankSource::ReadPassword("# the demo's\r\n87654321\r\n", "password"), "87654321");
    ExpectError([] { CBankSource::ReadPassword("1234567\n", "password"); }, "password", 1,
                "eight decimal digits");
    ExpectError([] { CBankSource::ReadPassword("1234567a\n", "password"); }, "password", 1,
                "eight decimal digits");
    ExpectError([] { CBankSource::ReadPassword("12345678\n12345678\n", "password"); }, "password", 0,
                "one line");
    ExpectError([] { CBankSource::ReadPassword("", "password"); }, "password", 0, "one line");
}

TEST(BankSource, FolderReadsEveryFileOrNamesTheMissingOne) {
    CBankSource demo;
    demo.ReadFolder(banktest::DemoSources());
    EXPECT_GE(demo.m_records.size(), 300u);
    EXPECT_EQ(demo.m_password.size(), 8u);

    const std::string dir = storagetest::FreshFolder();
    CBankSource missing;
    // The first file found missing is named by its full path. Its line is 0, because nothing was
    // read from it.
    ExpectError([&] { missing.ReadFolder(dir); }, dir + "password", 0, "cannot be read");
}
