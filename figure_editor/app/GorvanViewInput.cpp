// The figure view's pointer and key input: pointer messages go to the tool of the current
// shape code in object units; the keys move, delete and copy the selection and step through
// the undo ring.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/frames/MainFrm.h"
#include "figure_editor/app/tools/DrawTool.h"
#include "figure_editor/dialogs/NumberInputDlg.h"
#include "figure_editor/dialogs/TriangleDlg.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/gdi/DC.h"
#include "platform/afxwin/ComboBox.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/WinUser.h"

namespace {

constexpr UINT kCmdDelete = 32770;
constexpr UINT kCmdCopy = 57634;
constexpr UINT kCmdCut = 57635;
constexpr UINT kCmdPaste = 57637;
constexpr UINT kCmdContinueDrawing = 32787;
constexpr UINT kCmdCommitDrawing = 32788;
constexpr UINT kCmdCancelDrawing = 32789;
// The drawing-method bar's kind list.
constexpr UINT kKindList = 1173;

// Figures and the band are painted at five times their object units.
constexpr int kBandScale = 5;
constexpr COLORREF kBandColor = 0x000000;

constexpr int kMinCorners = 3;
constexpr int kMaxCorners = 99;

// The shapes that ask for the corner count when they are chosen.
struct CornerAsk {
    int nShape;
    const char16_t* pszCaption;
};
const CornerAsk kCornerAsks[] = {
    {kShapeRegularPolygon, u"正多角形（角数入力）"},
    {kShapeInscribedRegular, u"内接円［正多角形］（角数入力）"},
    {kShapeCircumscribedRegular, u"外接円［正多角形］（角数入力）"},
};

// The triangle's typed values of the method (2 to 4), asked and stored back on OK. The method's
// three values are the base and then two angles (2), a side and an angle (3) or two sides (4).
BOOL AskTriangle(CWnd* pParent, CGorvanDoc* doc, int method) {
    int* v = &doc->m_nTriangle[(method - 2) * 3];
    CTriangleDlg dlg(pParent);
    dlg.SetMode(method);
    dlg.SetSide1((UINT)v[0]);
    if (method == 2) dlg.SetAngle1((UINT)v[1]), dlg.SetAngle2((UINT)v[2]);
    if (method == 3) dlg.SetSide2((UINT)v[1]), dlg.SetAngle1((UINT)v[2]);
    if (method == 4) dlg.SetSide2((UINT)v[1]), dlg.SetSide3((UINT)v[2]);
    if (dlg.DoModal() != IDOK) return FALSE;
    doc->SetTriangleLengthBottom(method, (int)dlg.GetSide1());
    doc->SetTriangleLengthLeft(method, (int)dlg.GetSide2());
    doc->SetTriangleLengthRight(method, (int)dlg.GetSide3());
    doc->SetTriangleAngleLeft(method, (int)dlg.GetAngle1());
    doc->SetTriangleAngleRight(method, (int)dlg.GetAngle2());
    return TRUE;
}

bool ControlDown() {
    return ::GetKeyState(VK_CONTROL) < 0;
}

CMainFrame* BarsFrame(CGorvanView* pView) {
    return dynamic_cast<CMainFrame*>(pView->GetParentFrame());
}

} // namespace

// Tools.

void CGorvanView::SetTool(UINT nShape) {
    // Whatever was under construction ends: a later press starts afresh, and no tool keeps a
    // figure that may go meanwhile.
    CDrawTool::Abandon();
    const int shape = (int)(nShape & 0xFFFF);
    g_ToolState.nCurShape = shape;
    g_ToolState.nClickCount = 0;
    SyncToolBars(shape);
    CGorvanDoc* doc = GetDocument();
    if (!doc) return;
    const int method = doc->m_nHowTo[CGorvanDoc::kTriangleEntry];
    if (shape == kShapeTriangle && method >= 2 && method <= 4) {
        SelectFigure(nullptr, FALSE);
        if (AskTriangle(this, doc, method))
            doc->SetModifiedFlag(TRUE);
        else
            OnSelectTool();
        return;
    }
    for (const CornerAsk& ask : kCornerAsks) {
        if (ask.nShape != shape) continue;
        SelectFigure(nullptr, FALSE);
        CNumberInputDlg dlg(this);
        dlg.SetCaption(CString(ask.pszCaption));
        dlg.SetHint(CString(u"正多角形の角数を入力してください"));
        dlg.SetPrompt(CString(u"角数"));
        dlg.SetUnit(CString());
        dlg.SetValue(doc->m_nCorners);
        dlg.SetRange(kMinCorners, kMaxCorners);
        if (dlg.DoModal() == IDOK) {
            doc->SetCornerCount(dlg.GetValue());
            doc->SetModifiedFlag(TRUE);
        } else {
            OnSelectTool();
        }
        return;
    }
}

