// The selection tool through the real view: clicks, Shift and Alt, the band, moves and handle
// drags, with one undo snapshot per moved release; the double click's editors and the context
// menus by group.
#include "figure_editor/app/tools/GraphEditor.h"
#include "figure_editor/app/tools/SelectTool.h"
#include "platform/afxwin/Menu.h"
#include "tests/figure_editor/tools/ToolViewFixture.h"

#include <QMenu>

#include <algorithm>
#include <set>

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

TEST_F(SelectTool, ShiftTogglesAndAltDuplicates) {
    LoadTwo();
    Click(CPoint(50, 40));
    Click(CPoint(230, 130), Qt::ShiftModifier);
    EXPECT_EQ(Selection().GetCount(), 2);
    Click(CPoint(50, 40), Qt::ShiftModifier);
    ASSERT_EQ(Selection().GetCount(), 1);
    EXPECT_EQ(Selected(), m_b);
    // Clicking one of two selected figures and dragging moves both.
    Click(CPoint(50, 40), Qt::ShiftModifier);
    Drag(CPoint(230, 130), CPoint(240, 130));
    EXPECT_EQ(m_a->m_ptTopLeft, CPoint(30, 20));
    EXPECT_EQ(m_b->m_ptTopLeft, CPoint(210, 100));

    // Alt and a drag on a selected figure: the figure stays, its copy moves; one undo step.
    Click(CPoint(450, 300));
    Click(CPoint(240, 130));
    const int before = m_doc->GetCurrentSnapshot();
    Drag(CPoint(240, 130), CPoint(240, 170), Qt::AltModifier);
    ASSERT_EQ(FigureCount(), 3);
    EXPECT_EQ(m_b->m_ptTopLeft, CPoint(210, 100));
    EXPECT_EQ(Figure(2)->m_ptTopLeft, CPoint(210, 140));
    ASSERT_EQ(Selection().GetCount(), 1);
    EXPECT_EQ(Selected(), Figure(2));
    EXPECT_EQ(m_doc->GetCurrentSnapshot(), before + 1);
    m_doc->Undo(m_view);
    EXPECT_EQ(FigureCount(), 2);
}

TEST_F(SelectTool, TheBandSelectsWhatItMeetsAndWithShiftAdds) {
    LoadTwo();
    CDrawObj* c = AddBox(kGroupPolygons, 1, CRect(320, 20, 360, 60));
    // A plain band on empty paper: only what it meets.
    Drag(CPoint(300, 10), CPoint(380, 80));
    ASSERT_EQ(Selection().GetCount(), 1);
    EXPECT_EQ(Selected(), c);
    // Shift keeps the selection and adds the band's figures.
    Click(CPoint(50, 40));
    Drag(CPoint(190, 10), CPoint(380, 170), Qt::ShiftModifier);
    EXPECT_EQ(Selection().GetCount(), 3);
    EXPECT_TRUE(m_view->IsSelected(m_a) && m_view->IsSelected(m_b) && m_view->IsSelected(c));
    // A press on empty paper without Shift empties it.
    Click(CPoint(450, 300));
    EXPECT_TRUE(Selection().IsEmpty());
}

TEST_F(SelectTool, AMovedFigureLandsWithItsTopLeftOnTheGrid) {
    CDrawObj* a = AddBox(kGroupPolygons, 2, CRect(23, 23, 83, 63));
    m_doc->m_nGridSpan = 50; // 5 mm: the lines at 0, 19, 38, 57, 76 ... pixels
    m_doc->m_bSnap = 1;
    const std::set<int> grid = {0, 19, 38, 57, 76, 94, 113, 132};
    Press(CPoint(50, 40));
    Move(CPoint(53, 41));
    EXPECT_TRUE(grid.count(a->m_ptTopLeft.x) && grid.count(a->m_ptTopLeft.y))
        << a->m_ptTopLeft.x << "," << a->m_ptTopLeft.y;
    Move(CPoint(90, 70));
    Release(CPoint(90, 70));
    EXPECT_TRUE(grid.count(a->m_ptTopLeft.x) && grid.count(a->m_ptTopLeft.y))
        << a->m_ptTopLeft.x << "," << a->m_ptTopLeft.y;
    EXPECT_EQ(a->m_position.Width(), 60);
}

TEST_F(SelectTool, HandleDragsAndPassingToTheOppositeHandle) {
    CDrawObj* a = AddBox(kGroupPolygons, 2, CRect(100, 100, 160, 140));
    Click(CPoint(130, 120));
    // The bottom-right handle to a new place: the box follows, its top-left stays.
    Drag(CPoint(160, 140), CPoint(200, 170));
    EXPECT_EQ(a->m_ptTopLeft, CPoint(100, 100));
    EXPECT_EQ(a->m_ptBottomRight, CPoint(200, 170));
    EXPECT_EQ(m_doc->GetCurrentSnapshot(), 0);
    // Past the top-left corner the drag passes to the opposite handle: the box is mirrored.
    Drag(CPoint(200, 170), CPoint(60, 70), Qt::NoModifier, 8);
    CRect box = a->m_position;
    box.NormalizeRect();
    EXPECT_EQ(box, CRect(60, 70, 100, 100));
    // A side handle moves one side only.
    Drag(CPoint(80, 100), CPoint(80, 130));
    box = a->m_position;
    box.NormalizeRect();
    EXPECT_EQ(box, CRect(60, 70, 100, 130));
}

