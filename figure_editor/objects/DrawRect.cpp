#include "figure_editor/objects/DrawObj.h"

IMPLEMENT_SERIAL(CDrawRect, CDrawObj, 0)

CDrawRect::CDrawRect() {}

CDrawRect::CDrawRect(const CRect& position, const CPoint& topLeft, const CPoint& topRight,
                     const CPoint& bottomLeft, const CPoint& bottomRight)
    : CDrawObj(position, topLeft, topRight, bottomLeft, bottomRight) {
    m_ptRound = CPoint(32, 32);
}
