// Numbered underlines: a run of text with a line along its length and a small circled number
// on the far side of the line (below the run, or on its right in vertical writing).
#pragma once

#include "model/edit/EditChar.h"
#include "model/edit/EditContainer.h"

class CEditKasen : public CEditContainer {
    DECLARE_SERIAL(CEditKasen)
public:
    CEditKasen();
    ~CEditKasen() override;

    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;

public:
    int m_nNumber;     // the number the label shows
    CEditChar m_Label; // rebuilt by every layout, never stored
};
