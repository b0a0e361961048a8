/*
 * Puts the text and formula font pages into one property sheet and moves the default fonts between
 * the drawing layer and the pages' members. LoadDefaultFonts fills the members and
 * StoreDefaultFonts writes them back, so both need the same bVertical, or the fonts of one writing
 * direction land in the other's.
 */
#include "sheet_editor/shell/FontDefaultSheet.h"

#include "model/draw/DefaultFonts.h"

IMPLEMENT_DYNAMIC(CFontDefaultSheet, CPropertySheet)

CFontDefaultSheet::CFontDefaultSheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage) {
    // The flags must be set before the sheet's window is created, as they are read then; this one
    // leaves out the Apply button.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    AddPage(&m_TextPage);
    AddPage(&m_MathPage);
}

// Text fonts and their italics are kept per direction, 0 horizontal and 1 vertical. The text sizes
// and the whole formula page have no direction and are shared.
void CFontDefaultSheet::LoadDefaultFonts(BOOL bVertical) {
    const int v = bVertical ? 1 : 0;
    CFontPageBase& text = m_TextPage;
    CFontPageBase& math = m_MathPage;
    GetDefaultFont(&text.m_Font1, v);
    GetHankakuFont(&text.m_Font2, v);
    GetNumericFont(&text.m_Font3, v);
    text.m_bItalic1 = GetDefaultFontItalic(v);
    text.m_bItalic2 = GetHankakuFontItalic(v);
    text.m_bItalic3 = GetNumericFontItalic(v);
    text.m_nSize1 = GetDefaultFontSize();
    text.m_nSize2 = GetHankakuFontSize();
    text.m_nSize3 = GetNumericFontSize();
    // The formula page's rows: operators, letters, digits.
    GetMathOperatorFont(&math.m_Font1);
    ::GetMathFont(&math.m_Font2);
    GetMathNumericFont(&math.m_Font3);
    math.m_bItalic1 = GetMathOperatorFontItalic();
    math.m_bItalic2 = GetMathFontItalic();
    math.m_bItalic3 = GetMathNumericFontItalic();
    math.m_nSize1 = GetMathOperatorFontSize();
    math.m_nSize2 = GetMathFontSize();
    math.m_nSize3 = GetMathNumericFontSize();
}

// Storing for vertical writing therefore also changes the text sizes and formula fonts used in
// horizontal writing.
void CFontDefaultSheet::StoreDefaultFonts(BOOL bVertical) const {
    const int v = bVertical ? 1 : 0;
    const CFontPageBase& text = m_TextPage;
    const CFontPageBase& math = m_MathPage;
    SetDefaultFont(&text.m_Font1, v);
    // Any nonzero italic flag is stored as 1.
    SetDefaultFontItalic(text.m_bItalic1 ? 1 : 0, v);
    SetDefaultFontSize(text.m_nSize1);
    SetHankakuFont(&text.m_Font2, v);
    SetHankakuFontItalic(text.m_bItalic2 ? 1 : 0, v);
    SetHankakuFontSize(text.m_nSize2);
    SetNumericFont(&text.m_Font3, v);
    SetNumericFontItalic(text.m_bItalic3 ? 1 : 0, v);
    SetNumericFontSize(text.m_nSize3);
    // The slots must keep the order of LoadDefaultFonts, or operators, letters and digits would
    // exchange their fonts.
    SetMathOperatorFont(&math.m_Font1);
    SetMathOperatorFontItalic(math.m_bItalic1 ? 1 : 0);
    SetMathOperatorFontSize(math.m_nSize1);
    SetMathFont(&math.m_Font2);
    SetMathFontItalic(math.m_bItalic2 ? 1 : 0);
    SetMathFontSize(math.m_nSize2);
    SetMathNumericFont(&math.m_Font3);
    SetMathNumericFontItalic(math.m_bItalic3 ? 1 : 0);
    SetMathNumericFontSize(math.m_nSize3);
}
