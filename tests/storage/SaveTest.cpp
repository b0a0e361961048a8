// Saving a sheet built in code: the element tree, the linked files and their names, the
// stylesheet writer's header, geometry, data half, flow and templates, and failed saves that
// leave the disk as it was.
#include "tests/storage/SaveTestUtil.h"

#include "model/edit/EditObject.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "model/mathml/MathMLReader.h"
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditMonno.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace savetest;

namespace {

class CBytesItem : public CEditObjectItem {
public:
    void SetEditNode(CEditObject*) override {}
    CEditObject* GetEditNode() override { return nullptr; }
    void Delete() override {}
    BOOL Draw(CDC*, const RECT*) override { return TRUE; }
    void Serialize(CArchive& ar) override {
        CString s("item");
        ar << s;
    }
};

// Pairs a storage with the sink that records its messages. The storage context keeps a raw pointer
// to the sink member, so a Saver has to stay where it was built: a copy's storage would still
// point at the sink of the first one.
struct Saver {
    CPrintStorage storage;
    storagetest::CRecordingSink sink;
    Saver() { storage.GetStorageContext().m_pMessages = &sink; }
    bool Save(CEditPrint* sheet, const std::string& path) {
        return storage.SaveXml(sheet, path.c_str()) != FALSE;
    }
};

// The saved print file as UTF-8 text.
std::string SavedText(const std::string& path) {
    // Pairs the bytes low byte first, so 3C 00 becomes "<". The loop starts at 2 to pass over the
    // byte order mark without checking it, and a last odd byte is dropped. Without the unsigned
    // char casts, a byte of 0x80 or more could be sign-extended and spoil the character.
    const std::string bytes = ReadBytes(path);
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += (char16_t)((unsigned char)bytes[i] | ((unsigned char)bytes[i + 1] << 8));
    return Utf8(text);
}

// Counts matches that do not overlap, because the search resumes behind each hit: "aa" is found
// once in "aaa". The searched text must not be empty, or the position would never move on.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
}

// Lists one level of the folder, subfolders included. directory_iterator gives no fixed order, so
// the names are sorted to be comparable with a literal list.
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Each CEditCR closes one line, so the three of them give three children of the box. Within a
// line, characters of one format share a run, while a change of format, a mark or a number starts
// another.
TEST(ElementWriter, LinesRunsAndMarks) {
    CPrintStorage storage;
    CEditSentence part;
    AppendText(&part, u"abcde");
    part.AppendChild(new CEditCR);
    part.AppendChild(new CEditCR); // a line of its own
    AppendText(&part, u"x");
    CEditChar* bold = new CEditChar(u'y');
    bold->SetBold(TRUE, nullptr);
    part.AppendChild(bold);
    CEditHaiten* none = new CEditHaiten; // p1 and p3 both 0: not written
    part.AppendChild(none);
    CEditHaiten* mark = new CEditHaiten;
    // One value other than 0 is enough for the mark to be written; compare the node above, which
    // adds nothing to the five children counted below.
    mark->m_Haiten.m_p3 = 5;
    part.AppendChild(mark);
    part.AppendChild(new CEditDmonno(3));
    part.AppendChild(new CEditCR);
    CFoBlockContainerNode box;
    CWriteContext ctx;
    ASSERT_TRUE(storage.BuildElements(&part, &box, &ctx));
    ASSERT_EQ(box.GetChildCount(), 3);
    CQMXMLNode* first = box.GetChildAt(0);
    // A line that ends in text gets no closing empty inline: "abcde" is the only child here,
    // whereas the third line, which ends in a number, has one.
    ASSERT_EQ(first->GetChildCount(), 1);
    EXPECT_EQ(Utf8(first->GetChildAt(0)->GetText()), "abcde");
    CQMXMLNode* empty = box.GetChildAt(1);
    ASSERT_EQ(empty->GetChildCount(), 1);
    EXPECT_TRUE(empty->GetChildAt(0)->GetText().IsEmpty());
    CQMXMLNode* third = box.GetChildAt(2);
    // "x", "y" (another format), the mark, the number and the closing empty inline.
    ASSERT_EQ(third->GetChildCount(), 5);
    EXPECT_EQ(Utf8(third->GetChildAt(1)->GetText()), "y");
    // The bold flag set on "y" arrives as font weight 700.
    EXPECT_EQ(static_cast<CFoInlineNode*>(third->GetChildAt(1))->m_font.m_weight, 700);
    EXPECT_EQ(third->GetChildAt(2)->GetFirstChild()->GetType(), ELEM_HAI);
    // The 3 given to the CEditDmonno constructor comes out as the numbering style of the element.
    EXPECT_EQ(static_cast<CNumberElemNode*>(third->GetChildAt(3)->GetFirstChild())->m_nNumberingStyle, 3);
}

