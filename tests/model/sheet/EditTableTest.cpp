/*
 * Checks how a table inside a paragraph is built, measured, drawn and walked by the caret, and how
 * the name field builds and copies its default table. The table tests share a fixture whose 2 by 3
 * table sits between two characters, so layout, caret moves and hit tests can run through the
 * enclosing paragraph. Each changes cell content first, then runs LayoutAlone, and only then reads
 * rectangles. Expected sizes count units of 100, one per full-width character or line of text.
 */
#include "model/core/Switches.h"
#include "model/draw/Caret.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditTable.h"
#include "tests/model/sheet/SheetTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Inserts before the last child, so the cell must already have one and that closing node stays
// last. Repeated calls therefore append: a cell holding "あ" that gets "いうえ" reads "あいうえ". Each
// UTF-16 unit becomes its own node. The closing node gets the same height as the text, so it can't
// alter the line height.
void SetCellText(CEditNode* cell, const char16_t* text) {
    for (const char16_t* p = text; *p; ++p) {
        const char16_t unit[2] = {*p, 0};
        cell->InsertChild(cell->GetChildCount() - 1, MakeChar(unit));
    }
    cell->GetEditChild(cell->GetChildCount() - 1)->m_Layout.lf.lfHeight = -100;
}

struct TableTest : ::testing::Test {
    FixedDC d;
    CEditSentence para;
    // Handed to para as a child in the constructor; the fixture itself never deletes it.
    CEditTable* table = new CEditTable;

    TableTest() {
        para.AppendChild(MakeChar(u"あ"));
        para.AppendChild(table);
        para.AppendChild(MakeChar(u"い"));
        para.AppendChild(MakeCR());
        // Has to precede the loop, which fills the six cells this call creates.
        table->CreateCells(2, 3);
        for (int i = 0; i < 6; ++i) SetCellText(table->GetEditChild(i), u"あ");
    }
};

// The one-character cell (1, 1) must still come out 400 wide because (0, 1) above it holds four
// characters. Likewise (1, 0) is 200 high because of the extra break in (1, 2), giving a table
// height of 100 + 200.
TEST_F(TableTest, ColumnsTakeTheWidestCellAndRowsTheHighest) {
    SetCellText(table->GetCell(0, 1), u"いうえ"); // the middle column is four units wide
    CEditNode* tall = table->GetCell(1, 2);
    tall->InsertChild(1, MakeCR()); // a second line in the last cell
    LayoutAlone(d, &para, 5000);
    EXPECT_EQ(400, table->GetCell(1, 1)->m_Layout.rcRef.right);
    EXPECT_EQ(100, table->GetCell(0, 0)->m_Layout.rcRef.right);
    EXPECT_EQ(100, table->GetCell(0, 0)->m_Layout.rcRef.bottom);
    EXPECT_EQ(200, table->GetCell(1, 0)->m_Layout.rcRef.bottom); // the whole row is that high
    EXPECT_EQ(100 + 400 + 100, table->m_Layout.nWidth);
    EXPECT_EQ(300, table->m_Layout.nHeight);
    // Cells stand on the grid: the second row starts below the first.
    EXPECT_EQ(table->m_Layout.rcNode.top + 100, table->GetCell(1, 0)->m_Layout.rcNode.top);
    EXPECT_EQ(table->m_Layout.rcNode.left + 500, table->GetCell(0, 2)->m_Layout.rcNode.left);
    EXPECT_EQ(1, table->GetCell(1, 2)->m_Layout.nPage);
}

