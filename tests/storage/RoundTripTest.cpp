// Load -> save -> load: a print file holding every kind of node the loader knows comes back
// from its own save as the same sheet; the saved file is UTF-16 with its byte-order mark.
#include "model/core/Switches.h"
#include "model/edit/EditObject.h"
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "storage/PrintStorage.h"
#include "tests/storage/support/FieldDump.h"
#include "tests/storage/support/PrintFileSamples.h"
#include "tests/storage/support/SheetDump.h"
#include "tests/storage/support/StoredItem.h"
#include "tests/storage/SaveTestUtil.h"
#include "tests/storage/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace printsample;

namespace {

// An embedded object whose archive form is a short text.
struct CTestItem : CStoredItem<CString> {
    CTestItem() { m_value = "object payload"; }
};

// A sheet with every node kind: question parts of all four kinds, a small question, a text
// box, a page break, the name field on page 1, hidden parts, formats, decorations, serial
// labels, numbers, score marks, furigana, kanbun in both forms, in-text answers (one holding a
// formula), numbered underlines, floats, a table, a formula, a picture and an object.
std::u16string RichSample() {
    CPrintFileBuilder b;
    b.m_program = u"Ulmarc";
    b.m_info = u"[0]1,2";
    b.m_ids = {
        {{1, 2, 3, 4, 5, 6}, 123, 45, 0}, {{1, 2, 3, 4, 5, 7}, 123, 46, 1}, {{9, 8, 7, 6, 5, 4}, 678, 1, 0}};
    b.m_columns = 2;
    b.m_left = 15, b.m_top = 12, b.m_right = 11, b.m_bottom = 13;
    b.m_pages = 3;
    b.m_namePages = {1, 3};
    b.m_lineHeight = u"3.5pt";
    b.m_letterSpacing = u"0.5pt";

    CPartWriter name;
    name.Text(u"氏名").EndLine();
    b.NameField(name);

    CPartWriter q;
    q.BigNumber(u"c").Text(u"太字", u"font-weight=\"bold\" font-style=\"italic\" color=\"Red\"");
    q.Text(u"下線", u"text-decoration=\"underline line-through\" text-underline-style=\"dashed\" "
                    u"background-color=\"#123456\" background-image=\"cross\"");
    q.Text(u"枠", u"border-style=\"solid\" baseline-shift=\"super\" font-stretch=\"condensed\"");
    q.Text(u"x<y]]>z", u"font-family=\"Times New Roman\"");
    q.Score(2, 3, 4, 12, true).EndLine(u"text-align=\"center\"");
    q.Ruby(u"漢字", u"かんじ", u"border-after-style=\"double\"");
    q.Kanbun(false, u"学", u"マナ", u"ブ", u"レ", u"「", u"。", u"」");
    q.Kanbun(true, u"読", u"ヨ", u"", u"一");
    q.EndLine(u"text-justify=\"distribute\"");
    q.Answer([](CPartWriter& a) {
        a.Text(u"答え").Score(1, 0, 0, 7, true);
        a.Formula(u"<mfrac><mrow><mn>1</mn></mrow><mrow><mi>x</mi></mrow></mfrac>", u"qmtype=\"cyukai\"");
    });
    q.Underline(
        [](CPartWriter& u) { u.Text(u"線"); },
        u"bango-type=\"maru\" bango-force=\"3\" bango-font-family=\"ＭＳ 明朝\" bango-font-size=\"6pt\"");
    q.Text(u"番", u"bango-type=\"string\" bango-string=\"ア\" bango-force=\"2\"").Text(u"  ").EndLine();
    q.Float(u"left", [](CPartWriter& f) { f.Text(u"左").EndLine(); });
    q.Text(u"本文").EndLine();
    q.Float(u"right", [](CPartWriter& f) { f.Picture(u"rt-01.bmp", u"20mm", u"10mm").EndLine(); });
    q.Text(u"表").Table(
        2, 2,
        [](CPartWriter& c, int r, int col) { c.Text(std::u16string(1, (char16_t)(u'A' + r * 2 + col))); },
        u"border-style=\"dotted\" border-width=\"0.5pt\"");
    q.EndLine();
    q.Formula(u"<mi>x</mi><mo>+</mo><mn>1</mn>").Object(u"rt-01.bin", u"30mm", u"15mm").EndLine();
    b.Part(1, 0, 1, q);
    for (int kind = 2; kind <= 4; ++kind) {
        CPartWriter p;
        p.Text(kind == 3 ? u"解答" : u"欄");
        // Several marks in one part: each keeps its own values.
        if (kind == 3) p.Score(2, 3, 4, 12, true).Score(3, 5, 0, 10, false, u"［").Score(1, 0, 0, 2, true);
        p.EndLine();
        b.Part(1, 0, kind, p, kind == 4 ? u"visibility=\"collapse\" width=\"80mm\"" : u"");
    }
    CPartWriter small;
    small.SmallNumber(u"d").Text(u"小問").Score(4, 0, 0, 5, true).EndLine();
    b.Part(1, 1, 1, small);
    CPartWriter smallAnswer;
    smallAnswer.Text(u"小答").EndLine();
    b.Part(1, 1, 3, smallAnswer);
    b.PageBreak();
    CPartWriter box;
    box.Text(u"囲み").EndLine();
    b.TextBox(box, u"visibility=\"collapse\"");
    CPartWriter second;
    // Two score marks in one question text, a thick frame, a formula whose operator has a face
    // of its own, a return mark in the gaiji face and a formula of several lines.
    second.BigNumber().Text(u"二").Score(2, 5, 2, 10, true).Score(3, 7, 0, 9, true).EndLine();
    second.Text(u"太枠", u"border-style=\"solid\" border-width=\"thick\"").EndLine();
    second.Formula(u"<mi>y</mi><mo mathfamily=\"ＭＳ Ｐ明朝\">＝</mo><mn>2</mn>").EndLine();
    second.Kanbun(false, u"不", u"ズ", u"", u"レ", u"", u"", u"", u"font-family=\"ＭＳ Ｐ明朝\"",
                  u"font-family=\"@Orvane Gaiji\"");
    second.EndLine();
    second.Formula(
        u"<mtable qmtype=\"lines\" columnalign=\"left\"><mtr><mtd><mrow><mi>a</mi></mrow></mtd></mtr>"
        u"<mtr><mtd><mrow><mi>b</mi><mo>=</mo><mn>1</mn></mrow></mtd></mtr></mtable>");
    second.EndLine();
    b.Part(2, 0, 1, second);
    return b.Build();
}

struct Loaded {
    CPrintStorage storage;
    CEditPrint sheet;
    storagetest::CRecordingSink sink;
    Loaded() {
        storage.GetStorageContext().m_pMessages = &sink;
        storage.GetStorageContext().m_CreateItem = [] { return (CEditObjectItem*)new CTestItem; };
    }
    bool Load(const std::string& path) {
        storage.GetStorageContext().m_pSheet = &sheet;
        return storage.LoadXml(&sheet, path.c_str()) != FALSE;
    }
};

void WriteObjectFile(const std::string& path) {
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store);
    CTestItem item;
    item.Serialize(ar);
    ar.Close();
}

} // namespace

