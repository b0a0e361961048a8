/*
 * Carries three font records, each a face, an italic flag and a size, between the program's
 * default-font table and the one page of a property sheet. A caller loads the page before running
 * the sheet and stores it afterwards, since the constructor does neither.
 */
#include "formula_editor/view/FontDefaultSheet.h"

#include "model/draw/DefaultFonts.h"

namespace nessik {

IMPLEMENT_DYNAMIC(CFontDefaultSheet, CPropertySheet)

const UINT CFontDefaultSheet::kFaceIds[3] = {1004, 1005, 1006};

CFontDefaultSheet::CFontDefaultSheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage), m_MathPage(kPageTemplate, kFaceIds) {
    // The sheet reads these flags when its window is created, so both are settled here in the
    // constructor.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    // The sheet keeps only a pointer to the page, which as a member lives exactly as long as the
    // sheet.
    AddPage(&m_MathPage);
}

// Rows as the page shows them: letters, full-width characters, digits.
void CFontDefaultSheet::LoadDefaultFonts() {
    CFontPageBase& page = m_MathPage;
    GetMathFont(&page.m_Font1);
    GetMathOperatorFont(&page.m_Font2);
    GetMathNumericFont(&page.m_Font3);
    page.m_bItalic1 = GetMathFontItalic();
    page.m_bItalic2 = GetMathOperatorFontItalic();
    page.m_bItalic3 = GetMathNumericFontItalic();
    page.m_nSize1 = GetMathFontSize();
    page.m_nSize2 = GetMathOperatorFontSize();
    page.m_nSize3 = GetMathNumericFontSize();
}

void CFontDefaultSheet::StoreDefaultFonts() const {
    const CFontPageBase& page = m_MathPage;
    SetMathFont(&page.m_Font1);
    // Any nonzero flag is stored as exactly 1.
    SetMathFontItalic(page.m_bItalic1 ? 1 : 0);
    SetMathFontSize(page.m_nSize1);
    SetMathOperatorFont(&page.m_Font2);
    SetMathOperatorFontItalic(page.m_bItalic2 ? 1 : 0);
    SetMathOperatorFontSize(page.m_nSize2);
    SetMathNumericFont(&page.m_Font3);
    SetMathNumericFontItalic(page.m_bItalic3 ? 1 : 0);
    SetMathNumericFontSize(page.m_nSize3);
}

} // namespace nessik
