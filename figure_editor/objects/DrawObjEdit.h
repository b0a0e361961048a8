// What the handle, drag and resize operations of the figure record share: the repaint requests
// and the modified flag, whole-unit arithmetic that cannot overflow, the four corners as one
// value and the over-handles' offsets against the box size.
#pragma once
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/objects/DrawObj.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace figure_edit {

// A value of 64 bits (or a double) as an int, truncated toward zero and held at the int range;
// not a number counts as 0.
inline int ClampInt(int64_t v) {
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return (int)(v < lo ? lo : v > hi ? hi : v);
}
inline int Trunc(double v) {
    if (std::isnan(v)) return 0;
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    return (int)v;
}
// (a + b) / 2 and a - b, as the int division and subtraction would give without overflow.
inline int Half(int64_t a, int64_t b) {
    return ClampInt((a + b) / 2);
}
inline int Diff(int64_t a, int64_t b) {
    return ClampInt(a - b);
}
inline int Sum(int64_t a, int64_t b) {
    return ClampInt(a + b);
}

// The corners in the order TL, TR, BL, BR.
enum Corner { TL = 0, TR = 1, BL = 2, BR = 3 };
struct Corners {
    CPoint p[4];
    static Corners Of(const CDrawObj& o) {
        return Corners{{o.m_ptTopLeft, o.m_ptTopRight, o.m_ptBottomLeft, o.m_ptBottomRight}};
    }
    CPoint& operator[](int i) { return p[i]; }
    const CPoint& operator[](int i) const { return p[i]; }
    bool operator==(const Corners& o) const {
        return p[0] == o.p[0] && p[1] == o.p[1] && p[2] == o.p[2] && p[3] == o.p[3];
    }
};
// A coordinate of a point, x or y.
inline LONG& Coord(CPoint& pt, bool y) {
    return y ? pt.y : pt.x;
}
inline LONG Coord(const CPoint& pt, bool y) {
    return y ? pt.y : pt.x;
}

// The box's size as the over-handles measure it: between the middles of its opposite sides.
inline CSize CurrentSize(const CDrawObj& o) {
    const double w = ((double)o.m_ptTopRight.x + o.m_ptBottomRight.x) / 2 -
                     ((double)o.m_ptTopLeft.x + o.m_ptBottomLeft.x) / 2;
    const double h = ((double)o.m_ptBottomLeft.y + o.m_ptBottomRight.y) / 2 -
                     ((double)o.m_ptTopLeft.y + o.m_ptTopRight.y) / 2;
    return CSize(Trunc(w), Trunc(h));
}

// Over-handle n (1..5) at an offset from the top-left corner, measured against a box size.
inline void StoreOverHandle(CDrawObj& o, int n, const CSize& offset, const CSize& size) {
    if (n < 1 || n > kOverHandleCount) return;
    o.m_overLen[n - 1] = offset;
    o.m_overSrc[n - 1] = size;
}
inline CSize OffsetOf(const CDrawObj& o, const CPoint& pt) {
    return CSize(Diff(pt.x, o.m_ptTopLeft.x), Diff(pt.y, o.m_ptTopLeft.y));
}
// The offset measured against the current size, so that the point stays where it lies.
inline void RebaseOverHandle(CDrawObj& o, int n, const CSize& size) {
    if (n < 1 || n > kOverHandleCount) return;
    CSize& len = o.m_overLen[n - 1];
    CSize& src = o.m_overSrc[n - 1];
    if (src == size) return;
    len.cx = src.cx == 0 ? 0 : Trunc((double)len.cx * size.cx / src.cx);
    len.cy = src.cy == 0 ? 0 : Trunc((double)len.cy * size.cy / src.cy);
    src = size;
}

// Every field of the figure archive copied from one figure to another, through that form (the
// copy takes the first's document).
void CopyArchivedFields(CDrawObj& from, CDrawObj& to);

// The repaint before a change: the view's own request, or every view through the document.
inline void RepaintOldPlace(CDrawObj& obj, CGorvanView* pView) {
    if (pView)
        pView->InvalidateObject(&obj);
    else
        obj.UpdateAllViews();
}

// The repaint after it: the view's whole client area without erasing, or every view.
inline void RepaintNewPlace(CDrawObj& obj, CGorvanView* pView) {
    if (pView)
        pView->InvalidateClient();
    else
        obj.UpdateAllViews();
}

inline void MarkModified(CDrawObj& obj) {
    if (obj.m_pDocument) obj.m_pDocument->SetModifiedFlag(TRUE);
}

// A pen or brush selected for a scope, the previous one selected again at its end.
class CSelected {
public:
    CSelected(CDC* pDC, CGdiObject* pObject) : m_pDC(pDC), m_pOld(pDC->SelectObject(pObject)) {}
    ~CSelected() {
        if (m_pOld) m_pDC->SelectObject(m_pOld);
    }
    CSelected(const CSelected&) = delete;
    CSelected& operator=(const CSelected&) = delete;

private:
    CDC* m_pDC;
    CGdiObject* m_pOld;
};

// The figure's brush and pen, or the hollow brush and the null pen where its switches are off,
// selected while it lives.
class CFigureLookSelected {
public:
    CFigureLookSelected(CDC* pDC, BOOL bBrush, CBrush& brush, BOOL bPen, CPen& pen)
        : m_pDC(pDC), m_pOldBrush(bBrush ? pDC->SelectObject(static_cast<CGdiObject*>(&brush))
                                         : pDC->SelectStockObject(NULL_BRUSH)),
          m_pOldPen(bPen ? pDC->SelectObject(static_cast<CGdiObject*>(&pen))
                         : pDC->SelectStockObject(NULL_PEN)) {}
    ~CFigureLookSelected() {
        m_pDC->SelectObject(m_pOldBrush);
        m_pDC->SelectObject(m_pOldPen);
    }
    CFigureLookSelected(const CFigureLookSelected&) = delete;
    CFigureLookSelected& operator=(const CFigureLookSelected&) = delete;

private:
    CDC* m_pDC;
    CGdiObject* m_pOldBrush;
    CGdiObject* m_pOldPen;
};

} // namespace figure_edit
