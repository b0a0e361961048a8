// MathML of the print files' dialect read into formula classes.
#include "tests/model/mathml/MathMLTestUtil.h"

#include <gtest/gtest.h>

using namespace mathml_test;

namespace {

// Puts the fragment inside a math element, reads it and returns the tree as one string, so a case
// spells out just the part under test. The unique_ptr frees the tree that FromXml hands over. Dump
// answers "null" for a null tree, so a failed read shows up as a mismatch and not as a crash.
std::string Read(const char16_t* body) {
    std::unique_ptr<CEditMath> f(FromXml(std::u16string(u"<math>") + body + u"</math>"));
    // False leaves out fonts, sizes and colours. Tests that check formats call Dump directly.
    return Dump(f.get(), false);
}

// Rows in a dump follow the tree's order, not that of MathML. Where a class has an upper and a
// lower row, the upper one comes first: msubsup with a, n, 2 gives 'a'/'2'/'n'/, and munderover
// with x, a, b gives 'b'/'x'/'a'/. A root puts its index before the radicand, and a full
// mmultiscripts runs presuperscript, presubscript, base, superscript, subscript.
TEST(MathMLReader, MapsTheDialectsElementsToFormulaClasses) {
    // Several cases come as pairs that show what selects a class. A lone U+222B becomes an
    // Integral node, while the token that also holds "=" stays plain characters. A base of C or P
    // gives OPresubSub, but W gives PresubSub. An mfrac with one child, or prescripts that are
    // both none, yields no node at all, and mstyle, mspace and ms are skipped along with their
    // content.
    struct {
        const char16_t* xml;
        // A "/" closes a row, so two in a run mean an empty row: the table with two cells above
        // one is padded to 2x2 and reads '1'/'2'/'3'//. Characters beyond ASCII are written as
        // UTF-8 byte escapes because that is what Dump produces.
        const char* expected;
    } cases[] = {
        {u"<mi>x</mi><mo>=</mo><mn>12</mn>", "Math('x''=''1''2'/)"},
        {u"<mo>\u222B=</mo>", "Math('\xE2\x88\xAB''='/)"},
        {u"<mo>\u222B</mo><mi>x</mi><mo>\u03A3</mo>", "Math(Integral'\xE2\x88\xAB''x'Sigma'\xCE\xA3'/)"},
        {u"<mfrac bevelled=\"true\"><mrow><mn>1</mn></mrow><mrow><mn>2</mn></mrow></mfrac>",
         "Math(Frac(bevelled '1'/'2'/)/)"},
        {u"<mfrac><mrow><mn>1</mn></mrow></mfrac>", "Math(/)"},
        {u"<mroot><mrow><mi>x</mi></mrow><mrow><mn>3</mn></mrow></mroot>", "Math(Root('3'/'x'/)/)"},
        {u"<msqrt><mrow/></msqrt>", "Math(Sqrt(/)/)"},
        {u"<menclose><mrow><mn>12</mn></mrow></menclose>", "Math(Longdiv('1''2'/)/)"},
        {u"<mfenced open=\"{\" close=\"\"><mi>a</mi><mo>,</mo><mi>b</mi></mfenced>",
         "Math(Fenced('{''' 'a'',''b'/)/)"},
        {u"<mfenced><mi>a</mi></mfenced>", "Math(Fenced('('')' 'a'/)/)"},
        {u"<msub><mrow><mi>x</mi></mrow><mrow><mi>i</mi></mrow></msub>", "Math(Sub('x'/'i'/)/)"},
        {u"<msup><mi>x</mi><mn>2</mn></msup>", "Math(Super('x'/'2'/)/)"},
        {u"<msubsup><mi>a</mi><mi>n</mi><mn>2</mn></msubsup>", "Math(Subsup('a'/'2'/'n'/)/)"},
        {u"<msub><mo>\u222B</mo><mrow><mi>D</mi></mrow></msub>",
         "Math(IntegralSub(glyph '\xEF\xBD\xA6' 'D'/)/)"},
        {u"<msubsup><mo>\u222B</mo><mrow><mn>0</mn></mrow><mrow><mn>1</mn></mrow></msubsup>",
         "Math(IntegralSubsup(glyph '\xEF\xBD\xA6' '1'/'0'/)/)"},
        {u"<msub><mo>\u03A3</mo><mrow><mi>k</mi></mrow></msub>", "Math(SigmaSub(sign '\xCE\xA3' 'k'/)/)"},
        {u"<msubsup><mrow><mo>\u03A3</mo></mrow><mrow><mn>1</mn></mrow><mrow><mi>n</mi></mrow></msubsup>",
         "Math(SigmaSubsup(sign '\xCE\xA3' 'n'/'1'/)/)"},
        {u"<munder><mo>\u03A3</mo><mrow><mi>i</mi></mrow></munder>",
         "Math(SigmaUnder(sign '\xCE\xA3' 'i'/)/)"},
        {u"<munderover><mo>\u03A3</mo><mrow><mn>1</mn></mrow><mrow><mi>n</mi></mrow></munderover>",
         "Math(SigmaUnderover(sign '\xCE\xA3' 'n'/'1'/)/)"},
        {u"<munder><mrow><mi>x</mi></mrow><mo>\uFE38</mo></munder>",
         "Math(Under2(accent '\xEF\xB8\xB8' 'x'/)/)"},
        {u"<munder><mrow><mi>x</mi></mrow><mrow><mi>ab</mi></mrow></munder>", "Math(Under('x'/'a''b'/)/)"},
        {u"<mover><mrow><mi>x</mi></mrow><mrow><mo>\u2192</mo></mrow></mover>",
         "Math(Over2(accent '\xE2\x86\x92' 'x'/)/)"},
        {u"<mover><mrow><mi>x</mi></mrow><mrow><mi>y</mi></mrow></mover>", "Math(Over('y'/'x'/)/)"},
        {u"<munderover><mo>\u21C4</mo><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow></munderover>",
         "Math(OUnderover(op '\xE2\x87\x84' 'b'/'a'/)/)"},
        {u"<munderover><mrow><mi>x</mi></mrow><mo>\u2190</mo><mo>\u2192</mo></munderover>",
         "Math(Underover2(over '\xE2\x86\x92' under '\xE2\x86\x90' 'x'/)/)"},
        {u"<munderover><mrow><mi>x</mi></mrow><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow></munderover>",
         "Math(Underover('b'/'x'/'a'/)/)"},
        {u"<mmultiscripts><mrow><mi>X</mi></mrow><mprescripts><mrow><mn>1</mn></mrow><none/></mprescripts>"
         u"</mmultiscripts>",
         "Math(Presub('1'/'X'/)/)"},
        {u"<mmultiscripts><mrow><mi>X</mi></mrow><mprescripts><none/><mrow><mn>2</mn></mrow></mprescripts>"
         u"</mmultiscripts>",
         "Math(Presuper('2'/'X'/)/)"},
        {u"<mmultiscripts><mrow><mi>X</mi></mrow><mprescripts><mrow><mn>1</mn></mrow><mrow><mn>2</mn></mrow>"
         u"</mprescripts></mmultiscripts>",
         "Math(PresubPresup('2'/'1'/'X'/)/)"},
        {u"<mmultiscripts><mrow><mi>X</mi></mrow><mprescripts><none/><none/></mprescripts></mmultiscripts>",
         "Math(/)"},
        {u"<mmultiscripts><mrow><mi>W</mi></mrow><mrow><mn>6</mn></mrow><none/><mprescripts><mrow><mn>5</"
         u"mn></mrow>"
         u"<none/></mprescripts></mmultiscripts>",
         "Math(PresubSub('5'/'W'/'6'/)/)"},
        {u"<mmultiscripts><mo>C</mo><mrow><mn>2</mn></mrow><none/><mprescripts><mrow><mn>5</mn></mrow><none/>"
         u"</mprescripts></mmultiscripts>",
         "Math(OPresubSub(op 'C' '5'/'2'/)/)"},
        {u"<mmultiscripts><mrow><mi>P</mi></mrow><mrow><mn>2</mn></mrow><none/><mprescripts><mrow><mn>5</"
         u"mn></mrow>"
         u"<none/></mprescripts></mmultiscripts>",
         "Math(OPresubSub(op 'P' '5'/'2'/)/)"},
        {u"<mmultiscripts><mrow><mi>c</mi></mrow><mrow><mi>e</mi></mrow><mrow><mi>d</mi></mrow><mprescripts>"
         u"<mrow><mi>b</mi></mrow><mrow><mi>a</mi></mrow></mprescripts></mmultiscripts>",
         "Math(Multi('a'/'b'/'c'/'d'/'e'/)/)"},
        {u"<mtable><mtr><mtd><mrow><mn>1</mn></mrow></mtd><mtd><mrow><mn>2</mn></mrow></mtd></mtr>"
         u"<mtr><mtd><mrow><mn>3</mn></mrow></mtd></mtr></mtable>",
         "Math(Matrix(2x2 a1 f0 '1'/'2'/'3'//)/)"},
        {u"<mtable frame=\"solid\" "
         u"columnalign=\"right\"><mtr><mtd><mrow><mn>1</mn></mrow></mtd></mtr></mtable>",
         "Math(Matrix(1x1 a2 f1 '1'/)/)"},
        {u"<mi>a</mi><mrow qmtype=\"cyukai\"><mn>3</mn></mrow>", "Math('a'Cyukai('3'/)/)"},
        {u"<mi>a</mi><mstyle><mi>b</mi></mstyle><mspace/><ms>c</ms><mi>d</mi>", "Math('a''d'/)"},
        {u"<mfrac border-after-style=\"double\" border-after-width=\"thick\"><mn>1</mn><mn>2</mn></mfrac>",
         "Math(Frac(u2/3 '1'/'2'/)/)"},
    };
    for (const auto& c : cases) {
        // Labels a failure with its case. EXPECT, unlike ASSERT, lets the loop go on to the
        // remaining cases.
        SCOPED_TRACE(std::string(c.expected));
        EXPECT_EQ(Read(c.xml), c.expected);
    }
}

// A sign, accent or operator letter selects its special form only when its row holds it alone;
// a longer row keeps every token.
TEST(MathMLReader, SpecialFormsNeverDropTheRestOfARow) {
    // Here the special character has a neighbour in its row, so the general class must come out:
    // an arrow followed by a gives Over with both characters, not Over2 with an accent. A sign in
    // a longer row is still a Sigma or Integral node among its neighbours. The accents of a
    // munderover are judged apart from its base, so Underover2 is right even though the base row
    // holds two characters.
    struct {
        const char16_t* xml;
        const char* expected;
    } cases[] = {
        {u"<mover><mrow><mi>x</mi></mrow><mrow><mo>\u2192</mo><mi>a</mi></mrow></mover>",
         "Math(Over('\xE2\x86\x92''a'/'x'/)/)"},
        {u"<munder><mrow><mi>x</mi></mrow><mrow><mo>\uFE38</mo><mn>2</mn></mrow></munder>",
         "Math(Under('x'/'\xEF\xB8\xB8''2'/)/)"},
        {u"<msub><mrow><mo>\u03A3</mo><mi>a</mi></mrow><mrow><mi>k</mi></mrow></msub>",
         "Math(Sub(Sigma'\xCE\xA3''a'/'k'/)/)"},
        {u"<msubsup><mrow><mo>\u222B</mo><mi>f</mi></mrow><mn>0</mn><mn>1</mn></msubsup>",
         "Math(Subsup(Integral'\xE2\x88\xAB''f'/'1'/'0'/)/)"},
        {u"<munder><mrow><mo>\u03A3</mo><mi>a</mi></mrow><mrow><mi>i</mi></mrow></munder>",
         "Math(Under(Sigma'\xCE\xA3''a'/'i'/)/)"},
        {u"<munderover><mrow><mo>\u03A3</mo><mi>a</mi></mrow><mrow><mi>i</mi></mrow><mrow><mi>n</mi></mrow>"
         u"</munderover>",
         "Math(Underover('n'/Sigma'\xCE\xA3''a'/'i'/)/)"},
        {u"<munderover><mrow><mo>\u21C4</mo><mi>a</mi></mrow><mo>\u2190</mo><mo>\u2192</mo></munderover>",
         "Math(Underover2(over '\xE2\x86\x92' under '\xE2\x86\x90' '\xE2\x87\x84''a'/)/)"},
        {u"<mmultiscripts><mrow><mi>C</mi><mn>2</mn></mrow><mrow><mn>3</mn></mrow><none/><mprescripts>"
         u"<mrow><mn>5</mn></mrow><none/></mprescripts></mmultiscripts>",
         "Math(PresubSub('5'/'C''2'/'3'/)/)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expected));
        EXPECT_EQ(Read(c.xml), c.expected);
    }
}

// MathML from other tools: roots of several children, pretty-printed token text and ragged
// tables keep their content.
TEST(MathMLReader, MathMLFromElsewhereKeepsItsContent) {
    // Token text loses white space at both ends, and inner runs shrink to one blank: "  if   x "
    // becomes 'i''f'' ''x'. U+3000 is not treated as such white space, and xml:space="preserve"
    // keeps both blanks of a token. Trimming comes before the choice of class, so a sign
    // surrounded by line breaks still gives SigmaSub. The last table has rows of 3, 1 and 0 cells;
    // it becomes 3x3, with four filled cells followed by five empty ones.
    struct {
        const char16_t* xml;
        const char* expected;
    } cases[] = {
        {u"<msqrt><msup><mi>x</mi><mn>4</mn></msup><mo>+</mo><mn>81</mn></msqrt>",
         "Math(Sqrt(Super('x'/'4'/)'+''8''1'/)/)"},
        {u"<msqrt><mi>a</mi></msqrt>", "Math(Sqrt('a'/)/)"},
        {u"<mo>\u222B\n      </mo><mi>f</mi>", "Math(Integral'\xE2\x88\xAB''f'/)"},
        {u"<mi>\n  a \t\r\n b  </mi>", "Math('a'' ''b'/)"},
        {u"<mtext>  if   x </mtext><mo> \u3000 </mo>", "Math('i''f'' ''x''\xE3\x80\x80'/)"},
        {u"<msub><mo>\n \u03A3 \n</mo><mi>k</mi></msub>", "Math(SigmaSub(sign '\xCE\xA3' 'k'/)/)"},
        {u"<msubsup><mo> \u222B</mo><mn>0</mn><mn>1</mn></msubsup>",
         "Math(IntegralSubsup(glyph '\xEF\xBD\xA6' '1'/'0'/)/)"},
        {u"<mover><mi>x</mi><mo>\n\u2192\n</mo></mover>", "Math(Over2(accent '\xE2\x86\x92' 'x'/)/)"},
        {u"<mmultiscripts><mi> C </mi><mn>2</mn><none/><mprescripts><mn>5</mn><none/></mprescripts>"
         u"</mmultiscripts>",
         "Math(OPresubSub(op 'C' '5'/'2'/)/)"},
        {u"<mi xml:space=\"preserve\">  </mi>", "Math(' '' '/)"},
        {u"<mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd><mtd><mi>c</mi></mtd></mtr>"
         u"<mtr><mtd><mi>d</mi></mtd></mtr><mtr/></mtable>",
         "Math(Matrix(3x3 a1 f0 'a'/'b'/'c'/'d'//////)/)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expected));
        EXPECT_EQ(Read(c.xml), c.expected);
    }
}

// A ragged table read once keeps its shape through a write and a read; the padding cells end in
// the format of their row's last cell.
TEST(MathMLReader, RaggedTablesKeepTheirShapeThroughAWrite) {
    // The rows hold 1, 2 and 1 cells, so the widest sets two columns, and rows one and three get
    // one empty cell each. The mathsize on y gives the last row a format that differs from the
    // rest, which the padding check below relies on.
    std::unique_ptr<CEditMath> f(
        FromXml(u"<math><mtable><mtr><mtd><mn>1</mn></mtd></mtr><mtr><mtd><mn>2</mn></mtd><mtd><mn>3</mn>"
                u"</mtd></mtr><mtr><mtd><mi mathsize=\"12pt\">y</mi></mtd></mtr></mtable></math>"));
    // Stops here on a failed read, because the lines below dereference f.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Dump(f.get(), false), "Math(Matrix(3x2 a1 f0 '1'//'2'/'3'/'y'//)/)");
    auto* m = static_cast<CEditMatrix*>(f->GetEditChild(0));
    // The last child is the row end of the cell padded onto row three. It has no token of its own,
    // so the 12pt height, stored as -423, can only have come from y.
    EXPECT_EQ(m->GetEditChild(m->GetChildCount() - 1)->m_Layout.lf.lfHeight, -423);
    std::unique_ptr<CEditMath> back(FromXml(ToXml(f.get())));
    ASSERT_NE(back, nullptr);
    // With formats included, this also compares the fonts of the padding cells, which the literal
    // above leaves out.
    EXPECT_EQ(Dump(back.get()), Dump(f.get()));

    // A few bytes of rows that padding would make into more than 128 by 128 cells are read as
    // they stand.
    std::u16string wide = u"<math><mtable><mtr>";
    // One row of 200 cells sets the width. Together with the 100 empty rows below, padding would
    // need 101 * 200 = 20200 cells, above the limit of 128 * 128 = 16384.
    for (int i = 0; i < 200; ++i) wide += u"<mtd><mn>1</mn></mtd>";
    wide += u"</mtr>";
    for (int i = 0; i < 100; ++i) wide += u"<mtr/>";
    std::unique_ptr<CEditMath> g(FromXml(wide + u"</mtable></math>"));
    ASSERT_NE(g, nullptr);
    auto* big = static_cast<CEditMatrix*>(g->GetEditChild(0));
    // The empty rows still count as rows; what they don't get is cells.
    EXPECT_EQ(big->m_nRows, 101);
    // 200 cells of two children each give 400. Had the table been padded, the 20000 extra row ends
    // would have made it 20400.
    EXPECT_EQ(big->GetChildCount(), 400); // each cell a digit and the end of its row
}

TEST(MathMLReader, TokensAndRowEndsTakeTheElementsFormat) {
    std::unique_ptr<CEditMath> f(
        FromXml(u"<math><mi mathfamily=\"Times New Roman\" mathsize=\"10.5pt\" mathvariant=\"italic\">x</mi>"
                u"<mo mathfamily=\"\uFF2D\uFF33 \u660E\u671D\" mathsize=\"12pt\" mathvariant=\"bold\" "
                u"mathcolor=\"Red\" "
                u"stretchy=\"true\" bango-type=\"string\" bango-string=\"\u30A2\">+</mo></math>"));
    ASSERT_NE(f, nullptr);
    // Two characters and the row end that closes the formula.
    ASSERT_EQ(f->GetChildCount(), 3);
    // Attributes that the element lacks show their defaults here: weight 400 and colour 0.
    EXPECT_EQ(Dump(f->GetEditChild(0)), "'x'{Times New Roman,-371,i1,w400,c000000}");
    // Red prints as 0000ff because a Windows COLORREF keeps red in its lowest byte. The part after
    // b is the numbering type and, behind the colon, its text.
    EXPECT_EQ(Dump(f->GetEditChild(1)),
              "'+'{\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D,-423,i0,w700,c0000ff,b6:"
              "\xE3\x82\xA2}");
    // Dump does not print stretchiness for a formula character, so it needs a check of its own.
    EXPECT_EQ(static_cast<CEditMathChar*>(f->GetEditChild(1))->m_nStretchy, 1);
    // The formula's row ends in the format of its last token.
    EXPECT_EQ(f->GetEditChild(2)->GetType(), (int)NodeCode::EditMathCR);
    // The two tokens differ in size, -371 and -423, so this value tells the last token's format
    // from the first one's.
    EXPECT_EQ(f->GetEditChild(2)->m_Layout.lf.lfHeight, -423);
}

TEST(MathMLReader, EditRootReadsOnlyMathNodes) {
    IXMLDOMDocumentPtr doc;
    // Creating the DOM document needs COM to be initialised on this thread.
    doc.CreateInstance(u"Msxml2.DOMDocument.4.0");
    // The first child is a valid formula fragment but not a math element; the last one is. Both
    // hang under p so that one document serves the refused and the accepted read.
    ASSERT_TRUE(doc->loadXML(u"<p><mrow><mi>a</mi></mrow><math><msqrt><mi>b</mi></msqrt></math></p>"));
    CEditEditMath root;
    // Gives the root some content, so that a refused read can be seen to leave it alone.
    root.AppendEmptyFormula();
    std::string before = Dump(&root, false);
    IXMLDOMElementPtr p = doc->documentElement();
    root.ReadMathML(p->firstChild());
    // A node other than math must leave the tree as it was, and so must the null node passed next.
    EXPECT_EQ(Dump(&root, false), before);
    root.ReadMathML(nullptr);
    EXPECT_EQ(Dump(&root, false), before);
    root.ReadMathML(p->lastChild());
    // One formula and the root's closing row end. The empty formula from above has been replaced,
    // not kept beside the new one.
    ASSERT_EQ(root.GetChildCount(), 2);
    EXPECT_EQ(Dump(root.GetEditChild(0), false), "Math(Sqrt('b'/)/)");
    EXPECT_EQ(root.GetEditChild(1)->GetType(), (int)NodeCode::EditMathCR);
}

} // namespace
