/*
 * Checks how a sheet turns the tags of its children (big index, small index, part kind) into a
 * list of path entries, and how it reads such a list back into tags. BuildPartPathList writes the
 * index and ApplyPartPathList consumes it; both need an index installed with SetPartIndex first.
 * Entries match children by position, with a path entry for a paragraph or text box and a block
 * container for a page break. The tests run this round trip and then feed in lists that are
 * missing, short or malformed.
 */
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditPrint.h"
#include "model/xml/ElementNodes.h"
#include "tests/model/sheet/SheetTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Ends the paragraph with a return mark and appends it to the sheet. The tags default to 0, which
// leaves a paragraph as it is before any index has been applied.
CEditSentence* Add(CEditPrint& sheet, CEditSentence* s, int big = 0, int small = 0, int kind = 0) {
    s->m_nBigIndex = big;
    s->m_nSmallIndex = small;
    s->m_nPartKind = kind;
    s->AppendChild(MakeCR());
    sheet.AppendChild(s);
    return s;
}

// The sheet as the reader would leave it: the right classes, tags not yet given.
void Skeleton(CEditPrint& sheet) {
    // The nine children stand in the same order as the nine tag rows of the round trip test, so a
    // change here needs the same change there.
    for (int k = 0; k < 4; ++k) Add(sheet, new CEditSentence);
    Add(sheet, new CEditGai);
    Add(sheet, new CEditKaiPage);
    for (int k = 0; k < 2; ++k) Add(sheet, new CEditSentence);
    Add(sheet, new CEditGai);
}

// The cast is unchecked, so call this for path entries only; a page break's entry is a block
// container and has no select path.
CStringW SelectOf(CQMXMLNode* index, int i) {
    return static_cast<CXslApplyTemplatesNode*>(index->GetChildAt(i))->m_strSelect;
}

