// The view's way to the frame's formula-template bar.
#include "figure_editor/app/GorvanView.h"

void CGorvanView::ShowFormulaBar(BOOL) {}
