// The selection tool: picks, moves and reshapes figures, and drags the handle of a figure
// under construction for the other tools.
#include "figure_editor/app/tools/SelectTool.h"

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/WinUser.h"
#include "platform/afxwin/Wnd.h"

namespace {

bool InRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// Shapes whose construction drags the figure's next construction point (handle 9).
bool DragsConstructionPoint(int nShape) {
    // The list is used in three places: CandidateHandle, MoveDragged and the move without capture
    // at the end of OnMouseMove. A shape added here changes all three. The gaps count too: 24 and
    // 28 are not in it, so from the first completed click they are dragged by an ordinary handle
    // through MoveHandleTo.
    return nShape == 3 || InRange(nShape, 8, 13) || InRange(nShape, 21, 23) || InRange(nShape, 25, 27) ||
           InRange(nShape, 29, 40);
}

// The odd handles 1 to 7 are the corners; MayPassTo treats the even ones as the pairs 2/6 and 4/8.
bool IsCorner(int h) {
    return h == 1 || h == 3 || h == 5 || h == 7;
}

// Whether a drag of handle `current` may pass over to handle h.
bool MayPassTo(int current, int h) {
    // A side handle may only swap with its partner, so a drag of 2 can turn into 6 but not into 4
    // or a corner. A current handle of 0 or of 9 and above passes all the tests and may go to any
    // h.
    if (current == 2 || current == 6) return h == 2 || h == 6;
    if (current == 4 || current == 8) return h == 4 || h == 8;
    if (IsCorner(current)) return IsCorner(h);
    return true;
}

bool HoldsCapture(CGorvanView* pView) {
    // Either sign is enough: the flag a tool sets, or the window's real capture. The capture is
    // compared only when the view has a window.
    return g_ToolState.bToolCapture || (pView->GetSafeHwnd() && CWnd::GetCapture() == pView);
}

CDrawObj* SoleSelected(CGorvanView* pView) {
    CObList& selection = pView->GetSelection();
    // Null stands for an empty selection and for several figures alike, so callers that work on
    // handles do nothing in both cases.
    return selection.GetCount() == 1 ? static_cast<CDrawObj*>(selection.GetHead()) : nullptr;
}

int MethodOf(CGorvanView* pView, int nShape) {
    CGorvanDoc* doc = pView->GetDocument();
    const int index = CGorvanDoc::HowToIndex(nShape);
    // Method 1 is the fallback, both without a document and for a shape whose HowToIndex is
    // negative.
    return doc && index >= 0 ? doc->m_nHowTo[index] : 1;
}

// The handle a drag under construction may take next, by the current shape; it may fix the
// dragged handle itself.
int CandidateHandle(CDrawObj* obj, CGorvanView* pView, const CPoint& p, int* pH0) {
    CToolState& s = g_ToolState;
    const int shape = s.nCurShape;
    // A free polygon's handles are its vertices, not a box's: a drag never passes from one
    // vertex to another, which would mirror the polygon as a box.
    if (obj->m_nGroup == 4 && obj->m_nSubkind == 8) return 0;
    // Before the first click completes there are no reference points yet, so the plain hit test
    // serves all shapes.
    if (s.nClickCount == 0) return obj->HitTestNear(p, pView, TRUE, s.nDragHandle);
    const CPoint a = s.ptRef1Down, b = s.ptRef1Last;
    switch (shape) {
    case 2:
        return obj->HitTestNear0102(p, pView, TRUE, s.nDragHandle, a.x, a.y, b.x, b.y);
    case 4:
        return obj->HitTestNear0104(p, a.x, a.y, b.x, b.y);
    case 5: {
        if (s.nClickCount < 2) return obj->HitTestNear(p, pView, TRUE, s.nDragHandle);
        const CPoint c = s.ptRef2Down, d = s.ptRef2Last, x = s.ptCross;
        const int h = obj->HitTestNear0105(p, a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, x.x, x.y);
        // The result goes into both the shared state and the caller's h0, so DragHandle sees no
        // change of handle and goes to MoveDragged instead of ChangeHandle. A result of 0 makes
        // DragHandle stop without moving anything.
        s.nDragHandle = *pH0 = h;
        return h;
    }
    default:
        break;
    }
    if (DragsConstructionPoint(shape)) {
        // Handle 9 is set on both sides for the same reason: the construction point is moved
        // directly and is never treated as a box handle being swapped.
        s.nDragHandle = *pH0 = 9;
        return 9;
    }
    return obj->HitTestNear(p, pView, TRUE, s.nDragHandle);
}

// Moves the dragged handle or construction point by the rule of the current shape.
void MoveDragged(CDrawObj* obj, CGorvanView* pView, const CPoint& p) {
    CToolState& s = g_ToolState;
    const int shape = s.nCurShape, h = s.nDragHandle;
    // This test mirrors the one in CandidateHandle: until the first click completes, the shape
    // makes no difference to how the point moves.
    if (s.nClickCount == 0) {
        obj->MovePointTo(h, p, pView);
        return;
    }
    const CPoint a = s.ptRef1Down, b = s.ptRef1Last;
    switch (shape) {
    case 2:
        obj->MovePointTo0102(a.x, a.y, b.x, b.y, h, p.x, p.y, pView);
        return;
    case 4:
        obj->MovePointTo0104(a.x, a.y, b.x, b.y, h, p.x, p.y, pView);
        return;
    case 5:
        // ptRef2Down, ptRef2Last and ptCross are read only from the second completed click on.
        // CandidateHandle splits shape 5 at the same count, and the two must stay in step.
        if (s.nClickCount == 1) {
            obj->MoveHandleTo(h, p, pView);
        } else {
            const CPoint c = s.ptRef2Down, d = s.ptRef2Last, x = s.ptCross;
            obj->MovePointTo0105(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, x.x, x.y, p.x, p.y, pView);
        }
        return;
    default:
        break;
    }
    if (DragsConstructionPoint(shape))
        obj->MovePointTo(h, p, pView);
    else
        obj->MoveHandleTo(h, p, pView);
}

void DragHandle(CDrawObj* obj, CGorvanView* pView, const CPoint& p) {
    CToolState& s = g_ToolState;
    // The handle is remembered before CandidateHandle runs, as that call may overwrite
    // s.nDragHandle; h0 is what the later comparison needs.
    int h0 = s.nDragHandle;
    const int h = CandidateHandle(obj, pView, p, &h0);
    if (s.nClickCount == 0 && s.nCurShape == 29) {
        const int method = MethodOf(pView, 29);
        if (method == 3 || method == 4) {
            // The outside point follows the pointer while the circle is drawn.
            obj->m_overLen[0] = CSize(p.x - obj->m_ptTopLeft.x, p.y - obj->m_ptTopLeft.y);
            // The box size is stored beside the offset, as it stands before the handle is moved
            // further down. With the top-left at (10, 20) and the pointer at (40, 60), the offset
            // is (30, 40).
            obj->m_overSrc[0] = CSize(obj->m_position.Width(), obj->m_position.Height());
        }
    }
    // A candidate of 0, or one MayPassTo refuses, leaves the current handle in charge, so the drag
    // goes on when the pointer is near no handle.
    if (h != 0 && MayPassTo(s.nDragHandle, h)) s.nDragHandle = h;
    if (s.nDragHandle == 0) return;
    // Construction points keep their number even if a box handle was hit: with h0 at 9 and a
    // candidate of 5, the line above sets 5 and this branch puts 9 back. Only a real change
    // between box handles reaches ChangeHandle.
    if (h0 == s.nDragHandle || h0 > 8) {
        s.nDragHandle = h0;
        MoveDragged(obj, pView, p);
        return;
    }
    CPoint tl = obj->m_ptTopLeft, tr = obj->m_ptTopRight, bl = obj->m_ptBottomLeft, br = obj->m_ptBottomRight;
    obj->ChangeHandle(p, h0, s.nDragHandle, &tl, &tr, &bl, &br, pView);
}

// The selection moves so that each figure's top-left corner lands on the grid.
void MoveFigure(CDrawObj* obj, CGorvanView* pView, const CPoint& p) {
    const CToolState& s = g_ToolState;
    const CPoint tl = obj->m_ptTopLeft;
    // The snap applies to the corner, not to the pointer step. With the corner at (20, 20), a step
    // of (7, 0) and a snap of (27, 20) to (30, 20), d is (10, 0). All four corners then take the
    // same d, which keeps the figure's shape.
    const CPoint moved = CDrawTool::SnapToGrid(pView, tl + (p - s.ptSelectLast));
    const CSize d = moved - tl;
    obj->MoveTo(tl + d, obj->m_ptTopRight + d, obj->m_ptBottomLeft + d, obj->m_ptBottomRight + d, pView);
}

} // namespace

