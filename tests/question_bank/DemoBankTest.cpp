// The demo bank as the build made it, read as the search reads it with the setting's key: its
// books and index, its questions with every source kind, flag and kind of path, its pictures,
// and its parts, which are print-file data and templates exactly as a saved sheet holds them.
#include "model/formula/EditMath.h"
#include "model/textparts/EditFloat.h"
#include "model/draw/Mapper.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"
#include "sheet_editor/view/SheetPaint.h"
#include "question_search/bank/BankBuilder.h"
#include "question_search/bank/BankSetup.h"
#include "storage/SaveSupport.h"
#include "tests/question_bank/BankTestUtil.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

using banktest::Row;
using banktest::SearchQuery;
using banktest::Utf8;

namespace {

// The key the databases are read with.
std::string Password() {
    // The key is worked out on the first call and kept for the test program, so the password file
    // is read once.
    static const std::string key = [] {
        std::ifstream in(banktest::DemoSources() + "password");
        std::stringstream s;
        s << in.rdbuf();
        // A file that cannot be opened leaves the stream empty, and ReadPassword throws on an
        // empty text. The tests then stop here with a named fault instead of trying an empty key.
        const std::string password = CBankSource::ReadPassword(s.str(), "password");
#ifdef QM_BANK_THROUGH_SEARCH
        // The search's: the setting the setup writes, as the database controller reads it.
        setenv("QM_REGISTRY_FILE", (storagetest::FreshFolder() + "registry").c_str(), 1);
        // The password goes out through WriteBankSettings and comes back through the controller,
        // so the databases open only if both sides agree on the setting.
        BankSetupValues v;
        v.programFolder = QM_BANK_FOLDER;
        v.bankFolder = QM_BANK_FOLDER;
        v.password = password;
        WriteBankSettings(v);
        return std::string(CMdbController::GetInstance()->GetDatabasePassword().GetString());
#else
        // Without the search's objects there is no setting to read, so the password from the
        // sources is used as it stands.
        return password;
#endif
    }();
    return key;
}

std::string KeyDb() {
    return banktest::DemoBank() + "UlmarcKEY.mdb";
}
std::string DataDb() {
    return banktest::DemoBank() + "UlmarcDAT.mdb";
}
// Same file name as the database above; only the folder tells the CD's from the installed one.
std::string CdDb() {
    return banktest::DemoBank() + "cd/DATA/UlmarcDAT.mdb";
}

std::vector<Row> Key(const std::string& sql) {
    return SearchQuery(KeyDb(), Password(), sql);
}

// A column that is absent throws from at(). One that is NULL or a text records a failure and
// returns 0, so the calling test goes on with its other rows.
long long I(const Row& r, const std::string& column) {
    const banktest::Value& v = r.at(column);
    EXPECT_EQ(v.kind, banktest::Value::Integer) << column;
    return v.i;
}

// Every part row of the bank, where it lies: looked up for each question of the question table
// in each of the three places, as the print data generator looks a question up.
struct PartRow {
    // The values 0, 1 and 2 also serve as bit positions when a test sums up the places where a
    // question was found.
    enum Where { KeyM40, DataM50, CdM50 } where;
    int id, seq;
    BankPartTexts texts;
};

// The table number gives both the table's name and the prefix of its columns: 50 stands for M50
// and M50MKEY.
struct PartTable {
    std::string file;
    int table;
    PartRow::Where where;
};
std::vector<PartTable> PartTables() {
    return {{KeyDb(), 40, PartRow::KeyM40}, {DataDb(), 50, PartRow::DataM50}, {CdDb(), 50, PartRow::CdM50}};
}

// Filled on first use and unchanged afterwards, so tests may keep pointers into it. Filling takes
// three queries for each question, which is why the tests share one list.
const std::vector<PartRow>& AllParts() {
    static std::vector<PartRow> rows;
    if (!rows.empty()) return rows;
    for (const Row& q : Key("SELECT * FROM M30")) {
        const int id = (int)I(q, "M30MKEY"), seq = (int)I(q, "M30MSEQ");
        for (const PartTable& t : PartTables()) {
            char condition[96];
            // The buffer has room to spare: two numbers of eleven characters, the longest an int
            // can print, make a statement of 67.
            std::snprintf(condition, sizeof condition, "SELECT * FROM M%d WHERE M%dMKEY=%d AND M%dMSEQ=%d",
                          t.table, t.table, id, t.table, seq);
            // Finding nothing is normal in two of the three places. A question that lies in two
            // places yields two rows here, and the test of the paths counts them.
            for (const Row& r : SearchQuery(t.file, Password(), condition))
                rows.push_back(PartRow{t.where, id, seq, banktest::PartsOf(r, t.table)});
        }
    }
    return rows;
}

// Questions in the KEY database share the installed picture folder with those of the data
// database; only the CD has its own.
std::string ImageFolderOf(const PartRow& p) {
    return banktest::DemoBank() + (p.where == PartRow::CdM50 ? "cd/DATA/IMAGE/" : "IMAGE/");
}

// Names come in the order of the text, and repeats are kept. A picture is found only where src is
// the first attribute of img.
std::vector<std::string> LinkedPictures(const std::u16string& body) {
    std::vector<std::string> names;
    const std::string text = Utf8(body);
    static const std::regex src("<img src=\"([^\"]+)\"");
    for (std::sregex_iterator i(text.begin(), text.end(), src), end; i != end; ++i) names.push_back((*i)[1]);
    return names;
}

// Null means text that isn't well formed, so callers assert the result before using it. The text
// needs a single root element, which callers wrap round a part.
IXMLDOMDocument2Ptr Parse(const std::u16string& text) {
    IXMLDOMDocument2Ptr dom = CreateXmlDocument();
    if (!dom || !dom->loadXML(text.c_str())) return nullptr;
    return dom;
}

// The leading space lets the text follow an element's name directly. Where the bare list is
// wanted, the caller skips that one character.
const std::u16string kNamespaces =
    u" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"";

// An element taken out of a saved document is written with the declarations it inherited, while
// the bank's templates carry none. Removing them makes the two comparable.
std::u16string WithoutNamespaces(std::u16string xml) {
    for (const std::u16string d : {u" xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"",
                                   u" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\""})
        for (size_t at = xml.find(d); at != std::u16string::npos; at = xml.find(d)) xml.erase(at, d.size());
    return xml;
}

} // namespace

