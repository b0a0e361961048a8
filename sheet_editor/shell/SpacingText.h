// The spacing edits with their spins (line and character spacing, in points and tenths), shared
// by the spacing dialogs and the page-setup sheet.
#pragma once

#include "platform/afxwin/Wnd.h"

// The spin's change notification of a spacing edit: a text with a "." steps from its whole
// part and the spin's own change is suppressed (*pResult 1); other texts leave it to the spin.
void OnSpacingSpin(CWnd* pDialog, UINT nEditID, NMHDR* pNMHDR, LRESULT* pResult);

// Reads a spacing text into *value; a whole part outside 0..10 shows "数値が正しくありません。"
// captioned with the field's name and gives FALSE, *value unchanged.
BOOL ReadSpacingText(CWnd* pDialog, const CString& text, const char16_t* caption, int* value);

// Reports a refused number with the field's name as the caption.
void ReportBadNumber(CWnd* pDialog, const char16_t* caption);
