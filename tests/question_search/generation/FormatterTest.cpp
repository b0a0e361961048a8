// The formatter by tables over small print files in the search's style: page settings, the
// boxes' spacing elements, widths and visibility, and the regrouping of the flow.
#include "question_search/generation/QmpFormatter.h"
#include "tests/question_search/generation/GenerationTestUtil.h"

using gentest::Question;

namespace {

// Two big questions, the second with a small one; a text box in front of the second.
const std::vector<Question> kQuestions = {{1, 0}, {2, 0}, {2, 1}};

// GoogleTest builds a new fixture for each test, so each test asks for its folder anew. Within a
// test Sheet writes the same sheet.qmp every time, and a path from an earlier call then names the
// newer content.
class FormatterTest : public ::testing::Test {
protected:
    // layoutMode is the field sequence the file starts with; 0 writes no attribute.
    std::string Sheet(const gentest::SheetSpec& spec, int layoutMode = 0) {
        printsample::CPrintFileBuilder b = gentest::Sheet(spec);
        b.m_layoutMode = layoutMode;
        return gentest::Write(m_folder + "sheet.qmp", b);
    }
    // Load, the settings, save: the formatter's result for ApplySettings.
    int Apply(const std::string& path, const QmpPageSettings& s) {
        // The save runs whatever ApplySettings returned, so a test can also look at the file after
        // a refused setting. It goes back to the path it was loaded from.
        QmpFormatter f;
        EXPECT_EQ(f.Load(path.c_str()), 1);
        const int result = f.ApplySettings(s);
        EXPECT_EQ(f.Save(path.c_str()), 1);
        return result;
    }
    std::string m_folder = gentest::Folder();
};

// A formatter that fails where a test says, to show what a failure leaves.
class CFailingFormatter : public QmpFormatter {
public:
    int m_nFailBreak = 0, m_nFailRead = 0; // 1-based call that throws; 0 never
    bool m_bFailSelect = false;
    // Gives tests the tree in memory, so the state after a failure can be checked without a save
    // in between.
    IXMLDOMDocument2Ptr Document() const { return m_pDocument; }
    void AppendPageBreak(const IXMLDOMNodePtr& flow, int n) override {
        // The counter goes up before the comparison, so the first call is number 1 and a limit of
        // 0 matches no call. It counts over the life of the object, not for each regrouping.
        if (++m_nBreaks == m_nFailBreak) throw _com_error(E_FAIL);
        QmpFormatter::AppendPageBreak(flow, n);
    }
    // Throws the way a COM call does, while the text box query below fails by returning -1. The
    // regrouping has to handle both kinds of failure.
    void ReadAttributeText(std::u16string* pText, const IXMLDOMNodePtr& node, const char16_t* name) override {
        if (++m_nReads == m_nFailRead) throw _com_error(E_FAIL);
        QmpFormatter::ReadAttributeText(pText, node, name);
    }
    int SelectTextBoxEntries(const IXMLDOMNodePtr& flow, IXMLDOMNodeListPtr* pList) override {
        return m_bFailSelect ? -1 : QmpFormatter::SelectTextBoxEntries(flow, pList);
    }

private:
    int m_nBreaks = 0, m_nReads = 0;
};

// Builds the expected text for attributes that have the same value on a run of boxes, such as all
// twelve parts of the sheet.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    while (n-- > 0) out += s;
    return out;
}

} // namespace

