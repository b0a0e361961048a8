/*
 * Checks the way of XML elements from names to nodes and back to text. Names are looked up as
 * codes, CreateXMLNode turns a code into a node with initial values, SetAttribute parses attribute
 * text into the node's fields, and WriteMathAttributes writes a math tree into a DOM document. The
 * reader tests set attributes one after another on the same node, so the order of the calls
 * matters: later values show what is replaced, reset or kept. Lengths are expected in units of
 * 0.01 mm and colours with red in the low byte.
 */
#include "model/xml/ElementNames.h"
#include "model/xml/ElementNodes.h"
#include "model/xml/MathWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace {

// The caller owns the node. It is empty for a code without a class.
std::unique_ptr<CQMXMLNode> Make(int code) {
    return std::unique_ptr<CQMXMLNode>(CreateXMLNode(code));
}

// A wrong class is recorded without stopping the test. The pointer is borrowed from the owner, so
// a result taken from a temporary lasts for that one statement.
template <class T> T* As(const std::unique_ptr<CQMXMLNode>& p) {
    T* t = dynamic_cast<T*>(p.get());
    EXPECT_NE(t, nullptr);
    return t;
}

void Set(const std::unique_ptr<CQMXMLNode>& n, const char16_t* name, const char16_t* value) {
    CQMXMLNode::SetAttribute(n.get(), CStringW(name), CStringW(value));
}

// For failure messages: characters outside ASCII become question marks, so 図1.png would print as
// ?1.png.
std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? (char)c : '?';
    return out;
}

} // namespace

TEST(ElementNames, LookUpBothWays) {
    struct Case {
        const char16_t* name;
        int code;
    } cases[] = {
        {u"print", 257},           {u"MondaiID", 276},           {u"xsl:stylesheet", 1025},
        {u"xsl:copy-of", 1029},    {u"fo:root", 3073},           {u"fo:region-before", 3077},
        {u"fo:region-body", 3076}, {u"fo:block", 3106},          {u"fo:instream-foreign-object", 3123},
        {u"fo:table", 3138},       {u"fo:list-item-body", 3155}, {u"math", 513},
        {u"mgryph", 521},          {u"mlabeledtr", 564},         {u"none", 553},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ElementCodeFromName(c.name), c.code) << Narrow(c.name);
        EXPECT_EQ(ElementNameFromCode(c.code), CStringW(c.name)) << c.code;
    }
    // Case, prefix and full length count: FO:BLOCK, block and MondaiID2 are unknown. The table
    // holds mgryph, so mglyph is unknown as well.
    for (const char16_t* unknown : {u"FO:BLOCK", u"mglyph", u"", u"fo:table-column", u"MondaiID2", u"block"})
        EXPECT_EQ(ElementCodeFromName(unknown), 0) << Narrow(unknown);
    for (int code : {3139, 0, -1, 514, 100000}) EXPECT_TRUE(ElementNameFromCode(code).IsEmpty()) << code;
    // A CStringW is accepted as well as a plain character pointer.
    EXPECT_EQ(ElementCodeFromName(CStringW(u"fo:flow")), 3089);
}

// The families are tried in a fixed order, not by their place in the text: in xgaicyukai the
// letters gai come first, yet the result is 2 and not the 3 of gai0011. Case counts, as kanB and
// kanb show, and -1 means that no family matched.
TEST(ElementNames, TemplateKindIsTheFirstFamilyFoundInTheText) {
    struct Case {
        const char16_t* text;
        int kind;
    } cases[] = {
        {u"kasen0012", 9},  {u"ruby0011", 1},  {u"gai0011", 3}, {u"kaipage0013", 8}, {u"kanB0011", 6},
        {u"xgaicyukai", 2}, {u"kanb0011", -1}, {u"", -1},       {u"RUBY", -1},       {u"kim", 4},
    };
    for (const Case& c : cases) EXPECT_EQ(TemplateKindFromName(c.text), c.kind) << Narrow(c.text);
}

