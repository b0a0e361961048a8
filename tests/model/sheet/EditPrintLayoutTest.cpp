/*
 * Lays out small sheets on a device with fixed metrics and checks on which page, in which column
 * and at which coordinates each box lands. The fixture's sheet is filled with paragraphs, Run
 * measures and then places them, and the tests read the positions left in the nodes' layout
 * records. With characters 100 wide and high on 1000 x 1000 pages, a column holds ten lines, so
 * the expected numbers can be worked out by hand. Printing starts from a sheet already laid out
 * and places one page again relative to the paper. The last test needs no layout and covers the
 * sheet's path and file lists.
 */
#include "model/sheet/EditKimeiran.h"
#include "model/edit/EditHooks.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditTable.h"
#include "model/core/Units.h"
#include "tests/model/sheet/SheetTestUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A sheet of 1000 x 1000 paper without margins, so that its text area is the page; pages stand
// 500 below each other's gap in the scrolled document.
struct SheetTest : ::testing::Test {
    FixedDC d;
    CEditPrint sheet;

    SheetTest() {
        sheet.SetPageSize(SIZE{1000, 1000});
        sheet.SetMargins(RECT{0, 0, 0, 0});
        // Without line spacing a line is exactly as high as its characters, so paragraphs stand
        // 100 apart.
        sheet.m_LineSpacingAttr.m_spacing = 0;
    }
    // A width of 0 leaves the paragraph as wide as the column. FillText closes the text with a
    // line break node, so a text of three characters gives children 0 to 3. The sheet takes the
    // paragraph over; the returned pointer is good until the sheet's children are deleted.
    CEditSentence* AddParagraph(const char16_t* text, int fixedWidth = 0) {
        CEditSentence* s = new CEditSentence;
        s->m_nPartKind = 6;
        s->m_FixedSize.m_first = fixedWidth;
        FillText(s, text);
        sheet.AppendChild(s);
        return s;
    }
    // Layout measures the boxes and splits them into pages, Arrange then gives them coordinates,
    // so the order matters. Each pass starts from its own zeroed context. The 0 stands for
    // horizontal writing. Tests call this again after changing the tree.
    void Run() {
        EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
        sheet.Layout(&d.dc, &d.mapper, &c);
        EDIT_LAYOUT_CONTEXT a = ZeroLayoutContext();
        sheet.Arrange(&a, 0);
    }
    // Top of the text area of page p in the scrolled document.
    static int PageTop(int p) { return (p - 1) * 1000 + p * 500; }
};

TEST_F(SheetTest, ColumnsFillTopToBottomThenTheNextPage) {
    sheet.m_PageSize.m_columns = 2;
    // (1000 - 100) / 2 = 450.
    sheet.m_PageSize.m_columnGap = 100; // columns 450 wide
    // Ten lines to a column and two columns make 20 paragraphs a page, so the second page gets the
    // last five.
    for (int i = 0; i < 25; ++i) AddParagraph(u"あいう");
    Run();
    EXPECT_EQ(2, sheet.m_nPageCount);
    CEditNode* p0 = sheet.GetEditChild(0);
    CEditNode* p10 = sheet.GetEditChild(10);
    CEditNode* p20 = sheet.GetEditChild(20);
    EXPECT_EQ(1, p0->m_Layout.nPage);
    EXPECT_EQ(500, p0->m_Layout.rcNode.left);
    EXPECT_EQ(PageTop(1), p0->m_Layout.rcNode.top);
    EXPECT_EQ(PageTop(1) + 900, sheet.GetEditChild(9)->m_Layout.rcNode.top);
    EXPECT_EQ(1, p10->m_Layout.nPage); // second column of the first page
    // The page begins at 500, and the second column lies one column and one gap further: 450 + 100
    // = 550.
    EXPECT_EQ(500 + 550, p10->m_Layout.rcNode.left);
    EXPECT_EQ(PageTop(1), p10->m_Layout.rcNode.top);
    EXPECT_EQ(2, p20->m_Layout.nPage);
    EXPECT_EQ(PageTop(2), p20->m_Layout.rcNode.top);
    EXPECT_EQ(2, p20->GetEditChild(0)->m_Layout.nPage); // the page reaches the children
    SIZE extent;
    sheet.GetDocumentExtent(&extent);
    // One page width with the 500 before it, and 3000 of further room; downwards, each page counts
    // with its gap of 500.
    EXPECT_EQ(500 + 1000 + 3000, extent.cx);
    EXPECT_EQ(1500 * 2 + 3000, extent.cy);
}

