/*
 * Measures, places and draws three formula layouts whose rows stand side by side or in a grid, on
 * top of the row handling of CEditMathContainer. Layout has the base measure the rows and then
 * sets the node's own measures; Arrange turns the context's pen position into row origins; Draw
 * uses the positions left by both. The calls must come in that order because results pass through
 * members: the matrix keeps column widths and row heights in the rcRef of its cells, and the long
 * division keeps the points of its bar and arc.
 */
#include "model/formula/EditMatrix.h"

#include "model/core/Units.h"
#include "model/draw/Mapper.h"

#include <algorithm>

// The 1 is the MFC schema number, which CArchive compares when it loads an object; changing it
// affects reading archives stored with the old number.
IMPLEMENT_SERIAL(CEditLongdiv, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditMatrix, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditMulti, CEditMathContainer, 1)

int TakeRowOverhangs(CEditMathContainer* pLayout, CEditNode* pBreak) {
    // Both overhangs start from zero, so the early returns below leave no value of an earlier
    // pass.
    pLayout->m_nOverhangLeft = pLayout->m_nOverhangRight = 0;
    // The figure editor's layouts place their rows as if no character reached past its advance.
    if (QM_MODEL_FIGURE || pLayout->GetChildCount() == 0) return 0;
    pLayout->m_nOverhangLeft = pLayout->GetEditChild(0)->m_nOverhangLeft;
    // A break that is itself the first child closes an empty row, which has no last element to
    // take an overhang from.
    if (!pBreak || pBreak == pLayout->GetEditChild(0)) return 0;
    CEditNode* pLast = static_cast<CEditNode*>(pBreak->GetPrevSibling());
    if (!pLast) return 0;
    pLayout->m_nOverhangRight = pLast->m_nOverhangRight;
    const WCHAR c = FirstCharOf(pLast);
    // An italic d or f gets at least 50 units: a stored 20 becomes 50, while 70 stays as it is.
    if ((pLast->GetType() & NodeBits::Character) && pLast->m_Layout.lf.lfItalic && (c == u'd' || c == u'f') &&
        pLast->m_nOverhangRight < 50)
        pLayout->m_nOverhangRight = 50;
    return pLayout->m_nOverhangRight;
}

// ---------------------------------------------------------------- CEditLongdiv

CEditLongdiv::CEditLongdiv() : CEditMathContainer(NodeCode::EditLongdiv) {}
CEditLongdiv::~CEditLongdiv() {}

void CEditLongdiv::AppendEmptyArgs() {
    const LONG h = FullHeight();
    AppendRows(&h, 1);
}

void CEditLongdiv::ApplyFontSize(CEditUndoList* pUndo) {
    CEditMathContainer::ApplyFontSize(pUndo);
}

void CEditLongdiv::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        EDIT_LINE_INFO* pRow = Row(0);
        if (!pRow || GetChildCount() == 0) return;
        const int over = TakeRowOverhangs(this, GetFirstLineBreak());
        // The overhang widens the row record itself, and the node adds a quarter of the height for
        // the arc. A row 1000 wide and 400 high with an overhang of 50 becomes 1050, and the node
        // 1050 + 400 / 4 = 1150 wide.
        if (over > 0) pRow->info.nWidth += over;
        SetMeasures(m_Layout, pRow->info.nWidth + pRow->info.nHeight / 4, pRow->info.nHeight,
                    pRow->info.nAscent, pRow->info.nAxis);
    } catch (...) {
    }
}

int CEditLongdiv::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        const int x = pCtx->x;
        const int top = PlaceBox(m_Layout, pCtx, FALSE);
        EDIT_LINE_INFO* pRow = Row(0);
        if (!pRow) return 0;
        const int h = pRow->info.nHeight, q = h / 4;
        // The row starts a quarter of its height to the right, behind the space that Layout added
        // to the width.
        PlaceRow(0, x + q, top, vertical);
        m_ptBarStart = {x, top};
        m_ptBarEnd = {x + m_Layout.nWidth, top};
        m_ptArcStart = {x, top + h};
        // The ellipse is centred on the node's left edge, so its right half fills the space before
        // the row and reaches x + q, where the row begins, at mid-height.
        m_rcArc = {x - q, top, x + q, top + h};
    } catch (...) {
    }
    return 0;
}