TEST(ElementNames, CreatesTheClassOfEachCodeWithItsInitialValues) {
    // Some of these codes have a name but no class, such as 276 and 521; others, such as 3139,
    // have neither. Both kinds must give null.
    for (int code : {274,  275,  276,  520,  521,  534,  535,  536, 564, 3079, 3080,
                     3083, 3084, 3085, 3087, 3125, 3152, 3155, 0,   -1,  3139})
        EXPECT_EQ(CreateXMLNode(code), nullptr) << code;
    // Every named code with a class gives a node of that code.
    int made = 0;
    // Scanning the whole range also catches a class attached to a code that has no name.
    for (int code = 0; code < 4096; ++code) {
        std::unique_ptr<CQMXMLNode> n = Make(code);
        if (!n) continue;
        ++made;
        EXPECT_EQ(n->m_nType, code);
        EXPECT_FALSE(ElementNameFromCode(code).IsEmpty()) << code;
        // Element classes answer the tree node's run-time class.
        EXPECT_EQ(n->GetRuntimeClass(), RUNTIME_CLASS(CQMXMLNode)) << code;
    }
    // This comes to 74. Adding or removing a class for a code in the scanned range changes the
    // count.
    EXPECT_EQ(made, 94 - 3 - 6 - 11);

    std::unique_ptr<CQMXMLNode> mstyle = Make(533);
    // typeid asks for exactly this class, where a dynamic_cast would also accept a derived one.
    EXPECT_EQ(typeid(*mstyle), typeid(CMathElemNode));
    EXPECT_EQ(As<CMfencedNode>(Make(537))->m_strOpen, CStringW(u"("));
    EXPECT_EQ(As<CMfencedNode>(Make(537))->m_strClose, CStringW(u")"));
    EXPECT_EQ(As<CFoFlowNode>(Make(3089))->m_strFlowName, CStringW(u"xsl-region-body"));
    // -1 stands for no numbering letter, since 0 already means a.
    EXPECT_EQ(As<CDnoNode>(Make(269))->m_nNumberingStyle, -1);
    EXPECT_EQ(As<CNoNode>(Make(270))->m_nNumberingStyle, -1);
    for (int code : {513, 515, 516, 517, 519}) {
        auto owner = Make(code);
        CMathElemNode* m = As<CMathElemNode>(owner);
        // A wrong class has been recorded by then; skipping keeps the loop going for the other
        // codes.
        if (!m) continue;
        EXPECT_STREQ(m->m_font.m_face, "Times New Roman") << code;
        // The size agrees with 10.5 points, the value the writer test expects for an untouched
        // token.
        EXPECT_EQ(m->m_font.m_size, 371) << code;
    }
    EXPECT_EQ(As<CMtableNode>(Make(561))->m_lineSpacing.m_align, 1);
    EXPECT_STREQ(As<CMencloseNode>(Make(538))->m_strNotation.GetString(), "longdiv");
    EXPECT_EQ(As<CHaiNode>(Make(273))->m_haiten.m_type, 1);
    EXPECT_EQ(As<CFoInlineNode>(Make(3122))->m_script.m_first, 1);
}

TEST(AttributeReader, PrintFileElements) {
    auto img = Make(ELEM_IMG);
    Set(img, u"src", u"図1.png");
    // The field is a narrow string, so it is widened for the comparison; a name outside ASCII must
    // survive the conversion.
    EXPECT_EQ(CStringW(As<CImgNode>(img)->m_strSrc.GetString()), CStringW(u"図1.png"));
    auto obj = Make(ELEM_OBJECT);
    Set(obj, u"data", u"obj1.qmz");
    Set(obj, u"width", u"25mm");
    Set(obj, u"height", u"2.5mm");
    // This element takes its file from data, so src must not replace it.
    Set(obj, u"src", u"ignored");
    EXPECT_STREQ(As<CObjectNode>(obj)->m_strData.GetString(), "obj1.qmz");
    EXPECT_EQ(As<CObjectNode>(obj)->m_nWidth, 2500);
    EXPECT_EQ(As<CObjectNode>(obj)->m_nHeight, 250);

    struct NumberCase {
        const char16_t* type;
        int style;
    } numbers[] = {{u"a", 0}, {u"c", 2}, {u"z", 25}, {u"C", -1}, {u"", -1}, {u"1", -1}, {u"bx", 1}};
    for (const NumberCase& c : numbers) {
        for (int code : {ELEM_DNO, ELEM_NO}) {
            auto n = Make(code);
            // The d sets the style to 3 first. Without it, a rejected value that was merely
            // ignored would look the same as one that resets the style to -1.
            Set(n, u"type", u"d");
            Set(n, u"type", c.type);
            // Only the first character counts, and it must be a small letter: bx gives 1 like b,
            // while C, 1 and an empty text give -1.
            EXPECT_EQ(As<CNumberElemNode>(n)->m_nNumberingStyle, c.style) << Narrow(c.type);
        }
    }

    auto hai = Make(ELEM_HAI);
    Set(hai, u"type", u"3");
    Set(hai, u"p1", u" 5");
    Set(hai, u"p2", u"x");
    // Numbers are read as far as they go: a leading space is skipped, trailing letters end the
    // number, and text without digits gives 0.
    Set(hai, u"p3", u"-20pts");
    Set(hai, u"fence", u"【");
    Set(hai, u"visibility", u"visible");
    // A reference into the live node, so the checks further down see the later changes without
    // fetching it again.
    const CHaitenAttr& h = As<CHaiNode>(hai)->m_haiten;
    EXPECT_EQ(h.m_type, 3);
    EXPECT_EQ(h.m_p1, 5);
    EXPECT_EQ(h.m_p2, 0);
    EXPECT_EQ(h.m_p3, -20);
    EXPECT_EQ(h.m_fence, CStringW(u"【"));
    EXPECT_EQ(h.m_visibility, 1);
    // A type of 5 is refused and the 3 stays. In the same way hidden leaves the visibility as it
    // is, while collapse clears it.
    Set(hai, u"type", u"5");
    Set(hai, u"visibility", u"hidden");
    EXPECT_EQ(h.m_type, 3);
    EXPECT_EQ(h.m_visibility, 1);
    Set(hai, u"visibility", u"collapse");
    EXPECT_EQ(h.m_visibility, 0);

    // Elements that take none of their attributes, and a null node.
    auto sp = Make(ELEM_SP);
    Set(sp, u"xml:space", u"preserve");
    EXPECT_EQ(sp->m_nTemplateKind, 0);
    // A null node is ignored, so callers need not test for one.
    CQMXMLNode::SetAttribute(nullptr, CStringW(u"type"), CStringW(u"a"));
}

