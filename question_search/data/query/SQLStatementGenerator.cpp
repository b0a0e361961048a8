// The condition texts, exactly as the databases' callers expect them: each condition of an index
// statement begins with " AND ", which the caller strips before prefixing "WHERE ".
#include "question_search/data/query/SQLStatementGenerator.h"

#include "question_search/data/SearchMessage.h"

#include <new>

namespace {

const char kAnd[] = " AND ";
const char kWhere[] = "WHERE ";
const int kAndLength = 5;
// Counts the word alone, without the blank that kWhere carries, since EnsureWhere compares only
// the word.
const int kWhereLength = 5;
const int kDeepestLevel = 5;

// The first characters of a text in capitals.
CString UpperHead(const CString& strText, int nCount) {
    CString head = strText.Left(nCount);
    head.MakeUpper();
    return head;
}

// A heap copy of a value; a failed allocation leaves the run.
template <class T> T* NewCopy(const T& value) {
    try {
        return new T(value);
    } catch (const std::bad_alloc&) {
        throw SearchMemoryException();
    }
}

template <class ARRAY, class T> void AddCopy(ARRAY& array, const T& value) {
    T* copy = NewCopy(value);
    try {
        // Once Add succeeds the array's owner must delete the copy, as ClearObjectArray does;
        // until then it is freed here.
        array.Add(copy);
    } catch (const std::bad_alloc&) {
        delete copy;
        throw SearchMemoryException();
    }
}

} // namespace

void CSSGSelectBook::BuildCondition(CString& strCondition) {
    // The cast gives null for a missing storage as well as for one of another type, and both end
    // in code 0.
    const auto* book = dynamic_cast<const CWDSSelectBook*>(m_pStorage);
    strCondition.Format(" AND M%dSKEY=%d", (int)kIndexTable, book ? book->GetBookCode() : 0);
}

void CSSGSelectIndexBase::Build(CSqlStatementArray& statements) {
    CString level;
    BuildLevelCondition(level);
    auto* parent = dynamic_cast<CWDSListTypeBase*>(m_pStorage);
    // No list storage gives exactly one statement, which is empty when the level condition is off.
    // A list storage with nothing committed gives none at all.
    if (!parent) {
        AddStatement(level, statements);
        return;
    }
    const CWdsRecordList& committed = parent->GetCommittedList();
    for (POSITION pos = committed.GetHeadPosition(); pos;) {
        const auto* entry = dynamic_cast<const WDS_DATA_SELECTINDEX_BASE*>(committed.GetNext(pos));
        if (!entry) continue;
        CString statement;
        BuildKeyConditions(statement, *entry);
        // With depth 1 and level 2, an entry with keys 3 and 2 gives " AND M20SKEY=3 AND M20MK1=2
        // AND M20MK2<>0 AND M20MK3=0".
        AddStatement(statement + level, statements);
    }
}

void CSSGSelectIndexBase::BuildKeyConditions(CString& strText, const WDS_DATA_SELECTINDEX_BASE& record) {
    strText.Empty();
    // The depth is inclusive: 0 fixes the book alone, 2 the book and the first two keys. The
    // second bound keeps a larger depth inside the key array.
    for (int i = 0; i <= m_nDepth && i < kIndexKeyCount; ++i)
        strText += kAnd + FormatKeyCondition(i, record.nKeys[i], kIndexTable);
}

void CSSGSelectIndexBase::BuildLevelCondition(CString& strText) {
    // Emptied even when the condition is off, so Build can append the result without checking the
    // flag.
    strText.Empty();
    if (!m_nNoLevelCondition) strText = kAnd + FormatLevelCondition(m_nLevel, kIndexTable);
}

void CSSGSelectIndexBase::AddStatement(const CString& strText, CSqlStatementArray& statements) {
    AddCopy(statements, strText);
}

void CSSGSelectQuestionBase::Build(CSqlQuestionArray& statements) {
    auto* storage = dynamic_cast<CWDSListTypeBase*>(m_pStorage);
    if (!storage) return;
    const CWdsRecordList& committed = storage->GetCommittedList();
    for (POSITION pos = committed.GetHeadPosition(); pos;) {
        const auto* question = dynamic_cast<const WDS_DATA_SELECTQUESTION_BASE*>(committed.GetNext(pos));
        // Committed records of another type are passed over, so there can be fewer statements than
        // list entries.
        if (!question) continue;
        SSG_SELECT_QUESTION_SQL record;
        FillQuestionSql(record, *question);
        AddQuestionSql(record, statements);
    }
}

void CSSGSelectQuestionBase::FillQuestionSql(SSG_SELECT_QUESTION_SQL& out,
                                             const WDS_DATA_SELECTQUESTION_BASE& question) {
    out.nQuestionId = question.nQuestionId;
    out.nSubId = question.nSubId;
    out.nPath = question.nPath;
    // IsSpecial is asked of the record being filled, so the ids and the path are set before it.
    // Question 12 with sub id 1 gives "WHERE M50MKEY=12 AND M50MSEQ=1", or the same on M40 when
    // special.
    const int table = out.IsSpecial() ? kSpecialPartsTable : kPartsTable;
    out.strStatement = kWhere + FormatQuestionCondition(out.nQuestionId, out.nSubId, table);
}

void CSSGSelectQuestionBase::AddQuestionSql(const SSG_SELECT_QUESTION_SQL& record,
                                            CSqlQuestionArray& statements) {
    AddCopy(statements, record);
}

void StripLeadingAnd(CString& strText) {
    // Only the first " AND " goes; those between the conditions stay. The capitals serve the
    // comparison alone, and the text keeps its own case.
    if (UpperHead(strText, kAndLength) == kAnd) strText = strText.Mid(kAndLength);
}

void EnsureWhere(CString& strText) {
    // An empty text stays empty, so no "WHERE" is left standing without a condition.
    if (!strText.IsEmpty() && UpperHead(strText, kWhereLength) != "WHERE") strText = kWhere + strText;
}

CString FormatKeyCondition(int nKey, int nValue, int nTable) {
    CString text;
    // Key 0 is the book and has a column name of its own; key 2 with value 7 on table 30 gives
    // "M30MK2=7".
    if (nKey == 0)
        text.Format("M%dSKEY=%d", nTable, nValue);
    else
        text.Format("M%dMK%d=%d", nTable, nKey, nValue);
    return text;
}

CString FormatLevelCondition(int nLevel, int nTable) {
    CString text;
    // Keys below an entry's own level are 0, so level 2 asks for MK2<>0 and MK3=0. Level 5 needs
    // its own case because the general form would name an MK6.
    if (nLevel == 0)
        text.Format("M%dSKEY<>0 AND M%dMK1=0", nTable, nTable);
    else if (nLevel == kDeepestLevel)
        text.Format("M%dMK%d<>0", nTable, kDeepestLevel);
    else
        text.Format("M%dMK%d<>0 AND M%dMK%d=0", nTable, nLevel, nTable, nLevel + 1);
    return text;
}

CString FormatQuestionCondition(int nQuestionId, int nSubId, int nTable) {
    CString text;
    text.Format("M%dMKEY=%d AND M%dMSEQ=%d", nTable, nQuestionId, nTable, nSubId);
    return text;
}