CSelectTool::CSelectTool() : CDrawTool(kShapeSelect) {}

// The press is tried in a fixed order: a handle of the sole selected figure, then the figure under
// the pointer, then the rubber band. nSelectMode records which one won, and OnMouseMove and
// OnLButtonUp act on it.
void CSelectTool::OnLButtonDown(CGorvanView* pView, UINT nFlags, const CPoint& point) {
    CToolState& s = g_ToolState;
    CGorvanDoc* doc = pView->GetDocument();
    s.nSelectMode = kSelectNone;
    if (CDrawObj* obj = SoleSelected(pView)) {
        CommitSoleSelection(pView);
        s.nDragHandle = obj->HitTestHandles(point, pView, TRUE);
        if (s.nDragHandle != 0) {
            const bool endHandle = s.nDragHandle == obj->m_nStHandle || s.nDragHandle == obj->m_nEdHandle;
            if (!endHandle && obj->m_nGroup != 1 && obj->m_nGroup != 4 && obj->m_nSubkind != 8)
                obj->SetNearerEndHandle(s.nDragHandle);
            s.nSelectMode = kSelectHandle;
        } else if (s.bToolCapture) {
            // While a tool holds the capture, a press that misses the handles still counts as a
            // handle drag. Without this the code below would change the selection in the middle of
            // a construction.
            s.nSelectMode = kSelectHandle;
        }
    }
    if (s.nSelectMode == kSelectNone && doc) {
        if (CDrawObj* obj = doc->ObjectAt(point)) {
            s.nSelectMode = kSelectMove;
            // Alt is tested before Shift, so with both keys down the selection is duplicated and
            // not toggled.
            if (::GetKeyState(VK_MENU) < 0) {
                pView->DuplicateSelection();
            } else if (nFlags & MK_SHIFT) {
                if (pView->IsSelected(obj))
                    pView->DeselectFigure(obj);
                else
                    pView->SelectFigure(obj, TRUE);
            } else if (!pView->IsSelected(obj)) {
                // A press on a figure that is already selected leaves the selection alone, so a
                // drag can move several figures together.
                pView->SelectFigure(obj, FALSE);
            }
        }
    }
    if (s.nSelectMode == kSelectNone) {
        // With Shift held, the figures selected so far stay selected when the band starts.
        if (!(nFlags & MK_SHIFT)) pView->SelectFigure(nullptr, FALSE);
        s.nSelectMode = kSelectNet;
    }
    s.ptSelectLast = point;
    CDrawTool::OnLButtonDown(pView, nFlags, point);
}

