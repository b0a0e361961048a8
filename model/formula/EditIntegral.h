// Integrals: the sign is the character ∫ in the tree and the gaiji glyph U+FF66 on screen,
// twice the height of what follows it, bare or with limits at its right.
#pragma once

#include "model/formula/EditMathChar.h"
#include "model/formula/EditMathContainer.h"

// The glyph that draws an integral sign, with its font and measures.
class CIntegralGlyph {
public:
    explicit CIntegralGlyph(const LOGFONTA& ownerFont);

    // Measures the glyph at twice the given font height.
    void Measure(LONG ownerHeight, CDC* pDC, CEditMapper* pMapper);
    // Draws the glyph's text with its top-left at the origin.
    void Draw(CDC* pDC, CEditMapper* pMapper, CEditNode* pOwner, COLORREF color, POINT origin);
    void Serialize(CArchive& ar);

    LOGFONTA m_GlyphFont;
    CEditMathChar m_Glyph;
    int gw = 0, gh = 0, ga = 0, gc = 0;
};

class CEditIntegral : public CEditMathChar {
    DECLARE_SERIAL(CEditIntegral)
public:
    CEditIntegral();
    ~CEditIntegral() override;

    void Serialize(CArchive& ar) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;

public:
    CIntegralGlyph m_Glyph;
};

#define QM_INTEGRAL_LAYOUT(class_name)                                                                       \
    QM_MATH_LAYOUT(class_name)                                                                               \
    void Serialize(CArchive& ar) override;                                                                   \
    void AppendEmptyArgs();                                                                                  \
    CIntegralGlyph m_Glyph;

class CEditIntegralSub : public CEditMathContainer {
    QM_INTEGRAL_LAYOUT(CEditIntegralSub)
};

class CEditIntegralSubsup : public CEditMathContainer {
    QM_INTEGRAL_LAYOUT(CEditIntegralSubsup)
};
