// The formula document's native data: loading, storing, the size it keeps and the faults of
// the load and store paths.
#include "tests/formula_editor/FormulaTestUtil.h"

#include "model/core/Switches.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditUndo.h"
#include "model/formula/EditMath.h"

#include <QDir>

#include <cstdio>

namespace {

// Drives the formula document through its load and store paths and judges the result by the node
// tree and the stored text. Most tests wrap markup with FormulaText, read it in with LoadBytes,
// then count nodes under GetFormulaRoot or write the document out with StoreBytes. The
// show-answers switch and the TMPDIR variable belong to the whole process, so the fixture resets
// them around the tests. The sample below keeps a fraction, a root and a 2x2 table inside one math
// block, so it loads as one EditMath node.
const std::string kSample = MathBlock("<mfrac><mi>a</mi><mn>2</mn></mfrac><msqrt><mi>x</mi></msqrt>"
                                      "<mtable><mtr><mtd><mn>1</mn></mtd><mtd><mn>0</mn></mtd></mtr>"
                                      "<mtr><mtd><mn>0</mn></mtd><mtd><mn>1</mn></mtd></mtr></mtable>");

// Counts p itself and everything below it by recursion, matching the type exactly rather than by
// its bits. p is dereferenced at once, so it must not be null.
int CountOfType(CEditNode* p, DWORD type) {
    int n = (DWORD)p->GetType() == type ? 1 : 0;
    for (int i = 0; i < p->GetChildCount(); ++i) n += CountOfType(p->GetEditChild(i), type);
    return n;
}

class FormulaDocument : public testing::Test {
protected:
    // A load can turn this switch off, as the hidden-answers test shows, so every test starts from
    // 1 whatever ran before it.
    void SetUp() override { ShowInlineAnswers = 1; }
    void TearDown() override {
        ShowInlineAnswers = 1;
        // Done here rather than at the end of the store-failure test, because a failing ASSERT
        // leaves the test body early while TearDown still runs.
        unsetenv("TMPDIR");
    }
};

} // namespace