TEST(DemoBank, BooksAndFieldsSplitByTheirCodes) {
    std::map<long long, std::string> books;
    for (const Row& r : Key("SELECT * FROM M10")) books[I(r, "M10SKEY")] = Utf8(r.at("M10SYSKNM").t);
    ASSERT_EQ(books.size(), 3u);
    std::vector<long long> fields, textbooks;
    for (const auto& [code, name] : books) {
        EXPECT_FALSE(name.empty());
        char digits[8];
        // Padding to three digits keeps the middle one at index 1: 110 has '1' there and is a
        // textbook, 190 has '9' and is a field. The map is ordered by code, so both lists come out
        // ascending.
        std::snprintf(digits, sizeof digits, "%03lld", code);
        (digits[1] == '9' ? fields : textbooks).push_back(code);
    }
    EXPECT_EQ(textbooks, (std::vector<long long>{110, 120})); // 120: the wide numbering
    EXPECT_EQ(fields, (std::vector<long long>{190}));
}

TEST(DemoBank, IndexRowsHaveTheirLevels) {
    std::map<long long, std::set<int>> levels;
    long long widestChapter = 0;
    for (const Row& r : Key("SELECT * FROM M20")) {
        // The level is the count of leading numbers that aren't 0: 10, 1, 0, 0, 0 is a section at
        // level 2. The loop after it rejects a row such as 10, 0, 3, where a number follows a gap.
        int level = 0;
        while (level < 5 && I(r, "M20MK" + std::to_string(level + 1)) != 0) ++level;
        for (int k = level + 1; k <= 5; ++k) EXPECT_EQ(I(r, "M20MK" + std::to_string(k)), 0);
        EXPECT_GE(level, 1);
        EXPECT_LE(level, 3);
        EXPECT_FALSE(r.at("M20DATA").t.empty());
        levels[I(r, "M20SKEY")].insert(level);
        widestChapter = std::max(widestChapter, I(r, "M20MK1"));
    }
    // Looking up a book without rows creates an empty set, which fails the comparison as it
    // should.
    for (long long book : {110, 120, 190}) EXPECT_EQ(levels[book], (std::set<int>{1, 2, 3})) << book;
    EXPECT_GE(widestChapter, 10);
}

