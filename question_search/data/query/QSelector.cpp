// The question list: one query on M30 per condition the processor builds for the question page,
// then the caller's unregistered questions — small questions of a database question right after
// its first entry, questions with provisional ids at the end.
#include "question_search/data/query/QSelector.h"

#include "question_search/data/MdbController.h"
#include "question_search/data/SearchMessage.h"
#include "question_search/data/query/SQLStatementProcessor.h"
#include "question_search/data/selection/IndexNumber.h"
#include "platform/win/CodePage.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// The leading blank matters: LoadQuestions appends this text straight to the condition. Book and
// index keys come first, so the rows of one entry stand together.
const char kQuestionOrder[] =
    " ORDER BY M30SKEY,M30MK1,M30MK2,M30MK3,M30MK4,M30MK5,M30TARGET,M30MKEY,M30MSEQ";
const int kLabelLevels = 3;

// The source-code ranges of the question kinds below the unregistered one.
const int kKindOneFirst = 21;
const int kKindTwoFirst = 31;
// 37 lies inside the range that starts at 31, so GetKind has to test it before that range.
const int kKindThreeSource = 37;

QS_NODE* NewNode() {
    try {
        return new QS_NODE;
    } catch (const std::bad_alloc&) {
        throw SearchMemoryException();
    }
}

template <class T> void PushBack(std::vector<T>& v, const T& value) {
    try {
        v.push_back(value);
    } catch (const std::bad_alloc&) {
        // A failed push_back leaves the vector as it was, and the caller's unique_ptr still owns
        // the node and frees it.
        throw SearchMemoryException();
    }
}

// The text of a field in the search's code page, empty for NULL; text is converted in one pass
// (a cp932 character takes at most two bytes a UTF-16 unit).
CString TextOf(const _variant_t& v) {
    if (v.vt == VT_NULL || v.vt == VT_EMPTY) return CString();
    if (v.vt != VT_BSTR) return CString((const char*)_bstr_t(v));
    const int units = (int)SysStringLen(v.bstrVal);
    if (units == 0) return CString();
    // The extra byte stays zero and ends the text: 3 units give a buffer of 7 bytes, of which the
    // conversion may fill 6.
    std::string text((size_t)units * 2 + 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, v.bstrVal, units, &text[0], units * 2, nullptr, nullptr);
    return CString(text.c_str());
}

} // namespace

int QS_NODE::GetKind() const {
    // The order of the tests decides: 99 and 37 are both above 31 and would otherwise come out as
    // kind 2. So 38 gives 2, 25 gives 1 and 20 gives 0.
    if (nSourceCode == kUnregisteredSource) return kUnregisteredKind;
    if (nSourceCode == kKindThreeSource) return 3;
    if (nSourceCode >= kKindTwoFirst) return 2;
    if (nSourceCode >= kKindOneFirst) return 1;
    return 0;
}

QSelector::~QSelector() {
    ClearNodes();
    // ClearNodes frees only the database's nodes; these outlive each Select and are freed here
    // alone.
    for (auto it = m_Unregistered.rbegin(); it != m_Unregistered.rend(); ++it) delete *it;
    m_Unregistered.clear();
}

CMdbControllerBase* QSelector::GetController() const {
    return CMdbController::GetInstance();
}

CSQLStatementProcessor* QSelector::GetProcessor() const {
    return CSQLStatementProcessor::GetInstance();
}

BOOL QSelector::Select() {
    ClearNodes();
    if (!LoadQuestions()) {
        // An earlier condition may already have added nodes before a later query failed, so the
        // partial result is dropped.
        ClearNodes();
        return FALSE;
    }
    // Loading does its work once, but merging runs on each Select, because ClearNodes has emptied
    // the list and the kept nodes must be placed among the new ones.
    LoadUnregistered();
    MergeUnregistered();
    return TRUE;
}

void QSelector::ClearNodes() {
    // The list points at the nodes without owning them, so it is emptied before they are deleted.
    m_NodeList.RemoveAll();
    for (auto it = m_Nodes.rbegin(); it != m_Nodes.rend(); ++it) delete *it;
    m_Nodes.clear();
}

BOOL QSelector::LoadQuestions() {
    CSQLStatementProcessor* processor = GetProcessor();
    CMdbControllerBase* db = GetController();
    // The 1 switches the level condition off, so questions at any depth below a chosen entry are
    // found, not just those of one level.
    processor->SetIndexRequest(kQuestionPageLevel, 1);
    const CSqlStatementArray& conditions = processor->BuildIndexStatements();
    for (INT_PTR i = 0; i < conditions.GetSize(); ++i) {
        // Works on a copy, as the statements belong to the processor. " AND M20SKEY=3 AND
        // M20MK1=2" becomes "WHERE M30SKEY=3 AND M30MK1=2" plus the order. The replacement can
        // touch only table prefixes, since the values are plain integers.
        CString condition = *conditions.GetAt(i);
        StripLeadingAnd(condition);
        EnsureWhere(condition);
        condition.Replace("M20", "M30");
        condition += kQuestionOrder;
        _RecordsetPtr rs;
        if (!db->OpenTable(rs, condition, kQuestionTable, kInstalledSource, adLockReadOnly)) return FALSE;
        while (!rs->GetadoEOF()) {
            // The unique_ptr holds the node until the vector has it, so a column that throws in
            // ReadNode or a failed PushBack leaks nothing.
            std::unique_ptr<QS_NODE> node(NewNode());
            ReadNode(rs, *node);
            PushBack(m_Nodes, node.get());
            node.release();
            rs->MoveNext();
        }
    }
    return TRUE;
}

