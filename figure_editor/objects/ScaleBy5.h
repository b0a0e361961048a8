// Object units to drawing units. Figures keep their coordinates in object units (a 96-dpi
// pixel at 100 %) and draw at five times them, in a context that maps 480 logical units to 96
// pixels; each function multiplies its argument in place just before a drawing call and
// returns it. A product beyond the 32-bit range stops at the range's end.
#pragma once
#include "platform/win/Rect.h"

#include <cstdint>
#include <limits>

constexpr int kDrawUnitsPerObjectUnit = 5;

inline int ScaleIntBy5(int& v) {
    const int64_t p = (int64_t)v * kDrawUnitsPerObjectUnit;
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    v = (int)(p < lo ? lo : p > hi ? hi : p);
    return v;
}
inline double ScaleDoubleBy5(double& v) {
    v *= kDrawUnitsPerObjectUnit;
    return v;
}
inline POINT& ScalePointBy5(POINT& p) {
    ScaleIntBy5(p.x);
    ScaleIntBy5(p.y);
    return p;
}
inline CPoint& ScalePointBy5(CPoint& p) {
    ScalePointBy5(static_cast<POINT&>(p));
    return p;
}
inline SIZE& ScalePointBy5(SIZE& s) {
    ScaleIntBy5(s.cx);
    ScaleIntBy5(s.cy);
    return s;
}
inline CSize& ScalePointBy5(CSize& s) {
    ScalePointBy5(static_cast<SIZE&>(s));
    return s;
}
// n points of an array of POINT or CPoint.
template <class P> P* ScalePointsBy5(P* pts, int n) {
    for (int i = 0; i < n; ++i) ScalePointBy5(pts[i]);
    return pts;
}
inline RECT& ScaleRectBy5(RECT& r) {
    ScaleIntBy5(r.left);
    ScaleIntBy5(r.top);
    ScaleIntBy5(r.right);
    ScaleIntBy5(r.bottom);
    return r;
}
inline CRect& ScaleRectBy5(CRect& r) {
    ScaleRectBy5(static_cast<RECT&>(r));
    return r;
}
