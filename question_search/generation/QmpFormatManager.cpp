/*
 * Holds one run's sheet layout and writes it into the finished print file. Setup takes the adapter
 * and reads the base sheet, PrepareLayout fills the question layouts from the adapter, the dialogs
 * edit copies of them, and Format turns them into part records and saves. Page settings exist
 * twice: the dialogs work on m_Dialog, and Format applies m_Current, which receives m_Dialog when
 * a dialog closes with OK. Format builds its records from m_Layouts, so PrepareLayout has to come
 * before it.
 */
#include "question_search/generation/QmpFormatManager.h"

#include "question_search/SearchInfo.h"
#include "question_search/data/query/WdsToFormatAdapter.h"
#include "question_search/generation/QmpFormatReader.h"
#include "question_search/generation/QmpFormatter.h"

#include <climits>

QmpFormatManager* QmpFormatManager::s_pInstance = nullptr;
QmpFormatDialogs* QmpFormatManager::s_pDialogs = nullptr;

// Created on first use, without locking. ReleaseInstance deletes the object, so pointers taken
// earlier must not be kept across it.
QmpFormatManager* QmpFormatManager::GetInstance() {
    if (!s_pInstance) s_pInstance = new QmpFormatManager;
    return s_pInstance;
}

void QmpFormatManager::ReleaseInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

void QmpFormatManager::SetDialogs(QmpFormatDialogs* pDialogs) {
    s_pDialogs = pDialogs;
}

QmpFormatManager::QmpFormatManager() : m_Current(DefaultPageSettings()), m_Dialog(DefaultPageSettings()) {
    m_Dialog[kSetFieldSequence] = 0;
}

QmpFormatManager::~QmpFormatManager() {
    delete m_pAdapter;
}

// Ownership of pAdapter passes to the manager at the call, also when the run is already set up.
// m_bHasBasePath is set even if the base sheet could not be read; m_LoadedQuestions is then empty
// and LookupPreviousWidth answers -1.
void QmpFormatManager::Setup(BOOL bResearch, WdsToFormatAdapter* pAdapter, const char* pszBasePath) {
    if (m_bSetup) {
        delete pAdapter;
        return;
    }
    m_bResearch = bResearch;
    SetAdapter(pAdapter);
    m_bHasBasePath = false;
    if (pszBasePath && *pszBasePath) {
        LoadLayoutFromFile(pszBasePath);
        m_strBasePath = pszBasePath;
        m_bHasBasePath = true;
    }
    CopySearchInfoKeys();
    m_bSetup = true;
}

void QmpFormatManager::SetAdapter(WdsToFormatAdapter* pAdapter) {
    // Without this test, passing the adapter already held would delete it and then keep the dead
    // pointer.
    if (pAdapter == m_pAdapter) return;
    delete m_pAdapter;
    m_pAdapter = pAdapter;
}

// The order matters: a key's index here is also the index into m_LoadedQuestions.
void QmpFormatManager::CopySearchInfoKeys() {
    m_SearchInfoKeys.clear();
    SearchInfoWrapper* pInfo = SearchInfoWrapper::GetInstance();
    const int n = pInfo->GetRecordCount();
    for (int i = 0; i < n; ++i) m_SearchInfoKeys.push_back({pInfo->GetQuestionId(i), pInfo->GetSubId(i)});
}

void QmpFormatManager::LoadLayoutFromFile(const char* pszPath) {
    QmpFormatReader reader;
    int nParts = 0;
    // The counts come first because ReadLayout fills at most as many records as the array already
    // holds. Records and questions are read into locals and moved into the members only on
    // success.
    if (reader.ReadCounts(pszPath, &nParts, nullptr, nullptr) != 1) return;
    std::vector<QmpPartRecord> records((size_t)std::max(nParts, 0), EmptyPartRecord());
    std::vector<QmpQuestionPosition> questions;
    if (reader.ReadLayout(pszPath, &m_Current, &records, &questions) == 1) {
        m_Loaded = std::move(records);
        m_LoadedQuestions = std::move(questions);
        m_Dialog = m_Current;
    }
}

