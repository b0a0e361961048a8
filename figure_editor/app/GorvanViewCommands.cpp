// The figure view's editing commands and their update rules: delete, undo and redo, select all,
// rotation, the stacking order, text placement, the grid, the zoom, the screen image and the
// bars. A command that changed the figure list ends with one undo snapshot, as a tool's action
// does, so that an undo takes back that command and nothing before it.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/GorvanViewCommands.h"
#include "figure_editor/app/ZoomDlg.h"
#include "figure_editor/app/frames/FigureBars.h"
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/ImageExporter.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/afxwin/ControlBar.h"
#include "platform/afxwin/FrameWnd.h"
#include "platform/gdi/DC.h"

#include <algorithm>
#include <climits>

namespace {

// GetHead needs a non-empty list, so an empty one gives null. The cast is unchecked: these lists
// must hold nothing but figures.
CDrawObj* FirstOf(const CObList& list) {
    return list.IsEmpty() ? nullptr : static_cast<CDrawObj*>(list.GetHead());
}

// Relies on the numeric order of the group codes: every code from polygons to flowchart counts, so
// a new group placed between them would take text as well.
bool HasTextGroup(const CDrawObj* p) {
    return p->m_nGroup == kGroupCurves || (p->m_nGroup >= kGroupPolygons && p->m_nGroup <= kGroupFlowchart);
}

// Font and alignment: a text-bearing figure with text, or a text string.
bool TakesFont(const CDrawObj* p) {
    return (HasTextGroup(p) && !p->m_strText.IsEmpty()) || (p->m_nGroup == kGroupText && p->m_nSubkind == 1);
}

// The rectangle-mapped size of a construction point recorded at `src` for the box now `size`.
CSize Rescaled(const CSize& len, const CSize& src, double w, double h) {
    // Each axis scales on its own: a length of 30 recorded at width 100 becomes 150 * 30 / 100 =
    // 45 at width 150. A zero source extent keeps the length as it is instead of dividing by zero,
    // and the casts cut fractions towards zero.
    const double dx = src.cx == 0 ? len.cx : w * len.cx / src.cx;
    const double dy = src.cy == 0 ? len.cy : h * len.cy / src.cy;
    return CSize((int)dx, (int)dy);
}

} // namespace

BOOL CGorvanView::CanUndoNow() const {
    CGorvanDoc* doc = GetDocument();
    return doc && doc->CanUndo();
}

BOOL CGorvanView::CanRedoNow() const {
    CGorvanDoc* doc = GetDocument();
    return doc && doc->CanRedo();
}

CDrawObj* CGorvanView::GetSingleSelection() const {
    // Null both for an empty selection and for two or more figures, so commands built on it do
    // nothing unless exactly one is selected.
    return m_selection.GetCount() == 1 ? FirstOf(m_selection) : nullptr;
}

CFrameWnd* CGorvanView::GetBarFrame() const {
    return GetParentFrame();
}

// Clipboard commands.

void CGorvanView::OnEditCopy() {
    CopySelection();
}

void CGorvanView::OnEditCut() {
    // The delete depends on the copy's success, so a failed copy leaves the figures in place.
    if (CopySelection()) OnEditClear();
}

void CGorvanView::OnUpdateAnySelected(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_selection.IsEmpty());
}

// Delete.

void CGorvanView::OnEditClear() {
    CGorvanDoc* doc = GetDocument();
    if (!doc || m_selection.IsEmpty()) return;
    // The views are told first, while the selection still lists the figures and the document still
    // holds them. After the loop there would be nothing left to pass.
    doc->UpdateAllViews(nullptr, kHintRemoved, &m_selection);
    OnUpdate(nullptr, kHintList, &m_selection);
    // The document's Remove also takes the figure out of this selection: walk a copy.
    CObList going;
    going.AddTail(&m_selection);
    for (POSITION pos = going.GetHeadPosition(); pos;) {
        CDrawObj* obj = static_cast<CDrawObj*>(going.GetNext(pos));
        // The document lets go of the figure before the figure's own Remove runs, and obj is not
        // touched after that.
        doc->Remove(obj);
        obj->Remove();
    }
    m_selection.RemoveAll();
    OnCmdMsg(ID_SELECT_TOOL, CN_COMMAND, nullptr, nullptr);
    doc->SetModifiedFlag(TRUE);
    doc->TakeSnapshot();
}