// Takes a formula through both directions, from edit nodes to a math element and back to edit
// nodes, so a change to either the writer or the loader that loses a line or the shading shows up
// here.
TEST(ElementWriter, FormulaOfSeveralLinesKeepsEveryLine) {
    CPrintStorage storage;
    CEditSentence part;
    CEditMath* formula = new CEditMath;
    // Builds the children a, CR, b, c, CR. These five nodes, with line ends at 1 and 4, are what
    // the rebuilt formula is compared with at the end.
    for (const char16_t* line : {u"a", u"bc"}) {
        for (const char16_t* c = line; *c; ++c) formula->AppendChild(new CEditMathChar(*c));
        formula->AppendChild(new CEditMathCR);
    }
    formula->m_ShadingAttr.m_afterKind = 1;
    part.AppendChild(formula);
    part.AppendChild(new CEditCR);
    CFoBlockContainerNode box;
    // BuildElements also works without a write context, which is passed as null here.
    ASSERT_TRUE(storage.BuildElements(&part, &box, nullptr));
    CQMXMLNode* math = box.GetChildAt(0)->GetChildAt(0)->GetFirstChild();
    ASSERT_EQ(math->GetType(), ELEM_MATH);
    EXPECT_EQ(static_cast<CMathElemNode*>(math)->m_shadingBorder.m_afterKind, 1);
    ASSERT_EQ(math->GetFirstChild()->GetType(), ELEM_MTABLE);
    // The table has one child for each line of the formula: one for "a" and one for "bc".
    EXPECT_EQ(math->GetFirstChild()->GetChildCount(), 2);

    // What the loader builds from it holds both lines and the whole-formula underline.
    std::unique_ptr<CEditMath> back(BuildFormulaFromMathElement(math));
    ASSERT_TRUE(back);
    CStringW text;
    back->GetAllText(text);
    // The line ends add nothing to the collected text, so "a" and "bc" read as "abc". That is why
    // the nodes are also checked one by one below.
    EXPECT_EQ(Utf8(text), "abc");
    EXPECT_EQ(back->m_ShadingAttr.m_afterKind, 1);
    // ... as the formula of two lines it was, not a matrix holding them.
    ASSERT_EQ(back->GetChildCount(), 5);
    for (int i : {1, 4}) EXPECT_EQ(NodeTypeOf(back->GetEditChild(i)), NodeCode::EditMathCR);
    EXPECT_EQ(Utf8(back->GetEditChild(0)->GetText()), "a");
}

