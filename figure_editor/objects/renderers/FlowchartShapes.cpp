// The sampled outlines of the document, the punched tape and the stored data. Coordinates are
// formed in 64 bits so that no stored box can overflow them.
#include "figure_editor/objects/renderers/FlowchartShapes.h"
#include "figure_editor/objects/renderers/RendererDrawing.h"

#include <cstdint>

using renderer::At;
using renderer::Trunc;

// The points run clockwise from the top left: down the right side to the wave line, along the
// bottom from right to left, then up the left side. The wave touches the box's bottom between 1/3
// and 2/7 of the width and ends H/15 above it on the left. In a 150 × 100 box at the origin, the
// fourth entry gives x = 150 - 20 = 130 and y = 80 + 1 = 81.
const DocumentPoint kDocumentOutline[kDocumentPoints] = {
    {kDocLeft, 0, 0, kDocTop, 0, 0},        {kDocRight, 0, 0, kDocTop, 0, 0},
    {kDocRight, 0, 0, kDocWave, 0, 0},      {kDocRight, -2, 15, kDocWave, 1, 100},
    {kDocRight, -3, 14, kDocWave, 1, 50},   {kDocRight, -4, 13, kDocWave, 1, 25},
    {kDocRight, -5, 14, kDocWave, 1, 18},   {kDocRight, -2, 5, kDocWave, 1, 13},
    {kDocRight, -7, 16, kDocWave, 1, 10},   {kDocLeft, 1, 2, kDocBottom, -1, 19},
    {kDocLeft, 4, 9, kDocBottom, -1, 38},   {kDocLeft, 3, 8, kDocBottom, -1, 150},
    {kDocLeft, 1, 3, kDocBottom, 0, 0},     {kDocLeft, 2, 7, kDocBottom, 0, 0},
    {kDocLeft, 3, 13, kDocBottom, -1, 180}, {kDocLeft, 3, 15, kDocBottom, -1, 80},
    {kDocLeft, 2, 15, kDocBottom, -1, 35},  {kDocLeft, 1, 40, kDocBottom, -1, 17},
    {kDocLeft, 0, 0, kDocBottom, -1, 15},   {kDocLeft, 0, 0, kDocTop, 0, 0},
};

// A quarter of a wave, from its start to its peak at half of X. TapeOutline mirrors these steps to
// make both halves of both edges, so one changed entry moves eight stretches of curve.
const WaveStep kTapeWave[kTapeSteps] = {
    {1, 155, 5, 508.3, false}, {1, 82, 5, 258.3, false}, {1, 45, 5, 175, false},  {1, 24, 5, 125, false},
    {1, 16, 5, 104.1, false},  {1, 11, 5, 87.5, false},  {1, 9, 5, 79.1, false},  {1, 7, 5, 70.8, false},
    {1, 5, 5, 62.5, false},    {5, 17, 5, 54.9, false},  {5, 14, 5, 51.6, false}, {5, 11, 0, 0, true},
    {1, 2, 0, 0, true},
};

// Half of one curved side, from a corner toward mid-height; the last step is W/6 in and 5/11 of H
// down. StoredDataOutline mirrors it for the other half and reuses it for the other side.
const WaveStep kStoredDataArc[kStoredDataSteps] = {
    {2, 98, 1, 185, false}, {2, 62, 1, 82, false}, {2, 42, 1, 45, false}, {2, 30, 1, 24, false},
    {2, 25, 1, 16, false},  {2, 21, 1, 11, false}, {2, 19, 1, 9, false},  {2, 17, 1, 7, false},
    {2, 15, 1, 5, false},   {5, 33, 5, 17, false}, {5, 31, 5, 14, false}, {1, 6, 5, 11, false},
};

int DocumentOutline(const CRect& box, CPoint* pts) {
    const int64_t L = box.left, T = box.top, R = box.right, B = box.bottom, W = R - L, H = B - T;
    // Indexed by DocumentEdge, so the order must match that enum: left, right, top, bottom, wave.
    const int64_t base[] = {L, R, T, B, B - H / 5};
    for (int i = 0; i < kDocumentPoints; ++i) {
        const DocumentPoint& p = kDocumentOutline[i];
        const int64_t x = base[p.xBase] + (p.xDen ? p.xNum * W / p.xDen : 0);
        const int64_t y = base[p.yBase] + (p.yDen ? p.yNum * H / p.yDen : 0);
        pts[i] = At(x, y);
    }
    return kDocumentPoints;
}

