// The XSL-FO object writer: exact elements, attribute order, value forms, counters and ids.
#include "tests/storage/SaveTestUtil.h"

#include "model/core/Switches.h"
#include "model/xml/ElementNodes.h"
#include "storage/FoWriter.h"

#include <gtest/gtest.h>

using namespace savetest;

namespace {

// One container written with a reset context.
struct Written {
    // The two halves of one result: fo holds the formatting markup and data the content, and the
    // select paths in fo point into data. A test of numbering has to look at both.
    std::string fo, data;
    BOOL ok;
};
// Runs WriteFoContainer on a fresh document pair and a fresh CWriteContext, so the numbers in ids
// and select paths start over on each call. A test that needs the numbering to go on from one
// container to the next has to share a context itself. The box may come back changed, since the
// writer sets modes in its nodes.
Written Write(CQMXMLNode* box) {
    FoDom d;
    CWriteContext ctx;
    Written w;
    w.ok = WriteFoContainer(box, d.data, d.box, CStringW(), &ctx);
    w.fo = d.Fo();
    w.data = d.Data();
    return w;
}

// The FO of one inline written inside a block of its own.
std::string InlineFo(const std::function<void(CFoInlineNode*)>& setup) {
    CFoBlockContainerNode box;
    CFoBlockNode* block = Add<CFoBlockNode>(&box, ELEM_FO_BLOCK);
    // The setup runs after AddInline, so it overrides the defaults already on the node. The text
    // is not blank, so no xml:space attribute comes before font-family.
    setup(AddInline(block, u"x"));
    const std::string fo = Write(&box).fo;
    // The slice begins at the inline's start tag and stops just before the bracket that closes it,
    // leaving the name and the attributes. The search text would match an inline-container too, so
    // the tree must hold none before the inline. If no inline were written, start would be npos
    // and substr would throw.
    const size_t start = fo.find("<fo:inline"), end = fo.find("><xsl:value-of");
    return fo.substr(start, end - start);
}

} // namespace

TEST(FoWriter, WorkedExampleOfOneLine) {
    CFoBlockContainerNode box;
    // Lengths in the model are hundredths of a millimetre: 71 is 0.71 mm, or 71 * 72 / 2540 = 2.01
    // points, written as 2pt without a decimal.
    Add<CFoInitialPropertySetNode>(&box, ELEM_FO_INITIAL_PROPERTY_SET)->m_lineSpacing.m_spacing = 71;
    CFoBlockNode* block = Add<CFoBlockNode>(&box, ELEM_FO_BLOCK);
    AddInline(block, u"問題");
    Written w = Write(&box);
    EXPECT_TRUE(w.ok);
    // The text itself is not in the FO: the only run becomes the path sp[1] here and the first sp
    // element under dai in the data.
    EXPECT_EQ(w.fo,
              "<fo:block-container><fo:initial-property-set line-height.optimum=\"2pt\"/>"
              "<fo:block text-align=\"left\"><fo:inline font-family=\"ＭＳ Ｐ明朝\" font-size=\"10.5pt\">"
              "<xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block></fo:block-container>");
    EXPECT_EQ(w.data, "<dai><sp>問題</sp></dai>");
}

