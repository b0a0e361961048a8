// The flowchart symbols: outlines of a few points, the rounded shapes, the three sampled
// outlines of FlowchartShapes.cpp, and the two symbols made of caps and a band.
#include "figure_editor/objects/renderers/FlowchartRenderer.h"
#include "figure_editor/objects/renderers/FlowchartShapes.h"
#include "figure_editor/objects/renderers/RendererDrawing.h"

#include <cstdint>

using renderer::At;
using renderer::CSelection;
using renderer::RectAt;
using renderer::Scaled;

namespace {

// The multiple documents: the front sheet is a document; the back and middle sheets show only
// where they stand out above and to the right of the sheets before them.
void DrawMultipleDocuments(CDC* pDC, const CRect& box, BOOL bFill) {
    // For a box from (0, 0) to (210, 120), the three sheets are each 180 wide and start at x = 0
    // (front), 15 (middle) and 30 (back). The front sheet covers y = 20 to 120. Since none of the
    // three outlines overlap by design, the order of drawing doesn't decide what shows.
    const int64_t l = box.left, t = box.top, r = box.right, b = box.bottom, w = r - l, h = b - t;
    const int64_t t1 = t + h / 6, r1 = r - w / 7;
    const int64_t w1 = r1 - l, h1 = b - t1;
    CPoint pts[kDocumentPoints];
    const CRect front = RectAt(l, t1, r1, b);
    renderer::Outline(pDC, pts, DocumentOutline(front, pts), bFill);

    // The height of the wave line on a sheet as tall as the front one but starting at the box's
    // top. In the 210 × 120 box h1 is 100, so y2 is 80, and the visible strip ends there.
    const int64_t y2 = t + h1 - h1 / 5;
    const CPoint back[] = {At(r - w1, t),
                           At(r, t),
                           At(r, y2),
                           At(r - w / 30, y2),
                           At(r - 2 * w / 27, y2 + h1 / 100),
                           At(r - 2 * w / 27, t + h / 12),
                           At(r - w1, t + h / 12),
                           At(r - w1, t)};
    renderer::Outline(pDC, back, 8, bFill);

    // The strip's left and lower inner edges run along the front sheet's top t1 and right side r1,
    // while x3 and t3 repeat the inner edges of the back strip, so neighbouring sheets meet
    // without a gap.
    const int64_t x3 = r - 2 * w / 27, t3 = t + h / 12, y3 = b - h / 4;
    const CPoint middle[] = {At(x3 - w1, t3),       At(x3, t3), At(x3, y3),      At(x3 - w / 30, y3),
                             At(r1, y3 + h1 / 100), At(r1, t1), At(x3 - w1, t1), At(x3 - w1, t3)};
    renderer::Outline(pDC, middle, 8, bFill);
}

// A cap of the terminator: its ellipse filled without an edge, then the half arc edged.
void DrawCap(CDC* pDC, const CRect& rect, CPoint from, CPoint to) {
    const CRect rect5 = Scaled(rect);
    {
        // The null pen is confined to this block, so that the arc below is edged with the figure's
        // own pen.
        CSelection pen(pDC, NULL_PEN);
        pDC->Ellipse(&rect5);
    }
    // Arc runs counterclockwise by default, so the order of from and to picks the half: top to
    // bottom gives the left half, bottom to top the right, left to right the lower.
    pDC->Arc(&rect5, Scaled(from), Scaled(to));
}

void DrawTerminator(CDC* pDC, const CRect& box, BOOL bFill, CBrush* pBrush) {
    const int64_t l = box.left, t = box.top, r = box.right, b = box.bottom;
    // Each cap is an ellipse 2a wide, so its centre lies a inside the box. For a width of 140, a
    // is 20, the caps span 0 to 40 and 100 to 140, and the band runs from 19 to 120.
    const int64_t a = (r - l) / 7;
    const int64_t c1 = (l + (l + 2 * a)) / 2, c2 = ((r - 2 * a) + r) / 2;
    DrawCap(pDC, RectAt(l, t, l + 2 * a, b), At(c1, t), At(c1, b));
    DrawCap(pDC, RectAt(r - 2 * a, t, r, b), At(c2, b), At(c2, t));
    // The band reaches one unit into the left cap, so that no seam shows.
    const CRect band = RectAt(l + a - 1, t, r - a, b);
    // FillRect takes its brush as an argument and ignores the selected one, which is why pBrush is
    // passed down here.
    if (bFill && pBrush) {
        const CRect band5 = Scaled(band);
        pDC->FillRect(&band5, pBrush);
    }
    // Drawn after the fill, which would otherwise paint over the top edge. The ends stay open
    // because the cap arcs close them.
    renderer::Line(pDC, CPoint(band.left, band.top), CPoint(band.right, band.top));
    renderer::Line(pDC, CPoint(band.left, band.bottom), CPoint(band.right, band.bottom));
}

void DrawExternalStorage(CDC* pDC, const CRect& box, BOOL bFill, CBrush* pBrush) {
    const int64_t l = box.left, t = box.top, r = box.right, b = box.bottom;
    // Both ellipses are 2c high. For a height of 120, c is 20: the lower cap spans 80 to 120 with
    // its centre at 100, and the band runs from 19 to 100.
    const int64_t c = (b - t) / 6;
    const int64_t cb = ((b - 2 * c) + b) / 2;
    DrawCap(pDC, RectAt(l, b - 2 * c, r, b), At(l, cb), At(r, cb));
    const CRect band = RectAt(l, t + c - 1, r, b - c);
    if (bFill && pBrush) {
        const CRect band5 = Scaled(band);
        pDC->FillRect(&band5, pBrush);
    }
    renderer::Line(pDC, CPoint(band.left, band.top), CPoint(band.left, band.bottom));
    renderer::Line(pDC, CPoint(band.right, band.top), CPoint(band.right, band.bottom));
    // The upper ellipse comes last and whole: its full rim must show, and its fill covers the
    // band's upper end.
    const CRect top5 = Scaled(RectAt(l, t, r, t + 2 * c));
    pDC->Ellipse(&top5);
}

} // namespace

