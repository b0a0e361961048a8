// Token grouping and element shapes of the MathML writer.
#include "tests/model/mathml/MathMLTestUtil.h"

#include <gtest/gtest.h>

using namespace mathml_test;

namespace {

// Stops at the element tree, before the DOM and the XML text, so the expected strings show tokens,
// nesting and stretchy marks but no other attributes. The tree is freed once its dump is a plain
// string.
std::string Written(CEditMath* f) {
    std::unique_ptr<CQMXMLNode> math(BuildFormulaMathElement(f));
    return DumpElements(math.get());
}

TEST(MathMLWriter, GroupsCharactersIntoTokensByClassAndFormat) {
    struct {
        const char* name;
        void (*fill)(CEditMath*);
        const char* expected;
    } cases[] = {
        {"letters, digits, operators", [](CEditMath* f) { AddText(f, u"x12+y"); },
         "math(mi'x' mn'12' mo'+' mi'y')"},
        {"digits in two colours",
         [](CEditMath* f) {
             AddText(f, u"1");
             // Italic -1 keeps the default, so the two digits differ in colour alone (0x0000FF is
             // red in a COLORREF), and that is enough to end the mn token.
             AddText(f, u"2", Fmt{nullptr, 0, -1, 0, 0x0000FF});
         },
         "math(mn'1' mn'2')"},
        {"a typed integral sign takes a following operator", [](CEditMath* f) { AddText(f, u"a\u222B+"); },
         "math(mi'a' mo'\xE2\x88\xAB+')"},
        {"summation and integral nodes stand alone",
         [](CEditMath* f) {
             AddText(f, u"+");
             // Unlike the integral character typed in the case above, a summation or integral node
             // does not take the operator after it: five children give five mo tokens.
             f->AppendChild(new CEditSigma);
             AddText(f, u"-");
             f->AppendChild(new CEditIntegral);
             AddText(f, u"+");
         },
         "math(mo'+' mo'\xCE\xA3' mo'-' mo'\xE2\x88\xAB' mo'+')"},
        {"layout between tokens",
         [](CEditMath* f) {
             AddText(f, u"y-");
             CEditFrac* fr = new CEditFrac;
             f->AppendChild(fr);
             WithRows(fr, {u"1", u"x"});
             AddText(f, u"+1");
         },
         "math(mi'y' mo'-' mfrac(mrow(mn'1') mrow(mi'x')) mo'+' mn'1')"},
        {"empty radicand",
         [](CEditMath* f) {
             CEditSqrt* s = new CEditSqrt;
             f->AppendChild(s);
             // No characters, only the closing line break. The row exists but is empty, and it
             // still has to come out as an mrow so that msqrt keeps its argument.
             WithRows(s, {u""});
         },
         "math(msqrt(mrow))"},
        {"a row stops at its line break",
         [](CEditMath* f) {
             AddText(f, u"a");
             CloseRow(f);
             // This text lies in row 1, behind the line break, while the math element is filled
             // from row 0 alone.
             AddText(f, u"b");
         },
         "math(mi'a')"},
        {"a layout without its last row keeps what it wrote",
         [](CEditMath* f) {
             CEditFrac* fr = new CEditFrac;
             f->AppendChild(fr);
             AddText(fr, u"1");
             // Only the first row is closed. With no second row the mfrac holds a single mrow; the
             // fraction is not dropped and no empty denominator is added.
             CloseRow(fr);
         },
         "math(mfrac(mrow(mn'1')))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CEditMath> f(Formula());
        c.fill(f.get());
        EXPECT_EQ(Written(f.get()), c.expected);
    }
}

TEST(MathMLWriter, WritesTheDialectsElementShapes) {
    std::unique_ptr<CEditMath> f(Formula());
    CEditOver* over = new CEditOver;
    f->AppendChild(over);
    // The tree keeps the upper row first and the base second, but mover takes the base first, so
    // the expected string has them the other way round.
    WithRows(over, {u"\u2192", u"AB"});
    over->m_bOverStretched = 1;
    CEditOPresubSub* comb = new CEditOPresubSub;
    f->AppendChild(comb);
    comb->m_Letter.SetCharCode(u'C');
    // Row 0 is the lower left number and row 1 the lower right one. Neither has a superscript
    // beside it, so none fills that place in each pair.
    WithRows(comb, {u"5", u"2"});
    CEditMulti* multi = new CEditMulti;
    f->AppendChild(multi);
    // Rows a to e are upper left, lower left, base, upper right and lower right. MathML wants
    // base, subscript, superscript, then the prescripts with the subscript first, which gives c,
    // e, d, b, a.
    WithRows(multi, {u"a", u"b", u"c", u"d", u"e"});
    CEditSigmaUnderover* sum = new CEditSigmaUnderover;
    f->AppendChild(sum);
    // The upper limit comes first in the tree, the lower limit first in munderover.
    WithRows(sum, {u"n", u"1"});
    CEditMatrix* m = new CEditMatrix;
    f->AppendChild(m);
    // The counts cut the flat list of cells into table rows: two cells at one column make two mtr
    // of one mtd each.
    m->m_nRows = 2;
    m->m_nColumns = 1;
    WithRows(m, {u"p", u"q"});
    EXPECT_EQ(Written(f.get()),
              "math(mover(mrow(mi'AB') mrow(mo'\xE2\x86\x92'*))"
              " mmultiscripts(mo'C' mrow(mn'2') none mprescripts(mrow(mn'5') none))"
              " mmultiscripts(mrow(mi'c') mrow(mi'e') mrow(mi'd') mprescripts(mrow(mi'b') mrow(mi'a')))"
              " munderover(mo'\xCE\xA3' mrow(mn'1') mrow(mi'n'))"
              " mtable(mtr(mtd(mrow(mi'p'))) mtr(mtd(mrow(mi'q')))))");
}

TEST(MathMLWriter, CarriesLayoutRecordsIntoTheElements) {
    std::unique_ptr<CEditMath> f(Formula());
    CEditFrac* fr = new CEditFrac;
    f->AppendChild(fr);
    WithRows(fr, {u"1", u"2"});
    fr->m_bBevelled = 1;
    fr->m_ShadingAttr.m_afterKind = ATTR_LINE_WAVE;
    fr->m_ShadingAttr.m_afterWidth = ATTR_WIDTH_THICK;
    fr->m_BangoAttr.m_type = BANGO_ALPHA;
    CEditFenced* fence = new CEditFenced;
    f->AppendChild(fence);
    fence->m_Open.SetTextString(u"[");
    // An empty closing fence has to be written as close="", because MathML reads a missing
    // attribute as a closing parenthesis.
    fence->m_Close.SetTextString(u"");
    WithRows(fence, {u"x"});
    CEditMatrix* m = new CEditMatrix;
    f->AppendChild(m);
    m->m_nRows = m->m_nColumns = 1;
    m->SetAlignment(0);
    WithRows(m, {u"1"});
    // The element dump leaves these attributes out, so this test goes on to the XML text.
    std::u16string xml = ToXml(f.get());
    size_t frac =
        xml.find(u"<mfrac border-after-style=\"wave\" border-after-width=\"thick\" bango-type=\"alpha\"");
    ASSERT_NE(frac, std::u16string::npos);
    // Both searches start at the mfrac, so the attribute has to stand before the end of that start
    // tag. If it is missing, find gives npos, which is not less, and the check fails.
    EXPECT_LT(xml.find(u"bevelled=\"true\"", frac), xml.find(u">", frac));
    EXPECT_NE(xml.find(u"<mfenced open=\"[\" close=\"\">"), std::u16string::npos);
    // An equation system's matrix is left-aligned without a frame.
    EXPECT_NE(xml.find(u"<mtable columnalign=\"left\">"), std::u16string::npos);
}

TEST(MathMLWriter, NullAndForeignArgumentsWriteNothing) {
    std::unique_ptr<CQMXMLNode> math(CreateXMLNode(ELEM_MATH));
    BuildMathRowElements(nullptr, 0, math.get());
    BuildMathElements(nullptr, math.get());
    std::unique_ptr<CEditMath> f(Formula());
    WithRows(f.get(), {u"x"});
    // A formula with a real row, aimed at a parent that is not a math element.
    std::unique_ptr<CQMXMLNode> block(CreateXMLNode(ELEM_FO_BLOCK));
    BuildMathRowElements(f.get(), 0, block.get());
    // The formula has one row, so row 5 is out of range. The math element also took both null
    // calls above, so its count of 0 covers all three.
    BuildMathRowElements(f.get(), 5, math.get());
    EXPECT_EQ(math->GetChildCount(), 0);
    EXPECT_EQ(block->GetChildCount(), 0);
}

} // namespace
