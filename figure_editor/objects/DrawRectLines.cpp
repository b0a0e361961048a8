// The lines: one segment between the two end handles (a coil for the spring, a wave for the
// patterned styles, a second segment for the two-lines kind), then the equal-length marks and
// the arrowheads at both ends. Geometry is in object units, multiplied by 5 at each call.
#include "figure_editor/objects/DrawObjEdit.h"
#include "figure_editor/objects/ScaleBy5.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "figure_editor/objects/renderers/LinePatternRenderer.h"
#include "figure_editor/objects/renderers/Spring.h"
#include "platform/win/MulDiv.h"

#include <cmath>
#include <cstdint>

using namespace figure_edit;

namespace {

const int kLineSpring = 7;
const int kLineTwoLines = 3;

// Arrowheads stand on a base of 2.5 mm; their length and width take 3/5, 4/5 or all of it.
const int kArrowBase = MulDiv(250, 96, 2540);
const double kArrowSteps[] = {3.0 / 5, 4.0 / 5, 1.0};
const int kArrowSizeCount = 9;
// A mark reaches 1.2 mm to each side of the line; marks stand 2 × 0.4 mm apart.
const int kMarkHalfLength = MulDiv(120, 96, 2540);
const int kMarkSpacing = MulDiv(40, 96, 2540);

// Differences of one unit or less count as none where a direction is judged.
double Significant(double d) {
    return std::fabs(d) <= 1 ? 0.0 : d;
}

bool IsCorner(int n) {
    return n == 1 || n == 3 || n == 5 || n == 7;
}

// The end handle of a line; a line that has none stored runs to the box's bottom-right.
int EndHandleOf(int nEdHandle) {
    return IsCorner(nEdHandle) ? nEdHandle : 5;
}

CPoint Scaled(CPoint p) {
    return ScalePointBy5(p);
}

} // namespace

int CDrawRect::ArrowCorner(int nEnd) const {
    // A start not stored lies opposite the end.
    const int end = EndHandleOf(m_nEdHandle);
    const int start = IsCorner(m_nStHandle) ? m_nStHandle : end > 4 ? end - 4 : end + 4;
    if (nEnd == 0) return start;
    return start + 4 > 8 ? start - 4 : start + 4;
}

void CDrawRect::DrawLineKind(CDC* pDC, CPen& pen, DrawBox& box) {
    if (m_nSubkind < 1 || m_nSubkind > 7) return;
    const CRect& r = box.pos;
    CPoint P1, P2;
    switch (EndHandleOf(m_nEdHandle)) {
    case 1:
        P1 = CPoint(r.right, r.bottom), P2 = CPoint(r.left, r.top);
        break;
    case 3:
        P1 = CPoint(r.left, r.bottom), P2 = CPoint(r.right, r.top);
        break;
    case 7:
        P1 = CPoint(r.right, r.top), P2 = CPoint(r.left, r.bottom);
        break;
    default:
        P1 = CPoint(r.left, r.top), P2 = CPoint(r.right, r.bottom);
        break;
    }
    const CPoint S1 = Scaled(P1), S2 = Scaled(P2);
    if ((UINT)m_logpen.lopnStyle < 5) {
        if (m_nSubkind == kLineSpring) {
            CSpring spring;
            spring.SetEndPoints(S1, S2);
            int radius = MulDiv(m_nSpringRadiusY, 960, 254);
            spring.SetRadius(ScaleIntBy5(radius), m_dSpringRatio);
            spring.SetTurns(m_nSpringRoll);
            spring.SetWinding(m_nSpringHidden);
            spring.SetPadding(m_dSpringPadding * 960 / 720 * 5);
            spring.Draw(pDC);
        } else {
            pDC->MoveTo(S1);
            pDC->LineTo(S2);
        }
    } else {
        CLinePatternRenderer().Draw(pDC, &pen, S1.x, S1.y, S2.x, S2.y, 0, 0);
    }
    if (m_nMarkStyle > 0) DrawLineMarks(pDC, m_nMarkStyle);
    if (m_nStArrowStyle > 0) DrawArrow(pDC, 0, m_nStArrowStyle, m_nStArrowSize, P1.x, P1.y);
    if (m_nEdArrowStyle > 0) DrawArrow(pDC, 1, m_nEdArrowStyle, m_nEdArrowSize, P2.x, P2.y);
    if (m_nSubkind == kLineTwoLines && m_overLen[1] != CSize(0, 0)) {
        pDC->MoveTo(Scaled(GetOverHandlePoint(1)));
        pDC->LineTo(Scaled(GetOverHandlePoint(2)));
    }
}

