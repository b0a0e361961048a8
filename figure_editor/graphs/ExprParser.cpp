// The formula check and the evaluator. Both work on a working form in which every function name
// and PI is one letter, so that operands can be found a character at a time; the check turns the
// letters back into names at the end.
#include "figure_editor/graphs/ExprParser.h"

#include "platform/afx/ScopedCLocale.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct NameCode {
    const char* name;
    char code;
    const char16_t* noBracket; // the message of a call written without its bracket
};

// In the order of replacement: "log10" goes before "log". PI comes last and has no message.
const NameCode kNames[] = {
    {"sin", 'S', u"'sin' に対応する '(' がありません"},
    {"cos", 'C', u"'cos' に対応する '(' がありません"},
    {"tan", 'T', u"'tan' に対応する '(' がありません"},
    {"exp", 'E', u"'exp' に対応する '(' がありません"},
    {"log10", 'L', u"'log10' に対応する '(' がありません"},
    {"log", 'l', u"'log' に対応する '(' がありません"},
    {"abs", 'A', u"'abs' に対応する '(' がありません"},
    {"sqrt", 'Q', u"'sqrt' に対応する '(' がありません"},
    {"PI", 'P', nullptr},
};
constexpr int kFunctionCount = 8;
// The letters go back to names in this order, so that no name brought back holds a letter
// still to be replaced.
const char kCodesBack[] = "PQAlLETCS";

const char16_t kUndefined[] = u"式が未定義です";
const char16_t kNothingTyped[] = u"式が入力されていません";
const char16_t kNoOpeningBracket[] = u"最初の '(' が見つかりません";
const char16_t kBadCharacter[] = u"使用できない文字が式の中にあります";
const char16_t kTooManyBrackets[] = u"'(' の数が多すぎます";
const char16_t kPowerNoExponent[] = u"'^' の後にべき乗値がありません";
const char16_t kPowerBadOperatorAfter[] = u"'^' の後に不正な演算子があります";
const char16_t kPowerBadFunctionBefore[] = u"'^' の前に不正な関数があります";
const char16_t kPowerBadOperatorBefore[] = u"'^' の前に不正な演算子があります";
const char16_t kPowerTooComplex[] = u"'^' の式が複雑です";
const char16_t kEmptyBrackets[] = u"'(' に続く式または値がありません";
const char16_t kMinusTooComplex[] = u"'-' の式が複雑です";
const char16_t kMinusNoClosingBracket[] = u"'-' の後、 '(' に対応する ')' がありません";
const char16_t kMinusNoOperand[] = u"'-' の後に演算対象がありません";
// The binary operators' messages follow the operator in quotes.
const char16_t kNoOperandAfter[] = u" の後に演算対象がありません";
const char16_t kBadFunctionBefore[] = u" の前に不正な関数があります";
const char16_t kBadOperatorAfter[] = u" の後に不正な演算子があります";
const char16_t kBadOperatorBefore[] = u" の前に不正な演算子があります";
const char16_t kTooComplex[] = u" の式が複雑です";

// Deeper bracket nesting than this is not evaluated (it could only come from a damaged record):
// the value is NaN, so nothing is drawn for it.
constexpr int kMaxEvaluationDepth = 2000;

bool IsOperator(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/';
}
bool IsFunctionCode(char c) {
    for (int i = 0; i < kFunctionCount; ++i)
        if (kNames[i].code == c) return true;
    return false;
}
bool IsConstant(char c) {
    return c == 'P' || c == 'e' || c == 't' || c == 's';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Replaces every occurrence of from, left to right, and answers how many there were.
int ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    int n = 0;
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) {
        s.replace(p, from.size(), to);
        ++n;
    }
    return n;
}

void NamesToCodes(std::string& s) {
    for (const NameCode& nc : kNames) ReplaceAll(s, nc.name, std::string(1, nc.code));
}

void CodesToNames(std::string& s) {
    for (const char* c = kCodesBack; *c; ++c)
        for (const NameCode& nc : kNames)
            if (nc.code == *c) ReplaceAll(s, std::string(1, *c), nc.name);
}

