// Page 4 of the search wizard (dialog 2009): the questions that go into the sheet. The question tree lists
// what the earlier pages allow; the check-tree list shows each big question followed by its
// small ones, filtered by source, with a preview of the focused question below it.
#pragma once
#include "question_search/MDlgPreview.h"
#include "question_search/QmpViewer.h"
#include "question_search/data/query/QSelector.h"
#include "question_search/wizard/CheckTreeListCtrl.h"
#include "question_search/wizard/SelectDlgBase.h"

enum {
    IDC_QUESTION_LIST = 3040,
    IDC_QUESTION_COUNT = 3037,
    IDC_QUESTION_HEADING_NAME = 3038,
    IDC_QUESTION_HEADING_LABEL = 3045,
    IDC_QUESTION_COUNT_LABEL = 3044,
    IDC_CHECK_ALL = 3033,
    IDC_CLEAR_ALL = 3032,
    IDC_SHOW_PREVIEW = 15020,
    IDC_PREVIEW_PLACE = 15019,
    IDC_FILTER_GROUP = 3039,
    IDC_FILTER_TEXTBOOK = 3034,
    IDC_FILTER_WORKBOOK = 3035,
    IDC_FILTER_SUPPLEMENT = 3036,
    IDC_QUESTION_NOTE1 = 3041,
    IDC_QUESTION_NOTE2 = 3042,
    IDC_QUESTION_NOTE3 = 3043,
};

class CDlgSelectQuestion : public CSelectDlgConcreteBase, public CWizardSingleton<CDlgSelectQuestion> {
public:
    enum { IDD = 2009, kFilterCount = 3 };

    explicit CDlgSelectQuestion(CWnd* pParent);
    ~CDlgSelectQuestion() override;

    int Enter() override;
    int Leave() override;
    void LayoutControls() override;
    CWizardDataStorageBase* CreateStorage() override;
    void SetHeadingLabel(const CString& strText) override { m_strHeadingLabel = strText; }
    void SetHeadingName(const CString& strText) override { m_strHeadingName = strText; }

    // A question is committed in the storage.
    virtual BOOL HasSelection();
    virtual void ClearSelection();
    // Complete while an item is fully checked.
    virtual void UpdateStepState();
    virtual void UpdateButtons();
    virtual void UpdateCount();
    virtual void RebuildList();
    virtual void UpdatePreview();

    // What the tests look at.
    ListCtrlForQuestion& GetList() { return m_List; }
    QmpViewer& GetViewer() { return m_Viewer; }
    QSelector& GetSelector() { return m_Selector; }
    int IsPreviewOn() const { return m_bPreview; }

    CWDSSelectQuestion* GetQuestionStorage() const { return static_cast<CWDSSelectQuestion*>(GetStorage()); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnCheckAll();
    afx_msg void OnClearAll();
    afx_msg void OnFilter();
    afx_msg void OnShowPreview();
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // The guard of the list: a question that is not in the database is unchecked only when the
    // teacher says so.
    BOOL AllowUncheck(DWORD_PTR itemData, int* pAsked);
    int AskUncheck();
    void SetAllChecks(int nState, int nFocusId);
    void TurnPreviewOff();

    QmpViewer m_Viewer;
    QSelector m_Selector;
    ListCtrlForQuestion m_List;
    int m_nCount = 0;
    CString m_strHeadingName;
    CString m_strHeadingLabel;
    int m_bPreview = 0;
    int m_bFilter[kFilterCount] = {1, 1, 1};
    int m_nListHeight = -1;
};
