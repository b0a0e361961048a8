// The formula check: its normalised texts and every message it can give; the evaluator on
// normalised texts and on constants, and the odd inputs the check lets through.
#include "figure_editor/graphs/ExprParser.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

// The normalised text is compared character for character, so a change in where Check() puts
// brackets fails here even when the value stays right.
struct Normalised {
    const char* typed;
    const char* normalised;
    double atTwo; // the value at x = 2
};

// Takes the whole route of a typed formula: Check(), then Evaluate() on the normalised text with x
// bound. A refused check is reported with its message but does not stop the helper, since gtest's
// ASSERT macros cannot be used in a function that returns a value.
double Checked(const char* typed, double x) {
    CExprParser p(typed);
    EXPECT_TRUE(p.Check()) << typed << ": " << p.GetErrorMessage().GetString();
    return CExprParser::Evaluate(p.GetNormalized(), 'x', x);
}

// The brackets carry the precedence and the grouping. Powers group from the left, so 2^3^2 becomes
// ((2^3)^2) = 64 and not 2^9 = 512. A leading minus becomes a subtraction from 0 that takes in the
// power: -x^2 is (0-(x^2)), which is -4 at x = 2. Missing multiplication signs are written out, as
// in 2x and (x+1)(x-1).
TEST(ExprParser, NormalisesEveryOperationIntoBracketsOfItsOwn) {
    const Normalised cases[] = {
        {"x^2", "(x^2)", 4},
        {"2x", "((2*x))", 4},
        {"1+2*3", "((1+(2*3)))", 7},
        {"-x^2", "(((0-(x^2))))", -4},
        {"x^-2", "(x^((0-2)))", 0.25},
        {"sin(x)", "(sin(x))", std::sin(2.0)},
        {"2sin(x)", "((2*(sin(x))))", 2 * std::sin(2.0)},
        {"sin(x)^2", "((sin(x))^2)", std::sin(2.0) * std::sin(2.0)},
        {"(x+1)(x-1)", "((((x+1))*((x-1))))", 3},
        {"2^3^2", "((2^3)^2)", 64},
        {"x^2-2x+1", "((((x^2)-(2*x))+1))", 1},
        {"2PIx", "(((2*PI)*x))", 2 * kFormulaPi * 2},
        {"exp(-x)", "(exp(((0-x))))", std::exp(-2.0)},
        {"2(x+1)^2", "((2*(((x+1))^2)))", 18},
        {"x/2/2", "(((x/2)/2))", 0.5},
        {" x ^ 2 ", "(x^2)", 4},
        {"log10(x)+log(x)", "(((log10(x))+(log(x))))", std::log10(2.0) + std::log(2.0)},
    };
    for (const Normalised& c : cases) {
        CExprParser p(c.typed);
        ASSERT_TRUE(p.Check()) << c.typed << ": " << p.GetErrorMessage().GetString();
        EXPECT_STREQ(p.GetNormalized(), c.normalised) << c.typed;
        EXPECT_DOUBLE_EQ(CExprParser::Evaluate(p.GetNormalized(), 'x', 2.0), c.atTwo) << c.typed;
        // A normalised text checks again (with more brackets) to the same values.
        CExprParser again(p.GetNormalized());
        ASSERT_TRUE(again.Check()) << c.normalised;
        EXPECT_DOUBLE_EQ(CExprParser::Evaluate(again.GetNormalized(), 'x', 2.0), c.atTwo) << c.normalised;
    }
}

// The sign binds more loosely than the power unless the user brackets it: -2^2 is 0-4 = -4, while
// (-x)^2 at x = 2 is 4.
TEST(ExprParser, EvaluatesWithPrecedenceFromTheBrackets) {
    EXPECT_DOUBLE_EQ(Checked("-x^2+4", 1), 3);
    EXPECT_DOUBLE_EQ(Checked("-x^2+4", 3), -5);
    EXPECT_DOUBLE_EQ(Checked("x/2/2", 8), 2);
    EXPECT_DOUBLE_EQ(Checked("x^(1/2)", 9), 3);
    // Compared exactly: the formula constant has 13 decimals, so a fuller value of pi would give
    // 6.283185307179586 and fail.
    EXPECT_EQ(Checked("2PIx", 1), 6.2831853071796);
    EXPECT_DOUBLE_EQ(Checked("-2^2", 0), -4);
    EXPECT_DOUBLE_EQ(Checked("(-x)^2", 2), 4);
    EXPECT_DOUBLE_EQ(Checked("abs(x-5)+sqrt(x)", 4), 3);
    EXPECT_DOUBLE_EQ(Checked("tan(x)*cos(x)", 1), std::sin(1.0));
    // e is a constant of nine decimals, so e^x at 1 gives kFormulaE itself and differs from
    // std::exp(1) from the tenth decimal on.
    EXPECT_DOUBLE_EQ(Checked("e^x", 1), kFormulaE);
    EXPECT_EQ(kFormulaPi, 3.1415926535898);
    EXPECT_EQ(kFormulaE, 2.718281828);
}

