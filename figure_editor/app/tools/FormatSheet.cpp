/*
 * Runs the modal sheets that edit a selected figure, the grid and the paper size. For a figure,
 * the constructor picks the pages by group and subkind and fills them from the figure; after OK,
 * Store writes the style, then the aspect ratio, then the values of the kind. The style also
 * becomes the document's default for new figures, with exceptions by group. A point near a
 * triangle's vertex opens the angle mark dialog instead. The figure is borrowed and must outlive
 * the sheet.
 */
#include "figure_editor/app/tools/FormatSheet.h"

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/dialogs/AngleMarkDlg.h"
#include "figure_editor/dialogs/GridDlg.h"
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/afxwin/Wnd.h"

#include <algorithm>


IMPLEMENT_DYNAMIC(CFormatSheet, CPropertySheet)

namespace {

// Subkinds count from 1, which leaves 0 free as the marker for a whole group.
const int kAnySubkind = 0;
// A subkind has meaning only together with its group: 6 is an elliptic arc among curves and a
// triangle among polygons. kThreePoints is not a subkind but a construction method, compared with
// m_nHowto.
const int kSpring = 7, kArc = 4, kEllipticArc = 6, kNumberLine = 2, kTriangle = 6, kThreePoints = 5;
const int kBottomRightHandle = 5;
// Applied on both sides and inclusive, so a vertex answers within a square of 7 by 7 units.
const int kVertexReach = 3;
const char16_t kDefaultLabelFace[] = u"ＭＳ Ｐ明朝";
const int kNormalWeight = 400;

struct KindRange {
    int group, first, last; // last kAnySubkind: every subkind of the group
    // With last set to kAnySubkind, first is ignored. Otherwise both ends are included, so a range
    // from 2 to 6 accepts 2 and 6.
    bool Holds(int g, int s) const { return g == group && (last == kAnySubkind || (s >= first && s <= last)); }
};

// The constructor and Store both consult this table through FormatSheetHasAspect, so the ratio is
// stored for exactly the kinds that were shown the page.
const KindRange kAspectKinds[] = {
    {kGroupCurves, 2, 2},       {kGroupCurves, 5, 6},   {kGroupPolygons, 2, 6},
    {kGroupTangents, 2, 3},     {kGroupSolids, 1, kAnySubkind}, {kGroupFlowchart, 1, kAnySubkind},
    {kGroupLattice, 1, 1},      {kGroupScience, 1, 1},
};

bool Is(const CDrawObj* p, int group, int subkind) {
    return p->m_nGroup == group && p->m_nSubkind == subkind;
}

} // namespace

BOOL FormatSheetHasAspect(int nGroup, int nSubkind) {
    return std::any_of(std::begin(kAspectKinds), std::end(kAspectKinds),
                       [&](const KindRange& k) { return k.Holds(nGroup, nSubkind); });
}

CFormatSheet::CFormatSheet(CDrawObj* pObj, CWnd* pParentWnd)
    : CPropertySheet(CString(u"書式設定"), pParentWnd, 0), m_pObj(pObj) {
    // Without an Apply button, nothing reaches the figure until the sheet has closed with OK.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    m_axis.m_psp.dwFlags &= ~PSP_HASHELP;
    const int g = pObj->m_nGroup, s = pObj->m_nSubkind;
    // The kinds' pages in their table's order; the style page comes first for every figure.
    const struct {
        // The ranges do not overlap, so a figure matches at most one row. A number line gets the
        // style, scale and font pages; a lattice of subkind 1 gets style, aspect and lattice. The
        // pages are members of the sheet, so the pointers stay valid while it runs.
        KindRange kind;
        std::vector<CPropertyPage*> pages;
    } kinds[] = {
        {{kGroupLines, kSpring, kSpring}, {&m_spring}},
        {{kGroupPolygons, 7, 7}, {&m_polygon}},
        {{kGroupTangents, 4, 5}, {&m_polygon}},
        {{kGroupLattice, 1, 1}, {&m_lattice}},
        {{kGroupLattice, kNumberLine, kNumberLine}, {&m_scale, &m_font}},
        {{kGroupScience, 4, 5}, {&m_benzene}},
        {{kGroupScience, 1, 3}, {&m_sign}},
        {{kGroupGraph, 1, kAnySubkind}, {&m_axis}},
    };
    AddPage(&m_style);
    if (FormatSheetHasAspect(g, s)) AddPage(&m_aspect);
    for (const auto& k : kinds)
        if (k.kind.Holds(g, s))
            for (CPropertyPage* page : k.pages) AddPage(page);
    Load();
}