TEST(PartPaths, BuildDescribesEveryChildAndApplyReadsItBack) {
    CEditPrint sheet;
    // Each row is big index, small index, part kind. Text boxes carry kind 5 and page breaks kind
    // 6, both with indices 0 because they belong to no question.
    Skeleton(sheet);
    const int tags[][3] = {{1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {1, 0, 4}, {0, 0, 5},
                           {0, 0, 6}, {2, 1, 1}, {2, 1, 3}, {0, 0, 5}};
    for (int i = 0; i < sheet.GetChildCount(); ++i) {
        CEditSentence* s = static_cast<CEditSentence*>(sheet.GetEditChild(i));
        s->m_nBigIndex = tags[i][0];
        s->m_nSmallIndex = tags[i][1];
        s->m_nPartKind = tags[i][2];
    }
    sheet.SetPartIndex(new CFoFlowNode);
    ASSERT_EQ(1, sheet.BuildPartPathList());
    CQMXMLNode* index = sheet.m_pPartIndex;
    ASSERT_EQ(sheet.GetChildCount(), index->GetChildCount());
    // The row {1, 0, 1} becomes dmon[1] for the big index, mon because the small index is 0, and
    // dai for kind 1.
    EXPECT_EQ(CStringW(u"/print/dmon[1]/mon/dai"), SelectOf(index, 0));
    EXPECT_EQ(CStringW(u"/print/dmon[1]/mon/setsu"), SelectOf(index, 3));
    // Both text boxes have the same tags, so the number in gai[1] and gai[2] comes from their
    // order in the sheet.
    EXPECT_EQ(CStringW(u"/print/gai[1]"), SelectOf(index, 4));
    ASSERT_EQ(ELEM_FO_BLOCK_CONTAINER, index->GetChildAt(5)->GetType());
    EXPECT_EQ(2, static_cast<CFoBlockContainerNode*>(index->GetChildAt(5))->m_breakAfter.m_first);
    // The row {2, 1, 3} has a nonzero small index, so the path goes through smon[1] instead of mon
    // and ends in kai for kind 3.
    EXPECT_EQ(CStringW(u"/print/dmon[2]/smon[1]/kai"), SelectOf(index, 7));
    EXPECT_EQ(CStringW(u"/print/gai[2]"), SelectOf(index, 8));
    CXslApplyTemplatesNode* e = static_cast<CXslApplyTemplatesNode*>(index->GetChildAt(7));
    // Besides its path, an entry holds the class code of its child and then the three tags in row
    // order.
    EXPECT_EQ((int)NodeCode::EditSentence, e->m_anReserved[0]);
    EXPECT_EQ(2, e->m_anReserved[1]);
    EXPECT_EQ(1, e->m_anReserved[2]);
    EXPECT_EQ(3, e->m_anReserved[3]);

    // A freshly read sheet of the same shape gets every tag back, and saves the same index.
    CEditPrint loaded;
    Skeleton(loaded);
    CFoFlowNode* copy = new CFoFlowNode; // as the reader makes it: paths only
    // The reserved values and the break setting are left out on purpose: applying must work from
    // the paths and the entry types alone.
    for (int i = 0; i < index->GetChildCount(); ++i) {
        if (index->GetChildAt(i)->GetType() == ELEM_XSL_APPLY_TEMPLATES) {
            CXslApplyTemplatesNode* e = new CXslApplyTemplatesNode;
            e->m_strSelect = SelectOf(index, i);
            copy->AppendChild(e);
        } else {
            copy->AppendChild(new CFoBlockContainerNode);
        }
    }
    loaded.SetPartIndex(copy);
    ASSERT_EQ(1, loaded.ApplyPartPathList());
    for (int i = 0; i < loaded.GetChildCount(); ++i) {
        CEditSentence* s = static_cast<CEditSentence*>(loaded.GetEditChild(i));
        EXPECT_EQ(tags[i][0], s->m_nBigIndex) << i;
        EXPECT_EQ(tags[i][1], s->m_nSmallIndex) << i;
        EXPECT_EQ(tags[i][2], s->m_nPartKind) << i;
    }
    ASSERT_EQ(1, loaded.BuildPartPathList());
    ASSERT_EQ(index->GetChildCount(), loaded.m_pPartIndex->GetChildCount());
    for (int i = 0; i < index->GetChildCount(); ++i) {
        // Block containers are skipped because they have no path to compare.
        if (index->GetChildAt(i)->GetType() == ELEM_XSL_APPLY_TEMPLATES) {
            EXPECT_EQ(SelectOf(index, i), SelectOf(loaded.m_pPartIndex, i));
        }
    }
}

TEST(PartPaths, MissingIndexThrowsAndMismatchesFail) {
    CEditPrint sheet;
    Add(sheet, new CEditSentence, 1, 0, 1);
    // With no index installed both directions throw an int, unlike a mismatch, which returns 0.
    EXPECT_THROW(sheet.BuildPartPathList(), int);
    EXPECT_THROW(sheet.ApplyPartPathList(), int);

    auto entry = [](const char16_t* path) {
        CXslApplyTemplatesNode* e = new CXslApplyTemplatesNode;
        e->m_strSelect = CStringW(path);
        return e;
    };
    // Fewer entries than children: the first children are tagged, the rest keep their tags.
    Add(sheet, new CEditSentence, 9, 9, 4);
    CFoFlowNode* flow = new CFoFlowNode;
    // The path has no leading slash and is still accepted. It gives big 3, small 2 and, for ran,
    // kind 2.
    flow->AppendChild(entry(u"print/dmon[3]/smon[2]/ran"));
    sheet.SetPartIndex(flow);
    ASSERT_EQ(1, sheet.ApplyPartPathList());
    CEditSentence* first = static_cast<CEditSentence*>(sheet.GetEditChild(0));
    EXPECT_EQ(3, first->m_nBigIndex);
    EXPECT_EQ(2, first->m_nSmallIndex);
    EXPECT_EQ(2, first->m_nPartKind);
    EXPECT_EQ(9, static_cast<CEditSentence*>(sheet.GetEditChild(1))->m_nBigIndex);

    // Entries that would leave a paragraph the next save cannot describe are mismatches.
    flow->DeleteAllChildren();
    flow->AppendChild(entry(u"/print/dmon[1]/mon/xyz"));
    EXPECT_EQ(0, sheet.ApplyPartPathList());
    flow->DeleteAllChildren();
    // This path stops at the question and names no part, so no kind can be derived from it.
    flow->AppendChild(entry(u"/print/dmon[1]"));
    EXPECT_EQ(0, sheet.ApplyPartPathList());
    flow->DeleteAllChildren();
    // An index without any entries fails too, although one that is merely shorter than the sheet
    // is accepted.
    EXPECT_EQ(0, sheet.ApplyPartPathList());
}

// A paragraph under a question's path naming a text box, and one in a page break's place, load
// with part kinds 5 and 6 and are saved with the same entries.
TEST(PartPaths, TextBoxPathsAndPageBreakEntriesOverParagraphsLoadAndSaveAgain) {
    CEditPrint sheet;
    // Each paragraph starts with the odd tags 7, 7, 1, so the checks can tell a value that was
    // written from one that was left alone.
    for (int k = 0; k < 4; ++k) Add(sheet, new CEditSentence, 7, 7, 1);
    CFoFlowNode* flow = new CFoFlowNode;
    // The null path stands for the page break entry.
    const char16_t* paths[] = {u"/print/dmon[2]/smon[3]/gai", nullptr, u"/print/dmon[4]/mon/gai",
                               u"/print/dmon[1]/mon/dai"};
    for (const char16_t* path : paths) {
        if (!path) {
            flow->AppendChild(new CFoBlockContainerNode);
            continue;
        }
        CXslApplyTemplatesNode* e = new CXslApplyTemplatesNode;
        e->m_strSelect = CStringW(path);
        flow->AppendChild(e);
    }
    sheet.SetPartIndex(flow);
    ASSERT_EQ(1, sheet.ApplyPartPathList());
    // In the second row just the kind changes to 6 and both 7s remain, because a page break entry
    // carries no indices. The third row has small index 0 since its path goes through mon.
    const int tags[][3] = {{2, 3, 5}, {7, 7, 6}, {4, 0, 5}, {1, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        CEditSentence* s = static_cast<CEditSentence*>(sheet.GetEditChild(i));
        EXPECT_EQ(tags[i][0], s->m_nBigIndex) << i;
        EXPECT_EQ(tags[i][1], s->m_nSmallIndex) << i;
        EXPECT_EQ(tags[i][2], s->m_nPartKind) << i;
    }

    ASSERT_EQ(1, sheet.BuildPartPathList());
    CQMXMLNode* index = sheet.m_pPartIndex;
    ASSERT_EQ(4, index->GetChildCount());
    EXPECT_EQ(CStringW(paths[0]), SelectOf(index, 0));
    // The child is an ordinary paragraph, so it is its kind of 6 that makes the save write a block
    // container again.
    ASSERT_EQ(ELEM_FO_BLOCK_CONTAINER, index->GetChildAt(1)->GetType());
    EXPECT_EQ(2, static_cast<CFoBlockContainerNode*>(index->GetChildAt(1))->m_breakAfter.m_first);
    EXPECT_EQ(CStringW(paths[2]), SelectOf(index, 2));
    EXPECT_EQ(CStringW(paths[3]), SelectOf(index, 3));
    EXPECT_EQ(5, static_cast<CXslApplyTemplatesNode*>(index->GetChildAt(0))->m_anReserved[3]);
}

} // namespace
