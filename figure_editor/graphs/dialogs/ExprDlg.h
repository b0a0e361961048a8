// The definition of one function graph: its form, formulas, domain, line type, accuracy and
// drawing outside the domain, on a copy of the graph record. OK checks every formula first.
#pragma once

#include "figure_editor/controls/LineStyleCombo.h"
#include "figure_editor/graphs/GraphRecords.h"
#include "platform/afxwin/Dialog.h"

class CExprDlg : public CDialog {
    DECLARE_DYNAMIC(CExprDlg)
public:
    enum { IDD = 137 };
    explicit CExprDlg(CWnd* pParent = nullptr);

    void SetData(const GraphAxis& axis, const GraphItem& item);
    void GetData(GraphItem& item) const;
    // Checks formula 1 or 2 as typed; a refusal is reported at its edit.
    BOOL CheckFormula(int nWhich);

    // The typed formulas, read by the caller after OK.
    CString m_strFormula1;
    CString m_strFormula2;
    CString m_strNormal1;
    CString m_strNormal2;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnForm();
    afx_msg void OnKeypad(UINT nID);
    afx_msg void OnFieldFocus(UINT nID);
    afx_msg void OnListSelChange(UINT nID);
    afx_msg void OnListEditChange(UINT nID);
    afx_msg void OnListDropDown(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    void SetUpForm();
    // Reports a refusal and gives the field the focus with its whole text selected.
    void Refuse(UINT nFieldID, const CString& text, const CString& caption);
    CEdit* TargetEdit();

    GraphAxis m_axis{};
    GraphItem m_item{};
    int m_nForm = -1;
    int m_nFormShown = -1;
    BOOL m_bOutside = FALSE;
    CString m_strMin;
    CString m_strMax;
    CString m_strAccuracy;
    int m_nTarget = 1;
    CLineStyleCombo m_cmbLineType;
    CFont m_fontFormula;
    CFont m_fontField;
};
