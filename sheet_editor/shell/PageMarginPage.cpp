/*
 * Exchanges the four margins with their edit fields, refusing values outside 0 to 100. Its print
 * buttons close the whole sheet with their own result codes, which tell the caller what to do
 * after applying the settings.
 */
#include "sheet_editor/shell/PageMarginPage.h"

#include "gui/MatrixSizeDlg.h"
#include "platform/afxwin/DataExchange.h"
#include "sheet_editor/shell/PageSetupSheet.h"

IMPLEMENT_DYNAMIC(CPageMarginPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CPageMarginPage, CPropertyPage)
ON_BN_CLICKED(1207, OnPrint)
ON_BN_CLICKED(1208, OnPrintPreview)
END_MESSAGE_MAP()

CPageMarginPage::CPageMarginPage() : CPropertyPage(IDD) {
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void CPageMarginPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, 1005, m_nTop);
    // Each range check directly follows its field's exchange, because a failed check returns the
    // focus to the control exchanged last.
    DDV_MinMaxUInt(pDX, m_nTop, 0, 100);
    DDX_Text(pDX, 1006, m_nBottom);
    DDV_MinMaxUInt(pDX, m_nBottom, 0, 100);
    DDX_Text(pDX, 1007, m_nLeft);
    DDV_MinMaxUInt(pDX, m_nLeft, 0, 100);
    DDX_Text(pDX, 1008, m_nRight);
    DDV_MinMaxUInt(pDX, m_nRight, 0, 100);
}

BOOL CPageMarginPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (UINT spin = 1009; spin <= 1012; ++spin) SetSpinRange(this, spin, 0, 100);
    return TRUE;
}

void CPageMarginPage::EndSheet(int nResult) {
    // EndDialog does not pass through the sheet's OnOK, so the fields are read here first; a
    // margin of 101 keeps the sheet open.
    if (!UpdateData(TRUE)) return;
    if (CPropertySheet* sheet = GetSheet()) sheet->EndDialog(nResult);
}

void CPageMarginPage::OnPrint() {
    EndSheet(IDC_PAGE_PRINT);
}

void CPageMarginPage::OnPrintPreview() {
    EndSheet(IDC_PAGE_PREVIEW);
}
