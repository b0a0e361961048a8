#include "question_search/wizard/DlgSelectQuestion.h"

int CDlgSelectQuestion::Enter() {
    UpdateHeading();
    UpdateStepState();
    return kEnterDone;
}

int CDlgSelectQuestion::Leave() {
    UpdateStepState();
    return kEnterDone;
}

BOOL CDlgSelectQuestion::HasSelection() {
    return !GetQuestionStorage()->GetCommitted().IsEmpty();
}

void CDlgSelectQuestion::ClearSelection() {
    GetQuestionStorage()->Reset();
    ReportStepComplete(0);
}

void CDlgSelectQuestion::UpdateStepState() {
    ReportStepComplete(HasSelection() ? 1 : 0);
}
