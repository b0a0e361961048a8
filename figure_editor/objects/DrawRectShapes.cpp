// The curves, marks, polygons and the tangent and inscribed-circle constructions, with the
// three drawing operations they share: the closed point list, the turned ellipse and the
// angle mark. Construction points are over-handles in object units; an over-handle counts as
// stored when its offset is set, and as never stored when its reference size is not.
#include "figure_editor/objects/DrawObjEdit.h"
#include "figure_editor/objects/ScaleBy5.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/win/MulDiv.h"
#include "platform/win/Version.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace figure_edit;

namespace {

// The polygon page offers 3 to 99 corners.
const int kMinCorners = 3;
// GetRegularPolygon caps a larger stored count at this one but refuses a count below the minimum.
const int kMaxCorners = 99;
// The turned ellipse: 100 cubic pieces whose points serve as polygon vertices.
const int kEllipsePieces = 100;
// 301 points: three for each piece, as its fourth is the next piece's first, and one more that
// repeats the start to close the outline.
const int kEllipsePoints = 3 * kEllipsePieces + 1;
// The widest arc a metafile takes; a wider one is drawn as its chord's line there.
const int kMetafileArcLimit = 32767;

// Takes a copy, so the caller's point stays in object units for later geometry.
CPoint Scaled(CPoint p) {
    return ScalePointBy5(p);
}
CRect Scaled(CRect r) {
    return ScaleRectBy5(r);
}

// Metafiles of systems outside the NT family, and metafiles on NT, cannot hold large arcs.
bool IsMetafileMode(CDC* pDC) {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    // A failed version query also answers true, whatever the device context is.
    if (!GetVersionExA(&info) || info.dwPlatformId != VER_PLATFORM_WIN32_NT) return true;
    HDC h = pDC->m_hDC ? pDC->m_hDC : pDC->m_hAttribDC;
    const DWORD type = GetObjectType(h);
    return type == OBJ_METAFILE || type == OBJ_METADC || type == OBJ_ENHMETAFILE || type == OBJ_ENHMETADC;
}

// The differences are taken in 64 bits, so corners at opposite ends of the int range cannot
// overflow. A side of exactly 32767 still passes; 32768 does not.
bool IsOversized(const CRect& scaled) {
    return std::llabs((int64_t)scaled.right - scaled.left) > kMetafileArcLimit ||
           std::llabs((int64_t)scaled.bottom - scaled.top) > kMetafileArcLimit;
}

} // namespace

// ---------------------------------------------------------------- shared operations

namespace {

// A point turned by r degrees about (cx, cy), counter-clockwise on the screen.
CPoint Turned(const CPoint& p, double cx, double cy, int r) {
    // The angle is negated because y grows downwards. Turning (110, 100) by 90 about (100, 100)
    // gives c = 0 and s = -1, so the point lands at (100, 90), straight above the centre.
    const double phi = -r * kFigureTwoPi / 360, c = std::cos(phi), s = std::sin(phi);
    const double x = p.x - cx, y = p.y - cy;
    return CPoint(Trunc(cx + (x * c - y * s + 0.5)), Trunc(x * s + y * c + 0.5 + cy));
}

} // namespace

