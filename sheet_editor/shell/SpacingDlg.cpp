/*
 * Edits a spacing as points text and converts it back on OK. Data exchange only moves m_strSpacing
 * to and from the edit; FormatPointsText and ReadSpacingText convert between that text and
 * m_nSpacing. Spin clicks go to OnSpacingSpin, which decides whether the spin makes its own
 * change.
 */
#include "sheet_editor/shell/SpacingDlg.h"

#include "gui/MatrixSizeDlg.h"
#include "model/core/Units.h"
#include "platform/afxwin/CommonControls.h"
#include "platform/afxwin/DataExchange.h"
#include "sheet_editor/shell/SpacingText.h"

IMPLEMENT_DYNAMIC(CSpacingDlg, CDialog)

CSpacingDlg::CSpacingDlg(UINT nIDTemplate, UINT nEditID, UINT nSpinID, const char16_t* caption, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_nEditID(nEditID), m_nSpinID(nSpinID), m_pszCaption(caption) {}

void CSpacingDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, m_nEditID, m_strSpacing);
}

BOOL CSpacingDlg::OnInitDialog() {
    // Must precede the base call, whose data exchange copies m_strSpacing into the edit.
    FormatPointsText(m_nSpacing, m_strSpacing);
    CDialog::OnInitDialog();
    SetSpinRange(this, m_nSpinID, 0, 10);
    return TRUE;
}

BOOL CSpacingDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && hdr->idFrom == m_nSpinID && hdr->code == UDN_DELTAPOS) {
        OnSpacingSpin(this, m_nEditID, hdr, pResult);
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

void CSpacingDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // A refused text keeps the dialog open.
    if (!ReadSpacingText(this, m_strSpacing, m_pszCaption, &m_nSpacing)) return;
    EndDialog(IDOK);
}
