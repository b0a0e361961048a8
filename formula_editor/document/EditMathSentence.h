// The root of a formula document. It lays its children out in lines as the paragraph does, with
// the line-start rule and the half-width word moved back, but has no part label, question
// numbers or score mark; it gives the formula a left and right margin from the italic overhang
// of its first and last characters.
#pragma once

#include "model/sheet/EditSentence.h"

namespace NodeCode {
constexpr uint32_t EditMathSentence = 0x2000101Du;
}

class CEditMathSentence : public CEditSentence {
    DECLARE_SERIAL(CEditMathSentence)
public:
    // A margin below this (and above 0) is raised to it: an overhang of a few units would let
    // the ink touch the object's edge.
    enum { kMinMargin = 50 };

    CEditMathSentence();
    ~CEditMathSentence() override;

    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;

public:
    int m_nReserved1;
    int m_nReserved2;
};
