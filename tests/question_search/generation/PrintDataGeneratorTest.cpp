// The print data generator against a stand-in of the databases and the path manager: the file as
// it is assembled (golden files), the three modes, the linked files, the data CD, bad bank texts,
// and the load of a generated file in the sheet editor's pipeline.
#include "model/draw/GdiResourceSet.h"
#include "question_search/generation/PrintDataGenerator.h"
#include "question_search/generation/QmpFormatManager.h"
#include "platform/afxwin/ScriptedUiServices.h"
#include "tests/question_search/generation/GenerationTestUtil.h"
#include "tests/storage/support/LoadHelpers.h"

#include <QString>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class CDrawingResources : public testing::Environment {
public:
    void SetUp() override { CreateGdiResources(); }
};
testing::Environment* const kResources = testing::AddGlobalTestEnvironment(new CDrawingResources);

// A question of the list and the texts its row holds (empty: the part's field is empty).
struct FakeQuestion {
    int id, sub, path;
    std::u16string body[4], templ[4];
};

// The generator with the databases, the selection and the path manager replaced by the test's.
class CFakeGenerator : public CPrintDataGenerator {
public:
    explicit CFakeGenerator(std::string folder) : m_folder(std::move(folder)) {
        fs::create_directories(m_folder + "temp");
        fs::create_directories(m_folder + "IMAGE");
        fs::create_directories(m_folder + "cd/IMAGE");
    }
    ~CFakeGenerator() override { ClearObjectArray(m_list); }

    void Add(const FakeQuestion& q) {
        auto* r = new SSG_SELECT_QUESTION_SQL;
        r->nQuestionId = q.id, r->nSubId = q.sub, r->nPath = q.path;
        r->strStatement.Format("WHERE M50MKEY=%d AND M50MSEQ=%d", q.id, q.sub);
        m_rows[r->strStatement.GetString()] = q;
        m_list.Add(r);
    }

    CString* CreateTempPath(CString* p) override {
        *p = (m_folder + "temp/qmp" + std::to_string(++m_temps) + ".tmp").c_str();
        std::ofstream(p->GetString());
        RegisterTempFile(*p);
        return p;
    }
    CString* GetPrintFilePath(CString* p) override { return &(*p = (m_folder + "temp/tmp.qmp").c_str()); }
    CString* GetCdRoot(CString* p) override { return &(*p = m_cdRoot.c_str()); }
    CSqlQuestionArray& GetSelectedQuestions() override { return m_list; }
    void RegisterTempFile(const CString& s) override { m_registered.push_back(s.GetString()); }
    CString* GetTempFolder(CString* p) override { return &(*p = (m_folder + "temp/").c_str()); }
    CString* GetQuestionImageFolder(CString* p, BOOL bOnCd) override {
        return &(*p = (m_folder + (bOnCd ? "cd/IMAGE/" : "IMAGE/")).c_str());
    }
    void ReadPartText(VARIANT* v, const _RecordsetPtr&, int k, int) override { Put(v, m_current->body[k]); }
    void ReadPartTemplate(VARIANT* v, const _RecordsetPtr&, int k, int) override {
        Put(v, m_current->templ[k]);
    }
    // The re-search information as the main dialog writes it: the pages' text and the question
    // lists the reflector reads.
    void WriteResearchInfo(CFile& file) override {
        if (IsPreviewMode()) return;
        std::string v1, v2;
        for (INT_PTR i = 0; i < m_list.GetSize(); ++i) {
            char line[96];
            std::snprintf(line, sizeof line, "%08d%05d,0\r\n", m_list[i]->nQuestionId, m_list[i]->nSubId);
            v1 += line;
            std::snprintf(line, sizeof line, "1,1,0,0,0,0,%d,%d,0\r\n", m_list[i]->nQuestionId,
                          m_list[i]->nSubId);
            v2 += line;
        }
        WriteString(
            file, ("<SearchProgID>Ulmarc</SearchProgID>\r\n<SearchInfo>[0]12</SearchInfo>\r\n<MondaiID>\r\n" +
                   v1 + "</MondaiID>\r\n<MondaiID2>\r\n" + v2 + "</MondaiID2>\r\n")
                      .c_str());
    }
    BOOL OpenQuestionRecordset(_RecordsetPtr*, const CString& cond, BOOL bSpecial, BOOL bHigh) override {
        m_opened.push_back(std::string(cond.GetString()) + (bSpecial ? " M40" : " M50") +
                           (bHigh ? " cd" : ""));
        auto it = m_rows.find(cond.GetString());
        if (it == m_rows.end() || m_failRecordsets) return FALSE;
        m_current = &it->second;
        return TRUE;
    }
    BOOL OpenBookRecordset(_RecordsetPtr*, int) override { return FALSE; }
    CString GetSavedSheetPath() override { return m_saved.c_str(); }
    BOOL LocateDataCd(int, const CString&) override { return TRUE; }
    BOOL EnsureDataCd(int nPath) override {
        m_cdAsked.push_back(nPath);
        return m_cdRoot.empty() ? CPrintDataGenerator::EnsureDataCd(nPath) : TRUE;
    }
    void ClosePartFiles(CFile& a, CFile& b, CFile& c) override {
        CPrintDataGenerator::ClosePartFiles(a, b, c);
        m_closedOpen += a.IsOpen() + b.IsOpen() + c.IsOpen();
        ++m_closes;
    }
    // The file as assembled, before the reflection and the layout change it.
    void AssembleFile(CString* p) override {
        CPrintDataGenerator::AssembleFile(p);
        m_assembled = Read(p->GetString());
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string m_folder, m_cdRoot = "/cd/", m_assembled, m_saved;
    CSqlQuestionArray m_list;
    std::map<std::string, FakeQuestion> m_rows;
    const FakeQuestion* m_current = nullptr;
    std::vector<std::string> m_registered, m_opened;
    std::vector<int> m_cdAsked;
    int m_temps = 0, m_closes = 0, m_closedOpen = 0;
    bool m_failRecordsets = false;

private:
    static void Put(VARIANT* v, const std::u16string& s) {
        const _variant_t value(s.c_str());
        VariantCopy(v, &value);
    }
};

// UTF-16LE bytes (after the mark) as UTF-8; "(no mark)" when the file lacks FF FE.
std::string Text(const std::string& bytes) {
    if (bytes.size() < 2 || (unsigned char)bytes[0] != 0xff || (unsigned char)bytes[1] != 0xfe)
        return "(no mark)";
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2)
        .toStdString();
}

