// The print data generator on the demo bank, through the path manager and the database
// controller the setup program's settings lead to: every question of the bank generated in
// sheets and loaded by the sheet editor's load pipeline; the data CD's question read from the
// CD; the run's files gone at its end.
#include "model/draw/GdiResourceSet.h"
#include "tests/storage/support/LoadHelpers.h"
// The window tests' helpers after the storage's: their names meet the imaging layer's.
#include "tests/question_search/SearchTestUtil.h"

#include "question_search/data/query/SQLStatementGenerator.h"
#include "question_search/data/query/SQLStatementProcessor.h"
#include "question_search/generation/PrintDataGenerator.h"
#include "question_search/generation/QmpFormatManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <set>

namespace {

namespace fs = std::filesystem;

class CDrawingResources : public testing::Environment {
public:
    void SetUp() override { CreateGdiResources(); }
};
testing::Environment* const kResources = testing::AddGlobalTestEnvironment(new CDrawingResources);

// The generator of the run with a selection the test gives.
class CListGenerator : public CPrintDataGenerator {
public:
    ~CListGenerator() override { ClearObjectArray(m_list); }
    void Add(int id, int sub, int path) {
        WDS_DATA_SELECTQUESTION_BASE q;
        q.nQuestionId = id, q.nSubId = sub, q.nPath = path;
        auto* r = new SSG_SELECT_QUESTION_SQL;
        CSSGSelectQuestion(nullptr).FillQuestionSql(*r, q);
        m_list.Add(r);
    }
    CSqlQuestionArray& GetSelectedQuestions() override { return m_list; }
    CSqlQuestionArray m_list;
};

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sheet editor's load into a sheet of its own; the messages it gave, one a line.
struct CSheetLoad {
    CPrintStorage storage;
    storagetest::CRecordingSink sink;
    std::unique_ptr<CEditPrint> sheet = std::make_unique<CEditPrint>();
    CSheetLoad() { storage.GetStorageContext().m_pMessages = &sink; }
    std::string Messages() const {
        std::string s;
        for (const std::string& m : sink.m_messages) s += m + "\n";
        return s;
    }
};

struct Row {
    int id, sub, path;
};

class DemoBankGeneration : public searchtest::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        InstallDemoBank(QM_BANK_SETUP, QM_BANK_FOLDER);
        ASSERT_TRUE(CPathManager::GetInstance()->InitPaths());
        ASSERT_TRUE(CMdbController::GetInstance()->Open());
        QmpFormatManager::ReleaseInstance();
    }
    void TearDown() override {
        QmpFormatManager::ReleaseInstance();
        SearchTest::TearDown();
    }

    // Every question row of the key database, in key order: a big question before its small ones.
    static std::vector<Row> Rows() {
        _RecordsetPtr rs;
        EXPECT_TRUE(CMdbController::GetInstance()->OpenTable(rs, "ORDER BY M30MKEY, M30MSEQ", 30, 0, 1));
        std::vector<Row> rows;
        std::set<std::pair<int, int>> seen;
        for (; rs && !rs->GetadoEOF(); rs->MoveNext()) {
            const Row r{(int)(LONG)rs->GetCollect("M30MKEY"), (int)(LONG)rs->GetCollect("M30MSEQ"),
                        (int)(LONG)rs->GetCollect("M30PATH")};
            // A question listed under several items is one question of the sheet.
            if (seen.insert({r.id, r.sub}).second) rows.push_back(r);
        }
        return rows;
    }
    std::string LastMessage() const {
        const auto* box = ui.Last(CScriptedUiServices::CRequest::MessageBox);
        return box ? ::Utf8(box->text) : std::string();
    }
};

// The node classes of the loaded sheet, and how often each was met.
void CountClasses(const std::string& dump, std::map<std::string, int>* pClasses) {
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find_first_not_of(' ');
        if (at == std::string::npos || line.compare(at, 5, "CEdit") != 0) continue;
        ++(*pClasses)[line.substr(at, line.find(' ', at) - at)];
    }
}

TEST_F(DemoBankGeneration, EveryQuestionOfTheBankLoadsInTheSheetEditor) {
    const std::vector<Row> rows = Rows();
    ASSERT_GT(rows.size(), 10u);
    std::map<std::string, int> classes;
    size_t done = 0, parts = 0;
    // Sheets of a few big questions each, cut only before a big question.
    const size_t kChunk = 12;
    for (size_t from = 0; from < rows.size();) {
        CListGenerator g;
        size_t to = std::min(from + kChunk, rows.size());
        while (to < rows.size() && rows[to].sub != 0) ++to;
        for (size_t i = from; i < to; ++i) g.Add(rows[i].id, rows[i].sub, rows[i].path);
        CString out;
        ASSERT_TRUE(g.GeneratePrintData(&out)) << from << " " << g.GetError().GetString() << LastMessage();
        CSheetLoad load;
        ASSERT_TRUE(load.storage.LoadXml(load.sheet.get(), out.GetString())) << from << load.Messages();
        EXPECT_EQ(load.Messages(), "") << "questions from " << rows[from].id;
        CountClasses(sheetdump::DumpSheet(load.sheet.get()), &classes);
        parts += 4 * (to - from);
        done += to - from;
        from = to;
    }
    EXPECT_EQ(done, rows.size());
    EXPECT_EQ(LastMessage(), "");
    // Each part a paragraph; formulas, pictures, numbers and scores arrive in the tree.
    EXPECT_EQ((size_t)classes["CEditSentence"], parts);
    std::string seen;
    for (const auto& [name, n] : classes) seen += name + "=" + std::to_string(n) + " ";
    for (const char* name : {"CEditMath", "CEditGraphic", "CEditDmonno", "CEditMonno", "CEditHaiten"})
        EXPECT_GT(classes[name], 0) << name << ": " << seen;
}

