// The graph records in the figure archive, little-endian at the widths of the stored figures:
// a plane of 118 bytes, graphs of 1086, fill requests of 32. Flags kept as WORDs write their
// low 16 bits and read back zero-extended. Reading throws the archive's exceptions; a record
// keeps the fields read before a failure.
#pragma once
#include "figure_editor/graphs/GraphRecords.h"
#include "platform/afx/Archive.h"

constexpr int kGraphAxisArchiveBytes = 118;
constexpr int kGraphItemArchiveBytes = 1086;
constexpr int kGraphPaintArchiveBytes = 32;

// A flag or count that the archive keeps in 16 bits.
inline void WriteWordValue(CArchive& ar, int32_t v) {
    ar << (WORD)(v & 0xFFFF);
}
inline int32_t ReadWordValue(CArchive& ar) {
    WORD w;
    ar >> w;
    return (int32_t)w;
}

// The structures the archive keeps raw: four and three LONGs.
void WriteLogPen(CArchive& ar, const LOGPEN& pen);
void ReadLogPen(CArchive& ar, LOGPEN& pen);
void WriteLogBrush(CArchive& ar, const LOGBRUSH& brush);
void ReadLogBrush(CArchive& ar, LOGBRUSH& brush);

void WriteGraphAxis(CArchive& ar, const GraphAxis& axis);
void ReadGraphAxis(CArchive& ar, GraphAxis& axis);
void WriteGraphItem(CArchive& ar, const GraphItem& item);
void ReadGraphItem(CArchive& ar, GraphItem& item);
void WriteGraphPaint(CArchive& ar, const GraphPaint& paint);
void ReadGraphPaint(CArchive& ar, GraphPaint& paint);