void CFormatSheet::Load() {
    CDrawObj* p = m_pObj;
    // A spring shows 0 for line type, arrows and mark style. StoreStyle skips the same setters for
    // a spring, so these zeros do not overwrite the figure's own values.
    const bool spring = Is(p, kGroupLines, kSpring);
    m_style.SetKind(p->m_nGroup, p->m_nSubkind);
    m_style.SetFillColor(p->m_logbrush.lbColor);
    m_style.SetLineColor(p->m_logpen.lopnColor);
    m_style.SetLineWidth(p->m_logpen.lopnWidth.x);
    m_style.SetPattern(p->m_nPattern);
    m_style.SetLineType(spring ? 0 : (int)p->m_logpen.lopnStyle);
    m_style.SetStartArrowStyle(spring ? 0 : p->m_nStArrowStyle);
    m_style.SetStartArrowSize(spring ? 0 : p->m_nStArrowSize);
    m_style.SetEndArrowStyle(spring ? 0 : p->m_nEdArrowStyle);
    m_style.SetEndArrowSize(spring ? 0 : p->m_nEdArrowSize);
    m_style.SetMarkStyle(spring ? 0 : p->m_nMarkStyle);
    m_style.ShowArrows(!spring && p->m_nGroup != kGroupGraph);

    // The pages of every kind are filled, including those that were not added. This has no effect
    // on the figure, because StoreKind reads back just the pages of the figure's own kind.
    m_aspect.SetAspect(p->m_dAspect);
    m_spring.m_nWidth = p->m_nSpringRadiusY;
    m_spring.m_nTurns = p->m_nSpringRoll;
    m_spring.m_nWinding = p->m_nSpringHidden;
    m_spring.m_dThickness = p->m_dSpringRatio;
    m_spring.m_dGap = p->m_dSpringPadding;
    m_polygon.SetCornerCount(p->m_nCorners);
    m_lattice.SetColumns(p->m_nLatticeX);
    m_lattice.SetRows(p->m_nLatticeY);
    m_scale.SetMain(p->m_nScaleMain);
    m_scale.SetLabel(p->m_nScaleLabel);
    m_scale.SetSub(p->m_nScaleSub);
    m_scale.SetMin(p->m_nScaleMin);
    m_scale.SetMax(p->m_nScaleMax);
    m_scale.SetMainInterval(p->m_nScaleSpanMain);
    m_scale.SetSubInterval(p->m_nScaleSpanSub);
    m_scale.SetReversed(p->m_bScaleTurn ? 1 : 0);

    // An automatic font (size 0) keeps the pages' automatic setting.
    const CCharFont& f = p->m_charFont;
    if (f.point != 0) {
        m_font.SetFont(f.point, f.face, f.rgb, f.weight, f.strikeout, f.underline, f.bold, f.italic);
        m_axis.SetCharFont(f);
    }
    m_axis.SetLineColor(p->m_graphAxis.logpen.lopnColor);
    m_axis.SetLineWidth(p->m_graphAxis.logpen.lopnWidth.x);
    m_axis.SetStartArrowStyle(p->m_graphAxis.arrowststyle);
    m_axis.SetStartArrowSize(p->m_graphAxis.arrowstsize);
    m_axis.SetEndArrowStyle(p->m_graphAxis.arrowedstyle);
    m_axis.SetEndArrowSize(p->m_graphAxis.arrowedsize);

    // Both science pages share a base, so one loop fills whichever suits the subkind. Arms are
    // numbered from 1 on the page and from 0 in the figure's array.
    CSciencePage& science = p->m_nSubkind >= 4 ? static_cast<CSciencePage&>(m_benzene) : m_sign;
    science.SetSubkind(p->m_nSubkind);
    for (int n = 1; n <= kArmCount; ++n) science.SetArm(n, p->m_bArm[n - 1]);
    m_benzene.SetFlip(p->m_bReverse);
}

