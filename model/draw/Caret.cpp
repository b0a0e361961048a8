#include "model/draw/Caret.h"

#include "model/core/Switches.h"

#include <cstring>

// The default-font table and the installed-font list of the drawing resources. Until they are
// part of the build the caret starts from the table's initial text fonts and knows no faces.
void GetDefaultFont(LOGFONTA* lf, int vertical) __attribute__((weak));
BOOL ApplyFontFace(LOGFONTA* lf, const char* face) __attribute__((weak));

namespace {

void InitialTextFont(LOGFONTA* lf, int vertical) {
    std::memset(lf, 0, sizeof *lf);
    lf->lfHeight = -371;
    lf->lfWeight = 400;
    lf->lfCharSet = 128;
    lf->lfOutPrecision = 3;
    lf->lfClipPrecision = 2;
    lf->lfQuality = 1;
    lf->lfPitchAndFamily = 18;
    if (vertical) {
        lf->lfEscapement = lf->lfOrientation = 2700;
        std::strcpy(lf->lfFaceName, "@\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9"); // @ＭＳ 明朝
    } else {
        std::strcpy(lf->lfFaceName, "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9"); // ＭＳ Ｐ明朝
    }
}

} // namespace

CEditCaret::CEditCaret() {
    Reset();
}

void CEditCaret::Reset() {
    m_pAnchor = nullptr;
    m_nAnchorSide = 0;
    m_pNode = nullptr;
    m_nNodeSide = 0;
    m_nWindowField1 = 0;
    m_nLastFormatType = 0;
    m_bKeepRememberedX = 0;
    m_nRememberedX = 0;
    m_nWindowField3 = 0;
    m_InputFontAttr.Reset();
    m_InputColor.Reset();
    m_InputShading.Reset();
    m_InputScript.Reset();
    const int vertical = SheetIsVertical ? 1 : 0;
    if (GetDefaultFont)
        GetDefaultFont(&m_InputFont, vertical);
    else
        InitialTextFont(&m_InputFont, vertical);
}

void CEditCaret::SetInputFace(const char* face) {
    if (face && ApplyFontFace) ApplyFontFace(&m_InputFont, face);
}
