// The wizard's templates: the table's shape, and graphs built from typed parameters, with the
// texts the tests expect stated here on their own.
#include "figure_editor/graphs/dialogs/GraphTemplates.h"

#include "figure_editor/graphs/ExprParser.h"

#include "tests/platform/afxwin/AfxTestUtil.h"

#include <cmath>
#include <initializer_list>
#include <set>
#include <string>

namespace {

// Turns literals into the parameter texts, in the order of the wizard's edits.
std::vector<CString> Texts(std::initializer_list<const char*> list) {
    std::vector<CString> out;
    for (const char* s : list) out.emplace_back(s);
    return out;
}

TEST(GraphTemplates, TenFamiliesOfFiftyNineTemplatesWithTheirPictures) {
    // Indexed from 0, while families and templates are numbered from 1, hence the f - 1 below. The
    // counts add up to 59.
    const int counts[kGraphTemplateFamilies] = {5, 7, 7, 4, 4, 8, 6, 7, 10, 1};
    std::set<UINT> bitmaps;
    UINT last = 0;
    for (int f = 1; f <= kGraphTemplateFamilies; ++f) {
        const GraphTemplateFamily& family = GetGraphTemplateFamily(f);
        ASSERT_EQ(family.count, counts[f - 1]) << f;
        for (int n = 1; n <= family.count; ++n) {
            const GraphTemplate* t = FindGraphTemplate(f, n);
            ASSERT_NE(t, nullptr);
            EXPECT_GT(t->nBitmap, last) << f << "." << n; // ascending within and across families
            last = t->nBitmap;
            bitmaps.insert(t->nBitmap);
            EXPECT_LE(std::strlen(t->params), 8u);
            // A parametric template (mode 2) needs a second formula. The table may leave it empty
            // just for the hyperbola rule, and no other mode may have one.
            EXPECT_EQ(t->mode == 2, *t->formula2 != 0 || t->rule == gtrHyperbolaEquation) << f << "." << n;
        }
        EXPECT_EQ(FindGraphTemplate(f, family.count + 1), nullptr);
    }
    EXPECT_EQ(bitmaps.size(), 59u);
    // The ids run from 187 to 246, which is 60 numbers. 244 is the one skipped, leaving 59, so the
    // checks here fix the set completely.
    EXPECT_EQ(bitmaps.count(244), 0u);
    EXPECT_EQ(*bitmaps.begin(), 187u);
    EXPECT_EQ(*bitmaps.rbegin(), 246u);
    // Numbers outside the table, at either end, give null and not a neighbouring entry.
    EXPECT_EQ(FindGraphTemplate(0, 1), nullptr);
    EXPECT_EQ(FindGraphTemplate(11, 1), nullptr);
}

TEST(GraphTemplates, BuiltGraphs) {
    struct Case {
        int family, number;
        // Parameters are put in as text, signs included: -3 turns the template's plus into 2x-3,
        // and -2 in (x-p) gives (x+2). Bounds worked out from them are written with two decimals.
        // For 2x-1 under a logarithm the range starts at 0.50, and for -2x-1 it ends at -0.50,
        // because a negative factor turns the inequality round.
        std::vector<CString> texts;
        const char *formula1, *formula2;
        int mode;
        const char *defmin, *defmax;
    } cases[] = {
        {1, 1, Texts({"2", "-3"}), "2x-3", "", 0, "-Inf", "Inf"},
        {1, 1, Texts({"2", "3"}), "2x+3", "", 0, "-Inf", "Inf"},
        {1, 1, Texts({"sqrt(2)", "1"}), "sqrt(2)x+1", "", 0, "-Inf", "Inf"},
        {1, 3, Texts({"1", "-2", "-1"}), "1(x+2)^2-1", "", 0, "-Inf", "Inf"},
        {2, 4, Texts({"2", "3", "-1", "0"}), "2sin(3x-1)+0", "", 0, "-Inf", "Inf"},
        {3, 4, Texts({"1", "2", "0", "1"}), "1*exp(2x+0)+1", "", 0, "-Inf", "Inf"},
        {3, 5, Texts({"1", "2", "1", "1"}), "1*x^(1/(1*2))", "", 0, "0", "Inf"},
        {4, 2, Texts({"1", "10", "2", "1", "0"}), "1*log(2x-1)/log(10)+0", "", 0, "0.50", "Inf"},
        {4, 2, Texts({"1", "10", "-2", "1", "0"}), "1*log(-2x-1)/log(10)+0", "", 0, "-Inf", "-0.50"},
        {5, 3, Texts({"0", "1", "2", "3"}), "(0x+1)/(2x+3)", "", 0, "-Inf", "Inf"},
        {6, 1, Texts({"-1"}), "sqrt(-1x)", "", 0, "-Inf", "0"},
        {6, 3, Texts({"3", "1"}), "sqrt(3x+1)", "", 0, "-0.33", "Inf"},
        // Values are those of the substituted texts: 1+2*3 is 7.
        {6, 3, Texts({"1", "1+2*3"}), "sqrt(1x+1+2*3)", "", 0, "-7.00", "Inf"},
        {6, 4, Texts({"-2", "4"}), "-sqrt(-2x+4)", "", 0, "-Inf", "2.00"},
        {6, 7, Texts({"1", "2", "-1", "0"}), "1*sqrt(2(x+1))+0", "", 0, "-1.00", "Inf"},
        {7, 3, Texts({"-4", "2", "1"}), "sqrt((-4)^2+(2)^2-4*(1))*cos(s)/2-(-4)/2",
         "sqrt((-4)^2+(2)^2-4*(1))*sin(s)/2-(2)/2", 2, "0", "2PI"},
        {8, 2, Texts({"1", "-1", "2"}), "tan(s)^2/(4*1)-1", "tan(s)+2", 2, "0", "PI"},
        {8, 5, Texts({"1", "1", "-4"}), "sqrt(abs(-4/1))tan(s)", "sqrt(abs(-4/1))/cos(s)", 2, "0", "2PI"},
        {8, 5, Texts({"1", "1", "4"}), "sqrt(4/1)/cos(s)", "sqrt(4/1)tan(s)", 2, "0", "2PI"},
        {8, 5, Texts({"1", "-1", "4"}), "sqrt(4/1)cos(s)", "sqrt(abs(4/-1))sin(s)", 2, "0", "2PI"},
        {9, 4, Texts({"2"}), "2*exp(1)/(1-exp(1)*cos(t))", "", 1, "0", "2PI"},
        {9, 9, Texts({"-2"}), "abs(-2)*sqrt(2*cos(2t))", "", 1, "0", "2PI"},
        {10, 1, Texts({"2", "-1"}), "exp(-(x+1)^2/(2*(2)^2))/(sqrt(2PI)*(2))", "", 0, "-Inf", "Inf"},
    };
    for (const Case& c : cases) {
        GraphTemplateResult r;
        GraphTemplateRefusal refusal;
        // An ASSERT, since the comparisons below would read an unfilled result. Its message names
        // the template and the reason for the refusal.
        ASSERT_TRUE(BuildGraphFromTemplate(*FindGraphTemplate(c.family, c.number), c.texts, r, refusal))
            << c.family << "." << c.number << ": " << refusal.text.GetString();
        EXPECT_STREQ(r.formula1, c.formula1) << c.family << "." << c.number;
        EXPECT_STREQ(r.formula2, c.formula2) << c.family << "." << c.number;
        EXPECT_EQ(r.mode, c.mode) << c.family << "." << c.number;
        EXPECT_STREQ(r.defmin, c.defmin) << c.family << "." << c.number;
        EXPECT_STREQ(r.defmax, c.defmax) << c.family << "." << c.number;
        // What the wizard builds, the expression dialog accepts.
        CExprParser check(r.formula1);
        EXPECT_TRUE(check.Check()) << r.formula1.GetString();
    }
}

TEST(GraphTemplates, Refusals) {
    const char* const invalid = "パラメータ不正です";
    const char* const undefined = "パラメータ未定義です";
    struct Case {
        int family, number;
        std::vector<CString> texts;
        // Number of the edit at fault, counted from 1. Where several parameters are wrong
        // together, as with two zero coefficients, it is the first of that group. For 7.3 with 1,
        // 1, 1 the value under the root is 1 + 1 - 4 = -2, so there is no circle and edit 1 is
        // named.
        int edit;
        const char* text;
        const char* caption;
    } cases[] = {
        {1, 1, Texts({"0", "1"}), 1, invalid, "パラメータ入力エラー"},
        {1, 1, Texts({"", "1"}), 1, undefined, "パラメータ入力エラー"},
        {1, 2, Texts({"1", "", "x"}), 2, undefined, "パラメータ入力エラー"}, // stops at the first
        {3, 1, Texts({"1", "1"}), 2, invalid, "パラメータ入力エラー"},
        {3, 1, Texts({"1", "-2"}), 2, invalid, "パラメータ入力エラー"},
        {4, 1, Texts({"1", "1"}), 2, invalid, "パラメータ入力エラー"},
        {3, 4, Texts({"1", "0", "1", "1"}), 2, invalid, "パラメータ入力エラー"},
        {3, 5, Texts({"1", "0", "1", "1"}), 2, invalid, "パラメータ入力エラー"},
        {5, 3, Texts({"0", "0", "2", "3"}), 1, invalid, "パラメータ入力エラー"},
        {5, 3, Texts({"1", "1", "0", "0"}), 3, invalid, "パラメータ入力エラー"},
        {5, 4, Texts({"1", "1", "1", "0", "0", "0"}), 4, invalid, "パラメータ入力エラー"},
        {5, 4, Texts({"0", "0", "1", "0", "0", "1"}), 1, invalid, "パラメータ入力エラー"},
        {7, 3, Texts({"1", "1", "1"}), 1, invalid, "パラメータ入力エラー"},
        {7, 3, Texts({"0", "1", "1"}), 1, invalid, "パラメータ入力エラー"},
        {7, 5, Texts({"-1", "1", "1"}), 1, invalid, "パラメータ入力エラー"},
        {7, 5, Texts({"1", "-1", "1"}), 2, invalid, "パラメータ入力エラー"},
        {8, 5, Texts({"1", "-1", "-1"}), 1, invalid, "パラメータ入力エラー"},
        {8, 5, Texts({"-1", "1", "1"}), 1, invalid, "パラメータ入力エラー"},
        {9, 6, Texts({"-1"}), 1, invalid, "パラメータ入力エラー"},
        {10, 1, Texts({"0", "1"}), 1, invalid, "パラメータ入力エラー"},
    };
    for (const Case& c : cases) {
        GraphTemplateResult r;
        // A marker: a refused build must leave the caller's result as it was, which the last check
        // of the loop confirms.
        r.formula1 = "kept";
        GraphTemplateRefusal refusal;
        EXPECT_FALSE(BuildGraphFromTemplate(*FindGraphTemplate(c.family, c.number), c.texts, r, refusal))
            << c.family << "." << c.number;
        EXPECT_EQ(refusal.edit, c.edit) << c.family << "." << c.number;
        EXPECT_EQ(Utf8(refusal.text), c.text) << c.family << "." << c.number;
        EXPECT_EQ(Utf8(refusal.caption), c.caption);
        EXPECT_STREQ(r.formula1, "kept");
    }
}

TEST(GraphTemplates, CheckerMessagesAndResultsThatDoNotFit) {
    // Parsed here just for its error message, which must reach the refusal word for word, under a
    // caption of its own instead of the one for bad parameters.
    CExprParser broken("2+");
    ASSERT_FALSE(broken.Check());
    GraphTemplateResult r;
    GraphTemplateRefusal refusal;
    EXPECT_FALSE(BuildGraphFromTemplate(*FindGraphTemplate(1, 1), Texts({"1", "2+"}), r, refusal));
    EXPECT_EQ(refusal.edit, 2);
    EXPECT_EQ(Utf8(refusal.text), Utf8(broken.GetErrorMessage()));
    EXPECT_EQ(Utf8(refusal.caption), "式の入力エラー");

    // A formula past 255 bytes, or a bound past 21, is refused at the first edit.
    std::string sum = "1";
    while (sum.size() < 60) sum += "+1";
    const CString p(sum.c_str());
    EXPECT_FALSE(BuildGraphFromTemplate(*FindGraphTemplate(1, 5), {p, p, p, p, p}, r, refusal));
    EXPECT_EQ(refusal.edit, 1);
    EXPECT_EQ(Utf8(refusal.text), "パラメータ不正です");
    ASSERT_TRUE(BuildGraphFromTemplate(*FindGraphTemplate(1, 5), {p, p, p, "1", "1"}, r, refusal));
    EXPECT_LE(r.formula1.GetLength(), 255);
    // The earlier refusal also named edit 1. Without this reset the last check would pass even if
    // the call below set nothing.
    refusal = GraphTemplateRefusal();
    // The formula itself is short. It is the lower bound that does not fit, with more than twenty
    // digits before its two decimals.
    EXPECT_FALSE(BuildGraphFromTemplate(*FindGraphTemplate(6, 3), Texts({"1", "-1000000000000000000000"}), r,
                                        refusal));
    EXPECT_EQ(refusal.edit, 1);
}

TEST(GraphTemplates, TheStatisticsTemplateIsTheNormalDensity) {
    GraphTemplateResult r;
    GraphTemplateRefusal refusal;
    ASSERT_TRUE(BuildGraphFromTemplate(*FindGraphTemplate(10, 1), Texts({"2", "1"}), r, refusal));
    CExprParser parser(r.formula1);
    ASSERT_TRUE(parser.Check());
    // Deviation 2, mean 1, taken at x = 2: the exponent is -(2 - 1)^2 / (2 * 2^2) = -1/8 = -0.125,
    // and the divisor is sqrt(2 pi) * 2.
    const double density = std::exp(-0.125) / (std::sqrt(2 * kFormulaPi) * 2);
    // Evaluate works on the normalised text, so Check has to succeed first.
    EXPECT_NEAR(CExprParser::Evaluate(parser.GetNormalized(), 'x', 2.0), density, 1e-9);
    // Ties the expected value to a plain number, about 0.8825 / 5.0133, so a slip in the formula
    // above would not go unnoticed.
    EXPECT_NEAR(density, 0.1760, 1e-4);
}

} // namespace
