// The figure view's paint, mapping, coordinates, repaint policy and selection. Every repaint
// is of the whole client area: the paint rebuilds it in an off-screen bitmap and copies it in
// one block, so nothing flickers while a figure is dragged.
#include "figure_editor/app/GorvanView.h"

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/app/GorvanViewCommands.h"
#include "figure_editor/app/ToolState.h"
#include "figure_editor/app/frames/MainFrm.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/afxwin/WinApp.h"
#include "platform/afxwin/print/PrintInfo.h"
#include "platform/gdi/DC.h"
#include "platform/win/MulDiv.h"

#include <cmath>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CGorvanView, CScrollView)

BEGIN_MESSAGE_MAP(CGorvanView, CScrollView)
ON_WM_ERASEBKGND()
// Pointer and key input, the tools.
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_SYSKEYDOWN()
ON_COMMAND(32795, OnSelectTool)
ON_COMMAND_RANGE(32796, 32806, OnToolGroup)
ON_COMMAND_RANGE(45201, 45214, OnMathGroup)
ON_UPDATE_COMMAND_UI_RANGE(32795, 32806, OnUpdateToolGroup)
ON_CBN_SELCHANGE(1173, OnKindChosen)
ON_CBN_SELCHANGE(1171, OnMethodChosen)
ON_COMMAND(32787, OnDrawingMenuEntry)
ON_COMMAND(32788, OnDrawingMenuEntry)
ON_COMMAND(32789, OnDrawingMenuEntry)
ON_COMMAND(32769, OnEndInPlace)
// End of pointer and key input.
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
// Formula labels: the templates and the formula font.
ON_COMMAND_RANGE(45001, 45101, OnMathTemplate)
ON_COMMAND(32883, OnMathFont)
GORVAN_VIEW_EDITING_COMMANDS()
END_MESSAGE_MAP()

namespace {

// Figures and the paper are drawn at five times their object units.
constexpr int kDrawScale = 5;
// 96 pixels of a 100 % screen are 480 drawing units.
constexpr int kScreenDpi = 96;
constexpr int kWindowExtent = kScreenDpi * kDrawScale;
// From 1.5 mm of grid spacing on, the grid lines are dotted.
constexpr int kDottedGridFrom = 15;
constexpr COLORREF kPreviewColor = 0x606060;
constexpr double kPreviewPi = 3.1415926535898;

// Rounds to the nearest whole value: at 150 % a length of 7 is 10.5 and becomes 11.
int ZoomedLength(int n) {
    return MulDiv(n, ZoomPer, 100);
}

// Snaps to the nearest multiple of the grid step: down, and a whole step more from half a step.
int SnapToGrid(int v, int g) {
    // g must not be 0, which the caller checks. With g = 10, 14 leaves 4 and gives 10, while 15
    // leaves 5 and gives 20.
    const int r = v % g;
    return v - r + (r >= g / 2 ? g : 0);
}

// The triangle's area from its three sides; 0 when they make no triangle.
double HeronArea(double a, double b, double c) {
    // Flat triangles are turned away too, which keeps every factor under the root positive. Sides
    // 3, 4 and 5 give s = 6 and an area of sqrt(6 * 3 * 2 * 1) = 6.
    if (a >= b + c || b >= a + c || c >= a + b) return 0.0;
    const double s = (a + b + c) / 2;
    return std::sqrt(s * (s - a) * (s - b) * (s - c));
}

} // namespace

CGorvanView::CGorvanView() = default;
CGorvanView::~CGorvanView() = default;

// Null when no document is attached or it is of another class, so callers test the result before
// using it.
CGorvanDoc* CGorvanView::GetDocument() const {
    return dynamic_cast<CGorvanDoc*>(m_pDocument);
}

BOOL CGorvanView::PreCreateWindow(CREATESTRUCT& cs) {
    return CScrollView::PreCreateWindow(cs);
}

// TRUE tells Windows that the background is done. An erase of its own would show for a moment
// before each buffered paint and flicker.
BOOL CGorvanView::OnEraseBkgnd(CDC*) {
    return TRUE;
}

