// The face a typed character takes. Outside formulas: full-width text, digits and the other
// half-width characters each have their default font; inside a formula: letters, digits and
// operators. Only the face (with its character set and family) and the italic flag change; size,
// weight, colour and the rest stay those of the caret's input format.
#pragma once
#include "model/draw/Caret.h"
#include "platform/win/WinTypes.h"

class CEditMapper;
class CEditNode;
class CStringW;

// Where the caret stands decides the font table: in a formula when the caret node's parent is one.
BOOL IsCaretInFormula(const CEditCaret* pCaret);

// Gives the caret's input font the face and italic flag of the first character's class; in a
// formula an ASCII operator becomes full-width (+ - < = > to ＋ － ＜ ＝ ＞). FALSE when the caret
// is to keep its input format after the insertion instead of taking the new character's (a
// relation sign in a formula).
BOOL ApplyTypedCharFont(CEditCaret* pCaret, CStringW* pText, BOOL bInFormula, BOOL bVertical);

// The caret's input format (font, colour, shading and border, script), kept across an insertion
// that must leave it as it was.
class CInputFormatCopy {
public:
    explicit CInputFormatCopy(const CEditCaret& caret);
    void RestoreTo(CEditCaret* pCaret) const;

private:
    CFontAttr m_FontAttr;
    CColorAttr m_Color;
    CShadingBorderAttr m_Shading;
    CScriptAttr m_Script;
    LOGFONTA m_Font;
};

// The font of the input method's composition window at the caret: the input font at the device's
// size, turned for vertical writing; the input method cannot show the gaiji face, so it then gets
// the plain face with the input font's size and styles.
LOGFONTA CompositionFontFor(const LOGFONTA& input, const CEditMapper& mapper, const LOGFONTA& plainFace);
