// The print-format manager: its layouts from the adapter's rows, the split widths, the part
// records (in research mode from the saved sheet's widths), its set-up once per run, the
// dialogs through their interface, and Format's result.
#include "question_search/SearchInfo.h"
#include "question_search/data/query/WdsToFormatAdapter.h"
#include "question_search/generation/QmpFormatManager.h"
#include "question_search/generation/QmpFormatter.h"
#include "tests/question_search/generation/GenerationTestUtil.h"

#include <array>
#include <fstream>
#include <sstream>

using gentest::Question;

namespace {

// Rows as the adapter delivers them: big question, sequence, four shown flags; with keys.
class CFakeAdapter : public WdsToFormatAdapter {
public:
    // The four shown flags are in the order of the part kinds. Sub 0 marks the big question
    // itself, other values its small ones; id and sub together are the key in the database.
    struct Row {
        int big, sequence, shown[4], id, sub;
    };
    // The flag is set by the destructor, which lets a test see when the manager destroys its
    // adapter. It must outlive the adapter.
    explicit CFakeAdapter(std::vector<Row> rows, bool* pDeleted = nullptr)
        : m_rows(std::move(rows)), m_pDeleted(pDeleted) {}
    ~CFakeAdapter() override {
        if (m_pDeleted) *m_pDeleted = true;
    }
    // Counts big questions only: the rows of FourRows give 2 here and 4 in GetQuestionCount.
    int CountSelectedQuestions() override {
        int n = 0;
        for (const Row& r : m_rows) n += r.sub == 0;
        return n;
    }
    int GetQuestionCount() override { return (int)m_rows.size(); }
    // Writes six numbers a row without a check, so the caller's buffer must hold six times
    // GetQuestionCount, 24 for FourRows.
    void GetQuestionNumbering(int* p) override {
        for (const Row& r : m_rows)
            for (int v : {r.big, r.sequence, r.shown[0], r.shown[1], r.shown[2], r.shown[3]}) *p++ = v;
    }
    // Two numbers a row in the same row order as the numbering, so that a key and a layout with
    // the same index belong together.
    void GetQuestionKeys(int* p) override {
        for (const Row& r : m_rows) *p++ = r.id, *p++ = r.sub;
    }

private:
    std::vector<Row> m_rows;
    bool* m_pDeleted;
};

// Two big questions, the second with two small ones.
std::vector<CFakeAdapter::Row> FourRows() {
    return {{1, 0, {1, 1, 0, 0}, 1001, 0},
            {2, 0, {1, 1, 1, 1}, 1002, 0},
            {2, 1, {1, 0, 1, 0}, 1002, 1},
            {2, 2, {0, 0, 0, 0}, 1002, 2}};
}

// Four widths make one group, closed by a bar: one question with its parts in the order of their
// kinds.
std::string Widths(const std::vector<QmpPartRecord>& records) {
    std::string s;
    for (size_t i = 0; i < records.size(); ++i)
        s += std::to_string(records[i].nWidth) + (i % 4 == 3 ? "|" : " ");
    return s;
}

// Each record as big.small.kind:visible, so "2.1.2:1" is the third part of small question 1 of big
// question 2, shown.
std::string Records(const std::vector<QmpPartRecord>& records) {
    std::string s;
    for (const QmpPartRecord& r : records)
        s += std::to_string(r.nBig) + "." + std::to_string(r.nSmall) + "." + std::to_string(r.nKind) + ":" +
             std::to_string(r.nVisible) + " ";
    return s;
}

// Binary mode keeps the bytes as they are stored, which the checks of the byte order mark and of
// the untouched damaged file need.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Both dialogs write their changes before they answer, even when the answer is cancel. A manager
// that handed them its own settings instead of copies would therefore keep cancelled changes, and
// the test would see it.
class CFakeDialogs : public QmpFormatDialogs {
public:
    bool m_bOk = true;
    bool m_bPlacement = false;
    bool RunPageSetup(CWnd*, QmpPageSettings* s) override {
        (*s)[kSetMarginTop] = 33;
        (*s)[kSetPaper] = kPaperB5;
        return m_bOk;
    }
    // Changes the first entry of both lists, so PrepareLayout must have filled them before the
    // layout dialog runs.
    bool RunLayout(CWnd*, bool, bool bPlacement, int* pSequence, std::vector<QmpQuestionLayout>* pLayouts,
                   std::vector<QmpBigQuestionRecord>* pBig) override {
        m_bPlacement = bPlacement;
        *pSequence = 2;
        (*pLayouts)[0].nShown[kPartKai] = 1;
        (*pBig)[0].nSplit = 50;
        return m_bOk;
    }
};

// The manager and the search information are single instances that would carry their state into
// the next test, so both are released before and after each one. The dialogs pointer is cleared as
// well, since the fake it points to is a local of its test.
class FormatManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QmpFormatManager::ReleaseInstance();
        SearchInfoWrapper::ReleaseInstance();
        QmpFormatManager::SetDialogs(nullptr);
    }
    void TearDown() override {
        QmpFormatManager::ReleaseInstance();
        SearchInfoWrapper::ReleaseInstance();
        QmpFormatManager::SetDialogs(nullptr);
    }
    // A re-search of version 3 whose records are the questions' keys.
    void LoadSearchInfo(const std::vector<std::pair<int, int>>& keys, const std::string& sheet) {
        // The list gets its full size before the records are chained; growing it later would move
        // the records and break the pNext pointers.
        m_records.assign(keys.size(), research::MONDAI_ID_NODE2{});
        for (size_t i = 0; i < keys.size(); ++i) {
            m_records[i] = {{1, 1, 0, 0, 0, 0, keys[i].first, keys[i].second, 0}, nullptr};
            if (i) m_records[i - 1].pNext = &m_records[i];
        }
        m_sheet = sheet;
        // The request points into m_sheet and m_records, which is why they are members and not
        // locals. Without keys the chain is null.
        m_request = {"Ulmarc", "", m_sheet.c_str(), m_records.empty() ? nullptr : &m_records[0]};
        SearchInfoWrapper::GetInstance()->Load(&m_request, &m_result, 3);
    }
    std::string m_folder = gentest::Folder();
    std::vector<research::MONDAI_ID_NODE2> m_records;
    std::string m_sheet;
    research::SEARCH_REQUEST20 m_request = {};
    research::SEARCH_RESULT m_result = {};
};

} // namespace