// Draws a closed list in object units: pts[n - 1] must repeat pts[0]. pBrush is only examined for
// a hatch; the fill uses whatever brush is selected in pDC, so the caller selects it first.
void CDrawRect::DrawPolygon(CDC* pDC, BOOL bFill, CBrush* pBrush, CPoint* pts, int n, int nRotate) {
    if (!pDC) return;
    const int oldBkMode = pDC->GetBkMode();
    LOGBRUSH lb{};
    // A hatch in opaque mode would paint the gaps between its lines with the background colour and
    // hide what lies below.
    if (pBrush && pBrush->GetSafeHandle() && pBrush->GetLogBrush(&lb) && lb.lbStyle == BS_HATCHED)
        pDC->SetBkMode(TRANSPARENT);
    if (pts && n > 1) {
        std::vector<CPoint> turned;
        CPoint* p = pts;
        if (nRotate != 0) {
            // The centre is in object units, so the turn has to come before the scaling.
            const double cx = GetCenterX(), cy = GetCenterY();
            turned.reserve(n);
            for (int i = 0; i < n; ++i) turned.push_back(Turned(pts[i], cx, cy, nRotate));
            p = turned.data();
        }
        // With no turn, p is the caller's own array and is scaled in place. Callers must take
        // bounds, radii or copies from the points before this call, and must not pass the same
        // list again.
        ScalePointsBy5(p, n);
        // Polygon closes the figure itself, so the repeated last point is left out: a triangle
        // comes in as n = 4 and fills with 3. Polyline does not close, so it needs all n, and it
        // draws the outline even when there is no fill.
        if (bFill) pDC->Polygon(p, n - 1);
        pDC->Polyline(p, n);
    }
    pDC->SetBkMode(oldBkMode);
}

// Takes the half axes and centre in object units and scales every point itself. All pieces are
// built on the unit circle, then stretched to the axes, turned by phi and moved to the centre.
void CDrawRect::DrawRotatedEllipse(CDC* pDC, int a, int b, int nRotate, int cx, int cy) {
    if (!pDC) return;
    // The first piece from (1, 0); the others are it turned by whole piece angles.
    const double e = kFigureTwoPi / kEllipsePieces;
    // The control points make the cubic meet the unit circle at its middle and leave its end along
    // the tangent. For x at the middle, (1 + 3 + 3 * x2 + cos e) / 8 = cos(e / 2), which solved
    // for x2 gives the line below; y1 and y2 satisfy the same condition for sin(e / 2).
    const double l = std::cos(e) + 1 - 2 * std::cos(e / 2);
    const double y1 = 4 * (2 * std::sin(e / 2) - std::sin(e)) / 3 - 4 * std::cos(e) * l / (3 * std::sin(e));
    const double x2 = (8 * std::cos(e / 2) - std::cos(e) - 4) / 3;
    const double y2 = std::sin(e) + 4 * std::cos(e) * l / (3 * std::sin(e));
    const double piece[3][2] = {{1, 0}, {1, y1}, {x2, y2}};
    const double phi = -nRotate * kFigureTwoPi / 360, cp = std::cos(phi), sp = std::sin(phi);
    const double ra = a - 0.5, rb = b - 0.5;
    CPoint pts[kEllipsePoints];
    auto place = [&](double u, double v) {
        CPoint p(Trunc(ra * cp * u - rb * sp * v + cx), Trunc(rb * cp * v + ra * sp * u + cy));
        return ScalePointBy5(p);
    };
    for (int i = 0; i < kEllipsePieces; ++i) {
        const double c = std::cos(i * e), s = std::sin(i * e);
        for (int j = 0; j < 3; ++j) {
            const double u = piece[j][0], v = piece[j][1];
            // The piece is turned on the unit circle, before place stretches it. Turning after the
            // stretch would carry the flat and the pointed parts of the ellipse to the wrong
            // places.
            pts[3 * i + j] = place(u * c - v * s, u * s + v * c);
        }
    }
    // The same arguments as for pts[0], so the rounded end falls exactly on the start and the
    // outline has no gap.
    pts[kEllipsePoints - 1] = place(1, 0);

    if (m_bBrush) {
        LOGBRUSH lb = m_logbrush;
        // A pattern number of 0 or more overrides the stored brush style with that hatch.
        if (m_nPattern >= 0) lb.lbStyle = BS_HATCHED, lb.lbHatch = (ULONG)m_nPattern;
        CBrush brush;
        if (!brush.CreateBrushIndirect(&lb)) return;
        const int oldBkMode = pDC->GetBkMode();
        if (lb.lbStyle == BS_HATCHED) pDC->SetBkMode(TRANSPARENT);
        {
            CSelected selected(pDC, &brush);
            pDC->Polygon(pts, kEllipsePoints - 1);
        }
        pDC->SetBkMode(oldBkMode);
    }
    pDC->Polyline(pts, kEllipsePoints);
}