TEST(DemoBank, QuestionsStandUnderItemsWithEverySourceKindAndFlag) {
    std::set<std::string> items;
    // Level 3 rows only, because questions hang under items. The dashes keep numbers apart:
    // without them, 1 and 11 would read the same as 11 and 1.
    for (const Row& r : Key("SELECT * FROM M20 WHERE M20MK3<>0 AND M20MK4=0"))
        items.insert(std::to_string(I(r, "M20SKEY")) + "-" + std::to_string(I(r, "M20MK1")) + "-" +
                     std::to_string(I(r, "M20MK2")) + "-" + std::to_string(I(r, "M20MK3")));
    // The order matters: the sequence numbers are collected as they come and later compared with
    // their positions.
    const std::vector<Row> m30 = Key("SELECT * FROM M30 ORDER BY M30MKEY, M30MSEQ");
    EXPECT_GE(m30.size(), 300u);
    std::set<int> kinds, flags;
    std::set<std::string> itemsOf37;
    std::map<long long, std::vector<long long>> seqs;
    for (const Row& r : m30) {
        const std::string item = std::to_string(I(r, "M30SKEY")) + "-" + std::to_string(I(r, "M30MK1")) +
                                 "-" + std::to_string(I(r, "M30MK2")) + "-" + std::to_string(I(r, "M30MK3"));
        EXPECT_TRUE(items.count(item)) << item;
        EXPECT_EQ(I(r, "M30MK4"), 0);
        EXPECT_EQ(I(r, "M30MK5"), 0);
        // Called for its check alone: the column must hold an integer, whatever its value.
        I(r, "M30TARGET");
        EXPECT_FALSE(r.at("M30TEXT").t.empty());
        const long long source = I(r, "M30MSYU");
        // Below 21 is kind 0, 21 to 30 is kind 1, and 31 up is kind 2, so 11 gives 0 and 24 gives
        // 1. The single value 37 is tested first, since it would otherwise fall into kind 2.
        kinds.insert(source == 37 ? 3 : source >= 31 ? 2 : source >= 21 ? 1 : 0);
        EXPECT_NE(source, 99);
        if (source == 37) itemsOf37.insert(item);
        flags.insert((int)I(r, "M30MSFLG"));
        seqs[I(r, "M30MKEY")].push_back(I(r, "M30MSEQ"));
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3}));
    // Every question with source 37 stands under one and the same item.
    EXPECT_EQ(itemsOf37.size(), 1u);
    EXPECT_EQ(flags, (std::set<int>{0, 1}));
    int withSmalls = 0, alone = 0;
    for (const auto& [id, list] : seqs) {
        // Position and number must agree, so each question starts at 0 and has no gap and no
        // repeat: 0, 1, 2 passes, while 0, 2 fails.
        for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], (long long)i) << id;
        (list.size() > 1 ? withSmalls : alone)++;
    }
    EXPECT_GT(withSmalls, 0);
    EXPECT_GT(alone, 0);
    EXPECT_GE(seqs.size(), 300u);
}