TEST(AttributeReader, XslAndXslFoElements) {
    auto apply = Make(ELEM_XSL_APPLY_TEMPLATES);
    Set(apply, u"select", u"/print/dmon[1]/mon/dai");
    EXPECT_EQ(As<CXslApplyTemplatesNode>(apply)->m_strSelect, CStringW(u"/print/dmon[1]/mon/dai"));
    auto tmpl = Make(ELEM_XSL_TEMPLATE);
    // Unlike apply-templates, the template element does not take select.
    Set(tmpl, u"select", u"x");
    EXPECT_TRUE(As<CXslTemplateNode>(tmpl)->m_strSelect.IsEmpty());

    auto spm = Make(ELEM_FO_SIMPLE_PAGE_MASTER);
    // The first pair is spelled out to fix the type of the list, which lets the others be plain
    // braces.
    for (auto [n, v] : {std::pair{u"page-height", u"297mm"},
                        {u"page-width", u"210mm"},
                        {u"margin-top", u"10.5mm"},
                        {u"margin-bottom", u"12mm"},
                        {u"margin-left", u"15mm"},
                        {u"margin-right", u"20mm"}})
        Set(spm, n, v);
    const CFoSimplePageMasterNode* pm = As<CFoSimplePageMasterNode>(spm);
    EXPECT_EQ(pm->m_pageSize.m_height, 29700);
    EXPECT_EQ(pm->m_pageSize.m_width, 21000);
    EXPECT_EQ(pm->m_margin.m_top, 1050);
    EXPECT_EQ(pm->m_margin.m_bottom, 1200);
    EXPECT_EQ(pm->m_margin.m_left, 1500);
    EXPECT_EQ(pm->m_margin.m_right, 2000);

    auto body = Make(ELEM_FO_REGION_BODY);
    Set(body, u"column-count", u"2");
    Set(body, u"margin-left", u"1mm");
    // The number of columns is kept with the page size, not in a field of its own.
    EXPECT_EQ(As<CFoRegionBodyNode>(body)->m_pageSize.m_columns, 2);
    EXPECT_EQ(As<CFoRegionBodyNode>(body)->m_margin.m_left, 100);

    auto seq = Make(ELEM_FO_PAGE_SEQUENCE);
    Set(seq, u"master-reference", u"SequenceMaster");
    EXPECT_EQ(As<CFoPageSequenceNode>(seq)->m_strMasterReference, CStringW(u"SequenceMaster"));
    auto flow = Make(ELEM_FO_FLOW);
    Set(flow, u"flow-name", u"kimei-region");
    EXPECT_EQ(As<CFoFlowNode>(flow)->m_strFlowName, CStringW(u"kimei-region"));

    auto bc = Make(ELEM_FO_BLOCK_CONTAINER);
    Set(bc, u"id", u"kaipage0011");
    Set(bc, u"break-after", u"page");
    Set(bc, u"visibility", u"collapse");
    Set(bc, u"width", u"80mm");
    Set(bc, u"height", u"10pt");
    CFoBlockContainerNode* c = As<CFoBlockContainerNode>(bc);
    // The id is matched by its leading family name; the digits after it do not matter.
    EXPECT_EQ(c->m_nTemplateKind, TEMPLATE_KAIPAGE);
    EXPECT_EQ(c->m_breakAfter.m_first, 2);
    EXPECT_EQ(c->m_nVisibility, 2);
    EXPECT_EQ(c->m_nWidth, 8000);
    // 10 x 2540 / 72 = 352.8, rounded to 353.
    EXPECT_EQ(c->m_nHeight, 353);

    auto block = Make(ELEM_FO_BLOCK);
    CFoBlockNode* b = As<CFoBlockNode>(block);
    Set(block, u"font-weight", u"bold");
    EXPECT_EQ(b->m_font.m_weight, 700);
    // Any weight but bold falls back to 400, so 600 undoes the bold set before. In the same way
    // oblique clears italic.
    Set(block, u"font-weight", u"600");
    EXPECT_EQ(b->m_font.m_weight, 400);
    Set(block, u"font-style", u"italic");
    EXPECT_EQ(b->m_font.m_italic, 1);
    Set(block, u"font-style", u"oblique");
    EXPECT_EQ(b->m_font.m_italic, 0);
    Set(block, u"font-size", u"10.5pt");
    Set(block, u"font-stretch", u"condensed");
    Set(block, u"font-family", u"ＭＳ ゴシック");
    Set(block, u"text-decoration", u"line-through");
    Set(block, u"color", u"Red");
    Set(block, u"background-color", u"#00ff00");
    Set(block, u"border-style", u"dotted");
    Set(block, u"border-width", u"1mm");
    Set(block, u"text-align", u"right");
    Set(block, u"width", u"10mm");
    // 10.5 points are 370.4 in plain arithmetic, yet 371 is expected. The number fits rounding
    // whole and half points apart, 353 + 18, and so does the 89 for 2.5pt below, 71 + 18.
    EXPECT_EQ(b->m_font.m_size, 371);
    EXPECT_EQ(b->m_font.m_stretch, 1);
    EXPECT_EQ(CStringW(b->m_font.m_face), CStringW(u"ＭＳ ゴシック"));
    EXPECT_EQ(b->m_decoration.m_lineThroughKind, 1);
    EXPECT_EQ(b->m_decoration.m_underlineKind, 0);
    // On a block text-decoration sets the kind and leaves the width at 0; an inline also gets a
    // width of 1.
    EXPECT_EQ(b->m_decoration.m_lineThroughWidth, 0);
    // Red sits in the low byte, so the name Red gives 0x0000FF and, further down, navy gives
    // 0x800000.
    EXPECT_EQ(b->m_color.m_color, 0x0000FFu);
    EXPECT_EQ(b->m_shadingBorder.m_shadingColor, 0x00FF00u);
    // A block does not take dotted as a border, although an inline and a table cell do and store
    // 3. Solid is accepted and stores 1.
    EXPECT_EQ(b->m_shadingBorder.m_borderKind, 0);
    EXPECT_EQ(b->m_shadingBorder.m_borderWidth, 100);
    EXPECT_EQ(b->m_lineSpacing.m_align, 2);
    Set(block, u"text-decoration", u"underline line-through");
    Set(block, u"border-style", u"solid");
    // This writes the same field as text-align, so the 4 replaces the 2 left there by right.
    Set(block, u"text-justify", u"distribute");
    EXPECT_EQ(b->m_decoration.m_underlineKind, 1);
    EXPECT_EQ(b->m_shadingBorder.m_borderKind, 1);
    EXPECT_EQ(b->m_lineSpacing.m_align, 4);
    // A face too long for its field is cut at 31 bytes.
    Set(block, u"font-family", u"A Face Name That Is Much Longer Than The Field");
    EXPECT_EQ(std::strlen(b->m_font.m_face), 31u);

    auto inl = Make(ELEM_FO_INLINE);
    CFoInlineNode* i = As<CFoInlineNode>(inl);
    Set(inl, u"text-decoration", u"underline line-through");
    EXPECT_EQ(i->m_decoration.m_underlineKind, 1);
    EXPECT_EQ(i->m_decoration.m_underlineWidth, 1);
    EXPECT_EQ(i->m_decoration.m_lineThroughKind, 1);
    EXPECT_EQ(i->m_decoration.m_lineThroughWidth, 1);
    Set(inl, u"border-style", u"dotted");
    Set(inl, u"border-width", u"0.5mm");
    Set(inl, u"background-image", u"diagcross");
    Set(inl, u"baseline-shift", u"super");
    // The detailed attributes come after text-decoration and replace the kind and width it set.
    Set(inl, u"text-underline-style", u"wave");
    Set(inl, u"text-underline-width", u"thick");
    Set(inl, u"text-line-through-style", u"double");
    Set(inl, u"text-line-through-width", u"medium");
    Set(inl, u"font-weight", u"bold");
    Set(inl, u"color", u"navy");
    EXPECT_EQ(i->m_shadingBorder.m_borderKind, 3);
    EXPECT_EQ(i->m_shadingBorder.m_borderWidth, 50);
    EXPECT_EQ(i->m_shadingBorder.m_shadingPattern, 6);
    EXPECT_EQ(i->m_script.m_position, 2);
    EXPECT_EQ(i->m_decoration.m_underlineKind, 7);
    EXPECT_EQ(i->m_decoration.m_underlineWidth, 3);
    EXPECT_EQ(i->m_decoration.m_lineThroughKind, 2);
    EXPECT_EQ(i->m_decoration.m_lineThroughWidth, 1);
    EXPECT_EQ(i->m_font.m_weight, 700);
    EXPECT_EQ(i->m_color.m_color, 0x800000u);
    // The width keywords are line widths, as the writer's "thick" is; on a block too.
    for (auto [word, width] : {std::pair<const char16_t*, int>{u"thick", 3}, {u"medium", 2}, {u"thin", 1}}) {
        // The keywords replace the 50 read from 0.5mm with plain codes, so the field holds either
        // a length or a line width code.
        Set(inl, u"border-width", word);
        EXPECT_EQ(i->m_shadingBorder.m_borderWidth, width);
        Set(block, u"border-width", word);
        EXPECT_EQ(b->m_shadingBorder.m_borderWidth, width);
    }
    Set(inl, u"bango-type", u"kakko");
    Set(inl, u"bango-string", u"ア");
    Set(inl, u"bango-force", u"3");
    Set(inl, u"bango-font-family", u"ＭＳ 明朝");
    Set(inl, u"bango-font-size", u"8pt");
    EXPECT_EQ(i->m_bango.m_type, 2);
    EXPECT_EQ(i->m_bango.m_text, CStringW(u"ア"));
    EXPECT_EQ(i->m_bango.m_fixedNumber, 3);
    EXPECT_EQ(CStringW(i->m_bango.m_face), CStringW(u"ＭＳ 明朝"));
    // 8 x 2540 / 72 = 282.2, rounded to 282.
    EXPECT_EQ(i->m_bango.m_size, 282);

    auto ic = Make(ELEM_FO_INLINE_CONTAINER);
    CFoInlineContainerNode* k = As<CFoInlineContainerNode>(ic);
    Set(ic, u"id", u"kasen0012");
    Set(ic, u"border-before-style", u"dashed");
    // An unknown style gives 0 and does not disturb the style on the other side. An unknown
    // bango-type such as roman gives 0 too.
    Set(ic, u"border-after-style", u"bogus");
    Set(ic, u"border-after-width", u"thick");
    Set(ic, u"bango-type", u"roman");
    EXPECT_EQ(k->m_nTemplateKind, TEMPLATE_KASEN);
    EXPECT_EQ(k->m_shadingBorder.m_beforeKind, 4);
    EXPECT_EQ(k->m_shadingBorder.m_afterKind, 0);
    EXPECT_EQ(k->m_shadingBorder.m_afterWidth, 3);
    EXPECT_EQ(k->m_bango.m_type, 0);

    auto eg = Make(ELEM_FO_EXTERNAL_GRAPHIC);
    Set(eg, u"src", u"a.png");
    Set(eg, u"width", u"30mm");
    Set(eg, u"height", u"20mm");
    EXPECT_STREQ(As<CFoExternalGraphicNode>(eg)->m_strSrc.GetString(), "a.png");
    EXPECT_EQ(As<CFoExternalGraphicNode>(eg)->m_size.m_first, 3000);
    EXPECT_EQ(As<CFoExternalGraphicNode>(eg)->m_size.m_second, 2000);

    auto ips = Make(ELEM_FO_INITIAL_PROPERTY_SET);
    Set(ips, u"line-height.optimum", u"2.5pt");
    Set(ips, u"letter-spacing.optimum", u"1pt");
    // The optimum values of line height and letter spacing land in two different records of the
    // node.
    EXPECT_EQ(As<CFoInitialPropertySetNode>(ips)->m_lineSpacing.m_spacing, 89);
    EXPECT_EQ(As<CFoInitialPropertySetNode>(ips)->m_decoration.m_letterSpacing, 35);

    auto cell = Make(ELEM_FO_TABLE_CELL);
    Set(cell, u"border-style", u"dotted");
    // A width that cannot be read gives 0 and leaves the border kind untouched.
    Set(cell, u"border-width", u"bad");
    EXPECT_EQ(As<CFoTableCellNode>(cell)->m_shadingBorder.m_borderKind, 3);
    EXPECT_EQ(As<CFoTableCellNode>(cell)->m_shadingBorder.m_borderWidth, 0);
    // A cell does not know double and keeps the dotted kind, unlike the inline container, where an
    // unknown style clears it.
    Set(cell, u"border-style", u"double");
    EXPECT_EQ(As<CFoTableCellNode>(cell)->m_shadingBorder.m_borderKind, 3);

    auto fl = Make(ELEM_FO_FLOAT);
    Set(fl, u"float", u"right");
    EXPECT_EQ(As<CFoFloatNode>(fl)->m_float.m_second, 2);
}

