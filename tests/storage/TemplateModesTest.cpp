// Part templates given modes of their own before the transformation: the result is the same
// text byte for byte, on the sample files and on stylesheets whose templates must stay as they are.
#include "storage/TemplateModes.h"
#include "tests/storage/support/PrintFileSamples.h"
#include "tests/storage/support/SheetDump.h"

#include <gtest/gtest.h>

namespace {

const char16_t kXslNamespaces[] = u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform'";

// A print file's data half: a name field, two big questions (the first with two small ones)
// and a gap.
const char16_t kData[] = u"<kim><sp>名前</sp></kim>"
                         u"<dmon><mon><dai><sp>a1</sp></dai><kai><sp>k1</sp></kai></mon>"
                         u"<smon><dai><sp>s11</sp></dai></smon><smon><dai><sp>s12</sp></dai></smon></dmon>"
                         u"<dmon><mon><dai><sp>a2</sp></dai></mon></dmon><gai><sp>g</sp></gai>";

// The paths of the data's parts, as the editor applies them one by one.
const char16_t* const kPartPaths[] = {u"/print/kim", u"/print/dmon[1]/mon/dai", u"/print/dmon[1]/smon[2]/dai",
                                      u"/print/dmon[2]/mon/dai", u"/print/gai[1]"};

std::u16string Apply(const std::u16string& select, const std::u16string& extra = u"") {
    return u"<xsl:apply-templates select=\"" + select + u"\"" + extra + u"/>";
}

// A part's template: its text and where it stands among the nodes applied.
std::u16string PartTemplate(const std::u16string& match, const std::u16string& extra = u"") {
    return u"<xsl:template match=\"" + match + u"\"" + extra +
           u"><p><xsl:value-of select=\"sp[1]\"/>:<xsl:value-of select=\"position()\"/>/<xsl:value-of "
           u"select=\"last()\"/></p></xsl:template>";
}

// A rule of another kind that would take a part's node from its template.
std::u16string OtherTemplate(const std::u16string& match, const std::u16string& extra = u"") {
    return u"<xsl:template match=\"" + match + u"\"" + extra +
           u"><q><xsl:value-of select=\"name()\"/></q></xsl:template>";
}

// The root template applying every part path, then the parts' templates, with what the case adds.
std::u16string PartsStylesheet(const std::u16string& rootExtra = u"", const std::u16string& extra = u"") {
    std::u16string s = u"<xsl:template match=\"/\"><out>";
    for (const char16_t* p : kPartPaths) s += Apply(p);
    s += rootExtra + u"</out></xsl:template>";
    for (const char16_t* p : kPartPaths) s += PartTemplate(p);
    return s + extra;
}

struct CRun {
    int moved = 0;
    std::u16string plainResult, movedResult;
    bool unchanged = false; // the stylesheet's text as it was
};

// The transformation's result text, or its failure.
std::u16string ResultOf(const IXMLDOMDocument2Ptr& dom, const IXMLDOMNodePtr& style) {
    try {
        return dom->transformNode(style);
    } catch (const _com_error& e) {
        return u"failed: " + e.Description();
    }
}

// The print file of the data and the stylesheet, transformed as the load does (the stylesheet
// taken out of the file first), with and without the modes.
CRun Transform(const std::u16string& file, const char16_t* root = u"stylesheet", size_t minTemplates = 0) {
    CRun run;
    IXMLDOMDocument2Ptr dom;
    EXPECT_TRUE(SUCCEEDED(dom.CreateInstance(u"Msxml2.DOMDocument.4.0")));
    dom->put_async(VARIANT_FALSE);
    dom->put_preserveWhiteSpace(VARIANT_TRUE);
    EXPECT_TRUE(dom->loadXML(file.c_str())) << sheetdump::Utf8(dom->parseError()->reason());
    dom->setProperty(u"SelectionNamespaces", kXslNamespaces);
    IXMLDOMNodePtr style = dom->selectSingleNode((u"/print/xsl:" + std::u16string(root)).c_str());
    EXPECT_TRUE(style);
    if (!style) return run;
    dom->documentElement()->removeChild(style);
    IXMLDOMNodePtr plain = style->cloneNode(VARIANT_TRUE);
    const std::u16string before = style->xml();
    run.moved = GivePartTemplatesModes(style, minTemplates);
    run.unchanged = style->xml() == before;
    EXPECT_EQ(dom->getProperty(u"SelectionNamespaces"), kXslNamespaces);
    run.plainResult = ResultOf(dom, plain);
    run.movedResult = ResultOf(dom, style);
    return run;
}

std::u16string File(const std::u16string& stylesheet, const char16_t* root = u"stylesheet") {
    return u"<print>" + std::u16string(kData) + u"<xsl:" + root +
           u" version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">" + stylesheet + u"</xsl:" +
           root + u">" + u"</print>";
}

// Several nodes of one template, sorted, with a parameter from a variable.
const char16_t kWithParams[] =
    u"<xsl:variable name=\"v\" select=\"7\"/><xsl:template match=\"/\"><out>"
    u"<xsl:apply-templates select=\"/print/dmon/smon/dai\"><xsl:sort select=\"sp\" order=\"descending\"/>"
    u"<xsl:with-param name=\"n\" select=\"$v\"/></xsl:apply-templates>"
    u"<xsl:apply-templates select=\"/print/kim\"><xsl:with-param name=\"n\" "
    u"select=\"1\"/></xsl:apply-templates>"
    u"</out></xsl:template>"
    u"<xsl:template match=\"/print/dmon/smon/dai\"><xsl:param name=\"n\" select=\"0\"/>"
    u"<p><xsl:value-of select=\"concat(sp, $n, position(), last())\"/></p></xsl:template>"
    u"<xsl:template match=\"/print/kim\"><xsl:param name=\"n\" select=\"0\"/>"
    u"<p><xsl:value-of select=\"concat(sp, $n)\"/></p></xsl:template>";

struct CCase {
    const char* what;
    std::u16string stylesheet;
    int moved;
    bool fails = false; // the stylesheet cannot run here, with or without modes
};

TEST(TemplateModesTest, MovesOnlyTemplatesNoOtherRuleCanReachAndKeepsTheResult) {
    const std::u16string dmon1 = kPartPaths[1];
    const CCase cases[] = {
        {"one template per part", PartsStylesheet(), 5},
        {"params, a sort and a variable", kWithParams, 2},
        {"a template with a mode of its own",
         PartsStylesheet(u"", PartTemplate(u"/print/gai[1]", u" mode=\"m\"")), 5},
        {"an apply-templates with a mode of its own",
         PartsStylesheet(Apply(u"/print/gai[1]", u" mode=\"m\""),
                         PartTemplate(u"/print/gai[1]", u" mode=\"m\"")),
         5},
        {"a mode already on the part's template",
         u"<xsl:template match=\"/\"><out>" + Apply(kPartPaths[0]) + Apply(dmon1) + u"</out></xsl:template>" +
             PartTemplate(kPartPaths[0]) + PartTemplate(dmon1, u" mode=\"m\""),
         1},
        {"the same nodes by a looser pattern", PartsStylesheet(u"", OtherTemplate(u"/print/dmon/mon/dai")),
         3},
        {"the same nodes by name, higher priority",
         PartsStylesheet(u"", OtherTemplate(u"dai", u" priority=\"1\"")), 2},
        {"the same nodes by a relative path", PartsStylesheet(u"", OtherTemplate(u"mon/dai | kim")), 1},
        {"any element", PartsStylesheet(u"", OtherTemplate(u"*", u" priority=\"2\"")), 0},
        {"any node", PartsStylesheet(u"", OtherTemplate(u"node()", u" priority=\"2\"")), 0},
        {"other names, attributes and text",
         PartsStylesheet(u"", OtherTemplate(u"sp | @id | text() | x:dai", u" xmlns:x=\"urn:x\"")), 5},
        {"select looser than the match", PartsStylesheet(Apply(u"/print/dmon[1]/smon/dai")), 4},
        {"select tighter than the match",
         u"<xsl:template match=\"/\"><out>" + Apply(u"/print/dmon[1]/smon[1]/dai") +
             u"</out></xsl:template>" + PartTemplate(u"/print/dmon[1]/smon/dai"),
         0},
        {"a select above a part: the built-in rule carries the default mode down",
         PartsStylesheet(Apply(u"/print/dmon[2]")), 4},
        {"the same path applied twice", PartsStylesheet(Apply(u"/print/gai[1]")), 4},
        {"an apply-templates of a variable",
         PartsStylesheet(u"", u"<xsl:template match=\"sp\">" + Apply(u"$v") +
                                  u"</xsl:template><xsl:variable name=\"v\" "
                                  u"select=\"/print/gai\"/>"),
         0},
        {"an apply-templates of the children", PartsStylesheet(u"<xsl:apply-templates/>"), 0},
        {"apply-imports",
         PartsStylesheet(u"", u"<xsl:template match=\"sp\"><xsl:apply-imports/></xsl:template>"), 0},
        {"no template for the root",
         u"<xsl:template match=\"/print/kim\"><out>" + Apply(dmon1) + u"</out></xsl:template>" +
             PartTemplate(dmon1),
         0},
        {"a mode named as ours", PartsStylesheet(u"", OtherTemplate(u"sp", u" mode=\"qm.1\"")), 0},
        {"numbers written otherwise",
         u"<xsl:template match=\"/\"><out>" + Apply(u"/print/dmon[01]/mon/dai") + u"</out></xsl:template>" +
             PartTemplate(u" /print/dmon[1]/mon/dai "),
         1},
        // Other stylesheets are not read here, so these only fail alike.
        {"an import", u"<xsl:import href=\"other.xsl\"/>" + PartsStylesheet(), 0, true},
        {"an include", PartsStylesheet(u"", u"<xsl:include href=\"other.xsl\"/>"), 0, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CRun run = Transform(File(c.stylesheet));
        EXPECT_EQ(run.moved, c.moved);
        EXPECT_EQ(run.unchanged, c.moved == 0);
        EXPECT_EQ(run.movedResult.rfind(u"failed", 0) == 0, c.fails) << sheetdump::Utf8(run.movedResult);
        EXPECT_EQ(sheetdump::Utf8(run.movedResult), sheetdump::Utf8(run.plainResult));
    }
}

TEST(TemplateModesTest, TakesTransformAsTheRootAndNothingElse) {
    EXPECT_EQ(Transform(File(PartsStylesheet(), u"transform"), u"transform").moved, 5);
    IXMLDOMDocument2Ptr dom;
    ASSERT_TRUE(SUCCEEDED(dom.CreateInstance(u"Msxml2.DOMDocument.4.0")));
    ASSERT_TRUE(dom->loadXML(u"<stylesheet><template match=\"/a\"/></stylesheet>"));
    EXPECT_EQ(GivePartTemplatesModes(dom->documentElement(), 0), 0);
    EXPECT_EQ(GivePartTemplatesModes(nullptr, 0), 0);
}

// The sample sheets as the editor writes them: every part's template moves, the result does not;
// the load leaves the small ones as they are.
TEST(TemplateModesTest, SampleFilesTransformToTheSameText) {
    for (int pages : {1, 10, 50}) {
        SCOPED_TRACE(pages);
        const std::u16string file = printsample::SampleSheet(pages).builder.Build();
        const CRun run = Transform(file);
        size_t templates = 0;
        for (size_t at = file.find(u"<xsl:template "); at != std::u16string::npos;
             at = file.find(u"<xsl:template ", at + 1))
            ++templates;
        // All but the root's.
        EXPECT_EQ((size_t)run.moved, templates - 1);
        EXPECT_GT(run.movedResult.size(), 1000u);
        EXPECT_TRUE(run.movedResult == run.plainResult);
        EXPECT_EQ(Transform(file, u"stylesheet", kTemplatesWorthModes).moved,
                  templates < kTemplatesWorthModes ? 0 : run.moved);
    }
}

} // namespace
