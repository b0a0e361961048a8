// The exports' character mapping: characters that cp932 lacks stand, in the gaiji face, at
// positions of the cp932 code space. The exports write the character the position decodes to
// and set it in "Orvane Gaiji".
#pragma once

#include "platform/win/WinTypes.h"

// The table's position (lead byte high) for the character: 1, or 0 with *pPosition left alone.
int LookupExportSubstitute(WCHAR ch, WORD* pPosition);
// The character at the table's position for ch: TRUE, with U+25A0 when the position does not
// decode; FALSE (*pMapped left alone) when the table does not hold ch.
BOOL MapCharForExport(WCHAR ch, WCHAR* pMapped);
// The character a cp932 position decodes to, U+25A0 when it decodes to none.
WCHAR DecodeExportPosition(WORD position);
// The number of table entries and one of them, in table order (for the face's checks).
int GetExportSubstituteCount();
void GetExportSubstitute(int index, WCHAR* pChar, WORD* pPosition);
