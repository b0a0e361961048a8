// The painting of a rectangle figure: its pen and brush, the shape of its group (lines in
// DrawRectLines.cpp, curves, marks, polygons and constructions in DrawRectShapes.cpp, the
// families in their renderers), then its text and formula label over the shape.
#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/graphs/GraphRenderer.h"
#include "figure_editor/objects/DrawObjEdit.h"
#include "figure_editor/objects/ScaleBy5.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "figure_editor/objects/renderers/FlowchartRenderer.h"
#include "figure_editor/objects/renderers/GridRenderer.h"
#include "figure_editor/objects/renderers/ScienceRenderer.h"
#include "figure_editor/objects/renderers/SolidRenderer.h"
#include "platform/win/MulDiv.h"

#include <cstdint>

using namespace figure_edit;

IMPLEMENT_SERIAL(CDrawRect, CDrawObj, 0)

CDrawRect::CDrawRect() {}

CDrawRect::CDrawRect(const CRect& position, const CPoint& topLeft, const CPoint& topRight,
                     const CPoint& bottomLeft, const CPoint& bottomRight)
    : CDrawObj(position, topLeft, topRight, bottomLeft, bottomRight) {
    m_ptRound = CPoint(32, 32);
}

namespace {

// Placement fields hold 0 to 2; another value takes the middle, a new figure's placement.
int Placement(int n) {
    return n >= 0 && n <= 2 ? n : 1;
}

bool IsLineKind(int group, int subkind) {
    return group == kGroupLines && subkind >= 1 && subkind <= 7;
}

// A line whose box is flat within one unit lies exactly on the side its end handle keeps.
void SnapFlatLine(CRect& r, int nEdHandle) {
    // The end's side moves onto the start's side. With left 100 and right 101, end handle 5 sets
    // right to 100, while end handle 1 sets left to 101. Other handle numbers change nothing.
    if (std::llabs((int64_t)r.right - r.left) <= 1) {
        if (nEdHandle == 1 || nEdHandle == 7) r.left = r.right;
        if (nEdHandle == 3 || nEdHandle == 5) r.right = r.left;
    }
    if (std::llabs((int64_t)r.bottom - r.top) <= 1) {
        if (nEdHandle == 1 || nEdHandle == 3) r.top = r.bottom;
        if (nEdHandle == 5 || nEdHandle == 7) r.bottom = r.top;
    }
}

} // namespace

// Solid widths of 2 or more become (width - 1) × factor × 5: width 3 at factor 2 gives 20. Thinner
// ones take half the factor, so factor 2 gives 5, and factor 1 gives 0, which GDI draws one pixel
// wide.
BOOL CDrawObj::CreateFigurePen(CPen& pen, int nWidthFactor) const {
    LOGPEN lp = m_logpen;
    // GDI draws dashed and dotted pens of this kind only when they are thin; a wider one would
    // come out solid, so the stored width is ignored.
    if (lp.lopnStyle != PS_SOLID) {
        lp.lopnWidth = POINT{0, 0};
        // The patterned styles draw their wave with a thin solid pen.
        if (lp.lopnStyle > 4) lp.lopnStyle = PS_SOLID;
    } else if (lp.lopnWidth.x >= 2) {
        // Multiplied in 64 bits and clamped, so a large width or factor cannot overflow the int.
        lp.lopnWidth.x = ClampInt(((int64_t)lp.lopnWidth.x - 1) * nWidthFactor);
        lp.lopnWidth.y = ClampInt(((int64_t)lp.lopnWidth.y - 1) * nWidthFactor);
    } else {
        lp.lopnWidth = POINT{nWidthFactor / 2, nWidthFactor / 2};
    }
    ScaleIntBy5(lp.lopnWidth.x);
    ScaleIntBy5(lp.lopnWidth.y);
    return pen.CreatePenIndirect(&lp);
}

// A negative m_nPattern means no pattern, and the stored LOGBRUSH is used whole; otherwise only
// its colour is taken. When this fails, CDrawRect::Draw paints nothing, not even the text.
BOOL CDrawObj::CreateFigureBrush(CBrush& brush) const {
    if (m_nPattern < 0) return brush.CreateBrushIndirect(&m_logbrush);
    return brush.CreateHatchBrush(m_nPattern, m_logbrush.lbColor);
}

