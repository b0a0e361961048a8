// One restorer per page storage: it turns its section of the re-search information into the
// page's selection, writes the section from the selection, and (for the question page) lists
// the sheet's questions. Restorers live for one read or one write.
#pragma once
#include "platform/afx/File.h"
#include "platform/afx/String.h"
#include "question_search/SearchInfo.h"
#include "question_search/data/selection/WizardDataStorage.h"

class CUnicodeFileGenerator;

class CRestoreWDSExecutorBase {
public:
    explicit CRestoreWDSExecutorBase(CWizardDataStorageBase* pStorage) : m_pStorage(pStorage) {}
    CRestoreWDSExecutorBase(const CRestoreWDSExecutorBase&) = delete;
    CRestoreWDSExecutorBase& operator=(const CRestoreWDSExecutorBase&) = delete;

    virtual void Prepare() {}
    virtual void RestoreLine(const char* pszText) { Restore(CString(pszText)); }
    virtual void Restore(const CString& strValue) = 0;
    virtual void Finish() {}
    virtual void Write(CFile& /*file*/) {}
    virtual void SetVersion(double dVersion) { m_dVersion = dVersion; }
    // Up to four hexadecimal digits; a group that does not start with one gives 0.
    virtual int ParseHex4(const CString& strValue) const;
    virtual double GetVersion() const { return m_dVersion; }
    virtual ~CRestoreWDSExecutorBase() = default;

    // A decimal value as the C library reads it, clamped to an int: no digit gives 0.
    static int ParseDecimal(const CString& strValue);

protected:
    void WriteLine(CFile& file, const CString& strLine);

    CWizardDataStorageBase* m_pStorage;
    double m_dVersion = 1.0;
    // Values given to this restorer so far, in file order, whatever section they came from.
    int m_nValues = 0;
};

class CRestoreWDSExecutorBook : public CRestoreWDSExecutorBase {
public:
    using CRestoreWDSExecutorBase::CRestoreWDSExecutorBase;
    void Restore(const CString& strValue) override;
    void Write(CFile& file) override;
    CWDSSelectBook* GetStorage() const { return static_cast<CWDSSelectBook*>(m_pStorage); }
};

class CRestoreWDSExecutorIndex : public CRestoreWDSExecutorBase {
public:
    using CRestoreWDSExecutorBase::CRestoreWDSExecutorBase;
    void Restore(const CString& strValue) override;
    void Finish() override;
    virtual void WriteLevel(CFile& file, int nLevel);
    CWDSSelectIndex* GetStorage() const { return static_cast<CWDSSelectIndex*>(m_pStorage); }
    // Four characters a key; the first empty group ends the keys, the rest stay 0.
    virtual void ParseKeys(const CString& strValue, int* pKeys) const;
    // Keys 0 to the level, "%04x" each.
    virtual CString KeyText(const int* pKeys, int nLevel) const;

private:
    bool m_bRestored = false;
};

class CRestoreWDSExecutorQuestion : public CRestoreWDSExecutorBase {
public:
    using CRestoreWDSExecutorBase::CRestoreWDSExecutorBase;
    void Prepare() override;
    void Restore(const CString& strValue) override;
    void Finish() override;
    virtual void WriteFilter(CFile& file);
    virtual void WriteQuestionList(CFile& file, int nKind);
    // In a re-search, the committed questions become the caller's results.
    virtual void ReportResults();
    virtual void SetBookStorage(CWDSSelectBook* pBook) { m_pBook = pBook; }
    CWDSSelectQuestion* GetStorage() const { return static_cast<CWDSSelectQuestion*>(m_pStorage); }
    // The question's path number and small-question flag from M30; both stay 0 when the table
    // no longer holds it.
    virtual void LookupQuestion(WDS_DATA_SELECTQUESTION_BASE& record);

private:
    CWDSSelectBook* m_pBook = nullptr;
};

class CRestoreWDSExecutorOutput : public CRestoreWDSExecutorBase {
public:
    using CRestoreWDSExecutorBase::CRestoreWDSExecutorBase;
    void Restore(const CString& strValue) override;
    void Write(CFile& file) override;
    CWDSSelectOutput* GetStorage() const { return static_cast<CWDSSelectOutput*>(m_pStorage); }
};

class CRestoreWDSExecutorNull : public CRestoreWDSExecutorBase {
public:
    CRestoreWDSExecutorNull() : CRestoreWDSExecutorBase(nullptr) {}
    void Restore(const CString&) override {}
};