// The bracket matching the one at p, scanning within [lo, hi); -1 when there is none.
int MatchBracket(const std::string& s, int p, int lo, int hi) {
    if (p < lo || p >= hi) return -1;
    if (s[p] == '(') {
        int depth = 1;
        for (int i = p + 1; i < hi; ++i) {
            if (s[i] == '(') ++depth;
            if (s[i] == ')' && --depth == 0) return i;
        }
    } else if (s[p] == ')') {
        int depth = 1;
        for (int i = p - 1; i >= lo; --i) {
            if (s[i] == ')') ++depth;
            if (s[i] == '(' && --depth == 0) return i;
        }
    }
    return -1;
}
int MatchBracket(const std::string& s, int p) {
    return MatchBracket(s, p, 0, (int)s.size());
}

// Just past the operand that starts at a (a leading minus belongs to it), within [.., hi);
// -1 when there is none.
int OperandEnd(const std::string& s, int a, int hi) {
    if (a < hi && s[a] == '-') ++a;
    if (a < 0 || a >= hi) return -1;
    const char c = s[a];
    if (c == 'x' || IsConstant(c)) return a + 1;
    if (IsFunctionCode(c)) {
        if (a + 1 >= hi) return -1;
        const int m = MatchBracket(s, a + 1, 0, hi);
        return m < 0 ? -1 : m + 1;
    }
    if (IsDigit(c)) {
        int lastDigit = a;
        for (int i = a; i < hi && (IsDigit(s[i]) || s[i] == '.'); ++i)
            if (IsDigit(s[i])) lastDigit = i;
        return lastDigit + 1;
    }
    return a + 1;
}
int OperandEnd(const std::string& s, int a) {
    return OperandEnd(s, a, (int)s.size());
}

// Where the operand that ends at a starts, scanning backward.
int OperandStart(const std::string& s, int a) {
    if (a <= 0) return 0;
    if (!IsDigit(s[a])) return a;
    int start = a;
    for (int i = a; i >= 0 && (IsDigit(s[i]) || s[i] == '.'); --i)
        if (IsDigit(s[i])) start = i;
    return start;
}

// Puts the binary operation at k, with both its operands, in one pair of brackets; false when
// an operand cannot be found.
bool BracketOperation(std::string& s, int k) {
    const int n = (int)s.size();
    if (k <= 0 || n < 2 || k >= n - 1) return false;
    if (s[k + 1] == '(') {
        const int m = MatchBracket(s, k + 1);
        if (m < 0) return false;
        s.insert((size_t)m + 1, 1, ')');
    } else {
        const int e = OperandEnd(s, k + 1);
        if (e < 0) return false;
        s.insert((size_t)e, 1, ')');
    }
    if (s[k - 1] == ')') {
        int m = MatchBracket(s, k - 1);
        if (m < 0) return false;
        if (m > 0 && IsFunctionCode(s[m - 1])) {
            // A call as the left operand gets brackets of its own first.
            s.insert((size_t)k, 1, ')');
            s.insert((size_t)m - 1, 1, '(');
            m -= 1;
        }
        s.insert((size_t)m, 1, '(');
    } else {
        s.insert((size_t)OperandStart(s, k - 1), 1, '(');
    }
    return true;
}

// The position of the nth (from 0) character of s that is one of chars; -1 when fewer.
int FindNth(const std::string& s, const char* chars, int nth) {
    for (size_t i = 0; i < s.size(); ++i)
        for (const char* c = chars; *c; ++c)
            if (s[i] == *c && nth-- == 0) return (int)i;
    return -1;
}

int CountOf(const std::string& s, const char* chars) {
    int n = 0;
    for (char ch : s)
        for (const char* c = chars; *c; ++c) n += ch == *c;
    return n;
}

CString OperatorMessage(char op, const char16_t* tail) {
    char head[4] = {'\'', op, '\'', '\0'};
    return CString(head) + CString(tail);
}

// Brackets the operators of one level, taken together in order of position.
bool BracketLevel(std::string& s, const char* ops, CString& error) {
    const int count = CountOf(s, ops);
    for (int j = 0; j < count; ++j) {
        const int k = FindNth(s, ops, j);
        const char op = s[k];
        const char after = k + 1 < (int)s.size() ? s[k + 1] : '\0';
        const char before = k > 0 ? s[k - 1] : '\0';
        const char16_t* fault = nullptr;
        if (after == ')')
            fault = kNoOperandAfter;
        else if (IsOperator(after) || after == '^')
            fault = kBadOperatorAfter;
        else if (IsFunctionCode(before))
            fault = kBadFunctionBefore;
        else if (IsOperator(before) || before == '(')
            fault = kBadOperatorBefore;
        else if (!BracketOperation(s, k))
            fault = kTooComplex;
        if (fault) {
            error = OperatorMessage(op, fault);
            return false;
        }
    }
    return true;
}

