// The score mark: a character-like node whose text states the points of a question, such as
// （各5点×3＝15点）, rebuilt from its score values on every layout.
#pragma once

#include "model/core/FormatAttr.h"
#include "model/edit/EditChar.h"
#include "model/sheet/SheetTypes.h"

class CEditHaiten : public CEditChar {
    DECLARE_SERIAL(CEditHaiten)
public:
    CEditHaiten();
    ~CEditHaiten() override;

    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;

    void ResetFormat();
    // The mark's text for its record; small marks (in a small question's part) differ for type 4.
    static CStringW BuildScoreText(const CHaitenAttr& attr, BOOL small, BOOL vertical);

public:
    CHaitenAttr m_Haiten;
};
