/*
 * Builds fractions, n-th roots and square roots from the rows of a common container. Each Layout
 * has the container measure the rows and then derives the node's box from them. Arrange places the
 * rows in that box and stores the end points of the rule or the vertices of the radical sign,
 * which Draw only strokes, so the three steps depend on that order. Both kinds of root share the
 * helpers that enlarge the radicand row and compute the sign.
 */
#include "model/formula/EditFrac.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_SERIAL(CEditFrac, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditRoot, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditSqrt, CEditMathContainer, 1)

// ---------------------------------------------------------------- CEditFrac

CEditFrac::CEditFrac() : CEditMathContainer(NodeCode::EditFrac) {}
CEditFrac::~CEditFrac() {}

// Only the bevel flag is stored ahead of the container's part; the rule's end points are computed
// again by Arrange.
void CEditFrac::Serialize(CArchive& ar) {
    int* const f[] = {&m_bBevelled};
    SerializeInts(ar, f, 1);
    CEditMathContainer::Serialize(ar);
}

void CEditFrac::AppendEmptyArgs() {
    const LONG h[2] = {FullHeight(), FullHeight()};
    AppendRows(h, 2);
}

void CEditFrac::ApplyFontSize(CEditUndoList* pUndo) {
    CEditMathContainer::ApplyFontSize(pUndo);
}

void CEditFrac::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (RowCount() < 2) return;
        const EDIT_LAYOUT_INFO& N = Row(0)->info;
        const EDIT_LAYOUT_INFO& D = Row(1)->info;
        // The axis lies at the numerator's lower edge, where the rule runs. The baseline falls as
        // far below it as the numerator's baseline lies below its own axis: height 400, ascent 320
        // and axis 200 give an ascent of 400 + 120 = 520.
        m_Layout.nAxis = N.nHeight;
        m_Layout.nHeight = N.nHeight + D.nHeight;
        m_Layout.nAscent = N.nHeight + (N.nAscent - N.nAxis);
        // Bevelled rows meet corner to corner, so both widths add up, and the extra width, gap and
        // margin of the stacked form are not applied.
        if (m_bBevelled) {
            m_Layout.nWidth = N.nWidth + D.nWidth;
            return;
        }
        m_Layout.nWidth = std::max(N.nWidth, D.nWidth);
        // The rule's extra width is 371 at most. A font height of 300 lowers it to 150, and
        // neither row's height may be exceeded, so low rows get a shorter overhang.
        int e = 371;
        if (CEditNode* pStop = GetFirstLeafStop()) {
            const int h = std::abs(pStop->m_Layout.lf.lfHeight);
            if (h < 371) e = h / 2;
        }
        e = std::min({e, (int)N.nHeight, (int)D.nHeight});
        m_Layout.nWidth += e;
        // The gap separates the two rows and the rule lies kMathMargin below the numerator.
        // Arrange uses the same gap for the denominator, so both places must change together.
        m_Layout.nHeight += kMathGap;
        m_Layout.nAxis += kMathMargin;
        m_Layout.nAscent += kMathMargin;
    } catch (...) {
    }
}

int CEditFrac::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        const int x = pCtx->x;
        int A = 0;
        const int top = PlaceBox(m_Layout, pCtx, TRUE, &A);
        if (RowCount() < 2) return 0;
        const EDIT_LAYOUT_INFO N = Row(0)->info;
        const EDIT_LAYOUT_INFO D = Row(1)->info;
        if (m_bBevelled) {
            PlaceRow(0, x, top, vertical);
            PlaceRow(1, x + N.nWidth, top + N.nHeight, vertical);
            // The narrower width limits both offsets, which keeps the slanted rule inside the box.
            // With a numerator 300 wide, a denominator 200 wide and both 400 high, it runs from
            // 500 at the top to 100 at the bottom and crosses the corner where the rows meet.
            const int a = std::min(N.nWidth, D.nWidth);
            m_ptRuleStart = {x + N.nWidth + std::min(a, (int)N.nHeight), top};
            m_ptRuleEnd = {x + N.nWidth - std::min(a, (int)D.nHeight), top + N.nHeight + D.nHeight};
        } else {
            // The wider row also gets a left offset, half of the extra width that Layout added.
            PlaceRow(0, x + (m_Layout.nWidth - N.nWidth) / 2, top, vertical);
            PlaceRow(1, x + (m_Layout.nWidth - D.nWidth) / 2, top + kMathGap + N.nHeight, vertical);
            m_ptRuleStart = {x, A};
            m_ptRuleEnd = {x + m_Layout.nWidth, A};
        }
    } catch (...) {
    }
    return 0;
}

