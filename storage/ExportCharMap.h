// The export's character substitution table as the element writer sees it. The exports install
// their table (nonzero and the substitute in out for a character it holds); until then no
// character is substituted.
#pragma once

#include "platform/win/WinTypes.h"

typedef int (*ExportCharMapper)(WCHAR in, WCHAR* out);
void SetExportCharMapper(ExportCharMapper mapper);