TEST_F(SheetTest, NarrowBoxesStandSideBySideInRows) {
    // Three boxes of 300 take 900 of the 1000; a fourth would need 1200.
    for (int i = 0; i < 4; ++i) AddParagraph(u"あ", 300);
    AddParagraph(u"あ");
    Run();
    EXPECT_EQ(500, sheet.GetEditChild(0)->m_Layout.rcNode.left);
    EXPECT_EQ(800, sheet.GetEditChild(1)->m_Layout.rcNode.left);
    EXPECT_EQ(1100, sheet.GetEditChild(2)->m_Layout.rcNode.left);
    EXPECT_EQ(PageTop(1), sheet.GetEditChild(2)->m_Layout.rcNode.top);
    EXPECT_EQ(500, sheet.GetEditChild(3)->m_Layout.rcNode.left); // the fourth opens a row
    EXPECT_EQ(PageTop(1) + 100, sheet.GetEditChild(3)->m_Layout.rcNode.top);
    // The paragraph without a fixed width does not join the fourth box and opens a third row.
    EXPECT_EQ(PageTop(1) + 200, sheet.GetEditChild(4)->m_Layout.rcNode.top);
}

TEST_F(SheetTest, NameFieldsOnFlaggedPagesPushTheTextDown) {
    sheet.SetPageNameField(1, 1);
    // Pages 1 and 3 are flagged and page 2 is not, so the second field has to skip a page: fields
    // go to the flagged pages in order, not to the page of their own index.
    sheet.SetPageNameField(3, 1);
    for (int k = 0; k < 2; ++k) {
        CEditKimeiran* f = new CEditKimeiran;
        FillText(f, u"なまえ");
        sheet.m_NameLayer.AppendChild(f);
    }
    // A field takes one line, so the pages hold 9, 10, 9 and the last 2 paragraphs: children 0 to
    // 8, 9 to 18, 19 to 27, and 28 to 29.
    for (int i = 0; i < 30; ++i) AddParagraph(u"あ");
    Run();
    CEditNode* f0 = sheet.m_NameLayer.GetEditChild(0);
    CEditNode* f1 = sheet.m_NameLayer.GetEditChild(1);
    EXPECT_EQ(1, f0->m_Layout.nPage);
    EXPECT_EQ(3, f1->m_Layout.nPage);
    EXPECT_EQ(PageTop(3), f1->m_Layout.rcNode.top);
    EXPECT_EQ(PageTop(1) + 100, sheet.GetEditChild(0)->m_Layout.rcNode.top);
    EXPECT_EQ(1, sheet.GetEditChild(8)->m_Layout.nPage);
    EXPECT_EQ(2, sheet.GetEditChild(9)->m_Layout.nPage);
    EXPECT_EQ(PageTop(2), sheet.GetEditChild(9)->m_Layout.rcNode.top);
    EXPECT_EQ(3, sheet.GetEditChild(19)->m_Layout.nPage);
    EXPECT_EQ(PageTop(3) + 100, sheet.GetEditChild(19)->m_Layout.rcNode.top);
    EXPECT_EQ(4, sheet.m_nPageCount);
}

