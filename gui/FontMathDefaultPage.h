// The formula page of the font defaults: the formula operator, letter and digit fonts.
#pragma once

#include "gui/FontPageBase.h"

class CFontMathDefaultPage : public CFontPageBase {
    DECLARE_DYNAMIC(CFontMathDefaultPage)
public:
    // The sheet editor's page is template 369 with the face boxes 1212, 1256 and 1213; another
    // program gives its own template and the ids of its three boxes.
    explicit CFontMathDefaultPage(UINT nIDTemplate = 369, const UINT (&faceIds)[3] = kSheetFaceIds);

    static const UINT kSheetFaceIds[3];
};
