/*
 * Joins the three pages into one sheet without Apply or Help buttons, and lets the paper page
 * refuse OK before the base class handles it.
 */
#include "sheet_editor/shell/PageSetupSheet.h"

IMPLEMENT_DYNAMIC(CPageSetupSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CPageSetupSheet, CPropertySheet)
ON_COMMAND(IDOK, OnOK)
END_MESSAGE_MAP()

CPageSetupSheet::CPageSetupSheet(CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(32791, pParentWnd, iSelectPage) {
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    AddPage(&m_SizePage);
    AddPage(&m_MarginPage);
    AddPage(&m_FieldPage);
}

void CPageSetupSheet::OnOK() {
    // A page has no window until it is first shown, so when the sheet opens on page 2 the paper
    // page may have nothing to read.
    if (m_SizePage.GetSafeHwnd() && !m_SizePage.Accept()) {
        SetActivePage(&m_SizePage);
        return;
    }
    CPropertySheet::OnOK();
}
