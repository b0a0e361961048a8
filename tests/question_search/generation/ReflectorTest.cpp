// The reflector: a re-search caller's saved sheet carried into a freshly generated print file.
#include "question_search/generation/QmpFormatReader.h"
#include "question_search/generation/QmpReflector.h"
#include "tests/question_search/generation/GenerationTestUtil.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using printsample::CPartWriter;
using printsample::CPrintFileBuilder;

namespace {

// carry goes into the question list as the last number of the question's record; 1 asks the
// reflection to bring the saved version over, 0 leaves the new file's.
struct Q {
    int id, sub, carry;
    std::u16string picture; // linked from the question text; empty for none
};

// A sheet of the search's style whose question texts say where they come from ("saved 1001.0").
CPrintFileBuilder Sheet(const char16_t* origin, const std::vector<Q>& qs) {
    // Positions come from the list's order and not from the ids: {1001,0}, {1001,1}, {1002,0}
    // become big 1, big 1 small 1, big 2. The first entry needs sub 0, or its parts would be
    // numbered under big question 0.
    CPrintFileBuilder b(printsample::Style::Search);
    b.m_program = u"Ulmarc";
    int big = 0, small = 0;
    for (const Q& q : qs) {
        if (q.sub == 0)
            ++big, small = 0;
        else
            ++small;
        for (int k = 1; k <= 4; ++k) {
            CPartWriter w;
            w.Text(std::u16string(origin) + u" " + printsample::N(q.id) + u"." + printsample::N(q.sub) +
                   u"." + printsample::N(k));
            if (k == 1 && !q.picture.empty()) w.Picture(q.picture);
            w.EndLine();
            // The origin is also written as the box's width, so a test can tell whose template a
            // part has apart from whose text it has.
            b.Part(big, small, k, w, std::u16string(u"width=\"") + origin + u"\"");
        }
        // One record of nine numbers: six that stay constant here, then id, sub and carry. Records
        // are pushed in the order of the questions, so a record's place gives the question's
        // position in the sheet.
        b.m_ids.push_back({{1, 1, 0, 0, 0, 0}, q.id, q.sub, q.carry});
    }
    return b;
}

// A path that selects nothing gives "(none)", so the comparison fails with a readable value
// instead of using a null node.
std::string Text(const IXMLDOMNodePtr& node) {
    return node ? gentest::Utf8(node->text()) : "(none)";
}

// Binary mode keeps line ends and the byte order mark as they are, so two results compare equal
// just when the files are identical.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReflectorTest : public ::testing::Test {
protected:
    // Members are initialized in the order of declaration, so the folder has to stay ahead of the
    // two paths built from it.
    std::string m_folder = gentest::Folder();
    std::string m_saved = m_folder + "saved.qmp", m_print = m_folder + "tmp.qmp";
};

} // namespace

TEST_F(ReflectorTest, FlaggedQuestionsCarryOverWithTheirTemplates) {
    // The new file holds 1002, 1001, 1003, so 1001 stands first here and second there. A
    // reflection that matched by position would put the saved text into dmon[1].
    gentest::Write(m_saved, Sheet(u"saved", {{1001, 0, 1, u""}, {1002, 0, 0, u""}, {1009, 0, 1, u""}}));
    gentest::Write(m_print, Sheet(u"db", {{1002, 0, 0, u""}, {1001, 0, 0, u""}, {1003, 0, 0, u""}}));
    QmpReflector r;
    ASSERT_TRUE(r.Reflect(m_saved.c_str(), m_print.c_str())) << r.GetError().GetString();
    // Reflect changes the print file in place, so the result is loaded from disk again.
    IXMLDOMDocument2Ptr dom = qmp::LoadDocument(m_print.c_str());
    // The flagged question replaced the same question of the new file, wherever it stands there;
    // the unflagged one and the new one kept the database version; the one the new file lacks
    // was skipped.
    EXPECT_EQ(Text(dom->selectSingleNode(u"/print/dmon[1]/mon/dai")), "db 1002.0.1");
    EXPECT_EQ(Text(dom->selectSingleNode(u"/print/dmon[2]/mon/dai")), "saved 1001.0.1");
    EXPECT_EQ(Text(dom->selectSingleNode(u"/print/dmon[2]/mon/setsu")), "saved 1001.0.4");
    EXPECT_EQ(Text(dom->selectSingleNode(u"/print/dmon[3]/mon/dai")), "db 1003.0.1");
    EXPECT_EQ(dom->selectNodes(u"//dmon")->length(), 3);
    EXPECT_EQ(Text(dom->selectSingleNode(u"//MondaiID2")).find("1009"), std::string::npos);
    // Its templates came along, each keeping the new file's match.
    auto width = [&](const char16_t* match) {
        // The width names the sheet a template's box came from: "db" or "saved", and "-" if the
        // box has no width.
        IXMLDOMNodePtr box = qmp::FindPartBox(qmp::IndexTemplates(dom), match);
        return gentest::Utf8(qmp::AttributeOf(box, u"width", u"-"));
    };
    EXPECT_EQ(width(u"/print/dmon[1]/mon/dai"), "db");
    EXPECT_EQ(width(u"/print/dmon[2]/mon/dai"), "saved");
    EXPECT_EQ(width(u"/print/dmon[2]/mon/setsu"), "saved");
    EXPECT_EQ(width(u"/print/dmon[3]/mon/kai"), "db");
    // The parts read their own data still: the question texts are the saved sheet's.
    EXPECT_NE(gentest::Utf8(dom->selectSingleNode(u"/print/dmon[2]/mon/dai")->xml())
                  .find("<sp>saved 1001.0.1</sp>"),
              std::string::npos);
}

