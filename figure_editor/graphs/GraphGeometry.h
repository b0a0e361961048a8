// The plane of a graph figure as the renderer computes it afresh for every operation, and the
// placement of doubles on the device. For the renderer's files and the graph region fill.
#pragma once
#include "figure_editor/graphs/GraphRecords.h"

#include <cstdint>
#include <limits>

// A double becomes an int only within these bounds, far outside any plot area either way.
constexpr double kPlacementLimit = 1e9;

// Truncation toward zero of a value held within the placement limits (NaN goes to the lower).
inline int PlaceInt(double v) {
    if (!(v >= -kPlacementLimit)) v = -kPlacementLimit;
    if (v > kPlacementLimit) v = kPlacementLimit;
    return (int)v;
}
// Half up, as trunc(v + 0.5) does for the non-negative values of a plane.
inline int RoundHalfUp(double v) {
    return PlaceInt(v + 0.5);
}
// A sum of two ints, held within the int range.
inline int AddClamped(int64_t a, int64_t b) {
    const int64_t s = a + b;
    if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return (int)s;
}

// The scales, plot area and origin of a plane in a box (of whatever units the box is in).
struct GraphPlane {
    bool valid = false;                           // false for a range with equal ends: no scale
    int left = 0, top = 0, right = 0, bottom = 0; // the box
    int areaRight = 0, areaBottom = 0;            // right' and bottom' of the plot area
    double xr = 0, yr = 0;                        // the ranges' widths in graph units
    double xs = 0, ys = 0;                        // box units per graph unit
    double x0 = 0, y0 = 0;                        // where the graph origin lies
};

inline GraphPlane MakeGraphPlane(int left, int top, int right, int bottom, const GraphAxis& axis,
                                 bool keepAspect) {
    GraphPlane p;
    p.left = left, p.top = top, p.right = right, p.bottom = bottom;
    p.areaRight = right, p.areaBottom = bottom;
    p.xr = (double)((int64_t)axis.maxx - axis.minx);
    p.yr = (double)((int64_t)axis.maxy - axis.miny);
    if (p.xr == 0 || p.yr == 0) return p;
    const double w = (double)((int64_t)right - left), h = (double)((int64_t)bottom - top);
    if (!keepAspect) {
        p.xs = w / p.xr;
        p.ys = h / p.yr;
    } else {
        p.xs = p.ys = p.xr > p.yr ? w / p.xr : h / p.yr;
    }
    p.areaRight = AddClamped(left, PlaceInt(p.xr * p.xs));
    p.areaBottom = AddClamped(top, PlaceInt(p.yr * p.ys));
    p.x0 = left - axis.minx * p.xs;
    p.y0 = top + axis.maxy * p.ys;
    p.valid = true;
    return p;
}
