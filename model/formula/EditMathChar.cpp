/*
 * Measures, places and draws the characters and line breaks of a formula, and copies their format
 * from and to math elements. Layout works out the cell's width and how far the ink leaves it,
 * Arrange turns the row's baseline into the text origin in rcRef and the rectangle in rcNode, and
 * Draw paints from that origin, so they have to run in that order. A character's Layout returns at
 * once unless bRelayout is set, as it is after resetting the format or applying an element's.
 */
#include "model/formula/EditMathChar.h"

#include "model/edit/NodeText.h"
#include "model/draw/DefaultFonts.h"
#include "model/edit/EditHooks.h"
#include "model/draw/Mapper.h"
#include "model/formula/EditMathContainer.h"
#include "model/xml/ElementNodes.h"

#include <cstdlib>

IMPLEMENT_SERIAL(CEditMathChar, CEditChar, 1)
IMPLEMENT_SERIAL(CEditMathCR, CEditMathChar, 1)

// The edit core makes formula characters and line breaks through these.
CEditNode* CreateMathChar(const CStringW& text) {
    return new CEditMathChar(text);
}
CEditNode* CreateMathCR() {
    return new CEditMathCR;
}

CEditMathChar::CEditMathChar() : CEditChar(NodeCode::EditMathChar, 0), m_nStretchy(0) {
    ResetMathFormat();
}

CEditMathChar::CEditMathChar(int code) : CEditChar(NodeCode::EditMathChar, 0), m_nStretchy(0) {
    ResetMathFormat();
    SetCharCode((WCHAR)code);
    m_nContentKind = 2;
}

CEditMathChar::CEditMathChar(const CStringW& text) : CEditChar(NodeCode::EditMathChar, 0), m_nStretchy(0) {
    ResetMathFormat();
    SetTextString(text);
}

// With code 0 the node gets its type and the formula font but no text from here, which is how the
// line break uses it.
CEditMathChar::CEditMathChar(DWORD type, int code) : CEditChar(type, 0), m_nStretchy(0) {
    ResetMathFormat();
    if (code) {
        SetCharCode((WCHAR)code);
        m_nContentKind = 2;
    }
}

CEditMathChar::~CEditMathChar() {}

void CEditMathChar::ResetMathFormat() {
    Reset();
    GetMathFont(&m_Layout.lf);
    m_nStretchy = 0;
    m_Layout.bRelayout = 1;
}

// m_nStretchy goes as 32 bits ahead of the base class's data; loading has to read in the same
// order, or what follows in the archive shifts.
void CEditMathChar::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << (int32_t)m_nStretchy;
    else {
        int32_t v = 0;
        ar >> v;
        m_nStretchy = v;
    }
    CEditChar::Serialize(ar);
}

// One matching character is enough: "a=b" counts, an empty text does not. A full-width "＋" is no
// match for the ASCII sign.
BOOL CEditMathChar::IsOperatorText() {
    const CStringW& text = GetText();
    static const char ops[] = "=+-/:<>";
    for (int i = 0; i < text.GetLength(); i++)
        for (const char* p = ops; *p; p++)
            if (text.GetAt(i) == (WCHAR)*p) return TRUE;
    return FALSE;
}

