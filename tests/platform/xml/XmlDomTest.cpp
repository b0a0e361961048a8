/*
 * Exercises the DOM behind the IXMLDOM smart pointers from the outside: parsing and white space,
 * load limits, XPath selection, XSLT transformation, saving and tree editing. A test takes a
 * document from NewDoc or Load, drives it through its interface and compares the tree, the
 * serialised text or the bytes of a file in a temporary directory. Children flattens one level of
 * a tree into a string, so kinds, order and content are checked in one comparison. Load and
 * transformation limits belong to no single document, so the two tests that lower them save the
 * old values first and put them back at the end.
 */
#include "platform/xml/XmlDom.h"
#include "platform/xml/XmlLoadBounds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace {

// Written as xmlns declarations, the form the SelectionNamespaces property takes. XPath prefixes
// are resolved against this list and not against the declarations in the searched document.
const char16_t* const kXslNs = u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform'";
const char16_t* const kBothNs =
    u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:fo='http://www.w3.org/1999/XSL/Format'";

// Async is switched off so that load has finished when it returns; the tests read the tree and
// parseError straight afterwards. White space handling stays at its default, which drops blank
// text unless xml:space says otherwise.
IXMLDOMDocument2Ptr NewDoc() {
    IXMLDOMDocument2Ptr doc;
    EXPECT_EQ(doc.CreateInstance(u"Msxml2.DOMDocument.4.0"), S_OK);
    doc->put_async(VARIANT_FALSE);
    return doc;
}

std::string Narrow(const std::u16string& s);

// For text that is expected to parse. A failure is recorded with the parser's reason and the
// document is still returned, because the ASSERT macros need a function returning void.
IXMLDOMDocument2Ptr Load(const char16_t* text) {
    IXMLDOMDocument2Ptr doc = NewDoc();
    EXPECT_EQ(doc->loadXML(text), VARIANT_TRUE) << Narrow(doc->parseError()->reason());
    return doc;
}

// The directory comes from QM_TEST_TMP, or is /tmp when that is not set. mkdir creates just the
// last level, and its failure on an existing directory changes nothing. The tests use different
// file names, so they do not overwrite each other's files.
std::string TempPath(const char* name) {
    const char* dir = std::getenv("QM_TEST_TMP");
    std::string d = dir ? dir : "/tmp";
    mkdir(d.c_str(), 0755);
    return d + "/" + name;
}

// Cuts each UTF-16 unit down to one char with no real encoding, so it is exact for ASCII alone.
// That is enough for messages, markup and paths; where other characters matter, the tests compare
// the u16string itself.
std::string Narrow(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

// The reverse of Narrow, unit by unit, so the input has to be ASCII, as the test paths and the
// generated markup are.
std::u16string Wide(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// Binary mode keeps the \r\n pairs and the byte order mark as they are on disk. A file that cannot
// be opened reads as an empty string, which then fails the comparison in the caller.
std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Node kinds and texts of the children, as "1:name", "3:text", "4:text".
std::string Children(const IXMLDOMNodePtr& n) {
    std::string out;
    IXMLDOMNodeListPtr list = n->childNodes();
    for (LONG i = 0; i < list->length(); ++i) {
        IXMLDOMNodePtr c = list->item(i);
        // An element has no node value, so its name stands in for it; the other kinds show their
        // value. For example <kim> <sp/></kim> with its blank kept gives "3: ,1:sp". Values pass
        // through char one unit at a time, so expected strings are ASCII.
        std::u16string v = c->nodeType() == NODE_ELEMENT ? c->nodeName() : c->nodeValue();
        if (!out.empty()) out += ",";
        out += std::to_string(c->nodeType()) + ":" + std::string(v.begin(), v.end());
    }
    return out;
}

} // namespace

TEST(XmlDomLoad, KeepsTheTextNodesOfTheWhiteSpaceRule) {
    // Declared as another encoding: in-memory text ignores it.
    IXMLDOMDocument2Ptr doc =
        Load(u"<?xml version=\"1.0\" encoding=\"Shift-JIS\"?>\r\n"
             u"<print>\r\n"
             u"  <dai>\r\n"
             u"    <sp>a b</sp>\r\n"
             u"    <sp xml:space=\"preserve\">   </sp>\r\n"
             u"    <sp>   </sp>\r\n"
             u"    <sp><![CDATA[x < y]]></sp>\r\n"
             u"    <sp><![CDATA[  ]]></sp>\r\n"
             u"    <kim xml:space=\"preserve\"> <sp> </sp><sp xml:space=\"default\"> </sp></kim>\r\n"
             u"    <sp>日本語 ～</sp>\r\n"
             u"  </dai>\r\n"
             u"</print>");
    IXMLDOMElementPtr root = doc->documentElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->nodeName(), u"print");
    // The line breaks and indentation around dai are blank text outside any xml:space="preserve",
    // so they leave no nodes and dai is the only child.
    EXPECT_EQ(Children(root), "1:dai");
    IXMLDOMNodePtr dai = root->firstChild();
    EXPECT_EQ(Children(dai), "1:sp,1:sp,1:sp,1:sp,1:sp,1:kim,1:sp");
    IXMLDOMNodeListPtr sps = dai->childNodes();
    EXPECT_EQ(Children(sps->item(0)), "3:a b");
    // The same three spaces appear in items 1 and 2. Here xml:space="preserve" keeps them as a
    // text node, while the next element has no such attribute and ends up with no children.
    EXPECT_EQ(Children(sps->item(1)), "3:   ");
    EXPECT_EQ(Children(sps->item(2)), "");
    EXPECT_EQ(Children(sps->item(3)), "4:x < y");
    // A CDATA section is kept even when it holds nothing but blanks, and it stays kind 4 instead
    // of turning into text.
    EXPECT_EQ(Children(sps->item(4)), "4:  ");
    // The setting is inherited: kim preserves its own blank and that of its first sp, and the
    // second sp returns to the default and loses its blank. Item 0 of kim is therefore a text
    // node, and the two sp elements are items 1 and 2.
    EXPECT_EQ(Children(sps->item(5)), "3: ,1:sp,1:sp");
    EXPECT_EQ(Children(sps->item(5)->childNodes()->item(1)), "3: ");
    EXPECT_EQ(Children(sps->item(5)->childNodes()->item(2)), "");
    EXPECT_EQ(sps->item(6)->text(), u"日本語 ～");
    // The declaration is the document's first node.
    IXMLDOMNodePtr decl = doc->firstChild();
    EXPECT_EQ(decl->nodeType(), NODE_PROCESSING_INSTRUCTION);
    EXPECT_EQ(decl->nodeName(), u"xml");
    // Attribute names are qualified.
    EXPECT_EQ(sps->item(1)->attributes()->item(0)->nodeName(), u"xml:space");
    EXPECT_EQ(sps->item(1)->attributes()->item(0)->nodeType(), NODE_ATTRIBUTE);
}

