// Laying out and drawing the sheet as the view does, on the fixed-metrics device: where the
// paper goes, that the layout ignores the zoom, and the frame round the box that holds the caret.
#include "model/draw/Caret.h"
#include "model/draw/GdiResourceSet.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditChar.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "model/sheet/EditTable.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"
#include "sheet_editor/view/SheetPaint.h"
#include "tests/sheet_editor/view/ViewTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Device {
    HDC hdc;
    CDC dc;
    explicit Device(int width = 800, int height = 600) : hdc(CreateFixedMetricsDC(96, width, height)) {
        dc.Attach(hdc);
        dc.m_hAttribDC = hdc;
    }
    ~Device() {
        dc.Detach();
        DeleteDC(hdc);
    }
    std::vector<GdiRecord> Records(GdiRecordKind kind) const {
        std::vector<GdiRecord> out;
        for (const GdiRecord& r : GetDCRecords(hdc))
            if (r.kind == kind) out.push_back(r);
        return out;
    }
};

// Paper of 10000 x 10000 units without margins; pages at x 500 with 500 before each.
std::unique_ptr<CEditPrint> Sheet(int paragraphs = 0) {
    std::unique_ptr<CEditPrint> sheet(new CEditPrint);
    sheet->SetPageSize(SIZE{10000, 10000});
    sheet->SetMargins(RECT{0, 0, 0, 0});
    for (int i = 0; i < paragraphs; ++i) {
        CEditSentence* s = new CEditSentence;
        s->m_nPartKind = 6;
        s->AppendChild(new CEditChar(CStringW(u"字")));
        s->AppendChild(new CEditCR);
        sheet->AppendChild(s);
    }
    return sheet;
}

CEditMapper Mapper(BOOL vertical = FALSE, int zoom = 100) {
    CEditMapper m;
    m.SetResolution(254, 254, zoom); // one pixel is 10 units at 100 %
    m.m_bVertical = vertical;
    return m;
}

TEST(SheetPaint, PagesStackDownwardWithTheirGaps) {
    std::unique_ptr<CEditPrint> sheet = Sheet();
    sheet->m_nPageCount = 2;
    EXPECT_EQ((RECT{500, 500, 10500, 10500}), SheetPageRect(sheet.get(), 1));
    // The second page's top is two gaps and one page down.
    EXPECT_EQ((RECT{500, 11000, 10500, 21000}), SheetPageRect(sheet.get(), 2));

    struct Case {
        const char* name;
        BOOL vertical;
        int zoom;
        RECT page1, page2;
    } cases[] = {
        {"100 %", FALSE, 100, {50, 50, 1050, 1050}, {50, 1100, 1050, 2100}},
        {"200 %", FALSE, 200, {100, 100, 2100, 2100}, {100, 2200, 2100, 4200}},
        // Vertical writing turns the sheet a quarter: pages run leftward from the right edge of an
        // 800 pixel client.
        {"vertical", TRUE, 100, {-250, 50, 750, 1050}, {-1300, 50, -300, 1050}},
    };
    for (const Case& c : cases) {
        Device d;
        CEditMapper m = Mapper(c.vertical, c.zoom);
        if (c.vertical) d.dc.SetWindowOrg(-800, 0);
        DrawSheet(&d.dc, &m, sheet.get(), nullptr);
        std::vector<GdiRecord> fills = d.Records(GdiRecordKind::FillRect);
        ASSERT_EQ(2u, fills.size()) << c.name;
        EXPECT_EQ(c.page1, fills[0].rect) << c.name;
        EXPECT_EQ(c.page2, fills[1].rect) << c.name;
        EXPECT_EQ(RGB(255, 255, 255), fills[0].brush.lbColor) << c.name;
    }
}

TEST(SheetPaint, NothingWithoutARootOrWithoutAnythingToDrawInto) {
    CEditMapper m = Mapper();
    std::unique_ptr<CEditPrint> sheet = Sheet(1);
    Device d;
    DrawSheet(&d.dc, &m, nullptr, nullptr);
    EXPECT_TRUE(GetDCRecords(d.hdc).empty());
    d.dc.IntersectClipRect(10, 10, 10, 10);
    DrawSheet(&d.dc, &m, sheet.get(), nullptr);
    EXPECT_TRUE(GetDCRecords(d.hdc).empty());
}

