// The text export byte for byte: blocks, furigana, kanbun, gaiji runs, the linear formula
// notation, question numbers and scores in both writing directions, hidden parts.
#include "tests/sheet_editor/export/ExportTestUtil.h"

using namespace exporttest;

namespace {

// One row of the golden table. The name is traced when a check in that row fails, and the writing
// direction is set on the builder before the row's function fills it.
struct TextCase {
    const char* what;
    bool vertical;
    std::function<void(CPrintFileBuilder&)> build;
    std::string expected; // UTF-8, compared in cp932
};

// A sheet of one part holding the function's content.
std::function<void(CPrintFileBuilder&)> Part(std::function<void(CPartWriter&)> write, int big = 1,
                                             int small = 0) {
    // The returned function runs long after Part has returned, so it captures copies. References
    // to the parameters would dangle by the time a row is built.
    return [write, big, small](CPrintFileBuilder& b) {
        CPartWriter part;
        write(part);
        b.Part(big, small, 1, part);
    };
}

std::function<void(CPrintFileBuilder&)> Formula(const char16_t* mathml) {
    // Only the pointer is kept until the row runs, so the MathML must outlive the table, as string
    // literals do.
    return Part([mathml](CPartWriter& p) { p.Formula(mathml).EndLine(); });
}

// Big question 1 with small questions 1 and 2, each part a number and a score of the type.
std::function<void(CPrintFileBuilder&)> Scores(int type) {
    return [type](CPrintFileBuilder& b) {
        CPartWriter big;
        // The 2 and the 3 appear as 各2点×3 in the expected text and the 6 as the total, so a type
        // that leaves one of them out is told apart by the text alone.
        big.BigNumber().Score(type, 2, 3, 6, true).EndLine();
        b.Part(1, 0, 1, big);
        for (int s = 1; s <= 2; ++s) {
            CPartWriter small;
            // The totals are 5 for s = 1 and 10 for s = 2. Neither equals 2×3, so an expected
            // 各2点×3=5点 shows that the given total is written as it stands and is not multiplied
            // out.
            small.SmallNumber().Score(type, 2, 3, 5 * s, true).EndLine();
            b.Part(1, s, 1, small);
        }
    };
}

// Big question 12 (after eleven empty ones) and its small question 3, each part its number.
std::function<void(CPrintFileBuilder&)> TwelfthQuestion() {
    return [](CPrintFileBuilder& b) {
        // The empty parts leave no lines, so the expected text starts at once with question 12.
        // Its two digits matter in the vertical row, where 12 becomes 十二 while small question 3
        // becomes a full-width ３.
        for (int big = 1; big < 12; ++big) b.Part(big, 0, 1, CPartWriter());
        CPartWriter big, small;
        big.BigNumber().Text(u"問").EndLine();
        small.SmallNumber().Text(u"小").EndLine();
        b.Part(12, 0, 1, big);
        b.Part(12, 3, 1, small);
    };
}

} // namespace

