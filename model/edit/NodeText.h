// Character text measured and drawn as the switch UseWideTextOut says: with the wide-character
// text functions, or converted to the ANSI code page (932) through the multibyte ones.
#pragma once

#include "model/core/StringW.h"
#include "platform/gdi/GdiTypes.h"

#include <vector>

BOOL NodeTextExtent(HDC hdc, const CStringW& text, SIZE* size);
BOOL NodeTextOut(HDC hdc, int x, int y, const CStringW& text);

// Characters drawn one after another in the selected font, gathered and handed over in one call;
// each comes out as NodeTextOut draws it alone. The texts must stay alive until Flush.
class CNodeTextRun {
public:
    explicit CNodeTextRun(HDC hdc) : m_hDC(hdc) {}
    // FALSE, with nothing taken, when the text is not one character on the wide path.
    BOOL Add(int x, int y, const CStringW& text, COLORREF color);
    // Draws what was gathered; before anything else is drawn or the font changes.
    void Flush();

private:
    HDC m_hDC;
    COLORREF m_color = 0;
    std::vector<POLYTEXTW> m_items;
};