// Undo and redo: the handlers check the rule themselves, whichever way the command came.

void CGorvanView::OnEditUndo() {
    if (CanUndoNow()) GetDocument()->Undo(this);
}

void CGorvanView::OnUpdateEditUndo(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CanUndoNow());
}

void CGorvanView::OnEditRedo() {
    if (CanRedoNow()) GetDocument()->Redo(this);
}

void CGorvanView::OnUpdateEditRedo(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CanRedoNow());
}

// Select all.

void CGorvanView::OnEditSelectAll() {
    CGorvanDoc* doc = GetDocument();
    if (!doc) return;
    CObList* list = doc->GetFigureList();
    for (POSITION pos = list->GetHeadPosition(); pos;) SelectFigure(static_cast<CDrawObj*>(list->GetNext(pos)), TRUE);
}

void CGorvanView::OnUpdateEditSelectAll(CCmdUI* pCmdUI) {
    CGorvanDoc* doc = GetDocument();
    pCmdUI->Enable(doc && !doc->GetFigureList()->IsEmpty());
}

// Rotation.

void CGorvanView::OnUpdateObjectRotate(CCmdUI* pCmdUI) {
    // Only the first selected figure decides, even when several are selected; OnObjectRotate turns
    // that same one.
    const CDrawObj* p = FirstOf(m_selection);
    pCmdUI->Enable(p && ((p->m_nGroup == kGroupCurves && p->m_nSubkind == 2) ||
                         (p->m_nGroup == kGroupPolygons && p->m_nSubkind != 8)));
}

void CGorvanView::OnObjectRotate() {
    CGorvanDoc* doc = GetDocument();
    CDrawObj* p = FirstOf(m_selection);
    if (!doc || !p) return;
    // The prompt starts from the present angle. A refusal returns before the figure, the modified
    // flag or the undo list is touched.
    int degrees = p->m_nRotate;
    if (!AskRotation(&degrees)) return;
    RotateFigure(p, degrees);
    InvalidateClient();
    doc->SetModifiedFlag(TRUE);
    doc->TakeSnapshot();
}

