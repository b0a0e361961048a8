// The SQL statement processor: a service of the search run that keeps the page storages in wizard
// order and turns the committed selections of the earlier pages into the conditions of the next
// query — an index list, the question list, or the content rows of the chosen questions.
//
// The storages are not owned; the pages own them. They belong to the run: the run registers them
// after it creates the processor, and they go with the processor at the run's end, so the next
// run registers its own.
#pragma once
#include "question_search/data/query/SQLStatementGenerator.h"

// The storages' positions.
enum {
    kBookStorage = 0,
    kChapterStorage = 1,
    kSectionStorage = 2,
    kItemStorage = 3,
    kQuestionStorage = 4,
    kOutputStorage = 5,
    kPreviewStorage = 6,
    kStorageCount = 7
};

class CSQLStatementProcessorBase {
public:
    CSQLStatementProcessorBase() = default;
    CSQLStatementProcessorBase(const CSQLStatementProcessorBase&) = delete;
    CSQLStatementProcessorBase& operator=(const CSQLStatementProcessorBase&) = delete;

    virtual void ClearStringArray(CSqlStatementArray& array);
    virtual void ClearStatements();
    virtual void ClearQuestionStatements();
    virtual void AddPage(void* pPage) { m_Pages.Add(pPage); }
    virtual void AddStorage(CWizardDataStorageBase* pStorage) { m_Storages.Add(pStorage); }
    virtual void SetIndexRequest(int nLevel, int nNoLevelCondition) = 0;
    // The conditions of the requested level: valid until the next request or the release.
    virtual CSqlStatementArray& BuildIndexStatements() = 0;
    // One statement per committed question of the question page, or of the preview with
    // bAlternative.
    virtual CSqlQuestionArray& BuildQuestionStatements(BOOL bAlternative) = 0;
    virtual ~CSQLStatementProcessorBase();

    // The storage registered at a position, or null.
    CWizardDataStorageBase* GetStorage(int nIndex) const;

protected:
    CSqlStatementArray m_Statements;
    CSqlQuestionArray m_QuestionStatements;
    CPtrArray m_Pages;
    CTypedPtrArray<CPtrArray, CWizardDataStorageBase*> m_Storages;
};

class CSQLStatementProcessor : public CSQLStatementProcessorBase {
public:
    static CSQLStatementProcessor* GetInstance();
    static void ReleaseInstance();

    // The level number of the requesting page (0 book, 1 chapter, 2 section, 3 item, 4 the
    // question page) and whether the level condition is left out.
    void SetIndexRequest(int nLevel, int nNoLevelCondition) override;
    CSqlStatementArray& BuildIndexStatements() override;
    CSqlQuestionArray& BuildQuestionStatements(BOOL bAlternative) override;
    virtual void BuildBookCondition(CString& strCondition);

    // The book page's storage, when one is registered.
    CWDSSelectBook* GetBookStorage() const;

private:
    static CSQLStatementProcessor* s_pInstance;

    int m_nIndexLevel = 0;
    int m_nNoLevelCondition = 0;
};