// Each row changes one inline and gives the attributes this must add. The comparison is for
// equality, so a row with an empty string proves that the value is left out, and a row with
// several attributes fixes their order.
TEST(FoWriter, InlineValueFormsAndAttributeOrder) {
    struct Case {
        const char* what;
        std::function<void(CFoInlineNode*)> setup;
        // A leading exclamation mark is this table's own marker: the rest is the font size
        // expected in place of 10.5pt, with no further attributes.
        const char* attributes; // after font-family and font-size
    } cases[] = {
        {"plain", [](CFoInlineNode*) {}, ""},
        {"30 points", [](CFoInlineNode* n) { n->m_font.m_size = 1058; }, "!30pt"},
        {"14 points", [](CFoInlineNode* n) { n->m_font.m_size = 500; }, "!14pt"},
        {"negative size", [](CFoInlineNode* n) { n->m_font.m_size = -371; }, ""},
        {"bold italic",
         [](CFoInlineNode* n) {
             n->m_font.m_weight = 700;
             n->m_font.m_italic = 1;
         },
         " font-weight=\"bold\" font-style=\"italic\""},
        {"thin underline",
         [](CFoInlineNode* n) {
             // Kind 1 with width 1 needs only text-decoration. At width 3, in the next row, both
             // the style and the width are written out.
             n->m_decoration.m_underlineKind = 1;
             n->m_decoration.m_underlineWidth = 1;
         },
         " text-decoration=\"underline\""},
        {"thick underline",
         [](CFoInlineNode* n) {
             n->m_decoration.m_underlineKind = 1;
             n->m_decoration.m_underlineWidth = 3;
         },
         " text-decoration=\"underline\" text-underline-style=\"solid\" text-underline-width=\"thick\""},
        {"dashed underline",
         [](CFoInlineNode* n) {
             // Width 3 is set here as well, yet only the style appears: dashed lines get no width
             // attribute.
             n->m_decoration.m_underlineKind = 4;
             n->m_decoration.m_underlineWidth = 3;
         },
         " text-decoration=\"underline\" text-underline-style=\"dashed\""},
        {"underline and line-through",
         [](CFoInlineNode* n) {
             // Both lines share one text-decoration value, underline first. Kind 7 gives the
             // line-through its wave style, while the underline of kind 1 adds no style here.
             n->m_decoration.m_underlineKind = 1;
             n->m_decoration.m_lineThroughKind = 7;
         },
         " text-decoration=\"underline line-through\" text-line-through-style=\"wave\""},
        {"condensed", [](CFoInlineNode* n) { n->m_font.m_stretch = 1; }, " font-stretch=\"condensed\""},
        {"expanded", [](CFoInlineNode* n) { n->m_font.m_stretch = 2; }, " font-stretch=\"expanded\""},
        {"named colour", [](CFoInlineNode* n) { n->m_color.m_color = 0x0000FF; }, " color=\"Red\""},
        {"hex colour", [](CFoInlineNode* n) { n->m_color.m_color = 0x563412; }, " color=\"#123456\""},
        {"white shading", [](CFoInlineNode* n) { n->m_shadingBorder.m_shadingColor = 0xFFFFFF; }, ""},
        {"shading and hatch",
         [](CFoInlineNode* n) {
             // Colours keep red in the low byte, as a Windows COLORREF does: 0x0000FF is Red and
             // 0x563412 becomes #123456. A colour with a known name is written by that name, so
             // 0xC0C0C0 gives Silver, while white shading counts as no shading.
             n->m_shadingBorder.m_shadingColor = 0xC0C0C0;
             n->m_shadingBorder.m_shadingPattern = 5;
         },
         " background-color=\"Silver\" background-image=\"cross\""},
        {"thin border",
         [](CFoInlineNode* n) {
             n->m_shadingBorder.m_borderKind = 1;
             n->m_shadingBorder.m_borderWidth = 1;
         },
         " border-style=\"solid\""},
        {"thick border",
         [](CFoInlineNode* n) {
             // Width 3 becomes thick for the solid kind, and width 1 in the row before is left
             // out. The dotted row below sets 3 too and gets no width.
             n->m_shadingBorder.m_borderKind = 1;
             n->m_shadingBorder.m_borderWidth = 3;
         },
         " border-style=\"solid\" border-width=\"thick\""},
        {"dotted border",
         [](CFoInlineNode* n) {
             n->m_shadingBorder.m_borderKind = 3;
             n->m_shadingBorder.m_borderWidth = 3;
         },
         " border-style=\"dotted\""},
        {"unknown border kind", [](CFoInlineNode* n) { n->m_shadingBorder.m_borderKind = 8; }, ""},
        {"subscript", [](CFoInlineNode* n) { n->m_script.m_position = 1; }, " baseline-shift=\"sub\""},
        {"superscript", [](CFoInlineNode* n) { n->m_script.m_position = 2; }, " baseline-shift=\"super\""},
        {"negative spacing", [](CFoInlineNode* n) { n->m_decoration.m_letterSpacing = -371; },
         " letter-spacing.optimum=\"-10.5pt\""},
        {"serial circled",
         [](CFoInlineNode* n) {
             // Only the type and the number are set, so the font family and the 5pt size in the
             // expected text come from the node's defaults. The next two rows clear both to be rid
             // of these attributes.
             n->m_bango.m_type = 1;
             n->m_bango.m_fixedNumber = 3;
         },
         " bango-type=\"maru\" bango-force=\"3\" bango-font-family=\"ＭＳ Ｐ明朝\" bango-font-size=\"5pt\""},
        {"serial text",
         [](CFoInlineNode* n) {
             // Type 6 carries a text instead of a number. The empty face and the zero size each
             // leave out their attribute.
             n->m_bango.m_type = 6;
             n->m_bango.m_text = u"ア";
             n->m_bango.m_face[0] = 0;
             n->m_bango.m_size = 0;
         },
         " bango-type=\"string\" bango-string=\"ア\""},
        {"serial type 7",
         [](CFoInlineNode* n) {
             // A type without a name still writes bango-type, with an empty value. The last row
             // leaves the type at its default and writes nothing, even though it sets a fixed
             // number.
             n->m_bango.m_type = 7;
             n->m_bango.m_face[0] = 0;
             n->m_bango.m_size = 0;
         },
         " bango-type=\"\""},
        {"serial type 0", [](CFoInlineNode* n) { n->m_bango.m_fixedNumber = 4; }, ""},
    };
    for (const Case& c : cases) {
        std::string expected = c.attributes;
        // Font sizes are rounded, not cut: 1058 is 29.99 points and gives 30pt, 500 is 14.17
        // points and gives 14pt. The sign is dropped, so -371 gives 10.5pt.
        std::string size = "10.5pt";
        if (!expected.empty() && expected[0] == '!') {
            size = expected.substr(1);
            expected.clear();
        }
        EXPECT_EQ(InlineFo(c.setup),
                  "<fo:inline font-family=\"ＭＳ Ｐ明朝\" font-size=\"" + size + "\"" + expected)
            << c.what;
    }
}