void CSelectTool::OnLButtonDblClk(CGorvanView* pView, UINT nFlags, const CPoint& point) {
    if (!(nFlags & MK_SHIFT)) {
        if (CDrawObj* obj = SoleSelected(pView)) {
            // Groups 10 and 11 are the ones ToolEditing.cpp names kGroupGraph and kGroupText; the
            // numbers must agree, since EditGraph and StartInPlaceEdit check the group again.
            if (obj->m_nGroup == 10)
                EditGraph(pView);
            else if (obj->m_nGroup == 11)
                StartInPlaceEdit(pView);
            else
                OpenFormatSheet(pView, point);
        }
    }
    CDrawTool::OnLButtonDblClk(pView, nFlags, point);
}

void CSelectTool::OnLButtonUp(CGorvanView* pView, UINT nFlags, const CPoint& point) {
    CToolState& s = g_ToolState;
    if (HoldsCapture(pView)) {
        if (s.nSelectMode == kSelectNet) {
            // A press released on the same spot has no band, so nothing is picked.
            if (s.ptDown != s.ptLast) {
                CRect band(s.ptDown, s.ptLast);
                // A band drawn up or to the left has its corners reversed: (50, 40) to (10, 60)
                // becomes (10, 40) to (50, 60).
                band.NormalizeRect();
                pView->SelectInRect(band, TRUE);
            }
            // The band goes with the next paint, the capture being released.
            pView->Invalidate(TRUE);
        } else if (s.nSelectMode != kSelectNone) {
            if (CGorvanDoc* doc = pView->GetDocument()) doc->UpdateAllViews(pView, 0, nullptr);
        }
    }
    CDrawTool::OnLButtonUp(pView, nFlags, point);
}