// Cases that break leave a closed point list in pts for the shared Outline call at the end; cases
// that return have drawn everything themselves.
void CFlowchartRenderer::Draw(CDC* pDC, CRect box, int nSubkind, BOOL bFill, CBrush* pBrush, BOOL /*bLine*/,
                              CPen* /*pPen*/) {
    const int64_t l = box.left, t = box.top, r = box.right, b = box.bottom, w = r - l, h = b - t;
    const int64_t cx = (l + r) / 2, cy = (t + b) / 2;
    // Sized for the tape, the longest outline at 105 points. The add helper doesn't check the
    // bound; the longest list built with it has 7.
    CPoint pts[kTapePoints];
    int n = 0;
    auto add = [&](int64_t x, int64_t y) { pts[n++] = At(x, y); };
    switch (nSubkind) {
    case kFlowProcess:
        add(l, t), add(r, t), add(r, b), add(l, b), add(l, t);
        break;
    case kFlowAlternateProcess: {
        const CRect box5 = Scaled(box);
        // The second argument is the full width and height of the corner ellipse, so a 120 × 60
        // box gets 30 × 20 ellipses and corners 15 wide and 10 high.
        pDC->RoundRect(&box5, Scaled(At(w / 4, h / 3)));
        return;
    }
    case kFlowDecision:
        add(cx, t), add(r, cy), add(cx, b), add(l, cy), add(cx, t);
        break;
    case kFlowData: {
        const int64_t d = w / 5;
        add(l + d, t), add(r, t), add(r - d, b), add(l, b), add(l + d, t);
        break;
    }
    case kFlowDocument:
        n = DocumentOutline(box, pts);
        break;
    case kFlowMultipleDocuments:
        DrawMultipleDocuments(pDC, box, bFill);
        return;
    case kFlowTerminator:
        DrawTerminator(pDC, box, bFill, pBrush);
        return;
    case kFlowPreparation: {
        const int64_t d = w / 5;
        add(l + d, t), add(r - d, t), add(r, cy), add(r - d, b), add(l + d, b), add(l, cy), add(l + d, t);
        break;
    }
    case kFlowManualInput: {
        const int64_t q = h / 4;
        add(l, t + q), add(r, t), add(r, b), add(l, b), add(l, t + q);
        break;
    }
    case kFlowManualOperation: {
        const int64_t d = w / 5;
        add(l, t), add(r, t), add(r - d, b), add(l + d, b), add(l, t);
        break;
    }
    case kFlowConnector: {
        const CRect box5 = Scaled(box);
        pDC->Ellipse(&box5);
        return;
    }
    case kFlowCard: {
        const int64_t dx = w / 5, dy = h / 5;
        add(l + dx, t), add(r, t), add(r, b), add(l, b), add(l, t + dy), add(l + dx, t);
        break;
    }
    case kFlowPunchedTape:
        n = TapeOutline(box, pts);
        break;
    case kFlowStoredData:
        n = StoredDataOutline(box, pts);
        break;
    case kFlowExternalStorage:
        DrawExternalStorage(pDC, box, bFill, pBrush);
        return;
    default:
        renderer::BlackBox(pDC, box);
        return;
    }
    renderer::Outline(pDC, pts, n, bFill);
}
