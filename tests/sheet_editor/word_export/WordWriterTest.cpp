// The Word writer against the recording fake: what it asks of Word for the page setup, name
// fields, character formats, runs and labels, question numbers, hidden answers, formulas and
// kanbun blocks, tables and furigana, and what a failure loses.
#include "model/core/Switches.h"
#include "model/edit/EditBox.h"
#include "model/edit/EditChar.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditMonno.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "model/sheet/EditTable.h"
#include "model/textparts/EditCyukai.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditRuby.h"
#include "sheet_editor/export/automation/AutomationCall.h"
#include "sheet_editor/export/word/FormulaPicture.h"
#include "sheet_editor/export/word/WordWriter.h"
#include "storage/PrintStorage.h"
#include "tests/sheet_editor/word_export/WordFake.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace {

using Lines = std::vector<std::string>;

// A character of the text's first unit, default format unless changed.
CEditChar* Char(WCHAR ch, const std::function<void(CEditNode*)>& format = nullptr) {
    CEditChar* c = new CEditChar(ch);
    // The format is applied before the character has a parent, so it changes the node's own fields
    // and nothing around it.
    if (format) format(c);
    return c;
}

// Appends one character for each unit of the text and, unless closed is false, a final line break.
// It returns the container in its own type, so a filled container can be passed straight to
// AppendChild.
template <class T> T* Fill(T* container, const CStringW& text, bool closed = true) {
    for (int i = 0; i < text.GetLength(); ++i) container->AppendChild(Char(text.GetAt(i)));
    if (closed) container->AppendChild(new CEditCR);
    return container;
}

std::vector<BYTE> Bytes(const std::string& s) {
    return std::vector<BYTE>(s.begin(), s.end());
}

