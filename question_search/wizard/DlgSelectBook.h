// The wizard's first page: a textbook or a field, from the two lists that table M10 fills. A
// change of the choice after later pages hold choices asks first and clears them.
#pragma once
#include "platform/afxwin/ListBox.h"
#include "question_search/wizard/SelectDlgBase.h"

class CDlgSelectBook : public CSelectDlgConcreteBase, public CWizardSingleton<CDlgSelectBook> {
public:
    enum {
        IDD = 2004,
        IDC_BOOK_LIST = 3004,
        IDC_FIELD_LIST = 3005,
        IDC_BY_BOOK = 3006,
        IDC_BY_FIELD = 3007,
        IDC_HELP1 = 3008,
        IDC_HELP2 = 3009,
        IDC_HELP3 = 3010
    };
    explicit CDlgSelectBook(CWnd* pParent) : CSelectDlgConcreteBase(IDD, pParent) {}

    int Enter() override;
    int Leave() override;
    void LayoutControls() override;
    CWizardDataStorageBase* CreateStorage() override { return new CWDSSelectBook; }

    virtual void UpdateStepState();
    virtual void OnListSelChange(CListBox* pList);
    virtual void SwitchList();
    virtual BOOL ConfirmDiscard();
    virtual void ClearLowerPages();

    CWDSSelectBook* GetBookStorage() const { return static_cast<CWDSSelectBook*>(GetStorage()); }
    CListBox& GetBookList() { return m_BookList; }
    CListBox& GetFieldList() { return m_FieldList; }
    int GetMode() const { return m_nMode; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The list of a mode.
    CListBox& ListOf(int nMode);
    afx_msg void OnModeClicked();
    afx_msg void OnBookSelChange() { OnListSelChange(&m_BookList); }
    afx_msg void OnFieldSelChange() { OnListSelChange(&m_FieldList); }
    DECLARE_MESSAGE_MAP()

    CListBox m_FieldList;
    CListBox m_BookList;
    int m_nMode = 0;
    int m_nCurrentSel = -1;
    int m_nRememberedSel = -1;
};
