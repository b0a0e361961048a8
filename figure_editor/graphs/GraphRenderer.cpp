// The graph plane: the background pass (white plot area, dotted grid), the foreground pass (axes
// with their heads, ticks and labels), the boundary frame for region tracing and the seed
// mapping. Geometry is in object units, rounded there and multiplied by five at the call.
#include "figure_editor/graphs/GraphRenderer.h"

#include "figure_editor/graphs/ExprParser.h"
#include "figure_editor/graphs/GraphGeometry.h"
#include "figure_editor/objects/ScaleBy5.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

const COLORREF kWhite = 0xFFFFFF;
const COLORREF kBlack = 0x000000;
const COLORREF kGridColor = 0xC0C0C0;
// 2.5 mm at 96 dpi: the length and width of the largest arrow head.
const int kArrowBase = MulDiv(250, 96, 2540);
// Picked twice from one size number 0 to 8: the remainder by 3 gives the length, the quotient the
// breadth.
const double kArrowFactors[3] = {3.0 / 5, 4.0 / 5, 1.0};
const int kMainTickLength = 4;
const int kSubTickLength = 2;
const int kLabelOffset = 5;
// Automatic labels: their size from the x main step.
const double kAutoLabelWidthDivisor = 3.2;
const double kAutoLabelHeightDivisor = 2.7;
const char kAutoLabelFace[] = "Times New Roman";
const BYTE kAutoLabelPitchAndFamily = 0x10;
// A specified label font of automatic size takes the program's text size: 10 points.
const int kDefaultLabelPoint = 100;
// No plane of a real figure needs more grid lines or ticks in one direction; the bound keeps a
// damaged record (a span of 1e-300, a box of 2^31 units) from drawing for ever.
const int kMaxLinesPerDirection = 100000;

// Takes its value by copy, so it works on expressions and leaves the caller's variable in object
// units.
int ScaledInt(int v) {
    return ScaleIntBy5(v);
}

void Line5(CDC* pDC, int x1, int y1, int x2, int y2) {
    pDC->MoveTo(ScaledInt(x1), ScaledInt(y1));
    pDC->LineTo(ScaledInt(x2), ScaledInt(y2));
}

// The axis pen's width in drawing units: width 1 is the thinnest line, each further step one
// object unit more.
int AxisPenWidth(const GraphAxis& axis, int nWidthFactor) {
    // Multiplied in 64 bits and clamped afterwards, so a huge width in a record cannot overflow.
    // With a factor of 1, width 3 gives 2 object units and width 1 gives 0.
    const int64_t w = axis.logpen.lopnWidth.x >= 2 ? (int64_t)nWidthFactor * (axis.logpen.lopnWidth.x - 1)
                                                   : nWidthFactor / 2;
    return ScaledInt(AddClamped(w, 0));
}

// Takes the count from CountSpanDecimals; two or more all print two decimals, and with none the
// value is truncated to an int.
CString LabelText(double value, int decimals) {
    CString s;
    if (decimals == 0)
        s.Format("%d", PlaceInt(value));
    else if (decimals == 1)
        s.Format("%.1f", value);
    else
        s.Format("%.2f", value);
    return s;
}

// Unlike Line5, expects x and y already in drawing units. It changes the DC's alignment; DrawTicks
// puts the old one back.
void DrawLabel(CDC* pDC, int x, int y, UINT align, const CString& text) {
    pDC->SetTextAlign(align);
    pDC->TextOut(x, y, text.GetString(), text.GetLength());
}

// A tick across the x axis at x (styles 1 and 3 above, 2 and 3 below) or across the y axis at
// y (1 and 3 left, 2 and 3 right).
void TickAcrossX(CDC* pDC, int x, int cy, int style, int length) {
    if (style == 1 || style == 3) Line5(pDC, x, cy - length, x, cy);
    if (style == 2 || style == 3) Line5(pDC, x, cy, x, cy + length);
}
void TickAcrossY(CDC* pDC, int cx, int y, int style, int length) {
    if (style == 1 || style == 3) Line5(pDC, cx - length, y, cx, y);
    if (style == 2 || style == 3) Line5(pDC, cx, y, cx + length, y);
}

} // namespace