std::string GoldenPath(const std::string& name) {
    return std::string(QM_GOLDEN_DIR) + "/" + name + ".txt";
}

// The file against its golden text; QM_UPDATE_GOLDEN=1 writes the golden text instead.
void ExpectGolden(const std::string& name, const std::string& bytes) {
    const std::string text = Text(bytes);
    if (std::getenv("QM_UPDATE_GOLDEN")) std::ofstream(GoldenPath(name), std::ios::binary) << text;
    EXPECT_EQ(text, CFakeGenerator::Read(GoldenPath(name))) << name;
}

const std::u16string kBlock = u"<fo:block-container><fo:block>テンプレート</fo:block></fo:block-container>";

// A big question with every part, its small question with an empty question text and default
// templates, a second big question that is not registered (visible defaults).
void AddSelection(CFakeGenerator& g) {
    g.Add({1001,
           0,
           1,
           {u"<p>問1</p>", u"<p>欄</p>", u"<p>答</p>", u"<p>説</p>"},
           {kBlock, kBlock, kBlock, kBlock}});
    g.Add({1001, 1, 1, {u"", u"<p>欄1</p>", u"", u"<p>説1</p>"}, {}});
    g.Add({99980001, 0, 0, {u"<p>問2</p>"}, {u"", kBlock}});
}

class PrintDataGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = storagetest::FreshFolder();
        AfxSetUiServices(&ui);
        QmpFormatManager::ReleaseInstance();
    }
    void TearDown() override {
        QmpFormatManager::ReleaseInstance();
        AfxSetUiServices(nullptr);
    }
    std::string Folder() { return m_folder; }
    CString Message() const {
        const auto* r = ui.Last(CScriptedUiServices::CRequest::MessageBox);
        return r ? r->text : CString();
    }

    CScriptedUiServices ui;
    std::string m_folder;
};