void CEditFrac::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        CEditMathContainer::Draw(pDC, pMapper, pCtx);
        // Inside a hidden answer neither the empty-row markers nor the rule may show.
        if (IsInHiddenAnswer()) return;
        DrawEmptyRowMarkers(pDC, pMapper);
        const POINT rule[2] = {m_ptRuleStart, m_ptRuleEnd};
        DrawDocPolyline(pDC, pMapper, rule, 2, kMathStroke);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- radicals

void SetRadicalPoints(POINT* pts, int x0, int rowTop, int H, int rowWidth) {
    // The bar runs kMathMargin below the row's top, and the foot of the sign ends at rowTop + H,
    // the row's bottom. For H = 400 the vertices lie at 0, 50, 100 and 200 from x0, then the bar
    // spans the row's width. The sign thus takes H / 2 in front of the radicand, the amount both
    // Layout methods reserve.
    const int yb = rowTop + kMathMargin;
    const int h = H - kMathMargin;
    const int w2 = H / 2;
    pts[0] = {x0, yb + h * 4 / 5};
    pts[1] = {x0 + w2 / 4, yb + h * 2 / 3};
    pts[2] = {x0 + w2 / 2, yb + h};
    pts[3] = {x0 + w2, yb};
    pts[4] = {x0 + w2 + rowWidth, yb};
}

// The radicand row gains the gap over it; the sign's box takes the margin above that.
// Gives back the sign's height.
static int GrowRadicand(EDIT_LAYOUT_INFO& R, EDIT_LAYOUT_INFO& box) {
    // The row itself is changed, so Arrange later reads the enlarged height and computes the same
    // H. Each call adds the gap once more, so it must follow a fresh measurement of the row.
    // Height, ascent and axis grow alike, which puts the space above the content and leaves the
    // depth as it was.
    R.nHeight += kMathGap;
    R.nAscent += kMathGap;
    R.nAxis += kMathGap;
    box.nHeight = R.nHeight + kMathMargin;
    box.nAscent = R.nAscent + kMathMargin;
    box.nAxis = R.nAxis + kMathMargin;
    return R.nHeight;
}

// ---------------------------------------------------------------- CEditRoot

CEditRoot::CEditRoot() : CEditMathContainer(NodeCode::EditRoot) {}
CEditRoot::~CEditRoot() {}

void CEditRoot::AppendEmptyArgs() {
    const LONG h[2] = {ScriptHeight(), FullHeight()};
    AppendRows(h, 2);
}

// The index must stay at script height when the size changes, so both row heights are passed
// explicitly.
void CEditRoot::ApplyFontSize(CEditUndoList* pUndo) {
    const LONG h[2] = {ScriptHeight(), FullHeight()};
    ApplyRowHeights(h, 2, pUndo);
}