TEST(RoundTrip, EveryNodeKindComesBackFromItsOwnSave) {
    const std::string a = storagetest::FreshFolder();
    const std::string b = a + "saved/";
    std::filesystem::create_directories(b);
    storagetest::WriteUtf16File(a + "rt.qmp", RichSample());
    storagetest::WriteBmp(a + "rt-01.bmp", 4, 3);
    WriteObjectFile(a + "rt-01.bin");

    Loaded first;
    ASSERT_TRUE(first.Load(a + "rt.qmp"))
        << (first.sink.m_messages.empty() ? "" : first.sink.m_messages.front());
    EXPECT_TRUE(first.sink.m_messages.empty()) << first.sink.m_messages.front();
    const std::string dump = sheetdump::DumpSheet(&first.sheet);
    ASSERT_TRUE(first.storage.SaveXml(&first.sheet, (b + "rt.qmp").c_str()));
    EXPECT_TRUE(storagetest::Exists(b + "rt-01.bmp"));
    EXPECT_TRUE(storagetest::Exists(b + "rt-01.bin"));

    Loaded second;
    ASSERT_TRUE(second.Load(b + "rt.qmp"));
    EXPECT_TRUE(second.sink.m_messages.empty()) << second.sink.m_messages.front();
    EXPECT_EQ(sheetdump::DumpSheet(&second.sheet), dump);
    if (std::getenv("QM_KEEP_DUMPS")) {
        storagetest::WriteBytes(a + "first.txt", dump);
        storagetest::WriteBytes(a + "second.txt", sheetdump::DumpSheet(&second.sheet));
    }

    // The sample covers what it claims.
    for (const char* kind : {"CEditGai",       "CEditKaiPage",
                             "CEditCyukai",    "CEditKasen",
                             "CEditRuby",      "CEditKan",
                             "CEditFloat",     "CEditTable",
                             "CEditMath",      "CEditGraphic",
                             "CEditObject",    "CEditHaiten",
                             "CEditDmonno",    "CEditMonno",
                             "hidden=",        "bango=",
                             "side=1",         "side=2",
                             "border=3",       "fields=2",
                             "name pages=1 3", "border=1 borderw=3"})
        EXPECT_NE(dump.find(kind), std::string::npos) << kind;
    // The formula of several lines is one formula, not a matrix.
    EXPECT_EQ(dump.find("CEditMatrix"), std::string::npos);
}

