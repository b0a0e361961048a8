/*
 * Turns a formula template and the texts typed for its parameters into the formulas, mode and
 * domain of one graph. In the tables a parameter stands as an underscore and its letter. A build
 * first evaluates the typed texts, then applies the template's rule to the values, and only then
 * puts the texts themselves into the formulas, so that 1/3 stays 1/3 in the graph. The values
 * serve the checks, the choice of the hyperbola's texts and the domain bounds. The finished texts
 * must still pass a length check before the caller's result is written.
 */
#include "figure_editor/graphs/dialogs/GraphTemplates.h"

#include "figure_editor/graphs/ExprParser.h"
#include "figure_editor/graphs/GraphRecords.h"
#include "platform/afx/ScopedCLocale.h"

#include <cstring>
#include <map>

namespace {

// clang-format off
const GraphTemplate kPolynomials[] = {
    {187, "ab", "a", 0, "_ax+_b", "", "+b", "-Inf", "Inf", gtrNone},
    {188, "abc", "a", 0, "_ax^2+_bx+_c", "", "+b +c", "-Inf", "Inf", gtrNone},
    {189, "apq", "a", 0, "_a(x-_p)^2+_q", "", "-p +q", "-Inf", "Inf", gtrNone},
    {190, "abcd", "a", 0, "_ax^3+_bx^2+_cx+_d", "", "+b +c +d", "-Inf", "Inf", gtrNone},
    {191, "abcde", "a", 0, "_ax^4+_bx^3+_cx^2+_dx+_e", "", "+b +c +d +e", "-Inf", "Inf", gtrNone},
};
// The underscore keeps a parameter apart from the letters of function names: in _asin(_bx) only _a
// and _b are replaced, so a = 2 and b = 3 give 2sin(3x). Factors must not be 0, shifts may be.
const GraphTemplate kTrigonometric[] = {
    {192, "ab", "ab", 0, "_asin(_bx)", "", "", "-Inf", "Inf", gtrNone},
    {193, "ab", "ab", 0, "_acos(_bx)", "", "", "-Inf", "Inf", gtrNone},
    {194, "ab", "ab", 0, "_atan(_bx)", "", "", "-Inf", "Inf", gtrNone},
    {195, "abcd", "ab", 0, "_asin(_bx+_c)+_d", "", "+c +d", "-Inf", "Inf", gtrNone},
    {196, "abcd", "ab", 0, "_acos(_bx+_c)+_d", "", "+c +d", "-Inf", "Inf", gtrNone},
    {197, "abcd", "ab", 0, "_atan(_bx+_c)+_d", "", "+c +d", "-Inf", "Inf", gtrNone},
    {198, "abcdefg", "abde", 0, "_asin(_bx+_c)+_dcos(_ex+_f)+_g", "", "+c +d +f +g", "-Inf", "Inf", gtrNone},
};
// The base a is not among the not-zero letters because its rule already demands a > 0, and the
// same goes for n in the root rows. There k = 2, n = 2, p = 3 and q = 1 give 2*x^(1/(3*2)), twice
// the sixth root of x.
const GraphTemplate kExponential[] = {
    {199, "ka", "k", 0, "_k*_a^x", "", "", "-Inf", "Inf", gtrBasePositiveNotOne},
    {200, "kalmn", "kl", 0, "_k*_a^(_lx+_m)+_n", "", "+m +n", "-Inf", "Inf", gtrBasePositiveNotOne},
    {201, "k", "k", 0, "_k*exp(x)", "", "", "-Inf", "Inf", gtrNone},
    // l must not be 0, as in the template before: m = 0 is a valid curve.
    {202, "klmn", "kl", 0, "_k*exp(_lx+_m)+_n", "", "+m +n", "-Inf", "Inf", gtrNone},
    {203, "knpq", "kpq", 0, "_k*x^(_q/(_p*_n))", "", "", "0", "Inf", gtrRootPositive},
    {204, "knpqm", "kpq", 0, "_k*x^(_q/(_p*_n))+_m", "", "", "0", "Inf", gtrRootPositive},
    {205, "a", "a", 0, "(_a/2)*(exp(x/_a)+exp(-x/_a))", "", "", "-Inf", "Inf", gtrNone},
};
// A quotient of two logarithms gives the base a whatever base log itself has: a = 2 and x = 8 give
// 3. Where the argument is _lx-_m, the rule later replaces one of the two infinite bounds by m/l.
const GraphTemplate kLogarithmic[] = {
    {206, "ka", "k", 0, "_k*log(x)/log(_a)", "", "", "0", "Inf", gtrBasePositiveNotOne},
    {207, "kalmn", "kl", 0, "_k*log(_lx-_m)/log(_a)+_n", "", "-m +n", "-Inf", "Inf", gtrLogBaseDomain},
    {208, "k", "k", 0, "_k*log(x)", "", "", "0", "Inf", gtrNone},
    {209, "klmn", "kl", 0, "_k*log(_lx-_m)+_n", "", "-m +n", "-Inf", "Inf", gtrLogDomain},
};
// The two quotients of polynomials name no not-zero letters: a single zero coefficient is legal,
// and only certain combinations are refused by their rules.
const GraphTemplate kRational[] = {
    {210, "k", "k", 0, "_k/x", "", "", "-Inf", "Inf", gtrNone},
    {211, "kpq", "k", 0, "_k/(x-_p)+_q", "", "-p +q", "-Inf", "Inf", gtrNone},
    {212, "abcd", "", 0, "(_ax+_b)/(_cx+_d)", "", "+b +d", "-Inf", "Inf", gtrRational},
    {213, "abcdef", "", 0, "(_ax^2+_bx+_c)/(_dx^2+_ex+_f)", "", "+b +c +e +f", "-Inf", "Inf", gtrRationalSquare},
};
// Each rule here replaces one of the two infinite bounds by the point where the radicand becomes
// 0. This relies on a being a not-zero letter in every row, since its sign picks the side.
const GraphTemplate kIrrational[] = {
    {214, "a", "a", 0, "sqrt(_ax)", "", "", "-Inf", "Inf", gtrRootZero},
    {215, "a", "a", 0, "-sqrt(_ax)", "", "", "-Inf", "Inf", gtrRootZero},
    {216, "ab", "a", 0, "sqrt(_ax+_b)", "", "+b", "-Inf", "Inf", gtrRootMinusBOverA},
    {217, "ab", "a", 0, "-sqrt(_ax+_b)", "", "+b", "-Inf", "Inf", gtrRootMinusBOverA},
    {218, "kabc", "ka", 0, "_k*sqrt(_ax+_b)+_c", "", "+b +c", "-Inf", "Inf", gtrRootMinusBOverA},
    {219, "kabc", "ka", 0, "-_k*sqrt(_ax+_b)+_c", "", "+b +c", "-Inf", "Inf", gtrRootMinusBOverA},
    {220, "kapq", "ka", 0, "_k*sqrt(_a(x-_p))+_q", "", "-p +q", "-Inf", "Inf", gtrRootP},
    {221, "kapq", "ka", 0, "-_k*sqrt(_a(x-_p))+_q", "", "-p +q", "-Inf", "Inf", gtrRootP},
};
// One turn of s from 0 to 2PI closes the curve. The equation ax^2+by^2=c is drawn with the half
// axes sqrt(c/a) and sqrt(c/b): a = 1, b = 4 and c = 4 give 2 and 1.
const GraphTemplate kCircles[] = {
    {222, "r", "r", 2, "_rcos(s)", "_r*sin(s)", "", "0", "2PI", gtrNone},
    {223, "abr", "r", 2, "_rcos(s)+_a", "_r*sin(s)+_b", "+a +b", "0", "2PI", gtrNone},
    // Every parameter in brackets of its own, so that any sign is kept.
    {224, "lmn", "lmn", 2, "sqrt((_l)^2+(_m)^2-4*(_n))*cos(s)/2-(_l)/2", "sqrt((_l)^2+(_m)^2-4*(_n))*sin(s)/2-(_m)/2",
     "", "0", "2PI", gtrCircleEquation},
    {225, "ab", "ab", 2, "_acos(s)", "_bsin(s)", "", "0", "2PI", gtrNone},
    {226, "abc", "abc", 2, "sqrt(_c/_a)cos(s)", "sqrt(_c/_b)sin(s)", "", "0", "2PI", gtrEllipseEquation},
    {227, "abpq", "ab", 2, "_acos(s)+_p", "_bsin(s)+_q", "+p +q", "0", "2PI", gtrNone},
};
// Before any shift the parabolas use y = tan(s), which takes each real value once between 0 and
// PI, and x = y^2/(4p). The hyperbolas rest on 1/cos(s)^2 - tan(s)^2 = 1; swapping the two
// functions turns the opening from sideways to upright. The row with empty formulas gets its texts
// from its rule in BuildGraphFromTemplate.
const GraphTemplate kConics[] = {
    {228, "p", "p", 2, "tan(s)^2/(4*_p)", "tan(s)", "", "0", "PI", gtrNone},
    {229, "pab", "p", 2, "tan(s)^2/(4*_p)+_a", "tan(s)+_b", "+a +b", "0", "PI", gtrNone},
    {230, "ab", "ab", 2, "abs(_a)/cos(s)", "abs(_b)tan(s)", "", "0", "2PI", gtrNone},
    {231, "ab", "ab", 2, "abs(_a)tan(s)", "abs(_b)/cos(s)", "", "0", "2PI", gtrNone},
    {232, "abc", "abc", 2, "", "", "", "0", "2PI", gtrHyperbolaEquation},
    {233, "abpq", "ab", 2, "abs(_a)/cos(s)+_p", "abs(_b)tan(s)+_q", "+p +q", "0", "2PI", gtrNone},
    {234, "abpq", "ab", 2, "abs(_a)tan(s)+_p", "abs(_b)/cos(s)+_q", "+p +q", "0", "2PI", gtrNone},
};
// Parametric rows fill both formulas, polar rows only the first. The brackets in _a+(_b)*cos(t)
// let b bring its own minus, and a in _a^t needs no not-zero entry because its rule demands a > 0.
const GraphTemplate kCurves[] = {
    {235, "a", "a", 2, "_a*(s-sin(s))", "_a*(1-cos(s))", "", "0", "2PI", gtrNone},
    {236, "a", "a", 2, "_a*(cos(s))^3", "_a*(sin(s))^3", "", "0", "2PI", gtrNone},
    {237, "mn", "mn", 2, "sin(_m*s)", "sin(_n*s)", "", "0", "2PI", gtrNone},
    {238, "k", "k", 1, "_k*exp(1)/(1-exp(1)*cos(t))", "", "", "0", "2PI", gtrNone},
    {239, "a", "a", 1, "_a*t", "", "", "0", "2PI", gtrNone},
    {240, "a", "", 1, "_a^t", "", "", "0", "2PI", gtrPowerPositive},
    {241, "a", "a", 1, "_a*(cos(t)+1)", "", "", "0", "2PI", gtrNone},
    {242, "ab", "b", 1, "_a+(_b)*cos(t)", "", "", "0", "2PI", gtrNone},
    // |a| for the square root of 2a^2: any sign of a gives the same curve.
    {243, "a", "a", 1, "abs(_a)*sqrt(2*cos(2t))", "", "", "0", "2PI", gtrNone},
    {245, "a", "a", 1, "_a*sin(2t)", "", "", "0", "2PI", gtrNone},
};
const GraphTemplate kStatistics[] = {
    // The normal density: the whole of 2s^2 divides.
    {246, "sm", "", 0, "exp(-(x-_m)^2/(2*(_s)^2))/(sqrt(2PI)*(_s))", "", "-m", "-Inf", "Inf", gtrDeviationPositive},
};
// clang-format on

#define QM_FAMILY(tab, list)                                                                                 \
    { tab, list, (int)(sizeof list / sizeof list[0]) }
// The order is that of the wizard's tabs, and a family's number is its place here plus one. Each
// count comes from the array itself, so a row added to a table is counted without further change.
const GraphTemplateFamily kFamilies[kGraphTemplateFamilies] = {
    QM_FAMILY(u"整関数", kPolynomials),    QM_FAMILY(u"三角関数", kTrigonometric),
    QM_FAMILY(u"指数関数", kExponential),  QM_FAMILY(u"対数関数", kLogarithmic),
    QM_FAMILY(u"分数関数", kRational),     QM_FAMILY(u"無理関数", kIrrational),
    QM_FAMILY(u"円・楕円", kCircles),      QM_FAMILY(u"放物線・双曲線", kConics),
    QM_FAMILY(u"いろいろな曲線", kCurves), QM_FAMILY(u"統計", kStatistics),
};
#undef QM_FAMILY

const char16_t kParamCaption[] = u"パラメータ入力エラー";

// Returns FALSE so that a failing check can report and leave in one return statement. The edit is
// counted from 1.
BOOL Refuse(GraphTemplateRefusal& refusal, int edit, const CString& text, const CString& caption) {
    refusal.edit = edit;
    refusal.text = text;
    refusal.caption = caption;
    return FALSE;
}

// CGraphWizardDlg::OnOK compares the refusal's text with this very message to tell a refused value
// from an evaluation error, so both literals must change together.
BOOL RefuseValue(GraphTemplateRefusal& refusal, int edit) {
    return Refuse(refusal, edit, CString(u"パラメータ不正です"), CString(kParamCaption));
}

// A parameter's value: its text checked, then its normalised form evaluated, which is the value
// the substituted formula will have (the typed text read strictly left to right is not: 1+2*3
// would be 9, 1/-1 not -1).
BOOL Evaluate(const CString& text, int edit, double& value, GraphTemplateRefusal& refusal) {
    value = 0;
    if (text.IsEmpty())
        return Refuse(refusal, edit, CString(u"パラメータ未定義です"), CString(kParamCaption));
    CExprParser parser(text);
    if (!parser.Check()) return Refuse(refusal, edit, parser.GetErrorMessage(), CString(u"式の入力エラー"));
    value = CExprParser::Evaluate(parser.GetNormalized(), 'x', 0.0);
    return TRUE;
}

// Every placeholder of the text replaced by its parameter's text; a signed placeholder of the
// rules takes its sign away when the text brings its own minus.
CString Substitute(CString formula, const GraphTemplate& t, const std::map<char, CString>& texts) {
    // This pass must come before the general one, which would replace the placeholders and leave
    // their signs standing. With b = -3 the text _ax+_b becomes _ax-3 and not _ax+-3; with p = -1
    // the part x-_p becomes x+1 and not x--1.
    for (const char* r = t.signRules; *r; ++r) {
        if ((*r != '+' && *r != '-') || !r[1]) continue;
        // at() throws for an unknown letter, so signRules may name only letters that are also in
        // params.
        const CString& text = texts.at(r[1]);
        if (text.IsEmpty() || text[0] != '-') continue;
        const char placeholder[4] = {*r, '_', r[1], 0};
        formula.Replace(placeholder, *r == '+' ? text : "+" + text.Mid(1));
    }
    // Replaces every placeholder that is left, including signed ones whose text has no leading
    // minus. All placeholders are two characters long, so none is the beginning of another.
    for (const auto& [letter, text] : texts) {
        const char placeholder[3] = {'_', letter, 0};
        formula.Replace(placeholder, text);
    }
    return formula;
}

// %.2f takes its decimal sign from the locale in force, so the locale object must exist before
// Format runs. Bounds are rounded to two decimals: 1/3 becomes 0.33.
CString FormatBound(double v) {
    CScopedCLocale c;
    CString s;
    s.Format("%.2f", v);
    return s;
}

// A bound placed below when the sign is positive, above when negative.
void PlaceBound(GraphTemplateResult& result, double sign, const CString& bound) {
    // The radicand 2x+6 is valid from -3.00 upwards, so the bound becomes defmin; -2x+6 is valid
    // up to 3.00, so it becomes defmax. A sign of 0 would leave both bounds alone.
    if (sign > 0) result.defmin = bound;
    if (sign < 0) result.defmax = bound;
}

} // namespace

