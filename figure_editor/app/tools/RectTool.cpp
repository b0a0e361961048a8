/*
 * Builds figures step by step from mouse presses, with the step kept in g_ToolState.nClickCount. A
 * press without the capture goes first to Pick, which may take over an existing figure, then to
 * Complete, which advances or finishes a construction by table; if both let it through, NewFigure
 * adds a figure and hands one of its handles to the select tool to drag. A press with the capture
 * ends such a drag and, for some shapes, starts the next figure. Points, handles and the count are
 * shared with the select tool through g_ToolState, so they must be set before control passes on.
 */
#include "figure_editor/app/tools/RectTool.h"

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/tools/CreationGeometry.h"
#include "figure_editor/app/tools/SelectTool.h"
#include "figure_editor/dialogs/NumberInputDlg.h"
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/WinApp.h"
#include "platform/afxwin/Wnd.h"

namespace {

constexpr unsigned kMethods234 = Method(2) | Method(3) | Method(4);
// Stands for "no upper limit" in the completion rows. CompletionFor compares the count with <=, so
// this must stay far above any real number of presses.
constexpr int kManyClicks = 1 << 30;
constexpr UINT kPickCursor = 184;
// A new figure that starts from a fixed point is this big, so that it has a direction.
constexpr int kStartSize = 5;
// Where the pointer is held after a jump onto a construction point: the box figures' steps, the
// solids' second point, and the refusals.
constexpr int kWarpBoxStep = 3;
constexpr int kWarpPick = 1;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

// Which presses wait for an existing figure; the titles are the tools' names.
struct PickRow {
    CPickRule rule;
    const char16_t* title;
};
// A row holds the shape, the mask of methods, the exact click count and the kind of figure wanted.
// Shape 5 has two rows because its two lines are picked by successive presses, at counts 0 and 1.
// No two rows share shape, method and count, so their order does not matter.
const PickRow kPickRows[] = {
    {{2, Method(3) | Method(4), 0, kPickLine}, u"平行線"},
    {{3, Method(2), 0, kPickLine}, u"２直線"},
    {{4, Method(3), 0, kPickLine}, u"垂線"},
    {{5, Method(2), 0, kPickLine}, u"２等分線"},
    {{5, Method(2), 1, kPickLine}, u"２等分線"},
    {{10, Method(4), 0, kPickCircle}, u"扇形"},
    {{11, Method(4), 0, kPickCircle}, u"円弧"},
    {{29, Method(2) | Method(4), 0, kPickCircle}, u"接線"},
    {{12, Method(3), 0, kPickEllipse}, u"楕円扇形"},
    {{13, Method(3), 0, kPickEllipse}, u"楕円円弧"},
    {{36, Method(2), 0, kPickEllipse}, u"円錐"},
    {{39, Method(2), 0, kPickEllipse}, u"円柱"},
    {{34, Method(2), 0, kPickTriangle}, u"三角錐"},
    {{37, Method(2), 0, kPickTriangle}, u"三角柱"},
    {{35, Method(2), 0, kPickParallelogram}, u"四角錐"},
    {{38, Method(2), 0, kPickParallelogram}, u"四角柱(平行六面体)"},
    {{40, Method(2), 0, kPickParallelogram}, u"直方体"},
};
constexpr int kPickRowCount = sizeof kPickRows / sizeof kPickRows[0];
// Holds the rules without their titles, so that PickRules can hand out one plain array. Its size
// follows kPickRows.
CPickRule s_pickRules[kPickRowCount];

// What a press without the capture does; the first matching row wins, no row means through.
const CCompletionRule kCompletionRules[] = {
    {0, 0, kAnyMethod, 0, kManyClicks, kCompletionEnd},
    {2, 2, Method(2) | Method(4), 1, kManyClicks, kCompletionCopy},
    {3, 3, kAnyMethod, 1, 1, kCompletionAskAngle},
    {3, 3, kAnyMethod, 2, 2, kCompletionSecondLine},
    {4, 4, Method(2), 1, kManyClicks, kCompletionPerpendicular},
    {6, 6, kAnyMethod, 1, kManyClicks, kCompletionEnd},
    {8, 8, Method(2), 1, 1, kCompletionDone},
    {8, 8, Method(3), 2, 2, kCompletionDone},
    {8, 8, Method(4), 3, 3, kCompletionDone},
    {8, 8, kAnyMethod, 1, kManyClicks, kCompletionNext},
    {9, 9, Method(2), 1, 1, kCompletionDone},
    {9, 9, kAnyMethod, 1, kManyClicks, kCompletionNext},
    {10, 11, ~Method(3), 2, 2, kCompletionDone},
    {10, 11, Method(3), 3, 3, kCompletionDone},
    {10, 11, kAnyMethod, 1, kManyClicks, kCompletionNext},
    {12, 13, ~Method(2), 2, 2, kCompletionDone},
    {12, 13, Method(2), 3, 3, kCompletionDone},
    {12, 13, kAnyMethod, 1, kManyClicks, kCompletionNext},
    {21, 22, Method(2), 1, 1, kCompletionDone},
    {23, 23, kAnyMethod, 1, 1, kCompletionDone},
    {27, 27, kAnyMethod, 1, 1, kCompletionDone},
    {32, 33, kAnyMethod, 1, 1, kCompletionDone},
    {25, 25, kAnyMethod, 1, 1, kCompletionNext},
    {25, 25, kAnyMethod, 2, 2, kCompletionDone},
    {26, 26, kMethods234, 0, kManyClicks, kCompletionTypedTriangle},
    {26, 26, Method(5), 3, 3, kCompletionDone},
    {26, 26, Method(5), 1, 2, kCompletionNext},
    {26, 26, Method(1), 1, 1, kCompletionDone},
    {29, 29, Method(3) | Method(4), 1, 1, kCompletionTangents},
    {29, 29, Method(1) | Method(2), 2, 2, kCompletionTangents},
    {29, 29, kAnyMethod, 1, kManyClicks, kCompletionNext},
    {30, 31, kAnyMethod, 3, 3, kCompletionDone},
    {30, 31, kAnyMethod, 1, kManyClicks, kCompletionNext},
    {34, 39, kAnyMethod, 1, 1, kCompletionSolidStep},
    {34, 39, kAnyMethod, 2, 2, kCompletionDone},
    {40, 40, kAnyMethod, 1, 1, kCompletionDone},
};

// Shapes and methods, for the start rules of a new figure.
struct ShapeMethods {
    // Both ends are inclusive; a single shape is written twice, as in {27, 27, ...}.
    int nFirstShape, nLastShape;
    unsigned methods;
};
// A row matches when the shape lies in its range and the method's bit is in its mask. The result
// is a plain yes or no, so overlapping rows do no harm.
bool Matches(const ShapeMethods* rows, int n, int nShape, int nMethod) {
    for (int i = 0; i < n; ++i)
        if (nShape >= rows[i].nFirstShape && nShape <= rows[i].nLastShape &&
            (rows[i].methods & Method(nMethod)))
            return true;
    return false;
}
// The complement sets the bits of method 2 and up, so a method added later is covered too.
constexpr unsigned kAbove1 = ~(Method(0) | Method(1));
// Figures that start 5 x 5 rather than as a point.
const ShapeMethods kStartBig[] = {{8, 9, kAbove1},
                                  {12, 13, kAbove1},
                                  {21, 22, kAbove1},
                                  {27, 27, kAbove1},
                                  {10, 11, Method(2) | Method(3)},
                                  {14, 20, kAnyMethod},
                                  {26, 26, Method(5)},
                                  {30, 31, kAnyMethod}};
// Figures whose first press fixes a point at once: the first step completes in the same press,
// and for the second list the second step too.
const ShapeMethods kFixedStart[] = {{8, 13, Method(2)}, {21, 22, Method(2)}, {27, 27, Method(2)}};
// A row here or in kFixedStart needs a match in kStartBig as well. NewFigure repeats the press at
// the figure's corner, and with a start size of 0 that press would equal ptDown and count as one
// without movement, which deletes the figure.
const ShapeMethods kFixedStartTwice[] = {
    {8, 8, Method(3) | Method(4)}, {10, 11, Method(3)}, {26, 26, Method(5)}, {30, 31, kAnyMethod}};

bool IsMark(int nShape) {
    return nShape >= 14 && nShape <= 20;
}

// The finishing steps reach the figure under construction through the head of the selection, not
// through a pointer of the tool. NewFigure and Pick therefore select their figure before they
// return, and callers must expect null when the selection is empty.
CDrawObj* FirstSelected(CGorvanView* pView) {
    CObList& selection = pView->GetSelection();
    return selection.IsEmpty() ? nullptr : static_cast<CDrawObj*>(selection.GetHead());
}

// The order is top left, top right, bottom left, bottom right, not a walk round the box. The
// CDrawRect constructor and MoveTo take their points in the same order.
CCorners CornersOf(const CDrawObj* obj) {
    return {obj->m_ptTopLeft, obj->m_ptTopRight, obj->m_ptBottomLeft, obj->m_ptBottomRight};
}

CCorners CornersOfRect(const CRect& rc) {
    return {rc.TopLeft(), CPoint(rc.right, rc.top), CPoint(rc.left, rc.bottom), rc.BottomRight()};
}

// The box size of a picked figure: the midpoints of its right and left, bottom and top pairs.
CSize BoxSize(const CDrawObj* obj) {
    // Averaging the pairs gives the right size for a slanted box as well: with tops at x 0 and 100
    // and bottoms at x 20 and 120 the width is 110 - 10 = 100. The sums are made in double, so
    // they cannot overflow int, and the result is cut toward zero.
    return CSize((int)(((double)obj->m_ptTopRight.x + obj->m_ptBottomRight.x) / 2 -
                       ((double)obj->m_ptTopLeft.x + obj->m_ptBottomLeft.x) / 2),
                 (int)(((double)obj->m_ptBottomLeft.y + obj->m_ptBottomRight.y) / 2 -
                       ((double)obj->m_ptTopLeft.y + obj->m_ptTopRight.y) / 2));
}

// An over-handle stored at another box size, brought to the box's size. A stored size of 0 (what
// the figure XML reads back for an over-handle it did not write) keeps its offset as it is.
void RescaleOverHandle(CDrawObj* obj, int i, CSize size) {
    CSize& len = obj->m_overLen[i];
    CSize& src = obj->m_overSrc[i];
    if (src == size) return;
    // Each axis scales on its own. With len (30, 10), src (100, 0) and size (150, 80) the offset
    // becomes (45, 10): x is scaled, y is kept for lack of a source size, and src then records
    // (150, 80) for both.
    if (src.cx != 0) len.cx = (int)((double)len.cx * size.cx / src.cx);
    if (src.cy != 0) len.cy = (int)((double)len.cy * size.cy / src.cy);
    src = size;
}

// A picked figure takes the kind of the tool's shape and its drawing method.
void TakeKind(CDrawObj* obj, int nShape, int nMethod) {
    obj->m_nGroup = GetShapeGroup(nShape);
    obj->m_nSubkind = GetShapeSubkind(nShape);
    obj->m_nHowto = nMethod;
}

// Both the offset and the box size it was measured at go to zero, so nothing of the figure's
// former kind shows through in the new one.
void ClearConstructionPoints(CDrawObj* obj) {
    for (int i = 0; i < 2; ++i) obj->m_overLen[i] = obj->m_overSrc[i] = CSize(0, 0);
}

// A solid on a picked base: its second construction point starts on the first, the box is free
// and upright, and the pointer goes onto the first point.
void StartSolidOnBase(CGorvanView* pView, CDrawObj* obj, CSize size) {
    // The caller must have put the final first offset into m_overLen[0]: it is copied to the
    // second point here and also decides where the pointer lands.
    obj->m_overSrc[0] = size;
    obj->m_overLen[1] = obj->m_overLen[0];
    obj->m_overSrc[1] = obj->m_overSrc[0];
    obj->m_dAspect = 0.0;
    obj->m_nRotate = 0;
    WarpPointer(pView, obj->m_ptTopLeft + obj->m_overLen[0], kWarpPick);
}

void ShowBox(CGorvanView* pView, const char16_t* text, const char16_t* title, UINT nType) {
    AfxGetUiServices()->MessageBox(pView, CString(text), CString(title), nType);
}

const char16_t* const kParallelBisector = u"平行線に対して２等分線を描画できません";
const char16_t* const kConfirm = u"確認";

} // namespace

