// The fixed-metrics device for tests, and the layer's bridges to Qt images.
//
// Fonts on a fixed-metrics device do not depend on installed fonts. With e = the font's em height
// in device pixels (|lfHeight| scaled by the mapping mode; 16 when lfHeight is 0):
//   tmHeight = e, tmAscent = MulDiv(e, 4, 5), tmDescent = e - tmAscent, no leading;
//   every UTF-16 unit advances a = (lfWidth scaled, when nonzero) * 2, else e; tmAveCharWidth = a / 2,
//   tmMaxCharWidth = a; ABC widths (0, a, 0); the character extra spacing adds to each unit.
// Extents convert back to logical units; a positive lfHeight (cell height) gives the same e.
// Every primitive drawn on the device is recorded (GdiRecord, device units). Drawing also reaches
// pixels when the device was made with a size.
#pragma once
#include "platform/gdi/GdiRecord.h"
#include "platform/gdi/GdiTypes.h"

#include <vector>

class QImage;

// A context with fixed font metrics that records what is drawn; with a width and height it also
// paints into a white image of that size. HORZRES and VERTRES are the size (1920 x 1080 without).
HDC CreateFixedMetricsDC(int dpi = 96, int width = 0, int height = 0);
const std::vector<GdiRecord>& GetDCRecords(HDC hdc);
void ClearDCRecords(HDC hdc);

// Makes an existing context (a memory context, say) measure with the fixed metrics.
void SetFixedMetricsDevice(HDC hdc, BOOL fixed);

// Makes a context report another device: its dots per inch, its size in pixels (0 keeps the size)
// and its technology (DT_RASPRINTER for a page rendered to be printed). Fonts follow the resolution.
void SetDCDevice(HDC hdc, int dpiX, int dpiY, int width = 0, int height = 0, int technology = DT_RASDISPLAY);

// The pixels a context paints into: its selected bitmap or its own image (null when none).
const QImage* GetDCImage(HDC hdc);
const QImage* GetBitmapImage(HBITMAP bitmap);
HBITMAP CreateBitmapFromImage(const QImage& image);

// Where LoadBitmap finds the numbered bitmaps that were not registered as packed DIBs: the
// window layer installs its resource scripts' pictures here. Null removes the loader.
typedef HBITMAP (*QM_BITMAP_LOADER)(UINT id);
void SetBitmapResourceLoader(QM_BITMAP_LOADER load);
