/*
 * Runs the answer display dialog around a check grid. The caller hands in its rows before the
 * dialog runs, the buttons and the grid change the check boxes, and the caller then fetches the
 * states into rows of its own.
 */
#include "sheet_editor/shell/AnswerDisplayDlg.h"

IMPLEMENT_DYNAMIC(CAnswerDisplayDlg, CDialog)

BEGIN_MESSAGE_MAP(CAnswerDisplayDlg, CDialog)
ON_COMMAND_RANGE(IDC_ANSWER_SHOW_FIELDS, IDC_ANSWER_SHOW_EXPLANATIONS, OnShowAll)
END_MESSAGE_MAP()

CAnswerDisplayDlg::CAnswerDisplayDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CAnswerDisplayDlg::SetQuestionRows(const AnswerDisplayRow* rows, int count) {
    if (count <= 0 || !rows) return;
    m_Preview.m_Rows.assign(rows, rows + count);
    LoadAnswerChecks(rows, count, &m_Preview.m_Checks);
}

// m_Rows keeps the states it was loaded with; the edits are in the check cells alone.
BOOL CAnswerDisplayDlg::GetQuestionRows(AnswerDisplayRow* rows, int count) const {
    if (count <= 0 || !rows || m_Preview.m_Rows.empty()) return FALSE;
    StoreAnswerChecks(m_Preview.m_Checks, rows, count);
    return TRUE;
}

BOOL CAnswerDisplayDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Preview.CreateOverPlaceholder(this, 1017);
    // FALSE keeps the dialog manager from giving the focus to its default control.
    return FALSE;
}

void CAnswerDisplayDlg::OnShowAll(UINT nID) {
    m_Preview.ApplyButton((int)nID);
}