// Moves the pointer to a document point and makes that point the tool's last position. nHalf is
// half the side of the square the pointer is confined to for a moment; 0 or less gives a single
// pixel.
void WarpPointer(CGorvanView* pView, CPoint point, int nHalf) {
    CPoint p = point;
    CGorvanView::DocToDevice(&p);
    // The scroll position is taken off after the change to device units, and the screen offset is
    // added last. Without a window that last step is skipped.
    p -= pView->GetScrollPosition();
    if (pView->GetSafeHwnd()) pView->ClientToScreen(&p);
    ::SetCursorPos(p.x, p.y);
    // For nHalf 3 at screen point (200, 100) the square runs from (197, 97) to (203, 103). The
    // confinement is lifted again before the function returns, so the user is free to move on.
    const RECT clip = nHalf > 0 ? RECT{p.x - nHalf, p.y - nHalf, p.x + nHalf, p.y + nHalf}
                                : RECT{p.x, p.y, p.x + 1, p.y + 1};
    ::ClipCursor(&clip);
    ::ClipCursor(nullptr);
    // Stored in document units, like the other points of the tool state, and not as the screen
    // position worked out above.
    g_ToolState.ptLast = point;
}

CRectTool::CRectTool(int nShape) : CDrawTool(nShape) {}

// The tables.