namespace {

// What a save may change in the sheet it saves: the questions the search did not give are
// numbered, and their records take the form of the list the save writes.
void NumberAsTheSaveDoes(CEditPrint& sheet) {
    sheet.BuildQuestionIdList();
    auto provisional = [](const MONDAI_ID_DATA& id) { return id.m_nQuestionId / 10000 == 9998; };
    for (MONDAI_ID_DATA* r : sheet.m_IdList)
        if (provisional(*r)) r->m_nKind = sheet.m_nIdListForm;
    for (int i = 0; i < sheet.GetChildCount(); ++i)
        if (auto* p = dynamic_cast<CEditSentence*>(sheet.GetEditChild(i)))
            if (provisional(p->m_MondaiId)) p->m_MondaiId.m_nKind = sheet.m_nIdListForm;
}

// One sample of the four kinds, written into a folder; the print file's path.
struct CSampleKind {
    const char* what;
    std::function<std::string(const std::string& folder)> write;
};

// The sample sheet with a closing big question of its own: a formula whose operator has a face
// of its own and a kanbun block whose return mark is in the gaiji face.
std::string WriteSampleSheet(const std::string& folder, int pages, Style style, bool vertical) {
    CSampleSheet sample = SampleSheet(pages, style);
    sample.builder.m_vertical = vertical;
    CPartWriter last;
    last.BigNumber().Text(u"最後").Score(1, 0, 0, 4, true).EndLine();
    last.Formula(u"<mi>z</mi><mo mathfamily=\"ＭＳ Ｐ明朝\">＝</mo><mn>3</mn>").EndLine();
    last.Kanbun(false, u"知", u"ラ", u"", u"レ", u"", u"", u"", u"", u"font-family=\"@Orvane Gaiji\"");
    last.EndLine();
    sample.builder.Part(pages + 1, 0, 1, last);
    return storagetest::WriteSample(folder, sample);
}

const CSampleKind kSampleKinds[] = {
    {"editor style, every node kind",
     [](const std::string& folder) {
         storagetest::WriteUtf16File(folder + "rt.qmp", RichSample());
         storagetest::WriteBmp(folder + "rt-01.bmp", 4, 3);
         WriteObjectFile(folder + "rt-01.bin");
         return folder + "rt.qmp";
     }},
    {"vertical", [](const std::string& folder) { return WriteSampleSheet(folder, 2, Style::Editor, true); }},
    {"search style",
     [](const std::string& folder) { return WriteSampleSheet(folder, 2, Style::Search, false); }},
    {"a long sheet",
     [](const std::string& folder) { return WriteSampleSheet(folder, 10, Style::Editor, false); }},
};

} // namespace

