/*
 * Measures, places and draws the integral sign as one large font glyph, either bare or with one or
 * two limit rows at its right. Each node owns a CIntegralGlyph whose size fields are filled by
 * Measure during Layout; Arrange computes positions from them and Draw uses the rectangles Arrange
 * stored, so the steps must run in that order. The bare sign borrows the placement of CEditSigma,
 * while the two forms with limits share a macro for the members that are alike.
 */
#include "model/formula/EditIntegral.h"

#include "model/edit/NodeText.h"
#include "model/draw/Mapper.h"
#include "model/formula/EditSigma.h"

#include <algorithm>

IMPLEMENT_SERIAL(CEditIntegral, CEditMathChar, 1)
IMPLEMENT_SERIAL(CEditIntegralSub, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditIntegralSubsup, CEditMathContainer, 1)

static const WCHAR kIntegral = 0x222B;
static const WCHAR kIntegralGlyph = 0xFF66;

// ---------------------------------------------------------------- CIntegralGlyph

CIntegralGlyph::CIntegralGlyph(const LOGFONTA& ownerFont) {
    // Owners pass their own m_Layout.lf, which is ready at this point because base classes are
    // constructed before members.
    m_GlyphFont = FontWithFace(ownerFont, u"Orvane Gaiji");
    m_Glyph.SetCharCode(kIntegralGlyph);
    m_Glyph.m_nContentKind = 2;
}

void CIntegralGlyph::Measure(LONG ownerHeight, CDC* pDC, CEditMapper* pMapper) {
    // Set again for every measurement, so the result does not depend on the text Serialize may
    // have loaded.
    m_Glyph.SetCharCode(kIntegralGlyph);
    LOGFONTA& lf = m_Glyph.m_Layout.lf;
    CopyFaceItems(&lf, m_GlyphFont);
    // Slant and height are set after the face items are copied, so the copy cannot override them.
    // Doubling keeps the sign of the height: -371 becomes -742.
    lf.lfItalic = 0;
    lf.lfHeight = ownerHeight * 2;
    CEditMathContainer::LayoutMember(&m_Glyph, pDC, pMapper);
    const TEXTMETRICA& tm = m_Glyph.m_Layout.tm;
    // The font's leading is cut off so that the box fits the sign closely. A text height of 800
    // with ascent 640 and 80 of leading gives gh = 720, ga = 600 and gc = 360, the middle of the
    // glyph.
    const int L = tm.tmExternalLeading + tm.tmInternalLeading;
    gh = tm.tmHeight - L;
    ga = tm.tmAscent - L / 2;
    gc = gh / 2;
    gw = m_Glyph.m_Layout.nWidth;
}

void CIntegralGlyph::Draw(CDC* pDC, CEditMapper* pMapper, CEditNode* pOwner, COLORREF color, POINT origin) {
    LOGFONTA lf;
    m_Glyph.PrepareMathDisplayFont(&lf, pMapper, 1);
    pDC->SetBkMode(TRANSPARENT);
    // Within an inline answer the sign is red, whatever colour the caller passed.
    if (pOwner->FindAncestorByMask(NodeBits::InlineAnswer, TRUE)) color = RGB(0xFF, 0, 0);
    pDC->SetTextColor(color);
    pDC->SetTextAlign(TA_TOP | TA_LEFT);
    const CStringW& text = m_Glyph.GetText();
    if (text.IsEmpty()) return;
    CFont font;
    if (!font.CreateFontIndirect(&lf)) return;
    CFont* pOld = pDC->SelectObject(&font);
    // The origin arrives in document coordinates and by value, so converting it leaves the
    // caller's point alone.
    pMapper->DocToDevice(&origin);
    NodeTextOut(pDC->m_hDC, origin.x, origin.y, text);
    // The old font must be selected again before the local CFont is destroyed.
    pDC->SelectObject(pOld);
}

