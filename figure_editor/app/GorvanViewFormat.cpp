// The view's way to the format sheet of a figure.
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/tools/FormatSheet.h"

void CGorvanView::OpenFormatSheet(CDrawObj* pObj, CPoint point) {
    RunFormatSheet(this, pObj, point);
}
