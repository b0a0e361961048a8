// The formula page of the font defaults: the formula operator, letter and digit fonts.
#pragma once

#include "gui/FontPageBase.h"

class CFontMathDefaultPage : public CFontPageBase {
    DECLARE_DYNAMIC(CFontMathDefaultPage)
public:
    // The sheet editor's page is template 369.
    explicit CFontMathDefaultPage(UINT nIDTemplate = 369);
};
