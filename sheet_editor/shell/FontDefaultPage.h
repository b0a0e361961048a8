// The text page of the font defaults: full-width, half-width letter and digit fonts.
#pragma once

#include "gui/FontPageBase.h"

class CFontDefaultPage : public CFontPageBase {
    DECLARE_DYNAMIC(CFontDefaultPage)
public:
    enum { IDD = 368 };
    CFontDefaultPage();
};