TEST(RoundTrip, EveryKindOfSampleComesBackFieldForField) {
    const std::string root = storagetest::FreshFolder();
    int index = 0;
    for (const CSampleKind& kind : kSampleKinds) {
        SCOPED_TRACE(kind.what);
        const std::string a = root + std::to_string(++index) + "/loaded/";
        const std::string b = a + "../saved/";
        std::filesystem::create_directories(a);
        std::filesystem::create_directories(b);
        const std::string path = kind.write(a);

        Loaded first;
        ASSERT_TRUE(first.Load(path));
        EXPECT_TRUE(first.sink.m_messages.empty()) << first.sink.m_messages.front();
        NumberAsTheSaveDoes(first.sheet);
        const std::string dump = fielddump::DumpSheet(&first.sheet);
        ASSERT_TRUE(first.storage.SaveXml(&first.sheet, (b + "saved.qmp").c_str()));
        // The save leaves the sheet it saved as it was.
        const std::string after = fielddump::DumpSheet(&first.sheet);
        EXPECT_EQ(after, dump);

        Loaded second;
        ASSERT_TRUE(second.Load(b + "saved.qmp"));
        EXPECT_TRUE(second.sink.m_messages.empty()) << second.sink.m_messages.front();
        const std::string again = fielddump::DumpSheet(&second.sheet);
        EXPECT_EQ(again, dump);
        if (again != dump || after != dump || std::getenv("QM_KEEP_DUMPS")) {
            storagetest::WriteBytes(a + "../first.txt", dump);
            storagetest::WriteBytes(a + "../after.txt", after);
            storagetest::WriteBytes(a + "../second.txt", again);
        }
        // Whatever the dump does not name: every node's archive image.
        const std::vector<std::string> images = fielddump::ArchiveImages(&first.sheet);
        const std::vector<std::string> imagesAgain = fielddump::ArchiveImages(&second.sheet);
        ASSERT_EQ(imagesAgain.size(), images.size());
        for (size_t i = 0; i < images.size(); ++i)
            EXPECT_TRUE(imagesAgain[i] == images[i]) << "top-level node " << i;
    }
}

TEST(RoundTrip, PageAndMarginsAreKeptInWholeMillimetres) {
    for (BOOL vertical : {FALSE, TRUE}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const std::string dir = storagetest::FreshFolder();
        Loaded first;
        ASSERT_TRUE(first.storage.LoadTemplate(&first.sheet, vertical));
        first.sheet.SetPageSize(SIZE{21050, 29770});
        first.sheet.SetMargins(RECT{1270, 1010, 999, 2050});
        ASSERT_TRUE(first.storage.SaveXml(&first.sheet, (dir + "m.qmp").c_str()));
        Loaded second;
        ASSERT_TRUE(second.Load(dir + "m.qmp"));
        SIZE page = second.sheet.GetPageSize(nullptr);
        RECT m;
        second.sheet.GetMargins(&m);
        EXPECT_EQ(page.cx, 21000);
        EXPECT_EQ(page.cy, 29700);
        EXPECT_EQ(m.left, 1200);
        EXPECT_EQ(m.top, 1000);
        EXPECT_EQ(m.right, 900);
        EXPECT_EQ(m.bottom, 2000);
        EXPECT_EQ(second.sheet.m_Layout.nVertical, vertical);
        const std::string bytes = savetest::ReadBytes(dir + "m.qmp");
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
    }
}

namespace {

// The file loaded, saved into a folder of its own and the save loaded again.
struct CThreeSteps {
    Loaded first, second;
    std::string folder = storagetest::FreshFolder();
    std::string saved = folder + "saved/again.qmp";
    std::string xml;           // the saved print file as UTF-8
    std::string before, after; // the first sheet's dump before and after its save

