// The converters' common load: the part list from the stylesheet's flow with its question
// indices, the writing direction, the messages of files that do not parse or transform, and
// the part cursor that numbers and scores read.
#include "tests/sheet_editor/export/ExportTestUtil.h"

#include "model/xml/ElementNodes.h"

#include <regex>

using namespace exporttest;

namespace {

// A print file with the flow's entries and the templates as given, and one data question.
std::u16string RawPrintFile(const std::u16string& flow, const std::u16string& templates = u"",
                            const std::u16string& masterAttrs = u"") {
    // An empty flow leaves the fo:flow element out altogether instead of writing an empty one. The
    // master attributes are joined straight onto the start tag, so they must begin with a blank.
    return u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><print><dmon><mon><dai><sp>x</sp></dai></mon></dmon>"
           u"<xsl:stylesheet id=\"style1\" version=\"1.0\" "
           u"xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
           u"xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><xsl:template match=\"/\"><fo:root>"
           u"<fo:layout-master-set><fo:simple-page-master master-name=\"PageMaster\"" +
           masterAttrs +
           u"><fo:region-body/></fo:simple-page-master></fo:layout-master-set>"
           u"<fo:page-sequence master-reference=\"PageMaster\">" +
           (flow.empty() ? u"" : u"<fo:flow flow-name=\"xsl-region-body\">" + flow + u"</fo:flow>") +
           u"</fo:page-sequence></fo:root></xsl:template>" + templates + u"</xsl:stylesheet></print>";
}

std::u16string Apply(const char16_t* select) {
    return u"<xsl:apply-templates select=\"" + std::u16string(select) + u"\"/>";
}

// The unstyled spans of a horizontal page: its numbers and scores, in order.
std::vector<std::string> NumberSpans(const std::string& page) {
    std::vector<std::string> texts;
    // Matches a span without attributes and without elements inside. Runs of ordinary text carry a
    // style attribute and are passed over, which is what separates numbers and scores from them.
    static const std::regex span("<span>([^<]*)</span>");
    // The iterator points into page and span, so both must stay in place while the loop runs.
    for (auto it = std::sregex_iterator(page.begin(), page.end(), span); it != std::sregex_iterator(); ++it)
        texts.push_back((*it)[1]);
    return texts;
}

} // namespace

TEST(ConverterLoad, ThePartListTakesItsQuestionsFromTheSelectPaths) {
    CConversion run;
    const std::string in = run.WritePrintFile(
        RawPrintFile(Apply(u"/print/dmon[3]/mon/dai") + Apply(u"/print/dmon[3]/smon[2]/kai") +
                     Apply(u"/print/gai[4]") + Apply(u"/print/dmon[5]/smon[1]/setsu") +
                     u"<fo:block-container id=\"kaipage0011\" break-after=\"page\"/>"));
    CTextConverter converter;
    converter.SetMessageSink(&run.sink);
    ASSERT_TRUE(converter.Load(in.c_str())) << run.Messages();
    const CQMXMLNode* list = converter.GetPartList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetChildCount(), 5);
    // Big and small question of the first four entries: dmon[3]/smon[2] gives 3 and 2, dmon[3]/mon
    // gives 3 and 0 for want of an smon, and gai[4] gives 0 and 0, its own index not being a
    // question's.
    const int expected[][2] = {{3, 0}, {3, 2}, {0, 0}, {5, 1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The cast gives null for a node of another type, and the assertion then ends the test
        // before the indices are read through it.
        auto* entry = dynamic_cast<const CXslApplyTemplatesNode*>(list->GetChildAt(i));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_anReserved[1], expected[i][0]);
        EXPECT_EQ(entry->m_anReserved[2], expected[i][1]);
    }
    // The page break stays in the list as an entry of its own type, in its place in the flow.
    EXPECT_EQ(list->GetChildAt(4)->GetType(), ELEM_FO_BLOCK_CONTAINER);
    EXPECT_FALSE(converter.IsVertical());
    // After the load the document holds the XSL-FO.
    EXPECT_EQ(converter.GetDocument()->documentElement()->nodeName(), u"fo:root");
}