// Corners and box come in object units and are scaled here. Each setting changed on the device
// context is put back before returning, and the font is deselected before the local CFont is
// destroyed.
void CDrawObj::DrawFigureText(CDC* pDC, const CPoint& tl, const CPoint& tr, const CPoint& bl,
                              const CRect& box) {
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    LOGFONTA lf;
    GetLogFont(&lf, pDC);
    ScaleIntBy5(lf.lfHeight);
    ScaleIntBy5(lf.lfWidth);
    CFont font;
    // A font that cannot be made leaves the one selected.
    font.CreateFontIndirect(&lf);
    CFont* oldFont = font.GetSafeHandle() ? pDC->SelectObject(&font) : nullptr;

    static const UINT kHAlign[] = {TA_LEFT, TA_CENTER, TA_RIGHT};
    static const UINT kVAlign[] = {TA_TOP, TA_BASELINE, TA_BOTTOM};
    const int h = Placement(m_nHPos), v = Placement(m_nVPos);
    // The anchor is found in object units and scaled afterwards: corners at x 10 and 50 with
    // centred text give 30, then 150.
    int x = h == 0 ? tl.x : h == 1 ? Half(tl.x, tr.x) : tr.x;
    int y = v == 0 ? tl.y : v == 1 ? Half(tl.y, bl.y) : bl.y;
    ScaleIntBy5(x);
    ScaleIntBy5(y);
    if (v == 1) {
        // The baseline goes below the middle so that the middle of the cell lies on it.
        TEXTMETRICA tm{};
        // The metrics belong to the selected font, so they must be read after SelectObject. With
        // height 40 and descent 8 the baseline drops by 20 - 8 = 12, and the cell reaches 20 above
        // and 20 below the middle.
        pDC->GetTextMetrics(&tm);
        y = Sum(y, tm.tmHeight / 2 - tm.tmDescent);
    }
    // The alignment decides which point of the text sits on (x, y): right-placed text ends at the
    // right corner, bottom-placed text stands on the lower one.
    const UINT oldAlign = pDC->SetTextAlign(kHAlign[h] | kVAlign[v]);
    const COLORREF oldColor = pDC->SetTextColor(m_charFont.rgb);
    CRect clip = box;
    ScaleRectBy5(clip);
    // The clip is in the same scaled units as x and y; text too long for the box is cut off, not
    // wrapped.
    pDC->ExtTextOut(x, y, ETO_CLIPPED, &clip, (LPCSTR)m_strText, (UINT)m_strText.GetLength(), nullptr);
    pDC->SetTextAlign(oldAlign);
    pDC->SetTextColor(oldColor);
    if (oldFont) pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldBkMode);
}

void CDrawRect::Draw(CDC* pDC, int nWidthFactor) {
    if (!pDC) return;
    CBrush brush;
    if (!CreateFigureBrush(brush)) return;
    CPen pen;
    if (!CreateFigurePen(pen, nWidthFactor)) return;
    CFigureLookSelected selected(pDC, m_bBrush, brush, m_bPen, pen);

    DrawBox box{m_position, m_ptTopLeft, m_ptTopRight, m_ptBottomLeft, m_ptBottomRight};
    // Only box.pos is snapped; the corner points in box, which place the text, are left alone.
    if (IsLineKind(m_nGroup, m_nSubkind)) SnapFlatLine(box.pos, m_nEdHandle);
    const int oldBkMode = pDC->GetBkMode();
    // Lets what lies beneath show between the hatch lines.
    if (m_logbrush.lbStyle == BS_HATCHED) pDC->SetBkMode(TRANSPARENT);
    // Cleared on each paint, so an extent from an earlier one does not linger; DrawSolidKind may
    // set it again.
    m_bDrawExtent = FALSE;

    switch (m_nGroup) {
    case kGroupLines:
        DrawLineKind(pDC, pen, box);
        break;
    case kGroupCurves:
        DrawCurveKind(pDC, box);
        break;
    case kGroupMarks:
        DrawMarkKind(pDC, brush, box);
        break;
    case kGroupPolygons:
        DrawPolygonKind(pDC, brush, box);
        break;
    case kGroupTangents:
        DrawConstructionKind(pDC, brush, box);
        break;
    case kGroupSolids:
        DrawSolidKind(pDC, brush, pen, box);
        break;
    case kGroupFlowchart:
        CFlowchartRenderer().Draw(pDC, box.pos, m_nSubkind, m_bBrush, &brush, m_bPen, &pen);
        break;
    case kGroupLattice: {
        // The grid renderer holds no figure data of its own, so its settings must all be handed
        // over before Draw.
        CGridRenderer grid;
        grid.SetXCount(m_nLatticeX);
        grid.SetYCount(m_nLatticeY);
        grid.SetMainKind(m_nScaleMain);
        grid.SetLabelKind(m_nScaleLabel);
        grid.SetSubKind(m_nScaleSub);
        grid.SetMin(m_nScaleMin);
        grid.SetMax(m_nScaleMax);
        grid.SetSpanMain(m_nScaleSpanMain);
        grid.SetSpanSub(m_nScaleSpanSub);
        grid.SetTurn(m_bScaleTurn);
        const CCharFont& f = m_charFont;
        // A point size of 0 means no font was chosen, and the renderer keeps its own label font.
        if (f.point != 0)
            grid.SetLabelFont(f.point, f.face, f.rgb, f.weight, f.strikeout, f.underline, f.bold, f.italic);
        grid.Draw(pDC, box.pos, m_nSubkind, m_bBrush, &brush, m_bPen, &pen);
        break;
    }
    case kGroupScience: {
        CScienceRenderer science;
        for (int n = 1; n <= kArmCount; ++n) science.SetArm(n, m_bArm[n - 1]);
        science.SetReverse(m_bReverse);
        science.Draw(pDC, box.pos, m_nSubkind, m_bBrush, &brush, m_bPen, &pen);
        break;
    }
    case kGroupGraph:
        if (m_nSubkind == 1) DrawGraphKind(pDC, nWidthFactor, box);
        break;
    case kGroupText:
        if (m_nSubkind == 1 || m_nSubkind == 2) {
            // The first corner is repeated to close the outline.
            CPoint pts[5] = {box.tl, box.tr, box.br, box.bl, box.tl};
            DrawPolygon(pDC, m_bBrush, &brush, pts, 5, 0);
        }
        break;
    default:
        break;
    }
    // The mode is put back before the text, which saves and sets its own.
    pDC->SetBkMode(oldBkMode);

    if (!m_strText.IsEmpty()) DrawFigureText(pDC, box.tl, box.tr, box.bl, box.pos);
    if (!m_strMath.IsEmpty() && !m_dispMath.IsEmpty()) {
        CRect rc = box.pos;
        // One unit is added before scaling, so a right side of 100 becomes 505, not 500.
        rc.right = Sum(rc.right, 1);
        rc.bottom = Sum(rc.bottom, 1);
        ScaleRectBy5(rc);
        // The formula's drawing leaves its own text settings behind.
        const int saved = pDC->SaveDC();
        m_dispMath.DrawInRect(pDC, &rc);
        // SaveDC returns 0 on failure, and then there is no saved state to go back to.
        if (saved) pDC->RestoreDC(saved);
    }
}

