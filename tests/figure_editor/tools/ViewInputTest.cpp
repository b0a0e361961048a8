// The view's pointer routing and tool choice: points off the paper, an inactive view, the values
// the triangle and the regular polygons ask for, the drawing-method bar's lists, the group
// buttons and their update pass.
#include "platform/afxwin/ComboBox.h"
#include "tests/figure_editor/tools/ToolViewFixture.h"

namespace {

using ViewInput = ToolView;

// The drawing-method bar's two lists, as the frame fills them.
struct MethodBar {
    explicit MethodBar(CWnd* parent) {
        kinds.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 120, 200), parent, 1173);
        methods.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(130, 0, 400, 200), parent, 1171);
        for (int i = 0; i < 16; ++i) kinds.AddString("kind"), methods.AddString("method");
    }
    // The list's choice as the bar reports it to the view.
    void Choose(CGorvanView* view, CComboBox& list, int entry) {
        list.SetCurSel(entry);
        view->SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), CBN_SELCHANGE),
                          (LPARAM)list.GetSafeHwnd());
    }
    CComboBox kinds, methods;
};

} // namespace

TEST_F(ViewInput, PointsOffThePaperAndAnInactiveView) {
    CDrawObj* a = AddBox(kGroupPolygons, 2, CRect(0, 0, 60, 40));
    Click(CPoint(20, 20));
    ASSERT_EQ(Selection().GetCount(), 1);
    // A drag whose pointer leaves the window to the top-left: the moves arrive at 0, and the
    // release outside still ends the drag.
    Press(CPoint(20, 20));
    Move(CPoint(30, 30));
    m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((WORD)(short)-40, (WORD)(short)-40));
    EXPECT_EQ(m_view->m_ptLast, CPoint(0, 0));
    EXPECT_EQ(a->m_ptTopLeft, CPoint(-20, -20));
    m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM((WORD)(short)-40, (WORD)(short)-40));
    EXPECT_FALSE(g_ToolState.bToolCapture);
    // A press off the paper is dropped.
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((WORD)(short)-5, 10));
    EXPECT_FALSE(g_ToolState.bToolCapture);
    EXPECT_EQ(Selection().GetCount(), 1);
    // An inactive view leaves the tools alone, but still shows where the pointer is.
    m_view->OnActivateView(FALSE, nullptr, m_view);
    Click(CPoint(300, 300));
    EXPECT_EQ(Selection().GetCount(), 1);
    Move(CPoint(120, 60));
    EXPECT_FALSE(m_frame->GetPositionText().IsEmpty());
}

TEST_F(ViewInput, TheTriangleAsksForItsValuesAndCancelGoesBackToSelecting) {
    m_doc->m_nHowTo[CGorvanDoc::kTriangleEntry] = 3;
    Click(CPoint(5, 5)); // nothing there: the selection stays empty, as SetTool wants it
    ui.AnswerModal(IDOK, [](CWnd& dlg) {
        dlg.SetDlgItemInt(1181, 30); // the base
        dlg.SetDlgItemInt(1182, 60); // the angle
    });
    m_view->SetTool(kShapeTriangle);
    ASSERT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::Modal), 1);
    EXPECT_EQ(ui.Last(CScriptedUiServices::CRequest::Modal)->nTemplateId, 185u);
    EXPECT_EQ(g_ToolState.nCurShape, kShapeTriangle);
    EXPECT_EQ(m_doc->m_nTriangle[3], 30);
    EXPECT_EQ(m_doc->m_nTriangle[5], 60);
    EXPECT_TRUE(m_doc->IsModified());
    ui.AnswerModal(IDCANCEL);
    m_view->SetTool(kShapeTriangle);
    EXPECT_EQ(g_ToolState.nCurShape, 0);
    EXPECT_TRUE(Selection().IsEmpty());
    // Method 1 asks nothing.
    m_doc->m_nHowTo[CGorvanDoc::kTriangleEntry] = 1;
    m_view->SetTool(kShapeTriangle);
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::Modal), 2);
}

