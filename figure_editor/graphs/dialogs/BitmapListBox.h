// A list of pictures: each item's data is a bitmap resource id, drawn 300 x 56, the selected one
// in its colours with a frame and a pointer, the others embossed.
#pragma once

#include "platform/afxwin/ListBox.h"

class CBitmapListBox : public CListBox {
    DECLARE_DYNAMIC(CBitmapListBox)
public:
    enum { kItemHeight = 56, kPictureWidth = 300, kPictureHeight = 56 };

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
};
