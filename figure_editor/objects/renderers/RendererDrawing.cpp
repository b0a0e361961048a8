// The drawing calls the family renderers share, each scaling its object units last.
#include "figure_editor/objects/renderers/RendererDrawing.h"

#include <cmath>
#include <limits>

namespace renderer {

// Works on its own copy: ScalePointBy5 changes the point it is given, and callers' arrays must
// stay in object units.
CPoint Scaled(CPoint p) {
    return ScalePointBy5(p);
}

CRect Scaled(CRect r) {
    return ScaleRectBy5(r);
}

int Trunc(double v) {
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    // The bounds are tested before the cast because converting an out-of-range double is
    // undefined; -2.7 becomes -2, not -3.
    return v <= lo ? (int)lo : v >= hi ? (int)hi : (int)v;
}

int Clamp32(int64_t v) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return (int)(v < lo ? lo : v > hi ? hi : v);
}

CPoint At(int64_t x, int64_t y) {
    return CPoint(Clamp32(x), Clamp32(y));
}

CRect RectAt(int64_t l, int64_t t, int64_t r, int64_t b) {
    return CRect(Clamp32(l), Clamp32(t), Clamp32(r), Clamp32(b));
}

void Line(CDC* pDC, CPoint a, CPoint b) {
    pDC->MoveTo(Scaled(a));
    pDC->LineTo(Scaled(b));
}

void Chain(CDC* pDC, const CPoint* pts, int n) {
    if (n < 2) return;
    pDC->MoveTo(Scaled(pts[0]));
    for (int i = 1; i < n; ++i) pDC->LineTo(Scaled(pts[i]));
}

void Outline(CDC* pDC, const CPoint* pts, int n, BOOL bFill) {
    // Keeps the copy loop within the fixed array.
    if (n > kMaxOutlinePoints) n = kMaxOutlinePoints;
    if (n < 2) return;
    CPoint scaled[kMaxOutlinePoints];
    for (int i = 0; i < n; ++i) scaled[i] = Scaled(pts[i]);
    // Polygon closes itself, so the repeated last point is dropped: a box given as 5 points passes
    // 4.
    if (bFill) pDC->Polygon(scaled, n - 1);
    pDC->Polyline(scaled, n);
}

void BlackBox(CDC* pDC, CRect box) {
    pDC->FillSolidRect(&ScaleRectBy5(box), RGB(0, 0, 0));
}

} // namespace renderer
