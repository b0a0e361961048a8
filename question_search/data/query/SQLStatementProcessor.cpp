// An index request looks back from the page before the requesting one to the chapter page for
// the nearest page that restricts the search; its committed entries give one statement each.
// Without one, the book alone restricts the list.
#include "question_search/data/query/SQLStatementProcessor.h"

namespace {

const int kChapterLevel = 1;
const int kSectionLevel = 2;
const int kItemLevel = 3;

// The level of the entries an index level lists.
int EntryLevelOf(int nIndexLevel) {
    // Levels from 3 up all list items, so the question page's 4 gives 3; anything below 1 counts
    // as chapter.
    if (nIndexLevel <= kChapterLevel) return kChapterLevel;
    return nIndexLevel == kSectionLevel ? kSectionLevel : kItemLevel;
}

} // namespace

CSQLStatementProcessorBase::~CSQLStatementProcessorBase() {
    // The statement objects are the processor's own and are deleted; the storages are only taken
    // out of their array.
    ClearStatements();
    ClearQuestionStatements();
    m_Pages.RemoveAll();
    m_Storages.RemoveAll();
}

void CSQLStatementProcessorBase::ClearStringArray(CSqlStatementArray& array) {
    ClearObjectArray(array);
}

void CSQLStatementProcessorBase::ClearStatements() {
    ClearStringArray(m_Statements);
}

void CSQLStatementProcessorBase::ClearQuestionStatements() {
    ClearObjectArray(m_QuestionStatements);
}

CWizardDataStorageBase* CSQLStatementProcessorBase::GetStorage(int nIndex) const {
    // An index out of range gives null, which the callers treat like a page without a storage.
    return nIndex >= 0 && nIndex < m_Storages.GetSize() ? m_Storages.GetAt(nIndex) : nullptr;
}

CSQLStatementProcessor* CSQLStatementProcessor::s_pInstance = nullptr;

CSQLStatementProcessor* CSQLStatementProcessor::GetInstance() {
    if (!s_pInstance) s_pInstance = new CSQLStatementProcessor;
    return s_pInstance;
}

void CSQLStatementProcessor::ReleaseInstance() {
    delete s_pInstance;
    // Cleared so that the next GetInstance builds a new processor; pointers and statement arrays
    // obtained before are no longer valid.
    s_pInstance = nullptr;
}

void CSQLStatementProcessor::SetIndexRequest(int nLevel, int nNoLevelCondition) {
    m_nIndexLevel = nLevel;
    m_nNoLevelCondition = nNoLevelCondition;
}

CSqlStatementArray& CSQLStatementProcessor::BuildIndexStatements() {
    // The returned array is a member that is refilled here, so the strings of an earlier call are
    // deleted and must not be kept.
    ClearStatements();
    const int n = m_nIndexLevel;
    CWizardDataStorageBase* parent = nullptr;
    int depth = 0;
    if (n != kChapterLevel) {
        // Level 4 looks at pages 3, 2 and 1; a larger level starts at the last storage there is.
        for (int i = n - 1 < kStorageCount ? n - 1 : kStorageCount - 1; i >= kChapterLevel; --i) {
            CWizardDataStorageBase* storage = GetStorage(i);
            // A page with everything selected does not narrow the list, so the search goes on to
            // the page before it. If 3 is all selected and 2 is not, the depth is 2 and each entry
            // fixes the book and two keys.
            if (storage && !storage->IsAllSelected()) {
                parent = storage;
                depth = i;
                break;
            }
        }
    }
    CSSGSelectIndex generator(depth, EntryLevelOf(n), m_nNoLevelCondition, parent);
    generator.Build(m_Statements);
    // A parent's entries already name the book as key 0; without a parent it is added here. In
    // front of a chapter list it gives " AND M20SKEY=3 AND M20MK1<>0 AND M20MK2=0", still with the
    // leading " AND " that callers strip.
    if (!parent) {
        CString book;
        BuildBookCondition(book);
        for (INT_PTR i = 0; i < m_Statements.GetSize(); ++i) *m_Statements[i] = book + *m_Statements[i];
    }
    return m_Statements;
}

CSqlQuestionArray& CSQLStatementProcessor::BuildQuestionStatements(BOOL bAlternative) {
    ClearQuestionStatements();
    // A missing storage gives an empty array, not an error.
    CSSGSelectQuestion generator(GetStorage(bAlternative ? kPreviewStorage : kQuestionStorage));
    generator.Build(m_QuestionStatements);
    return m_QuestionStatements;
}

void CSQLStatementProcessor::BuildBookCondition(CString& strCondition) {
    CSSGSelectBook generator(GetStorage(kBookStorage));
    generator.BuildCondition(strCondition);
}

CWDSSelectBook* CSQLStatementProcessor::GetBookStorage() const {
    return dynamic_cast<CWDSSelectBook*>(GetStorage(kBookStorage));
}
