// A bracketed row: embedded opening and closing fence characters as tall as the row.
#pragma once

#include "model/formula/EditMathChar.h"
#include "model/formula/EditMathContainer.h"

class CEditFenced : public CEditMathContainer {
    QM_MATH_LAYOUT(CEditFenced)
    void Serialize(CArchive& ar) override;
    void AppendEmptyArgs();

public:
    CEditMathChar m_Open;
    CEditMathChar m_Close;
    int m_nExtraHeight = 0; // added once to the row at the next layout
};

// Sets a font to the face "ＭＳ Ｐ明朝" with its Shift-JIS character set.
void SetMinchoFace(LOGFONTA* pFont);