void CDrawRect::DrawLineMarks(CDC* pDC, int nCount) {
    if (!pDC || nCount < 1 || nCount > 3) return;
    const CRect& r = m_position;
    const double dx = (double)r.right - r.left, dy = (double)r.bottom - r.top;
    const double L = std::hypot(dx, dy);
    // A line of no length has no direction to mark across.
    if (!(L > 0)) return;
    // From the line's lower end toward its upper end.
    const int st = ArrowCorner(0);
    CPoint B;
    double Dx, Dy;
    if (st == 1 || st == 5)
        B = CPoint(r.right, r.bottom), Dx = -dx / L, Dy = -dy / L;
    else
        B = CPoint(r.left, r.bottom), Dx = dx / L, Dy = -dy / L;
    const double gap = 2.0 * kMarkSpacing;
    double ts[3];
    const int n = nCount;
    if (n == 1) ts[0] = L / 2;
    if (n == 2) ts[0] = L / 2 - kMarkSpacing, ts[1] = L / 2 + kMarkSpacing;
    if (n == 3) ts[0] = L / 2 - gap, ts[1] = L / 2, ts[2] = L / 2 + gap;
    const double h = kMarkHalfLength;
    for (int i = 0; i < n; ++i) {
        const double t = ts[i];
        CPoint a(Sum(Trunc(t * Dx - h * Dy), B.x), Sum(Trunc(t * Dy + h * Dx), B.y));
        CPoint b(Sum(Trunc(t * Dx + h * Dy), B.x), Sum(Trunc(t * Dy - h * Dx), B.y));
        pDC->MoveTo(Scaled(a));
        pDC->LineTo(Scaled(b));
    }
}

void CDrawRect::DrawArrow(CDC* pDC, int nEnd, int nStyle, int nSize, int x, int y) {
    if (!pDC) return;
    if (nStyle == 5 || nStyle == 6) {
        DrawRightAngleEnd(pDC, nEnd, nSize, x, y, nStyle == 6);
        return;
    }
    if (nStyle < 1 || nStyle > 5 || nSize < 0 || nSize >= kArrowSizeCount) return;
    const int c = ArrowCorner(nEnd);
    const double len = kArrowBase * kArrowSteps[nSize % 3], wid = kArrowBase * kArrowSteps[nSize / 3];
    const CRect& r = m_position;
    const double dx = Significant((double)r.right - r.left), dy = Significant((double)r.bottom - r.top);
    if (dx == 0 && dy == 0) return;
    const int k = Trunc(wid / 2);

    CPoint pts[5];
    if (dx != 0 && dy != 0) {
        // In the frame of the line: from its other end B along U toward the head.
        const double L = std::hypot(dx, dy);
        CPoint B;
        double Ux, Uy;
        switch (c) {
        case 1:
            B = CPoint(r.right, r.bottom), Ux = -dx / L, Uy = -dy / L;
            break;
        case 3:
            B = CPoint(r.left, r.bottom), Ux = dx / L, Uy = -dy / L;
            break;
        case 5:
            B = CPoint(r.left, r.top), Ux = dx / L, Uy = dy / L;
            break;
        case 7:
            B = CPoint(r.right, r.top), Ux = -dx / L, Uy = dy / L;
            break;
        default:
            return;
        }
        auto P = [&](double s, double w) {
            return CPoint(Trunc(s * Ux - w * Uy + B.x), Trunc(s * Uy + w * Ux + B.y));
        };
        const double a = Trunc(L), b = Trunc(L - len), m = (a + b) / 2;
        switch (nStyle) {
        case 1:
            pts[1] = P(b, k), pts[2] = P(b, 0), pts[3] = P(b, -k);
            break;
        case 2:
            pts[1] = P(b, k), pts[2] = P(a, 0), pts[3] = P(b, -k);
            break;
        case 3:
            pts[1] = P(b, k), pts[2] = P(m, 0), pts[3] = P(b, -k);
            break;
        default:
            pts[1] = P(m, k), pts[2] = P(b, 0), pts[3] = P(m, -k);
            break;
        }
        pts[0] = pts[4] = P(a, 0);
    } else {
        // Along an axis: the head points outward, its back toward the line's other end.
        const bool horizontal = dy == 0;
        int e;
        if (horizontal)
            e = c == 1 || c == 7 ? 1 : c == 3 || c == 5 ? -1 : 0;
        else
            e = c == 1 || c == 3 ? 1 : c == 5 || c == 7 ? -1 : 0;
        if (e == 0) return;
        auto at = [&](int64_t along, int64_t across) {
            return horizontal ? CPoint(ClampInt(x + along), ClampInt(y + across))
                              : CPoint(ClampInt(x + across), ClampInt(y + along));
        };
        const int64_t full = e * (int64_t)Trunc(len), half = e * (int64_t)Trunc(len / 2);
        pts[0] = pts[4] = CPoint(x, y);
        if (nStyle == 4) {
            pts[1] = at(half, k), pts[2] = at(full, 0), pts[3] = at(half, -k);
        } else {
            pts[1] = at(full, k), pts[3] = at(full, -k);
            pts[2] = nStyle == 1 ? at(full, 0) : nStyle == 2 ? CPoint(x, y) : at(half, 0);
        }
    }

    CBrush black;
    black.CreateSolidBrush(RGB(0, 0, 0));
    CPen blackPen(PS_SOLID, 1, RGB(0, 0, 0));
    CSelected brush(pDC, &black);
    // An open V keeps the line's own pen: its colour and width, or nothing when the line is off.
    CSelected pen(pDC, nStyle == 2 ? pDC->GetCurrentPen() : &blackPen);
    ScalePointsBy5(pts, 5);
    pDC->Polygon(pts, 4);
    pDC->Polyline(pts, 5);
}

