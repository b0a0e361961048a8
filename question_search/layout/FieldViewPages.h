// Two pages with their own templates that neither sheet adds: per big question, which fields are
// shown ("表示", 806) and whether question and answer field stand side by side ("幅", 807). With
// "（すべての大問）" selected they show what all big questions share (nothing, or the
// indeterminate check, where they differ), and a change applies to all.
#pragma once
#include "platform/afxwin/PropertySheet.h"
#include "question_search/layout/ThreeStateCheckButton.h"

#include <vector>

struct FieldViewRecord {
    int nBig;
    int bNewOnly; // apply to newly added questions only
    int nChoice;  // 0 to 4
};
struct FieldWidthRecord {
    int nBig;
    int bNewOnly;
    int bSameSize; // answer field and answer the same size
    int nChoice;   // 0 no width, 1 side by side
};

// What the two pages share: the list of big questions and the "all" rule.
class CPropPageFieldPerQuestion : public CPropertyPage {
    DECLARE_DYNAMIC(CPropPageFieldPerQuestion)
public:
    enum { IDC_BIG_LIST = 1001, IDC_CHOICE_FIRST = 1002 };
    CPropPageFieldPerQuestion(UINT nIDTemplate, int nChoices);
    // The selected entry: 0 "（すべての大問）", i the i-th big question.
    int GetSelection() const { return m_nSelection; }
    void Select(int nEntry);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelChange();
    afx_msg void OnChoice(UINT nID);

    virtual int Count() const = 0;
    virtual int BigNumber(int i) const = 0;
    // Field f of record i (0 is the choice, then the page's flags).
    virtual int Field(int i, int f) const = 0;
    virtual void SetField(int i, int f, int value) = 0;
    // The flags' check boxes, in field order from 1.
    virtual std::vector<CThreeStateCheckButton*> Checks() = 0;
    virtual UINT CheckId(int f) const = 0;
    virtual void UpdateEnabling() {}

    // The value the selection shows: the common one, or -1 where they differ.
    int Shown(int f) const;
    void ShowSelection();
    void StoreSelection();
    DECLARE_MESSAGE_MAP()

    int m_nChoices;
    int m_nSelection = 0;
};

// The records of such a page: kept as given, handed back as they stand.
template <class Record> class CPropPageFieldRecords : public CPropPageFieldPerQuestion {
public:
    using CPropPageFieldPerQuestion::CPropPageFieldPerQuestion;
    virtual void SetValues(const Record* records, int count) {
        m_Records.assign(records, records + (records && count > 0 ? count : 0));
    }
    virtual void GetValues(Record* out, int count) {
        for (int i = 0; out && i < count && i < (int)m_Records.size(); ++i) out[i] = m_Records[(size_t)i];
    }

protected:
    int Count() const override { return (int)m_Records.size(); }
    int BigNumber(int i) const override { return m_Records[(size_t)i].nBig; }
    std::vector<Record> m_Records;
};

class CPropPageFieldView : public CPropPageFieldRecords<FieldViewRecord> {
    DECLARE_DYNCREATE(CPropPageFieldView)
public:
    enum { IDD = 806, IDC_NEW_ONLY = 1010 };
    CPropPageFieldView();
    CThreeStateCheckButton m_NewOnly;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int Field(int i, int f) const override;
    void SetField(int i, int f, int value) override;
    std::vector<CThreeStateCheckButton*> Checks() override { return {&m_NewOnly}; }
    UINT CheckId(int) const override { return IDC_NEW_ONLY; }
};

class CPropPageFieldWidth : public CPropPageFieldRecords<FieldWidthRecord> {
    DECLARE_DYNCREATE(CPropPageFieldWidth)
public:
    enum { IDD = 807, IDC_SAME_SIZE = 1010, IDC_NEW_ONLY = 1011 };
    CPropPageFieldWidth();
    CThreeStateCheckButton m_SameSize;
    CThreeStateCheckButton m_NewOnly;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int Field(int i, int f) const override;
    void SetField(int i, int f, int value) override;
    std::vector<CThreeStateCheckButton*> Checks() override { return {&m_SameSize, &m_NewOnly}; }
    UINT CheckId(int f) const override { return f == 1 ? IDC_SAME_SIZE : IDC_NEW_ONLY; }
    void UpdateEnabling() override;
};