// A number out of range yields the first family, because a reference cannot be null;
// FindGraphTemplate returns null in that case.
const GraphTemplateFamily& GetGraphTemplateFamily(int nFamily) {
    return kFamilies[nFamily >= 1 && nFamily <= kGraphTemplateFamilies ? nFamily - 1 : 0];
}

const GraphTemplate* FindGraphTemplate(int nFamily, int nNumber) {
    if (nFamily < 1 || nFamily > kGraphTemplateFamilies) return nullptr;
    const GraphTemplateFamily& f = kFamilies[nFamily - 1];
    return nNumber >= 1 && nNumber <= f.count ? &f.templates[nNumber - 1] : nullptr;
}

// Checks in three stages: each parameter alone, the rule over all values, the length of the
// finished texts. The first failure ends the build and leaves result untouched.
BOOL BuildGraphFromTemplate(const GraphTemplate& t, const std::vector<CString>& texts,
                            GraphTemplateResult& result, GraphTemplateRefusal& refusal) {
    std::map<char, double> v;
    std::map<char, CString> typed;
    const int count = (int)std::strlen(t.params);
    for (int i = 0; i < count; ++i) {
        const char letter = t.params[i];
        // A text missing from the vector counts as empty and is therefore refused as undefined.
        const CString text = i < (int)texts.size() ? texts[i] : CString();
        double value = 0;
        if (!Evaluate(text, i + 1, value, refusal)) return FALSE;
        // The value is compared, not the text, so 1-1 is refused just like 0.
        if (std::strchr(t.notZero, letter) && value == 0) return RefuseValue(refusal, i + 1);
        v[letter] = value;
        typed[letter] = text;
    }
    // Finds the edit of a letter, counted from 1: in ka the base a is edit 2. The letter must
    // occur in params, otherwise strchr returns null.
    auto edit = [&](char letter) { return (int)(std::strchr(t.params, letter) - t.params) + 1; };

    CString formula1 = t.formula1, formula2 = t.formula2;
    switch (t.rule) {
    case gtrBasePositiveNotOne:
    case gtrLogBaseDomain:
        // A base of 1 would make log(a) a zero divisor and the power a constant. Written as a
        // negated comparison, the test refuses NaN too.
        if (!(v['a'] > 0) || v['a'] == 1) return RefuseValue(refusal, edit('a'));
        break;
    case gtrRootPositive:
        if (!(v['n'] > 0)) return RefuseValue(refusal, edit('n'));
        break;
    case gtrRational:
        // a = c = 0 leaves the constant b/d and a = b = 0 leaves 0. A denominator of zero, c = d =
        // 0, is reported at edit 3, where c is typed.
        if ((v['a'] == 0 && v['c'] == 0) || (v['a'] == 0 && v['b'] == 0)) return RefuseValue(refusal, 1);
        if (v['c'] == 0 && v['d'] == 0) return RefuseValue(refusal, 3);
        break;
    case gtrRationalSquare:
        if (v['a'] == 0 && v['b'] == 0 && v['c'] == 0) return RefuseValue(refusal, 1);
        if (v['d'] == 0 && v['e'] == 0 && v['f'] == 0) return RefuseValue(refusal, 4);
        // Without any x above and below, only the constant c/f would remain.
        if (v['a'] == 0 && v['b'] == 0 && v['d'] == 0 && v['e'] == 0) return RefuseValue(refusal, 1);
        break;
    case gtrCircleEquation:
        // The circle x^2+y^2+lx+my+n=0 has the squared radius (l^2+m^2-4n)/4. For l = 2, m = 4, n
        // = 1 the test yields 16, a radius of 2 around (-1, -2); 0 would be a mere point.
        if (!(v['l'] * v['l'] + v['m'] * v['m'] - 4 * v['n'] > 0)) return RefuseValue(refusal, 1);
        break;
    case gtrEllipseEquation: {
        double q = 0;
        // The quotient is evaluated from the joined texts, just as it will stand under the root in
        // the formula.
        if (!Evaluate("(" + typed['c'] + "/" + typed['a'] + ")", 1, q, refusal)) return FALSE;
        if (q < 0) return RefuseValue(refusal, 1);
        if (!Evaluate("(" + typed['c'] + "/" + typed['b'] + ")", 1, q, refusal)) return FALSE;
        if (q < 0) return RefuseValue(refusal, 2);
        break;
    }
    case gtrHyperbolaEquation: {
        const double a = v['a'], b = v['b'], c = v['c'];
        // The equation is ax^2-by^2=c. With these signs the left side never has the sign of c, so
        // no point fulfils it.
        if ((a > 0 && b < 0 && c < 0) || (a < 0 && b > 0 && c > 0)) return RefuseValue(refusal, 1);
        if ((a > 0) == (b > 0) && (b > 0) == (c > 0)) {
            // All signs equal: the curve opens sideways. a = 1, b = 1 and c = 4 give x =
            // sqrt(4/1)/cos(s), that is 2/cos(s), and y = 2tan(s).
            formula1 = "sqrt(_c/_a)/cos(s)";
            formula2 = "sqrt(_c/_b)tan(s)";
        } else if ((a > 0) == (b > 0)) {
            // c has the other sign, so the curve opens up and down; both quotients are negative
            // and need abs.
            formula1 = "sqrt(abs(_c/_a))tan(s)";
            formula2 = "sqrt(abs(_c/_b))/cos(s)";
        } else {
            // Opposite signs of a and b make an ellipse: a = 1, b = -4, c = 4 is x^2+4y^2=4 with
            // half axes 2 and 1. The refusal above leaves c/a positive, so only c/b needs abs.
            formula1 = "sqrt(_c/_a)cos(s)";
            formula2 = "sqrt(abs(_c/_b))sin(s)";
        }
        break;
    }
    case gtrPowerPositive:
        if (!(v['a'] > 0)) return RefuseValue(refusal, 1);
        break;
    case gtrDeviationPositive:
        if (!(v['s'] > 0)) return RefuseValue(refusal, 1);
        break;
    default:
        break;
    }

    GraphTemplateResult out;
    out.mode = t.mode;
    out.formula1 = Substitute(formula1, t, typed);
    out.formula2 = Substitute(formula2, t, typed);
    out.defmin = t.defmin;
    out.defmax = t.defmax;
    switch (t.rule) {
    case gtrLogDomain:
    case gtrLogBaseDomain:
        // l = 0 was refused with the not-zero letters, so the division is defined. l = 2 and m = 3
        // start the domain at 1.50.
        PlaceBound(out, v['l'], FormatBound(v['m'] / v['l']));
        break;
    case gtrRootZero:
        PlaceBound(out, v['a'], "0");
        break;
    case gtrRootMinusBOverA:
        PlaceBound(out, v['a'], FormatBound(-v['b'] / v['a']));
        break;
    case gtrRootP:
        PlaceBound(out, v['a'], FormatBound(v['p']));
        break;
    default:
        break;
    }
    // The graph record holds 255 bytes of a formula and 21 of a bound: a longer result would be
    // cut into another curve.
    if (out.formula1.GetLength() > kFormulaTextBytes - 1 ||
        out.formula2.GetLength() > kFormulaTextBytes - 1 || out.defmin.GetLength() > kBoundTextBytes ||
        out.defmax.GetLength() > kBoundTextBytes)
        return RefuseValue(refusal, 1);
    result = out;
    return TRUE;
}
