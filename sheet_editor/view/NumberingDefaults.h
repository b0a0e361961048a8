// The application's default numbering of underlines: one serial-number record and one
// decoration record, which the program reads from and writes to its profile ("Settings\Bango")
// and which the view's underline-number commands use and change.
#pragma once
#include "model/core/FormatAttr.h"

struct UNDERLINE_NUMBER_DEFAULTS {
    CBangoAttr format;          // style, face, size, forced number and custom text
    CDecorationAttr decoration; // of which the underline kind and width are used

    UNDERLINE_NUMBER_DEFAULTS() { Reset(); }
    // The values of a profile that holds none: circled digits at 5 pt in "ＭＳ Ｐ明朝", a single
    // thin underline.
    void Reset();
};

// The program-wide defaults.
UNDERLINE_NUMBER_DEFAULTS& GetUnderlineNumberDefaults();
