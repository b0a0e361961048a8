// The polygon tool. Each press fixes the vertex that followed the pointer and adds the next one
// a unit to its right; the select tool's handle drag moves it with the pointer.
#include "figure_editor/app/tools/PolyTool.h"

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/tools/SelectTool.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/WinApp.h"
#include "platform/afxwin/WinUser.h"

namespace {

// The menu's answers (CGorvanView::TrackDrawingMenu).
constexpr int kMenuCommit = 1;
constexpr int kMenuCancel = 2;

CDrawPoly* NewPolygon(CGorvanDoc* doc, const CPoint& p) {
    CDrawPoly* poly = new CDrawPoly(CRect(p, CSize(0, 0)), p, p, p, p);
    poly->m_nGroup = GetShapeGroup(kShapePolygon);
    poly->m_nSubkind = GetShapeSubkind(kShapePolygon);
    poly->m_nHowto = 1;
    poly->SetLineStyle(doc->m_defPen.lopnStyle);
    poly->SetLineWidth(doc->m_defPen.lopnWidth.x);
    poly->SetLineColor(doc->m_defPen.lopnColor);
    poly->SetBrushStyle(doc->m_defBrush.lbStyle);
    poly->SetHatch((int)doc->m_defBrush.lbHatch);
    poly->SetFillColor(doc->m_defBrush.lbColor);
    poly->SetPattern(doc->m_nDefPattern);
    return poly;
}

// The polygon is one undo step. The release that follows an ending press lies where the press
// was, so the release handler takes no snapshot: the ending takes it (an unchanged list is
// skipped by the document).
void EndConstruction(CGorvanDoc* doc) {
    if (doc) doc->TakeSnapshot();
}

} // namespace

CPolyTool::CPolyTool() : CDrawTool(kShapePolygon) {}

void CPolyTool::OnLButtonDown(CGorvanView* pView, UINT nFlags, const CPoint& point) {
    CDrawTool::OnLButtonDown(pView, nFlags, point);
    CGorvanDoc* doc = pView->GetDocument();
    if (!doc) return;
    const CPoint p = point;
    if (CDrawPoly* poly = m_pPoly) {
        if (poly->m_nPoints > 0 && p == poly->m_points[0]) {
            // Closed on the first vertex: the vertex that followed the pointer goes.
            Release(pView);
            --poly->m_nPoints;
            m_pPoly = nullptr;
            g_ToolState.nCurShape = kShapeSelect;
            if (poly->m_nPoints >= 2) {
                pView->InvalidateObject(poly);
            } else {
                doc->Remove(poly);
                poly->Remove();
                pView->InvalidateClient();
            }
            EndConstruction(doc);
            return;
        }
    } else {
        Capture(pView);
        CDrawPoly* fresh = NewPolygon(doc, p);
        doc->Add(fresh);
        pView->SelectFigure(fresh, FALSE);
        fresh->AddPoint(p, pView);
        m_pPoly = fresh;
    }
    const CPoint following(p.x + 1, p.y);
    m_pPoly->AddPoint(following, pView);
    g_ToolState.nSelectMode = kSelectHandle;
    g_ToolState.nDragHandle = m_pPoly->GetHandleCount();
    g_ToolState.ptSelectLast = following;
}

void CPolyTool::OnLButtonDblClk(CGorvanView* pView, UINT, const CPoint&) {
    CDrawPoly* poly = m_pPoly;
    if (!poly) return;
    Release(pView);
    const int n = poly->m_nPoints;
    if (n >= 3) {
        const CPoint last = poly->m_points[n - 1], before = poly->m_points[n - 2];
        // The vertex the double click's first press added and nothing moved.
        if (last == before || last == CPoint(before.x + 1, before.y)) {
            --poly->m_nPoints;
            pView->InvalidateObject(poly);
        }
    }
    m_pPoly = nullptr;
    g_ToolState.nCurShape = kShapeSelect;
    EndConstruction(pView->GetDocument());
}

void CPolyTool::OnLButtonUp(CGorvanView*, UINT, const CPoint&) {}

void CPolyTool::OnMouseMove(CGorvanView* pView, UINT nFlags, const CPoint& point) {
    // A drag with the button held between presses leaves the following vertex alone.
    if (m_pPoly && (nFlags & MK_LBUTTON)) return;
    ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    CSelectTool::Get()->OnMouseMove(pView, nFlags, point);
}

void CPolyTool::OnRButtonDown(CGorvanView* pView, UINT, const CPoint& point) {
    CToolState& s = g_ToolState;
    if (!s.bToolCapture) return;
    CObList& selection = pView->GetSelection();
    CDrawObj* first = selection.IsEmpty() ? nullptr : static_cast<CDrawObj*>(selection.GetHead());
    if (first && first->GetHandleCount() <= 2) return;
    Release(pView);
    const int answer = pView->TrackDrawingMenu(point.x, point.y, 0);
    CGorvanDoc* doc = pView->GetDocument();
    if (answer == kMenuCommit || answer == kMenuCancel) {
        m_pPoly = nullptr;
        s.bToolCapture = FALSE;
        s.nClickCount = 0;
        s.nCurShape = kShapeSelect;
        m_pRef1 = m_pRef2 = nullptr;
        // The menu's own commands may have changed the selection: take it afresh.
        if (answer == kMenuCancel && doc && !selection.IsEmpty()) {
            CDrawObj* victim = static_cast<CDrawObj*>(selection.GetHead());
            doc->Remove(victim);
            victim->Remove();
            pView->InvalidateClient();
        }
    } else {
        Capture(pView);
    }
    if (doc) doc->TakeSnapshot();
}

void CPolyTool::OnCancel(CGorvanView* pView, UINT nFlags, const CPoint& point) {
    CDrawTool::OnCancel(pView, nFlags, point);
    m_pPoly = nullptr;
}