const CPickRule* CRectTool::PickRules(int* pCount) {
    // Copied on each call from constant rows, so repeated calls give the same contents and the
    // returned pointer stays valid. pCount may be null.
    for (int i = 0; i < kPickRowCount; ++i) s_pickRules[i] = kPickRows[i].rule;
    if (pCount) *pCount = kPickRowCount;
    return s_pickRules;
}

const CCompletionRule* CRectTool::CompletionRules(int* pCount) {
    if (pCount) *pCount = (int)(sizeof kCompletionRules / sizeof kCompletionRules[0]);
    return kCompletionRules;
}

namespace {
// The click count must match exactly, unlike the ranges of the completion rules: a pick belongs to
// one step of the construction.
const PickRow* PickRowFor(int nShape, int nMethod, int nClickCount) {
    for (const PickRow& row : kPickRows)
        if (row.rule.nShape == nShape && (row.rule.methods & Method(nMethod)) &&
            row.rule.nClickCount == nClickCount)
            return &row;
    return nullptr;
}
} // namespace

PickKind CRectTool::PickFor(int nShape, int nMethod, int nClickCount) {
    const PickRow* row = PickRowFor(nShape, nMethod, nClickCount);
    return row ? row->rule.kind : kPickNone;
}

// The order of the rows matters, since a narrow row must stand before the general one for its
// shape. Shape 8 with method 3 at count 1 misses the Method(2) row and the count 2 row and gets
// kCompletionNext; at count 2 the Method(3) row gives kCompletionDone before the general row is
// reached.
Completion CRectTool::CompletionFor(int nShape, int nMethod, int nClickCount) {
    for (const CCompletionRule& r : kCompletionRules)
        if (nShape >= r.nFirstShape && nShape <= r.nLastShape && (r.methods & Method(nMethod)) &&
            nClickCount >= r.nMinClicks && nClickCount <= r.nMaxClicks)
            return r.action;
    return kCompletionThrough;
}

const char16_t* CRectTool::PickMessage(PickKind kind) {
    switch (kind) {
    case kPickLine:
        return u"直線を選択してください";
    case kPickCircle:
        return u"円を選択してください";
    case kPickEllipse:
        return u"楕円を選択してください";
    case kPickTriangle:
        return u"底辺が水平な三角形を選択してください";
    case kPickParallelogram:
        return u"平行四辺形を選択してください";
    default:
        return u"";
    }
}

