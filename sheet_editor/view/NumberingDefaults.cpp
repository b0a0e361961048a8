/*
 * Holds the numbering defaults in one function-local static, set by Reset on first use; callers
 * share it by reference.
 */
#include "sheet_editor/view/NumberingDefaults.h"

void UNDERLINE_NUMBER_DEFAULTS::Reset() {
    format.Reset();
    format.m_type = BANGO_MARU;
    format.m_fixedNumber = 0;
    decoration.Reset();
    decoration.m_underlineKind = ATTR_LINE_SOLID;
    decoration.m_underlineWidth = ATTR_WIDTH_THIN;
}

UNDERLINE_NUMBER_DEFAULTS& GetUnderlineNumberDefaults() {
    static UNDERLINE_NUMBER_DEFAULTS defaults;
    return defaults;
}