TEST(XmlDomLoad, PreserveWhiteSpaceKeepsEverything) {
    IXMLDOMDocument2Ptr doc = NewDoc();
    doc->put_preserveWhiteSpace(VARIANT_TRUE);
    // The property has to be set before loadXML, since blank nodes are dropped or kept while the
    // tree is being built.
    ASSERT_TRUE(doc->loadXML(u"<a>\n <b/>\n</a>"));
    EXPECT_EQ(Children(doc->documentElement()), "3:\n ,1:b,3:\n");
}

TEST(XmlDomLoad, ParseErrorsTellLineAndPosition) {
    struct Case {
        const char16_t* text;
        LONG line, linepos;
    } cases[] = {
        // Positions count UTF-16 units from 1 and point just past what was read when the error
        // showed.
        {u"<a>\n  <b></c>\n</a>", 2, 10}, {u"<a>\n<b x='1' x='2'/></a>", 2, 15},
        {u"<a>\n\n   &bad</a>", 3, 8},    {u"<あい>\n   <う>\n   </え></あい>", 3, 8},
        {u"<fo:block/>", 1, 10},          {u"<あい x='1' x='2'/>", 1, 16},
    };
    for (const Case& c : cases) {
        IXMLDOMDocument2Ptr doc = NewDoc();
        EXPECT_EQ(doc->loadXML(c.text), VARIANT_FALSE);
        IXMLDOMParseErrorPtr e = doc->parseError();
        // Callers may test for either nonzero or negative, as with an HRESULT, so both are pinned
        // down.
        EXPECT_NE(e->errorCode(), 0);
        EXPECT_LT(e->errorCode(), 0);
        EXPECT_EQ(e->line(), c.line) << Narrow(e->reason());
        EXPECT_EQ(e->linepos(), c.linepos) << Narrow(e->reason());
        EXPECT_FALSE(e->reason().empty());
        // No partial tree is left behind, even though the parser had already read whole elements
        // before the error in most of these texts.
        EXPECT_FALSE(doc->documentElement());
    }
}

TEST(XmlDomLoad, AFailedLoadLeavesAnEmptyDocument) {
    IXMLDOMDocument2Ptr doc = Load(u"<a><b/></a>");
    // Holding b across the failed load is the point: the reload discards the tree that b belongs
    // to, and the reference has to keep the node alive.
    IXMLDOMNodePtr b = doc->documentElement()->firstChild();
    EXPECT_FALSE(doc->loadXML(u"<a>"));
    EXPECT_FALSE(doc->documentElement());
    EXPECT_FALSE(doc->hasChildNodes());
    // What was taken from the old content stays usable.
    EXPECT_EQ(b->nodeName(), u"b");
    // A file that is missing is reported in the same way as bad XML, through a false return and a
    // nonzero error code, and not as an exception.
    EXPECT_FALSE(doc->load(Wide(TempPath("no-such-file.xml")).c_str()));
    EXPECT_NE(doc->parseError()->errorCode(), 0);
    EXPECT_TRUE(doc->loadXML(u"<c/>"));
    // A successful load clears the error of the one before, so parseError describes the latest
    // load.
    EXPECT_EQ(doc->parseError()->errorCode(), 0);
}

// What one document may make: a file or text past the size limit is refused unread with its
// own code, and inside a load bound the libraries' allocations past the memory limit fail the
// parse; after either, documents of ordinary size load as before.
TEST(XmlDomLoad, DocumentsPastTheirBoundsAreRefused) {
    // The limits outlive the documents, so the old ones are kept for the end of the test. The
    // checks below are EXPECTs and not ASSERTs because an early return would leave the small
    // limits in force for later tests.
    const XmlLoadLimits saved = GetXmlLoadLimits();
    // Each <b>text</b> is 11 bytes, so the text is 3 + 20000 * 11 + 4 = 220007 bytes, well past
    // the 65536 byte limit set below.
    std::string big = "<a>";
    for (int i = 0; i < 20000; ++i) big += "<b>text</b>";
    big += "</a>";
    const std::string path = TempPath("bounds.xml");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the document opens the file.
    std::fstream(path, std::ios::out | std::ios::binary | std::ios::trunc) << big;
    XmlLoadLimits small;
    small.fileBytes = 64 << 10;
    SetXmlLoadLimits(small);
    IXMLDOMDocument2Ptr doc = NewDoc();
    EXPECT_FALSE(doc->load(Wide(path).c_str()));
    EXPECT_EQ(doc->parseError()->errorCode(), kXmlFileTooLarge);
    // The reason quotes the limit in bytes, 64 << 10 = 65536, so a user can see what was exceeded.
    EXPECT_NE(Narrow(doc->parseError()->reason()).find("65536 bytes"), std::string::npos);
    EXPECT_FALSE(doc->loadXML(Wide(big).c_str()));
    EXPECT_EQ(doc->parseError()->errorCode(), kXmlFileTooLarge);
    EXPECT_FALSE(doc->documentElement());

    // Going back to the saved limits first lifts the file size limit. The file is then read, and a
    // failure can come from memory alone: 220007 bytes of text fit into 256 << 10 = 262144, but a
    // tree of 20000 elements with their text nodes does not.
    small = saved;
    small.memoryBytes = 256 << 10;
    SetXmlLoadLimits(small);
    {
        CXmlLoadBound bound;
        EXPECT_FALSE(doc->load(Wide(path).c_str()));
        EXPECT_TRUE(bound.Exceeded());
        EXPECT_FALSE(doc->documentElement());
        // Without a bound of its own, a nested load leaves the outer one in force.
        CXmlLoadBound inner;
        EXPECT_FALSE(doc->load(Wide(path).c_str()));
    }
    // The memory limit is still 256 KB here. The load succeeds because no CXmlLoadBound is alive,
    // which shows that the limit counts only inside such a scope.
    EXPECT_TRUE(doc->load(Wide(path).c_str())) << Narrow(doc->parseError()->reason());
    {
        // A new bound starts afresh: the overrun inside the earlier scope has no effect on this
        // one.
        CXmlLoadBound bound;
        EXPECT_TRUE(doc->loadXML(u"<small/>"));
        EXPECT_FALSE(bound.Exceeded());
    }
    SetXmlLoadLimits(saved);
    EXPECT_TRUE(doc->load(Wide(path).c_str()));
    EXPECT_EQ(doc->documentElement()->childNodes()->length(), 20000);
    std::remove(path.c_str());
}