// File names are the sheet's name plus a two-digit number, counted separately for .bin and .png.
// Pictures in the text and in the name field share one count, so three and one give test-01.png to
// test-04.png.
TEST(Save, LinkedFilesTakeDistinctNamesInOneSave) {
    const std::string dir = storagetest::FreshFolder();
    auto sheet = MakeSheet(1);
    CEditSentence* text = static_cast<CEditSentence*>(sheet->GetEditChild(0));
    for (int i = 0; i < 3; ++i) text->InsertChild(0, MakePicture());
    CEditObject* blank = new CEditObject;
    text->InsertChild(0, blank);
    CEditObject* object = new CEditObject;
    object->AttachItem(new CBytesItem);
    // Inserted at 0 after the blank object, so it stands in front of it. The object with an item
    // therefore takes test-01.bin and the blank one takes test-02.bin.
    text->InsertChild(0, object);
    // The name field holds a picture too and shows on page 1.
    sheet->m_NameTemplate.AppendChild(MakePicture());
    sheet->m_NameTemplate.AppendChild(new CEditCR);
    sheet->m_NameLayer.AppendChild(new CEditKimeiran);
    sheet->SetPageNameField(1, 1);

    Saver s;
    ASSERT_TRUE(s.Save(sheet.get(), dir + "test.qmp"));
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"test-01.bin", "test-01.png", "test-02.png",
                                                      "test-03.png", "test-04.png", "test.qmp"}));
    const std::string xml = SavedText(dir + "test.qmp");
    // The blank object names the file that was not written.
    EXPECT_NE(xml.find("<object data=\"test-02.bin\""), std::string::npos);
    EXPECT_NE(xml.find("<kim><img src=\"test-04.png\"/>"), std::string::npos);
    // Equals the number of linked files on disk, four pictures and one object file; test.qmp
    // itself is the sixth name in the folder.
    EXPECT_EQ(sheet->m_WrittenFiles.size(), 5u);

    // A second save names them again from 1.
    ASSERT_TRUE(s.Save(sheet.get(), dir + "test.qmp"));
    // Six files again means that the second save reused the names of the first instead of going on
    // with test-05.png or test-02.bin.
    EXPECT_EQ(FilesIn(dir).size(), 6u);
}

// Every case starts from a folder with an old sheet and an old picture, spoils a fresh sheet in
// its own way and expects the same end state: save refused, both old files unchanged, no new file
// left and no written files recorded.
TEST(Save, FailuresLeaveTheFileAsItWas) {
    struct Case {
        const char* what;
        std::function<void(CEditPrint*, const std::string& dir)> spoil;
        // The first character selects the check. Text starting with "/" is looked for anywhere in
        // the message, behind the folder path; other text must open the message; an empty string
        // means that no message may be shown.
        const char* message; // start of the message shown, or empty
    } cases[] = {
        {"picture that cannot be saved",
         [](CEditPrint* sheet, const std::string&) {
             CEditGraphic* g = MakePicture();
             g->m_FileInfo.Format = 0; // no format to write it in
             static_cast<CEditNode*>(sheet->GetEditChild(0))->InsertChild(0, g);
         },
         "イメージの保存に失敗しました。\n\n"},
        {"object file that cannot be created",
         [](CEditPrint* sheet, const std::string& dir) {
             // A folder occupies the temporary name of the object file, so no file can be created
             // there. The message still has to name the final file, test-01.bin, not the temporary
             // one.
             std::filesystem::create_directories(dir + "test-01.bin.qmtmp");
             CEditObject* o = new CEditObject;
             o->AttachItem(new CBytesItem);
             static_cast<CEditNode*>(sheet->GetEditChild(0))->InsertChild(0, o);
         },
         "/test-01.bin: "},
        {"sheet without a big question",
         [](CEditPrint* sheet, const std::string&) {
             // With every part set to kind 2 there is no big question left. This save fails
             // without a message, unlike the other two cases.
             for (int i = 0; i < sheet->GetChildCount(); ++i)
                 static_cast<CEditSentence*>(sheet->GetEditChild(i))->m_nPartKind = 2;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = storagetest::FreshFolder();
        const std::string old = "\xFF\xFEold";
        storagetest::WriteBytes(dir + "test.qmp", old);
        // Sits on the first name a save gives to a picture, so a save that wrote directly to the
        // final name would destroy it.
        storagetest::WriteBytes(dir + "test-01.png", "old picture");
        auto sheet = MakeSheet(1);
        sheet->GetEditChild(0)->InsertChild(0, MakePicture()); // written before the failure
        c.spoil(sheet.get(), dir);
        Saver s;
        EXPECT_FALSE(s.Save(sheet.get(), dir + "test.qmp"));
        EXPECT_EQ(ReadBytes(dir + "test.qmp"), old);
        EXPECT_EQ(ReadBytes(dir + "test-01.png"), "old picture");
        std::vector<std::string> files = FilesIn(dir);
        // The folder made by the object case is part of the setup, not a leftover of the save. In
        // the other cases nothing matches and the erase does nothing.
        files.erase(std::remove(files.begin(), files.end(), "test-01.bin.qmtmp"), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"test-01.png", "test.qmp"}));
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(s.sink.m_messages.empty());
        } else {
            ASSERT_EQ(s.sink.m_messages.size(), 1u);
            const std::string& shown = s.sink.m_messages[0];
            if (c.message[0] == '/')
                EXPECT_NE(shown.find(dir.substr(0, dir.size() - 1) + c.message), std::string::npos) << shown;
            else
                EXPECT_EQ(shown.rfind(c.message, 0), 0u) << shown;
        }
        EXPECT_TRUE(sheet->m_WrittenFiles.empty());
    }
}

