// The Ichitaro writer against the fake: the document style, the name fields, the input
// attributes and their codes, the alignment trick, runs, hidden answers, serial labels,
// question numbers and ruby.
#include "model/core/Switches.h"
#include "model/edit/EditChar.h"
#include "model/sheet/EditMonno.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "model/textparts/EditCyukai.h"
#include "model/textparts/EditKasen.h"
#include "model/textparts/EditRuby.h"
#include "sheet_editor/export/taro/TaroWriter.h"
#include "storage/PrintStorage.h"
#include "tests/sheet_editor/taro_export/TaroWriterTest.h"

#include <gtest/gtest.h>

namespace {

using taroexport::Char;
using taroexport::Fill;
using Lines = std::vector<std::string>;

class TaroWriterTest : public taroexport::WriterTest {};

// Compares the whole call log of an empty sheet, so the order of the style calls counts as well as
// their arguments. Sizes are in 0.01 mm.
TEST_F(TaroWriterTest, DocumentStyleByPaperColumnsAndDirection) {
    const Lines common = {"TaroLibrary.DocumentStyleFont(BSTR:\"ＭＳ 明朝\", BSTR:\"標準\", BSTR:\"Times New "
                          "Roman\", BSTR:\"標準\", "
                          "I4:11, R8:10.5, I4:3, I4:100, I4:100)"};
    // The second case has the sides of a landscape A4, but with vertical writing it is expected
    // under the portrait paper name. The last is longer than A4's 29700 and narrower than B4's
    // 25700, so no paper call may appear.
    struct Case {
        const char* what;
        SIZE page;
        BOOL vertical;
        int columns;
        const char* paper; // null: no paper named
    } cases[] = {
        {"A4 across", {21000, 29700}, FALSE, 1, "A4 単票・縦方向"},
        {"A4 down, kept turned", {29700, 21000}, TRUE, 1, "A4 単票・縦方向"},
        {"B4 landscape, two columns", {36400, 25700}, FALSE, 2, "B4 単票・横方向"},
        {"too long for A4, too narrow for B4", {20000, 31000}, FALSE, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet.reset(new CEditPrint);
        sheet->SetPageSize(c.page);
        // The RECT runs left, top, right, bottom, while the margin call expects top, bottom, left,
        // right in whole millimetres with the fraction cut: 1270, 1000, 2540 and 2099 become 12,
        // 10, 25 and 20.
        sheet->SetMargins(RECT{2540, 1270, 2099, 1000});
        sheet->m_PageSize.m_columns = c.columns;
        sheet->m_Layout.nVertical = c.vertical;
        sheet->m_DecorationAttr.m_letterSpacing = 150;
        sheet->m_LineSpacingAttr.m_spacing = 250;
        Lines expected = {
            "TaroLibrary.DocumentStyleFont(BSTR:\"ＭＳ 明朝\", BSTR:\"標準\", BSTR:\"Times New Roman\", "
            "BSTR:\"標準\", I4:11, R8:10.5, I4:3, I4:100, I4:100)",
            std::string("TaroLibrary.DocumentStyleLayout(I4:40, I4:40, R8:1.5, R8:5, I4:1, I4:") +
                (c.vertical ? "2" : "1") + ", I4:0)"};
        // A size without a name leaves the paper call out altogether; the calls around it stay the
        // same.
        if (c.paper)
            expected.push_back(std::string("TaroLibrary.DocumentStylePaper(BSTR:\"") + c.paper + "\")");
        const Lines rest = {"TaroLibrary.DocumentStyleDoubleLeaf(I4:0, ERR, I4:1, I4:1, I4:0)",
                            "TaroLibrary.DocumentStyleMargin(I4:12, I4:10, I4:25, I4:20, I4:1)",
                            "TaroLibrary.DocumentStyleRoman(I4:0, I4:0, I4:0, I4:0, I4:1, I4:0, I4:0, I4:0, "
                            "I4:1, ERR, ERR, I4:0, "
                            "I4:1, I4:1, I4:2, I4:0, I4:1)",
                            "TaroLibrary.DocumentStylePage(I4:0, I4:0, I4:1, BSTR:\"- ? -\", I4:0, I4:0, "
                            "I4:1, ERR, ERR, ERR, ERR, "
                            "ERR, ERR, ERR, ERR, ERR, ERR, ERR)",
                            "TaroLibrary.DocumentStylePageDecoration(I4:0, ERR, I4:1, I4:0, ERR, I4:1, I4:0, "
                            "ERR, I4:1, I4:0, "
                            "ERR, I4:1, I4:0, I4:0, I4:1)",
                            "TaroLibrary.SetDocumentStyle()"};
        expected.insert(expected.end(), rest.begin(), rest.end());
        // The expected count is written as 2 because only the two-column case gets here; a case
        // with more columns needs the number taken from c.columns.
        if (c.columns > 1) expected.push_back("TaroLibrary.Columns(I4:2)");
        // The set-up ends at the top of page 1 and asks for the line type there. The fresh fake
        // has no rectangles and answers 1, so the clearing indent follows.
        expected.insert(expected.end(), {"TaroLibrary.Jump(I4:1, I4:1, I4:1)", "TaroLibrary.GetLineType()",
                                         "TaroLibrary.Indent(I4:0, I4:0, I4:0, I4:0, I4:0, I4:1)"});
        BOOL complete = FALSE;
        EXPECT_EQ(WriteSheet(&complete), expected);
        EXPECT_TRUE(complete);
        // Only whether a name comes back is compared here, since the name itself is already
        // checked through the paper call above.
        EXPECT_STREQ(TaroPaperName(c.page.cx, c.page.cy, c.vertical) ? "named" : "none",
                     c.paper ? "named" : "none");
    }
    // On a line that is not plain text the set-up's indent is left out.
    taro.neverPlainText = true;
    // With the flag set the fake answers 0 on any line, so the question about the line type must
    // be the last call in the log.
    const Lines calls = WriteSheet();
    EXPECT_EQ(calls.back(), "TaroLibrary.GetLineType()");
}

// An empty sheet: the style, nothing typed, and the name field on each page that has one, in
// one column only.
TEST_F(TaroWriterTest, NameFieldsOnTheirPagesInOneColumn) {
    Fill(&sheet->m_NameTemplate, u"氏名");
    sheet->m_nPageCount = 3;
    // Page records count from 0, so these two are pages 2 and 3. Page 1 has none and must get a
    // jump from the set-up only, with no text.
    sheet->m_PageRecords[1][0] = 1;
    sheet->m_PageRecords[2][0] = 1;
    for (int columns : {1, 2}) {
        SCOPED_TRACE(columns);
        // The same sheet is written again with its name records still in place, so the column
        // count alone accounts for the missing fields.
        sheet->m_PageSize.m_columns = columns;
        // The open bracket in the filter keeps InsertReturn and InsertPage out, leaving typed text
        // and jumps.
        const Lines calls = Only(WriteSheet(), {"TaroLibrary.Jump", "TaroLibrary.Insert("});
        if (columns == 1)
            EXPECT_EQ(calls,
                      (Lines{"TaroLibrary.Jump(I4:1, I4:1, I4:1)", "TaroLibrary.Jump(I4:2, I4:1, I4:1)",
                             "TaroLibrary.Insert(BSTR:\"氏名\")", "TaroLibrary.Jump(I4:3, I4:1, I4:1)",
                             "TaroLibrary.Insert(BSTR:\"氏名\")"}));
        else
            EXPECT_EQ(calls, (Lines{"TaroLibrary.Jump(I4:1, I4:1, I4:1)"}));
    }
}

TEST_F(TaroWriterTest, ColourNamesAndDecorationCodes) {
    // A COLORREF holds red in its lowest byte, so 0x000080 is R128G0B0 and 0x800000 is R0G0B128.
    // The last two rows are not in the palette and fall back to black: 0x0000FE is one step from
    // red, which shows that no nearest colour is looked for.
    struct Colour {
        COLORREF colour;
        const char16_t* name;
    } colours[] = {{0x000000, u"R0G0B0"},       {0x000080, u"R128G0B0"},     {0x0000FF, u"R255G0B0"},
                   {0x008000, u"R0G128B0"},     {0x008080, u"R128G128B0"},   {0x00FF00, u"R0G255B0"},
                   {0x00FFFF, u"R255G255B0"},   {0x800000, u"R0G0B128"},     {0x800080, u"R128G0B128"},
                   {0x808000, u"R0G128B128"},   {0x808080, u"R128G128B128"}, {0xC0C0C0, u"R192G192B192"},
                   {0xFF0000, u"R0G0B255"},     {0xFF00FF, u"R255G0B255"},   {0xFFFF00, u"R0G255B255"},
                   {0xFFFFFF, u"R255G255B255"}, {0x102030, u"R0G0B0"},       {0x0000FE, u"R0G0B0"}};
    for (const Colour& c : colours) {
        CStringW name;
        GetTaroColorName(c.colour, &name);
        EXPECT_EQ(std::u16string(name.GetString()), c.name) << std::hex << c.colour;
    }
    // Kind by kind, normal and thick.
    const int codes[][2] = {{0, 0}, {1, 2}, {7, 7}, {4, 5}, {4, 5}, {8, 9}, {10, 11}, {12, 13}, {0, 0}};
    // The table is indexed by kind, so its rows and the loop's bound must change together. Width 1
    // stands for normal and 3 for thick; kind 2 has the same code for both, and kinds 3 and 4
    // share theirs.
    for (int kind = 0; kind <= 8; ++kind) {
        EXPECT_EQ(TaroDecorationCode(kind, 1), codes[kind][0]) << kind;
        EXPECT_EQ(TaroDecorationCode(kind, 3), codes[kind][1]) << kind;
    }
}

// One character carries every attribute under test, and the cases change only the write state and
// the forced black, so a difference in the decoration call comes from those.
TEST_F(TaroWriterTest, InputAttributesFromTheCharacterFormat) {
    CEditChar c(u'字');
    c.m_Layout.lf.lfWeight = FW_BOLD;
    c.m_Layout.lf.lfItalic = 1;
    // A height of 2540 in 0.01 mm is one inch, which is the 72 points expected below; the sign is
    // dropped.
    c.m_Layout.lf.lfHeight = -2540;
    // The leading @ marks the Windows face turned for vertical text. The font call is expected to
    // name the plain face.
    std::strcpy(c.m_Layout.lf.lfFaceName, "@Times New Roman");
    c.m_ColorAttr.m_color = 0x0000FF;
    // Kind 3 at width 3 is code 5 in the decoration table, and the line through, kind 1 at width
    // 1, is code 1: the third and fourth arguments expected below.
    c.m_DecorationAttr.m_underlineKind = 3;
    c.m_DecorationAttr.m_underlineWidth = 3;
    c.m_DecorationAttr.m_lineThroughKind = 1;
    c.m_DecorationAttr.m_lineThroughWidth = 1;
    c.m_ShadingAttr.m_borderKind = ATTR_LINE_SOLID;
    // Inside framed text the frame argument is left out (ERR) instead of being sent as 1, so the
    // character adds no frame of its own. Forcing black changes the colour and leaves the line
    // codes and the frame alone.
    struct Case {
        const char* what;
        TARO_WRITE_STATE state;
        BOOL forceBlack;
        const char* decoration;
    } cases[] = {
        {"framed", {0, 0, 1, 0}, FALSE, "(BSTR:\"R255G0B0\", ERR, I4:5, I4:1, ERR, I4:1, ERR)"},
        {"inside framed text", {0, 0, 0, 1}, FALSE, "(BSTR:\"R255G0B0\", ERR, I4:5, I4:1, ERR, ERR, ERR)"},
        {"black", {0, 0, 1, 0}, TRUE, "(BSTR:\"R0G0B0\", ERR, I4:5, I4:1, ERR, I4:1, ERR)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        taro.server.ClearLog();
        SetTaroInputAttributes(lib, &c, k.state, k.forceBlack);
        EXPECT_EQ(taro.Calls(), (Lines{"TaroLibrary.InputBold(I4:1)", "TaroLibrary.InputItalic(I4:1)",
                                       std::string("TaroLibrary.InputDecoration") + k.decoration,
                                       "TaroLibrary.InputFont(BSTR:\"Times New Roman\", ERR)",
                                       "TaroLibrary.InputSizePoint(R8:72)"}));
    }
    // A failure is ignored: the rest of the writing goes on.
    taro.server.Raise("TaroLibrary.InputItalic", "no");
    // The log then holds the bold call and the italic call that failed. Decoration, font and size
    // are not sent after it, yet the function returns normally to its caller.
    taro.server.ClearLog();
    SetTaroInputAttributes(lib, &c, TARO_WRITE_STATE{0, 0, 1, 0}, FALSE);
    EXPECT_EQ(taro.Calls().size(), 2u);
}

// A centred, right-aligned or left-aligned paragraph: a space typed and selected first, the
// alignment applied to it, then the text.
TEST_F(TaroWriterTest, AlignmentGoesOnASpaceBeforeTheParagraph) {
    struct Case {
        int align;
        const char* format;
    } cases[] = {{ATTR_ALIGN_CENTER, "TaroLibrary.FormatCenter(ERR)"},
                 {2, "TaroLibrary.FormatRight(ERR)"},
                 {0, "TaroLibrary.FormatLeft()"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        sheet.reset(new CEditPrint);
        CEditSentence* p = Fill(new CEditSentence, u"中");
        // The alignment is kept on the line break that closes the paragraph. It is child 1 here
        // only because the text is one character long; a longer text moves it.
        static_cast<CEditCR*>(p->GetEditChild(1))->m_LineFormat.m_align = c.align;
        sheet->AppendChild(p);
        const Lines calls = WriteSheet();
        // The set-up types nothing, so the first typed space in the log is the one that carries
        // the alignment.
        const auto space = std::find(calls.begin(), calls.end(), "TaroLibrary.Insert(BSTR:\" \")");
        ASSERT_NE(space, calls.end());
        // The space is selected by marking after it and stepping back over it. The selection must
        // be cancelled before the text is typed, or the typing would meet a selected range.
        EXPECT_EQ(Lines(space, space + 5),
                  (Lines{"TaroLibrary.Insert(BSTR:\" \")", "TaroLibrary.SelectRangeStart(I4:1)",
                         "TaroLibrary.CursorLeft(I4:1)", c.format, "TaroLibrary.CancelSelectRange()"}));
        // Without an open bracket the filter also catches InsertReturn. The text and one return
        // are all that follow: the space is typed once.
        EXPECT_EQ(Only(Lines(space + 5, calls.end()), {"TaroLibrary.Insert"}),
                  (Lines{"TaroLibrary.Insert(BSTR:\"中\")", "TaroLibrary.InsertReturn(I4:1, I4:1)"}));
    }
}

// Expects one insert call for each run of equal format. The same paragraph is written with answers
// shown and hidden, so the first writing must leave the nodes as they were.
TEST_F(TaroWriterTest, RunsSplitOnFormatAnswersHideAndLabelsComeOnce) {
    std::unique_ptr<CEditSentence> p(new CEditSentence);
    p->AppendChild(Char(u'a'));
    // Differs from the a before it in colour alone, which is enough to start a new run.
    p->AppendChild(Char(u'b', [](CEditNode* n) { n->m_ColorAttr.m_color = 0x0000FF; }));
    // Hidden, the answer becomes blanks of the same widths: two half-width spaces for ab and one
    // full-width space for 漢, four columns either way, so the text after it keeps its place.
    CEditCyukai* answer = Fill(new CEditCyukai, u"ab漢");
    p->AppendChild(answer);
    CEditKasen* underline = new CEditKasen;
    // Both characters carry the same label and serial 3, yet the label is expected once, before
    // the run xy.
    for (WCHAR ch : {u'x', u'y'})
        underline->AppendChild(Char(ch, [](CEditNode* n) {
            n->m_BangoAttr.m_type = BANGO_KAKKO;
            n->m_BangoAttr.SetFace("Orvane Gaiji");
            n->m_nSerial = 3;
        }));
    // This line break belongs to the underline and must type no return; the single InsertReturn
    // expected below is the paragraph's.
    underline->AppendChild(new CEditCR);
    p->AppendChild(underline);
    p->AppendChild(new CEditCR);
    p->AppendChild(Char(u'f')); // after the last line break: never typed
    for (int shown : {1, 0}) {
        SCOPED_TRACE(shown ? "answers shown" : "answers hidden");
        ShowInlineAnswers = shown;
        const Lines calls = Write(p.get());
        EXPECT_EQ(Only(calls, {"TaroLibrary.Insert"}),
                  (Lines{"TaroLibrary.Insert(BSTR:\"a\")", "TaroLibrary.Insert(BSTR:\"b\")",
                         shown ? "TaroLibrary.Insert(BSTR:\"ab漢\")" : "TaroLibrary.Insert(BSTR:\"  　\")",
                         "TaroLibrary.Insert(BSTR:\"(３)\")", "TaroLibrary.Insert(BSTR:\"xy\")",
                         "TaroLibrary.InsertReturn(I4:1, I4:1)"}));
        // The label in its own face and size, selected by the cursor and shrunk.
        const auto label = std::find(calls.begin(), calls.end(), "TaroLibrary.Insert(BSTR:\"(３)\")");
        ASSERT_NE(label, calls.end());
        // The window runs from four calls before the label to seven after it. The cursor steps
        // count characters, not columns: (３) is three steps though it is four columns wide. The
        // size goes on the selection, and the input size is set back before xy is typed; the last
        // InputBold already opens the next attributes.
        EXPECT_EQ(Lines(label - 4, label + 8),
                  (Lines{"TaroLibrary.InputFont(BSTR:\"Orvane Gaiji\", ERR)", "TaroLibrary.InputBold(I4:0)",
                         "TaroLibrary.InputItalic(I4:0)",
                         "TaroLibrary.InputDecoration(BSTR:\"R0G0B0\", ERR, I4:0, I4:0, ERR, I4:0, ERR)",
                         "TaroLibrary.Insert(BSTR:\"(３)\")", "TaroLibrary.CursorLeft(I4:3)",
                         "TaroLibrary.SelectRangeStart(I4:1)", "TaroLibrary.CursorRight(I4:3)",
                         "TaroLibrary.CharacterSize(I4:8, ERR, ERR, ERR)", "TaroLibrary.CancelSelectRange()",
                         "TaroLibrary.InputCharacterSize(I4:1, ERR, ERR)", "TaroLibrary.InputBold(I4:0)"}));
        // After the paragraph's line break on plain text, the line is indented.
        EXPECT_EQ(calls.back(), "TaroLibrary.Indent(I4:1, I4:0, I4:0, I4:0, I4:0, I4:1)");
    }
    SheetIsVertical = 1;
    // On a vertical sheet the label's size code is 9 instead of 8. The filter stops after the
    // code, so the remaining arguments are not checked here.
    EXPECT_EQ(Only(Write(p.get()), {"TaroLibrary.CharacterSize(I4:9"}).size(), 1u);
}

// A question number is typed as leading blank, number and trailing blank, with attributes set
// afresh for each piece so that the frame surrounds the number alone.
TEST_F(TaroWriterTest, QuestionNumbersInPiecesAndTheIndentAfterThem) {
    std::unique_ptr<CEditSentence> p(new CEditSentence);
    CEditMonno* small = new CEditMonno(2);
    small->SetText(u"\u3000１．\u3000");
    // The width of 1500 (0.01 mm) comes back as the 15 in the indent calls, so later lines start
    // below the text after the number.
    small->m_Layout.nWidth = 1500;
    // Red on purpose: all the decoration calls below still expect R0G0B0.
    small->m_ColorAttr.m_color = 0x0000FF;
    p->AppendChild(small);
    p->AppendChild(Char(u'問'));
    p->AppendChild(new CEditCR);
    // A second line without a number of its own shows that the indent of 15 lasts past the first
    // line break.
    p->AppendChild(Char(u'続'));
    p->AppendChild(new CEditCR);
    const Lines calls = Write(p.get());
    // The indent is cleared right after the number and set to 15 only after a line break, so the
    // numbered line itself starts at the margin.
    EXPECT_EQ(
        Only(calls, {"TaroLibrary.Insert(", "TaroLibrary.Indent", "TaroLibrary.InputDecoration"}),
        (Lines{"TaroLibrary.InputDecoration(BSTR:\"R0G0B0\", ERR, I4:0, I4:0, ERR, I4:0, ERR)",
               "TaroLibrary.Insert(BSTR:\"　\")",
               // Framed (style 2) and black while it is typed.
               "TaroLibrary.InputDecoration(BSTR:\"R0G0B0\", ERR, I4:0, I4:0, ERR, I4:1, ERR)",
               "TaroLibrary.Insert(BSTR:\"１．\")",
               "TaroLibrary.InputDecoration(BSTR:\"R0G0B0\", ERR, I4:0, I4:0, ERR, I4:0, ERR)",
               "TaroLibrary.Insert(BSTR:\"　\")", "TaroLibrary.Indent(I4:0, I4:0, I4:0, I4:0, I4:0, I4:1)",
               "TaroLibrary.InputDecoration(BSTR:\"R0G0B0\", ERR, I4:0, I4:0, ERR, I4:0, ERR)",
               "TaroLibrary.Insert(BSTR:\"問\")", "TaroLibrary.Indent(I4:1, I4:15, I4:0, I4:0, I4:0, I4:1)",
               "TaroLibrary.InputDecoration(BSTR:\"R0G0B0\", ERR, I4:0, I4:0, ERR, I4:0, ERR)",
               "TaroLibrary.Insert(BSTR:\"続\")",
               "TaroLibrary.Indent(I4:1, I4:15, I4:0, I4:0, I4:0, I4:1)"}));
    // The frame seen around the number must not stay on the node, or a later writing of the same
    // sheet would find it changed.
    EXPECT_EQ(small->m_ShadingAttr.m_borderKind, 0);
}

// Ruby is applied to a selection, so the base is typed first, stepped back over and selected. Two
// steps cover 漢字; in the fake they take the cursor four columns left and then four right again.
TEST_F(TaroWriterTest, RubyGoesOnItsSelectedBase) {
    std::unique_ptr<CEditSentence> p(new CEditSentence);
    CEditRuby* ruby = new CEditRuby;
    ruby->AppendChild(Fill(new CEditRubyBase, u"漢字"));
    ruby->AppendChild(Fill(new CEditRubyText, u"かんじ"));
    p->AppendChild(ruby);
    p->AppendChild(new CEditCR);
    const Lines calls = Write(p.get());
    const auto base = std::find(calls.begin(), calls.end(), "TaroLibrary.Insert(BSTR:\"漢字\")");
    ASSERT_NE(base, calls.end());
    // The base's own line break types no return; the line's indent follows it as after any.
    EXPECT_EQ(Lines(base + 1, base + 8),
              (Lines{"TaroLibrary.GetLineType()", "TaroLibrary.Indent(I4:1, I4:0, I4:0, I4:0, I4:0, I4:1)",
                     "TaroLibrary.CursorLeft(I4:2)", "TaroLibrary.SelectRangeStart(I4:1)",
                     "TaroLibrary.CursorRight(I4:2)",
                     "TaroLibrary.Ruby(I4:1, BSTR:\"かんじ\", I4:1, ERR, ERR, ERR, ERR, ERR, ERR, I4:1)",
                     "TaroLibrary.CancelSelectRange()"}));
    // The cursor stands after the base again: two full-width characters.
    EXPECT_EQ(taro.cursor.row, 2);
    // The base's line break and the paragraph's are both in the tree, but only the paragraph's
    // types a return, which is what brought the cursor from row 1 to row 2.
    EXPECT_EQ(Only(calls, {"TaroLibrary.InsertReturn"}).size(), 1u);
}

} // namespace
