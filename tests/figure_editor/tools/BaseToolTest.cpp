// The handlers every tool shares: the press that completes a dragged step (continue or finish,
// by shape), the circle's and the ellipse's construction points, the graph and text steps, and
// the snapshot of a moved release.
#include "figure_editor/app/tools/GraphEditor.h"
#include "tests/figure_editor/tools/ToolViewFixture.h"

namespace {

enum Outcome { kContinues, kFinishes, kMarkEnds, kStays };

class BaseTool : public ToolView {
protected:
    // The press that completes a step of shape `shape` while its figure follows the pointer.
    void CompletingPress(int shape, CDrawObj* fig) {
        g_ToolState.nCurShape = shape;
        g_ToolState.bToolCapture = TRUE;
        g_ToolState.ptDown = CPoint(10, 10);
        g_ToolState.ptLast = CPoint(40, 30);
        m_view->SelectFigure(fig, FALSE);
        CDrawTool::FindTool(shape)->CDrawTool::OnLButtonDown(m_view, 0, CPoint(40, 30));
    }
    void SetMethod(int shape, int method) { m_doc->m_nHowTo[CGorvanDoc::HowToIndex(shape)] = method; }
};

} // namespace

TEST_F(BaseTool, ThePressThatCompletesAStepContinuesOrFinishesByShape) {
    struct Case {
        int shape, method;
        Outcome outcome;
    } cases[] = {
        {1, 1, kFinishes},   {2, 1, kContinues},  {6, 1, kContinues},  {7, 1, kFinishes},
        {8, 2, kContinues},  {9, 2, kContinues},  {10, 1, kContinues}, {13, 1, kContinues},
        {14, 1, kMarkEnds},  {20, 1, kMarkEnds},  {21, 1, kFinishes},  {21, 2, kContinues},
        {22, 1, kFinishes},  {22, 2, kContinues}, {23, 1, kContinues}, {24, 1, kFinishes},
        {26, 1, kContinues}, {27, 1, kContinues}, {28, 1, kStays},     {29, 1, kContinues},
        {40, 1, kContinues}, {41, 1, kFinishes},  {42, 1, kFinishes},  {57, 1, kFinishes},
        {63, 1, kFinishes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " method " << c.method);
        CDrawObj* fig = AddBox(GetShapeGroup(c.shape), GetShapeSubkind(c.shape), CRect(10, 10, 40, 30));
        SetMethod(c.shape, c.method);
        g_ToolState.nClickCount = 0;
        CompletingPress(c.shape, fig);
        const CToolState& s = g_ToolState;
        switch (c.outcome) {
        case kContinues:
            EXPECT_EQ(s.nCurShape, c.shape);
            EXPECT_EQ(s.nClickCount, 1);
            EXPECT_FALSE(s.bToolCapture);
            // The next press takes the pointer again from where the step ended; its completion
            // counts the second click.
            CDrawTool::FindTool(c.shape)->CDrawTool::OnLButtonDown(m_view, 0, CPoint(90, 90));
            EXPECT_TRUE(s.bToolCapture);
            EXPECT_EQ(s.ptDown, CPoint(40, 30));
            CDrawTool::FindTool(c.shape)->CDrawTool::OnLButtonDown(m_view, 0, CPoint(90, 90));
            EXPECT_EQ(s.nClickCount, 2);
            break;
        case kFinishes:
            EXPECT_EQ(s.nCurShape, 0);
            EXPECT_EQ(s.nClickCount, 0);
            EXPECT_TRUE(s.bToolCapture); // the release reaches the select tool, which ends it
            break;
        case kMarkEnds:
            EXPECT_EQ(s.nCurShape, 0);
            EXPECT_FALSE(s.bToolCapture);
            break;
        case kStays:
            EXPECT_EQ(s.nCurShape, c.shape);
            EXPECT_EQ(s.nClickCount, 0);
            EXPECT_TRUE(s.bToolCapture);
            break;
        }
        // The first two completed steps are kept.
        EXPECT_EQ(s.ptRef1Down, CPoint(10, 10));
        EXPECT_EQ(s.ptRef1Last, CPoint(40, 30));
        CDrawTool::Abandon();
    }
}