void CGorvanView::RotateFigure(CDrawObj* p, int nDegrees) {
    // Only polygon subkind 6 with a positive angle has its corners turned here. The other cases go
    // to SetRotate alone, and for subkind 6 that includes an angle of zero.
    if (!(p->m_nGroup == kGroupPolygons && p->m_nSubkind == 6 && nDegrees > 0)) {
        p->SetRotate(nDegrees);
        return;
    }
    // Width between the midpoints of the right and left sides, as the four corners may not form an
    // upright box: left x of 10 and 12 and right x of 110 and 114 give 112 - 11 = 101. The height
    // is found likewise.
    const double w = ((double)p->m_ptTopRight.x + p->m_ptBottomRight.x) / 2 -
                     ((double)p->m_ptTopLeft.x + p->m_ptBottomLeft.x) / 2;
    const double h = ((double)p->m_ptBottomLeft.y + p->m_ptBottomRight.y) / 2 -
                     ((double)p->m_ptTopLeft.y + p->m_ptTopRight.y) / 2;
    const CSize now((int)w, (int)h);
    // Under method 5 all three corners are stored offsets. Otherwise only the apex is, and the
    // other two are the bottom corners of the box.
    const bool threePoints = p->m_nHowto == 5;
    // The stored apex (and for three points the other two) at the box's present size.
    for (int i = 0; i < (threePoints ? 3 : 1); ++i) {
        // An offset already recorded at this size is left alone, which also spares it another
        // rounding.
        if (p->m_overSrc[i] == now) continue;
        p->m_overLen[i] = Rescaled(p->m_overLen[i], p->m_overSrc[i], w, h);
        p->m_overSrc[i] = now;
    }
    p->SetRotate(nDegrees);
    const CPoint tl = p->m_ptTopLeft;
    // Order matters: apex, bottom right, bottom left. The same indexes are used when the offsets
    // are written back below.
    CPoint pts[3] = {tl + p->m_overLen[0], p->m_ptBottomRight, p->m_ptBottomLeft};
    if (threePoints) pts[1] = tl + p->m_overLen[1], pts[2] = tl + p->m_overLen[2];
    p->RotatePoints(pts, 3, nDegrees);

    // The turned corners get a new upright box, and m_position and the four corner points must all
    // describe it.
    const CRect box = CDrawObj::GetPointsBounds(pts, 3);
    p->m_position = box;
    p->m_ptTopLeft = box.TopLeft();
    p->m_ptTopRight = CPoint(box.right, box.top);
    p->m_ptBottomLeft = CPoint(box.left, box.bottom);
    p->m_ptBottomRight = box.BottomRight();
    for (int i = 0; i < 3; ++i) {
        // Offsets count from the new box's top left: with the left edge at 20, a corner at x = 65
        // is stored as 45. The box size goes with them so that a later resize can be scaled by
        // Rescaled.
        p->m_overLen[i] = CSize(pts[i].x - box.left, pts[i].y - box.top);
        p->m_overSrc[i] = box.Size();
    }
    // The turn is now part of the stored corners, so the figure becomes a three-point one and its
    // angle returns to zero; a kept angle would count the turn twice.
    p->m_nHowto = 5;
    p->m_nRotate = 0;
    // A ratio that is not positive stays untouched, and a flat box would divide by zero. A box of
    // 200 by 100 gives 2.0.
    if (p->m_dAspect > 0 && box.Height() != 0) p->m_dAspect = (double)box.Width() / box.Height();
}

// Stacking order: the list's head is drawn first, its tail lies on top.

void CGorvanView::OnUpdateOneSelected(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetSingleSelection() != nullptr);
}

void CGorvanView::OnObjectOrder(UINT nID) {
    CGorvanDoc* doc = GetDocument();
    CDrawObj* p = GetSingleSelection();
    if (!doc || !p) return;
    CObList* list = doc->GetFigureList();
    // Found by pointer; a figure that is not in the document's list ends the command with nothing
    // changed.
    POSITION pos = list->Find(p);
    if (!pos) return;
    switch (nID) {
    case ID_ORDER_TO_FRONT:
        list->RemoveAt(pos);
        list->AddTail(p);
        break;
    case ID_ORDER_TO_BACK:
        list->RemoveAt(pos);
        list->AddHead(p);
        break;
    case ID_ORDER_FORWARD: {
        // The neighbour is looked up before RemoveAt, which makes pos invalid. With A, B, C in the
        // list, B moved forward goes after C and gives A, C, B. The topmost figure has no next and
        // stays.
        POSITION next = pos;
        list->GetNext(next);
        if (next) {
            list->RemoveAt(pos);
            list->InsertAfter(next, p);
        }
        break;
    }
    case ID_ORDER_BACKWARD: {
        // The mirror case: B in A, B, C goes before A and gives B, A, C. The lowest figure has no
        // previous and stays.
        POSITION prev = pos;
        list->GetPrev(prev);
        if (prev) {
            list->RemoveAt(pos);
            list->InsertBefore(prev, p);
        }
        break;
    }
    default:
        return;
    }
    InvalidateObject(p);
    InvalidateClient();
    doc->SetModifiedFlag(TRUE);
    doc->TakeSnapshot();
}