TEST(ConverterLoad, WhatLoadsAndWhatFails) {
    // The row at index 9 is used again after the loop, so a row put in before it shifts that
    // index.
    const struct {
        const char* what;
        std::u16string file;
        bool loads;
        bool vertical;
        const char* message; // the start of the first message, or none
    } cases[] = {
        {"no flow: loads with an empty part list", RawPrintFile(u""), true, false, nullptr},
        {"a flow of other elements", RawPrintFile(u"<fo:block/>"), true, false, nullptr},
        {"a select of one step", RawPrintFile(Apply(u"/print")), false, false, nullptr},
        {"a select of two steps that names no text box", RawPrintFile(Apply(u"/print/kim")), false, false,
         nullptr},
        {"a select of three steps that names no text box", RawPrintFile(Apply(u"/print/dmon[1]/mon")), false,
         false, nullptr},
        {"vertical", RawPrintFile(Apply(u"/print/gai[1]"), u"", u" writing-mode=\"tb-rl\""), true, true,
         nullptr},
        {"another writing mode", RawPrintFile(Apply(u"/print/gai[1]"), u"", u" writing-mode=\"lr-tb\""), true,
         false, nullptr},
        {"not XML", u"<print><unclosed></print>", false, false, "XML Parsing Error: Code=0x"},
        {"no stylesheet", u"<print><dmon/></print>", false, false, nullptr},
        {"a stylesheet that makes nothing",
         u"<print><xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
         u"<xsl:template match=\"/\"/></xsl:stylesheet></print>",
         false, false, "XSLTでのエラー"},
        {"a stylesheet that stops itself",
         u"<print><xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
         u"<xsl:template match=\"/\"><xsl:message terminate=\"yes\">stop</xsl:message></xsl:template>"
         u"</xsl:stylesheet></print>",
         false, false, "XSLTでのエラー"},
        {"a result that is no XML",
         u"<print><xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
         u"<xsl:output method=\"text\"/><xsl:template match=\"/\">just text</xsl:template>"
         u"</xsl:stylesheet></print>",
         false, false, "FO Parsing Error: Code=0x"},
    };
    // A fresh folder and sink for each case, so the first message in the sink belongs to this
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CConversion run;
        const std::string in = run.WritePrintFile(c.file);
        CHtmlConverter converter;
        converter.SetMessageSink(&run.sink);
        EXPECT_EQ(converter.Load(in.c_str()), c.loads ? TRUE : FALSE) << run.Messages();
        // The writing direction is checked for files that load; in the failing rows the vertical
        // field is a mere filler.
        if (c.loads) {
            EXPECT_EQ(converter.IsVertical(), c.vertical ? TRUE : FALSE);
        }
        if (c.message) {
            ASSERT_FALSE(run.sink.m_messages.empty());
            // rfind with start 0 can match only at the front, so a result of 0 means that the
            // message begins with this text. The code after 0x is left open.
            EXPECT_EQ(run.sink.m_messages[0].rfind(c.message, 0), 0u) << run.Messages();
        } else {
            // A null message asks for silence even where the load fails: a select that names no
            // text box, or a file without a stylesheet, returns FALSE and says nothing.
            EXPECT_TRUE(run.sink.m_messages.empty()) << run.Messages();
        }
    }
    // Two messages for a transformation that fails: the short one first.
    CConversion run;
    CTextConverter converter;
    converter.SetMessageSink(&run.sink);
    // Index 9 is the stylesheet that makes nothing. The temporary path string lives until the end
    // of this statement, long enough for Load.
    converter.Load(run.WritePrintFile(cases[9].file).c_str());
    ASSERT_EQ(run.sink.m_messages.size(), 2u);
    EXPECT_EQ(run.sink.m_messages[1].rfind("XSLT Error: Code=0x", 0), 0u);
}

TEST(ConverterLoad, AFlowWithoutChildrenFails) {
    CConversion run;
    // RawPrintFile drops the flow element when the flow is empty, so a flow holding a dash is made
    // first and its end is then swapped for a self-closing tag.
    std::u16string file = RawPrintFile(u"-");
    const std::u16string filled = u"xsl-region-body\">-</fo:flow>";
    // If RawPrintFile's wording changes and the text is not found, find returns npos and replace
    // throws std::out_of_range, so the test cannot pass on the wrong file.
    file.replace(file.find(filled), filled.size(), u"xsl-region-body\"/>");
    const std::string in = run.WritePrintFile(file);
    CTextConverter converter;
    // A file with no flow element loads, as the table above shows; one with an empty flow element
    // does not.
    EXPECT_FALSE(converter.Load(in.c_str()));
    // Writing after the failed load must return FALSE and must not create the file.
    EXPECT_FALSE(converter.WriteFile((run.folder + "out.txt").c_str(), FALSE));
    EXPECT_FALSE(storagetest::Exists(run.folder + "out.txt"));
}