TEST(FoWriter, BlankRunsAndMarkupInData) {
    CFoBlockContainerNode box;
    CFoBlockNode* block = Add<CFoBlockNode>(&box, ELEM_FO_BLOCK);
    // A run of blanks alone is marked as preserved in both outputs, since XML tools may otherwise
    // drop text that is only white space. It still takes a number, which makes the last run sp[4].
    AddInline(block, u"  ");
    AddInline(block, u"a<b");
    AddInline(block, u"a&b");
    AddInline(block, u"x]]>y");
    Written w = Write(&box);
    // A less-than sign moves the text into a CDATA section, while an ampersand alone is escaped as
    // an entity. A CDATA section cannot contain its own end mark, so the last text is split: the
    // first section ends after x and two brackets, and the second begins with the greater-than
    // sign.
    EXPECT_EQ(w.data, "<dai><sp xml:space=\"preserve\">  </sp><sp><![CDATA[a<b]]></sp><sp>a&amp;b</sp>"
                      "<sp><![CDATA[x]]]]><![CDATA[>y]]></sp></dai>");
    EXPECT_NE(w.fo.find("<fo:inline xml:space=\"preserve\" font-family"), std::string::npos);
    EXPECT_NE(w.fo.find("select=\"sp[4]\""), std::string::npos);
}