TEST_F(TableTest, ATableWiderThanItsRoomWrapsItsWidestColumn) {
    // Twenty units of text in the middle cell, fifteen hundred units of room: the middle column
    // takes what the others leave and its text goes on a second line.
    SetCellText(table->GetCell(0, 1), u"いいいいいいいいいいいいいいいいいいい");
    // The outer columns keep 100 each, which leaves at most 1300 for the middle one. Its 2000
    // units of text then need two lines, so the rows are 200 and 100 high.
    LayoutAlone(d, &para, 1500);
    EXPECT_LE(table->m_Layout.nWidth, 1500);
    EXPECT_EQ(100, table->GetCell(0, 0)->m_Layout.rcRef.right);
    EXPECT_EQ(100, table->GetCell(0, 2)->m_Layout.rcRef.right);
    EXPECT_GE(table->GetCell(0, 1)->m_Layout.rcRef.right, 1200);
    EXPECT_EQ(200, table->GetCell(0, 0)->m_Layout.rcRef.bottom);
    EXPECT_EQ(300, table->m_Layout.nHeight);
    // With room enough the same table keeps one line per cell.
    table->SetRelayoutDeep(TRUE);
    // Only the available width differs from the first pass, not the content, hence the relayout
    // mark set beforehand.
    LayoutAlone(d, &para, 5000);
    EXPECT_EQ(100 + 2000 + 100, table->m_Layout.nWidth);
    EXPECT_EQ(200, table->m_Layout.nHeight);
}

TEST_F(TableTest, CreateCellsWithoutSizeOnlySetsTheBorder) {
    CEditTable t;
    t.CreateCells(0, 3);
    EXPECT_EQ(0, t.GetChildCount());
    EXPECT_EQ(0, t.m_nRows);
    EXPECT_EQ(1, t.m_ShadingAttr.m_borderKind);
    EXPECT_EQ(18, t.m_ShadingAttr.m_borderWidth);
}

// With five children left for a 2 by 3 grid, GetCell returns null even for a cell that still
// exists, so the test reaches cells by child index. The first cell grows to five characters, which
// would widen its column from 100 to 500 if layout still ran; the unchanged width shows it did
// not.
TEST_F(TableTest, BrokenGridIsLeftAlone) {
    LayoutAlone(d, &para, 5000);
    const int width = table->m_Layout.nWidth;
    table->GetEditChild(5)->DetachAndDelete();
    SetCellText(table->GetEditChild(0), u"いいいい");
    table->GetEditChild(0)->SetRelayoutDeep(TRUE);
    LayoutAlone(d, &para, 5000);
    EXPECT_EQ(width, table->m_Layout.nWidth);
    EXPECT_EQ(nullptr, table->GetCell(0, 0));
}

TEST_F(TableTest, CellFramesDrawOnlyForSolidBorders) {
    table->GetCell(0, 0)->m_ShadingAttr.m_borderKind = 3;
    LayoutAlone(d, &para, 5000);
    // Drops anything recorded during layout, so the count covers Draw alone.
    ClearDCRecords(d.hdc);
    EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
    table->Draw(&d.dc, &d.mapper, &c);
    int frames = 0;
    for (const GdiRecord& r : GetDCRecords(d.hdc))
        if (r.kind == GdiRecordKind::Rectangle) ++frames;
    // Six cells less the one with kind 3; no rectangle is drawn for the table's own border.
    EXPECT_EQ(5, frames);
}

TEST_F(TableTest, CaretMovesIntoAndOutOfCells) {
    LayoutAlone(d, &para, 5000);
    CEditCaret caret;
    CEditNode* before = para.GetEditChild(0);
    CEditNode* after = para.GetEditChild(2);
    // Forward from the table node into the first cell, then through the cells and out.
    caret.m_pNode = table;
    // The result is the new position. The test sets m_pNode by hand before each move, so no step
    // depends on the previous one.
    CEditNode* n = table->CaretForward(&caret, FALSE);
    EXPECT_EQ(table->GetCell(0, 0)->GetEditChild(0), n);
    CEditNode* lastCell = table->GetCell(1, 2);
    caret.m_pNode = lastCell->GetEditChild(lastCell->GetChildCount() - 1);
    n = caret.m_pNode->CaretForward(&caret, FALSE);
    EXPECT_EQ(after, n);
    // Backward out of the first cell lands on the table node.
    caret.m_pNode = table->GetCell(0, 0)->GetEditChild(0);
    n = caret.m_pNode->CaretBackward(&caret, FALSE);
    EXPECT_EQ(table, n);
    caret.m_pNode = table;
    EXPECT_EQ(before, table->CaretBackward(&caret, FALSE));
    // Hit testing finds the cell's characters.
    const RECT& r = table->GetCell(0, 1)->GetEditChild(0)->m_Layout.rcCell;
    int side = 0;
    // The point lies one unit inside the character's rectangle. The search starts at the paragraph
    // and has to descend through table and cell.
    EXPECT_EQ(table->GetCell(0, 1)->GetEditChild(0), para.HitTest(r.left + 1, r.top + 1, &side));
}

