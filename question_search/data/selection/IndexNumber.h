// The number that prefixes an index entry in the lists of the wizard: " 2- 4- 7 " for item 7 of
// section 4 of chapter 2. Books 120 and 190 and the selection by field number wide: two digits at
// every level; the others show the deeper levels only up to 10.
#pragma once
#include "platform/afx/String.h"

class CWDSSelectBook;

// The levels are at positions 1 to nCount (position 0, the book code, is not read); pBook says
// whether the numbering runs wide, and without one it does not.
CString FormatIndexNumber(const CWDSSelectBook* pBook, const int* pLevels, int nCount);