CGraphRenderer::CGraphRenderer() {
    // Point 0 makes DrawTicks size the labels and pick their face itself, so the face set here is
    // used only through GetLabelLogFont.
    m_labelFont.point = 0;
    m_labelFont.face = CString(u"ＭＳ Ｐゴシック");
    m_labelFont.rgb = 0;
    m_labelFont.weight = 400;
}

CGraphRenderer::~CGraphRenderer() {}

void CGraphRenderer::SetCharFont(CCharFont font) {
    m_labelFont = font;
}

// Draws one pass per call. The background pass fills the area, so it has to come before the
// foreground pass or it would cover the axes. The axis record is not const because the background
// pass may reset its pitch.
void CGraphRenderer::DrawAxes(CDC* pDC, int left, int top, int right, int bottom, int nWidthFactor,
                              GraphAxis* pAxis, BOOL bKeepAspect, BOOL bBackground) {
    if (!pDC || !pAxis) return;
    GraphAxis& axis = *pAxis;
    // With the aspect kept, the plot area can be smaller than the box: a 200 by 100 box with both
    // ranges 10 wide gets 10 units per graph unit both ways and an area 100 wide.
    const GraphPlane pl = MakeGraphPlane(left, top, right, bottom, axis, bKeepAspect);
    pDC->SetBkMode(OPAQUE);
    if (bBackground) {
        // For a range with equal ends the area is the whole box, so the white ground is still
        // painted, without a grid.
        CRect area(left, top, pl.areaRight, pl.areaBottom);
        ScaleRectBy5(area);
        CBrush white(kWhite);
        pDC->FillRect(&area, &white);
        if (!pl.valid || !axis.griddisp) return;

        double gx = pl.xs * axis.pitch, gy = pl.ys * axis.pitch;
        // A step of -1 or less, or one that is not a number, resets the pitch to 1 in the caller's
        // record. If the scale itself is negative the step stays below 1 and the test further down
        // skips the lines.
        if (PlaceInt(gx) < 0) {
            axis.pitch = 1.0;
            gx = pl.xs;
        }
        if (PlaceInt(gy) < 0) {
            axis.pitch = 1.0;
            gy = pl.ys;
        }
        CPen pen(PS_DOT, 0, kGridColor);
        CPen* old = pDC->SelectObject(&pen);
        // A step under one object unit would run the lines together, so that direction gets no
        // grid.
        if (PlaceInt(gx) >= 1) {
            // The grid starts at the origin, or at the nearest edge when the origin lies outside.
            // Positions are multiplied out from there rather than summed, so rounding does not
            // build up. With an area from 0 to 100, the origin at 50 and a step of 10, the first
            // loop draws 50 to 90 and the second 40 down to 10; the edges get no line.
            const double c = std::clamp(pl.x0, (double)left, (double)pl.areaRight);
            for (int n = 0; n < kMaxLinesPerDirection && c + n * gx < pl.areaRight; ++n)
                Line5(pDC, RoundHalfUp(c + n * gx), top, RoundHalfUp(c + n * gx), pl.areaBottom);
            for (int n = 1; n < kMaxLinesPerDirection && c - n * gx > left; ++n)
                Line5(pDC, RoundHalfUp(c - n * gx), top, RoundHalfUp(c - n * gx), pl.areaBottom);
        }
        if (PlaceInt(gy) >= 1) {
            const double c = std::clamp(pl.y0, (double)top, (double)pl.areaBottom);
            for (int n = 0; n < kMaxLinesPerDirection && c + n * gy < pl.areaBottom; ++n)
                Line5(pDC, left, RoundHalfUp(c + n * gy), pl.areaRight, RoundHalfUp(c + n * gy));
            for (int n = 1; n < kMaxLinesPerDirection && c - n * gy > top; ++n)
                Line5(pDC, left, RoundHalfUp(c - n * gy), pl.areaRight, RoundHalfUp(c - n * gy));
        }
        // The pen must leave the DC before it is destroyed at the end of the block.
        pDC->SelectObject(old);
        return;
    }
    if (!pl.valid) return;

    CPen axisPen(PS_SOLID, AxisPenWidth(axis, nWidthFactor), axis.logpen.lopnColor);
    CPen* old = pDC->SelectObject(&axisPen);
    if (axis.axisdisp) {
        // The start of an axis is its bottom or left end, the end its top or right one. A head's
        // tip stands on the edge of the area, and the line stops short of it by the pen's width
        // index, so that a thick line does not stick out past the tip.
        const int startCut = axis.arrowststyle != 0, endCut = axis.arrowedstyle != 0;
        // An axis is drawn only if the origin falls within the area; for x from 2 to 10 there is
        // no vertical axis.
        if (left <= pl.x0 && pl.x0 <= pl.areaRight) {
            const int x = RoundHalfUp(pl.x0), w = axis.logpen.lopnWidth.y;
            if (startCut)
                DrawAxisArrow(pDC, x, pl.areaBottom, kArrowDown, axis.arrowststyle, axis.arrowstsize);
            if (endCut) DrawAxisArrow(pDC, x, top, kArrowUp, axis.arrowedstyle, axis.arrowedsize);
            Line5(pDC, x, AddClamped(top, endCut ? w : 0), x,
                  AddClamped(pl.areaBottom, startCut ? -(int64_t)w : 0));
        }
        if (top <= pl.y0 && pl.y0 <= pl.areaBottom) {
            const int y = RoundHalfUp(pl.y0), w = axis.logpen.lopnWidth.x;
            if (startCut) DrawAxisArrow(pDC, left, y, kArrowLeft, axis.arrowststyle, axis.arrowstsize);
            if (endCut) DrawAxisArrow(pDC, pl.areaRight, y, kArrowRight, axis.arrowedstyle, axis.arrowedsize);
            Line5(pDC, AddClamped(left, startCut ? w : 0), y,
                  AddClamped(pl.areaRight, endCut ? -(int64_t)w : 0), y);
        }
    }
    pDC->SelectObject(old);
    if (axis.scaledisp) DrawTicks(pDC, pl, axis, nWidthFactor);
    // DrawTicks leaves the background mode transparent.
    pDC->SetBkMode(OPAQUE);
}