TEST_F(FormatManagerTest, PrepareLayoutFromTheAdaptersRows) {
    QmpFormatManager* m = QmpFormatManager::GetInstance();
    m->Setup(FALSE, new CFakeAdapter(FourRows()), nullptr);
    // Leftovers of an earlier layout: a big question numbered 7 with split 30, and a question that
    // is not in the adapter's rows. The layouts are replaced outright, while the big questions are
    // matched by position, so the 30 passes to number 1.
    m->BigQuestions() = {{7, 30}};
    m->QuestionLayouts() = {{9, 9, {9, 9, 9, 9}}};
    m->PrepareLayout();
    ASSERT_EQ(m->QuestionLayouts().size(), 4u);
    const QmpQuestionLayout& l = m->QuestionLayouts()[2];
    EXPECT_EQ(std::vector<int>({l.nBig, l.nSequence, l.nShown[0], l.nShown[1], l.nShown[2], l.nShown[3]}),
              std::vector<int>({2, 1, 1, 0, 1, 0}));
    // Renumbered; the first keeps its split, the new one has none.
    ASSERT_EQ(m->BigQuestions().size(), 2u);
    EXPECT_EQ(m->BigQuestions()[0].nNumber, 1);
    EXPECT_EQ(m->BigQuestions()[0].nSplit, 30);
    EXPECT_EQ(m->BigQuestions()[1].nNumber, 2);
    EXPECT_EQ(m->BigQuestions()[1].nSplit, -1);

    // Fewer big questions: the records are cut.
    m->SetAdapter(new CFakeAdapter({{1, 0, {1, 1, 1, 1}, 5, 0}}));
    m->PrepareLayout();
    EXPECT_EQ(m->QuestionLayouts().size(), 1u);
    EXPECT_EQ(m->BigQuestions().size(), 1u);
    EXPECT_EQ(m->BigQuestions()[0].nSplit, 30);
}