void CEditMathChar::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        if (!m_Layout.bRelayout) return;
        EDIT_LAYOUT_CONTEXT ctx = pCtx ? *pCtx : ZeroLayoutContext();
        // The spacing is raised in a copy, so the caller's context keeps its value. Draw moves the
        // text right by 50, half of these 100 units, to leave room on both sides.
        if (IsOperatorText()) ctx.nLetterSpacing += 100;
        CEditChar::Layout(pDC, pMapper, &ctx);
        m_nOverhangLeft = m_nOverhangRight = 0;
        const CStringW& text = GetText();
        // Only the sheet editor's characters keep their overhangs for the layouts around them.
        if (!QM_MODEL_FIGURE && (m_Layout.lf.lfPitchAndFamily & 2) && !text.IsEmpty() &&
            text.GetAt(0) < 0x80 && pDC) {
            // Italic letters reach past their advance: the layouts around them make room.
            HDC hdc = pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC;
            // The font is made from lf without the mapper, so the overhangs come out in the units
            // of lf. If the widths can't be read, both stay 0.
            CFont font;
            if (hdc && font.CreateFontIndirect(&m_Layout.lf)) {
                HGDIOBJ old = ::SelectObject(hdc, font.GetSafeHandle());
                ABC abc = {0, 0, 0};
                if (GetCharABCWidthsA(hdc, (UINT)text.GetAt(0), (UINT)text.GetAt(0), &abc)) {
                    if (abc.abcA < 0) m_nOverhangLeft = -abc.abcA;
                    if (abc.abcC < 0) m_nOverhangRight = -abc.abcC;
                }
                ::SelectObject(hdc, old);
            }
        }
        m_nInkShift = 0;
        if (text.GetLength() == 1 && text.GetAt(0) >= 0x80 && pDC) {
            // Some faces draw a full-width sign wider than its advance (the proportional faces'
            // "＋"): its cell holds all of its ink and as much again on each side, so that it
            // neither runs into nor touches its neighbours.
            HDC hdc = pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC;
            CFont font;
            if (hdc && CreateLayoutFont(&font, pMapper)) {
                HGDIOBJ old = ::SelectObject(hdc, font.GetSafeHandle());
                ABC abc = {0, 0, 0};
                if (GetCharABCWidthsW(hdc, (UINT)text.GetAt(0), (UINT)text.GetAt(0), &abc)) {
                    // With abcA = -5 and abcC = -3 the shift is 10 and the cell grows by 10 + 6 =
                    // 16. Draw starts the glyph 10 units in, so its ink begins at 5.
                    if (abc.abcA < 0) m_nInkShift = -2 * abc.abcA;
                    m_Layout.nWidth += m_nInkShift + (abc.abcC < 0 ? -2 * abc.abcC : 0);
                }
                ::SelectObject(hdc, old);
            }
        }
    } catch (...) {
    }
    m_Layout.bRelayout = 0;
}

int CEditMathChar::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int) {
    try {
        const int x = pCtx->x;
        int baseline = pCtx->y + pCtx->nLineAscent;
        // Position 2 raises the text by its ascent, 1 lowers it by its descent. With y = 100, a
        // row ascent of 40 and a tmAscent of 30, plain text has its baseline at 140 and its top at
        // 110; position 2 moves them to 110 and 80.
        if (m_ScriptAttr.m_position == 2)
            baseline -= m_Layout.tm.tmAscent;
        else if (m_ScriptAttr.m_position == 1)
            baseline += m_Layout.tm.tmDescent;
        m_Layout.rcRef.left = x;
        m_Layout.rcRef.top = baseline;
        const int top = baseline - m_Layout.tm.tmAscent;
        m_Layout.rcNode = {x, top, x + m_Layout.nWidth, top + m_Layout.nHeight};
        return top;
    } catch (...) {
        return 0;
    }
}

void CEditMathChar::PrepareMathDisplayFont(LOGFONTA* pOut, CEditMapper* pMapper, int heightFactor) {
    LOGFONTA lf = m_Layout.lf;
    lf.lfHeight *= heightFactor;
    if (pMapper->m_bVertical) lf.lfEscapement = lf.lfOrientation = 2700;
    // The width is derived from the full height before the script reduction, so both shrink
    // together below. Width 0 leaves the choice to GDI.
    switch (m_FontAttr.m_stretch) {
    case 2:
        lf.lfWidth = std::abs(lf.lfHeight);
        break;
    case 1:
        lf.lfWidth = std::abs(lf.lfHeight / 4);
        break;
    default:
        lf.lfWidth = 0;
        break;
    }
    if (m_ScriptAttr.m_position == 1 || m_ScriptAttr.m_position == 2) {
        // A height of -210 becomes -120. The multiplication comes first because 60 / 105 alone
        // would be 0 in integers.
        lf.lfHeight = lf.lfHeight * 60 / 105;
        lf.lfWidth = lf.lfWidth * 60 / 105;
    }
    {
        SIZE s = {lf.lfHeight, lf.lfWidth};
        pMapper->DocToDeviceSizeNoSwap(&s);
        lf.lfHeight = s.cx;
        lf.lfWidth = s.cy;
    }
    *pOut = lf;
}

