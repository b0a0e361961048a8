// The rectangle figures' handles and hit region by kind, their copies, and the turn of points
// about a figure's centre.
#include "figure_editor/objects/DrawObjEdit.h"
#include "figure_editor/objects/ShapeCodes.h"

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace figure_edit;

namespace {

// The band round a line reaches half its pen width and three units more on either side.
const int kLineBandSlack = 6;

bool IsLine(const CDrawObj& o) {
    return o.m_nGroup == kGroupLines && o.m_nSubkind >= 1 && o.m_nSubkind <= 7;
}

// A line's handle 2 is its end at the box's bottom-right.
int BoxHandleOf(const CDrawObj& o, int nHandle) {
    return IsLine(o) && nHandle == 2 ? 5 : nHandle;
}

// The handle counts by kind: per method where the method adds defining points.
struct HandleCount {
    int group, firstSubkind, lastSubkind;
    int howto; // 0: any method
    int count;
};
// The first matching row wins, so a row for one method or subkind must stand before the general
// row that also covers it. Polygon subkind 6 has 11 handles under method 5 and 9 under any other;
// the lines' row for subkind 3 would never be reached after the row for 1 to 7.
const HandleCount kHandleCounts[] = {
    {kGroupLines, 3, 3, 0, 10},    {kGroupLines, 1, 7, 0, 2},     {kGroupCurves, 1, 1, 2, 9},
    {kGroupCurves, 1, 1, 3, 10},   {kGroupCurves, 1, 1, 4, 11},   {kGroupCurves, 2, 2, 2, 9},
    {kGroupCurves, 3, 4, 3, 11},   {kGroupCurves, 3, 4, 0, 10},   {kGroupCurves, 5, 6, 2, 11},
    {kGroupCurves, 5, 6, 0, 10},   {kGroupPolygons, 1, 2, 2, 9},  {kGroupPolygons, 3, 3, 0, 9},
    {kGroupPolygons, 7, 7, 0, 9},  {kGroupPolygons, 5, 5, 0, 10}, {kGroupPolygons, 6, 6, 5, 11},
    {kGroupPolygons, 6, 6, 0, 9},  {kGroupTangents, 1, 1, 3, 9},  {kGroupTangents, 1, 1, 4, 9},
    {kGroupTangents, 1, 1, 0, 10}, {kGroupTangents, 2, 3, 0, 11}, {kGroupTangents, 4, 5, 0, 9},
    {kGroupSolids, 1, 6, 0, 10},   {kGroupSolids, 7, 7, 2, 10},   {kGroupSolids, 7, 7, 0, 9},
};

} // namespace

int CDrawRect::GetHandleCount() {
    for (const HandleCount& h : kHandleCounts)
        if (m_nGroup == h.group && m_nSubkind >= h.firstSubkind && m_nSubkind <= h.lastSubkind &&
            (h.howto == 0 || h.howto == m_nHowto))
            return h.count;
    // A kind or method without a row has the base class's count.
    return CDrawObj::GetHandleCount();
}

// This, GetHandleCursor and MoveHandleTo must translate the number in the same way, or a line's
// handle 2 would be shown in one place and dragged as another.
CPoint CDrawRect::GetHandle(int nHandle) {
    return CDrawObj::GetHandle(BoxHandleOf(*this, nHandle));
}

HCURSOR CDrawRect::GetHandleCursor(int nHandle) {
    return CDrawObj::GetHandleCursor(BoxHandleOf(*this, nHandle));
}

void CDrawRect::MoveHandleTo(int nHandle, CPoint point, CGorvanView* pView) {
    CDrawObj::MoveHandleTo(BoxHandleOf(*this, nHandle), point, pView);
}

