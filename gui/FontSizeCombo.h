// A combo box for a font size in points, with the list of the usual sizes; sizes are in 0.01 mm.
#pragma once

#include "platform/afxwin/ComboBox.h"
#include "platform/gdi/GdiObject.h"

class CFontSizeCombo : public CComboBox {
    DECLARE_DYNAMIC(CFontSizeCombo)
public:
    CFontSizeCombo() = default;

    // Shows the size rounded to half points: its item when there is one, else the text alone.
    // The item's index, -1 without an item (or without a window).
    int SetSize(int size);
    // The size shown, by the font-size rules; FALSE (and size untouched) when the text is
    // refused or there is no window.
    BOOL GetSize(int* size);

    // The list font, the text limit and the items; the box starts empty. Creation runs it; a box
    // of a dialog template runs it once it is subclassed.
    void Setup();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    CFont m_Font;
};

// The list font of the size and face boxes: the GUI font at 10 points of the screen.
void MakeListFont(CFont* font);