// The page width less the margins, and in two columns half of what a 5 mm gap leaves, is shared
// out. Each side gets 20 mm first and the percentage divides the rest. A4 portrait has 190 mm, so
// 50 gives 20 + 75 = 95; landscape has 277, where 20 + 118.5 is cut to 138 and the answer takes
// the remaining 139. Two columns on A4 have 92 mm, so 0 gives 20 and 72. A split of -1 sets no
// widths.
TEST_F(FormatManagerTest, SplitWidthsByPaperOrientationColumnsAndPercentage) {
    struct Case {
        int paper, orientation, columns, split, question, answer;
    } const cases[] = {
        {kPaperA4, 0, 0, 50, 95, 95},   {kPaperA4, 0, 0, 0, 20, 170},   {kPaperA4, 0, 0, 100, 170, 20},
        {kPaperA4, 0, 0, -1, -1, -1},   {kPaperA4, 0, 1, 50, 46, 46},   {kPaperA4, 0, 1, 0, 20, 72},
        {kPaperA4, 0, 1, 100, 72, 20},  {kPaperA4, 1, 0, 50, 138, 139}, {kPaperA4, 1, 1, 0, 20, 116},
        {kPaperB4, 0, 0, 50, 118, 119}, {kPaperB4, 0, 1, 50, 58, 58},   {kPaperB4, 1, 1, 50, 84, 85},
        {kPaperB4, 1, 0, -1, -1, -1},   {kPaperB5, 0, 0, 50, 81, 81},   {kPaperB5, 0, 1, 100, 58, 20},
        {kPaperB5, 0, 1, 0, 20, 58},    {kPaperB5, 1, 0, 50, 118, 119}, {kPaperB5, 1, 1, 100, 96, 20},
    };
    QmpFormatManager* m = QmpFormatManager::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.paper) + " " + std::to_string(c.orientation) + " " +
                     std::to_string(c.columns) + " " + std::to_string(c.split));
        // Paper and orientation are set only in the dialog's copy and the columns only in the
        // current settings, so each case also shows which of the two the widths are read from.
        QmpPageSettings dialog = DefaultPageSettings(), current = DefaultPageSettings();
        dialog[kSetPaper] = c.paper, dialog[kSetOrientation] = c.orientation;
        current[kSetColumns] = c.columns;
        m->SetDialogSettings(dialog);
        m->SetPageSettings(current);
        int a = 0, b = 0;
        m->ComputeSplitWidths(c.split, &a, &b);
        EXPECT_EQ(a, c.question);
        EXPECT_EQ(b, c.answer);
    }
}

TEST_F(FormatManagerTest, PartRecordsOfBigQuestionsWithAndWithoutSmallOnes) {
    QmpFormatManager* m = QmpFormatManager::GetInstance();
    m->Setup(FALSE, new CFakeAdapter(FourRows()), nullptr);
    m->PrepareLayout();
    // The caller sizes the array: four questions with four parts each.
    std::vector<QmpPartRecord> records(16, EmptyPartRecord());
    m->BuildPartRecords(&records);
    EXPECT_EQ(Records(records), "1.0.0:1 1.0.1:1 1.0.2:0 1.0.3:0 2.0.0:1 2.0.1:1 2.0.2:1 2.0.3:1 "
                                "2.1.0:1 2.1.1:0 2.1.2:1 2.1.3:0 2.2.0:0 2.2.1:0 2.2.2:0 2.2.3:0 ");
    EXPECT_EQ(Widths(records), "-1 -1 -1 -1|-1 -1 -1 -1|-1 -1 -1 -1|-1 -1 -1 -1|");

    // A4 portrait, one column, margins 10: 190 mm to share.
    m->BigQuestions()[0].nSplit = 40;
    m->BigQuestions()[1].nSplit = 30;
    m->BuildPartRecords(&records);
    EXPECT_EQ(Widths(records), "80 110 110 -1|0 0 0 0|65 125 125 -1|65 125 125 -1|");

    // An array longer than the layouts: only what the layouts fill.
    std::vector<QmpPartRecord> longer(18, EmptyPartRecord());
    m->BuildPartRecords(&longer);
    EXPECT_EQ(longer[16].nBig, 0);
    EXPECT_EQ(longer[17].nWidth, -1);
}