TEST_F(SelectTool, ConstructionDragsKeepParallelPerpendicularAndBisector) {
    // A line being drawn from (100, 100), its end (handle 5) following the pointer, against the
    // level reference (0, 50)-(100, 50); the bisector's second reference is upright through 50.
    struct Case {
        int shape, clicks;
        CRect start;
        CPoint to;
    } cases[] = {
        {2, 1, CRect(100, 100, 120, 100), CPoint(180, 130)}, // parallel: stays level
        {4, 1, CRect(100, 100, 100, 120), CPoint(180, 130)}, // perpendicular: stays upright
        {5, 2, CRect(50, 50, 50, 50), CPoint(150, 130)},     // bisector: on the diagonal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        CDrawObj* line = AddBox(kGroupLines, c.shape, c.start);
        line->m_nHowto = 1;
        m_view->SelectFigure(line, FALSE);
        CToolState& s = g_ToolState;
        s.nCurShape = c.shape;
        s.nClickCount = c.clicks;
        s.ptRef1Down = CPoint(0, 50), s.ptRef1Last = CPoint(100, 50);
        s.ptRef2Down = CPoint(50, 0), s.ptRef2Last = CPoint(50, 100);
        s.ptCross = CPoint(50, 50);
        s.ptDown = s.ptLast = c.start.TopLeft();
        s.nSelectMode = kSelectHandle;
        s.nDragHandle = 5;
        s.bToolCapture = TRUE;
        // What the creation tool does with each move.
        CSelectTool::Get()->OnMouseMove(m_view, 0, c.to);
        const CPoint tl = line->m_ptTopLeft, br = line->m_ptBottomRight;
        EXPECT_EQ(tl, c.start.TopLeft());
        if (c.shape == 2) {
            EXPECT_EQ(br, CPoint(180, 100));
        } else if (c.shape == 4) {
            EXPECT_EQ(br, CPoint(100, 130));
        } else {
            EXPECT_GT(br.x, 100);
            EXPECT_LE(std::abs((br.x - tl.x) - (br.y - tl.y)), 1);
        }
        EXPECT_EQ(s.nLastDragHandle, s.nDragHandle);
        EXPECT_EQ(s.ptLast, c.to);
        CDrawTool::Abandon();
    }
}

TEST_F(SelectTool, ADoubleClickOpensTheEditorOfTheFigure) {
    int graphRuns = 0;
    SetGraphEditorRunner([&](CWnd*, GraphEditRecords&) { return ++graphRuns, FALSE; });
    CDrawObj* graph = AddBox(kGroupGraph, 1, CRect(20, 20, 120, 120));
    graph->InitGraphData();
    CDrawObj* text = AddBox(kGroupText, 1, CRect(150, 20, 250, 45));
    CDrawObj* label = AddBox(kGroupText, 2, CRect(150, 80, 250, 120));
    AddBox(kGroupLattice, 1, CRect(300, 20, 400, 120));
    DoubleClick(CPoint(70, 70));
    EXPECT_EQ(graphRuns, 1);
    DoubleClick(CPoint(200, 30));
    EXPECT_NE(text->m_editText.GetSafeHwnd(), nullptr);
    DoubleClick(CPoint(200, 100));
    EXPECT_EQ(text->m_editText.GetSafeHwnd(), nullptr); // committed by the press
    EXPECT_NE(label->m_mathCtrl.GetSafeHwnd(), nullptr);
    ui.AnswerModal(IDCANCEL);
    DoubleClick(CPoint(350, 70));
    ASSERT_NE(ui.Last(CScriptedUiServices::CRequest::Modal), nullptr);
    EXPECT_EQ(ui.Last(CScriptedUiServices::CRequest::Modal)->text, CString(u"書式設定"));
    // With Shift nothing opens.
    const int modals = ui.CountRequests(CScriptedUiServices::CRequest::Modal);
    DoubleClick(CPoint(350, 70), Qt::ShiftModifier);
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::Modal), modals);
    SetGraphEditorRunner(nullptr);
}

TEST_F(SelectTool, ARightClickShowsTheMenuOfTheGroup) {
    struct Case {
        int group;
        UINT menu;
        UINT mustHave, mustLack;
    } cases[] = {
        {kGroupLines, 160, 32814, 32786},   {kGroupMarks, 160, 32776, 32777},
        {kGroupLattice, 160, 32791, 32778}, {kGroupScience, 160, 32770, 32780},
        {kGroupGraph, 161, 32779, 32814},   {kGroupPolygons, 133, 32786, 32779},
        {kGroupText, 133, 32777, 32779},    {0, 133, 57637, 32779},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        m_doc->DeleteAll();
        CDrawObj* fig = c.group ? AddBox(c.group, 1, CRect(100, 100, 200, 200)) : nullptr;
        ui.AnswerPopupMenu(0);
        RightClick(CPoint(150, 150));
        const auto* menu = ui.Last(CScriptedUiServices::CRequest::PopupMenu);
        ASSERT_NE(menu, nullptr);
        const std::vector<UINT>& ids = menu->ids;
        EXPECT_NE(std::find(ids.begin(), ids.end(), c.mustHave), ids.end());
        EXPECT_EQ(std::find(ids.begin(), ids.end(), c.mustLack), ids.end());
        // The figure under the pointer is selected; on empty paper the selection stays.
        if (fig) {
            EXPECT_TRUE(m_view->IsSelected(fig));
        }
        ui.m_requests.clear();
    }
}

TEST_F(SelectTool, PicturesOfTheContextMenus) {
    for (UINT id : {133u, 158u, 160u, 161u}) {
        SCOPED_TRACE(id);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(id));
        QMenu* shown = QmBuildPopup(menu.GetSubMenu(0)->GetSafeHmenu(), m_view, nullptr);
        shown->popup(QPoint(0, 0));
        AfxPumpMessages();
        const QImage image = shown->grab().toImage();
        SaveShot(image, "figure_context_menu_" + std::to_string(id));
        EXPECT_GT(image.height(), 40);
        shown->hide();
        delete shown;
        menu.DestroyMenu();
    }
}
