// The formulas of function graphs: a check that refuses what cannot be drawn and rewrites the
// rest into a normalised text in which every operation has brackets of its own, and an
// evaluator of such texts. The evaluator works strictly left to right within one bracket level;
// precedence, left association and the unary minus come only from the brackets the check
// inserts, so a formula is checked before it is evaluated. Texts are cp932.
#pragma once
#include "platform/afx/Afx.h"

// PI and e as graph formulas hold them: the doubles nearest to these decimals.
constexpr double kFormulaPi = 3.1415926535898;
constexpr double kFormulaE = 2.718281828;

class CExprParser : public CObject {
public:
    CExprParser() = default;
    explicit CExprParser(LPCSTR lpszExpression);
    ~CExprParser() override;

    void SetExpression(LPCSTR lpszExpression);
    // TRUE when the expression can be drawn; the normalised text is then ready. FALSE leaves the
    // message of the step that refused it, and a normalised text that is not to be used.
    BOOL Check();
    CString GetNormalized() const { return m_strNormalized; }
    CString GetErrorMessage() const { return m_strError; }

    // The value of a normalised text with the variable ('x', 't' or 's') bound to value. Never
    // fails: out-of-domain arguments give infinities or NaN as the C library does.
    static double Evaluate(LPCSTR lpszText, char chVariable, double value);
    // The value of a text with no variable bound (they count as 0), without the check's
    // brackets: "1+2*3" is 9.
    static double EvaluateConstant(LPCSTR lpszText);

private:
    CString m_strExpression;
    CString m_strNormalized;
    CString m_strError;
};
