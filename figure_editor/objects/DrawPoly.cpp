// The free polygon: its vertices are its geometry, and its box is always their bounding box,
// which moves it as a whole and places its text. One handle per vertex.
#include "figure_editor/objects/DrawObjEdit.h"
#include "figure_editor/objects/ScaleBy5.h"
#include "platform/afxwin/WinApp.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace figure_edit;

IMPLEMENT_SERIAL(CDrawPoly, CDrawObj, 0)

namespace {

// The vertex array grows by this many capacity at a time and never shrinks.
const int kPointSlotStep = 10;

} // namespace

CDrawPoly::CDrawPoly() {}

CDrawPoly::CDrawPoly(const CRect& position, const CPoint& topLeft, const CPoint& topRight,
                     const CPoint& bottomLeft, const CPoint& bottomRight)
    : CDrawObj(position, topLeft, topRight, bottomLeft, bottomRight) {}

// Growth comes before the duplicate test, so a full array may grow even when the point is then
// dropped. With 10 slots full, 20 are allocated, the 10 old points are copied and the old array is
// freed.
void CDrawPoly::AddPoint(const CPoint& point, CGorvanView* pView) {
    if (m_nPoints >= m_nAllocPoints) {
        const int capacity = m_nAllocPoints + kPointSlotStep;
        CPoint* grown = new CPoint[capacity];
        if (m_points) std::copy(m_points, m_points + m_nAllocPoints, grown);
        delete[] m_points;
        m_points = grown;
        m_nAllocPoints = capacity;
    }
    // Only a repeat of the last vertex is dropped, with no repaint and no modified mark; the
    // outline may still return to an earlier vertex.
    if (m_nPoints > 0 && m_points[m_nPoints - 1] == point) return;
    m_points[m_nPoints++] = point;
    // RecalcBounds repaints by itself when the box changes. A vertex inside the present box makes
    // it return FALSE, and the new edges need this repaint.
    if (!RecalcBounds(pView)) RepaintOldPlace(*this, pView);
    MarkModified(*this);
}

// Returns TRUE only when the box really changed. Vertices (10,40), (30,20) and (50,60) give the
// box 10,20,50,60; a single vertex gives an empty box at that point.
BOOL CDrawPoly::RecalcBounds(CGorvanView* pView) {
    if (m_nPoints <= 0 || !m_points) return FALSE;
    CRect bounds(m_points[0], m_points[0]);
    for (int i = 1; i < m_nPoints; ++i) {
        bounds.left = std::min(bounds.left, m_points[i].x);
        bounds.top = std::min(bounds.top, m_points[i].y);
        bounds.right = std::max(bounds.right, m_points[i].x);
        bounds.bottom = std::max(bounds.bottom, m_points[i].y);
    }
    if (bounds == m_position) return FALSE;
    // Repainting is asked for twice: here while the figure still holds its old box, and again once
    // the box and corners are new.
    RepaintOldPlace(*this, pView);
    m_position = bounds;
    m_ptTopLeft = CPoint(bounds.left, bounds.top);
    m_ptTopRight = CPoint(bounds.right, bounds.top);
    m_ptBottomLeft = CPoint(bounds.left, bounds.bottom);
    m_ptBottomRight = CPoint(bounds.right, bounds.bottom);
    RepaintOldPlace(*this, pView);
    return TRUE;
}

int CDrawPoly::GetHandleCount() {
    return m_nPoints;
}

CPoint CDrawPoly::GetHandle(int nHandle) {
    // The callers keep the number within the vertices; one outside gets the box's corner.
    if (!m_points || nHandle < 1 || nHandle > m_nPoints) return m_ptTopLeft;
    // Handle numbers start at 1, so handle 1 is m_points[0].
    return m_points[nHandle - 1];
}

HCURSOR CDrawPoly::GetHandleCursor(int) {
    if (CWinApp* app = AfxGetApp()) return app->LoadStandardCursor(IDC_SIZEALL);
    return nullptr;
}

void CDrawPoly::MoveHandleTo(int nHandle, CPoint point, CGorvanView* pView) {
    if (!m_points || nHandle < 1 || nHandle > m_nPoints) return;
    CPoint& vertex = m_points[nHandle - 1];
    if (vertex == point) return;
    // The reference writes straight into the array, so RecalcBounds already sees the moved vertex.
    vertex = point;
    RecalcBounds(pView);
    // Needed for a vertex that moves without changing the box, where RecalcBounds repaints
    // nothing.
    RepaintOldPlace(*this, pView);
    MarkModified(*this);
}

