#include "question_search/wizard/FatalStop.h"

#include "question_search/data/SearchMessage.h"

void SearchFatalOutOfMemory(CWnd* pWizardWindow) {
    SearchMessageBox(pWizardWindow, SearchMemoryException::GetMessageText(), MB_OK | MB_ICONEXCLAMATION);
    // The message is shown: the run's handler ends it without another.
    throw SearchFatalStop();
}
