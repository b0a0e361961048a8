// The client item of an embedded-object figure: it keeps the figure's box and extent in step
// with what the object's server reports.
#include "figure_editor/objects/DrawObjEdit.h"
#include "platform/win/MulDiv.h"

using namespace figure_edit;

IMPLEMENT_SERIAL(CDrawItem, COleClientItem, 0)

namespace {

// An extent in 0.01 mm as object units (96 to the inch).
int ExtentToUnits(int v) {
    return MulDiv(v, 96, 2540);
}

// The box as the upright rectangle it is, corners and all.
void SetBox(CDrawObj& o, const CRect& r) {
    o.m_position = r;
    o.m_ptTopLeft = CPoint(r.left, r.top);
    o.m_ptTopRight = CPoint(r.right, r.top);
    o.m_ptBottomLeft = CPoint(r.left, r.bottom);
    o.m_ptBottomRight = CPoint(r.right, r.bottom);
}

} // namespace

CDrawItem::CDrawItem(CGorvanDoc* pContainer, CDrawOleObj* pDrawObj)
    : COleClientItem(pContainer), m_pDrawObj(pDrawObj) {}

CDrawItem::~CDrawItem() {
    if (m_pDrawObj) m_pDrawObj->m_pClientItem = nullptr;
}

CGorvanDoc* CDrawItem::GetDocument() const {
    return static_cast<CGorvanDoc*>(COleClientItem::GetDocument());
}

void CDrawItem::Serialize(CArchive& ar) {
    COleClientItem::Serialize(ar);
}

void CDrawItem::OnChange(OLE_NOTIFICATION nCode, DWORD dwParam) {
    COleClientItem::OnChange(nCode, dwParam);
    if (!m_pDrawObj) return;
    switch (nCode) {
    case OLE_CHANGED:
        UpdateExtent();
        m_pDrawObj->UpdateAllViews();
        break;
    case OLE_CHANGED_STATE:
    case OLE_CHANGED_ASPECT:
        m_pDrawObj->UpdateAllViews();
        break;
    default:
        break;
    }
}

BOOL CDrawItem::OnChangeItemPosition(const CRect& rectPos) {
    if (m_pDrawObj && rectPos != m_pDrawObj->m_position) {
        m_pDrawObj->UpdateAllViews();
        m_pDrawObj->m_position = rectPos;
        CSize extent;
        if (GetExtent(&extent, GetDrawAspect())) m_pDrawObj->m_extent = extent;
        m_pDrawObj->UpdateAllViews();
        MarkModified(*m_pDrawObj);
    }
    return COleClientItem::OnChangeItemPosition(rectPos);
}

void CDrawItem::OnGetItemPosition(CRect& rPosition) {
    if (!m_pDrawObj) return;
    if (m_pDrawObj->m_position.IsRectEmpty()) UpdateExtent();
    rPosition = m_pDrawObj->m_position;
}

void CDrawItem::OnActivate() {
    // One item at a time is active in place.
    if (CGorvanDoc* pDoc = GetDocument()) {
        COleClientItem* other = pDoc->COleItemContainer::GetInPlaceActiveItem(nullptr);
        if (other && other != this) other->Close(OLECLOSE_SAVEIFDIRTY);
    }
    COleClientItem::OnActivate();
}

void CDrawItem::OnDeactivateUI(BOOL bUndoable) {
    COleClientItem::OnDeactivateUI(bUndoable);
    if (GetMiscStatus(GetDrawAspect()) & OLEMISC_INSIDEOUT) DoVerb(OLEIVERB_HIDE, nullptr);
}

BOOL CDrawItem::UpdateExtent() {
    CSize extent;
    if (!m_pDrawObj || !GetExtent(&extent, GetDrawAspect()) || extent == m_pDrawObj->m_extent) return FALSE;
    CDrawOleObj& o = *m_pDrawObj;
    CRect r = o.m_position;
    const CSize old = o.m_extent;
    if (old.cx == 0 && old.cy == 0) {
        // The first extent sizes the box downward from its top-left corner.
        r.right = r.left + ExtentToUnits(extent.cx);
        r.bottom = r.top + ExtentToUnits(extent.cy);
    } else if (!IsInPlaceActive()) {
        // Later ones scale it; an axis the old extent had no size on is sized anew.
        r.right = r.left + (old.cx != 0 ? MulDiv(r.Width(), extent.cx, old.cx) : ExtentToUnits(extent.cx));
        r.bottom = r.top + (old.cy != 0 ? MulDiv(r.Height(), extent.cy, old.cy) : ExtentToUnits(extent.cy));
    }
    SetBox(o, r);
    o.m_extent = extent;
    o.UpdateAllViews();
    return TRUE;
}