void QSelector::ReadNode(const _RecordsetPtr& rs, QS_NODE& node) {
    CMdbControllerBase* db = GetController();
    WDS_DATA_SELECTQUESTION_BASE& r = node.record;
    for (int i = 0; i < kIndexKeyCount; ++i) r.nKeys[i] = db->ReadLevelKey(rs, i, kQuestionTable);
    r.nQuestionId = (LONG)rs->GetCollect("M30MKEY");
    r.nSubId = (SHORT)rs->GetCollect("M30MSEQ");
    r.nPath = (SHORT)rs->GetCollect("M30PATH");
    r.nOwnAnswer = (SHORT)rs->GetCollect("M30MSFLG");
    node.nSourceCode = (SHORT)rs->GetCollect("M30MSYU");
    // The label is built from the keys read above and overwrites strText, so the question's text
    // can only be appended after it.
    GetEntryLabel(node.strText, r.nKeys);
    node.strText += TextOf(rs->GetCollect("M30TEXT"));
}

void QSelector::GetEntryLabel(CString& strLabel, const int* pKeys) {
    if (pKeys[0] == kNoIndexBook)
        strLabel = " ";
    else
        strLabel = FormatIndexNumber(GetProcessor()->GetBookStorage(), pKeys, kLabelLevels);
}

void QSelector::LoadUnregistered() {
    // A second pass would add the same questions again and go on counting from the last number.
    if (m_bUnregisteredLoaded) return;
    const int count = m_pCaller ? m_pCaller->GetRecordCount() : 0;
    for (int i = 0; i < count; ++i) {
        const int id = m_pCaller->GetQuestionId(i);
        const int sub = m_pCaller->GetSubId(i);
        // Skipped only when both ids are below their limits; a provisional question id or an
        // unregistered sub id is enough to keep the question.
        if (id < kFirstProvisionalId && sub < kFirstUnregisteredSub) continue;
        std::unique_ptr<QS_NODE> node(NewNode());
        node->record.nQuestionId = id;
        node->record.nSubId = sub;
        node->record.nKeys[0] = kNoIndexBook;
        node->strText = CString(u"データベース未登録問題");
        // Numbers follow the caller's order, as they are given before the sort; a single digit is
        // padded with a blank.
        node->strText.AppendFormat("%2d", ++m_nUnregisteredCount);
        PushBack(m_Unregistered, node.get());
        node.release();
    }
    // MergeUnregistered relies on this order: equal question ids stand together, sub ids ascend
    // within them, and the provisional ids come last.
    std::stable_sort(m_Unregistered.begin(), m_Unregistered.end(), [](const QS_NODE* a, const QS_NODE* b) {
        if (a->record.nQuestionId != b->record.nQuestionId)
            return a->record.nQuestionId < b->record.nQuestionId;
        return a->record.nSubId < b->record.nSubId;
    });
    m_bUnregisteredLoaded = TRUE;
}

void QSelector::MergeUnregistered() {
    for (QS_NODE* node : m_Nodes) m_NodeList.AddTail(node);
    // Each pass takes one run of equal question ids, from run up to but not including end.
    for (size_t run = 0; run < m_Unregistered.size();) {
        const int id = m_Unregistered[run]->record.nQuestionId;
        size_t end = run;
        while (end < m_Unregistered.size() && m_Unregistered[end]->record.nQuestionId == id) ++end;
        // By the sort order everything from here on is provisional too, so the rest goes to the
        // tail in one go and the merge is finished.
        if (id >= kFirstProvisionalId) {
            for (size_t i = run; i < m_Unregistered.size(); ++i) {
                m_Unregistered[i]->nSourceCode = kUnregisteredSource;
                m_NodeList.AddTail(m_Unregistered[i]);
            }
            return;
        }
        POSITION found = nullptr;
        for (POSITION pos = m_NodeList.GetHeadPosition(); pos && !found;) {
            // GetNext moves pos on, so the position of the node being tested is kept first.
            const POSITION at = pos;
            if (m_NodeList.GetNext(pos)->record.nQuestionId == id) found = at;
        }
        // Without a database question of this id in the list, the run is left out of it; the nodes
        // stay owned in m_Unregistered.
        if (found) {
            // The small questions take over the source code of their question, so GetKind puts
            // them in the same kind.
            const int source = m_NodeList.GetAt(found)->nSourceCode;
            for (size_t i = run; i < end; ++i) {
                m_Unregistered[i]->nSourceCode = source;
                // Moving found on to the node just inserted keeps the sub ids ascending: with
                // small questions a and b of 12, the list 12, 15 becomes 12, a, b, 15.
                found = m_NodeList.InsertAfter(found, m_Unregistered[i]);
            }
        }
        run = end;
    }
}