// Works in object units up to the drawing calls, except for the font metrics, which are in drawing
// units. Each axis is walked outward from the origin in both directions, main ticks with labels
// first, then sub ticks.
void CGraphRenderer::DrawTicks(CDC* pDC, const GraphPlane& pl, const GraphAxis& axis, int nWidthFactor) {
    const double boxW = (double)((int64_t)pl.right - pl.left), boxH = (double)((int64_t)pl.bottom - pl.top);
    // The steps go by the longer range, not by the plane's scales.
    auto xStep = [&](double span) { return pl.xr < pl.yr ? boxH / (pl.yr / span) : boxW / (pl.xr / span); };
    auto yStep = [&](double span) { return pl.yr < pl.xr ? boxW / (pl.xr / span) : boxH / (pl.yr / span); };
    const double xMain = xStep(axis.spanmainx), xSub = xStep(axis.spansubx);
    const double yMain = yStep(axis.spanmainy), ySub = yStep(axis.spansuby);

    // Keeps the label backgrounds from blanking axes and ticks.
    pDC->SetBkMode(TRANSPARENT);
    CPen pen(PS_SOLID, AxisPenWidth(axis, nWidthFactor), axis.logpen.lopnColor);
    CPen* oldPen = pDC->SelectObject(&pen);

    LOGFONTA lf{};
    int halfX, halfY;
    if (m_labelFont.point == 0) {
        // A main step of 20 gives a width of 6 and a height of 7, so halves of 3 and 3, and a font
        // height of -35 after scaling.
        const int w = std::abs(PlaceInt(xMain / kAutoLabelWidthDivisor));
        int h = std::abs(PlaceInt(xMain / kAutoLabelHeightDivisor));
        halfX = w / 2;
        halfY = h / 2;
        // A font height of 0 would make GDI choose its default size.
        if (h == 0) h = 1;
        lf.lfHeight = -ScaledInt(h);
        lf.lfWeight = 400;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        lf.lfPitchAndFamily = kAutoLabelPitchAndFamily;
        std::strcpy(lf.lfFaceName, kAutoLabelFace);
    } else {
        GetLabelLogFont(&lf, pDC);
        // Halved before scaling, because the fit tests compare with edges in object units.
        halfX = std::abs(lf.lfWidth) / 2;
        halfY = std::abs(lf.lfHeight) / 2;
        ScaleIntBy5(lf.lfHeight);
        ScaleIntBy5(lf.lfWidth);
        pDC->SetTextColor(m_labelFont.rgb);
    }
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&font);
    const UINT oldAlign = pDC->GetTextAlign();
    TEXTMETRICA tm{};
    // Valid only once the font is selected. A zero average width suppresses the ticks as well as
    // the labels.
    pDC->GetTextMetrics(&tm);
    const int aw = tm.tmAveCharWidth, th = tm.tmHeight, td = tm.tmDescent;

    // With the origin outside the area, ticks and labels run along the nearest edge.
    const double cx = std::clamp(pl.x0, (double)pl.left, (double)pl.areaRight);
    const double cy = std::clamp(pl.y0, (double)pl.top, (double)pl.areaBottom);
    const int rcx = RoundHalfUp(cx), rcy = RoundHalfUp(cy);

    if (xMain > 0 && aw != 0) {
        const int decimals = CountSpanDecimals(axis.spanmainx);
        const bool below = axis.labelx == 2;
        const UINT align = TA_CENTER | (below ? TA_TOP : TA_BOTTOM);
        // One unit beyond the end of a main tick.
        const int ly = ScaledInt(PlaceInt(below ? cy + kLabelOffset : cy - kLabelOffset));
        auto label = [&](double p, double value) {
            const CString text = LabelText(value, decimals);
            DrawLabel(pDC, ScaledInt(PlaceInt(p)) - aw / 3, ly, align, text);
        };
        for (int dir = 1; dir >= -1; dir -= 2) {
            // Right from the origin (or from the left edge), then left (or from the right edge).
            const bool right = dir > 0;
            // If the origin lies beyond the edge this direction heads for, there is nothing to
            // walk; the other direction covers the area.
            if (right ? !(pl.x0 <= pl.areaRight) : !(pl.left <= pl.x0)) continue;
            auto inside = [&](double p) { return right ? p <= pl.areaRight : p >= pl.left; };
            auto labelFits = [&](double p) {
                return right ? p <= pl.areaRight - halfX : p >= pl.left + halfX;
            };
            auto tickFits = [&](double p) {
                // The margin is one percent of the tick's own coordinate: with the right edge at
                // 100, a tick at 90 (90.9) stays and one at 99.5 (100.495) goes.
                return right ? p + p / 100 < pl.areaRight : p - p / 100 > pl.left;
            };
            // The value at the starting point: 0 at the origin, otherwise the range end at the
            // edge the walk starts from. For x from 2 to 10 it starts at 2, so the first label
            // reads 3.
            double value = right ? (pl.x0 < pl.left ? axis.minx : 0) : (pl.x0 > pl.areaRight ? axis.maxx : 0);
            if (axis.labelx > 0 || axis.mainx > 0) {
                for (int n = 1; n <= kMaxLinesPerDirection; ++n) {
                    const double p = cx + dir * n * xMain;
                    if (!inside(p)) break;
                    if (axis.labelx > 0) {
                        // Advanced before the fit test, so a label left out does not shift the
                        // values of later ones.
                        value += dir * axis.spanmainx;
                        if (labelFits(p)) label(p, value);
                    }
                    if (axis.mainx > 0 && tickFits(p))
                        TickAcrossX(pDC, RoundHalfUp(p), rcy, axis.mainx, kMainTickLength);
                }
            }
            if (xSub > 0 && axis.subx > 0) {
                for (int n = 1; n <= kMaxLinesPerDirection; ++n) {
                    const double p = cx + dir * n * xSub;
                    if (!inside(p)) break;
                    if (tickFits(p)) TickAcrossX(pDC, RoundHalfUp(p), rcy, axis.subx, kSubTickLength);
                }
            }
        }
    }

    if (yMain > 0 && aw != 0) {
        const int decimals = CountSpanDecimals(axis.spanmainy);
        const bool rightOf = axis.labely == 2;
        const UINT align = (rightOf ? TA_LEFT : TA_RIGHT) | TA_TOP;
        const int lx = ScaledInt(PlaceInt(rightOf ? cx + kLabelOffset : cx - kLabelOffset));
        auto label = [&](double p, double value) {
            // Page y grows downward while graph y grows upward, so the walk carries the negated
            // value and the sign is turned back here.
            const CString text = LabelText(-value, decimals);
            // Raises the text by half its height less the descent: 12 drawing units for a height
            // of 40 and a descent of 8.
            DrawLabel(pDC, lx, ScaledInt(PlaceInt(p)) - (th / 2 - td), align, text);
        };
        for (int dir = 1; dir >= -1; dir -= 2) {
            // Down the page from the origin (or from the top edge), then up.
            const bool down = dir > 0;
            if (down ? !(pl.y0 <= pl.areaBottom) : !(pl.top <= pl.y0)) continue;
            auto inside = [&](double p) { return down ? p <= pl.areaBottom : p >= pl.top; };
            auto labelFits = [&](double p) {
                return down ? p <= pl.areaBottom - halfY : p >= pl.top + halfY;
            };
            auto tickFits = [&](double p) {
                return down ? p + p / 100 < pl.areaBottom : p - p / 100 > pl.top;
            };
            // From the top edge with maxy at -2 and a span of 1, the value starts at 2, goes to 3
            // and prints as -3. The cast comes before the minus so that the smallest int does not
            // overflow.
            double value = down ? (pl.y0 < pl.top ? -(double)axis.maxy : 0)
                                : (pl.y0 > pl.areaBottom ? -(double)axis.miny : 0);
            if (axis.labely > 0 || axis.mainy > 0) {
                for (int n = 1; n <= kMaxLinesPerDirection; ++n) {
                    const double p = cy + dir * n * yMain;
                    if (!inside(p)) break;
                    if (axis.labely > 0) {
                        value += dir * axis.spanmainy;
                        if (labelFits(p)) label(p, value);
                    }
                    if (axis.mainy > 0 && tickFits(p))
                        TickAcrossY(pDC, rcx, RoundHalfUp(p), axis.mainy, kMainTickLength);
                }
            }
            if (ySub > 0 && axis.suby > 0) {
                for (int n = 1; n <= kMaxLinesPerDirection; ++n) {
                    const double p = cy + dir * n * ySub;
                    if (!inside(p)) break;
                    if (tickFits(p)) TickAcrossY(pDC, rcx, RoundHalfUp(p), axis.suby, kSubTickLength);
                }
            }
        }
    }

    pDC->SetTextAlign(oldAlign);
    // Font and pen are locals and must be out of the DC before they are destroyed.
    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldPen);
}