void CIntegralGlyph::Serialize(CArchive& ar) {
    SerializeSignFont(ar, &m_GlyphFont);
    m_Glyph.Serialize(ar);
}

// ---------------------------------------------------------------- CEditIntegral

CEditIntegral::CEditIntegral() : CEditMathChar(NodeCode::EditIntegral, kIntegral), m_Glyph(m_Layout.lf) {}
CEditIntegral::~CEditIntegral() {}

// The glyph's font and character precede the node's own data in the archive; loading relies on
// this order.
void CEditIntegral::Serialize(CArchive& ar) {
    m_Glyph.Serialize(ar);
    CEditMathChar::Serialize(ar);
}

void CEditIntegral::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    try {
        // A bare sign is measured only when a new layout was requested. The flag is cleared below
        // even after an exception, so a failed measurement is not repeated until it is set again.
        if (!m_Layout.bRelayout) return;
        m_Glyph.Measure(m_Layout.lf.lfHeight, pDC, pMapper);
        SetMeasures(m_Layout, m_Glyph.gw, m_Glyph.gh, 0, m_Glyph.gh / 2);
    } catch (...) {
    }
    m_Layout.bRelayout = 0;
}

int CEditIntegral::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int) {
    try {
        // The sign takes its place in the line by the same routine as a sum sign, using the
        // measures Layout set.
        return CEditSigma::ArrangeSign(this, pCtx);
    } catch (...) {
        return 0;
    }
}

void CEditIntegral::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    try {
        const RECT& r = m_Layout.rcNode;
        m_Glyph.Draw(pDC, pMapper, this, m_ColorAttr.m_color, POINT{r.left, r.top});
    } catch (...) {
    }
}

// ---------------------------------------------------------------- the layouts

namespace {

// The glyph's box at the left of the layout, centred on the row's middle line.
void PlaceGlyph(CIntegralGlyph& g, CEditMathContainer* p, int x, int yA) {
    // Half the glyph lies on either side of the axis line: yA = 1000 with gh = 720 gives a top of
    // 640. rcNode takes the width and height of the whole layout, rcCell only those of the glyph.
    EDIT_LAYOUT_INFO& l = g.m_Glyph.m_Layout;
    const int top = yA - g.gc;
    l.rcNode = {x, top, x + p->m_Layout.nWidth, top + p->m_Layout.nHeight};
    l.rcCell = {x, top, x + g.gw, top + g.gh};
    l.nLine = 0;
    l.nIndexInLine = 0;
}

void DrawLayout(CEditMathContainer* p, CIntegralGlyph& g, CDC* pDC, CEditMapper* pMapper,
                EDIT_LAYOUT_CONTEXT* pCtx) {
    // The qualified call bypasses virtual dispatch. The overriding Draw is what calls this
    // function, so a plain p->Draw would recurse without end.
    p->CEditMathContainer::Draw(pDC, pMapper, pCtx);
    const RECT& r = g.m_Glyph.m_Layout.rcNode;
    g.Draw(pDC, pMapper, p, g.m_Glyph.m_ColorAttr.m_color, POINT{r.left, r.top});
    p->DrawEmptyRowMarkers(pDC, pMapper);
}

} // namespace

// Expands to the members that both forms with limits have in common; rows is the number of limit
// rows a new node receives, each at script height. Layout and Arrange are written out per class
// because their geometry differs.
#define QM_INTEGRAL_COMMON(class_name, code, rows)                                                           \
    class_name::class_name() : CEditMathContainer(NodeCode::code), m_Glyph(m_Layout.lf) {}                   \
    class_name::~class_name() {}                                                                             \
    void class_name::Serialize(CArchive& ar) {                                                               \
        m_Glyph.Serialize(ar);                                                                               \
        CEditMathContainer::Serialize(ar);                                                                   \
    }                                                                                                        \
    void class_name::AppendEmptyArgs() {                                                                     \
        const LONG h[2] = {ScriptHeight(), ScriptHeight()};                                                  \
        AppendRows(h, rows);                                                                                 \
    }                                                                                                        \
    void class_name::ApplyFontSize(CEditUndoList* pUndo) {                                                   \
        const LONG h = ScriptHeight();                                                                       \
        ApplyRowHeights(&h, 1, pUndo);                                                                       \
    }                                                                                                        \
    void class_name::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {                       \
        try {                                                                                                \
            DrawLayout(this, m_Glyph, pDC, pMapper, pCtx);                                                   \
        } catch (...) {                                                                                      \
        }                                                                                                    \
    }

