// The view's keys: Escape, the arrow nudges (one undo step per run of a held key), Delete,
// Control+Z and Control+Y by the undo ring's rules, and the text control that keeps every
// Control key to itself; and no tool touching a figure that left the document.
#include "figure_editor/app/tools/PolyTool.h"
#include "tests/figure_editor/tools/ToolViewFixture.h"

#include <QKeyEvent>

namespace {

constexpr UINT kCmdDelete = 32770;
constexpr UINT kCmdSelectAll = 32811;

// The view with the delete and select-all commands the tests watch for.
class CKeyView : public CGorvanView {
    DECLARE_DYNCREATE(CKeyView)
public:
    int m_nSelectAll = 0;

protected:
    afx_msg void OnDelete() {
        CGorvanDoc* doc = GetDocument();
        while (!m_selection.IsEmpty()) {
            CDrawObj* obj = static_cast<CDrawObj*>(m_selection.GetHead());
            doc->Remove(obj);
            obj->Remove();
        }
        InvalidateClient();
    }
    afx_msg void OnSelectAll() { ++m_nSelectAll; }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CKeyView, CGorvanView)
BEGIN_MESSAGE_MAP(CKeyView, CGorvanView)
ON_COMMAND(kCmdDelete, OnDelete)
ON_COMMAND(kCmdSelectAll, OnSelectAll)
END_MESSAGE_MAP()

class Keys : public ToolView {
protected:
    CRuntimeClass* ViewClass() const override { return RUNTIME_CLASS(CKeyView); }
    void SetUp() override {
        ToolView::SetUp();
        m_a = AddBox(kGroupPolygons, 2, CRect(20, 20, 80, 60));
        m_b = AddBox(kGroupCurves, 1, CRect(200, 100, 260, 160));
        m_doc->TakeSnapshot();
        AfxPumpMessages();
    }
    // A key held down: its first press, repeats (each with the toolkit's repeated release,
    // which Windows does not send), then the release.
    void HoldKey(Qt::Key key, int repeats) {
        QKeyEvent first(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(W(), &first);
        for (int i = 0; i < repeats; ++i) {
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(W(), &up);
            QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(W(), &again);
        }
        QKeyEvent last(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(W(), &last);
    }
    CDrawObj* m_a = nullptr;
    CDrawObj* m_b = nullptr;
};

} // namespace

TEST_F(Keys, EscapeEmptiesTheSelectionAndEndsAConstruction) {
    Click(CPoint(50, 40));
    Click(CPoint(230, 130), Qt::ShiftModifier);
    ASSERT_EQ(Selection().GetCount(), 2);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Selection().IsEmpty());

    m_view->SetTool(kShapePolygon);
    Click(CPoint(300, 300));
    Move(CPoint(350, 300));
    Click(CPoint(350, 300));
    Move(CPoint(350, 350));
    ASSERT_EQ(FigureCount(), 3);
    Key(Qt::Key_Escape);
    EXPECT_EQ(g_ToolState.nCurShape, 0);
    EXPECT_FALSE(g_ToolState.bToolCapture);
    EXPECT_EQ(CDrawTool::FindTool(kShapePolygon)->m_pPoly, nullptr);
    EXPECT_TRUE(Selection().IsEmpty());
    // The polygon stays as drawn, and a later move touches nothing.
    CDrawObj* poly = Figure(2);
    const CPoint last = poly->m_points[poly->m_nPoints - 1];
    Move(CPoint(400, 400));
    EXPECT_EQ(poly->m_points[poly->m_nPoints - 1], last);
}

TEST_F(Keys, ARunOfNudgesIsOneUndoStep) {
    struct Case {
        Qt::Key key;
        CSize step;
    } cases[] = {{Qt::Key_Right, CSize(1, 0)},
                 {Qt::Key_Left, CSize(-1, 0)},
                 {Qt::Key_Down, CSize(0, 1)},
                 {Qt::Key_Up, CSize(0, -1)}};
    Click(CPoint(50, 40));
    Click(CPoint(230, 130), Qt::ShiftModifier);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const CPoint a = m_a->m_ptTopLeft, b = m_b->m_ptTopLeft;
        const int snapshot = m_doc->GetCurrentSnapshot();
        Key(c.key);
        EXPECT_EQ(m_a->m_ptTopLeft, a + c.step);
        EXPECT_EQ(m_b->m_ptTopLeft, b + c.step);
        EXPECT_EQ(m_doc->GetCurrentSnapshot(), snapshot + 1);
        // Held with three repeats: four units, still one step.
        HoldKey(c.key, 3);
        EXPECT_EQ(m_a->m_ptTopLeft, a + CSize(c.step.cx * 5, c.step.cy * 5));
        EXPECT_EQ(m_doc->GetCurrentSnapshot(), snapshot + 2);
    }
    // An undo takes back the last run alone.
    const CPoint before = m_a->m_ptTopLeft;
    m_doc->Undo(m_view);
    EXPECT_EQ(Figure(0)->m_ptTopLeft, before + CSize(0, 4));
}

