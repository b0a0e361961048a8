// The adapter holds nothing: every call reads the committed list as it is now. Records that are
// not questions are not counted.
#include "question_search/data/query/WdsToFormatAdapter.h"

#include "question_search/data/query/SQLStatementProcessor.h"

namespace {

// Calls f on each committed question of the storage, in list order.
template <class F> void ForEachQuestion(CWDSListTypeBase* pStorage, F f) {
    if (!pStorage) return;
    const CWdsRecordList& committed = pStorage->GetCommittedList();
    for (POSITION pos = committed.GetHeadPosition(); pos;)
        if (const auto* q = dynamic_cast<const WDS_DATA_SELECTQUESTION_BASE*>(committed.GetNext(pos))) f(*q);
}

} // namespace

// The cast yields null both when nothing is registered at the position and when the storage there
// is not a list type; ForEachQuestion then visits nothing, so the counts are 0 and the output
// buffers stay untouched.
CWDSListTypeBase* WdsToFormatAdapterUlmarc::GetQuestionStorage() const {
    return dynamic_cast<CWDSListTypeBase*>(
        CSQLStatementProcessor::GetInstance()->GetStorage(kQuestionStorage));
}

int WdsToFormatAdapterUlmarc::CountSelectedQuestions() {
    int n = 0;
    ForEachQuestion(GetQuestionStorage(), [&](const WDS_DATA_SELECTQUESTION_BASE& q) { n += q.nSubId == 0; });
    return n;
}

int WdsToFormatAdapterUlmarc::GetQuestionCount() {
    int n = 0;
    ForEachQuestion(GetQuestionStorage(), [&](const WDS_DATA_SELECTQUESTION_BASE&) { ++n; });
    return n;
}

// The caller provides GetQuestionCount() times kNumberingInts ints, since both walk the same
// records. Records 7/0, 7/1 and 9/0 without own answers give 1,0,1,0,0,0, then 1,1,1,1,1,0, then
// 2,0,1,0,0,0.
void WdsToFormatAdapterUlmarc::GetQuestionNumbering(int* pOut) {
    if (!pOut) return;
    int number = 0, sequence = 0, previous = -1;
    ForEachQuestion(GetQuestionStorage(), [&](const WDS_DATA_SELECTQUESTION_BASE& q) {
        if (q.nQuestionId != previous) {
            ++number;
            sequence = 0;
            previous = q.nQuestionId;
        } else {
            ++sequence;
        }
        // The place in the group decides, not the sub id: the record that opens a group shows its
        // answers only with nOwnAnswer 1, later ones always.
        const int answers = sequence > 0 || q.nOwnAnswer == 1 ? 1 : 0;
        const int row[kNumberingInts] = {number, sequence, 1, answers, answers, 0};
        for (int v : row) *pOut++ = v;
    });
}

// Pairs come in the same order as the numbering rows, so entry i of both describes one question.
void WdsToFormatAdapterUlmarc::GetQuestionKeys(int* pOut) {
    if (!pOut) return;
    ForEachQuestion(GetQuestionStorage(), [&](const WDS_DATA_SELECTQUESTION_BASE& q) {
        *pOut++ = q.nQuestionId;
        *pOut++ = q.nSubId;
    });
}