// Painting writes to the figure here: m_overLen and m_overSrc of over-handle 2 are refreshed
// before the renderer is given its points.
void CDrawRect::DrawSolidKind(CDC* pDC, CBrush& brush, CPen& pen, const DrawBox& box) {
    // Over-handle 2 follows the box at its default place while over-handle 1 is unset: the
    // offset comes from the size the last paint stored, and the size is then the current one.
    const CSize S1 = m_overSrc[0];
    CSize& L2 = m_overLen[1];
    CSize& S2 = m_overSrc[1];
    // Method 2 with a stored size keeps its own offset; the other cases take the default place
    // again on each paint.
    if (S1 == CSize(0, 0) && m_nSubkind >= 1 && m_nSubkind <= 7 && !(m_nHowto == 2 && S2 != CSize(0, 0))) {
        const CSize size = CurrentSize(*this);
        switch (m_nSubkind) {
        case kSolidSquarePyramid:
        case kSolidQuadPrism:
            // A stored size of (100,50) gives the offset (20,45).
            L2 = CSize(S2.cx / 5, Trunc(S2.cy / 10.0 * 9));
            S2 = size;
            break;
        case kSolidCuboid:
            L2 = S2 = CSize(0, 0);
            break;
        default:
            // A stored size of (100,50) gives the offset (50,40).
            L2 = CSize(S2.cx / 2, Trunc(S2.cy / 5.0 * 4));
            S2 = size;
            break;
        }
    }
    CSolidRenderer solid;
    for (int n = 1; n <= kOverHandleCount; ++n) {
        // The points are asked for only now, after the offsets above are settled.
        const CPoint p = GetOverHandlePoint(n);
        solid.SetOverHandle(n, p.x, p.y);
    }
    solid.Draw(pDC, box.pos, m_nSubkind, m_bBrush, &brush, m_bPen, &pen);
    CRect extent;
    m_bDrawExtent = solid.GetExtent(&extent);
    // m_rcDrawExtent is meaningful only while m_bDrawExtent is set; otherwise it keeps an older
    // value.
    if (m_bDrawExtent) m_rcDrawExtent = extent;
}

// The axes are drawn in two passes, one before the regions are filled and one after, so that the
// second pass lies over the fill. The curves follow, and the frame comes last, on top of
// everything.
void CDrawRect::DrawGraphKind(CDC* pDC, int nWidthFactor, const DrawBox& box) {
    const CRect& r = box.pos;
    CGraphRenderer renderer;
    renderer.DrawAxes(pDC, r.left, r.top, r.right, r.bottom, nWidthFactor, &m_graphAxis, FALSE, TRUE);
    FillGraphRegions(pDC, r, nWidthFactor);
    // Set between the two passes, so the figure's font applies from the second one on.
    if (m_charFont.point != 0) renderer.SetCharFont(m_charFont);
    renderer.DrawAxes(pDC, r.left, r.top, r.right, r.bottom, nWidthFactor, &m_graphAxis, FALSE, FALSE);
    // The first unused item ends the loop, so used items must stand together at the front of the
    // array. An item whose grpdisp is not 1 is skipped without ending it.
    for (int i = 0; i < kGraphItemCount && m_graphItem[i].mode != kGraphUnused; ++i)
        if (m_graphItem[i].grpdisp == 1)
            renderer.DrawGraph(pDC, r.left, r.top, r.right, r.bottom, nWidthFactor, &m_graphAxis,
                               &m_graphItem[i], FALSE, FALSE);
    POINT frame[5] = {box.tl, box.tr, box.br, box.bl, box.tl};
    ScalePointsBy5(frame, 5);
    pDC->Polyline(frame, 5);
}
