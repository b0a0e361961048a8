// The sample of one underline style as the line-style combo draws its items: styles 1 to 8
// (thin, double, thick, dashed, dotted, dash-dot, dash-dot-dot, wave).
#pragma once

#include "platform/gdi/DC.h"

#include <vector>

// The Bézier points of the wave from x0 to x1 around the middle y: a start point, then three
// points per segment of 5 pixels, alternating 2 pixels below and above the middle.
std::vector<POINT> UnderlineWavePoints(int x0, int x1, int y);

// Fills r white and draws the style's line across it, 10 pixels in from each side; thickPen is
// the line of style 3. A selected item is framed in black.
void DrawUnderlineSample(CDC* pDC, const RECT& r, int style, BOOL selected, CPen* thickPen);