// The test goes by group and subkind, so a line is accepted whatever its subkind, while circles
// and ellipses share a group and differ by subkind.
BOOL CRectTool::PickAccepts(PickKind kind, const CDrawObj* obj) {
    if (!obj) return FALSE;
    switch (kind) {
    case kPickLine:
        return obj->m_nGroup == kGroupLines;
    case kPickCircle:
        return obj->m_nGroup == kGroupCurves && obj->m_nSubkind == 1;
    case kPickEllipse:
        return obj->m_nGroup == kGroupCurves && obj->m_nSubkind == 2;
    case kPickTriangle:
        // Method 5 is shut out although its group and subkind match. A triangle made by
        // TypedTriangle is stored with method 1 and so can be picked.
        return obj->m_nGroup == kGroupPolygons && obj->m_nSubkind == 6 && obj->m_nHowto != 5;
    case kPickParallelogram:
        return obj->m_nGroup == kGroupPolygons && obj->m_nSubkind == 3;
    default:
        return FALSE;
    }
}

CSize CRectTool::InitialSize(int nShape, int nMethod) {
    const int n = sizeof kStartBig / sizeof kStartBig[0];
    return Matches(kStartBig, n, nShape, nMethod) ? CSize(kStartSize, kStartSize) : CSize(0, 0);
}

// Reads the method the document keeps for the current shape. Without a document, or for a shape
// with no entry in that table, the answer is 1, so callers always get a usable method.
int CRectTool::MethodOf(CGorvanView* pView) const {
    CGorvanDoc* doc = pView ? pView->GetDocument() : nullptr;
    const int index = CGorvanDoc::HowToIndex(g_ToolState.nCurShape);
    return doc && index >= 0 ? doc->m_nHowTo[index] : 1;
}

void CRectTool::ApplyCursor(CGorvanView* pView) const {
    const int shape = g_ToolState.nCurShape;
    HCURSOR cursor = nullptr;
    if (PickFor(shape, MethodOf(pView), g_ToolState.nClickCount) != kPickNone)
        cursor = ::LoadCursor(nullptr, MAKEINTRESOURCE(kPickCursor));
    // Serves both the steps that pick nothing and a pick cursor that could not be loaded.
    if (!cursor) cursor = ::LoadCursor(nullptr, IDC_CROSS);
    ::SetCursor(cursor);
}

// The press.

void CRectTool::OnLButtonDown(CGorvanView* pView, UINT nFlags, const CPoint& point) {
    CToolState& s = g_ToolState;
    CGorvanDoc* doc = pView->GetDocument();
    if (!doc) return;
    // Picking, completing and drawing work with the snapped point; the unsnapped one is still
    // passed to Complete, because a parallel copy and a perpendicular are placed from it.
    CPoint p = SnapToGrid(pView, point);
    ApplyCursor(pView);

    if (s.bToolCapture) {
        // The comparison uses the snapped point, so a movement that snaps back to the start counts
        // as none.
        if (p == s.ptDown) {
            // No movement since the step began: the empty figure goes.
            if (CDrawObj* obj = FirstSelected(pView)) {
                doc->Remove(obj);
                obj->Remove();
                Reset();
                OnLButtonDown(pView, nFlags, p);
                return;
            }
            pView->Invalidate(FALSE);
        }
        if (s.nCurShape == kShapeBisector && s.nClickCount == 1 &&
            AreLinesParallel(s.ptRef1Down, s.ptRef1Last, s.ptDown, s.ptLast)) {
            // The message box needs the mouse, so the capture is released for it and taken again
            // afterwards. The pointer goes back to the line's last end and a move is replayed
            // there, which leaves the second line open for another try.
            Release(pView);
            ShowBox(pView, kParallelBisector, kConfirm, MB_OK | MB_ICONINFORMATION);
            WarpPointer(pView, s.ptLast, 0);
            Capture(pView);
            CDrawTool::OnMouseMove(pView, nFlags, s.ptLast);
            return;
        }
        CSelectTool::Get()->OnLButtonDown(pView, nFlags, p);
        const int shape = s.nCurShape;
        switch (shape) {
        case 2:
        case 3:
        case 4:
            // Count 1 after the select tool's press means that the first line is finished. It
            // becomes the reference that a later parallel copy or perpendicular is made from.
            if (s.nClickCount == 1) m_pRef1 = FirstSelected(pView);
            return;
        case kShapeBisector:
            if (s.nClickCount < 2) return;
            if (s.nClickCount > 2) {
                Done(pView, nFlags, p);
                return;
            }
            // Reached at count 2, when both lines have been drawn. The bisector begins where they
            // cross, wherever the press was; with picked lines it begins at the press instead.
            s.ptCross = IntersectLines(s.ptRef1Down, s.ptRef1Last, s.ptRef2Down, s.ptRef2Last);
            p = s.ptCross;
            break;
        case 6:
            // The next figure starts at the last end point and not at the press, so the pieces
            // join without a gap.
            p = s.ptLast;
            break;
        case 25:
        case 26:
        case 27:
        case 32:
        case 33:
        case 34:
        case 35:
        case 36:
        case 37:
        case 38:
        case 39:
            // The box is finished, and the next step moves the first construction point, so the
            // pointer is put onto it.
            if (s.nClickCount == 1)
                if (CDrawObj* obj = FirstSelected(pView))
                    WarpPointer(pView, obj->GetOverHandlePoint(1), kWarpBoxStep);
            return;
        case 40:
            // Only method 2 of shape 40 has a construction point to move at this step; the other
            // methods return without a jump.
            if (s.nClickCount == 1 && MethodOf(pView) == 2)
                if (CDrawObj* obj = FirstSelected(pView))
                    WarpPointer(pView, obj->GetOverHandlePoint(1), kWarpBoxStep);
            return;
        default:
            return;
        }
    } else {
        // The order matters: Pick raises the count that Complete reads. A pick that is not the
        // last one must also end the press here. For shape 2 with method 4 the count is 1 after
        // the pick, and Complete would make a parallel copy in the same press.
        if (!Pick(pView, p)) return;
        if (!Complete(pView, nFlags, p, point)) return;
    }
    CDrawTool::OnLButtonDown(pView, nFlags, p);
    NewFigure(pView, nFlags, p);
}