void CEditRoot::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (RowCount() < 2) return;
        const EDIT_LAYOUT_INFO& I = Row(0)->info;
        EDIT_LAYOUT_INFO& R = Row(1)->info;
        const int H = GrowRadicand(R, m_Layout);
        m_Layout.nWidth = R.nWidth + H / 2;
        // A third of H of the index's width fits over the sign, and only the rest widens the box.
        // With H = 600, an index of 300 adds 100.
        if (I.nWidth - H / 3 > 0) m_Layout.nWidth += I.nWidth - H / 3;
        // An index taller than two thirds of the sign lifts the top.
        const int v = I.nHeight + H / 3 - H;
        // An index 450 high over a sign of 600 gives 450 + 200 - 600 = 50. The axis moves down by
        // the same amount, so the radicand keeps its place relative to the surrounding line.
        if (v > 0) {
            m_Layout.nHeight += v;
            m_Layout.nAscent += v;
            m_Layout.nAxis += v;
        }
    } catch (...) {
    }
}

int CEditRoot::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        const int x = pCtx->x;
        int A = 0;
        const int top = PlaceBox(m_Layout, pCtx, TRUE, &A);
        if (RowCount() < 2) return 0;
        const EDIT_LAYOUT_INFO I = Row(0)->info;
        const EDIT_LAYOUT_INFO R = Row(1)->info;
        const int H = R.nHeight;
        // The same excess as in Layout; the two must agree or the radicand leaves its box.
        const int ex = std::max(0, (int)I.nWidth - H / 3);
        PlaceRow(0, x, top, vertical);
        // The radicand is placed from the axis line, as a tall index can put the box's top well
        // above it.
        const int rowTop = A - R.nAxis;
        PlaceRow(1, x + H / 2 + ex, rowTop, vertical);
        SetRadicalPoints(m_ptRadical, x + ex, rowTop, H, R.nWidth);
    } catch (...) {
    }
    return 0;
}

void CEditRoot::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        CEditMathContainer::Draw(pDC, pMapper, pCtx);
        DrawEmptyRowMarkers(pDC, pMapper);
        DrawDocPolyline(pDC, pMapper, m_ptRadical, 5, kMathStroke);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- CEditSqrt

CEditSqrt::CEditSqrt() : CEditMathContainer(NodeCode::EditSqrt) {}
CEditSqrt::~CEditSqrt() {}

void CEditSqrt::AppendEmptyArgs() {
    const LONG h = FullHeight();
    AppendRows(&h, 1);
}

void CEditSqrt::ApplyFontSize(CEditUndoList* pUndo) {
    CEditMathContainer::ApplyFontSize(pUndo);
}

void CEditSqrt::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (RowCount() < 1) return;
        // The outer overhangs come from the first child and from the node before the first line
        // break. A positive right overhang also widens the row, so that the bar covers it.
        m_nOverhangLeft = GetChildCount() > 0 ? GetEditChild(0)->m_nOverhangLeft : 0;
        m_nOverhangRight = 0;
        if (CEditNode* pBreak = GetFirstLineBreak())
            if (CQMXMLNode* pPrev = pBreak->GetPrevSibling())
                m_nOverhangRight = static_cast<CEditNode*>(pPrev)->m_nOverhangRight;
        EDIT_LAYOUT_INFO& R = Row(0)->info;
        if (m_nOverhangRight > 0) R.nWidth += m_nOverhangRight;
        const int H = GrowRadicand(R, m_Layout);
        m_Layout.nWidth = H / 2 + R.nWidth;
    } catch (...) {
    }
}

int CEditSqrt::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        const int x = pCtx->x;
        const int top = PlaceBox(m_Layout, pCtx, TRUE);
        if (RowCount() < 1) return 0;
        const EDIT_LAYOUT_INFO R = Row(0)->info;
        const int H = R.nHeight;
        PlaceRow(0, x + H / 2, top, vertical);
        SetRadicalPoints(m_ptRadical, x, top, H, R.nWidth);
    } catch (...) {
    }
    return 0;
}

void CEditSqrt::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        CEditMathContainer::Draw(pDC, pMapper, pCtx);
        if (IsInHiddenAnswer()) return;
        DrawEmptyRowMarkers(pDC, pMapper);
        DrawDocPolyline(pDC, pMapper, m_ptRadical, 5, kMathStroke);
    } catch (...) {
    }
}