TEST(FoWriter, SpacingAndAlignment) {
    struct Case {
        // Spacings are cut to one decimal, not rounded: 1058 is 29.99 points and gives 29.9pt, 500
        // gives 14.1pt. Font sizes turn the same numbers into 30pt and 14pt, so the two
        // conversions must stay separate.
        int line, letter, align;
        const char* spacing;
        const char* block;
    } cases[] = {
        {1058, 0, 1, "<fo:initial-property-set line-height.optimum=\"29.9pt\"/>",
         "<fo:block text-align=\"center\"/>"},
        {500, 500, 3,
         "<fo:initial-property-set line-height.optimum=\"14.1pt\" letter-spacing.optimum=\"14.1pt\"/>",
         "<fo:block text-align=\"justify\"/>"},
        {0, -5, 4, "<fo:initial-property-set/>", "<fo:block text-justify=\"distribute\"/>"},
        {71, 0, 9, "<fo:initial-property-set line-height.optimum=\"2pt\"/>", "<fo:block/>"},
    };
    for (const Case& c : cases) {
        CFoBlockContainerNode box;
        CFoInitialPropertySetNode* s = Add<CFoInitialPropertySetNode>(&box, ELEM_FO_INITIAL_PROPERTY_SET);
        // A spacing of 0 is left out, and so is the letter spacing of -5, though an inline does
        // write one of -371. The element stays even when it has no attributes.
        s->m_lineSpacing.m_spacing = c.line;
        s->m_decoration.m_letterSpacing = c.letter;
        // Values 1 and 3 are written as text-align, 4 goes to text-justify instead, and 9, which
        // has no name, writes nothing. An untouched block gives left, as the other tests show.
        Add<CFoBlockNode>(&box, ELEM_FO_BLOCK)->m_lineSpacing.m_align = c.align;
        EXPECT_EQ(Write(&box).fo,
                  std::string("<fo:block-container>") + c.spacing + c.block + "</fo:block-container>");
    }
}

TEST(FoWriter, ContainerAttributesAndIds) {
    CFoBlockContainerNode part;
    part.m_nVisibility = 2;
    // 12345 is 123.45 mm, and the fraction is cut to give 123mm. The template kind is left alone
    // here, so there is no id.
    part.m_nWidth = 12345;
    part.m_nHeight = 900; // not written in the print form
    EXPECT_EQ(Write(&part).fo, "<fo:block-container visibility=\"collapse\" width=\"123mm\"/>");

    CFoBlockContainerNode textBox;
    textBox.m_nTemplateKind = TEMPLATE_GAI;
    EXPECT_EQ(Write(&textBox).fo, "<fo:block-container id=\"gai0011\"/>");

    CFoBlockContainerNode pageBreak;
    // This kind writes break-after besides its id, in that order.
    pageBreak.m_nTemplateKind = TEMPLATE_KAIPAGE;
    EXPECT_EQ(Write(&pageBreak).fo, "<fo:block-container id=\"kaipage0011\" break-after=\"page\"/>");
    // One context now serves two containers, so the second has to count on to 0012. The Write call
    // above does not disturb this, because it used a context of its own.
    FoDom d;
    CWriteContext ctx;
    WriteFoContainer(&pageBreak, d.data, d.box, CStringW(), &ctx);
    // The second write needs an empty element of its own. It is created by the document it is
    // appended to and placed beside the first.
    IXMLDOMElementPtr second = d.dom->createElement(u"fo:block-container");
    d.box->parentNode()->appendChild(second);
    WriteFoContainer(&pageBreak, d.data, second, CStringW(), &ctx);
    EXPECT_EQ(FoDom::Strip(Utf8(second->xml())),
              "<fo:block-container id=\"kaipage0012\" break-after=\"page\"/>");
}

