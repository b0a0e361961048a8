// The builder on a small bank made in the test: what lies where, encryption, the swap into
// place, failures that leave the old bank alone, and synthetic banks.
#include "question_search/bank/BankBuilder.h"
#include "tests/question_bank/BankTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

using banktest::Query;
using banktest::Row;

namespace {

// One key serves both sides: Fixture hands it to the builder as the bank's password and Query
// opens the built files with it, so a bank under a different key could not be read back below.
const char kKey[] = "24681357";

// The volume numbers 0, 1 and 12 are the path values the questions use, and 110 and 190 are the
// books their "under" lines name. A line added here moves the row counts for M05, M10 and M20 in
// the first test.
const char kBooks[] = "volume 0 共通\nvolume 1 一年\nvolume 12 資料CD\n"
                      "book 110 一年\nchapter 1 章\nsection 1 節\nitem 1 項目\nitem 2 項目二\n"
                      "field 190 分野\nchapter 3 章\nsection 1 節\nitem 1 項目\n";

// A question with a small question on path 1 (pictures in both), one on path 0, a nine-series
// one, and one on the data CD with a loose picture.
const char kQuestions[] = "under 110 1 1 1\n"
                          "question 11000001 source=11 path=1 flag=0 target=10\n"
                          "list 例題\n"
                          "dai 図を見て答えなさい。{png line 1 2}\n"
                          "ran 欄\nkai 答\nsetsu 説明\n"
                          "small 1\n"
                          "list (1)\n"
                          "dai 小問$<mfrac><mn>1</mn><mn>2</mn></mfrac>$\n"
                          "ran 欄\nkai {ans 3}\nsetsu {jpg polygon 5}\n"
                          "question 11000002 source=11 path=0 flag=1 target=20\n"
                          "list 共通\ndai 問\nran 欄\nkai 答\nsetsu 説\n"
                          "question 11090001 source=21 path=1 flag=1 target=30\n"
                          "list 九\ndai 問{score 1 0 0 5}\nran 欄\nkai 答\nsetsu 説\n"
                          "under 190 3 1 1\n"
                          "question 19000001 source=33 path=12 flag=1 target=10\n"
                          "list CD\ndai 問{png parabola 1}\nran 欄\nkai 答\nsetsu 説\n"
                          "loose 3 jpg triangle 60 60\n";

// Reads the books, then the questions, then checks both together. The name q.txt comes back at the
// head of the expected error messages, so the failure test depends on it. A broken question may
// throw here or later in Build.
CBankSource Fixture(const std::string& questions = kQuestions) {
    CBankSource s;
    s.m_password = kKey;
    s.ReadBooks(kBooks, "books.txt");
    s.ReadQuestions(questions, "q.txt");
    s.Check();
    return s;
}

// Binary mode keeps headers and line ends such as \r\n untouched. A file that cannot be opened
// reads as an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Bare names, folders included, so a finished bank shows up as "bank". A missing folder gives the
// empty set, and the order in which the directory lists its entries does not matter.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    if (std::filesystem::exists(folder))
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.insert(e.path().filename().string());
    return names;
}

// Each row becomes "id-sequence", such as 11000001-1 for the small question of 11000001. Being a
// set, the result ignores row order and folds repeated keys into one.
std::set<std::string> Keys(const std::vector<Row>& rows, const std::string& table) {
    std::set<std::string> keys;
    for (const Row& r : rows)
        keys.insert(std::to_string(r.at(table + "MKEY").i) + "-" + std::to_string(r.at(table + "MSEQ").i));
    return keys;
}

// The picture names that a part body links.
std::vector<std::string> LinkedPictures(const std::u16string& body) {
    std::vector<std::string> names;
    // The regex iterators point into this string, so it has to be a named variable that outlives
    // the loop. Names come back in the order of the text, with repeats kept.
    const std::string text = banktest::Utf8(body);
    static const std::regex src("<img src=\"([^\"]+)\"");
    for (std::sregex_iterator i(text.begin(), text.end(), src), end; i != end; ++i) names.push_back((*i)[1]);
    return names;
}

} // namespace

