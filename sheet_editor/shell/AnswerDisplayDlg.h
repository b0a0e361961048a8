// Which answer fields, answers and explanations of the sheet are shown: the whole sheet at once
// with three buttons, or question by question in the grid.
#pragma once

#include "platform/afxwin/Dialog.h"
#include "sheet_editor/shell/AnswerDisplayPreview.h"

class CAnswerDisplayDlg : public CDialog {
    DECLARE_DYNAMIC(CAnswerDisplayDlg)
public:
    enum { IDD = 318 };
    explicit CAnswerDisplayDlg(CWnd* pParent = nullptr);

    // Copies count rows into the grid when count > 0.
    void SetQuestionRows(const AnswerDisplayRow* rows, int count);
    // Writes the states of the grid into the caller's count rows; FALSE when count <= 0 or the
    // grid holds no rows.
    BOOL GetQuestionRows(AnswerDisplayRow* rows, int count) const;

    CAnswerDisplayPreview m_Preview;

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnShowAll(UINT nID);
    DECLARE_MESSAGE_MAP()
};
