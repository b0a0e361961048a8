// The embedded-object figure: an OLE object's picture in the figure's box, archived with its
// client item, copied with a copy of the object, opened in its server's window.
#include "figure_editor/objects/DrawObjEdit.h"
#include "figure_editor/objects/FigureKeys.h"
#include "figure_editor/objects/ScaleBy5.h"
#include "platform/afxwin/CmdTarget.h"
#include "platform/afxwin/RectTracker.h"

#include <memory>

using namespace figure_edit;

IMPLEMENT_SERIAL(CDrawOleObj, CDrawObj, 0)

CDrawOleObj::CDrawOleObj() {}

CDrawOleObj::CDrawOleObj(const CRect& position, const CPoint& topLeft, const CPoint& topRight,
                         const CPoint& bottomLeft, const CPoint& bottomRight)
    : CDrawObj(position, topLeft, topRight, bottomLeft, bottomRight) {}

CDrawOleObj::~CDrawOleObj() {
    if (m_pClientItem) {
        m_pClientItem->Release(OLECLOSE_NOSAVE);
        m_pClientItem->m_pDrawObj = nullptr;
        m_pClientItem = nullptr;
    }
}

void CDrawOleObj::Serialize(CArchive& ar) {
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (LONG)m_extent.cx << (LONG)m_extent.cy;
        ar.WriteObject(m_pClientItem);
        return;
    }
    LONG cx, cy;
    ar >> cx >> cy;
    auto* item = static_cast<CDrawItem*>(ar.ReadObject(RUNTIME_CLASS(CDrawItem)));
    m_extent = CSize(cx, cy);
    // A figure loaded over (the undo ring reuses figures) gives its old item up.
    if (m_pClientItem && m_pClientItem != item) {
        m_pClientItem->m_pDrawObj = nullptr;
        m_pClientItem->Delete(TRUE);
    }
    m_pClientItem = item;
    if (!item) return;
    item->m_pDrawObj = this;
    // The item read belongs to the document the figure is read into.
    if (!item->COleClientItem::GetDocument() && m_pDocument) m_pDocument->COleItemContainer::AddItem(item);
}

void CDrawOleObj::Draw(CDC* pDC, int) {
    if (!pDC || !m_pClientItem) return;
    // The box in drawing units, as every figure draws.
    CRect box = m_position;
    ScaleRectBy5(box);
    m_pClientItem->Draw(pDC, &box, m_pClientItem->GetDrawAspect());
    if (pDC->IsPrinting()) return;
    CRect device = box;
    pDC->LPtoDP(&device);
    CRectTracker tracker(&device, m_pClientItem->GetType() == OT_LINK ? CRectTracker::dottedLine
                                                                      : CRectTracker::solidLine);
    const UINT state = m_pClientItem->GetItemState();
    if (state == COleClientItem::openState || state == COleClientItem::activeUIState)
        tracker.m_nStyle |= CRectTracker::hatchInside;
    tracker.Draw(pDC);
}

void CDrawOleObj::MoveTo(const CPoint& tl, const CPoint& tr, const CPoint& bl, const CPoint& br,
                         CGorvanView* pView) {
    if (tl == m_ptTopLeft && tr == m_ptTopRight && bl == m_ptBottomLeft && br == m_ptBottomRight) return;
    CDrawObj::MoveTo(tl, tr, bl, br, pView);
    if (m_pClientItem && m_pClientItem->IsInPlaceActive()) m_pClientItem->SetItemRects();
}

CDrawObj* CDrawOleObj::Clone(CGorvanDoc* pDoc) {
    CWaitCursor wait;
    std::unique_ptr<CDrawOleObj> copy(
        new CDrawOleObj(m_position, m_ptTopLeft, m_ptTopRight, m_ptBottomLeft, m_ptBottomRight));
    CDrawItem* item = nullptr;
    try {
        item = new CDrawItem(m_pDocument, copy.get());
        if (!item->CreateCloneFrom(m_pClientItem)) AfxThrowMemoryException();
        // Every field the figure archive holds, not only the pen, brush and pattern.
        CopyArchivedFields(*this, *copy);
        copy->m_dDragAspect = 0;
        copy->m_extent = m_extent;
        copy->m_pClientItem = item;
        if (pDoc) pDoc->Add(copy.get());
    } catch (...) {
        if (item) {
            item->m_pDrawObj = nullptr;
            item->Delete(TRUE);
        }
        copy->m_pClientItem = nullptr;
        copy.release()->Remove();
        throw;
    }
    return copy.release();
}

void CDrawOleObj::Remove() {
    if (m_pClientItem) {
        CDrawItem* item = m_pClientItem;
        m_pClientItem = nullptr;
        item->m_pDrawObj = nullptr;
        item->Delete(TRUE);
    }
    CDrawObj::Remove();
}

void CDrawOleObj::OnOpen(CGorvanView* pView) {
    if (!m_pClientItem) return;
    CWaitCursor wait;
    m_pClientItem->DoVerb(IsFigureKeyDown(VK_CONTROL) ? OLEIVERB_OPEN : OLEIVERB_PRIMARY, pView);
}