// Marks the angle at corner k, counted from 1, with an arc of nRadius between the two sides that
// meet there. The corners come in object units and unturned. Types other than 1 and 11 draw
// nothing.
void CDrawRect::DrawAngleSign(CDC* pDC, int k, int nType, int nRadius, CPoint* pts, int n, int nRotate) {
    int R = nRadius;
    ScaleIntBy5(R);
    if (!pDC || !pts || n < 3 || R <= 0 || k < 1 || k > 3) return;
    if (nType != 1 && nType != 11) return;
    CPoint corner[3];
    const double cx = GetCenterX(), cy = GetCenterY();
    // Turned about the figure's centre first and scaled afterwards, as DrawPolygon does, so the
    // mark stays on the drawn corner.
    for (int i = 0; i < 3; ++i) corner[i] = Scaled(nRotate != 0 ? Turned(pts[i], cx, cy, nRotate) : pts[i]);
    // V is the marked corner, S and T the next two in cyclic order: k = 3 gives V = corner 3, S =
    // corner 1, T = corner 2.
    const CPoint V = corner[k - 1], S = corner[k % 3], T = corner[(k + 1) % 3];
    const int side = GetLineSide(S.x, S.y, T.x, T.y, V.x, V.y);
    if (side == 1) return;
    bool reverse;
    // On a vertical line S and T have equal x and only y can order them. The order matters because
    // Arc runs counter-clockwise from its first point to its second by default, so swapping them
    // gives the other part of the circle.
    if (S.x == T.x)
        reverse = (side == 0 && S.y < T.y) || (side == 2 && S.y >= T.y);
    else
        reverse = (side == 0 && S.x >= T.x) || (side == 2 && S.x < T.x);
    // Type 11 takes the part of the circle that type 1 leaves out.
    if (nType == 11) reverse = !reverse;
    const CRect square(Diff(V.x, R), Diff(V.y, R), Sum(V.x, R), Sum(V.y, R));
    if (reverse)
        pDC->Arc(&square, T, S);
    else
        pDC->Arc(&square, S, T);
}

// Fills pts with n + 1 points in object units, not yet turned, the last equal to the first as
// DrawPolygon expects. On FALSE pts is left as it was.
BOOL CDrawRect::GetRegularPolygon(std::vector<CPoint>& pts) {
    if (m_nCorners < kMinCorners) return FALSE;
    const int n = std::min(m_nCorners, kMaxCorners);
    const CPoint c = GetCenter();
    CPoint V0;
    // The first corner sets both size and direction: over-handle 1 when its offset is set,
    // otherwise a point derived from the ellipse in the figure's box.
    if (m_overSrc[0] != CSize(0, 0)) {
        V0 = GetOverHandlePoint(1);
    } else {
        const CSize half = GetHalfSize();
        const CPoint off = GetEllipsePoint(c.x, c.y, half.cx, half.cy, m_ptTopLeft.x, m_ptTopLeft.y);
        V0 = CPoint(Sum(m_ptTopLeft.x, off.x), Sum(m_ptTopLeft.y, off.y));
    }
    // Each corner is computed from the first, not from its neighbour, so rounding does not add up.
    // With 4 corners about (100, 100) and V0 at (150, 100), the next lies near (100, 150),
    // clockwise on the screen.
    const double step = kFigureTwoPi / n;
    const double ex = (double)V0.x - c.x, ey = (double)V0.y - c.y;
    pts.assign(1, V0);
    for (int i = 1; i < n; ++i)
        pts.emplace_back(Trunc(ex * std::cos(i * step) - ey * std::sin(i * step) + c.x),
                         Trunc(ex * std::sin(i * step) + ey * std::cos(i * step) + c.y));
    pts.push_back(V0);
    return TRUE;
}

// ---------------------------------------------------------------- the groups