    void Run(const std::u16string& text, const std::function<void(const std::string&)>& beside = nullptr) {
        std::filesystem::create_directories(folder + "saved");
        storagetest::WriteUtf16File(folder + "in.qmp", text);
        if (beside) beside(folder);
        ASSERT_TRUE(first.Load(folder + "in.qmp"));
        NumberAsTheSaveDoes(first.sheet);
        before = fielddump::DumpSheet(&first.sheet);
        ASSERT_TRUE(first.storage.SaveXml(&first.sheet, saved.c_str()));
        after = fielddump::DumpSheet(&first.sheet);
        const std::string bytes = savetest::ReadBytes(saved);
        std::u16string wide;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            wide += (char16_t)((unsigned char)bytes[i] | ((unsigned char)bytes[i + 1] << 8));
        xml = sheetdump::Utf8(wide);
        ASSERT_TRUE(second.Load(saved));
    }
};

std::vector<CEditNode*> AllOfType(CEditNode* root, DWORD type) {
    std::vector<CEditNode*> found;
    std::function<void(CEditNode*)> walk = [&](CEditNode* n) {
        if (NodeTypeOf(n) == type) found.push_back(n);
        for (int i = 0; i < n->GetChildCount(); ++i) walk(n->GetEditChild(i));
    };
    walk(root);
    return found;
}

// The face of the node's LOGFONT and of its font record.
std::string Face(CEditNode* n) {
    return sheetdump::Utf8(CStringW(n->m_Layout.lf.lfFaceName)) + "/" +
           sheetdump::Utf8(CStringW(n->m_FontAttr.m_face));
}

} // namespace

// Each score mark keeps its own values: the paragraph's score is that of its first mark.
TEST(RoundTrip, TwoScoreMarksInOnePartKeepTheirOwnValues) {
    CPrintFileBuilder b;
    CPartWriter q;
    q.BigNumber().Text(u"問").Score(2, 5, 2, 10, true).Score(3, 7, 0, 9, true).EndLine();
    b.Part(1, 0, 1, q);
    CThreeSteps run;
    run.Run(b.Build());
    for (CEditPrint* sheet : {&run.first.sheet, &run.second.sheet}) {
        const std::vector<CEditNode*> marks = AllOfType(sheet, NodeCode::EditHaiten);
        ASSERT_EQ(marks.size(), 2u);
        const CHaitenAttr& a = static_cast<CEditHaiten*>(marks[0])->m_Haiten;
        const CHaitenAttr& c = static_cast<CEditHaiten*>(marks[1])->m_Haiten;
        EXPECT_EQ(std::vector<int>({a.m_type, a.m_p1, a.m_p2, a.m_p3}), std::vector<int>({2, 5, 2, 10}));
        EXPECT_EQ(std::vector<int>({c.m_type, c.m_p1, c.m_p2, c.m_p3}), std::vector<int>({3, 7, 0, 9}));
        EXPECT_EQ(static_cast<CEditSentence*>(sheet->GetEditChild(0))->m_Haiten.m_p3, 10);
    }
    EXPECT_NE(run.xml.find("<hai type=\"2\" visibility=\"visible\" p1=\"5\" p2=\"2\" p3=\"10\"/>"),
              std::string::npos)
        << run.xml;
    EXPECT_NE(run.xml.find("<hai type=\"3\" visibility=\"visible\" p1=\"7\" p3=\"9\"/>"), std::string::npos)
        << run.xml;
}

// A small question's mark that the file shows stays shown, in the sheet and in its save.
TEST(RoundTrip, AShownScoreMarkOfASmallQuestionStaysShown) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        CSampleSheet sample = SampleSheet(1);
        sample.builder.m_vertical = vertical;
        CThreeSteps run;
        run.Run(sample.builder.Build());
        for (CEditPrint* sheet : {&run.first.sheet, &run.second.sheet}) {
            int small = 0;
            for (CEditNode* mark : AllOfType(sheet, NodeCode::EditHaiten)) {
                if (mark->GetSmallQuestionIndex() == 0) continue;
                ++small;
                EXPECT_EQ(mark->m_Layout.nHidden, 0);
            }
            EXPECT_EQ(small, 2);
        }
        EXPECT_EQ(run.xml.find("<hai type=\"1\" visibility=\"collapse\""), std::string::npos);
        EXPECT_NE(run.xml.find("<hai type=\"1\" visibility=\"visible\" p3=\"5\"/>"), std::string::npos);
    }
}

