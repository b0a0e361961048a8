// The figure editor's formula labels outside their edit window: a label's formula drawn into a
// figure, the content of a new label, and the label fonts that start-up sets.
#include "model/figure/LabelFonts.h"
#include "model/edit/BuildGuard.h"

#include "model/draw/DefaultFonts.h"
#include "model/draw/GdiResourceSet.h"
#include "model/draw/Mapper.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "platform/afx/Exception.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/MulDiv.h"

#include <cstring>

QM_MODEL_BUILD_ANCHOR

// The figure editor draws at five logical units per screen pixel, 480 to the inch; the zoom
// makes the mapper's device units those logical units.
void CEditEditMath::DrawInRect(CDC* pDC, const RECT* pRect) {
    if (!pDC || !pRect) return;
    try {
        CEditMapper mapper;
        mapper.SetFromDC(pDC);
        mapper.SetZoom((int)(480.0 / mapper.m_nResX * 100.0));
        RECT area = *pRect;
        mapper.DeviceToDocRect(&area);
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        ctx.nAvailWidth = ctx.nFullWidth = area.right - area.left;
        ctx.nAvailHeight = area.bottom - area.top;
        ctx.x = area.left;
        ctx.y = area.top;
        Layout(pDC, &mapper, &ctx);
        Arrange(&ctx, 0);
        Draw(pDC, &mapper, &ctx);
    } catch (CException* ex) {
        ex->Delete();
    } catch (...) {
    }
}

// A new label's row takes the formula font as start-up left it, not the sheet's 10.5 points.
void CEditEditMath::AppendEmptyArgs() {
    try {
        CEditMath* pMath = new CEditMath;
        CEditMathCR* pCR = new CEditMathCR;
        LOGFONTA lf;
        GetMathFont(&lf);
        pCR->SetLogFont(&lf, nullptr);
        pMath->AppendChild(pCR);
        AppendChild(pMath);
        AppendChild(new CEditCR);
    } catch (...) {
    }
}

void InitLabelMathFonts() {
    // Records 7 and 8 as the table constructs them: the formula letters and digits.
    const CDefaultFonts constructed;
    g_DefaultFonts.m_Entries[DEFAULT_FONT_MATH] = constructed.m_Entries[DEFAULT_FONT_MATH];
    g_DefaultFonts.m_Entries[DEFAULT_FONT_MATH_NUMERIC] = constructed.m_Entries[DEFAULT_FONT_MATH_NUMERIC];
}

void StartLabelFonts() {
    CreateGdiResources();
    InitLabelMathFonts();
    LOGFONTA lf;
    GetMathFont(&lf);
    lf.lfHeight = -MulDiv(10, 2540, 72); // 10 pt
    lf.lfWidth = 0;
    SetMathFont(&lf);
}