// A box that does not fit below the name field that opened its page goes on to the next
// column, or to the next page when that page has no name field; otherwise it stays and overflows.
TEST_F(SheetTest, BoxBelowANameFieldIsCheckedAgainstTheColumnHeight) {
    struct Case {
        int fillers;            // 100-high paragraphs before the tall one
        std::vector<int> named; // pages with a name field
        int columns;
        int page, left, top; // where the 800-high paragraph stands
    };
    // The field is 300 high and the tall box 800, together 1100 on a page of 1000. In order: page
    // 2 has no field, so the box moves there; page 2 has one too, so it stays; a second column is
    // free, so it goes there, still below the field, and overflows. The last two repeat the first
    // two one page later, with ten fillers filling page 1.
    const Case cases[] = {
        {0, {1}, 1, 2, 500, PageTop(2)},
        {0, {1, 2}, 1, 1, 500, PageTop(1) + 300},
        {0, {1}, 2, 1, 500 + 550, PageTop(1) + 300},
        {10, {2}, 1, 3, 500, PageTop(3)},
        {10, {2, 3}, 1, 2, 500, PageTop(2) + 300},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.fillers << " fillers, " << k.named.size() << " name fields, "
                                          << k.columns << " columns");
        // All cases share one sheet, so the paragraphs, the name fields and the page flags of the
        // case before are cleared first.
        sheet.DeleteAllChildren();
        sheet.m_NameLayer.DeleteAllChildren();
        for (int p = 1; p <= 4; ++p) sheet.SetPageNameField(p, 0);
        for (int p : k.named) {
            sheet.SetPageNameField(p, 1);
            CEditKimeiran* f = new CEditKimeiran;
            FillText(f, u"な", 300);
            sheet.m_NameLayer.AppendChild(f);
        }
        sheet.m_PageSize.m_columns = k.columns;
        sheet.m_PageSize.m_columnGap = 100;
        for (int i = 0; i < k.fillers; ++i) AddParagraph(u"あ");
        CEditSentence* tall = AddParagraph(u"い");
        // The character and the line break after it both get the height of 800.
        tall->GetEditChild(0)->m_Layout.lf.lfHeight = -800;
        tall->GetEditChild(1)->m_Layout.lf.lfHeight = -800;
        Run();
        EXPECT_EQ(k.page, tall->m_Layout.nPage);
        EXPECT_EQ(k.left, tall->m_Layout.rcNode.left);
        EXPECT_EQ(k.top, tall->m_Layout.rcNode.top);
        // The tall box is the last child, so its page is also the page count; a page opened in
        // vain would show here.
        EXPECT_EQ(k.page, sheet.m_nPageCount);

        // Printing the page places the box where the sheet did, relative to the paper.
        EDIT_LAYOUT_CONTEXT pc = ZeroLayoutContext();
        pc.nPage = k.page;
        sheet.ArrangePrintPage(&pc, 0);
        // On the scrolled sheet the paper begins 500 from the left and at PageTop from above. Both
        // offsets drop out in print coordinates.
        EXPECT_EQ(k.left - 500, tall->m_Layout.rcNode.left);
        EXPECT_EQ(k.top - PageTop(k.page), tall->m_Layout.rcNode.top);
    }
}

TEST_F(SheetTest, SurplusNameFieldsHideAndComeBack) {
    for (int p = 1; p <= 3; ++p) {
        sheet.SetPageNameField(p, 1);
        CEditKimeiran* f = new CEditKimeiran;
        FillText(f, u"な");
        sheet.m_NameLayer.AppendChild(f);
    }
    AddParagraph(u"あ");
    Run();
    EXPECT_EQ(1, sheet.m_nPageCount);
    EXPECT_EQ(0, sheet.m_NameLayer.GetEditChild(0)->m_Layout.nHidden);
    // Layout marks a field whose page does not exist with 2 and takes the mark back once the page
    // is there, as the second run shows.
    EXPECT_EQ(2, sheet.m_NameLayer.GetEditChild(1)->m_Layout.nHidden);
    EXPECT_EQ(2, sheet.m_NameLayer.GetEditChild(2)->m_Layout.nHidden);
    // 26 paragraphs with a field on each page: 9, 9 and 8, so three pages.
    for (int i = 0; i < 25; ++i) AddParagraph(u"あ");
    Run();
    EXPECT_EQ(3, sheet.m_nPageCount);
    EXPECT_EQ(0, sheet.m_NameLayer.GetEditChild(2)->m_Layout.nHidden);
    EXPECT_EQ(3, sheet.m_NameLayer.GetEditChild(2)->m_Layout.nPage);
}

TEST_F(SheetTest, VisiblePageBreakEndsThePage) {
    AddParagraph(u"あ");
    CEditKaiPage* br = new CEditKaiPage;
    br->AddMarkerLine();
    sheet.AppendChild(br);
    AddParagraph(u"い");
    Run();
    // The break itself still belongs to the page it ends.
    EXPECT_EQ(1, br->m_Layout.nPage);
    EXPECT_EQ(2, sheet.GetEditChild(2)->m_Layout.nPage);
    EXPECT_EQ(PageTop(2), sheet.GetEditChild(2)->m_Layout.rcNode.top);
    EXPECT_EQ(2, sheet.m_nPageCount);

    br->m_Layout.nHidden = 1; // an invisible page break ends nothing
    Run();
    EXPECT_EQ(1, sheet.GetEditChild(2)->m_Layout.nPage);
    // The count has to fall back from 2, so each run counts the pages anew.
    EXPECT_EQ(1, sheet.m_nPageCount);
}