// Checks which containers open a data element of their own. The cyukai and kasen kinds do, so
// their runs count from sp[1] below cyukai[1] and kasen[1]. The furigana container does not: its
// run is sp[2] of the outer level, and the run after all the containers is sp[3].
TEST(FoWriter, InlineContainersTakeTheirIdsPathsAndDataElements) {
    CFoBlockContainerNode box;
    CFoBlockNode* block = Add<CFoBlockNode>(&box, ELEM_FO_BLOCK);
    AddInline(block, u"前");
    CFoInlineContainerNode* answer = Add<CFoInlineContainerNode>(block, ELEM_FO_INLINE_CONTAINER);
    answer->m_nTemplateKind = TEMPLATE_CYUKAI;
    AddInline(Add<CFoBlockNode>(answer, ELEM_FO_BLOCK), u"答");
    AddInline(Add<CFoBlockNode>(answer, ELEM_FO_BLOCK), u"え");
    CFoInlineContainerNode* ruby = Add<CFoInlineContainerNode>(block, ELEM_FO_INLINE_CONTAINER);
    ruby->m_nTemplateKind = TEMPLATE_RUBY;
    ruby->m_shadingBorder.m_afterKind = 2;
    ruby->m_shadingBorder.m_afterWidth = 3;
    AddInline(ruby, u"ignored"); // an inline directly in a furigana container: empty element
    // The ignored run above takes no number and leaves nothing in the data, so this one follows
    // directly as sp[2].
    AddInline(Add<CFoBlockNode>(ruby, ELEM_FO_BLOCK), u"よ");
    // Both kinds draw on one counter, giving kanA0011 and then kanB0012, while the cyukai, ruby
    // and kasen ids each start at 0011.
    for (int kind : {TEMPLATE_KAN_A, TEMPLATE_KAN_B}) {
        CFoInlineContainerNode* kan = Add<CFoInlineContainerNode>(block, ELEM_FO_INLINE_CONTAINER);
        kan->m_nTemplateKind = kind;
        kan->m_shadingBorder.m_beforeKind = 9; // no style name, but a kind
        // The width is still written, as thick, although the style attribute is missing.
        kan->m_shadingBorder.m_beforeWidth = 3;
    }
    CFoInlineContainerNode* underline = Add<CFoInlineContainerNode>(block, ELEM_FO_INLINE_CONTAINER);
    underline->m_nTemplateKind = TEMPLATE_KASEN;
    AddInline(Add<CFoBlockNode>(underline, ELEM_FO_BLOCK), u"線");
    AddInline(block, u"後");
    Written w = Write(&box);
    EXPECT_TRUE(w.ok);
    EXPECT_EQ(
        w.fo,
        "<fo:block-container><fo:block text-align=\"left\">"
        "<fo:inline font-family=\"ＭＳ Ｐ明朝\" font-size=\"10.5pt\"><xsl:value-of "
        "select=\"sp[1]\"/></fo:inline>"
        "<fo:inline-container id=\"cyukai0011\">"
        "<fo:block text-align=\"left\"><fo:inline font-family=\"ＭＳ Ｐ明朝\" font-size=\"10.5pt\">"
        "<xsl:value-of select=\"cyukai[1]/sp[1]\"/></fo:inline></fo:block>"
        "<fo:block text-align=\"left\"><fo:inline font-family=\"ＭＳ Ｐ明朝\" font-size=\"10.5pt\">"
        "<xsl:value-of select=\"cyukai[1]/sp[2]\"/></fo:inline></fo:block></fo:inline-container>"
        "<fo:inline-container id=\"ruby0011\" border-after-style=\"double\" border-after-width=\"thick\">"
        "<fo:inline/><fo:block text-align=\"left\"><fo:inline font-family=\"ＭＳ Ｐ明朝\" "
        "font-size=\"10.5pt\">"
        "<xsl:value-of select=\"sp[2]\"/></fo:inline></fo:block></fo:inline-container>"
        "<fo:inline-container id=\"kanA0011\" border-before-width=\"thick\"/>"
        "<fo:inline-container id=\"kanB0012\" border-before-width=\"thick\"/>"
        "<fo:inline-container id=\"kasen0011\"><fo:block text-align=\"left\">"
        "<fo:inline font-family=\"ＭＳ Ｐ明朝\" font-size=\"10.5pt\"><xsl:value-of "
        "select=\"kasen[1]/sp[1]\"/>"
        "</fo:inline></fo:block></fo:inline-container>"
        "<fo:inline font-family=\"ＭＳ Ｐ明朝\" font-size=\"10.5pt\"><xsl:value-of "
        "select=\"sp[3]\"/></fo:inline>"
        "</fo:block></fo:block-container>");
    EXPECT_EQ(w.data,
              "<dai><sp>前</sp><cyukai><sp>答</sp><sp>え</sp></cyukai><sp>よ</sp><kasen><sp>線</sp></kasen>"
              "<sp>後</sp></dai>");
    // The containers' subtrees carry their modes now.
    EXPECT_EQ(answer->GetFirstChild()->GetFirstChild()->m_nMode, 2);
    // The write sets these modes in the model tree itself, so it is not a read-only pass: 2 below
    // the cyukai container and 6 below the kasen one.
    EXPECT_EQ(underline->GetFirstChild()->GetFirstChild()->m_nMode, 6);
}

