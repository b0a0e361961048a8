// Lines, shapes and fills on image devices, pixel-exact with GDI's conventions: lines leave out
// their end point, rectangles and ellipses their right and bottom edges, and every pixel goes
// through the context's binary raster operation.
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gdi {

// The operation code minus one is a four-bit truth table, one bit for each pairing of pen and
// destination bits. R2_XORPEN is 7, so t is 6 and the result is (~P & D) | (P & ~D); R2_COPYPEN is
// 13, t is 12, and the two terms join to plain P. Alpha takes no part and comes back opaque.
QRgb Rop2(int rop2, QRgb pen, QRgb dst) {
    const uint32_t P = pen & 0xFFFFFF, D = dst & 0xFFFFFF;
    const uint32_t t = (uint32_t)(rop2 - 1);
    uint32_t r = 0;
    if (t & 1) r |= ~P & ~D;
    if (t & 2) r |= ~P & D;
    if (t & 4) r |= P & ~D;
    if (t & 8) r |= P & D;
    return 0xFF000000u | (r & 0xFFFFFF);
}

QRgb MonoOf(QRgb c) {
    // The weights add up to 100, so the threshold 12800 is a grey level of 128: grey 128 turns
    // white and grey 127 (12700) black. Pure green gives 15045 and turns white, pure red gives
    // 7650 and turns black.
    int lum = qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11;
    return lum >= 12800 ? 0xFFFFFFFFu : 0xFF000000u;
}

// Colours headed for a mono context are reduced to black or white here, before the raster
// operation, so Rop2 combines values that are already black or white.
QRgb DeviceColor(const DC* dc, COLORREF c) {
    QRgb q = ToRgb(c);
    return dc->mono() ? MonoOf(q) : q;
}

// Hatch rows, top first, bit 7 = leftmost pixel.
static const uint8_t kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}, // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // falling diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // rising diagonal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0xFF}, // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
};

// Finds the brush's colour at a device pixel. False means that the pixel must stay as it is, and
// out is then not set, so callers must test the result before they use the colour.
bool BrushPixel(const DC* dc, const Brush* b, int x, int y, QRgb& out) {
    switch (b->lb.lbStyle) {
    case BS_SOLID:
        out = DeviceColor(dc, b->lb.lbColor);
        return true;
    case BS_HATCHED: {
        // Masking with 7 also wraps negative distances the right way: one pixel left of the brush
        // origin gives -1 & 7 = 7, the last column of the tile.
        int px = (x - dc->s.brushOrg.x) & 7, py = (y - dc->s.brushOrg.y) & 7;
        // The remainder keeps the row lookup inside the six-entry table whatever hatch number the
        // brush holds.
        if (kHatch[b->lb.lbHatch % 6][py] & (0x80 >> px)) {
            out = DeviceColor(dc, b->lb.lbColor);
            return true;
        }
        // Between the hatch lines a transparent background leaves the destination alone; an opaque
        // one paints the background colour.
        if (dc->s.bkMode == TRANSPARENT) return false;
        out = DeviceColor(dc, dc->s.bkColor);
        return true;
    }
    case BS_PATTERN: {
        const int w = b->pattern.width(), h = b->pattern.height();
        if (w <= 0 || h <= 0) return false;
        int px = (x - dc->s.brushOrg.x) % w, py = (y - dc->s.brushOrg.y) % h;
        // The % operator keeps the sign of its left operand, unlike the mask used for hatches.
        // With a pattern 8 wide, a pixel 3 left of the origin gives -3, which becomes column 5.
        if (px < 0) px += w;
        if (py < 0) py += h;
        // The scan line is read as 32-bit pixels, so the pattern image must be stored in such a
        // format, mono patterns included.
        QRgb c = reinterpret_cast<const QRgb*>(b->pattern.constScanLine(py))[px];
        if (b->monoPattern) // index 0 (black) takes the text colour, index 1 the background colour
            out = DeviceColor(dc, (c & 0xFFFFFF) ? dc->s.bkColor : dc->s.textColor);
        else
            out = dc->mono() ? MonoOf(c) : c;
        return true;
    }
    }
    // BS_NULL and any style not handled above paint nothing.
    return false;
}

// The region that drawing may touch, in device pixels. Cutting it to the image's rectangle is what
// keeps the raw scan line writes below inside the image, so code that writes pixels must go
// through it. Without a target image it is empty.
QRegion DrawClip(DC* dc) {
    QImage* img = dc->target();
    if (!img) return QRegion();
    QRegion r(img->rect());
    return dc->s.hasClip ? r.intersected(dc->s.clip) : r;
}

// A primitive's pixels before they reach the image: 1 brush, 2 pen, 3 a styled pen's gap.
struct Shape {
    QRect box;
    // One byte per pixel of box, row by row, with 0 for an untouched pixel. Box coordinates are
    // device coordinates, so box.left() and box.top() must be taken off before indexing.
    std::vector<uint8_t> m;
    explicit Shape(const QRect& b) : box(b), m((size_t)std::max(0, b.width()) * std::max(0, b.height()), 0) {}
    bool empty() const { return box.isEmpty(); }
    // Points outside the box are dropped without notice, which lets the line walk run past the
    // edges. Inside it, the new value replaces whatever was there, pen or brush.
    void set(int x, int y, uint8_t v) {
        if (box.contains(x, y)) m[(size_t)(y - box.top()) * box.width() + (x - box.left())] = v;
    }
    void fillRect(const QRect& r, uint8_t v) {
        // If the two do not meet, the intersection is an empty rectangle whose bottom lies above
        // its top, and the loop does not run. Values of 2 and up are pen pixels and are kept.
        const QRect c = r.intersected(box);
        for (int y = c.top(); y <= c.bottom(); ++y) {
            uint8_t* mr = &m[(size_t)(y - box.top()) * box.width()];
            for (int x = c.left(); x <= c.right(); ++x)
                if (mr[x - box.left()] < 2) mr[x - box.left()] = v;
        }
    }
    // Pixels whose centres fall inside the path.
    void fill(const QPainterPath& path, uint8_t v, bool keepPen = true) {
        // Qt rasterises the path in white on a black scratch image of the box's size, and every
        // pixel that came out white is copied to the mask as v. With keepPen set, pen pixels and
        // gaps already in the mask survive; strokes pass false so that they overwrite the fill.
        if (empty()) return;
        QImage tmp(box.size(), QImage::Format_RGB32);
        // A new QImage has undefined contents, so it must be blackened before white can mean
        // "inside".
        tmp.fill(0xFF000000u);
        {
            // The painter lives in a block of its own so that painting has ended before the pixels
            // are read.
            QPainter p(&tmp);
            p.setRenderHint(QPainter::Antialiasing, false);
            // Moves the box's corner to the scratch image's origin, as the path is given in device
            // coordinates.
            p.translate(-box.left(), -box.top());
            p.fillPath(path, QColor(Qt::white));
        }
        for (int y = 0; y < box.height(); ++y) {
            // Only the blue byte is tested below: it is 0 for the black ground and 255 for the
            // white path.
            const QRgb* row = reinterpret_cast<const QRgb*>(tmp.constScanLine(y));
            uint8_t* mr = &m[(size_t)y * box.width()];
            for (int x = 0; x < box.width(); ++x)
                if (row[x] & 0xFF && !(keepPen && mr[x] >= 2)) mr[x] = v;
        }
    }
};