void CFormatSheet::Store(CGorvanDoc* pDoc, CGorvanView* pView) {
    // The order matters for the box: the aspect step moves a handle before the values of the kind
    // are stored, and the repaint comes last so that it shows the final state.
    StoreStyle(pDoc);
    CDrawObj* p = m_pObj;
    if (FormatSheetHasAspect(p->m_nGroup, p->m_nSubkind)) {
        const double ratio = m_aspect.GetAspect();
        p->SetAspect(ratio);
        // A ratio of 0 means free proportions, so the box keeps its size.
        if (ratio != 0) {
            // Square first; the handle's move then applies the ratio.
            CRect box = p->m_position;
            // Normalising keeps the width and height from being negative, which would upset the
            // minimum. A box of 120 by 80 gives s = 80, so the bottom-right handle goes to the
            // top-left corner plus (80, 80).
            box.NormalizeRect();
            const int s = std::min(box.Width(), box.Height());
            p->MoveHandleTo(kBottomRightHandle, box.TopLeft() + CSize(s, s), pView);
        }
    }
    StoreKind(pView);
    if (pDoc) pDoc->SetModifiedFlag();
    if (pView) pView->InvalidateObject(p);
}

void CFormatSheet::StoreStyle(CGorvanDoc* pDoc) {
    // Works in two parts: the figure's own style first, then the document's defaults for figures
    // drawn later. Without a document, the second part is left out.
    CDrawObj* p = m_pObj;
    const int g = p->m_nGroup, s = p->m_nSubkind;
    p->SetFillColor(m_style.GetFillColor());
    p->SetPattern(m_style.GetPattern());
    p->SetLineColor(m_style.GetLineColor());
    p->SetLineWidth(m_style.GetLineWidth());
    if (!Is(p, kGroupLines, kSpring)) {
        p->SetLineStyle(m_style.GetLineType());
        p->SetStartArrowStyle(m_style.GetStartArrowStyle());
        p->SetStartArrowSize(m_style.GetStartArrowSize());
        p->SetEndArrowStyle(m_style.GetEndArrowStyle());
        p->SetEndArrowSize(m_style.GetEndArrowSize());
        p->SetMarkStyle(m_style.GetMarkStyle());
    }
    if (!pDoc) return;
    // Marks leave the default pen alone, so editing one does not change how later figures are
    // outlined.
    if (g != kGroupMarks) {
        LOGPEN pen{};
        pen.lopnStyle = (UINT)m_style.GetLineType();
        pen.lopnWidth = {m_style.GetLineWidth(), m_style.GetLineWidth()};
        pen.lopnColor = m_style.GetLineColor();
        pDoc->SetDefaultPen(pen);
    }
    // New figures take the fill of the kinds that have one; lines, arcs, marks, number lines,
    // signs and graphs leave it.
    bool fills = true;
    COLORREF fill = m_style.GetFillColor();
    switch (g) {
    case kGroupLines:
    case kGroupMarks:
    case kGroupGraph:
        fills = false;
        break;
    case kGroupCurves:
        // The two arc subkinds are open curves; the other curves pass their fill on to new
        // figures.
        fills = s != kArc && s != kEllipticArc;
        break;
    case kGroupLattice:
        fills = s != kNumberLine;
        break;
    case kGroupScience:
        // Subkinds 4 and 5 set the default brush to white, whatever fill was chosen on the page.
        // The other signs leave the default brush unchanged at the test below.
        fills = s == 4 || s == 5;
        fill = RGB(255, 255, 255);
        break;
    default:
        break;
    }
    if (!fills) return;
    LOGBRUSH brush{};
    // Style 0 is a solid brush, for which the hatch value is ignored. The pattern is kept
    // separately, through SetDefaultPattern.
    brush.lbStyle = 0;
    brush.lbColor = fill;
    brush.lbHatch = 0;
    pDoc->SetDefaultBrush(brush);
    pDoc->SetDefaultPattern(m_style.GetPattern());
}