void CSelectTool::OnMouseMove(CGorvanView* pView, UINT nFlags, const CPoint& point) {
    CToolState& s = g_ToolState;
    const CPoint p = SnapToGrid(pView, point);
    if (HoldsCapture(pView)) {
        if (s.nSelectMode == kSelectNet) {
            // The band is painted with the scene from ptDown to ptLast.
            pView->InvalidateClient();
            CDrawTool::OnMouseMove(pView, nFlags, p);
            return;
        }
        CObList& selection = pView->GetSelection();
        for (POSITION pos = selection.GetHeadPosition(); pos;) {
            CDrawObj* obj = static_cast<CDrawObj*>(selection.GetNext(pos));
            if (s.nSelectMode == kSelectMove)
                MoveFigure(obj, pView, p);
            else
                DragHandle(obj, pView, p);
        }
        // The position is updated only after the loop. Inside it, the second figure would measure
        // its step from the new position and get a step of zero.
        s.ptSelectLast = p;
        s.nLastDragHandle = s.nDragHandle;
        s.ptLast = p;
        // During a construction the cursor is left alone here, so that the tool in charge can set
        // it.
        if (s.nCurShape == kShapeSelect) {
            if (s.nSelectMode == kSelectHandle && s.nDragHandle != 0 && !selection.IsEmpty())
                ::SetCursor(static_cast<CDrawObj*>(selection.GetHead())->GetHandleCursor(s.nDragHandle));
            else
                CDrawTool::OnMouseMove(pView, nFlags, p);
        }
        return;
    }
    CDrawObj* obj = SoleSelected(pView);
    if (s.nCurShape == kShapeSelect) {
        const int h = obj ? obj->HitTestHandles(p, pView, TRUE) : 0;
        // For group 1 only the start and end handles count, so its other handles do not change the
        // cursor. A nonzero h also guarantees that obj is not null.
        if (h != 0 && (obj->m_nGroup != 1 || h == obj->m_nStHandle || h == obj->m_nEdHandle)) {
            ::SetCursor(obj->GetHandleCursor(h));
            return;
        }
        CDrawTool::OnMouseMove(pView, nFlags, p);
        return;
    }
    // The floating construction point of the next click follows the pointer.
    if (DragsConstructionPoint(s.nCurShape) && InRange(s.nClickCount, 1, 4) && obj)
        obj->MovePointTo(9 + s.nClickCount - 1, p, pView);
}

void CSelectTool::OnRButtonDown(CGorvanView* pView, UINT nFlags, const CPoint& point) {
    CToolState& s = g_ToolState;
    s.nSelectMode = kSelectNone;
    pView->Invalidate(FALSE);
    CGorvanDoc* doc = pView->GetDocument();
    CDrawObj* obj = doc ? doc->ObjectAt(point) : nullptr;
    if (obj) {
        s.nSelectMode = kSelectMove;
        // A right press inside a multiple selection keeps it whole; otherwise the figure replaces
        // the selection, or joins it with Shift.
        if (!pView->IsSelected(obj)) pView->SelectFigure(obj, (nFlags & MK_SHIFT) != 0);
        pView->TrackObjectMenu(point.x, point.y, obj->m_nGroup, obj->m_nSubkind);
    } else {
        pView->TrackObjectMenu(point.x, point.y, 0, 1);
    }
    s.ptSelectLast = point;
    CDrawTool::OnRButtonDown(pView, nFlags, point);
}