TEST(BankBuild, EveryPieceLiesWhereTheSearchLooksForIt) {
    const std::string target = storagetest::FreshFolder() + "bank";
    const BankBuildSummary summary = CBankBuilder::Build(Fixture(), target);
    // Four questions plus the one small question make five rows. The four pictures are the line,
    // the polygon, the parabola and the loose triangle; the score mark in 11090001 counts as none.
    EXPECT_EQ(summary.questions, 4);
    EXPECT_EQ(summary.rows, 5);
    EXPECT_EQ(summary.pictures, 4);
    const std::string key = target + "/UlmarcKEY.mdb", data = target + "/UlmarcDAT.mdb",
                      cd = target + "/cd/DATA/UlmarcDAT.mdb";

    // Encrypted: no plain SQLite header, and another key opens nothing.
    for (const std::string& file : {key, data, cd}) {
        SCOPED_TRACE(file);
        // The explicit length 16 keeps the closing NUL of the SQLite header in the comparison;
        // without it the literal would end at 15 characters and could never equal 16 bytes of
        // file.
        EXPECT_NE(ReadBytes(file).substr(0, 16), std::string("SQLite format 3\0", 16));
        EXPECT_THROW(Query(file, "13572468", "SELECT count(*) FROM sqlite_master"), std::runtime_error);
    }
    EXPECT_EQ(ReadBytes(target + "/cd/VOLMARK8.012"), "DATA\\\r\n");

    // Three volumes and two books. M20 has a row for each chapter, section and item: four under
    // book 110 and three under 190.
    EXPECT_EQ(Query(key, kKey, "SELECT * FROM M05").size(), 3u);
    EXPECT_EQ(Query(key, kKey, "SELECT * FROM M10").size(), 2u);
    EXPECT_EQ(Query(key, kKey, "SELECT * FROM M20").size(), 7u);
    const std::vector<Row> m30 = Query(key, kKey, "SELECT * FROM M30 ORDER BY M30MKEY, M30MSEQ");
    EXPECT_EQ(Keys(m30, "M30"),
              (std::set<std::string>{"11000001-0", "11000001-1", "11000002-0", "11090001-0", "19000001-0"}));
    // The ordering by id and then sequence puts 11000001-0 first and its small question, sequence
    // 1, at index 1. The small question states no place, path, flag or target of its own, so the
    // values below must come from its parent.
    const Row& small = m30[1];
    EXPECT_EQ(small.at("M30SKEY").i, 110);
    EXPECT_EQ(small.at("M30MK3").i, 1);
    EXPECT_EQ(small.at("M30MK4").i, 0);
    EXPECT_EQ(small.at("M30PATH").i, 1);
    EXPECT_EQ(small.at("M30MSFLG").i, 0);
    EXPECT_EQ(small.at("M30TARGET").i, 10);
    EXPECT_EQ(banktest::Utf8(small.at("M30TEXT").t), "(1)");

    // Path 0 and nine-series ids in M40, the CD's questions on the CD only, the rest in M50.
    EXPECT_EQ(Keys(Query(key, kKey, "SELECT * FROM M40"), "M40"),
              (std::set<std::string>{"11000002-0", "11090001-0"}));
    EXPECT_EQ(Keys(Query(data, kKey, "SELECT * FROM M50"), "M50"),
              (std::set<std::string>{"11000001-0", "11000001-1"}));
    const std::vector<Row> onCd = Query(cd, kKey, "SELECT * FROM M50");
    EXPECT_EQ(Keys(onCd, "M50"), (std::set<std::string>{"19000001-0"}));

    // A picture is named by id, sequence and a two-digit number within that row. Both of these
    // belong to the path 1 question; the path 12 question's pictures must lie beside its own
    // database on the CD.
    EXPECT_EQ(FilesIn(target + "/IMAGE"), (std::set<std::string>{"11000001-0-01.png", "11000001-1-01.jpg"}));
    EXPECT_EQ(FilesIn(target + "/cd/DATA/IMAGE"),
              (std::set<std::string>{"19000001-0-01.png", "19000001-0-03.jpg"}));
    EXPECT_EQ(ReadBytes(target + "/IMAGE/11000001-0-01.png").substr(1, 3), "PNG");
    EXPECT_EQ(ReadBytes(target + "/IMAGE/11000001-1-01.jpg").substr(0, 2), "\xFF\xD8");
    // The loose picture 03 is in the CD's folder but is not linked from the body; only the
    // parabola, 01, is.
    EXPECT_EQ(LinkedPictures(banktest::PartsOf(onCd[0], 50).body[0]),
              (std::vector<std::string>{"19000001-0-01.png"}));
    // The target has no trailing slash here, so its parent is the fresh folder. Finding only
    // "bank" there shows that the build left no working folder beside it.
    EXPECT_EQ(FilesIn(std::filesystem::path(target).parent_path().string()), (std::set<std::string>{"bank"}));
}

