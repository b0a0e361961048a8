// The caller's blocks are read as they stand: lists are followed to their null next pointer and
// texts to their terminator. What goes back to the caller is allocated with malloc, which the
// caller frees with free.
#include "question_search/SearchInfo.h"

#include "question_search/data/SearchMessage.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

// Takes in the question list of a calling program, in one of three block layouts, and hands a
// result list back to it. SearchInfoWrapper picks the storage class by version number and loads it
// once; later loads are ignored. The loaded questions are then used to mark question lines and to
// give results their original extra value. Results are collected first and only WriteResults turns
// them into a linked list on the caller's result block. That block is kept by pointer, so it must
// stay valid until the results are written.
SearchInfoWrapper* SearchInfoWrapper::s_pInstance = nullptr;
SearchInfoStrage SearchInfoWrapper::s_Neutral;

namespace {

// A version 1 key is the question id times this scale plus the sub id, so a sub id must lie
// between 0 and 99999 to survive the round trip.
const int kQuestionNumberScale = 100000;

CString TextOf(const char* psz) {
    return CString(psz ? psz : "");
}

// A double truncated toward zero, clamped to the range of an int: a caller's number that no
// question id can have still gives a defined key.
int TruncateToInt(double d) {
    // NaN has to be caught first: it fails both comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(d)) return 0;
    if (d >= (double)std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (d <= (double)std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return (int)d;
}

// The memory is zeroed and no constructor runs, so T must be a plain structure. The zeroed pNext
// also ends the list at the newest node, which lets FreeList walk a half-built list.
template <class T> T* AllocateForCaller() {
    T* p = static_cast<T*>(std::malloc(sizeof(T)));
    if (!p) throw SearchMemoryException();
    std::memset(p, 0, sizeof(T));
    return p;
}

template <class T> void FreeList(T* p) {
    while (p) {
        // The link must be read before the node is freed.
        T* next = p->pNext;
        std::free(p);
        p = next;
    }
}

} // namespace

// SearchInfoStrage10 -------------------------------------------------------------------------

void SearchInfoStrage10::KeepBlocks(const void* pInfo, SearchResultBlock* pResult) {
    // Both blocks are kept by pointer, while the two texts are copied. WriteResults and
    // SetResultPath later write through m_pResult.
    m_pInfo = pInfo;
    m_pResult = pResult;
    // Every version's block starts with the program and the search-information texts.
    const auto* pHead = static_cast<const research::SEARCH_REQUEST*>(pInfo);
    m_strProgId = TextOf(pHead->pszProgram);
    m_strSearchInfo = TextOf(pHead->pszInfoPath);
}

void SearchInfoStrage10::Load(const void* pInfo, SearchResultBlock* pResult) {
    // The flag is set even when a block is missing, so a later call with both blocks does nothing.
    if (m_bLoaded) return;
    m_bLoaded = true;
    if (!pInfo || !pResult) return;
    KeepBlocks(pInfo, pResult);
    m_Input.clear();
    for (const SearchInfoNode* p = static_cast<const research::SEARCH_REQUEST*>(pInfo)->pFirst; p;
         p = p->pNext) {
        // 1.0 and below (and NaN) mark no question.
        if (!(p->dKey > 1.0)) continue;
        SearchInfoRecord r = {};
        r.nIds[0] = kUnknownPathKey;
        // Key 1234500067 times 0.00001 is 12345.00067, which truncates to question 12345; taking
        // 1234500000 away leaves sub id 67.
        r.nIds[kRecordQuestionId] = TruncateToInt(p->dKey * 0.00001);
        r.nIds[kRecordSubId] =
            TruncateToInt(p->dKey - r.nIds[kRecordQuestionId] * (double)kQuestionNumberScale);
        r.nIds[kRecordValue] = p->nExtra;
        m_Input.push_back(r);
    }
}

// The first match wins when the caller listed a question twice. A result of 0 can mean either no
// match or a stored 0; HasRecord is what the formatting uses to test for presence.
int SearchInfoStrage10::FindRecordValue(int nQuestionId, int nSubId) const {
    for (const SearchInfoRecord& r : m_Input)
        if (r.nIds[kRecordQuestionId] == nQuestionId && r.nIds[kRecordSubId] == nSubId)
            return r.nIds[kRecordValue];
    return 0;
}

CString SearchInfoStrage10::FormatSearchInfo(const int* pKeys, int nQuestionId, int nSubId, int nKind) const {
    CString strLine;
    // The short form joins both ids with leading zeros: question 123 with sub id 4 gives
    // "0000012300004,1" if the caller supplied it, otherwise the last number is 0. The index keys
    // are not used here.
    if (nKind == kQuestionListShort) {
        CString strKey;
        strKey.Format("%08d%05d", nQuestionId, nSubId);
        strLine.Format("%s,%d", strKey.GetString(), HasRecord(nQuestionId, nSubId) ? 1 : 0);
        return strLine;
    }
    // The long form for every version: the sheet editor reads nine numbers a question here.
    for (int i = 0; i < kIndexKeyCountOfRecord; ++i) {
        CString strKey;
        strKey.Format("%d,", pKeys[i]);
        strLine += strKey;
    }
    CString strTail;
    strTail.Format("%d,%d,%d", nQuestionId, nSubId, HasRecord(nQuestionId, nSubId) ? 1 : 0);
    return strLine + strTail;
}

void SearchInfoStrage10::AddResult(const SearchInfoRecord* pRecord) {
    SearchInfoRecord r = *pRecord;
    // The value in the passed record is replaced by the one the caller sent with the same
    // question, or by 0 for a question it did not send.
    r.nIds[kRecordValue] = FindRecordValue(r.nIds[kRecordQuestionId], r.nIds[kRecordSubId]);
    r.pNext = nullptr;
    m_Results.push_back(r);
}

void SearchInfoStrage10::WriteResults() {
    if (!m_pResult) return;
    SearchInfoNode* pFirst = nullptr;
    // ppLink points at the link to fill next: first the head, then the pNext of the newest node.
    // This keeps the order of m_Results without a special case for the first node.
    SearchInfoNode** ppLink = &pFirst;
    try {
        for (const SearchInfoRecord& r : m_Results) {
            SearchInfoNode* p = AllocateForCaller<SearchInfoNode>();
            // The cast makes the product a double; as an int, question 30000 would already
            // overflow at 3000000000.
            p->dKey = r.nIds[kRecordQuestionId] * (double)kQuestionNumberScale + r.nIds[kRecordSubId];
            p->nExtra = r.nIds[kRecordValue];
            *ppLink = p;
            ppLink = &p->pNext;
        }
    } catch (...) {
        // When an allocation fails, the nodes built so far are released and the caller's block is
        // still untouched.
        FreeList(pFirst);
        throw;
    }
    // Linked in only once complete; from here the nodes belong to the caller. No results give a
    // null list.
    m_pResult->list.pFirst = pFirst;
}

void SearchInfoStrage10::SetResultPath(const char* pszPath) {
    if (!m_pResult) return;
    // The path must not be null. The extra byte is for the terminator, which memcpy copies along.
    const size_t n = std::strlen(pszPath) + 1;
    char* p = static_cast<char*>(std::malloc(n));
    if (!p) throw SearchMemoryException();
    std::memcpy(p, pszPath, n);
    m_pResult->pszPath = p;
}

// SearchInfoStrage11 -------------------------------------------------------------------------

void SearchInfoStrage11::Load(const void* pInfo, SearchResultBlock* pResult) {
    if (m_bLoaded) return;
    m_bLoaded = true;
    if (!pInfo || !pResult) return;
    KeepBlocks(pInfo, pResult);
    ReadRecordList(static_cast<const research::SEARCH_REQUEST2*>(pInfo)->pFirst);
}

void SearchInfoStrage11::ReadRecordList(const SearchInfoRecord* pFirst) {
    m_Input.clear();
    for (const SearchInfoRecord* p = pFirst; p; p = p->pNext) {
        // The whole record is copied, index keys included, and no entry is skipped, unlike the
        // version 1 list with its lower limit. The caller's link is dropped because the copy lives
        // in a vector.
        SearchInfoRecord r = *p;
        r.pNext = nullptr;
        m_Input.push_back(r);
    }
}

SearchInfoRecord* SearchInfoStrage11::BuildResultList() const {
    SearchInfoRecord* pFirst = nullptr;
    SearchInfoRecord** ppLink = &pFirst;
    try {
        for (const SearchInfoRecord& r : m_Results) {
            SearchInfoRecord* p = AllocateForCaller<SearchInfoRecord>();
            *p = r;
            // The assignment above overwrote the zeroed link, so it is cleared again to end the
            // list here.
            p->pNext = nullptr;
            *ppLink = p;
            ppLink = &p->pNext;
        }
    } catch (...) {
        FreeList(pFirst);
        throw;
    }
    return pFirst;
}

void SearchInfoStrage11::WriteResults() {
    if (!m_pResult) return;
    // If BuildResultList throws, this assignment does not happen and the block keeps its previous
    // list.
    m_pResult->list.pFirst2 = BuildResultList();
}

// SearchInfoStrage20 -------------------------------------------------------------------------

void SearchInfoStrage20::Load(const void* pInfo, SearchResultBlock* pResult) {
    if (m_bLoaded) return;
    m_bLoaded = true;
    if (!pInfo || !pResult) return;
    KeepBlocks(pInfo, pResult);
    // This layout adds the sheet path; its questions are full records, read just as for version 2.
    const auto* pRequest = static_cast<const research::SEARCH_REQUEST20*>(pInfo);
    m_strDocumentPath = TextOf(pRequest->pszSheetPath);
    ReadRecordList(pRequest->pFirst);
}

// SearchInfoWrapper --------------------------------------------------------------------------

SearchInfoWrapper* SearchInfoWrapper::GetInstance() {
    if (!s_pInstance) s_pInstance = new SearchInfoWrapper;
    return s_pInstance;
}

void SearchInfoWrapper::ReleaseInstance() {
    delete s_pInstance;
    // With the pointer cleared, the next GetInstance creates a fresh wrapper that can load again.
    // Pointers obtained earlier are no longer valid.
    s_pInstance = nullptr;
}

void SearchInfoWrapper::Load(const void* pInfo, SearchResultBlock* pResult, int nVersion) {
    if (m_nVersion != -1) return;
    // With no blocks at all the version becomes 0, which falls to the default case and leaves a
    // storage without questions. If only one block is missing the version stands, but the storage
    // still reads nothing.
    if (!pInfo && !pResult) nVersion = 0;
    SearchInfoStrage* pRecord = nullptr;
    switch (nVersion) {
    case 1:
        pRecord = new SearchInfoStrage10;
        break;
    case 2:
        pRecord = new SearchInfoStrage11;
        break;
    // Every number other than 1 and 2 is read with the version 20 layout, so a new layout needs
    // its own case here.
    default:
        pRecord = new SearchInfoStrage20;
        break;
    }
    delete m_pRecord;
    m_pRecord = pRecord;
    m_pRecord->Load(pInfo, pResult);
    // Set last: if Load throws, the version stays -1 and a later call can try again, with the
    // delete above removing the storage left behind.
    m_nVersion = nVersion;
}