TEST(FoWriter, ForeignObjectsAndPictures) {
    // This global decides which numbering style is the default, so it has to be set before Write.
    // The end of the test puts it back to 0 for whatever runs next.
    SheetIsVertical = 0;
    CFoBlockContainerNode box;
    CFoBlockNode* block = Add<CFoBlockNode>(&box, ELEM_FO_BLOCK);
    // Wraps a new node in a foreign object of its own. The callers downcast the result without a
    // check, so the element code passed in must match the class they cast to.
    auto item = [&](int code) {
        CQMXMLNode* fo = Add<CFoInstreamForeignObjectNode>(block, ELEM_FO_INSTREAM_FOREIGN_OBJECT);
        return Add<CQMXMLNode>(fo, code);
    };
    static_cast<CNumberElemNode*>(item(ELEM_DNO))->m_nNumberingStyle = 0;
    // Styles are written as letters counted from a, so 3 gives d. Style 0 above is the dno default
    // in horizontal writing and gets no type.
    static_cast<CNumberElemNode*>(item(ELEM_DNO))->m_nNumberingStyle = 3;
    static_cast<CNumberElemNode*>(item(ELEM_NO))->m_nNumberingStyle = 1;
    // The letters end with z at 25, so 26 has none and the element stays bare. Style 1 above comes
    // out without a type as well.
    static_cast<CNumberElemNode*>(item(ELEM_NO))->m_nNumberingStyle = 26;
    CHaiNode* hai = static_cast<CHaiNode*>(item(ELEM_HAI));
    hai->m_haiten.m_type = 3;
    hai->m_haiten.m_p1 = 5;
    // For type 3 this value is left out of the data, while p1 and p3 are written.
    hai->m_haiten.m_p2 = 7;
    hai->m_haiten.m_p3 = 15;
    hai->m_haiten.m_visibility = 1;
    CHaiNode* hai2 = static_cast<CHaiNode*>(item(ELEM_HAI));
    hai2->m_haiten.m_type = 2;
    hai2->m_haiten.m_fence = u"［";
    // Visibility 0 is written as collapse, where 1 gave visible. Type 2 writes its fence and all
    // three numbers, even when they are zero.
    hai2->m_haiten.m_visibility = 0;
    CObjectNode* object = static_cast<CObjectNode*>(item(ELEM_OBJECT));
    object->m_strData = "test-01.bin";
    // Sizes are cut to whole millimetres: 4250 gives 42mm and 999 gives 9mm. An object carries its
    // size in the data element.
    object->m_nWidth = 4250;
    object->m_nHeight = 999;
    Add<CFoInstreamForeignObjectNode>(block, ELEM_FO_INSTREAM_FOREIGN_OBJECT); // empty: stays empty
    CFoExternalGraphicNode* picture = Add<CFoExternalGraphicNode>(block, ELEM_FO_EXTERNAL_GRAPHIC);
    picture->m_strSrc = "test-01.png";
    // A picture's size goes to the FO element instead, 2599 as 25mm, and its data element holds
    // only src. The braces in the FO src are an attribute value template, filled from the data
    // when the stylesheet runs.
    picture->m_size.m_first = 5000;
    picture->m_size.m_second = 2599;
    Written w = Write(&box);
    EXPECT_EQ(w.data,
              "<dai><dno/><dno type=\"d\"/><no/><no/>"
              "<hai type=\"3\" visibility=\"visible\" p1=\"5\" p3=\"15\"/>"
              "<hai type=\"2\" fence=\"［\" visibility=\"collapse\" p1=\"0\" p2=\"0\" p3=\"0\"/>"
              "<object data=\"test-01.bin\" width=\"42mm\" height=\"9mm\"/><img src=\"test-01.png\"/></dai>");
    // Positions count per element name, so dno, no, hai and object each begin at 1. The empty
    // foreign object gets no path.
    EXPECT_EQ(w.fo,
              "<fo:block-container><fo:block text-align=\"left\">"
              "<fo:instream-foreign-object><xsl:copy-of select=\"dno[1]\"/></fo:instream-foreign-object>"
              "<fo:instream-foreign-object><xsl:copy-of select=\"dno[2]\"/></fo:instream-foreign-object>"
              "<fo:instream-foreign-object><xsl:copy-of select=\"no[1]\"/></fo:instream-foreign-object>"
              "<fo:instream-foreign-object><xsl:copy-of select=\"no[2]\"/></fo:instream-foreign-object>"
              "<fo:instream-foreign-object><xsl:copy-of select=\"hai[1]\"/></fo:instream-foreign-object>"
              "<fo:instream-foreign-object><xsl:copy-of select=\"hai[2]\"/></fo:instream-foreign-object>"
              "<fo:instream-foreign-object><xsl:copy-of select=\"object[1]\"/></fo:instream-foreign-object>"
              "<fo:instream-foreign-object/>"
              "<fo:external-graphic src=\"{img[1]/@src}\" width=\"50mm\" height=\"25mm\"/>"
              "</fo:block></fo:block-container>");

    // The default numbering styles follow the writing direction.
    SheetIsVertical = 1;
    CFoBlockContainerNode vertical;
    CFoBlockNode* vblock = Add<CFoBlockNode>(&vertical, ELEM_FO_BLOCK);
    // In vertical writing 2 is the default and is left out, while 0, the horizontal default, now
    // has to be written, as a.
    for (int style : {2, 0}) {
        CQMXMLNode* fo = Add<CFoInstreamForeignObjectNode>(vblock, ELEM_FO_INSTREAM_FOREIGN_OBJECT);
        Add<CNumberElemNode>(fo, ELEM_DNO)->m_nNumberingStyle = style;
    }
    EXPECT_EQ(Write(&vertical).data, "<dai><dno/><dno type=\"a\"/></dai>");
    SheetIsVertical = 0;
}

