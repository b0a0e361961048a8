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

class CEditOver : public CEditMathContainer {
    DECLARE_SERIAL(CEditOver)
public:
    CEditOver();
    ~CEditOver() override;

    void Serialize(CArchive& ar) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override { return HitTestRows(x, y, pAfter); }
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void ApplyFontSize(CEditUndoList* pUndo) override;

    void AppendEmptyArgs();

public:
    int m_bOverStretched = 0;
};

class CEditUnder : public CEditMathContainer {
    DECLARE_SERIAL(CEditUnder)
public:
    CEditUnder();
    ~CEditUnder() override;

    void Serialize(CArchive& ar) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override { return HitTestRows(x, y, pAfter); }
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void ApplyFontSize(CEditUndoList* pUndo) override;

    void AppendEmptyArgs();

public:
    int m_bUnderStretched = 0;
};

class CEditUnderover : public CEditMathContainer {
    DECLARE_SERIAL(CEditUnderover)
public:
    CEditUnderover();
    ~CEditUnderover() override;

    void Serialize(CArchive& ar) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override { return HitTestRows(x, y, pAfter); }
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void ApplyFontSize(CEditUndoList* pUndo) override;

    void AppendEmptyArgs();

public:
    int m_bOverStretched = 0;
    int m_bBaseStretched = 0;
    int m_bUnderStretched = 0;
};

class CEditOver2 : public CEditMathContainer {
    DECLARE_SERIAL(CEditOver2)
public:
    CEditOver2();
    ~CEditOver2() override;

    void Serialize(CArchive& ar) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override { return HitTestRows(x, y, pAfter); }
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void ApplyFontSize(CEditUndoList* pUndo) override;

    void AppendEmptyArgs();

public:
    CEditMathChar m_Accent;
};

class CEditUnder2 : public CEditMathContainer {
    DECLARE_SERIAL(CEditUnder2)
public:
    CEditUnder2();
    ~CEditUnder2() override;

    void Serialize(CArchive& ar) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override { return HitTestRows(x, y, pAfter); }
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void ApplyFontSize(CEditUndoList* pUndo) override;

    void AppendEmptyArgs();

public:
    CEditMathChar m_Accent;
};

class CEditUnderover2 : public CEditMathContainer {
    DECLARE_SERIAL(CEditUnderover2)
public:
    CEditUnderover2();
    ~CEditUnderover2() override;

    void Serialize(CArchive& ar) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override { return HitTestRows(x, y, pAfter); }
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void ApplyFontSize(CEditUndoList* pUndo) override;

    void AppendEmptyArgs();

public:
    CEditMathChar m_OverAccent;
    CEditMathChar m_UnderAccent;
};

class CEditOUnderover : public CEditMathContainer {
    DECLARE_SERIAL(CEditOUnderover)
public:
    CEditOUnderover();
    ~CEditOUnderover() override;

    void Serialize(CArchive& ar) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override { return HitTestRows(x, y, pAfter); }
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void ApplyFontSize(CEditUndoList* pUndo) override;

    void AppendEmptyArgs();

public:
    int m_bOverStretched = 0;
    CEditMathChar m_Operator;
    int m_bOperatorStretched = 0;
    int m_bUnderStretched = 0;
};

// Reads or writes int32 fields of a layout's own archive form.
void SerializeInts(CArchive& ar, int* const* fields, int count);