// Paints a white plane with a black border and the two axis lines, without heads, ticks or labels,
// so that these are the only strokes that bound a region.
void CGraphRenderer::DrawFrame(CDC* pDC, int left, int top, int right, int bottom, int nWidthFactor,
                               const GraphAxis* pAxis, BOOL bKeepAspect) {
    (void)nWidthFactor;
    if (!pDC || !pAxis) return;
    const GraphPlane pl = MakeGraphPlane(left, top, right, bottom, *pAxis, bKeepAspect);
    if (!pl.valid) return;
    const int pl5 = ScaledInt(left), pt5 = ScaledInt(top);
    const CRect p(pl5, pt5, AddClamped(pl5, PlaceInt(5.0 * pl.xr * pl.xs)),
                  AddClamped(pt5, PlaceInt(5.0 * pl.yr * pl.ys)));
    // Scaled before rounding, so the axis lines keep the finer drawing units: an origin at 10.4
    // lands on 52, where rounding in object units first would give 50.
    const double x0 = 5.0 * left - 5.0 * pAxis->minx * pl.xs;
    const double y0 = 5.0 * top + 5.0 * pAxis->maxy * pl.ys;

    const int oldMode = pDC->SetBkMode(OPAQUE);
    CPen pen(PS_SOLID, 0, kBlack);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush white(kWhite);
    pDC->FillRect(&p, &white);
    const int inset = kDrawUnitsPerObjectUnit;
    // Side by side, so that no stroke covers the whole area of a page-sized mask.
    pDC->MoveTo(p.left + inset, p.top + inset);
    // The path returns to its first corner, closing the border one object unit inside the filled
    // rectangle.
    pDC->LineTo(p.right - inset, p.top + inset);
    pDC->LineTo(p.right - inset, p.bottom - inset);
    pDC->LineTo(p.left + inset, p.bottom - inset);
    pDC->LineTo(p.left + inset, p.top + inset);
    // There is no range test here: an origin outside the plane puts its line outside the
    // rectangle, where it divides nothing.
    pDC->MoveTo(RoundHalfUp(x0), p.top);
    pDC->LineTo(RoundHalfUp(x0), p.bottom);
    pDC->MoveTo(p.left, RoundHalfUp(y0));
    pDC->LineTo(p.right, RoundHalfUp(y0));
    pDC->SelectObject(oldPen);
    pDC->SetBkMode(oldMode);
}