void CDrawRect::DrawCurveKind(CDC* pDC, const DrawBox& box) {
    const CRect R = Scaled(box.pos);
    // Over-handles are numbered from 1, the array from 0.
    auto stored = [this](int n) { return m_overLen[n - 1] != CSize(0, 0); };
    const bool sector = m_nSubkind == 3 || m_nSubkind == 5;
    // A sector or arc between S and T, or the whole ellipse or outline when they are missing.
    auto sweep = [&](CPoint S, CPoint T, bool bothStored) {
        if (bothStored) {
            if (sector)
                pDC->Pie(&R, S, T);
            else
                pDC->Arc(&R, S, T);
        } else if (sector) {
            pDC->Ellipse(&R);
        } else {
            // Equal start and end points make Arc draw the whole outline. Ellipse would also fill
            // it with the selected brush, which an arc must not have.
            pDC->Arc(&R, S, S);
        }
    };
    switch (m_nSubkind) {
    case 1:
        pDC->Ellipse(&R);
        break;
    case 2:
        if (m_nRotate == 0) {
            pDC->Ellipse(&R);
        } else {
            const CPoint c = GetCenter();
            // Goes in unscaled, unlike R, because DrawRotatedEllipse scales its points itself.
            DrawRotatedEllipse(pDC, Trunc(GetHalfWidth()), Trunc(GetHalfHeight()), m_nRotate, c.x, c.y);
        }
        break;
    case 3:
    case 4:
        if (m_nHowto != 3) {
            sweep(Scaled(GetOverHandlePoint(1)), Scaled(GetOverHandlePoint(2)), stored(1) && stored(2));
            break;
        }
        {
            // Three points: the arc runs from over-handle 1 to over-handle 3.
            const bool meta = IsMetafileMode(pDC) && IsOversized(R);
            const CPoint S = Scaled(GetOverHandlePoint(1)), T = Scaled(GetOverHandlePoint(3));
            auto arc = [&](CPoint from, CPoint to) {
                if (meta) {
                    pDC->MoveTo(S);
                    pDC->LineTo(T);
                } else {
                    pDC->Arc(&R, from, to);
                }
            };
            if (T == CPoint(0, 0)) {
                if (sector)
                    pDC->Ellipse(&R);
                else
                    arc(S, S);
            } else if (stored(1) && stored(3) && m_overLen[0] != m_overLen[2]) {
                if (sector)
                    pDC->Pie(&R, S, T);
                else
                    arc(S, T);
            }
        }
        break;
    case 5:
    case 6: {
        // Construction 2 takes its ends from over-handles 2 and 3, the others from 1 and 2.
        const int s = m_nHowto == 2 ? 2 : 1, t = s + 1;
        sweep(Scaled(GetOverHandlePoint(s)), Scaled(GetOverHandlePoint(t)), stored(s) && stored(t));
        break;
    }
    default:
        break;
    }
}

void CDrawRect::DrawMarkKind(CDC* pDC, CBrush& brush, const DrawBox& box) {
    switch (m_nSubkind) {
    case 1:
    case 5: {
        const CRect R = Scaled(box.pos);
        pDC->Ellipse(&R);
        break;
    }
    case 2:
    case 6: {
        const CPoint M(Half(box.tl.x, box.tr.x), Half(box.tl.y, box.tr.y));
        CPoint pts[4] = {M, box.br, box.bl, M};
        DrawPolygon(pDC, m_bBrush, &brush, pts, 4, 0);
        break;
    }
    case 3:
    case 7: {
        const CRect R = Scaled(box.pos);
        pDC->Rectangle(&R);
        break;
    }
    case 4: {
        // The pixel past each end belongs to the cross.
        const CPoint tl = Scaled(box.tl), br = Scaled(box.br), tr = Scaled(box.tr), bl = Scaled(box.bl);
        pDC->MoveTo(tl);
        // LineTo leaves out its end point, so the target is moved one unit on after scaling; the
        // second stroke runs to the left, hence its x goes down.
        pDC->LineTo(Sum(br.x, 1), Sum(br.y, 1));
        pDC->MoveTo(tr);
        pDC->LineTo(Diff(bl.x, 1), Sum(bl.y, 1));
        break;
    }
    default:
        break;
    }
}