void CEditLongdiv::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        CEditMathContainer::Draw(pDC, pMapper, pCtx);
        // Leaving here keeps the empty-row markers, the bar and the arc off the screen while the
        // answer is hidden.
        if (IsInHiddenAnswer()) return;
        DrawEmptyRowMarkers(pDC, pMapper);
        POINT a = m_ptBarStart, b = m_ptBarEnd, s = m_ptArcStart;
        RECT box = m_rcArc;
        pMapper->DocToDevice(&a);
        pMapper->DocToDevice(&b);
        pMapper->DocToDevice(&s);
        pMapper->DocToDeviceRect(&box);
        CPen pen(PS_SOLID, DeviceLength(pMapper, kMathStroke), RGB(0, 0, 0));
        CPen* pOldPen = pDC->SelectObject(&pen);
        CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
        pDC->MoveTo(a.x, a.y);
        pDC->LineTo(b.x, b.y);
        // GDI draws an arc counterclockwise by default, so going from the bottom point s to the
        // top point a gives the right half of the ellipse. With the two points exchanged the left
        // half would appear, outside the node.
        pDC->Arc(box.left, box.top, box.right, box.bottom, s.x, s.y, a.x, a.y);
        // The old objects go back before pen leaves its scope, since GDI does not delete a pen
        // that is still selected.
        if (pOldBrush) pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPen);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- CEditMatrix

CEditMatrix::CEditMatrix() : CEditMathContainer(NodeCode::EditMatrix) {
    // A new matrix centres its cells; GetAlignment reads this same field.
    m_LineSpacingAttr.m_align = 1;
}
CEditMatrix::~CEditMatrix() {}

void CEditMatrix::Serialize(CArchive& ar) {
    // The order rows, columns, gap, then the base data is the archive format, and both directions
    // share this loop so that they can't drift apart.
    for (int* p : {&m_nRows, &m_nColumns, &m_nColumnGap}) {
        if (ar.IsStoring()) {
            ar << (int32_t)*p;
        } else {
            int32_t v = 0;
            ar >> v;
            *p = v;
        }
    }
    CEditMathContainer::Serialize(ar);
}

void CEditMatrix::AppendEmptyArgs(int rows, int columns) {
    // A zero or negative count leaves the matrix as it was. Otherwise the cells are appended row
    // by row, so cell (r, c) is row r * columns + c of the container: with 3 columns, cell (1, 2)
    // is row 5.
    if (rows <= 0 || columns <= 0) return;
    m_nRows = rows;
    m_nColumns = columns;
    try {
        for (int i = 0; i < rows * columns; i++) {
            const LONG h = FullHeight();
            AppendRows(&h, 1);
        }
    } catch (...) {
    }
}

void CEditMatrix::ApplyFontSize(CEditUndoList* pUndo) {
    CEditMathContainer::ApplyFontSize(pUndo);
}

CEditNode* CEditMatrix::HitTest(int x, int y, int* pAfter) {
    // Cells of one matrix row share the same heights on the page, so a search by y alone could not
    // tell them apart; the children are asked instead.
    return HitTestChildren(x, y, pAfter);
}

BOOL CEditMatrix::HasGrid() {
    // Layout, Arrange and Draw use the result of Row without a null check, and this test is what
    // makes that valid: the counts must match the rows really present.
    return m_nRows > 0 && m_nColumns > 0 && RowCount() == m_nRows * m_nColumns;
}

