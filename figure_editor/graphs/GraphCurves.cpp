// The curves of graph figures: y = f(x) sampled from x = 0 to both sides, the polar form
// r = f(t) and the parametric form x = f(s), y = g(s) over their parameter range. Samples become
// runs that end where the curve leaves the plot area, turns infinite or undefined, or crosses a
// domain bound; each run is one polyline. Everything here is in drawing units.
#include "figure_editor/graphs/ExprParser.h"
#include "figure_editor/graphs/GraphGeometry.h"
#include "figure_editor/graphs/GraphRenderer.h"
#include "figure_editor/graphs/GraphText.h"
#include "figure_editor/objects/ScaleBy5.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const COLORREF kCurveColor = 0x000000;
const int kAutoDivisions = 150;
// The accuracies an item can mean; any other stands for Auto.
const int kMinAccuracy = 1, kMaxAccuracy = 9999;
// The walks toward a point where the curve stops being finite, in hundredths of a step.
const int kWalkSteps = 100;
const int kWalkLimit = 1000;
// The parameter forms search a run's entry over two steps and its exit over 1.25 steps.
const int kEntrySearch = 200, kEntryDivisor = 100;
const int kExitSearch = 1000, kExitDivisor = 800;
// The explicit form's buffer holds a pass and its walks; the parameter forms' a run.
const int kExplicitSlack = 1000, kParameterSlack = 100;
const int kNoEdge = -1;

int Divisions(int32_t accuracy) {
    if (accuracy == kGraphAccuracyAuto || accuracy < kMinAccuracy || accuracy > kMaxAccuracy)
        return kAutoDivisions;
    return accuracy;
}

// The sampling of one curve: the plane in drawing units, its steps and where points fall.
struct Sampling {
    GraphPlane pl;
    int n = kAutoDivisions;
    double dx = 0, dy = 0;
    double kx = 0, ky = 0; // drawing units per graph unit as the curve places its points

    int X(double x) const { return PlaceInt(pl.x0 + 0.5 + x * kx); }
    int Y(double y) const { return PlaceInt(pl.y0 + 0.5 - y * ky); }
    bool LeftOrRight(int x) const { return x < pl.left || x > pl.areaRight; }
    bool InArea(const POINT& p) const {
        return p.x >= pl.left && p.x <= pl.areaRight && p.y >= pl.top && p.y <= pl.areaBottom;
    }
    bool StrictlyInside(const POINT& p) const {
        return p.x > pl.left && p.x < pl.areaRight && p.y > pl.top && p.y < pl.areaBottom;
    }
};

// A thin solid line draws the same pixels in pieces that share their ends; short pieces keep
// each stroke's working area small on a page-sized mask.
const size_t kThinRunPiece = 64;

void DrawRun(CDC* pDC, CPen* pen, const std::vector<POINT>& run) {
    if (run.size() < 2) return;
    CPen* old = pDC->SelectObject(pen);
    LOGPEN lp{};
    const bool thinSolid = pen->GetLogPen(&lp) && lp.lopnStyle == PS_SOLID && lp.lopnWidth.x <= 1;
    const size_t piece = thinSolid ? kThinRunPiece : run.size();
    for (size_t i = 0; i + 1 < run.size(); i += piece - 1)
        pDC->Polyline(run.data() + i, (int)std::min(piece, run.size() - i));
    pDC->SelectObject(old);
}

