// The tool table and its lookup, the shape groups, and grid snapping on the millimetre and the
// dot grid.
#include "figure_editor/app/tools/PolyTool.h"
#include "figure_editor/app/tools/RectTool.h"
#include "figure_editor/app/tools/SelectTool.h"
#include "tests/figure_editor/tools/ToolViewFixture.h"

#include <set>

TEST(ToolTable, EveryShapeHasOneToolInTableOrder) {
    std::vector<int> order;
    for (CDrawTool* t = CDrawTool::First(); t; t = t->Next()) order.push_back(t->m_nShape);
    ASSERT_EQ(order.size(), 67u);
    // The select tool, the creation tools of 1-27 and 29-66, then the polygon tool.
    EXPECT_EQ(order.front(), 0);
    EXPECT_EQ(order[27], 27);
    EXPECT_EQ(order[28], 29);
    EXPECT_EQ(order.back(), 28);
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 67u);
    for (int code = 0; code <= 66; ++code) {
        CDrawTool* tool = CDrawTool::FindTool(code);
        ASSERT_NE(tool, nullptr) << code;
        EXPECT_EQ(tool->m_nShape, code);
        if (code == 0)
            EXPECT_NE(dynamic_cast<CSelectTool*>(tool), nullptr);
        else if (code == 28)
            EXPECT_NE(dynamic_cast<CPolyTool*>(tool), nullptr);
        else
            EXPECT_NE(dynamic_cast<CRectTool*>(tool), nullptr) << code;
    }
    EXPECT_EQ(CDrawTool::FindTool(67), nullptr);
    EXPECT_EQ(CDrawTool::FindTool(-1), nullptr);
}

TEST(ToolTable, GroupsAndSubkindsByTheShapeTable) {
    struct Case {
        int code, group, subkind;
    } cases[] = {{0, 0, 1},  {1, 1, 1},   {7, 1, 7},   {8, 2, 1},   {13, 2, 6}, {14, 3, 1},
                 {20, 3, 7}, {21, 4, 1},  {28, 4, 8},  {29, 5, 1},  {33, 5, 5}, {34, 6, 1},
                 {41, 6, 8}, {42, 7, 1},  {56, 7, 15}, {57, 8, 1},  {58, 8, 2}, {59, 9, 1},
                 {63, 9, 5}, {64, 10, 1}, {65, 11, 1}, {66, 11, 2}, {67, 0, 1}, {-1, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetShapeGroup(c.code), c.group) << c.code;
        EXPECT_EQ(GetShapeSubkind(c.code), c.subkind) << c.code;
    }
    const int first[] = {1, 8, 14, 21, 29, 34, 42, 57, 59, 64, 65};
    for (int g = 1; g <= 11; ++g) EXPECT_EQ(GetGroupFirstShape(g), first[g - 1]) << g;
    EXPECT_EQ(GetGroupFirstShape(12), 0);
}

using Snapping = ToolView;

TEST_F(Snapping, ToTheMillimetreAndTheDotGrid) {
    struct Case {
        int spanMm, spanDots; // in 0.1 mm; in dots
        CPoint in, out;
    } cases[] = {
        // 5 mm: 73 px is 193 (0.1 mm), up to 200 = 76 px; 65 px is 172, down to 150 = 57 px.
        {50, 0, CPoint(73, 65), CPoint(76, 57)},
        // Half a step (66 px = 175) goes right and down the page.
        {50, 0, CPoint(66, 66), CPoint(76, 76)},
        {50, 0, CPoint(0, 0), CPoint(0, 0)},
        // 1.5 mm: 10 px is 26, up to 30 = 11 px; 8 px is 21, down to 15 = 6 px.
        {15, 0, CPoint(10, 8), CPoint(11, 6)},
        {0, 8, CPoint(14, 13), CPoint(16, 16)},
        {0, 8, CPoint(11, 3), CPoint(8, 0)},
        {0, 10, CPoint(14, 15), CPoint(10, 20)},
        {0, 0, CPoint(14, 15), CPoint(14, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spanMm << "/" << c.spanDots << " " << c.in.x << "," << c.in.y);
        m_doc->m_nGridSpan = c.spanMm;
        m_doc->m_nGridSpanDot = c.spanDots;
        m_doc->m_bSnap = 1;
        EXPECT_EQ(CDrawTool::SnapToGrid(m_view, c.in), c.out);
        m_doc->m_bSnap = 0;
        EXPECT_EQ(CDrawTool::SnapToGrid(m_view, c.in), c.in);
    }
}
