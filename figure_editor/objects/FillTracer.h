// The outline of a white region in a device-dependent bitmap: graph figures trace the regions
// between their curves in a black-on-white mask and fill the outlines.
#pragma once
#include "platform/afx/Afx.h"
#include "platform/gdi/DC.h"
#include "platform/imaging/Imaging.h"

class CFillTracer : public CObject {
public:
    // The bitmap's pixels, read through the device of pDC; the bitmap may stay selected.
    CFillTracer(CDC* pDC, CBitmap* pBitmap);
    ~CFillTracer() override;
    CFillTracer(const CFillTracer&) = delete;
    CFillTracer& operator=(const CFillTracer&) = delete;

    // Scans right from the seed to the region's edge, then walks the inner border with the
    // region on the right hand: pts[0] is the last white pixel of the scan, pts[1..answer] the
    // border from there (the last equal to pts[0] when the outline closed). At most nMax reads
    // in the scan and nMax - 1 points; 0 when the seed is black or off the bitmap. pts holds
    // nMax + 1 points.
    int TraceOutline(int x, int y, CPoint* pts, int nMax);

private:
    // Black and unreadable pixels bound the region.
    bool Blocked(int x, int y) const;

    IMAGE_BITMAP m_bitmap{};
};
