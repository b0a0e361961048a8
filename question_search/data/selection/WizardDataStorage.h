// What each page of the search wizard has chosen: the book page's book or field, and for the
// index pages and the question page the entries the page shows (candidates) and those the
// teacher confirmed on leaving it (the committed list). The SQL generators read the committed
// lists of the earlier pages; the restore of a re-search writes them back.
//
// A storage owns every record on its lists. A record copy that cannot be allocated throws
// SearchMemoryException, which ends the run; the storage is left as it was.
#pragma once
#include "platform/afx/List.h"
#include "platform/afx/String.h"
#include "question_search/data/selection/WizardDataRecords.h"

typedef CTypedPtrList<CPtrList, WDS_DATA_LISTTYPE_BASE*> CWdsRecordList;

class CWizardDataStorageBase {
public:
    CWizardDataStorageBase() = default;
    CWizardDataStorageBase(const CWizardDataStorageBase&) = delete;
    CWizardDataStorageBase& operator=(const CWizardDataStorageBase&) = delete;

    virtual void Reset() = 0;
    // The page puts no restriction on the search: every entry it offers counts as chosen.
    virtual int SetAllSelected(int nAllSelected);
    virtual int IsAllSelected() const { return m_nAllSelected; }
    virtual ~CWizardDataStorageBase() = default;

protected:
    int m_nAllSelected = 1;
};

class CWDSSelectBook : public CWizardDataStorageBase {
public:
    enum { kByBook = 0, kByField = 1 };
    // The book codes whose index numbers run wide (two digits at every level).
    enum { kWideBookA = 120, kWideBookB = 190 };

    CWDSSelectBook() { Reset(); }

    void Reset() override;
    // A book always restricts the search: the flag stays 0.
    int SetAllSelected(int nAllSelected) override;
    int IsAllSelected() const override { return m_nAllSelected; }
    ~CWDSSelectBook() override = default;
    virtual void SetBookCode(int nCode) { m_nBookCode = nCode; }
    virtual int GetBookCode() const { return m_nBookCode; }
    virtual void SetBookName(const CString& strName) { m_strBookName = strName; }
    virtual CString GetBookName() const { return m_strBookName; }
    virtual void SetMode(int nMode) { m_nMode = nMode; }
    virtual int GetMode() const { return m_nMode; }
    // "書籍" or "分野".
    virtual CString GetModeText() const;
    virtual BOOL IsFieldMode() const { return m_nMode == kByField; }
    virtual BOOL IsFieldModeValue(int nMode) const { return nMode == kByField; }
    // A field's code has 9 as its second digit written with "%03d".
    virtual BOOL IsFieldCode(int nCode) const;
    virtual BOOL IsCode120Or190() const { return m_nBookCode == kWideBookA || m_nBookCode == kWideBookB; }

private:
    int m_nMode = kByBook;
    int m_nBookCode = 0; // M10SKEY, the M20SKEY of its index rows
    CString m_strBookName;
};

class CWDSListTypeBase : public CWizardDataStorageBase {
public:
    CWDSListTypeBase() = default;

    void Reset() override;
    ~CWDSListTypeBase() override;
    virtual void ClearCandidates();
    // Appends a copy of the record; the copy.
    virtual WDS_DATA_LISTTYPE_BASE* AddCandidate(const WDS_DATA_LISTTYPE_BASE* pRecord);
    virtual void SetCandidateSelected(int nIndex, int nSelected);
    // The selected candidates become the committed list, in order; the others are destroyed.
    virtual void Commit();
    virtual WDS_DATA_LISTTYPE_BASE* FindCommitted(const WDS_DATA_LISTTYPE_BASE* pKey) const;
    virtual WDS_DATA_LISTTYPE_BASE* AddCommitted(const WDS_DATA_LISTTYPE_BASE* pRecord);
    virtual CWdsRecordList& GetCandidates() { return m_Candidates; }
    virtual CWdsRecordList& GetCommitted() { return m_Committed; }
    virtual WDS_DATA_LISTTYPE_BASE* GetCandidateAt(int nIndex) const;
    virtual void DeleteRecord(WDS_DATA_LISTTYPE_BASE* pRecord);
    virtual void ClearCommitted();
    // A new record of the storage's class with the fields the source has; never null.
    virtual WDS_DATA_LISTTYPE_BASE* CloneRecord(const WDS_DATA_LISTTYPE_BASE* pRecord) const = 0;
    virtual BOOL Matches(const WDS_DATA_LISTTYPE_BASE* a, const WDS_DATA_LISTTYPE_BASE* b) const = 0;

