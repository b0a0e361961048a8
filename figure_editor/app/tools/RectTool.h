// The creation tool: every figure kind but the free polygon, one object per shape code.
#pragma once
#include "figure_editor/app/tools/DrawTool.h"

class CRectTool : public CDrawTool {
public:
    explicit CRectTool(int nShape);
};
