// What the FO reader builds from each kind of content of a print file.
#include "model/core/Switches.h"
#include "tests/storage/support/LoadHelpers.h"

#include <gtest/gtest.h>

using namespace printsample;
using storagetest::CLoad;

namespace {

// One row of the test below: write produces the content of a print file's answer part, and
// expected is the text dump of the edit tree that the reader has to build from it.
struct ContentCase {
    const char* name;
    std::function<void(CPartWriter&)> write;
    const char* expected; // the answer paragraph's children
};

} // namespace

// Each case goes the full way: the writer callback fills a part, OneAnswerPart builds a file
// around it, CLoad reads that file, and the resulting nodes are dumped one per line, with children
// indented by two spaces. A field appears in a dump line only where it was set, so stray
// formatting shows up as a difference too.
TEST(FoReader, ContentOfAPart) {
    const ContentCase cases[] = {
        {"formatted runs",
         [](CPartWriter& w) {
             // Each run's attributes must land on its own character and not leak into the next.
             // One property can feed several fields: "underline line-through" with the wave style
             // gives under=7 as well as strike=1. Colour names are resolved, so Silver is dumped
             // as #c0c0c0.
             w.Text(u"太", u"font-weight=\"bold\" font-style=\"italic\" color=\"#ff0000\"")
                 .Text(u"下", u"text-decoration=\"underline line-through\" text-underline-style=\"wave\"")
                 .Text(u"枠",
                       u"border-style=\"dashed\" background-color=\"Silver\" background-image=\"cross\"")
                 .Text(u"x", u"baseline-shift=\"sub\" font-stretch=\"condensed\"")
                 .Text(u"番", u"bango-type=\"string\" bango-string=\"ア\" bango-force=\"3\"");
             // The face is state of the writer and holds for what is written after it. The
             // paragraph end follows the last run, so the final CEditCR has the new face as well.
             w.m_face = u"ＭＳ ゴシック";
             w.Text(u"ゴ").EndLine();
         },
         R"(CEditChar "太" face=ＭＳ Ｐ明朝 h=-371 weight=700 italic=1 color=#ff0000
CEditChar "下" face=ＭＳ Ｐ明朝 h=-371 under=7 underw=1 strike=1 strikew=1
CEditChar "枠" face=ＭＳ Ｐ明朝 h=-371 shade=#c0c0c0 hatch=5 border=4 borderw=1
CEditChar "x" face=ＭＳ Ｐ明朝 h=-371 stretch=1 script=1
CEditChar "番" face=ＭＳ Ｐ明朝 h=-371 bango=6 force=3 bangotext="ア"
CEditChar "ゴ" face=ＭＳ ゴシック h=-371
CEditCR align=0 spacing=71 face=ＭＳ ゴシック h=-371
)"},
        {"alignments and an empty line keeping its size",
         [](CPartWriter& w) {
             w.Text(u"中").EndLine(u"text-align=\"center\"");
             // The empty run yields no character, but its size survives on the paragraph end: 20pt
             // is about 705.6 hundredths of a millimetre, dumped as h=-706. Of the two alignment
             // attributes text-justify decides, giving align=4 here, while the plain centred line
             // above gives align=1.
             w.Text(u"", u"font-size=\"20pt\"").EndLine(u"text-align=\"right\" text-justify=\"distribute\"");
         },
         R"(CEditChar "中" face=ＭＳ Ｐ明朝 h=-371
CEditCR align=1 spacing=71 face=ＭＳ Ｐ明朝 h=-371
CEditCR align=4 spacing=71 face=ＭＳ Ｐ明朝 h=-706
)"},
        {"surrogate pair and markup characters", [](CPartWriter& w) { w.Text(u"\U00020B9F<a&b>").EndLine(); },
         R"(CEditChar "𠮟" face=ＭＳ Ｐ明朝 h=-371
CEditChar "<" face=ＭＳ Ｐ明朝 h=-371
CEditChar "a" face=ＭＳ Ｐ明朝 h=-371
CEditChar "&" face=ＭＳ Ｐ明朝 h=-371
CEditChar "b" face=ＭＳ Ｐ明朝 h=-371
CEditChar ">" face=ＭＳ Ｐ明朝 h=-371
CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
)"},
        {"question numbers",
         [](CPartWriter& w) { w.BigNumber().BigNumber(u"c").SmallNumber().SmallNumber(u"e").EndLine(); },
         R"(CEditDmonno style=0
CEditDmonno style=2
CEditMonno style=1
CEditMonno style=4
CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
)"},
        {"score marks", [](CPartWriter& w) { w.Score(2, 3, 4, 12, true, u"【").EndLine(); },
         R"(CEditHaiten stop=1 type=2 p1=3 p2=4 p3=12 vis=1 fence="【"
CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
)"},
        {"formula",
         [](CPartWriter& w) {
             // The border on the formula becomes under=1 on the CEditMath node. Numerator and
             // denominator follow each other directly under CEditFrac, each closed by its own
             // CEditMathCR, so the end marks are what separates them.
             w.Formula(u"<mfrac><mn>1</mn><mn>2</mn></mfrac>", u"border-after-style=\"solid\"").EndLine();
         },
         R"(CEditMath under=1
  CEditFrac
    CEditMathChar "1" face=Times New Roman h=-371
    CEditMathCR "" face=Times New Roman h=-371
    CEditMathChar "2" face=Times New Roman h=-371
    CEditMathCR "" face=Times New Roman h=-371
  CEditMathCR "" face=Times New Roman h=-371 italic=1
CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
)"},
        {"formulas that are in-text answers",
         [](CPartWriter& w) {
             // The mark can sit at two levels. On the formula itself the whole content is wrapped
             // in CEditMathCyukai; on an mrow only that row is, so "a" and "=" stay outside and
             // just the 3 is inside. Both the wrapper and the formula keep an end mark of their
             // own.
             w.Formula(u"<mi>y</mi>", u"qmtype=\"cyukai\"")
                 .Formula(u"<mi>a</mi><mo>=</mo><mrow qmtype=\"cyukai\"><mn>3</mn></mrow>")
                 .EndLine();
         },
         R"(CEditMath
  CEditMathCyukai
    CEditMathChar "y" face=Times New Roman h=-371 italic=1
    CEditMathCR "" face=Times New Roman h=-371 italic=1
  CEditMathCR "" face=Times New Roman h=-371 italic=1
CEditMath
  CEditMathChar "a" face=Times New Roman h=-371 italic=1
  CEditMathChar "=" face=Times New Roman h=-371
  CEditMathCyukai
    CEditMathChar "3" face=Times New Roman h=-371
    CEditMathCR "" face=Times New Roman h=-371
  CEditMathCR "" face=Times New Roman h=-371
CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
)"},
        {"furigana",
         [](CPartWriter& w) { w.Ruby(u"漢", u"かん", u"border-after-style=\"double\"").EndLine(); },
         R"(CEditRuby after=2 afterw=1
  CEditRubyBase
    CEditChar "漢" face=ＭＳ Ｐ明朝 h=-371
    CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
  CEditRubyText
    CEditChar "か" face=ＭＳ Ｐ明朝 h=-176
    CEditChar "ん" face=ＭＳ Ｐ明朝 h=-176
    CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-176
CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
)"},
        {"kanbun forms",
         [](CPartWriter& w) {
             // The children do not come in the order of the arguments. The first call gives seven,
             // in the order 「, 学, ブ, ヲ, 。, レ, 」, with script=2 on the full stop and script=1 on レ.
             // The second call gives mode=1 and five children; where it has no text, as for the
             // first CEditKunten and the okurigana with side=0, the node is still there and holds
             // only its end mark.
             w.Kanbun(false, u"学", u"ブ", u"ヲ", u"レ", u"「", u"。", u"」")
                 .Kanbun(true, u"而", u"シテ", u"", u"二")
                 .EndLine();
         },
         R"(CEditKan mode=0
  CEditKunten
    CEditKanChar "「" face=ＭＳ Ｐ明朝 h=-371
    CEditKanCR "" face=ＭＳ Ｐ明朝 h=-371
  CEditKunten
    CEditKanChar "学" face=ＭＳ Ｐ明朝 h=-371
    CEditKanCR "" face=ＭＳ Ｐ明朝 h=-371
  CEditOkurigana side=1 mode=1
    CEditKanChar "ブ" face=ＭＳ Ｐ明朝 h=-176
    CEditKanCR "" face=ＭＳ Ｐ明朝 h=-176
  CEditOkurigana side=0
    CEditKanChar "ヲ" face=ＭＳ Ｐ明朝 h=-176
    CEditKanCR "" face=ＭＳ Ｐ明朝 h=-176
  CEditKunten
    CEditKanChar "。" face=ＭＳ Ｐ明朝 h=-371 script=2 script0=0
    CEditKanCR "" face=ＭＳ Ｐ明朝 h=-371 script=2 script0=0
  CEditKunten
    CEditKanChar "レ" face=ＭＳ Ｐ明朝 h=-371 script=1 script0=0
    CEditKanCR "" face=ＭＳ Ｐ明朝 h=-371 script=1 script0=0
  CEditKunten
    CEditKanChar "」" face=ＭＳ Ｐ明朝 h=-371
    CEditKanCR "" face=ＭＳ Ｐ明朝 h=-371
CEditKan mode=1
  CEditKunten
    CEditKanCR "" face=ＭＳ Ｐ明朝 h=-371
  CEditKunten
    CEditKanChar "而" face=ＭＳ Ｐ明朝 h=-371
    CEditKanCR "" face=ＭＳ Ｐ明朝 h=-371
  CEditOkurigana side=1 mode=1
    CEditKanChar "シ" face=ＭＳ Ｐ明朝 h=-176
    CEditKanChar "テ" face=ＭＳ Ｐ明朝 h=-176
    CEditKanCR "" face=ＭＳ Ｐ明朝 h=-176
  CEditOkurigana side=0
    CEditKanCR "" face=ＭＳ Ｐ明朝 h=-176
  CEditKunten
    CEditKanChar "二" face=ＭＳ Ｐ明朝 h=-371 script=1 script0=0
    CEditKanCR "" face=ＭＳ Ｐ明朝 h=-371 script=1 script0=0
CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
)"},
        {"in-text answer and numbered underline",
         [](CPartWriter& w) {
             // Neither inner callback ends its line, yet both containers have to close with a
             // CEditCR of their own, apart from the one that ends the outer paragraph. The type
             // "maru" gives bango=1 with an empty bangotext.
             w.Answer([](CPartWriter& a) { a.Text(u"答").BigNumber(); })
                 .Underline([](CPartWriter& k) { k.Text(u"線", u"bango-type=\"maru\""); })
                 .EndLine();
         },
         R"(CEditCyukai
  CEditChar "答" face=ＭＳ Ｐ明朝 h=-371
  CEditDmonno style=0
  CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
CEditKasen
  CEditChar "線" face=ＭＳ Ｐ明朝 h=-371 bango=1 bangotext=""
  CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
)"},
        {"table",
         [](CPartWriter& w) {
             // Each cell's text is its index in row order, so row 1, column 2 holds 1 * 3 + 2 = 5
             // and a swapped row or column would show. The cells hang directly under the table
             // with no row nodes, and each repeats the table's border; the width of 1mm is dumped
             // as 100.
             w.Table(
                  2, 3, [](CPartWriter& c, int r, int k) { c.Text(N(r * 3 + k)).EndLine(); },
                  u"border-style=\"dotted\" border-width=\"1mm\"")
                 .EndLine();
         },
         R"(CEditTable rows=2 cols=3 border=3 borderw=100
  CEditCell border=3 borderw=100
    CEditChar "0" face=ＭＳ Ｐ明朝 h=-371
    CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
  CEditCell border=3 borderw=100
    CEditChar "1" face=ＭＳ Ｐ明朝 h=-371
    CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
  CEditCell border=3 borderw=100
    CEditChar "2" face=ＭＳ Ｐ明朝 h=-371
    CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
  CEditCell border=3 borderw=100
    CEditChar "3" face=ＭＳ Ｐ明朝 h=-371
    CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
  CEditCell border=3 borderw=100
    CEditChar "4" face=ＭＳ Ｐ明朝 h=-371
    CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
  CEditCell border=3 borderw=100
    CEditChar "5" face=ＭＳ Ｐ明朝 h=-371
    CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
)"},
        {"floats: one with content stays, an empty one goes",
         [](CPartWriter& w) {
             // The float becomes a node of the paragraph with side=2 and its own paragraph end.
             w.Float(u"right", [](CPartWriter& f) { f.Text(u"浮").EndLine(); });
             // This float has nothing but an empty line, so no node may remain of it, not even its
             // paragraph end.
             w.Float(u"left", [](CPartWriter& f) { f.EndLine(); });
             w.Text(u"後").EndLine();
         },
         R"(CEditFloat side=2
  CEditChar "浮" face=ＭＳ Ｐ明朝 h=-371
  CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
CEditChar "後" face=ＭＳ Ｐ明朝 h=-371
CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
)"},
        {"a text-box container inside a block is plain content",
         [](CPartWriter& w) {
             // The raw container selects sp[1], the text item already used by the run before it,
             // so 前 appears twice. The container adds no node of its own, but its inner block
             // still ends as a paragraph, which accounts for the two CEditCR lines.
             w.Text(u"前")
                 .Raw(u"<fo:inline-container id=\"gai0011\"><fo:block><fo:inline><xsl:value-of "
                      u"select=\"sp[1]\"/></fo:inline></fo:block></fo:inline-container>")
                 .EndLine();
         },
         R"(CEditChar "前" face=ＭＳ Ｐ明朝 h=-371
CEditChar "前" face=ＭＳ Ｐ明朝 h=-371
CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371
)"},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new loader for each case keeps the sheet of one case out of the next.
        CLoad load;
        ASSERT_TRUE(load.File(storagetest::OneAnswerPart(c.write).Build())) << load.Messages();
        // Child 1 of the sheet is the answer paragraph. The dump is compared as a whole, so the
        // order of the nodes and the newline after the last one count.
        EXPECT_EQ(storagetest::DumpChildren(load.sheet->GetEditChild(1)), c.expected);
    }
}