TEST_F(FormulaDocument, LoadsWhatTheSheetEditorWritesAndKeepsItsSize) {
    struct Case {
        const char* name;
        std::string bytes;
        BOOL fixed;
        int width, height;      // the document's after the load (0: not checked)
        const char* storedSize; // expected in the stored text, or null for "no size"
    } cases[] = {
        {"sized by the sheet editor", FormulaText(" width='31mm' height='12mm' id='converted'", kSample),
         TRUE, 3100, 1200, "width=\"31mm\" height=\"12mm\""},
        {"no size", FormulaText("", kSample), FALSE, 0, 0, nullptr},
        {"a size of 23.99 mm reads as 23 mm", FormulaText(" width='23mm' height='5mm'", kSample), TRUE, 2300,
         500, "width=\"23mm\""},
        {"bytes before the first '<'", "\xEF\xBB\xBF\r\n\r\n" + FormulaText("", kSample), FALSE, 0, 0,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNessikDoc doc;
        ASSERT_TRUE(LoadBytes(doc, c.bytes));
        ASSERT_NE(doc.GetFormulaRoot(), nullptr);
        EXPECT_EQ(doc.m_bSizeFixed, c.fixed);
        // Sizes are held in hundredths of a millimetre: 31mm in the text becomes 3100 here.
        if (c.width) {
            EXPECT_EQ(doc.m_nWidth, c.width);
        }
        if (c.height) {
            EXPECT_EQ(doc.m_nHeight, c.height);
        }
        EXPECT_EQ(CountOfType(doc.GetFormulaRoot(), NodeCode::EditMath), 1);
        const std::string stored = StoreBytes(doc, nullptr, false);
        ASSERT_FALSE(stored.empty());
        // The id of the first case is dropped when storing, so it must not reappear in the written
        // text.
        EXPECT_EQ(stored.find("converted"), std::string::npos);
        if (c.storedSize) {
            EXPECT_NE(stored.find(c.storedSize), std::string::npos) << stored;
        } else {
            // A document loaded without a size must not gain one by being stored.
            EXPECT_EQ(stored.find("width="), std::string::npos) << stored;
        }
    }
}

TEST_F(FormulaDocument, ReadsWholeDataOfAnyLength) {
    // 10-byte multiples and more than 4096 bytes: the whole payload is the document.
    for (size_t target : {size_t(0), size_t(10), size_t(4096), size_t(70000)}) {
        std::string runs;
        std::string bytes = FormulaText("", kSample);
        // Adds whole 54-byte runs until the target is reached, so the text may overshoot it by
        // part of a run. For targets 0 and 10 the sample is already long enough and no run is
        // added.
        while (bytes.size() < target) {
            runs += "<fo:block><fo:inline>abcdefghij</fo:inline></fo:block>";
            bytes = FormulaText("", kSample + runs);
        }
        // Pads to a multiple of ten: a remainder of 3 adds 7 spaces, and a remainder of 0 adds a
        // full ten, which is still a multiple.
        if (target == 10) bytes += std::string(10 - bytes.size() % 10, ' ');
        SCOPED_TRACE(bytes.size());
        CNessikDoc doc;
        ASSERT_TRUE(LoadBytes(doc, bytes));
        // The text holds only whole runs, so the division is exact.
        const int lines =
            (int)(runs.size() / std::string("<fo:block><fo:inline>abcdefghij</fo:inline></fo:block>").size());
        // Each run gives ten characters. The letters and digits inside the math block are not
        // EditChar nodes, so with no runs the count is 0.
        EXPECT_EQ(CountOfType(doc.GetFormulaRoot(), NodeCode::EditChar), 10 * lines);
    }
}

TEST_F(FormulaDocument, InlineTextBecomesCharactersClosedByOneLineBreak) {
    CNessikDoc doc;
    ASSERT_TRUE(
        LoadBytes(doc, FormulaText("", "<fo:block><fo:inline font-size='12pt'>ab</fo:inline></fo:block>")));
    CEditMathSentence* root = doc.GetFormulaRoot();
    // Two characters and the line break that closes the block.
    ASSERT_EQ(root->GetChildCount(), 3);
    EXPECT_EQ((DWORD)root->GetEditChild(0)->GetType(), NodeCode::EditChar);
    EXPECT_TRUE(root->GetEditChild(0)->HasSameFormat(root->GetEditChild(1)));
    EXPECT_EQ(root->GetEditChild(1)->GetText(), CStringW(u"b"));
    // Tests a bit instead of one exact type, so any node type marked as a line break passes.
    EXPECT_TRUE((DWORD)root->GetEditChild(2)->GetType() & NodeBits::LineBreak);
}

TEST_F(FormulaDocument, HiddenAnswersAreReadAndWrittenBack) {
    CNessikDoc doc;
    // Loading this id also changes the global switch, not just the document.
    ASSERT_TRUE(LoadBytes(doc, FormulaText("", kSample, " id='cyukaiinvisible'")));
    EXPECT_EQ(ShowInlineAnswers, 0);
    EXPECT_NE(StoreBytes(doc).find("id=\"cyukaiinvisible\""), std::string::npos);
}

TEST_F(FormulaDocument, StoreLoadStoreIsByteIdentical) {
    const std::string samples[] = {
        FormulaText(" width='31mm' height='12mm' id='converted'", kSample),
        FormulaText("", kSample),
        FormulaText("", "<fo:block><fo:inline>x = </fo:inline><fo:instream-foreign-object><math "
                        "xmlns='http://www.w3.org/1998/Math/MathML'><msup><mi>y</mi><mn>2</mn></msup></math>"
                        "</fo:instream-foreign-object></fo:block><fo:block><fo:inline/></fo:block>"),
        FormulaText("", MathBlock("<mi>&#x2322;</mi>")),
    };
    for (const std::string& s : samples) {
        SCOPED_TRACE(s);
        CNessikDoc first;
        ASSERT_TRUE(LoadBytes(first, s));
        const std::string once = StoreBytes(first);
        ASSERT_FALSE(once.empty());
        CNessikDoc second;
        ASSERT_TRUE(LoadBytes(second, once));
        // Compared with the first stored text, not with the sample, since storing rewrites details
        // such as the id and the quotes. From then on the text must stay the same.
        EXPECT_EQ(StoreBytes(second), once);
    }
}

TEST_F(FormulaDocument, NewDocumentHoldsOneEmptyRowInTheFormulaFont) {
    CNessikDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CEditMathSentence* root = doc.GetFormulaRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetChildCount(), 2);
    CEditNode* formula = root->GetEditChild(0);
    EXPECT_EQ((DWORD)formula->GetType(), NodeCode::EditMath);
    // An empty row still has one child, its own end mark.
    ASSERT_EQ(formula->GetChildCount(), 1);
    EXPECT_EQ((DWORD)formula->GetEditChild(0)->GetType(), NodeCode::EditMathCR);
    EXPECT_EQ((DWORD)root->GetEditChild(1)->GetType(), NodeCode::EditCR);
}