void CFormatSheet::StoreLabelFont(int nPoint, const CString& face, COLORREF color, int nWeight, int nStrikeOut,
                                  int nUnderline, int nBold, int nItalic) {
    CDrawObj* p = m_pObj;
    // Size 0 stands for the automatic font. The remaining attributes are then replaced by fixed
    // defaults (black, weight 400, no effects), so that values left on the page do not end up in
    // the figure.
    p->SetFontPoint(nPoint);
    const bool automatic = nPoint == 0;
    p->SetFontFace(automatic ? CString(kDefaultLabelFace) : face);
    p->SetFontColor(automatic ? 0 : (int)color);
    p->SetFontWeight(automatic ? kNormalWeight : nWeight);
    p->SetFontStrikeOut(automatic ? 0 : nStrikeOut);
    p->SetFontUnderline(automatic ? 0 : nUnderline);
    p->SetFontBold(automatic ? 0 : nBold);
    p->SetFontItalic(automatic ? 0 : nItalic);
}

void CFormatSheet::StoreKind(CGorvanView* pView) {
    CDrawObj* p = m_pObj;
    // The branches mirror the kinds table in the constructor. A kind added there needs a branch
    // here too, or its page would be shown and its edits dropped.
    const int g = p->m_nGroup, s = p->m_nSubkind;
    if (Is(p, kGroupLines, kSpring)) {
        // The spring's values have no setters: stored, then repainted with the figure.
        p->m_nSpringRadiusY = m_spring.m_nWidth;
        p->m_nSpringRoll = m_spring.m_nTurns;
        p->m_nSpringHidden = m_spring.m_nWinding;
        p->m_dSpringRatio = m_spring.m_dThickness;
        p->m_dSpringPadding = m_spring.m_dGap;
        if (pView) pView->InvalidateObject(p);
    } else if (Is(p, kGroupPolygons, 7) || (g == kGroupTangents && (s == 4 || s == 5))) {
        p->SetCornerCount(m_polygon.GetCornerCount());
    } else if (Is(p, kGroupLattice, 1)) {
        p->SetLatticeX(m_lattice.GetColumns());
        p->SetLatticeY(m_lattice.GetRows());
    } else if (Is(p, kGroupLattice, kNumberLine)) {
        p->SetScaleMain(m_scale.GetMain());
        p->SetScaleLabel(m_scale.GetLabel());
        p->SetScaleSub(m_scale.GetSub());
        // The two limits may be entered in either order. Entering 10 as the minimum and -5 as the
        // maximum stores -5 and 10, so the figure receives them in ascending order.
        p->SetScaleMin(std::min(m_scale.GetMin(), m_scale.GetMax()));
        p->SetScaleMax(std::max(m_scale.GetMin(), m_scale.GetMax()));
        p->SetScaleSpanMain(m_scale.GetMainInterval());
        p->SetScaleSpanSub(m_scale.GetSubInterval());
        p->SetScaleTurn(m_scale.GetReversed());
        StoreLabelFont(m_font.GetPointSize(), m_font.GetFace(), m_font.GetColor(), m_font.GetWeight(),
                       m_font.GetStrikeOut(), m_font.GetUnderline(), m_font.GetBold(), m_font.GetItalic());
    } else if (g == kGroupScience && s >= 1 && s <= 3) {
        // These signs write arms 1 to 4 and have no flip; subkinds 4 and 5 below write kArmCount
        // arms and the flip.
        for (int n = 1; n <= 4; ++n) p->SetSignArm(n, m_sign.GetArm(n));
    } else if (g == kGroupScience && (s == 4 || s == 5)) {
        for (int n = 1; n <= kArmCount; ++n) p->SetSignArm(n, m_benzene.GetArm(n));
        p->SetSignReverse(m_benzene.GetFlip());
    } else if (g == kGroupGraph) {
        p->SetGraphAxisColor(m_axis.GetLineColor());
        p->SetGraphAxisWidth(m_axis.GetLineWidth());
        p->SetGraphStartArrowStyle(m_axis.GetStartArrowStyle());
        p->SetGraphStartArrowSize(m_axis.GetStartArrowSize());
        p->SetGraphEndArrowStyle(m_axis.GetEndArrowStyle());
        p->SetGraphEndArrowSize(m_axis.GetEndArrowSize());
        // Graph labels go through the same routine as the number line's, so size 0 means the
        // automatic font here as well.
        StoreLabelFont(m_axis.GetFontPoint(), m_axis.GetFontFace(), m_axis.GetFontColor(), m_axis.GetFontWeight(),
                       m_axis.GetFontStrikeOut(), m_axis.GetFontUnderline(), m_axis.GetFontBold(),
                       m_axis.GetFontItalic());
    }
}

