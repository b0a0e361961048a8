/*
 * Converts points, sizes, rectangles and font sizes between document units of 0.01 mm and device
 * pixels. Each axis has a fraction, resolution over 2540 units per inch adjusted for zoom, which
 * the setters refresh and the conversions apply with MulDiv, rounding to nearest. Vertical writing
 * adds a quarter turn; only positions take the origin into account.
 */
#include "model/draw/Mapper.h"

#include "platform/gdi/Gdi.h"
#include "platform/win/MulDiv.h"

#include <utility>

CEditMapper::CEditMapper()
    : m_bVertical(0), m_nOriginX(0), m_nOriginY(0), m_nLimitX(0x7fff), m_nLimitY(0x7fff), m_nZoom(100),
      m_nResX(96), m_nResY(96), m_nXNum(96), m_nXDen(2540), m_nYNum(96), m_nYDen(2540) {}

void CEditMapper::UpdateScales() {
    m_nXNum = m_nResX;
    m_nYNum = m_nResY;
    // Zoom shrinks the denominator: 200 percent gives 1270, so at 96 dpi an inch of 2540 units
    // becomes 192 pixels.
    m_nXDen = MulDiv(2540, 100, m_nZoom);
    m_nYDen = m_nXDen;
}

void CEditMapper::SetFromDC(CDC* pDC, int nZoom) {
    int x = 0, y = 0;
    if (pDC) {
        x = pDC->GetDeviceCaps(LOGPIXELSX);
        y = pDC->GetDeviceCaps(LOGPIXELSY);
    } else if (HDC screen = GetDC(nullptr)) {
        x = GetDeviceCaps(screen, LOGPIXELSX);
        y = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    // If no DC was available, x and y are still 0 and SetResolution falls back to 96.
    SetResolution(x, y, nZoom);
}

void CEditMapper::SetResolution(int nResX, int nResY, int nZoom) {
    m_nResX = nResX > 0 ? nResX : 96;
    m_nResY = nResY > 0 ? nResY : 96;
    // A zoom of 0 or less keeps the previous one, as it would be a bad divisor in UpdateScales.
    if (nZoom > 0) m_nZoom = nZoom;
    UpdateScales();
}

void CEditMapper::SetZoom(int nZoom) {
    if (nZoom <= 0) return;
    m_nZoom = nZoom;
    m_nXDen = MulDiv(2540, 100, m_nZoom);
    m_nYDen = m_nXDen;
}

void CEditMapper::DocToDevice(POINT* pt) const {
    if (!pt) return;
    const int x = MulDiv(m_nXNum, pt->x - m_nOriginX, m_nXDen);
    const int y = MulDiv(m_nYNum, pt->y - m_nOriginY, m_nYDen);
    if (m_bVertical) {
        // At 96 dpi and 100 percent with origin 0, the document point (2540, 1270) scales to (96,
        // 48) and turns to (-48, 96).
        pt->x = -y;
        pt->y = x;
    } else {
        pt->x = x;
        pt->y = y;
    }
}

// A size has no position, so the axes swap without the sign change that points need.
void CEditMapper::DocToDeviceSize(SIZE* sz) const {
    if (!sz) return;
    const int cx = MulDiv(m_nXNum, sz->cx, m_nXDen);
    const int cy = MulDiv(m_nYNum, sz->cy, m_nYDen);
    sz->cx = m_bVertical ? cy : cx;
    sz->cy = m_bVertical ? cx : cy;
}

void CEditMapper::DocToDeviceRect(RECT* rc) const {
    if (!rc) return;
    POINT a = {rc->left, rc->top};
    POINT b = {rc->right, rc->bottom};
    DocToDevice(&a);
    DocToDevice(&b);
    if (m_bVertical) {
        // The quarter turn moves the document's top edge to the device's right.
        rc->left = b.x;
        rc->top = a.y;
        rc->right = a.x;
        rc->bottom = b.y;
    } else {
        rc->left = a.x;
        rc->top = a.y;
        rc->right = b.x;
        rc->bottom = b.y;
    }
}

void CEditMapper::DeviceToDoc(POINT* pt) const {
    if (!pt) return;
    int x = pt->x, y = pt->y;
    // The turn is undone before scaling, so that each value meets the fraction of its document
    // axis.
    if (m_bVertical) {
        x = pt->y;
        y = -pt->x;
    }
    pt->x = MulDiv(m_nXDen, x, m_nXNum) + m_nOriginX;
    pt->y = MulDiv(m_nYDen, y, m_nYNum) + m_nOriginY;
}

void CEditMapper::DeviceToDocSize(SIZE* sz) const {
    if (!sz) return;
    int cx = sz->cx, cy = sz->cy;
    if (m_bVertical) {
        cx = sz->cy;
        cy = sz->cx;
    }
    sz->cx = MulDiv(m_nXDen, cx, m_nXNum);
    sz->cy = MulDiv(m_nYDen, cy, m_nYNum);
}

void CEditMapper::DeviceToDocRect(RECT* rc) const {
    if (!rc) return;
    POINT a = {rc->left, rc->top};
    POINT b = {rc->right, rc->bottom};
    DeviceToDoc(&a);
    DeviceToDoc(&b);
    // The turn can exchange left and right corners, so the edges are sorted; a reversed input
    // rectangle also comes out ordered.
    rc->left = a.x < b.x ? a.x : b.x;
    rc->right = a.x < b.x ? b.x : a.x;
    rc->top = a.y < b.y ? a.y : b.y;
    rc->bottom = a.y < b.y ? b.y : a.y;
}

// Here cx runs along the document's y axis and cy along x, whatever the writing direction, so each
// takes the other axis's scale.
void CEditMapper::DocToDeviceSizeNoSwap(SIZE* sz) const {
    if (!sz) return;
    sz->cx = MulDiv(m_nYNum, sz->cx, m_nYDen);
    sz->cy = MulDiv(m_nXNum, sz->cy, m_nXDen);
}

#if QM_MODEL_FIGURE
void CEditMapper::DeviceToDocSizeNoSwap(SIZE* sz) const {
    if (!sz) return;
    // This swap cancels the one inside DeviceToDocSize, leaving cx and cy in place.
    if (m_bVertical) std::swap(sz->cx, sz->cy);
    DeviceToDocSize(sz);
}
#endif

void CEditMapper::DocToDeviceSizeNoSwap(LOGFONTA* lf) const {
    if (!lf) return;
    // Height travels in cx to get the vertical scale. A negative lfHeight keeps its sign, and a
    // zero lfWidth stays zero.
    SIZE s = {lf->lfHeight, lf->lfWidth};
    DocToDeviceSizeNoSwap(&s);
    lf->lfHeight = s.cx;
    lf->lfWidth = s.cy;
}