TEST(XmlDomSelect, PrefixesFromTheSelectionNamespaces) {
    IXMLDOMDocument2Ptr doc =
        Load(u"<print><dmon><mon><dai><sp>1</sp><sp>2</sp></dai></mon></dmon>"
             u"<xsl:stylesheet id='style1' version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
             u" xmlns:fo='http://www.w3.org/1999/XSL/Format'>"
             u"<xsl:template match='/'><fo:root><fo:flow flow-name='xsl-region-body'>"
             u"<xsl:apply-templates select='/print/dmon[1]/mon/dai'/></fo:flow></fo:root></xsl:template>"
             u"</xsl:stylesheet></print>");
    doc->setProperty(u"SelectionLanguage", u"XPath");
    // Unknown prefix: the call fails as an exception.
    EXPECT_THROW(doc->selectSingleNode(u"//xsl:stylesheet"), _com_error);
    doc->setProperty(u"SelectionNamespaces", kXslNs);
    IXMLDOMNodePtr sheet = doc->selectSingleNode(u"//xsl:stylesheet");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->nodeName(), u"xsl:stylesheet");
    // The property reads back exactly as it was written, not as a rebuilt list.
    EXPECT_EQ(doc->getProperty(u"SelectionNamespaces"), kXslNs);
    // Setting the property replaces the whole list instead of adding to it, so xsl has to be
    // repeated beside fo.
    doc->setProperty(u"SelectionNamespaces", kBothNs);
    // The leading dot keeps the search below the stylesheet element. A path starting with //
    // begins at the document root whatever node it is called on, as the union query from dai
    // shows.
    IXMLDOMNodePtr flow = sheet->selectSingleNode(u".//fo:flow");
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->nodeName(), u"fo:flow");
    EXPECT_EQ(IXMLDOMElementPtr(flow)->getAttribute(u"flow-name").value_or(u"?"), u"xsl-region-body");
    EXPECT_EQ(flow->selectSingleNode(u"xsl:apply-templates/@select")->text(), u"/print/dmon[1]/mon/dai");
    // From an element, relative and absolute.
    IXMLDOMNodePtr dai = doc->selectSingleNode(u"/print/dmon[1]/mon/dai");
    IXMLDOMNodeListPtr sps = dai->selectNodes(u"sp");
    ASSERT_EQ(sps->length(), 2);
    EXPECT_EQ(sps->item(1)->text(), u"2");
    // The two sp elements and the one xsl:template make three, although neither the template nor
    // its ancestors lie below dai.
    EXPECT_EQ(dai->selectNodes(u"//sp|//xsl:template")->length(), 3);
    // No match is a null pointer; exceptions are kept for queries that cannot be evaluated.
    EXPECT_FALSE(dai->selectSingleNode(u"fo:flow"));
    EXPECT_EQ(doc->selectNodes(u"//xsl:template[@match='/']")->length(), 1);
    // The expression is valid XPath but yields a number, and selectNodes can return nothing but
    // nodes, so it fails like the syntax error in the next check.
    EXPECT_THROW(doc->selectNodes(u"count(//sp)"), _com_error);
    EXPECT_THROW(doc->selectNodes(u"//sp["), _com_error);
    EXPECT_THROW(doc->setProperty(u"SelectionNamespaces", u"xmlns:xsl="), _com_error);
}

