// Value helpers over POINT, SIZE and RECT with the class library's names and arithmetic.
#pragma once
#include "platform/win/WinTypes.h"

#include <algorithm>

// Declared ahead because CPoint names both as return types; the operators that build them are
// defined after CRect, where the types are complete.
class CSize;
class CRect;

// Adds no fields to POINT, so it can be passed by value wherever a POINT is taken, and the
// constructor from POINT converts back implicitly.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int initX, int initY) : POINT{initX, initY} {}
    CPoint(POINT p) : POINT(p) {}
    // Explicit, as is the reverse in CSize, so that a position and an extent are not swapped for
    // each other unnoticed.
    explicit CPoint(SIZE s) : POINT{s.cx, s.cy} {}

    void Offset(int dx, int dy) { x += dx, y += dy; }
    void Offset(POINT p) { Offset(p.x, p.y); }
    void Offset(SIZE s) { Offset(s.cx, s.cy); }
    void SetPoint(int X, int Y) { x = X, y = Y; }

    bool operator==(POINT p) const { return x == p.x && y == p.y; }
    bool operator!=(POINT p) const { return !(*this == p); }
    void operator+=(SIZE s) { Offset(s); }
    void operator-=(SIZE s) { Offset(-s.cx, -s.cy); }
    void operator+=(POINT p) { Offset(p); }
    void operator-=(POINT p) { Offset(-p.x, -p.y); }
    inline CPoint operator+(SIZE s) const;
    inline CPoint operator-(SIZE s) const;
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    // The distance between two points is an extent, hence CSize; taking a SIZE off a point gives
    // another point.
    inline CSize operator-(POINT p) const;
    inline CRect operator+(const RECT& r) const;
    inline CRect operator-(const RECT& r) const;
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
    CSize(SIZE s) : SIZE(s) {}
    explicit CSize(POINT p) : SIZE{p.x, p.y} {}

    void SetSize(int CX, int CY) { cx = CX, cy = CY; }
    bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(SIZE s) const { return !(*this == s); }
    void operator+=(SIZE s) { cx += s.cx, cy += s.cy; }
    void operator-=(SIZE s) { cx -= s.cx, cy -= s.cy; }
    CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    // An extent combined with a point gives a point, whichever operand comes first.
    CPoint operator+(POINT p) const { return CPoint(cx + p.x, cy + p.y); }
    CPoint operator-(POINT p) const { return CPoint(cx - p.x, cy - p.y); }
};

// Holds four edges, with right and bottom lying just outside the area. The edges may be in reverse
// order, in which case the width or height is negative and the rectangle counts as empty until
// NormalizeRect swaps them.
class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    // A null pointer gives the all-zero rectangle instead of being dereferenced.
    CRect(const RECT* r) : RECT(r ? *r : RECT{0, 0, 0, 0}) {}
    CRect(POINT p, SIZE s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // Returns a view of left and top, not a copy: changing the result moves this corner and leaves
    // the other one in place. It relies on the two fields being adjacent in x, y order, as right
    // and bottom are for BottomRight.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division drops the half towards zero: edges 1 and 4 give 2, edges -3 and 0 give -1.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // One collapsed or reversed axis is enough. IsRectNull is narrower: (5, 5, 5, 5) is empty but
    // not null.
    bool IsRectEmpty() const { return left >= right || top >= bottom; }
    bool IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // Left and top edges are inside, right and bottom are not, so a point on the shared edge of
    // two adjoining rectangles belongs to just one of them.
    bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void SetRect(POINT tl, POINT br) { SetRect(tl.x, tl.y, br.x, br.y); }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    // The pointer must not be null here; the free function CopyRect further down does check.
    void CopyRect(LPCRECT r) { *this = *r; }
    bool EqualRect(LPCRECT r) const {
        return left == r->left && top == r->top && right == r->right && bottom == r->bottom;
    }

    // Moves both opposite edges, so the width grows by twice x: edges 10 and 20 with x = 3 become
    // 7 and 23, width 16 instead of 10. Negative values shrink.
    void InflateRect(int x, int y) { left -= x, top -= y, right += x, bottom += y; }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
    // The fields of r are read as four margins, not as coordinates.
    void InflateRect(LPCRECT r) { InflateRect(r->left, r->top, r->right, r->bottom); }
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
    void DeflateRect(int l, int t, int r, int b) { left += l, top += t, right -= r, bottom -= b; }
    void DeflateRect(LPCRECT r) { DeflateRect(r->left, r->top, r->right, r->bottom); }
    void OffsetRect(int x, int y) { left += x, top += y, right += x, bottom += y; }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // The right edge must be set first, because Width() still needs the old left edge. Moving
    // edges 10 and 30 to 5 gives right = 20 + 5 = 25, then left = 5.
    void MoveToX(int x) { right = Width() + x, left = x; }
    void MoveToY(int y) { bottom = Height() + y, top = y; }
    void MoveToXY(int x, int y) { MoveToX(x), MoveToY(y); }
    void MoveToXY(POINT p) { MoveToXY(p.x, p.y); }
    void NormalizeRect() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }

    // As the Windows functions: an empty result is (0, 0, 0, 0) and answers false.
    bool IntersectRect(LPCRECT a, LPCRECT b) {
        // Built in a local, since a or b may be this very rectangle, as in operator&=.
        CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                std::min(a->bottom, b->bottom));
        // Rectangles that merely touch do not intersect: (0, 0, 10, 10) and (10, 0, 20, 10) meet
        // at left = right = 10, which is empty.
        if (r.IsRectEmpty()) r.SetRectEmpty();
        *this = r;
        return !r.IsRectEmpty();
    }
    bool UnionRect(LPCRECT a, LPCRECT b) {
        // The copies keep both inputs readable even when one of them is this rectangle, as in
        // operator|=.
        const CRect ra(a), rb(b);
        if (ra.IsRectEmpty() && rb.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        // An empty rectangle adds nothing, wherever it lies: (0, 0, 10, 10) with (50, 50, 50, 60)
        // stays (0, 0, 10, 10).
        if (ra.IsRectEmpty())
            *this = rb;
        else if (rb.IsRectEmpty())
            *this = ra;
        else
            SetRect(std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom));
        return true;
    }

    bool operator==(const RECT& r) const { return EqualRect(&r); }
    bool operator!=(const RECT& r) const { return !EqualRect(&r); }
    void operator+=(POINT p) { OffsetRect(p); }
    void operator+=(SIZE s) { OffsetRect(s); }
    void operator-=(POINT p) { OffsetRect(-p.x, -p.y); }
    void operator-=(SIZE s) { OffsetRect(-s.cx, -s.cy); }
    void operator&=(const RECT& r) { IntersectRect(this, &r); }
    void operator|=(const RECT& r) { UnionRect(this, &r); }
    CRect operator+(POINT p) const {
        CRect r(*this);
        r.OffsetRect(p);
        return r;
    }
    CRect operator-(POINT p) const {
        CRect r(*this);
        r.OffsetRect(-p.x, -p.y);
        return r;
    }
    CRect operator+(SIZE s) const {
        CRect r(*this);
        r.OffsetRect(s);
        return r;
    }
    CRect operator-(SIZE s) const {
        CRect r(*this);
        r.OffsetRect(-s.cx, -s.cy);
        return r;
    }
    CRect operator&(const RECT& o) const {
        CRect r;
        r.IntersectRect(this, &o);
        return r;
    }
    CRect operator|(const RECT& o) const {
        CRect r;
        r.UnionRect(this, &o);
        return r;
    }
};

