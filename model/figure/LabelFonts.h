// The formula fonts of the figure editor's labels.
#pragma once

// Sets the formula letter and digit fonts back to Times New Roman, 10.5 points.
void InitLabelMathFonts();
// Start-up of the label fonts: the program's GDI objects, the formula fonts of the labels, and
// the formula letters at 10 points.
void StartLabelFonts();