TEST(XmlDomTransform, AnEmbeddedStylesheetTransformsTheRestOfItsDocument) {
    IXMLDOMDocument2Ptr doc =
        Load(u"<?xml version='1.0' encoding='UTF-16'?>"
             u"<print field-sequence='2'><dmon><mon><dai><sp>問1</sp><sp xml:space='preserve'>  "
             u"</sp></dai></mon></dmon>"
             u"<xsl:stylesheet id='style1' version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
             u" xmlns:fo='http://www.w3.org/1999/XSL/Format'>"
             u"<xsl:template match='/'><fo:root><fo:flow flow-name='xsl-region-body'>"
             u"<xsl:apply-templates select='/print/dmon[1]/mon/dai'/></fo:flow></fo:root></xsl:template>"
             u"<xsl:template match='/print/dmon[1]/mon/dai'><fo:block-container>"
             u"<fo:inline><xsl:value-of select='sp[1]'/></fo:inline>"
             u"<fo:inline><xsl:value-of select='sp[2]'/></fo:inline>"
             u"<fo:block><xsl:value-of select='count(//xsl:stylesheet)'/></fo:block>"
             u"</fo:block-container></xsl:template>"
             u"</xsl:stylesheet></print>");
    doc->setProperty(u"SelectionNamespaces", kXslNs);
    IXMLDOMNodePtr sheet = doc->selectSingleNode(u"//xsl:stylesheet");
    ASSERT_TRUE(sheet);
    // The stylesheet is taken out before the transformation, so its templates and text are not
    // part of the input. The pointer keeps it usable after it has left the tree.
    ASSERT_TRUE(doc->documentElement()->removeChild(sheet));
    EXPECT_FALSE(sheet->parentNode());
    std::u16string fo = doc->transformNode(sheet);
    ASSERT_FALSE(fo.empty());
    // rfind with position 0 tests for a prefix without searching the rest of the string.
    EXPECT_EQ(fo.rfind(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", 0), 0u);
    // The result goes back into the same document.
    ASSERT_TRUE(doc->loadXML(fo.c_str()));
    // The queries below use fo, which the list set before the transformation did not contain.
    doc->setProperty(u"SelectionNamespaces", kBothNs);
    IXMLDOMElementPtr root = doc->documentElement();
    EXPECT_EQ(root->nodeName(), u"fo:root");
    IXMLDOMNodeListPtr inl = doc->selectNodes(u"//fo:inline");
    ASSERT_EQ(inl->length(), 2);
    EXPECT_EQ(inl->item(0)->text(), u"問1");
    // The stylesheet was no longer part of what it transformed.
    EXPECT_EQ(doc->selectSingleNode(u"//fo:block")->text(), u"0");
    // The removed node is still whole.
    EXPECT_EQ(sheet->nodeName(), u"xsl:stylesheet");
    // The two children are its two templates; the source text has no blanks between them.
    EXPECT_EQ(sheet->childNodes()->length(), 2);
}

// A transformation reads the document itself where it can: whatever the stylesheet does, and
// whether it succeeds or fails, the document is as it was after it, declaration first.
TEST(XmlDomTransform, TheTransformedDocumentStaysAsItWas) {
    const std::u16string head = u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>";
    struct Case {
        const char16_t* body;
        const char* result; // null: the transformation fails
    } cases[] = {
        // The declaration is not a node of what the stylesheet sees.
        {u"<xsl:template match='/'><r><xsl:value-of select='count(/node())'/></r></xsl:template>", "<r>2</r>"},
        {u"<xsl:strip-space elements='*'/>"
         u"<xsl:template match='/'><r><xsl:value-of select='count(/a/node())'/></r></xsl:template>",
         "<r>1</r>"},
        {u"<xsl:template match='/'><r><xsl:value-of select='count(/a/node())'/></r></xsl:template>", "<r>3</r>"},
        {u"<xsl:template match='/'><xsl:copy-of select='/a'/></xsl:template>", "<a> <b/> </a>"},
        {u"<xsl:template match='/'><xsl:message terminate='yes'>no</xsl:message></xsl:template>", nullptr},
    };
    for (const Case& c : cases) {
        IXMLDOMDocument2Ptr doc = NewDoc();
        // The blanks around b must survive the load, or stripping them would make no difference
        // and the counts 1 and 3 could not be told apart.
        doc->put_preserveWhiteSpace(VARIANT_TRUE);
        ASSERT_EQ(doc->loadXML(u"<?xml version='1.0'?><!--c--><a> <b/> </a>"), VARIANT_TRUE);
        // Taken before the transformation. The comparison below would reveal a declaration that
        // was not put back or blanks that strip-space had really removed from the document.
        const std::u16string before = doc->xml();
        IXMLDOMDocument2Ptr sheet = Load((head + c.body + u"</xsl:stylesheet>").c_str());
        if (c.result) {
            IXMLDOMDocument2Ptr out = NewDoc();
            out->put_preserveWhiteSpace(VARIANT_TRUE);
            std::u16string text;
            doc->transformNodeToObject(sheet, *out, &text);
            // The result is looked for in the object and the text together, so the check holds
            // whichever of the two receives it.
            EXPECT_NE(Narrow(out->xml() + text).find(c.result), std::string::npos) << Narrow(out->xml() + text);
        } else {
            // The run is cut short by the stylesheet's own xsl:message, so the checks below also
            // cover restoring the document on the failing path.
            EXPECT_THROW(doc->transformNode(sheet), _com_error);
        }
        EXPECT_EQ(Narrow(doc->xml()), Narrow(before));
        EXPECT_EQ(doc->firstChild()->nodeType(), NODE_PROCESSING_INSTRUCTION);
        EXPECT_EQ(Children(doc->documentElement()), "3: ,1:b,3: ");
    }
}

TEST(XmlDomTransform, FailuresAreExceptions) {
    IXMLDOMDocument2Ptr doc = Load(u"<a/>");
    IXMLDOMDocument2Ptr bad =
        Load(u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
             u"<xsl:template match='/'><xsl:value-of select='(('/></xsl:template>"
             u"</xsl:stylesheet>");
    // The stylesheet is well-formed XML, so it loads; the broken XPath shows when the
    // transformation is attempted. The next stylesheet is valid and stops itself while running.
    // Both reach the caller as the same exception type.
    EXPECT_THROW(doc->transformNode(bad), _com_error);
    IXMLDOMDocument2Ptr stop =
        Load(u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
             u"<xsl:template match='/'><xsl:message terminate='yes'>no</xsl:message>"
             u"</xsl:template></xsl:stylesheet>");
    EXPECT_THROW(doc->transformNode(stop), _com_error);
    EXPECT_THROW(doc->transformNode(nullptr), _com_error);
}

// Stylesheets come with their documents: one that runs away is stopped at its bound, the
// failure names the bound, and the next transformation runs as usual.
TEST(XmlDomTransform, RunawayStylesheetsStopAtTheirBound) {
    // As with the load limits, the old values are put back at the end, and the loop uses EXPECT
    // and ADD_FAILURE so that a failing case does not return early.
    const XsltLimits saved = GetXsltLimits();
    XsltLimits small;
    small.seconds = 0.5;
    small.bytes = (size_t)8 << 20;
    small.xpathSteps = 2000000;
    SetXsltLimits(small);
    std::u16string many = u"<a>";
    // One a with 100 b children gives 101 nodes for //node(), the number on which the loop cases
    // below are built.
    for (int i = 0; i < 100; ++i) many += u"<b/>";
    IXMLDOMDocument2Ptr doc = Load((many + u"</a>").c_str());
    const std::u16string head =
        u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>";
    // The memory and XPath cases get time enough that only their own bound can stop them, even
    // on a loaded machine; the nested loops stop on time.
    struct Case {
        const char16_t* body;
        const char16_t* bound; // a word of the description
        double seconds;
    } cases[] = {
        // A string doubled 27 times.
        {u"<xsl:template name='d'><xsl:param name='s'/><xsl:param name='n'/><xsl:choose>"
         u"<xsl:when test='$n &gt; 0'><xsl:call-template name='d'>"
         u"<xsl:with-param name='s' select='concat($s, $s)'/><xsl:with-param name='n' select='$n - 1'/>"
         u"</xsl:call-template></xsl:when><xsl:otherwise><xsl:value-of select='string-length($s)'/>"
         u"</xsl:otherwise></xsl:choose></xsl:template>"
         u"<xsl:template match='/'><r><xsl:call-template name='d'><xsl:with-param name='s' "
         u"select=\"'abcdefgh'\"/>"
         u"<xsl:with-param name='n' select='27'/></xsl:call-template></r></xsl:template>",
         u"memory", 30},
        // Nested for-each over every node, six deep.
        {u"<xsl:template match='/'><r><xsl:for-each select='//node()'><xsl:for-each select='//node()'>"
         u"<xsl:for-each select='//node()'><xsl:for-each select='//node()'><xsl:for-each select='//node()'>"
         u"<xsl:for-each select='//node()'><x/></xsl:for-each></xsl:for-each></xsl:for-each></xsl:for-each>"
         u"</xsl:for-each></xsl:for-each></r></xsl:template>",
         u"stopped", 0.5},
        // One expression that walks every node for every node for every node.
        {u"<xsl:template match='/'><r><xsl:value-of select='count(//node()[count(//node()[count(//node()) "
         u"&gt; 0])"
         u" &gt; 0][count(//node()[count(//node()) &gt; 0]) &gt; 0])'/></r></xsl:template>",
         u"XPath", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.body).substr(0, 60));
        // The limits are set again for each case because the time allowed differs; the memory and
        // step bounds stay the same throughout.
        small.seconds = c.seconds;
        SetXsltLimits(small);
        IXMLDOMDocument2Ptr sheet = Load((head + c.body + u"</xsl:stylesheet>").c_str());
        const std::u16string before = doc->xml();
        try {
            doc->transformNode(sheet);
            // Reached only if the transformation came back normally. ADD_FAILURE records this
            // without throwing, so the catch below does not see it and the remaining cases still
            // run.
            ADD_FAILURE() << "not stopped";
        } catch (const _com_error& e) {
            // E_ABORT is what a caller can test to tell a stopped stylesheet from a faulty one;
            // the description says which bound it was.
            EXPECT_EQ(e.Error(), E_ABORT);
            EXPECT_NE(Narrow(e.Description()).find(Narrow(c.bound)), std::string::npos)
                << Narrow(e.Description());
        }
        EXPECT_EQ(doc->xml(), before);
        IXMLDOMDocument2Ptr plain =
            Load((head + u"<xsl:template match='/'><n><xsl:value-of select='count(//b)'/>"
                         u"</n></xsl:template></xsl:stylesheet>")
                     .c_str());
        // Run on the same document right after the stop and under the same small limits, so what
        // the stopped run used up must not be charged to this one. The count is the 100 b
        // elements.
        EXPECT_NE(Narrow(doc->transformNode(plain)).find("<n>100</n>"), std::string::npos);
    }
    SetXsltLimits(saved);
}

// A file in either UTF-16 order, with or without its mark, reads as the same text: pairs stay
// one character, a lone surrogate becomes U+FFFD and an odd last byte is dropped.
TEST(XmlDomLoad, ReadsUtf16FilesInEitherByteOrder) {
    // The high surrogate D800 is followed by x and the low surrogate DC00 stands after あ, so
    // neither has a partner, while U+1D400 is a proper pair in both places.
    const std::u16string text = u"<?xml version='1.0'?><t a='\U0001D400\xD800x'>あ\xDC00\U0001D400</t>";
    auto bytes = [&](bool bigEndian, bool mark) {
        std::string b;
        // The mark goes through the same loop as the text, so U+FEFF comes out as FF FE or FE FF
        // to match the chosen order.
        for (char16_t c : (mark ? u"\xFEFF" : u"") + text) {
            const char hi = (char)(c >> 8), lo = (char)(c & 0xFF);
            b += bigEndian ? hi : lo;
            b += bigEndian ? lo : hi;
        }
        return b + "\n"; // odd byte
    };
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"little endian with mark", bytes(false, true)},
        {"big endian with mark", bytes(true, true)},
        {"little endian", bytes(false, false)},
        {"big endian", bytes(true, false)},
    };
    for (const auto& c : cases) {
        const std::string path = TempPath("utf16-order.xml");
        // The temporary stream closes the file at the end of the statement, before load opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.file;
        IXMLDOMDocument2Ptr doc = NewDoc();
        ASSERT_EQ(doc->load(Wide(path).c_str()), VARIANT_TRUE) << c.name << ": " << Narrow(doc->parseError()->reason());
        IXMLDOMElementPtr t = doc->documentElement();
        // One replacement character stands for each lone surrogate and the neighbours are
        // untouched, so nothing after the bad unit is swallowed.
        EXPECT_EQ(t->text(), u"あ\xFFFD\U0001D400") << c.name;
        EXPECT_EQ(t->getAttribute(u"a").value_or(u""), u"\U0001D400\xFFFDx") << c.name;
    }
}

