// The question tree: the list the question page offers — every M30 row under the index entries
// chosen on the earlier pages, grouped by entry and ordered by book, index keys, sort key,
// question id and sub id, each labelled with its index number — and, in a re-search, the
// caller's questions that the databases do not hold, merged in.
//
// The unregistered questions and their counter belong to the selector, which lives as long as
// its question page, that is one search run: the next run builds its own, numbered from 1.
#pragma once
#include "platform/afx/List.h"
#include "platform/afx/String.h"
#include "platform/db/Ado.h"
#include "question_search/data/selection/WizardDataRecords.h"

#include <vector>

class CMdbControllerBase;
class CSQLStatementProcessor;

// The questions of the caller's sheet, as the search information lists them.
class SearchInfoQuestions {
public:
    virtual int GetRecordCount() = 0;
    virtual int GetQuestionId(int nIndex) = 0;
    virtual int GetSubId(int nIndex) = 0;

protected:
    ~SearchInfoQuestions() = default;
};

// Source codes and the kinds the question page filters its list by.
enum { kUnregisteredSource = 99, kUnregisteredKind = 9, kNoIndexBook = 999 };

struct QS_NODE final {
    WDS_DATA_SELECTQUESTION_BASE record;
    int nSourceCode = 0; // M30MSYU
    int nCheckState = 0; // the question page's check mark
    CString strText;

    // 9 unregistered, 3 for source 37, 2 for 31 to 36 and 38 up, 1 for 21 to 30, 0 below.
    virtual int GetKind() const;
};

typedef CTypedPtrList<CPtrList, QS_NODE*> CQSNodeList;

class QSelector {
public:
    // The question page's level number for the processor: its own index.
    enum { kQuestionPageLevel = 4 };

    explicit QSelector(SearchInfoQuestions* pCaller = nullptr) : m_pCaller(pCaller) {}
    QSelector(const QSelector&) = delete;
    QSelector& operator=(const QSelector&) = delete;

    // Rebuilds the list; FALSE when a query failed (the controller has said so), the list then
    // empty. A row missing a column throws its _com_error to the caller.
    virtual BOOL Select();
    // Valid until the next Select or the destructor.
    virtual CQSNodeList& GetNodeList() { return m_NodeList; }
    virtual void ClearNodes();
    virtual BOOL LoadQuestions();
    // The caller's questions beyond the databases' ids, once per selector.
    virtual void LoadUnregistered();
    virtual void MergeUnregistered();
    virtual void ReadNode(const _RecordsetPtr& rs, QS_NODE& node);
    // The index number of levels 1 to 3, or a blank for a row of no book's index.
    virtual void GetEntryLabel(CString& strLabel, const int* pKeys);
    virtual ~QSelector();

    void SetCallerQuestions(SearchInfoQuestions* pCaller) { m_pCaller = pCaller; }

protected:
    // The run's services.
    virtual CMdbControllerBase* GetController() const;
    virtual CSQLStatementProcessor* GetProcessor() const;

    CQSNodeList m_NodeList;               // not owning
    std::vector<QS_NODE*> m_Nodes;        // from the database, owned
    std::vector<QS_NODE*> m_Unregistered; // owned
    SearchInfoQuestions* m_pCaller;
    BOOL m_bUnregisteredLoaded = FALSE;
    int m_nUnregisteredCount = 0;
};
