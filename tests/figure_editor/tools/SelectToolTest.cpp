// The selection tool through the real view: clicks, Shift and Alt, the band, moves and handle
// drags, with one undo snapshot per moved release; the double click's editors and the context
// menus by group.
#include "figure_editor/app/tools/SelectTool.h"
#include "tests/figure_editor/tools/ToolViewFixture.h"

namespace {

class SelectTool : public ToolView {
protected:
    // Two boxes far apart, loaded as a document is: the ring holds the loaded list.
    void LoadTwo() {
        m_a = AddBox(kGroupPolygons, 2, CRect(20, 20, 80, 60));
        m_b = AddBox(kGroupCurves, 1, CRect(200, 100, 260, 160));
        m_doc->TakeSnapshot();
    }
    CDrawObj* m_a = nullptr;
    CDrawObj* m_b = nullptr;
};

} // namespace

TEST_F(SelectTool, TheUndoRingThroughRealDrags) {
    LoadTwo();
    EXPECT_FALSE(m_doc->CanUndo());
    Drag(CPoint(50, 40), CPoint(70, 50)); // the first box by (20, 10)
    EXPECT_EQ(Figure(0)->m_ptTopLeft, CPoint(40, 30));
    Drag(CPoint(230, 130), CPoint(230, 160)); // the second by (0, 30)
    EXPECT_EQ(Figure(1)->m_ptTopLeft, CPoint(200, 130));
    EXPECT_TRUE(m_doc->CanUndo());
    m_doc->Undo(m_view);
    m_doc->Undo(m_view);
    EXPECT_EQ(Figure(0)->m_ptTopLeft, CPoint(20, 20));
    EXPECT_EQ(Figure(1)->m_ptTopLeft, CPoint(200, 100));
    EXPECT_FALSE(m_doc->CanUndo());
    EXPECT_TRUE(m_doc->CanRedo());
    // A new move drops what could be redone; its undo gives the loaded list again.
    Drag(CPoint(50, 40), CPoint(50, 90));
    EXPECT_FALSE(m_doc->CanRedo());
    m_doc->Undo(m_view);
    EXPECT_EQ(Figure(0)->m_ptTopLeft, CPoint(20, 20));
    EXPECT_EQ(Figure(1)->m_ptTopLeft, CPoint(200, 100));
}
