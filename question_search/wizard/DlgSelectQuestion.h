// The wizard's question page (dialog 2009). For now a plain page over its storage: the check-tree
// list of questions comes later; what is chosen is what its storage holds.
#pragma once
#include "question_search/wizard/SelectDlgBase.h"

class CDlgSelectQuestion : public CSelectDlgConcreteBase, public CWizardSingleton<CDlgSelectQuestion> {
public:
    enum { IDD = 2009 };
    explicit CDlgSelectQuestion(CWnd* pParent) : CSelectDlgConcreteBase(IDD, pParent) {}

    int Enter() override;
    int Leave() override;
    void LayoutControls() override {}
    CWizardDataStorageBase* CreateStorage() override { return new CWDSSelectQuestion; }

    // A question is chosen.
    virtual BOOL HasSelection();
    virtual void ClearSelection();
    virtual void UpdateStepState();

    CWDSSelectQuestion* GetQuestionStorage() const { return static_cast<CWDSSelectQuestion*>(GetStorage()); }
};
