// The restorers read what the writer below produced; a damaged value reads as 0 rather than
// leaving a key undefined.
#include "question_search/RestoreWDSExecutor.h"

#include "question_search/ResearchInfo.h"
#include "question_search/data/MdbController.h"
#include "question_search/data/query/SQLStatementGenerator.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Converts between the text sections of the re-search information and the selections held in the
// page storages. The restoring side receives a section one value at a time and, where a section
// has several values, tells them apart only by counting them. Index values become candidates that
// Finish commits, while the question page takes its questions in Prepare from SearchInfoWrapper
// and only its filter from the text. The writing side reads the storages' current state or
// committed lists. ReportResults passes the committed questions back to SearchInfoWrapper.
const int kHexDigitsPerKey = 4;
// The restore's values of the book section: mode, then book code.
enum { kBookModeValue = 0, kBookCodeValue = 1 };
// The output section: keep the window, then the format.
enum { kKeepWindowValue = 0, kFormatValue = 1 };

// The -1 for other characters lets the caller tell a bad character from the digit 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// CRestoreWDSExecutorBase --------------------------------------------------------------------

int CRestoreWDSExecutorBase::ParseHex4(const CString& strValue) const {
    // Digits are gathered from the left until four are read, the text ends or a bad character
    // appears: "00a3" gives 163, "1x23" gives 1. Characters after the fourth are ignored, so the
    // result stays within 0 to 65535.
    int n = 0;
    for (int i = 0; i < kHexDigitsPerKey && i < strValue.GetLength(); ++i) {
        const int d = HexDigit(strValue[i]);
        if (d < 0) return i == 0 ? 0 : n;
        n = n * 16 + d;
    }
    return n;
}

int CRestoreWDSExecutorBase::ParseDecimal(const CString& strValue) {
    errno = 0;
    const long n = std::strtol(strValue.GetString(), nullptr, 10);
    // These tests matter where long is wider than int; where both have 32 bits, strtol has already
    // limited the value itself.
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return (int)n;
}

void CRestoreWDSExecutorBase::WriteLine(CFile& file, const CString& strLine) {
    CUnicodeFileGenerator generator;
    generator.WriteString(file, strLine);
    generator.WriteNewLine(file);
}

// Book ---------------------------------------------------------------------------------------

void CRestoreWDSExecutorBook::Restore(const CString& strValue) {
    // The counter advances for values that are then ignored too, so a third or later value changes
    // nothing.
    const int nValue = m_nValues++;
    if (nValue == kBookModeValue)
        GetStorage()->SetMode(ParseHex4(strValue));
    else if (nValue == kBookCodeValue)
        GetStorage()->SetBookCode(ParseHex4(strValue));
}

void CRestoreWDSExecutorBook::Write(CFile& file) {
    CString strLine;
    // The mask keeps each number at four digits, the most ParseHex4 reads. Without it a negative
    // int would print as eight; with it -1 is written as "ffff" and comes back as 65535.
    strLine.Format("[0]%04x,%04x", GetStorage()->GetMode() & 0xffff, GetStorage()->GetBookCode() & 0xffff);
    WriteLine(file, strLine);
}

// Index levels -------------------------------------------------------------------------------

void CRestoreWDSExecutorIndex::ParseKeys(const CString& strValue, int* pKeys) const {
    // Clearing every key first gives the ones after an early break a defined value.
    for (int i = 0; i < kIndexKeyCount; ++i) pKeys[i] = 0;
    for (int i = 0; i < kIndexKeyCount; ++i) {
        // Mid yields an empty string once the start is past the end, and that ends the loop.
        // "00010012" gives keys 1 and 18, then zeros; a short last group such as "0a" is still
        // read, as 10.
        const CString strGroup = strValue.Mid(i * kHexDigitsPerKey, kHexDigitsPerKey);
        if (strGroup.IsEmpty()) break;
        pKeys[i] = ParseHex4(strGroup);
    }
}

