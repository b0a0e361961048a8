// The figure document as the server's document: the item it hands the container, showing and
// hiding its window, the container's close, and drawing its figures for the view and the item.
#include "figure_editor/app/GorvanDoc.h"

#include "figure_editor/app/GorvanSrvrItem.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/TestScript.h"
#include "figure_editor/app/frames/MainFrm.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/afxwin/WinUser.h"
#include "platform/afxwin/Wnd.h"

#include <QCoreApplication>

namespace {

// Line figures are group 1.
constexpr int kLineGroup = 1;

// A line of zero width or height gets one unit away from its start handle, so that its handles
// do not lie on each other.
void WidenFlatLine(CDrawObj* p) {
    if (p->m_nGroup != kLineGroup) return;
    CPoint &tl = p->m_ptTopLeft, &tr = p->m_ptTopRight, &bl = p->m_ptBottomLeft, &br = p->m_ptBottomRight;
    const int start = p->m_nStHandle;
    if (tl == tr && bl == br) {
        if (start == 1 || start == 7)
            tr.x = tl.x + 1, br.x = bl.x + 1;
        else if (start == 3 || start == 5)
            tl.x = tr.x - 1, bl.x = br.x - 1;
    }
    if (tl == bl && tr == br) {
        if (start == 1 || start == 3)
            bl.y = tl.y + 1, br.y = tr.y + 1;
        else if (start == 5 || start == 7)
            tl.y = bl.y - 1, tr.y = br.y - 1;
    }
}

} // namespace

COleServerItem* CGorvanDoc::GetEmbeddedItem() {
    return OnGetEmbeddedItem();
}

CGorvanSrvrItem* CGorvanDoc::OnGetEmbeddedItem() {
    if (!m_pItem) m_pItem.reset(new CGorvanSrvrItem(this));
    return m_pItem.get();
}

void CGorvanDoc::UpdateAllItems(CObject* pSender, LPARAM lHint, CObject* pHint, DVASPECT nDrawAspect) {
    if (m_pItem) m_pItem->OnUpdate(pSender, lHint, pHint, nDrawAspect);
}

void CGorvanDoc::OnShowDocument(BOOL bShow) {
    UpdateAllViews(nullptr, 0, nullptr);
    UpdateAllItems(nullptr, 0, nullptr, DVASPECT_CONTENT);
    CMainFrame::ShowFor(this, bShow);
    // A test's script of user actions starts with the first showing.
    if (bShow) StartTestScript(this);
}

void CGorvanDoc::OnDeactivateUI(BOOL) {
    UpdateAllViews(nullptr, 0, nullptr);
    UpdateAllItems(nullptr, 0, nullptr, DVASPECT_CONTENT);
}

void CGorvanDoc::OnCloseDocument() {
    COleDocument::OnCloseDocument();
    if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

void CGorvanDoc::Draw(CDC* pDC, CGorvanView* pView) {
    const BOOL screen = !pDC->IsPrinting();
    const BOOL handles = screen && pView && pView->m_bActive;
    const BOOL shift = GetKeyState(VK_SHIFT) < 0;
    for (POSITION pos = m_objects.GetHeadPosition(); pos;) {
        CDrawObj* p = static_cast<CDrawObj*>(m_objects.GetNext(pos));
        p->Draw(pDC, 1);
        if (!screen) continue;
        p->DrawCenterMark(pDC, m_gridColor);
        if (handles && pView->IsSelected(p)) {
            if (!shift) WidenFlatLine(p);
            p->DrawHandles(pDC, 1);
        }
    }
}
