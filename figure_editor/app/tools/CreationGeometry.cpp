// The creation tool's line geometry.
#include "figure_editor/app/tools/DrawTool.h"

BOOL CDrawTool::AreLinesParallel(int, int, int, int, int, int, int, int) {
    return FALSE;
}

CPoint CDrawTool::IntersectLines(int, int, int, int, int, int, int, int) {
    return CPoint();
}
