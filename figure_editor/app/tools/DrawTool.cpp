// The tool list, the shape table, grid snapping and the handlers every tool shares.
#include "figure_editor/app/tools/DrawTool.h"

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/WinApp.h"
#include "platform/afxwin/Wnd.h"
#include "platform/gdi/DC.h"

namespace {

// Constant-initialised, so that the tool objects of any translation unit may join the list
// while statics are being made.
CDrawTool* s_pFirstTool = nullptr;
// Null exactly while the list is empty. Keeping the tail lets each constructor append at the end,
// so the list keeps the order in which the tools were made.
CDrawTool* s_pLastTool = nullptr;

// What the press that completes a dragged step does, by shape code.
enum StepAction { kContinue, kFinish, kCircle, kEllipse, kMark, kBoxByMethod, kNothing, kGraph, kText };

// Single codes are matched before the two ranges. Code 15 falls through to the range test and
// gives kMark, 45 gives kFinish, and a code in neither, such as 5, gives kContinue.
StepAction ActionOf(int nShape) {
    switch (nShape) {
    case 8:
        return kCircle;
    case 9:
        return kEllipse;
    case 21:
    case 22:
        return kBoxByMethod;
    case 28:
        return kNothing;
    case 64:
        return kGraph;
    case 65:
    case 66:
        return kText;
    case 1:
    case 7:
    case 24:
        return kFinish;
    default:
        break;
    }
    if (nShape >= 14 && nShape <= 20) return kMark;
    if (nShape >= 41 && nShape <= 63) return kFinish;
    return kContinue;
}

// Falls back to 1 without a view, a document or a how-to slot for the shape. CompleteStep treats 1
// as the method that finishes in one drag.
int MethodOf(CGorvanView* pView, int nShape) {
    CGorvanDoc* doc = pView ? pView->GetDocument() : nullptr;
    const int index = CGorvanDoc::HowToIndex(nShape);
    return doc && index >= 0 ? doc->m_nHowTo[index] : 1;
}

// The view must not be null here, unlike in MethodOf. An empty selection gives null, which
// CompleteStep checks before it touches the figure.
CDrawObj* FirstSelected(CGorvanView* pView) {
    CObList& selection = pView->GetSelection();
    return selection.IsEmpty() ? nullptr : static_cast<CDrawObj*>(selection.GetHead());
}

// One millimetre-grid coordinate in 0.1 mm: truncated to the step, a step further from half
// a step on (away from zero: right for x, down the page for the negative y).
int SnapLometric(int v, int s) {
    // Division truncates toward zero, so the rest has the sign of v. With s = 50, 74 gives 50 and
    // 75 gives 100, while -74 gives -50 and -75 gives -100. A step of zero would divide by zero,
    // so the caller tests it first.
    int snapped = (v / s) * s;
    const int rest = v - snapped;
    if (v >= 0) {
        if (rest >= s / 2) snapped += s;
    } else if (-rest >= s / 2) {
        snapped -= s;
    }
    return snapped;
}

// With s = 10, 14 gives 10 and 15 gives 20. The step must be positive, which SnapToGrid checks
// before the call.
int SnapDots(int v, int s) {
    int snapped = (v / s) * s;
    if (v - snapped >= s / 2) snapped += s;
    return snapped;
}

} // namespace

// The shape table.

int GetShapeGroup(int nShape) {
    return ShapeGroupOf(nShape);
}

int GetShapeSubkind(int nShape) {
    return ShapeGroupOf(nShape) == 0 ? 1 : ShapeSubkindOf(nShape);
}

int GetGroupFirstShape(int nGroup) {
    // The ascending scan makes the result the lowest code of the group.
    for (int code = 1; code <= kShapeCodeCount; ++code)
        if (ShapeGroupOf(code) == nGroup) return code;
    return 0;
}

// The tool list.

CDrawTool::CDrawTool(int nShape) : m_nShape(nShape) {
    // The first tool becomes both head and tail. The list holds bare addresses, so a tool must
    // stay alive for as long as the list is walked.
    if (s_pLastTool)
        s_pLastTool->m_pNext = this;
    else
        s_pFirstTool = this;
    s_pLastTool = this;
}

CDrawTool::~CDrawTool() = default;

CDrawTool* CDrawTool::First() {
    return s_pFirstTool;
}

// Snapping.

