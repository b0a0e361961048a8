// The renderer tests' frame: a recording device in MM_TEXT (recorded points are drawing
// units), a figure's pen and brush selected as the figure drawing selects them, and each
// recorded primitive written as one line of text, so that a test states what it expects as
// text and a failure shows the difference.
#pragma once
#include "figure_editor/objects/ScaleBy5.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace renderer_test {

// A figure's pen and brush values: the line switch and LOGPEN, the fill switch, LOGBRUSH and
// the hatch pattern (below 0 for none).
struct FigureLook {
    BOOL bPen = TRUE;
    LOGPEN pen{PS_SOLID, {1, 0}, RGB(0, 0, 0)};
    BOOL bBrush = FALSE;
    LOGBRUSH brush{BS_SOLID, RGB(255, 255, 255), 0};
    int pattern = -1;
};

FigureLook Outline();                                  // a thin black line, no fill
FigureLook Filled(COLORREF fill = RGB(255, 230, 150)); // the same with a solid fill
FigureLook Hatched(int hatch, COLORREF colour);        // a hatch pattern in the colour
FigureLook Dotted();                                   // a dotted line, no fill
FigureLook Coloured(COLORREF line, int width);         // a solid line of a stored width
FigureLook NoLine(COLORREF line = RGB(0, 0, 0));       // the outline switched off, a fill on

// The figure's pen and brush, built from the look and selected while it lives: the figure's
// own or the null pen and the hollow brush by the switches, solid widths (w − 1) × 5,
// dashed and dotted lines thinnest, a hatched look drawn on a transparent background.
class CSelectedLook {
public:
    CSelectedLook(CDC& dc, const FigureLook& look);
    ~CSelectedLook();
    CSelectedLook(const CSelectedLook&) = delete;
    CSelectedLook& operator=(const CSelectedLook&) = delete;

    CPen pen;
    CBrush brush;
    BOOL bPen;
    BOOL bBrush;

private:
    CDC& m_dc;
    CGdiObject* m_pOldPen;
    CGdiObject* m_pOldBrush;
    int m_nOldBkMode;
};

// The fixed-metrics device, recording, in MM_TEXT.
struct RecordingDevice {
    RecordingDevice();
    ~RecordingDevice();
    RecordingDevice(const RecordingDevice&) = delete;
    RecordingDevice& operator=(const RecordingDevice&) = delete;
    const std::vector<GdiRecord>& Records() const { return GetDCRecords(hdc); }
    void Clear() { ClearDCRecords(hdc); }
    // Every record as text (Describe), in order.
    std::vector<std::string> Lines() const;
    HDC hdc;
    CDC dc;
};

// One record: "line 0,100 375,100", "polyline …", "polygon …", "ellipse l,t r,b",
// "arc l,t r,b from x,y to x,y", "pie …" likewise, "rect …", "roundrect l,t r,b corner w,h", "fillrect l,t
// r,b #rrggbb", "text "s" at x,y"; then " [dot]" when drawn with a dotted pen, " [null]" with the null pen, "
// [#rrggbb]" with a solid pen of another colour than black.
std::string Describe(const GdiRecord& r);

// Expected records, from object units (multiplied by 5 here) and a pen tag ("", "dot", "null").
std::string Pt5(CPoint p);
std::string Line5(CPoint a, CPoint b, const char* tag = "");
// The lines of a chain P–Q–R…, one per step.
std::vector<std::string> Chain5(std::initializer_list<CPoint> pts, const char* tag = "");
std::string Poly5(const char* kind, std::initializer_list<CPoint> pts, const char* tag = "");
std::string Poly5(const char* kind, const std::vector<CPoint>& pts, const char* tag = "");
std::string Ellipse5(CRect r, const char* tag = "");
std::string Arc5(CRect r, CPoint from, CPoint to, const char* tag = "");
// The polygon of the first n − 1 points when filled, then the polyline of all n.
std::vector<std::string> Outline5(const std::vector<CPoint>& closed, bool filled, const char* tag = "");

// Lists joined, for one expectation of many parts.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts);
// One record per line, for a readable failure.
std::string Text(const std::vector<std::string>& lines);

// Where the sheets for a person to look at go: <build>/tests/figure_editor/renderers.
std::string SheetPath(const char* file);

// A white colour image to draw a sheet on, written as PNG for a person to look at.
class CImageSheet {
public:
    CImageSheet(int width, int height);
    ~CImageSheet();
    CImageSheet(const CImageSheet&) = delete;
    CImageSheet& operator=(const CImageSheet&) = delete;
    // Whether a pixel of the rectangle (device pixels, clipped to the image) is not white.
    bool HasInk(int left, int top, int right, int bottom) const;
    // Makes the path's folder and writes the PNG.
    bool Save(const std::string& path) const;
    HDC Hdc() const { return m_hdc; }

    CDC dc;
    const int width, height;

private:
    HDC m_hdc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

} // namespace renderer_test