TEST(TextExport, GoldenBytes) {
    // The formula rows pin a notation without added brackets: 1 over x+1 comes out as 1/x+1, where
    // the grouping of the denominator is lost. Each expected string also contains its line ends,
    // so a missing or extra blank line fails the row.
    const TextCase cases[] = {
        {"blocks", false, Part([](CPartWriter& p) { p.Text(u"A").EndLine().Text(u"B").EndLine(); }),
         "A\r\nB\r\n"},
        {"a run of text boxes and parts", false,
         [](CPrintFileBuilder& b) {
             // The text box is added after the part, and its line follows the part's line
             // directly, with no blank line between them.
             CPartWriter q, box;
             q.Text(u"問い").EndLine();
             box.Text(u"注意").EndLine();
             b.Part(1, 0, 1, q);
             b.TextBox(box);
         },
         "問い\r\n注意\r\n"},
        {"furigana: base, then reading", false,
         Part([](CPartWriter& p) { p.Text(u"「").Ruby(u"漢字", u"かんじ").Text(u"」").EndLine(); }),
         "「漢字かんじ」\r\n"},
        {"kanbun: its base only", false, Part([](CPartWriter& p) {
             // Of the seven strings passed, only the base 学 reaches the text. The readings, the
             // mark レ, the brackets and the 。 are all left out.
             p.Kanbun(false, u"学", u"ビテ", u"マナ", u"レ", u"（", u"。", u"）").Text(u"而時習之").EndLine();
         }),
         "学而時習之\r\n"},
        {"a gaiji run: a square per unit", false, Part([](CPartWriter& p) {
             // The two units "ab" give two squares, while x and y outside that font pass
             // unchanged, so it is the font of the run that decides.
             p.Text(u"x").Text(u"ab", u"font-family=\"Orvane Gaiji\"").Text(u"y").EndLine();
         }),
         "x■■y\r\n"},
        {"in-text answer and underline inline, even hidden", false, Part([](CPartWriter& p) {
             // The collapsed 42 is still written. Visibility inside a line has no effect here,
             // unlike on a whole part, as the last row shows.
             p.Text(u"答").Answer([](CPartWriter& a) { a.Text(u"42", u"visibility=\"collapse\""); });
             p.Underline([](CPartWriter& k) { k.Text(u"線"); }).EndLine();
         }),
         "答42線\r\n"},
        {"table cells of inlines run together", false, Part([](CPartWriter& p) {
             // The cells hold inlines and no block, so nothing ends a line between A and B. The
             // single line end comes from EndLine after the table.
             p.Raw(u"<fo:inline-container><fo:table><fo:table-row><fo:table-cell><fo:inline>A</fo:inline>"
                   u"</fo:table-cell><fo:table-cell><fo:inline>B</fo:inline></fo:table-cell></fo:table-row>"
                   u"</fo:table></fo:inline-container>")
                 .EndLine();
         }),
         "AB\r\n"},
        {"table cells of blocks are lines", false, Part([](CPartWriter& p) {
             // Each cell ends its own line. Nothing is written after the table, yet the expected
             // text closes with one more, empty line.
             p.Table(1, 2, [](CPartWriter& c, int, int k) { c.Text(k == 0 ? u"A" : u"B").EndLine(); });
         }),
         "A\r\nB\r\n\r\n"},
        {"pictures leave no trace", false,
         Part([](CPartWriter& p) { p.Text(u"図").Picture(u"p.bmp", u"10mm", u"10mm").EndLine(); }), "図\r\n"},
        {"mfrac, linear and ambiguous", false,
         Formula(u"<mfrac><mn>1</mn><mrow><mi>x</mi><mo>+</mo><mn>1</mn></mrow></mfrac>"), "1/x+1\r\n"},
        {"mfrac of an mfrac: the inner bar goes", false,
         Formula(u"<mfrac><mfrac><mn>1</mn><mn>2</mn></mfrac><mn>3</mn></mfrac>"), "12/3\r\n"},
        {"msqrt", false, Formula(u"<msqrt><mn>2</mn></msqrt>"), "√2\r\n"},
        {"mroot: index first", false, Formula(u"<mroot><mn>2</mn><mn>3</mn></mroot>"), "3√2\r\n"},
        {"msup", false, Formula(u"<msup><mi>x</mi><mn>2</mn></msup>"), "x^2\r\n"},
        {"msub runs together", false, Formula(u"<msub><mi>x</mi><mn>1</mn></msub>"), "x1\r\n"},
        {"mfenced", false,
         Formula(u"<mfenced open=\"[\" close=\"]\"><mi>a</mi><mo>,</mo><mi>b</mi></mfenced>"), "[a,b]\r\n"},
        {"mfenced without its marks", false, Formula(u"<mfenced><mi>a</mi></mfenced>"), "a\r\n"},
        {"mmultiscripts: pre-scripts, base, then post-super and post-sub", false,
         Formula(u"<mmultiscripts><mi>X</mi><mi>a</mi><mi>b</mi><mprescripts><mi>c</mi><mi>d</mi>"
                 u"</mprescripts></mmultiscripts>"),
         "cdXba\r\n"},
        {"mmultiscripts with pre-scripts only", false,
         Formula(u"<mmultiscripts><mi>C</mi><mprescripts><mn>6</mn><none/></mprescripts></mmultiscripts>"),
         "6C\r\n"},
        {"numbers, horizontal", false, TwelfthQuestion(), "[12]問\r\n　(3)小\r\n"},
        {"numbers, vertical: kanji and full-width", true, TwelfthQuestion(), "十二問\r\n３小\r\n"},
        {"score type 0 and 5 write nothing", false,
         [](CPrintFileBuilder& b) {
             // Fills question 1 with type 0 scores in the same builder, so one expected string
             // covers both types. The "-" marks the place where the type 5 score would follow.
             Scores(0)(b);
             CPartWriter more;
             more.Text(u"-").Score(5, 1, 1, 1, true).EndLine();
             b.Part(2, 0, 1, more);
         },
         "[1]\r\n　(1)\r\n　(2)\r\n-\r\n"},
        {"score type 1", false, Scores(1), "[1](6点)\r\n　(1)(5点)\r\n　(2)(10点)\r\n"},
        {"score type 2", false, Scores(2),
         "[1](各2点×3=6点)\r\n　(1)(各2点×3=5点)\r\n　(2)(各2点×3=10点)\r\n"},
        {"score type 3", false, Scores(3),
         "[1](各2点:計6点)\r\n　(1)(各2点:計5点)\r\n　(2)(各2点:計10点)\r\n"},
        {"score type 4: the big question's total", false, Scores(4),
         "[1](計6点)\r\n　(1)(5点)\r\n　(2)(10点)\r\n"},
        {"score type 1, vertical", true, Scores(1), "一(６点)\r\n１(５点)\r\n２(１０点)\r\n"},
        {"score type 2, vertical", true, Scores(2),
         "一(各２点×３=６点)\r\n１(各２点×３=５点)\r\n２(各２点×３=１０点)\r\n"},
        {"score type 3, vertical", true, Scores(3),
         "一(各２点:計６点)\r\n１(各２点:計５点)\r\n２(各２点:計１０点)\r\n"},
        {"score type 4, vertical", true, Scores(4), "一(計６点)\r\n１(５点)\r\n２(１０点)\r\n"},
        {"hidden parts write nothing and keep the numbering", false,
         [](CPrintFileBuilder& b) {
             // Two questions are needed to see the numbering: the second must still read [2]
             // although a hidden part carrying a big number stands before it.
             for (int big = 1; big <= 2; ++big) {
                 CPartWriter text, answer;
                 text.BigNumber().Text(u"問").EndLine();
                 answer.BigNumber().Text(u"答").EndLine();
                 b.Part(big, 0, 1, text);
                 b.Part(big, 0, 3, answer, u"visibility=\"collapse\"");
                 CPartWriter small;
                 // With type 4 a small question shows just its own total, (3点); the two zeros do
                 // not appear.
                 small.SmallNumber().Score(4, 0, 0, 3, true).EndLine();
                 b.Part(big, 1, 1, small);
             }
         },
         "[1]問\r\n　(1)(3点)\r\n[2]問\r\n　(1)(3点)\r\n"},
    };
    // Every row gets a new builder and a new conversion, so no numbering or output carries over
    // from the row before.
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPrintFileBuilder b;
        b.m_vertical = c.vertical;
        c.build(b);
        CConversion run;
        const std::string bytes = run.Text(b.Build());
        // A failed conversion is reported with its messages, and the loop still goes on to the
        // remaining rows.
        EXPECT_TRUE(run.written) << run.Messages();
        EXPECT_EQ(bytes, Cp932(c.expected));
    }
}

// The expected literal is split before "2" because a hex escape takes in every hex digit that
// follows, so \xE32 would be read as one character. The three question marks are two for the
// emoji, a surrogate pair in UTF-16, and one for é.
TEST(TextExport, SquaresRootsAndUnmappableCharactersInTheirBytes) {
    CConversion run;
    const std::string bytes = run.Text(OnePart([](CPartWriter& p) {
                                           p.Text(u"g", u"font-family=\"Orvane Gaiji\"")
                                               .Formula(u"<msqrt><mn>2</mn></msqrt>")
                                               .Text(u"\U0001F600é")
                                               .EndLine();
                                       }).Build());
    // ■ (81 A1), √ (81 E3); a character cp932 lacks is "?", one for each UTF-16 unit.
    EXPECT_EQ(bytes, std::string("\x81\xA1\x81\xE3") + "2" + "???" + "\r\n");
}
