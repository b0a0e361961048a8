// The formula structures that the template commands insert (fences, fractions, roots,
// scripts, accents, sums, integrals, limits, function names, matrices, arrows, equations,
// combinations), built empty, and their pictures for the pickers and the math toolbar, drawn by
// the formula model itself so that a picture always shows what its command inserts.
#pragma once
#include "platform/win/WinTypes.h"

#include <vector>

class CEditNode;
class QImage;

// The nodes that template `id` inserts before the caret, in order, sized from the input font's
// height; `rows` and `columns` are the matrix size for the templates that ask for one (235,
// 236, 432). False and nothing for an id that inserts nothing (188-190, 250, 251, others).
// The caller owns the nodes.
bool BuildFormulaTemplate(UINT id, const LOGFONTA& input, int rows, int columns,
                          std::vector<CEditNode*>& nodes);

// The matrix size a template's picture shows: what the size dialog opens with.
void TemplatePictureMatrixSize(UINT id, int* rows, int* columns);

// The template drawn as it looks in the sheet, centred and scaled down to fit a picture of the
// given size on a transparent ground; an empty image for an id without a template.
QImage RenderFormulaTemplate(UINT id, int width, int height);