void CGorvanView::SyncToolBars(int nShape) {
    if (nShape == m_nShapeOnBars) return;
    m_nShapeOnBars = nShape;
    if (CMainFrame* frame = BarsFrame(this))
        frame->SyncToolBars(GetShapeGroup(nShape), GetShapeSubkind(nShape), this);
}

void CGorvanView::OnSelectTool() {
    SetTool(kShapeSelect);
    m_selection.RemoveAll();
    InvalidateClient();
}

CPoint CGorvanView::ClientToDoc(CPoint point) const {
    point += GetScrollPosition();
    DeviceToDoc(&point);
    return point;
}

void CGorvanView::DrawRubberBand(CDC* pDC) {
    const CToolState& s = g_ToolState;
    if (pDC->IsPrinting() || !s.bToolCapture || s.nCurShape != kShapeSelect || s.nSelectMode != kSelectNet ||
        s.ptDown == s.ptLast)
        return;
    CRect band(s.ptDown, s.ptLast);
    band.NormalizeRect();
    band = CRect(band.left * kBandScale, band.top * kBandScale, band.right * kBandScale,
                 band.bottom * kBandScale);
    CPen pen(PS_DOT, 0, kBandColor);
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(&band);
    pDC->SelectObject(oldPen);
    if (oldBrush) pDC->SelectObject(oldBrush);
}

// The tool buttons and the drawing-method bar.

namespace {

constexpr UINT kCmdSelectTool = 32795;
constexpr UINT kCmdFirstGroup = 32796;
constexpr UINT kCmdFirstMathGroup = 45201;
constexpr int kGroupPolygons = 4;
constexpr int kMathGroupCount = 14;
// The group buttons in command order: lines, curves, polygons, solids, marks, tangents,
// flowchart, grids, science, graph, text.
constexpr int kGroupOfButton[] = {1, 2, 4, 6, 3, 5, 7, 8, 9, 10, 11};

UINT ButtonOfGroup(int nGroup) {
    for (int i = 0; i < (int)(sizeof kGroupOfButton / sizeof kGroupOfButton[0]); ++i)
        if (kGroupOfButton[i] == nGroup) return kCmdFirstGroup + (UINT)i;
    return 0;
}

// The selected entry of a list of the bar that sent the notification (its sibling with the id).
int BarListChoice(UINT nSiblingId) {
    const MSG* msg = CWnd::GetCurrentMessage();
    HWND sender = msg ? reinterpret_cast<HWND>(msg->lParam) : nullptr;
    HWND list = sender && nSiblingId ? ::GetDlgItem(::GetParent(sender), (int)nSiblingId) : sender;
    CComboBox* combo = dynamic_cast<CComboBox*>(CWnd::FromHandlePermanent(list));
    return combo ? combo->GetCurSel() : CB_ERR;
}

} // namespace

void CGorvanView::ShowToolPopup(int nGroup) {
    CGorvanDoc* doc = GetDocument();
    if (nGroup == kGroupPolygons && doc) {
        int& triangle = doc->m_nHowTo[CGorvanDoc::kTriangleEntry];
        if (triangle >= 2 && triangle <= 4) triangle = 1;
    }
    if (CMainFrame* frame = BarsFrame(this)) frame->ShowToolPopup(nGroup, (int)ButtonOfGroup(nGroup));
}

