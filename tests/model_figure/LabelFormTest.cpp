// The text form of formula labels in the figure editor's build: the structures it reads and
// writes, the sizes and faces it carries, and the characters that cp932 has no form for.
#include "tests/model/mathml/MathMLTestUtil.h"

#include "model/edit/BuildGuard.h"
#include "model/edit/NodeCodes.h"
#include "model/figure/LabelFonts.h"
#include "model/core/Switches.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/Mapper.h"
#include "platform/afx/Afx.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <memory>
#include <string>
#include <vector>

using namespace mathml_test;

namespace {

// A surrogate pair is joined into one code point before it is encoded. D835 DC65 gives 0x10000 +
// (0x35 << 10) + 0x65 = 0x1D465, written as four bytes. The cast to char16_t keeps a unit at 16
// bits, so the range tests see the plain value whatever type WCHAR is.
std::string Utf8(const CStringW& w) {
    std::string out;
    for (int i = 0; i < w.GetLength(); ++i) {
        unsigned c = (char16_t)w.GetAt(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < w.GetLength())
            c = 0x10000 + ((c - 0xD800) << 10) + ((char16_t)w.GetAt(++i) - 0xDC00);
        // The bounds are the largest values that fit one, two and three UTF-8 bytes. The arc
        // 0x2322 takes the three-byte branch: 0xE0 | 2, 0x80 | 0x0C, 0x80 | 0x22, which is E2 8C
        // A2.
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            out += (char)(0xC0 | (c >> 6)), out += (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += (char)(0xE0 | (c >> 12)), out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        } else {
            out += (char)(0xF0 | (c >> 18)), out += (char)(0x80 | ((c >> 12) & 0x3F));
            out += (char)(0x80 | ((c >> 6) & 0x3F)), out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The label text as cp932, from a UTF-16 literal.
std::string Cp932(const char16_t* text) {
    // The cast takes the literal's units as WCHAR, so it holds only where WCHAR is 16 bits wide. A
    // character with no cp932 form is lost here; such characters have to go into a formula through
    // AddText or as numeric references.
    return CString((const WCHAR*)text).str();
}

// The result is in cp932, as SetMathXml takes it, so it can be read back unchanged. To compare it
// with a literal holding characters beyond ASCII, pass it through Bare first.
std::string Written(CEditEditMath& root) {
    CString xml;
    root.GetMathXml(xml);
    return xml.str();
}

// The written text in UTF-8 without its attributes: the element structure and the texts.
std::string Bare(const std::string& cp932) {
    // The blank before the name is part of the match, so <mi mathsize="11pt"> becomes <mi>. There
    // is one alternative for each kind of quote, because a value may contain the other kind. The
    // pattern is static so that it is compiled once.
    static const std::regex kAttribute(" [a-zA-Z:-]+=\"[^\"]*\"| [a-zA-Z:-]+='[^']*'");
    return std::regex_replace(Utf8(CStringW(cp932.c_str())), kAttribute, "");
}

// The root's first child is the formula; the root's own closing break comes after it. An empty
// root gives null, and since many tests use the result directly, they assert that SetMathXml
// returned 1 beforehand.
CEditNode* Formula(CEditEditMath& root) {
    return root.GetChildCount() > 0 ? root.GetEditChild(0) : nullptr;
}

// A missing node becomes a readable text, so a failed comparison names it instead of crashing the
// test run.
std::string TextOf(CEditNode* n) {
    return n ? Utf8(n->GetText()) : std::string("(none)");
}

// A root holding a formula built in code, closed as SetMathXml closes it.
void Hold(CEditEditMath& root, CEditMath* formula) {
    // Two breaks are needed: CloseRow puts one at the end of the formula's own row, and the root
    // gets another after the formula. The formula is allocated by the caller and handed over to
    // the root here; the tests do not delete it.
    CloseRow(formula);
    root.AppendChild(formula);
    root.AppendChild(new CEditMathCR);
}

} // namespace

TEST(LabelForm, AnIntegralWithLimitsReadsAsItsLayoutAndWritesItsScriptsInRows) {
    CEditEditMath root;
    // The integral sign does have a cp932 form, so it can go through Cp932 as an ordinary
    // character.
    ASSERT_EQ(root.SetMathXml(
                  Cp932(u"<math><msubsup><mo>∫</mo><mn>0</mn><mn>1</mn></msubsup><mi>x</mi></math>").c_str()),
              1);
    CEditNode* f = Formula(root);
    ASSERT_NE(f, nullptr);
    // The three children are the integral layout, the x and the formula's closing break.
    ASSERT_EQ(f->GetChildCount(), 3);
    CEditNode* integral = f->GetEditChild(0);
    ASSERT_EQ((DWORD)integral->GetType(), NodeCode::EditIntegralSubsup);
    // Row 0 is the upper limit, row 1 the lower.
    ASSERT_EQ(integral->GetChildCount(), 4);
    EXPECT_EQ(TextOf(integral->GetEditChild(0)), "1");
    EXPECT_EQ((DWORD)integral->GetEditChild(1)->GetType(), NodeCode::EditMathCR);
    EXPECT_EQ(TextOf(integral->GetEditChild(2)), "0");
    EXPECT_EQ(TextOf(f->GetEditChild(1)), "x");
    EXPECT_EQ((DWORD)f->GetEditChild(2)->GetType(), NodeCode::EditMathCR);

    const std::string xml = Written(root);
    // The markup gives the lower limit first and the upper second, while the layout holds them the
    // other way round, so the writer has to swap them back. The limits, bare digits in the source,
    // come out in mrow elements.
    EXPECT_EQ(Bare(xml), "<math><msubsup><mo>∫</mo><mrow><mn>0</mn></mrow><mrow><mn>1</mn></mrow></msubsup>"
                         "<mi>x</mi></math>");
    CEditEditMath back;
    ASSERT_EQ(back.SetMathXml(xml.c_str()), 1);
    // The dump compares the node trees and the second writing compares the text. A format lost
    // while reading could show in one and not in the other.
    EXPECT_EQ(Dump(Formula(back)), Dump(f));
    EXPECT_EQ(Written(back), xml);
}

// The written size is a rounded one, so a size can change on a round trip: 400 units are written
// as 11pt, and 11pt is read back as 388. Both 373 and 371 units share 10.5pt.
TEST(LabelForm, SizesAreWrittenInHalfPointsAndReadBackInUnits) {
    const struct {
        int size;
        const char* written;
    } cases[] = {{400, "11pt"}, {420, "12pt"}, {373, "10.5pt"}, {371, "10.5pt"}, {353, "10pt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        CEditEditMath root;
        CEditMath* f = new CEditMath;
        Fmt fmt;
        fmt.size = c.size;
        AddText(f, u"a", fmt);
        Hold(root, f);
        const std::string xml = Written(root);
        EXPECT_NE(xml.find(std::string("mathsize=\"") + c.written + "\""), std::string::npos) << xml;
    }
    CEditEditMath back;
    ASSERT_EQ(back.SetMathXml("<math><mi mathsize=\"11pt\">a</mi></math>"), 1);
    CEditNode* a = Formula(back)->GetEditChild(0);
    // A unit is a hundredth of a millimetre, 2540 to the inch: 11 * 2540 / 72 = 388.06, kept as
    // 388. The font height is the same number negated, which in GDI asks for a character height
    // and not a cell height.
    EXPECT_EQ(a->m_FontAttr.m_size, 388);
    EXPECT_EQ(a->m_Layout.lf.lfHeight, -388);
}

TEST(LabelForm, MultiscriptsWithACombinationLetterReadAsItsOwnLayout) {
    const char* const text = "<math><mmultiscripts><mi>%s</mi><mn>2</mn><none/><mprescripts><mn>5</mn><none/>"
                             "</mprescripts></mmultiscripts></math>";
    char xml[256];
    std::snprintf(xml, sizeof xml, text, "C");
    CEditEditMath root;
    ASSERT_EQ(root.SetMathXml(xml), 1);
    CEditNode* layout = Formula(root)->GetEditChild(0);
    ASSERT_EQ((DWORD)layout->GetType(), NodeCode::EditOPresubSub);
    // The letter is held in the layout's own m_Letter and is not among its children. The four
    // children are therefore the two script rows with one digit and one break each.
    EXPECT_EQ(Utf8(static_cast<CEditOPresubSub*>(layout)->m_Letter.GetText()), "C");
    // Row 0 the pre-subscript, row 1 the subscript.
    ASSERT_EQ(layout->GetChildCount(), 4);
    EXPECT_EQ(TextOf(layout->GetEditChild(0)), "5");
    EXPECT_EQ(TextOf(layout->GetEditChild(2)), "2");
    const std::string written = Written(root);
    // The letter was read from an mi and is written as an mo, and the scripts gain mrow elements.
    // The round trip below therefore starts from the written text and not from the source.
    EXPECT_EQ(Bare(written),
              "<math><mmultiscripts><mo>C</mo><mrow><mn>2</mn></mrow><none/><mprescripts><mrow>"
              "<mn>5</mn></mrow><none/></mprescripts></mmultiscripts></math>");
    CEditEditMath again;
    ASSERT_EQ(again.SetMathXml(written.c_str()), 1);
    EXPECT_EQ(Written(again), written);

    // Any other letter is a plain pre-subscript layout with its base in a row.
    std::snprintf(xml, sizeof xml, text, "D");
    // The same root is used again: reading replaces the formula it held, so child 0 is the new
    // one.
    ASSERT_EQ(root.SetMathXml(xml), 1);
    EXPECT_EQ((DWORD)Formula(root)->GetEditChild(0)->GetType(), NodeCode::EditPresubSub);
}

TEST(LabelForm, CharactersWithoutACp932FormSurviveAsReferences) {
    // The arc accent, the vertical braces, the two-way arrows, the triple prime and the
    // private arrows: the code page would turn each into "?".
    const char16_t chars[] = {0x2322, 0xFE37, 0xFE38, 0x2194, 0x21C4, 0x2034, 0xF576, 0xF577, 0xF578};
    for (char16_t ch : chars) {
        SCOPED_TRACE((int)ch);
        CEditEditMath root;
        CEditMath* f = new CEditMath;
        // The character stands between a plain letter and a markup character, so one formula needs
        // three ways of writing side by side. The closing 0 is needed because the text is passed
        // on as a bare pointer.
        const char16_t text[] = {u'a', ch, u'<', 0};
        AddText(f, text);
        Hold(root, f);
        const std::string xml = Written(root);
        // This search works because a label is written without an XML declaration, whose "<?"
        // would match as well.
        EXPECT_EQ(xml.find('?'), std::string::npos) << xml;
        char ref[16];
        // References are decimal: 0x2322 is expected as &#8994;. The longest one here has five
        // digits, eight characters in all, which fits the buffer.
        std::snprintf(ref, sizeof ref, "&#%d;", (int)ch);
        EXPECT_NE(xml.find(ref), std::string::npos) << xml;

        CEditEditMath back;
        ASSERT_EQ(back.SetMathXml(xml.c_str()), 1);
        std::string all;
        CEditNode* g = Formula(back);
        // The characters may lie in several nodes, so their texts are joined. The loop also passes
        // over the closing break, which must add nothing.
        for (int i = 0; i < g->GetChildCount(); ++i) all += TextOf(g->GetEditChild(i));
        EXPECT_EQ(all, Utf8(CStringW((const WCHAR*)text)));
        EXPECT_EQ(Written(back), xml);
    }
}

TEST(LabelForm, AMarkupCharacterIsWrittenAsCdata) {
    CEditEditMath root;
    CEditMath* f = new CEditMath;
    AddText(f, u"<");
    Hold(root, f);
    const std::string xml = Written(root);
    // Written bare, the character would open a tag and the text could not be read back.
    EXPECT_NE(xml.find("<![CDATA[<]]>"), std::string::npos) << xml;
    CEditEditMath back;
    ASSERT_EQ(back.SetMathXml(xml.c_str()), 1);
    EXPECT_EQ(TextOf(Formula(back)->GetEditChild(0)), "<");
}

TEST(LabelForm, ALongFaceIsCutAtAWholeCharacter) {
    // 20 two-byte characters: 40 bytes, cut to 30 so that no lead byte is left alone.
    std::string face;
    for (int i = 0; i < 20; ++i) face += "\x82\x60"; // Ａ
    const std::string xml = "<math><mi mathfamily=\"" + face + "\">x</mi></math>";
    CEditEditMath root;
    ASSERT_EQ(root.SetMathXml(xml.c_str()), 1);
    CEditNode* x = Formula(root)->GetEditChild(0);
    const char* stored = x->m_FontAttr.m_face;
    // The field has 32 bytes, the terminating zero included, which leaves 31 for the name: 15
    // whole characters take 30, and the 31st byte would be a lead byte without its trail byte.
    // This is an ASSERT because the next line reads up to the terminator.
    ASSERT_LT(strnlen(stored, 32), 32u);
    EXPECT_EQ(std::string(stored), face.substr(0, 30));
    // The layout's font has its own copy of the face, which must be cut at the same place.
    EXPECT_LT(strnlen(x->m_Layout.lf.lfFaceName, LF_FACESIZE), (size_t)LF_FACESIZE);
    EXPECT_EQ(std::string(x->m_Layout.lf.lfFaceName), face.substr(0, 30));
}

TEST(LabelForm, SheetOnlyMarksAreNotReadOrWritten) {
    // "math" takes no in-text answer mark here, and labels carry no serial numbers.
    CEditEditMath root;
    ASSERT_EQ(root.SetMathXml("<math qmtype=\"cyukai\"><mi bango-type=\"maru\">x</mi></math>"), 1);
    CEditNode* x = Formula(root)->GetEditChild(0);
    EXPECT_EQ((DWORD)x->GetType(), NodeCode::EditMathChar);
    EXPECT_EQ(x->m_BangoAttr.m_type, 0);
    // The writing half needs a formula built in code: reading drops the serial number, so a
    // formula that was read has none left to write.
    CEditEditMath written;
    CEditMath* f = new CEditMath;
    Fmt fmt;
    fmt.bango = 1;
    AddText(f, u"y", fmt);
    Hold(written, f);
    EXPECT_EQ(Written(written).find("bango"), std::string::npos) << Written(written);
}

TEST(LabelForm, ANewLabelTakesTheFormulaFontStartUpLeft) {
    // The fonts are state shared between roots, so this has to run before the root makes its empty
    // formula.
    StartLabelFonts();
    CEditEditMath root;
    root.AppendEmptyArgs();
    ASSERT_EQ(root.GetChildCount(), 2);
    EXPECT_EQ((DWORD)root.GetEditChild(1)->GetType(), NodeCode::EditCR);
    CEditNode* row = Formula(root)->GetEditChild(0);
    EXPECT_STREQ(row->m_Layout.lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(row->m_Layout.lf.lfItalic, 1);
    // 353 units are 10pt, as in the size table above. After InitLabelMathFonts the formula font is
    // 371 units, which is written as 10.5pt.
    EXPECT_EQ(row->m_Layout.lf.lfHeight, -353);
    // A new label's text is a math element without children.
    EXPECT_EQ(Bare(Written(root)), "<math/>");
    InitLabelMathFonts();
    LOGFONTA lf;
    GetMathFont(&lf);
    EXPECT_EQ(lf.lfHeight, -371);
}

TEST(LabelForm, DrawInRectPlacesTheFormulaAtZoom100And200) {
    // The rectangle's corner in drawing units (480 to the inch) is where the formula starts; a
    // device of twice the resolution draws it at twice the size in its own pixels.
    for (int dpi : {480, 240}) {
        SCOPED_TRACE(dpi);
        CEditEditMath root;
        root.SetMathXml("<math><mi>x</mi></math>");
        CDC dc;
        dc.Attach(CreateFixedMetricsDC(dpi));
        const CRect box(400, 200, 2400, 1200);
        root.DrawInRect(&dc, &box);
        int texts = 0;
        for (const GdiRecord& r : GetDCRecords(dc.m_hDC)) {
            if (r.kind != GdiRecordKind::Text) continue;
            ++texts;
            EXPECT_GE(r.rect.left, 400);
            EXPECT_LT(r.rect.left, 400 + 20);
            EXPECT_GE(r.rect.top, 200);
            // 10.5 points at 480 units to the inch are 70 units, whatever the device.
            EXPECT_NEAR(r.fontHeight, 70, 2);
        }
        // The count matters as much as the positions: with no text record the loop above would
        // pass without checking anything. The closing breaks draw no text.
        EXPECT_EQ(texts, 1);
        ::DeleteDC(dc.Detach());
    }
}

// Byte counts, in-text marks and serial numbers differ between the builds. If this fails, the
// tests were linked with another build's model and their other failures mean little.
TEST(LabelForm, ThisIsTheFigureEditorsBuild) {
    EXPECT_EQ(ModelBuild(), 2);
}

namespace {

// The formula of the text laid out on the fixed-metrics device at 96 dots per inch.
void LayOut(CEditEditMath& root, CDC& dc, CEditMapper& mapper) {
    // The resolution must be set before Layout, which measures through the mapper. The room given
    // below is far more than these short formulas need. Arrange follows with the same context, and
    // the tests read positions and heights after both.
    mapper.SetResolution(96, 96, 100);
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    ctx.nAvailWidth = ctx.nFullWidth = 20000;
    ctx.nAvailHeight = 20000;
    root.Layout(&dc, &mapper, &ctx);
    root.Arrange(&ctx, 0);
}

} // namespace

TEST(LabelLayouts, OnlyASuperscriptMakesRoomForAnItalicF) {
    StartLabelFonts();
    struct {
        const char* xml;
        bool shifted;
    } cases[] = {
        {"<math><msup><mi mathvariant='italic'>f</mi><mn>2</mn></msup></math>", true},
        {"<math><msubsup><mi mathvariant='italic'>f</mi><mn>1</mn><mn>2</mn></msubsup></math>", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        CEditEditMath root;
        ASSERT_EQ(root.SetMathXml(c.xml), 1);
        CDC dc;
        dc.Attach(CreateFixedMetricsDC(96));
        CEditMapper mapper;
        LayOut(root, dc, mapper);
        CEditNode* layout = Formula(root)->GetEditChild(0);
        // Child 0 is the letter, child 1 the break closing the base row, and child 2 the first
        // node of the next row, in both formulas.
        CEditNode* f = layout->GetEditChild(0);
        // The script row starts after the base row: the letter's advance, and the overhang.
        CEditNode* script = layout->GetEditChild(2);
        const int gap = script->m_Layout.rcNode.left - f->m_Layout.rcNode.right;
        if (c.shifted)
            EXPECT_GE(gap, 50);
        else
            EXPECT_LT(gap, 50);
        ::DeleteDC(dc.Detach());
    }
}

TEST(LabelLayouts, AFractionInsideAnAnswerShowsItsBarEvenWithAnswersHidden) {
    CEditEditMath root;
    ASSERT_EQ(
        root.SetMathXml("<math><mrow qmtype='cyukai'><mfrac><mn>1</mn><mn>2</mn></mfrac></mrow></math>"), 1);
    // The switch is global, so it is put back at the end. Between the two places there are EXPECTs
    // and no ASSERT, since an ASSERT that failed would return and leave answers hidden for later
    // tests.
    const int shown = ShowInlineAnswers;
    ShowInlineAnswers = 0;
    CDC dc;
    dc.Attach(CreateFixedMetricsDC(480));
    const CRect box(0, 0, 2000, 1000);
    root.DrawInRect(&dc, &box);
    int lines = 0;
    // The two digits are text records, so whatever else was drawn is the bar. The test asks for
    // more than none because the number of records a bar takes is not its concern.
    for (const GdiRecord& r : GetDCRecords(dc.m_hDC))
        if (r.kind != GdiRecordKind::Text) ++lines;
    EXPECT_GT(lines, 0);
    ShowInlineAnswers = shown;
    ::DeleteDC(dc.Detach());
}

TEST(LabelArchive, AMathCharacterIsWrittenWithoutOverhangs) {
    // The sheet editor's node layout writes two more ints: 8 bytes.
    CEditMathChar c((int)u'x');
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        c.Serialize(ar);
        // Closing the archive writes out what it still buffers; the length taken below would
        // otherwise be too short.
        ar.Close();
    }
    const ULONGLONG figureBytes = file.GetLength();
    file.SeekToBegin();
    CEditMathChar back;
    {
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_EQ(Utf8(back.GetText()), "x");
    // The load must use up exactly the bytes that were stored. A field present on one side alone
    // would leave the position short of the end or run past it.
    EXPECT_EQ(file.GetPosition(), figureBytes);
}

TEST(LabelArchive, ASheetLayoutArchiveGivesNodesOrAnArchiveError) {
    // The sheet editor's nodes carry two more ints, before the tree-node part: whatever offset
    // they take in this build's bytes, reading gives nodes or throws, and never reads past the end.
    std::vector<BYTE> bytes;
    {
        CEditMath f;
        AddText(&f, u"ab");
        CloseRow(&f);
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        // WriteObject puts the class in front of the object's data, which Serialize alone does
        // not. ReadObject needs it to create the nodes; its null argument accepts whatever class
        // it finds.
        ar.WriteObject(&f);
        ar.Close();
        bytes.resize((size_t)file.GetLength());
        file.SeekToBegin();
        file.Read(bytes.data(), (UINT)bytes.size());
    }
    // The end is included, so the extra bytes are also tried after the last stored byte.
    for (size_t at = 0; at <= bytes.size(); ++at) {
        SCOPED_TRACE(at);
        std::vector<BYTE> sheet(bytes.begin(), bytes.begin() + (long)at);
        // The eight bytes stand for the two ints, both 0 at an even offset and both -1 at an odd
        // one. A count, length or class tag read from them is thus either nothing or extreme.
        sheet.insert(sheet.end(), 8, (BYTE)(at & 1 ? 0xFF : 0));
        sheet.insert(sheet.end(), bytes.begin() + (long)at, bytes.end());
        CMemFile file;
        file.Write(sheet.data(), (UINT)sheet.size());
        file.SeekToBegin();
        // The archive is declared after the file, so it is destroyed first, while the file still
        // exists.
        CArchive ar(&file, CArchive::load);
        try {
            // ReadObject hands over the object it made; the pointer deletes it together with this
            // pass.
            std::unique_ptr<CObject> read(ar.ReadObject(nullptr));
        } catch (CException* e) {
            EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CArchiveException)) ||
                        e->IsKindOf(RUNTIME_CLASS(CFileException)));
            // MFC exceptions are thrown as pointers, and the one who catches them has to release
            // them with Delete.
            e->Delete();
        }
        EXPECT_LE(file.GetPosition(), (ULONGLONG)sheet.size());
    }
}

TEST(LabelForm, EveryLayoutWithEveryFormatRoundTrips) {
    // Token formats on the characters, the whole-block underline on every layout.
    const char* const tok =
        " mathfamily='Times New Roman' mathsize='12pt' mathvariant='bold-italic' mathcolor='Red'"
        " mathbackground='#123456' mathunderlinestyle='solid' mathunderlinewidth='thick'";
    const char* const box = " border-after-style='dotted' border-after-width='thick'";
    // Both strings start with a blank, so they can be put straight after an element's name.
    const std::string t(tok), b(box);
    const std::string x = "<mi" + t + ">x</mi>", one = "<mn" + t + ">1</mn>",
                      op = "<mo" + t + " stretchy='true'>+</mo>";
    const std::string row = "<mrow" + b + ">" + x + "</mrow>", row1 = "<mrow" + b + ">" + one + "</mrow>";
    // The entries go through the script positions singly and together, and through bases that
    // select a layout of their own: an arrow, a brace, an integral, a sum, the letter C. The
    // escaped bytes are cp932, which the reader expects; the vertical braces have no form there
    // and are given as references.
    const std::string layouts[] = {
        "<mfrac" + b + " bevelled='true'>" + row + row1 + "</mfrac>",
        "<mroot" + b + ">" + row + row1 + "</mroot>",
        "<msqrt" + b + ">" + row + "</msqrt>",
        "<msub" + b + ">" + row + row1 + "</msub>",
        "<msup" + b + ">" + row + row1 + "</msup>",
        "<msubsup" + b + ">" + row + row1 + row + "</msubsup>",
        "<mmultiscripts" + b + ">" + row + "<mprescripts>" + row1 + "<none/></mprescripts></mmultiscripts>",
        "<mmultiscripts" + b + ">" + row + "<mprescripts><none/>" + row1 + "</mprescripts></mmultiscripts>",
        "<mmultiscripts" + b + ">" + row + "<mprescripts>" + row1 + row + "</mprescripts></mmultiscripts>",
        "<mmultiscripts" + b + ">" + row + row1 + row + "<mprescripts>" + row1 + row +
            "</mprescripts></mmultiscripts>",
        "<mmultiscripts" + b + ">" + row + row1 + "<none/><mprescripts>" + row1 +
            "<none/></mprescripts></mmultiscripts>",
        "<mmultiscripts" + b + "><mo" + t + ">C</mo>" + row1 + "<none/><mprescripts>" + row1 +
            "<none/></mprescripts></mmultiscripts>",
        "<munder" + b + ">" + row + row1 + "</munder>",
        "<mover" + b + ">" + row + row1 + "</mover>",
        "<munderover" + b + ">" + row + row1 + row + "</munderover>",
        "<munder" + b + ">" + row + "<mo" + t + ">\x81\x50</mo></munder>",                 // ￣
        "<mover" + b + ">" + row + "<mo" + t + ">\x81\xa8</mo></mover>",                   // →
        "<munderover" + b + ">" + row + "<mo>&#65080;</mo><mo>&#65079;</mo></munderover>", // ︸ ︷
        "<munderover" + b + "><mo" + t + ">\x81\xa8</mo>" + row1 + row + "</munderover>",
        "<msub" + b + "><mo" + t + ">\x81\xe7</mo>" + row + "</msub>",              // ∫
        "<msubsup" + b + "><mo" + t + ">\x81\xe7</mo>" + row + row1 + "</msubsup>", // ∫
        "<msub" + b + "><mo" + t + ">\x83\xb0</mo>" + row + "</msub>",              // Σ
        "<msubsup" + b + "><mo" + t + ">\x83\xb0</mo>" + row + row1 + "</msubsup>",
        "<munder" + b + "><mo" + t + ">\x83\xb0</mo>" + row + "</munder>",
        "<munderover" + b + "><mo" + t + ">\x83\xb0</mo>" + row + row1 + "</munderover>",
        "<menclose" + b + ">" + row + "</menclose>",
        "<mfenced" + b + " open='[' close=')'>" + x + op + one + "</mfenced>",
        "<mtable" + b + " frame='solid' columnalign='right'><mtr><mtd>" + x + "</mtd><mtd>" + one +
            "</mtd></mtr><mtr><mtd>" + one + "</mtd><mtd>" + x + "</mtd></mtr></mtable>",
        "<mrow qmtype='cyukai'>" + x + op + "</mrow>",
    };
    for (const std::string& layout : layouts) {
        SCOPED_TRACE(layout);
        CEditEditMath root;
        // The formula itself carries the underline too, and an x follows the layout, so the layout
        // is read and written with a neighbour after it.
        ASSERT_EQ(root.SetMathXml(("<math" + b + ">" + layout + x + "</math>").c_str()), 1);
        const std::string first = Written(root);
        CEditEditMath back;
        ASSERT_EQ(back.SetMathXml(first.c_str()), 1);
        EXPECT_EQ(Dump(Formula(back)), Dump(Formula(root)));
        // The first writing is the reference, not the source, because the writer has its own form:
        // double quotes, for example, where the source has single ones.
        EXPECT_EQ(Written(back), first);
        // The formats reach the text: a layout's underline and a character's.
        EXPECT_NE(first.find("border-after-style"), std::string::npos);
        EXPECT_NE(first.find("mathunderlinewidth=\"thick\""), std::string::npos);
    }
}

TEST(LabelLayouts, ACombinationLetterGrowsWithItsScripts) {
    const char* const text = "<math><mmultiscripts><mo>C</mo><mn mathsize='%s'>2</mn><none/><mprescripts>"
                             "<mn mathsize='%s'>5</mn><none/></mprescripts></mmultiscripts></math>";
    int heights[2] = {0, 0};
    const char* const sizes[2] = {"6pt", "12pt"};
    for (int i = 0; i < 2; ++i) {
        char xml[256];
        std::snprintf(xml, sizeof xml, text, sizes[i], sizes[i]);
        CEditEditMath root;
        ASSERT_EQ(root.SetMathXml(xml), 1);
        CDC dc;
        dc.Attach(CreateFixedMetricsDC(96));
        CEditMapper mapper;
        LayOut(root, dc, mapper);
        auto* layout = static_cast<CEditOPresubSub*>(Formula(root)->GetEditChild(0));
        // Children 0 and 2 are the digits of the pre-subscript and the subscript; the taller one
        // sets the letter's size.
        const int rows =
            std::max(layout->GetEditChild(0)->m_Layout.nHeight, layout->GetEditChild(2)->m_Layout.nHeight);
        // The letter is 1.75 times as high as the taller script. The multiplication comes first
        // and the division drops the rest: a height of 101 gives 10605 / 60 = 176. Dividing first
        // would give 105.
        EXPECT_EQ(layout->m_Letter.m_Layout.lf.lfHeight, -(rows * 105 / 60));
        heights[i] = -layout->m_Letter.m_Layout.lf.lfHeight;
        ::DeleteDC(dc.Detach());
    }
    EXPECT_GT(heights[1], heights[0]);
}

TEST(LabelArchive, AContainerIsWrittenWithoutItsMarginAndSpacingBlocks) {
    // Two length-prefixed 16-byte blocks fewer than the sheet editor's node layout.
    CEditMath f;
    AddText(&f, u"x");
    CloseRow(&f);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Serialize writes no class in front, so the bytes can be loaded only into an object that
        // already exists and has the same class.
        f.Serialize(ar);
        ar.Close();
    }
    const ULONGLONG length = file.GetLength();
    file.SeekToBegin();
    CEditMath back;
    {
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_EQ(file.GetPosition(), length);
    // The letter and the break that CloseRow added are both back.
    EXPECT_EQ(back.GetChildCount(), 2);
}
