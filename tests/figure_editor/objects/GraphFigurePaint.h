// A graph figure made in code and the graph part of its paint as the figure drawing does it:
// the plane's background, the fills, the axes, the shown curves and the frame. Used by the
// region fill tests and the figure benchmark.
#pragma once
#include "figure_editor/graphs/ExprParser.h"
#include "figure_editor/graphs/GraphRenderer.h"
#include "figure_editor/graphs/GraphText.h"
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/ScaleBy5.h"
#include "figure_editor/objects/ShapeCodes.h"

#include <memory>

namespace graph_figure {

inline std::unique_ptr<CDrawRect> MakeGraphFigure(const CRect& box) {
    auto fig = std::make_unique<CDrawRect>(box, box.TopLeft(), CPoint(box.right, box.top),
                                           CPoint(box.left, box.bottom), box.BottomRight());
    fig->m_nGroup = kGroupGraph;
    fig->m_nSubkind = 1;
    return fig;
}

// Graph i as the expression dialog stores it: y = f(x) over the whole line unless bounds are given.
inline void SetGraph(CDrawObj& fig, int i, int mode, const char* formula1, const char* formula2 = nullptr,
                     const char* defmin = "-Inf", const char* defmax = "Inf") {
    GraphItem& item = fig.m_graphItem[i];
    item.mode = mode;
    item.grpdisp = 1;
    SetBoundText(item.defmin, defmin);
    SetBoundText(item.defmax, defmax);
    const char* texts[2] = {formula1, formula2};
    char(*typed[2])[kFormulaTextBytes] = {&item.formula1, &item.formula2};
    char(*normal[2])[kFormulaTextBytes] = {&item.formuladst1, &item.formuladst2};
    for (int k = 0; k < 2 && texts[k]; ++k) {
        SetTypedFormula(*typed[k], texts[k]);
        CExprParser p(texts[k]);
        p.Check();
        SetNormalFormula(*normal[k], p.GetNormalized());
    }
}

inline void SetFill(CDrawObj& fig, int i, double x, double y, UINT style, COLORREF rgb, ULONG hatch = 0) {
    GraphPaint& paint = fig.m_graphPaint[i];
    paint.grppaint = 1;
    paint.posx = x;
    paint.posy = y;
    paint.logbrush = LOGBRUSH{style, rgb, hatch};
}

inline void PaintGraph(CDC* pDC, CDrawRect& fig) {
    const CRect box = fig.m_position;
    CGraphRenderer renderer;
    renderer.DrawAxes(pDC, box.left, box.top, box.right, box.bottom, 1, &fig.m_graphAxis, FALSE, TRUE);
    fig.FillGraphRegions(pDC, box, 1);
    if (fig.m_charFont.point != 0) renderer.SetCharFont(fig.m_charFont);
    renderer.DrawAxes(pDC, box.left, box.top, box.right, box.bottom, 1, &fig.m_graphAxis, FALSE, FALSE);
    for (int i = 0; i < kGraphItemCount && fig.m_graphItem[i].mode != kGraphUnused; ++i)
        if (fig.m_graphItem[i].grpdisp == 1)
            renderer.DrawGraph(pDC, box.left, box.top, box.right, box.bottom, 1, &fig.m_graphAxis,
                               &fig.m_graphItem[i], FALSE, FALSE);
    POINT frame[5] = {fig.m_ptTopLeft, fig.m_ptTopRight, fig.m_ptBottomRight, fig.m_ptBottomLeft,
                      fig.m_ptTopLeft};
    ScalePointsBy5(frame, 5);
    CPen pen(PS_SOLID, 0, 0);
    CPen* old = pDC->SelectObject(&pen);
    pDC->Polyline(frame, 5);
    pDC->SelectObject(old);
}

// A memory context on a white colour bitmap, mapped as the view maps a figure at a zoom:
// 480 logical units to 96 pixels at 100 %.
struct FigureImage {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    FigureImage(int width, int height, int zoom) {
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        dc.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, width, height);
        ::ReleaseDC(nullptr, screen.Detach());
        old = dc.SelectObject(&bitmap);
        dc.PatBlt(0, 0, width, height, WHITENESS);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(480, 480);
        dc.SetViewportExt(MulDiv(96, zoom, 100), MulDiv(96, zoom, 100));
    }
    ~FigureImage() { dc.SelectObject(old); }
};

} // namespace graph_figure