TEST(XmlDomSave, WritesUtf16WithAByteOrderMark) {
    IXMLDOMDocument2Ptr doc = Load(u"<?xml version='1.0' encoding='UTF-16'?>\n<print a='&quot;&lt;'>\n"
                                   u"  <sp>あ&amp;&lt;&gt;</sp><sp><![CDATA[<]]></sp>\n</print>");
    std::string path = TempPath("utf16.xml");
    doc->save(Wide(path).c_str());
    std::string bytes = ReadBytes(path);
    // Compared with the input, the serialiser has written double quotes and CRLF after the
    // declaration and at the end. The indentation is gone because loading dropped it, while the
    // CDATA section stays a section.
    std::u16string want = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<print a=\"&quot;&lt;\">"
                          u"<sp>あ&amp;&lt;&gt;</sp><sp><![CDATA[<]]></sp></print>\r\n";
    // Bytes FF FE and then each unit low byte first: little endian, independent of the machine the
    // test runs on.
    std::string wantBytes = "\xFF\xFE";
    for (char16_t c : want) {
        wantBytes += (char)(c & 0xFF);
        wantBytes += (char)(c >> 8);
    }
    EXPECT_EQ(bytes, wantBytes);
    IXMLDOMDocument2Ptr again = NewDoc();
    ASSERT_TRUE(again->load(Wide(path).c_str()));
    EXPECT_EQ(again->documentElement()->firstChild()->text(), u"あ&<>");
}

