// The steps of the load pipeline around the FO reader: header elements, orientation, score
// marks, name fields, old stylesheets, encodings, and the failures with their messages.
#include "model/core/Switches.h"
#include "model/sheet/EditHaiten.h"
#include "storage/TemplateResources.h"
#include "tests/storage/support/LoadHelpers.h"

#include <gtest/gtest.h>

using namespace printsample;
using storagetest::CLoad;

namespace {

// A sheet of one big question with one plain line.
CPrintFileBuilder OneQuestion() {
    CPrintFileBuilder b;
    CPartWriter q;
    q.Text(u"問").EndLine();
    // The numbers are the big question, the small question (0 for the big question's own text) and
    // the part kind; they come back as m_nBigIndex, m_nSmallIndex and m_nPartKind.
    b.Part(1, 0, 1, q);
    return b;
}

// Changes the first match alone; callers that need every match loop themselves. Text that is not
// found is recorded as a failure without ending the test, and the text comes back unchanged, so a
// case cannot pass unnoticed on an unedited file.
std::u16string Replaced(std::u16string text, const std::u16string& from, const std::u16string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::u16string::npos) << sheetdump::Utf8(from);
    if (at != std::u16string::npos) text.replace(at, from.size(), to);
    return text;
}

// A print file whose stylesheet is the text given.
std::u16string WithStylesheet(const std::u16string& body) {
    // The body goes inside the xsl:stylesheet element, where the xsl and fo prefixes are already
    // bound. The only content a template can select is 本文 at print/dmon/mon/dai/sp.
    return u"<?xml version=\"1.0\" "
           u"encoding=\"UTF-16\"?><print><SearchProgID/><dmon><mon><dai><sp>本文</sp></dai>"
           u"</mon></dmon><xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
           u"xmlns:fo=\"http://www.w3.org/1999/XSL/Format\">" +
           body + u"</xsl:stylesheet></print>";
}

// GetAllText writes a line end as CR LF, so one line of 本文 reads as "本文\r\n".
std::string SheetText(CEditNode* node) {
    CStringW text;
    node->GetAllText(text);
    return sheetdump::Utf8(text);
}

} // namespace