void CDrawRect::DrawRightAngleEnd(CDC* pDC, int nEnd, int nSize, int x, int y, BOOL bOtherSide) {
    if (!pDC || nSize < 0 || nSize >= kArrowSizeCount) return;
    CRect r = m_position;
    r.NormalizeRect();
    const double w = (double)r.right - r.left, h = (double)r.bottom - r.top, L = std::hypot(w, h);
    const bool noWidth = std::fabs(w) <= 1, noHeight = std::fabs(h) <= 1;
    if (noWidth && noHeight) return;
    const double cs = h / L, sn = w / L;
    const int c = ArrowCorner(nEnd);
    const int s = MulDiv((nSize + 1) * 100, 96, 2540);
    const int I = bOtherSide ? -1 : 1;
    double Ax, Ay, Nx, Ny;
    if (noWidth) {
        Nx = 1, Ny = 0, Ax = 0;
        Ay = c == 1 || c == 3 ? 1 : c == 5 || c == 7 ? -1 : 0;
    } else if (noHeight) {
        Nx = 0, Ny = -1, Ay = 0;
        Ax = c == 1 || c == 7 ? 1 : c == 3 || c == 5 ? -1 : 0;
    } else {
        switch (c) {
        case 1:
            Ax = sn, Ay = cs, Nx = cs, Ny = -sn;
            break;
        case 3:
            Ax = -sn, Ay = cs, Nx = -cs, Ny = -sn;
            break;
        case 5:
            Ax = -sn, Ay = -cs, Nx = cs, Ny = -sn;
            break;
        case 7:
            Ax = sn, Ay = -cs, Nx = -cs, Ny = -sn;
            break;
        default:
            return;
        }
    }
    if (Ax == 0 && Ay == 0) return;
    const CPoint across(Trunc((double)I * s * Nx), Trunc((double)I * s * Ny));
    const CPoint along(Trunc(s * Ax), Trunc(s * Ay));
    CPoint pts[3];
    pts[0] = CPoint(Sum(x, across.x), Sum(y, across.y));
    pts[1] = CPoint(Sum(pts[0].x, along.x), Sum(pts[0].y, along.y));
    pts[2] = CPoint(Sum(x, along.x), Sum(y, along.y));
    CPen blackPen(PS_SOLID, 1, RGB(0, 0, 0));
    CSelected pen(pDC, &blackPen);
    ScalePointsBy5(pts, 3);
    pDC->Polyline(pts, 3);
}
