/*
 * Builds the shared pens, brushes, GUI font and font list once, and hands out pointers to them.
 * CreateGdiResources has to run before the getters return usable objects, because the getters
 * create nothing themselves. Colours are turned into array indexes by ColorIndexOf, which ties the
 * pen and brush arrays to the order of g_StandardColors. The shading brushes come from bitmap
 * resources, with packed bitmaps built from the text patterns below as a fallback.
 */
#include "model/draw/GdiResourceSet.h"

#include "platform/win/Win.h"

#include <cstring>
#include <vector>

CGdiResourceSet g_GdiResources;

// Red is the low byte: 0x0000FF at index 5 is pure red and 0xFF0000 at index 13 pure blue.
// Reordering the table after CreateObjects has run would make the getters return wrong colours.
const COLORREF g_StandardColors[GDI_STANDARD_COLORS] = {
    0x000000, 0xC0C0C0, 0x808080, 0xFFFFFF, 0x000080, 0x0000FF, 0x800080, 0xFF00FF,
    0x008000, 0x00FF00, 0x008080, 0x00FFFF, 0x800000, 0xFF0000, 0x808000, 0xFFFF00,
};

// The match is exact, with no search for the nearest colour: 0x0000FE gives 0, not the 5 of pure
// red.
int ColorIndexOf(COLORREF color) {
    for (int i = 0; i < GDI_STANDARD_COLORS; ++i)
        if (g_StandardColors[i] == color) return i;
    return 0;
}

namespace {

// The shading patterns as the bitmap resources hold them: top row first, '#' = colour index 0
// (black, painted in the text colour by a pattern brush), '.' = index 1 (white, the background).
struct PatternResource {
    UINT id;
    const char* rows[8];
};
const PatternResource kPatterns[GDI_PATTERN_COUNT] = {
    {IDB_PATTERN_HORIZONTAL,
     {"........", "........", "........", "########", "........", "........", "........", "########"}},
    {IDB_PATTERN_VERTICAL,
     {".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#.."}},
    {IDB_PATTERN_FALLING,
     {"..#...#.", "...#...#", "#...#...", ".#...#..", "..#...#.", "...#...#", "#...#...", ".#...#.."}},
    {IDB_PATTERN_RISING,
     {".#...#..", "#...#...", "...#...#", "..#...#.", ".#...#..", "#...#...", "...#...#", "..#...#."}},
    {IDB_PATTERN_GRID,
     {".#...#..", ".#...#..", ".#...#..", "########", ".#...#..", ".#...#..", ".#...#..", "########"}},
    {IDB_PATTERN_CROSS,
     {"#.#.#.#.", "...#...#", "#.#.#.#.", ".#...#..", "#.#.#.#.", "...#...#", "#.#.#.#.", ".#...#.."}},
};

// A packed DIB: header, black-then-white colour table, rows bottom-up padded to 4 bytes.
std::vector<BYTE> PackedDib(const char* const rows[8]) {
    // 40 bytes of header, 8 of colour table and 32 of bits make 80. The zero fill supplies the
    // three padding bytes of each row.
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD) + 8 * 4, 0);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = 8;
    h.biHeight = 8;
    h.biPlanes = 1;
    h.biBitCount = 1;
    h.biCompression = BI_RGB;
    h.biSizeImage = 8 * 4;
    std::memcpy(dib.data(), &h, sizeof h);
    RGBQUAD table[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    std::memcpy(dib.data() + sizeof h, table, sizeof table);
    BYTE* bits = dib.data() + sizeof h + sizeof table;
    for (int y = 0; y < 8; ++y) {
        // The leftmost pixel is the highest bit: ".#...#.." sets all but 0x40 and 0x04, giving
        // 0xBB.
        BYTE b = 0;
        for (int x = 0; x < 8; ++x)
            if (rows[y][x] == '.') b |= (BYTE)(0x80 >> x);
        // The top row of the text, y = 0, lands in the last stored row, at offset 28, because a
        // positive height means bottom-up.
        bits[(7 - y) * 4] = b;
    }
    return dib;
}

const PatternResource* Pattern(UINT id) {
    for (const auto& p : kPatterns)
        if (p.id == id) return &p;
    return nullptr;
}

} // namespace

// Registers all six patterns unconditionally, whereas CreateObjects registers only those that fail
// to load.
void RegisterPatternBitmaps() {
    for (const auto& p : kPatterns) {
        std::vector<BYTE> dib = PackedDib(p.rows);
        RegisterBitmapResource(p.id, dib.data(), dib.size());
    }
}

