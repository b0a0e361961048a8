// Characters and line breaks of a formula: spacing of operators, overhangs of italic
// letters, placement on the row's baseline.
#pragma once

#include "model/edit/EditChar.h"

class CEditMathChar : public CEditChar {
    DECLARE_SERIAL(CEditMathChar)
public:
    CEditMathChar();
    explicit CEditMathChar(int code);
    explicit CEditMathChar(const CStringW& text);
    // For derived classes (sums, integrals, the formula line break).
    CEditMathChar(DWORD type, int code);
    ~CEditMathChar() override;

    void Serialize(CArchive& ar) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;

    void ResetMathFormat();
    void ApplyElementFormat(CQMXMLNode* pElement);
    void StoreElementFormat(CQMXMLNode* pElement);

    // The text holds one of the operators that get a millimetre of room.
    BOOL IsOperatorText();
    // The display font: the node's font for the mapper, with the width mode and the
    // character-level script position applied; heightFactor doubles it for the large signs.
    void PrepareMathDisplayFont(LOGFONTA* pOut, CEditMapper* pMapper, int heightFactor);

public:
    int m_nStretchy; // the operator's "stretchy" attribute
    // How far the glyph's ink reaches left of its advance; the cell makes room for it (not stored).
    int m_nInkShift = 0;
};

class CEditMathCR : public CEditMathChar {
    DECLARE_SERIAL(CEditMathCR)
public:
    CEditMathCR();
    ~CEditMathCR() override;

    void Serialize(CArchive& ar) override;

public:
    CLineSpacingAttr m_LineFormat;
};