QM_INTEGRAL_COMMON(CEditIntegralSub, EditIntegralSub, 1)
QM_INTEGRAL_COMMON(CEditIntegralSubsup, EditIntegralSubsup, 2)

void CEditIntegralSub::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        // Measured before the row check, so the glyph's sizes are set even when there is no limit
        // row.
        m_Glyph.Measure(m_Layout.lf.lfHeight, pDC, pMapper);
        if (RowCount() < 1) return;
        const EDIT_LINE_INFO& r0 = *Row(0);
        const int gw = m_Glyph.gw;
        // The height reaches below the sign by the limit's depth under its baseline, because
        // Arrange puts that baseline on the glyph's lower edge. For gw = 400 and a limit 200 wide
        // the width is 400 + 200 - 50 = 550.
        SetMeasures(m_Layout, gw + r0.info.nWidth - gw / 8, m_Glyph.gh + r0.nDepthBelowBase, 0, m_Glyph.gc);
    } catch (...) {
    }
}

int CEditIntegralSub::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (RowCount() < 1) return 0;
        const int x = pCtx->x;
        int yA = 0;
        PlaceBox(m_Layout, pCtx, TRUE, &yA);
        PlaceGlyph(m_Glyph, this, x, yA);
        const int gw = m_Glyph.gw;
        // The limit begins at five eighths of the glyph's width, tucked under the sign's upper
        // part. Subtracting the ascent from the glyph's bottom sets the limit's baseline there.
        const POINT o[1] = {{x + (5 * gw) / 8, yA - m_Glyph.gc + m_Glyph.gh - Row(0)->info.nAscent}};
        WalkRows(o, 1, vertical);
    } catch (...) {
    }
    return 0;
}

void CEditIntegralSubsup::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        m_Glyph.Measure(m_Layout.lf.lfHeight, pDC, pMapper);
        if (RowCount() < 2) return;
        const EDIT_LINE_INFO &r0 = *Row(0), &r1 = *Row(1);
        const int gw = m_Glyph.gw;
        // Row 0 is the upper limit and row 1 the lower, which starts further left and so counts an
        // eighth of gw less. With gw = 400, an upper limit of 200 and a lower one of 300, W is 250
        // and the box 650 wide.
        const int W = std::max((int)r1.info.nWidth - gw / 8, (int)r0.info.nWidth);
        // The upper limit's axis is level with the glyph's top edge, so the part of the row above
        // its axis is added to both the height and the axis.
        SetMeasures(m_Layout, gw + W, m_Glyph.gh + r1.nDepthBelowBase + r0.info.nAxis, 0,
                    m_Glyph.gc + r0.info.nAxis);
    } catch (...) {
    }
}

int CEditIntegralSubsup::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (RowCount() < 2) return 0;
        const int x = pCtx->x;
        int yA = 0;
        const int top = PlaceBox(m_Layout, pCtx, TRUE, &yA);
        PlaceGlyph(m_Glyph, this, x, yA);
        const int gw = m_Glyph.gw;
        // The upper limit starts at the top of the box and an eighth of the glyph's width to the
        // right of the sign; the lower one is set as in the form with a single limit.
        const POINT o[2] = {{x + gw + gw / 8, top},
                            {x + (5 * gw) / 8, yA - m_Glyph.gc + m_Glyph.gh - Row(1)->info.nAscent}};
        WalkRows(o, 2, vertical);
    } catch (...) {
    }
    return 0;
}