// Dash patterns of the cosmetic pen styles, in pixels: on, off, on, off ...
static const std::vector<int>& StylePattern(UINT style) {
    // The lists are static because LineStyle keeps a pointer to one of them. Each has an even
    // length, which LineStyle relies on when it takes even entries as dashes and odd ones as gaps.
    // An empty list stands for an unbroken line.
    static const std::vector<int> solid{}, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH:
        return dash;
    case PS_DOT:
        return dot;
    case PS_DASHDOT:
        return dashDot;
    case PS_DASHDOTDOT:
        return dashDotDot;
    }
    return solid;
}

// The running position in a dash pattern. One object is passed by reference through all segments
// of a figure, so the dashes carry on round the corners instead of starting afresh at each point.
struct LineStyle {
    const std::vector<int>* pat = nullptr;
    // seg is the current entry of the pattern and left the number of pixels still to come from it;
    // for a patterned style left is at least 1 between calls.
    int seg = 0, left = 0;
    explicit LineStyle(UINT style) : pat(&StylePattern(style)) { left = pat->empty() ? 0 : (*pat)[0]; }
    // Gives the mask value for the next pixel and moves on by one. For PS_DASH, 18 calls return 2,
    // the next 6 return 3, and then the pattern starts again.
    uint8_t next() {
        if (pat->empty()) return 2;
        uint8_t v = (seg % 2 == 0) ? 2 : 3;
        if (--left <= 0) {
            seg = (seg + 1) % (int)pat->size();
            left = (*pat)[seg];
        }
        return v;
    }
    // The pattern moved on by n pixels, as n calls of next() would move it.
    void skip(int64_t n) {
        if (pat->empty() || n <= 0) return;
        int64_t cycle = 0;
        for (int v : *pat) cycle += v;
        // Whole cycles change nothing, so at most one cycle is walked however large n is. From the
        // start of PS_DASH (cycle 24), skipping 50 leaves 2 and only lowers left from 18 to 16.
        n %= cycle;
        while (n > 0) {
            if (n < left) {
                left -= (int)n;
                break;
            }
            // Uses up the rest of this entry and opens the next at full length. Skipping 20 from
            // the start of PS_DASH takes 18 here, then 2 from the gap, leaving 4 of its 6 pixels.
            // An exact fit also moves on, just as next() does.
            n -= left;
            seg = (seg + 1) % (int)pat->size();
            left = (*pat)[seg];
        }
    }
};

// A line longer than this many pixels is cut to the shape's box before it is walked.
const int64_t kLongLine = 1 << 16;

