// The conditions that the wizard's committed selections become: one per chosen parent entry for
// an index list (on the index table M20; the question tree turns them into conditions on M30),
// one statement per chosen question for the print data. Every value in them is an integer taken
// from a storage; no text a person typed ever goes into one.
#pragma once
#include "platform/afx/Array.h"
#include "platform/afx/String.h"
#include "question_search/data/selection/WizardDataStorage.h"

// One chosen question and the condition that selects its content row.
struct SSG_SELECT_QUESTION_SQL : WDS_DATA_SELECTQUESTION_KEY {
    CString strStatement;
};

typedef CTypedPtrArray<CPtrArray, CString*> CSqlStatementArray;
typedef CTypedPtrArray<CPtrArray, SSG_SELECT_QUESTION_SQL*> CSqlQuestionArray;

enum { kIndexTable = 20, kQuestionTable = 30, kSpecialPartsTable = 40, kPartsTable = 50 };

class CSQLStatementGeneratorBase {
public:
    explicit CSQLStatementGeneratorBase(CWizardDataStorageBase* pStorage) : m_pStorage(pStorage) {}
    CSQLStatementGeneratorBase(const CSQLStatementGeneratorBase&) = delete;
    CSQLStatementGeneratorBase& operator=(const CSQLStatementGeneratorBase&) = delete;

    virtual CWizardDataStorageBase* SetStorage(CWizardDataStorageBase* pStorage) {
        return m_pStorage = pStorage;
    }
    virtual CWizardDataStorageBase* GetStorage() const { return m_pStorage; }
    virtual ~CSQLStatementGeneratorBase() = default;

protected:
    CWizardDataStorageBase* m_pStorage; // not owned
};

class CSSGSelectBook : public CSQLStatementGeneratorBase {
public:
    using CSQLStatementGeneratorBase::CSQLStatementGeneratorBase;
    // " AND M20SKEY=<book code>"; the code is 0 (no book's) without a book storage.
    virtual void BuildCondition(CString& strCondition);
};

class CSSGSelectIndexBase : public CSQLStatementGeneratorBase {
public:
    CSSGSelectIndexBase(int nDepth, int nLevel, int nNoLevelCondition, CWizardDataStorageBase* pStorage)
        : CSQLStatementGeneratorBase(pStorage), m_nDepth(nDepth), m_nLevel(nLevel),
          m_nNoLevelCondition(nNoLevelCondition) {}

    // One statement per committed entry of the parent storage, or the level condition alone
    // without one.
    virtual void Build(CSqlStatementArray& statements);
    virtual void SetDepth(int nDepth) { m_nDepth = nDepth; }
    virtual void SetLevel(int nLevel) { m_nLevel = nLevel; }
    virtual void SetNoLevelCondition(int nFlag) { m_nNoLevelCondition = nFlag; }
    // " AND " + the condition of each key 0 to the depth.
    virtual void BuildKeyConditions(CString& strText, const WDS_DATA_SELECTINDEX_BASE& record);
    virtual void BuildLevelCondition(CString& strText);
    virtual void AddStatement(const CString& strText, CSqlStatementArray& statements);

protected:
    int m_nDepth;            // the deepest key a parent entry fixes, 0 to 5
    int m_nLevel;            // the level listed: 1 chapter, 2 section, 3 item
    int m_nNoLevelCondition; // nonzero: no level condition
};

class CSSGSelectIndex : public CSSGSelectIndexBase {
public:
    using CSSGSelectIndexBase::CSSGSelectIndexBase;
};

class CSSGSelectQuestionBase : public CSQLStatementGeneratorBase {
public:
    using CSQLStatementGeneratorBase::CSQLStatementGeneratorBase;
    // A statement for each committed question of the storage, in list order.
    virtual void Build(CSqlQuestionArray& statements);
    virtual void FillQuestionSql(SSG_SELECT_QUESTION_SQL& out, const WDS_DATA_SELECTQUESTION_BASE& question);
    virtual void AddQuestionSql(const SSG_SELECT_QUESTION_SQL& record, CSqlQuestionArray& statements);
};

class CSSGSelectQuestion : public CSSGSelectQuestionBase {
public:
    using CSSGSelectQuestionBase::CSSGSelectQuestionBase;
};

// A leading " AND " (in any case) goes.
void StripLeadingAnd(CString& strText);
// A text that is not empty and does not begin with "WHERE" (in any case) gets "WHERE " in front.
void EnsureWhere(CString& strText);
// "M<t>SKEY=<v>" for key 0, "M<t>MK<i>=<v>" for the others.
CString FormatKeyCondition(int nKey, int nValue, int nTable);
// The entries of a level and none deeper; level 0 the books' own rows, level 5 no upper bound.
CString FormatLevelCondition(int nLevel, int nTable);
CString FormatQuestionCondition(int nQuestionId, int nSubId, int nTable);

// Destroys the objects of a pointer array and empties it.
template <class BASE_CLASS, class TYPE> void ClearObjectArray(CTypedPtrArray<BASE_CLASS, TYPE*>& array) {
    for (INT_PTR i = 0; i < array.GetSize(); ++i) delete array.GetAt(i);
    array.RemoveAll();
}