void CRectTool::Done(CGorvanView* pView, UINT nFlags, CPoint p) {
    // The press that finds the figure finished is used again as the first press of the next one.
    // Reset has to come first, or the same completion rule would match again.
    Reset();
    OnLButtonDown(pView, nFlags, p);
}

// TRUE lets the press go on to Complete; FALSE means it is used up, whether a figure was taken,
// refused or not found. The count rises only when a figure is taken, so a failed pick can be
// repeated.
BOOL CRectTool::Pick(CGorvanView* pView, CPoint p) {
    CToolState& s = g_ToolState;
    const int shape = s.nCurShape, method = MethodOf(pView);
    const PickRow* row = PickRowFor(shape, method, s.nClickCount);
    if (!row) return TRUE;
    CGorvanDoc* doc = pView->GetDocument();
    CDrawObj* obj = doc->ObjectAt(p);
    if (!obj) return FALSE;
    const PickKind kind = row->rule.kind;
    if (!PickAccepts(kind, obj)) {
        ShowBox(pView, PickMessage(kind), row->title, MB_OK);
        return FALSE;
    }
    const CSize size = BoxSize(obj);
    switch (kind) {
    case kPickLine: {
        const CCorners c = CornersOf(obj);
        // The two ends are taken by the line's own start handle, so the direction it was drawn in
        // is kept. In the tool state a picked line then looks like one that was just drawn, from
        // ptDown to ptLast.
        const CPoint down = CornerAtHandle(c, obj->m_nStHandle), last = OppositeCorner(c, obj->m_nStHandle);
        if (s.nClickCount == 1) {
            // Checked before the line takes anything from the tool: a refused pick changes nothing.
            if (AreLinesParallel(s.ptRef1Down, s.ptRef1Last, down, last)) {
                ShowBox(pView, kParallelBisector, kConfirm, MB_OK | MB_ICONINFORMATION);
                return FALSE;
            }
            m_pRef2 = obj;
            s.ptRef2Down = down, s.ptRef2Last = last;
            s.ptCross = IntersectLines(s.ptRef1Down, s.ptRef1Last, down, last);
        } else {
            pView->SelectFigure(nullptr, FALSE);
            m_pRef1 = obj;
            s.ptRef1Down = down, s.ptRef1Last = last;
        }
        // The group is left alone, because PickAccepts has already required kGroupLines.
        obj->m_nSubkind = GetShapeSubkind(shape);
        obj->m_nHowto = method;
        s.ptDown = down, s.ptLast = last;
        // NewFigure drags by this handle when the count is not 0, so the figure that follows is
        // pulled in the same sense as the picked line.
        s.nLastDragHandle = obj->m_nEdHandle;
        pView->SelectFigure(obj, TRUE);
        ++s.nClickCount;
        if (s.bToolCapture) Release(pView);
        // The second line of a bisector goes on: the bisector starts at the press.
        return s.nClickCount >= 2;
    }
    case kPickCircle:
        TakeKind(obj, shape, method);
        ClearConstructionPoints(obj);
        break;
    case kPickEllipse:
        TakeKind(obj, shape, method);
        if (shape == 12 || shape == 13) {
            ClearConstructionPoints(obj);
        } else {
            // The cone's apex starts above the middle, the cylinder's slant at the corner.
            obj->m_overLen[0] = shape == 36 ? CSize(size.cx / 2, 0) : CSize(0, 0);
            StartSolidOnBase(pView, obj, size);
        }
        break;
    case kPickTriangle:
    case kPickParallelogram:
        obj->m_nGroup = GetShapeGroup(shape);
        obj->m_nSubkind = GetShapeSubkind(shape);
        // The stored offset is first brought to the present box size, because the steps below use
        // it in that measure. In a parallelogram with its top left at x 10 and its bottom right at
        // x 110, an offset of 30 gives a first point at 100 - 30 = 70 on the top edge.
        RescaleOverHandle(obj, 0, size);
        if (kind == kPickTriangle) RescaleOverHandle(obj, 1, size);
        obj->m_nHowto = method;
        if (kind == kPickTriangle)
            obj->m_overLen[0].cy = 0; // the apex's x stays
        else
            obj->m_overLen[0] =
                CSize((obj->m_ptBottomRight.x - obj->m_ptTopLeft.x) - obj->m_overLen[0].cx, 0);
        StartSolidOnBase(pView, obj, size);
        break;
    default:
        return TRUE;
    }
    pView->SelectFigure(obj, TRUE);
    // The press that picks does nothing else: the count now points at the first completion row,
    // which the next press will meet.
    ++s.nClickCount;
    return FALSE;
}