// The saved sheet's widths follow its questions wherever its flow put their parts: here the sheet
// was regrouped into pattern 1 and the new selection lists its questions in another order.
TEST_F(FormatManagerTest, ResearchWidthsFromARegroupedSavedSheet) {
    const std::vector<Question> saved = {{1, 0}, {2, 0}, {2, 1}};
    const std::string path = gentest::Write(m_folder + "saved.qmp", gentest::Sheet({saved, {}, u""}));
    {
        QmpFormatter f;
        ASSERT_EQ(f.Load(path.c_str()), 1);
        std::vector<QmpPartRecord> widths;
        // Each width tells where it came from: big * 100 + small * 10 + kind + 1, so 213 is the
        // third part of question 2.1.
        for (const Question& q : saved)
            for (int k = 0; k < 4; ++k)
                widths.push_back({q.big, q.small, k, q.big * 100 + q.small * 10 + k + 1, 1});
        EXPECT_EQ(f.ApplyPartRecords(widths.data(), (int)widths.size()), 1);
        EXPECT_EQ(f.ApplyFieldSequence(1), 1);
        ASSERT_EQ(f.Save(path.c_str()), 1);
    }
    // Pattern 1 puts the dai parts of all questions first. Reading the widths by their place in
    // the flow would therefore give them to the wrong parts.
    ASSERT_EQ(gentest::Flow(path).substr(0, 24), "1.0.dai\n2.0.dai\n2.1.dai\n");

    // The keys stand in the order of the saved questions and tie each saved number to its database
    // key: 2.1 is 1002/1. In the new selection that question is 1.1, and through the key it gets
    // the saved widths 211 to 214. Question 4444 was not in the saved sheet and stays at -1.
    LoadSearchInfo({{1001, 0}, {1002, 0}, {1002, 1}}, path);
    QmpFormatManager* m = QmpFormatManager::GetInstance();
    m->Setup(TRUE,
             new CFakeAdapter({{1, 0, {1, 1, 1, 1}, 1002, 0},
                               {1, 1, {1, 1, 1, 1}, 1002, 1},
                               {2, 0, {1, 1, 1, 1}, 1001, 0},
                               {3, 0, {1, 1, 1, 1}, 4444, 0}}),
             path.c_str());
    EXPECT_TRUE(m->HasBasePath());
    EXPECT_EQ(m->GetPageSettings()[kSetFieldSequence], 1);
    EXPECT_EQ(m->GetDialogSettings()[kSetFieldSequence], 1);
    m->PrepareLayout();
    std::vector<QmpPartRecord> records(16, EmptyPartRecord());
    m->BuildPartRecords(&records);
    EXPECT_EQ(Widths(records), "201 202 203 204|211 212 213 214|101 102 103 104|-1 -1 -1 -1|");
    EXPECT_EQ(m->LookupPreviousWidth(1002, 1, kPartKai), 213);
    EXPECT_EQ(m->LookupPreviousWidth(1002, 1, -1), -1);
    EXPECT_EQ(m->LookupPreviousWidth(4444, 0, kPartDai), -1);

    // Outside research mode the saved widths are not looked up.
    QmpFormatManager::ReleaseInstance();
    m = QmpFormatManager::GetInstance();
    m->Setup(FALSE, new CFakeAdapter({{1, 0, {1, 1, 1, 1}, 1002, 0}}), path.c_str());
    m->PrepareLayout();
    std::vector<QmpPartRecord> plain(4, EmptyPartRecord());
    m->BuildPartRecords(&plain);
    EXPECT_EQ(Widths(plain), "-1 -1 -1 -1|");
}