TEST_F(PrintDataGeneratorTest, TheFileAsAssembledInEachMode) {
    struct Case {
        const char* golden;
        BOOL preview, conversion;
        bool selection;
    } cases[] = {{"normal", FALSE, FALSE, true},
                 {"preview", TRUE, FALSE, true},
                 {"conversion", FALSE, TRUE, true},
                 {"empty", FALSE, FALSE, false}};
    for (const Case& c : cases) {
        CFakeGenerator g(Folder() + c.golden + "/");
        if (c.selection) AddSelection(g);
        g.SetPreviewMode(c.preview);
        g.SetForConversion(c.conversion);
        CString out;
        ASSERT_TRUE(g.GeneratePrintData(&out)) << c.golden << " " << g.GetError().GetString();
        ExpectGolden(c.golden, g.m_assembled);
        // The normal file is the sheet editor's "tmp.qmp"; the others are registered for deletion.
        const bool normal = !c.preview && !c.conversion;
        EXPECT_EQ(fs::path(out.GetString()).filename() == "tmp.qmp", normal) << c.golden;
        const bool registered =
            std::find(g.m_registered.begin(), g.m_registered.end(), out.GetString()) != g.m_registered.end();
        EXPECT_EQ(registered, !normal) << c.golden;
        // Every part file and the work file of the output are registered, and nothing is left open.
        EXPECT_EQ(g.m_temps, normal ? 5 : 6) << c.golden;
        EXPECT_EQ(g.m_closes, 1);
        EXPECT_EQ(g.m_closedOpen, 0);
        // The preview file is the file as assembled; the others got the layout on top.
        if (c.preview) {
            EXPECT_EQ(CFakeGenerator::Read(out.GetString()), g.m_assembled);
        }
    }
}

TEST_F(PrintDataGeneratorTest, AListStartingWithASmallQuestionGetsABigQuestionOfItsOwn) {
    CFakeGenerator g(Folder());
    g.Add({1001, 2, 1, {u"<p>小</p>"}, {}});
    g.Add({1001, 3, 1, {u"<p>小</p>"}, {}});
    g.Add({1002, 0, 1, {u"<p>大</p>"}, {}});
    g.SetPreviewMode(TRUE);
    CString out;
    ASSERT_TRUE(g.GeneratePrintData(&out));
    const std::string text = Text(g.m_assembled);
    EXPECT_NE(text.find("<dmon>\r\n<smon>"), std::string::npos) << text;
    EXPECT_EQ(gentest::Attributes(out.GetString(), u"//xsl:template[@match!='/']", u"match"),
              "/print/dmon[1]/smon[1]/dai /print/dmon[1]/smon[1]/ran /print/dmon[1]/smon[1]/kai "
              "/print/dmon[1]/smon[1]/setsu /print/dmon[1]/smon[2]/dai /print/dmon[1]/smon[2]/ran "
              "/print/dmon[1]/smon[2]/kai /print/dmon[1]/smon[2]/setsu /print/dmon[2]/mon/dai "
              "/print/dmon[2]/mon/ran /print/dmon[2]/mon/kai /print/dmon[2]/mon/setsu ");
    IXMLDOMDocument2Ptr dom = qmp::LoadDocument(out.GetString());
    ASSERT_TRUE(dom);
    EXPECT_EQ(dom->selectNodes(u"/print/dmon")->length(), 2);
    EXPECT_EQ(dom->selectNodes(u"/print/dmon[1]/smon")->length(), 2);
}

TEST_F(PrintDataGeneratorTest, LinkedFilesStopAtTheFirstGapOfEachExtension) {
    for (BOOL preview : {FALSE, TRUE}) {
        CFakeGenerator g(Folder() + (preview ? "preview/" : "normal/"));
        for (const char* name : {"12345-0-01.jpg", "12345-0-02.jpg", "12345-0-04.jpg", "12345-0-01.png",
                                 "12345-0-01.bin", "12345-1-01.bmp", "777-0-01.jpg"})
            std::ofstream(g.m_folder + "IMAGE/" + name) << name;
        std::ofstream(g.m_folder + "cd/IMAGE/555-0-01.bmp") << "cd";
        fs::permissions(g.m_folder + "IMAGE/12345-0-01.jpg", fs::perms::owner_read);
        g.Add({12345, 0, 1, {u"<p>a</p>"}, {}});
        g.Add({12345, 1, 1, {u"<p>b</p>"}, {}});
        g.Add({555, 0, 12, {u"<p>c</p>"}, {}});
        g.SetPreviewMode(preview);
        CString out;
        ASSERT_TRUE(g.GeneratePrintData(&out)) << g.GetError().GetString();
        std::set<std::string> copied, registered;
        for (const auto& e : fs::directory_iterator(g.m_folder + "temp"))
            if (e.path().extension() != ".tmp" && e.path().filename() != "tmp.qmp")
                copied.insert(e.path().filename().string());
        for (const std::string& r : g.m_registered)
            if (fs::path(r).extension() != ".tmp") registered.insert(fs::path(r).filename().string());
        const std::set<std::string> expected = {"12345-0-01.bin", "12345-0-01.jpg", "12345-0-02.jpg",
                                                "12345-0-01.png", "12345-1-01.bmp", "555-0-01.bmp"};
        EXPECT_EQ(copied, expected);
        EXPECT_EQ(registered, preview ? expected : std::set<std::string>());
        // The copy of a read-only picture is the sheet's to change and delete.
        EXPECT_NE(fs::status(g.m_folder + "temp/12345-0-01.jpg").permissions() & fs::perms::owner_write,
                  fs::perms::none);
        EXPECT_EQ(CFakeGenerator::Read(g.m_folder + "temp/555-0-01.bmp"), "cd");
        EXPECT_EQ(g.m_cdAsked, std::vector<int>{12});
        EXPECT_EQ(g.m_opened.back(), "WHERE M50MKEY=555 AND M50MSEQ=0 M50 cd");
    }
}