TEST_F(BaseTool, TheCircleAndTheEllipseKeepTheirConstructionPoints) {
    CDrawObj* circle = AddBox(kGroupCurves, 1, CRect(10, 10, 50, 50));
    SetMethod(8, 1);
    CompletingPress(8, circle);
    EXPECT_EQ(circle->m_overLen[0], CSize(40, 20));
    EXPECT_EQ(circle->m_overLen[1], CSize(0, 20));
    EXPECT_EQ(circle->m_overLen[2], CSize(0, 20));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(circle->m_overSrc[i], CSize(40, 40)) << i;
    EXPECT_EQ(g_ToolState.nCurShape, 0);

    CDrawObj* ellipse = AddBox(kGroupCurves, 2, CRect(10, 10, 70, 40));
    SetMethod(9, 1);
    CompletingPress(9, ellipse);
    EXPECT_EQ(ellipse->m_overLen[0], CSize(60, 0));
    EXPECT_EQ(ellipse->m_overSrc[0], CSize(60, 30));
    EXPECT_EQ(ellipse->m_overLen[1], CSize(0, 0));
}

TEST_F(BaseTool, TheGraphStepOpensTheEditorAndSnapshotsOnlyWhenConfirmed) {
    int runs = 0;
    BOOL answer = FALSE;
    SetGraphEditorRunner([&](CWnd* parent, GraphEditRecords& r) {
        ++runs;
        EXPECT_EQ(parent, m_view);
        r.axis.maxx = 9;
        return answer;
    });
    m_doc->TakeSnapshot();
    CDrawObj* graph = AddBox(kGroupGraph, 1, CRect(10, 10, 110, 110));
    graph->InitGraphData();
    const int before = m_doc->GetCurrentSnapshot();
    CompletingPress(64, graph);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(m_doc->GetCurrentSnapshot(), before);
    EXPECT_NE(graph->m_graphAxis.maxx, 9);
    EXPECT_EQ(g_ToolState.nCurShape, 0);
    EXPECT_FALSE(g_ToolState.bToolCapture);
    answer = TRUE;
    CompletingPress(64, graph);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(graph->m_graphAxis.maxx, 9);
    EXPECT_NE(m_doc->GetCurrentSnapshot(), before);
    SetGraphEditorRunner(nullptr);
}