void QmpFormatManager::PrepareLayout() {
    if (!m_pAdapter) return;
    const int n = std::max(m_pAdapter->GetQuestionCount(), 0);
    std::vector<int> numbering((size_t)n * kNumberingInts);
    for (int q = 0; q < n; ++q) {
        // Big question 1, sequence 0, all four parts shown: the row a question keeps if the
        // adapter does not overwrite it.
        const int defaults[kNumberingInts] = {1, 0, 1, 1, 1, 1};
        std::copy(defaults, defaults + kNumberingInts, numbering.begin() + (size_t)q * kNumberingInts);
    }
    if (n) m_pAdapter->GetQuestionNumbering(numbering.data());
    m_Layouts.assign((size_t)n, QmpQuestionLayout{});
    for (int q = 0; q < n; ++q) {
        const int* row = &numbering[(size_t)q * kNumberingInts];
        m_Layouts[q] = QmpQuestionLayout{row[0], row[1], {row[2], row[3], row[4], row[5]}};
    }

    const int m = std::max(m_pAdapter->CountSelectedQuestions(), 0);
    // Resizing keeps the nSplit of records already present; only added ones start with -1, which
    // means no split. The numbers are then rewritten as 1 to m.
    m_BigQuestions.resize((size_t)m, QmpBigQuestionRecord{1, -1});
    for (int i = 0; i < m; ++i) m_BigQuestions[i].nNumber = i + 1;

    // Only a re-search looks up earlier widths, so the id pairs are fetched only then. Index q
    // matches m_Layouts[q].
    if (m_bResearch) {
        std::vector<int> keys((size_t)n * kQuestionKeyInts);
        if (n) m_pAdapter->GetQuestionKeys(keys.data());
        m_QuestionKeys.clear();
        for (int q = 0; q < n; ++q) m_QuestionKeys.push_back({keys[(size_t)q * 2], keys[(size_t)q * 2 + 1]});
    }
}

void QmpFormatManager::RunPageSetupDialog(CWnd* pOwner) {
    QmpPageSettings edited = m_Dialog;
    if (!s_pDialogs || !s_pDialogs->RunPageSetup(pOwner, &edited)) return;
    m_Dialog = edited;
    m_Current = m_Dialog;
}

void QmpFormatManager::RunLayoutDialog(CWnd* pOwner, int nOutputFormat) {
    int nSequence = m_Dialog[kSetFieldSequence];
    // The sheet edits copies, so cancelling leaves the members as they were. On OK the whole of
    // m_Dialog goes to m_Current, not just the field sequence.
    std::vector<QmpQuestionLayout> layouts = m_Layouts;
    std::vector<QmpBigQuestionRecord> bigQuestions = m_BigQuestions;
    if (!s_pDialogs || !s_pDialogs->RunLayout(pOwner, m_bResearch != FALSE, nOutputFormat == 0, &nSequence,
                                              &layouts, &bigQuestions))
        return;
    m_Dialog[kSetFieldSequence] = nSequence;
    m_Layouts = std::move(layouts);
    m_BigQuestions = std::move(bigQuestions);
    m_Current = m_Dialog;
}

// Each question takes kPartKinds consecutive records, so record i belongs to question i /
// kPartKinds and has kind i % kPartKinds. Records beyond the layouts are left untouched. The
// widths need a second pass because they look ahead at the next question's nBig, which the first
// pass must have filled.
void QmpFormatManager::BuildPartRecords(std::vector<QmpPartRecord>* pRecords) {
    std::vector<QmpPartRecord>& records = *pRecords;
    const size_t count = std::min(records.size(), m_Layouts.size() * kPartKinds);
    for (size_t i = 0; i < count; ++i) {
        const QmpQuestionLayout& q = m_Layouts[i / kPartKinds];
        const int k = (int)(i % kPartKinds);
        records[i] = QmpPartRecord{q.nBig, q.nSequence, k, -1, q.nShown[k] ? 1 : 0};
    }

    long cursor = -1;
    for (size_t i = 0; i < count; ++i) {
        QmpPartRecord& r = records[i];
        // The cursor moves on at the first part of a question with nSmall 0, so it counts big
        // questions in layout order and picks their split record.
        if (r.nSmall == 0 && r.nKind == 0) ++cursor;
        const int p =
            cursor >= 0 && (size_t)cursor < m_BigQuestions.size() ? m_BigQuestions[cursor].nSplit : -1;
        // True for a big question without small ones. With (nBig, nSmall) rows (1,0), (2,0),
        // (2,1), the first is single; the second is not, so with a split its parts get width 0 and
        // the split goes to the small question.
        const bool single =
            r.nSmall == 0 && (i + kPartKinds >= count || records[i + kPartKinds].nBig != r.nBig);
        if (p != -1 && r.nSmall == 0 && !single) {
            r.nWidth = 0;
        } else if (p != -1) {
            int a = -1, b = -1;
            ComputeSplitWidths(p, &a, &b);
            r.nWidth = r.nKind == kPartDai ? a : r.nKind == kPartSetsu ? -1 : b;
        } else if (m_bResearch) {
            const size_t q = i / kPartKinds;
            r.nWidth = q < m_QuestionKeys.size() ? LookupPreviousWidth(m_QuestionKeys[q].nQuestionId,
                                                                       m_QuestionKeys[q].nSubId, r.nKind)
                                                 : -1;
        } else {
            r.nWidth = -1;
        }
    }
}