TEST_F(FormatterTest, PaperColumnsAndMarginsClamped) {
    // Margins are held to 0 to 100 mm: in the third row 150 becomes 100mm and -5 becomes 0mm.
    // Orientation 1 swaps height and width, and column setting 0 is written as count 1.
    struct Case {
        int paper, orientation, columns, top, bottom, left, right;
        const char *height, *width, *count, *margins;
    } const cases[] = {
        {0, 0, 0, 10, 10, 10, 10, "297mm ", "210mm ", "1 ", "10mm 10mm 10mm 10mm "},
        {1, 0, 1, 0, 100, 25, 33, "364mm ", "257mm ", "2 ", "0mm 100mm 25mm 33mm "},
        {2, 1, 0, 150, -5, 101, -1, "182mm ", "257mm ", "1 ", "100mm 0mm 100mm 0mm "},
        {1, 1, 1, 5, 6, 7, 8, "257mm ", "364mm ", "2 ", "5mm 6mm 7mm 8mm "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.paper) + "/" + std::to_string(c.orientation));
        const std::string path = Sheet({kQuestions, {}, u""});
        QmpPageSettings s = DefaultPageSettings();
        s[kSetPaper] = c.paper, s[kSetOrientation] = c.orientation, s[kSetColumns] = c.columns;
        s[kSetMarginTop] = c.top, s[kSetMarginBottom] = c.bottom, s[kSetMarginLeft] = c.left;
        s[kSetMarginRight] = c.right;
        EXPECT_EQ(Apply(path, s), 1);
        // The query goes from the attribute up to its owner, so it finds the element without
        // naming it. One value in the expected text also proves that only one element has the
        // attribute.
        EXPECT_EQ(gentest::Attributes(path, u"//@page-height/..", u"page-height"), c.height);
        EXPECT_EQ(gentest::Attributes(path, u"//@page-width/..", u"page-width"), c.width);
        EXPECT_EQ(gentest::Attributes(path, u"//@column-count/..", u"column-count"), c.count);
        std::string margins;
        for (const char16_t* m : {u"margin-top", u"margin-bottom", u"margin-left", u"margin-right"})
            margins += gentest::Attributes(path, u"//fo:simple-page-master", m);
        EXPECT_EQ(margins, c.margins);
        // The reader reads back what was written.
        QmpFormatReader reader;
        // Only paper, orientation and columns are compared with the input. The margins may have
        // been clamped on the way, so they need not come back as given.
        QmpPageSettings back = DefaultPageSettings();
        ASSERT_EQ(reader.ReadLayout(path.c_str(), &back, nullptr), 1);
        EXPECT_EQ(back[kSetPaper], c.paper);
        EXPECT_EQ(back[kSetOrientation], c.orientation);
        EXPECT_EQ(back[kSetColumns], c.columns);
    }
}