// +1 for plus infinity, -1 for minus infinity, 0 for NaN.
int KindOf(double v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// y = f(x): a pass to the right and one to the left of x = 0, each from a clean state.
class CExplicitPlot {
public:
    CExplicitPlot(CDC* pDC, const Sampling& s, const GraphAxis& axis, const GraphItem& item, CPen* region,
                  CPen* outside)
        : m_pDC(pDC), m_s(s), m_axis(axis), m_region(region), m_outside(outside) {
        m_formula = GetNormalFormula(item.formuladst1);
        const CString low = GetBoundText(item.defmin), high = GetBoundText(item.defmax);
        m_lowClosed = low != "-Inf";
        m_highClosed = high != "Inf";
        m_dmin = m_lowClosed ? EvaluateBoundText(low) : 0.0;
        m_dmax = m_highClosed ? EvaluateBoundText(high) : 0.0;
        m_run.reserve((size_t)(2 * s.n + kExplicitSlack));
    }

    void Pass(int dir);

private:
    struct Sample {
        bool exists = false;
        bool stored = false;
        bool finite = false;
        POINT pt{};
        int kind = 0; // of a value that is not finite
        bool inside = true;
    };

    double F(double x) const { return CExprParser::Evaluate(m_formula, 'x', x); }
    CPen* PenOf(bool inside) const { return inside ? m_region : m_outside; }
    int64_t FirstSample(int dir) const;
    void Enter(const Sample& prev, double x, int dir);
    void Leave(const POINT& pt, bool finite, int kind, int64_t i, int dir);
    // Walks from x in hundredths of a step, appending the finite points in the area, until the
    // curve stops being finite or leaves the area above or below; the edge it met, if any.
    int Walk(double x, double step, int kFirst, int* lastX);

    CDC* m_pDC;
    const Sampling& m_s;
    const GraphAxis& m_axis;
    CPen* m_region;
    CPen* m_outside;
    CString m_formula;
    bool m_lowClosed, m_highClosed;
    double m_dmin, m_dmax;
    std::vector<POINT> m_run;
};

// Samples before the plot area are passed over until the first one in it. A range far from 0
// starts a few samples before its area instead of at 0, which draws the same.
int64_t CExplicitPlot::FirstSample(int dir) const {
    const double edge = dir > 0 ? m_axis.minx : -(double)m_axis.maxx;
    if (edge <= 0) return 0;
    int64_t i = (int64_t)std::floor(edge / m_s.dx) - 2;
    while (i > 0 && !m_s.LeftOrRight(m_s.X(dir * i * m_s.dx))) --i;
    i -= 2;
    return i > 0 ? i : 0;
}

int CExplicitPlot::Walk(double x, double step, int kFirst, int* lastX) {
    const double dx = m_s.dx;
    for (int k = kFirst; k <= kWalkLimit && k * dx / kWalkSteps <= dx; ++k) {
        const double xt = x + step * k * dx / kWalkSteps;
        const double yt = F(xt);
        const POINT q{m_s.X(xt), std::isfinite(yt) ? m_s.Y(yt) : 0};
        if (lastX) *lastX = q.x;
        if (!std::isfinite(yt)) return yt > 0 ? m_s.pl.top : yt < 0 ? m_s.pl.areaBottom : kNoEdge;
        if (m_s.InArea(q))
            m_run.push_back(q);
        else if (q.y < m_s.pl.top)
            return m_s.pl.top;
        else if (q.y > m_s.pl.areaBottom)
            return m_s.pl.areaBottom;
    }
    return kNoEdge;
}

// A stored sample after one that was not: the run starts at the edge the curve came from.
void CExplicitPlot::Enter(const Sample& prev, double x, int dir) {
    const auto beforeLast = [this](POINT p) { m_run.insert(m_run.end() - 1, p); };
    if (prev.finite) {
        if (prev.pt.y < m_s.pl.top)
            beforeLast(POINT{prev.pt.x, m_s.pl.top});
        else if (prev.pt.y > m_s.pl.areaBottom)
            beforeLast(POINT{prev.pt.x, m_s.pl.areaBottom});
        return;
    }
    int edge = prev.kind > 0 ? m_s.pl.top : prev.kind < 0 ? m_s.pl.areaBottom : kNoEdge;
    if (prev.kind == 0) edge = Walk(x, -dir, 1, nullptr);
    if (edge != kNoEdge) beforeLast(POINT{prev.pt.x, edge});
}

// An open run meets a sample that was not stored: it ends at the edge the curve went to.
void CExplicitPlot::Leave(const POINT& pt, bool finite, int kind, int64_t i, int dir) {
    if (finite) {
        if (pt.y < m_s.pl.top)
            m_run.push_back(POINT{pt.x, m_s.pl.top});
        else if (pt.y > m_s.pl.areaBottom)
            m_run.push_back(POINT{pt.x, m_s.pl.areaBottom});
    } else if (kind != 0) {
        m_run.push_back(POINT{pt.x, kind > 0 ? m_s.pl.top : m_s.pl.areaBottom});
    } else {
        int lastX = pt.x;
        const int edge = Walk(dir * (double)(i - 1) * m_s.dx, dir, 0, &lastX);
        if (edge != kNoEdge) m_run.push_back(POINT{lastX, edge});
    }
}

void CExplicitPlot::Pass(int dir) {
    m_run.clear();
    bool open = false, anyStored = false, clamped = false;
    Sample prev;
    const int64_t first = FirstSample(dir);
    for (int64_t i = first;; ++i) {
        const double nominal = dir * (double)i * m_s.dx;
        if (dir > 0 ? nominal > m_axis.maxx : nominal < m_axis.minx) break;
        const bool inside = !(m_lowClosed && nominal < m_dmin) && !(m_highClosed && nominal > m_dmax);
        double x = nominal;
        if (prev.exists && inside != prev.inside) x = (dir > 0) == inside ? m_dmin : m_dmax;

        const double y = F(x);
        POINT pt{m_s.X(x), 0};
        const bool finite = std::isfinite(y);
        bool stored = false;
        if (finite) {
            pt.y = m_s.Y(y);
            if (m_s.InArea(pt)) {
                stored = true;
            } else if (!anyStored) {
                prev = Sample{true, false, true, pt, 0, inside};
                continue;
            } else if (!clamped && pt.y >= m_s.pl.top && pt.y <= m_s.pl.areaBottom) {
                pt.x = pt.x < m_s.pl.left ? m_s.pl.left : m_s.pl.areaRight;
                clamped = stored = true;
            }
        } else if (!anyStored && m_s.LeftOrRight(pt.x)) {
            prev = Sample{true, false, false, pt, KindOf(y), inside};
            continue;
        }
        if (stored) {
            m_run.push_back(pt);
            open = true;
            if (i > first && prev.exists && !prev.stored) Enter(prev, x, dir);
            if (prev.exists && inside != prev.inside && m_run.size() > 1) {
                DrawRun(m_pDC, PenOf(prev.inside), m_run);
                const POINT last = m_run.back();
                m_run.assign(1, last);
            }
        } else if (open) {
            Leave(pt, finite, KindOf(y), i, dir);
            DrawRun(m_pDC, PenOf(prev.inside), m_run);
        }
        if (!stored) {
            open = false;
            m_run.clear();
        }
        anyStored = anyStored || stored;
        prev = Sample{true, stored, finite, pt, finite ? 0 : KindOf(y), inside};
        if (m_s.LeftOrRight(pt.x)) break;
    }
    if (open) DrawRun(m_pDC, PenOf(prev.inside), m_run);
}

void DrawExplicitGraph(CDC* pDC, const Sampling& s, const GraphAxis& axis, const GraphItem& item,
                       CPen* region, CPen* outside) {
    CExplicitPlot plot(pDC, s, axis, item, region, outside);
    plot.Pass(1);
    plot.Pass(-1);
}

// The polar and the parametric form: N samples from tmin to tmax, the last one at tmax.
void DrawParameterGraph(CDC* pDC, const Sampling& s, const GraphItem& item, const CString& xText,
                        const CString& yText, char variable, CPen* pen) {
    const double tmin = EvaluateBoundText(GetBoundText(item.defmin));
    const double tmax = EvaluateBoundText(GetBoundText(item.defmax));
    if (tmin > tmax || (tmin == 0 && tmax == 0)) return;
    const double dt = (tmax - tmin) / s.n;
    auto place = [&](double t, POINT* p) {
        const double x = CExprParser::Evaluate(xText, variable, t);
        const double y = CExprParser::Evaluate(yText, variable, t);
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        *p = POINT{s.X(x), s.Y(y)};
        return true;
    };
    std::vector<POINT> run;
    run.reserve((size_t)s.n + kParameterSlack);
    bool open = false;
    for (int k = 0; k < s.n; ++k) {
        const double t = k == s.n - 1 ? tmax : tmin + k * dt;
        POINT p;
        // A sample that is not finite neither extends nor ends a run.
        if (!place(t, &p)) continue;
        if (s.InArea(p)) {
            if (open) {
                run.push_back(p);
            } else if (k == 0) {
                run.assign(1, p);
                open = true;
            } else if (s.StrictlyInside(p)) {
                POINT entry = p, q;
                for (int m = 0; m < kEntrySearch; ++m) {
                    if (!place(t - m * dt / kEntryDivisor, &q)) continue;
                    entry = q;
                    if (!s.InArea(q)) break;
                }
                run.assign({entry, p});
                open = true;
            }
            continue;
        }
        if (open) {
            POINT exit, q;
            bool any = false;
            for (int m = 0; m < kExitSearch; ++m) {
                if (!place(t - m * dt / kExitDivisor, &q)) continue;
                exit = q;
                any = true;
                if (s.StrictlyInside(q)) break;
            }
            if (any) run.push_back(exit);
            DrawRun(pDC, pen, run);
        }
        open = false;
        run.clear();
    }
    if (open) DrawRun(pDC, pen, run);
}

// The region pen of a line type: 0 thin, 5 medium and 6 thick solid; 1 to 4 the dashed styles.
void MakeRegionPen(CPen& pen, int32_t lineType, int nWidthFactor, bool singleColor) {
    const int f = ScaleIntBy5(nWidthFactor);
    if (singleColor)
        pen.CreatePen(PS_SOLID, 0, kCurveColor);
    else if (lineType == 0)
        pen.CreatePen(PS_SOLID, f / 2, kCurveColor);
    else if (lineType == 5)
        pen.CreatePen(PS_SOLID, f, kCurveColor);
    else if (lineType == 6)
        pen.CreatePen(PS_SOLID, AddClamped(f, f), kCurveColor);
    else
        pen.CreatePen(lineType, 0, kCurveColor);
    // A type no pen style stands for draws as the thin line.
    if (!pen.GetSafeHandle()) pen.CreatePen(PS_SOLID, 0, kCurveColor);
}

} // namespace