// Coordinates.

void CGorvanView::DocToDevice(CPoint* p) {
    p->x = ZoomedLength(p->x), p->y = ZoomedLength(p->y);
}

void CGorvanView::DocToDevice(CRect* r) {
    r->left = ZoomedLength(r->left), r->top = ZoomedLength(r->top);
    r->right = ZoomedLength(r->right), r->bottom = ZoomedLength(r->bottom);
}

// Not an exact inverse of DocToDevice, since both round: at 50 %, 3 becomes 2 going out and 4
// coming back. ZoomPer must not be 0.
void CGorvanView::DeviceToDoc(CPoint* p) {
    p->x = MulDiv(p->x, 100, ZoomPer), p->y = MulDiv(p->y, 100, ZoomPer);
}

void CGorvanView::DeviceToDoc(CRect* r) {
    r->left = MulDiv(r->left, 100, ZoomPer), r->top = MulDiv(r->top, 100, ZoomPer);
    r->right = MulDiv(r->right, 100, ZoomPer), r->bottom = MulDiv(r->bottom, 100, ZoomPer);
}

int CGorvanView::MmToPixels(int nMillimetres) {
    CDC dc;
    // Without a screen context the length is worked out at 96 dots per inch, an inch being 254
    // tenths of a millimetre: 10 mm give 100 * 96 / 254, rounded to 38 pixels.
    if (!dc.CreateCompatibleDC(nullptr)) return MulDiv(nMillimetres * 10, kScreenDpi, 254);
    dc.SetMapMode(MM_LOMETRIC);
    CPoint pt(nMillimetres * 10, 0);
    dc.LPtoDP(&pt);
    return pt.x;
}

// Mapping.

void CGorvanView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CScrollView::OnPrepareDC(pDC, pInfo);
    // A printer keeps the mapping the base class gave it here; PrintFigures sets its own.
    if (!pDC || pDC->IsPrinting()) return;
    // The screen's resolution is not asked: an object unit is always ZoomPer / 100 pixels.
    pDC->SetMapMode(MM_ANISOTROPIC);
    // At 150 % the viewport is 144 pixels for 480 drawing units, so one object unit (5 drawing
    // units) covers 1.5 pixels. The mapping mode has to be set before the extents, because the
    // fixed modes ignore them. The viewport origin stays as the base call left it.
    const int viewport = MulDiv(kScreenDpi, ZoomPer, 100);
    pDC->SetViewportExt(viewport, viewport);
    pDC->SetWindowExt(kWindowExtent, kWindowExtent);
    pDC->SetWindowOrg(0, 0);
}

// Painting.

void CGorvanView::OnDraw(CDC* pDC) {
    if (!pDC) return;
    if (pDC->IsPrinting()) {
        PrintFigures(pDC);
        return;
    }
    CRect client;
    GetClientRect(&client);
    DrawBuffered(pDC, client);
}

void CGorvanView::DrawBuffered(CDC* pDC, const CRect& client) {
    CDC mem;
    CBitmap bitmap;
    // The bitmap is made for the target and not for mem: a new memory context holds a monochrome
    // bitmap, and one compatible with it would lose the colours.
    if (!mem.CreateCompatibleDC(pDC) || !bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height()))
        return;
    CBitmap* old = mem.SelectObject(&bitmap);
    PaintScene(&mem, client);

    // PaintScene leaves mem in drawing units, and the target may carry a scrolled or zoomed
    // mapping. Both go to plain pixels for the copy, so that the bitmap lands one to one, and then
    // get their own state back.
    const int savedTarget = pDC->SaveDC(), savedMem = mem.SaveDC();
    for (CDC* dc : {pDC, &mem}) {
        dc->SetMapMode(MM_TEXT);
        dc->SetViewportOrg(0, 0);
        dc->SetWindowOrg(0, 0);
    }
    pDC->BitBlt(client.left, client.top, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    mem.RestoreDC(savedMem);
    pDC->RestoreDC(savedTarget);
    // GDI does not delete a bitmap that is still selected into a context, so the old one goes back
    // first.
    mem.SelectObject(old);
    bitmap.DeleteObject();
}

