// Outlines filled in one colour without grey, the way text reaches one-bit and palette targets.
#pragma once
#include <QImage>
#include <QPainterPath>
#include <QRegion>

namespace gdi {

// Fills a device-space outline: a pixel whose centre lies inside is ink, and where the outline
// passes between pixel centres (a stem or bar thinner than a pixel) the pixel it crosses is ink
// too, across and along, so no stroke drops out. Pixels outside the clip stay as they are.
void FillPathBilevel(QImage& img, const QRegion& clip, const QPainterPath& path, QRgb ink);

} // namespace gdi