// Bresenham from a to b; the end point is left out unless asked for. A segment that misses the
// shape's box sets no pixel: only its dashes are counted, so that a far-off line costs nothing.
static void Line1(Shape& s, POINT a, POINT b, LineStyle& st, bool last) {
    // The differences are taken in 64 bits because two far-apart 32-bit coordinates can differ by
    // more than 32 bits hold. dy is kept negative, as the error terms below expect.
    const int64_t dx = std::llabs((int64_t)b.x - a.x), dy = -std::llabs((int64_t)b.y - a.y);
    if (std::max(a.x, b.x) < s.box.left() || std::min(a.x, b.x) > s.box.right() ||
        std::max(a.y, b.y) < s.box.top() || std::min(a.y, b.y) > s.box.bottom() || s.box.isEmpty()) {
        // The longer axis gives the number of pixels without the end point. Counting them keeps
        // the dashes of later visible segments where a full walk would have put them.
        st.skip(std::max(dx, -dy) + (last ? 1 : 0));
        return;
    }
    const int64_t steps = std::max(dx, -dy);
    if (steps > kLongLine) {
        // Only the part over the box (grown by a pixel) is walked; its ends are rounded, which
        // no line of an ordinary drawing is long enough to show.
        const QRect box = s.box.adjusted(-1, -1, 1, 1);
        const double x0 = a.x, y0 = a.y, ddx = (double)b.x - a.x, ddy = (double)b.y - a.y;
        double t0 = 0, t1 = 1;
        // Clips the line against one edge by its parameter t, 0 at a and 1 at b. A negative p
        // means that the line enters at that edge and may raise t0, a positive p that it leaves
        // and may lower t1. With p zero the line is parallel and counts only if it lies on the
        // inner side. False means that nothing is left.
        auto cut = [&](double p, double q) {
            if (p == 0) return q >= 0;
            const double r = q / p;
            if (p < 0) {
                if (r > t1) return false;
                t0 = std::max(t0, r);
            } else {
                if (r < t0) return false;
                t1 = std::min(t1, r);
            }
            return true;
        };
        if (!cut(-ddx, x0 - box.left()) || !cut(ddx, box.right() - x0) || !cut(-ddy, y0 - box.top()) ||
            !cut(ddy, box.bottom() - y0)) {
            st.skip(steps + (last ? 1 : 0));
            return;
        }
        const POINT from{(LONG)std::lround(x0 + t0 * ddx), (LONG)std::lround(y0 + t0 * ddy)};
        const POINT to{(LONG)std::lround(x0 + t1 * ddx), (LONG)std::lround(y0 + t1 * ddy)};
        // The dashes of the part cut off in front are counted before the visible part is walked,
        // and those behind it afterwards.
        st.skip((int64_t)(t0 * steps));
        // If the far end was cut off, the last point walked lies inside the real line and has to
        // be drawn, even when the caller wants the true end point left out.
        Line1(s, from, to, st, last || t1 < 1);
        st.skip((int64_t)((1 - t1) * steps));
        return;
    }
    int x = a.x, y = a.y;
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int64_t err = dx + dy;
    for (;;) {
        if (x == b.x && y == b.y) {
            // The end point takes a step of the dash pattern only when it is drawn; otherwise the
            // next segment, which starts there, draws and counts it.
            if (last) s.set(x, y, st.next());
            break;
        }
        // next() is called for pixels outside the box too, so clipping does not shift the dashes.
        s.set(x, y, st.next());
        // Both tests use the error from before the step, and both can hold, which gives a diagonal
        // move. From (0,0) to (3,1), dx is 3, dy is -1 and err starts at 2: the walk sets (0,0),
        // (1,0) and (2,1), then stops at (3,1).
        const int64_t e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

// Device width of the pen, taken from the x member alone. Anything that scales to less than 1,
// such as a width of 0, becomes a one-pixel pen.
int PenWidth(DC* dc, const Pen* p) {
    int w = ScaleX(dc, p->lp.lopnWidth.x);
    return w < 1 ? 1 : w;
}

static QRect PointsBox(const std::vector<POINT>& pts, int grow) {
    if (pts.empty()) return QRect();
    int l = pts[0].x, t = pts[0].y, r = l, b = t;
    for (auto& p : pts)
        l = std::min(l, (int)p.x), t = std::min(t, (int)p.y), r = std::max(r, (int)p.x),
        b = std::max(b, (int)p.y);
    // The 1 counts the last pixel, since the points are pixels and not edges. For x from 2 to 5
    // and grow 1 the box starts at 1 and is 6 wide, covering 1 to 6.
    return QRect(l - grow, t - grow, r - l + 1 + 2 * grow, b - t + 1 + 2 * grow);
}

// Limits a mask to the bounds of what can be seen, so its memory depends on the clip and not on
// the size of the figure. The clip's exact outline is applied later, in ApplyShape.
static QRect ShapeBox(DC* dc, const QRect& want) {
    QRegion clip = DrawClip(dc);
    return want.intersected(clip.boundingRect());
}

// Pen along device points (open or closed).
static void StrokePoints(DC* dc, Shape& s, const std::vector<POINT>& pts, bool closed) {
    Pen* pen = CurrentPen(dc);
    if (pen->lp.lopnStyle == PS_NULL || pts.empty()) return;
    int w = PenWidth(dc, pen);
    if (w <= 1) {
        LineStyle st(pen->lp.lopnStyle);
        // Each segment omits its end point and the next one starts on it, so a joint is counted
        // once in the dash pattern. Closing the figure draws the very last point in the same way.
        for (size_t i = 0; i + 1 < pts.size(); ++i) Line1(s, pts[i], pts[i + 1], st, false);
        if (closed && pts.size() > 1) Line1(s, pts.back(), pts.front(), st, false);
        // A closed figure shrunk to one point, such as the outline of a 1 x 1 ellipse, has no
        // segment to walk but still shows a pixel.
        if (pts.size() == 1 && closed) s.set(pts[0].x, pts[0].y, 2);
        return;
    }
    QPainterPath path;
    // The half pixel moves the path from the pixels' corners to their centres, so the stroke lies
    // evenly round the pixels a thin pen would set.
    path.moveTo(pts[0].x + 0.5, pts[0].y + 0.5);
    for (size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i].x + 0.5, pts[i].y + 0.5);
    if (closed) path.closeSubpath();
    QPainterPathStroker stroker;
    stroker.setWidth(w);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    s.fill(stroker.createStroke(path), 2, false);
}

// Turns the mask into colours and sends them through the raster operation. A null brush leaves the
// pixels marked 1 untouched, which is how open lines and arcs avoid being filled.
void ApplyShape(DC* dc, const Shape& s, const Brush* brush) {
    QImage* img = dc->target();
    if (!img || s.empty()) return;
    Pen* pen = CurrentPen(dc);
    const QRgb penColor = DeviceColor(dc, pen->lp.lopnColor);
    const QRgb gapColor = DeviceColor(dc, dc->s.bkColor);
    const bool gapOpaque = dc->s.bkMode == OPAQUE;
    const int rop2 = dc->s.rop2;
    if (rop2 == R2_NOP) return;
    QRegion clip = DrawClip(dc).intersected(s.box);
    // The rectangles of a QRegion do not overlap, so no pixel is combined twice.
    for (const QRect& r : clip) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img->scanLine(y));
            const uint8_t* mr = &s.m[(size_t)(y - s.box.top()) * s.box.width()];
            for (int x = r.left(); x <= r.right(); ++x) {
                uint8_t v = mr[x - s.box.left()];
                if (!v) continue;
                QRgb c;
                if (v == 2)
                    c = penColor;
                else if (v == 3) {
                    // The gaps of a styled pen show the background colour only in opaque mode; in
                    // transparent mode the destination stays.
                    if (!gapOpaque) continue;
                    c = gapColor;
                } else if (!brush || !BrushPixel(dc, brush, x, y, c))
                    continue;
                row[x] = Rop2(rop2, c, row[x]);
            }
        }
    }
}

// Fills a device rectangle with a brush through a raster operation (no pen).
void FillDeviceRect(DC* dc, const QRect& rect, const Brush* brush, int rop2) {
    QImage* img = dc->target();
    if (!img || !brush || brush->lb.lbStyle == BS_NULL || rop2 == R2_NOP) return;
    // An empty or negative-sized rectangle gives an empty region here, so callers may pass one and
    // nothing is drawn.
    QRegion clip = DrawClip(dc).intersected(rect);
    if (brush->lb.lbStyle == BS_SOLID) {
        // One colour for every pixel: screens are filled this way many times a second.
        const QRgb c = DeviceColor(dc, brush->lb.lbColor);
        // This equals what Rop2 returns for R2_COPYPEN, the pen's colour with opaque alpha, so
        // whole rows can be filled without reading the destination.
        const QRgb copy = 0xFF000000u | (c & 0xFFFFFF);
        for (const QRect& r : clip)
            for (int y = r.top(); y <= r.bottom(); ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(img->scanLine(y));
                if (rop2 == R2_COPYPEN)
                    FillPixels(row + r.left(), r.width(), copy);
                else
                    for (int x = r.left(); x <= r.right(); ++x) row[x] = Rop2(rop2, c, row[x]);
            }
        return;
    }
    for (const QRect& r : clip)
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img->scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                QRgb c;
                if (BrushPixel(dc, brush, x, y, c)) row[x] = Rop2(rop2, c, row[x]);
            }
        }
}