void CGorvanView::PaintScene(CDC* pDC, const CRect& client) {
    CGorvanDoc* doc = GetDocument();
    if (!doc) return;
    // The fill and the clip use client pixels, so they come before OnPrepareDC switches the
    // context to drawing units. The steps after it paint from the bottom up: a later one covers an
    // earlier one.
    pDC->FillSolidRect(&client, doc->m_paperColor);
    pDC->IntersectClipRect(&client);
    OnPrepareDC(pDC);
    DrawPaper(pDC);
    if (m_bGrid && !pDC->IsPrinting()) DrawGrid(pDC);
    doc->Draw(pDC, this);
    DrawTrianglePreview(pDC, m_ptLast);
    DrawRubberBand(pDC);
}

void CGorvanView::PrintFigures(CDC* pDC) {
    CGorvanDoc* doc = GetDocument();
    if (!doc) return;
    // The screen's real resolution counts here, unlike in OnPrepareDC; 96 stands in when there is
    // no screen context.
    int screenDpi = kScreenDpi;
    if (HDC screen = ::GetDC(nullptr)) {
        screenDpi = ::GetDeviceCaps(screen, LOGPIXELSX);
        ::ReleaseDC(nullptr, screen);
    }
    pDC->SetMapMode(MM_ANISOTROPIC);
    // Window and viewport both span one inch. With a 96 dpi screen and a 600 dpi printer, 480
    // drawing units become 600 dots, so a figure 96 object units wide prints one inch wide.
    pDC->SetWindowExt(screenDpi * kDrawScale, screenDpi * kDrawScale);
    pDC->SetViewportExt(pDC->GetDeviceCaps(LOGPIXELSX), pDC->GetDeviceCaps(LOGPIXELSY));
    doc->DrawAll(pDC);
}

void CGorvanView::DrawPaper(CDC* pDC) {
    CGorvanDoc* doc = GetDocument();
    if (!doc) return;
    const CSize paper = doc->GetPaperSize();
    const int w = paper.cx * kDrawScale, h = paper.cy * kDrawScale;
    const CRect sheet(0, 0, w, h);
    pDC->FillSolidRect(&sheet, 0xFFFFFF);
    CPen pen(PS_SOLID, 1, doc->GetGridColor());
    CPen* old = pDC->SelectObject(&pen);
    // LineTo leaves out its end point, but the next side starts there, and the last side ends
    // where the first began, so the frame has no gaps.
    pDC->MoveTo(0, 0);
    pDC->LineTo(w, 0);
    pDC->LineTo(w, h);
    pDC->LineTo(0, h);
    pDC->LineTo(0, 0);
    pDC->SelectObject(old);
}