TEST_F(ReflectorTest, ATemplateEndsWithExactlyTheSourcesNodes) {
    // The target starts with more children than the source, three against two, so a replacement
    // that overwrote node by node would leave z behind and give "abz".
    QmpReflector r;
    IXMLDOMDocument2Ptr doc;
    ASSERT_TRUE(r.LoadText(&doc, u"<r xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                                 u"<xsl:template match='s'><a/><b/></xsl:template>"
                                 u"<xsl:template match='t'><x/><y/><z/></xsl:template></r>"));
    IXMLDOMNodeListPtr t = doc->selectNodes(u"//xsl:template");
    // The source comes first and the target second: the template matching s is copied into the one
    // matching t.
    ASSERT_TRUE(r.ReplaceTemplateContent(t->item(0), t->item(1)));
    std::string children;
    for (IXMLDOMNodePtr c = t->item(1)->firstChild(); c; c = c->nextSibling())
        children += gentest::Utf8(c->nodeName());
    EXPECT_EQ(children, "ab");
    // The children are replaced but the target's own match stays; otherwise the template would
    // apply to the source's path.
    EXPECT_EQ(gentest::Utf8(qmp::AttributeOf(t->item(1), u"match", u"")), "t");
}

TEST_F(ReflectorTest, TheNameFieldWithItsTemplateApplicationAndPageMaster) {
    // The question is not flagged, so the name field has to arrive independently of the carry
    // flags.
    CPrintFileBuilder saved = Sheet(u"saved", {{1001, 0, 0, u""}});
    CPartWriter name;
    name.Text(u"　年　組　氏名").EndLine();
    saved.NameField(name);
    gentest::Write(m_saved, saved);
    gentest::Write(m_print, Sheet(u"db", {{1001, 0, 0, u""}}));
    QmpReflector r;
    ASSERT_TRUE(r.Reflect(m_saved.c_str(), m_print.c_str())) << r.GetError().GetString();
    IXMLDOMDocument2Ptr dom = qmp::LoadDocument(m_print.c_str());
    // The name field's data stands directly in front of the first question's, and its template
    // directly after the root template.
    EXPECT_EQ(gentest::Utf8(dom->selectSingleNode(u"//kim/following-sibling::*[1]")->nodeName()), "dmon");
    EXPECT_EQ(
        gentest::Utf8(
            dom->selectSingleNode(u"//xsl:template[@match='/']/following-sibling::*[1]/@match")->nodeValue()),
        "/print/kim");
    EXPECT_EQ(dom->selectNodes(u"//fo:static-content[@flow-name='kimei-region']/xsl:apply-templates[@select="
                               u"'/print/kim']")
                  ->length(),
              1);
    // The sheet's one page master reference must now name the master with the name field; the
    // helper puts a space after each value.
    EXPECT_EQ(gentest::Attributes(m_print, u"//fo:single-page-master-reference", u"master-reference"),
              "KimeiBodyPage ");
}