// Takes a snapshot of the drawing state at the time of the call, so later changes to the context
// do not alter the record. Callers add the geometry, in device units, and hand the result to
// Record.
GdiRecord StartRecord(DC* dc, GdiRecordKind kind) {
    GdiRecord r;
    r.kind = kind;
    r.pen = CurrentPen(dc)->lp;
    r.brush = CurrentBrush(dc)->lb;
    Font* f = dc->s.font ? dc->s.font : DefaultFont();
    if (f) r.font = f->lf;
    // The sign of lfHeight only tells cell height from character height, so the magnitude is used;
    // a height of 0 is taken as 16 before scaling.
    r.fontHeight = f ? ScaleY(dc, f->lf.lfHeight ? std::abs(f->lf.lfHeight) : 16) : 0;
    r.textColor = dc->s.textColor, r.bkColor = dc->s.bkColor, r.bkMode = dc->s.bkMode;
    r.textAlign = dc->s.textAlign, r.rop2 = dc->s.rop2;
    return r;
}

void Record(DC* dc, GdiRecord r) {
    if (dc->records) dc->records->push_back(std::move(r));
}

// Maps two opposite corners and keeps their order, so with a flipped mapping left may exceed
// right. NormDevRect puts that right before anything is drawn.
static RECT DevRect(DC* dc, int l, int t, int r, int b) {
    POINT a = ToDevice(dc, POINT{l, t}), c = ToDevice(dc, POINT{r, b});
    return RECT{a.x, a.y, c.x, c.y};
}

static std::vector<POINT> DevPoints(DC* dc, const POINT* pts, int n) {
    std::vector<POINT> v((size_t)n);
    for (int i = 0; i < n; ++i) v[i] = ToDevice(dc, pts[i]);
    return v;
}

static void RecordPoints(DC* dc, GdiRecordKind kind, const std::vector<POINT>& dev) {
    if (!dc->records) return;
    GdiRecord r = StartRecord(dc, kind);
    r.points = dev;
    Record(dc, std::move(r));
}

// pts holds what the rectangle cannot tell: the two ray points of an arc, or the corner size of a
// rounded rectangle.
static void RecordRect(DC* dc, GdiRecordKind kind, const RECT& dev, std::vector<POINT> pts = {}) {
    if (!dc->records) return;
    GdiRecord r = StartRecord(dc, kind);
    r.rect = dev;
    r.points = std::move(pts);
    Record(dc, std::move(r));
}

// Shared by lines, polygons and flattened curves: box, fill, pen, then output through ApplyShape.
// The points are already in device units.
static void DrawPoly(DC* dc, const std::vector<POINT>& dev, bool closed, bool filled) {
    if (!dc->target() || dev.empty()) return;
    Pen* pen = CurrentPen(dc);
    int grow = pen->lp.lopnStyle == PS_NULL ? 0 : PenWidth(dc, pen);
    // The box grows by the full pen width and one pixel more, so round caps and joins, which reach
    // half the width outwards, are not cut off.
    Shape s(ShapeBox(dc, PointsBox(dev, grow + 1)));
    if (s.empty()) return;
    Brush* brush = CurrentBrush(dc);
    // Fewer than three points enclose no area. The path keeps whole coordinates, so a square from
    // 0 to 10 fills pixels 0 to 9, and the pen's outline then covers row and column 10.
    if (filled && brush->lb.lbStyle != BS_NULL && dev.size() > 2) {
        QPainterPath path;
        path.setFillRule(dc->s.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        path.moveTo(dev[0].x, dev[0].y);
        for (size_t i = 1; i < dev.size(); ++i) path.lineTo(dev[i].x, dev[i].y);
        path.closeSubpath();
        s.fill(path, 1);
    }
    StrokePoints(dc, s, dev, closed);
    ApplyShape(dc, s, filled ? brush : nullptr);
}

// Points on the ellipse through the centres of the bounding box's edge pixels, counter-clockwise on
// screen from angle a0 to a1 (radians, y up); a full turn when full.
static std::vector<POINT> EllipsePoints(const QRect& box, double a0, double a1, bool full) {
    // Half of the width less one puts the curve on pixel centres: a box 10 wide at 0 has cx 4.5
    // and rx 4.5, so x runs from 0 to 9 and stays inside the box.
    const double cx = box.left() + (box.width() - 1) / 2.0, cy = box.top() + (box.height() - 1) / 2.0;
    const double rx = (box.width() - 1) / 2.0, ry = (box.height() - 1) / 2.0;
    // An end angle at or before the start gets full turns added until the sweep is positive: from
    // 350 to 10 degrees gives -340, then 20.
    double sweep = full ? 2 * M_PI : a1 - a0;
    while (!full && sweep <= 0) sweep += 2 * M_PI;
    // On a circle rx + ry is twice the radius, so the steps are about half a pixel long and leave
    // no holes. Repeated pixels are dropped below.
    int n = std::max(8, (int)std::ceil((rx + ry) * sweep));
    std::vector<POINT> pts;
    pts.reserve((size_t)n + 1);
    for (int i = 0; i <= n; ++i) {
        double a = a0 + sweep * i / n;
        // Sine is subtracted because device y grows downwards while the angles are measured with y
        // up.
        POINT p{(LONG)std::lround(cx + rx * std::cos(a)), (LONG)std::lround(cy - ry * std::sin(a))};
        if (pts.empty() || pts.back().x != p.x || pts.back().y != p.y) pts.push_back(p);
    }
    return pts;
}

// Puts the corners in order and takes the plain differences as the size, so the right and bottom
// edges are left out: 2 to 10 gives a width of 8, pixels 2 to 9.
static QRect NormDevRect(const RECT& r) {
    return QRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::abs(r.right - r.left),
                 std::abs(r.bottom - r.top));
}

