// The graph creation wizard: the user picks a formula template of one of ten families, types its
// parameters and gets one graph definition (formulas, mode and domain bounds as texts).
#pragma once

#include "figure_editor/graphs/dialogs/BitmapListBox.h"
#include "platform/afxwin/CommonControls.h"
#include "platform/afxwin/Dialog.h"

// The family tabs.
class CGraphFamilyTab : public CTabCtrl {
public:
    ~CGraphFamilyTab() override = default;
};

class CGraphWizardDlg : public CDialog {
    DECLARE_DYNAMIC(CGraphWizardDlg)
public:
    enum { IDD = 176 };
    explicit CGraphWizardDlg(CWnd* pParent = nullptr);

    // The results after IDOK, each a copy.
    CString GetFormula1() const { return m_strFormula1; }
    CString GetFormula2() const { return m_strFormula2; }
    int GetMode() const { return m_nMode; }
    CString GetDefMin() const { return m_strDefMin; }
    CString GetDefMax() const { return m_strDefMax; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnTemplateChange();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnFamilyChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnKeypad(UINT nID);
    afx_msg void OnParameterFocus(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    void FillTemplates(int nFamily);
    void ShowTemplate();
    void Refuse(int nParameter, const CString& text, const CString& caption);

    CBitmapListBox m_lstTemplates;
    CGraphFamilyTab m_tabFamilies;
    CFont m_fontLabel;
    CFont m_fontEdit;
    int m_nParameter = 1;
    int m_nMode = -1;
    int m_nError = 0;
    CString m_strFormula1;
    CString m_strFormula2;
    CString m_strDefMin;
    CString m_strDefMax;
};