TEST(XmlDomSave, WritesShiftJisAsCodePage932) {
    // The encoding named in the declaration decides the bytes that save writes, although it had no
    // part in reading the text from memory.
    IXMLDOMDocument2Ptr doc = Load(u"<?xml version='1.0' encoding='Shift-JIS'?><fo:root xmlns:fo='urn:fo'/>");
    IXMLDOMElementPtr inl = doc->createElement(u"fo:inline");
    // Plain Shift-JIS converters commonly map the first three characters differently from code
    // page 932 and lack the circled digit, so these would expose the wrong table. The euro sign
    // has no code there and is written as the reference &#8364;, which reads back as the same
    // character.
    inl->appendChild(doc->createTextNode(u"～－∥①€"));
    doc->documentElement()->appendChild(inl);
    std::string path = TempPath("cp932.xml");
    doc->save(Wide(path).c_str());
    // ～ 0x8160, － 0x817C, ∥ 0x8161, ① 0x8740 in cp932; € is not in it.
    std::string want = "<?xml version=\"1.0\" encoding=\"Shift-JIS\"?>\r\n"
                       "<fo:root xmlns:fo=\"urn:fo\"><fo:inline>\x81\x60\x81\x7C\x81\x61\x87\x40&#8364;"
                       "</fo:inline></fo:root>\r\n";
    EXPECT_EQ(ReadBytes(path), want);
    IXMLDOMDocument2Ptr again = NewDoc();
    ASSERT_TRUE(again->load(Wide(path).c_str()));
    EXPECT_EQ(again->documentElement()->text(), u"～－∥①€");
    // The spelling of the encoding name does not matter.
    ASSERT_TRUE(doc->loadXML(u"<?xml version='1.0' encoding='Shift-Jis'?><gorvan a='～'/>"));
    doc->save(Wide(path).c_str());
    // The bytes 81 60 must appear again, which shows that this spelling selects the same code
    // page.
    EXPECT_NE(ReadBytes(path).find("a=\"\x81\x60\""), std::string::npos);
}

TEST(XmlDomSave, ReplacesTheFileOnlyWhenWholeAndSplitsCdataEnds) {
    std::string path = TempPath("replace.xml");
    {
        std::ofstream f(path, std::ios::binary);
        f << "old";
    }
    IXMLDOMDocument2Ptr doc = Load(u"<a/>");
    // TempPath creates the base directory but not missing-dir, so the target cannot be created and
    // save throws instead of returning quietly.
    EXPECT_THROW(doc->save(Wide(TempPath("missing-dir/x.xml")).c_str()), _com_error);
    IXMLDOMElementPtr a = doc->documentElement();
    // A section cannot contain ]]>, so each occurrence is split before its > sign. x]]>y]]]>
    // becomes three sections holding x]], then >y]]], then >, which join up to the original text
    // when read back.
    a->appendChild(doc->createCDATASection(u"x]]>y]]]>"));
    // A literal tab or line break in an attribute is turned into a space by a parser, so these are
    // written as &#9; and &#10; to survive the round trip.
    a->setAttribute(u"v", u"tab\there\nq\"");
    doc->save(Wide(path).c_str());
    EXPECT_EQ(ReadBytes(path),
              "<a v=\"tab&#9;here&#10;q&quot;\"><![CDATA[x]]]]><![CDATA[>y]]]]]><![CDATA[>]]></a>\r\n");
    IXMLDOMDocument2Ptr again = NewDoc();
    ASSERT_TRUE(again->load(Wide(path).c_str()));
    EXPECT_EQ(again->documentElement()->text(), u"x]]>y]]]>");
    EXPECT_EQ(again->documentElement()->getAttribute(u"v").value_or(u""), u"tab\there\nq\"");
}

TEST(XmlDomNodes, BuildsTreesWithQualifiedNamesAndOrderedAttributes) {
    IXMLDOMDocument2Ptr doc =
        Load(u"<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format'><fo:flow/></fo:root>");
    doc->setProperty(u"SelectionNamespaces", u"xmlns:fo='http://www.w3.org/1999/XSL/Format'");
    IXMLDOMNodePtr flow = doc->selectSingleNode(u"//fo:flow");
    // Made bottom-up: the prefix is bound once the subtree reaches the declaring ancestor.
    IXMLDOMElementPtr block = doc->createElement(u"fo:block-container");
    IXMLDOMElementPtr inl = doc->createElement(u"fo:inline");
    block->appendChild(inl);
    EXPECT_EQ(block->nodeName(), u"fo:block-container");
    IXMLDOMAttributePtr id = doc->createAttribute(u"id");
    id->put_text(u"kasen0011");
    block->setAttributeNode(id);
    IXMLDOMAttributePtr w = doc->createAttribute(u"width");
    w->put_value(u"10mm");
    block->setAttributeNode(w);
    IXMLDOMAttributePtr id2 = doc->createAttribute(u"id");
    id2->put_value(u"gai0011");
    // An attribute of that name exists already, so the new node takes its place and the old one is
    // returned with its value intact. A caller that ignores the result simply drops it.
    IXMLDOMAttributePtr old = block->setAttributeNode(id2);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->value(), u"kasen0011");
    block->setAttribute(u"height", u"5mm");
    block->setAttribute(u"width", u"12mm");
    flow->appendChild(block);
    EXPECT_EQ(doc->selectNodes(u"//fo:block-container/fo:inline")->length(), 1);
    // The element was created from its prefixed name alone; the namespace is known now that
    // fo:root, which declares the prefix, is among its ancestors.
    EXPECT_EQ(block->namespaceURI(), u"http://www.w3.org/1999/XSL/Format");
    IXMLDOMNamedNodeMapPtr attrs = block->attributes();
    // Five settings leave three attributes: the second id and the second width replaced earlier
    // ones without changing their places, and height was added at the end.
    ASSERT_EQ(attrs->length(), 3);
    EXPECT_EQ(attrs->item(0)->nodeName(), u"id");
    EXPECT_EQ(attrs->item(0)->text(), u"gai0011");
    EXPECT_EQ(attrs->item(1)->nodeName(), u"width");
    EXPECT_EQ(attrs->item(1)->text(), u"12mm");
    EXPECT_EQ(attrs->getNamedItem(u"height")->text(), u"5mm");
    // A missing attribute has no value at all, which differs from one that is present but empty.
    EXPECT_FALSE(block->getAttribute(u"none").has_value());
    IXMLDOMAttributePtr space = doc->createAttribute(u"xml:space");
    space->put_value(u"preserve");
    inl->setAttributeNode(space);
    inl->appendChild(doc->createTextNode(u" "));
    // The prefix declaration appears once, on the root: elements inserted below use it and bring
    // no declaration of their own.
    EXPECT_EQ(
        doc->documentElement()->xml(),
        u"<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><fo:flow><fo:block-container id=\"gai0011\""
        u" width=\"12mm\" height=\"5mm\"><fo:inline xml:space=\"preserve\"> </fo:inline>"
        u"</fo:block-container></fo:flow></fo:root>");
    // Inserting, moving and removing.
    IXMLDOMElementPtr first = doc->createElement(u"fo:block");
    flow->insertBefore(first, block);
    // Pointers fetched anew compare equal to those held, so equality means the same node and not
    // the same pointer object.
    EXPECT_EQ(flow->firstChild(), first);
    EXPECT_EQ(first->nextSibling(), block);
    EXPECT_EQ(block->previousSibling(), first);
    // Appending a node that is already in the tree moves it, so flow keeps two children and first
    // goes from the front to the back.
    flow->appendChild(first);
    EXPECT_EQ(flow->lastChild(), first);
    IXMLDOMNodePtr gone = flow->removeChild(block);
    EXPECT_EQ(Children(flow), "1:fo:block");
    EXPECT_EQ(gone->firstChild()->nodeName(), u"fo:inline");
    // The misuse cases: removing a node that is no longer a child, putting an ancestor below its
    // own descendant, adding a second root, creating an element whose name has a space, and
    // calling through an empty pointer. Each one throws.
    EXPECT_THROW(flow->removeChild(gone), _com_error);
    EXPECT_THROW(flow->appendChild(doc->documentElement()), _com_error);
    EXPECT_THROW(doc->appendChild(doc->createElement(u"second")), _com_error);
    EXPECT_THROW(doc->createElement(u"bad name"), _com_error);
    IXMLDOMNodePtr none;
    EXPECT_THROW(none->nodeName(), _com_error);
    IXMLDOMNodePtr copy = gone->cloneNode(VARIANT_TRUE);
    // The deep copy replaces first, and its id shows that attributes were copied along with the
    // children.
    flow->replaceChild(copy, first);
    EXPECT_EQ(Children(flow), "1:fo:block-container");
    EXPECT_EQ(IXMLDOMElementPtr(flow->firstChild())->getAttribute(u"id").value_or(u""), u"gai0011");
}

