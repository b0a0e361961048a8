// The wizard's output page (dialog 2008). For now a plain page over its storage: the output's
// format and whether the search window stays are what its storage holds.
#pragma once
#include "question_search/wizard/SelectDlgBase.h"

class CDlgSelectOutput : public CSelectDlgConcreteBase, public CWizardSingleton<CDlgSelectOutput> {
public:
    enum { IDD = 2008 };
    explicit CDlgSelectOutput(CWnd* pParent) : CSelectDlgConcreteBase(IDD, pParent) {}

    int Enter() override { return kEnterDone; }
    void LayoutControls() override {}
    CWizardDataStorageBase* CreateStorage() override { return new CWDSSelectOutput; }
    // The output step is always complete.
    void SetStepComplete(int /*nComplete*/) override { m_nStepComplete = 1; }

    CWDSSelectOutput* GetOutputStorage() const { return static_cast<CWDSSelectOutput*>(GetStorage()); }
};