void CDrawRect::DrawPolygonKind(CDC* pDC, CBrush& brush, const DrawBox& box) {
    const CPoint &TL = box.tl, &TR = box.tr, &BL = box.bl, &BR = box.br;
    switch (m_nSubkind) {
    case 1:
    case 2: {
        CPoint pts[5] = {TL, TR, BR, BL, TL};
        DrawPolygon(pDC, m_bBrush, &brush, pts, 5, m_nRotate);
        break;
    }
    case 3: {
        // The bottom side ends at over-handle 1, the top side starts as far right of TL.
        const CPoint P = m_overSrc[0] == CSize(0, 0) ? BR : GetOverHandlePoint(1);
        // The shift that keeps the sides parallel. With TL.x = 0, BR.x = 100 and P.x = 70, d is
        // 30: the top runs from 30 to 100 and the bottom from 0 to 70. Without an offset P is BR,
        // d is 0 and a rectangle results.
        const int64_t d = (int64_t)BR.x - P.x;
        const CPoint top(ClampInt(TL.x + d), TL.y);
        CPoint pts[5] = {top, TR, CPoint(P.x, BR.y), BL, top};
        m_bDrawExtent = TRUE;
        // Must come before DrawPolygon, which may scale pts in place; the extent is kept in object
        // units and without the turn.
        m_rcDrawExtent = GetPointsBounds(pts, 5);
        DrawPolygon(pDC, m_bBrush, &brush, pts, 5, m_nRotate);
        break;
    }
    case 4: {
        const CPoint a(Half(TL.x, TR.x), Half(TL.y, TR.y)), b(Half(TR.x, BR.x), Half(TR.y, BR.y));
        const CPoint c(Half(BR.x, BL.x), Half(BR.y, BL.y)), d(Half(BL.x, TL.x), Half(BL.y, TL.y));
        CPoint pts[5] = {a, b, c, d, a};
        DrawPolygon(pDC, m_bBrush, &brush, pts, 5, m_nRotate);
        break;
    }
    case 5: {
        const CPoint P = GetOverHandlePoint(1), Q = GetOverHandlePoint(2);
        const int y0 = Half(TL.y, TR.y);
        // Only the x of each over-handle counts. Sorting them keeps the outline from crossing
        // itself when one is dragged past the other.
        const CPoint left(std::min(P.x, Q.x), y0), right(std::max(P.x, Q.x), y0);
        CPoint pts[5] = {left, right, BR, BL, left};
        DrawPolygon(pDC, m_bBrush, &brush, pts, 5, m_nRotate);
        break;
    }
    case 6: {
        CPoint tri[4];
        if (m_nHowto == 5) {
            tri[0] = GetOverHandlePoint(1), tri[1] = GetOverHandlePoint(2), tri[2] = GetOverHandlePoint(3);
        } else {
            const CPoint P = GetOverHandlePoint(1);
            // The apex stays on the top edge and follows only the x of over-handle 1.
            tri[0] = CPoint(P.x, TL.y), tri[1] = BR, tri[2] = BL;
        }
        tri[3] = tri[0];
        // The angle marks turn their own copy of the corners.
        CPoint corners[3] = {tri[0], tri[1], tri[2]};
        DrawPolygon(pDC, m_bBrush, &brush, tri, 4, m_nRotate);
        for (int k = 1; k <= 3; ++k)
            if (m_nAngleType[k - 1] > 0)
                DrawAngleSign(pDC, k, m_nAngleType[k - 1], MulDiv(m_nAngleRadius[k - 1], 960, 254), corners,
                              3, m_nRotate);
        break;
    }
    case 7: {
        std::vector<CPoint> pts;
        if (GetRegularPolygon(pts))
            DrawPolygon(pDC, m_bBrush, &brush, pts.data(), (int)pts.size(), m_nRotate);
        break;
    }
    default:
        break;
    }
}

