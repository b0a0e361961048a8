// The question-ID record: where a question came from in the question bank, its question and
// sub numbers (provisional ones for hand-written questions) and whether it was edited.
#pragma once

#include "model/core/StringW.h"
#include "platform/afx/Afx.h"

struct QUESTION_KEY {
    double key; // question id * 100000 + sub id
    int flag;   // the modified flag
};

class MONDAI_ID_DATA : public CObject {
public:
    explicit MONDAI_ID_DATA(int kind = 1);
    ~MONDAI_ID_DATA() override;

    BOOL IsUnregistered() const;
    void CopyFrom(const MONDAI_ID_DATA& other);
    void SetIds(int k1, int k2, int k3, int k4, int k5, int k6);
    void SetQuestionId(int questionId, int subId, int modified);
    void ParseQuestionId(const CStringW& questionId, const CStringW& subId, const CStringW& modified);
    void FormatQuestionId(CStringW& questionId, CStringW& subId, CStringW& modified) const;
    void GetQuestionKey(QUESTION_KEY* pKey) const;
    void SetAllIds(const int ids[9]);
    void GetAllIds(int ids[9]) const;
    void ParseAllIds(const CStringW keys[6], const CStringW ids[3]);
    void FormatAllIds(CStringW keys[6], CStringW ids[3]) const;

    // Leading decimal number of a text; 0 when it has no digits.
    static int ParseDecimal(const CStringW& text);

public:
    int m_nKind;
    int m_nKey[6];
    int m_nQuestionId;
    int m_nSubId;
    int m_nModified;

private:
    MONDAI_ID_DATA(const MONDAI_ID_DATA&) = delete;
    MONDAI_ID_DATA& operator=(const MONDAI_ID_DATA&) = delete;
};

// The name the storage layer uses for the same record.
typedef MONDAI_ID_DATA MONDAI_ID_NODE;
