// The records a graph figure carries: its plane, ten graphs, 99 fill requests and the label
// font. Plain values, copied whole by assignment. The archive keeps their fields at the widths
// of the stored figures (GraphArchive.h); the graphs and fill requests are byte-packed.
#pragma once
#include "platform/afx/String.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

#include <cstddef>
#include <cstdint>

// What a graph's formulas define.
enum GraphMode : int32_t {
    kGraphUnused = -1,
    kGraphExplicit = 0,   // y = f(x)
    kGraphPolar = 1,      // r = f(t)
    kGraphParametric = 2, // x = f(s), y = g(s)
};

constexpr int kGraphItemCount = 10;
constexpr int kGraphPaintCount = 99;
constexpr int kBoundTextBytes = 21;
constexpr int kFormulaTextBytes = 256;
// The accuracy that stands for "Auto".
constexpr int32_t kGraphAccuracyAuto = 77;
// Ends the list of fill requests.
constexpr int32_t kGraphPaintEnd = -1;

struct GraphAxis {
    int32_t minx;
    int32_t maxx;
    int32_t miny;
    int32_t maxy;
    int32_t axisdisp;
    int32_t scaledisp;
    int32_t mainx;
    double spanmainx;
    int32_t labelx;
    int32_t subx;
    double spansubx;
    int32_t mainy;
    double spanmainy;
    int32_t labely;
    int32_t suby;
    double spansuby;
    double pitch;
    int32_t griddisp;
    // The axes' pen: its width pair is the line width index, its style is kept unused.
    LOGPEN logpen;
    int32_t arrowststyle;
    int32_t arrowstsize;
    int32_t arrowedstyle;
    int32_t arrowedsize;
};

#pragma pack(push, 1)
struct GraphItem {
    int32_t mode;
    int32_t grpdisp;
    char defmin[kBoundTextBytes];
    char defmax[kBoundTextBytes];
    int32_t rgnlinetype;
    int32_t accuracy;
    int32_t outsidedisp;
    char formula1[kFormulaTextBytes];
    char formula2[kFormulaTextBytes];
    char formuladst1[kFormulaTextBytes];
    char formuladst2[kFormulaTextBytes];
};

struct GraphPaint {
    int32_t grppaint;
    double posx;
    double posy;
    LOGBRUSH logbrush;
};
#pragma pack(pop)

static_assert(sizeof(LONG) == 4 && sizeof(int) == 4 && sizeof(BOOL) == 4,
              "stored figures hold 32-bit integers");
static_assert(sizeof(LOGPEN) == 16 && sizeof(LOGBRUSH) == 12, "pen and brush keep their 32-bit layouts");
static_assert(sizeof(GraphItem) == 1086 && offsetof(GraphItem, rgnlinetype) == 50 &&
                  offsetof(GraphItem, formula1) == 62 && offsetof(GraphItem, formuladst2) == 830,
              "GraphItem is byte-packed");
static_assert(sizeof(GraphPaint) == 32 && offsetof(GraphPaint, logbrush) == 20, "GraphPaint is byte-packed");

// The font of a graph's labels, and of a text figure's text.
struct CCharFont {
    int32_t point = 0; // tenths of a point; 0 = automatic
    CString face;      // cp932
    COLORREF rgb = 0;
    int32_t weight = 400;
    int32_t strikeout = 0;
    int32_t underline = 0;
    int32_t bold = 0; // what drawing goes by; weight follows it
    int32_t italic = 0;
};

// The defaults of a new graph figure: the plane -5..5 both ways with crossing ticks every 1,
// x labels below, y labels left, the grid at 1, black axes of width 1 without heads.
void InitGraphAxis(GraphAxis& axis);
// An unused graph with blank texts and the automatic accuracy.
void InitGraphItem(GraphItem& item);
// A fill request that ends the list.
void InitGraphPaint(GraphPaint& paint);

// Equal as the figure comparison takes them: a text up to its NUL, the rest field by field.
bool IsSameLogPen(const LOGPEN& a, const LOGPEN& b);
bool IsSameLogBrush(const LOGBRUSH& a, const LOGBRUSH& b);
bool IsSameGraphAxis(const GraphAxis& a, const GraphAxis& b);
bool IsSameGraphItem(const GraphItem& a, const GraphItem& b);
bool IsSameGraphPaint(const GraphPaint& a, const GraphPaint& b);
