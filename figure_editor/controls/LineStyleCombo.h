// The pen-sample list of a graph's line type: black samples of the seven types 0 to 6.
#pragma once

#include "platform/afxwin/ComboBox.h"

class CLineStyleCombo : public CComboBox {
    DECLARE_DYNAMIC(CLineStyleCombo)
public:
    // Appends an item for the line type; its index.
    int AddItem(int value);
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};
