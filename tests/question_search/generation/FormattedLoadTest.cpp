// A file the print-format manager formatted, opened by the sheet editor's load pipeline: the
// chosen paper, columns, margins and order of the parts arrive in the sheet.
#include "model/draw/GdiResourceSet.h"
#include "question_search/data/query/WdsToFormatAdapter.h"
#include "question_search/generation/QmpFormatManager.h"
#include "tests/question_search/generation/GenerationTestUtil.h"
#include "tests/storage/support/LoadHelpers.h"

namespace {

class CDrawingResources : public testing::Environment {
public:
    void SetUp() override { CreateGdiResources(); }
};
testing::Environment* const kResources = testing::AddGlobalTestEnvironment(new CDrawingResources);

// Each big question alone, its parts shown as the row says.
class CRowsAdapter : public WdsToFormatAdapter {
public:
    int CountSelectedQuestions() override { return 3; }
    int GetQuestionCount() override { return 3; }
    void GetQuestionNumbering(int* p) override {
        const int rows[3][6] = {{1, 0, 1, 1, 1, 1}, {2, 0, 1, 1, 1, 1}, {2, 1, 1, 0, 1, 0}};
        for (const auto& r : rows)
            for (int v : r) *p++ = v;
    }
    void GetQuestionKeys(int* p) override {
        for (int i = 0; i < 6; ++i) *p++ = i;
    }
};

// One line per paragraph of the sheet: question, small question, part kind, hidden.
std::string Outline(CEditPrint* sheet) {
    std::string s;
    for (int i = 0; i < sheet->GetChildCount(); ++i) {
        auto* p = static_cast<CEditSentence*>(sheet->GetEditChild(i));
        s += std::to_string(p->m_nBigIndex) + "." + std::to_string(p->m_nSmallIndex) + "." +
             std::to_string(p->m_nPartKind) + (p->m_Layout.nHidden ? " hidden" : "") + "\n";
    }
    return s;
}

} // namespace

TEST(FormattedLoad, TheSheetEditorOpensTheFormattedFile) {
    storagetest::CLoad load;
    const std::string path =
        gentest::Write(load.folder + "tmp.qmp", gentest::Sheet({{{1, 0}, {2, 0}, {2, 1}}, {1}, u""}));
    QmpFormatManager::ReleaseInstance();
    QmpFormatManager* m = QmpFormatManager::GetInstance();
    m->Setup(FALSE, new CRowsAdapter, nullptr);
    m->PrepareLayout();
    m->BigQuestions()[0].nSplit = 50;
    QmpPageSettings s = DefaultPageSettings();
    s[kSetPaper] = kPaperB4, s[kSetOrientation] = 1, s[kSetColumns] = 1;
    s[kSetMarginTop] = 12, s[kSetMarginBottom] = 14, s[kSetMarginLeft] = 16, s[kSetMarginRight] = 18;
    s[kSetFieldSequence] = 1;
    m->SetPageSettings(s);
    ASSERT_EQ(m->Format(path.c_str()), 1);
    QmpFormatManager::ReleaseInstance();

    ASSERT_TRUE(load.storage.LoadXml(load.sheet.get(), path.c_str())) << load.Messages();
    EXPECT_EQ(load.Messages(), "");
    const std::string fields = sheetdump::DumpSheetFields(load.sheet.get());
    EXPECT_NE(
        fields.find("page w=36400 h=25700 left=1600 top=1200 right=1800 bottom=1400 columns=2 vertical=0"),
        std::string::npos)
        << fields;
    EXPECT_NE(fields.find("layout mode=1 linespacing="), std::string::npos) << fields;
    // Pattern 1: all question texts (the text box in front of its neighbour), then each other
    // kind on pages of its own; the small question's answer field and explanation are hidden.
    EXPECT_EQ(Outline(load.sheet.get()), "1.0.1\n0.0.5\n2.0.1\n2.1.1\n0.0.6\n"
                                         "1.0.2\n2.0.2\n2.1.2 hidden\n0.0.6\n"
                                         "1.0.3\n2.0.3\n2.1.3\n0.0.6\n"
                                         "1.0.4\n2.0.4\n2.1.4 hidden\n");
}