// The level is the index of the last key written, so level 1 writes two keys: 1 and 18 become
// "00010012", the form ParseKeys splits again.
CString CRestoreWDSExecutorIndex::KeyText(const int* pKeys, int nLevel) const {
    CString strText;
    for (int i = 0; i <= nLevel && i < kIndexKeyCount; ++i) {
        CString strKey;
        strKey.Format("%04x", pKeys[i] & 0xffff);
        strText += strKey;
    }
    return strText;
}

// Runs once per value, so a section with three values adds three candidates. Nothing is committed
// until Finish, which looks at m_bRestored to see whether at least one value arrived.
void CRestoreWDSExecutorIndex::Restore(const CString& strValue) {
    WDS_DATA_SELECTINDEX record;
    record.nSelected = 1;
    record.nState = WDS_DATA_SELECTINDEX::kChosen;
    ParseKeys(strValue, record.nKeys);
    GetStorage()->AddCandidate(&record);
    GetStorage()->SetAllSelected(0);
    m_bRestored = true;
}

void CRestoreWDSExecutorIndex::Finish() {
    // A level without values keeps its storage: it put no restriction on the search.
    if (m_bRestored) GetStorage()->Commit();
}

void CRestoreWDSExecutorIndex::WriteLevel(CFile& file, int nLevel) {
    CString strLine;
    // Each record adds its keys and a comma, the last one included, as in "[1]00010012,00010013,".
    // An empty committed list leaves the bare "[1]".
    strLine.Format("[%d]", nLevel);
    const CWdsRecordList& committed = GetStorage()->GetCommittedList();
    for (POSITION pos = committed.GetHeadPosition(); pos;) {
        // The cast is unchecked: this storage's committed list must hold records of this type.
        const auto* pRecord = static_cast<const WDS_DATA_SELECTINDEX_BASE*>(committed.GetNext(pos));
        strLine += KeyText(pRecord->nKeys, nLevel) + ",";
    }
    WriteLine(file, strLine);
}

// Questions ----------------------------------------------------------------------------------

void CRestoreWDSExecutorQuestion::Restore(const CString& strValue) {
    // Only the first value counts. The cast keeps its low 16 bits, so 65537 would become 1.
    if (m_nValues++ == 0) GetStorage()->SetFilterMask((WORD)ParseDecimal(strValue));
}

void CRestoreWDSExecutorQuestion::LookupQuestion(WDS_DATA_SELECTQUESTION_BASE& record) {
    CString strCondition;
    // The book code is read at the moment of the lookup, so SetBookStorage must have been called
    // and that storage must hold its code before Prepare runs. With no book storage the condition
    // uses 0.
    strCondition.Format("WHERE M30SKEY=%d AND M30MKEY=%d AND M30MSEQ=%d",
                        m_pBook ? m_pBook->GetBookCode() : 0, record.nQuestionId, record.nSubId);
    _RecordsetPtr rs;
    // A table that cannot be opened ends the whole restore with an exception, whereas a question
    // without a row only leaves the two fields as they were.
    if (!CMdbController::GetInstance()->OpenTable(rs, strCondition, kQuestionTable, kInstalledSource,
                                                  adLockReadOnly))
        throw RPIException(RPIException::kReadFailed);
    if (!rs->GetadoEOF()) {
        record.nPath = (SHORT)rs->GetCollect("M30PATH");
        record.nOwnAnswer = (SHORT)rs->GetCollect("M30MSFLG");
    }
    rs->Close();
}