void CGorvanView::ShowMathPopup(int nGroup) {
    if (nGroup < 1 || nGroup > kMathGroupCount) return;
    if (CMainFrame* frame = BarsFrame(this))
        frame->ShowMathPopup(nGroup, nGroup + 1); // after the bar toggle and its separator
}

void CGorvanView::OnToolGroup(UINT nID) {
    ShowToolPopup(kGroupOfButton[nID - kCmdFirstGroup]);
}

void CGorvanView::OnMathGroup(UINT nID) {
    ShowMathPopup((int)(nID - kCmdFirstMathGroup) + 1);
}

void CGorvanView::OnUpdateToolGroup(CCmdUI* pCmdUI) {
    const int shape = g_ToolState.nCurShape;
    const BOOL on = pCmdUI->m_nID == kCmdSelectTool
                        ? shape == kShapeSelect
                        : GetShapeGroup(shape) == kGroupOfButton[pCmdUI->m_nID - kCmdFirstGroup];
    pCmdUI->SetRadio(on);
    // The bars follow shapes that the tools changed themselves.
    if (on) SyncToolBars(shape);
}

void CGorvanView::OnKindChosen() {
    const int entry = BarListChoice(0);
    if (entry == CB_ERR) return;
    if (m_nShapeOnBars <= kShapeSelect) {
        // The selection entry, then the eleven groups.
        if (entry >= 1) SetTool((UINT)GetGroupFirstShape(entry));
        return;
    }
    SetTool((UINT)(GetGroupFirstShape(GetShapeGroup(m_nShapeOnBars)) + entry));
}

void CGorvanView::OnMethodChosen() {
    CGorvanDoc* doc = GetDocument();
    const int method = BarListChoice(0), kind = BarListChoice(kKindList);
    if (!doc || method == CB_ERR || kind == CB_ERR || m_nShapeOnBars <= kShapeSelect) return;
    const int index = CGorvanDoc::HowToIndex(GetGroupFirstShape(GetShapeGroup(m_nShapeOnBars)) + kind);
    if (index < 0) return;
    doc->m_nHowTo[index] = method + 1;
    // The shape is chosen again: its construction restarts (and asks for its values).
    SetTool((UINT)m_nShapeOnBars);
    m_selection.RemoveAll();
    InvalidateClient();
}

// The drawing menu's entries are answered by the menu itself.
void CGorvanView::OnDrawingMenuEntry() {}

void CGorvanView::OnEndInPlace() {
    if (CGorvanDoc* doc = GetDocument()) doc->OnDeactivateUI(FALSE);
}

// Menus.

void CGorvanView::TrackObjectMenu(int x, int y, int nGroup, int nSubkind) {
    CPoint p(x, y);
    DocToDevice(&p);
    p -= GetScrollPosition();
    ClientToScreen(&p);
    if (CMainFrame* frame = BarsFrame(this)) frame->TrackObjectMenu(p.x, p.y, nGroup, nSubkind);
}

int CGorvanView::TrackDrawingMenu(int x, int y, UINT nFlags) {
    CPoint p(x, y);
    DocToDevice(&p);
    p -= GetScrollPosition();
    ClientToScreen(&p);
    UINT chosen = 0;
    if (CMainFrame* frame = BarsFrame(this)) chosen = frame->TrackDrawingMenu(p.x, p.y, nFlags);
    InvalidateClient();
    return chosen == kCmdCommitDrawing ? 1 : chosen == kCmdCancelDrawing ? 2 : 0;
}

// Pointer messages.

void CGorvanView::OnLButtonDown(UINT nFlags, CPoint point) {
    const CPoint p = ClientToDoc(point);
    if (p.x < 0 || p.y < 0 || !m_bActive) return;
    if (CDrawTool* tool = CDrawTool::FindTool(g_ToolState.nCurShape)) tool->OnLButtonDown(this, nFlags, p);
}

void CGorvanView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    const CPoint p = ClientToDoc(point);
    if (p.x < 0 || p.y < 0 || !m_bActive) return;
    if (CDrawTool* tool = CDrawTool::FindTool(g_ToolState.nCurShape)) tool->OnLButtonDblClk(this, nFlags, p);
}