void CEditMatrix::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (!HasGrid()) return;
        const int R = m_nRows, C = m_nColumns;
        int height = 0, gap = 0;
        for (int r = 0; r < R; r++) {
            LONG H = 0, A = 0, X = 0;
            for (int c = 0; c < C; c++) {
                const EDIT_LAYOUT_INFO& l = Row(r * C + c)->info;
                H = std::max(H, l.nHeight);
                A = std::max(A, l.nAscent);
                X = std::max(X, l.nAxis);
                gap = std::max(gap, (int)(A - X));
            }
            for (int c = 0; c < C; c++) {
                EDIT_LAYOUT_INFO& l = Row(r * C + c)->info;
                // The cells of a matrix row take a common ascent and axis. rcRef serves as storage
                // here: bottom holds the height of the matrix row and, further down, right holds
                // the width of the column.
                l.nAscent = A;
                l.nAxis = X;
                l.rcRef.bottom = H;
            }
            height += H;
        }
        int width = 0;
        for (int c = 0; c < C; c++) {
            // The gap stands between columns, not at the outer edges: widths 300 and 500 with a
            // gap of 100 give 900.
            if (c > 0) width += m_nColumnGap;
            LONG W = 0;
            for (int r = 0; r < R; r++) W = std::max(W, Row(r * C + c)->info.nWidth);
            for (int r = 0; r < R; r++) Row(r * C + c)->info.rcRef.right = W;
            width += W;
        }
        m_Layout.nWidth = width;
        m_Layout.nHeight = height;
        // The axis runs through the middle of the grid and the ascent lies gap units further down.
        // A height of 800 with a gap of 120 gives an axis of 400 and an ascent of 520.
        m_Layout.nAxis = height / 2;
        m_Layout.nAscent = height / 2 + gap;
    } catch (...) {
    }
}

int CEditMatrix::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        const int x = pCtx->x;
        // The node gets its rectangle before the grid test, so it has a place even when its cells
        // can't be arranged.
        const int top = PlaceBox(m_Layout, pCtx, TRUE);
        if (!HasGrid()) return 0;
        int rowTop = top, left = x;
        for (int k = 0; k < RowCount(); k++) {
            if (k > 0) {
                const EDIT_LAYOUT_INFO& prev = Row(k - 1)->info;
                // A multiple of the column count starts a new matrix row: go down by the height
                // stored in the previous cell and back to the left edge. Otherwise step right by
                // the previous column and the gap.
                if (k % m_nColumns == 0) {
                    rowTop += prev.rcRef.bottom;
                    left = x;
                } else {
                    left += prev.rcRef.right + m_nColumnGap;
                }
            }
            const EDIT_LAYOUT_INFO& cell = Row(k)->info;
            // In a column 500 wide, a cell of 300 moves by 100 when centred and by 200 when
            // right-aligned; other alignment values leave it at the left.
            int offset = 0;
            if (GetAlignment() == 1)
                offset = (cell.rcRef.right - cell.nWidth) / 2;
            else if (GetAlignment() == 2)
                offset = cell.rcRef.right - cell.nWidth;
            PlaceRow(k, left + offset, rowTop, vertical);
        }
    } catch (...) {
    }
    return 0;
}

void CEditMatrix::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        CEditMathContainer::Draw(pDC, pMapper, pCtx);
        if (GetChildCount() == 0) return;
        DrawEmptyRowMarkers(pDC, pMapper);
        if (m_ShadingAttr.m_borderKind != 1 || !HasGrid()) return;
        const RECT& rc = m_Layout.rcNode;
        CPen pen(PS_SOLID, DeviceLength(pMapper, PointsToUnits(0, 5)), RGB(0, 0, 0));
        CPen* pOldPen = pDC->SelectObject(&pen);
        CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
        auto line = [&](int x1, int y1, int x2, int y2) {
            POINT a = {x1, y1}, b = {x2, y2};
            pMapper->DocToDevice(&a);
            pMapper->DocToDevice(&b);
            pDC->MoveTo(a.x, a.y);
            pDC->LineTo(b.x, b.y);
        };
        const int C = m_nColumns, half = m_nColumnGap / 2;
        int bx = rc.left;
        line(bx, rc.top, bx, rc.bottom);
        for (int c = 0; c < C; c++) {
            // Inner rules run through the middle of the gap, so a column adds half a gap on its
            // inner sides only. Columns of 300 and 500 with a gap of 100 put the rules at 0, 350
            // and 900, the last on the node's right edge.
            bx += Row(c)->info.rcRef.right + (c > 0 ? half : 0) + (c < C - 1 ? half : 0);
            line(bx, rc.top, bx, rc.bottom);
        }
        int by = rc.top;
        line(rc.left, by, rc.right, by);
        for (int r = 0; r < m_nRows; r++) {
            by += Row(r * C)->info.rcRef.bottom;
            line(rc.left, by, rc.right, by);
        }
        if (pOldBrush) pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPen);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- CEditMulti

