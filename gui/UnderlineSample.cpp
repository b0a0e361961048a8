#include "gui/UnderlineSample.h"

#include "model/draw/GdiResourceSet.h"

std::vector<POINT> UnderlineWavePoints(int x0, int x1, int y) {
    std::vector<POINT> pts;
    const int n = (x1 - x0) / 5;
    if (n <= 0) return pts;
    auto height = [y](int i) { return i % 2 == 0 ? y + 2 : y - 2; };
    pts.push_back({x0, height(0)});
    for (int i = 0; i < n; ++i) {
        const POINT start = {x0 + 5 * i, height(i)};
        const POINT end = {i + 1 < n ? x0 + 5 * (i + 1) : x0 + 5 * n + 2, height(i + 1)};
        pts.push_back({start.x + 2, start.y});
        pts.push_back({start.x + 2, end.y});
        pts.push_back(end);
    }
    return pts;
}

void DrawUnderlineSample(CDC* pDC, const RECT& r, int style, BOOL selected, CPen* thickPen) {
    if (!pDC) return;
    pDC->FillSolidRect(&r, RGB(255, 255, 255));
    pDC->SetBkColor(RGB(255, 255, 255));
    const int h = r.bottom - r.top;
    const int x0 = r.left + 10, x1 = r.right - 10, y = r.top + h / 2;
    CPen* old = static_cast<CPen*>(pDC->SelectStockObject(BLACK_PEN));
    auto line = [pDC, x0, x1](int ly) {
        pDC->MoveTo(x0, ly);
        pDC->LineTo(x1, ly);
    };
    switch (style) {
    case 1:
        line(y);
        break;
    case 2:
        line(r.top + 2 * (h / 5));
        line(r.top + 3 * (h / 5));
        break;
    case 3:
        if (thickPen) pDC->SelectObject(thickPen);
        line(y);
        break;
    case 4:
    case 5:
    case 6:
    case 7: {
        CPen* (*const pens[])(COLORREF) = {GetDashPen, GetDotPen, GetDashDotPen, GetDashDotDotPen};
        pDC->SelectObject(pens[style - 4](RGB(0, 0, 0)));
        line(y);
        break;
    }
    case 8: {
        pDC->SelectObject(GetSolidPen(RGB(0, 0, 0)));
        const std::vector<POINT> pts = UnderlineWavePoints(x0, x1, y);
        if (!pts.empty()) pDC->PolyBezier(pts.data(), (int)pts.size());
        break;
    }
    default:
        break;
    }
    if (selected) pDC->FrameRect(&r, CBrush::FromHandle((HBRUSH)::GetStockObject(BLACK_BRUSH)));
    pDC->SelectObject(old);
}