// Infinities can be compared with EXPECT_EQ, but NaN is unequal even to itself and needs
// std::isnan. The checks made through Checked() also show that such formulas pass Check(); only
// their values fall outside the domain.
TEST(ExprParser, OutOfDomainValuesFollowTheCLibraryWithoutAMessage) {
    CExprParser p("1/x");
    ASSERT_TRUE(p.Check());
    EXPECT_TRUE(std::isinf(CExprParser::Evaluate(p.GetNormalized(), 'x', 0.0)));
    EXPECT_TRUE(std::isnan(Checked("log(x)", -1)));
    EXPECT_EQ(Checked("log(x)", 0), -INFINITY);
    EXPECT_TRUE(std::isnan(Checked("sqrt(x)", -4)));
    EXPECT_TRUE(std::isnan(Checked("0/x", 0)));
    EXPECT_EQ(Checked("x^-1", 0), INFINITY);
    EXPECT_EQ(Checked("exp(x)", 1000), INFINITY);
    EXPECT_TRUE(p.GetErrorMessage().IsEmpty());
}

TEST(ExprParser, VariablesOtherThanTheBoundOneCountAsZero) {
    // A polar formula may hold x; with t bound it is 0.
    CExprParser p("t+x");
    ASSERT_TRUE(p.Check());
    EXPECT_DOUBLE_EQ(CExprParser::Evaluate(p.GetNormalized(), 't', 1.5), 1.5);
    EXPECT_DOUBLE_EQ(CExprParser::Evaluate(p.GetNormalized(), 'x', 1.5), 1.5);
    // The text is written here already bracketed, so the evaluator takes it without a Check().
    EXPECT_DOUBLE_EQ(CExprParser::Evaluate("((2*s))", 's', 3), 6);
}

TEST(ExprParser, OddInputTheCheckAcceptsEvaluatesAsTheOperandRules) {
    // A digit after an operand is taken as a missing operator and skipped.
    CExprParser x2("x2");
    ASSERT_TRUE(x2.Check());
    EXPECT_STREQ(x2.GetNormalized(), "(x2)");
    EXPECT_DOUBLE_EQ(CExprParser::Evaluate(x2.GetNormalized(), 'x', 3), 3);

    // There is no scientific notation: the e is the constant, 1*e is formed, and the 5 after it is
    // skipped, so the value is e and not 100000.
    CExprParser exp("1e5");
    ASSERT_TRUE(exp.Check());
    EXPECT_STREQ(exp.GetNormalized(), "((1*e)5)");
    EXPECT_DOUBLE_EQ(CExprParser::Evaluate(exp.GetNormalized(), 'x', 0), kFormulaE);

    // A leading point is no number: the point counts as 0 and the digits after it are skipped.
    CExprParser half(".5");
    ASSERT_TRUE(half.Check());
    EXPECT_DOUBLE_EQ(CExprParser::Evaluate(half.GetNormalized(), 'x', 0), 0);

    // Function letters typed directly stand for their functions.
    CExprParser code("S(x)+P");
    ASSERT_TRUE(code.Check());
    EXPECT_STREQ(code.GetNormalized(), "(((sin(x))+PI))");
}

// With no brackets added, operators apply strictly in reading order: 10-2*3 is (10-2)*3 = 24 and
// 1+2*3 is (1+2)*3 = 9. No multiplication is supplied either, so 2PI stays 2. The variable x
// counts as 0, and an empty text gives 0.
TEST(ExprParser, EvaluatesConstantsLeftToRightWithoutTheCheck) {
    EXPECT_EQ(CExprParser::EvaluateConstant("10-2*3"), 24);
    EXPECT_EQ(CExprParser::EvaluateConstant("-PI"), -3.1415926535898);
    EXPECT_EQ(CExprParser::EvaluateConstant("1+2*3"), 9);
    EXPECT_EQ(CExprParser::EvaluateConstant("2PI"), 2);
    EXPECT_EQ(CExprParser::EvaluateConstant("-3"), -3);
    EXPECT_EQ(CExprParser::EvaluateConstant("sqrt(2)"), std::sqrt(2.0));
    EXPECT_EQ(CExprParser::EvaluateConstant("x+1"), 1);
    EXPECT_EQ(CExprParser::EvaluateConstant(""), 0);
}

// Evaluate() works from its arguments alone, so a parser without an expression gives the same
// values: with x = 0.5 the second text is 2*PI*0.5 = PI.
TEST(ExprParser, EvaluatesOnAParserThatNeverChecked) {
    CExprParser p;
    EXPECT_TRUE(p.GetNormalized().IsEmpty());
    EXPECT_TRUE(p.GetErrorMessage().IsEmpty());
    EXPECT_DOUBLE_EQ(p.Evaluate("(x^2)", 'x', 3), 9);
    EXPECT_DOUBLE_EQ(p.Evaluate("(((2*PI)*x))", 'x', 0.5), kFormulaPi);
}

