#include "sheet_editor/shell/PageSetupSheet.h"

IMPLEMENT_DYNAMIC(CPageSetupSheet, CPropertySheet)

CPageSetupSheet::CPageSetupSheet(CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(32791, pParentWnd, iSelectPage) {
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    AddPage(&m_SizePage);
    AddPage(&m_MarginPage);
    AddPage(&m_FieldPage);
}
