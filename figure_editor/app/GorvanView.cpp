#include "figure_editor/app/GorvanView.h"

#include "figure_editor/app/GorvanDoc.h"

IMPLEMENT_DYNCREATE(CGorvanView, CView)

CGorvanDoc* CGorvanView::GetDocument() const {
    return dynamic_cast<CGorvanDoc*>(m_pDocument);
}

void CGorvanView::InvalidateObject(CDrawObj*) {
    Invalidate(FALSE);
}

void CGorvanView::OnDraw(CDC*) {}
