#include "figure_editor/app/tools/RectTool.h"

CRectTool::CRectTool(int nShape) : CDrawTool(nShape) {}