// --- evaluation -------------------------------------------------------------------------------

struct Evaluator {
    const std::string& s;
    char variable; // '\0': none bound
    double value;

    double Group(int lo, int hi, int depth) const;
    double Term(int lo, int hi, int depth) const;
};

// One bracket level, left to right: the accumulator takes each operand with the operator
// pending before it.
double Evaluator::Group(int lo, int hi, int depth) const {
    if (depth > kMaxEvaluationDepth) return NAN;
    double acc = 0.0;
    char pending = '+';
    int pos = lo;
    while (pos < hi) {
        double operand;
        int end;
        if (variable && s[pos] == variable) {
            operand = value;
            end = pos + 1;
        } else if (s[pos] == '(') {
            const int m = MatchBracket(s, pos, lo, hi);
            end = m < 0 ? hi : m + 1;
            operand = Group(pos + 1, m < 0 ? hi : m, depth + 1);
        } else {
            end = OperandEnd(s, pos, hi);
            if (end < 0) end = hi;
            operand = Term(pos, end, depth);
        }
        switch (pending) {
        case '^':
            acc = std::pow(acc, operand);
            break;
        case '/':
            acc = acc / operand;
            break;
        case '*':
            acc = acc * operand;
            break;
        case '-':
            acc = acc - operand;
            break;
        case '+':
            acc = acc + operand;
            break;
        }
        const char next = end < hi ? s[end] : '\0';
        pending = next == '^' || IsOperator(next) ? next : '\0';
        pos = end + 1;
    }
    return acc;
}

double Evaluator::Term(int lo, int hi, int depth) const {
    const char c = s[lo];
    if (IsDigit(c)) {
        // Only the term's own characters: "1e5" holds the number 1 before the constant e.
        const std::string number = s.substr((size_t)lo, (size_t)(hi - lo));
        CScopedCLocale cLocale;
        return std::strtod(number.c_str(), nullptr);
    }
    if (IsFunctionCode(c)) {
        const double a = hi - 1 > lo + 2 ? Group(lo + 2, hi - 1, depth + 1) : 0.0;
        switch (c) {
        case 'S':
            return std::sin(a);
        case 'C':
            return std::cos(a);
        case 'T':
            return std::tan(a);
        case 'E':
            return std::exp(a);
        case 'L':
            return std::log10(a);
        case 'l':
            return std::log(a);
        case 'A':
            return std::fabs(a);
        case 'Q':
            return std::sqrt(a);
        }
    }
    if (c == 'P') return kFormulaPi;
    if (c == 'e') return kFormulaE;
    return 0.0;
}

double EvaluateWorking(const std::string& s, char variable, double value) {
    const Evaluator e{s, variable, value};
    return e.Group(0, (int)s.size(), 0);
}

} // namespace

CExprParser::CExprParser(LPCSTR lpszExpression) {
    if (lpszExpression && *lpszExpression) SetExpression(lpszExpression);
}

CExprParser::~CExprParser() {}

void CExprParser::SetExpression(LPCSTR lpszExpression) {
    m_strExpression = lpszExpression;
}