TEST(BankBuild, AFailedBuildLeavesTheOldBankAsItWas) {
    const std::string folder = storagetest::FreshFolder();
    const std::string target = folder + "bank";
    CBankBuilder::Build(Fixture(), target);
    const std::string before = ReadBytes(target + "/UlmarcKEY.mdb");
    // The temporary stream closes at the end of the statement, so the marker is on disk before the
    // next build starts. It stands for the old folder: it survives only if that folder is not
    // replaced.
    std::ofstream(target + "/old-marker") << "old";

    const struct {
        const char* lastDai;
        const char* what;
    } cases[] = {
        {"dai 問$<mfrac><mn>1</mn>$", "q.txt:34: a formula is no MathML"},
        {"dai 問{png spiral 1}", "q.txt:34: unknown drawing spiral"},
        {"dai 問{png polygon 40}", "q.txt:34: a polygon has 3 to 12 sides"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastDai);
        std::string questions = kQuestions;
        questions += "question 19000002 source=33 path=12 flag=1 target=20\nlist 壊れ\n";
        questions += std::string(c.lastDai) + "\nran 欄\nkai 答\nsetsu 説\n";
        try {
            CBankBuilder::Build(Fixture(questions), target);
            // Does not stop the test, so the state of the old bank is still checked after an
            // unexpected success.
            ADD_FAILURE() << "the build went through";
        } catch (const CBankSourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
        EXPECT_EQ(ReadBytes(target + "/UlmarcKEY.mdb"), before);
        EXPECT_TRUE(storagetest::Exists(target + "/old-marker"));
        EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"bank"}));
    }
}

TEST(BankBuild, ANewBankTakesTheOldOnesPlaceWhole) {
    const std::string folder = storagetest::FreshFolder();
    // The trailing slash is deliberate here: the target is accepted with or without it, and the
    // swap must still leave just one folder.
    const std::string target = folder + "bank/";
    CBankBuilder::Build(Fixture(), target);
    std::ofstream(target + "old-marker") << "old";
    // A picture that no question in the fixture owns. It would remain if the new bank were written
    // over the old one instead of replacing it.
    std::ofstream(target + "IMAGE/99999999-0-01.png") << "old";
    CBankBuilder::Build(Fixture(), target);
    EXPECT_FALSE(storagetest::Exists(target + "old-marker"));
    EXPECT_EQ(FilesIn(target + "IMAGE"), (std::set<std::string>{"11000001-0-01.png", "11000001-1-01.jpg"}));
    EXPECT_EQ(Query(target + "UlmarcKEY.mdb", kKey, "SELECT * FROM M30").size(), 5u);
    EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"bank"}));
}

