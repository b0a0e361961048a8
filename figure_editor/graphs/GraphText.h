// The blank-padded text fields of the graph records. A domain bound is its text and blanks,
// without a NUL; a typed formula is the text as typed, a NUL and blanks; a normalised formula
// holds no blanks and runs to the first blank or NUL. Texts are cp932; a text too long for its
// field is cut before a whole character.
#pragma once
#include "figure_editor/graphs/GraphRecords.h"

void SetBoundText(char (&field)[kBoundTextBytes], const char* text);
// At most the 21 bytes, up to a NUL, blanks trimmed on both sides.
CString GetBoundText(const char (&field)[kBoundTextBytes]);

// Keeps room for the NUL: at most 255 bytes of text.
void SetTypedFormula(char (&field)[kFormulaTextBytes], const char* text);
// Up to the NUL, blanks trimmed on both sides.
CString GetTypedFormula(const char (&field)[kFormulaTextBytes]);

void SetNormalFormula(char (&field)[kFormulaTextBytes], const char* text);
// Up to the first blank or NUL.
CString GetNormalFormula(const char (&field)[kFormulaTextBytes]);