int TapeOutline(const CRect& box, CPoint* pts) {
    const int64_t l = box.left, t = box.top, r = box.right, b = box.bottom;
    // The split at g gives each half its own width, so an odd box still meets in the middle: a
    // width of 201 makes halves of 100 and 101. H is measured from s, not from the top: a height
    // of 100 gives e = 10, H = 90 and an amplitude A of 9.
    const int64_t e = (b - t) / 10, s = t + e, v = b - e, g = (l + r) / 2;
    const double WL = (double)(g - l), WR = (double)(r - g), H = (double)(b - s), A = H / 10;
    auto dx = [](int k, double X) -> int64_t {
        const WaveStep& w = kTapeWave[k - 1];
        return Trunc(w.dxNum * X / w.dxDen);
    };
    // Left untruncated so that rise rounds once. With H = 90, step 1 is about 0.89 and rises to
    // 8.11, cut to 8; truncating it first would give 9. The last two steps have a zero dyDen, so
    // atAmplitude must be tested before dividing.
    auto dyExact = [&](int k) {
        const WaveStep& w = kTapeWave[k - 1];
        return w.atAmplitude ? A : w.dyNum * H / w.dyDen;
    };
    auto dy = [&](int k) -> int64_t { return Trunc(dyExact(k)); };
    // The rising halves run at A − dy above the base line, the difference taken in doubles.
    auto rise = [&](int k) -> int64_t { return Trunc(A - dyExact(k)); };
    const int64_t a = Trunc(A);
    int n = 0;
    pts[n++] = At(l, s);
    // The top edge dips in its left half and peaks in its right half. In a 200 × 100 box at the
    // origin, it goes from y = 10 down to 19 at x = 50, and up to 0 at x = 150.
    for (int k = 1; k <= 13; ++k) pts[n++] = At(l + dx(k, WL), s + dy(k));
    for (int k = 12; k >= 1; --k) pts[n++] = At(g - dx(k, WL), s + dy(k));
    for (int k = 1; k <= 11; ++k) pts[n++] = At(g + dx(k, WR), t + rise(k));
    pts[n++] = At(g + dx(12, WR), t);
    pts[n++] = At(g + dx(13, WR), t);
    pts[n++] = At(r - dx(12, WR), t);
    for (int k = 11; k >= 1; --k) pts[n++] = At(r - dx(k, WR), t + rise(k));
    pts[n++] = At(r, t + a);
    pts[n++] = At(r, v);
    // The bottom edge follows the same wave from right to left, keeping the tape equally thick: at
    // x = 150 it lies at 81 under a top of 0, at x = 50 at 100 under 19.
    for (int k = 1; k <= 13; ++k) pts[n++] = At(r - dx(k, WR), v - dy(k));
    for (int k = 12; k >= 1; --k) pts[n++] = At(g + dx(k, WR), v - dy(k));
    for (int k = 1; k <= 11; ++k) pts[n++] = At(g - dx(k, WL), b - rise(k));
    pts[n++] = At(g - dx(12, WL), b);
    pts[n++] = At(l + dx(13, WL), b);
    pts[n++] = At(l + dx(12, WL), b);
    for (int k = 11; k >= 1; --k) pts[n++] = At(l + dx(k, WL), b - rise(k));
    pts[n++] = At(l, b - a);
    pts[n++] = At(l, s);
    return n;
}

int StoredDataOutline(const CRect& box, CPoint* pts) {
    const int64_t l = box.left, t = box.top, r = box.right, b = box.bottom;
    const double W = (double)(r - l), H = (double)(b - t);
    // The left curve bulges out from g to the box's side, and the right one cuts in by the same
    // sixth. For a 120 × 110 box at the origin, f is 20 and m is 55, so the right side reaches x =
    // 100 and the left side x = 0.
    const int64_t f = Trunc(W / 6), g = l + f, m = Trunc(H / 2);
    auto dx = [&](int j) -> int64_t {
        const WaveStep& w = kStoredDataArc[j - 1];
        return Trunc(w.dxNum * W / w.dxDen);
    };
    auto dy = [&](int j) -> int64_t {
        const WaveStep& w = kStoredDataArc[j - 1];
        return Trunc(w.dyNum * H / w.dyDen);
    };
    int n = 0;
    pts[n++] = At(g, t);
    pts[n++] = At(r, t);
    for (int j = 1; j <= 12; ++j) pts[n++] = At(r - dx(j), t + dy(j));
    pts[n++] = At(r - f, t + m);
    for (int j = 12; j >= 1; --j) pts[n++] = At(r - dx(j), b - dy(j));
    pts[n++] = At(r, b);
    pts[n++] = At(g, b);
    // Stops at step 11 because step 12's dx equals f, which puts that point on l itself, as the
    // next line writes it.
    for (int j = 1; j <= 11; ++j) pts[n++] = At(g - dx(j), b - dy(j));
    pts[n++] = At(l, b - dy(12));
    pts[n++] = At(l, t + m);
    pts[n++] = At(l, t + dy(12));
    for (int j = 11; j >= 1; --j) pts[n++] = At(g - dx(j), t + dy(j));
    pts[n++] = At(g, t);
    return n;
}