TEST_F(DemoBankGeneration, TheDataCdsQuestionIsReadFromTheCd) {
    std::vector<Row> cd;
    for (const Row& r : Rows())
        if (r.path >= 10 && r.sub == 0) cd.push_back(r);
    ASSERT_FALSE(cd.empty());
    CListGenerator g;
    g.Add(cd[0].id, 0, cd[0].path);
    m_events.clear();
    CString out;
    ASSERT_TRUE(g.GeneratePrintData(&out)) << g.GetError().GetString() << LastMessage();
    const std::string cdData = searchtest::Real(std::string(QM_BANK_FOLDER) + "/cd/DATA/UlmarcDAT.mdb");
    bool fromCd = false;
    for (const std::string& s : Statements()) fromCd |= s.rfind(cdData + ": SELECT * FROM M50 WHERE", 0) == 0;
    EXPECT_TRUE(fromCd) << ::testing::PrintToString(Statements());
    // Its pictures come from the CD's image folder.
    const std::string folder = fs::path(out.GetString()).parent_path().string();
    int pictures = 0;
    for (const auto& e : fs::directory_iterator(std::string(QM_BANK_FOLDER) + "/cd/DATA/IMAGE"))
        if (e.path().filename().string().rfind(std::to_string(cd[0].id) + "-0-", 0) == 0) {
            ++pictures;
            EXPECT_TRUE(fs::exists(folder + "/" + e.path().filename().string())) << e.path();
        }
    EXPECT_GT(pictures, 0);

    // Without a CD drive the message, and the generation fails.
    CPathManager::GetInstance()->SetCdRoot(CString());
    CListGenerator again;
    again.Add(cd[0].id, 0, cd[0].path);
    EXPECT_FALSE(again.GeneratePrintData(&out));
    EXPECT_EQ(LastMessage(), "CD-ROMドライブが検出できません。");
}

// The re-search information comes from the pages' storages the SQL processor holds, in every
// mode but the preview.
TEST_F(DemoBankGeneration, TheResearchInformationOfThePagesGoesIntoTheFile) {
    CWDSSelectBook book;
    CWDSSelectIndex chapters, sections, items;
    CWDSSelectQuestion questions, preview;
    CWDSSelectOutput output;
    CSQLStatementProcessor* p = CSQLStatementProcessor::GetInstance();
    for (CWizardDataStorageBase* s : std::initializer_list<CWizardDataStorageBase*>{
             &book, &chapters, &sections, &items, &questions, &output, &preview})
        p->AddStorage(s);
    book.SetBookCode(11);
    const Row first = Rows()[0];
    for (BOOL bPreview : {FALSE, TRUE}) {
        CListGenerator g;
        g.Add(first.id, first.sub, first.path);
        g.SetPreviewMode(bPreview);
        CString out;
        ASSERT_TRUE(g.GeneratePrintData(&out)) << g.GetError().GetString();
        IXMLDOMDocument2Ptr dom;
        ASSERT_TRUE(SUCCEEDED(dom.CreateInstance(u"Msxml2.DOMDocument.4.0")));
        dom->put_async(VARIANT_FALSE);
        ASSERT_TRUE(dom->load(QString::fromStdString(out.GetString()).toStdU16String().c_str()));
        IXMLDOMNodePtr prog = dom->selectSingleNode(u"/print/SearchProgID");
        EXPECT_EQ(prog ? prog->text() : u"(none)", bPreview ? u"(none)" : u"Ulmarc") << bPreview;
        EXPECT_EQ(dom->selectNodes(u"/print/dmon")->length(), 1);
    }
    CSQLStatementProcessor::ReleaseInstance();
}

// The run's files are in its own folder: a second run's generation touches none of the first's,
// and at a run's end no part file is left; the handed-over print file stays for the editor.
TEST_F(DemoBankGeneration, RunsDoNotMeetAndLeaveNoPartFiles) {
    const std::vector<Row> rows = Rows();
    CListGenerator first;
    first.Add(rows[0].id, rows[0].sub, rows[0].path);
    CString firstOut;
    ASSERT_TRUE(first.GeneratePrintData(&firstOut));
    const std::string firstFolder = fs::path(firstOut.GetString()).parent_path().string();
    const std::string firstFile = ReadBytes(firstOut.GetString());

    CPathManager::ReleaseInstance();
    ASSERT_TRUE(CPathManager::GetInstance()->InitPaths());
    CListGenerator second;
    for (size_t i = 0; i < 3; ++i) second.Add(rows[i].id, rows[i].sub, rows[i].path);
    CString secondOut;
    ASSERT_TRUE(second.GeneratePrintData(&secondOut));
    const std::string secondFolder = fs::path(secondOut.GetString()).parent_path().string();
    EXPECT_NE(firstFolder, secondFolder);
    EXPECT_EQ(ReadBytes(firstOut.GetString()), firstFile);
    CPathManager::ReleaseInstance();
    for (const std::string& folder : {firstFolder, secondFolder}) {
        ASSERT_TRUE(fs::exists(folder + "/tmp.qmp")) << folder;
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_FALSE(e.path().filename().string().rfind("qmp", 0) == 0 && e.path().extension() == ".tmp")
                << e.path();
    }
}

} // namespace