void CGorvanView::DrawGrid(CDC* pDC) {
    CGorvanDoc* doc = GetDocument();
    if (!doc) return;
    const CSize paper = doc->GetPaperSize();
    const int w = paper.cx * kDrawScale, h = paper.cy * kDrawScale;
    const COLORREF color = doc->GetGridColor();
    {
        // Width 0 gives a one-pixel pen at any zoom; GDI draws wider pens of this style solid.
        // These two lines mark the middle of the paper and are drawn in drawing units, before the
        // mapping changes below.
        CPen dashed(PS_DASH, 0, color);
        CPen* old = pDC->SelectObject(&dashed);
        pDC->MoveTo(w / 2, 0);
        pDC->LineTo(w / 2, h);
        pDC->MoveTo(0, h / 2);
        pDC->LineTo(w, h / 2);
        pDC->SelectObject(old);
    }

    // The spacing in 0.1 mm, or in dots to be converted with the paper.
    const bool metric = doc->m_nGridSpan != 0;
    CSize spacing;
    if (metric) {
        // The metric spacing is zoomed by hand, because the MM_LOMETRIC mapping used for the lines
        // knows nothing of ZoomPer: 50 (5 mm) at 200 % becomes 100.
        spacing = CSize(ZoomedLength(doc->m_nGridSpan), ZoomedLength(doc->m_nGridSpan));
    } else {
        // Dots go through the current mapping, which already holds the zoom: 10 dots are 50
        // drawing units, or 20 pixels at 200 %.
        spacing = CSize(doc->m_nGridSpanDot * kDrawScale, doc->m_nGridSpanDot * kDrawScale);
        pDC->LPtoDP(&spacing);
    }
    // Device pixels are the common ground between the two mappings, so the paper's size is
    // converted to them before the mode changes and to 0.1 mm after it.
    CSize extent(w, h);
    pDC->LPtoDP(&extent);

    const int saved = pDC->SaveDC();
    pDC->SetMapMode(MM_LOMETRIC);
    pDC->SetWindowOrg(0, 0);
    pDC->DPtoLP(&extent);
    if (!metric) pDC->DPtoLP(&spacing);
    const int width = std::abs(extent.cx), height = std::abs(extent.cy);
    const int sx = std::abs(spacing.cx), sy = std::abs(spacing.cy);
    // A step of 0 would keep the loops below from ever ending.
    if (sx > 0 && sy > 0) {
        // The test sees the zoomed spacing: a 1 mm grid is solid at 100 % and dotted at 150 %,
        // where sx is 15.
        CPen pen(sx >= kDottedGridFrom ? PS_DOT : PS_SOLID, 0, color);
        CPen* old = pDC->SelectObject(&pen);
        // The lines at the edges are the paper's frame.
        for (int x = sx; x < width; x += sx) {
            pDC->MoveTo(x, 0);
            pDC->LineTo(x, -height);
        }
        // The y axis points up in MM_LOMETRIC, so going down the paper takes negative values.
        for (int y = sy; y < height; y += sy) {
            pDC->MoveTo(0, -y);
            pDC->LineTo(width, -y);
        }
        pDC->SelectObject(old);
    }
    pDC->RestoreDC(saved);
}

void CGorvanView::DrawTrianglePreview(CDC* pDC, CPoint ptLast) {
    CGorvanDoc* doc = GetDocument();
    if (!doc || pDC->IsPrinting()) return;
    // The preview is for shape 26 alone, and only until the first click or a capture by the tool.
    if (g_ToolState.nCurShape != 26 || g_ToolState.nClickCount != 0 || g_ToolState.bToolCapture) return;
    // (0, 0) is the starting value of m_ptLast and counts as no pointer position.
    if (ptLast == CPoint(0, 0)) return;
    const int method = doc->m_nHowTo[CGorvanDoc::kTriangleEntry];
    if (method < 2 || method > 4) return;

    int x = ptLast.x, y = ptLast.y;
    const int g = doc->m_bSnap ? doc->GetGridSpan(this) : 0;
    if (g > 0) x = SnapToGrid(x, g), y = SnapToGrid(y, g);
    // Methods 2, 3 and 4 each own three consecutive values: method 3 reads entries 3 to 5. The
    // first is the base in millimetres, which is centred on the pointer.
    const int* v = &doc->m_nTriangle[(method - 2) * 3];
    const double a = MmToPixels(v[0]);
    const double left = x - (int)a / 2;
    const double toRad = kPreviewPi / 180.0;
    double apexX = 0, apexY = 0;
    if (method == 2) {
        // From the two base angles: the height is d * ta from the left corner and (a - d) * tb
        // from the right, which gives d = a * tb / (ta + tb). For a = 100 and angles of 45 and 60
        // degrees, the apex lies about 63.4 to the right of the left corner and 63.4 above the
        // base.
        const double ta = std::tan(v[1] * toRad), tb = std::tan(v[2] * toRad);
        const double sum = ta + tb;
        const double d = sum != 0 ? a * tb / sum : 0, up = sum != 0 ? a * ta * tb / sum : 0;
        apexX = left + d, apexY = y - up;
    } else if (method == 3) {
        // From the left side and the angle it makes with the base. The sine is subtracted because
        // y grows downwards in object units.
        const double b = MmToPixels(v[1]), alpha = v[2] * toRad;
        apexX = left + b * std::cos(alpha), apexY = y - b * std::sin(alpha);
    } else {
        // From three sides, b on the left and c on the right. For 50, 30 and 40 pixels the area is
        // 600, so the apex is 7 left of the base's middle and 2 * 600 / 50 = 24 above it. Sides
        // that make no triangle have area 0, which puts the apex level with the base.
        const double b = MmToPixels(v[1]), c = MmToPixels(v[2]);
        const double area = HeronArea(a, b, c);
        apexX = a != 0 ? x + (b * b - c * c) / (2 * a) : x;
        apexY = a != 0 ? y - 2 * area / a : y;
    }
    // The corners are kept in the document in object units, so painting the preview also updates
    // m_ptTriangle; only the outline is scaled for drawing.
    doc->m_ptTriangle[0] = CPoint((int)left, y);
    doc->m_ptTriangle[1] = CPoint((int)left + (int)a, y);
    doc->m_ptTriangle[2] = CPoint((int)apexX, (int)apexY);

    POINT outline[4];
    // The fourth point repeats the first through i % 3 and closes the outline.
    for (int i = 0; i < 4; ++i) {
        const CPoint& p = doc->m_ptTriangle[i % 3];
        outline[i] = POINT{p.x * kDrawScale, p.y * kDrawScale};
    }
    CPen pen(PS_SOLID, 1, kPreviewColor);
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Polyline(outline, 4);
    pDC->SelectObject(oldPen);
    if (oldBrush) pDC->SelectObject(oldBrush);
}

