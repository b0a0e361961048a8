// Load -> save -> load: a print file holding every kind of node the loader knows comes back
// from its own save as the same sheet; the saved file is UTF-16 with its byte-order mark.
#include "model/core/Switches.h"
#include "model/edit/EditObject.h"
#include "model/sheet/EditPrint.h"
#include "storage/PrintStorage.h"
#include "tests/storage/support/PrintFileSamples.h"
#include "tests/storage/support/SheetDump.h"
#include "tests/storage/support/StoredItem.h"
#include "tests/storage/SaveTestUtil.h"
#include "tests/storage/support/TestFiles.h"

#include <gtest/gtest.h>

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
    second.BigNumber().Text(u"二").EndLine();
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
    for (const char* kind :
         {"CEditGai",    "CEditKaiPage", "CEditCyukai",   "CEditKasen",   "CEditRuby",   "CEditKan",
          "CEditFloat",  "CEditTable",   "CEditMath",     "CEditGraphic", "CEditObject", "CEditHaiten",
          "CEditDmonno", "CEditMonno",   "hidden=",       "bango=",       "side=1",      "side=2",
          "border=3",    "fields=2",     "name pages=1 3"})
        EXPECT_NE(dump.find(kind), std::string::npos) << kind;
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