// Returns object units, not yet multiplied by five. In a box from 0 to 100 with both ranges -5 to
// 5, the graph point (2, 3) maps to (70, 20). A null argument or a range with equal ends gives the
// box's top left corner.
CPoint CGraphRenderer::MapGraphPoint(CDC* pDC, int left, int top, int right, int bottom,
                                     const GraphAxis* pAxis, const GraphPaint* pPaint, BOOL bKeepAspect) {
    (void)pDC;
    if (!pAxis || !pPaint) return CPoint(left, top);
    const GraphPlane pl = MakeGraphPlane(left, top, right, bottom, *pAxis, bKeepAspect);
    if (!pl.valid) return CPoint(left, top);
    return CPoint(RoundHalfUp(pl.x0 + pPaint->posx * pl.xs), RoundHalfUp(pl.y0 - pPaint->posy * pl.ys));
}

void CGraphRenderer::GetLabelLogFont(LOGFONTA* pLogFont, CDC* pDC) {
    if (!pLogFont) return;
    const int point = m_labelFont.point != 0 ? m_labelFont.point : kDefaultLabelPoint;
    const CString face = m_labelFont.face.IsEmpty() ? CString(u"ＭＳ Ｐゴシック") : m_labelFont.face;
    CFont font;
    // A real font is created only to have GDI fill in the record; the style fields and the height
    // are then overwritten.
    font.CreatePointFont(point, face, pDC);
    std::memset(pLogFont, 0, sizeof *pLogFont);
    font.GetLogFont(pLogFont);
    // Weight goes by the bold flag; the font's own weight field is not read.
    pLogFont->lfWeight = m_labelFont.bold ? 700 : 400;
    pLogFont->lfUnderline = (BYTE)(m_labelFont.underline != 0);
    pLogFont->lfStrikeOut = (BYTE)(m_labelFont.strikeout != 0);
    pLogFont->lfItalic = (BYTE)(m_labelFont.italic != 0);
    // Height in object units at 96 dpi whatever the DC's resolution: 100 tenths of a point give
    // 13. DrawTicks multiplies it by five.
    pLogFont->lfHeight = MulDiv(point, 96, 720);
}