// Each case starts from the same one-question file. The setup changes the builder before the text
// is made, the edit changes the finished text, and either may be null.
TEST(LoadPipeline, HeaderElements) {
    struct Case {
        const char* name;
        std::function<void(CPrintFileBuilder&)> setup;
        std::function<std::u16string(std::u16string)> edit;
        const char* fields; // first lines of the sheet's fields, up to the page line
        // The expected m_bReSearch after the load.
        int research;
    };
    const Case cases[] = {
        {"no question-ID lists: version 1, no records",
         [](CPrintFileBuilder& b) { b.m_writeV1 = b.m_writeV2 = false; }, nullptr,
         "program=\"\"\ninfo=\"\"\nids version=1\n", 0},
        {"only the version-1 list",
         [](CPrintFileBuilder& b) {
             // Version-1 text holds just the id, the sub-id and the extra number, so the key given
             // here is not what comes back: the reader fills in 998 and five zeros, and marks the
             // record as kind 1.
             b.m_writeV2 = false;
             b.m_ids = {{{0}, 123, 45, 2}};
         },
         nullptr,
         "program=\"\"\ninfo=\"\"\nids version=1\n  id kind=1 keys=998,0,0,0,0,0 id=123 sub=45 extra=2\n", 0},
        {"version 2 wins over version 1",
         [](CPrintFileBuilder& b) {
             // The one record comes back once, as kind 2 with its six keys. Had the version-1 list
             // been read as well, there would be a kind 1 record with key 998.
             b.m_ids = {{{4, 5, 6, 0, 0, 0}, 7, 8, 1}};
         },
         nullptr, "program=\"\"\ninfo=\"\"\nids version=2\n  id kind=2 keys=4,5,6,0,0,0 id=7 sub=8 extra=1\n",
         0},
        {"a search program of spaces still allows the re-search",
         [](CPrintFileBuilder& b) { b.m_program = u"  \r\n "; }, nullptr,
         "program=\"\"\ninfo=\"\"\nids version=2\n", 1},
        {"spaces and line breaks leave the program and the information",
         [](CPrintFileBuilder& b) {
             // The blanks go from inside the text too, not just from its ends: "[0] 1", a line
             // break and "[1] 2" become "[0]1[1]2".
             b.m_program = u" Ulmarc\r\n";
             b.m_info = u"[0] 1\r\n[1] 2";
         },
         nullptr, "program=\"Ulmarc\"\ninfo=\"[0]1[1]2\"\nids version=2\n", 1},
        {"no search program element", nullptr,
         [](std::u16string t) { return Replaced(t, u"<SearchProgID></SearchProgID>", u""); },
         "program=\"\"\ninfo=\"\"\nids version=2\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPrintFileBuilder b = OneQuestion();
        if (c.setup) c.setup(b);
        std::u16string text = b.Build();
        if (c.edit) text = c.edit(text);
        CLoad load;
        // An ASSERT leaves the whole test, so a case that fails to load also keeps the later cases
        // from running.
        ASSERT_TRUE(load.File(text)) << load.Messages();
        std::string fields = sheetdump::DumpSheetFields(load.sheet.get());
        // The dump puts program, information and question IDs before its page line; cutting there
        // keeps the page geometry out of the comparison.
        EXPECT_EQ(fields.substr(0, fields.find("page ")), c.fields);
        // The flag follows the element's text before blanks are removed: a program of spaces gives
        // 1 although the stored program is empty, while an empty or absent element gives 0.
        EXPECT_EQ(load.storage.GetStorageContext().m_bReSearch, c.research);
    }
}

// The attribute must be exactly one character. "03" is refused although its number is in range,
// and a refused value leaves the mode 0 without failing the load.
TEST(LoadPipeline, LayoutModeIsOneDigitFromOneToFour) {
    const std::pair<const char16_t*, int> cases[] = {{u"1", 1}, {u"3", 3},  {u"4", 4}, {u"5", 0},
                                                     {u"0", 0}, {u"03", 0}, {u"", 0},  {u"x", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(sheetdump::Utf8(std::u16string(c.first)));
        CLoad load;
        ASSERT_TRUE(load.File(Replaced(OneQuestion().Build(), u"<print>",
                                       u"<print field-sequence=\"" + std::u16string(c.first) + u"\">")));
        EXPECT_EQ(load.sheet->m_nLayoutMode, c.second);
    }
}

// A vertical file stores its page turned by a quarter, and the load turns it back to portrait. The
// margins move with the page edges, so each one ends up under another name.
TEST(LoadPipeline, VerticalPageIsTurnedIntoTheSheets) {
    // As stored: a landscape page with the four margins 1, 2, 3, 4 mm (left, top, right, bottom).
    std::u16string text = OneQuestion().Build();
    std::u16string masters = u"page-height=\"297mm\" page-width=\"210mm\" margin-top=\"10mm\" "
                             u"margin-bottom=\"10mm\" margin-left=\"10mm\" margin-right=\"10mm\"";
    // Every page master with these attributes is changed, because the last one decides the page.
    // The new text has other sizes and so never matches again, which ends the loop.
    for (size_t at; (at = text.find(masters)) != std::u16string::npos;)
        text.replace(at, masters.size(),
                     u"page-height=\"210mm\" page-width=\"297mm\" margin-top=\"2mm\" margin-bottom=\"4.5mm\" "
                     u"margin-left=\"1mm\" margin-right=\"3mm\" writing-mode=\"tb-rl\"");
    CLoad load;
    ASSERT_TRUE(load.File(text));
    const std::string fields = sheetdump::DumpSheetFields(load.sheet.get());
    // Lengths are in hundredths of a millimetre. The stored bottom of 4.5mm becomes left=450, the
    // stored left of 1mm top=100, the stored top of 2mm right=200 and the stored right of 3mm
    // bottom=300; width and height change places.
    EXPECT_NE(
        fields.find("page w=21000 h=29700 left=450 top=100 right=200 bottom=300 columns=1 vertical=1\n"),
        std::string::npos)
        << fields;
    EXPECT_EQ(SheetIsVertical, 1);
    // The switch is global and outlives the sheet, so it is put back for the tests that run later
    // in the same process.
    SheetIsVertical = 0;
}

TEST(LoadPipeline, TheLastPageMasterDecides) {
    std::u16string text = OneQuestion().Build();
    const std::u16string last =
        u"<fo:simple-page-master master-name=\"KimeiBodyFooterPage\" page-height=\"297mm\" "
        u"page-width=\"210mm\" margin-top=\"10mm\"";
    // Just this master gets another height and top margin. The height of 250mm must come back as
    // 25000 and the margin of 25mm as 2500, while the untouched left margin stays 1000.
    text = Replaced(text, last,
                    u"<fo:simple-page-master master-name=\"KimeiBodyFooterPage\" page-height=\"250mm\" "
                    u"page-width=\"210mm\" margin-top=\"25mm\"");
    // Replaced stops after the first match, so the later region bodies keep one column.
    text = Replaced(text, u"column-count=\"1\"", u"column-count=\"2\"");
    CLoad load;
    ASSERT_TRUE(load.File(text));
    SIZE page = load.sheet->GetPageSize(nullptr);
    RECT m;
    load.sheet->GetMargins(&m);
    EXPECT_EQ(page.cy, 25000);
    EXPECT_EQ(m.top, 2500);
    EXPECT_EQ(m.left, 1000);
    // Only the first region body said two columns; the later ones say one.
    EXPECT_EQ(load.sheet->GetColumnCount(), 1);
}

TEST(LoadPipeline, EveryQuestionGetsAScoreMark) {
    CPrintFileBuilder b;
    CPartWriter big, small1, small2;
    // Score takes the type, p1, p2, p3 and whether the mark is shown. All three marks here are
    // written as shown, so a vis=0 after the load comes from the load and not from the file.
    big.BigNumber().Text(u"大").Score(3, 2, 0, 6, true).EndLine().Text(u"二行目").EndLine();
    small1.SmallNumber().Text(u"小").Score(1, 0, 0, 5, true).EndLine();
    small2.SmallNumber().Text(u"小").Score(4, 0, 0, 3, true).EndLine();
    b.Part(1, 0, 1, big);
    b.Part(1, 1, 1, small1);
    b.Part(1, 2, 1, small2);
    CPartWriter plain;
    // Two lines, so that the place of the added mark can be told: it must stand before the first
    // break and not at the end of the part.
    plain.Text(u"印なし").EndLine().Text(u"二行目").EndLine();
    b.Part(2, 0, 1, plain);
    CLoad load;
    ASSERT_TRUE(load.File(b.Build()));
    CEditPrint* sheet = load.sheet.get();
    // Gives the dump line of a mark found below the part. A hidden node's line carries "hidden=",
    // so a line without it also proves that the node itself is shown.
    auto mark = [](CEditNode* part) {
        CQMXMLNode* found = part->FindDescendant((int)NodeCode::EditHaiten);
        return found ? sheetdump::NodeLine(static_cast<CEditNode*>(found)) : std::string("no mark");
    };
    // A big question keeps the visibility it was read with.
    EXPECT_EQ(mark(sheet->GetEditChild(0)), "CEditHaiten stop=1 type=3 p1=2 p2=0 p3=6 vis=1 fence=\"（\"");
    // A small question's score shows only for type 4; its mark keeps being shown itself.
    EXPECT_EQ(mark(sheet->GetEditChild(1)), "CEditHaiten stop=1 type=1 p1=0 p2=0 p3=5 vis=0 fence=\"（\"");
    // The part keeps a score record of its own beside the mark node, and the rule for small
    // questions reaches it too.
    EXPECT_EQ(static_cast<CEditSentence*>(sheet->GetEditChild(1))->m_Haiten.m_visibility, 0);
    EXPECT_EQ(mark(sheet->GetEditChild(2)), "CEditHaiten stop=1 type=4 p1=0 p2=0 p3=3 vis=1 fence=\"（\"");
    // A question without one gets a hidden mark before its first line break.
    const std::string plainDump = storagetest::DumpChildren(sheet->GetEditChild(3));
    // Cutting at the first character of the second line leaves exactly the first line. The added
    // mark has stop=0, type 1 and zero values, whereas marks read from a file have stop=1.
    EXPECT_EQ(plainDump.substr(0, plainDump.find("CEditChar \"二\"")),
              "CEditChar \"印\" face=ＭＳ Ｐ明朝 h=-371\nCEditChar \"な\" face=ＭＳ Ｐ明朝 h=-371\n"
              "CEditChar \"し\" face=ＭＳ Ｐ明朝 h=-371\n"
              "CEditHaiten hidden=2 stop=0 type=1 p1=0 p2=0 p3=0 vis=0 fence=\"（\"\n"
              "CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371\n");
}

TEST(LoadPipeline, NameFieldsOnThePagesThatShowThem) {
    CPrintFileBuilder b = OneQuestion();
    b.m_pages = 3;
    b.m_namePages = {1, 3};
    CPartWriter name;
    name.Text(u"氏名").EndLine();
    b.NameField(name);
    CLoad load;
    ASSERT_TRUE(load.File(b.Build()));
    CEditPrint* sheet = load.sheet.get();
    EXPECT_EQ(sheet->GetPageNameField(1), 1);
    EXPECT_EQ(sheet->GetPageNameField(2), 0);
    EXPECT_EQ(sheet->GetPageNameField(3), 1);
    // The layer holds one copy for each page that shows the field, so page 2 adds none.
    ASSERT_EQ(sheet->m_NameLayer.GetChildCount(), 2);
    for (CQMXMLNode* field : sheet->m_NameLayer.GetChildren())
        EXPECT_EQ(SheetText(static_cast<CEditNode*>(field)), "氏名\r\n");
}

// Covers the two edge cases: a part with no content gets no break at all, and a part holding
// nothing but a float still gets one after it.
TEST(LoadPipeline, ParagraphsEndWithALineBreakUnlessEmpty) {
    CPrintFileBuilder b = OneQuestion();
    b.Part(1, 0, 3, CPartWriter());
    CPartWriter floating;
    // This EndLine belongs to the float's content; the outer part is given none, yet the dump
    // below expects a break at its own level.
    floating.Float(u"left", [](CPartWriter& f) { f.Text(u"枠").EndLine(); });
    b.Part(1, 0, 4, floating);
    CLoad load;
    ASSERT_TRUE(load.File(b.Build()));
    // Sheet children follow the order in which the parts were added: 0 is the question, 1 the
    // empty part, 2 the part with the float.
    EXPECT_EQ(load.sheet->GetEditChild(1)->GetChildCount(), 0);
    EXPECT_EQ(storagetest::DumpChildren(load.sheet->GetEditChild(2)),
              "CEditFloat side=1\n  CEditChar \"枠\" face=ＭＳ Ｐ明朝 h=-371\n"
              "  CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371\n"
              "CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371\n");
}

TEST(LoadPipeline, OldStylesheets) {
    // No page layout, and a bare fragment for output: the fragment is big question 1's text.
    CLoad fragment;
    // The output starts at fo:block-container, with no fo:root and no page masters around it. The
    // load has to put it into the FO skeleton before it can read it as a sheet.
    ASSERT_TRUE(fragment.File(WithStylesheet(
        u"<xsl:template match=\"/\"><fo:block-container><fo:block><fo:inline font-size=\"12pt\">"
        u"<xsl:value-of select=\"print/dmon/mon/dai/sp\"/></fo:inline></fo:block></fo:block-container>"
        u"</xsl:template>")))
        << fragment.Messages();
    ASSERT_EQ(fragment.sheet->GetChildCount(), 1);
    auto* part = static_cast<CEditSentence*>(fragment.sheet->GetEditChild(0));
    // Nothing in the fragment says which question it is, so these are the numbers the load
    // assigns, the same as for Part(1, 0, 1).
    EXPECT_EQ(part->m_nBigIndex, 1);
    EXPECT_EQ(part->m_nSmallIndex, 0);
    EXPECT_EQ(part->m_nPartKind, 1);
    EXPECT_EQ(SheetText(part), "本文\r\n");
    // The page is the skeleton's.
    EXPECT_EQ(fragment.sheet->GetPageSize(nullptr).cx, 21000);

    // A stylesheet without any template has nothing to read.
    CLoad empty;
    EXPECT_FALSE(empty.File(WithStylesheet(u"")));
}

TEST(LoadPipeline, TextInOtherEncodings) {
    // Starting at SearchInfo drops the builder's own XML declaration and search program. Each file
    // can then declare its own encoding, and the Japanese program name shows whether the bytes
    // were decoded by it.
    const std::u16string body = u"<print><SearchProgID>検索</SearchProgID>" +
                                OneQuestion().Build().substr(OneQuestion().Build().find(u"<SearchInfo>"));
    auto narrow = [](const std::u16string& s, UINT cp) {
        // The first call only measures the bytes needed and the second fills the string. Passing
        // the length keeps a terminating null out of both the count and the output.
        int n = WideCharToMultiByte(cp, 0, (LPCWSTR)s.data(), (int)s.size(), nullptr, 0, nullptr, nullptr);
        std::string out((size_t)n, '\0');
        WideCharToMultiByte(cp, 0, (LPCWSTR)s.data(), (int)s.size(), &out[0], n, nullptr, nullptr);
        return out;
    };
    const std::pair<const char*, std::string> files[] = {
        {"utf-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + narrow(body, CP_UTF8)},
        {"shift-jis", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>" + narrow(body, CP_932)},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.first);
        CLoad load;
        // Written as raw bytes and loaded by path, since load.File takes UTF-16 text.
        storagetest::WriteBytes(load.folder + "x.qmp", f.second);
        ASSERT_TRUE(load.storage.LoadXml(load.sheet.get(), (load.folder + "x.qmp").c_str()))
            << load.Messages();
        EXPECT_EQ(sheetdump::Utf8(load.sheet->m_strSearchProgId), "検索");
    }
    // Text from memory may start with a byte-order mark.
    CLoad text;
    // The path only supplies the sheet's name, without folder and extension; the content comes
    // from the string passed to LoadXmlText.
    text.storage.GetStorageContext().SetPath("/somewhere/named.qmp");
    ASSERT_TRUE(text.storage.LoadXmlText(text.sheet.get(), CStringW((u"\xFEFF" + body).c_str())));
    EXPECT_EQ(std::string(text.sheet->m_strFileName), "named");
}

namespace {

// A storage whose FO skeleton is damaged.
class CBrokenSkeletonStorage : public CPrintStorage {
protected:
    // Every other template still comes from the base class. The text leaves its elements open, and
    // returning TRUE lets the load go on to parse it, so the failure is a parse error and not a
    // failed lookup.
    BOOL LoadTemplateText(int id, CStringW* pText) override {
        if (id != IDR_XML_FO_SKELETON) return CPrintStorage::LoadTemplateText(id, pText);
        *pText = u"<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><fo:flow>";
        return TRUE;
    }
};

} // namespace

TEST(LoadPipeline, FailuresAndTheirMessages) {
    // Output without fo:root is what makes the load use the skeleton; a complete sheet would not
    // reach the damaged text.
    const std::u16string fragment =
        u"<xsl:template match=\"/\"><fo:block-container><fo:block/></fo:block-container></xsl:template>";
    struct Case {
        const char* name;
        std::u16string file;
        const char* messages; // each followed by a line break; a "*" ends a message's fixed start
        bool brokenSkeleton;
    };
    // An empty message means that the load fails without reporting anything, as the last three
    // cases do. In the first case the file has 7 + 6 + 8 = 21 characters, and the error is placed
    // at the one after them, Char:22.
    const Case cases[] = {
        {"not XML", u"<print><dmon></print>",
         "XML Parsing Error: Code=0xc00ce04c Source=Line:1; Char:22 Error Description=*", false},
        {"a stylesheet that gives nothing", WithStylesheet(u"<xsl:template match=\"/\"/>"),
         "XSLTでのエラー\nXSLT Error: Code=0x0 Source=Line:0; Char:0 Error Description=\n", false},
        {"output that is not XML", WithStylesheet(u"<xsl:template match=\"/\">text only</xsl:template>"),
         "FO Parsing Error: Code=0xc00ce*", false},
        {"a damaged FO skeleton", WithStylesheet(fragment), "XSL Parsing Error: Code=0xc00ce*", true},
        {"no stylesheet", u"<print><dmon/></print>", "", false},
        {"a stylesheet that does not compile",
         WithStylesheet(u"<xsl:template match=\"/\"><xsl:value-of/></xsl:template>"), "", false},
        {"output that is not a sheet",
         WithStylesheet(u"<xsl:template match=\"/\"><fo:root><fo:page-sequence><fo:flow/></fo:page-sequence>"
                        u"</fo:root></xsl:template>"),
         "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBrokenSkeletonStorage broken;
        CLoad load;
        CPrintStorage& storage = c.brokenSkeleton ? broken : load.storage;
        // The damaged storage is not the one CLoad owns, so the sink is attached here for
        // whichever storage runs; load.Messages() then serves both.
        storage.GetStorageContext().m_pMessages = &load.sink;
        storagetest::WriteUtf16File(load.folder + "bad.qmp", c.file);
        EXPECT_FALSE(storage.LoadXml(load.sheet.get(), (load.folder + "bad.qmp").c_str()));
        std::string expected = c.messages, got = load.Messages();
        size_t star = expected.find('*');
        // With a star, the text before it is compared and the parser's own wording after it is
        // left open. The count of one then makes sure that no further message hides behind the
        // matching start.
        if (star != std::string::npos) {
            EXPECT_EQ(got.substr(0, star), expected.substr(0, star));
            EXPECT_EQ(load.sink.m_messages.size(), 1u) << got;
        } else {
            EXPECT_EQ(got, expected);
        }
        // Nothing half-read stays in the sheet.
        EXPECT_EQ(load.sheet->GetChildCount(), 0);
        EXPECT_EQ(load.sheet->m_NameLayer.GetChildCount(), 0);
        EXPECT_TRUE(load.sheet->m_IdList.empty());
    }
}

TEST(LoadPipeline, AMissingFileIsAParseError) {
    CLoad load;
    EXPECT_FALSE(load.storage.LoadXml(load.sheet.get(), (load.folder + "none.qmp").c_str()));
    EXPECT_EQ(load.Messages(), "XML Parsing Error: Code=0x80070002 Source=Line:0; Char:0 Error "
                               "Description=The system cannot locate the object specified.\n");
}

// A stylesheet can make any amount of XSL-FO from a small file: past the bounds of one load the
// load fails and the sheet stays empty.
TEST(LoadPipeline, BoundsOfOneLoad) {
    // Showing the name field on all three pages gives three copies of its template, so that the
    // copies weigh in the node count.
    CPrintFileBuilder named = OneQuestion();
    named.m_pages = 3;
    named.m_namePages = {1, 2, 3};
    CPartWriter name;
    name.Text(u"氏名").EndLine();
    named.NameField(name);
    struct Case {
        const char* name;
        std::u16string text;
        // The largest node and element counts passed to SetLoadLimits.
        size_t nodes, elements;
        BOOL ok;
    };
    // A count equal to the limit still loads. The named file comes to 3 + 3 + 3 + 3 × 4 = 21
    // nodes, so 21 passes and 20 fails; the plain question's 3 nodes are over a limit of 2.
    const Case cases[] = {
        {"within both", OneQuestion().Build(), 1000, 1000, TRUE},
        {"too many nodes", OneQuestion().Build(), 2, 1000, FALSE},
        {"too many elements", OneQuestion().Build(), 1000, 5, FALSE},
        // Question 3 nodes, three name fields and their template's 3 nodes, 4 in each copy.
        {"name fields within", named.Build(), 21, 1000, TRUE},
        {"the copies of the name field count", named.Build(), 20, 1000, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLoad load;
        load.storage.SetLoadLimits(c.nodes, c.elements);
        EXPECT_EQ(load.File(c.text), c.ok);
        EXPECT_EQ(load.sheet->GetChildCount() > 0, c.ok == TRUE);
        // Going past a bound is not reported to the sink; the return value and the empty sheet are
        // the only signs.
        EXPECT_EQ(load.Messages(), "");
    }
}

TEST(LoadPipeline, XslFoNestedTooDeepIsAParseError) {
    CLoad load;
    // The template calls itself with n running from 400 down to 0 and opens a block-container each
    // time, giving 401 nested inside fo:root. The transformation itself completes; it is the parse
    // of its output that fails.
    EXPECT_FALSE(load.File(WithStylesheet(
        u"<xsl:template match=\"/\"><fo:root><xsl:call-template name=\"nest\"><xsl:with-param name=\"n\" "
        u"select=\"400\"/></xsl:call-template></fo:root></xsl:template>"
        u"<xsl:template name=\"nest\"><xsl:param name=\"n\"/><fo:block-container><xsl:if test=\"$n &gt; 0\">"
        u"<xsl:call-template name=\"nest\"><xsl:with-param name=\"n\" select=\"$n - 1\"/></xsl:call-template>"
        u"</xsl:if></fo:block-container></xsl:template>")));
    EXPECT_EQ(load.Messages().substr(0, 28), "FO Parsing Error: Code=0xc00");
    EXPECT_EQ(load.sheet->GetChildCount(), 0);
}

TEST(LoadPipeline, AStylesheetStoppedAtTheBoundsIsAnXsltError) {
    // The limits are shared by all transformations in the process, so the old ones are kept and
    // put back right after the load, ahead of the checks.
    const XsltLimits saved = GetXsltLimits();
    XsltLimits tight = saved;
    tight.xpathSteps = 20;
    SetXsltLimits(tight);
    CLoad load;
    // An EXPECT and not an ASSERT, so that the limits are restored even when the load wrongly
    // succeeds.
    EXPECT_FALSE(load.File(OneQuestion().Build()));
    SetXsltLimits(saved);
    // The message names the bound in force, here the 20 steps set above.
    EXPECT_EQ(load.Messages(), "XSLTでのエラー\nXSLT Error: Code=0x80004004 Source=Line:0; Char:0 Error "
                               "Description=The transformation was stopped after 20 XPath steps.\n");
    EXPECT_EQ(load.sheet->GetChildCount(), 0);
}