// TRUE means that no rule applies and a new figure is to be drawn; FALSE means that the press has
// been dealt with. raw is the press before snapping.
BOOL CRectTool::Complete(CGorvanView* pView, UINT nFlags, CPoint p, CPoint raw) {
    CToolState& s = g_ToolState;
    const int method = MethodOf(pView);
    switch (CompletionFor(s.nCurShape, method, s.nClickCount)) {
    case kCompletionThrough:
        return TRUE;
    case kCompletionEnd:
        return FALSE;
    case kCompletionNext:
        ++s.nClickCount;
        return FALSE;
    case kCompletionDone:
        Done(pView, nFlags, p);
        return FALSE;
    case kCompletionCopy:
        ParallelCopy(pView, raw);
        return FALSE;
    case kCompletionAskAngle:
        // Set before the dialog opens, so that after OK the next press meets the count 2 row and
        // draws the second line.
        s.nClickCount = 2;
        AskAngle(pView);
        return FALSE;
    case kCompletionSecondLine:
        SecondLine(pView);
        return FALSE;
    case kCompletionPerpendicular:
        Perpendicular(pView, raw);
        return FALSE;
    case kCompletionTypedTriangle:
        TypedTriangle(pView);
        return FALSE;
    case kCompletionTangents:
        Tangents(pView);
        return FALSE;
    case kCompletionSolidStep:
        // With method 2 the base was picked and its one construction point is now placed, so the
        // solid is complete. The other methods have a second point to place first, at count 2.
        if (method == 2) {
            Done(pView, nFlags, p);
            return FALSE;
        }
        s.nClickCount = 2;
        if (CDrawObj* obj = FirstSelected(pView)) WarpPointer(pView, obj->GetOverHandlePoint(2), kWarpPick);
        return FALSE;
    }
    return FALSE;
}

void CRectTool::NewFigure(CGorvanView* pView, UINT nFlags, CPoint p) {
    CToolState& s = g_ToolState;
    CGorvanDoc* doc = pView->GetDocument();
    const int shape = s.nCurShape, method = MethodOf(pView);
    const CSize size = InitialSize(shape, method);
    // Centres a mark on the press: size 5 gives a shift of 2, so a press at (100, 100) makes a box
    // from (98, 98) to (103, 103).
    if (IsMark(shape)) p -= CSize(size.cx / 2, size.cy / 2);

    const CPoint br = p + size;
    auto* obj = new CDrawRect(CRect(p, br), p, CPoint(br.x, p.y), CPoint(p.x, br.y), br);
    obj->m_nGroup = GetShapeGroup(shape);
    obj->m_nSubkind = GetShapeSubkind(shape);
    obj->m_nHowto = method;
    const bool round = obj->m_nGroup == kGroupCurves &&
                       (obj->m_nSubkind == 1 || obj->m_nSubkind == 3 || obj->m_nSubkind == 4);
    // A ratio of 1 keeps the box square while it is dragged, so these curves stay circular.
    if (round || obj->m_nGroup == kGroupGraph) obj->m_dAspect = 1.0;
    doc->Add(obj);
    pView->SelectFigure(obj, FALSE);
    obj->m_nCorners = doc->m_nCorners;

    const LOGPEN& pen = doc->m_defPen;
    const LOGBRUSH& brush = doc->m_defBrush;
    obj->m_logpen.lopnStyle = shape == 7 ? 0 : pen.lopnStyle; // a spring is drawn solid
    obj->m_logpen.lopnWidth = POINT{pen.lopnWidth.x, pen.lopnWidth.x};
    obj->m_logpen.lopnColor = pen.lopnColor;
    obj->m_logbrush.lbStyle = brush.lbStyle;
    obj->m_logbrush.lbHatch = brush.lbHatch;
    obj->m_nPattern = doc->m_nDefPattern;
    obj->m_logbrush.lbColor = shape == 62 || shape == 63 ? kWhite : brush.lbColor;
    if (IsMark(shape)) {
        // Marks ignore the document's pen and brush: a thin solid black outline, filled white up
        // to shape 16 and black from 17 on.
        obj->m_logpen.lopnStyle = 0;
        obj->m_logpen.lopnWidth = POINT{1, 1};
        obj->m_logpen.lopnColor = kBlack;
        obj->m_logbrush.lbStyle = 0;
        obj->m_logbrush.lbHatch = 0;
        obj->m_nPattern = -1;
        obj->m_logbrush.lbColor = shape <= 16 ? kWhite : kBlack;
    }

    s.nSelectMode = kSelectHandle;
    s.ptSelectLast = p;
    // The first figure of a construction is pulled by handle 1; a later one goes on with the
    // handle of the line before it.
    s.nDragHandle = s.nClickCount == 0 ? 1 : s.nLastDragHandle;
    obj->m_nEdHandle = s.nDragHandle;
    // The start handle lies opposite the dragged one, four places on in a ring of 1 to 8: handle 3
    // gives 7, and handle 6 gives 10 - 8 = 2.
    obj->m_nStHandle = s.nDragHandle + 4 > 8 ? s.nDragHandle + 4 - 8 : s.nDragHandle + 4;

    const int nFixed = sizeof kFixedStart / sizeof kFixedStart[0];
    const int nTwice = sizeof kFixedStartTwice / sizeof kFixedStartTwice[0];
    const bool twice = Matches(kFixedStartTwice, nTwice, shape, method);
    if (IsMark(shape) || twice || Matches(kFixedStart, nFixed, shape, method)) {
        // The press completes the first step at once: the figure has its fixed point.
        m_pPoly = nullptr;
        s.nClickCount = 0;
        // ptDown is moved to the far corner so that the nested press at p is not taken for one
        // without movement: with p at (100, 100) it is (105, 105).
        s.ptDown = br;
        OnLButtonDown(pView, nFlags, p);
        // The second step gets no press of its own; only its count is added.
        if (twice) ++s.nClickCount;
    }
}

// The finishing constructions.

