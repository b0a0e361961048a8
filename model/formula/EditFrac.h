// Fractions (stacked or bevelled), n-th roots and square roots.
#pragma once

#include "model/formula/EditMathContainer.h"

class CEditFrac : public CEditMathContainer {
    DECLARE_SERIAL(CEditFrac)
public:
    CEditFrac();
    ~CEditFrac() override;

    void Serialize(CArchive& ar) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override { return HitTestRows(x, y, pAfter); }
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void ApplyFontSize(CEditUndoList* pUndo) override;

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
    DECLARE_SERIAL(CEditRoot)
public:
    CEditRoot();
    ~CEditRoot() override;

    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void ApplyFontSize(CEditUndoList* pUndo) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override { return HitTestRows(x, y, pAfter); }

    void AppendEmptyArgs();

public:
    POINT m_ptRadical[5] = {};
};

class CEditSqrt : public CEditMathContainer {
    DECLARE_SERIAL(CEditSqrt)
public:
    CEditSqrt();
    ~CEditSqrt() override;

    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void ApplyFontSize(CEditUndoList* pUndo) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override { return HitTestRows(x, y, pAfter); }

    void AppendEmptyArgs();

public:
    POINT m_ptRadical[5] = {};
};