    const CWdsRecordList& GetCommittedList() const { return m_Committed; }

protected:
    // Appends a copy to the list; the list stays as it was when the copy cannot be made.
    WDS_DATA_LISTTYPE_BASE* AppendCopy(CWdsRecordList& list, const WDS_DATA_LISTTYPE_BASE* pRecord);
    void ClearList(CWdsRecordList& list);

    CWdsRecordList m_Candidates;
    CWdsRecordList m_Committed;
};

class CWDSSelectIndexBase : public CWDSListTypeBase {
public:
    WDS_DATA_LISTTYPE_BASE* CloneRecord(const WDS_DATA_LISTTYPE_BASE* pRecord) const override;
    // All six keys equal.
    BOOL Matches(const WDS_DATA_LISTTYPE_BASE* a, const WDS_DATA_LISTTYPE_BASE* b) const override;
};

class CWDSSelectIndex : public CWDSSelectIndexBase {
public:
    void Reset() override;
    WDS_DATA_LISTTYPE_BASE* CloneRecord(const WDS_DATA_LISTTYPE_BASE* pRecord) const override;
    virtual void SetCandidateState(int nIndex, int nState);
};

class CWDSSelectQuestionBase : public CWDSSelectIndexBase {
public:
    ~CWDSSelectQuestionBase() override;
    void Reset() override;
    // The chosen (pending) records become the committed list, in the order they were chosen.
    void Commit() override;
    void DeleteRecord(WDS_DATA_LISTTYPE_BASE* pRecord) override;
    WDS_DATA_LISTTYPE_BASE* CloneRecord(const WDS_DATA_LISTTYPE_BASE* pRecord) const override;
    // Six keys, question id, sub id and path number equal.
    BOOL Matches(const WDS_DATA_LISTTYPE_BASE* a, const WDS_DATA_LISTTYPE_BASE* b) const override;
    // Marks a record of the storage's own as chosen: a candidate moves to the pending list (a
    // committed one too, so that the next commit keeps it); a record the storage does not hold
    // is only marked.
    virtual void MarkChosen(WDS_DATA_LISTTYPE_BASE* pRecord);
    virtual WDS_DATA_SELECTQUESTION_BASE* FindChosen(const WDS_DATA_SELECTQUESTION_KEY& key) const;
    // Some committed record's keys 0 to the level are the given ones; with a negative level,
    // the committed list is not empty.
    virtual BOOL HasChosenUnder(const int* pKeys, int nLevel) const;
    // Empties the pending list; its records are not destroyed (they have moved on).
    virtual void ClearPending() { m_Pending.RemoveAll(); }

    const CWdsRecordList& GetPending() const { return m_Pending; }

protected:
    // Destroys the pending records: they are on no other list.
    void DestroyPending();

    CWdsRecordList m_Pending;
};

class CWDSSelectQuestion : public CWDSSelectQuestionBase {
public:
    // The three filters of the question list: bits 1, 2 and 4.
    enum { kFilterCount = 3 };

    CWDSSelectQuestion() { ResetFilters(); }

    // The same question: question id and sub id.
    BOOL Matches(const WDS_DATA_LISTTYPE_BASE* a, const WDS_DATA_LISTTYPE_BASE* b) const override;
    virtual void SetFilter(int nIndex, BOOL bOn);
    virtual void SetFilterMask(WORD wMask) { m_wFilterMask = wMask; }
    virtual BOOL IsFilterOn(int nIndex) const;
    virtual WORD GetFilterMask() const { return m_wFilterMask; }
    virtual void ResetFilters();

private:
    WORD m_wFilterMask = 0;
    WORD m_wFullFilterMask = 0;
};

// The output page's choices: whether the search window stays open after an output, and the
// output's format.
class CWDSSelectOutput : public CWizardDataStorageBase {
public:
    enum { kFormatSheet = 0, kFormatHtml = 1, kFormatWord = 2, kFormatTaro = 3 };

    CWDSSelectOutput() { Reset(); }

    void Reset() override {
        m_nKeepSearchWindow = 1;
        m_nFormat = kFormatSheet;
    }
    virtual void SetKeepSearchWindow(int nKeep) { m_nKeepSearchWindow = nKeep; }
    virtual int GetKeepSearchWindow() const { return m_nKeepSearchWindow; }
    virtual void SetFormat(int nFormat) { m_nFormat = nFormat; }
    virtual int GetFormat() const { return m_nFormat; }

private:
    int m_nKeepSearchWindow = 1;
    int m_nFormat = kFormatSheet;
};