void CGorvanView::OnRButtonDown(UINT nFlags, CPoint point) {
    const CPoint p = ClientToDoc(point);
    if (p.x < 0 || p.y < 0 || !m_bActive) return;
    if (CDrawTool* tool = CDrawTool::FindTool(g_ToolState.nCurShape)) tool->OnRButtonDown(this, nFlags, p);
}

void CGorvanView::OnLButtonUp(UINT nFlags, CPoint point) {
    // A release outside the window still ends a drag: negative points go on.
    const CPoint p = ClientToDoc(point);
    if (!m_bActive) return;
    if (CDrawTool* tool = CDrawTool::FindTool(g_ToolState.nCurShape)) tool->OnLButtonUp(this, nFlags, p);
}

void CGorvanView::OnMouseMove(UINT nFlags, CPoint point) {
    CPoint p = ClientToDoc(point);
    if (p.x < 0) p.x = 0;
    if (p.y < 0) p.y = 0;
    m_ptLast = p;
    if (m_bActive) {
        if (CDrawTool* tool = CDrawTool::FindTool(g_ToolState.nCurShape)) {
            if (g_ToolState.nCurShape == kShapeTriangle && g_ToolState.nClickCount == 0) InvalidateClient();
            tool->OnMouseMove(this, nFlags, p);
        }
    }
    ShowPointerPosition(p);
}

// Keys.

void CGorvanView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CGorvanDoc* doc = GetDocument();
    const bool control = ControlDown();
    if (nChar == VK_ESCAPE && (g_ToolState.nCurShape != kShapeSelect || g_ToolState.bToolCapture)) {
        // The construction under way ends where it stands, as one undo step.
        if (CDrawTool* tool = CDrawTool::FindTool(g_ToolState.nCurShape)) tool->OnCancel(this, 0, m_ptLast);
        CDrawTool::Abandon();
        if (doc) doc->TakeSnapshot();
    }
    if (!m_selection.IsEmpty()) {
        int left = 0, up = 0, right = 0, down = 0;
        switch (nChar) {
        case VK_ESCAPE:
            SelectFigure(nullptr, FALSE);
            InvalidateClient();
            break;
        case VK_LEFT:
            left = 1;
            break;
        case VK_UP:
            up = 1;
            break;
        case VK_RIGHT:
            right = 1;
            break;
        case VK_DOWN:
            down = 1;
            break;
        case VK_DELETE:
            SendMessage(WM_COMMAND, kCmdDelete);
            break;
        case 'C':
            if (control) SendMessage(WM_COMMAND, kCmdCopy);
            break;
        case 'V':
            if (control && ::IsClipboardFormatAvailable(::RegisterClipboardFormat("Gorvan Object")))
                SendMessage(WM_COMMAND, kCmdPaste);
            break;
        case 'X':
            if (control) SendMessage(WM_COMMAND, kCmdCut);
            break;
        default:
            break;
        }
        if (left || up || right || down) {
            for (POSITION pos = m_selection.GetHeadPosition(); pos;)
                static_cast<CDrawObj*>(m_selection.GetNext(pos))->Nudge(left, up, right, down, this);
            m_bNudging = TRUE;
        }
    }
    if (control && doc) {
        // Only what the menu would offer: the oldest snapshot has nothing before it.
        if (nChar == 'Y' && doc->CanRedo()) doc->Redo(this);
        if (nChar == 'Z' && doc->CanUndo()) doc->Undo(this);
    }
    Default();
    (void)nRepCnt, (void)nFlags;
}

void CGorvanView::OnKeyUp(UINT nChar, UINT, UINT) {
    // A run of nudges, auto-repeat included, is one undo step, taken when the key is let go.
    const bool arrow = nChar == VK_LEFT || nChar == VK_UP || nChar == VK_RIGHT || nChar == VK_DOWN;
    if (arrow && m_bNudging) {
        m_bNudging = FALSE;
        if (CGorvanDoc* doc = GetDocument()) doc->TakeSnapshot();
    }
    Default();
}

void CGorvanView::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