TEST_F(Keys, DeleteAndTheUndoKeysFollowTheRing) {
    // At the loaded snapshot there is nothing to undo: Control+Z changes nothing.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FigureCount(), 2);
    EXPECT_FALSE(m_doc->CanRedo());
    Click(CPoint(50, 40));
    Key(Qt::Key_Delete);
    EXPECT_EQ(FigureCount(), 1);
    EXPECT_TRUE(Selection().IsEmpty());
    m_doc->TakeSnapshot(); // as the delete command ends
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FigureCount(), 2);
    Key(Qt::Key_Z, Qt::ControlModifier); // the oldest again
    EXPECT_EQ(FigureCount(), 2);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(FigureCount(), 1);
    Key(Qt::Key_Y, Qt::ControlModifier); // nothing left to redo
    EXPECT_EQ(FigureCount(), 1);
    // Delete without a selection does nothing.
    Key(Qt::Key_Delete);
    EXPECT_EQ(FigureCount(), 1);
}

TEST_F(Keys, TheTextControlKeepsEveryControlKey) {
    CDrawObj* text = AddBox(kGroupText, 1, CRect(300, 20, 420, 45));
    text->m_strText = "abc";
    m_view->SelectFigure(text, FALSE);
    CDrawTool::StartInPlaceEdit(m_view);
    ASSERT_NE(text->m_editText.GetSafeHwnd(), nullptr);
    QWidget* edit = text->m_editText.GetWidget();
    // Control+A selects the text instead of reaching the frame's accelerator.
    text->m_editText.SetSel(1, 1);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    int from = -1, to = -1;
    text->m_editText.GetSel(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3);
    EXPECT_EQ(static_cast<CKeyView*>(m_view)->m_nSelectAll, 0);
    // Control+B means nothing to it, and still goes no further.
    QTest::keyPress(edit, Qt::Key_Control, Qt::ControlModifier);
    MSG msg{};
    msg.hwnd = text->m_editText.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = 'B';
    EXPECT_TRUE(text->m_editText.PreTranslateMessage(&msg));
    QTest::keyRelease(edit, Qt::Key_Control, Qt::NoModifier);
    EXPECT_FALSE(text->m_editText.PreTranslateMessage(&msg));
    CString typed;
    text->m_editText.GetWindowText(typed);
    EXPECT_EQ(typed, "abc");
    // Outside the control the accelerator works.
    m_view->SetFocus();
    QTest::keyClick(W(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(static_cast<CKeyView*>(m_view)->m_nSelectAll, 1);
}

TEST_F(Keys, NoToolTouchesAFigureThatLeftTheDocument) {
    // A parallel line through a picked reference line: the line goes in the middle.
    CDrawObj* line = AddBox(kGroupLines, 1, CRect(20, 200, 200, 200));
    m_doc->TakeSnapshot();
    m_view->SetTool(2);
    CDrawTool* tool = CDrawTool::FindTool(2);
    tool->m_pRef1 = line;
    g_ToolState.nClickCount = 1;
    m_view->SelectFigure(line, FALSE);
    Key(Qt::Key_Delete);
    m_doc->TakeSnapshot(); // as the delete command ends
    EXPECT_EQ(tool->m_pRef1, nullptr);
    EXPECT_EQ(g_ToolState.nCurShape, 0);
    EXPECT_EQ(g_ToolState.nClickCount, 0);
    Click(CPoint(100, 300));
    Move(CPoint(150, 320));
    EXPECT_EQ(FigureCount(), 2);

    // Undo in the middle of a polygon.
    m_view->SetTool(kShapePolygon);
    Click(CPoint(300, 300));
    Move(CPoint(350, 300));
    Click(CPoint(350, 300));
    ASSERT_NE(CDrawTool::FindTool(kShapePolygon)->m_pPoly, nullptr);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(CDrawTool::FindTool(kShapePolygon)->m_pPoly, nullptr);
    EXPECT_EQ(g_ToolState.nCurShape, 0);
    EXPECT_FALSE(g_ToolState.bToolCapture);
    Move(CPoint(360, 340));
    Click(CPoint(360, 340));
    Press(CPoint(50, 40));
    Move(CPoint(60, 40));
    Release(CPoint(60, 40));
    // Choosing another tool ends a polygon too: a later polygon press starts afresh.
    m_view->SetTool(kShapePolygon);
    Click(CPoint(400, 100));
    Move(CPoint(450, 100));
    CDrawObj* first = Figure(FigureCount() - 1);
    m_view->SetTool(kShapeSelect);
    m_view->SetTool(kShapePolygon);
    Click(CPoint(400, 200));
    EXPECT_NE(Figure(FigureCount() - 1), first);
}