inline CPoint CPoint::operator+(SIZE s) const {
    return CPoint(x + s.cx, y + s.cy);
}
inline CPoint CPoint::operator-(SIZE s) const {
    return CPoint(x - s.cx, y - s.cy);
}
inline CSize CPoint::operator-(POINT p) const {
    return CSize(x - p.x, y - p.y);
}
inline CRect CPoint::operator+(const RECT& r) const {
    // Shifts a copy of the rectangle by this point through CRect's POINT overload; r itself is
    // unchanged.
    return CRect(r) + *this;
}
inline CRect CPoint::operator-(const RECT& r) const {
    return CRect(r) - *this;
}

// The plain functions over RECT that the Windows user library offers.
inline BOOL SetRect(LPRECT r, int l, int t, int rr, int b) {
    // Unlike the CRect members that take pointers, these functions answer FALSE for a null
    // rectangle.
    if (!r) return FALSE;
    r->left = l, r->top = t, r->right = rr, r->bottom = b;
    return TRUE;
}
inline BOOL SetRectEmpty(LPRECT r) {
    return SetRect(r, 0, 0, 0, 0);
}
inline BOOL CopyRect(LPRECT d, LPCRECT s) {
    if (!d || !s) return FALSE;
    *d = *s;
    return TRUE;
}
inline BOOL IsRectEmpty(LPCRECT r) {
    // A null pointer counts as empty, so here null answers true.
    return !r || r->left >= r->right || r->top >= r->bottom;
}
inline BOOL PtInRect(LPCRECT r, POINT p) {
    return r && CRect(r).PtInRect(p);
}
inline BOOL OffsetRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx, r->right += dx, r->top += dy, r->bottom += dy;
    return TRUE;
}
inline BOOL InflateRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx, r->right += dx, r->top -= dy, r->bottom += dy;
    return TRUE;
}
inline BOOL IntersectRect(LPRECT d, LPCRECT a, LPCRECT b) {
    if (!d || !a || !b) return FALSE;
    // The result goes through a local, so d may be the same rectangle as a or b. With a null
    // argument d is left untouched; with an empty result it is zeroed.
    CRect r;
    BOOL ok = r.IntersectRect(a, b);
    *d = r;
    return ok;
}
inline BOOL UnionRect(LPRECT d, LPCRECT a, LPCRECT b) {
    if (!d || !a || !b) return FALSE;
    CRect r;
    BOOL ok = r.UnionRect(a, b);
    *d = r;
    return ok;
}
inline BOOL EqualRect(LPCRECT a, LPCRECT b) {
    // Two null pointers do not count as equal.
    return a && b && CRect(a).EqualRect(b);
}