// The polygons here are drawn with a turn of 0, so m_nRotate has no effect on these kinds.
void CDrawRect::DrawConstructionKind(CDC* pDC, CBrush& brush, const DrawBox& box) {
    const CRect R = Scaled(box.pos);
    switch (m_nSubkind) {
    case 1:
        if (m_nHowto == 1 || m_nHowto == 2) {
            pDC->Ellipse(&R);
            pDC->MoveTo(Scaled(GetOverHandlePoint(1)));
            pDC->LineTo(Scaled(GetOverHandlePoint(2)));
        } else if (m_nHowto == 3 || m_nHowto == 4) {
            pDC->Ellipse(&R);
            const CPoint P = GetOverHandlePoint(1), c = GetCenter();
            const CSize half = GetHalfSize();
            CPoint T1, T2;
            // When no tangent points are found, the ellipse stands alone.
            if (GetTangentPoints(c.x, c.y, half.cx, half.cy, P.x, P.y, &T1, &T2)) {
                pDC->MoveTo(Scaled(T1));
                pDC->LineTo(Scaled(P));
                pDC->LineTo(Scaled(T2));
            }
        }
        break;
    case 2:
    case 3: {
        CPoint tri[4] = {GetOverHandlePoint(1), GetOverHandlePoint(2), GetOverHandlePoint(3)};
        tri[3] = tri[0];
        CPoint m(0, 0);
        // The circle's box comes from the corners before the polygon scales them.
        if (m_nSubkind == 2) {
            const int r = Trunc(GetIncircle(tri[0], tri[1], tri[2], &m));
            const CRect circle = Scaled(CRect(Diff(m.x, r), Diff(m.y, r), ClampInt((int64_t)m.x + r + 1),
                                              ClampInt((int64_t)m.y + r + 1)));
            // The triangle goes first, since its fill would cover a circle drawn inside it. The
            // circumscribed circle below is drawn in the opposite order for the same reason.
            DrawPolygon(pDC, m_bBrush, &brush, tri, 4, 0);
            pDC->Ellipse(&circle);
        } else {
            const int r = Trunc(GetCircumcircle(tri[0], tri[1], tri[2], &m));
            const CRect circle = Scaled(CRect(Diff(m.x, r), Diff(m.y, r), ClampInt((int64_t)m.x + r + 2),
                                              ClampInt((int64_t)m.y + r + 2)));
            pDC->Ellipse(&circle);
            DrawPolygon(pDC, m_bBrush, &brush, tri, 4, 0);
        }
        break;
    }
    case 4: {
        std::vector<CPoint> V;
        if (!GetRegularPolygon(V)) break;
        const CPoint c = GetCenter();
        const double rv = GetDistance(c.x, c.y, V[0].x, V[0].y);
        const double hs = GetDistance(V[0].x, V[0].y, V[1].x, V[1].y) / 2;
        // Centre, side middle and corner form a right triangle, so the inscribed radius is the
        // root of rv² - hs². With rv = 50 and a side of 60, hs is 30 and k is 40. The lengths are
        // read before DrawPolygon scales V.
        const int64_t k = Trunc(std::sqrt(rv * rv - hs * hs));
        const CRect circle = Scaled(CRect(ClampInt(c.x - k - 1), ClampInt(c.y - k - 1), ClampInt(c.x + k + 1),
                                          ClampInt(c.y + k + 1)));
        DrawPolygon(pDC, m_bBrush, &brush, V.data(), (int)V.size(), 0);
        pDC->Ellipse(&circle);
        break;
    }
    case 5: {
        pDC->Ellipse(&R);
        std::vector<CPoint> V;
        if (!GetRegularPolygon(V)) break;
        ScalePointsBy5(V.data(), (int)V.size());
        // Only the outline is drawn, so the filled ellipse stays visible inside the polygon.
        pDC->Polyline(V.data(), (int)V.size());
        break;
    }
    default:
        break;
    }
}
