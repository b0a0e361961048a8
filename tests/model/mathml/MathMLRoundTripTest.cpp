// Formula tree -> MathML elements -> DOM -> XML text -> DOM -> formula tree keeps classes, rows,
// characters and formats.
#include "tests/model/mathml/MathMLTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace mathml_test;

namespace {

// Kept as bytes because the font structure holds its face name as char, not as wide characters.
const char kMincho[] = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9"; // "ＭＳ 明朝" in cp932

// One formula to send through the conversion. The fill function appends content but leaves the
// formula's own row open, since the test loop closes it afterwards; closing it here as well would
// add a second row end.
struct Case {
    const char* name;
    std::function<void(CEditMath*)> fill;
};

// Appends the node and returns it with its own type, so the call can be nested inside WithRows or
// used to set members that the class adds.
template <class T> T* Add(CEditNode* parent, T* p) {
    parent->AppendChild(p);
    return p;
}

std::vector<Case> Cases() {
    return {
        {"tokens in several formats",
         [](CEditMath* f) {
             AddText(f, u"x12+y");
             // Each run differs from its neighbours in format, so a format lost or spread to the
             // next token changes the dump.
             AddText(f, u"3", Fmt{nullptr, 212, 0, 1, 0x0000FF});
             AddText(f, u"ab", Fmt{kMincho, 0, 0, 0, 0x808000});
             // The three bytes of this colour differ, so swapping red and blue on the way would
             // show.
             AddText(f, u"=", Fmt{"Times New Roman", 423, 1, 1, 0xABCDEF});
         }},
        {"blanks between and around letters",
         [](CEditMath* f) {
             // Holds a single blank, a double one and one at the end. The reader trims and
             // collapses plain white space, so these survive only if the writer marks the text as
             // preserved.
             AddText(f, u"x y  z ");
             AddText(f, u" ", Fmt{kMincho});
         }},
        {"serial-numbered characters",
         [](CEditMath* f) {
             Fmt label;
             label.bango = BANGO_STRING;
             label.bangoText = u"ア";
             AddText(f, u"k", label);
             label.bango = BANGO_MARU;
             // The same Fmt is used again, so the earlier text is cleared to test a numbering type
             // without any text.
             label.bangoText = nullptr;
             AddText(f, u"m", label);
         }},
        {"fraction, bevelled fraction and underline",
         [](CEditMath* f) {
             WithRows(Add(f, new CEditFrac), {u"a", u"b+1"});
             CEditFrac* b = WithRows(Add(f, new CEditFrac), {u"1", u"2"});
             b->m_bBevelled = 1;
             b->m_ShadingAttr.m_afterKind = ATTR_LINE_DOTTED;
             b->m_ShadingAttr.m_afterWidth = ATTR_WIDTH_THICK;
             // Dump prints a container's numbering only next to a line after it, so this setting
             // is compared thanks to the line kind set above.
             b->m_BangoAttr.m_type = BANGO_KAKKO;
         }},
        {"roots",
         [](CEditMath* f) {
             WithRows(Add(f, new CEditRoot), {u"3", u"x"});
             // An empty string makes a row with nothing but its row end, which must not vanish on
             // the way.
             WithRows(Add(f, new CEditSqrt), {u""});
         }},
        {"scripts",
         [](CEditMath* f) {
             WithRows(Add(f, new CEditSub), {u"x", u"i"});
             WithRows(Add(f, new CEditSuper), {u"e", u"2x"});
             // The rows are base, superscript, subscript, although msubsup stores the subscript
             // first.
             WithRows(Add(f, new CEditSubsup), {u"a", u"2", u"n"});
         }},
        {"prescripts",
         [](CEditMath* f) {
             WithRows(Add(f, new CEditPresub), {u"1", u"X"});
             WithRows(Add(f, new CEditPresuper), {u"2", u"Y"});
             // The presuperscript comes first, then the presubscript, then the base.
             WithRows(Add(f, new CEditPresubPresup), {u"3", u"4", u"Z"});
             WithRows(Add(f, new CEditPresubSub), {u"5", u"W", u"6"});
             WithRows(Add(f, new CEditMulti), {u"a", u"b", u"c", u"d", u"e"});
         }},
        {"combination letter",
         [](CEditMath* f) {
             CEditOPresubSub* p = Add(f, new CEditOPresubSub);
             // The letter is a member, not a row, so only the two script rows are passed to
             // WithRows. Its format is dumped with it, so the italic flag has to come back too.
             p->m_Letter.SetCharCode(u'C');
             p->m_Letter.m_Layout.lf.lfItalic = 0;
             WithRows(p, {u"5", u"2"});
         }},
        {"over- and underscripts",
         [](CEditMath* f) {
             WithRows(Add(f, new CEditUnder), {u"lim", u"n"});
             WithRows(Add(f, new CEditOver), {u"ab", u"x"});
             // The rows run from top to bottom: over, base, under.
             WithRows(Add(f, new CEditUnderover), {u"b", u"M", u"a"});
         }},
        {"accents",
         [](CEditMath* f) {
             CEditOver2* o = WithRows(Add(f, new CEditOver2), {u"AB"});
             o->m_Accent.SetCharCode(0x2192);
             CEditUnder2* u = WithRows(Add(f, new CEditUnder2), {u"xyz"});
             u->m_Accent.SetCharCode(0xFE38);
             CEditUnderover2* uo = WithRows(Add(f, new CEditUnderover2), {u"PQ"});
             // Two different accents, so that mixing up over and under would be noticed.
             uo->m_OverAccent.SetCharCode(0x2194);
             uo->m_UnderAccent.SetCharCode(0xFFE3);
         }},
        {"operator with rows over and under",
         [](CEditMath* f) {
             CEditOUnderover* p = Add(f, new CEditOUnderover);
             p->m_Operator.SetCharCode(0x21C4);
             // The over row comes first. The operator between the two is a member and takes no
             // row.
             WithRows(p, {u"heat", u"cool"});
         }},
        {"long division and fence",
         [](CEditMath* f) {
             WithRows(Add(f, new CEditLongdiv), {u"1234"});
             CEditFenced* p = WithRows(Add(f, new CEditFenced), {u"x+1"});
             p->m_Open.SetTextString(u"{");
             // An empty closing mark must be written out as empty, because a fence read without
             // the attribute gets ")".
             p->m_Close.SetTextString(u"");
         }},
        {"matrix",
         [](CEditMath* f) {
             CEditMatrix* m = Add(f, new CEditMatrix);
             m->m_nRows = 2;
             m->m_nColumns = 3;
             // Six rows to match 2 by 3 cells, listed row by row; the last cell is empty.
             WithRows(m, {u"1", u"0", u"x", u"y", u"1", u""});
             // A table without columnalign is read with alignment 1, so 0 comes back only if it is
             // written.
             m->SetAlignment(0);
             m->m_ShadingAttr.m_borderKind = 1;
             m->m_ShadingAttr.m_borderWidth = 1;
         }},
        {"integrals",
         [](CEditMath* f) {
             Add(f, new CEditIntegral);
             AddText(f, u"-");
             WithRows(Add(f, new CEditIntegralSub), {u"D"});
             // Upper limit first, then the lower one; the sums below follow the same order.
             WithRows(Add(f, new CEditIntegralSubsup), {u"1", u"0"});
             AddText(f, u"dx");
         }},
        {"sums",
         [](CEditMath* f) {
             Add(f, new CEditSigma);
             AddText(f, u"+");
             WithRows(Add(f, new CEditSigmaSub), {u"k"});
             WithRows(Add(f, new CEditSigmaSubsup), {u"n", u"k=1"});
             WithRows(Add(f, new CEditSigmaUnder), {u"i"});
             WithRows(Add(f, new CEditSigmaUnderover), {u"m", u"j=0"});
         }},
        {"in-text answer",
         [](CEditMath* f) {
             AddText(f, u"x=");
             WithRows(Add(f, new CEditMathCyukai), {u"-3"});
         }},
        {"nesting",
         [](CEditMath* f) {
             // WithRows takes plain text, so rows that hold other nodes are built by hand: append
             // the content, then close the row. The result dumps as
             // Sqrt(Frac(Super('a'/'2'/)/'b'/)/), and closing fr too early would move the power
             // into the wrong row.
             CEditSqrt* s = Add(f, new CEditSqrt);
             CEditFrac* fr = Add(s, new CEditFrac);
             WithRows(Add(fr, new CEditSuper), {u"a", u"2"});
             CloseRow(fr);
             AddText(fr, u"b");
             CloseRow(fr);
             CloseRow(s);
             CEditMathCyukai* a = Add(f, new CEditMathCyukai);
             WithRows(Add(a, new CEditSub), {u"x", u"0"});
             CloseRow(a);
         }},
    };
}

TEST(MathMLRoundTrip, EveryClassComesBackWithRowsCharactersAndFormats) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CEditMath> f(Formula());
        c.fill(f.get());
        // Ends the formula's own row, which the fill functions leave open.
        CloseRow(f.get());
        std::u16string xml = ToXml(f.get());
        std::unique_ptr<CEditMath> back(FromXml(xml));
        ASSERT_NE(back, nullptr);
        // Both dumps include formats, so equality covers classes, row ends, characters, fonts and
        // colours.
        EXPECT_EQ(Dump(f.get()), Dump(back.get()));
    }
}