// Every text box of the saved sheet reaches the new file: in front of the neighbour it had, or
// at the end of the flow (with its template at the end of the stylesheet) when the new file
// lacks that neighbour or it had none.
TEST_F(ReflectorTest, TextBoxesBeforeTheirNeighboursOrAtTheEnd) {
    // Built by hand because the boxes have to fall between the questions: the order of the calls
    // below is the order of the flow.
    CPrintFileBuilder saved(printsample::Style::Search);
    saved.m_program = u"Ulmarc";
    auto question = [&](CPrintFileBuilder& b, int big, int id) {
        for (int k = 1; k <= 4; ++k) {
            CPartWriter w;
            w.Text(u"q").EndLine();
            b.Part(big, 0, k, w);
        }
        b.m_ids.push_back({{1, 1, 0, 0, 0, 0}, id, 0, 0});
    };
    auto box = [&](const char16_t* text) {
        CPartWriter w;
        w.Text(text).EndLine();
        saved.TextBox(w);
    };
    box(u"before 1001"); // gai[1]
    question(saved, 1, 1001);
    box(u"before 1005"); // gai[2], whose question the new file lacks
    question(saved, 2, 1005);
    box(u"before 1002, first");  // gai[3]
    box(u"before 1002, second"); // gai[4]
    question(saved, 3, 1002);
    box(u"last"); // gai[5]
    gentest::Write(m_saved, saved);

    // The new file: 1002 first, then 1001; its paths differ from the saved sheet's.
    CPrintFileBuilder fresh(printsample::Style::Search);
    // The saved boxes stood before dmon[1], dmon[2] and, twice, dmon[3]. Two questions here leave
    // dmon[3] without a match, so gai[3] and gai[4] go to the end ahead of gai[5], while gai[2]
    // lands before 1001 although it stood before 1005.
    question(fresh, 1, 1002);
    question(fresh, 2, 1001);
    gentest::Write(m_print, fresh);

    QmpReflector r;
    ASSERT_TRUE(r.Reflect(m_saved.c_str(), m_print.c_str())) << r.GetError().GetString();
    // Neighbours are found by their paths: dmon[1] and dmon[2] are there, dmon[3] is not.
    EXPECT_EQ(gentest::Flow(m_print), "gai[1]\n1.0.dai\n1.0.ran\n1.0.kai\n1.0.setsu\n"
                                      "gai[2]\n2.0.dai\n2.0.ran\n2.0.kai\n2.0.setsu\n"
                                      "gai[3]\ngai[4]\ngai[5]\n");
    IXMLDOMDocument2Ptr dom = qmp::LoadDocument(m_print.c_str());
    EXPECT_EQ(gentest::Attributes(m_print, u"//xsl:template[starts-with(@match,'/print/gai')]", u"match"),
              "/print/gai[1] /print/gai[2] /print/gai[3] /print/gai[4] /print/gai[5] ");
    // The template of a placed box goes directly before the template of its neighbour, as its
    // entry does in the flow.
    EXPECT_EQ(gentest::Utf8(dom->selectSingleNode(
                                   u"//xsl:template[@match='/print/gai[1]']/following-sibling::*[1]/@match")
                                ->nodeValue()),
              "/print/dmon[1]/mon/dai");
    EXPECT_EQ(dom->selectNodes(u"/print/gai")->length(), 5);
    // The data keeps the boxes together ahead of the questions, even for a box whose flow entry is
    // at the end.
    EXPECT_EQ(gentest::Utf8(dom->selectSingleNode(u"/print/gai[5]/following-sibling::*[1]")->nodeName()),
              "dmon");
}

TEST_F(ReflectorTest, ANewSearchLeavesTheFile) {
    gentest::Write(m_print, Sheet(u"db", {{1001, 0, 0, u""}}));
    const std::string before = Bytes(m_print);
    QmpReflector r;
    // Without a saved sheet, given as an empty or a null path, Reflect succeeds and does not alter
    // a byte.
    EXPECT_TRUE(r.Reflect("", m_print.c_str()));
    EXPECT_TRUE(r.Reflect(nullptr, m_print.c_str()));
    EXPECT_EQ(Bytes(m_print), before);
}

// The print file's linked files that the reflection stopped using go; the others stay.
TEST_F(ReflectorTest, TheEraserDeletesExactlyTheUnlinkedFiles) {
    // 1001 is flagged, so its picture changes from 1001-0-01.png to kept.png and the old file
    // loses its last link. 1002 keeps the database version and with it its picture.
    gentest::Write(m_saved, Sheet(u"saved", {{1001, 0, 1, u"kept.png"}, {1002, 0, 0, u""}}));
    gentest::Write(m_print, Sheet(u"db", {{1001, 0, 0, u"1001-0-01.png"}, {1002, 0, 0, u"1002-0-01.png"}}));
    // other.png is linked from neither sheet; it shows that the deletion goes by the links the
    // print file lost, not by what lies in the folder.
    for (const char* name : {"1001-0-01.png", "1002-0-01.png", "kept.png", "other.png"})
        std::ofstream(m_folder + name) << name;
    QmpReflector r;
    ASSERT_TRUE(r.Reflect(m_saved.c_str(), m_print.c_str())) << r.GetError().GetString();
    EXPECT_FALSE(std::filesystem::exists(m_folder + "1001-0-01.png"));
    for (const char* name : {"1002-0-01.png", "kept.png", "other.png", "saved.qmp", "tmp.qmp"})
        EXPECT_TRUE(std::filesystem::exists(m_folder + name)) << name;
}

