// The font defaults: the text page and the formula page. The caller fills both pages, runs the
// sheet and, after OK, takes every member back.
#pragma once

#include "gui/FontMathDefaultPage.h"
#include "sheet_editor/shell/FontDefaultPage.h"

class CFontDefaultSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CFontDefaultSheet)
public:
    // nIDCaption is 32792 "フォント既定値" or 32793 "フォント".
    CFontDefaultSheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    CFontDefaultPage m_TextPage;
    CFontMathDefaultPage m_MathPage;

    // Fills both pages from the program's default fonts (the text fonts of the writing
    // direction; the formula page's rows are operators, letters, digits).
    void LoadDefaultFonts(BOOL bVertical);
    // Makes what the pages hold the program's default fonts.
    void StoreDefaultFonts(BOOL bVertical) const;
};