TEST(DemoBank, EveryPathHasItsVolumeAndEveryQuestionItsData) {
    std::set<long long> volumes;
    for (const Row& r : Key("SELECT * FROM M05")) {
        volumes.insert(I(r, "M05PATH"));
        EXPECT_FALSE(r.at("M05TITLE").t.empty());
    }
    std::map<std::pair<int, int>, int> placed;
    // Each place adds its own bit: 1 for the KEY database, 2 for the data database, 4 for the CD.
    // A question found in both the data database and the CD sums to 6, which matches no single
    // place.
    for (const PartRow& p : AllParts()) placed[{p.id, p.seq}] += 1 << p.where;
    std::set<std::string> kinds;
    const std::vector<Row> m30 = Key("SELECT * FROM M30");
    for (const Row& r : m30) {
        const int id = (int)I(r, "M30MKEY"), seq = (int)I(r, "M30MSEQ"), path = (int)I(r, "M30PATH");
        EXPECT_TRUE(volumes.count(path)) << path;
        // The ten-thousands digit of the id decides: 11090001 divided by 10000 is 1109, which ends
        // in 9.
        const bool nine = (id / 10000) % 10 == 9;
        kinds.insert(nine ? "nine" : path == 0 ? "0" : path >= 10 ? "cd" : "1-9");
        // The special case is asked first and wins over the path. Of the others, path 10 and up
        // belongs to the CD and anything lower to the data database.
        const PartRow::Where where = CBankBuilder::IsSpecial(id, seq, path) ? PartRow::KeyM40
                                     : path >= 10                           ? PartRow::CdM50
                                                                            : PartRow::DataM50;
        // One row, in its own place only: the CD's questions lie in the CD's database alone.
        EXPECT_EQ(placed[std::make_pair(id, seq)], 1 << where) << id << "-" << seq;
    }
    // Every question has at least one row by the sums above, so equal counts leave no room for a
    // second row in the same place.
    EXPECT_EQ(AllParts().size(), m30.size());
    // And no row of parts without its question.
    long long rows = 0;
    // The tables are counted directly because AllParts starts from the questions and would never
    // meet a row that has none.
    for (const PartTable& t : PartTables())
        rows +=
            I(SearchQuery(t.file, Password(), "SELECT count(*) AS N FROM M" + std::to_string(t.table)).at(0),
              "N");
    EXPECT_EQ(rows, (long long)m30.size());
    EXPECT_EQ(kinds, (std::set<std::string>{"nine", "0", "cd", "1-9"}));
    EXPECT_TRUE(volumes.count(12));
    // The marker's extension 012 is the CD's path number, 12, which must be among the volumes.
    std::ifstream marker(banktest::DemoBank() + "cd/VOLMARK8.012");
    std::string first;
    std::getline(marker, first);
    // getline drops the newline but keeps the carriage return, so this also proves a Windows line
    // end. A missing marker leaves the text empty and fails here too.
    EXPECT_EQ(first, "DATA\\\r");
}

TEST(DemoBank, EveryLinkedPictureExistsAndLoads) {
    std::set<std::string> formats;
    int pictures = 0;
    for (const PartRow& p : AllParts()) {
        char stem[32];
        // A picture is named after its record: question 11000009 with sequence 0 links names such
        // as 11000009-0-01.png, always with two digits before the extension.
        std::snprintf(stem, sizeof stem, "%d-%d-", p.id, p.seq);
        for (const std::u16string& body : p.texts.body)
            for (const std::string& name : LinkedPictures(body)) {
                ++pictures;
                EXPECT_TRUE(std::regex_match(name, std::regex(std::string(stem) + "[0-9]{2}\\.(png|jpg)")))
                    << name;
                CEditGraphic g;
                CEditMapper screen;
                EXPECT_TRUE(g.LoadImageFile((ImageFolderOf(p) + name).c_str(), &screen)) << name;
                formats.insert(name.substr(name.size() - 3));
            }
    }
    // This counts links, so a picture linked twice would count twice.
    EXPECT_GT(pictures, 40);
    EXPECT_EQ(formats, (std::set<std::string>{"jpg", "png"}));
    // The gap rule: 01 and 02 are linked, 04 lies there too, 03 does not.
    const std::string gap = banktest::DemoBank() + "IMAGE/11000009-0-";
    for (const char* n : {"01.png", "02.png", "04.png"}) EXPECT_TRUE(storagetest::Exists(gap + n)) << n;
    EXPECT_FALSE(storagetest::Exists(gap + "03.png"));
}