TEST_F(PrintDataGeneratorTest, BadBankTextsFailNamingTheirQuestionAndLeaveTheEarlierFile) {
    struct Case {
        const char* name;
        FakeQuestion question;
        const char16_t* message;
    } cases[] = {
        {"body",
         {1002, 3, 1, {u"<p>ok</p>", u"<p>unclosed"}, {}},
         u"問題 1002-3 の本文（ran）が正しくありません。"},
        {"template",
         {1002, 3, 1, {}, {u"", u"", u"<p>no fo</p>"}},
         u"問題 1002-3 のテンプレート（kai）が正しくありません。"},
        {"text",
         {1002, 3, 1, {}, {u"", u"", u"", u"loose text"}},
         u"問題 1002-3 のテンプレート（setsu）が正しくありません。"},
        {"broken",
         {1002, 3, 1, {}, {u"<fo:block>"}},
         u"問題 1002-3 のテンプレート（dai）が正しくありません。"},
    };
    for (const Case& c : cases) {
        CFakeGenerator g(Folder() + c.name + "/");
        std::ofstream(g.m_folder + "temp/tmp.qmp") << "earlier";
        g.Add({1002, 0, 1, {u"<p>big</p>"}, {}});
        g.Add(c.question);
        CString out;
        EXPECT_FALSE(g.GeneratePrintData(&out)) << c.name;
        EXPECT_EQ(Message(), CString(c.message)) << c.name;
        EXPECT_EQ(std::string(g.GetError().GetString()).rfind(CString(c.message).GetString(), 0), 0u);
        EXPECT_EQ(CFakeGenerator::Read(g.m_folder + "temp/tmp.qmp"), "earlier") << c.name;
        EXPECT_EQ(g.m_closes, 1) << c.name;
        EXPECT_EQ(g.m_closedOpen, 0) << c.name;
    }
}

TEST_F(PrintDataGeneratorTest, EveryFailureClosesThePartFiles) {
    // The question's row cannot be read.
    {
        CFakeGenerator g(Folder() + "rows/");
        AddSelection(g);
        g.m_failRecordsets = true;
        CString out;
        EXPECT_FALSE(g.GeneratePrintData(&out));
        EXPECT_EQ(g.GetError(), "Question 1001-0 cannot be read from the database.");
        EXPECT_EQ(g.m_closes, 1);
        EXPECT_EQ(g.m_closedOpen, 0);
        EXPECT_FALSE(fs::exists(g.m_folder + "temp/tmp.qmp"));
    }
    // A question on the data CD without a CD drive.
    {
        CFakeGenerator g(Folder() + "cd/");
        g.m_cdRoot.clear();
        g.Add({1001, 0, 1, {u"<p>a</p>"}, {}});
        g.Add({555, 0, 12, {u"<p>c</p>"}, {}});
        CString out;
        EXPECT_FALSE(g.GeneratePrintData(&out));
        EXPECT_EQ(Message(), CString(u"CD-ROMドライブが検出できません。"));
        EXPECT_EQ(ui.Last(CScriptedUiServices::CRequest::MessageBox)->nType & MB_ICONMASK,
                  (UINT)MB_ICONEXCLAMATION);
        EXPECT_EQ(g.m_opened.size(), 1u); // the CD question's row is never asked for
        EXPECT_EQ(g.m_closes, 1);
        EXPECT_EQ(g.m_closedOpen, 0);
    }
}