TEST(AttributeReader, MathMLElements) {
    auto mi = Make(ELEM_MI);
    CMathElemNode* m = As<CMathElemNode>(mi);
    Set(mi, u"mathvariant", u"normal");
    EXPECT_EQ(m->m_font.m_weight, 400);
    EXPECT_EQ(m->m_font.m_italic, 0);
    // One attribute carries both weight and slant, so each value sets the two together.
    Set(mi, u"mathvariant", u"bold-italic");
    Set(mi, u"mathfamily", u"Arial");
    Set(mi, u"mathsize", u"12pt");
    Set(mi, u"mathcolor", u"#0000ff");
    Set(mi, u"mathbackground", u"yellow");
    Set(mi, u"mathunderlinestyle", u"nonsense");
    EXPECT_EQ(m->m_font.m_weight, 700);
    EXPECT_EQ(m->m_font.m_italic, 1);
    EXPECT_STREQ(m->m_font.m_face, "Arial");
    EXPECT_EQ(m->m_font.m_size, 423);
    EXPECT_EQ(m->m_color.m_color, 0xFF0000u);
    EXPECT_EQ(m->m_shadingBorder.m_shadingColor, 0x00FFFFu);
    EXPECT_EQ(m->m_decoration.m_underlineKind, 0);
    // Even an unknown style sets the width to 1 while the kind becomes 0.
    EXPECT_EQ(m->m_decoration.m_underlineWidth, 1);
    // The width is set first on purpose: the style that follows puts it back to 1. For a width to
    // last it must come after the style, which is the order the writer uses.
    Set(mi, u"mathunderlinewidth", u"thick");
    Set(mi, u"mathunderlinestyle", u"dot-dash");
    EXPECT_EQ(m->m_decoration.m_underlineKind, 5);
    EXPECT_EQ(m->m_decoration.m_underlineWidth, 1);
    // Neither stretchy nor frame belongs to mi, so the border kind stays 0.
    Set(mi, u"stretchy", u"true");
    Set(mi, u"frame", u"solid");
    EXPECT_EQ(m->m_shadingBorder.m_borderKind, 0);

    auto mo = Make(ELEM_MO);
    Set(mo, u"stretchy", u"false");
    EXPECT_EQ(As<CMoNode>(mo)->m_bStretchy, 1);

    // math and mrow: their own attribute, none of the presentation ones, the tail.
    for (int code : {ELEM_MATH, ELEM_MROW}) {
        // These two elements keep the default size and colour whatever mathsize and mathcolor say.
        // What they do take is qmtype, the border after and the bango values.
        auto n = Make(code);
        CMathElemNode* e = As<CMathElemNode>(n);
        Set(n, u"mathsize", u"20pt");
        Set(n, u"mathcolor", u"red");
        Set(n, u"qmtype", u"cyukai");
        Set(n, u"border-after-style", u"solid");
        Set(n, u"border-after-width", u"thick");
        Set(n, u"bango-type", u"maru");
        // Text without a number gives 0, and the writer leaves out a bango-force of 0.
        Set(n, u"bango-force", u"x");
        EXPECT_EQ(e->m_font.m_size, 371) << code;
        EXPECT_EQ(e->m_color.m_color, 0u);
        EXPECT_EQ(e->m_nMode, 2);
        EXPECT_EQ(e->m_shadingBorder.m_afterKind, 1);
        EXPECT_EQ(e->m_shadingBorder.m_afterWidth, 3);
        EXPECT_EQ(e->m_bango.m_type, 1);
        EXPECT_EQ(e->m_bango.m_fixedNumber, 0);
    }
    auto mtd = Make(ELEM_MTD);
    // The reverse of math and mrow: a cell ignores qmtype but takes the colour.
    Set(mtd, u"qmtype", u"cyukai");
    Set(mtd, u"mathcolor", u"red");
    EXPECT_EQ(mtd->m_nMode, 0);
    EXPECT_EQ(As<CMathElemNode>(mtd)->m_color.m_color, 0x0000FFu);

    auto frac = Make(ELEM_MFRAC);
    Set(frac, u"bevelled", u"true");
    Set(frac, u"mathvariant", u"bold");
    EXPECT_EQ(As<CMfracNode>(frac)->m_bBevelled, 1);
    // A fraction takes bevelled and ignores mathvariant, so the weight stays normal.
    EXPECT_EQ(As<CMfracNode>(frac)->m_font.m_weight, 400);

    auto fenced = Make(ELEM_MFENCED);
    Set(fenced, u"open", u"[");
    // An empty text is a value of its own and replaces the default closing bracket.
    Set(fenced, u"close", u"");
    EXPECT_EQ(As<CMfencedNode>(fenced)->m_strOpen, CStringW(u"["));
    EXPECT_TRUE(As<CMfencedNode>(fenced)->m_strClose.IsEmpty());

    auto table = Make(ELEM_MTABLE);
    Set(table, u"frame", u"solid");
    Set(table, u"columnalign", u"left");
    EXPECT_EQ(As<CMtableNode>(table)->m_shadingBorder.m_borderKind, 1);
    // Setting the frame also gives it a width of 1; no separate attribute does so here.
    EXPECT_EQ(As<CMtableNode>(table)->m_shadingBorder.m_borderWidth, 1);
    EXPECT_EQ(As<CMtableNode>(table)->m_lineSpacing.m_align, 0);
}

