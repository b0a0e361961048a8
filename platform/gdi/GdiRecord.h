// What the fixed-metrics device records for each primitive drawn on it.
#pragma once
#include "platform/gdi/GdiTypes.h"

#include <string>
#include <vector>

enum class GdiRecordKind {
    Line,      // MoveTo/LineTo: points = start, end
    Polyline,  // points as given (also PolylineTo, with the current position first)
    Bezier,    // control points as given
    Polygon,   // points as given
    Rectangle, // rect
    RoundRect, // rect; points[0] = corner ellipse size
    Ellipse,   // rect
    Arc,       // rect; points = start ray, end ray
    Pie,
    Chord,
    FillRect,  // rect, brush
    FrameRect, // rect, brush
    InvertRect,
    PatBlt,     // rect, rop, brush
    BitBlt,     // rect = destination; points[0] = source origin; rop
    StretchBlt, // rect = destination; srcRect = source
    Dib,        // SetDIBitsToDevice and StretchDIBits: rect = destination, srcRect = source
    Text,       // points[0] = reference point, rect = the text's box, text, font
    SetPixel,   // points[0]
    FillRgn,    // rect = the region's box
};

struct GdiRecord {
    GdiRecordKind kind = GdiRecordKind::Line;
    std::vector<POINT> points; // device units
    RECT rect{};               // device units, as given (not normalised)
    RECT srcRect{};
    LOGPEN pen{};       // the selected pen (width in logical units)
    LOGBRUSH brush{};   // the selected brush, or the one passed to FillRect and the like
    LOGFONTW font{};    // the selected font, face name as given
    int fontHeight = 0; // the font's em height in device pixels
    std::u16string text;
    COLORREF textColor = 0, bkColor = 0;
    int bkMode = 0;
    UINT textAlign = 0;
    int rop2 = 0;
    DWORD rop = 0;
};