TEST_F(FormatManagerTest, SetupOncePerRunAndAgainInTheNextRun) {
    const std::string path = gentest::Write(m_folder + "saved.qmp", gentest::Sheet({{{1, 0}}, {}, u""}));
    bool firstDeleted = false, secondDeleted = false;
    QmpFormatManager* m = QmpFormatManager::GetInstance();
    auto* first = new CFakeAdapter(FourRows(), &firstDeleted);
    m->Setup(FALSE, first, nullptr);
    // A second set-up in the same run destroys its adapter and changes nothing.
    m->Setup(TRUE, new CFakeAdapter({}, &secondDeleted), path.c_str());
    EXPECT_TRUE(secondDeleted);
    EXPECT_FALSE(firstDeleted);
    EXPECT_EQ(m->GetAdapter(), first);
    EXPECT_FALSE(m->IsResearch());
    EXPECT_FALSE(m->HasBasePath());
    EXPECT_EQ(m->GetPageSettings()[kSetFieldSequence], -1);
    QmpFormatManager::ReleaseInstance();
    EXPECT_TRUE(firstDeleted);

    // The next run sets its own manager up: adapter, research flag and base layout.
    printsample::CPrintFileBuilder b = gentest::Sheet({{{1, 0}}, {}, u""});
    // Two values unlike the defaults, to prove that the page settings come from the base sheet:
    // the layout mode arrives as the field sequence, the top margin as it is.
    b.m_layoutMode = 3;
    b.m_top = 25;
    gentest::Write(path, b);
    bool thirdDeleted = false;
    // The old pointer is no longer valid after the release, so the instance must be fetched again.
    m = QmpFormatManager::GetInstance();
    auto* third = new CFakeAdapter(FourRows(), &thirdDeleted);
    m->Setup(TRUE, third, path.c_str());
    EXPECT_EQ(m->GetAdapter(), third);
    EXPECT_TRUE(m->IsResearch());
    EXPECT_TRUE(m->HasBasePath());
    EXPECT_EQ(m->GetPageSettings()[kSetFieldSequence], 3);
    EXPECT_EQ(m->GetPageSettings()[kSetMarginTop], 25);
    // One saved question with its four parts.
    EXPECT_EQ(m->GetLoadedRecords().size(), 4u);
    QmpFormatManager::ReleaseInstance();
    EXPECT_TRUE(thirdDeleted);

    // A base sheet that cannot be read leaves the defaults.
    m = QmpFormatManager::GetInstance();
    // Set-up also takes a null adapter; only the base layout is looked at here.
    m->Setup(TRUE, nullptr, (m_folder + "missing.qmp").c_str());
    EXPECT_EQ(m->GetPageSettings(), DefaultPageSettings());
    EXPECT_TRUE(m->GetLoadedRecords().empty());
}

TEST_F(FormatManagerTest, DialogsThroughTheirInterface) {
    QmpFormatManager* m = QmpFormatManager::GetInstance();
    m->Setup(FALSE, new CFakeAdapter(FourRows()), nullptr);
    m->PrepareLayout();
    // None installed: both close as cancelled.
    m->RunPageSetupDialog(nullptr);
    m->RunLayoutDialog(nullptr, 0);
    EXPECT_EQ(m->GetPageSettings(), DefaultPageSettings());

    CFakeDialogs dialogs;
    QmpFormatManager::SetDialogs(&dialogs);
    // The fake still writes its margin, paper and split, but the cancel must keep them from
    // reaching the manager.
    dialogs.m_bOk = false;
    m->RunPageSetupDialog(nullptr);
    m->RunLayoutDialog(nullptr, 0);
    EXPECT_EQ(m->GetPageSettings(), DefaultPageSettings());
    EXPECT_EQ(m->BigQuestions()[0].nSplit, -1);

    // OK on the page setup alone: the field sequence becomes the dialog copy's 0.
    dialogs.m_bOk = true;
    m->RunPageSetupDialog(nullptr);
    EXPECT_EQ(m->GetPageSettings()[kSetMarginTop], 33);
    EXPECT_EQ(m->GetPageSettings()[kSetPaper], kPaperB5);
    EXPECT_EQ(m->GetPageSettings()[kSetFieldSequence], 0);

    // Only format 0 lets the user choose the placement. Format 0 comes last, but both runs write
    // the same values, so the checks after the loop hold for either.
    for (int format : {1, 0}) {
        m->RunLayoutDialog(nullptr, format);
        EXPECT_EQ(dialogs.m_bPlacement, format == 0);
    }
    EXPECT_EQ(m->GetPageSettings()[kSetFieldSequence], 2);
    // The adapter's row had this part hidden and the big question had no split, so both values can
    // only come from the dialog.
    EXPECT_EQ(m->QuestionLayouts()[0].nShown[kPartKai], 1);
    EXPECT_EQ(m->BigQuestions()[0].nSplit, 50);
}