BOOL CExprParser::Check() {
    auto fail = [this](const CString& message) {
        m_strError = message;
        return FALSE;
    };
    if (m_strExpression.IsEmpty()) return fail(CString(kUndefined));

    std::string s;
    for (char c : m_strExpression.str())
        if (c != ' ') s += c;
    m_strNormalized = CString(s);
    if (s.empty()) return fail(CString(kNothingTyped));
    NamesToCodes(s);

    int depth = 0, powers = 0;
    for (char c : s) {
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth < 0) return fail(CString(kNoOpeningBracket));
        } else if (c == '^') {
            ++powers;
        } else if (!(IsOperator(c) || c == '.' || c == 'x' || IsConstant(c) || IsFunctionCode(c) ||
                     IsDigit(c))) {
            return fail(CString(kBadCharacter));
        }
    }
    if (depth > 0) return fail(CString(kTooManyBrackets));

    // Every call needs its bracket; the last function in table order that fails names the fault.
    const char16_t* unbracketed = nullptr;
    for (int f = 0; f < kFunctionCount; ++f)
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i] == kNames[f].code && (i + 1 >= s.size() || s[i + 1] != '('))
                unbracketed = kNames[f].noBracket;
    if (unbracketed) return fail(CString(unbracketed));

    // Powers first, left to right, so 2^3^2 is (2^3)^2.
    for (int j = 0; j < powers; ++j) {
        const int k = FindNth(s, "^", j);
        const char after = k + 1 < (int)s.size() ? s[k + 1] : '\0';
        const char before = k > 0 ? s[k - 1] : '\0';
        if (after == ')') return fail(CString(kPowerNoExponent));
        if (after == '^' || after == '+' || after == '*' || after == '/')
            return fail(CString(kPowerBadOperatorAfter));
        if (IsFunctionCode(before)) return fail(CString(kPowerBadFunctionBefore));
        if (IsOperator(before) || before == '^' || before == '(')
            return fail(CString(kPowerBadOperatorBefore));
        if (!BracketOperation(s, k)) return fail(CString(kPowerTooComplex));
    }

    // Implicit multiplication: a bracket, variable, constant or call right after a closing
    // bracket, a variable, a constant or a digit. A digit itself never gets one.
    std::string m;
    m.reserve(s.size() * 2);
    char prev = '+';
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '(' && i + 1 < s.size() && s[i + 1] == ')') return fail(CString(kEmptyBrackets));
        if ((c == '(' || c == 'x' || IsConstant(c) || IsFunctionCode(c)) &&
            (prev == ')' || prev == 'x' || IsConstant(prev) || IsDigit(prev)))
            m += '*';
        m += c;
        prev = c;
    }
    s.swap(m);

    // Every call in brackets of its own.
    for (int p = 0; p < (int)s.size(); ++p) {
        if (!IsFunctionCode(s[p])) continue;
        const int close = MatchBracket(s, p + 1);
        if (close < 0) continue;
        if (p > 0 && s[p - 1] == '(' && MatchBracket(s, p - 1) == close + 1) continue;
        s.insert((size_t)close + 1, 1, ')');
        s.insert((size_t)p, 1, '(');
        ++p;
    }

    if (!(s[0] == '(' && MatchBracket(s, 0) == (int)s.size() - 1)) s = "(" + s + ")";

    // A minus after a bracket, a power, "*" or "/" becomes a subtraction from 0.
    for (int i = 0; i < (int)s.size(); ++i) {
        const char c = s[i];
        if (c != '(' && c != '^' && c != '*' && c != '/') continue;
        if (i >= (int)s.size() - 2) return fail(CString(kMinusTooComplex));
        if (s[i + 1] != '-') continue;
        const int minus = i + 1;
        if (s[minus + 1] == '(') {
            const int close = MatchBracket(s, minus + 1);
            if (close < 0) return fail(CString(kMinusNoClosingBracket));
            s.insert((size_t)close + 1, 1, ')');
        } else {
            const int end = OperandEnd(s, minus);
            if (end < 0) return fail(CString(kMinusNoOperand));
            s.insert((size_t)end, 1, ')');
        }
        s.insert((size_t)minus, "(0");
    }

    CString error;
    if (!BracketLevel(s, "*/", error) || !BracketLevel(s, "-+", error)) {
        m_strNormalized = CString(s);
        return fail(error);
    }

    CodesToNames(s);
    m_strNormalized = CString(s);
    return TRUE;
}

double CExprParser::Evaluate(LPCSTR lpszText, char chVariable, double value) {
    std::string s = lpszText ? lpszText : "";
    NamesToCodes(s);
    return EvaluateWorking(s, chVariable, value);
}

double CExprParser::EvaluateConstant(LPCSTR lpszText) {
    std::string s = lpszText ? lpszText : "";
    if (!s.empty() && s[0] == '-') s.insert(0, 1, '0');
    NamesToCodes(s);
    return EvaluateWorking(s, '\0', 0.0);
}