// With a decimal comma in force, a number reader that follows the locale would stop at the point
// and take 2.5 as 2.
TEST(ExprParser, ReadsNumbersInTheCLocale) {
    const char* old = setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale() call may overwrite the string the pointer
    // refers to.
    const std::string saved = old ? old : "C";
    // setlocale() returns null when a locale is not installed; the French one is tried only if the
    // German one fails.
    const bool comma = setlocale(LC_NUMERIC, "de_DE.UTF-8") || setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    EXPECT_DOUBLE_EQ(Checked("2.5x", 2), 5);
    EXPECT_EQ(CExprParser::EvaluateConstant("0.25+0.5"), 0.75);
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // EXPECT checks above do not return early, so this line is reached even when they fail.
    setlocale(LC_NUMERIC, saved.c_str());
    if (!comma) GTEST_LOG_(INFO) << "no decimal-comma locale installed; read in the C locale only";
}

struct Refusal {
    const char* typed;
    const char16_t* message;
};

// The order of the steps decides the message, not the place in the text: sinx+sqrtx is refused for
// sqrt although sin comes first. One good call does not cover another, as sin(x)+sinx shows.
TEST(ExprParser, RefusesWithTheMessageOfTheFirstFailingStep) {
    const Refusal cases[] = {
        {"", u"式が未定義です"},
        {"   ", u"式が入力されていません"},
        {")x(", u"最初の '(' が見つかりません"},
        {"((x)", u"'(' の数が多すぎます"},
        {"y", u"使用できない文字が式の中にあります"},
        {"\x82\x98", u"使用できない文字が式の中にあります"}, // full-width x
        {"sin x", u"'sin' に対応する '(' がありません"},
        {"sin(x)+sinx", u"'sin' に対応する '(' がありません"},
        {"sin^2(x)", u"'sin' に対応する '(' がありません"},
        {"cosx", u"'cos' に対応する '(' がありません"},
        {"tanx", u"'tan' に対応する '(' がありません"},
        {"expx", u"'exp' に対応する '(' がありません"},
        {"log10x", u"'log10' に対応する '(' がありません"},
        {"logx", u"'log' に対応する '(' がありません"},
        {"absx", u"'abs' に対応する '(' がありません"},
        {"sqrtx", u"'sqrt' に対応する '(' がありません"},
        {"sinx+sqrtx", u"'sqrt' に対応する '(' がありません"},
        {"x^", u"'^' の式が複雑です"},
        {"^2", u"'^' の式が複雑です"},
        {"(x^)", u"'^' の後にべき乗値がありません"},
        {"x^*2", u"'^' の後に不正な演算子があります"},
        {"x^^2", u"'^' の後に不正な演算子があります"},
        {"x+^2", u"'^' の前に不正な演算子があります"},
        {"(^2)", u"'^' の前に不正な演算子があります"},
        {"()", u"'(' に続く式または値がありません"},
        {"x*", u"'-' の式が複雑です"},
        {"x/", u"'-' の式が複雑です"},
        {"x-", u"'-' の後に演算対象がありません"},
        {"x+", u"'+' の後に演算対象がありません"},
        {"(x*)+1", u"'*' の後に演算対象がありません"},
        {"x/*2", u"'/' の後に不正な演算子があります"},
        {"+x", u"'+' の前に不正な演算子があります"},
        {"*x", u"'*' の前に不正な演算子があります"},
        {"x++1", u"'+' の後に不正な演算子があります"},
        {"--x", u"'-' の後に不正な演算子があります"},
    };
    for (const Refusal& c : cases) {
        // A new parser for each case keeps an earlier refusal's message from passing for this
        // one's.
        CExprParser p;
        p.SetExpression(c.typed);
        EXPECT_FALSE(p.Check()) << c.typed;
        EXPECT_STREQ(p.GetErrorMessage(), CString(c.message)) << c.typed;
    }
    // A refusal leaves the message until a later check fails otherwise.
    CExprParser p("x+");
    EXPECT_FALSE(p.Check());
    // The same parser is used again after a refusal: the new text must normalise as on a fresh
    // one, with nothing left of "x+".
    p.SetExpression("x^2");
    EXPECT_TRUE(p.Check());
    EXPECT_STREQ(p.GetNormalized(), "(x^2)");
}

// A minus straight after ^ is taken as a sign, unlike the * in x^*2, which is refused. The
// exponent becomes 0-2, so x = 2 gives 2^-2 = 0.25.
TEST(ExprParser, AcceptsANegativeExponent) {
    CExprParser p("x^-2");
    EXPECT_TRUE(p.Check());
    EXPECT_DOUBLE_EQ(CExprParser::Evaluate(p.GetNormalized(), 'x', 2), 0.25);
}

} // namespace
