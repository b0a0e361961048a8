// Fractions (stacked or bevelled), n-th roots and square roots.
#pragma once

#include "model/formula/EditMathContainer.h"

class CEditFrac : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditFrac)
    void Serialize(CArchive& ar) override;
    void AppendEmptyArgs();

public:
    POINT m_ptRuleStart = {0, 0};
    POINT m_ptRuleEnd = {0, 0};
    int m_bBevelled = 0;
};

// The five vertices of a radical sign from its base x, the radicand row's top, the sign's
// height H and the radicand's width.
void SetRadicalPoints(POINT* pts, int x0, int rowTop, int H, int rowWidth);

class CEditRoot : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditRoot)
    void AppendEmptyArgs();

public:
    POINT m_ptRadical[5] = {};
};

class CEditSqrt : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditSqrt)
    void AppendEmptyArgs();

public:
    POINT m_ptRadical[5] = {};
};