namespace {

// The vertex of a triangle (0 apex, 1 bottom right, 2 bottom left) within reach of the point,
// or -1.
int TriangleVertexAt(CDrawObj* p, CPoint point) {
    // The first match wins, so when vertices lie close together the apex comes before the bottom
    // corners.
    for (int i = 0; i < 3; ++i) {
        CPoint v;
        // A triangle made from three points takes its vertices from over-handles 1 to 3. Any other
        // takes its base from the bottom corners, and its apex from the x of over-handle 1 and the
        // y of the top-left corner.
        if (p->m_nHowto == kThreePoints) {
            v = p->GetOverHandlePoint(i + 1);
        } else if (i == 0) {
            v = CPoint(p->GetOverHandlePoint(1).x, p->m_ptTopLeft.y);
        } else {
            v = i == 1 ? p->m_ptBottomRight : p->m_ptBottomLeft;
        }
        // For a vertex at (50, 20), the point (53, 17) is within reach and (54, 20) is not.
        if (point.x >= v.x - kVertexReach && point.x <= v.x + kVertexReach && point.y >= v.y - kVertexReach &&
            point.y <= v.y + kVertexReach)
            return i;
    }
    return -1;
}

// The angle mark of a vertex; OK stores its kind and radius.
void RunAngleMark(CGorvanView* pView, CDrawObj* p, int nVertex) {
    CAngleMarkDlg dlg(pView);
    dlg.SetType(p->m_nAngleType[nVertex]);
    // A radius that is not positive is shown as 0; a negative one cast directly to unsigned would
    // become a huge number.
    dlg.SetRadius(p->m_nAngleRadius[nVertex] > 0 ? (UINT)p->m_nAngleRadius[nVertex] : 0);
    // Any result other than OK leaves the figure, the view and the modified flag untouched.
    if (dlg.DoModal() != IDOK) return;
    p->m_nAngleType[nVertex] = dlg.GetType();
    p->m_nAngleRadius[nVertex] = (int)dlg.GetRadius();
    pView->InvalidateClient();
    if (CGorvanDoc* pDoc = pView->GetDocument()) pDoc->SetModifiedFlag();
}

} // namespace

