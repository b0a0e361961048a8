// Pixel helpers shared by the drawing files of the layer.
#pragma once
#include "platform/gdi/GdiInternal.h"

namespace gdi {

QRgb Rop2(int rop2, QRgb pen, QRgb dst);
QRgb MonoOf(QRgb c);
QRgb DeviceColor(const DC* dc, COLORREF c);
bool BrushPixel(const DC* dc, const Brush* b, int x, int y, QRgb& out);
QRegion DrawClip(DC* dc); // the part of the surface that drawing may touch, device units
void FillDeviceRect(DC* dc, const QRect& rect, const Brush* brush, int rop2);
int PenWidth(DC* dc, const Pen* p);

} // namespace gdi
