// The process-wide drawing resources: the GUI font, the installed fonts, cached pens and brushes
// of the sixteen standard colours, the halftone brush and the six shading-pattern brushes.
// The set owns its objects; callers select them and never delete them.
#pragma once
#include "model/draw/FontList.h"
#include "platform/gdi/GdiObject.h"

#define GDI_STANDARD_COLORS 16
#define GDI_PATTERN_COUNT 6

class CGdiResourceSet {
public:
    CGdiResourceSet() = default;
    ~CGdiResourceSet() = default; // the members delete their objects

    // Makes every object once; nothing when they exist.
    void CreateObjects();

    LOGFONTA m_GuiFont{};
    CFontList m_Fonts;
    CBitmap m_HalftoneBitmap;
    CBrush m_HalftoneBrush;
    CPen m_SolidPens[GDI_STANDARD_COLORS];
    CPen m_DotPens[GDI_STANDARD_COLORS];
    CPen m_DashPens[GDI_STANDARD_COLORS];
    CPen m_DashDotPens[GDI_STANDARD_COLORS];
    CPen m_DashDotDotPens[GDI_STANDARD_COLORS];
    CBrush m_SolidBrushes[GDI_STANDARD_COLORS];
    CBitmap m_PatternBitmaps[GDI_PATTERN_COUNT]; // resources 359, 360, 357, 358, 361, 362
    CBrush m_PatternBrushes[GDI_PATTERN_COUNT];
    BOOL m_bCreated = FALSE;
};

extern CGdiResourceSet g_GdiResources;

// The sixteen standard colours (0x00BBGGRR), in table order.
extern const COLORREF g_StandardColors[GDI_STANDARD_COLORS];
// The index of a standard colour; 0 (black) for any other colour.
int ColorIndexOf(COLORREF color);

void CreateGdiResources();
void GetGuiFont(LOGFONTA* lf);
CPen* GetSolidPen(COLORREF color);
CPen* GetDotPen(COLORREF color);
CPen* GetDashPen(COLORREF color);
CPen* GetDashDotPen(COLORREF color);
CPen* GetDashDotDotPen(COLORREF color);
CBrush* GetSolidBrush(COLORREF color);
CBrush* GetHalftoneBrush();
// Kind 0 horizontal lines (359), 1 vertical lines (360), 2 rising diagonals (358), 3 falling
// diagonals (357), 4 grid (361), 5 dense cross-hatch (362); null for any other kind.
CBrush* GetPatternBrush(int kind);

// The bitmap resource ids of the shading patterns, and the packed DIB of each (8 x 8, 1 bit).
enum {
    IDB_PATTERN_FALLING = 357,
    IDB_PATTERN_RISING = 358,
    IDB_PATTERN_HORIZONTAL = 359,
    IDB_PATTERN_VERTICAL = 360,
    IDB_PATTERN_GRID = 361,
    IDB_PATTERN_CROSS = 362
};
void RegisterPatternBitmaps();
