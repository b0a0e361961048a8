// The graph part of painting a page-sized graph figure (700 x 1000 object units, three curves,
// four fills) at 100 % as the view paints it: the plane's background, the fills, the axes and
// the curves. The first paint draws the fill mask and traces every seed; a repaint with the same
// records, and a drag step that moves the figure, reuse the traced outlines.
#include "tests/figure_editor/objects/GraphFigurePaint.h"

#include <benchmark/benchmark.h>

namespace {

using namespace graph_figure;

const CRect kPageBox(10, 10, 710, 1010);

std::unique_ptr<CDrawRect> PageFigure() {
    auto fig = MakeGraphFigure(kPageBox);
    GraphAxis& axis = fig->m_graphAxis;
    axis.minx = -7, axis.maxx = 7, axis.miny = -10, axis.maxy = 10;
    SetGraph(*fig, 0, kGraphExplicit, "x^2/2-4");
    SetGraph(*fig, 1, kGraphExplicit, "3sin(x)");
    SetGraph(*fig, 2, kGraphExplicit, "4/x");
    fig->m_graphItem[1].rgnlinetype = 5;
    SetFill(*fig, 0, 0.5, -1, BS_SOLID, RGB(160, 200, 255));
    SetFill(*fig, 1, -3, 8, BS_SOLID, RGB(255, 230, 160));
    SetFill(*fig, 2, 5, -8, BS_HATCHED, RGB(220, 0, 0), HS_DIAGCROSS);
    SetFill(*fig, 3, -5, -8, BS_SOLID, RGB(200, 255, 200));
    return fig;
}

const int kImageWidth = 720, kImageHeight = 1020;

void BM_GraphFigureFirstPaint(benchmark::State& state) {
    FigureImage img(kImageWidth, kImageHeight, 100);
    for (auto _ : state) {
        state.PauseTiming();
        auto fig = PageFigure();
        state.ResumeTiming();
        PaintGraph(&img.dc, *fig);
    }
}
BENCHMARK(BM_GraphFigureFirstPaint)->Unit(benchmark::kMillisecond);

// What the first paint spends on the mask bitmap alone: making it and painting it white. Its
// pixels are fresh memory, so this is mostly the system handing out pages.
void BM_MaskBitmapAlone(benchmark::State& state) {
    const int w = kPageBox.Width() * kDrawUnitsPerObjectUnit, h = kPageBox.Height() * kDrawUnitsPerObjectUnit;
    for (auto _ : state) {
        CDC mem;
        mem.CreateCompatibleDC(nullptr);
        CBitmap mask;
        mask.CreateCompatibleBitmap(&mem, w, h);
        CBitmap* old = mem.SelectObject(&mask);
        mem.PatBlt(0, 0, w, h, WHITENESS);
        mem.SelectObject(old);
    }
}
BENCHMARK(BM_MaskBitmapAlone)->Unit(benchmark::kMillisecond);

void BM_GraphFigureRepaint(benchmark::State& state) {
    FigureImage img(kImageWidth, kImageHeight, 100);
    auto fig = PageFigure();
    PaintGraph(&img.dc, *fig);
    for (auto _ : state) PaintGraph(&img.dc, *fig);
}
BENCHMARK(BM_GraphFigureRepaint)->Unit(benchmark::kMillisecond);

// A drag step: the figure moves by one object unit, its records stay.
void BM_GraphFigureDragStep(benchmark::State& state) {
    FigureImage img(kImageWidth + 100, kImageHeight, 100);
    auto fig = PageFigure();
    PaintGraph(&img.dc, *fig);
    int step = 0;
    for (auto _ : state) {
        const int dx = (++step % 100) - fig->m_position.left + kPageBox.left;
        fig->m_position.OffsetRect(dx, 0);
        fig->m_ptTopLeft.x += dx, fig->m_ptTopRight.x += dx, fig->m_ptBottomLeft.x += dx,
            fig->m_ptBottomRight.x += dx;
        PaintGraph(&img.dc, *fig);
    }
}
BENCHMARK(BM_GraphFigureDragStep)->Unit(benchmark::kMillisecond);

} // namespace
