/*
 * Edits three font sizes held in 0.01 mm but typed in points. The two side sizes travel through
 * strings and the data exchange, while the centre size goes straight to and from its combo box. OK
 * converts everything back before the dialog closes.
 */
#include "sheet_editor/shell/ManualFontSizeDlg.h"

#include "gui/MatrixSizeDlg.h"
#include "model/core/Units.h"
#include "platform/afxwin/DataExchange.h"

IMPLEMENT_DYNAMIC(CManualFontSizeDlg, CDialog)

CManualFontSizeDlg::CManualFontSizeDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_nCenterSize(PointsToUnits(10, 5)), m_nLeftSize(PointsToUnits(10, 5) / 2),
      m_nRightSize(PointsToUnits(10, 5) / 2) {}

void CManualFontSizeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1257, m_CenterBox);
    DDX_Text(pDX, 1305, m_strLeft);
    DDV_MaxChars(pDX, m_strLeft, 4);
    DDX_Text(pDX, 1306, m_strRight);
    DDV_MaxChars(pDX, m_strRight, 4);
}

BOOL CManualFontSizeDlg::OnInitDialog() {
    FormatPointsText(m_nLeftSize, m_strLeft);
    FormatPointsText(m_nRightSize, m_strRight);
    // The base call copies the strings into the edit fields, so they must be formatted before it.
    CDialog::OnInitDialog();
    SetSpinRange(this, 1307, 1, 99);
    SetSpinRange(this, 1308, 1, 99);
    m_CenterBox.Setup();
    m_CenterBox.SetSize(m_nCenterSize);
    const UINT focus[] = {1305, 1257, 1306};
    if (CWnd* w = GetDlgItem(focus[m_nFocus >= 0 && m_nFocus <= 2 ? m_nFocus : 0])) w->SetFocus();
    // FALSE keeps the focus set above; TRUE would let the dialog move it to the first control.
    return FALSE;
}

void CManualFontSizeDlg::OnOK() {
    m_CenterBox.GetSize(&m_nCenterSize);
    if (!UpdateData(TRUE)) return;
    m_nLeftSize = ParsePointsText(m_strLeft);
    m_nRightSize = ParsePointsText(m_strRight);
    EndDialog(IDOK);
}
