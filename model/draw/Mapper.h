// Document coordinates (0.01 mm, y downwards, lines following each other downwards) to device
// coordinates of a screen, printer or bitmap: device resolution, zoom and, in vertical writing,
// a quarter turn clockwise (document x runs down the device, document y runs to the left, so
// device x values are negative).
#pragma once

#include "platform/win/WinTypes.h"

class CDC;

class CEditMapper {
public:
    CEditMapper();

    // Resolution from the context (the screen's when null); only positive answers replace 96.
    // A positive zoom replaces the zoom.
    void SetFromDC(CDC* pDC, int nZoom = 0);
    // Printing and bitmaps; a non-positive resolution stands for 96.
    void SetResolution(int nResX, int nResY, int nZoom = 0);
    // Recomputes both denominators; a non-positive zoom is ignored.
    void SetZoom(int nZoom);

    void DocToDevice(POINT* pt) const;
    void DocToDeviceSize(SIZE* sz) const;
    void DocToDeviceRect(RECT* rc) const;
    void DeviceToDoc(POINT* pt) const;
    void DeviceToDocSize(SIZE* sz) const;
    void DeviceToDocRect(RECT* rc) const;
    // A font cell: cx holds the height (y scale), cy the width (x scale), in both writing
    // directions, because vertical fonts turn by their escapement.
    void DocToDeviceSizeNoSwap(SIZE* sz) const;
#if QM_MODEL_FIGURE
    // The inverse of DocToDeviceSizeNoSwap: cx and cy keep their places in both directions.
    void DeviceToDocSizeNoSwap(SIZE* sz) const;
#endif
    // The same on a LOGFONT's height and width.
    void DocToDeviceSizeNoSwap(LOGFONTA* lf) const;

    void DocToDevice(POINT& pt) const {
        DocToDevice(&pt);
    }
    void DocToDeviceSize(SIZE& sz) const {
        DocToDeviceSize(&sz);
    }
    void DocToDeviceRect(RECT& rc) const {
        DocToDeviceRect(&rc);
    }
    void DeviceToDoc(POINT& pt) const {
        DeviceToDoc(&pt);
    }
    void DeviceToDocSize(SIZE& sz) const {
        DeviceToDocSize(&sz);
    }
    void DeviceToDocRect(RECT& rc) const {
        DeviceToDocRect(&rc);
    }

    int m_bVertical;
    int m_nOriginX; // document x at device x 0 (the scroll position)
    int m_nOriginY;
    int m_nLimitX; // kept and copied; the mapping does not use it
    int m_nLimitY;
    int m_nZoom; // percent
    int m_nResX; // dots per inch
    int m_nResY;
    int m_nXNum; // = m_nResX
    int m_nXDen; // = 2540 * 100 / zoom, rounded
    int m_nYNum;
    int m_nYDen;

private:
    void UpdateScales();
};

static_assert(sizeof(CEditMapper) == 48, "CEditMapper is twelve 32-bit fields");
