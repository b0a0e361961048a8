/*
 * Draws a line with plain GDI calls; the pen width is converted to device units, the end points
 * are not.
 */
#include "model/textparts/TextPartsDrawing.h"

#include "model/core/Units.h"

void DrawHalfPointLine(CDC* pDC, CEditMapper* pMapper, POINT from, POINT to) {
    SIZE w{PointsToUnits(0, 5), PointsToUnits(0, 5)};
    pMapper->DocToDeviceSize(&w);
    HPEN pen = CreatePen(PS_SOLID, w.cx, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(pDC->m_hDC, pen);
    MoveToEx(pDC->m_hDC, from.x, from.y, nullptr);
    LineTo(pDC->m_hDC, to.x, to.y);
    // Deselects the pen before deleting it.
    SelectObject(pDC->m_hDC, old);
    DeleteObject(pen);
}