// Places the head with its tip at (x, y), given in object units. Styles 1 to 4 draw; any other
// style, size or direction draws nothing.
void CGraphRenderer::DrawAxisArrow(CDC* pDC, int x, int y, int nDirection, int nStyle, int nSize) {
    if (!pDC || nStyle < 1 || nStyle > 5 || nSize < 0 || nSize > 8 || nStyle == 5) return;
    if (nDirection < kArrowUp || nDirection > kArrowRight) return;
    // Size 5 has remainder 2 and quotient 1: full length, four fifths of the breadth.
    const double length = kArrowBase * kArrowFactors[nSize % 3];
    const double breadth = kArrowBase * kArrowFactors[nSize / 3];
    const int l = (int)length, half = (int)(length / 2), h = (int)(breadth / 2);
    // From the tip back into the axis, and across it.
    const int bx = nDirection == kArrowLeft ? 1 : nDirection == kArrowRight ? -1 : 0;
    const int by = nDirection == kArrowUp ? 1 : nDirection == kArrowDown ? -1 : 0;
    // Swapping the components turns the axis direction into the one across it; the sign does not
    // matter, as the head is symmetric.
    const int sx = by, sy = bx;
    const int cornerBack = nStyle == 4 ? half : l;
    // The back point shapes the head: level with the corners it makes a triangle (1), at half
    // length a notched head (3), behind the corners a diamond (4). For style 2 it falls on the
    // tip, leaving two bare strokes.
    const int pointBack = nStyle == 1 || nStyle == 4 ? l : nStyle == 3 ? half : 0;
    POINT pts[5] = {{x, y},
                    {x + bx * cornerBack + sx * h, y + by * cornerBack + sy * h},
                    {x + bx * pointBack, y + by * pointBack},
                    {x + bx * cornerBack - sx * h, y + by * cornerBack - sy * h},
                    {x, y}};
    ScalePointsBy5(pts, 5);
    CBrush brush(kBlack);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    // Declared outside the condition so that it outlives its selection. Style 2 creates no pen and
    // draws with the one the caller has selected.
    CPen pen;
    CPen* oldPen = nullptr;
    if (nStyle != 2) {
        pen.CreatePen(PS_SOLID, 1, kBlack);
        oldPen = pDC->SelectObject(&pen);
    }
    // Polygon closes its four points itself; Polyline needs the repeated tip as a fifth.
    pDC->Polygon(pts, 4);
    pDC->Polyline(pts, 5);
    if (oldPen) pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

// Counts the non-zero digits after the point in nine-place text: 0.25 gives 2, 0.5 gives 1 and 2
// gives 0.
int CGraphRenderer::CountSpanDecimals(double span) {
    CString s;
    s.Format("%.9f", span);
    const int point = s.Find('.');
    if (point < 0) return 0;
    int n = 0;
    for (int i = point + 1; i < s.GetLength(); ++i) n += s[i] >= '1' && s[i] <= '9';
    return n;
}

double EvaluateBoundText(const CString& text) {
    CExprParser parser(text);
    // A text that fails the check counts as 0.0, so the caller cannot tell it from a bound of
    // zero.
    if (!parser.Check()) return 0.0;
    return CExprParser::Evaluate(parser.GetNormalized(), 'x', 1.0);
}
