// The default formula font that new formula characters and rows take.
#pragma once

#include "platform/win/WinTypes.h"

// Formula letters: "Times New Roman", italic, 10.5 pt.
void GetFormulaFont(LOGFONTA* pOut);
// Its size in 0.01 mm.
int GetFormulaFontSize();