// Runs the steps of a save by hand, because the element tree has to be damaged between
// BuildElements and WritePrintXml. The sheet pointer and the file path are therefore set here
// before the tree is built.
TEST(Save, FoWriterFailureFailsTheSave) {
    const std::string dir = storagetest::FreshFolder();
    storagetest::WriteBytes(dir + "test.qmp", "old");
    auto sheet = MakeSheet(1);
    CPrintStorage storage;
    storage.GetStorageContext().m_pSheet = sheet.get();
    sheet->SetFilePath((dir + "test.qmp").c_str());
    CFoFlowNode flow;
    CWriteContext ctx;
    ASSERT_TRUE(storage.BuildElements(sheet.get(), &flow, &ctx));
    flow.GetChildAt(0)->AppendChild(new CQMXMLNode(0)); // an element without a name
    CFoBlockContainerNode name;
    EXPECT_FALSE(storage.WritePrintXml(&flow, (dir + "test.qmp").c_str(), &name));
    EXPECT_EQ(ReadBytes(dir + "test.qmp"), "old");
}

TEST(Save, HeaderGeometryDataHalfAndFlow) {
    const std::string dir = storagetest::FreshFolder();
    auto sheet = MakeSheet(2);
    sheet->m_strSearchProgId = u"Ulmarc";
    AddPart(sheet.get(), 1, 1, 1, u"小問");
    // Children 0 to 3 are the four parts of the first question, so index 4 puts the page break
    // right behind its setsu part, where the flow is checked below.
    sheet->InsertChild(4, new CEditKaiPage);
    sheet->AppendChild(new CEditKaiPage);
    CEditGai* gai = new CEditGai;
    gai->InitContent();
    sheet->AppendChild(gai);
    sheet->m_PageSize.m_columns = 3;
    // Margins are in hundredths of a millimetre and are written as whole millimetres with the rest
    // dropped: 1270 is 12.7 mm and becomes "12mm".
    sheet->SetMargins(RECT{1270, 1270, 1270, 1270});
    Saver s;
    ASSERT_TRUE(s.Save(sheet.get(), dir + "a.qmp"));
    const std::string xml = SavedText(dir + "a.qmp");
    EXPECT_EQ(ReadBytes(dir + "a.qmp").substr(0, 2), "\xFF\xFE");
    // SavedText has already passed over the byte order mark, so the declaration must stand at
    // position 0. The mark itself is checked on the raw bytes above.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<print><SearchProgID>", 0), 0u);
    EXPECT_NE(xml.find("<SearchProgID>Ulmarc</SearchProgID>"), std::string::npos);
    // The two big questions come first and the small question last, although it belongs to the
    // first one. Each number is followed by a 0.
    EXPECT_NE(xml.find("<MondaiID>9998000100000,0,9998000200000,0,9998000120001,0,</MondaiID>"),
              std::string::npos);
    // Each question takes nine values here, with its own number in the seventh place: 99980001,
    // then 99980002.
    EXPECT_NE(xml.find("<MondaiID2>999,0,0,0,0,0,99980001,0,0,999,0,0,0,0,0,99980002,0,0,"),
              std::string::npos);
    EXPECT_EQ(Count(xml, "column-count=\"3\""), 6u);
    EXPECT_EQ(Count(xml, "margin-left=\"12mm\""), 6u);
    // The sheet has neither a layout mode nor a name field set, so the attribute, the kim element
    // and the template for it must all be absent.
    EXPECT_EQ(xml.find("field-sequence"), std::string::npos);
    EXPECT_EQ(xml.find("<kim"), std::string::npos);
    EXPECT_EQ(xml.find("/print/kim"), std::string::npos);
    EXPECT_NE(
        xml.find("<dmon><mon><dai><sp>問題</sp></dai><ran><sp>問題</sp></ran><kai><sp>問題</sp></kai>"
                 "<setsu><sp>問題</sp></setsu></mon><smon><dai><sp>小問</sp></dai><ran/><kai/><setsu/></smon>"
                 "</dmon><dmon>"),
        std::string::npos);
    EXPECT_NE(xml.find("<gai><sp xml:space=\"preserve\"/></gai><xsl:stylesheet"), std::string::npos);
    EXPECT_NE(xml.find("<fo:flow flow-name=\"xsl-region-body\"><xsl:apply-templates "
                       "select=\"/print/dmon[1]/mon/dai\"/>"),
              std::string::npos);
    EXPECT_NE(xml.find("<xsl:apply-templates select=\"/print/dmon[1]/mon/setsu\"/>"
                       "<fo:block-container id=\"kaipage0011\" break-after=\"page\"/>"),
              std::string::npos);
    EXPECT_NE(xml.find("<fo:block-container id=\"kaipage0012\" break-after=\"page\"/>"
                       "<xsl:apply-templates select=\"/print/gai[1]\"/></fo:flow>"),
              std::string::npos);
    // One template for the root, nine for the parts (four for each of two questions plus the small
    // question) and one for the gai block.
    EXPECT_EQ(Count(xml, "<xsl:template match="), 1u + 9u + 1u);
    EXPECT_NE(xml.find("<xsl:template match=\"/print/gai[1]\"><fo:block-container id=\"gai0011\">"),
              std::string::npos);
    EXPECT_EQ(Count(xml, "master-reference=\"BodyPage\""), 1u);
}

