#include "figure_editor/objects/FillTracer.h"

namespace {

// The walk's headings: right, up, left, down.
enum Heading { kRight = 1, kUp = 2, kLeft = 3, kDown = 4 };
const int kStepX[5] = {0, 1, 0, -1, 0};
const int kStepY[5] = {0, 0, -1, 0, 1};
// The walk gives up after this many reads per outline point allowed.
const int kStepsPerPoint = 10;

// A read error answers a negative colour.
bool IsReadError(COLORREF c) {
    return (int32_t)c < 0;
}

} // namespace

CFillTracer::CFillTracer(CDC* pDC, CBitmap* pBitmap) {
    m_bitmap.Data = nullptr;
    if (pDC && pBitmap) ImageConvertFromDDB(&m_bitmap, pDC->GetSafeHdc(), (HBITMAP)*pBitmap);
}

CFillTracer::~CFillTracer() {
    ImageFreeBitmap(&m_bitmap);
}

bool CFillTracer::Blocked(int x, int y) const {
    const COLORREF c = ImageGetPixelColor(&m_bitmap, y, x);
    return c == 0 || IsReadError(c);
}

int CFillTracer::TraceOutline(int x, int y, CPoint* pts, int nMax) {
    if (!pts || nMax < 1) return 0;
    int cx = x;
    for (int n = 0; n < nMax; ++n, ++cx) {
        const COLORREF c = ImageGetPixelColor(&m_bitmap, y, cx);
        if (c == 0 || IsReadError(c)) break;
    }
    // A seed on black or off the bitmap has no region.
    if (cx == x) return 0;
    pts[0] = CPoint(cx - 1, y);

    int px = cx - 1, py = y - 1, heading = kUp, k = 0;
    for (int64_t step = 0; step < (int64_t)kStepsPerPoint * nMax; ++step) {
        if (Blocked(px, py)) {
            px -= kStepX[heading];
            py -= kStepY[heading];
            heading = heading % 4 + 1;
        } else {
            if (++k == nMax) return nMax - 1;
            pts[k] = CPoint(px, py);
            if (pts[k] == pts[0]) return k;
            heading = heading == kRight ? kDown : heading - 1;
        }
        px += kStepX[heading];
        py += kStepY[heading];
    }
    return k;
}
