// What the print-format manager and the formatter learn of the chosen questions: how many there
// are, their ids, and how they group into big questions with the parts shown by default. The
// search's adapter reads the committed list of the question page's storage, which the run has
// registered with the SQL statement processor.
#pragma once

class CWDSListTypeBase;

class WdsToFormatAdapter {
public:
    WdsToFormatAdapter() = default;
    WdsToFormatAdapter(const WdsToFormatAdapter&) = delete;
    WdsToFormatAdapter& operator=(const WdsToFormatAdapter&) = delete;

    // The committed records whose sub id is 0.
    virtual int CountSelectedQuestions() = 0;
    virtual int GetQuestionCount() = 0;
    // Six ints a question, in list order: big question number, sequence within it, and the
    // shown flags of question text, answer field, answer and explanation.
    virtual void GetQuestionNumbering(int* pOut) = 0;
    // Two ints a question: question id and sub id.
    virtual void GetQuestionKeys(int* pOut) = 0;
    virtual ~WdsToFormatAdapter() = default;
};

enum { kNumberingInts = 6, kQuestionKeyInts = 2 };

class WdsToFormatAdapterUlmarc : public WdsToFormatAdapter {
public:
    int CountSelectedQuestions() override;
    int GetQuestionCount() override;
    // Consecutive records of one question id form one big question; the list is not sorted.
    void GetQuestionNumbering(int* pOut) override;
    void GetQuestionKeys(int* pOut) override;

protected:
    // The question page's storage; null before the run registered it.
    virtual CWDSListTypeBase* GetQuestionStorage() const;
};