// The page is stored turned by a quarter, so its height is 210 mm and its width 297 mm. The
// margins move along: right 3000 becomes top 30mm, left 1000 bottom 10mm, top 2000 left 20mm and
// bottom 4000 right 40mm. Four different values make any mix-up visible.
TEST(Save, VerticalSheetIsStoredTurned) {
    const std::string dir = storagetest::FreshFolder();
    auto sheet = MakeSheet(1);
    sheet->m_Layout.nVertical = 1;
    sheet->SetMargins(RECT{1000, 2000, 3000, 4000});
    Saver s;
    ASSERT_TRUE(s.Save(sheet.get(), dir + "v.qmp"));
    const std::string xml = SavedText(dir + "v.qmp");
    EXPECT_EQ(Count(xml,
                    "page-height=\"210mm\" page-width=\"297mm\" margin-top=\"30mm\" margin-bottom=\"10mm\" "
                    "margin-left=\"20mm\" margin-right=\"40mm\" writing-mode=\"tb-rl\""),
              6u);
    EXPECT_EQ(Count(xml, "column-count=\"1\""), 6u);
}

// The name field is shown on page 2 only, so the page sequence must name the plain BodyPage first
// and KimeiBodyPage second. Layout mode 2 appears as the field-sequence attribute of the root.
TEST(Save, NameFieldAndLayoutMode) {
    const std::string dir = storagetest::FreshFolder();
    auto sheet = MakeSheet(1);
    sheet->m_nLayoutMode = 2;
    sheet->m_nPageCount = 2;
    sheet->m_NameTemplate.AppendChild(new CEditCR);
    sheet->m_NameLayer.AppendChild(new CEditKimeiran);
    sheet->SetPageNameField(2, 1);
    Saver s;
    ASSERT_TRUE(s.Save(sheet.get(), dir + "n.qmp"));
    const std::string xml = SavedText(dir + "n.qmp");
    EXPECT_NE(xml.find("<print field-sequence=\"2\">"), std::string::npos);
    EXPECT_NE(xml.find("</MondaiID2><kim><sp xml:space=\"preserve\"/></kim><dmon>"), std::string::npos);
    EXPECT_NE(xml.find("<fo:single-page-master-reference master-reference=\"BodyPage\"/>"
                       "<fo:single-page-master-reference master-reference=\"KimeiBodyPage\"/>"),
              std::string::npos);
    EXPECT_NE(
        xml.find(
            "<fo:static-content flow-name=\"kimei-region\"><xsl:apply-templates select=\"/print/kim\"/>"),
        std::string::npos);
    EXPECT_NE(xml.find("<xsl:template match=\"/print/kim\"><fo:block-container><fo:initial-property-set"),
              std::string::npos);
}

