// Commands of the sheet view on kanbun blocks (the kunten dialog's 32936 and the name field's 32933
// are with the input's ids).
#pragma once
#include "sheet_editor/view/ViewInputIds.h"

enum {
    ID_VIEW_ERASE_KANA_RIGHT = 32977,  // "かな（右）消去"
    ID_VIEW_ERASE_KANA_LEFT = 32978,   // "かな（左）消去"
    ID_VIEW_ERASE_KANA_RETURN = 32979, // "かな・返り点消去"
    ID_VIEW_ERASE_PUNCT = 32980,       // "句読点消去"
    ID_VIEW_ERASE_RETURN = 32981,      // "返り点消去"
    ID_VIEW_ERASE_BRACKETS = 32982,    // "括弧消去"
    ID_VIEW_ERASE_ALL_KUNTEN = 32983,  // "訓点　全消去"
    ID_VIEW_PALETTE_BAR = 132,         // the main frame's character palette bar
};