TEST_F(FormatManagerTest, FormatAppliesTheLayoutAndReportsEveryFailure) {
    QmpFormatManager* m = QmpFormatManager::GetInstance();
    m->Setup(FALSE, new CFakeAdapter({{1, 0, {1, 1, 0, 0}, 1001, 0}, {2, 0, {1, 0, 1, 0}, 1002, 0}}),
             nullptr);
    m->PrepareLayout();
    m->BigQuestions()[0].nSplit = 50;
    QmpPageSettings s = DefaultPageSettings();
    s[kSetFieldSequence] = 1;
    s[kSetColumns] = 1;
    m->SetPageSettings(s);
    const std::vector<Question> qs = {{1, 0}, {2, 0}};
    // Picks the part boxes in the order of the templates, four for each question. Below, "-"
    // stands for a box without the attribute, so a shown part has no visibility and a hidden one
    // has collapse.
    const char16_t* boxes = u"//xsl:template[starts-with(@match,'/print/dmon')]/fo:block-container";

    // Without a path there is no file to format, and both forms answer 0.
    EXPECT_EQ(m->Format(""), 0);
    EXPECT_EQ(m->Format(nullptr), 0);

    std::string path = gentest::Write(m_folder + "tmp.qmp", gentest::Sheet({qs, {}, u""}));
    EXPECT_EQ(m->Format(path.c_str()), 1);
    EXPECT_EQ(gentest::Attributes(path, boxes, u"visibility"),
              "- - collapse collapse - collapse - collapse ");
    // Two columns on A4: 92 mm to share.
    EXPECT_EQ(gentest::Attributes(path, boxes, u"width"), "46mm 46mm 46mm - - - - - ");
    EXPECT_EQ(gentest::Attributes(path, u"//@column-count/..", u"column-count"), "2 ");
    EXPECT_EQ(gentest::Flow(path).substr(0, 27), "1.0.dai\n2.0.dai\nkaipage0011");
    // Saved as the search writes: UTF-16 with its mark.
    EXPECT_EQ(ReadBytes(path).substr(0, 2), "\xFF\xFE");

    // A part the layouts name is missing from the file: the parts that are there still get
    // their layout, and Format fails.
    std::u16string text = gentest::Sheet({qs, {}, u""}).Build();
    const std::u16string match = u"match=\"/print/dmon[2]/mon/kai\"";
    // The changed match no longer names the part but still begins with /print/dmon, so the box
    // stays in the list. Should the builder stop writing this text, replace throws and the test
    // does not pass unnoticed.
    text.replace(text.find(match), match.size(), u"match=\"/print/dmon[2]/mon/kai[9]\"");
    path = gentest::Write(m_folder + "lacking.qmp", text);
    EXPECT_EQ(m->Format(path.c_str()), 0);
    // The 22 characters cover the four boxes of question 1, whose layout must be saved although
    // the call fails.
    EXPECT_EQ(gentest::Attributes(path, boxes, u"visibility").substr(0, 22), "- - collapse collapse ");

    // A pattern the formatter does not know: Format fails and the flow stays.
    s[kSetFieldSequence] = 4;
    m->SetPageSettings(s);
    path = gentest::Write(m_folder + "pattern.qmp", gentest::Sheet({qs, {}, u""}));
    EXPECT_EQ(m->Format(path.c_str()), 0);
    EXPECT_EQ(gentest::Flow(path), gentest::QuestionOrder(qs));

    // A damaged file is not touched.
    s[kSetFieldSequence] = 0;
    m->SetPageSettings(s);
    path =
        gentest::Write(m_folder + "damaged.qmp", u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><print><dmon>");
    const std::string before = ReadBytes(path);
    EXPECT_EQ(m->Format(path.c_str()), 0);
    EXPECT_EQ(ReadBytes(path), before);
}
