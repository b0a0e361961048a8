/*
 * Stores and restores the plane, graph and fill records of function graphs field by field. The
 * stream carries no tags or lengths, so each reader has to take the fields in the order and at the
 * widths its writer used; a change on one side shifts everything after it. The pen and brush
 * helpers serve the plane and fill records.
 */
#include "figure_editor/graphs/GraphArchive.h"

namespace {

int32_t ReadLong(CArchive& ar) {
    int32_t v;
    ar >> v;
    return v;
}

double ReadDouble(CArchive& ar) {
    double v;
    ar >> v;
    return v;
}

} // namespace

// Fields go out one at a time as 32-bit values, which keeps structure padding and platform type
// sizes out of the archive.
void WriteLogPen(CArchive& ar, const LOGPEN& pen) {
    ar << (int32_t)pen.lopnStyle << (int32_t)pen.lopnWidth.x << (int32_t)pen.lopnWidth.y
       << (int32_t)pen.lopnColor;
}

void ReadLogPen(CArchive& ar, LOGPEN& pen) {
    pen.lopnStyle = (UINT)ReadLong(ar);
    pen.lopnWidth.x = ReadLong(ar);
    pen.lopnWidth.y = ReadLong(ar);
    // The cast back restores the same 32 bits, so a colour with its top bit set survives the
    // signed trip.
    pen.lopnColor = (COLORREF)ReadLong(ar);
}

void WriteLogBrush(CArchive& ar, const LOGBRUSH& brush) {
    ar << (int32_t)brush.lbStyle << (int32_t)brush.lbColor << (int32_t)brush.lbHatch;
}

void ReadLogBrush(CArchive& ar, LOGBRUSH& brush) {
    brush.lbStyle = (UINT)ReadLong(ar);
    brush.lbColor = (COLORREF)ReadLong(ar);
    brush.lbHatch = (ULONG)ReadLong(ar);
}

void WriteGraphAxis(CArchive& ar, const GraphAxis& a) {
    // Without casts, the member's declared type decides how many bytes are written, so changing a
    // type in GraphAxis changes the record.
    ar << a.minx << a.maxx << a.miny << a.maxy;
    WriteWordValue(ar, a.axisdisp);
    WriteWordValue(ar, a.scaledisp);
    ar << a.mainx << a.spanmainx << a.labelx << a.subx << a.spansubx;
    ar << a.mainy << a.spanmainy << a.labely << a.suby << a.spansuby;
    ar << a.pitch;
    WriteWordValue(ar, a.griddisp);
    WriteLogPen(ar, a.logpen);
    ar << a.arrowststyle << a.arrowstsize << a.arrowedstyle << a.arrowedsize;
}

void ReadGraphAxis(CArchive& ar, GraphAxis& a) {
    a.minx = ReadLong(ar);
    a.maxx = ReadLong(ar);
    a.miny = ReadLong(ar);
    a.maxy = ReadLong(ar);
    // A flag written as -1 comes back as 65535, so test it for nonzero rather than for a
    // particular value.
    a.axisdisp = ReadWordValue(ar);
    a.scaledisp = ReadWordValue(ar);
    a.mainx = ReadLong(ar);
    a.spanmainx = ReadDouble(ar);
    a.labelx = ReadLong(ar);
    a.subx = ReadLong(ar);
    a.spansubx = ReadDouble(ar);
    a.mainy = ReadLong(ar);
    a.spanmainy = ReadDouble(ar);
    a.labely = ReadLong(ar);
    a.suby = ReadLong(ar);
    a.spansuby = ReadDouble(ar);
    a.pitch = ReadDouble(ar);
    a.griddisp = ReadWordValue(ar);
    ReadLogPen(ar, a.logpen);
    a.arrowststyle = ReadLong(ar);
    a.arrowstsize = ReadLong(ar);
    a.arrowedstyle = ReadLong(ar);
    a.arrowedsize = ReadLong(ar);
}

// The packed members are copied out and in by value: no reference may bind to them.
void WriteGraphItem(CArchive& ar, const GraphItem& item) {
    ar << (int32_t)item.mode << (int32_t)item.grpdisp;
    // The text arrays are written whole, whatever the length of their text, so their declared
    // sizes are part of the format.
    ar.Write(item.defmin, sizeof item.defmin);
    ar.Write(item.defmax, sizeof item.defmax);
    ar << (int32_t)item.rgnlinetype << (int32_t)item.accuracy << (int32_t)item.outsidedisp;
    ar.Write(item.formula1, sizeof item.formula1);
    ar.Write(item.formula2, sizeof item.formula2);
    ar.Write(item.formuladst1, sizeof item.formuladst1);
    ar.Write(item.formuladst2, sizeof item.formuladst2);
}

void ReadGraphItem(CArchive& ar, GraphItem& item) {
    // Numbers are kept as read; when drawing, DrawGraph skips an unknown mode and Divisions treats
    // an accuracy out of range as Auto.
    item.mode = ReadLong(ar);
    item.grpdisp = ReadLong(ar);
    ar.Read(item.defmin, sizeof item.defmin);
    ar.Read(item.defmax, sizeof item.defmax);
    item.rgnlinetype = ReadLong(ar);
    item.accuracy = ReadLong(ar);
    item.outsidedisp = ReadLong(ar);
    ar.Read(item.formula1, sizeof item.formula1);
    ar.Read(item.formula2, sizeof item.formula2);
    ar.Read(item.formuladst1, sizeof item.formuladst1);
    ar.Read(item.formuladst2, sizeof item.formuladst2);
}

void WriteGraphPaint(CArchive& ar, const GraphPaint& paint) {
    ar << (int32_t)paint.grppaint << (double)paint.posx << (double)paint.posy;
    const LOGBRUSH brush = paint.logbrush;
    WriteLogBrush(ar, brush);
}

void ReadGraphPaint(CArchive& ar, GraphPaint& paint) {
    paint.grppaint = ReadLong(ar);
    paint.posx = ReadDouble(ar);
    paint.posy = ReadDouble(ar);
    // The local gives ReadLogBrush something a reference can bind to; if a read throws midway,
    // paint.logbrush keeps its earlier value.
    LOGBRUSH brush;
    ReadLogBrush(ar, brush);
    paint.logbrush = brush;
}