TEST(XmlDomNodes, NodesOutliveTheirTreeAndMoveBetweenDocuments) {
    // Declared outside the inner block so that the nodes outlive the document that made them.
    IXMLDOMNodePtr kept;
    IXMLDOMElementPtr orphan;
    IXMLDOMDocument2Ptr skeleton = Load(u"<fo:root xmlns:fo='urn:fo'><fo:flow/></fo:root>");
    {
        IXMLDOMDocument2Ptr doc = Load(u"<a><b>text</b><c/></a>");
        kept = doc->documentElement()->firstChild();
        orphan = doc->createElement(u"never-inserted");
        orphan->setAttribute(u"k", u"v");
        // Built apart and dropped: freed with the document, children and all.
        IXMLDOMElementPtr loose = doc->createElement(u"loose");
        // appendChild returns the node it added, so the text goes below child and not below loose.
        loose->appendChild(doc->createElement(u"child"))->appendChild(doc->createTextNode(u"t"));
        loose->setAttributeNode(doc->createAttribute(u"a"));
        loose->removeChild(loose->firstChild());
        doc->documentElement()->removeChild(kept);
        // A node of another document arrives as a copy, leaving its old place.
        skeleton->setProperty(u"SelectionNamespaces", u"xmlns:fo='urn:fo'");
        // The argument is the root of the other document, left with just c since b was taken out
        // above. Its old document ends up without a root.
        IXMLDOMNodePtr moved = skeleton->selectSingleNode(u"//fo:flow")->appendChild(doc->documentElement());
        EXPECT_EQ(moved->ownerDocument(), skeleton);
        EXPECT_FALSE(doc->documentElement());
    }
    EXPECT_EQ(kept->text(), u"text");
    EXPECT_EQ(orphan->getAttribute(u"k").value_or(u""), u"v");
    EXPECT_EQ(skeleton->documentElement()->xml(),
              u"<fo:root xmlns:fo=\"urn:fo\"><fo:flow><a><c/></a></fo:flow></fo:root>");
    // Clearing an element's content keeps the children that are referred to.
    IXMLDOMNodePtr text = kept->firstChild();
    kept->put_text(u"new");
    EXPECT_EQ(text->nodeValue(), u"text");
    EXPECT_EQ(kept->text(), u"new");
    // Conversions between pointer kinds check the node.
    EXPECT_FALSE(IXMLDOMElementPtr(text));
    EXPECT_TRUE(IXMLDOMTextPtr(text));
    EXPECT_FALSE(IXMLDOMCDATASectionPtr(text));
    // Raw interface pointers pass through functions and back into smart pointers.
    IXMLDOMDocument* rawDoc = skeleton;
    IXMLDOMDocumentPtr back(rawDoc);
    EXPECT_EQ(back, skeleton);
    EXPECT_EQ(back->documentElement()->nodeName(), u"fo:root");
    IXMLDOMDocumentPtr plain;
    EXPECT_EQ(plain.GetInterfacePtr(), nullptr);
    // An unknown class name is returned as an error code, so a caller that ignores the result is
    // left with an empty pointer.
    EXPECT_EQ(plain.CreateInstance(u"Nothing.Here"), REGDB_E_CLASSNOTREG);
}

namespace {

// The result of a transformation of the document by its own stylesheet element, removed first:
// its text or tree and the document after; `taken` hands the stylesheet over.
struct OwnRun {
    std::string result;
    std::string after;
    bool threw = false;
    // Set when the caller's stylesheet pointer was found empty after the call.
    bool handedOver = false;
};

// Runs one document through its own stylesheet, either lending it or handing it over, and reports
// what can be compared. With detach false the stylesheet stays in its place. A document without a
// stylesheet gives an empty run and a recorded failure.
OwnRun TransformByOwnStylesheet(const std::u16string& text, bool taken, bool detach = true) {
    OwnRun run;
    IXMLDOMDocument2Ptr doc = NewDoc();
    doc->put_preserveWhiteSpace(VARIANT_TRUE);
    EXPECT_EQ(doc->loadXML(text.c_str()), VARIANT_TRUE) << Narrow(doc->parseError()->reason());
    doc->setProperty(u"SelectionNamespaces", kXslNs);
    IXMLDOMNodePtr sheet = doc->selectSingleNode(u"//xsl:stylesheet");
    EXPECT_TRUE(sheet);
    if (!sheet) return run;
    if (detach) EXPECT_TRUE(sheet->parentNode()->removeChild(sheet));
    IXMLDOMDocument2Ptr out = NewDoc();
    std::u16string fo;
    try {
        if (taken)
            doc->transformNodeToObjectTaking(sheet, *out, &fo);
        else
            doc->transformNodeToObject(sheet, *out, &fo);
        // Whichever of the object and the text was filled, the concatenation holds the result, so
        // two runs can be compared directly.
        run.result = Narrow(out->xml() + fo);
    } catch (_com_error&) {
        // The exception is noted and not passed on, because the state of the stylesheet and of the
        // document after a failure is part of what is compared.
        run.threw = true;
    }
    // Taking empties the caller's pointer, while a stylesheet that was copied stays with the
    // caller, so the pointer tells which of the two happened.
    run.handedOver = !sheet;
    run.after = Narrow(doc->xml());
    return run;
}

} // namespace

