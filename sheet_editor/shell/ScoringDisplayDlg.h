// Whether scores are printed, in which brackets, and how many points each big and small
// question is worth. The caller hands the rows in, runs the dialog and takes them back.
#pragma once

#include "platform/afxwin/Dialog.h"
#include "platform/gdi/GdiObject.h"
#include "sheet_editor/shell/ScoringGridDlg.h"

class CScoringDisplayDlg : public CDialog {
    DECLARE_DYNAMIC(CScoringDisplayDlg)
public:
    enum { IDD = 256 };
    explicit CScoringDisplayDlg(CWnd* pParent = nullptr);

    int m_nBracketStyle = 0; // 0 "(  )", 1 "[  ]"
    int m_nVisibility = -1;  // 0 hidden, 1 printed

    // A copy of count rows for the grid; count <= 0 leaves the grid as it is.
    void SetScoreRows(const ScoreRow* rows, int count);
    // The rows as the grid holds them; FALSE when count <= 0 or there are none.
    BOOL GetScoreRows(ScoreRow* rows, int count) const;
    // The bracket style the grid follows.
    int GetBracketStyle() const { return m_Grid.m_Rows.m_bracketStyle; }

    CScoringGridDlg m_Grid;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPaint();
    afx_msg void OnVisibilityClicked();
    afx_msg void OnBracketClicked();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyVisibility(int v);
    void ApplyBracketStyle(int style);
    void EnableBrackets();
    CFont m_BoldFont;
};