TEST(SheetPaint, DrawsOnlyTheParagraphsThatMeetTheClip) {
    // A hundred paragraphs of one character each: several pages of 10000.
    std::unique_ptr<CEditPrint> sheet = Sheet(100);
    Device d(800, 600); // 8000 x 6000 units on screen
    CEditMapper m = Mapper();
    ASSERT_TRUE(LayoutSheetOn(&d.dc, &m, sheet.get()));
    ASSERT_LE(4, sheet->m_nPageCount);
    auto drawnTexts = [&](int originY) {
        m.m_nOriginY = originY;
        ClearDCRecords(d.hdc);
        DrawSheet(&d.dc, &m, sheet.get(), nullptr);
        std::vector<int> tops; // sheet y of every character drawn
        for (const GdiRecord& r : d.Records(GdiRecordKind::Text))
            if (r.text == u"字") tops.push_back(r.points[0].y * 10 + originY);
        return tops;
    };
    std::vector<int> first = drawnTexts(0);
    ASSERT_FALSE(first.empty());
    for (int y : first) EXPECT_LT(y, 6000 + 2500) << "a paragraph far below the window was drawn";
    std::vector<int> later = drawnTexts(21500); // the third page's top
    ASSERT_FALSE(later.empty());
    for (int y : later) EXPECT_GT(y, 21500 - 2500) << "a paragraph far above the window was drawn";
    // Every paragraph inside the window is drawn.
    int inside = 0;
    for (int i = 0; i < sheet->GetChildCount(); ++i)
        if (sheet->GetEditChild(i)->m_Layout.rcNode.bottom <= 6000) ++inside;
    EXPECT_LT(5, inside);
    EXPECT_LE(inside, (int)first.size());
}

TEST(SheetPaint, LayoutMeasuresInSheetUnitsWhateverTheZoom) {
    std::unique_ptr<CEditPrint> sheet = Sheet(40);
    std::vector<RECT> atZoom[2];
    int zoomIndex = 0;
    for (int zoom : {100, 250}) {
        Device d;
        CEditMapper m = Mapper(FALSE, zoom);
        SetSheetMapping(&d.dc, m); // the caller's mapping stays the caller's
        sheet->SetLayoutDirty(TRUE);
        ASSERT_TRUE(LayoutSheetOn(&d.dc, &m, sheet.get()));
        EXPECT_EQ(MM_ANISOTROPIC, d.dc.GetMapMode());
        EXPECT_EQ(m.m_nXDen, d.dc.GetWindowExt().cx);
        for (int i = 0; i < sheet->GetChildCount(); ++i)
            atZoom[zoomIndex].push_back(sheet->GetEditChild(i)->GetEditChild(0)->m_Layout.rcNode);
        ++zoomIndex;
    }
    EXPECT_EQ(atZoom[0], atZoom[1]);
    // A character of 10.5 pt is as wide as it is high on the fixed device: 370 units at 96 dpi.
    const RECT& first = atZoom[0][0];
    EXPECT_NEAR(370, first.right - first.left, 5);
    EXPECT_EQ(500, first.left); // the first page's left edge, no margin
    EXPECT_LT(0, sheet->m_nPageCount);
}

TEST(SheetPaint, LayoutNeedsASheetRoot) {
    Device d;
    CEditMapper m = Mapper();
    CEditSentence notASheet;
    EXPECT_FALSE(LayoutSheetOn(&d.dc, &m, &notASheet));
    EXPECT_FALSE(LayoutSheetOn(&d.dc, &m, nullptr));
    EXPECT_FALSE(LayoutSheetOn(nullptr, &m, Sheet().get()));
}

TEST(SheetPaint, ScreenOriginPutsTheFirstColumnOnTheRight) {
    Device d;
    EXPECT_EQ(-640, SetSheetScreenOrigin(&d.dc, TRUE, 640).x);
    EXPECT_EQ(MM_TEXT, d.dc.GetMapMode());
    EXPECT_EQ(-640, d.dc.GetWindowOrg().x);
    EXPECT_EQ(0, SetSheetScreenOrigin(&d.dc, FALSE, 640).x);
    EXPECT_EQ(0, d.dc.GetWindowOrg().x);
}

TEST(SheetPaint, FrameRoundTheBoxThatHoldsTheCaret) {
    CreateGdiResources(); // the program makes them at start
    std::unique_ptr<CEditPrint> sheet = Sheet(1);
    CEditTable* table = new CEditTable;
    table->CreateCells(1, 2);
    CEditNode* text = sheet->GetEditChild(0);
    text->InsertChild(1, table);
    CEditNode* cell = table->GetEditChild(1);
    cell->InsertChild(0, new CEditChar(CStringW(u"表")));
    Device d;
    CEditMapper m = Mapper();
    ASSERT_TRUE(LayoutSheetOn(&d.dc, &m, sheet.get()));

    // The caret in running text: no frame.
    CEditCaret caret;
    caret.m_pNode = text->GetEditChild(0);
    ClearDCRecords(d.hdc);
    DrawSheet(&d.dc, &m, sheet.get(), &caret);
    EXPECT_TRUE(d.Records(GdiRecordKind::FrameRect).empty());

    // In a table cell: the cell's box, a pixel wider at left and top and two at right and bottom.
    caret.m_pNode = cell->GetEditChild(0);
    ClearDCRecords(d.hdc);
    DrawSheet(&d.dc, &m, sheet.get(), &caret);
    std::vector<GdiRecord> frames = d.Records(GdiRecordKind::FrameRect);
    ASSERT_EQ(1u, frames.size());
    RECT want = cell->m_Layout.rcNode;
    m.DocToDeviceRect(&want);
    EXPECT_EQ((RECT{want.left - 1, want.top - 1, want.right + 2, want.bottom + 2}), frames[0].rect);
    EXPECT_EQ(R2_XORPEN, frames[0].rop2);
    EXPECT_EQ(R2_COPYPEN, d.dc.GetROP2()); // restored
}

} // namespace