// A stylesheet handed over is compiled itself where its copy would be the same tree, and the
// result is the one its copy gives; otherwise it is copied as before and stays the caller's.
TEST(XmlDomTransform, AHandedOverStylesheetGivesWhatItsCopyGives) {
    // Left open before the closing > so that a case can add its own declarations or attributes to
    // the stylesheet element.
    const std::u16string xsl = u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'";
    struct Case {
        const char* what;
        std::u16string text;
        bool moves;
        bool fails;
    } cases[] = {
        {"own namespaces, comments, instructions and kept white space",
         u"<print><a>1</a>" + xsl +
             u" xmlns:fo='f'><!--c--><?p q?><xsl:template match='/'><fo:root xml:space='preserve'> "
             u"<xsl:text> x </xsl:text><xsl:value-of select='/print/a'/><![CDATA[<&>]]></fo:root>"
             u"</xsl:template></xsl:stylesheet></print>",
         true, false},
        {"a prefix bound above the stylesheet",
         u"<print xmlns:fo='f'><a>1</a>" + xsl +
             u"><xsl:template match='/'><fo:root><xsl:value-of select='/print/a'/></fo:root>"
             u"</xsl:template></xsl:stylesheet></print>",
         false, false},
        {"a prefix bound above and named only in an expression",
         u"<print xmlns:p='f'><a>1</a>" + xsl +
             u"><xsl:template match='/'><r><xsl:value-of select='/print/p:a'/></r></xsl:template>"
             u"</xsl:stylesheet></print>",
         true, true},
        {"the default namespace above the stylesheet",
         u"<print xmlns='d'><a>1</a>" + xsl +
             u"><xsl:template match='/'><r><xsl:value-of select='count(//*)'/></r></xsl:template>"
             u"</xsl:stylesheet></print>",
         false, false},
        {"an ID inside",
         u"<print><a>1</a>" + xsl +
             u" xml:id='s'><xsl:template match='/'><r xml:id='t'><xsl:value-of select='/print/a'/></r>"
             u"</xsl:template></xsl:stylesheet></print>",
         false, false},
        {"a failing stylesheet",
         u"<print><a>1</a>" + xsl +
             u"><xsl:template match='/'><xsl:message terminate='yes'>no</xsl:message></xsl:template>"
             u"</xsl:stylesheet></print>",
         true, true},
        {"a stylesheet that does not compile",
         u"<print><a>1</a>" + xsl +
             u"><xsl:template match='/'><xsl:value-of select='(('/></xsl:template></xsl:stylesheet></print>",
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The copying run is the reference. The taking run starts from the same text in a fresh
        // document, so differences in result, failure or remaining document come from the handover
        // alone.
        const OwnRun copied = TransformByOwnStylesheet(c.text, false);
        const OwnRun taken = TransformByOwnStylesheet(c.text, true);
        EXPECT_FALSE(copied.handedOver);
        EXPECT_EQ(taken.handedOver, c.moves);
        EXPECT_EQ(copied.threw, c.fails);
        EXPECT_EQ(taken.threw, c.fails);
        EXPECT_EQ(taken.result, copied.result);
        EXPECT_EQ(taken.after, copied.after);
    }
    // One still in its document is copied.
    const std::u16string inPlace = u"<print><a>1</a>" + xsl +
                                   u"><xsl:template match='/'><r><xsl:value-of select='/print/a'/></r>"
                                   u"</xsl:template></xsl:stylesheet></print>";
    // Taking is asked for, but the stylesheet still has a parent. It has to stay where it is,
    // since moving it out would change the document being transformed.
    const OwnRun attached = TransformByOwnStylesheet(inPlace, true, false);
    EXPECT_FALSE(attached.handedOver);
    EXPECT_EQ(attached.result, TransformByOwnStylesheet(inPlace, false, false).result);
}

// Runs of ASCII of every length between other characters read the same in either byte order.
TEST(XmlDomLoad, Utf16TextWithAsciiRunsOfEveryLength) {
    std::u16string body;
    // Runs of 0 to 9 letters are each closed by a different kind of break: a surrogate pair, a
    // single wide character, or U+007F followed by U+0080, the last ASCII character and the first
    // one past it.
    for (int run = 0; run < 10; ++run) {
        body += std::u16string((size_t)run, u'a');
        body += run % 3 == 0 ? u"\U0001D400" : run % 3 == 1 ? u"あ" : u"\x7F\x80";
    }
    const std::u16string text = u"<t>" + body + u"</t>";
    for (bool bigEndian : {false, true}) {
        // Up to three spaces after the root element lengthen the file by two bytes each. They are
        // legal there and leave the tree alone, but they shift where the data ends for a reader
        // that takes several units at a time.
        for (size_t cut = 0; cut < 4; ++cut) {
            std::string b;
            for (char16_t c : text + std::u16string(cut, u' ')) {
                const char hi = (char)(c >> 8), lo = (char)(c & 0xFF);
                b += bigEndian ? hi : lo;
                b += bigEndian ? lo : hi;
            }
            const std::string path = TempPath("utf16-runs.xml");
            std::ofstream(path, std::ios::binary | std::ios::trunc) << (bigEndian ? "\xFE\xFF" : "\xFF\xFE") << b;
            IXMLDOMDocument2Ptr doc = NewDoc();
            ASSERT_EQ(doc->load(Wide(path).c_str()), VARIANT_TRUE) << Narrow(doc->parseError()->reason());
            EXPECT_EQ(doc->documentElement()->text(), body) << bigEndian << cut;
            std::remove(path.c_str());
        }
    }
}
