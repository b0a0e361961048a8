#include "sheet_editor/shell/FontDefaultSheet.h"

IMPLEMENT_DYNAMIC(CFontDefaultSheet, CPropertySheet)

CFontDefaultSheet::CFontDefaultSheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage) {
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    AddPage(&m_TextPage);
    AddPage(&m_MathPage);
}
