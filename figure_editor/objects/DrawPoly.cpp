#include "figure_editor/objects/DrawObj.h"

IMPLEMENT_SERIAL(CDrawPoly, CDrawObj, 0)

CDrawPoly::CDrawPoly() {}

CDrawPoly::CDrawPoly(const CRect& position, const CPoint& topLeft, const CPoint& topRight,
                     const CPoint& bottomLeft, const CPoint& bottomRight)
    : CDrawObj(position, topLeft, topRight, bottomLeft, bottomRight) {}
