// Layouts that set their rows side by side or in a grid: long division, matrices and
// multiscripts.
#pragma once

#include "model/formula/EditMathContainer.h"

class CEditLongdiv : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditLongdiv)
    void AppendEmptyArgs();

public:
    POINT m_ptBarStart = {0, 0};
    POINT m_ptBarEnd = {0, 0};
    POINT m_ptArcStart = {0, 0};
    RECT m_rcArc = {0, 0, 0, 0};
};

class CEditMatrix : public CEditMathContainer {
    DECLARE_SERIAL(CEditMatrix)
public:
    CEditMatrix();
    ~CEditMatrix() override;

    void Serialize(CArchive& ar) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void ApplyFontSize(CEditUndoList* pUndo) override;

    void AppendEmptyArgs(int rows, int columns);
    // Cell alignment: 0 left, 1 centre, 2 right (kept in the line format record).
    int GetAlignment() const { return m_LineSpacingAttr.m_align; }
    void SetAlignment(int align) { m_LineSpacingAttr.m_align = align; }

public:
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nColumnGap = 100;

private:
    BOOL HasGrid();
};

class CEditMulti : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditMulti)
    void AppendEmptyArgs();
};

// Sets the italic correction of a layout from its first row: the left overhang of its first
// child and the right overhang of the row's last element, at least 0.5 mm after an italic d
// or f. Returns the right overhang.
int TakeRowOverhangs(CEditMathContainer* pLayout, CEditNode* pBreak);
