// The wizard's chapter, section and item pages: the index entries of table M20 that the earlier
// pages allow, any number of them chosen. An entry with chosen questions under it is marked
// "* " and stays selected. A chapter is required; no section or item means no restriction.
#pragma once
#include "platform/afxwin/ListBox.h"
#include "question_search/wizard/SelectDlgBase.h"

struct WDS_DATA_SELECTINDEX;

class CDlgSelectIndexBase : public CSelectDlgConcreteBase {
    DECLARE_DYNAMIC(CDlgSelectIndexBase)
public:
    using CSelectDlgConcreteBase::CSelectDlgConcreteBase;

    int Enter() override;
    int Leave() override;
    void LayoutControls() override;
    CWizardDataStorageBase* CreateStorage() override { return new CWDSSelectIndex; }
    void SetHeadingLabel(const CString& strLabel) override { m_strHeadingLabel = strLabel; }
    void SetHeadingName(const CString& strName) override { m_strHeadingName = strName; }

    virtual BOOL HasSelection();
    virtual void ClearSelection();
    virtual CListBox& GetList() { return m_List; }
    virtual void UpdateStepState();
    virtual void DetermineEntryState(WDS_DATA_SELECTINDEX& record);
    virtual void KeepMarkedEntriesSelected();
    virtual CString FormatEntryNumber(const int* pLevels);
    virtual int GetHeadingNameId() const = 0;
    virtual int GetHeadingLabelId() const = 0;
    virtual int GetListId() const = 0;
    virtual const int* GetBottomStaticIds(int* pCount) const = 0;

    CWDSSelectIndex* GetIndexStorage() const { return static_cast<CWDSSelectIndex*>(GetStorage()); }
    const CString& GetHeadingName() const { return m_strHeadingName; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnListSelChange();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The line of a record: the mark, the number and the title.
    CString LineText(const WDS_DATA_SELECTINDEX& record, const CString& strTitle);

    CListBox m_List;
    CString m_strHeadingName;
    CString m_strHeadingLabel;
};

// The sections and items are complete whatever is chosen.
class CDlgSelectIndexAlwaysComplete : public CDlgSelectIndexBase {
public:
    using CDlgSelectIndexBase::CDlgSelectIndexBase;
    void SetStepComplete(int /*nComplete*/) override { m_nStepComplete = 1; }
};

class CDlgSelectIndex1 : public CDlgSelectIndexBase, public CWizardSingleton<CDlgSelectIndex1> {
public:
    enum { IDD = 2005 };
    explicit CDlgSelectIndex1(CWnd* pParent) : CDlgSelectIndexBase(IDD, pParent) {}
    int GetHeadingNameId() const override { return 3011; }
    int GetHeadingLabelId() const override { return 3016; }
    int GetListId() const override { return 3012; }
    const int* GetBottomStaticIds(int* pCount) const override;
};

class CDlgSelectIndex2 : public CDlgSelectIndexAlwaysComplete, public CWizardSingleton<CDlgSelectIndex2> {
public:
    enum { IDD = 2006 };
    explicit CDlgSelectIndex2(CWnd* pParent) : CDlgSelectIndexAlwaysComplete(IDD, pParent) {}
    int GetHeadingNameId() const override { return 3017; }
    int GetHeadingLabelId() const override { return 3022; }
    int GetListId() const override { return 3018; }
    const int* GetBottomStaticIds(int* pCount) const override;
};

class CDlgSelectIndex3 : public CDlgSelectIndexAlwaysComplete, public CWizardSingleton<CDlgSelectIndex3> {
public:
    enum { IDD = 2007 };
    explicit CDlgSelectIndex3(CWnd* pParent) : CDlgSelectIndexAlwaysComplete(IDD, pParent) {}
    int GetHeadingNameId() const override { return 3023; }
    int GetHeadingLabelId() const override { return 3028; }
    int GetListId() const override { return 3024; }
    const int* GetBottomStaticIds(int* pCount) const override;
};
