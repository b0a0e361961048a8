// The fills of a graph figure: the plane's boundaries (plot area, axis lines, shown curves) go in
// black into a white one-bit mask of one pixel per drawing unit; the white region around each
// fill request's seed is traced and its outline filled on the real device. Tracing is the costly
// part and the view repaints at every drag step, so the outlines are kept with the figure while
// the box's size and the graph records are those they were traced for.
#include "figure_editor/graphs/GraphGeometry.h"
#include "figure_editor/graphs/GraphRenderer.h"
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/FillTracer.h"
#include "figure_editor/objects/ScaleBy5.h"

#include <algorithm>
#include <limits>
#include <vector>

struct CGraphFillCache {
    int width = 0, height = 0, nWidthFactor = 0;
    GraphAxis axis{};
    GraphItem items[kGraphItemCount]{};
    GraphPaint paints[kGraphPaintCount]{};
    // One traced outline per filled request, in mask pixels.
    struct Outline {
        int paint;
        std::vector<POINT> pts;
    };
    std::vector<Outline> outlines;
};

namespace {

// The first try's outline limit; a region that reaches it is traced again with twice as many.
const int kFirstOutlineLimit = 16000;
// The largest mask made, 32 MB at one bit a pixel: a page-sized figure needs about 18 million
// pixels, so only a damaged figure's box goes beyond it, and is then not filled.
const int64_t kMaxMaskPixels = int64_t(1) << 28;

bool StillHolds(const CGraphFillCache& c, const CDrawObj& fig, int w, int h, int nWidthFactor) {
    if (c.width != w || c.height != h || c.nWidthFactor != nWidthFactor) return false;
    if (!IsSameGraphAxis(c.axis, fig.m_graphAxis)) return false;
    for (int i = 0; i < kGraphItemCount; ++i)
        if (!IsSameGraphItem(c.items[i], fig.m_graphItem[i])) return false;
    for (int i = 0; i < kGraphPaintCount; ++i)
        if (!IsSameGraphPaint(c.paints[i], fig.m_graphPaint[i])) return false;
    return true;
}

// Draws the mask of a w x h box and traces every fill request in it.
void TraceRegions(CGraphFillCache& c, CDrawObj& fig, int w, int h, int nWidthFactor) {
    GraphAxis& axis = fig.m_graphAxis;
    const double xr = (double)((int64_t)axis.maxx - axis.minx), yr = (double)((int64_t)axis.maxy - axis.miny);
    // A plane without scale fills nothing; nor does a box the mask cannot be made for.
    if (xr == 0 || yr == 0 || w <= 0 || h <= 0) return;
    // Without a fill request there is nothing to trace, and no mask to draw.
    bool requested = false;
    for (int i = 0; i < kGraphPaintCount && fig.m_graphPaint[i].grppaint != kGraphPaintEnd; ++i)
        requested = requested || fig.m_graphPaint[i].grppaint == 1;
    if (!requested) return;
    int mw = w, mh = h;
    ScaleIntBy5(mw);
    ScaleIntBy5(mh);
    if ((int64_t)mw * mh > kMaxMaskPixels) return;

    CDC mem;
    if (!mem.CreateCompatibleDC(nullptr)) return;
    mem.SetMapMode(MM_TEXT);
    CBitmap mask;
    if (!mask.CreateCompatibleBitmap(&mem, mw, mh)) return;
    CBitmap* oldBitmap = mem.SelectObject(&mask);
    mem.SetMapMode(MM_TEXT);
    mem.SetWindowOrg(0, 0);
    mem.PatBlt(0, 0, mw, mh, WHITENESS);

    CGraphRenderer renderer;
    renderer.DrawFrame(&mem, 0, 0, w, h, 1, &axis, FALSE);
    for (int i = 0; i < kGraphItemCount && fig.m_graphItem[i].mode != kGraphUnused; ++i)
        if (fig.m_graphItem[i].grpdisp == 1)
            renderer.DrawGraph(&mem, 0, 0, w, h, nWidthFactor, &axis, &fig.m_graphItem[i], FALSE, TRUE);

    CFillTracer tracer(&mem, &mask);
    const double sx = mw / (5.0 * xr), sy = mh / (5.0 * yr);
    const double x0 = -5.0 * axis.minx * sx, y0 = 5.0 * axis.maxy * sy;
    const int pixels = (int)std::min<int64_t>((int64_t)mw * mh, std::numeric_limits<int>::max() - 1);
    int limit = kFirstOutlineLimit;
    std::vector<CPoint> buffer((size_t)limit + 1);
    for (int i = 0; i < kGraphPaintCount && fig.m_graphPaint[i].grppaint != kGraphPaintEnd; ++i) {
        const GraphPaint& paint = fig.m_graphPaint[i];
        if (paint.grppaint != 1) continue;
        const int x = PlaceInt(5.0 * paint.posx * sx + x0 + 0.5),
                  y = PlaceInt(y0 + 0.5 - 5.0 * paint.posy * sy);
        int n = tracer.TraceOutline(x, y, buffer.data(), limit);
        // A region whose outline reached the limit is traced again with room enough.
        while (n >= limit - 1 && limit < pixels) {
            limit = (int)std::min<int64_t>(2 * (int64_t)limit, pixels);
            buffer.resize((size_t)limit + 1);
            n = tracer.TraceOutline(x, y, buffer.data(), limit);
        }
        if (n <= 1) continue;
        c.outlines.push_back({i, std::vector<POINT>(buffer.begin(), buffer.begin() + n)});
    }
    mem.SelectObject(oldBitmap);
}

} // namespace