CDrawObj* CRectTool::CopyOfReference(CGorvanView* pView) {
    CGorvanDoc* doc = pView->GetDocument();
    // Without a reference there is nothing to copy, and both callers then leave the document as it
    // was.
    if (!m_pRef1) return nullptr;
    auto* copy = new CDrawRect();
    // The copy serves as the document's work figure only while it is reset and filled. The pointer
    // is cleared before Add, so the figure is not held in two roles.
    doc->m_pWorkObj = copy;
    doc->ResetWorkFigure();
    doc->CopyFigure(copy, m_pRef1);
    doc->m_pWorkObj = nullptr;
    doc->Add(copy);
    pView->InvalidateObject(copy);
    return copy;
}

void CRectTool::ParallelCopy(CGorvanView* pView, CPoint raw) {
    CDrawObj* copy = CopyOfReference(pView);
    if (!copy) return;
    CCorners c = CornersOf(copy);
    // The whole box is shifted by one offset that brings the start corner onto the press. Slope
    // and length stay the same, which is what makes the copy parallel.
    c = OffsetCorners(c, raw - CornerAtHandle(c, copy->m_nStHandle));
    // The box's top left corner is snapped and the others follow by the same amount. Snapping the
    // corners one by one could change the slope.
    if (pView->GetDocument()->m_bSnap) c = OffsetCorners(c, SnapToGrid(pView, c.tl) - c.tl);
    copy->MoveTo(c.tl, c.tr, c.bl, c.br, pView);
    pView->SelectFigure(copy, FALSE);
}

void CRectTool::Perpendicular(CGorvanView* pView, CPoint raw) {
    CDrawObj* copy = CopyOfReference(pView);
    if (!copy) return;
    // The geometry comes from the reference itself; the copy only supplies the style and takes the
    // new place. For a reference from (0, 0) to (100, 0) and a press at (40, 30) the foot is (40,
    // 0), and the new line joins those two points.
    const CCorners c = CornersOf(m_pRef1);
    const CPoint a = CornerAtHandle(c, m_pRef1->m_nStHandle), b = OppositeCorner(c, m_pRef1->m_nStHandle);
    const CPoint foot = CDrawObj::GetPerpendicularFoot(a.x, a.y, b.x, b.y, raw.x, raw.y);
    const CLinePlacement line = PerpendicularPlacement(raw, foot);
    copy->m_nStHandle = line.nStart;
    copy->m_nEdHandle = line.nEnd;
    copy->MoveTo(line.corners.tl, line.corners.tr, line.corners.bl, line.corners.br, pView);
    pView->SelectFigure(copy, FALSE);
}

// On OK the angle goes into the document and the construction waits for the press that calls
// SecondLine. On Cancel the construction is undone and the select tool takes over.
void CRectTool::AskAngle(CGorvanView* pView) {
    CGorvanDoc* doc = pView->GetDocument();
    CNumberInputDlg dlg(pView);
    dlg.SetCaption(CString(u"２直線（角度入力）"));
    dlg.SetHint(CString(u"２直線の角度を入力してください"));
    dlg.SetPrompt(CString(u"角度"));
    dlg.SetUnit(CString(u"°"));
    dlg.SetValue(doc->nAngle);
    // 0 and 360 are left out, since the second line would then lie on the first.
    dlg.SetRange(1, 359);
    if (dlg.DoModal() == IDOK) {
        doc->SetModifiedFlag(TRUE);
        doc->SetAngle(dlg.GetValue());
        return;
    }
    if (CDrawObj* obj = FirstSelected(pView)) {
        if (obj->m_nHowto == 1) {
            // Drawn for the construction: it goes with it.
            doc->Remove(obj);
            obj->Remove();
            m_pRef1 = nullptr;
        } else {
            // A line that was picked belonged to the drawing before, so it stays and only the box
            // size of its first construction point is cleared.
            obj->m_overSrc[0] = CSize(0, 0);
        }
    }
    pView->OnSelectTool();
}

CDrawObj* CRectTool::CreateLine(CGorvanView* pView, const CRect& rect, int nStartHandle, BOOL bPen,
                                const LOGPEN& pen, BOOL bBrush, const LOGBRUSH& brush) {
    CGorvanDoc* doc = pView->GetDocument();
    const CCorners c = CornersOfRect(rect);
    auto* line = new CDrawRect(rect, c.tl, c.tr, c.bl, c.br);
    line->m_nGroup = kGroupLines;
    line->m_nSubkind = 1;
    line->m_nHowto = 1;
    doc->Add(line);
    line->m_nCorners = doc->m_nCorners;
    g_ToolState.nSelectMode = kSelectHandle;
    g_ToolState.nDragHandle = 9;
    line->m_nStHandle = nStartHandle;
    // Gives the handle opposite the start within 1 to 8, by the same rule as in NewFigure: 2 gives
    // 6 and 7 gives 3.
    line->m_nEdHandle = nStartHandle + 4 > 8 ? nStartHandle - 4 : nStartHandle + 4;
    line->m_bPen = bPen;
    line->m_logpen = pen;
    line->m_bBrush = bBrush;
    line->m_logbrush = brush;
    // The tool has to be looked up while nCurShape still names it; after the switch to
    // kShapeSelect below, the lookup would no longer find the tool that was drawing.
    if (CDrawTool* tool = FindTool(g_ToolState.nCurShape)) tool->Reset();
    g_ToolState.nClickCount = 0;
    g_ToolState.nCurShape = kShapeSelect;
    pView->SelectFigure(line, FALSE);
    return line;
}