// Text placement.

void CGorvanView::OnUpdateTextAdd(CCmdUI* pCmdUI) {
    const CDrawObj* p = GetSingleSelection();
    // Add needs empty text and Edit needs existing text, so for a text-bearing figure just one of
    // the two is offered. Figures of the text group are offered Edit only.
    pCmdUI->Enable(p && HasTextGroup(p) && p->m_strText.IsEmpty());
}

void CGorvanView::OnUpdateTextEdit(CCmdUI* pCmdUI) {
    const CDrawObj* p = GetSingleSelection();
    pCmdUI->Enable(p && ((HasTextGroup(p) && !p->m_strText.IsEmpty()) || p->m_nGroup == kGroupText));
}

void CGorvanView::OnUpdateTextFont(CCmdUI* pCmdUI) {
    const CDrawObj* p = GetSingleSelection();
    pCmdUI->Enable(p && TakesFont(p));
}

void CGorvanView::OnUpdateTextPosition(CCmdUI* pCmdUI) {
    const CDrawObj* p = GetSingleSelection();
    pCmdUI->Enable(p && TakesFont(p));
    // The six ids fall into two sets of three: offsets 0 to 2 are horizontal places, 3 to 5
    // vertical ones. Id 32784 gives n = 4, which is checked when m_nVPos is 1.
    const int n = (int)pCmdUI->m_nID - ID_TEXT_LEFT;
    pCmdUI->SetCheck(p && (n < 3 ? p->m_nHPos == n : p->m_nVPos == n - 3));
}

void CGorvanView::OnTextPosition(UINT nID) {
    CGorvanDoc* doc = GetDocument();
    CDrawObj* p = GetSingleSelection();
    if (!doc || !p) return;
    const int n = (int)nID - ID_TEXT_LEFT;
    // One command sets one axis and leaves the other: id 32781 sets m_nHPos to 1, id 32783 sets
    // m_nVPos to 0.
    if (n < 3)
        p->m_nHPos = n;
    else
        p->m_nVPos = n - 3;
    InvalidateObject(p);
    doc->SetModifiedFlag(TRUE);
    doc->TakeSnapshot();
}

void CGorvanView::OnUpdateObjectEdit(CCmdUI* pCmdUI) {
    const CDrawObj* p = GetSingleSelection();
    pCmdUI->Enable(p && p->m_nGroup == kGroupGraph);
}

// The grid, the snap and the zoom: the view's look only, no snapshot.

void CGorvanView::OnViewGrid() {
    m_bGrid = !m_bGrid;
    // The flag can change before the window exists; only the repaint needs a handle.
    if (GetSafeHwnd()) Invalidate(TRUE);
}

void CGorvanView::OnUpdateViewGrid(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_bGrid);
}

void CGorvanView::OnGridSnap() {
    m_bSnap = !m_bSnap;
    // The document is handed the view's new value, so the two flags agree after each toggle.
    if (CGorvanDoc* doc = GetDocument()) doc->SetSnap(m_bSnap);
    if (GetSafeHwnd()) Invalidate(TRUE);
}

void CGorvanView::OnUpdateGridSnap(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_bSnap);
}

void CGorvanView::OnViewZoom() {
    CGorvanDoc* doc = GetDocument();
    if (!doc) return;
    CZoomDlg dlg(this);
    // The dialog works on a copy of the global zoom, so a cancel leaves ZoomPer unchanged.
    dlg.m_nZoom = ZoomPer;
    if (dlg.DoModal() != IDOK) return;
    ZoomPer = dlg.m_nZoom;
    // A null sender means that no view is skipped, this one included.
    doc->UpdateAllViews(nullptr, kHintZoom, nullptr);
}

// The screen image: the whole paper at the zoom, on white, without grid, marks or handles.