CPoint CDrawTool::SnapToGrid(CGorvanView* pView, CPoint point) {
    CGorvanDoc* doc = pView ? pView->GetDocument() : nullptr;
    if (!doc || !doc->m_bSnap) return point;
    // A nonzero millimetre spacing takes precedence; the dot spacing counts when it is zero.
    if (doc->m_nGridSpan != 0) {
        // Object units count as screen pixels here: a plain context, without the zoom.
        CDC dc;
        if (!dc.CreateCompatibleDC(nullptr)) return point;
        const int oldMode = dc.SetMapMode(MM_LOMETRIC);
        // The point is snapped in tenths of a millimetre and then converted back. Both conversions
        // need the metric mode, so the old mode is restored after the second one.
        dc.DPtoLP(&point);
        const int s = doc->m_nGridSpan;
        if (s > 0) point = CPoint(SnapLometric(point.x, s), SnapLometric(point.y, s));
        dc.LPtoDP(&point);
        dc.SetMapMode(oldMode);
        return point;
    }
    const int s = doc->m_nGridSpanDot;
    if (s <= 0) return point;
    return CPoint(SnapDots(point.x, s), SnapDots(point.y, s));
}

// Capture and the construction's state.

void CDrawTool::Capture(CGorvanView* pView) {
    // The flag is set even when the view has no window, because the press handler decides by the
    // flag whether a step is starting or ending.
    if (pView && pView->GetSafeHwnd()) pView->SetCapture();
    g_ToolState.bToolCapture = TRUE;
}

void CDrawTool::Release(CGorvanView*) {
    ::ReleaseCapture();
    g_ToolState.bToolCapture = FALSE;
}

void CDrawTool::Reset() {
    m_pPoly = nullptr;
    m_pRef1 = m_pRef2 = nullptr;
    g_ToolState.nClickCount = 0;
    g_ToolState.nCurShape = kShapeSelect;
}

void CDrawTool::Abandon() {
    // Every tool is reset, not just the current one, because another tool may still hold figures.
    // The click count and shape are shared, so setting them again for each tool does no harm.
    for (CDrawTool* tool = First(); tool; tool = tool->Next()) tool->Reset();
    if (g_ToolState.bToolCapture) Release(nullptr);
    g_ToolState.nSelectMode = kSelectNone;
    g_ToolState.nDragHandle = 0;
}

void CDrawTool::FigureLeaving(CDrawObj* pObj) {
    const int current = g_ToolState.nCurShape;
    bool abandon = false;
    for (CDrawTool* tool = First(); tool; tool = tool->Next()) {
        // A null pObj matches every pointer that is set. The leaving figure is compared and not
        // dereferenced.
        const auto gone = [pObj](const CDrawObj* p) { return p && (!pObj || p == pObj); };
        const bool held = gone(tool->m_pRef1) || gone(tool->m_pRef2) || gone(tool->m_pPoly);
        if (!held) continue;
        if (gone(tool->m_pRef1)) tool->m_pRef1 = nullptr;
        if (gone(tool->m_pRef2)) tool->m_pRef2 = nullptr;
        if (gone(tool->m_pPoly)) tool->m_pPoly = nullptr;
        // A tool that is not current just forgets the figure. The construction ends when the
        // current shape's tool loses one it was holding.
        if (tool->m_nShape == current && current != kShapeSelect) abandon = true;
    }
    // With the whole list gone, a construction under way has lost its figure even when its tool
    // kept no pointer to it.
    if (!pObj && current != kShapeSelect && (g_ToolState.bToolCapture || g_ToolState.nClickCount > 0))
        abandon = true;
    if (abandon) Abandon();
}

void CDrawTool::CommitSoleSelection(CGorvanView* pView) {
    CObList& selection = pView->GetSelection();
    if (selection.GetCount() != 1) return;
    CDrawObj* obj = static_cast<CDrawObj*>(selection.GetHead());
    // Both flags are read before the commit, because the steps after it depend on which editor was
    // open beforehand.
    const BOOL hadText = obj->m_editText.GetSafeHwnd() != nullptr;
    const BOOL hadFormula = obj->m_mathCtrl.GetSafeHwnd() != nullptr;
    if (!hadText && !hadFormula) return;
    obj->CommitInPlaceEdit(pView);
    if (hadFormula) {
        pView->ShowFormulaBar(FALSE);
        pView->Invalidate(TRUE);
    }
    if (CGorvanDoc* doc = pView->GetDocument()) doc->SetModifiedFlag(TRUE);
}

// The base handlers.

void CDrawTool::OnLButtonDown(CGorvanView* pView, UINT, const CPoint& point) {
    // The shared state selects one of three cases: the selection tool anchors a drag, a
    // construction without the capture starts a step, and one with the capture completes the step
    // under way.
    CToolState& s = g_ToolState;
    const CPoint p = SnapToGrid(pView, point);
    if (s.nCurShape == kShapeSelect) {
        if (!s.bToolCapture) Capture(pView);
        s.ptDown = s.ptLast = p;
        s.nClickCount = 0;
        m_pRef1 = m_pRef2 = nullptr;
    } else if (!s.bToolCapture) {
        CommitSoleSelection(pView);
        Capture(pView);
        // The first step, and any step of the bisector, starts at the pressed point. Other later
        // steps start at ptLast, where the pointer was last recorded, so consecutive steps join
        // up.
        if (s.nClickCount == 0 || s.nCurShape == kShapeBisector)
            s.ptDown = s.ptLast = p;
        else
            s.ptDown = s.ptLast;
    } else {
        // The ends of the first and second steps are saved before CompleteStep, which may raise or
        // clear the click count that selects the slot.
        if (s.nClickCount == 0) s.ptRef1Down = s.ptDown, s.ptRef1Last = s.ptLast;
        if (s.nClickCount == 1) s.ptRef2Down = s.ptDown, s.ptRef2Last = s.ptLast;
        CompleteStep(pView);
    }
    pView->Invalidate(FALSE);
}

