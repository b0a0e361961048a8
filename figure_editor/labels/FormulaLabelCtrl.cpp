#include "figure_editor/labels/FormulaLabelCtrl.h"

#include "platform/gdi/DC.h"

IMPLEMENT_DYNAMIC(CFormulaLabelCtrl, CWnd)

int CFormulaLabelCtrl::GetMathXml(CString& out) {
    return m_root.GetMathXml(out);
}

void CFormulaLabelCtrl::PrepareDC(CDC* pDC) {
    if (!pDC) return;
    pDC->SetMapMode(MM_TEXT);
    POINT origin = {m_mapper.m_nOriginX, m_mapper.m_nOriginY};
    m_mapper.DocToDevice(&origin);
    pDC->SetWindowOrg(origin.x, origin.y);
}