// The faces the file names come back, and saving leaves the sheet as it was.
TEST(RoundTrip, TheFacesTheFileNamesComeBackAndTheSaveChangesNothing) {
    CPrintFileBuilder b;
    CPartWriter q;
    q.BigNumber().Text(u"問").EndLine();
    q.Formula(u"<mi>y</mi><mo mathfamily=\"ＭＳ Ｐ明朝\">＝</mo><mn>2</mn>").EndLine();
    q.Kanbun(false, u"不", u"ズ", u"", u"レ", u"", u"", u"", u"font-family=\"ＭＳ Ｐ明朝\"",
             u"font-family=\"@Orvane Gaiji\"");
    q.EndLine();
    b.Part(1, 0, 1, q);
    CThreeSteps run;
    run.Run(b.Build());
    EXPECT_EQ(run.after, run.before);
    for (CEditPrint* sheet : {&run.first.sheet, &run.second.sheet}) {
        std::vector<std::string> faces;
        for (DWORD type : {NodeCode::EditMathChar, NodeCode::EditKanChar})
            for (CEditNode* c : AllOfType(sheet, type))
                if (c->GetText() == CStringW(u"＝") || c->GetText() == CStringW(u"不") ||
                    c->GetText() == CStringW(u"レ"))
                    faces.push_back(sheetdump::Utf8(c->GetText()) + " " + Face(c));
        EXPECT_EQ(faces, (std::vector<std::string>{"＝ ＭＳ Ｐ明朝/ＭＳ Ｐ明朝", "不 ＭＳ Ｐ明朝/ＭＳ Ｐ明朝",
                                                   "レ @Orvane Gaiji/@Orvane Gaiji"}));
    }
    EXPECT_EQ(fielddump::DumpSheet(&run.second.sheet), run.before);
}

// A formula of several lines comes back as the one formula it was; a table of someone else's
// stays a matrix.
TEST(RoundTrip, AFormulaOfSeveralLinesComesBackAsOneFormula) {
    CPrintFileBuilder b;
    CPartWriter q;
    q.BigNumber().Text(u"問").EndLine();
    q.Formula(u"<mtable qmtype=\"lines\" columnalign=\"left\"><mtr><mtd><mrow><mi>a</mi></mrow></mtd></mtr>"
              u"<mtr><mtd><mrow><mi>b</mi><mi>c</mi></mrow></mtd></mtr></mtable>")
        .EndLine();
    q.Formula(u"<mtable><mtr><mtd><mi>d</mi></mtd><mtd><mi>e</mi></mtd></mtr></mtable>").EndLine();
    b.Part(1, 0, 1, q);
    CThreeSteps run;
    run.Run(b.Build());
    for (CEditPrint* sheet : {&run.first.sheet, &run.second.sheet}) {
        const std::vector<CEditNode*> formulas = AllOfType(sheet, NodeCode::EditMath);
        ASSERT_EQ(formulas.size(), 2u);
        std::string lines;
        for (int i = 0; i < formulas[0]->GetChildCount(); ++i) {
            CEditNode* c = formulas[0]->GetEditChild(i);
            lines += NodeTypeOf(c) == NodeCode::EditMathCR ? std::string("|") : sheetdump::Utf8(c->GetText());
        }
        EXPECT_EQ(lines, "a|bc|");
        EXPECT_TRUE(AllOfType(formulas[0], NodeCode::EditMatrix).empty());
        EXPECT_EQ(AllOfType(formulas[1], NodeCode::EditMatrix).size(), 1u);
    }
    EXPECT_NE(run.xml.find("<mtable qmtype=\"lines\" columnalign=\"left\"><mtr><mtd><mrow><mi "),
              std::string::npos)
        << run.xml;
    EXPECT_EQ(fielddump::DumpSheet(&run.second.sheet), run.before);
}