TEST(BankBuild, ASyntheticBankCopiesTheShapesUnderFreshIds) {
    const std::string target = storagetest::FreshFolder() + "bank/";
    const CBankSource source = Fixture();
    // The third argument asks for ten synthetic questions, with the four source questions serving
    // as shapes.
    const BankBuildSummary summary = CBankBuilder::Build(source, target, 10);
    // Ten questions take the four shapes in turn: 2 + 1 + 1 + 1 rows, twice, then 2 + 1.
    EXPECT_EQ(summary.questions, 10);
    EXPECT_EQ(summary.rows, 13);

    // Sequence 0 picks the question itself and leaves out small questions, so 10 of the 13 rows
    // remain.
    const std::vector<Row> m30 = Query(target + "UlmarcKEY.mdb", kKey, "SELECT * FROM M30 WHERE M30MSEQ=0");
    ASSERT_EQ(m30.size(), 10u);
    std::set<long long> ids;
    std::set<std::string> items;
    int nine = 0;
    for (const Row& r : m30) {
        const long long id = r.at("M30MKEY").i;
        ids.insert(id);
        for (const BankRecord& s : source.m_records) EXPECT_NE(id, s.id);
        EXPECT_LT(id, 99980001);
        // The fourth digit of the eight marks the nine series: 11090001 / 10000 is 1109, whose
        // last digit is 9.
        nine += (id / 10000) % 10 == 9;
        items.insert(std::to_string(r.at("M30SKEY").i) + "-" + std::to_string(r.at("M30MK1").i) + "-" +
                     std::to_string(r.at("M30MK2").i) + "-" + std::to_string(r.at("M30MK3").i));
    }
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_EQ(nine, 2); // the nine-series shape, questions 3 and 7
    // No source question lies under item 2 of book 110, yet copies do: they spread over the items
    // of their book. Those of the CD shape stay in book 190, which has a single item.
    EXPECT_EQ(items, (std::set<std::string>{"110-1-1-1", "110-1-1-2", "190-3-1-1"}));

    // Each copy links pictures of its own id, and they are there.
    int linked = 0;
    // M40 rows sit in the key database but share the main IMAGE folder with M50. Neither M40 shape
    // has a picture, so that pass adds nothing to the count.
    for (const auto& [file, table, images] :
         {std::make_tuple(target + "UlmarcDAT.mdb", 50, target + "IMAGE/"),
          std::make_tuple(target + "cd/DATA/UlmarcDAT.mdb", 50, target + "cd/DATA/IMAGE/"),
          std::make_tuple(target + "UlmarcKEY.mdb", 40, target + "IMAGE/")}) {
        const std::string t = "M" + std::to_string(table);
        for (const Row& r : Query(file, kKey, "SELECT * FROM " + t)) {
            const std::string stem =
                std::to_string(r.at(t + "MKEY").i) + "-" + std::to_string(r.at(t + "MSEQ").i) + "-";
            for (const std::u16string& body : banktest::PartsOf(r, table).body)
                for (const std::string& name : LinkedPictures(body)) {
                    ++linked;
                    // rfind with position 0 can match only at the start, which makes it a prefix
                    // test: a copy that still linked its source's picture would fail here.
                    EXPECT_EQ(name.rfind(stem, 0), 0u) << name;
                    EXPECT_TRUE(storagetest::Exists(images + name)) << name;
                }
        }
    }
    // Questions 1, 5 and 9 have the first shape, 4 and 8 the CD shape, which gives eight links.
    // Without this total the loop would also pass if no body linked a picture.
    EXPECT_EQ(linked, 3 * 2 + 2 * 1); // the first shape (two pictures) three times, the CD shape twice
    EXPECT_EQ(FilesIn(target + "cd/DATA/IMAGE").size(), 4u); // with the loose pictures
    EXPECT_FALSE(storagetest::Exists(target + ".prototypes"));
}
