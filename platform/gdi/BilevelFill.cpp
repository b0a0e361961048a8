// Scan conversion with dropout control for text on targets without grey. Rendering coverage and
// cutting it at a half drops every stroke that straddles two pixels thinly: the bars of "=" and
// the upright of "+" at text sizes. Here each scan line through pixel centres is cut into the
// outline's inside spans; a span that holds no pixel centre still inks the pixel it lies in.
#include "platform/gdi/BilevelFill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gdi {

namespace {

struct Edge {
    double u0, v0, u1, v1; // u along the scan line, v across it
};

struct Crossing {
    double u;
    int dir;
};

// A pixel mask over the part of the surface that may be touched.
struct Mask {
    QRect box;
    std::vector<uint8_t> bits;
    explicit Mask(const QRect& b) : box(b), bits((size_t)b.width() * (size_t)b.height(), 0) {}
    void set(int x, int y) {
        if (box.contains(x, y))
            bits[(size_t)(y - box.top()) * (size_t)box.width() + (size_t)(x - box.left())] = 1;
    }
};

// Calls span(a, b) for each inside stretch [a, b) of the scan line at v.
template <class Span>
void ScanLine(const std::vector<Edge>& edges, double v, bool winding, std::vector<Crossing>& xs, Span span) {
    xs.clear();
    for (const Edge& e : edges) {
        if (e.v0 == e.v1) continue; // parallel to the scan line: its ends are the other edges' ends
        const bool down = e.v1 > e.v0;
        if (down ? (v < e.v0 || v >= e.v1) : (v < e.v1 || v >= e.v0)) continue;
        xs.push_back({e.u0 + (v - e.v0) * (e.u1 - e.u0) / (e.v1 - e.v0), down ? 1 : -1});
    }
    std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.u < b.u; });
    int count = 0;
    double start = 0;
    for (const Crossing& c : xs) {
        const bool wasInside = winding ? count != 0 : (count & 1) != 0;
        count += winding ? c.dir : 1;
        const bool inside = winding ? count != 0 : (count & 1) != 0;
        if (!wasInside && inside)
            start = c.u;
        else if (wasInside && !inside)
            span(start, c.u);
    }
}

// Pixels whose centres lie in [a, b): first and last, last < first when there is none.
void CentresIn(double a, double b, int& first, int& last) {
    first = (int)std::ceil(a - 0.5);
    last = (int)std::ceil(b - 0.5) - 1;
}

} // namespace

void FillPathBilevel(QImage& img, const QRegion& clip, const QPainterPath& path, QRgb ink) {
    const QRectF bounds = path.boundingRect();
    if (path.isEmpty() || !std::isfinite(bounds.left()) || !std::isfinite(bounds.right()) ||
        !std::isfinite(bounds.top()) || !std::isfinite(bounds.bottom()))
        return;
    const QRect reach = QRect(QPoint((int)std::floor(bounds.left()) - 1, (int)std::floor(bounds.top()) - 1),
                              QPoint((int)std::ceil(bounds.right()) + 1, (int)std::ceil(bounds.bottom()) + 1))
                            .intersected(clip.boundingRect())
                            .intersected(img.rect());
    if (reach.isEmpty()) return;

    std::vector<Edge> rows, columns;
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        for (int i = 0; i < poly.size(); ++i) {
            const QPointF a = poly[i], b = poly[(i + 1) % poly.size()];
            rows.push_back({a.x(), a.y(), b.x(), b.y()});
            columns.push_back({a.y(), a.x(), b.y(), b.x()});
        }
    }
    const bool winding = path.fillRule() == Qt::WindingFill;
    Mask mask(reach);
    std::vector<Crossing> xs;
    for (int y = reach.top(); y <= reach.bottom(); ++y)
        ScanLine(rows, y + 0.5, winding, xs, [&](double a, double b) {
            int first, last;
            CentresIn(a, b, first, last);
            if (first > last) first = last = (int)std::floor((a + b) / 2);
            for (int x = std::max(first, reach.left()); x <= std::min(last, reach.right()); ++x)
                mask.set(x, y);
        });
    // Across the other way only the spans that miss every centre add ink: bars thinner than a pixel.
    for (int x = reach.left(); x <= reach.right(); ++x)
        ScanLine(columns, x + 0.5, winding, xs, [&](double a, double b) {
            int first, last;
            CentresIn(a, b, first, last);
            if (first > last) mask.set(x, (int)std::floor((a + b) / 2));
        });

    for (const QRect& r : clip) {
        const QRect part = r.intersected(reach);
        for (int y = part.top(); y <= part.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            const uint8_t* m = &mask.bits[(size_t)(y - reach.top()) * (size_t)reach.width()];
            for (int x = part.left(); x <= part.right(); ++x)
                if (m[x - reach.left()]) row[x] = ink;
        }
    }
}

} // namespace gdi