// Outside preview mode the caller's saved sheet is reflected into the new file: its text box
// arrives; a damaged saved sheet fails the generation with the reflector's reason, and the file
// keeps what the databases gave, not half a reflection.
TEST_F(PrintDataGeneratorTest, TheSavedSheetIsReflectedOrTheFileStaysAsWritten) {
    {
        CFakeGenerator g(Folder() + "saved/");
        AddSelection(g);
        g.m_saved = gentest::Write(g.m_folder + "saved.qmp", gentest::Sheet({{{1, 0}}, {0}, u""}));
        CString out;
        ASSERT_TRUE(g.GeneratePrintData(&out)) << g.GetError().GetString();
        EXPECT_EQ(gentest::Flow(out.GetString()).substr(0, 15), "gai[1]\n1.0.dai\n");
    }
    {
        CFakeGenerator g(Folder() + "damaged/");
        AddSelection(g);
        g.m_saved = g.m_folder + "damaged.qmp";
        std::ofstream(g.m_saved) << "<print><MondaiID2>";
        CString out;
        EXPECT_FALSE(g.GeneratePrintData(&out));
        EXPECT_EQ(Message(),
                  CString(u"元の問題用紙を反映できません。") + "\n" + "the saved sheet cannot be read");
        EXPECT_EQ(CFakeGenerator::Read(out.GetString()), g.m_assembled);
    }
}

TEST_F(PrintDataGeneratorTest, PaperSizesAndMargins) {
    const std::pair<int, const char*> papers[] = {{0, "page-height=\"257mm\" page-width=\"182mm\""},
                                                  {1, "page-height=\"297mm\" page-width=\"210mm\""},
                                                  {2, "page-height=\"364mm\" page-width=\"257mm\""},
                                                  {7, "page-height=\"297mm\" page-width=\"210mm\""}};
    for (const auto& [paper, text] : papers) {
        CFakeGenerator g(Folder() + std::to_string(paper) + "/");
        EXPECT_EQ(g.SetPaperSize(paper), paper == 7 ? 1 : paper);
        g.SetPreviewMode(TRUE);
        CString out;
        ASSERT_TRUE(g.GeneratePrintData(&out));
        EXPECT_NE(Text(g.m_assembled).find(text), std::string::npos) << paper;
        EXPECT_NE(Text(g.m_assembled).find("margin-top=\"2mm\""), std::string::npos) << paper;
    }
}

// The generated sheet in the sheet editor's load pipeline. Its sequence master names
// "BodyPage", which the file does not define; the load takes only the name-field pages from the
// references, so the pages arrive with the page master's size and margins.
TEST_F(PrintDataGeneratorTest, TheSheetEditorLoadsTheGeneratedFile) {
    storagetest::CLoad load;
    CFakeGenerator g(Folder());
    printsample::CPartWriter parts[4];
    const char16_t* words[4] = {u"問題文", u"解答欄", u"解答", u"解説"};
    FakeQuestion big{1001, 0, 1, {}, {}}, small{1001, 1, 1, {}, {}};
    for (int k = 0; k < 4; ++k) {
        parts[k].Text(words[k]).EndLine();
        big.body[k] = small.body[k] = parts[k].Data();
        big.templ[k] = u"<fo:block-container>" + parts[k].Fo() + u"</fo:block-container>";
    }
    g.Add(big);
    g.Add(small);
    g.Add({1002, 0, 1, {}, {}});
    CString out;
    ASSERT_TRUE(g.GeneratePrintData(&out)) << g.GetError().GetString();
    ASSERT_TRUE(load.storage.LoadXml(load.sheet.get(), out.GetString())) << load.Messages();
    EXPECT_EQ(load.Messages(), "");
    const std::string fields = sheetdump::DumpSheetFields(load.sheet.get());
    EXPECT_NE(fields.find("page w=21000 h=29700 left=1000 top=1000 right=1000 bottom=1000"),
              std::string::npos)
        << fields;
    const std::string dump = sheetdump::DumpSheet(load.sheet.get());
    // Every part a paragraph in list order; the database's texts arrive with their templates.
    std::string order;
    for (size_t at = 0; (at = dump.find("CEditSentence", at)) != std::string::npos; ++at) {
        const size_t big = dump.find("big=", at);
        order += dump.substr(big, dump.find(" type=", big) - big) + "\n";
    }
    EXPECT_EQ(order,
              "big=1 small=0 kind=1\nbig=1 small=0 kind=2\nbig=1 small=0 kind=3\nbig=1 small=0 kind=4\n"
              "big=1 small=1 kind=1\nbig=1 small=1 kind=2\nbig=1 small=1 kind=3\nbig=1 small=1 kind=4\n"
              "big=2 small=0 kind=1\nbig=2 small=0 kind=2\nbig=2 small=0 kind=3\nbig=2 small=0 kind=4\n");
    EXPECT_NE(dump.find("CEditChar \"説\""), std::string::npos) << dump;
}

} // namespace