void CRestoreWDSExecutorQuestion::Prepare() {
    SearchInfoWrapper* pInfo = SearchInfoWrapper::GetInstance();
    // Each question the caller supplied costs one database lookup. An exception from a lookup
    // leaves the candidates added so far in the storage, uncommitted.
    for (int i = 0; i < pInfo->GetRecordCount(); ++i) {
        const SearchInfoRecord* pSource = pInfo->GetRecord(i);
        WDS_DATA_SELECTQUESTION_BASE record;
        record.nSelected = 1;
        // The index keys sit at the start of nIds. For a version 1 request key 0 is
        // kUnknownPathKey and the other keys are 0, because that form carries no keys.
        for (int k = 0; k < kIndexKeyCount; ++k) record.nKeys[k] = pSource->nIds[k];
        record.nQuestionId = pSource->nIds[kRecordQuestionId];
        record.nSubId = pSource->nIds[kRecordSubId];
        record.nExtra = pSource->nIds[kRecordValue];
        LookupQuestion(record);
        GetStorage()->MarkChosen(GetStorage()->AddCandidate(&record));
    }
}

void CRestoreWDSExecutorQuestion::Finish() {
    GetStorage()->Commit();
}

void CRestoreWDSExecutorQuestion::WriteFilter(CFile& file) {
    CString strLine;
    // The mask is written in decimal, unlike the hexadecimal book and index sections, and Restore
    // reads it with ParseDecimal.
    strLine.Format("[4]%d", (int)GetStorage()->GetFilterMask());
    WriteLine(file, strLine);
}

void CRestoreWDSExecutorQuestion::WriteQuestionList(CFile& file, int nKind) {
    SearchInfoWrapper* pInfo = SearchInfoWrapper::GetInstance();
    const CWdsRecordList& committed = GetStorage()->GetCommittedList();
    // One line per committed question, in list order; the last number on a line tells whether the
    // caller had supplied that question.
    for (POSITION pos = committed.GetHeadPosition(); pos;) {
        const auto* pRecord = static_cast<const WDS_DATA_SELECTQUESTION_BASE*>(committed.GetNext(pos));
        WriteLine(file,
                  pInfo->FormatSearchInfo(pRecord->nKeys, pRecord->nQuestionId, pRecord->nSubId, nKind));
    }
}

void CRestoreWDSExecutorQuestion::ReportResults() {
    SearchInfoWrapper* pInfo = SearchInfoWrapper::GetInstance();
    if (!pInfo->IsResearch()) return;
    // Clearing first keeps a repeated call from appending the same questions again. WriteResults
    // must follow the last AddResult, since it builds the caller's list from what has been
    // collected by then.
    pInfo->ClearResults();
    const CWdsRecordList& committed = GetStorage()->GetCommittedList();
    for (POSITION pos = committed.GetHeadPosition(); pos;) {
        const auto* pRecord = static_cast<const WDS_DATA_SELECTQUESTION_BASE*>(committed.GetNext(pos));
        SearchInfoRecord result = {};
        for (int k = 0; k < kIndexKeyCount; ++k) result.nIds[k] = pRecord->nKeys[k];
        result.nIds[kRecordQuestionId] = pRecord->nQuestionId;
        result.nIds[kRecordSubId] = pRecord->nSubId;
        pInfo->AddResult(result);
    }
    pInfo->WriteResults();
}

// Output -------------------------------------------------------------------------------------

void CRestoreWDSExecutorOutput::Restore(const CString& strValue) {
    const int nValue = m_nValues++;
    // Any number other than 1 counts as 0 here, while the format below is passed on as parsed.
    if (nValue == kKeepWindowValue)
        GetStorage()->SetKeepSearchWindow(ParseDecimal(strValue) == 1 ? 1 : 0);
    else if (nValue == kFormatValue)
        GetStorage()->SetFormat(ParseDecimal(strValue));
}

void CRestoreWDSExecutorOutput::Write(CFile& file) {
    CString strLine;
    // The flag is reduced to 1 or 0 because Restore accepts only 1 as set; a set flag with format
    // 2 gives "[5]1,2".
    strLine.Format("[5]%d,%d", GetStorage()->GetKeepSearchWindow() ? 1 : 0, GetStorage()->GetFormat());
    WriteLine(file, strLine);
}
