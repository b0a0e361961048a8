/*
 * Asks for a zoom percentage: data exchange moves m_nZoom to and from the edit and refuses values
 * outside the limits, while the up-down control steps the same edit.
 */
#include "figure_editor/app/ZoomDlg.h"

#include "platform/afxwin/CommonControls.h"
#include "platform/afxwin/DataExchange.h"

CZoomDlg::CZoomDlg(CWnd* pParent) : CDialog(IDD_ZOOM, pParent) {}

void CZoomDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ZOOM_VALUE, m_nZoom);
    DDV_MinMaxInt(pDX, m_nZoom, kMinZoom, kMaxZoom);
}

BOOL CZoomDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_ZOOM_SPIN))) {
        spin->SetBuddy(GetDlgItem(IDC_ZOOM_VALUE));
        spin->SetRange(kMinZoom, kMaxZoom);
        spin->SetPos(m_nZoom);
    }
    return TRUE;
}