CEditMulti::CEditMulti() : CEditMathContainer(NodeCode::EditMulti) {}
CEditMulti::~CEditMulti() {}

void CEditMulti::AppendEmptyArgs() {
    // Rows 0 and 1 are the upper and lower scripts on the left, row 2 is the base, and rows 3 and
    // 4 are the upper and lower scripts on the right. ApplyFontSize, Layout and Arrange rely on
    // this order.
    const LONG s = ScriptHeight(), f = FullHeight();
    const LONG h[5] = {s, s, f, s, s};
    AppendRows(h, 5);
}

void CEditMulti::ApplyFontSize(CEditUndoList* pUndo) {
    const LONG s = ScriptHeight(), f = FullHeight();
    const LONG h[5] = {s, s, f, s, s};
    ApplyRowHeights(h, 5, pUndo);
}

void CEditMulti::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (RowCount() < 5) return;
        const EDIT_LAYOUT_INFO &r0 = Row(0)->info, &r1 = Row(1)->info, &r2 = Row(2)->info, &r3 = Row(3)->info,
                               &r4 = Row(4)->info;
        m_Layout.nWidth = std::max(r0.nWidth, r1.nWidth) + r2.nWidth + std::max(r3.nWidth, r4.nWidth);
        // The upper scripts rise above the base by a tenth of the larger axis: axes of 150 and 200
        // give 20. Height, ascent and axis grow by the same amount, so the extra space lies on top
        // and the baseline stays put.
        const int raise = std::max(r0.nAxis / 10, r3.nAxis / 10);
        m_Layout.nHeight = r2.nHeight + raise;
        m_Layout.nAscent = r2.nAscent + raise;
        m_Layout.nAxis = r2.nAxis + raise;
    } catch (...) {
    }
}

int CEditMulti::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (RowCount() < 5) return 0;
        const int x = pCtx->x;
        const int ref = pCtx->y + pCtx->nLineAscent;
        const int top = ref - m_Layout.nAscent;
        m_Layout.rcNode = {x, top, x + m_Layout.nWidth, top + m_Layout.nHeight};
        const EDIT_LAYOUT_INFO r0 = Row(0)->info, r1 = Row(1)->info, r2 = Row(2)->info, r4 = Row(4)->info;
        const int P = std::max(r0.nWidth, r1.nWidth);
        // The bottom edge of the base row, on which the two lower scripts end.
        const int baseBottom = ref + r2.nHeight - r2.nAscent;
        // Left scripts are set flush right against the base: with widths of 200 and 120, P is 200
        // and the lower one starts at x + 80. Right scripts start where the base ends.
        const POINT origins[5] = {{x + P - r0.nWidth, top},
                                  {x + P - r1.nWidth, baseBottom - r1.nHeight},
                                  {x + P, ref - r2.nAscent},
                                  {x + P + r2.nWidth, top},
                                  {x + P + r2.nWidth, baseBottom - r4.nHeight}};
        WalkRows(origins, 5, vertical);
    } catch (...) {
    }
    return 0;
}

void CEditMulti::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        CEditMathContainer::Draw(pDC, pMapper, pCtx);
        DrawEmptyRowMarkers(pDC, pMapper);
    } catch (...) {
    }
}
