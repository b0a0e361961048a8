// The storages' lists. A record sits on exactly one list of its storage (candidates, pending or
// committed), so it is destroyed exactly once; a list node is added before the record leaves
// its old list, so a failed allocation loses no record.
#include "question_search/data/selection/WizardDataStorage.h"

#include "question_search/data/SearchMessage.h"

#include <cstdio>
#include <new>

namespace {

const WORD kFullFilterMask = 0x7;
const int kFilterBits = 16;

// A new record; a failed allocation leaves the run.
template <class RECORD> RECORD* NewRecord() {
    try {
        return new RECORD;
    } catch (const std::bad_alloc&) {
        throw SearchMemoryException();
    }
}

// The list takes only the pointer. When this throws, the record is still owned by whoever held it
// before the call.
void AddTail(CWdsRecordList& list, WDS_DATA_LISTTYPE_BASE* pRecord) {
    try {
        list.AddTail(pRecord);
    } catch (const std::bad_alloc&) {
        throw SearchMemoryException();
    }
}

// The position of a record in a list, looked for from the tail, where a record just added is.
POSITION FindFromTail(const CWdsRecordList& list, const WDS_DATA_LISTTYPE_BASE* pRecord) {
    // GetPrev steps pos on before it returns the element, so the element's own position is saved
    // first.
    for (POSITION pos = list.GetTailPosition(); pos;) {
        const POSITION at = pos;
        if (list.GetPrev(pos) == pRecord) return at;
    }
    return nullptr;
}

// The fields of the source that the copy's class has.
void CopyIndexFields(WDS_DATA_SELECTINDEX_BASE& copy, const WDS_DATA_LISTTYPE_BASE& source) {
    // Assigning through the base reference copies the selection flag and the keys only; whatever
    // the copy's derived class adds keeps its default.
    if (const auto* index = dynamic_cast<const WDS_DATA_SELECTINDEX_BASE*>(&source))
        static_cast<WDS_DATA_SELECTINDEX_BASE&>(copy) = *index;
    else
        copy.nSelected = source.nSelected;
}

// nLast is inclusive, and a negative one compares nothing and gives true.
bool SameKeys(const int* a, const int* b, int nLast) {
    for (int i = 0; i <= nLast; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

} // namespace

int CWizardDataStorageBase::SetAllSelected(int nAllSelected) {
    m_nAllSelected = nAllSelected;
    return nAllSelected;
}

void CWDSSelectBook::Reset() {
    m_nBookCode = 0;
    m_nMode = kByBook;
    m_strBookName.Empty();
    m_nAllSelected = 0;
}

int CWDSSelectBook::SetAllSelected(int) {
    m_nAllSelected = 0;
    return 0;
}

CString CWDSSelectBook::GetModeText() const {
    return CString(m_nMode == kByField ? u"分野" : u"書籍");
}

// The zero padding matters: 95 becomes "095" and counts as a field, 9 becomes "009" and does not.
BOOL CWDSSelectBook::IsFieldCode(int nCode) const {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", nCode);
    return text[1] == '9';
}

// During destruction the virtual DeleteRecord called by ClearList resolves to this class's own
// version, so an override in a derived storage does not run here.
CWDSListTypeBase::~CWDSListTypeBase() {
    ClearList(m_Candidates);
    ClearList(m_Committed);
}

// Leaves the all-selected flag alone; a storage that wants it back at its default sets it in its
// own Reset.
void CWDSListTypeBase::Reset() {
    ClearCandidates();
    ClearCommitted();
}

void CWDSListTypeBase::ClearList(CWdsRecordList& list) {
    while (!list.IsEmpty()) DeleteRecord(list.RemoveTail());
}

void CWDSListTypeBase::ClearCandidates() {
    ClearList(m_Candidates);
}

void CWDSListTypeBase::ClearCommitted() {
    ClearList(m_Committed);
}

// Until the node exists the copy belongs to no list, so a failed append has to delete it here. A
// null record adds nothing and gives null.
WDS_DATA_LISTTYPE_BASE* CWDSListTypeBase::AppendCopy(CWdsRecordList& list,
                                                     const WDS_DATA_LISTTYPE_BASE* pRecord) {
    if (!pRecord) return nullptr;
    WDS_DATA_LISTTYPE_BASE* copy = CloneRecord(pRecord);
    try {
        AddTail(list, copy);
    } catch (...) {
        delete copy;
        throw;
    }
    return copy;
}

WDS_DATA_LISTTYPE_BASE* CWDSListTypeBase::AddCandidate(const WDS_DATA_LISTTYPE_BASE* pRecord) {
    return AppendCopy(m_Candidates, pRecord);
}

WDS_DATA_LISTTYPE_BASE* CWDSListTypeBase::AddCommitted(const WDS_DATA_LISTTYPE_BASE* pRecord) {
    return AppendCopy(m_Committed, pRecord);
}

void CWDSListTypeBase::SetCandidateSelected(int nIndex, int nSelected) {
    if (WDS_DATA_LISTTYPE_BASE* p = GetCandidateAt(nIndex)) p->nSelected = nSelected;
}

// The old committed records are destroyed first, so pointers obtained from that list are invalid
// afterwards. Candidates A, B and C with flags 1, 0 and 1 leave A and C committed, B destroyed and
// the candidate list empty.
void CWDSListTypeBase::Commit() {
    ClearCommitted();
    while (!m_Candidates.IsEmpty()) {
        WDS_DATA_LISTTYPE_BASE* p = m_Candidates.GetHead();
        // The append comes before RemoveHead: if it throws, the record is still at the head of the
        // candidates.
        if (p->nSelected) AddTail(m_Committed, p);
        m_Candidates.RemoveHead();
        if (!p->nSelected) DeleteRecord(p);
    }
}

// What counts as equal is left to the storage's Matches, so the key must be of a record class that
// Matches accepts; the first hit in list order wins.
WDS_DATA_LISTTYPE_BASE* CWDSListTypeBase::FindCommitted(const WDS_DATA_LISTTYPE_BASE* pKey) const {
    if (!pKey) return nullptr;
    for (POSITION pos = m_Committed.GetHeadPosition(); pos;) {
        WDS_DATA_LISTTYPE_BASE* p = m_Committed.GetNext(pos);
        if (Matches(p, pKey)) return p;
    }
    return nullptr;
}

WDS_DATA_LISTTYPE_BASE* CWDSListTypeBase::GetCandidateAt(int nIndex) const {
    const POSITION pos = m_Candidates.FindIndex(nIndex);
    return pos ? m_Candidates.GetAt(pos) : nullptr;
}

void CWDSListTypeBase::DeleteRecord(WDS_DATA_LISTTYPE_BASE* pRecord) {
    delete pRecord;
}

WDS_DATA_LISTTYPE_BASE* CWDSSelectIndexBase::CloneRecord(const WDS_DATA_LISTTYPE_BASE* pRecord) const {
    auto* copy = NewRecord<WDS_DATA_SELECTINDEX_BASE>();
    if (pRecord) CopyIndexFields(*copy, *pRecord);
    return copy;
}

BOOL CWDSSelectIndexBase::Matches(const WDS_DATA_LISTTYPE_BASE* a, const WDS_DATA_LISTTYPE_BASE* b) const {
    const auto* x = dynamic_cast<const WDS_DATA_SELECTINDEX_BASE*>(a);
    const auto* y = dynamic_cast<const WDS_DATA_SELECTINDEX_BASE*>(b);
    return x && y && SameKeys(x->nKeys, y->nKeys, kIndexKeyCount - 1);
}

void CWDSSelectIndex::Reset() {
    CWDSListTypeBase::Reset();
    SetAllSelected(1);
}

// Another index entry passes on its nState too; any other source leaves it at kNotChosen.
WDS_DATA_LISTTYPE_BASE* CWDSSelectIndex::CloneRecord(const WDS_DATA_LISTTYPE_BASE* pRecord) const {
    auto* copy = NewRecord<WDS_DATA_SELECTINDEX>();
    if (const auto* entry = dynamic_cast<const WDS_DATA_SELECTINDEX*>(pRecord))
        *copy = *entry;
    else if (pRecord)
        CopyIndexFields(*copy, *pRecord);
    return copy;
}

void CWDSSelectIndex::SetCandidateState(int nIndex, int nState) {
    if (auto* p = dynamic_cast<WDS_DATA_SELECTINDEX*>(GetCandidateAt(nIndex))) p->nState = nState;
}

// The base destructor clears only the candidates and the committed list, so the pending records
// must be destroyed here.
CWDSSelectQuestionBase::~CWDSSelectQuestionBase() {
    DestroyPending();
}

void CWDSSelectQuestionBase::DestroyPending() {
    while (!m_Pending.IsEmpty()) delete m_Pending.RemoveTail();
}

// DestroyPending has to come before ClearPending, which drops the nodes without deleting their
// records.
void CWDSSelectQuestionBase::Reset() {
    CWDSListTypeBase::Reset();
    DestroyPending();
    ClearPending();
}

// Unlike the base version, this ignores the candidates' nSelected: only MarkChosen puts a record
// on the pending list. With A and B committed, marking B and then candidate C leaves B and C
// committed; A and the remaining candidates are destroyed.
void CWDSSelectQuestionBase::Commit() {
    ClearCommitted();
    while (!m_Pending.IsEmpty()) {
        AddTail(m_Committed, m_Pending.GetHead());
        m_Pending.RemoveHead();
    }
    ClearPending();
    ClearCandidates();
}

void CWDSSelectQuestionBase::DeleteRecord(WDS_DATA_LISTTYPE_BASE* pRecord) {
    delete pRecord;
}

// A source that is only an index entry gives a question with its keys and flag, but ids and path
// number 0.
WDS_DATA_LISTTYPE_BASE* CWDSSelectQuestionBase::CloneRecord(const WDS_DATA_LISTTYPE_BASE* pRecord) const {
    auto* copy = NewRecord<WDS_DATA_SELECTQUESTION_BASE>();
    if (const auto* question = dynamic_cast<const WDS_DATA_SELECTQUESTION_BASE*>(pRecord))
        *copy = *question;
    else if (pRecord)
        CopyIndexFields(*copy, *pRecord);
    return copy;
}

// The index path counts here, so one question reached by two paths is two different records.
BOOL CWDSSelectQuestionBase::Matches(const WDS_DATA_LISTTYPE_BASE* a, const WDS_DATA_LISTTYPE_BASE* b) const {
    const auto* x = dynamic_cast<const WDS_DATA_SELECTQUESTION_BASE*>(a);
    const auto* y = dynamic_cast<const WDS_DATA_SELECTQUESTION_BASE*>(b);
    return x && y && SameKeys(x->nKeys, y->nKeys, kIndexKeyCount - 1) && x->nQuestionId == y->nQuestionId &&
           x->nSubId == y->nSubId && x->nPath == y->nPath;
}

// The pending list is not searched, so marking a record twice leaves it there once. A foreign
// record must not be appended, because this storage would then delete something another owner
// holds.
void CWDSSelectQuestionBase::MarkChosen(WDS_DATA_LISTTYPE_BASE* pRecord) {
    if (!pRecord) return;
    pRecord->nSelected = 1;
    for (CWdsRecordList* list : {&m_Candidates, &m_Committed}) {
        if (const POSITION pos = FindFromTail(*list, pRecord)) {
            // Appended before it leaves its old list, so a failure here cannot orphan the record;
            // pos stays valid, as it belongs to the other list.
            AddTail(m_Pending, pRecord);
            list->RemoveAt(pos);
            return;
        }
    }
}

// Sees the committed list only: a question just marked and still pending is not found before
// Commit.
WDS_DATA_SELECTQUESTION_BASE*
CWDSSelectQuestionBase::FindChosen(const WDS_DATA_SELECTQUESTION_KEY& key) const {
    for (POSITION pos = m_Committed.GetHeadPosition(); pos;) {
        auto* p = dynamic_cast<WDS_DATA_SELECTQUESTION_BASE*>(m_Committed.GetNext(pos));
        if (p && p->IsSameQuestion(key)) return p;
    }
    return nullptr;
}

// pKeys must hold the keys 0 to nLevel, with levels above 5 treated as 5. At level 1, keys 3,2
// match a committed record with keys 3,2,5, since deeper keys are not compared.
BOOL CWDSSelectQuestionBase::HasChosenUnder(const int* pKeys, int nLevel) const {
    if (nLevel < 0) return !m_Committed.IsEmpty();
    if (!pKeys) return FALSE;
    if (nLevel >= kIndexKeyCount) nLevel = kIndexKeyCount - 1;
    for (POSITION pos = m_Committed.GetHeadPosition(); pos;) {
        const auto* p = dynamic_cast<const WDS_DATA_SELECTINDEX_BASE*>(m_Committed.GetNext(pos));
        if (p && SameKeys(p->nKeys, pKeys, nLevel)) return TRUE;
    }
    return FALSE;
}

// Ignores index path and path number, so the inherited FindCommitted finds a question even when it
// was chosen under another entry.
BOOL CWDSSelectQuestion::Matches(const WDS_DATA_LISTTYPE_BASE* a, const WDS_DATA_LISTTYPE_BASE* b) const {
    const auto* x = dynamic_cast<const WDS_DATA_SELECTQUESTION_BASE*>(a);
    const auto* y = dynamic_cast<const WDS_DATA_SELECTQUESTION_BASE*>(b);
    return x && y && x->IsSameQuestion(*y);
}

// Indexes outside 0 to 15 change nothing. Switching index 1 off in mask 7 clears the bit of value
// 2 and leaves 5.
void CWDSSelectQuestion::SetFilter(int nIndex, BOOL bOn) {
    if (nIndex < 0 || nIndex >= kFilterBits) return;
    const WORD bit = (WORD)(1u << nIndex);
    m_wFilterMask = bOn ? (WORD)(m_wFilterMask | bit) : (WORD)(m_wFilterMask & ~bit);
}

BOOL CWDSSelectQuestion::IsFilterOn(int nIndex) const {
    return nIndex >= 0 && nIndex < kFilterBits && (m_wFilterMask & (1u << nIndex)) != 0;
}

// Afterwards the filters 0 to 2 are on and the higher bits are off, whatever SetFilterMask stored
// before.
void CWDSSelectQuestion::ResetFilters() {
    m_wFullFilterMask = kFullFilterMask;
    m_wFilterMask = m_wFullFilterMask;
}