enum ArcKind { kArc, kPie, kChord };

// Common body of Arc, Pie and Chord. A metafile context takes the call in logical units and ends
// there; otherwise the call is recorded before the test for an image, so a context without one
// still records it.
static BOOL ArcShape(HDC hdc, int op, ArcKind kind, int l, int t, int r, int b, int x1, int y1, int x2,
                     int y2) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    if (Meta(dc, op, {l, t, r, b, x1, y1, x2, y2})) return TRUE;
    RECT dr = DevRect(dc, l, t, r, b);
    POINT p1 = ToDevice(dc, POINT{x1, y1}), p2 = ToDevice(dc, POINT{x2, y2});
    RecordRect(dc,
               kind == kArc   ? GdiRecordKind::Arc
               : kind == kPie ? GdiRecordKind::Pie
                              : GdiRecordKind::Chord,
               dr, {p1, p2});
    QRect box = NormDevRect(dr);
    if (!dc->target() || box.width() < 1 || box.height() < 1) return TRUE;
    const double cx = box.left() + box.width() / 2.0, cy = box.top() + box.height() / 2.0;
    double a0 = std::atan2(cy - p1.y, p1.x - cx), a1 = std::atan2(cy - p2.y, p2.x - cx);
    // Two ray points in the same direction mean the whole ellipse, not an empty arc.
    const bool full = std::fabs(a0 - a1) < 1e-12;
    std::vector<POINT> pts = EllipsePoints(box, a0, a1, full);
    Pen* pen = CurrentPen(dc);
    Shape s(ShapeBox(
        dc, box.adjusted(-PenWidth(dc, pen), -PenWidth(dc, pen), PenWidth(dc, pen), PenWidth(dc, pen))));
    if (s.empty()) return TRUE;
    Brush* brush = CurrentBrush(dc);
    if (kind != kArc && brush->lb.lbStyle != BS_NULL) {
        QPainterPath path;
        const QPointF c(box.left() + (box.width() - 1) / 2.0 + 0.5,
                        box.top() + (box.height() - 1) / 2.0 + 0.5);
        // A pie's area starts at the centre and runs out to the curve. A chord starts on the curve
        // itself, so closing the path makes its straight edge.
        if (kind == kPie) path.moveTo(c);
        for (size_t i = 0; i < pts.size(); ++i) {
            QPointF q(pts[i].x + 0.5, pts[i].y + 0.5);
            if (i == 0 && kind != kPie)
                path.moveTo(q);
            else
                path.lineTo(q);
        }
        path.closeSubpath();
        s.fill(path, 1);
    }
    if (kind == kPie && !full) {
        POINT c{(LONG)std::lround(box.left() + (box.width() - 1) / 2.0),
                (LONG)std::lround(box.top() + (box.height() - 1) / 2.0)};
        std::vector<POINT> all = pts;
        // With the centre as the last point, the closed stroke draws both radii: from the arc's
        // end to the centre, and from there back to its start. A full turn has no radii and takes
        // the last branch.
        all.push_back(c);
        StrokePoints(dc, s, all, true);
    } else if (kind == kChord && !full) {
        StrokePoints(dc, s, pts, true);
    } else {
        // Repeating the first point joins up the open stroke, whose left-out end point is then the
        // pixel it started on.
        if (full) pts.push_back(pts.front());
        std::vector<POINT> line = pts;
        StrokePoints(dc, s, line, false);
        if (!full && !line.empty() && CurrentPen(dc)->lp.lopnStyle != PS_NULL && PenWidth(dc, pen) <= 1)
            s.set(line.back().x, line.back().y, 2); // an arc includes its last point
    }
    ApplyShape(dc, s, kind == kArc ? nullptr : brush);
    return TRUE;
}

} // namespace gdi

using namespace gdi;

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    // The old position is stored before it is overwritten. It is kept in logical units, so a later
    // change of mapping also affects where the next line starts.
    if (old) *old = dc->s.cur;
    dc->s.cur = POINT{x, y};
    Meta(dc, M_MoveTo, {x, y});
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    POINT from = dc->s.cur;
    // The position moves before the metafile test, so PolylineTo and PolyBezierTo start from the
    // right point on a metafile context too.
    dc->s.cur = POINT{x, y};
    if (Meta(dc, M_LineTo, {x, y})) return TRUE;
    std::vector<POINT> dev{ToDevice(dc, from), ToDevice(dc, POINT{x, y})};
    RecordPoints(dc, GdiRecordKind::Line, dev);
    DrawPoly(dc, dev, false, false);
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int count) {
    DC* dc = AsDC(hdc);
    if (!dc || !pts || count < 2) return FALSE;
    if (Meta(dc, M_Polyline, {}, pts, count)) return TRUE;
    std::vector<POINT> dev = DevPoints(dc, pts, count);
    RecordPoints(dc, GdiRecordKind::Polyline, dev);
    DrawPoly(dc, dev, false, false);
    return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count) {
    DC* dc = AsDC(hdc);
    if (!dc || !pts || count < 1) return FALSE;
    // The current position becomes an ordinary first point, so Polyline can do the metafile, the
    // record and the drawing. Polyline itself leaves the position alone; it is moved here
    // afterwards.
    std::vector<POINT> all{dc->s.cur};
    all.insert(all.end(), pts, pts + count);
    BOOL ok = Polyline(hdc, all.data(), (int)all.size());
    dc->s.cur = pts[count - 1];
    return ok;
}

// Appends one cubic curve as pixels, without its start point. out must not be empty, because its
// last point is compared with each new one; PolyBezier seeds it with the first point.
static void Bezier(std::vector<POINT>& out, QPointF p0, QPointF p1, QPointF p2, QPointF p3) {
    double len = QLineF(p0, p1).length() + QLineF(p1, p2).length() + QLineF(p2, p3).length();
    // The control polygon is at least as long as the curve, so half its length gives steps
    // averaging two pixels or less, up to the limit of 1000. Three legs of 30 pixels give 45
    // steps.
    int n = std::max(2, std::min(1000, (int)std::ceil(len / 2)));
    for (int i = 1; i <= n; ++i) {
        double t = (double)i / n, u = 1 - t;
        QPointF q = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        POINT p{(LONG)std::lround(q.x()), (LONG)std::lround(q.y())};
        if (out.back().x != p.x || out.back().y != p.y) out.push_back(p);
    }
}

