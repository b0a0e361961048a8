// Pixel helpers shared by the drawing files of the layer.
#pragma once
#include "platform/gdi/GdiInternal.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace gdi {

QRgb Rop2(int rop2, QRgb pen, QRgb dst);
QRgb MonoOf(QRgb c);
QRgb DeviceColor(const DC* dc, COLORREF c);
bool BrushPixel(const DC* dc, const Brush* b, int x, int y, QRgb& out);
QRegion DrawClip(DC* dc); // the part of the surface that drawing may touch, device units
void FillDeviceRect(DC* dc, const QRect& rect, const Brush* brush, int rop2);
int PenWidth(DC* dc, const Pen* p);

// Runs of pixels a screen fills and copies many times a second, four at a time where the
// processor can: one colour, or an opaque copy of another surface's row (not overlapping).
inline void FillPixels(QRgb* row, int n, QRgb v) {
    int i = 0;
#ifdef __SSE2__
    const __m128i v4 = _mm_set1_epi32((int)v);
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), v4);
#endif
    for (; i < n; ++i) row[i] = v;
}
inline void CopyOpaquePixels(QRgb* row, const QRgb* from, int n) {
    int i = 0;
#ifdef __SSE2__
    const __m128i alpha = _mm_set1_epi32((int)0xFF000000u);
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i),
                         _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)), alpha));
#endif
    for (; i < n; ++i) row[i] = 0xFF000000u | from[i];
}

} // namespace gdi
