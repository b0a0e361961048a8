// The sheet's question-ID list: provisional numbers for hand-written questions, the list in
// document order for saving and the re-search, and handing a loaded list out to the parts.
#include "model/sheet/EditPrint.h"

#include <map>
#include <tuple>

namespace {

CEditSentence* AsPart(CEditNode* p) {
    return p && NodeTypeOf(p) == NodeCode::EditSentence ? static_cast<CEditSentence*>(p) : nullptr;
}

// The paragraphs of every question, by (big, small), in document order.
typedef std::map<std::pair<int, int>, std::vector<CEditSentence*>> QuestionIndex;

// Tags are read once, here: a part retagged later still stands under its old pair. Parts that
// share a pair keep their sheet order.
QuestionIndex IndexQuestions(CEditPrint* sheet) {
    QuestionIndex index;
    for (int i = 0; i < sheet->GetChildCount(); ++i)
        if (CEditSentence* s = AsPart(sheet->GetEditChild(i)))
            index[{s->m_nBigIndex, s->m_nSmallIndex}].push_back(s);
    return index;
}

CEditSentence* FirstOfKind(const std::vector<CEditSentence*>& parts, int kind) {
    for (CEditSentence* s : parts)
        if (s->m_nPartKind == kind) return s;
    return nullptr;
}

// Gives the question's text part and its first answer field, answer and explanation the ids.
void SetQuestionIds(const std::vector<CEditSentence*>& parts, int questionId, int subId) {
    for (int kind = 1; kind <= 4; ++kind)
        if (CEditSentence* s = FirstOfKind(parts, kind)) {
            s->m_MondaiId.m_nQuestionId = questionId;
            s->m_MondaiId.m_nSubId = subId;
        }
}

} // namespace

void CEditPrint::ClearIdList() {
    for (MONDAI_ID_DATA* p : m_IdList) delete p;
    m_IdList.clear();
}

// Numbers the questions first and copies their ids into records afterwards, so the list carries
// the provisional ids too. An empty sheet returns 0 before ClearIdList is reached, which leaves
// the earlier list standing.
int CEditPrint::BuildQuestionIdList() {
    try {
        if (GetChildCount() == 0) return 0;
        QuestionIndex index = IndexQuestions(this);
        static const std::vector<CEditSentence*> none;
        // Looks up with find, since index[...] would add an entry for a missing pair. A missing
        // pair yields the empty vector, on which FirstOfKind returns null.
        auto partsOf = [&](int big, int small) -> const std::vector<CEditSentence*>& {
            auto it = index.find({big, small});
            return it == index.end() ? none : it->second;
        };
        const int bigCount = CountBigQuestions();
        int t = 1;
        for (int i = 1; i <= bigCount; ++i) {
            CEditSentence* text = FirstOfKind(partsOf(i, 0), 1);
            // The walk counts up from 1 and ends at the first number without a text part, so it
            // needs question numbers without gaps.
            if (!text) break;
            if (text->m_MondaiId.IsUnregistered()) {
                SetQuestionIds(partsOf(i, 0), 99980000 + t, 0);
                // t advances for unregistered questions alone: with 1 and 3 unregistered and 2
                // registered, 1 gets 99980001 and 3 gets 99980002.
                ++t;
            }
            const int smallCount = CountSmallQuestions(i);
            int u = 1;
            for (int j = 1; j <= smallCount; ++j) {
                CEditSentence* st = FirstOfKind(partsOf(i, j), 1);
                if (!st) break;
                if (st->m_MondaiId.IsUnregistered()) {
                    // A small question takes its big question's id, which is why the big one is
                    // numbered first. u restarts for each big question, so its first unregistered
                    // small one gets 20001.
                    SetQuestionIds(partsOf(i, j), text->m_MondaiId.m_nQuestionId, 20000 + u);
                    ++u;
                }
            }
        }
        ClearIdList();
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditSentence* s = AsPart(GetEditChild(i));
            if (!s || s->m_nPartKind != 1) continue;
            // The record is a copy owned by m_IdList; ClearIdList deletes it.
            MONDAI_ID_DATA* rec = new MONDAI_ID_DATA(s->m_MondaiId.m_nKind);
            rec->CopyFrom(s->m_MondaiId);
            m_IdList.push_back(rec);
            if (rec->m_nModified != 0) continue;
            const std::vector<CEditSentence*>& parts = partsOf(s->m_nBigIndex, s->m_nSmallIndex);
            // One edited part marks the whole question. The record was copied before this check,
            // so it needs the flag set as well as the parts.
            bool edited = s->m_Layout.bSentenceEdited != 0;
            for (CEditSentence* p : parts) edited = edited || p->m_Layout.bSentenceEdited != 0;
            if (edited) {
                rec->m_nModified = 1;
                s->m_MondaiId.m_nModified = 1;
                for (CEditSentence* p : parts) p->m_MondaiId.m_nModified = 1;
            }
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

// Matches by position: the nth record goes to the nth text part, so the sheet must hold its texts
// in the order of the list. Surplus texts keep their ids, surplus records go unused, and the
// result is still 1.
int CEditPrint::ApplyQuestionIdList() {
    try {
        if (GetChildCount() == 0) return 0;
        QuestionIndex index = IndexQuestions(this);
        size_t next = 0;
        for (int i = 0; i < GetChildCount() && next < m_IdList.size(); ++i) {
            CEditSentence* s = AsPart(GetEditChild(i));
            if (!s || s->m_nPartKind != 1) continue;
            const MONDAI_ID_DATA* rec = m_IdList[next++];
            s->m_MondaiId.CopyFrom(*rec);
            const std::vector<CEditSentence*>& parts = index[{s->m_nBigIndex, s->m_nSmallIndex}];
            for (int kind = 2; kind <= 4; ++kind)
                if (CEditSentence* p = FirstOfKind(parts, kind)) p->m_MondaiId.CopyFrom(*rec);
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

CEditSentence* CEditPrint::FindPartById(const MONDAI_ID_DATA* pId, int kind) {
    if (!pId) return nullptr;
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditSentence* s = AsPart(GetEditChild(i));
        if (s && s->m_MondaiId.m_nQuestionId == pId->m_nQuestionId &&
            s->m_MondaiId.m_nSubId == pId->m_nSubId && s->m_nPartKind == kind)
            return s;
    }
    return nullptr;
}
