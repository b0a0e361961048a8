/*
 * Asks for one whole number, showing texts and enforcing limits that the caller sets beforehand.
 * The exchange only converts the text, and OnOK checks the range itself so it can show its own
 * message.
 */
#include "figure_editor/dialogs/NumberInputDlg.h"

#include "figure_editor/dialogs/InputDiagram.h"
#include "platform/afxwin/DataExchange.h"
#include "platform/afxwin/UiServices.h"

IMPLEMENT_DYNAMIC(CNumberInputDlg, CDialog)

namespace {
const UINT kPrompt = 1128, kUnit = 1129, kHint = 1130, kValue = 1131;
} // namespace

CNumberInputDlg::CNumberInputDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CNumberInputDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kValue, m_nValue);
    DDX_Text(pDX, kPrompt, m_strPrompt);
    DDX_Text(pDX, kUnit, m_strUnit);
    DDX_Text(pDX, kHint, m_strHint);
}

BOOL CNumberInputDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    return TRUE;
}

void CNumberInputDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Both limits are accepted: with 3 to 99, 3 and 99 pass while 2 and 100 keep the dialog open
    // with the entry selected for retyping.
    if (m_nValue < m_nMin || m_nValue > m_nMax) {
        CString text;
        text.Format(CString(u"%d から %d までの整数を入力してください").GetString(), m_nMin, m_nMax);
        AfxGetUiServices()->MessageBox(this, text, CString(u"入力チェック"), MB_OK | MB_ICONEXCLAMATION);
        FocusEditSelected(this, kValue);
        return;
    }
    EndDialog(IDOK);
}
