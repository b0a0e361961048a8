// The view's way to the format sheet of a figure.
#include "figure_editor/app/GorvanView.h"

void CGorvanView::OpenFormatSheet(CDrawObj*, CPoint) {}