TEST(FoWriter, TablesAndFloats) {
    CFoBlockContainerNode box;
    CFoFloatNode* fl = Add<CFoFloatNode>(&box, ELEM_FO_FLOAT);
    fl->m_float.m_second = 2;
    // Floats and table cells open no data element of their own, so the runs are numbered through
    // in document order: sp[1] here, then sp[2] to sp[4] in the cells.
    AddInline(Add<CFoBlockNode>(fl, ELEM_FO_BLOCK), u"浮");
    CFoBlockNode* block = Add<CFoBlockNode>(&box, ELEM_FO_BLOCK);
    Add<CFoFloatNode>(block, ELEM_FO_FLOAT); // a float inside a block gets no element
    CFoInlineContainerNode* holder = Add<CFoInlineContainerNode>(block, ELEM_FO_INLINE_CONTAINER);
    CQMXMLNode* tac = Add<CFoTableAndCaptionNode>(holder, ELEM_FO_TABLE_AND_CAPTION);
    CQMXMLNode* body = Add<CFoTableBodyNode>(Add<CFoTableNode>(tac, ELEM_FO_TABLE), ELEM_FO_TABLE_BODY);
    CQMXMLNode* row = Add<CFoTableRowNode>(body, ELEM_FO_TABLE_ROW);
    // Kind 2 gives a cell no style, only its width, whereas on the after edge of an inline
    // container the same 2 is written as double.
    for (int kind : {1, 3, 2}) {
        CFoTableCellNode* cell = Add<CFoTableCellNode>(row, ELEM_FO_TABLE_CELL);
        cell->m_shadingBorder.m_borderKind = kind;
        // 18 is 0.51 points, written as 0.5pt.
        cell->m_shadingBorder.m_borderWidth = 18;
        AddInline(Add<CFoBlockNode>(cell, ELEM_FO_BLOCK), u"c");
    }
    CFoInlineContainerNode* captioned = Add<CFoInlineContainerNode>(block, ELEM_FO_INLINE_CONTAINER);
    // With a caption as its only child the table-and-caption comes out empty, yet the write
    // succeeds. One without children fails, as FailuresAreReported shows.
    Add<CFoTableCaptionNode>(Add<CFoTableAndCaptionNode>(captioned, ELEM_FO_TABLE_AND_CAPTION),
                             ELEM_FO_TABLE_CAPTION);
    Written w = Write(&box);
    EXPECT_TRUE(w.ok);
    const std::string cell =
        "<fo:block text-align=\"left\"><fo:inline font-family=\"ＭＳ Ｐ明朝\" font-size=\"10.5pt\">"
        "<xsl:value-of select=\"sp[%]\"/></fo:inline></fo:block></fo:table-cell>";
    // Fills the percent sign in a copy of the template with the number of the run, so cellN(2)
    // selects sp[2].
    auto cellN = [&](int n) {
        std::string s = cell;
        s.replace(s.find('%'), 1, std::to_string(n));
        return s;
    };
    EXPECT_EQ(w.fo,
              "<fo:block-container><fo:float float=\"right\"><fo:block text-align=\"left\">"
              "<fo:inline font-family=\"ＭＳ Ｐ明朝\" font-size=\"10.5pt\"><xsl:value-of select=\"sp[1]\"/>"
              "</fo:inline></fo:block></fo:float><fo:block text-align=\"left\"><fo:inline-container>"
              "<fo:table-and-caption><fo:table><fo:table-body><fo:table-row>"
              "<fo:table-cell border-style=\"solid\" border-width=\"0.5pt\">" +
                  cellN(2) + "<fo:table-cell border-style=\"dotted\" border-width=\"0.5pt\">" + cellN(3) +
                  "<fo:table-cell border-width=\"0.5pt\">" + cellN(4) +
                  "</fo:table-row></fo:table-body></fo:table></fo:table-and-caption></fo:inline-container>"
                  "<fo:inline-container><fo:table-and-caption/></fo:inline-container></fo:block>"
                  "</fo:block-container>");
}

TEST(FoWriter, FailuresAreReported) {
    // A table without its table, and an element the vocabulary has no name for.
    CFoBlockContainerNode badTable;
    Add<CFoTableAndCaptionNode>(&badTable, ELEM_FO_TABLE_AND_CAPTION);
    EXPECT_FALSE(Write(&badTable).ok);

    CFoBlockContainerNode unnamed;
    // The child's failure has to come back up through the container to reach ok.
    unnamed.AppendChild(new CQMXMLNode(0));
    EXPECT_FALSE(Write(&unnamed).ok);

    CFoBlockContainerNode fine;
    // A container without children is valid: having nothing to write is not a failure.
    EXPECT_TRUE(Write(&fine).ok);
}
