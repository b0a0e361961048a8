/*
 * Chooses the default font for typed text and puts its face into the caret's input font.
 * ApplyTypedCharFont sorts the text by its first character and by the formula flag, which
 * IsCaretInFormula can supply, fetches that class's font and lets TakeFace copy the face and
 * italic flag. CInputFormatCopy saves the caret's input format by value and can put it back later.
 * CompositionFontFor stands apart: it works on copies and leaves the caret as it is.
 */
#include "gui/InputCharFont.h"

#include "model/core/StringW.h"
#include "model/core/Utilities.h"
#include "model/draw/Caret.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditNode.h"
#include "model/sheet/SheetTypes.h"

#include <cstring>
#include <cwctype>

namespace {

// The class font's face with its character set and family from the font list; a face the list
// does not know (no fonts enumerated yet) is taken by its name alone.
void TakeFace(LOGFONTA* pInput, const LOGFONTA& classFont, int italic) {
    if (!ApplyFontFace(pInput, classFont.lfFaceName))
        std::memcpy(pInput->lfFaceName, classFont.lfFaceName, LF_FACESIZE);
    pInput->lfItalic = italic ? 1 : 0;
}

// The test is by code, not by width: half-width katakana such as U+FF71 lie above 0x80 and take
// the full-width text's font.
BOOL IsAscii(WCHAR c) {
    return c < 0x80;
}

} // namespace

BOOL IsCaretInFormula(const CEditCaret* pCaret) {
    if (!pCaret || !pCaret->m_pNode) return FALSE;
    return (NodeTypeOf(pCaret->m_pNode->GetParent()) & NodeBits::Formula) != 0;
}

BOOL ApplyTypedCharFont(CEditCaret* pCaret, CStringW* pText, BOOL bInFormula, BOOL bVertical) {
    if (!pCaret || !pText || pText->IsEmpty()) return TRUE;
    // Only the first character decides; longer text takes the same face as a whole.
    const WCHAR c = pText->GetAt(0);
    const int vertical = bVertical ? 1 : 0;
    LOGFONTA font;
    BOOL takeFormat = TRUE;
    int italic;
    if (!bInFormula) {
        if (!IsAscii(c)) {
            GetDefaultFont(&font, vertical);
            italic = GetDefaultFontItalic(vertical);
        } else if (std::iswdigit((wint_t)c)) {
            GetNumericFont(&font, vertical);
            italic = GetNumericFontItalic(vertical);
        } else {
            GetHankakuFont(&font, vertical);
            italic = GetHankakuFontItalic(vertical);
        }
    } else if (!IsAscii(c)) {
        GetMathOperatorFont(&font);
        italic = GetMathOperatorFontItalic();
    } else if (CStringW(c).IsLetterText()) {
        GetMathFont(&font);
        italic = GetMathFontItalic();
    } else {
        GetMathNumericFont(&font);
        italic = GetMathNumericFontItalic();
        // This edits the caller's text and must come before the relation test, which then sees the
        // converted sign: "<" is tested as "＜". What is no relation sign keeps the numeric font
        // and returns TRUE.
        ToFullWidthOperator(*pText);
        if (IsRelationChar(*pText)) {
            GetMathOperatorFont(&font);
            italic = GetMathOperatorFontItalic();
            takeFormat = FALSE;
        }
    }
    TakeFace(&pCaret->m_InputFont, font, italic);
    return takeFormat;
}

CInputFormatCopy::CInputFormatCopy(const CEditCaret& caret)
    : m_FontAttr(caret.m_InputFontAttr), m_Color(caret.m_InputColor), m_Shading(caret.m_InputShading),
      m_Script(caret.m_InputScript), m_Font(caret.m_InputFont) {}

void CInputFormatCopy::RestoreTo(CEditCaret* pCaret) const {
    if (!pCaret) return;
    pCaret->m_InputFontAttr = m_FontAttr;
    pCaret->m_InputColor = m_Color;
    pCaret->m_InputShading = m_Shading;
    pCaret->m_InputScript = m_Script;
    pCaret->m_InputFont = m_Font;
}

LOGFONTA CompositionFontFor(const LOGFONTA& input, const CEditMapper& mapper, const LOGFONTA& plainFace) {
    LOGFONTA font = input;
    mapper.DocToDeviceSizeNoSwap(&font);
    // The angles are in tenths of a degree: 2700 is 270 degrees.
    if (mapper.m_bVertical) font.lfEscapement = font.lfOrientation = 2700;
    if (!std::strstr(font.lfFaceName, "Orvane")) return font;
    // Face, character set and family come from plainFace. The size and angles come from the
    // converted copy, so this has to follow the scaling and turning above.
    LOGFONTA plain = plainFace;
    plain.lfHeight = font.lfHeight;
    plain.lfWidth = font.lfWidth;
    plain.lfEscapement = font.lfEscapement;
    plain.lfOrientation = font.lfOrientation;
    plain.lfWeight = font.lfWeight;
    plain.lfItalic = font.lfItalic;
    plain.lfUnderline = font.lfUnderline;
    plain.lfStrikeOut = font.lfStrikeOut;
    return plain;
}
