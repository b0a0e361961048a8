// The patterned line's wave. The step and the amplitude are kept in 0.01 mm and become drawing
// units through the 96-dpi pixel, so the defaults give 25 and 10 drawing units.
#include "figure_editor/objects/renderers/LinePatternRenderer.h"

#include "figure_editor/objects/ScaleBy5.h"
#include "figure_editor/objects/renderers/RendererDrawing.h"
#include "platform/win/MulDiv.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

const int kDefaultStep = 120;     // 0.01 mm between two crossings
const int kDefaultAmplitude = 40; // 0.01 mm from the segment to a side
// A wave of more steps than this (a million object units at the defaults, far beyond any page)
// comes only from a damaged figure; it is drawn as the plain segment rather than allocated.
const int64_t kMaxWaveSteps = 200000;

int ToDrawingUnits(int hundredthsMm) {
    int v = MulDiv(hundredthsMm, 96, 2540);
    return ScaleIntBy5(v);
}

// Room for every point a run of n units can compute: three a step, the start and one over.
std::vector<CPoint> Buffer(int64_t n, int L) {
    return std::vector<CPoint>((size_t)((n / L + 1) * 3 + 1));
}

} // namespace

void CLinePatternRenderer::Draw(CDC* pDC, CPen*, int x1, int y1, int x2, int y2, int nStep, int nAmplitude) {
    using renderer::At;
    using renderer::Trunc;
    if (!pDC) return;
    const int L = ToDrawingUnits(nStep != 0 && nAmplitude != 0 ? nStep : kDefaultStep);
    const int H = ToDrawingUnits(nStep != 0 && nAmplitude != 0 ? nAmplitude : kDefaultAmplitude);
    if (L <= 0) return;
    const double length = std::hypot((double)x2 - x1, (double)y2 - y1);
    if (length / L > kMaxWaveSteps) {
        pDC->MoveTo(x1, y1);
        pDC->LineTo(x2, y2);
        return;
    }
    std::vector<CPoint> pts;
    int k = 0;
    if (x1 == x2 || y1 == y2) {
        // Axis-parallel: drawn from the smaller end, with the axes exchanged for a vertical one.
        const bool vertical = x1 == x2;
        int64_t a = vertical ? y1 : x1, b = vertical ? y2 : x2;
        const int64_t across = vertical ? x1 : y1;
        if (b < a) std::swap(a, b);
        const int64_t n = b - a;
        // A vertical wave keeps its crossings strictly before the end, a horizontal one may end on it.
        auto more = [&](int64_t i) { return vertical ? i * L < n : i * L <= n; };
        // The side a vertical wave reaches first is its right, a horizontal one's is above.
        const int first = vertical ? H : -H;
        auto point = [&](int64_t along, int64_t side) {
            return vertical ? At(across + side, along) : At(along, across + side);
        };
        pts = Buffer(n, L);
        pts[0] = point(a, 0);
        pts[1] = point(a + H, first);
        for (int64_t i = 1; more(i); ++i) {
            const int64_t c = a + i * L;
            const int sign = i % 2 == 1 ? 1 : -1;
            pts[3 * i - 1] = point(c - H, sign * first);
            pts[3 * i] = point(c, 0);
            pts[3 * i + 1] = point(c + H, -sign * first);
            k = (int)i;
        }
    } else {
        const double dx = (double)x2 - x1, dy = (double)y2 - y1, D = length;
        const double sx = L * dx / D, sy = L * dy / D, ox = H * dy / D, oy = H * dx / D;
        const double hx = sx / 2, hy = sy / 2;
        const int64_t n = (int64_t)D;
        pts = Buffer(n, L);
        pts[0] = CPoint(x1, y1);
        pts[1] = At((int64_t)x1 + Trunc(ox), (int64_t)y1 - Trunc(oy));
        for (int64_t i = 1; i * L <= n; ++i) {
            const double sign = i % 2 == 1 ? 1 : -1;
            pts[3 * i - 1] = CPoint(Trunc(x1 + sign * ox + i * sx - hx), Trunc(y1 - sign * oy + i * sy - hy));
            pts[3 * i] = CPoint(Trunc(x1 + i * sx), Trunc(y1 + i * sy));
            pts[3 * i + 1] = CPoint(Trunc(x1 - sign * ox + i * sx + hx), Trunc(y1 + sign * oy + i * sy + hy));
            k = (int)i;
        }
    }
    // A segment shorter than a step leaves a single point, which paints nothing.
    pDC->Polyline(pts.data(), 3 * k + 1);
}