// Old files select every score item of a part at each of its marks ("hai" without a position);
// each mark must still read its own item.
TEST(FoReader, EachScoreMarkReadsItsOwnItem) {
    // Both ways of selecting the score items have to give exactly the same tree, so there is one
    // expected text for the two passes.
    for (bool positioned : {false, true}) {
        SCOPED_TRACE(positioned ? "hai[k]" : "hai");
        CLoad load;
        ASSERT_TRUE(load.File(storagetest::OneAnswerPart([&](CPartWriter& w) {
                                  // Set before the first mark is written, so that all three marks
                                  // of the part use the same form.
                                  w.m_positionedScores = positioned;
                                  // The three marks differ in type and in the last value (5, 7 and
                                  // 3), so a mark that reads another's item is noticed. The second
                                  // sits inside an answer, so the items have to be matched in
                                  // document order through nested content: outer, inner, then
                                  // outer again.
                                  w.Score(1, 0, 0, 5, true)
                                      .Answer([](CPartWriter& a) { a.Text(u"答").Score(3, 2, 0, 7, false); })
                                      .Score(2, 1, 2, 3, false, u"［")
                                      .EndLine();
                              }).Build()));
        // The cast is unchecked and relies on child 1 being the answer paragraph; the type is
        // needed to reach m_Haiten below.
        auto* part = static_cast<CEditSentence*>(load.sheet->GetEditChild(1));
        // The last flag of Score decides the visible state: true gives stop=1 and vis=1, while
        // false gives stop=0, vis=0 and hidden=2. Marks written without a fence argument get "（".
        EXPECT_EQ(storagetest::DumpChildren(part),
                  "CEditHaiten stop=1 type=1 p1=0 p2=0 p3=5 vis=1 fence=\"（\"\n"
                  "CEditCyukai\n"
                  "  CEditChar \"答\" face=ＭＳ Ｐ明朝 h=-371\n"
                  "  CEditHaiten hidden=2 stop=0 type=3 p1=2 p2=0 p3=7 vis=0 fence=\"（\"\n"
                  "  CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371\n"
                  "CEditHaiten hidden=2 stop=0 type=2 p1=1 p2=2 p3=3 vis=0 fence=\"［\"\n"
                  "CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371\n");
        // The paragraph's own record is that of its first mark.
        EXPECT_EQ(part->m_Haiten.m_type, 1);
        // 5 is the value of the first mark; the 7 of the nested mark and the 3 of the last one
        // must not replace it.
        EXPECT_EQ(part->m_Haiten.m_p3, 5);
    }
    // One mark per part reads as it always did.
    CLoad one;
    // With a single item in the part there is nothing to tell apart, so this uses the writer's
    // default form.
    ASSERT_TRUE(one.File(
        storagetest::OneAnswerPart([](CPartWriter& w) { w.Score(4, 0, 0, 9, true).EndLine(); }).Build()));
    // NodeLine gives the line of one node without a newline at its end, unlike DumpChildren, so
    // the expected text has none.
    EXPECT_EQ(sheetdump::NodeLine(one.sheet->GetEditChild(1)->GetEditChild(0)),
              "CEditHaiten stop=1 type=4 p1=0 p2=0 p3=9 vis=1 fence=\"（\"");
}
