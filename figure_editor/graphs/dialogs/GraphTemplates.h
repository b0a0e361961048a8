// The formula templates of the graph creation wizard: ten families, 59 templates, each with its
// picture, parameters, formula texts and rules; and the building of one graph from the texts
// typed for a template's parameters.
#pragma once

#include "platform/afx/Afx.h"

#include <vector>

// The special checks and domain rules of single templates.
enum GraphTemplateRule {
    gtrNone,
    gtrBasePositiveNotOne, // a > 0, a != 1 (edit 2)
    gtrRootPositive,       // n > 0 (edit 2)
    gtrLogDomain,          // domain from m / l
    gtrLogBaseDomain,      // both of the above
    gtrRational,           // (ax + b)/(cx + d)
    gtrRationalSquare,     // quadratic over quadratic
    gtrRootZero,           // domain 0 by the sign of a
    gtrRootMinusBOverA,    // domain -b/a by the sign of a
    gtrRootP,              // domain p by the sign of a
    gtrCircleEquation,     // l^2 + m^2 - 4n > 0
    gtrEllipseEquation,    // c/a and c/b not negative
    gtrHyperbolaEquation,  // texts by the signs of a, b and c
    gtrPowerPositive,      // a > 0 (edit 1)
    gtrDeviationPositive,  // s > 0 (edit 1)
};

struct GraphTemplate {
    UINT nBitmap;
    const char* params;  // letters in edit order
    const char* notZero; // letters that must not be 0
    int mode;            // 0 y = f(x), 1 r = f(t), 2 x = f(s), y = g(s)
    const char* formula1;
    const char* formula2;  // empty for modes 0 and 1
    const char* signRules; // "+b -p": placeholders that keep one sign before them
    const char* defmin;
    const char* defmax;
    GraphTemplateRule rule;
};

struct GraphTemplateFamily {
    const char16_t* tab;
    const GraphTemplate* templates;
    int count;
};

const int kGraphTemplateFamilies = 10;
const GraphTemplateFamily& GetGraphTemplateFamily(int nFamily);   // 1 to 10
const GraphTemplate* FindGraphTemplate(int nFamily, int nNumber); // numbers from 1; null outside

struct GraphTemplateResult {
    CString formula1, formula2, defmin, defmax;
    int mode = -1;
};

// Why a build was refused: the parameter edit (1 to 8) to focus, the message and its caption.
struct GraphTemplateRefusal {
    int edit = 0;
    CString text;
    CString caption;
};

// Builds the graph of a template from the typed parameter texts (edit order). FALSE with the
// refusal when a parameter is empty, refused by the checker, 0 where it must not be, fails the
// template's checks, or when the result does not fit the graph record's fields.
BOOL BuildGraphFromTemplate(const GraphTemplate& t, const std::vector<CString>& texts,
                            GraphTemplateResult& result, GraphTemplateRefusal& refusal);
