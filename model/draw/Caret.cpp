/*
 * Resets an editing window's caret state and changes the face of its input font.
 */
#include "model/draw/Caret.h"

#include "model/core/Switches.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"

CEditCaret::CEditCaret() {
    Reset();
}

void CEditCaret::Reset() {
    m_pAnchor = nullptr;
    m_nAnchorSide = 0;
    m_pNode = nullptr;
    m_nNodeSide = 0;
    m_nWindowField1 = 0;
    // No format has been taken over yet.
    m_nLastFormatType = 0;
    m_bKeepRememberedX = 0;
    m_nRememberedX = 0;
    m_nWindowField3 = 0;
    m_InputFontAttr.Reset();
    m_InputColor.Reset();
    m_InputShading.Reset();
    m_InputScript.Reset();
    // The switch is read at this moment; changing it later does not by itself alter m_InputFont.
    GetDefaultFont(&m_InputFont, SheetIsVertical ? 1 : 0);
}

void CEditCaret::SetInputFace(const char* face) {
    if (face) ApplyFontFace(&m_InputFont, face);
}