// A page break without the page break's id loads as a page break, and the sheet saves.
TEST(RoundTrip, APageBreakWithoutItsIdLoadsAndSaves) {
    std::u16string text = SampleSheet(2).builder.Build();
    const std::u16string id = u" id=\"kaipage0011\"";
    const size_t at = text.find(id);
    ASSERT_NE(at, std::u16string::npos);
    text.erase(at, id.size());
    CThreeSteps run;
    run.Run(text, [](const std::string& folder) {
        for (const char* p : {"1-1-01.bmp", "2-1-01.bmp"}) storagetest::WriteBmp(folder + p, 8, 6);
    });
    EXPECT_EQ(AllOfType(&run.first.sheet, NodeCode::EditKaiPage).size(), 1u);
    EXPECT_EQ(fielddump::DumpSheet(&run.second.sheet), run.before);
    EXPECT_TRUE(run.first.sink.m_messages.empty());
}

// A picture whose file could not be read keeps its link: the file, when it is there, goes
// beside the save under the picture's new name; the save says so and succeeds.
TEST(RoundTrip, APictureThatCouldNotBeReadKeepsItsLink) {
    CPrintFileBuilder b;
    CPartWriter q;
    q.BigNumber().Text(u"問").Picture(u"bad.png", u"20mm", u"10mm").Picture(u"none.png").EndLine();
    b.Part(1, 0, 1, q);
    CThreeSteps run;
    run.Run(b.Build(),
            [](const std::string& folder) { storagetest::WriteBytes(folder + "bad.png", "no picture"); });
    EXPECT_NE(run.xml.find("<img src=\"again-01.png\"/><img src=\"none.png\"/>"), std::string::npos)
        << run.xml;
    EXPECT_EQ(savetest::ReadBytes(run.folder + "saved/again-01.png"), "no picture");
    ASSERT_EQ(run.first.sink.m_messages.size(), 2u);
    EXPECT_EQ(run.first.sink.m_messages[0],
              "イメージの保存に失敗しました。\n\n" + run.folder + "saved/again-01.png");
    EXPECT_EQ(run.first.sink.m_messages[1],
              "イメージの保存に失敗しました。\n\n" + run.folder + "saved/none.png");
    const std::vector<CEditNode*> pictures = AllOfType(&run.second.sheet, NodeCode::EditGraphic);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(std::string(static_cast<CEditGraphic*>(pictures[0])->m_strPath.GetString()),
              run.folder + "saved/again-01.png");
    EXPECT_EQ(pictures[0]->m_Layout.nWidth, 2000);
    EXPECT_EQ(std::string(static_cast<CEditGraphic*>(pictures[1])->m_strPath.GetString()),
              run.folder + "saved/none.png");
}

// A stylesheet can make characters that no print file can hold (here through EXSLT): the load
// leaves them out, so the sheet saves and loads again.
TEST(RoundTrip, CharactersAPrintFileCannotHoldAreNotLoaded) {
    CPrintFileBuilder b;
    CPartWriter q;
    q.BigNumber().Text(u"問");
    q.Raw(u"<fo:inline font-family=\"ＭＳ Ｐ明朝\" font-size=\"10.5pt\"><xsl:value-of "
          u"xmlns:str=\"http://exslt.org/strings\" select=\"str:decode-uri('a%0Bb%01c%1Bd')\"/></fo:inline>");
    q.EndLine();
    b.Part(1, 0, 1, q);
    CThreeSteps run;
    run.Run(b.Build());
    std::u16string text;
    for (CEditNode* c : AllOfType(&run.first.sheet, NodeCode::EditChar)) text += c->GetText().str();
    EXPECT_EQ(sheetdump::Utf8(text), "問abcd");
    EXPECT_EQ(fielddump::DumpSheet(&run.second.sheet), run.before);
}