void RunFormatSheet(CGorvanView* pView, CDrawObj* p, CPoint point) {
    // Does nothing unless p is the sole selected figure, so a caller cannot open the sheet on a
    // figure that has left the selection.
    if (!pView || !p || pView->GetSelection().GetCount() != 1 || pView->GetSelection().GetHead() != p) return;
    CGorvanDoc* pDoc = pView->GetDocument();
    if (Is(p, kGroupPolygons, kTriangle)) {
        const int vertex = TriangleVertexAt(p, point);
        // A hit on a vertex ends the call here, so the format sheet opens for a triangle only when
        // the point is away from its vertices.
        if (vertex >= 0) {
            RunAngleMark(pView, p, vertex);
            if (pDoc) pDoc->TakeSnapshot();
            return;
        }
    }
    {
        // The inner block destroys the sheet and its pages before the undo snapshot is taken.
        CFormatSheet sheet(p, pView);
        if (sheet.DoModal() == IDOK) sheet.Store(pDoc, pView);
    }
    if (pDoc) pDoc->TakeSnapshot();
}

void RunGridSheet(CGorvanView* pView) {
    CGorvanDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    if (!pDoc) return;
    CPropertySheet sheet(CString(u"ｸﾞﾘｯﾄﾞ設定"), pView);
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.m_psh.dwFlags &= ~PSH_HASHELP;
    // The sheet keeps the address of the page, so the page has to live until DoModal has returned.
    CGridDlg page;
    const int mm = pDoc->m_nGridSpan, dots = pDoc->m_nGridSpanDot;
    // The page opens in the unit that SnapToGrid would use: 50 and 10 show millimetres, 0 and 10
    // show dots. When both are 0, it shows 0 millimetres.
    if (mm != 0 || dots == 0)
        page.SetSpacingMm(mm);
    else
        page.SetSpacingDots(dots);
    sheet.AddPage(&page);
    if (sheet.DoModal() != IDOK) return;
    // Both spacings are stored, because snapping looks at the dot spacing only when the millimetre
    // one is 0.
    pDoc->SetGridSpan(page.GetSpacingMm());
    pDoc->SetGridSpanDot(page.GetSpacingDots());
    pDoc->UpdateAllViews(nullptr, kHintAll);
    pDoc->SetModifiedFlag();
}

namespace {

// Object units (pixels at 100 %) and tenths of a millimetre, through the view's context.
CSize ConvertPaper(CGorvanView* pView, CSize size, bool bToTenths) {
    // A view without a widget gives a context for the whole screen. If no context can be had that
    // way, a memory context takes its place.
    CClientDC dc(pView->GetWidget() ? pView : nullptr);
    CDC spare;
    CDC* pDC = &dc;
    if (!dc.GetSafeHdc()) {
        spare.CreateCompatibleDC(nullptr);
        pDC = &spare;
    }
    const int old = pDC->SetMapMode(MM_LOMETRIC);
    if (bToTenths)
        pDC->DPtoLP(&size);
    else
        pDC->LPtoDP(&size);
    // The mode is restored on the context before it is given up, after the conversion that needed
    // it.
    pDC->SetMapMode(old);
    // The metric mapping's y runs upwards.
    return CSize(std::abs(size.cx), std::abs(size.cy));
}

} // namespace

void RunPaperSheet(CGorvanView* pView) {
    CGorvanDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    if (!pDoc) return;
    CPropertySheet sheet(CString(u"用紙設定"), pView);
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.m_psh.dwFlags &= ~PSH_HASHELP;
    CPageDlg page;
    // The document keeps the paper in object units and the page shows tenths of a millimetre. The
    // size is converted on the way in and back after OK, through the same view, so both directions
    // use the same kind of context.
    const CSize tenths = ConvertPaper(pView, pDoc->GetPaperSize(), true);
    page.SetSize(tenths.cx, tenths.cy);
    sheet.AddPage(&page);
    if (sheet.DoModal() != IDOK) return;
    const CSize units = ConvertPaper(pView, page.GetSize(), false);
    pDoc->SetPaperSize(units.cx, units.cy);
    pDoc->SetModifiedFlag();
}
