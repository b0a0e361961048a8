/*
 * Draws stretched arcs, arrows, braces and fences onto a device context from integer box
 * coordinates. A shape's radii and points are worked out from the box, CPenScope selects a solid
 * pen, the strokes are made, and the result of deleting that pen is returned; 0 also stands for a
 * refused box or a caught exception. The arcs rely on the device context's default
 * counter-clockwise direction, because the order of an arc's two end points picks the part of the
 * ellipse that is drawn.
 */
#include "model/formula/MathDrawing.h"

#include <algorithm>

namespace {

// Selects a solid pen for one drawing and puts the old one back at the end.
class CPenScope {
public:
    CPenScope(CDC* pDC, int width, COLORREF color) : m_pDC(pDC), m_pen(PS_SOLID, width, color) {
        m_pOld = pDC->SelectObject(&m_pen);
    }
    ~CPenScope() {
        if (m_pOld) m_pDC->SelectObject(m_pOld);
    }
    // Puts the old pen back before deleting the new one, as GDI does not delete a pen that is
    // still selected. Clearing m_pOld keeps the destructor from selecting again; after an
    // exception the destructor does the restoring.
    int Release() {
        if (m_pOld) m_pDC->SelectObject(m_pOld);
        m_pOld = nullptr;
        return m_pen.DeleteObject();
    }

private:
    CDC* m_pDC;
    CPen m_pen;
    CPen* m_pOld = nullptr;
};

void Line(CDC* pDC, int x1, int y1, int x2, int y2) {
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

} // namespace

int DrawStretchArc(CDC* pDC, int penWidth, const RECT& box, int rayDy, COLORREF color) {
    try {
        const int L = box.left, T = box.top, R = box.right, B = box.bottom;
        const int hh = (B - T) / 2, hw = (R - L) / 2;
        // A box too flat for a half height has no circle through its corners.
        if (hh <= 0) return 0;
        // The circle's apex lies at half the box height and the circle meets both bottom corners,
        // so r = (hw² + hh²) / (2 hh). A box 40 wide and 20 high gives hw 20, hh 10 and r 25; the
        // centre is then 15 below and 20 across from each bottom corner, and 15² + 20² = 25².
        const int r = (int)((double)(hw * hw + hh * hh) / hh * 0.5);
        const int cx = L + hw;
        CPenScope pen(pDC, penWidth, color);
        pDC->MoveTo(R, T + rayDy);
        pDC->Arc(cx - r, T + hh, cx + r, T + hh + 2 * r, R, T + rayDy, L, T + rayDy);
        return pen.Release();
    } catch (...) {
        return 0;
    }
}

int DrawStretchArrow(CDC* pDC, int penWidth, const RECT& box, int headLength, int headWidth, int heads,
                     COLORREF color) {
    try {
        const int L = box.left, T = box.top, R = box.right, B = box.bottom;
        // a is the head's length, b its half width and g the distance from the tip to the notch at
        // its back. A headLength of 12 and a headWidth of 9 give b = 3 and g = 5; the shaft stops
        // 5 short of the tip and, with a cut to 11, the back corners lie 11 behind it.
        int a = std::max(headLength, 3);
        int b = std::max(headWidth, 3) / 2;
        if (b > 1) b -= 1;
        int g = a / 2;
        if (g > 1) g -= 1;
        const int y = T + (B - T) / 2;
        const bool right = heads == 1 || heads == 3;
        const bool left = heads == 2 || heads == 3;
        {
            CPenScope pen(pDC, penWidth, color);
            // A shaft ends at the notch of its head, not at the tip, so that a wide pen does not
            // blunt the point.
            Line(pDC, left ? L + g : L, y, right ? R - g : R, y);
            pen.Release();
        }
        if (a > 1) a -= 1;
        CPenScope pen(pDC, 1, color);
        CBrush brush(color);
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        const int oldMode = pDC->SetPolyFillMode(ALTERNATE);
        if (right) {
            POINT p[5] = {{R, y}, {R - a, y - b}, {R - g, y}, {R - a, y + b}, {R, y}};
            pDC->Polygon(p, 5);
        }
        if (left) {
            POINT p[5] = {{L, y}, {L + a, y - b}, {L + g, y}, {L + a, y + b}, {L, y}};
            pDC->Polygon(p, 5);
        }
        pDC->SetPolyFillMode(oldMode);
        pDC->SelectObject(pOldBrush);
        brush.DeleteObject();
        return pen.Release();
    } catch (...) {
        return 0;
    }
}

int DrawStretchBrace(CDC* pDC, int penWidth, const RECT& box, int kind, COLORREF color) {
    try {
        const int L = box.left, T = box.top, R = box.right, B = box.bottom;
        const int w = R - L;
        const int f = (B - T) / 2;
        // Each half of the brace holds two quarter arcs of width e, so a larger e than w / 4 would
        // make them overlap. With w = 16 and a height of 12, e is 4 and the straight parts vanish;
        // with w = 100, e is 6 and each straight part is 38 long.
        const int e = std::min(w / 4, f);
        const int mx = L + w / 2, my = T + f;
        CPenScope pen(pDC, penWidth, color);
        // Quarter arcs run counter-clockwise from their first point to their second.
        if (kind == 1) {
            pDC->Arc(L, T + f, L + 2 * e, B + f, L + e, my, L, B);
            Line(pDC, L + e, my, mx - e, my);
            pDC->Arc(mx - 2 * e, T - f, mx, T + f, mx - e, my, mx, T);
            pDC->Arc(mx, T - f, mx + 2 * e, T + f, mx, T, mx + e, my);
            Line(pDC, mx + e, my, R - e, my);
            pDC->Arc(R - 2 * e, T + f, R, B + f, R, B, R - e, my);
        } else {
            pDC->Arc(L, T - f, L + 2 * e, T + f, L, T, L + e, my);
            Line(pDC, L + e, my, mx - e, my);
            pDC->Arc(mx - 2 * e, T + f, mx, B + f, mx, B, mx - e, my);
            pDC->Arc(mx, T + f, mx + 2 * e, B + f, mx + e, my, mx, B);
            Line(pDC, mx + e, my, R - e, my);
            pDC->Arc(R - 2 * e, T - f, R, T + f, R - e, my, R, T);
        }
        return pen.Release();
    } catch (...) {
        return 0;
    }
}

int DrawFenceBrace(CDC* pDC, int penWidth, const RECT& box, int side, COLORREF color) {
    try {
        const int L = box.left, T = box.top, R = box.right, B = box.bottom;
        const int H = B - T;
        // Four quarter arcs share the height and two share the width. A box 80 high and 20 wide
        // gives e = min(20, 10) = 10, which puts the stem at L + 10 and the tip on the outer edge.
        const int e = std::min(H / 4, (R - L) / 2);
        const int mid = T + H / 2;
        CPenScope pen(pDC, penWidth, color);
        if (side == 1) {
            pDC->Arc(L + e, T, L + 3 * e, T + 2 * e, L + 2 * e, T, L + e, T + e);
            Line(pDC, L + e, T + e, L + e, mid - e);
            pDC->Arc(L - e, mid - 2 * e, L + e, mid, L, mid, L + e, mid - e);
            pDC->Arc(L - e, mid, L + e, mid + 2 * e, L + e, mid + e, L, mid);
            Line(pDC, L + e, mid + e, L + e, B - e);
            pDC->Arc(L + e, B - 2 * e, L + 3 * e, B, L + e, B - e, L + 2 * e, B);
        } else {
            pDC->Arc(L - e, T, L + e, T + 2 * e, L + e, T + e, L, T);
            Line(pDC, L + e, T + e, R - e, mid - e);
            pDC->Arc(R - e, mid - 2 * e, R + e, mid, R - e, mid - e, R, mid);
            pDC->Arc(R - e, mid, R + e, mid + 2 * e, R, mid, R - e, mid + e);
            Line(pDC, R - e, mid + e, L + e, B - e);
            pDC->Arc(L - e, B - 2 * e, L + e, B, L, B, L + e, B - e);
        }
        return pen.Release();
    } catch (...) {
        return 0;
    }
}

int DrawFenceParen(CDC* pDC, int penWidth, const RECT& box, int side, COLORREF color) {
    try {
        const int L = box.left, T = box.top, R = box.right, B = box.bottom;
        const int W = R - L;
        // A box without width has no curve to draw.
        if (W <= 0) return 0;
        const int t = W / 3;
        int l2 = L, r2 = R;
        if (side == 1) {
            l2 = L + t;
            r2 = R - t / 2;
        } else {
            r2 = R - t;
            l2 = L + t / 2;
        }
        const int hh = (B - T) / 2;
        const int mid = T + hh;
        // Radius of a circle whose arc bulges by W over a half height of hh. With W = 12 and a
        // height of 60, r = (900 + 144) / 12 / 2 = 43.5. The squares are taken in 64 bits because
        // hh * hh leaves the range of int once hh passes 46340.
        const double r = (double)((long long)hh * hh + (long long)W * W) / W * 0.5;
        const int top = (int)(mid - r) - t;
        const int bottom = (int)(mid + r) + t;
        const int d = (int)(2 * r);
        CPenScope pen(pDC, penWidth, color);
        if (side == 1) {
            pDC->MoveTo(r2, T);
            pDC->Arc(l2, top, l2 + d, bottom, r2, T, r2, B);
        } else {
            pDC->MoveTo(l2, B);
            pDC->Arc(r2 - d, top, r2, bottom, l2, B, l2, T);
        }
        return pen.Release();
    } catch (...) {
        return 0;
    }
}

namespace {

// The three polyline fences: side 1 narrows the box from the left, side 2 from the right.
int DrawFencePolyline(CDC* pDC, int penWidth, const RECT& box, int side, COLORREF color, int shape) {
    try {
        const int L = box.left, T = box.top, R = box.right, B = box.bottom;
        const int third = (R - L) / 3;
        const int x = side == 1 ? L + third : R - third; // the fence's stem
        const int outer = side == 1 ? R : L;             // where its ends point
        POINT p[4];
        int n = 0;
        if (shape == 0) {
            p[0] = {outer, T}, p[1] = {x, T}, p[2] = {x, B}, p[3] = {outer, B};
            n = 4;
        } else if (shape == 1) {
            p[0] = {outer, T}, p[1] = {x, T + (B - T) / 2}, p[2] = {outer, B};
            n = 3;
        } else {
            // Each end slants over an eighth of the height: a shell 80 high has slopes of 10 units
            // and an upright stem of 60.
            const int d = (B - T) / 8;
            p[0] = {outer, T}, p[1] = {x, T + d}, p[2] = {x, B - d}, p[3] = {outer, B};
            n = 4;
        }
        CPenScope pen(pDC, penWidth, color);
        pDC->Polyline(p, n);
        return pen.Release();
    } catch (...) {
        return 0;
    }
}

} // namespace

int DrawFenceBracket(CDC* pDC, int penWidth, const RECT& box, int side, COLORREF color) {
    return DrawFencePolyline(pDC, penWidth, box, side, color, 0);
}
int DrawFenceAngle(CDC* pDC, int penWidth, const RECT& box, int side, COLORREF color) {
    return DrawFencePolyline(pDC, penWidth, box, side, color, 1);
}
int DrawFenceShell(CDC* pDC, int penWidth, const RECT& box, int side, COLORREF color) {
    return DrawFencePolyline(pDC, penWidth, box, side, color, 2);
}
