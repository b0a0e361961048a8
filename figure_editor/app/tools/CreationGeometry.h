// What the creation tool works out for itself while a construction goes on: whether two lines
// are parallel and where they cross, a rectangle from two presses, where a same-length copy or a
// perpendicular goes, and the triangle placed from typed values. Object units throughout;
// integer results are truncated toward zero.
#pragma once
#include "platform/afx/String.h"
#include "platform/win/Rect.h"

// Coordinates within this distance count as equal in the parallel test.
constexpr int kParallelTolerance = 2;

// Line one through (x1, y1)-(x2, y2), line two through (x3, y3)-(x4, y4): parallel when both are
// vertical or both horizontal (within the tolerance), or their slopes are exactly equal.
BOOL AreLinesParallel(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

// Where the two lines cross; FALSE (and the point untouched) when they do not cross in one point
// an int can hold: parallel lines, or a crossing too far away.
BOOL IntersectLines(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, CPoint* pCross);

// The normalised rectangle of two points; returns the box handle at which the first point lies
// (1 top-left, 3 top-right, 5 bottom-right, 7 bottom-left).
int RectFromPoints(int x1, int y1, int x2, int y2, CRect* pRect);

// The four corners of a box in the order top-left, top-right, bottom-left, bottom-right.
struct CCorners {
    CPoint tl, tr, bl, br;
};

// The corner at a line's start handle (1, 3, 5 or 7; any other handle is the top-left corner),
// and the corner diagonally opposite it.
CPoint CornerAtHandle(const CCorners& c, int nHandle);
CPoint OppositeCorner(const CCorners& c, int nHandle);

// The corners moved by one offset.
CCorners OffsetCorners(const CCorners& c, CSize offset);

// A line figure placed from one end to the other: its corners and end handles.
struct CLinePlacement {
    CCorners corners;
    int nStart;
    int nEnd;
};

// The perpendicular from P whose foot is F: P lies at the start handle.
CLinePlacement PerpendicularPlacement(CPoint p, CPoint foot);

// The triangle placed from the three points of the typed-values preview (bottom-left,
// bottom-right, apex): its box, the apex as an offset from the top-left corner, and the fixed
// aspect ratio width / height as it is stored, rounded to five decimals through its text (0,
// free, for a flat triangle).
struct CTypedTriangle {
    CRect box;
    CSize apex;
    double dAspect;
    CString strAspect;
};
CTypedTriangle TypedTriangleFromPoints(const CPoint pts[3]);