void CDrawTool::CompleteStep(CGorvanView* pView) {
    CToolState& s = g_ToolState;
    // Releasing the capture while keeping the shape sends the next press into the branch that
    // starts a step. Reset, by contrast, ends the construction and leaves the capture to the
    // button release.
    const auto next = [&] {
        ++s.nClickCount;
        Release(pView);
    };
    const int method = MethodOf(pView, s.nCurShape);
    CDrawObj* obj = FirstSelected(pView);
    switch (ActionOf(s.nCurShape)) {
    case kContinue:
        next();
        break;
    case kFinish:
        Reset();
        break;
    case kCircle:
        if (method > 1) {
            next();
            break;
        }
        if (obj) {
            // The lengths are offsets from the top-left corner, built from side midpoints. For an
            // upright box from (0, 0) to (100, 60), the size is (100, 60), the first offset is
            // (100, 30) on the right side, and the other two are (0, 30) on the left side.
            const CPoint tl = obj->m_ptTopLeft, tr = obj->m_ptTopRight;
            const CPoint bl = obj->m_ptBottomLeft, br = obj->m_ptBottomRight;
            const CSize size((int)((tr.x + br.x) / 2.0 - (tl.x + bl.x) / 2.0),
                             (int)((bl.y + br.y) / 2.0 - (tl.y + tr.y) / 2.0));
            obj->m_overLen[0] = CSize((tr.x + br.x) / 2 - tl.x, (tl.y + br.y) / 2 - tl.y);
            obj->m_overLen[1] = obj->m_overLen[2] = CSize((tl.x + bl.x) / 2 - tl.x, (tl.y + br.y) / 2 - tl.y);
            for (int i = 0; i < 3; ++i) obj->m_overSrc[i] = size;
        }
        Reset();
        break;
    case kEllipse:
        if (method >= 2) {
            next();
            break;
        }
        if (obj) {
            // For the same upright box from (0, 0) to (100, 60), the offset is (100, 0), the
            // top-right corner, and the size is (100, 60).
            const CPoint tl = obj->m_ptTopLeft, tr = obj->m_ptTopRight;
            const CPoint bl = obj->m_ptBottomLeft, br = obj->m_ptBottomRight;
            obj->m_overLen[0] = CSize((tr.x + br.x) / 2 - tl.x, tr.y - tl.y);
            obj->m_overSrc[0] = CSize((int)((tr.x + br.x) / 2.0 - (tl.x + bl.x) / 2.0),
                                      (int)((bl.y + br.y) / 2.0 - (tl.y + tr.y) / 2.0));
        }
        Reset();
        break;
    case kMark:
        // Differs from Reset in that the capture is released here, while m_pRef2 and m_pPoly are
        // kept.
        s.nClickCount = 0;
        Release(pView);
        s.nCurShape = kShapeSelect;
        m_pRef1 = nullptr;
        break;
    case kBoxByMethod:
        if (method < 2)
            Reset();
        else
            next();
        break;
    // The press changes neither the click count nor the capture here.
    case kNothing:
        break;
    case kGraph:
        FinishGraphStep(pView);
        break;
    case kText:
        FinishTextStep(pView);
        break;
    }
}

void CDrawTool::OnLButtonUp(CGorvanView* pView, UINT, const CPoint& point) {
    // The grab ends on both paths. A release away from ptDown counts as a drag and is recorded for
    // undo; one exactly on it counts as a plain click and returns to the selection tool.
    Release(pView);
    if (point != g_ToolState.ptDown) {
        if (CGorvanDoc* doc = pView->GetDocument()) doc->TakeSnapshot();
    } else {
        Reset();
    }
}

void CDrawTool::OnMouseMove(CGorvanView*, UINT, const CPoint& point) {
    // The next step of a construction may start from this point, so it is kept up to date on every
    // move.
    g_ToolState.ptLast = point;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CDrawTool::OnLButtonDblClk(CGorvanView*, UINT, const CPoint&) {}

void CDrawTool::OnRButtonDown(CGorvanView*, UINT, const CPoint&) {}

void CDrawTool::OnCancel(CGorvanView*, UINT, const CPoint&) {
    // Clears less than Reset: the click count, the reference figures and the capture are left as
    // they are.
    m_pPoly = nullptr;
    g_ToolState.nCurShape = kShapeSelect;
}