// The part cursor counts the parts of the flow only: the name field's box in the static
// content and boxes inside a part move nothing, hidden parts and page breaks do.
TEST(PartCursor, NumbersAndScoresReadTheirOwnPart) {
    struct Layout {
        const char* what;
        printsample::Style style;
        int pattern; // the answer-sheet pattern: 0 each question with its parts, 1-3 grouped
    } layouts[] = {
        {"editor's sheet", printsample::Style::Editor, 0}, {"search's sheet", printsample::Style::Search, 0},
        {"pattern 1", printsample::Style::Search, 1},      {"pattern 2", printsample::Style::Search, 2},
        {"pattern 3", printsample::Style::Editor, 3},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        CPrintFileBuilder b(l.style);
        b.m_layoutMode = l.pattern;
        CPartWriter name;
        // Were the box in the name field counted as a part, the cursor would stand one entry ahead
        // at question 1.
        name.Text(u"氏名").Raw(u"<fo:block-container><fo:block>欄</fo:block></fo:block-container>").EndLine();
        b.NameField(name);
        // Big questions 1 and 2 with a small question each; question texts and answers.
        auto part = [&](int big, int small, int kind) {
            CPartWriter p;
            if (small)
                p.SmallNumber();
            else
                p.BigNumber();
            // The points spell out the part: big 1 with small 1 gives 11, big 2 alone gives 20.
            // The same score type is expected as (計10点) in a big question's part and as (11点) in a
            // small question's, so a cursor on the wrong entry shows in the scores too.
            p.Score(4, 0, 0, big * 10 + small, true);
            // A box inside the part moves nothing.
            if (kind == 1) p.Raw(u"<fo:block-container><fo:block>-</fo:block></fo:block-container>");
            p.EndLine();
            // Kind 3, the answers, is hidden: these parts write nothing but keep their entries in
            // the part list, so the cursor has to step over them.
            b.Part(big, small, kind, p, kind == 3 ? u"visibility=\"collapse\"" : u"");
        };
        CPartWriter box;
        box.Text(u"箱").EndLine();
        if (l.pattern == 0) {
            for (int big = 1; big <= 2; ++big) {
                part(big, 0, 1), part(big, 0, 3), part(big, 1, 1), part(big, 1, 3);
                // The comma operator keeps both calls under the if, so the text box and the page
                // break come once, between questions 1 and 2.
                if (big == 1) b.TextBox(box), b.PageBreak();
            }
        } else {
            // Question texts on their pages, then the answers; the text box between.
            for (int kind : {1, 3}) {
                // The list order here is four question texts, page break, text box, four hidden
                // answers.
                for (int big = 1; big <= 2; ++big) part(big, 0, kind), part(big, 1, kind);
                if (kind == 1) b.PageBreak(), b.TextBox(box);
            }
        }
        const std::u16string file = b.Build();
        // The layouts differ in where the text box 箱 comes out: before [2] when each question
        // keeps its parts together, after both questions when they are grouped.
        const std::string text = l.pattern == 0
                                     ? "氏名欄\r\n\r\n[1](計10点)-\r\n\r\n　(1)(11点)-\r\n\r\n箱\r\n"
                                       "[2](計20点)-\r\n\r\n　(1)(21点)-\r\n\r\n"
                                     : "氏名欄\r\n\r\n[1](計10点)-\r\n\r\n　(1)(11点)-\r\n\r\n"
                                       "[2](計20点)-\r\n\r\n　(1)(21点)-\r\n\r\n箱\r\n";
        CConversion textRun;
        EXPECT_EQ(textRun.Text(file), Cp932(text)) << textRun.Messages();
        CConversion htmlRun;
        // The name field and the text box are written as styled runs, so NumberSpans leaves them
        // out and one expected list serves all five layouts.
        EXPECT_EQ(NumberSpans(htmlRun.Html(file)),
                  (std::vector<std::string>{"[1]", "(計10点)", "　(1)", "(11点)", "[2]", "(計20点)", "　(1)",
                                            "(21点)"}));
    }
}

TEST(PartCursor, PastTheEndOfTheListNumbersSayNothing) {
    // The one entry's template makes two boxes of the flow: the second has no entry of its own.
    const std::u16string numbers =
        u"<fo:block-container><fo:block><fo:instream-foreign-object><dno/><no/><hai type=\"4\" p3=\"5\"/>"
        u"</fo:instream-foreign-object></fo:block></fo:block-container>";
    const std::u16string file =
        RawPrintFile(Apply(u"/print/dmon[1]/mon/dai"), u"<xsl:template match=\"/print/dmon[1]/mon/dai\">" +
                                                           numbers + numbers + u"</xsl:template>");
    CConversion textRun;
    // First box: entry 0 is big question 1 without a small one, so the numbers read [1] and (0).
    // Second box: there is no entry, so both numbers are empty while the score still comes out, in
    // its 計 form.
    EXPECT_EQ(textRun.Text(file), Cp932("[1]　(0)(計5点)\r\n(計5点)\r\n")) << textRun.Messages();
    CConversion htmlRun;
    EXPECT_EQ(NumberSpans(htmlRun.Html(file)),
              (std::vector<std::string>{"[1]", "　(0)", "(計5点)", "(計5点)"}));
}
