// A bracketed row: embedded opening and closing fence characters as tall as the row.
#pragma once

#include "model/formula/EditMathChar.h"
#include "model/formula/EditMathContainer.h"

class CEditFenced : public CEditMathContainer {
    DECLARE_SERIAL(CEditFenced)
public:
    CEditFenced();
    ~CEditFenced() override;

    void Serialize(CArchive& ar) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override { return HitTestRows(x, y, pAfter); }
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void ApplyFontSize(CEditUndoList* pUndo) override;

    void AppendEmptyArgs();

public:
    CEditMathChar m_Open;
    CEditMathChar m_Close;
    int m_nExtraHeight = 0; // added once to the row at the next layout
};

// Sets a font to the face "ＭＳ Ｐ明朝" with its Shift-JIS character set.
void SetMinchoFace(LOGFONTA* pFont);