TEST_F(ViewInput, TheRegularPolygonsAskForTheCornerCount) {
    struct Case {
        int shape;
        const char16_t* caption;
    } cases[] = {{27, u"正多角形（角数入力）"},
                 {32, u"内接円［正多角形］（角数入力）"},
                 {33, u"外接円［正多角形］（角数入力）"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        CString prompt, hint, value;
        ui.AnswerModal(IDOK, [&](CWnd& dlg) {
            dlg.GetDlgItemText(1128, prompt);
            dlg.GetDlgItemText(1130, hint);
            dlg.GetDlgItemText(1131, value);
            dlg.SetDlgItemInt(1131, (UINT)(c.shape - 20));
        });
        m_view->SetTool((UINT)c.shape);
        EXPECT_EQ(ui.Last(CScriptedUiServices::CRequest::Modal)->text, CString(c.caption));
        EXPECT_EQ(prompt, CString(u"角数"));
        EXPECT_EQ(hint, CString(u"正多角形の角数を入力してください"));
        EXPECT_EQ(m_doc->m_nCorners, c.shape - 20);
        EXPECT_EQ(g_ToolState.nCurShape, c.shape);
    }
    // Outside 3 to 99 the dialog refuses, and a cancel returns to the selection tool.
    ui.AnswerModal(IDOK, [](CWnd& dlg) { dlg.SetDlgItemInt(1131, 100); });
    m_view->SetTool(27);
    EXPECT_EQ(m_doc->m_nCorners, 13);
    EXPECT_EQ(g_ToolState.nCurShape, 0);
}

TEST_F(ViewInput, TheDrawingMethodBarChoosesShapesAndMethods) {
    MethodBar bar(m_frame);
    m_view->SetTool(kShapeSelect);
    // With the selection tool the kinds are the eleven groups after the selection entry.
    bar.Choose(m_view, bar.kinds, 4);
    EXPECT_EQ(g_ToolState.nCurShape, 21);
    EXPECT_EQ(m_view->m_nShapeOnBars, 21);
    EXPECT_EQ(m_frame->GetSyncedGroup(), 4);
    EXPECT_EQ(m_frame->GetSyncedKind(), 1);
    // Within a group the kinds are its shapes: the second of the polygons is the rectangle.
    bar.Choose(m_view, bar.kinds, 1);
    EXPECT_EQ(g_ToolState.nCurShape, 22);
    EXPECT_EQ(m_frame->GetSyncedKind(), 2);
    // A method is stored for the kind shown, and the construction starts again.
    CDrawObj* a = AddBox(kGroupPolygons, 2, CRect(10, 10, 50, 50));
    m_view->SelectFigure(a, FALSE);
    g_ToolState.nClickCount = 1;
    bar.Choose(m_view, bar.methods, 1);
    EXPECT_EQ(m_doc->m_nHowTo[CGorvanDoc::HowToIndex(22)], 2);
    EXPECT_EQ(g_ToolState.nClickCount, 0);
    EXPECT_EQ(g_ToolState.nCurShape, 22);
    EXPECT_TRUE(Selection().IsEmpty());
    // The selection entry itself does nothing.
    m_view->SetTool(kShapeSelect);
    bar.Choose(m_view, bar.kinds, 0);
    EXPECT_EQ(g_ToolState.nCurShape, 0);
}

TEST_F(ViewInput, TheGroupButtonsAndTheirUpdatePass) {
    // The polygon group's popup resets a typed triangle method.
    m_doc->m_nHowTo[CGorvanDoc::kTriangleEntry] = 3;
    m_view->SendMessage(WM_COMMAND, 32798);
    EXPECT_EQ(m_doc->m_nHowTo[CGorvanDoc::kTriangleEntry], 1);
    m_doc->m_nHowTo[CGorvanDoc::kTriangleEntry] = 5;
    m_view->SendMessage(WM_COMMAND, 32798);
    EXPECT_EQ(m_doc->m_nHowTo[CGorvanDoc::kTriangleEntry], 5);
    // The update pass marks the button of the current shape's group and syncs the bars when a
    // tool changed the shape by itself.
    struct Case {
        UINT button;
        int shape;
    } cases[] = {{32795, 0},  {32796, 1},  {32797, 13}, {32800, 14}, {32798, 28}, {32801, 29},
                 {32799, 41}, {32802, 42}, {32803, 58}, {32804, 59}, {32805, 64}, {32806, 66}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        g_ToolState.nCurShape = c.shape;
        for (UINT id = 32795; id <= 32806; ++id) {
            CCmdUIState state(id);
            state.DoUpdate(m_view, FALSE);
            EXPECT_EQ(state.m_nCheck == 1, id == c.button) << id;
        }
        EXPECT_EQ(m_view->m_nShapeOnBars, c.shape);
    }
}
