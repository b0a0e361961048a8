/*
 * Holds a question's nine numbers, six keys plus question number, sub number and edit flag, and
 * converts them between ints, text and one numeric key. Text comes in through ParseDecimal and
 * goes out through Printed. The array and text forms share one order: the keys first, then
 * question, sub and flag. m_nKind is set by the constructor and CopyFrom but is not part of those
 * forms.
 */
#include "model/sheet/MondaiIdData.h"

#include "model/core/TextScan.h"

#include <cstdio>

// The 999 followed by five zeros is the pattern IsUnregistered looks for, so the two must change
// together.
MONDAI_ID_DATA::MONDAI_ID_DATA(int kind) : m_nKind(kind), m_nQuestionId(-1), m_nSubId(-1), m_nModified(0) {
    m_nKey[0] = 999;
    for (int i = 1; i < 6; ++i) m_nKey[i] = 0;
}

MONDAI_ID_DATA::~MONDAI_ID_DATA() {}

// Looks at the six keys alone: a record given only a question number by SetQuestionId still counts
// as unregistered.
BOOL MONDAI_ID_DATA::IsUnregistered() const {
    if (m_nKey[0] != 999) return FALSE;
    for (int i = 1; i < 6; ++i)
        if (m_nKey[i] != 0) return FALSE;
    return TRUE;
}

// Copy construction and assignment are deleted, so a copy is made here, field by field; a new
// field must be added by hand.
void MONDAI_ID_DATA::CopyFrom(const MONDAI_ID_DATA& o) {
    m_nKind = o.m_nKind;
    for (int i = 0; i < 6; ++i) m_nKey[i] = o.m_nKey[i];
    m_nQuestionId = o.m_nQuestionId;
    m_nSubId = o.m_nSubId;
    m_nModified = o.m_nModified;
}

void MONDAI_ID_DATA::SetIds(int k1, int k2, int k3, int k4, int k5, int k6) {
    m_nKey[0] = k1;
    m_nKey[1] = k2;
    m_nKey[2] = k3;
    m_nKey[3] = k4;
    m_nKey[4] = k5;
    m_nKey[5] = k6;
}

void MONDAI_ID_DATA::SetQuestionId(int questionId, int subId, int modified) {
    m_nQuestionId = questionId;
    m_nSubId = subId;
    m_nModified = modified;
}

// The sign is applied in 64 bits, before ClampInt brings the value down to an int.
int MONDAI_ID_DATA::ParseDecimal(const CStringW& text) {
    const CScannedNumber n = ScanNumber(text.GetString(), false);
    const int64_t v = n.negative ? -n.integer : n.integer;
    return ClampInt(v);
}

void MONDAI_ID_DATA::ParseQuestionId(const CStringW& questionId, const CStringW& subId,
                                     const CStringW& modified) {
    m_nQuestionId = ParseDecimal(questionId);
    m_nSubId = ParseDecimal(subId);
    m_nModified = ParseDecimal(modified);
}

namespace {

// The longest int, -2147483648, takes 11 characters, so 32 bytes leave ample room for the widths
// used here.
CStringW Printed(const char* format, int value) {
    char buf[32];
    snprintf(buf, sizeof buf, format, value);
    CStringW s;
    AppendAscii(s, buf);
    return s;
}

} // namespace

// Widths are minimums and count the sign: question 123 gives "00000123", while the initial -1
// gives "-0000001" and, as sub number, "-0001".
void MONDAI_ID_DATA::FormatQuestionId(CStringW& questionId, CStringW& subId, CStringW& modified) const {
    questionId = Printed("%08d", m_nQuestionId);
    subId = Printed("%05d", m_nSubId);
    modified = Printed("%d", m_nModified);
}

// Question 12, sub 3 gives 1200003. In int arithmetic the product would overflow from question
// 21475 on; a double holds every such value exactly. Keys stay distinct only while sub numbers
// span less than 100000.
void MONDAI_ID_DATA::GetQuestionKey(QUESTION_KEY* pKey) const {
    pKey->key = (double)m_nQuestionId * 100000.0 + (double)m_nSubId;
    pKey->flag = m_nModified;
}

void MONDAI_ID_DATA::SetAllIds(const int ids[9]) {
    for (int i = 0; i < 6; ++i) m_nKey[i] = ids[i];
    m_nQuestionId = ids[6];
    m_nSubId = ids[7];
    m_nModified = ids[8];
}

void MONDAI_ID_DATA::GetAllIds(int ids[9]) const {
    for (int i = 0; i < 6; ++i) ids[i] = m_nKey[i];
    ids[6] = m_nQuestionId;
    ids[7] = m_nSubId;
    ids[8] = m_nModified;
}

void MONDAI_ID_DATA::ParseAllIds(const CStringW keys[6], const CStringW ids[3]) {
    for (int i = 0; i < 6; ++i) m_nKey[i] = ParseDecimal(keys[i]);
    ParseQuestionId(ids[0], ids[1], ids[2]);
}

// Unlike FormatQuestionId this pads nothing: question 123 is written as "123".
void MONDAI_ID_DATA::FormatAllIds(CStringW keys[6], CStringW ids[3]) const {
    for (int i = 0; i < 6; ++i) keys[i] = Printed("%d", m_nKey[i]);
    ids[0] = Printed("%d", m_nQuestionId);
    ids[1] = Printed("%d", m_nSubId);
    ids[2] = Printed("%d", m_nModified);
}