TEST(NameField, DefaultContentIsATableOfThreeCells) {
    struct Case {
        int vertical;
        int titleSpaces;
    };
    for (Case c : {Case{0, 6}, Case{1, 3}}) {
        const int saved = SheetIsVertical;
        SheetIsVertical = c.vertical;
        CEditKimeiran f;
        f.BuildDefaultContent();
        // The switch is global, so it is restored before the first ASSERT, which could leave the
        // test early and pass the changed value on to later tests.
        SheetIsVertical = saved;
        ASSERT_EQ(3, f.GetChildCount());
        ASSERT_EQ(NodeCode::EditTable, NodeTypeOf(f.GetEditChild(0)));
        CEditTable* t = static_cast<CEditTable*>(f.GetEditChild(0));
        EXPECT_EQ(1, t->m_nRows);
        EXPECT_EQ(3, t->m_nColumns);
        CStringW title;
        t->GetEditChild(0)->GetAllText(title);
        CStringW expected(u"\r\n\r\n");
        for (int i = 0; i < c.titleSpaces; ++i) expected += (WCHAR)0x3000;
        expected += CStringW(u"テスト");
        // Trailing spaces are two thirds of the leading ones: 6 gives 4, 3 gives 2.
        for (int i = 0; i < c.titleSpaces * 2 / 3; ++i) expected += (WCHAR)0x3000;
        expected += CStringW(u"\r\n");
        EXPECT_EQ(expected, title) << c.vertical;
        CStringW score;
        t->GetEditChild(2)->GetAllText(score);
        EXPECT_EQ(0, score.Find(u"得点"));
        // Find returns -1 when the text is missing, so this fails both then and when the text
        // stands at the very start.
        EXPECT_LT(0, score.Find(u"／１００"));
        EXPECT_EQ(NodeCode::EditCR, NodeTypeOf(f.GetEditChild(2)));
    }
}

TEST(NameField, CopiesOfTheTemplateGoThroughTheArchive) {
    CEditKimeiran tmpl;
    tmpl.BuildDefaultContent();
    CEditKimeiran copy;
    ASSERT_TRUE(tmpl.CopyTo(&copy));
    ASSERT_EQ(3, copy.GetChildCount());
    // Must pass before the cast below, which does not check the node type itself.
    ASSERT_EQ(NodeCode::EditTable, NodeTypeOf(copy.GetEditChild(0)));
    CEditTable* t = static_cast<CEditTable*>(copy.GetEditChild(0));
    EXPECT_EQ(1, t->m_nRows);
    EXPECT_EQ(3, t->m_nColumns);
    ASSERT_EQ(3, t->GetChildCount());
    CStringW a, b;
    static_cast<CEditTable*>(tmpl.GetEditChild(0))->GetEditChild(1)->GetAllText(a);
    t->GetEditChild(1)->GetAllText(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(NodeCode::EditCell, NodeTypeOf(t->GetEditChild(2)));
    // Border kind 1 shows that cell attributes are carried over along with structure and text.
    EXPECT_EQ(1, t->GetEditChild(2)->m_ShadingAttr.m_borderKind);
}

} // namespace