TEST(DemoBank, BodiesAreDataAndTemplatesOneBlockContainer) {
    // The elements that may stand at the top level of a part. Those inside a formula aren't held
    // to this list.
    static const std::set<std::u16string> kItems = {u"sp", u"img", u"math", u"dno", u"no", u"hai", u"cyukai"};
    std::set<std::string> seen;
    for (const PartRow& p : AllParts()) {
        for (int k = 0; k < kBankPartCount; ++k) {
            SCOPED_TRACE(std::to_string(p.id) + "-" + std::to_string(p.seq) + " " + kBankPartWords[k]);
            // A part is a row of sibling elements, so it needs one root to parse. The root's name
            // has no meaning here and is the same for every part.
            IXMLDOMDocument2Ptr data = Parse(u"<dai>" + p.texts.body[(size_t)k] + u"</dai>");
            ASSERT_TRUE(data);
            IXMLDOMNodeListPtr items = data->documentElement()->childNodes();
            ASSERT_GT(items->length(), 0);
            for (LONG i = 0; i < items->length(); ++i) {
                const std::u16string name = items->item(i)->nodeName();
                EXPECT_TRUE(kItems.count(name)) << Utf8(name);
                seen.insert(Utf8(name));
            }
            // The first part must open with the number's element: dno for the question itself, no
            // for a small question.
            if (k == 0) {
                EXPECT_EQ(items->item(0)->nodeName(), p.seq == 0 ? u"dno" : u"no");
            }
            // Searching by tag name goes through all depths, so formulas inside an in-text answer
            // are checked as well.
            IXMLDOMNodeListPtr formulas = data->documentElement()->getElementsByTagName(u"math");
            for (LONG i = 0; i < formulas->length(); ++i) {
                CEditEditMath formula;
                formula.ReadMathML(formulas->item(i));
                EXPECT_GE(formula.GetChildCount(), 2) << Utf8(formulas->item(i)->xml());
            }
            for (const char* layout : {"mfrac", "msqrt", "msup"}) {
                const std::u16string name = BankUtf8ToUtf16(layout, BankPlace());
                if (data->documentElement()->getElementsByTagName(name.c_str())->length())
                    seen.insert(layout);
            }
            // Matches an element whose whole text is the equals sign, such as <mo>=</mo>, so an
            // equals sign inside an attribute doesn't count as an equation.
            if (Utf8(p.texts.body[(size_t)k]).find(">=</m") != std::string::npos) seen.insert("equation");

            // The wrapper declares the two prefixes, since the template uses them without
            // declaring them. It would not parse on its own, and the last check of this loop holds
            // it to that.
            IXMLDOMDocument2Ptr tmpl =
                Parse(u"<xsl:template" + kNamespaces + u">" + p.texts.templ[(size_t)k] + u"</xsl:template>");
            ASSERT_TRUE(tmpl);
            IXMLDOMNodeListPtr boxes = tmpl->documentElement()->childNodes();
            ASSERT_EQ(boxes->length(), 1);
            EXPECT_EQ(boxes->item(0)->nodeName(), u"fo:block-container");
            EXPECT_FALSE(IXMLDOMElementPtr(boxes->item(0))->getAttribute(u"visibility"));
            EXPECT_EQ(p.texts.templ[(size_t)k].find(u"xmlns"), std::u16string::npos);
        }
    }
    // What was seen is judged over the whole bank: no single part needs all of these, but each
    // must occur somewhere.
    for (const char* kind :
         {"sp", "img", "math", "dno", "no", "hai", "cyukai", "mfrac", "msqrt", "msup", "equation"})
        EXPECT_TRUE(seen.count(kind)) << kind;
}