void CDrawPoly::MoveTo(const CPoint& tl, const CPoint& tr, const CPoint& bl, const CPoint& br,
                       CGorvanView* pView) {
    if (tl == m_ptTopLeft && tr == m_ptTopRight && bl == m_ptBottomLeft && br == m_ptBottomRight) return;
    RepaintOldPlace(*this, pView);
    // Kept because the vertices' offset is measured from the old box, which is overwritten below.
    const CRect old = m_position;
    m_ptTopLeft = tl, m_ptTopRight = tr, m_ptBottomLeft = bl, m_ptBottomRight = br;
    NormalizeCorners();
    // The box is taken from the corners only when they form an upright rectangle: left and right
    // pairs share an x, top and bottom pairs a y.
    if (m_ptTopLeft.x == m_ptBottomLeft.x && m_ptTopRight.x == m_ptBottomRight.x &&
        m_ptTopLeft.y == m_ptTopRight.y && m_ptBottomLeft.y == m_ptBottomRight.y)
        m_position = CRect(m_ptTopLeft.x, m_ptTopLeft.y, m_ptBottomRight.x, m_ptBottomRight.y);
    // The vertices are translated with the box, never scaled.
    const int64_t dx = (int64_t)m_position.left - old.left, dy = (int64_t)m_position.top - old.top;
    // A box going from left 100, top 50 to left 130, top 40 gives dx 30 and dy -10, so vertex
    // (110,60) becomes (140,50). The sums are 64-bit and clamped, so they cannot wrap.
    for (int i = 0; m_points && i < m_nPoints; ++i)
        m_points[i] = CPoint(ClampInt(m_points[i].x + dx), ClampInt(m_points[i].y + dy));
    RepaintOldPlace(*this, pView);
    MarkModified(*this);
}

// Fewer than three vertices enclose nothing and never hit. With ALTERNATE, an area the outline
// encloses twice counts as outside.
BOOL CDrawPoly::HitTest(const CRect& rect, CGorvanView*) {
    if (!m_points || m_nPoints < 3) return FALSE;
    CRgn rgn;
    if (!rgn.CreatePolygonRgn(m_points, m_nPoints, ALTERNATE)) return FALSE;
    return rgn.RectInRegion(&rect) ? TRUE : FALSE;
}

void CDrawPoly::Draw(CDC* pDC, int nWidthFactor) {
    if (!pDC) return;
    LOGBRUSH lb = m_logbrush;
    // A pattern of 0 or more overrides the stored style and hatch, in the local copy only.
    if (m_nPattern >= 0) lb.lbStyle = BS_HATCHED, lb.lbHatch = (ULONG)m_nPattern;
    CBrush brush;
    if (!brush.CreateBrushIndirect(&lb)) return;
    CPen pen;
    if (!CreateFigurePen(pen, nWidthFactor)) return;
    // Declared after the brush and pen, so it is destroyed while both still exist.
    CFigureLookSelected selected(pDC, m_bBrush, brush, m_bPen, pen);

    const int n = std::min(m_nPoints, m_nAllocPoints);
    if (m_points && n > 0) {
        // Scaling works in place, so it is done on a copy; m_points stays in object units.
        std::vector<CPoint> pts(m_points, m_points + n);
        ScalePointsBy5(pts.data(), (int)pts.size());
        const int oldBkMode = lb.lbStyle == BS_HATCHED ? pDC->SetBkMode(TRANSPARENT) : pDC->GetBkMode();
        pDC->Polygon(pts.data(), (int)pts.size());
        pDC->SetBkMode(oldBkMode);
    }
    if (!m_strText.IsEmpty()) DrawFigureText(pDC, m_ptTopLeft, m_ptTopRight, m_ptBottomLeft, m_position);
}

CDrawObj* CDrawPoly::Clone(CGorvanDoc* pDoc) {
    // The whole archived figure travels, its text and placement with it.
    std::unique_ptr<CDrawPoly> copy(
        new CDrawPoly(m_position, m_ptTopLeft, m_ptTopRight, m_ptBottomLeft, m_ptBottomRight));
    CopyArchivedFields(*this, *copy);
    copy->m_dDragAspect = 0;
    // The unique_ptr still owns the copy here, so an exception from Add frees it. Without a
    // document the caller alone holds the result.
    if (pDoc) pDoc->Add(copy.get());
    return copy.release();
}

void CDrawPoly::SetFillColor(COLORREF rgb) {
    m_logbrush.lbColor = rgb;
    m_bBrush = rgb != kNoColor;
}

// Matters to Draw only while m_nPattern is negative, since a pattern replaces this hatch.
void CDrawPoly::SetHatch(int n) {
    m_logbrush.lbHatch = (ULONG)n;
}

void CDrawPoly::SetBrushStyle(int n) {
    m_logbrush.lbStyle = (UINT)n;
}

void CDrawPoly::SetPattern(int n) {
    m_nPattern = n;
}

void CDrawPoly::SetLineColor(COLORREF rgb) {
    m_logpen.lopnColor = rgb;
    m_bPen = rgb != kNoColor;
}

void CDrawPoly::SetLineWidth(int n) {
    m_logpen.lopnWidth = {n, n};
}

void CDrawPoly::SetLineStyle(int n) {
    m_logpen.lopnStyle = (UINT)n;
    // A style other than 0 clears the width, and going back to 0 does not restore it; set the
    // style first, then the width.
    if (n != 0) m_logpen.lopnWidth = {0, 0};
}
