// The page storages of a wizard as the SQL and tree tests set them up: registered with the SQL
// statement processor in page order, filled from short tables of committed entries.
#pragma once
#include "tests/question_search/SearchTestUtil.h"

#include "question_search/data/query/SQLStatementProcessor.h"
#include "question_search/data/selection/WizardDataStorage.h"

#include <array>
#include <vector>

namespace searchtest {

typedef std::array<int, kIndexKeyCount> Keys;

struct Pages {
    CWDSSelectBook book;
    CWDSSelectIndex chapters, sections, items;
    CWDSSelectQuestion questions, preview;

    // Registers the storages with the run's processor, the output page's place left empty.
    void Register() {
        CSQLStatementProcessor* p = CSQLStatementProcessor::GetInstance();
        for (CWizardDataStorageBase* s : std::initializer_list<CWizardDataStorageBase*>{
                 &book, &chapters, &sections, &items, &questions, nullptr, &preview})
            p->AddStorage(s);
    }
    CWDSSelectIndex& Index(int level) { return level == 1 ? chapters : level == 2 ? sections : items; }
    // The index page committed these entries (none: the page restricts to nothing), or
    // everything when all is set.
    void Commit(int level, const std::vector<Keys>& entries, bool all = false) {
        CWDSSelectIndex& s = Index(level);
        s.Reset();
        for (const Keys& k : entries) {
            WDS_DATA_SELECTINDEX e;
            std::copy(k.begin(), k.end(), e.nKeys);
            e.nSelected = 1;
            e.nState = 1;
            s.AddCommitted(&e);
        }
        s.SetAllSelected(all ? 1 : 0);
    }
};

} // namespace searchtest