// A record alone in a print file, loaded and saved by the storage, gives its parts back as they
// are: the bank holds what a saved sheet holds.
TEST(DemoBank, PartsAreWhatASavedSheetHolds) {
    // A placeholder for the question itself. The assembler writes the first record of a group as
    // mon, so a small question tested alone needs something in front of it to become smon.
    BankPartTexts empty;
    for (int k = 0; k < kBankPartCount; ++k) {
        empty.body[(size_t)k] = k == 0 ? u"<dno/><sp/>" : u"<sp/>";
        empty.templ[(size_t)k] = u"<fo:block-container><fo:block/></fo:block-container>";
    }
    int checked = 0;
    for (const PartRow& p : AllParts()) {
        SCOPED_TRACE(std::to_string(p.id) + "-" + std::to_string(p.seq));
        const std::string folder = storagetest::FreshFolder();
        // Linked pictures must lie beside the print file. Copying onto an existing name throws
        // here, so a record may link each picture only once.
        for (const std::u16string& body : p.texts.body)
            for (const std::string& name : LinkedPictures(body))
                std::filesystem::copy_file(ImageFolderOf(p) + name, folder + name);
        banktest::BigQuestion big;
        // With the placeholder first, the record under test is always smon[1], even when its
        // sequence number is 3. The path used for reading back relies on this.
        if (p.seq != 0) big.push_back(empty);
        big.push_back(p.texts);
        banktest::LoadedSheet loaded;
        ASSERT_TRUE(loaded.Load(banktest::AssemblePrintFile({big}), folder));
        EXPECT_TRUE(loaded.sink.m_messages.empty()) << loaded.sink.m_messages.front();
        // The saved file gets the same "id-sequence" stem as the record's pictures, whose names
        // are part of the body compared below. Its own subfolder keeps the output away from the
        // copied pictures.
        const std::string saved =
            folder + "saved/" + std::to_string(p.id) + "-" + std::to_string(p.seq) + ".qmp";
        std::filesystem::create_directories(folder + "saved");
        ASSERT_TRUE(loaded.storage.SaveXml(&loaded.sheet, saved.c_str()));

        IXMLDOMDocument2Ptr dom = CreateXmlDocument();
        ASSERT_TRUE(dom->load(BankUtf8ToUtf16(saved, BankPlace()).c_str()));
        dom->setProperty(u"SelectionLanguage", u"XPath");
        // The query for the template uses the xsl and fo prefixes, which resolve only once they
        // are bound here. Adding 1 skips the leading space of the constant.
        dom->setProperty(u"SelectionNamespaces", kNamespaces.c_str() + 1);
        const std::u16string record = p.seq == 0 ? u"/print/dmon[1]/mon/" : u"/print/dmon[1]/smon[1]/";
        for (int k = 0; k < kBankPartCount; ++k) {
            const std::u16string path = record + BankUtf8ToUtf16(kBankPartWords[k], BankPlace());
            IXMLDOMNodePtr data = dom->selectSingleNode(path.c_str());
            ASSERT_TRUE(data);
            std::u16string body;
            IXMLDOMNodeListPtr children = data->childNodes();
            // The children are joined without their enclosing element, because the bank stores
            // only what lies inside it.
            for (LONG i = 0; i < children->length(); ++i) body += children->item(i)->xml();
            EXPECT_EQ(Utf8(body), Utf8(p.texts.body[(size_t)k])) << kBankPartWords[k];
            // The template is found by its match path, the same one the assembler wrote, so the
            // save must keep the path unchanged too.
            IXMLDOMNodePtr box =
                dom->selectSingleNode((u"//xsl:template[@match='" + path + u"']/fo:block-container").c_str());
            ASSERT_TRUE(box);
            EXPECT_EQ(Utf8(WithoutNamespaces(box->xml())), Utf8(p.texts.templ[(size_t)k]))
                << kBankPartWords[k];
        }
        ++checked;
        // One folder is made for each record, so each is removed at once. An assertion that fails
        // returns earlier and leaves its folder behind to look into.
        std::filesystem::remove_all(folder);
    }
    EXPECT_GE(checked, 300);
}