// Counts a pixel as black when its grey value is below 128, so the pale edges of smoothed strokes
// are left out and a blank white picture gives 0.
int CountBlack(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// Has the signature of a format callback, so it can be handed to Char by name.
void Bold(CEditNode* c) {
    c->m_Layout.lf.lfWeight = FW_BOLD;
}

// Gives each test a recorded Word with a document already open, without going through the export.
// Write and WriteSheet clear the log, run a new writer and return the calls without their
// look-ups; Only and Text pick from that list, and ExpectLookedUpFirst reads the full log of the
// last run.
class WordWriterTest : public testing::Test {
public:
    WordWriterTest() {
        AddWordClasses(server);
        doc.AttachDispatch(server.Create(u"Document"));
        // Both switches are globals that outlive a test. They are set here so each test starts
        // from shown answers and horizontal writing, and again in the destructor so that a test
        // which changed them leaves nothing behind.
        ShowInlineAnswers = 1;
        SheetIsVertical = 0;
    }
    ~WordWriterTest() override {
        ShowInlineAnswers = 1;
        SheetIsVertical = 0;
    }

    // The calls of writing one container, look-ups left out.
    Lines Write(CEditNode* container, WORD_RUN_CONTEXT run = {0, 0, 1, 0}) {
        // The log is emptied first, so the returned list belongs to this run alone and a test may
        // call Write several times.
        server.ClearLog();
        // A new writer and context for each run keep state of an earlier run out of the result.
        CWordWriter writer(storage);
        CWriteContext ctx;
        writer.WriteWordContainer(container, doc, &ctx, run);
        return server.Calls();
    }
    // The calls of writing the whole sheet; the writer's result in *pComplete.
    Lines WriteSheet(BOOL* pComplete = nullptr) {
        server.ClearLog();
        CWordWriter writer(storage);
        CWriteContext ctx;
        const BOOL complete = writer.WriteWordDocument(sheet.get(), doc, &ctx, nullptr);
        if (pComplete) *pComplete = complete;
        return server.Calls();
    }
    static Lines Only(const Lines& lines, std::initializer_list<const char*> prefixes) {
        return LinesStartingWith(lines, prefixes);
    }
    // What was typed and the paragraph marks and indents between, as one list.
    static Lines Text(const Lines& lines) {
        // Leaves out a lone typed space and the backspace, which the writer sends around its runs.
        // The comparison is with the whole line, so spaces inside longer text stay, but a run of
        // exactly one plain space would be dropped too.
        Lines out;
        for (const std::string& l : Only(lines, {"Selection.TypeText", "Selection.TypeParagraph",
                                                 "Selection.TypeBackspace", "ParagraphFormat.LeftIndent"}))
            if (l != "Selection.TypeText(BSTR:\" \")" && l != "Selection.TypeBackspace()") out.push_back(l);
        return out;
    }
    // Every call by name came right after its look-up.
    void ExpectLookedUpFirst() {
        const Lines& log = server.Log();
        for (size_t i = 0; i < log.size(); ++i) {
            const std::string& l = log[i];
            // Look-ups themselves are passed over, and so are calls by number, such as
            // "PageSetup.#131 = I4:0", which have no name to look up.
            if (l.rfind("? ", 0) == 0 || l.find(".#") != std::string::npos) continue;
            // Cuts the line down to its member: "Font.Bold = I4:1" becomes "Font.Bold" and
            // "Documents.Add(...)" becomes "Documents.Add". A line without such a sign is taken
            // whole.
            const std::string member = l.substr(0, l.find_first_of("( =["));
            // Guards the step back to the line before; the assertion leaves this helper only, not
            // the test that called it.
            ASSERT_GT(i, 0u) << l;
            EXPECT_EQ(log[i - 1], "? " + member) << "at " << i << ": " << l;
        }
    }

    CRecordingServer server;
    CPrintStorage storage;
    // Declared after the server, so it is destroyed first and lets go of its object while the
    // server still exists.
    CWordDocument doc;
    std::unique_ptr<CEditPrint> sheet{new CEditPrint};
};

// The page setup must be the same for both directions, even the page orientation. Vertical writing
// shows in Selection.Orientation instead, and it gets no name fields although the sheet has them.
TEST_F(WordWriterTest, PageSetupColumnsAndNameFields) {
    struct Case {
        const char* what;
        BOOL vertical;
        int columns;
        Lines setup;    // after the page setup's own calls
        int nameFields; // GoTo calls
    } cases[] = {
        {"across, one column", FALSE, 1, {"Selection.Orientation = I4:0", "TextColumns.SetCount(I4:1)"}, 2},
        {"down, two columns", TRUE, 2, {"Selection.Orientation = I4:1", "TextColumns.SetCount(I4:2)"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet.reset(new CEditPrint);
        // Sizes are in hundredths of a millimetre and Word wants points: 21000 is 210 mm, and 210
        // * 72 / 25.4 gives the 595.276 expected as page width.
        sheet->SetPageSize(SIZE{21000, 29700});
        // The order is that of RECT: left 2540 becomes 72 points, top 1270 becomes 36, right 2000
        // becomes 56.6929 and bottom 1000 becomes 28.3465.
        sheet->SetMargins(RECT{2540, 1270, 2000, 1000});
        sheet->m_PageSize.m_columns = c.columns;
        sheet->m_Layout.nVertical = c.vertical;
        sheet->m_nPageCount = 4;
        // Pages 2 and 4 of the four carry a name field; these page numbers come back as the last
        // argument of the two GoTo calls.
        sheet->SetPageNameField(2, 1);
        sheet->SetPageNameField(4, 1);
        Fill(&sheet->m_NameTemplate, u"名前");
        sheet->AppendChild(Fill(new CEditSentence, u"本文"));
        BOOL complete = FALSE;
        const Lines calls = WriteSheet(&complete);
        EXPECT_TRUE(complete);
        ExpectLookedUpFirst();
        const Lines setup = Only(calls, {"PageSetup.", "LineNumbering."});
        EXPECT_EQ(setup, (Lines{"PageSetup.LineNumbering",
                                "LineNumbering.Active = I4:0",
                                "PageSetup.Orientation = I4:0",
                                "PageSetup.TopMargin = R4:36",
                                "PageSetup.BottomMargin = R4:28.3465",
                                "PageSetup.LeftMargin = R4:72",
                                "PageSetup.RightMargin = R4:56.6929",
                                "PageSetup.Gutter = R4:0",
                                "PageSetup.HeaderDistance = R4:0",
                                "PageSetup.FooterDistance = R4:0",
                                "PageSetup.PageWidth = R4:595.276",
                                "PageSetup.PageHeight = R4:841.89",
                                "PageSetup.FirstPageTray = I4:0",
                                "PageSetup.OtherPagesTray = I4:0",
                                "PageSetup.SectionStart = I4:2",
                                "PageSetup.OddAndEvenPagesHeaderFooter = I4:0",
                                "PageSetup.DifferentFirstPageHeaderFooter = I4:0",
                                "PageSetup.VerticalAlignment = I4:0",
                                "PageSetup.SuppressEndnotes = I4:0",
                                "PageSetup.MirrorMargins = I4:0",
                                "PageSetup.TwoPagesOnOne = BOOL:0",
                                "PageSetup.#131 = I4:0",
                                "PageSetup.TextColumns"}));
        EXPECT_EQ(Only(calls, {"Selection.Orientation", "TextColumns."}), c.setup);
        // The whole document's paragraphs first.
        const Lines whole = Only(calls, {"Document.Range", "Range.Select", "ParagraphFormat."});
        // Stops before the iterators below could run past the end. Only the first seven lines are
        // compared, as the paragraphs written later add calls of the same kinds.
        ASSERT_GE(whole.size(), 7u);
        EXPECT_EQ(
            Lines(whole.begin(), whole.begin() + 7),
            (Lines{"Document.Range(&ERR, &ERR)", "Range.Select()", "ParagraphFormat.LeftIndent = R4:0",
                   "ParagraphFormat.RightIndent = R4:0", "ParagraphFormat.LineSpacingRule = I4:3",
                   "ParagraphFormat.LineSpacing = R4:0.5", "ParagraphFormat.BaseLineAlignment = I4:1"}));
        const Lines goTo = Only(calls, {"Selection.GoTo"});
        EXPECT_EQ((int)goTo.size(), c.nameFields);
        if (c.nameFields) {
            EXPECT_EQ(goTo[0], "Selection.GoTo(&I4:1, &I4:2, &ERR, &I4:2)");
            EXPECT_EQ(goTo[1], "Selection.GoTo(&I4:1, &I4:2, &ERR, &I4:4)");
            EXPECT_EQ(Only(calls, {"Selection.TypeText(BSTR:\"名前\")"}).size(), 2u);
        } else {
            EXPECT_TRUE(Only(calls, {"Selection.TypeText(BSTR:\"名前\")"}).empty());
        }
    }
}

TEST_F(WordWriterTest, TopLevelItemsAlignmentsBoxesAndPageBreaks) {
    CEditSentence* centred = Fill(new CEditSentence, u"中");
    // The alignment is read from the line break that Fill put after the single character, hence
    // child 1, and not from the sentence.
    static_cast<CEditCR*>(centred->GetEditChild(1))->m_LineFormat.m_align = ATTR_ALIGN_CENTER;
    // 500 is 5 mm, or 14.1732 points; the last check of this test finds it by the prefix "R4:14".
    centred->m_MarginAttr.m_left = 500;
    sheet->AppendChild(centred);
    CEditSentence* odd = Fill(new CEditSentence, u"均");
    // A value outside the usual alignments: Word gets 3, its justified alignment.
    static_cast<CEditCR*>(odd->GetEditChild(1))->m_LineFormat.m_align = 9;
    sheet->AppendChild(odd);
    // Becomes InsertBreak with 7, which is Word's page break, and brings no text or paragraph mark
    // of its own.
    sheet->AppendChild(new CEditKaiPage);
    sheet->AppendChild(Fill(new CEditGai, u"箱"));
    CEditSentence* hidden = Fill(new CEditSentence, u"隠");
    // A hidden item is passed over, so its character must not turn up among the typed texts.
    hidden->m_Layout.nHidden = 1;
    sheet->AppendChild(hidden);
    const Lines calls = WriteSheet();
    EXPECT_EQ(
        Only(calls, {"ParagraphFormat.Alignment", "Selection.InsertBreak", "Selection.TypeText(BSTR:\"",
                     "Selection.TypeParagraph"}),
        (Lines{"ParagraphFormat.Alignment = I4:1", "Selection.TypeText(BSTR:\" \")",
               "Selection.TypeText(BSTR:\"中\")", "Selection.TypeParagraph()",
               "ParagraphFormat.Alignment = I4:3", "Selection.TypeText(BSTR:\" \")",
               "Selection.TypeText(BSTR:\"均\")", "Selection.TypeParagraph()", "Selection.InsertBreak(&I4:7)",
               "Selection.TypeText(BSTR:\" \")", "Selection.TypeText(BSTR:\"箱\")",
               "Selection.TypeParagraph()", "Selection.TypeParagraph()"}));
    // After each paragraph mark the paragraph's indent, in points.
    EXPECT_EQ(Only(calls, {"ParagraphFormat.LeftIndent = R4:14"}).size(), 1u);
}

// The first part fixes the complete order of calls for one character, look-ups included. The table
// after it changes one format at a time and only looks for the values that must be among the
// calls.
TEST_F(WordWriterTest, ApplyWordFontSetsEachMemberAfterItsLookUp) {
    CWordSelection sel(server.Create(u"Selection"));
    std::unique_ptr<CEditChar> c(Char(u'a'));
    // The leading @ marks the vertical form of a Windows font; Word gets the face name without it.
    std::strcpy(c->m_Layout.lf.lfFaceName, "@Orvane Gaiji");
    // The height is negative, as LOGFONT has it for character height, and its amount is in
    // hundredths of a millimetre: 3.71 mm * 72 / 25.4 gives 10.5165 points.
    c->m_Layout.lf.lfHeight = -371;
    c->m_ColorAttr.m_color = 0x008080;
    // Drops the creation of the selection, since the comparison below covers the whole log.
    server.ClearLog();
    ApplyWordFont(sel, c.get(), WORD_RUN_CONTEXT{0, 0, 0, 0}, FALSE);
    EXPECT_EQ(server.Log(), (Lines{"? Selection.Font",
                                   "Selection.Font",
                                   "? Font.Name",
                                   "Font.Name = BSTR:\"Orvane Gaiji\"",
                                   "? Font.Size",
                                   "Font.Size = R4:10.5165",
                                   "? Font.ColorIndex",
                                   "Font.ColorIndex = I4:14",
                                   "? Font.Bold",
                                   "Font.Bold = I4:0",
                                   "? Font.Italic",
                                   "Font.Italic = I4:0",
                                   "? Font.Underline",
                                   "Font.Underline = I4:0",
                                   "? Font.StrikeThrough",
                                   "Font.StrikeThrough = I4:0",
                                   "? Font.Scaling",
                                   "Font.Scaling = I4:100",
                                   "? Font.Subscript",
                                   "Font.Subscript = I4:0",
                                   "? Font.Superscript",
                                   "Font.Superscript = I4:0",
                                   "? Font.Shading",
                                   "Font.Shading",
                                   "? Shading.BackgroundPatternColorIndex",
                                   "Shading.BackgroundPatternColorIndex = I4:8",
                                   "? Shading.Texture",
                                   "Shading.Texture = I4:0",
                                   "? Font.Borders",
                                   "Font.Borders",
                                   "? Borders.Item",
                                   "Borders.Item(I4:1)",
                                   "? Border.LineStyle",
                                   "Border.LineStyle = I4:0"}));

    // Each format field and what Word gets for it.
    struct Case {
        std::function<void(CEditNode*)> format;
        // Left empty, this is all zeros, so the borders are set like the other members; a 1 in its
        // last field asks for them to be left alone.
        WORD_RUN_CONTEXT run;
        BOOL forceBlack;
        Lines want; // the values among the calls
    } cases[] = {
        {[](CEditNode* n) { n->m_Layout.lf.lfWeight = FW_BOLD, n->m_Layout.lf.lfItalic = 1; },
         {},
         FALSE,
         {"Font.Bold = I4:1", "Font.Italic = I4:1"}},
        {[](CEditNode* n) {
             // The kind picks the line style and the width can pick its heavier form: kind 1 gives
             // 1 at width 1 and 6 at width 3. Kind 8 further down has no style in Word and gives
             // 0, no underline.
             n->m_DecorationAttr.m_underlineKind = 1, n->m_DecorationAttr.m_underlineWidth = 1;
         },
         {},
         FALSE,
         {"Font.Underline = I4:1"}},
        {[](CEditNode* n) {
             n->m_DecorationAttr.m_underlineKind = 1, n->m_DecorationAttr.m_underlineWidth = 3;
         },
         {},
         FALSE,
         {"Font.Underline = I4:6"}},
        {[](CEditNode* n) {
             n->m_DecorationAttr.m_underlineKind = 2, n->m_DecorationAttr.m_underlineWidth = 3;
         },
         {},
         FALSE,
         {"Font.Underline = I4:3"}},
        {[](CEditNode* n) {
             n->m_DecorationAttr.m_underlineKind = 3, n->m_DecorationAttr.m_underlineWidth = 1;
         },
         {},
         FALSE,
         {"Font.Underline = I4:4"}},
        {[](CEditNode* n) {
             n->m_DecorationAttr.m_underlineKind = 4, n->m_DecorationAttr.m_underlineWidth = 3;
         },
         {},
         FALSE,
         {"Font.Underline = I4:23"}},
        {[](CEditNode* n) {
             n->m_DecorationAttr.m_underlineKind = 5, n->m_DecorationAttr.m_underlineWidth = 1;
         },
         {},
         FALSE,
         {"Font.Underline = I4:9"}},
        {[](CEditNode* n) {
             n->m_DecorationAttr.m_underlineKind = 6, n->m_DecorationAttr.m_underlineWidth = 3;
         },
         {},
         FALSE,
         {"Font.Underline = I4:26"}},
        {[](CEditNode* n) {
             n->m_DecorationAttr.m_underlineKind = 7, n->m_DecorationAttr.m_underlineWidth = 1;
         },
         {},
         FALSE,
         {"Font.Underline = I4:11"}},
        {[](CEditNode* n) { n->m_DecorationAttr.m_underlineKind = 8; }, {}, FALSE, {"Font.Underline = I4:0"}},
        {[](CEditNode* n) { n->m_DecorationAttr.m_lineThroughKind = 2; },
         {},
         FALSE,
         {"Font.StrikeThrough = I4:1"}},
        {[](CEditNode* n) { n->m_FontAttr.m_stretch = 1; }, {}, FALSE, {"Font.Scaling = I4:50"}},
        {[](CEditNode* n) { n->m_FontAttr.m_stretch = 2; }, {}, FALSE, {"Font.Scaling = I4:200"}},
        {[](CEditNode* n) { n->m_ScriptAttr.m_position = ATTR_SCRIPT_SUB; },
         {},
         FALSE,
         {"Font.Subscript = I4:1"}},
        {[](CEditNode* n) { n->m_ScriptAttr.m_position = ATTR_SCRIPT_SUPER; },
         {},
         FALSE,
         {"Font.Superscript = I4:1"}},
        {[](CEditNode* n) {
             // The background goes through the same colour index as the text, so 0xC0C0C0 becomes
             // 16. The pattern is mapped on its own: 6 becomes -12, while 7 falls back to 0.
             n->m_ShadingAttr.m_shadingColor = 0xC0C0C0, n->m_ShadingAttr.m_shadingPattern = 6;
         },
         {},
         FALSE,
         {"Shading.BackgroundPatternColorIndex = I4:16", "Shading.Texture = I4:-12"}},
        {[](CEditNode* n) { n->m_ShadingAttr.m_shadingPattern = 7; }, {}, FALSE, {"Shading.Texture = I4:0"}},
        {[](CEditNode* n) { n->m_ShadingAttr.m_borderKind = 1; }, {}, FALSE, {"Border.LineStyle = I4:1"}},
        {[](CEditNode* n) { n->m_ShadingAttr.m_borderKind = 2; }, {}, FALSE, {"Border.LineStyle = I4:0"}},
        {[](CEditNode* n) { n->m_ShadingAttr.m_borderKind = 1; }, {0, 0, 0, 1}, FALSE, {}},
        {[](CEditNode* n) { n->m_ColorAttr.m_color = 0x0000FF; }, {}, TRUE, {"Font.ColorIndex = I4:1"}},
        {[](CEditNode* n) { n->m_ColorAttr.m_color = 0x123456; }, {}, FALSE, {"Font.ColorIndex = I4:0"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<CEditChar> n(Char(u'a', cases[i].format));
        server.ClearLog();
        ApplyWordFont(sel, n.get(), cases[i].run, cases[i].forceBlack);
        const Lines calls = server.Calls();
        for (const std::string& want : cases[i].want)
            EXPECT_NE(std::find(calls.begin(), calls.end(), want), calls.end()) << want;
        // The case that keeps borders lists no wanted values, so the loop above checks nothing for
        // it; what counts is that no border call was made at all.
        if (cases[i].run.bKeepBorders) {
            EXPECT_TRUE(Only(calls, {"Font.Borders", "Border."}).empty());
        }
    }
}

// A COLORREF holds blue, green and red from the high byte down, so 0x0000FF is red and gives 6,
// and 0xFF0000 is blue and gives 2. Only exact colours match: 0x010101 is close to black but gives
// 0, Word's automatic colour, and not 1.
TEST_F(WordWriterTest, ColourIndexesFollowWordsColours) {
    const std::pair<COLORREF, int> colours[] = {
        {0x000000, 1},  {0x800000, 9}, {0x000080, 13}, {0x008080, 14}, {0x0000FF, 6}, {0x00FF00, 4},
        {0x008000, 11}, {0x00FFFF, 7}, {0x800080, 12}, {0x808000, 10}, {0xFFFF00, 3}, {0x808080, 15},
        {0xC0C0C0, 16}, {0xFF0000, 2}, {0xFF00FF, 5},  {0xFFFFFF, 8},  {0x010101, 0}, {0x00FF01, 0},
    };
    for (const auto& [colour, index] : colours)
        EXPECT_EQ(WordColorIndex(colour), index) << std::hex << colour;
}

// Neighbours of equal format are typed in one call, so a and b go out as "ab", while the bold c
// stands alone and d starts a new run. A label is typed ahead of its characters in a format of its
// own.
TEST_F(WordWriterTest, RunsSplitOnFormatAndLabels) {
    std::unique_ptr<CEditSentence> p(new CEditSentence);
    p->AppendChild(Char(u'a'));
    p->AppendChild(Char(u'b'));
    p->AppendChild(Char(u'c', Bold));
    p->AppendChild(Char(u'd'));
    // A numbered underline: its label goes before its run, below the line across.
    for (WCHAR ch : {u'x', u'y'})
        p->AppendChild(Char(ch, [](CEditNode* n) {
            n->m_BangoAttr.m_type = BANGO_KAKKO;
            n->m_BangoAttr.SetFace("Orvane Gaiji");
            n->m_DecorationAttr.m_underlineKind = 1;
            // The serial 3 in the bracketed type becomes the label "(３)", with a full-width digit.
            n->m_nSerial = 3;
        }));
    // Child 4 is the x, after a, b, c and d. It alone gets this value, and the label is expected
    // once, before "xy", and not again before the y.
    p->GetEditChild(4)->m_nSerialRun = 1;
    p->AppendChild(Char(u'z', [](CEditNode* n) {
        // This type takes its label from the text given here and not from a serial number.
        n->m_BangoAttr.m_type = BANGO_STRING;
        n->m_BangoAttr.m_text = u"ア";
    }));
    p->AppendChild(new CEditCR);
    p->AppendChild(Char(u'e'));
    p->AppendChild(new CEditCR);
    p->AppendChild(Char(u'f')); // after the last line break: never typed
    // The first field is the indent in hundredths of a millimetre: 250 is 2.5 mm, or the 7.08661
    // points set after each paragraph mark.
    const Lines calls = Write(p.get(), WORD_RUN_CONTEXT{250, 0, 1, 0});
    ExpectLookedUpFirst();
    EXPECT_EQ(Text(calls), (Lines{"Selection.TypeText(BSTR:\"ab\")", "Selection.TypeText(BSTR:\"c\")",
                                  "Selection.TypeText(BSTR:\"d\")", "Selection.TypeText(BSTR:\"(３)\")",
                                  "Selection.TypeText(BSTR:\"xy\")", "Selection.TypeText(BSTR:\"ア\")",
                                  "Selection.TypeText(BSTR:\"z\")", "Selection.TypeParagraph()",
                                  "ParagraphFormat.LeftIndent = R4:7.08661", "Selection.TypeText(BSTR:\"e\")",
                                  "Selection.TypeParagraph()", "ParagraphFormat.LeftIndent = R4:7.08661"}));
    // The label's own font, around a subscript; superscript when the sheet read last was vertical.
    const auto label = std::find(calls.begin(), calls.end(), "Selection.TypeText(BSTR:\"(３)\")");
    // Both searches must succeed before their results are used as the ends of a range; the second
    // looks only in front of the label.
    ASSERT_NE(label, calls.end());
    const auto before = std::find(calls.begin(), label, "Selection.TypeText(BSTR:\"d\")");
    ASSERT_NE(before, label);
    // The range starts behind the "d" and ends two calls after the label, just far enough to
    // include the subscript being switched off again. Font.Shading and Font.Borders would match
    // the prefix too, so their absence shows that a label leaves both alone.
    EXPECT_EQ(
        Only(Lines(before + 1, label + 3), {"Font."}),
        (Lines{"Font.Name = BSTR:\"Orvane Gaiji\"", "Font.Size = R4:10.5", "Font.ColorIndex = I4:1",
               "Font.Bold = I4:0", "Font.Italic = I4:0", "Font.Underline = I4:0", "Font.StrikeThrough = I4:0",
               "Font.Scaling = I4:100", "Font.Subscript = I4:1", "Font.Subscript = I4:0"}));
    SheetIsVertical = 1;
    const Lines down = Write(p.get());
    // Two labels, the number and the given text, so the superscript is switched on twice.
    EXPECT_EQ(Only(down, {"Font.Superscript = I4:1"}).size(), 2u);
}

// Covers a question whose number is followed by an answer and two score marks. The same paragraph
// is written with answers shown and hidden, and only the typed text of the answer may differ.
TEST_F(WordWriterTest, NumbersHangTheParagraphAndAnswersHide) {
    std::unique_ptr<CEditSentence> p(new CEditSentence);
    CEditDmonno* big = new CEditDmonno(2);
    // The wide space around a number is typed in a call of its own, in front of this one and
    // behind the smaller one below, so the frame of the big number does not take it in.
    big->SetText(u"\u3000１");
    big->m_Layout.nWidth = 1000;
    p->AppendChild(big);
    CEditMonno* small = new CEditMonno(1);
    small->SetText(u"(1)\u3000");
    // This width alone sets the hanging indent: 1500 is 15 mm, or 42.5197 points, and not the 2500
    // that both numbers add up to. It takes effect after the paragraph mark; while the numbers are
    // typed the indent is 0.
    small->m_Layout.nWidth = 1500;
    p->AppendChild(small);
    p->AppendChild(Char(u'問'));
    p->AppendChild(new CEditCR);
    // Fill ends the answer with a line break of its own, which gives no paragraph mark in Word:
    // only the indent follows the answer's text.
    CEditCyukai* answer = Fill(new CEditCyukai, u"abc漢");
    p->AppendChild(answer);
    CEditHaiten* score = new CEditHaiten;
    score->SetText(u"(5点)");
    score->m_Haiten.m_p1 = 5;
    p->AppendChild(score);
    // Unlike the score above, this one is given no points, and its text is not typed although it
    // has one.
    CEditHaiten* none = new CEditHaiten;
    none->SetText(u"(点)");
    p->AppendChild(none);
    p->AppendChild(new CEditCR);
    for (int shown : {1, 0}) {
        SCOPED_TRACE(shown ? "answers shown" : "answers hidden");
        // A hidden answer keeps its width by spaces of the same kind: a, b and c become three
        // narrow ones and 漢 a wide one.
        ShowInlineAnswers = shown;
        const Lines calls = Write(p.get(), WORD_RUN_CONTEXT{0, 0, 1, 0});
        EXPECT_EQ(Text(calls),
                  (Lines{"Selection.TypeText(BSTR:\"　\")", "Selection.TypeText(BSTR:\"１\")",
                         "ParagraphFormat.LeftIndent = R4:0", "Selection.TypeText(BSTR:\"(1)\")",
                         "Selection.TypeText(BSTR:\"　\")", "ParagraphFormat.LeftIndent = R4:0",
                         "Selection.TypeText(BSTR:\"問\")", "Selection.TypeParagraph()",
                         "ParagraphFormat.LeftIndent = R4:42.5197",
                         shown ? "Selection.TypeText(BSTR:\"abc漢\")" : "Selection.TypeText(BSTR:\"   　\")",
                         "ParagraphFormat.LeftIndent = R4:42.5197", "Selection.TypeText(BSTR:\"(5点)\")",
                         "Selection.TypeParagraph()", "ParagraphFormat.LeftIndent = R4:42.5197"}));
        // The framed big number is boxed and black while it is typed, and keeps its own format.
        const auto number = std::find(calls.begin(), calls.end(), "Selection.TypeText(BSTR:\"１\")");
        ASSERT_NE(number, calls.end());
        // Only the last two of these calls belong to the number itself; earlier ones come from
        // what was typed before it.
        const Lines font = Only(Lines(calls.begin(), number), {"Font.ColorIndex", "Border.LineStyle"});
        ASSERT_GE(font.size(), 2u);
        EXPECT_EQ(Lines(font.end() - 2, font.end()),
                  (Lines{"Font.ColorIndex = I4:1", "Border.LineStyle = I4:1"}));
        // The frame is set on the node just for the typing. Were it not taken back, the second
        // pass of this loop and any later use of the sheet would see a changed format.
        EXPECT_EQ(big->m_ShadingAttr.m_borderKind, 0);
    }
}

// The document form named in AddOLEObject, read while it exists.
struct CEmbedded {
    std::string progId, path, bytes;
};

// Formulas and kanbun blocks go to Word as files that its OLE call inserts. The test catches each
// file during that call, then checks its name, its content and what is left of it and of the nodes
// afterwards.
TEST_F(WordWriterTest, FormulasAndKanbunBlocksBecomeDocumentFormObjects) {
    std::vector<CEmbedded> embedded;
    // Runs while AddOLEObject is being called, the only moment at which the file can be read, as
    // the writer deletes it after the insertion.
    server.Watch("InlineShapes.AddOLEObject", [&](const std::vector<const VARIANT*>& args) {
        CEmbedded e;
        e.progId = RecordingUtf8(args[0]->bstrVal);
        e.path = RecordingUtf8(args[1]->bstrVal);
        std::ifstream in(e.path, std::ios::binary);
        e.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        embedded.push_back(e);
    });
    std::unique_ptr<CEditSentence> p(new CEditSentence);
    // A formula of one character and its own kind of line break, enough for a form that can be
    // drawn.
    auto formula = [](WCHAR ch) {
        CEditMath* m = new CEditMath;
        m->AppendChild(new CEditMathChar(ch));
        m->AppendChild(new CEditMathCR);
        return m;
    };
    CEditMath* plain = formula(u'x');
    p->AppendChild(plain);
    CEditCyukai* answer = new CEditCyukai;
    CEditMath* inAnswer = formula(u'y');
    answer->AppendChild(inAnswer);
    answer->AppendChild(new CEditCR);
    p->AppendChild(answer);
    CEditKan* kan = new CEditKan;
    kan->BuildFrameFromText(u"学", FALSE, nullptr);
    p->AppendChild(kan);
    p->AppendChild(new CEditCR);
    p->AppendChild(Char(u'後'));
    p->AppendChild(new CEditCR);
    for (int shown : {1, 0}) {
        SCOPED_TRACE(shown ? "answers shown" : "answers hidden");
        ShowInlineAnswers = shown;
        // Holds the objects of one pass only, since the watcher stays in place and would go on
        // adding.
        embedded.clear();
        const Lines calls = Write(p.get());
        // The entries are used by index below, in the order of the paragraph: the plain formula,
        // the one in the answer, the kanbun block.
        ASSERT_EQ(embedded.size(), 3u);
        EXPECT_EQ(embedded[0].progId, "Nessik.Document");
        EXPECT_EQ(embedded[1].progId, "Nessik.Document");
        EXPECT_EQ(embedded[2].progId, "Pavrin.Document");
        for (const CEmbedded& e : embedded) {
            const std::string name = e.path.substr(e.path.rfind('/') + 1);
            const std::string extension = e.progId == "Nessik.Document" ? ".QMI" : ".QMH";
            // The file name starts with the letters of its extension, so a formula's file begins
            // with QMI and ends with .QMI, and a block's does the same with QMH.
            EXPECT_EQ(name.substr(0, 3), extension.substr(1));
            EXPECT_EQ(name.substr(name.size() - 4), extension);
            EXPECT_EQ(std::count_if(name.begin(), name.end(), ::islower), 0) << name;
            EXPECT_FALSE(std::ifstream(e.path).good()) << "deleted after its insertion";
            EXPECT_EQ(e.bytes.rfind("<?xml version='1.0' encoding='Shift-JIS'?>", 0), 0u);
        }
        const bool hiddenId = !shown;
        // Hiding answers marks even the formula outside the answer.
        EXPECT_EQ(embedded[0].bytes.find("id=\"cyukaiinvisible\"") != std::string::npos, hiddenId);
        EXPECT_EQ(embedded[2].bytes.find("cyukaiinvisible"), std::string::npos) << "kunten files never";
        // The formula in the answer is written as one, and its mode is its own again.
        EXPECT_EQ(embedded[0].bytes.find("qmtype=\"cyukai\""), std::string::npos);
        EXPECT_NE(embedded[1].bytes.find("qmtype=\"cyukai\""), std::string::npos);
        // The writer switches the formula's mode while it makes the file and has to put it back.
        // The parents are checked as well, because the nodes must still hang in the same places of
        // the sheet for the next pass.
        EXPECT_EQ(inAnswer->m_nMode, 0);
        EXPECT_EQ(inAnswer->GetParent(), answer);
        EXPECT_EQ(kan->GetParent(), p.get());
        // The formula's form draws as the formula: black strokes on white. A kunten form holds
        // no formula, and bytes that are no form draw nothing.
        QImage picture;
        // Draws from the bytes caught above, as the file itself is gone by now.
        ASSERT_TRUE(DrawFormulaDocumentForm(Bytes(embedded[0].bytes), &picture));
        EXPECT_GT(picture.width(), 2);
        EXPECT_GT(picture.height(), 2);
        EXPECT_GT(CountBlack(picture), 0);
        EXPECT_FALSE(DrawFormulaDocumentForm(Bytes(embedded[2].bytes), &picture));
        EXPECT_FALSE(DrawFormulaDocumentForm(Bytes("<math"), &picture));
        EXPECT_EQ(Only(calls, {"InlineShapes.AddOLEObject"})[0],
                  "InlineShapes.AddOLEObject(&BSTR:\"Nessik.Document\", &BSTR:\"" + embedded[0].path +
                      "\", &BOOL:0, &BOOL:0, &ERR, &ERR, &ERR, &ERR)");
        // The kanbun block's line break is taken with it, and its paragraph mark follows.
        const Lines text = Text(calls);
        EXPECT_EQ(Lines(text.end() - 4, text.end()),
                  (Lines{"Selection.TypeParagraph()", "Selection.TypeText(BSTR:\"後\")",
                         "Selection.TypeParagraph()", "ParagraphFormat.LeftIndent = R4:0"}));
    }
    // A kunten editor that is not there loses the block only.
    server.Raise("InlineShapes.AddOLEObject", "Pavrin.Document is not registered", 3);
    ShowInlineAnswers = 1;
    const Lines calls = Write(p.get());
    const Lines text = Text(calls);
    // The character after the block is still typed, preceded by the paragraph mark. The closing
    // mark and its indent, the last two lines, are left out of the comparison.
    EXPECT_EQ(Lines(text.end() - 4, text.end() - 2),
              (Lines{"Selection.TypeParagraph()", "Selection.TypeText(BSTR:\"後\")"}));
}

// A table of one cell with one line is typed as text with a border around it. Larger ones become
// Word tables, and in vertical writing the grid is turned.
TEST_F(WordWriterTest, OneLineCellsAreBorderedTextOtherTablesWordTables) {
    std::unique_ptr<CEditSentence> p(new CEditSentence);
    CEditTable* one = new CEditTable;
    one->CreateCells(1, 1);
    // Index 0 puts the character ahead of anything the new cell already holds.
    one->GetCell(0, 0)->InsertChild(0, Char(u'枠'));
    p->AppendChild(one);
    p->AppendChild(new CEditCR);
    const Lines boxed = Write(p.get(), WORD_RUN_CONTEXT{300, 0, 1, 0});
    EXPECT_TRUE(Only(boxed, {"Tables.Add"}).empty());
    EXPECT_EQ(
        Only(boxed, {"Border.LineStyle", "Selection.TypeText(BSTR:\"枠"}),
        (Lines{"Border.LineStyle = I4:1", "Selection.TypeText(BSTR:\"枠\")", "Border.LineStyle = I4:0"}));
    // Kept borders: the character formatter does not touch the border inside the box.
    EXPECT_EQ(Only(boxed, {"Font.Borders"}).size(), 2u);

    struct Case {
        const char* what;
        BOOL vertical;
        Lines add;
        // In vertical writing rows and columns change places and the order is reversed: sheet cell
        // (r, k), counted from 0, is Word's row k + 1 and column 2 - r. So (0, 0) is Word's (1, 2)
        // and (1, 2) is its (3, 1). The seventh entry is the bottom right cell of Word's grid,
        // visited once more after the contents.
        Lines cells; // Word cells in the sheet's order of cells
    } cases[] = {
        {"across",
         FALSE,
         {"Tables.Add(DISPATCH:Range, I4:2, I4:3)"},
         {"Table.Cell(I4:1, I4:1)", "Table.Cell(I4:1, I4:2)", "Table.Cell(I4:1, I4:3)",
          "Table.Cell(I4:2, I4:1)", "Table.Cell(I4:2, I4:2)", "Table.Cell(I4:2, I4:3)",
          "Table.Cell(I4:2, I4:3)"}},
        {"down",
         TRUE,
         {"Tables.Add(DISPATCH:Range, I4:3, I4:2)"},
         {"Table.Cell(I4:1, I4:2)", "Table.Cell(I4:2, I4:2)", "Table.Cell(I4:3, I4:2)",
          "Table.Cell(I4:1, I4:1)", "Table.Cell(I4:2, I4:1)", "Table.Cell(I4:3, I4:1)",
          "Table.Cell(I4:3, I4:2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet.reset(new CEditPrint);
        // The direction is set on the sheet alone, not in SheetIsVertical, so the sentence has to
        // be part of the sheet for the writer to find it.
        sheet->m_Layout.nVertical = c.vertical;
        // 2540 is 72 points, the position at which the text counts as being back at the margin.
        sheet->SetMargins(RECT{2540, 0, 0, 0});
        CEditSentence* q = new CEditSentence;
        CEditTable* grid = new CEditTable;
        grid->CreateCells(2, 3);
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 3; ++k) {
                CEditNode* cell = grid->GetCell(r, k);
                // Each width and height is different, so a mix-up shows. Turned, the widths 1000,
                // 2000 and 3000 become Word's row heights, and the heights become column widths,
                // the second row's 1000 first, as 28.3465 points, then 14.1732 for 500.
                cell->m_Layout.nWidth = 1000 * (k + 1);
                cell->m_Layout.nHeight = 500 * (r + 1);
                cell->InsertChild(0, Char((WCHAR)(u'A' + r * 3 + k)));
            }
        q->AppendChild(grid);
        q->AppendChild(new CEditCR);
        sheet->AppendChild(q);
        // Answers for three questions in turn, 200, 120 and 72 points. The last equals the left
        // margin, so the writer stops asking after the third.
        server.Answer("Selection.Information", {200, 120, 72});
        const Lines calls = Write(q, WORD_RUN_CONTEXT{0, 0, 1, 0});
        ExpectLookedUpFirst();
        EXPECT_EQ(Only(calls, {"Tables.Add"}), c.add);
        EXPECT_EQ(Only(calls, {"Table.Cell"}).size(), c.vertical ? 9u : 7u);
        const Lines cellCalls = Only(calls, {"Table.Cell"});
        // The last seven are the six cells and the return to the corner; in vertical writing two
        // more calls come before them.
        EXPECT_EQ(Lines(cellCalls.end() - 7, cellCalls.end()), c.cells);
        EXPECT_EQ(Only(calls, {"Table.#"}), (Lines{"Table.#113 = R4:0", "Table.#114 = R4:0",
                                                   "Table.#115 = R4:0", "Table.#116 = R4:0"}));
        EXPECT_EQ(Only(calls, {"Table.AutoFitBehavior"}), (Lines{"Table.AutoFitBehavior(I4:1)"}));
        EXPECT_EQ(Only(calls, {"Selection.MoveRight"}), (Lines{"Selection.MoveRight(&I4:1, &I4:2, &I4:0)"}));
        if (c.vertical) {
            EXPECT_EQ(Only(calls, {"Rows.", "Row.", "Columns.#"}),
                      (Lines{"Rows.#13 = R4:0", "Rows.#14 = R4:0", "Rows.#20 = R4:0", "Rows.#21 = R4:0",
                             "Rows.#17 = R4:0", "Rows.Item(I4:1)", "Row.Height = R4:28.3465",
                             "Rows.Item(I4:2)", "Row.Height = R4:56.6929", "Rows.Item(I4:3)",
                             "Row.Height = R4:85.0394", "Columns.#106 = I4:3", "Columns.#105 = R4:28.3465",
                             "Columns.#106 = I4:3", "Columns.#105 = R4:14.1732"}));
            // Out of the table: paragraph marks until the text stands at the margin again.
            EXPECT_EQ(Only(calls, {"Selection.Information"}).size(), 3u);
            EXPECT_EQ(Only(calls, {"Selection.Orientation = I4:1"}).size(), 1u);
        } else {
            EXPECT_TRUE(Only(calls, {"Rows.", "Selection.Information", "Selection.Orientation"}).empty());
        }
        // The server is shared by both cases, so the prepared answers are taken back before the
        // next one.
        server.Answer("Selection.Information", {});
    }
}

// The base is typed first as ordinary text. Then the selection is drawn back over it, given the
// reading as a phonetic guide and moved forward again; the -2 and the 2 are the two characters of
// the base.
TEST_F(WordWriterTest, RubyIsAPhoneticGuideOverItsBase) {
    auto ruby = [](const char* baseFace) {
        CEditRuby* r = new CEditRuby;
        CEditRubyBase* base = Fill(new CEditRubyBase, u"漢字");
        for (int i = 0; i < 2; ++i) std::strcpy(base->GetEditChild(i)->m_Layout.lf.lfFaceName, baseFace);
        r->AppendChild(base);
        CEditRubyText* reading = Fill(new CEditRubyText, u"かa");
        // The guide takes font and size from the first character of the reading, and both @ signs
        // are removed from the face name.
        std::strcpy(reading->GetEditChild(0)->m_Layout.lf.lfFaceName, "@@Orvane Gaiji");
        // 1.76 mm is 4.989 points, passed on as the whole number 5.
        reading->GetEditChild(0)->m_Layout.lf.lfHeight = -176;
        r->AppendChild(reading);
        return r;
    };
    struct Case {
        const char* what;
        const char* baseFace;
        // Goes into the second field of the run context. It turns base and reading into spaces of
        // matching width, and the guide is then made even over a base that would otherwise go
        // without.
        int hide;
        Lines guide;
    } cases[] = {
        {"a guide",
         "Ariel",
         0,
         {"Selection.MoveStart(&I4:1, &I4:-2)",
          "Range.PhoneticGuide(BSTR:\"かa\", I4:2, I4:0, I4:5, BSTR:\"Orvane Gaiji\")",
          "Selection.Move(&I4:1, &I4:2)"}},
        {"a gaiji base shows as it is", "Orvane Gaiji", 0, {}},
        {"hidden answers hide the reading too",
         "Orvane Gaiji",
         1,
         {"Selection.MoveStart(&I4:1, &I4:-2)",
          "Range.PhoneticGuide(BSTR:\"　 \", I4:2, I4:0, I4:5, BSTR:\"Orvane Gaiji\")",
          "Selection.Move(&I4:1, &I4:2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CEditSentence> p(new CEditSentence);
        p->AppendChild(ruby(c.baseFace));
        p->AppendChild(new CEditCR);
        const Lines calls = Write(p.get(), WORD_RUN_CONTEXT{0, c.hide, 1, 0});
        // The base is typed once, either as it is or, when hidden, as two wide spaces.
        EXPECT_EQ(Only(calls, {"Selection.TypeText(BSTR:\"漢字", "Selection.TypeText(BSTR:\"　　"}).size(),
                  1u);
        // The open bracket after Move keeps MoveStart and MoveRight from matching that prefix.
        EXPECT_EQ(Only(calls, {"Selection.MoveStart", "Range.PhoneticGuide", "Selection.Move("}), c.guide);
    }
}

// Shows how far each failure reaches. A refused table is lost alone and the document still counts
// as complete. Refused text ends its paragraph, so the table behind it is not tried, but the third
// paragraph is written and the result is FALSE. A page setup that fails stops the work before any
// text.
TEST_F(WordWriterTest, FailuresLoseTheirObjectOrCutTheDocumentShort) {
    sheet->AppendChild(Fill(new CEditSentence, u"一"));
    CEditSentence* second = new CEditSentence;
    // In the third case this is the fourth text call: a lone space goes before each of the two
    // paragraphs' characters, so the order is space, 一, space, 二.
    second->AppendChild(Char(u'二'));
    CEditTable* grid = new CEditTable;
    grid->CreateCells(2, 2);
    second->AppendChild(grid);
    second->AppendChild(new CEditCR);
    sheet->AppendChild(second);
    sheet->AppendChild(Fill(new CEditSentence, u"三"));
    struct Case {
        const char* what;
        std::function<void(CRecordingServer&)> script;
        BOOL complete;
        Lines typed; // what was sent, a refused call too
        bool table;
    } cases[] = {
        {"everything", [](CRecordingServer&) {}, TRUE, {"一", "二", "三"}, true},
        {"a table that Word refuses",
         [](CRecordingServer& s) { s.Raise("Tables.Add", "no"); },
         TRUE,
         {"一", "二", "三"},
         true},
        {"a paragraph whose text is refused",
         [](CRecordingServer& s) { s.Raise("Selection.TypeText", "no", 4); },
         FALSE,
         {"一", "二", "三"},
         false},
        {"a page setup that fails",
         [](CRecordingServer& s) { s.Forget("PageSetup.Gutter"); },
         FALSE,
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own server, so a raised error or a forgotten member ends with the
        // case. The document is declared after it and is released first.
        CRecordingServer fresh;
        AddWordClasses(fresh);
        c.script(fresh);
        CWordDocument d(fresh.Create(u"Document"));
        CWordWriter writer(storage);
        CWriteContext ctx;
        EXPECT_EQ(writer.WriteWordDocument(sheet.get(), d, &ctx, nullptr), c.complete);
        const std::string prefix = "Selection.TypeText(BSTR:\"";
        Lines typed;
        for (const std::string& l : Only(fresh.Calls(), {prefix.c_str()}))
            if (l != "Selection.TypeText(BSTR:\" \")")
                typed.push_back(l.substr(prefix.size(), l.size() - prefix.size() - 2));
        EXPECT_EQ(typed, c.typed);
        // A refused call is logged as well, so this tells whether the table was tried, not whether
        // it was made.
        EXPECT_EQ(!Only(fresh.Calls(), {"Tables.Add"}).empty(), c.table);
    }
}

} // namespace
