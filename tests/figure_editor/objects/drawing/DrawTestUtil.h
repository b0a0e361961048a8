// Figures made in code for the drawing tests, and their paint as recorded lines of text.
#pragma once
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "tests/figure_editor/objects/renderers/RendererTestUtil.h"

#include <memory>
#include <string>
#include <vector>

namespace draw_test {

using namespace renderer_test;

// A figure of a shape code over an upright box: a free polygon for code 28, a rectangle
// figure otherwise; a thin black outline (stored width 1) and no fill unless the test says.
inline std::unique_ptr<CDrawObj> MakeFigure(int code, const CRect& box) {
    std::unique_ptr<CDrawObj> obj;
    const CPoint tl = box.TopLeft(), tr(box.right, box.top), bl(box.left, box.bottom), br = box.BottomRight();
    if (code == 28)
        obj.reset(new CDrawPoly(box, tl, tr, bl, br));
    else
        obj.reset(new CDrawRect(box, tl, tr, bl, br));
    obj->m_nGroup = ShapeGroupOf(code);
    obj->m_nSubkind = ShapeSubkindOf(code);
    obj->m_logpen.lopnWidth = POINT{1, 1};
    obj->m_bBrush = FALSE;
    return obj;
}

// A line from its start handle's corner to the opposite one.
inline std::unique_ptr<CDrawObj> MakeLine(const CRect& box, int nEdHandle) {
    auto line = MakeFigure(1, box);
    line->m_nEdHandle = nEdHandle;
    line->m_nStHandle = nEdHandle > 4 ? nEdHandle - 4 : nEdHandle + 4;
    return line;
}

// Over-handle n placed at a point, measured against the current box.
inline void PlaceOverHandle(CDrawObj& obj, int n, CPoint at) {
    const CSize size(obj.m_ptTopRight.x - obj.m_ptTopLeft.x, obj.m_ptBottomLeft.y - obj.m_ptTopLeft.y);
    obj.m_overLen[n - 1] = CSize(at.x - obj.m_ptTopLeft.x, at.y - obj.m_ptTopLeft.y);
    obj.m_overSrc[n - 1] = size;
}

// Every record of one paint, as text.
inline std::vector<std::string> Paint(CDrawObj& obj) {
    RecordingDevice rec;
    obj.Draw(&rec.dc, 1);
    return rec.Lines();
}

// The records of one paint themselves.
inline std::vector<GdiRecord> PaintRecords(CDrawObj& obj) {
    RecordingDevice rec;
    obj.Draw(&rec.dc, 1);
    return rec.Records();
}

} // namespace draw_test