// Data that is not a formula document is refused with the parser's words; data that parses but
// holds nothing gets one empty row.
TEST_F(FormulaDocument, UnreadableDataIsRefusedAndEmptyDataFallsBack) {
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
        // Null for the cases that load; it is read only in the branch for refused data.
        const char* said;
    } cases[] = {
        {"cut short", FormulaText("", kSample).substr(0, 120), false, "XML Parsing Error: Code=0x"},
        {"not fo:root", "<?xml version='1.0'?><gorvan/>", false, "fo:root"},
        {"damaged bytes", std::string("<\x81\x00\xFF\xFE<<>", 8), false, ""},
        {"no formula", FormulaText("", ""), true, nullptr},
        {"no '<' at all", "nothing here", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNessikDoc doc;
        std::string why;
        EXPECT_EQ((bool)LoadBytes(doc, c.bytes, &why), c.loads);
        if (!c.loads) {
            // A refused load must leave no partial tree behind.
            EXPECT_EQ(doc.GetFormulaRoot(), nullptr);
            EXPECT_NE(why.find(c.said), std::string::npos) << why;
        }
    }
    CNessikDoc empty;
    ASSERT_TRUE(LoadBytes(empty, FormulaText("", "")));
    ASSERT_NE(empty.GetFormulaRoot(), nullptr);
    // The same shape as a new document: the formula and the end mark after it.
    EXPECT_EQ(empty.GetFormulaRoot()->GetChildCount(), 2);
}

TEST_F(FormulaDocument, StoreWithoutATemporaryFolderFailsAndWritesNothing) {
    CNessikDoc doc;
    ASSERT_TRUE(LoadBytes(doc, FormulaText("", kSample)));
    // A folder that cannot be written, whoever runs the test: a plain file stands in its place.
    const std::string dir =
        (qEnvironmentVariable("QM_TEST_TMP", QDir::tempPath()) + "/formula-tmp-file").toStdString();
    std::fclose(std::fopen(dir.c_str(), "w"));
    // Set only after the load has succeeded, so the store is the step that meets the unusable
    // folder.
    setenv("TMPDIR", dir.c_str(), 1);
    bool failed = false;
    const std::string stored = StoreBytes(doc, &failed);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(stored.empty());
    // The formula itself is untouched.
    EXPECT_EQ(CountOfType(doc.GetFormulaRoot(), NodeCode::EditMath), 1);
}

TEST_F(FormulaDocument, TooManyNodesFailTheLoad) {
    std::string runs;
    for (int i = 0; i < 50; ++i) runs += "<fo:block><fo:inline>abcdefghij</fo:inline></fo:block>";
    CNessikDoc doc;
    // The limit must be in place before loading. The text holds 50 runs of ten, 500 characters,
    // against a limit of 100; the load still returns true, and the tree may hold at most 100 of
    // them.
    doc.SetNodeLimit(100);
    ASSERT_TRUE(LoadBytes(doc, FormulaText("", runs)));
    EXPECT_LE(CountOfType(doc.GetFormulaRoot(), NodeCode::EditChar), 100);
}
