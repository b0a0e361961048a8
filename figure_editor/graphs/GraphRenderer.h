// The drawing of a graph figure's plane and curves, made on the stack for one drawing. Boxes are
// in object units and the device context maps five logical units (drawing units) to one of
// them: the plane is computed in object units and scaled just before each call, the curves are
// computed in drawing units.
//
// A plane whose x or y range has equal ends (or a range so wide that no int can hold it) has
// no scale: it draws its white background only.
#pragma once
#include "figure_editor/graphs/GraphRecords.h"
#include "platform/afx/Afx.h"
#include "platform/gdi/DC.h"

struct GraphPlane;

// Arrow directions of DrawAxisArrow.
enum GraphArrowDirection { kArrowUp = 1, kArrowDown = 2, kArrowLeft = 3, kArrowRight = 4 };

class CGraphRenderer : public CObject {
public:
    // The label font is automatic until SetCharFont gives one.
    CGraphRenderer();
    ~CGraphRenderer() override;

    // Callers give the figure's font only when its size is not automatic.
    void SetCharFont(CCharFont font);

    // The background pass (white plot area and grid) or the foreground pass (axes with their
    // heads, ticks and labels). A negative grid pitch is written back as 1.0.
    void DrawAxes(CDC* pDC, int left, int top, int right, int bottom, int nWidthFactor, GraphAxis* pAxis,
                  BOOL bKeepAspect, BOOL bBackground);
    // The boundaries that region tracing follows, in black on white: the plot area inset by one
    // object unit and the lines x = 0 and y = 0.
    void DrawFrame(CDC* pDC, int left, int top, int right, int bottom, int nWidthFactor,
                   const GraphAxis* pAxis, BOOL bKeepAspect);
    // One graph's curve in black; single-colour mode draws every visible run one pixel wide.
    void DrawGraph(CDC* pDC, int left, int top, int right, int bottom, int nWidthFactor,
                   const GraphAxis* pAxis, const GraphItem* pItem, BOOL bKeepAspect, BOOL bSingleColor);
    // A fill request's seed in object units; the box's top-left corner on a plane without scale.
    CPoint MapGraphPoint(CDC* pDC, int left, int top, int right, int bottom, const GraphAxis* pAxis,
                         const GraphPaint* pPaint, BOOL bKeepAspect);
    // The label font, its height a cell height in object units.
    void GetLabelLogFont(LOGFONTA* pLogFont, CDC* pDC);
    // One arrow head with its tip at (x, y) in object units: style 1 to 5, size 0 to 8.
    void DrawAxisArrow(CDC* pDC, int x, int y, int nDirection, int nStyle, int nSize);
    // How many decimals the labels of a span show: its nonzero digits among nine decimals.
    static int CountSpanDecimals(double span);

private:
    void DrawTicks(CDC* pDC, const GraphPlane& plane, const GraphAxis& axis, int nWidthFactor);

    CCharFont m_labelFont;
};

// The value of a domain bound text: its normalised expression at x = 1, or 0 when the check
// refuses it.
double EvaluateBoundText(const CString& text);