namespace {

IXMLDOMDocument2Ptr NewDoc() {
    IXMLDOMDocument2Ptr doc;
    EXPECT_EQ(doc.CreateInstance(u"Msxml2.DOMDocument.4.0"), S_OK);
    // With async off, load and loadXML return after parsing, so the document can be used straight
    // away.
    doc->put_async(VARIANT_FALSE);
    return doc;
}

// Returns the child with its own type, so a test can build the tree and fill in the new node's
// fields in one go.
template <class T> T* Add(CQMXMLNode* parent, T* child) {
    parent->AppendChild(child);
    return child;
}

// The code must belong to a math class, because the result of the cast is used without a check.
CMathElemNode* Token(CQMXMLNode* parent, int code, const char16_t* text) {
    CMathElemNode* t = dynamic_cast<CMathElemNode*>(CreateXMLNode(code));
    t->SetText(text);
    parent->AppendChild(t);
    return t;
}

} // namespace

// Builds a tree in which the children of the row differ in what must be written, left out or
// escaped, then compares the whole text. Attribute order is part of the comparison, so a change of
// order in the writer shows up here.
TEST(MathWriter, WritesTheAttributesInTheirOrderAndReloads) {
    CMathNode math;
    // Mode 2 is written as qmtype="cyukai", the pair that the reader test checks from the other
    // side.
    math.m_nMode = 2;
    CMrowNode* row = Add(&math, new CMrowNode);
    row->m_shadingBorder.m_afterKind = 3;
    row->m_shadingBorder.m_afterWidth = 3;
    row->m_bango.m_type = BANGO_STRING;
    row->m_bango.m_text = u"ア";
    row->m_bango.m_fixedNumber = 2;
    // A size of 0 leaves bango-font-size out; the tokens below keep their initial size, which is
    // written as 5pt.
    row->m_bango.m_size = 0;
    Token(row, ELEM_MI, u"x");
    // Text with markup characters goes into a CDATA section.
    CMathElemNode* lt = Token(row, ELEM_MO, u"<");
    dynamic_cast<CMoNode*>(lt)->m_bStretchy = 1;
    // A lone space needs xml:space="preserve", or the parser could drop it on reload.
    Token(row, ELEM_MO, u" ");
    CMathElemNode* styled = Token(row, ELEM_MI, u"y");
    styled->m_font.m_weight = 700;
    styled->m_font.m_italic = 1;
    // The sign of the size is not written: -371 comes out as 10.5pt, as 371 does.
    styled->m_font.m_size = -371;
    styled->m_color.m_color = 0x0000FF;
    // The bytes change places on output: red is the low byte 0x56, so the text reads #563412.
    styled->m_shadingBorder.m_shadingColor = 0x123456;
    styled->m_decoration.m_underlineKind = 3;
    // With a dotted underline the width is left out, while the solid one on the next token is
    // written with thick.
    styled->m_decoration.m_underlineWidth = 3;
    styled->m_bango.m_type = BANGO_KANA;
    styled->m_bango.m_fixedNumber = 0;
    CMathElemNode* bold = Token(row, ELEM_MN, u"2");
    bold->m_font.m_weight = 700;
    bold->m_decoration.m_underlineKind = 1;
    bold->m_decoration.m_underlineWidth = 3;
    // The text contains the end mark of a CDATA section, so it is split into a]] and >b in two
    // sections.
    CMathElemNode* tricky = Token(row, ELEM_MTEXT, u"a]]>b");
    // A type without a name is written as an empty bango-type, and the font attributes still
    // follow.
    tricky->m_bango.m_type = 9;
    CMfencedNode* fenced = Add(row, new CMfencedNode);
    // The empty bracket must still be written, or a reload would bring the default one back.
    fenced->m_strClose = u"";
    CMrowNode* plain = Add(row, new CMrowNode);
    // This row has a bango type but no border after it, and it is written without attributes,
    // unlike the first row, which has both.
    plain->m_bango.m_type = BANGO_MARU;
    CMfracNode* frac = Add(row, new CMfracNode);
    frac->m_bBevelled = 1;
    CMtableNode* table = Add(row, new CMtableNode);
    table->m_shadingBorder.m_borderKind = 1;
    // 3 is written as center, 2 as right, and the initial 1 is left out, as the table after this
    // one shows.
    table->m_lineSpacing.m_align = 3;
    CMtableNode* centred = Add(row, new CMtableNode);
    CMtableNode* right = Add(row, new CMtableNode);
    right->m_lineSpacing.m_align = 2;
    // A null child leaves no trace in the output and does not stop the writing.
    row->AppendChild(nullptr);

    IXMLDOMDocument2Ptr doc = NewDoc();
    ASSERT_TRUE(doc->loadXML(u"<?xml version='1.0' encoding='UTF-16'?><sp/>"));
    IXMLDOMElementPtr mathEl = doc->createElement(u"math");
    doc->documentElement()->appendChild(mathEl);
    // The writer fills an element that already exists; creating the element for the top node and
    // attaching it is up to the caller.
    WriteMathAttributes(&math, doc, mathEl);
    (void)centred;

    const std::u16string tnr = u"mathfamily=\"Times New Roman\" mathsize=\"10.5pt\"";
    std::u16string want =
        u"<math qmtype=\"cyukai\"><mrow border-after-style=\"dotted\" border-after-width=\"thick\""
        u" bango-type=\"string\" bango-string=\"ア\" bango-force=\"2\" bango-font-family=\"ＭＳ Ｐ明朝\">"
        u"<mi " +
        tnr +
        u">x</mi>"
        u"<mo " +
        tnr +
        u" stretchy=\"true\"><![CDATA[<]]></mo>"
        u"<mo xml:space=\"preserve\" " +
        tnr +
        u"> </mo>"
        u"<mi mathfamily=\"Times New Roman\" mathsize=\"10.5pt\" mathvariant=\"bold-italic\" "
        u"mathcolor=\"Red\""
        u" mathbackground=\"#563412\" mathunderlinestyle=\"dotted\" bango-type=\"kana\""
        u" bango-font-family=\"ＭＳ Ｐ明朝\" bango-font-size=\"5pt\">y</mi>"
        u"<mn " +
        tnr +
        u" mathvariant=\"bold\" mathunderlinestyle=\"solid\" mathunderlinewidth=\"thick\">2</mn>"
        u"<mtext " +
        tnr +
        u" bango-type=\"\" bango-font-family=\"ＭＳ Ｐ明朝\" bango-font-size=\"5pt\">"
        u"<![CDATA[a]]]]><![CDATA[>b]]></mtext>"
        u"<mfenced open=\"(\" close=\"\"/>"
        u"<mrow/>"
        u"<mfrac bevelled=\"true\"/>"
        u"<mtable frame=\"solid\" columnalign=\"center\"/>"
        u"<mtable/>"
        u"<mtable columnalign=\"right\"/>"
        u"</mrow></math>";
    EXPECT_EQ(mathEl->xml(), want);

    // Saved and loaded again, every text comes back.
    const char* dir = std::getenv("QM_TEST_TMP");
    std::string d = dir ? dir : "/tmp";
    // The result is not checked, because the folder usually exists already.
    mkdir(d.c_str(), 0755);
    std::u16string path;
    // Widening character by character is right for ASCII paths.
    for (char c : d + "/math.xml") path += (char16_t)c;
    doc->save(path.c_str());
    IXMLDOMDocument2Ptr again = NewDoc();
    ASSERT_TRUE(again->load(path.c_str()));
    // The root is the sp element, so the math element is its first child.
    EXPECT_EQ(again->documentElement()->firstChild()->xml(), want);
    IXMLDOMNodeListPtr tokens =
        again->selectNodes(u"//mrow/*[self::mi or self::mo or self::mn or self::mtext]");
    // Stops here on a wrong count, because the items below are fetched by index.
    ASSERT_EQ(tokens->length(), 6);
    EXPECT_EQ(tokens->item(1)->text(), u"<");
    EXPECT_EQ(tokens->item(2)->text(), u" ");
    // The two CDATA sections read back as one text.
    EXPECT_EQ(tokens->item(5)->text(), u"a]]>b");
}

TEST(MathWriter, AFailingElementEndsOnlyItself) {
    CMathNode math;
    CMrowNode* row = Add(&math, new CMrowNode);
    // A child without an element name cannot be created: the rest of its parent is left out.
    row->AppendChild(new CQMXMLNode(0));
    // Comes after the failing child in the same row, so it is the element expected to be missing.
    Token(row, ELEM_MI, u"lost");
    // Belongs to math and not to the row, so it must still be written after the row has ended
    // early.
    Token(&math, ELEM_MN, u"1");
    IXMLDOMDocument2Ptr doc = NewDoc();
    // Here the root is itself the math element and is handed over directly.
    ASSERT_TRUE(doc->loadXML(u"<math/>"));
    WriteMathAttributes(&math, doc, doc->documentElement());
    EXPECT_EQ(doc->documentElement()->xml(),
              u"<math><mrow/><mn mathfamily=\"Times New Roman\" mathsize=\"10.5pt\">1</mn></math>");
    // Nothing at all for a null node.
    WriteMathAttributes(nullptr, doc, doc->documentElement());
}