TEST_F(SheetTest, TallBoxStandsAloneAndOverflows) {
    AddParagraph(u"あ");
    CEditSentence* tall = AddParagraph(u"い");
    // 1500 fits on no page. The box leaves the page it would share, stands at the top of the next
    // one and runs over its foot, rather than being passed on from page to page.
    tall->GetEditChild(0)->m_Layout.lf.lfHeight = -1500;
    Run();
    EXPECT_EQ(2, tall->m_Layout.nPage);
    EXPECT_EQ(PageTop(2), tall->m_Layout.rcNode.top);
    EXPECT_EQ(2, sheet.m_nPageCount);
}

// Paper, margins and spacing come from the file: whatever they are, the passes stay within
// the sheet's bounds.
TEST_F(SheetTest, ExtremeSheetSettingsStayWithinBounds) {
    sheet.SetPageSize(SIZE{INT_MAX, INT_MAX});
    // The margins are left, top, right, bottom: two extreme negatives, one extreme positive and a
    // small negative. Plain subtraction from the paper size would overflow an int.
    sheet.SetMargins(RECT{INT_MIN, INT_MIN, INT_MAX, -5});
    sheet.m_LineSpacingAttr.m_spacing = INT_MAX;
    sheet.m_PageSize.m_columns = INT_MAX;
    sheet.m_PageSize.m_columnGap = INT_MIN;
    for (int i = 0; i < 3; ++i) AddParagraph(u"あい");
    SIZE area;
    sheet.GetTextAreaSize(&area);
    // The text area comes out at the upper limit in both directions.
    EXPECT_EQ(kMaxSheetLength, area.cx);
    EXPECT_EQ(kMaxSheetLength, area.cy);
    Run();
    for (int i = 0; i < sheet.GetChildCount(); ++i) {
        CEditContainer* p = static_cast<CEditContainer*>(sheet.GetEditChild(i));
        // Fatal, because the next line reads box 0.
        ASSERT_GT(p->GetBoxCount(), 0);
        const EDIT_LINE_INFO& line = p->GetBox(0)->Line(0);
        EXPECT_GT(line.info.nHeight, 0) << i;
        EXPECT_LE(line.info.nHeight, 3 * kMaxSheetLength) << i;
        // A coordinate that wrapped around would put the right edge before the left one.
        EXPECT_LE(p->m_Layout.rcNode.left, p->m_Layout.rcNode.right) << i;
    }
    SIZE extent;
    sheet.GetDocumentExtent(&extent);
    EXPECT_GT(extent.cx, 0);
    EXPECT_GT(extent.cy, 0);
}

TEST_F(SheetTest, EmptySheetHasOnePage) {
    CEditSentence* hidden = AddParagraph(u"あ");
    // The only paragraph is hidden, so nothing takes up height, yet the sheet keeps a first page.
    hidden->m_Layout.nHidden = 1;
    Run();
    EXPECT_EQ(1, sheet.m_nPageCount);
    EXPECT_EQ(0, sheet.m_Layout.nHeight);
}

TEST_F(SheetTest, MarginClicksSnapToTheNearestLine) {
    AddParagraph(u"あいう");
    Run();
    // Neither 0 nor 1, so that the check at the end proves HitTest wrote it.
    int after = -1;
    CEditNode* first = sheet.GetEditChild(0)->GetEditChild(0);
    // The line runs from 500 to 800. A click at 100 is left of the paper and finds the first
    // character.
    EXPECT_EQ(first, sheet.HitTest(100, PageTop(1) + 50, &after));
    CEditNode* last = sheet.GetEditChild(0)->GetEditChild(3);
    // 1400 is on the paper but right of the text, and gives the closing line break, child 3, with
    // the caret after it.
    EXPECT_EQ(last, sheet.HitTest(1400, PageTop(1) + 50, &after));
    EXPECT_EQ(1, after);
}

TEST_F(SheetTest, PrintPageArrangesRelativeToThePhysicalPage) {
    for (int i = 0; i < 15; ++i) AddParagraph(u"あ");
    Run();
    EDIT_LAYOUT_CONTEXT pc = ZeroLayoutContext();
    pc.nPage = 2;
    sheet.ArrangePrintPage(&pc, 0);
    EXPECT_EQ(0, sheet.GetEditChild(10)->m_Layout.rcNode.left);
    EXPECT_EQ(0, sheet.GetEditChild(10)->m_Layout.rcNode.top);
    // Child 14 is the fifth paragraph of page 2, hence 4 x 100 from the top of the paper.
    EXPECT_EQ(400, sheet.GetEditChild(14)->m_Layout.rcNode.top);
}