BOOL PolyBezier(HDC hdc, const POINT* pts, DWORD count) {
    DC* dc = AsDC(hdc);
    // One start point and three more for each curve: 4, 7, 10 and so on are valid counts.
    if (!dc || !pts || count < 4 || (count - 1) % 3 != 0) return FALSE;
    if (Meta(dc, M_PolyBezier, {}, pts, (int)count)) return TRUE;
    std::vector<POINT> dev = DevPoints(dc, pts, (int)count);
    RecordPoints(dc, GdiRecordKind::Bezier, dev);
    std::vector<POINT> flat{dev[0]};
    // Neighbouring curves share a point, hence the step of 3: with 7 points the curves start at 0
    // and 3.
    for (DWORD i = 0; i + 3 < count; i += 3)
        Bezier(flat, QPointF(dev[i].x, dev[i].y), QPointF(dev[i + 1].x, dev[i + 1].y),
               QPointF(dev[i + 2].x, dev[i + 2].y), QPointF(dev[i + 3].x, dev[i + 3].y));
    if (flat.size() == 1) flat.push_back(flat[0]);
    DrawPoly(dc, flat, false, false);
    return TRUE;
}

BOOL PolyBezierTo(HDC hdc, const POINT* pts, DWORD count) {
    DC* dc = AsDC(hdc);
    // The current position supplies the missing start point, so the count here is a multiple of 3
    // and PolyBezier receives one more.
    if (!dc || !pts || count < 3 || count % 3 != 0) return FALSE;
    std::vector<POINT> all{dc->s.cur};
    all.insert(all.end(), pts, pts + count);
    BOOL ok = PolyBezier(hdc, all.data(), (DWORD)all.size());
    dc->s.cur = pts[count - 1];
    return ok;
}

BOOL Polygon(HDC hdc, const POINT* pts, int count) {
    DC* dc = AsDC(hdc);
    // Two points are accepted: DrawPoly fills nothing for them, and the outline runs there and
    // back, so both end points are drawn.
    if (!dc || !pts || count < 2) return FALSE;
    if (Meta(dc, M_Polygon, {}, pts, count)) return TRUE;
    std::vector<POINT> dev = DevPoints(dc, pts, count);
    RecordPoints(dc, GdiRecordKind::Polygon, dev);
    DrawPoly(dc, dev, true, true);
    return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polygons) {
    DC* dc = AsDC(hdc);
    if (!dc || !pts || !counts || polygons < 1) return FALSE;
    int at = 0;
    for (int i = 0; i < polygons; ++i) {
        // Each polygon is drawn and recorded as a call of its own. One with fewer than two points
        // is left out, but its count still moves the position in the shared point array.
        if (counts[i] >= 2) Polygon(hdc, pts + at, counts[i]);
        at += counts[i];
    }
    return TRUE;
}

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    if (Meta(dc, M_Rectangle, {l, t, r, b})) return TRUE;
    RECT dr = DevRect(dc, l, t, r, b);
    RecordRect(dc, GdiRecordKind::Rectangle, dr);
    if (!dc->target()) return TRUE;
    QRect box = NormDevRect(dr);
    Pen* pen = CurrentPen(dc);
    Brush* brush = CurrentBrush(dc);
    if (pen->lp.lopnStyle == PS_NULL) { // the fill is one pixel smaller each way
        FillDeviceRect(dc, QRect(box.left(), box.top(), box.width() - 1, box.height() - 1), brush,
                       dc->s.rop2);
        return TRUE;
    }
    if (box.width() < 1 || box.height() < 1) return TRUE;
    const int w = PenWidth(dc, pen);
    // Corner pixels in drawing order. They lie one less than the width and height from the top
    // left, as the right and bottom edges are left out.
    std::vector<POINT> c{{box.left(), box.top()},
                         {box.left() + box.width() - 1, box.top()},
                         {box.left() + box.width() - 1, box.top() + box.height() - 1},
                         {box.left(), box.top() + box.height() - 1}};
    if (w <= 1 && pen->lp.lopnStyle == PS_SOLID && brush->lb.lbStyle == BS_NULL) {
        // A thin frame touches only the box's edges: each edge is drawn through a mask of its
        // own (the corners in one of them), not through one the size of the box.
        const int h = box.height(), wd = box.width();
        // Top and bottom rows hold the corners, and the sides start one row down and are h - 2
        // high, so no pixel lies in two edges and XOR frames stay whole. At a height of 1 or 2 the
        // sides come out empty and are skipped.
        const QRect edges[4] = {QRect(box.left(), box.top(), wd, 1),
                                h > 1 ? QRect(box.left(), box.bottom(), wd, 1) : QRect(),
                                QRect(box.left(), box.top() + 1, 1, h - 2),
                                wd > 1 ? QRect(box.right(), box.top() + 1, 1, h - 2) : QRect()};
        for (const QRect& edge : edges) {
            if (edge.isEmpty()) continue;
            Shape e(ShapeBox(dc, edge));
            if (e.empty()) continue;
            // From 2 x 2 pixels on, the polygon's pen covers each edge whole; a smaller box's
            // corners meet in ways the walk alone gets right.
            if (wd >= 2 && h >= 2)
                e.fillRect(edge, 2);
            else
                StrokePoints(dc, e, c, true);
            ApplyShape(dc, e, brush);
        }
        return TRUE;
    }
    Shape s(ShapeBox(dc, box.adjusted(-w, -w, w, w)));
    if (s.empty()) return TRUE;
    // The fill covers the whole box, and the pen then overwrites its border in the mask.
    if (brush->lb.lbStyle != BS_NULL) s.fillRect(box, 1);
    if (w <= 1) {
        StrokePoints(dc, s, c, true);
    } else {
        // Wide frames do not use StrokePoints because its round joins would round off the corners;
        // the mitre join keeps them square.
        QPainterPath path;
        path.addRect(QRectF(box.left() + 0.5, box.top() + 0.5, box.width() - 1, box.height() - 1));
        QPainterPathStroker stroker;
        stroker.setWidth(w);
        stroker.setJoinStyle(Qt::MiterJoin);
        s.fill(stroker.createStroke(path), 2, false);
    }
    ApplyShape(dc, s, brush);
    return TRUE;
}

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    if (Meta(dc, M_RoundRect, {l, t, r, b, w, h})) return TRUE;
    RECT dr = DevRect(dc, l, t, r, b);
    RecordRect(dc, GdiRecordKind::RoundRect, dr, {POINT{ScaleX(dc, w), ScaleY(dc, h)}});
    if (!dc->target()) return TRUE;
    QRect box = NormDevRect(dr);
    if (box.width() < 1 || box.height() < 1) return TRUE;
    // w and h are the full size of the corner ellipse, so the radii are half of them, limited to
    // the box: a scaled width of 40 in a box 30 wide gives a radius of 15.
    const double ew = std::min(ScaleX(dc, w), box.width()) / 2.0,
                 eh = std::min(ScaleY(dc, h), box.height()) / 2.0;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(box.left() + 0.5, box.top() + 0.5, box.width() - 1, box.height() - 1), ew,
                           eh);
    std::vector<POINT> pts;
    for (const QPolygonF& poly : outline.toSubpathPolygons())
        for (const QPointF& q : poly) {
            // The outline runs through pixel centres, so rounding down gives the pixel: 2.5
            // belongs to pixel 2. lround would move it to 3.
            POINT p{(LONG)std::floor(q.x()), (LONG)std::floor(q.y())};
            if (pts.empty() || pts.back().x != p.x || pts.back().y != p.y) pts.push_back(p);
        }
    Pen* pen = CurrentPen(dc);
    int pw = PenWidth(dc, pen);
    Shape s(ShapeBox(dc, box.adjusted(-pw, -pw, pw, pw)));
    if (s.empty()) return TRUE;
    Brush* brush = CurrentBrush(dc);
    if (brush->lb.lbStyle != BS_NULL) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(box), ew, eh);
        s.fill(fill, 1);
    }
    StrokePoints(dc, s, pts, true);
    ApplyShape(dc, s, brush);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int l, int t, int r, int b) {
    DC* dc = AsDC(hdc);
    if (!dc) return FALSE;
    if (Meta(dc, M_Ellipse, {l, t, r, b})) return TRUE;
    RECT dr = DevRect(dc, l, t, r, b);
    RecordRect(dc, GdiRecordKind::Ellipse, dr);
    if (!dc->target()) return TRUE;
    QRect box = NormDevRect(dr);
    if (box.width() < 1 || box.height() < 1) return TRUE;
    Pen* pen = CurrentPen(dc);
    const int w = PenWidth(dc, pen);
    Shape s(ShapeBox(dc, box.adjusted(-w, -w, w, w)));
    if (s.empty()) return TRUE;
    Brush* brush = CurrentBrush(dc);
    if (brush->lb.lbStyle != BS_NULL) {
        QPainterPath path;
        if (pen->lp.lopnStyle == PS_NULL)
            path.addEllipse(QRectF(box.left(), box.top(), box.width() - 1, box.height() - 1));
        else // through the centres of the outline's pixels: no brush pixel outside the pen
            path.addEllipse(QRectF(box.left() + 0.5, box.top() + 0.5, box.width() - 1, box.height() - 1));
        s.fill(path, 1);
    }
    // A full turn ignores the end angle. In a 1 x 1 box all points fall on one pixel, which
    // StrokePoints sets on its own.
    std::vector<POINT> pts = EllipsePoints(box, 0, 0, true);
    StrokePoints(dc, s, pts, true);
    ApplyShape(dc, s, brush);
    return TRUE;
}

