// What the four family renderers share. They compute in object units and hand every point to
// the device at five times its value; an outline is filled before it is traced; a subkind a
// renderer does not know paints its box black. The caller has selected the figure's pen (or the
// null pen) and brush (or the hollow brush): these helpers draw with whatever is selected.
#pragma once
#include "figure_editor/objects/ScaleBy5.h"
#include "platform/gdi/DC.h"

#include <cstdint>

namespace renderer {

// The longest outline a renderer draws: the punched tape's.
constexpr int kMaxOutlinePoints = 105;

CPoint Scaled(CPoint p);
CRect Scaled(CRect r);

// A double turned into a coordinate toward zero, held at the ends of the int range so that a
// damaged figure cannot overflow.
int Trunc(double v);
// The same for a wide integer.
int Clamp32(int64_t v);
// A point and a rectangle of coordinates computed in 64 bits.
CPoint At(int64_t x, int64_t y);
CRect RectAt(int64_t l, int64_t t, int64_t r, int64_t b);

// One line between two points in object units.
void Line(CDC* pDC, CPoint a, CPoint b);
// The lines P–Q, Q–R … through n points, one LineTo each.
void Chain(CDC* pDC, const CPoint* pts, int n);
// An outline of n points whose last repeats the first: with bFill the polygon of the first
// n − 1 (filled and edged), then always the polyline of all n. At most kMaxOutlinePoints.
void Outline(CDC* pDC, const CPoint* pts, int n, BOOL bFill);
// The box × 5 in solid black, with FillSolidRect: the background colour stays black after.
void BlackBox(CDC* pDC, CRect box);

// Selects a pen or a stock object for a scope and the previous one again at its end.
class CSelection {
public:
    CSelection(CDC* pDC, CPen* pPen) : m_pDC(pDC), m_pOld(pDC->SelectObject(pPen)) {}
    CSelection(CDC* pDC, int nStockObject) : m_pDC(pDC), m_pOld(pDC->SelectStockObject(nStockObject)) {}
    ~CSelection() {
        if (m_pOld) m_pDC->SelectObject(m_pOld);
    }
    CSelection(const CSelection&) = delete;
    CSelection& operator=(const CSelection&) = delete;

private:
    CDC* m_pDC;
    CGdiObject* m_pOld;
};

} // namespace renderer