TEST_F(FormatterTest, SpacingOnEveryPropertySet) {
    // Line spacing is in half points from 0 to 10, letter spacing in whole points from 0 to 10. A
    // line value of 3 is written as 1.5pt and 25 is cut to 10, so 5.0pt; a letter value of 12 is
    // cut to 10pt.
    struct Case {
        int line, letter;
        const char *lineText, *letterText;
    } const cases[] = {{4, 0, "2.0pt ", "0pt "},
                       {25, -3, "5.0pt ", "0pt "},
                       {3, 12, "1.5pt ", "10pt "},
                       {0, 5, "0.0pt ", "5pt "},
                       {-1, 10, "0.0pt ", "10pt "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string path = Sheet({kQuestions, {}, u""});
        QmpPageSettings s = DefaultPageSettings();
        s[kSetLineSpacing] = c.line, s[kSetLetterSpacing] = c.letter;
        EXPECT_EQ(Apply(path, s), 1);
        // Three questions with four kinds give twelve property sets, and each must have the new
        // value. A set that was left out would show as a different entry in the joined text.
        EXPECT_EQ(gentest::Attributes(path, u"//fo:initial-property-set", u"line-height.optimum"),
                  Repeat(c.lineText, 12));
        EXPECT_EQ(gentest::Attributes(path, u"//fo:initial-property-set", u"letter-spacing.optimum"),
                  Repeat(c.letterText, 12));
    }
}

TEST_F(FormatterTest, PrepareContainersGivesEveryPartBoxOnePropertySet) {
    // The empty text makes a sheet whose part boxes have no property set yet, and 2pt one where
    // each box already has one. Both must end with exactly one for each box.
    for (const char16_t* existing : {u"", u"2pt"}) {
        SCOPED_TRACE(gentest::Utf8(existing));
        printsample::CPrintFileBuilder b = gentest::Sheet({kQuestions, {0}, u""});
        b.m_lineHeight = existing;
        const std::string path = gentest::Write(m_folder + "sheet.qmp", b);
        QmpFormatter f;
        // No setting is applied between load and save, so the property sets come from opening and
        // saving alone.
        ASSERT_EQ(f.Load(path.c_str()), 1);
        ASSERT_EQ(f.Save(path.c_str()), 1);
        IXMLDOMDocument2Ptr dom = qmp::LoadDocument(path.c_str());
        const char16_t* boxes = u"//xsl:template[starts-with(@match,'/print/dmon')]/fo:block-container";
        EXPECT_EQ(dom->selectNodes(boxes)->length(), 12);
        EXPECT_EQ(dom->selectNodes((std::u16string(boxes) + u"/fo:initial-property-set").c_str())->length(),
                  12);
        // The set must also be the first child of its box. The count above would pass with the set
        // placed after the text.
        EXPECT_EQ(dom->selectNodes((std::u16string(boxes) + u"/*[1][self::fo:initial-property-set]").c_str())
                      ->length(),
                  12);
        // The text box's template is no part's.
        if (!*existing) {
            EXPECT_EQ(
                dom->selectNodes(u"//xsl:template[starts-with(@match,'/print/gai')]//fo:initial-property-set")
                    ->length(),
                0);
        }
        // A set that was there keeps its values.
        EXPECT_EQ(gentest::Attributes(path, (std::u16string(boxes) + u"/fo:initial-property-set").c_str(),
                                      u"line-height.optimum"),
                  Repeat(*existing ? "2pt " : "- ", 12));
    }
}

TEST_F(FormatterTest, WidthsAndVisibilityOfThePartRecords) {
    // Every box starts with both attributes, so a removed, a changed and an untouched one can be
    // told apart afterwards.
    const std::string path = Sheet({kQuestions, {}, u"width=\"50mm\" visibility=\"collapse\""});
    // A positive width is written in mm, 0 removes the attribute and -1 leaves it. For visibility,
    // 0 writes "collapse", -1 leaves it, and both 1 and 7 remove the attribute, since shown is the
    // state without it.
    const QmpPartRecord records[] = {
        {1, 0, 0, 30, 1},  // width set, shown
        {1, 0, 1, 0, 0},   // width removed, collapsed
        {1, 0, 2, -1, -1}, // left as it is
        {1, 0, 3, 0, 7},   // both removed
        {2, 1, 0, 12, -1}, // width only
        {3, 0, 0, 10, 1},  // no such question: skipped, reported
        {2, 0, -1, 10, 1}, // no such part
    };
    QmpFormatter f;
    ASSERT_EQ(f.Load(path.c_str()), 1);
    // One record without a matching box makes the result -1, but the other records are still
    // applied, as the saved widths and visibility below show.
    EXPECT_EQ(f.ApplyPartRecords(records, 7), -1);
    ASSERT_EQ(f.Save(path.c_str()), 1);
    const char16_t* boxes = u"//xsl:template[starts-with(@match,'/print/dmon')]/fo:block-container";
    // The boxes come in sheet order, four for each of 1.0, 2.0 and 2.1, so the 12mm of record
    // 2.1.0 stands ninth.
    EXPECT_EQ(gentest::Attributes(path, boxes, u"width"),
              "30mm - 50mm - 50mm 50mm 50mm 50mm 12mm 50mm 50mm 50mm ");
    EXPECT_EQ(gentest::Attributes(path, boxes, u"visibility"),
              "- collapse collapse - " + Repeat("collapse ", 8));

    // Every record found: success.
    QmpFormatter g;
    ASSERT_EQ(g.Load(path.c_str()), 1);
    // The first five records all name existing parts. They are applied to a file that already has
    // them, so setting the same values again must succeed too.
    EXPECT_EQ(g.ApplyPartRecords(records, 5), 1);
    // A failed save ends the use of this formatter's document. The next save fails even though its
    // path is good, so a caller has to load again before trying once more.
    EXPECT_EQ(g.Save((m_folder + "no/such/folder/sheet.qmp").c_str()), -1);
    // The document went with the failed save.
    EXPECT_EQ(g.Save(path.c_str()), -1);
}

TEST_F(FormatterTest, AnswerSheetPatterns) {
    const std::string dai = "1.0.dai\ngai[1]\n2.0.dai\n2.1.dai\n";
    const std::string inOrder = "1.0.dai\n1.0.ran\n1.0.kai\n1.0.setsu\ngai[1]\n2.0.dai\n2.0.ran\n2.0.kai\n"
                                "2.0.setsu\n2.1.dai\n2.1.ran\n2.1.kai\n2.1.setsu\n";
    // Below 0 the flow and the attribute stay as they are, so the old "2" remains. 0 means
    // question order and removes the attribute. From 1 to 3 the question texts come first, then
    // the other kinds after page breaks: 1 gives each kind its own group, 2 puts kai and setsu
    // together by question, 3 puts all three together by question.
    struct Case {
        int sequence, layoutMode;
        std::string flow, attribute;
    } const cases[] = {
        {-1, 2, inOrder, "2 "},
        {0, 3, inOrder, "- "},
        {1, 0,
         dai + "kaipage0011\n1.0.ran\n2.0.ran\n2.1.ran\nkaipage0012\n1.0.kai\n2.0.kai\n2.1.kai\nkaipage0013\n"
               "1.0.setsu\n2.0.setsu\n2.1.setsu\n",
         "1 "},
        {2, 0,
         dai + "kaipage0011\n1.0.ran\n2.0.ran\n2.1.ran\nkaipage0012\n1.0.kai\n1.0.setsu\n2.0.kai\n2.0.setsu\n"
               "2.1.kai\n2.1.setsu\n",
         "2 "},
        {3, 1,
         dai + "kaipage0011\n1.0.ran\n1.0.kai\n1.0.setsu\n2.0.ran\n2.0.kai\n2.0.setsu\n2.1.ran\n2.1.kai\n"
               "2.1.setsu\n",
         "3 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequence);
        const std::string path = Sheet({kQuestions, {1}, u""}, c.layoutMode);
        // Makes sure the sheet starts in question order whatever its layout mode says; otherwise
        // the rows for -1 and 0 would prove nothing.
        ASSERT_EQ(gentest::Flow(path), inOrder);
        QmpPageSettings s = DefaultPageSettings();
        s[kSetFieldSequence] = c.sequence;
        EXPECT_EQ(Apply(path, s), 1);
        EXPECT_EQ(gentest::Flow(path), c.flow);
        EXPECT_EQ(gentest::Attributes(path, u"/print", u"field-sequence"), c.attribute);
        // Regrouping a regrouped flow: its page breaks go, the pattern comes out the same.
        if (c.sequence > 0) {
            // The second run starts from a flow that already has page break entries. If they were
            // kept, the breaks would pile up with each change of settings.
            EXPECT_EQ(Apply(path, s), 1);
            EXPECT_EQ(gentest::Flow(path), c.flow);
        }
    }
    // Back to question order from pattern 1.
    const std::string path = Sheet({kQuestions, {1}, u""}, 1);
    QmpPageSettings s = DefaultPageSettings();
    s[kSetFieldSequence] = 1;
    ASSERT_EQ(Apply(path, s), 1);
    // The order must be rebuilt from the grouped flow, with the page breaks gone and the text box
    // again in front of 2.0.
    s[kSetFieldSequence] = 0;
    EXPECT_EQ(Apply(path, s), 1);
    EXPECT_EQ(gentest::Flow(path), inOrder);
    EXPECT_EQ(gentest::Attributes(path, u"/print", u"field-sequence"), "- ");
}

TEST_F(FormatterTest, PatternFourLeavesTheFlow) {
    // 4 is the first value past the known patterns, and the largest int shows that the range test
    // holds at the far end.
    for (int sequence : {4, 99, 2147483647}) {
        const std::string path = Sheet({kQuestions, {1}, u""}, 4);
        const std::string before = gentest::Flow(path);
        QmpPageSettings s = DefaultPageSettings();
        s[kSetFieldSequence] = sequence;
        EXPECT_EQ(Apply(path, s), -1);
        EXPECT_EQ(gentest::Flow(path), before);
        // The attribute still has the 4 the sheet was built with. For 99 this shows that a refused
        // sequence is not written to the file.
        EXPECT_EQ(gentest::Attributes(path, u"/print", u"field-sequence"), "4 ");
    }
}

TEST_F(FormatterTest, TextBoxesWithoutAFollowingEntryGoToTheEnd) {
    const std::string rest = "kaipage0011\n1.0.ran\n1.0.kai\n1.0.setsu\n2.0.ran\n2.0.kai\n2.0.setsu\n"
                             "2.1.ran\n2.1.kai\n2.1.setsu\n";
    const std::string dai = "1.0.dai\n2.0.dai\n2.1.dai\n";
    // The neighbour's select has an apostrophe and some length: it is compared, never made part
    // of a query.
    const std::string odd = "dai[@x='" + std::string(300, 'a') + "']";
    // The numbers in before are question indexes, and 3 stands behind the last question. A box
    // keeps its place only if an entry follows it, so a comment as next node also sends it to the
    // end. Two boxes in a row both go before the same question text and keep their order.
    struct Case {
        const char* what;
        std::vector<int> before;
        std::u16string after; // text put right after the first text box's entry
        bool oddNeighbour;
        std::string flow;
    } const cases[] = {
        {"last in the flow", {3}, u"", false, dai + rest + "gai[1]\n"},
        {"before a comment", {0}, u"<!-- note -->", false, dai + rest + "gai[1]\n"},
        {"two in a row", {1, 1}, u"", false, "1.0.dai\ngai[1]\ngai[2]\n2.0.dai\n2.1.dai\n" + rest},
        {"two, last", {3, 3}, u"", false, dai + rest + "gai[1]\ngai[2]\n"},
        {"an odd neighbour", {2}, u"", true, "1.0.dai\n2.0.dai\ngai[1]\n" + odd + "\n" + rest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string text = gentest::Sheet({kQuestions, c.before, u""}).Build();
        const std::u16string entry = u"<xsl:apply-templates select=\"/print/gai[1]\"/>";
        if (!c.after.empty()) text.insert(text.find(entry) + entry.size(), c.after);
        if (c.oddNeighbour) {
            // Only the entry of 2.1 is changed. With its longer path it is still grouped with the
            // question texts, and the box must still be placed in front of it.
            const std::u16string from = u"select=\"/print/dmon[2]/smon[1]/dai\"";
            text.replace(text.find(from), from.size(),
                         u"select=\"/print/dmon[2]/smon[1]/" + printsample::U(odd.c_str()) + u"\"");
        }
        const std::string path = gentest::Write(m_folder + "sheet.qmp", text);
        QmpFormatter f;
        ASSERT_EQ(f.Load(path.c_str()), 1);
        // Calls the regrouping directly, without the other page settings, so the result depends on
        // the flow alone.
        EXPECT_EQ(f.ApplyFieldSequence(3), 1);
        ASSERT_EQ(f.Save(path.c_str()), 1);
        EXPECT_EQ(gentest::Flow(path), c.flow);
    }
}

// A failure at any point of the regrouping leaves the old flow whole, and "field-sequence" too.
TEST_F(FormatterTest, AFailedRegroupingLeavesTheOldFlow) {
    // Each row stops the regrouping at a different step. Pattern 1 needs three page breaks, so
    // failing at the second stops it when part of the new order is already built.
    struct Case {
        const char* what;
        int failBreak, failRead;
        bool failSelect;
    } const cases[] = {{"listing the text boxes", 0, 0, true},
                       {"second page break", 2, 0, false},
                       {"placing the text box", 0, 2, false},
                       {"reading the neighbour", 0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sheet starts with sequence 2 and the test asks for 1, so an attribute written too
        // early would show.
        const std::string path = Sheet({kQuestions, {1}, u""}, 2);
        const std::string before = gentest::Flow(path);
        CFailingFormatter f;
        f.m_nFailBreak = c.failBreak, f.m_nFailRead = c.failRead, f.m_bFailSelect = c.failSelect;
        ASSERT_EQ(f.Load(path.c_str()), 1);
        EXPECT_EQ(f.ApplyFieldSequence(1), -1);
        // Reads the tree the formatter still holds, since that is where a half-built flow would be
        // left behind.
        EXPECT_EQ(gentest::Flow(f.Document()), before);
        IXMLDOMElementPtr print = f.Document()->selectSingleNode(u"/print");
        // "-" is the fallback for a missing attribute, so the check tells a kept 2 from a removed
        // one as well as from a new 1.
        EXPECT_EQ(qmp::AttributeOf(print, u"field-sequence", u"-"), u"2");
    }
}