// The hit region is built in object units: a band for lines, an ellipse for curves, the four
// corners for the rest. The rectangle hits when any part of it lies in the region.
BOOL CDrawRect::HitTest(const CRect& rect, CGorvanView*) {
    CRgn rgn;
    BOOL made;
    if (m_nGroup == kGroupLines) {
        // A pen width of 4 gives (4 + 6) / 2 = 5 units on either side.
        int d = (m_logpen.lopnWidth.x + kLineBandSlack) / 2;
        int e = (m_logpen.lopnWidth.y + kLineBandSlack) / 2;
        // Ends 1 and 5 lie on the diagonal from top-left to bottom-right, whichever way the line
        // runs.
        const bool mainDiagonal = m_nEdHandle == 1 || m_nEdHandle == 5;
        const CPoint A = mainDiagonal ? m_ptTopLeft : m_ptTopRight;
        const CPoint B = mainDiagonal ? m_ptBottomRight : m_ptBottomLeft;
        POINT pts[4] = {A, A, B, B};
        auto at = [](const CPoint& p, int64_t dx, int64_t dy) {
            return POINT{ClampInt(p.x + dx), ClampInt(p.y + dy)};
        };
        // Upright and level lines are taken first, because the slopes below divide by run and by
        // rise.
        if (A.x == B.x) {
            pts[0] = at(A, -d, 0), pts[1] = at(A, d, 0), pts[2] = at(B, d, 0), pts[3] = at(B, -d, 0);
        } else if (A.y == B.y) {
            pts[0] = at(A, 0, -e), pts[1] = at(A, 0, e), pts[2] = at(B, 0, e), pts[3] = at(B, 0, -e);
        } else {
            // The band's corners lie across the segment, its width shared out by the slope.
            const double run = (double)B.x - A.x, rise = (double)B.y - A.y;
            // From (0,0) to (100,50) the slope is 0.5, so with d and e both 5, d shrinks to 2 and
            // e stays 5. The corners are (2,-5), (-2,5), (98,55) and (102,45).
            const double m = rise / run;
            if (std::fabs(m) > 1)
                e = Trunc(d * std::fabs(run / rise));
            else
                d = Trunc(std::fabs(m) * d);
            // The signs follow the slope so that the offset lies across the line and not along it.
            if (m < 0) {
                pts[0] = at(A, -d, -e), pts[1] = at(A, d, e), pts[2] = at(B, d, e), pts[3] = at(B, -d, -e);
            } else {
                pts[0] = at(A, d, -e), pts[1] = at(A, -d, e), pts[2] = at(B, -d, e), pts[3] = at(B, d, -e);
            }
        }
        made = rgn.CreatePolygonRgn(pts, 4, ALTERNATE);
    } else if (m_nGroup == kGroupCurves) {
        // The whole ellipse filling the box counts, its inside included, for each curve subkind.
        made = rgn.CreateEllipticRgnIndirect(&m_position);
    } else {
        const POINT pts[] = {m_ptTopLeft, m_ptTopRight, m_ptBottomRight, m_ptBottomLeft};
        made = rgn.CreatePolygonRgn(pts, 4, ALTERNATE);
    }
    if (!made) return FALSE;
    return rgn.RectInRegion(&rect) ? TRUE : FALSE;
}

CDrawObj* CDrawRect::Clone(CGorvanDoc* pDoc) {
    std::unique_ptr<CDrawRect> copy(
        new CDrawRect(m_position, m_ptTopLeft, m_ptTopRight, m_ptBottomLeft, m_ptBottomRight));
    CopyArchivedFields(*this, *copy);
    // The unique_ptr gives up the copy only after Add returns, so an exception there does not leak
    // it.
    if (pDoc) pDoc->Add(copy.get());
    return copy.release();
}

// Turns the points in place about the centre of the box between the top-left and bottom-right
// corners. With y growing downward, positive degrees turn counterclockwise: about (100,100), 90
// degrees takes (110,100) to (100,90). A single point is left as it is.
void CDrawObj::RotatePoints(CPoint* pts, int n, int nDegrees) {
    if (!pts || n <= 1 || nDegrees == 0) return;
    const CRect box(m_ptTopLeft.x, m_ptTopLeft.y, m_ptBottomRight.x, m_ptBottomRight.y);
    const double cx = GetRectCenterX(box), cy = GetRectCenterY(box);
    const double phi = -nDegrees * kFigureTwoPi / 360;
    const double c = std::cos(phi), s = std::sin(phi);
    for (int i = 0; i < n; ++i) {
        const double x = pts[i].x - cx, y = pts[i].y - cy;
        // The added 0.5 makes the truncation round positive coordinates to the nearest unit. Both
        // results use x and y saved beforehand, so writing the point does not disturb them.
        pts[i] = CPoint(Trunc(cx + (x * c - y * s + 0.5)), Trunc(cy + (x * s + y * c + 0.5)));
    }
}
