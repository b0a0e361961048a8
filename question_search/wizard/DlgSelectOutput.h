// Page 5 of the search wizard (dialog 2008): what the search produces — a sheet for the sheet editor, HTML,
// Word or Ichitaro — whether the search stays open afterwards, and the paper and layout settings.
#pragma once
#include "question_search/wizard/SelectDlgBase.h"

enum {
    IDC_OUTPUT_EDITOR = 3030,
    IDC_OUTPUT_HTML = 3031,
    IDC_OUTPUT_WORD = 3604,
    IDC_OUTPUT_ICHITARO = 3605,
    IDC_KEEP_SEARCH = 3029,
    IDC_PAGE_SETUP = 3606,
    IDC_LAYOUT_SETUP = 3607,
};

class CDlgSelectOutput : public CSelectDlgConcreteBase, public CWizardSingleton<CDlgSelectOutput> {
public:
    enum { IDD = 2008 };
    explicit CDlgSelectOutput(CWnd* pParent) : CSelectDlgConcreteBase(IDD, pParent) {}

    int Enter() override;
    CWizardDataStorageBase* CreateStorage() override;
    void SetStepComplete(int) override;
    void LayoutControls() override {}
    // Disables Word and Ichitaro where they are not available.
    virtual void ApplyAvailability();

    CWDSSelectOutput* GetOutputStorage() const { return static_cast<CWDSSelectOutput*>(GetStorage()); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnKeep();
    afx_msg void OnFormat();
    afx_msg void OnPageSetup();
    afx_msg void OnLayoutSetup();
    DECLARE_MESSAGE_MAP()

private:
    int m_bResearch = 0;
    int m_bKeep = 1;
    int m_nFormat = 0;
    bool m_bInitialised = false;
};
