/*
 * Edits a table's frame switch and its line width, which is typed as points text. OnInitDialog
 * formats m_nWidth before the base call so that data exchange shows it; OnOK parses the text back
 * and closes only on FRAME_WIDTH_OK.
 */
#include "sheet_editor/shell/TableFormatDlg.h"

#include "gui/MatrixSizeDlg.h"
#include "gui/PointsText.h"
#include "model/core/Units.h"
#include "platform/afxwin/DataExchange.h"
#include "sheet_editor/shell/SpacingText.h"

IMPLEMENT_DYNAMIC(CTableFormatDlg, CDialog)

CTableFormatDlg::CTableFormatDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CTableFormatDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, 1027, m_bFrame);
    DDX_Text(pDX, 1028, m_strWidth);
}

BOOL CTableFormatDlg::OnInitDialog() {
    FormatPointsText(m_nWidth, m_strWidth);
    CDialog::OnInitDialog();
    SetSpinRange(this, 1029, 1, 10);
    return TRUE;
}

void CTableFormatDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Both refusals leave the dialog open, but only a bad number brings up a message.
    switch (ParseFrameWidthText(m_strWidth, &m_nWidth)) {
    case FRAME_WIDTH_OK:
        EndDialog(IDOK);
        break;
    case FRAME_WIDTH_BAD_NUMBER:
        ReportBadNumber(this, u"線幅");
        break;
    case FRAME_WIDTH_BAD_FRACTION:
        break; // refused without a word; the entry stays as typed
    }
}
