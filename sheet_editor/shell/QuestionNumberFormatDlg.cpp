/*
 * Exchanges the chosen styles of big and small questions with two radio groups, and sets the
 * sample in control 1251 to suit the writing direction once the controls exist.
 */
#include "sheet_editor/shell/QuestionNumberFormatDlg.h"

#include "platform/afxwin/DataExchange.h"

IMPLEMENT_DYNAMIC(CQuestionNumberFormatDlg, CDialog)

CQuestionNumberFormatDlg::CQuestionNumberFormatDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CQuestionNumberFormatDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, 1235, m_nBigStyle);
    DDX_Radio(pDX, 1242, m_nSmallStyle);
}

BOOL CQuestionNumberFormatDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(1251, CString(m_nVertical ? u"一" : u"１"));
    return TRUE;
}