// Printing.

BOOL CGorvanView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}

void CGorvanView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    CScrollView::OnBeginPrinting(pDC, pInfo);
}

void CGorvanView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
    CScrollView::OnEndPrinting(pDC, pInfo);
}

// Scroll extent and repaint policy.

void CGorvanView::SetZoomedScrollSizes() {
    // MM_TEXT makes the scroll range count pixels, so the size has to include the zoom and be set
    // again whenever the zoom changes.
    if (CGorvanDoc* doc = GetDocument()) SetScrollSizes(MM_TEXT, doc->GetZoomedSize());
}

void CGorvanView::OnInitialUpdate() {
    if (CGorvanDoc* doc = GetDocument()) m_bSnap = doc->m_bSnap;
    SetZoomedScrollSizes();
}

void CGorvanView::ResetScrollSizes() {
    SetZoomedScrollSizes();
    if (CGorvanDoc* doc = GetDocument()) {
        // With a null sender no view is skipped, so this one repaints too.
        doc->UpdateAllViews(nullptr, kHintAll, nullptr);
        doc->SetModifiedFlag(TRUE);
    }
}

BOOL CGorvanView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
    const BOOL scrolled = CScrollView::OnScrollBy(sizeScroll, bDoScroll);
    // Paints the uncovered area at once instead of waiting for the next paint message. With
    // bDoScroll FALSE nothing has moved, so there is nothing to paint.
    if (scrolled && bDoScroll && GetSafeHwnd()) UpdateWindow();
    return scrolled;
}