void CEditMathChar::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    try {
        POINT origin = {m_Layout.rcRef.left + m_nInkShift, m_Layout.rcRef.top};
        if (IsOperatorText()) origin.x += 50;
        LOGFONTA lf;
        PrepareMathDisplayFont(&lf, pMapper, 1);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(m_ColorAttr.m_color);
        pDC->SetTextAlign(TA_BASELINE);
        const CStringW& text = GetText();
        if (text.IsEmpty()) return;
        CFont font;
        if (!font.CreateFontIndirect(&lf)) return;
        CFont* pOld = pDC->SelectObject(&font);
        pMapper->DocToDevice(&origin);
        // This follows the colour set from m_color, so inside an in-text answer red wins over the
        // character's own colour.
        if (FindAncestorByMask(NodeBits::InlineAnswer, TRUE)) pDC->SetTextColor(RGB(0xFF, 0, 0));
        NodeTextOut(pDC->m_hDC, origin.x, origin.y, text);
        pDC->SelectObject(pOld);
    } catch (...) {
    }
}

void CEditMathChar::ApplyElementFormat(CQMXMLNode* pElement) {
    try {
        auto* pMath = dynamic_cast<CMathElemNode*>(pElement);
        if (!pMath) return;
        m_FontAttr.Copy(pMath->m_font);
        m_ColorAttr.Copy(pMath->m_color);
        m_ShadingAttr.Copy(pMath->m_shadingBorder);
        m_DecorationAttr.Copy(pMath->m_decoration);
        SyncLogFontFromFormat();
#if !QM_MODEL_FIGURE
        m_BangoAttr.Copy(pMath->m_bango);
#endif
        if (pElement->GetType() == ELEM_MO)
            if (auto* pMo = dynamic_cast<CMoNode*>(pElement)) m_nStretchy = pMo->m_bStretchy;
        m_Layout.bRelayout = 1;
    } catch (...) {
    }
}

void CEditMathChar::StoreElementFormat(CQMXMLNode* pElement) {
    try {
        auto* pMath = dynamic_cast<CMathElemNode*>(pElement);
        if (!pMath) return;
        // Font and decoration are rebuilt from the log font instead of copied from the attributes,
        // because code such as CEditMathContainer::AppendRows changes lf directly.
        CFontAttr font;
        CDecorationAttr decoration;
        FormatFromLogFont(&font, &decoration);
        pMath->m_font.Copy(font);
        pMath->m_color.Copy(m_ColorAttr);
        pMath->m_shadingBorder.Copy(m_ShadingAttr);
        pMath->m_decoration.Copy(decoration);
#if !QM_MODEL_FIGURE
        pMath->m_bango.Copy(m_BangoAttr);
#endif
        if (pElement->GetType() == ELEM_MO)
            if (auto* pMo = dynamic_cast<CMoNode*>(pElement)) pMo->m_bStretchy = m_nStretchy;
    } catch (...) {
    }
}

CEditMathCR::CEditMathCR() : CEditMathChar(NodeCode::EditMathCR, 0) {}
CEditMathCR::~CEditMathCR() {}

// The 16 bytes are stored as they lie in memory, so the size and field order of m_LineFormat are
// part of the stored format.
void CEditMathCR::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        WriteRawBlock(ar, &m_LineFormat, 16);
    else
        ReadRawBlock(ar, &m_LineFormat, 16);
    CEditMathChar::Serialize(ar);
}