TEST_F(SheetTest, PrintedPageDrawsOnlyItsOwnBoxes) {
    for (int i = 0; i < 12; ++i) AddParagraph(u"あ");
    Run();
    d.dc.m_bPrinting = TRUE;
    EDIT_LAYOUT_CONTEXT pc = ZeroLayoutContext();
    pc.nPage = 2;
    sheet.ArrangePrintPage(&pc, 0);
    // Drops what was recorded on the device so far, so that only the drawing of this page is
    // counted.
    ClearDCRecords(d.hdc);
    sheet.DrawPrintPage(&d.dc, &d.mapper, &pc);
    int texts = 0;
    for (const GdiRecord& r : GetDCRecords(d.hdc))
        if (r.kind == GdiRecordKind::Text) ++texts;
    EXPECT_EQ(2, texts); // the two paragraphs of page 2, no labels or frames on paper
}

TEST_F(SheetTest, FindsEmptyFloatsAndWideTables) {
    CEditSentence* p = AddParagraph(u"あ");
    CEditContainer* frame = new CEditContainer(NodeCode::EditFloat);
    frame->AppendChild(MakeCR());
    p->InsertChild(0, frame);
    // Asked before any layout has run, so the answer comes from the tree alone. A float with
    // nothing but its closing line break counts as empty; with a second line break it no longer
    // does.
    EXPECT_EQ(frame, sheet.FindEmptyFloat());
    EXPECT_EQ(frame, FindEmptyFloat(&sheet)); // the entry point the edit core calls
    frame->AppendChild(MakeCR());
    EXPECT_EQ(nullptr, sheet.FindEmptyFloat());

    CEditSentence* q = AddParagraph(u"い");
    CEditTable* t = new CEditTable;
    t->CreateCells(1, 1);
    t->GetEditChild(0)->InsertChild(0, MakeChar(u"ああああああ"));
    q->InsertChild(0, t);
    // The table has its width only after a layout, which the overflow question needs. The argument
    // is a column count to try out; the sheet's own setting is not changed.
    Run();
    EXPECT_FALSE(sheet.HasOverflowingTable(1));
    EXPECT_TRUE(sheet.HasOverflowingTable(2));  // 600 wide, columns of 250
    EXPECT_FALSE(sheet.HasOverflowingTable(0)); // no columns behave as one
}

TEST(SheetFiles, PathPartsAndTheFileLists) {
    CEditPrint sheet;
    // A path without a drive letter leaves the drive empty. The directory keeps its closing slash
    // and the extension its dot, so the four parts joined give the path again.
    sheet.SetFilePath("/home/t/sheets/test1.qmp");
    EXPECT_STREQ("", sheet.m_strDrive);
    EXPECT_STREQ("/home/t/sheets/", sheet.m_strDir);
    EXPECT_STREQ("test1", sheet.m_strFileName);
    EXPECT_STREQ(".qmp", sheet.m_strExt);

    const char* tmp = getenv("QM_TEST_TMP");
    std::string dir = tmp ? tmp : "/tmp";
    // The result is ignored, since the directory may exist already.
    mkdir(dir.c_str(), 0700);
    const std::string a = dir + "/sheet_loaded.png", b = dir + "/sheet_written.qmz";
    // Creates both files empty, so that access can tell below which of them each call removes.
    for (const std::string& f : {a, b}) fclose(fopen(f.c_str(), "w"));
    sheet.AddLoadedFile(a.c_str());
    sheet.AddWrittenFile(b.c_str());
    // Removes the loaded files from disk only; the written one has to survive until
    // DeleteWrittenFiles. That call in turn is followed by ClearWrittenFiles to empty its list.
    sheet.DeleteTempFiles();
    EXPECT_NE(0, access(a.c_str(), F_OK));
    EXPECT_EQ(1u, sheet.m_LoadedFiles.size()); // the list itself stays
    EXPECT_EQ(0, access(b.c_str(), F_OK));
    sheet.DeleteWrittenFiles();
    EXPECT_NE(0, access(b.c_str(), F_OK));
    sheet.ClearWrittenFiles();
    EXPECT_TRUE(sheet.m_WrittenFiles.empty());
    sheet.DeleteTempFiles(); // missing files are no error
}

} // namespace