void CGraphRenderer::DrawGraph(CDC* pDC, int left, int top, int right, int bottom, int nWidthFactor,
                               const GraphAxis* pAxis, const GraphItem* pItem, BOOL bKeepAspect,
                               BOOL bSingleColor) {
    if (!pDC || !pAxis || !pItem) return;
    const GraphItem& item = *pItem;
    if (item.mode != kGraphExplicit && item.mode != kGraphPolar && item.mode != kGraphParametric) return;
    Sampling s;
    s.pl = MakeGraphPlane(ScaleIntBy5(left), ScaleIntBy5(top), ScaleIntBy5(right), ScaleIntBy5(bottom),
                          *pAxis, bKeepAspect);
    // A plane without scale, reversed ranges or an empty box have no area to draw in.
    if (!s.pl.valid || s.pl.xr < 0 || s.pl.yr < 0 || s.pl.right <= s.pl.left || s.pl.bottom <= s.pl.top)
        return;
    const int oldMode = pDC->SetBkMode(OPAQUE);

    const double w = (double)s.pl.right - s.pl.left, h = (double)s.pl.bottom - s.pl.top;
    s.n = Divisions(item.accuracy);
    if (!bKeepAspect) {
        s.dx = s.pl.xr / s.n;
        s.dy = s.pl.yr / s.n;
        s.kx = (w / s.n) / s.dx;
        s.ky = (h / s.n) / s.dy;
    } else {
        // Both coordinates take the plane's common scale, so curves sit on their axes.
        s.dx = s.dy = (s.pl.yr < s.pl.xr ? s.pl.xr : s.pl.yr) / s.n;
        s.kx = s.pl.xs;
        s.ky = s.pl.ys;
    }

    CPen region, outside, none(PS_NULL, 0, kCurveColor);
    MakeRegionPen(region, item.rgnlinetype, nWidthFactor, bSingleColor);
    outside.CreatePen(bSingleColor ? PS_SOLID : PS_DOT, 0, kCurveColor);

    if (item.mode == kGraphExplicit) {
        DrawExplicitGraph(pDC, s, *pAxis, item, &region, item.outsidedisp ? &outside : &none);
    } else if (item.mode == kGraphPolar) {
        const CString r = GetNormalFormula(item.formuladst1);
        DrawParameterGraph(pDC, s, item, "(" + r + ")*cos(t)", "(" + r + ")*sin(t)", 't', &region);
    } else {
        DrawParameterGraph(pDC, s, item, GetNormalFormula(item.formuladst1),
                           GetNormalFormula(item.formuladst2), 's', &region);
    }
    pDC->SetBkMode(oldMode);
}