void CDrawRect::FillGraphRegions(CDC* pDC, const CRect& box, int nWidthFactor) {
    if (!pDC) return;
    const int w = AddClamped(box.right, -(int64_t)box.left), h = AddClamped(box.bottom, -(int64_t)box.top);
    if (!m_graphFillCache || !StillHolds(*m_graphFillCache, *this, w, h, nWidthFactor)) {
        auto fresh = std::make_shared<CGraphFillCache>();
        fresh->width = w, fresh->height = h, fresh->nWidthFactor = nWidthFactor;
        fresh->axis = m_graphAxis;
        std::copy(std::begin(m_graphItem), std::end(m_graphItem), fresh->items);
        std::copy(std::begin(m_graphPaint), std::end(m_graphPaint), fresh->paints);
        TraceRegions(*fresh, *this, w, h, nWidthFactor);
        m_graphFillCache = fresh;
    }

    int left = box.left, top = box.top;
    const int dx = ScaleIntBy5(left), dy = ScaleIntBy5(top);
    std::vector<POINT> pts;
    for (const CGraphFillCache::Outline& o : m_graphFillCache->outlines) {
        const LOGBRUSH lb = m_graphPaint[o.paint].logbrush;
        // A solid fill covers its own outline; a hatch shows only its lines.
        const bool solid = lb.lbStyle == BS_SOLID;
        CBrush brush;
        if (!brush.CreateBrushIndirect(&lb)) continue;
        CPen pen(solid ? PS_SOLID : PS_NULL, 0, solid ? lb.lbColor : 0);
        const int oldMode = pDC->SetBkMode(solid ? OPAQUE : TRANSPARENT);
        CPen* oldPen = pDC->SelectObject(&pen);
        CBrush* oldBrush = pDC->SelectObject(&brush);
        pts.resize(o.pts.size());
        for (size_t k = 0; k < pts.size(); ++k)
            pts[k] = POINT{AddClamped(o.pts[k].x, dx), AddClamped(o.pts[k].y, dy)};
        pDC->Polygon(pts.data(), (int)pts.size());
        pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
        pDC->SetBkMode(oldMode);
    }
}