BOOL Arc(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return ArcShape(hdc, M_Arc, kArc, l, t, r, b, x1, y1, x2, y2);
}
BOOL Pie(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return ArcShape(hdc, M_Pie, kPie, l, t, r, b, x1, y1, x2, y2);
}
BOOL Chord(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return ArcShape(hdc, M_Chord, kChord, l, t, r, b, x1, y1, x2, y2);
}

static void RecordBrushRect(DC* dc, GdiRecordKind kind, const RECT& dev, const Brush* b) {
    if (!dc->records) return;
    GdiRecord r = StartRecord(dc, kind);
    r.rect = dev;
    // The brush passed in replaces the context's own, which StartRecord has put there; with a null
    // brush the context's stays.
    if (b) r.brush = b->lb;
    Record(dc, std::move(r));
}

// Adds the brush to the metafile call stored last, so it must follow directly on the Meta call it
// belongs to. A depth of 1 marks a mono pattern, whose colours come from the context.
static void MetaBrush(DC* dc, HBRUSH brush) {
    MetaCall* c = MetaLast(dc);
    Brush* b = As<Brush>(brush, OBJ_BRUSH);
    if (c && b) c->brush = b->lb, c->image = b->pattern, c->bitsPixel = b->monoPattern ? 1 : 32;
}

int FillRect(HDC hdc, const RECT* r, HBRUSH brush) {
    DC* dc = AsDC(hdc);
    Brush* b = As<Brush>(brush, OBJ_BRUSH);
    if (!dc || !r || !b) return 0;
    if (Meta(dc, M_FillRect, {r->left, r->top, r->right, r->bottom})) {
        MetaBrush(dc, brush);
        return 1;
    }
    RECT dr = DevRect(dc, r->left, r->top, r->right, r->bottom);
    RecordBrushRect(dc, GdiRecordKind::FillRect, dr, b);
    // The test uses logical units, before mapping, so a mapping that flips an axis does not make a
    // proper rectangle look reversed.
    if (r->right <= r->left || r->bottom <= r->top) return 1; // nothing for an unnormalised rectangle
    // The fill always copies, whatever raster operation the context has set.
    FillDeviceRect(dc, NormDevRect(dr), b, R2_COPYPEN);
    return 1;
}