TEST(Save, TextWithCdataEndSavesAndParsesBack) {
    const std::string dir = storagetest::FreshFolder();
    auto sheet = MakeSheet(1);
    CEditSentence* text = static_cast<CEditSentence*>(sheet->GetEditChild(0));
    text->DeleteAllChildren();
    // "]]>" would close a CDATA section early, and "<" would open a tag if written bare. The
    // result is read back with the XML parser, so the check holds however the writer splits or
    // escapes the text.
    AppendText(text, u"a]]>b<c");
    text->AppendChild(new CEditCR);
    Saver s;
    ASSERT_TRUE(s.Save(sheet.get(), dir + "c.qmp"));
    IXMLDOMDocument2Ptr dom = CreateXmlDocument();
    ASSERT_TRUE(dom->load(CStringW((dir + "c.qmp").c_str()).GetString()));
    IXMLDOMNodePtr sp = dom->selectSingleNode(u"/print/dmon/mon/dai/sp");
    ASSERT_TRUE(sp);
    EXPECT_EQ(Utf8(sp->text()), "a]]>b<c");
}

// A line without text is a run without text: its sp and its inline keep xml:space="preserve".
TEST(Save, AnEmptyLineKeepsItsBlankRun) {
    const std::string dir = storagetest::FreshFolder();
    auto sheet = MakeSheet(1);
    CEditSentence* text = static_cast<CEditSentence*>(sheet->GetEditChild(0));
    text->DeleteAllChildren();
    text->AppendChild(new CEditCR);
    Saver s;
    ASSERT_TRUE(s.Save(sheet.get(), dir + "e.qmp"));
    const std::string xml = SavedText(dir + "e.qmp");
    // Checks the data half of the file; the next check looks for the matching inline in the
    // stylesheet half.
    EXPECT_NE(xml.find("<dai><sp xml:space=\"preserve\"/></dai>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<fo:inline xml:space=\"preserve\""), std::string::npos) << xml;
}

// What a save wrote replaces the old file only when it parses: a character that XML cannot hold
// (however it came into the sheet) fails the save with a message, and the old file stays.
TEST(Save, AFileThatWouldNotParseIsNeverWritten) {
    // A vertical tab, the control character 1, U+FFFE and U+FFFF all lie outside the characters
    // XML 1.0 allows, even as character references. They are tried alone or next to normal
    // letters.
    for (const char16_t* bad : {u"a\vb", u"c\x01", u"\xFFFE", u"\xFFFF"}) {
        SCOPED_TRACE(Utf8(std::u16string(bad)));
        const std::string dir = storagetest::FreshFolder();
        const std::string old = "\xFF\xFEold";
        storagetest::WriteBytes(dir + "test.qmp", old);
        auto sheet = MakeSheet(1);
        CEditSentence* text = static_cast<CEditSentence*>(sheet->GetEditChild(0));
        // The whole string goes into a single CEditChar, so the bad character sits inside the text
        // of one node.
        text->InsertChild(0, new CEditChar(CStringW(bad)));
        Saver s;
        EXPECT_FALSE(s.Save(sheet.get(), dir + "test.qmp"));
        EXPECT_TRUE(ReadBytes(dir + "test.qmp") == old);
        // No temporary file may remain beside the old one after the refused save.
        EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"test.qmp"});
        ASSERT_EQ(s.sink.m_messages.size(), 1u);
        EXPECT_EQ(
            s.sink.m_messages[0].rfind("保存したファイルを読み込めないため、保存しませんでした。\n\n", 0), 0u)
            << s.sink.m_messages[0];
        EXPECT_TRUE(sheet->m_WrittenFiles.empty());
    }
}