// A print file of a few varied questions of the bank, laid out and drawn as the sheet view
// draws it, into bank_samples.png to look at: pictures of both kinds, a fraction, a root, an
// in-text answer, a score, a question with small questions and one from the CD.
TEST(DemoBank, SamplesDrawAsASheet) {
    std::map<int, std::vector<const PartRow*>> questions;
    for (const PartRow& p : AllParts()) questions[p.id].push_back(&p);
    // Rows are put in sequence order because the assembler takes the first as the question itself
    // and the rest as its small questions.
    for (auto& [id, rows] : questions)
        std::sort(rows.begin(), rows.end(),
                  [](const PartRow* a, const PartRow* b) { return a->seq < b->seq; });
    // The bodies of a question and all its small questions joined, so a wanted feature may lie in
    // any of them.
    auto all = [](const std::vector<const PartRow*>& rows) {
        std::string text;
        for (const PartRow* p : rows)
            for (int k = 0; k < kBankPartCount; ++k) text += Utf8(p->texts.body[(size_t)k]);
        return text;
    };
    const std::vector<std::pair<const char*, std::function<bool(const PartRow&, const std::string&)>>>
        wanted = {
            {"png",
             [](const PartRow&, const std::string& t) { return t.find(".png\"") != std::string::npos; }},
            {"jpg",
             [](const PartRow&, const std::string& t) { return t.find(".jpg\"") != std::string::npos; }},
            {"fraction",
             [](const PartRow&, const std::string& t) { return t.find("<mfrac") != std::string::npos; }},
            {"root",
             [](const PartRow&, const std::string& t) { return t.find("<msqrt") != std::string::npos; }},
            {"answer", [](const PartRow&,
                          const std::string& t) { return t.find("<cyukai><math") != std::string::npos; }},
            {"score",
             [](const PartRow&, const std::string& t) { return t.find("<hai ") != std::string::npos; }},
            {"smalls",
             [](const PartRow&, const std::string& t) { return t.find("<no/>") != std::string::npos; }},
            {"cd", [](const PartRow& p, const std::string&) { return p.where == PartRow::CdM50; }},
        };
    std::vector<banktest::BigQuestion> bigs;
    std::set<int> chosen;
    const std::string folder = storagetest::FreshFolder();
    for (const auto& [name, fits] : wanted) {
        bool found = false;
        for (const auto& [id, rows] : questions) {
            // Takes the lowest id that fits and isn't on the sheet yet. A question with both a png
            // and a fraction serves only the first of the two, so eight different questions are
            // drawn.
            if (chosen.count(id) || !fits(*rows.front(), all(rows))) continue;
            banktest::BigQuestion big;
            for (const PartRow* p : rows) {
                big.push_back(p->texts);
                for (const std::u16string& body : p->texts.body)
                    for (const std::string& file : LinkedPictures(body))
                        std::filesystem::copy_file(ImageFolderOf(*p) + file, folder + file,
                                                   std::filesystem::copy_options::overwrite_existing);
            }
            bigs.push_back(big);
            chosen.insert(id);
            found = true;
            break;
        }
        // Non-fatal, so a kind that the bank lacks is reported while the sheet is still drawn from
        // the others.
        EXPECT_TRUE(found) << name;
    }
    banktest::LoadedSheet loaded;
    ASSERT_TRUE(loaded.Load(banktest::AssemblePrintFile(bigs), folder));
    EXPECT_TRUE(loaded.sink.m_messages.empty()) << loaded.sink.m_messages.front();

    const int zoom = 125;
    CEditMapper mapper;
    mapper.SetResolution(96, 96, zoom);
    {
        // Layout comes first, on a small device used only for measuring, because the picture's
        // size depends on the page count that layout produces. The handle is detached from dc
        // before it is deleted.
        HDC measure = CreateFixedMetricsDC(96);
        SetFixedMetricsDevice(measure, FALSE);
        CDC dc;
        dc.Attach(measure);
        dc.m_hAttribDC = measure;
        ASSERT_TRUE(LayoutSheetOn(&dc, &mapper, &loaded.sheet));
        dc.Detach();
        DeleteDC(measure);
    }
    ASSERT_GE(loaded.sheet.m_nPageCount, 1);
    // The last page's far corner plus one gap gives the whole extent in document units; the mapper
    // then turns it into pixels at 125 percent. The picture starts at 0, 0, so right and bottom
    // serve as width and height.
    RECT last = SheetPageRect(&loaded.sheet, loaded.sheet.m_nPageCount);
    last.right += loaded.sheet.m_nPageGapX;
    last.bottom += loaded.sheet.m_nPageGapY;
    mapper.DocToDeviceRect(&last);
    HDC out = CreateFixedMetricsDC(96, last.right, last.bottom);
    SetFixedMetricsDevice(out, FALSE);
    CDC dc;
    dc.Attach(out);
    dc.m_hAttribDC = out;
    // Grey round the paper, as the view shows it.
    CBrush desk(RGB(0xa0, 0xa0, 0xa0));
    const RECT whole{0, 0, last.right, last.bottom};
    dc.FillRect(&whole, &desk);
    DrawSheet(&dc, &mapper, &loaded.sheet, nullptr);
    // The image is checked and saved before its device is deleted at the end.
    const QImage* image = GetDCImage(out);
    ASSERT_TRUE(image);
    std::filesystem::create_directories(QM_TEST_PICTURES);
    EXPECT_TRUE(image->save(QM_TEST_PICTURES "/bank_samples.png"));
    int ink = 0, colour = 0;
    // Every second pixel both ways is looked at, a quarter of the picture, so a count of 2000
    // stands for about 8000 pixels.
    for (int y = 0; y < image->height(); y += 2)
        for (int x = 0; x < image->width(); x += 2) {
            const QRgb px = image->pixel(x, y);
            // The desk's grey is 160, well above 100, and its red and blue are equal, so the
            // surround counts neither as ink nor as colour.
            if (qGray(px) < 100) ++ink;
            if (std::abs(qRed(px) - qBlue(px)) > 60) ++colour; // the drawings are in colour
        }
    EXPECT_GT(ink, 2000);
    EXPECT_GT(colour, 200);
    dc.Detach();
    DeleteDC(out);
    std::filesystem::remove_all(folder);
}