TEST(MathMLRoundTrip, InTextAnswersTravelAsCyukai) {
    std::unique_ptr<CEditMath> f(Formula());
    AddText(f.get(), u"y=");
    WithRows(Add(f.get(), new CEditMathCyukai), {u"2x"});
    CloseRow(f.get());
    std::u16string xml = ToXml(f.get());
    // Inside a formula the answer is an mrow with an attribute, which sets it apart from a plain
    // grouping mrow.
    EXPECT_NE(xml.find(u"<mrow qmtype=\"cyukai\">"), std::u16string::npos);

    // A formula that is itself an answer marks its math element.
    std::unique_ptr<CEditMath> g(Formula());
    // WithRows already closes the row, so no CloseRow follows.
    WithRows(g.get(), {u"5"});
    std::u16string answer = ToXml(g.get(), true);
    EXPECT_NE(answer.find(u"<math qmtype=\"cyukai\">"), std::u16string::npos);
    std::unique_ptr<CEditMath> back(FromXml(answer));
    // The mark on the math element comes back as a Cyukai node inside the formula, so the tree is
    // one level deeper than g, which had '5' directly in its row.
    EXPECT_EQ(Dump(back.get(), false), "Math(Cyukai('5'/)/)");
}

TEST(MathMLRoundTrip, BlankAndMarkupCharactersSurviveTheText) {
    std::unique_ptr<CEditMath> f(Formula());
    AddText(f.get(), u"a");
    AddText(f.get(), u" ", Fmt{nullptr, 0, 0});
    AddText(f.get(), u"<", Fmt{nullptr, 0, 0, 1});
    CloseRow(f.get());
    std::u16string xml = ToXml(f.get());
    // Without this attribute the reader would trim a token made of one blank down to nothing.
    EXPECT_NE(xml.find(u"xml:space=\"preserve\""), std::u16string::npos);
    // The section holds "<" alone, which shows that the blank before it went into a different
    // element.
    EXPECT_NE(xml.find(u"<![CDATA[<]]>"), std::u16string::npos);
    std::unique_ptr<CEditMath> back(FromXml(xml));
    EXPECT_EQ(Dump(f.get()), Dump(back.get()));
}

} // namespace
