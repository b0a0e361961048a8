// The print-format manager's two dialogs on the layout sheets: what the search run installs, so
// that the generation itself links no window code.
#pragma once
#include "question_search/generation/QmpFormatDialogs.h"

class QmpLayoutDialogs : public QmpFormatDialogs {
public:
    // The one the run installs.
    static QmpLayoutDialogs* Instance();
    bool RunPageSetup(CWnd* pOwner, QmpPageSettings* pSettings) override;
    bool RunLayout(CWnd* pOwner, bool bResearch, bool bPlacement, int* pFieldSequence,
                   std::vector<QmpQuestionLayout>* pLayouts,
                   std::vector<QmpBigQuestionRecord>* pBigQuestions) override;
};