// Divides the column width c by percentage, with 20 reserved on each side. Width 210 with margins
// of 10 and 10 in one column gives c = 190; a split of 30 gives 150 * 30 / 100 + 20 = 65 for the
// question and 125 for the answer. Two columns first lose a gap of 5 and are halved: (190 - 5) / 2
// = 92.
void QmpFormatManager::ComputeSplitWidths(int nSplit, int* pQuestionWidth, int* pAnswerWidth) {
    if (nSplit == -1) {
        *pQuestionWidth = *pAnswerWidth = -1;
        return;
    }
    int h = 0, w = 0;
    PaperSize(m_Dialog[kSetPaper], &h, &w);
    const long long width = m_Dialog[kSetOrientation] == 1 ? h : w;
    const bool twoColumns = m_Current[kSetColumns] == 1;
    long long c =
        width - m_Dialog[kSetMarginLeft] - (long long)m_Dialog[kSetMarginRight] - (twoColumns ? 5 : 0);
    if (twoColumns) c /= 2;
    const long long a = (c - 40) * nSplit / 100 + 20;
    // The arithmetic runs in long long so that large margins or splits cannot overflow on the way;
    // the result is then limited to the int range.
    auto fit = [](long long v) { return (int)(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v); };
    *pQuestionWidth = fit(a);
    *pAnswerWidth = fit(c - a);
}

// Goes from the id pair to its index among the search keys, from there to the question's position
// in the base sheet, and from the position and kind to the record. The first matching key decides;
// a gap at any later step gives -1.
int QmpFormatManager::LookupPreviousWidth(int nQuestionId, int nSubId, int nKind) {
    if (!m_bHasBasePath) return -1;
    for (size_t i = 0; i < m_SearchInfoKeys.size(); ++i) {
        if (m_SearchInfoKeys[i].nQuestionId != nQuestionId || m_SearchInfoKeys[i].nSubId != nSubId) continue;
        // The i-th question element of the base sheet, wherever its parts stand in the flow.
        if (i >= m_LoadedQuestions.size()) return -1;
        const QmpQuestionPosition& at = m_LoadedQuestions[i];
        for (const QmpPartRecord& r : m_Loaded)
            if (r.nBig == at.nBig && r.nSmall == at.nSmall && r.nKind == nKind) return r.nWidth;
        return -1;
    }
    return -1;
}

int QmpFormatManager::Format(const char* pszPath) {
    if (!pszPath || !*pszPath) return 0;
    QmpFormatReader reader;
    int nParts = 0;
    if (reader.ReadCounts(pszPath, &nParts, nullptr, nullptr) != 1) nParts = 0;
    std::vector<QmpPartRecord> records((size_t)std::max(nParts, 0), EmptyPartRecord());
    BuildPartRecords(&records);
    // Only the records the layouts filled: a file with more parts than the selection keeps the
    // rest as it is.
    const int nApplied = (int)std::min(records.size(), m_Layouts.size() * kPartKinds);

    QmpFormatter formatter;
    if (formatter.Load(pszPath) != 1) return 0;
    // Each result is stored before they are combined, so a failed step does not stop the following
    // ones, and the file is saved even after a partial failure.
    const bool settings = formatter.ApplySettings(m_Current) == 1;
    const bool parts = formatter.ApplyPartRecords(records.data(), nApplied) == 1;
    const bool saved = formatter.Save(pszPath) == 1;
    return settings && parts && saved ? 1 : 0;
}