// A saved sheet the reflection cannot use fails it with its reason, and the print file stays as
// it was written.
TEST_F(ReflectorTest, ABadSavedSheetFailsAndLeavesThePrintFile) {
    gentest::Write(m_print, Sheet(u"db", {{1001, 0, 0, u""}}));
    const std::string before = Bytes(m_print);
    const std::u16string good = Sheet(u"saved", {{1001, 0, 1, u""}}).Build();
    CPrintFileBuilder noIds = Sheet(u"saved", {{1001, 0, 1, u""}});
    noIds.m_ids.clear();
    // Replaces each occurrence, so opening and closing tags change together and the XML stays well
    // formed. The search resumes after the inserted text, and the expectation keeps a case from
    // quietly running on the unedited sheet.
    auto edited = [&](const std::u16string& from, const std::u16string& to) {
        std::u16string t = good;
        EXPECT_NE(t.find(from), std::u16string::npos);
        for (size_t at = 0; (at = t.find(from, at)) != std::u16string::npos; at += to.size())
            t.replace(at, from.size(), to);
        return t;
    };
    struct Case {
        const char* what;
        std::u16string text;
        const char* reason;
    } const cases[] = {
        {"damaged", good.substr(0, good.size() / 2), "saved sheet cannot be read"},
        {"no MondaiID2", edited(u"MondaiID2>", u"Other>"), "no question list"},
        {"empty MondaiID2", noIds.Build(), "no question list"},
        {"huge digit run", edited(u"1,1,0,0,0,0,1001", u"1,1,0,0,0,0," + std::u16string(40, u'9')),
         "no question list"},
        {"match does not parse",
         edited(u"match=\"/print/dmon[1]/mon/dai\"", u"match=\"/print/dmon[1]/mon/dai'x\""),
         "does not parse"},
    };
    // The print file is written once, before the loop, so each case also relies on the earlier
    // ones having left it alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gentest::Write(m_saved, c.text);
        QmpReflector r;
        EXPECT_FALSE(r.Reflect(m_saved.c_str(), m_print.c_str()));
        EXPECT_NE(std::string(r.GetError().GetString()).find(c.reason), std::string::npos)
            << r.GetError().GetString();
        EXPECT_EQ(Bytes(m_print), before);
    }
}

// Digit runs are the numbers and anything else separates them. The seventh to ninth of a group are
// id, sub and carry, and a carry of 2 reads as 0. An incomplete group is dropped: "1,2,3" succeeds
// with no records, whereas an empty text fails. The range check goes by value, not length:
// 2147483648 is one above the largest int and fails, 43 digits worth 7 pass.
TEST(MondaiIdTagAnalizer, NumbersInGroupsOfNine) {
    struct Case {
        const char16_t* text;
        BOOL ok;
        int count, id, sub, carry;
    } const cases[] = {
        {u"1,2,3,4,5,6,7,8,1", TRUE, 1, 7, 8, 1},
        {u"1 2 3 4 5 6 7 8 2 ", TRUE, 1, 7, 8, 0},
        {u"a1b2c3d4e5f6g0012h34i1", TRUE, 1, 12, 34, 1},
        {u"1,1,1,1,1,1,10,0,1,2,2,2,2,2,2,20,1,0,9,9", TRUE, 2, 20, 1, 0},
        {u"1,2,3", TRUE, 0, 0, 0, 0},
        {u"", FALSE, 0, 0, 0, 0},
        {u"1,2,3,4,5,6,2147483648,0,1", FALSE, 0, 0, 0, 0},
        {u"1,2,3,4,5,6,0000000000000000000000000000000000000000007,0,1", TRUE, 1, 7, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(gentest::Utf8(c.text));
        QmpMondaiIdTagAnalizer a;
        EXPECT_EQ(a.Analyze(c.text), c.ok);
        ASSERT_EQ(a.GetCount(), c.count);
        // With no records there is no last one to look at, and out.back() on an empty vector would
        // be undefined.
        if (!c.count) continue;
        std::vector<QmpMondaiIdTagAnalizer::Record> out(a.GetCount());
        // The caller provides room for GetCount() records, and the return value points one past
        // the last one written.
        EXPECT_EQ(a.CopyRecords(out.data()), out.data() + out.size());
        // The expected values are the last record's: the row with two groups gives 20, 1, 0, and
        // its trailing 9,9 adds nothing.
        EXPECT_EQ(out.back().nQuestionId, c.id);
        EXPECT_EQ(out.back().nSubId, c.sub);
        EXPECT_EQ(out.back().nCarry, c.carry);
    }
}
