// The page-setup and layout dialogs of the print-format manager, behind one interface, so that
// the generation links no window code: the program installs the sheets that show them. Without
// one installed, both dialogs are closed at once as if cancelled.
#pragma once
#include "question_search/generation/QmpLayout.h"

class CWnd;

class QmpFormatDialogs {
public:
    // The dialog page settings to show and edit; TRUE when closed with OK (then the settings
    // hold what the pages returned).
    virtual bool RunPageSetup(CWnd* pOwner, QmpPageSettings* pSettings) = 0;
    // The layout sheet: the field sequence, the question layouts and the big question records
    // (copies the manager keeps only on OK); its placement page only with bPlacement.
    virtual bool RunLayout(CWnd* pOwner, bool bResearch, bool bPlacement, int* pFieldSequence,
                           std::vector<QmpQuestionLayout>* pLayouts,
                           std::vector<QmpBigQuestionRecord>* pBigQuestions) = 0;
    virtual ~QmpFormatDialogs() = default;
};