void CGorvanView::OnSaveScreenImage() {
    CGorvanDoc* doc = GetDocument();
    if (!doc) return;
    const CSize size = doc->GetZoomedSize();
    // Without a window this is the screen's DC. The bitmap is made from it because one made from a
    // fresh memory DC would be monochrome.
    CClientDC viewDC(GetSafeHwnd() ? this : nullptr);
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(&viewDC, std::max(1, (int)size.cx), std::max(1, (int)size.cy))) return;
    {
        // The inner block ends the memory DC before the bitmap is exported.
        CDC mem;
        if (!mem.CreateCompatibleDC(nullptr)) return;
        CBitmap* old = mem.SelectObject(&bitmap);
        // Cleared before OnPrepareDC, while one unit is still one pixel; size is in pixels and
        // would be scaled by a mapping set later.
        mem.PatBlt(0, 0, size.cx, size.cy, WHITENESS);
        OnPrepareDC(&mem);
        // Puts the paper's corner at the bitmap's corner, whatever origin OnPrepareDC has set for
        // a scrolled view.
        mem.SetViewportOrg(0, 0);
        doc->DrawAll(&mem);
        // A bitmap must be out of the DC before it can be selected elsewhere or deleted.
        mem.SelectObject(old);
    }
    CImageExporter exporter;
    exporter.SaveImage(this, &bitmap);
    bitmap.DeleteObject();
}

// The bars.

void CGorvanView::OnViewFigureBar() {
    CFrameWnd* frame = GetBarFrame();
    CFigureBars* bars = CFigureBars::Of(frame);
    if (!bars || !bars->GetToolBar()) return;
    // The new state is the opposite of the bar's own visibility, so no separate flag can drift
    // from it. FALSE shows or hides it at once, and the layout is then redone to fit.
    frame->ShowControlBar(bars->GetToolBar(), !bars->GetToolBar()->IsVisible(), FALSE);
    frame->RecalcLayout();
}

void CGorvanView::OnUpdateViewFigureBar(CCmdUI* pCmdUI) {
    CFigureBars* bars = CFigureBars::Of(GetBarFrame());
    pCmdUI->SetCheck(bars && bars->GetToolBar() && bars->GetToolBar()->IsVisible());
}

void CGorvanView::OnViewMethodBar() {
    CFrameWnd* frame = GetBarFrame();
    CFigureBars* bars = CFigureBars::Of(frame);
    if (!bars || !bars->GetMethodBar()) return;
    frame->ShowControlBar(bars->GetMethodBar(), !bars->GetMethodBar()->IsVisible(), FALSE);
    frame->RecalcLayout();
}

void CGorvanView::OnUpdateViewMethodBar(CCmdUI* pCmdUI) {
    CFigureBars* bars = CFigureBars::Of(GetBarFrame());
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(bars && bars->GetMethodBar() && bars->GetMethodBar()->IsVisible());
}

// Text, font, graph and property commands are the current tool's operations.

void CGorvanView::OnTextAdd() {
    // Serves both the add and the edit command of the table; either way the tool receives
    // ID_TEXT_ADD.
    if (m_bActive && GetSingleSelection()) RunToolOperation(ID_TEXT_ADD);
}

void CGorvanView::OnTextFont() {
    if (!m_bActive || !GetSingleSelection()) return;
    RunToolOperation(ID_TEXT_FONT);
    // A font taken is one undo step; a cancelled dialog leaves the list unchanged, so none.
    if (CGorvanDoc* doc = GetDocument()) doc->TakeSnapshot();
}

void CGorvanView::OnObjectEdit() {
    if (m_bActive && GetSingleSelection()) RunToolOperation(ID_OBJECT_EDIT);
}

void CGorvanView::OnObjectProperties() {
    if (!m_bActive || !GetSingleSelection()) return;
    // The client area is repainted after this whatever the operation's outcome.
    RunToolOperation(ID_OBJECT_PROPERTIES);
    InvalidateClient();
}