void CGorvanView::InvalidateObject(CDrawObj*) {
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CGorvanView::InvalidateClient() {
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CGorvanView::OnUpdate(CView*, LPARAM lHint, CObject* pHint) {
    switch (lHint) {
    case kHintAll:
        InvalidateClient();
        break;
    case kHintFigure:
        InvalidateObject(static_cast<CDrawObj*>(pHint));
        break;
    case kHintList: {
        // Without a list the hint means this view's own selection.
        const CObList* list = pHint ? static_cast<const CObList*>(pHint) : &m_selection;
        for (POSITION pos = list->GetHeadPosition(); pos;)
            InvalidateObject(static_cast<CDrawObj*>(list->GetNext(pos)));
        break;
    }
    case kHintRemoved: {
        const CObList* list = static_cast<const CObList*>(pHint);
        // The view's own selection is left alone, since the loop would take entries out of the
        // very list it walks.
        if (!list || list == &m_selection) break;
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            CDrawObj* obj = static_cast<CDrawObj*>(list->GetNext(pos));
            InvalidateObject(obj);
            // A removed figure must leave the selection, or the view would go on using a pointer
            // to something the document no longer lists.
            DropFromSelection(obj);
        }
        break;
    }
    case kHintZoom:
        // The paper's size in pixels follows the zoom, so the scroll range is renewed before the
        // repaint.
        SetZoomedScrollSizes();
        InvalidateClient();
        break;
    default:
        break;
    }
}

void CGorvanView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (m_bActive == bActivate) return;
    // The handles appear or go with the activation.
    if (bActivate) m_bActive = TRUE;
    // m_bActive is TRUE during this call in both directions: it is set before on activation and
    // cleared only after on deactivation.
    if (!m_selection.IsEmpty()) OnUpdate(nullptr, kHintList, &m_selection);
    m_bActive = bActivate;
}

// Selection.

BOOL CGorvanView::IsSelected(const CObject* pDocItem) const {
    return m_selection.Find(const_cast<CObject*>(pDocItem)) != nullptr;
}

void CGorvanView::SelectFigure(CDrawObj* pObj, BOOL bAdd) {
    if (!bAdd) {
        // The repaint is asked for while the list still names the figures that lose their
        // selection.
        OnUpdate(nullptr, kHintList, &m_selection);
        m_selection.RemoveAll();
    }
    // A null figure with bAdd FALSE thus just clears the selection. A figure already chosen is not
    // added again, so the list holds no duplicates and one removal is enough.
    if (!pObj || IsSelected(pObj)) return;
    m_selection.AddTail(pObj);
    InvalidateObject(pObj);
}

void CGorvanView::SelectInRect(const CRect& rect, BOOL bAdd) {
    if (!bAdd) SelectFigure(nullptr, FALSE);
    CGorvanDoc* doc = GetDocument();
    if (!doc) return;
    CObList* list = doc->GetFigureList();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CDrawObj* obj = static_cast<CDrawObj*>(list->GetNext(pos));
        // Figures join in the order of the document's list; with bAdd, those already selected keep
        // their places.
        if (obj->HitTest(rect, this)) SelectFigure(obj, TRUE);
    }
}

void CGorvanView::DeselectFigure(CDrawObj* pObj) {
    if (POSITION pos = m_selection.Find(pObj)) {
        InvalidateObject(pObj);
        m_selection.RemoveAt(pos);
    }
}

// Unlike DeselectFigure this asks for no repaint; OnUpdate does that itself before calling it.
void CGorvanView::DropFromSelection(CDrawObj* pObj) {
    if (POSITION pos = m_selection.Find(pObj)) m_selection.RemoveAt(pos);
}

void CGorvanView::DuplicateSelection() {
    CGorvanDoc* doc = GetDocument();
    if (!doc) return;
    // The copies are collected apart, so the selection does not change while it is being walked.
    // They then replace it in the same order, and a figure whose Clone gives null has no
    // counterpart there.
    CObList copies;
    for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CDrawObj* obj = static_cast<CDrawObj*>(m_selection.GetNext(pos));
        if (CDrawObj* copy = obj->Clone(doc)) copies.AddTail(copy);
    }
    m_selection.RemoveAll();
    for (POSITION pos = copies.GetHeadPosition(); pos;) m_selection.AddTail(copies.GetNext(pos));
}

// The position field.

void CGorvanView::ShowPointerPosition(CPoint point) {
    CGorvanDoc* doc = GetDocument();
    CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
    if (!doc || !frame) return;
    // The same test picks the unit of the grid in DrawGrid, so the field and the grid agree.
    if (doc->m_nGridSpan != 0)
        frame->ShowPositionMm(point.x, point.y);
    else
        frame->ShowPositionDots(point.x, point.y);
}
