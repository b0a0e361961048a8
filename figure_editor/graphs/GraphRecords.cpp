/*
 * Sets the records of a graph figure to their defaults and compares them field by field. The three
 * initializers write every field of their record, so they can run on raw storage. The axis and
 * fill request comparisons hand their pen and brush to the two GDI record comparisons. Nothing
 * here keeps state, so the calls need no order.
 */
#include "figure_editor/graphs/GraphRecords.h"

#include <cstring>

void InitGraphAxis(GraphAxis& axis) {
    axis.minx = -5;
    axis.maxx = 5;
    axis.miny = -5;
    axis.maxy = 5;
    axis.axisdisp = 1;
    axis.scaledisp = 1;
    axis.mainx = 3;
    axis.spanmainx = 1.0;
    axis.labelx = 2;
    // Style 0 draws no sub ticks, and a zero span also works out to a zero step in the renderer,
    // which skips it.
    axis.subx = 0;
    axis.spansubx = 0.0;
    axis.mainy = 3;
    axis.spanmainy = 1.0;
    axis.labely = 1;
    axis.suby = 0;
    axis.spansuby = 0.0;
    axis.pitch = 1.0;
    axis.griddisp = 1;
    axis.logpen.lopnStyle = 0;
    axis.logpen.lopnWidth = {1, 1};
    axis.logpen.lopnColor = 0;
    axis.arrowststyle = 0;
    axis.arrowstsize = 0;
    axis.arrowedstyle = 0;
    axis.arrowedsize = 0;
}

void InitGraphItem(GraphItem& item) {
    item.mode = kGraphUnused;
    item.grpdisp = 0;
    // The blanks fill the whole block, last byte included, so there is no NUL: readers must bound
    // these texts by their block size.
    std::memset(item.defmin, ' ', sizeof item.defmin);
    std::memset(item.defmax, ' ', sizeof item.defmax);
    item.rgnlinetype = 0;
    item.accuracy = kGraphAccuracyAuto;
    item.outsidedisp = 1;
    std::memset(item.formula1, ' ', sizeof item.formula1);
    std::memset(item.formula2, ' ', sizeof item.formula2);
    std::memset(item.formuladst1, ' ', sizeof item.formuladst1);
    std::memset(item.formuladst2, ' ', sizeof item.formuladst2);
}

void InitGraphPaint(GraphPaint& paint) {
    paint.grppaint = kGraphPaintEnd;
    paint.posx = 0.0;
    paint.posy = 0.0;
    paint.logbrush.lbStyle = 0;
    paint.logbrush.lbColor = 0xFFFFFF;
    paint.logbrush.lbHatch = 0;
}

namespace {

// Graph texts compare as C strings within their blocks.
template <size_t N> bool SameText(const char (&a)[N], const char (&b)[N]) {
    // Stops at the first NUL, so leftover bytes behind it do not count, and at N bytes, so a block
    // without a NUL is not overrun.
    return std::strncmp(a, b, N) == 0;
}

} // namespace

bool IsSameLogPen(const LOGPEN& a, const LOGPEN& b) {
    return a.lopnStyle == b.lopnStyle && a.lopnColor == b.lopnColor && a.lopnWidth.x == b.lopnWidth.x &&
           a.lopnWidth.y == b.lopnWidth.y;
}

bool IsSameLogBrush(const LOGBRUSH& a, const LOGBRUSH& b) {
    return a.lbStyle == b.lbStyle && a.lbColor == b.lbColor && a.lbHatch == b.lbHatch;
}

bool IsSameGraphAxis(const GraphAxis& a, const GraphAxis& b) {
    // Compared by field because the struct is not packed: the bytes between an int and a following
    // double may differ in equal records.
    return a.minx == b.minx && a.maxx == b.maxx && a.miny == b.miny && a.maxy == b.maxy &&
           a.axisdisp == b.axisdisp && a.scaledisp == b.scaledisp && a.mainx == b.mainx &&
           a.spanmainx == b.spanmainx && a.labelx == b.labelx && a.subx == b.subx &&
           a.spansubx == b.spansubx && a.mainy == b.mainy && a.spanmainy == b.spanmainy &&
           a.labely == b.labely && a.suby == b.suby && a.spansuby == b.spansuby && a.pitch == b.pitch &&
           a.griddisp == b.griddisp && IsSameLogPen(a.logpen, b.logpen) && a.arrowststyle == b.arrowststyle &&
           a.arrowstsize == b.arrowstsize && a.arrowedstyle == b.arrowedstyle &&
           a.arrowedsize == b.arrowedsize;
}

bool IsSameGraphItem(const GraphItem& a, const GraphItem& b) {
    return a.mode == b.mode && a.grpdisp == b.grpdisp && SameText(a.defmin, b.defmin) &&
           SameText(a.defmax, b.defmax) && a.rgnlinetype == b.rgnlinetype && a.accuracy == b.accuracy &&
           a.outsidedisp == b.outsidedisp && SameText(a.formula1, b.formula1) &&
           SameText(a.formula2, b.formula2) && SameText(a.formuladst1, b.formuladst1) &&
           SameText(a.formuladst2, b.formuladst2);
}

bool IsSameGraphPaint(const GraphPaint& a, const GraphPaint& b) {
    // Aligned copies, since a reference into the byte-packed record could be misaligned.
    const LOGBRUSH ba = a.logbrush, bb = b.logbrush;
    return a.grppaint == b.grppaint && a.posx == b.posx && a.posy == b.posy && IsSameLogBrush(ba, bb);
}
