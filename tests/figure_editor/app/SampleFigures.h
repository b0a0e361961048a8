// Sheets of figures made in code for the tests and benchmarks that paint, store or serve them.
#pragma once
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/ShapeCodes.h"

#include <memory>
#include <vector>

// A rectangle-drawn figure of the group and kind over r, its handles at the corners.
inline CDrawObj* RectFigure(int group, int subkind, const CRect& r) {
    auto* p =
        new CDrawRect(r, r.TopLeft(), CPoint(r.right, r.top), CPoint(r.left, r.bottom), r.BottomRight());
    p->m_nGroup = group;
    p->m_nSubkind = subkind;
    p->m_nStHandle = 1;
    p->m_nEdHandle = 5;
    return p;
}

// A sheet of 200 figures of every kind but the graph, ten to a row, as a teacher's page holds
// them: lines with heads, springs, curves, marks, polygons, constructions, solids, flowchart
// symbols, lattices, science signs, texts and formula labels, half of them filled.
inline std::vector<std::unique_ptr<CDrawObj>> MixedSheet(size_t count = 200) {
    std::vector<std::unique_ptr<CDrawObj>> figs;
    int code = 0;
    while (figs.size() < count) {
        code = code % kShapeCodeCount + 1;
        if (ShapeGroupOf(code) == kGroupGraph) continue;
        const int i = (int)figs.size();
        const CRect box(10 + (i % 10) * 70, 10 + (i / 10) * 50, 70 + (i % 10) * 70, 55 + (i / 10) * 50);
        const CPoint tl = box.TopLeft(), tr(box.right, box.top), bl(box.left, box.bottom),
                     br = box.BottomRight();
        std::unique_ptr<CDrawObj> fig(code == 28 ? (CDrawObj*)new CDrawPoly(box, tl, tr, bl, br)
                                                 : (CDrawObj*)new CDrawRect(box, tl, tr, bl, br));
        fig->m_nGroup = ShapeGroupOf(code);
        fig->m_nSubkind = ShapeSubkindOf(code);
        fig->m_nEdHandle = 5, fig->m_nStHandle = 1;
        fig->m_nEdArrowStyle = 1, fig->m_nEdArrowSize = 8;
        fig->m_nCorners = 6;
        fig->m_bBrush = i % 2;
        fig->m_logbrush.lbColor = RGB(200, 225, 255);
        if (code == 28)
            for (CPoint p : {tl, br, bl, CPoint(box.left + 20, box.top + 10)})
                static_cast<CDrawPoly*>(fig.get())->AddPoint(p, nullptr);
        if (code == 65) fig->m_strText = "Text 12";
        if (code == 66) {
            fig->m_strMath = "<math><mfrac><mrow><mn>1</mn></mrow><mrow><mi>x</mi></mrow></mfrac></math>";
            fig->m_dispMath.SetMathXml(fig->m_strMath);
        }
        figs.push_back(std::move(fig));
    }
    return figs;
}
