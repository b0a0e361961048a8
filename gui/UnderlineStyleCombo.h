// The line-style box of the numbered underlines: owner-drawn items without strings, each
// drawn as a sample of the style in its item data (1 to 8).
#pragma once

#include "platform/afxwin/ComboBox.h"
#include "platform/gdi/GdiObject.h"

class CUnderlineStyleCombo : public CComboBox {
    DECLARE_DYNAMIC(CUnderlineStyleCombo)
public:
    CUnderlineStyleCombo();
    // Appends an item for the style; its index.
    int AddStyle(int style);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    CPen m_ThickPen; // the thick line, 3/144 inch at 96 dots per inch
};