TEST_F(BaseTool, TheTextAndFormulaStepsStartEditingInPlace) {
    CDrawObj* text = AddBox(kGroupText, 1, CRect(20, 20, 120, 45));
    text->m_strText = "abc";
    CompletingPress(65, text);
    ASSERT_NE(text->m_editText.GetSafeHwnd(), nullptr);
    EXPECT_EQ(text->m_editText.GetDlgCtrlID(), 32808);
    EXPECT_EQ(text->m_editText.GetLimitText(), 255u);
    EXPECT_EQ(g_ToolState.nCurShape, 0);
    // A new text starts empty; a second text step while the control is there changes nothing.
    CString typed;
    text->m_editText.GetWindowText(typed);
    EXPECT_TRUE(typed.IsEmpty());
    text->m_editText.SetWindowText("x");
    CompletingPress(65, text);
    text->m_editText.GetWindowText(typed);
    EXPECT_EQ(typed, "x");

    // The edit command on an existing text starts with its text, all selected.
    text->m_editText.DestroyWindow();
    m_view->SelectFigure(text, FALSE);
    CDrawTool::StartInPlaceEdit(m_view);
    ASSERT_NE(text->m_editText.GetSafeHwnd(), nullptr);
    text->m_editText.GetWindowText(typed);
    EXPECT_EQ(typed, "abc");
    int from = -1, to = -1;
    text->m_editText.GetSel(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3);
    // The next press elsewhere takes the first line as the text.
    text->m_editText.SetWindowText("typed here");
    Click(CPoint(300, 300));
    EXPECT_EQ(text->m_editText.GetSafeHwnd(), nullptr);
    EXPECT_EQ(text->m_strText, "typed here");

    CDrawObj* label = AddBox(kGroupText, 2, CRect(20, 80, 120, 120));
    CompletingPress(66, label);
    EXPECT_NE(label->m_mathCtrl.GetSafeHwnd(), nullptr);
    EXPECT_EQ(label->m_mathCtrl.GetDlgCtrlID(), 1);
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(BaseTool, OneSnapshotForAMovedReleaseNoneForAClick) {
    AddBox(kGroupPolygons, 2, CRect(20, 20, 80, 60));
    m_doc->TakeSnapshot();
    const int loaded = m_doc->GetCurrentSnapshot();
    Click(CPoint(50, 40));
    EXPECT_EQ(m_doc->GetCurrentSnapshot(), loaded);
    EXPECT_EQ(Selection().GetCount(), 1);
    Drag(CPoint(50, 40), CPoint(90, 40), Qt::NoModifier, 8);
    const int moved = m_doc->GetCurrentSnapshot();
    EXPECT_EQ(moved, loaded + 1);
    // A drag that ends where it began takes none either.
    Drag(CPoint(90, 40), CPoint(90, 40));
    EXPECT_EQ(m_doc->GetCurrentSnapshot(), moved);
}

TEST_F(BaseTool, TheFontDialogOnTheSoleTextFigure) {
    CDrawObj* text = AddBox(kGroupText, 1, CRect(20, 20, 120, 45));
    text->m_charFont.face = "Times New Roman";
    text->m_charFont.rgb = RGB(128, 0, 0);
    CDrawObj* plain = AddBox(kGroupPolygons, 2, CRect(200, 20, 260, 60));
    // Nothing for a figure without text, nor for two figures.
    m_view->SelectFigure(plain, FALSE);
    CDrawTool::ChangeFont(m_view);
    m_view->SelectFigure(text, TRUE);
    CDrawTool::ChangeFont(m_view);
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::Modal), 0);
    // Cancel leaves the figure as it was; OK writes the dialog's font back.
    m_view->SelectFigure(text, FALSE);
    ui.AnswerModal(IDCANCEL);
    CDrawTool::ChangeFont(m_view);
    EXPECT_EQ(text->m_charFont.point, 0);
    ui.AnswerModal(IDOK);
    CDrawTool::ChangeFont(m_view);
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::Modal), 2);
    EXPECT_EQ(text->m_charFont.point, 100); // the program's default size, now the figure's own
    EXPECT_EQ(text->m_charFont.face, "Times New Roman");
    EXPECT_EQ(text->m_charFont.rgb, RGB(128, 0, 0));
}

TEST_F(BaseTool, TheGraphEditorSquaresOnlyAFixedAspectBox) {
    SetGraphEditorRunner([](CWnd*, GraphEditRecords& r) {
        r.axis.minx = -5, r.axis.maxx = 5, r.axis.miny = -10, r.axis.maxy = 10;
        return TRUE;
    });
    CDrawObj* free = AddBox(kGroupGraph, 1, CRect(20, 20, 220, 120));
    free->InitGraphData();
    m_view->SelectFigure(free, FALSE);
    CDrawTool::EditGraph(m_view);
    EXPECT_EQ(free->m_graphAxis.maxy, 10);
    EXPECT_EQ(free->m_position, CRect(20, 20, 220, 120));
    EXPECT_EQ(free->m_dAspect, 0.0);

    CDrawObj* fixed = AddBox(kGroupGraph, 1, CRect(20, 200, 220, 300));
    fixed->InitGraphData();
    fixed->m_dAspect = 1.0;
    m_view->SelectFigure(fixed, FALSE);
    CDrawTool::EditGraph(m_view);
    // The plane is half as wide as it is high: so is the box, from a square of the shorter side.
    EXPECT_EQ(fixed->m_dAspect, 0.5);
    EXPECT_EQ(fixed->m_ptTopLeft, CPoint(20, 200));
    EXPECT_EQ(fixed->m_position.Width(), 100);
    EXPECT_EQ(fixed->m_position.Height(), 200);
    SetGraphEditorRunner(nullptr);
}
