/*
 * Exchanges the zoom percentage with its edit field; the spin control and the validation must keep
 * the same limits.
 */
#include "sheet_editor/shell/ViewZoomDlg.h"

#include "gui/MatrixSizeDlg.h"
#include "platform/afxwin/DataExchange.h"

IMPLEMENT_DYNAMIC(CViewZoomDlg, CDialog)

CViewZoomDlg::CViewZoomDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CViewZoomDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1190, m_nZoom);
    // DDV validates the control of the DDX call just before it, so the two stay adjacent.
    DDV_MinMaxUInt(pDX, m_nZoom, 50, 200);
}

BOOL CViewZoomDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetSpinRange(this, 1191, 50, 200);
    return TRUE;
}