// The order matters within each pair: a bitmap must exist before the pattern brush made from it.
void CGdiResourceSet::CreateObjects() {
    if (m_bCreated) return;
    // Alternating 01010101 and 10101010 rows give a checkerboard. Each row takes a WORD because
    // CreateBitmap expects word-aligned scan lines.
    const WORD halftone[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    m_HalftoneBitmap.CreateBitmap(8, 8, 1, 1, halftone);
    m_HalftoneBrush.CreatePatternBrush(&m_HalftoneBitmap);
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_GuiFont, &m_GuiFont);
    // Without a screen DC the font list stays empty and the rest is still created.
    if (HDC screen = ::GetDC(nullptr)) {
        CFontList::Enumerate(screen);
        ::ReleaseDC(nullptr, screen);
    }
    for (int i = 0; i < GDI_STANDARD_COLORS; ++i) m_SolidPens[i].CreatePen(PS_SOLID, 1, g_StandardColors[i]);
    // Width 1 is needed for the broken styles, as CreatePen draws wider pens of these styles
    // solid.
    for (int i = 0; i < GDI_STANDARD_COLORS; ++i) m_DotPens[i].CreatePen(PS_DOT, 1, g_StandardColors[i]);
    for (int i = 0; i < GDI_STANDARD_COLORS; ++i) m_DashPens[i].CreatePen(PS_DASH, 1, g_StandardColors[i]);
    for (int i = 0; i < GDI_STANDARD_COLORS; ++i)
        m_DashDotPens[i].CreatePen(PS_DASHDOT, 1, g_StandardColors[i]);
    for (int i = 0; i < GDI_STANDARD_COLORS; ++i)
        m_DashDotDotPens[i].CreatePen(PS_DASHDOTDOT, 1, g_StandardColors[i]);
    for (int i = 0; i < GDI_STANDARD_COLORS; ++i) m_SolidBrushes[i].CreateSolidBrush(g_StandardColors[i]);
    // The program's resources come first; the model's own copies stand in when it has none.
    const UINT ids[GDI_PATTERN_COUNT] = {IDB_PATTERN_HORIZONTAL, IDB_PATTERN_VERTICAL, IDB_PATTERN_FALLING,
                                         IDB_PATTERN_RISING,     IDB_PATTERN_GRID,     IDB_PATTERN_CROSS};
    for (int i = 0; i < GDI_PATTERN_COUNT; ++i) {
        // A failed load registers the built-in pattern under the same id and then loads that id
        // again, so both sources end in the same bitmap slot.
        if (!m_PatternBitmaps[i].LoadBitmap(ids[i])) {
            if (const PatternResource* p = Pattern(ids[i])) {
                std::vector<BYTE> dib = PackedDib(p->rows);
                RegisterBitmapResource(p->id, dib.data(), dib.size());
                m_PatternBitmaps[i].LoadBitmap(ids[i]);
            }
        }
        m_PatternBrushes[i].CreatePatternBrush(&m_PatternBitmaps[i]);
    }
    // Set last, this turns later calls into no-ops, so pointers already handed out keep their
    // objects.
    m_bCreated = TRUE;
}

void CreateGdiResources() {
    g_GdiResources.CreateObjects();
}

// Before CreateObjects has run this copies an all-zero LOGFONTA.
void GetGuiFont(LOGFONTA* lf) {
    if (lf) *lf = g_GdiResources.m_GuiFont;
}

// The pointer leads into the global set, so equal colours share one pen. GetSolidPen(0x0000FF)
// returns entry 5, and a colour outside the table gets the black pen.
CPen* GetSolidPen(COLORREF c) {
    return &g_GdiResources.m_SolidPens[ColorIndexOf(c)];
}
CPen* GetDotPen(COLORREF c) {
    return &g_GdiResources.m_DotPens[ColorIndexOf(c)];
}
CPen* GetDashPen(COLORREF c) {
    return &g_GdiResources.m_DashPens[ColorIndexOf(c)];
}
CPen* GetDashDotPen(COLORREF c) {
    return &g_GdiResources.m_DashDotPens[ColorIndexOf(c)];
}
CPen* GetDashDotDotPen(COLORREF c) {
    return &g_GdiResources.m_DashDotDotPens[ColorIndexOf(c)];
}
CBrush* GetSolidBrush(COLORREF c) {
    return &g_GdiResources.m_SolidBrushes[ColorIndexOf(c)];
}
// The brush is monochrome, so it takes the text and background colours of the DC it is painted in.
CBrush* GetHalftoneBrush() {
    return &g_GdiResources.m_HalftoneBrush;
}

// Kind 2 goes through slot 3 to resource 358, the rising diagonals. Unlike the colour getters,
// this one can return null, so callers with an unchecked kind must test the result.
CBrush* GetPatternBrush(int kind) {
    // Array order is 359, 360, 357, 358, 361, 362; kinds 2 and 3 take 358 and 357.
    static const int slot[GDI_PATTERN_COUNT] = {0, 1, 3, 2, 4, 5};
    if (kind < 0 || kind >= GDI_PATTERN_COUNT) return nullptr;
    return &g_GdiResources.m_PatternBrushes[slot[kind]];
}
