// Over- and underscripts and accents: a base with rows or embedded accents above and below;
// a script row or accent of one arrow, bar, arc or brace is stretched over the base and
// drawn with strokes.
#pragma once

#include "model/formula/EditMathChar.h"
#include "model/formula/EditMathContainer.h"

// Stretch characters.
enum : WCHAR {
    kChLeftArrow = 0x2190,
    kChRightArrow = 0x2192,
    kChBothArrow = 0x2194,
    kChOverline = 0xFFE3,
    kChArc = 0x2322,
    kChArcV = 0xFE35,
    kChOverBrace = 0xFE37,
    kChUnderBrace = 0xFE38,
    kChPairArrows = 0x21C4,
    kChLongLeft = 0xF576,
    kChLongRight = 0xF577,
    kChLongBoth = 0xF578,
};

// Arrows and the bar take a quarter of the character's height.
BOOL IsQuarterStretch(WCHAR c);
// Tests a script row's single character: a stretch character (⇄ only when allowed) sets the
// flag, quarters the row for arrows and bars, and takes the given width. Returns the flag.
int StretchScriptRow(CEditNode* pChar, EDIT_LINE_INFO* pRow, BOOL allowPair, int width);
// Draws a stretch character as strokes in its box; FALSE when its code has no shape.
BOOL DrawStretchChar(CDC* pDC, CEditMapper* pMapper, CEditNode* pChar);
// Draws an embedded character: as strokes when it has a shape, else as text.
void DrawMemberChar(CDC* pDC, CEditMapper* pMapper, CEditMathChar* pChar);
// Draws the children, the tested character of a flagged row (the first child's row by
// firstFlag, row k by lineFlags[k]) as strokes, each empty row with its marker.
void DrawRowsStretched(CEditMathContainer* pSelf, CDC* pDC, CEditMapper* pMapper, BOOL firstFlag,
                       const int* lineFlags, int lineCount);

class CEditOver : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditOver)
    void Serialize(CArchive& ar) override;
    void AppendEmptyArgs();

public:
    int m_bOverStretched = 0;
};

class CEditUnder : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditUnder)
    void Serialize(CArchive& ar) override;
    void AppendEmptyArgs();

public:
    int m_bUnderStretched = 0;
};

class CEditUnderover : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditUnderover)
    void Serialize(CArchive& ar) override;
    void AppendEmptyArgs();

public:
    int m_bOverStretched = 0;
    int m_bBaseStretched = 0;
    int m_bUnderStretched = 0;
};

class CEditOver2 : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditOver2)
    void Serialize(CArchive& ar) override;
    void AppendEmptyArgs();

public:
    CEditMathChar m_Accent;
};

class CEditUnder2 : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditUnder2)
    void Serialize(CArchive& ar) override;
    void AppendEmptyArgs();

public:
    CEditMathChar m_Accent;
};

class CEditUnderover2 : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditUnderover2)
    void Serialize(CArchive& ar) override;
    void AppendEmptyArgs();

public:
    CEditMathChar m_OverAccent;
    CEditMathChar m_UnderAccent;
};

class CEditOUnderover : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditOUnderover)
    void Serialize(CArchive& ar) override;
    void AppendEmptyArgs();

public:
    int m_bOverStretched = 0;
    CEditMathChar m_Operator;
    int m_bOperatorStretched = 0;
    int m_bUnderStretched = 0;
};
