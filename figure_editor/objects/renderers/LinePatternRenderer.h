// The wave drawn for a line whose pen style is above the platform's dash styles: a polyline
// that crosses the segment at every step and swings to either side of it. Axis-parallel
// segments get a trapezoid wave, slanted ones a triangle wave.
#pragma once
#include "platform/afx/Afx.h"
#include "platform/gdi/DC.h"

class CLinePatternRenderer : public CObject {
public:
    CLinePatternRenderer() = default;
    ~CLinePatternRenderer() override = default;

    // From (x1, y1) to (x2, y2) in drawing units, with the pen selected in pDC (pPen is not
    // read). nStep and nAmplitude are 0.01 mm and replace the defaults only when both are set.
    void Draw(CDC* pDC, CPen* pPen, int x1, int y1, int x2, int y2, int nStep, int nAmplitude);
};