int FrameRect(HDC hdc, const RECT* r, HBRUSH brush) {
    DC* dc = AsDC(hdc);
    Brush* b = As<Brush>(brush, OBJ_BRUSH);
    if (!dc || !r || !b) return 0;
    if (Meta(dc, M_FrameRect, {r->left, r->top, r->right, r->bottom})) {
        MetaBrush(dc, brush);
        return 1;
    }
    RECT dr = DevRect(dc, r->left, r->top, r->right, r->bottom);
    RecordBrushRect(dc, GdiRecordKind::FrameRect, dr, b);
    QRect box = NormDevRect(dr);
    if (box.width() < 1 || box.height() < 1) return 1;
    // One pixel wide, through the context's raster operation (the selection frame draws with XOR).
    const int rop2 = dc->s.rop2;
    FillDeviceRect(dc, QRect(box.left(), box.top(), box.width(), 1), b, rop2);
    // The four strips share no pixel, so XOR does not cancel at the corners. A height of 1 draws
    // only the top row, a height of 2 no sides, and a width of 1 just one side.
    if (box.height() > 1) FillDeviceRect(dc, QRect(box.left(), box.bottom(), box.width(), 1), b, rop2);
    if (box.height() > 2) {
        FillDeviceRect(dc, QRect(box.left(), box.top() + 1, 1, box.height() - 2), b, rop2);
        if (box.width() > 1)
            FillDeviceRect(dc, QRect(box.right(), box.top() + 1, 1, box.height() - 2), b, rop2);
    }
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* r) {
    DC* dc = AsDC(hdc);
    if (!dc || !r) return FALSE;
    if (Meta(dc, M_InvertRect, {r->left, r->top, r->right, r->bottom})) return TRUE;
    RECT dr = DevRect(dc, r->left, r->top, r->right, r->bottom);
    RecordBrushRect(dc, GdiRecordKind::InvertRect, dr, nullptr);
    Brush black;
    // R2_NOT ignores the brush's colour; the solid style only has to lead into FillDeviceRect's
    // single-colour branch.
    black.lb = LOGBRUSH{BS_SOLID, 0, 0};
    FillDeviceRect(dc, NormDevRect(dr), &black, R2_NOT);
    return TRUE;
}

// Inverts every other pixel of the border, so drawing the same rectangle again restores the image.
// The clip test in inv also keeps its pointer inside the image.
BOOL DrawFocusRect(HDC hdc, const RECT* r) {
    DC* dc = AsDC(hdc);
    if (!dc || !r) return FALSE;
    QRect box = DeviceRect(dc, *r);
    QImage* img = dc->target();
    if (!img) return TRUE;
    QRegion clip = DrawClip(dc);
    auto inv = [&](int x, int y) {
        if (clip.contains(QPoint(x, y))) {
            QRgb* p = reinterpret_cast<QRgb*>(img->scanLine(y)) + x;
            *p = Rop2(R2_NOT, 0, *p);
        }
    };
    for (int x = box.left(); x <= box.right(); x += 2) inv(x, box.top()), inv(x, box.bottom());
    // The sides start two rows down, in step with the dots of the top row, and stop before the
    // bottom row, so they do not invert again what the first loop has done.
    for (int y = box.top() + 2; y < box.bottom(); y += 2) inv(box.left(), y), inv(box.right(), y);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c) {
    DC* dc = AsDC(hdc);
    if (!dc) return CLR_INVALID;
    if (Meta(dc, M_SetPixel, {x, y, (int)c})) return c;
    POINT p = ToDevice(dc, POINT{x, y});
    if (dc->records) {
        GdiRecord r = StartRecord(dc, GdiRecordKind::SetPixel);
        r.points = {p};
        // The record carries the pixel's colour in textColor, in place of the context's text
        // colour.
        r.textColor = c;
        Record(dc, std::move(r));
    }
    QImage* img = dc->target();
    if (!img || !DrawClip(dc).contains(QPoint(p.x, p.y))) return CLR_INVALID;
    // The pixel is stored directly, without the raster operation. The return value is the colour
    // really stored, so on a mono context it is black or white and may differ from c.
    QRgb q = DeviceColor(dc, c);
    reinterpret_cast<QRgb*>(img->scanLine(p.y))[p.x] = q;
    return ToColorref(q);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DC* dc = AsDC(hdc);
    if (!dc) return CLR_INVALID;
    QImage* img = dc->target();
    POINT p = ToDevice(dc, POINT{x, y});
    // Pixels outside the clip count as unreadable, even when they lie inside the image.
    if (!img || !DrawClip(dc).contains(QPoint(p.x, p.y))) return CLR_INVALID;
    return ToColorref(reinterpret_cast<const QRgb*>(img->constScanLine(p.y))[p.x]);
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    DC* dc = AsDC(hdc);
    Region* g = As<Region>(rgn, OBJ_REGION);
    Brush* b = As<Brush>(brush, OBJ_BRUSH);
    if (!dc || !g || !b) return FALSE;
    if (dc->records) {
        QRect bb = g->rgn.boundingRect();
        // Only the region's bounding box is recorded, with right and bottom just past the last
        // pixel, as in the other records.
        RecordBrushRect(dc, GdiRecordKind::FillRgn,
                        RECT{bb.left(), bb.top(), bb.left() + bb.width(), bb.top() + bb.height()}, b);
    }
    // Region rectangles are used as device pixels, with no mapping from logical units.
    for (const QRect& r : g->rgn) FillDeviceRect(dc, r, b, R2_COPYPEN);
    return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h) {
    DC* dc = AsDC(hdc);
    Region* g = As<Region>(rgn, OBJ_REGION);
    Brush* b = As<Brush>(brush, OBJ_BRUSH);
    if (!dc || !g || !b || w < 1 || h < 1) return FALSE;
    // A pixel is inner if the pixels w to its left and right and h above and below are in the
    // region too. For a region covering x from 0 to 9 and w 2, the shifted copies leave 2 to 7, so
    // the frame gets columns 0, 1, 8 and 9.
    QRegion inner = g->rgn.intersected(g->rgn.translated(w, 0))
                        .intersected(g->rgn.translated(-w, 0))
                        .intersected(g->rgn.translated(0, h))
                        .intersected(g->rgn.translated(0, -h));
    for (const QRect& r : g->rgn.subtracted(inner)) FillDeviceRect(dc, r, b, R2_COPYPEN);
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN rgn) {
    DC* dc = AsDC(hdc);
    Region* g = As<Region>(rgn, OBJ_REGION);
    if (!dc || !g) return FALSE;
    Brush black;
    black.lb = LOGBRUSH{BS_SOLID, 0, 0};
    // Each pixel of the region is inverted once, so a second call with the same region and clip
    // restores the image.
    for (const QRect& r : g->rgn) FillDeviceRect(dc, r, &black, R2_NOT);
    return TRUE;
}