void CRectTool::SecondLine(CGorvanView* pView) {
    CDrawObj* obj = FirstSelected(pView);
    if (!obj) return;
    // The two points and the style are read before InitKind changes the figure, and the new line
    // is then built from these copies.
    const CPoint a = obj->GetOverHandlePoint(1), b = obj->GetOverHandlePoint(2);
    const BOOL bPen = obj->m_bPen, bBrush = obj->m_bBrush;
    const LOGPEN pen = obj->m_logpen;
    const LOGBRUSH brush = obj->m_logbrush;
    obj->InitKind(kGroupCurves, 3, 2, 1);
    CRect rect;
    const int start = RectFromPoints(a.x, a.y, b.x, b.y, &rect);
    CreateLine(pView, rect, start, bPen, pen, bBrush, brush);
}

void CRectTool::Tangents(CGorvanView* pView) {
    CDrawObj* obj = FirstSelected(pView);
    if (!obj) return;
    const int method = MethodOf(pView);
    const BOOL bPen = obj->m_bPen, bBrush = obj->m_bBrush;
    const LOGPEN pen = obj->m_logpen;
    const LOGBRUSH brush = obj->m_logbrush;
    const CPoint a = obj->GetOverHandlePoint(1);
    CPoint ends[2];
    int count = 0;
    // Methods 3 and 4 draw the two tangents from a point outside, so the touching points are
    // worked out here. The other methods already have both ends of one line as construction
    // points.
    if (method == 3 || method == 4) {
        const CPoint centre = obj->GetCenter();
        const CSize radii = obj->GetHalfSize();
        // From a point on or inside the circle there is no tangent to draw.
        if (CDrawObj::GetTangentPoints(centre.x, centre.y, radii.cx, radii.cy, a.x, a.y, &ends[0], &ends[1]))
            count = 2;
    } else {
        ends[0] = obj->GetOverHandlePoint(2);
        count = 1;
    }
    obj->InitKind(kGroupTangents, 1, 2, 1);
    // No line is made, so CreateLine does not reset the tool; it is done here and the shape stays
    // chosen for another try.
    if (count == 0) {
        Reset();
        return;
    }
    // The style and both end points were copied beforehand, because CreateLine changes the
    // selection and resets the tool on its first pass. The line made last is left selected.
    for (int i = 0; i < count; ++i) {
        CRect rect;
        const int start = RectFromPoints(a.x, a.y, ends[i].x, ends[i].y, &rect);
        CreateLine(pView, rect, start, bPen, pen, bBrush, brush);
    }
}

// Builds the whole triangle in one press from the three points kept in the document; the place of
// the press plays no part. There is no drag to follow, so the tool is reset at the end.
void CRectTool::TypedTriangle(CGorvanView* pView) {
    CGorvanDoc* doc = pView->GetDocument();
    const CTypedTriangle t = TypedTriangleFromPoints(doc->m_ptTriangle);
    const CCorners c = CornersOfRect(t.box);
    auto* obj = new CDrawRect(t.box, c.tl, c.tr, c.bl, c.br);
    obj->m_nGroup = kGroupPolygons;
    obj->m_nSubkind = 6;
    obj->m_nHowto = 1;
    obj->m_overLen[0] = t.apex;
    // The apex offset is valid for this box size; RescaleOverHandle relies on the pair when the
    // triangle is later picked as the base of a solid.
    obj->m_overSrc[0] = t.box.Size();
    obj->m_dAspect = t.dAspect;
    doc->Add(obj);
    obj->m_nCorners = doc->m_nCorners;
    g_ToolState.nSelectMode = kSelectHandle;
    g_ToolState.nDragHandle = 1;
    obj->m_nStHandle = 1;
    obj->m_nEdHandle = 5;
    obj->m_nRotate = 0;
    obj->m_logpen.lopnStyle = doc->m_defPen.lopnStyle;
    obj->m_logpen.lopnWidth = POINT{doc->m_defPen.lopnWidth.x, doc->m_defPen.lopnWidth.x};
    obj->m_logpen.lopnColor = doc->m_defPen.lopnColor;
    obj->m_logbrush = doc->m_defBrush;
    obj->m_nPattern = doc->m_nDefPattern;
    Reset();
    pView->SelectFigure(obj, FALSE);
}

// Release, moves and the drawing menu.

void CRectTool::OnLButtonUp(CGorvanView* pView, UINT, const CPoint&) {
    // Letting the button go does not end a step; the next press does. The figure therefore follows
    // the pointer between presses.
    ApplyCursor(pView);
}

void CRectTool::OnMouseMove(CGorvanView* pView, UINT nFlags, const CPoint& point) {
    ApplyCursor(pView);
    // The select tool does the dragging, guided by nSelectMode and nDragHandle, which the
    // construction steps have set in g_ToolState.
    CSelectTool::Get()->OnMouseMove(pView, nFlags, point);
}

void CRectTool::OnRButtonDown(CGorvanView* pView, UINT, const CPoint& point) {
    if (!g_ToolState.bToolCapture) return;
    // The menu needs the mouse, so the capture is released for it. Answer 0 takes it back and the
    // drag goes on; any other answer ends the construction.
    Release(pView);
    CGorvanDoc* doc = pView->GetDocument();
    const int choice = pView->TrackDrawingMenu(point.x, point.y, 0);
    if (choice == 0) {
        Capture(pView);
    } else {
        Reset();
        if (choice == 2)
            if (CDrawObj* obj = FirstSelected(pView)) {
                // Answer 2 also discards the figure. It is looked up after the menu has closed, so
                // the selection as it is then decides what goes.
                doc->Remove(obj);
                obj->Remove();
                pView->InvalidateClient();
            }
    }
    doc->TakeSnapshot();
}
