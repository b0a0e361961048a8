// The polygon tool through the real view: its three endings, the vertex a double click drops,
// the deletion below two vertices and the drawing menu.
#include "figure_editor/app/tools/PolyTool.h"
#include "tests/figure_editor/tools/ToolViewFixture.h"

namespace {

constexpr UINT kCmdCommit = 32788;
constexpr UINT kCmdCancel = 32789;

class PolyTool : public ToolView {
protected:
    void SetUp() override {
        ToolView::SetUp();
        m_doc->TakeSnapshot(); // the empty page as loaded
        m_view->SetTool(kShapePolygon);
    }
    // A vertex: the press and its release, then the pointer on to the next place.
    void Vertex(CPoint p, CPoint next) {
        Click(p);
        Move(next);
    }
    CDrawPoly* Poly() { return dynamic_cast<CDrawPoly*>(Figure(FigureCount() - 1)); }
    std::vector<CPoint> Vertices(CDrawPoly* poly) {
        return std::vector<CPoint>(poly->m_points, poly->m_points + poly->m_nPoints);
    }
};

} // namespace

TEST_F(PolyTool, ADoubleClickEndsItAndDropsTheUnmovedVertex) {
    Vertex(CPoint(20, 20), CPoint(120, 20));
    ASSERT_EQ(FigureCount(), 1);
    CDrawPoly* poly = Poly();
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->m_nGroup, 4);
    EXPECT_EQ(poly->m_nSubkind, 8);
    EXPECT_EQ(Vertices(poly), (std::vector<CPoint>{CPoint(20, 20), CPoint(120, 20)}));
    Vertex(CPoint(120, 20), CPoint(120, 120));
    DoubleClick(CPoint(120, 120));
    EXPECT_EQ(Vertices(poly), (std::vector<CPoint>{CPoint(20, 20), CPoint(120, 20), CPoint(120, 120)}));
    EXPECT_EQ(g_ToolState.nCurShape, 0);
    EXPECT_EQ(CDrawTool::FindTool(kShapePolygon)->m_pPoly, nullptr);
    EXPECT_FALSE(g_ToolState.bToolCapture);
    // The construction is one undo step.
    EXPECT_TRUE(m_doc->CanUndo());
}

TEST_F(PolyTool, APressOnTheFirstVertexClosesIt) {
    Vertex(CPoint(20, 20), CPoint(120, 20));
    Vertex(CPoint(120, 20), CPoint(70, 100));
    Vertex(CPoint(70, 100), CPoint(20, 20));
    Click(CPoint(20, 20));
    CDrawPoly* poly = Poly();
    EXPECT_EQ(Vertices(poly), (std::vector<CPoint>{CPoint(20, 20), CPoint(120, 20), CPoint(70, 100)}));
    EXPECT_EQ(g_ToolState.nCurShape, 0);
    // A later polygon press starts a new polygon.
    m_view->SetTool(kShapePolygon);
    Vertex(CPoint(300, 300), CPoint(350, 300));
    EXPECT_EQ(FigureCount(), 2);
}

TEST_F(PolyTool, TwoPressesOnOnePointLeaveNoPolygon) {
    Click(CPoint(50, 50));
    Click(CPoint(50, 50));
    EXPECT_EQ(FigureCount(), 0);
    EXPECT_TRUE(Selection().IsEmpty());
    EXPECT_EQ(g_ToolState.nCurShape, 0);
}

TEST_F(PolyTool, ADragBetweenPressesLeavesTheFollowingVertexAlone) {
    Vertex(CPoint(20, 20), CPoint(80, 40));
    CDrawPoly* poly = Poly();
    EXPECT_EQ(poly->m_points[1], CPoint(80, 40));
    Press(CPoint(80, 40));
    Move(CPoint(150, 90)); // the button is held
    EXPECT_EQ(poly->m_points[2], CPoint(81, 40));
    Release(CPoint(150, 90));
    Move(CPoint(160, 100));
    EXPECT_EQ(poly->m_points[2], CPoint(160, 100));
}

TEST_F(PolyTool, TheDrawingMenuCommitsCancelsOrGoesOn) {
    struct Case {
        UINT answer;
        int figures, vertices, shape;
    } cases[] = {{kCmdCommit, 1, 3, 0}, {kCmdCancel, 0, 0, 0}, {0, 1, 3, kShapePolygon}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        m_doc->DeleteAll();
        m_view->SetTool(kShapePolygon);
        Vertex(CPoint(20, 20), CPoint(120, 20));
        // The menu is not offered while the polygon has its first two vertices only.
        ui.AnswerPopupMenu(c.answer);
        RightClick(CPoint(120, 20));
        EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::PopupMenu), 0);
        Vertex(CPoint(120, 20), CPoint(70, 90));
        const int snapshot = m_doc->GetCurrentSnapshot();
        RightClick(CPoint(70, 90));
        ASSERT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::PopupMenu), 1);
        EXPECT_EQ(FigureCount(), c.figures);
        if (c.figures) {
            EXPECT_EQ(Poly()->m_nPoints, c.vertices); // the vertex at the pointer stays
        }
        EXPECT_EQ(g_ToolState.nCurShape, c.shape);
        EXPECT_EQ(g_ToolState.bToolCapture, c.shape != 0);
        EXPECT_NE(m_doc->GetCurrentSnapshot(), snapshot);
        ui.m_requests.clear();
        CDrawTool::Abandon();
    }
}
