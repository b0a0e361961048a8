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
//
// The two editors build two templates a little differently: the formula editor's dot accent
// (207) keeps its script row's line break upright, and its permutation (392) sizes its rows
// from the input height as the combination (391) does, where the sheet's take a new line
// break's own height.
enum FormulaTemplateStyle { TEMPLATES_OF_SHEET, TEMPLATES_OF_FORMULA_EDITOR };
bool BuildFormulaTemplate(UINT id, const LOGFONTA& input, int rows, int columns,
                          std::vector<CEditNode*>& nodes, FormulaTemplateStyle style = TEMPLATES_OF_SHEET);

// Templates of bare characters: the caret stays after what they insert.
bool TemplateKeepsCaret(UINT id);

// The matrix size a template's picture shows: what the size dialog opens with.
void TemplatePictureMatrixSize(UINT id, int* rows, int* columns);

// The template drawn as it looks in the sheet, centred and scaled down to fit a picture of the
// given size on a transparent ground; an empty image for an id without a template.
QImage RenderFormulaTemplate(UINT id, int width, int height);
