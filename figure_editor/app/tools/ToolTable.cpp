// The 67 tool objects, in one translation unit so that they are made, and join the tool list,
// in the table's order: the select tool, the creation tools of shapes 1 to 27 and 29 to 66,
// then the polygon tool.
#include "figure_editor/app/tools/PolyTool.h"
#include "figure_editor/app/tools/RectTool.h"
#include "figure_editor/app/tools/SelectTool.h"

namespace {

CSelectTool s_selectTool;
CRectTool s_rectTools[] = {
    CRectTool(1),  CRectTool(2),  CRectTool(3),  CRectTool(4),  CRectTool(5),  CRectTool(6),  CRectTool(7),
    CRectTool(8),  CRectTool(9),  CRectTool(10), CRectTool(11), CRectTool(12), CRectTool(13), CRectTool(14),
    CRectTool(15), CRectTool(16), CRectTool(17), CRectTool(18), CRectTool(19), CRectTool(20), CRectTool(21),
    CRectTool(22), CRectTool(23), CRectTool(24), CRectTool(25), CRectTool(26), CRectTool(27), CRectTool(29),
    CRectTool(30), CRectTool(31), CRectTool(32), CRectTool(33), CRectTool(34), CRectTool(35), CRectTool(36),
    CRectTool(37), CRectTool(38), CRectTool(39), CRectTool(40), CRectTool(41), CRectTool(42), CRectTool(43),
    CRectTool(44), CRectTool(45), CRectTool(46), CRectTool(47), CRectTool(48), CRectTool(49), CRectTool(50),
    CRectTool(51), CRectTool(52), CRectTool(53), CRectTool(54), CRectTool(55), CRectTool(56), CRectTool(57),
    CRectTool(58), CRectTool(59), CRectTool(60), CRectTool(61), CRectTool(62), CRectTool(63), CRectTool(64),
    CRectTool(65), CRectTool(66),
};
CPolyTool s_polyTool;

} // namespace

CSelectTool* CSelectTool::Get() {
    return &s_selectTool;
}

CDrawTool* CDrawTool::FindTool(int nShape) {
    for (CDrawTool* tool = First(); tool; tool = tool->Next())
        if (tool->m_nShape == nShape) return tool;
    return nullptr;
}
