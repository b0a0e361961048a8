// The coil: a sweep of 5-degree steps over turns × 360 + 180 degrees, each point on an ellipse
// whose centre advances along the axis, the whole turned onto the axis. This class keeps its
// own value of π, also for degrees.
#include "figure_editor/objects/renderers/Spring.h"

#include "figure_editor/objects/renderers/RendererDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const double kSpringPi = 3.14159264;
const int kDegreeStep = 5;
// A run covers a quarter turn; the buffers hold one run each.
const int kRunPoints = 90 / kDegreeStep;
// Turns held here when drawn, so that a damaged figure neither overflows the sweep nor takes
// minutes to draw.
const int kMaxTurns = 1000;

double Radians(double degrees) {
    return degrees * kSpringPi / 180;
}

// How many points of the previous run are drawn again over the erasing of the next one.
int KeepCount(double clearance) {
    if (clearance < 0.5) return 2;
    if (clearance < 1.0) return 4;
    if (clearance < 1.5) return 6;
    if (clearance < 2.0) return 8;
    return 5;
}

} // namespace

double DPoint::DistanceTo(const DPoint& o) const {
    return std::hypot(x - o.x, y - o.y);
}

CPoint DPoint::ToPoint() const {
    return CPoint(renderer::Trunc(x), renderer::Trunc(y));
}

CSpring::CSpring(int x1, int y1, int x2, int y2, int radiusAlong, int radiusAcross, int turns, int reserved1,
                 int overlap, int reserved2, double ratio, double clearance) {
    SetParams(x1, y1, x2, y2, radiusAlong, radiusAcross, turns, reserved1, overlap, reserved2, ratio,
              clearance);
}

void CSpring::GetParams(void* pDest) {
    if (pDest) std::memcpy(pDest, &m_params, sizeof m_params);
}

void CSpring::SetParams(int x1, int y1, int x2, int y2, int radiusAlong, int radiusAcross, int turns,
                        int reserved1, int overlap, int reserved2, double ratio, double clearance) {
    m_params = SpringParams{x1,        y1,          x2,
                            y2,        radiusAlong, radiusAcross,
                            turns,     reserved1,   overlap >= 0 && overlap <= 2 ? overlap : 0,
                            reserved2, ratio,       clearance};
}

void CSpring::SetEndPoints(const CPoint& ptStart, const CPoint& ptEnd) {
    m_params.x1 = ptStart.x, m_params.y1 = ptStart.y;
    m_params.x2 = ptEnd.x, m_params.y2 = ptEnd.y;
}

void CSpring::SetRadius(int r, double ratio) {
    m_params.radiusAcross = r;
    m_params.ratio = ratio;
    m_params.radiusAlong = renderer::Trunc(r * ratio / 100);
}

void CSpring::DrawEndMarks(CDC* pDC) {
    if (!pDC) return;
    const COLORREF old = pDC->GetBkColor();
    pDC->FillSolidRect(m_params.x1 - 2, m_params.y1 - 2, 5, 5, RGB(0, 255, 0));
    pDC->FillSolidRect(m_params.x2 - 2, m_params.y2 - 2, 5, 5, RGB(0, 255, 0));
    pDC->SetBkColor(old);
}

void CSpring::DrawAxis(CDC* pDC) {
    if (!pDC) return;
    CPen dotted(PS_DOT, 1, RGB(255, 0, 0));
    CPen* old = pDC->SelectObject(&dotted);
    pDC->MoveTo(m_params.x1, m_params.y1);
    pDC->LineTo(m_params.x2, m_params.y2);
    pDC->SelectObject(old);
}

double CSpring::GetAngle() {
    const double dx = (double)m_params.x2 - m_params.x1, dy = (double)m_params.y2 - m_params.y1;
    if (dx > 0) return std::atan(dy / dx);
    if (dx < 0) return std::atan(dy / dx) + kSpringPi;
    if (dy == 0) return 0;
    return dy > 0 ? kSpringPi / 2 : -kSpringPi / 2;
}

DPoint CSpring::EllipsePoint(DPoint centre, double t) {
    return DPoint{centre.x + m_params.radiusAlong * std::cos(t),
                  centre.y + m_params.radiusAcross * std::sin(t)};
}

CPoint CSpring::GetExtentPoint(CDC*, int x, int y) {
    const double twice = 2 * m_params.clearance;
    const int c = twice >= 1.0 ? renderer::Trunc(twice) : 1;
    return CPoint(renderer::Clamp32((int64_t)x + c), renderer::Clamp32((int64_t)y + c));
}

void CSpring::Draw(CDC* pDC) {
    if (!pDC) return;
    const int keep = KeepCount(m_params.clearance);
    const DPoint A{(double)m_params.x1, (double)m_params.y1}, B{(double)m_params.x2, (double)m_params.y2};
    const double angle = GetAngle(), ca = std::cos(angle), sa = std::sin(angle);
    const double L = A.DistanceTo(B);
    const int turns = std::clamp(m_params.turns, 0, kMaxTurns);
    const double pitch = (L - 2.0 * m_params.radiusAlong) / (2 * turns + 1) / 180;
    const int total = turns * 360 + 180;
    const bool backwards = m_params.overlap == 1;
    const bool erasing = m_params.overlap != 0;

    CPoint run[kRunPoints], prev[kRunPoints];
    CPen eraser;
    if (erasing) {
        LOGPEN lp{};
        if (CPen* selected = pDC->GetCurrentPen()) selected->GetLogPen(&lp);
        const CPoint wide = GetExtentPoint(pDC, lp.lopnWidth.x, lp.lopnWidth.y);
        lp.lopnStyle = PS_SOLID;
        lp.lopnColor = RGB(255, 255, 255);
        lp.lopnWidth = POINT{wide.x, wide.y};
        eraser.CreatePenIndirect(&lp);
    }

    // The point at degree d: on the loop whose centre has advanced d × pitch, turned onto the axis.
    auto coilPoint = [&](int d) {
        DPoint centre = A;
        centre.x += d * pitch;
        DPoint p = EllipsePoint(centre, Radians(d + 180.0));
        p.x += m_params.radiusAlong;
        const double x = p.x - A.x, y = p.y - A.y;
        return DPoint{ca * x - sa * y + A.x, y * ca + x * sa + A.y}.ToPoint();
    };

    int p = 0; // points of the previous run that were drawn, after its first
    int d = backwards ? total : 0;
    const int step = backwards ? -kDegreeStep : kDegreeStep;
    while (d >= 0 && d <= total) {
        int m = 0;
        for (; m < kRunPoints && d >= 0 && d <= total; ++m, d += step) run[m] = coilPoint(d);
        if (erasing) {
            CPen* old = pDC->SelectObject(&eraser);
            pDC->MoveTo(run[0]);
            for (int i = 1; i < m; ++i) pDC->LineTo(run[i]);
            pDC->SelectObject(old);
        }
        if (p > 0) {
            const int start = std::max(p - keep, 0);
            pDC->MoveTo(prev[start]);
            for (int i = start + 1; i <= p - 1; ++i) pDC->LineTo(prev[i]);
        } else {
            pDC->MoveTo(run[0]);
        }
        for (int i = 1; i < m; ++i) pDC->LineTo(run[i]);
        std::copy(run, run + m, prev);
        p = m - 1;
    }
}
