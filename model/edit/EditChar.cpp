/*
 * Measures, places, draws and stores single characters and line breaks. Layout turns the node's
 * font and text into width, height, ascent and axis; Arrange combines these with the line's ascent
 * into a reference point and a rectangle; drawing starts from that point, so the three have to run
 * in this order. The flag bRelayout ties editing to measuring: the text and format setters raise
 * it, and Layout clears it and does nothing while it is clear. A line break is a character that
 * also carries a paragraph's line format and, while it has no text, shows a grey mark on the
 * screen.
 */
#include "model/edit/EditChar.h"

#include "model/edit/NodeText.h"
#include "model/core/Switches.h"
#include "model/edit/EditDrawRes.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditUndo.h"
#include "model/xml/ElementNodes.h"
#include "platform/afx/Archive.h"
#include "platform/gdi/Gdi.h"

#include <cstring>

IMPLEMENT_SERIAL(CEditChar, CEditNode, 1)
IMPLEMENT_SERIAL(CEditCR, CEditChar, 1)

CEditChar::CEditChar() : CEditNode(NodeCode::EditChar), m_nContentKind(0) {
    ResetConstructed();
}

CEditChar::CEditChar(WCHAR code) : CEditNode(NodeCode::EditChar), m_nContentKind(0) {
    ResetConstructed();
    // SetText of this class hides the base class's overloads, so the one taking a single code has
    // to be named in full.
    CQMXMLNode::SetText(code);
    m_nContentKind = 2;
}

CEditChar::CEditChar(const CStringW& text) : CEditNode(NodeCode::EditChar), m_nContentKind(0) {
    ResetConstructed();
    SetTextString(text);
}

// The unnamed int only tells this constructor apart from the one taking a character code.
CEditChar::CEditChar(DWORD type, int) : CEditNode(type), m_nContentKind(0) {
    ResetConstructed();
}

CEditChar::~CEditChar() {}

void CEditChar::Reset() {
    CQMXMLNode::SetText(u"");
    m_FontAttr.Reset();
    m_ColorAttr.Reset();
    m_ShadingAttr.Reset();
    m_ScriptAttr.Reset();
    m_BangoAttr.Reset();
    m_Layout.rcCell = RECT{0, 0, 0, 0};
    m_nContentKind = 0;
    EditDefaultTextFont(&m_Layout.lf, SheetIsVertical ? 1 : 0);
    m_Layout.bRelayout = 1;
}

// What Reset does, on a node just constructed: its records and layout record already hold
// the defaults (the text font the horizontal one), so every load of a character is not paid
// for again.
void CEditChar::ResetConstructed() {
    // The text is empty already: only its blank mark is set as SetText("") sets it.
    if (GetText().IsEmpty())
        m_bBlank = 1;
    else
        CQMXMLNode::SetText(u"");
    if (SheetIsVertical) EditDefaultTextFont(&m_Layout.lf, 1);
}

void CEditChar::SetTextString(const CStringW& text) {
    try {
        // An empty text is a full reset: attributes, font and content kind go back to their
        // defaults as well. SetText with an empty text keeps them.
        if (text.GetLength() == 0) {
            Reset();
            return;
        }
        CQMXMLNode::SetText(text);
        m_nContentKind = 2;
        m_Layout.bRelayout = 1;
    } catch (...) {
    }
}

// Replaces the text alone; the content kind and the attributes stay. A null pointer counts as an
// empty text.
void CEditChar::SetText(LPCWSTR text) {
    try {
        CQMXMLNode::SetText(text ? text : u"");
        m_Layout.bRelayout = 1;
    } catch (...) {
    }
}

void CEditChar::SetCharCode(WCHAR code) {
    try {
        CQMXMLNode::SetText(code);
        m_Layout.bRelayout = 1;
    } catch (...) {
    }
}

// Takes the format from any edit node, not just a character. Text and content kind stay, but the
// measured sizes no longer fit the font, hence the request for a new layout.
void CEditChar::CopyFormat(CEditNode* o) {
    if (!o) return;
    m_Layout.lf = o->m_Layout.lf;
    m_FontAttr.Copy(o->m_FontAttr);
    m_ColorAttr.Copy(o->m_ColorAttr);
    m_ShadingAttr.Copy(o->m_ShadingAttr);
    m_ScriptAttr = o->m_ScriptAttr;
    m_DecorationAttr.Copy(o->m_DecorationAttr);
    m_BangoAttr.Copy(o->m_BangoAttr);
    m_Layout.bRelayout = 1;
}

void CEditChar::CopyFrom(CEditChar* o) {
    if (!o) return;
    CQMXMLNode::SetText(o->GetText());
    m_nContentKind = o->m_nContentKind;
    // Comes with a raised bRelayout, which covers the text copied above as well.
    CopyFormat(o);
}

CEditNode* CEditChar::HitTest(int x, int y, int* pAfter) {
    CEditNode* hit = CEditNode::HitTest(x, y, pAfter);
    // A node of content kind 0 reports 0 here, whatever the base test found.
    if (hit && m_nContentKind == 0 && pAfter) *pAfter = 0;
    return hit;
}

namespace {

// The context text is measured on: the attribute context, or the screen's in place of a
// metafile.
struct MeasureDC {
    HDC hdc = nullptr;
    BOOL screen = FALSE;
    explicit MeasureDC(CDC* pDC) {
        hdc = pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC;
        DWORD t = hdc ? GetObjectType(hdc) : 0;
        if (!hdc || t == OBJ_METADC || t == OBJ_ENHMETADC || t == OBJ_METAFILE || t == OBJ_ENHMETAFILE) {
            hdc = GetDC(nullptr);
            screen = TRUE;
        }
    }
    // Only a context borrowed from the screen is given back; the caller's own stays untouched.
    ~MeasureDC() {
        if (screen && hdc) ReleaseDC(nullptr, hdc);
    }
};

} // namespace

// Extents are stored just as the measuring context gives them, and later taken as document units,
// so the font in use must be sized in those units. A font in pCtx is used as it is; without one
// the node makes its own for this call.
void CEditChar::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    if (!m_Layout.bRelayout) return;
    m_Layout.nWidth = 0;
    m_Layout.nHeight = 0;
    CFont own;
    HFONT font = pCtx ? pCtx->hFont : nullptr;
    try {
        if (!font && CreateLayoutFont(&own, pMapper)) font = (HFONT)own.GetSafeHandle();
        if (font && pDC) {
            MeasureDC m(pDC);
            HGDIOBJ old = SelectObject(m.hdc, font);
            GetTextMetricsA(m.hdc, &m_Layout.tm);
            m_Layout.nAscent = m_Layout.tm.tmAscent;
            m_Layout.nAxis = m_Layout.tm.tmHeight / 2;
            const CStringW& text = GetText();
            if (text.GetLength() == 0) {
                // An empty node still gets the font's full height and a width of 1, so that it
                // gives its line a height and has a rectangle.
                m_Layout.nWidth = 1;
                m_Layout.nHeight = m_Layout.tm.tmHeight;
            } else {
                SIZE sz{0, 0};
                NodeTextExtent(m.hdc, text, &sz);
                m_Layout.nWidth = sz.cx;
                m_Layout.nHeight = sz.cy;
                if (pCtx && pCtx->nLetterSpacing > 0) m_Layout.nWidth += pCtx->nLetterSpacing;
            }
            SelectObject(m.hdc, old);
            // A serial label needs m_size of extra height. In horizontal writing it lies below the
            // text, so only the height grows; in vertical writing it lies on the ascent side, so
            // ascent and axis move along. Height 400 and ascent 340 with a size of 150 become 550
            // and 340, or 550 and 490 in vertical writing.
            if (m_BangoAttr.m_type != 0) {
                m_Layout.nHeight += m_BangoAttr.m_size;
                if (pMapper && pMapper->m_bVertical) {
                    m_Layout.nAscent += m_BangoAttr.m_size;
                    m_Layout.nAxis += m_BangoAttr.m_size;
                }
            }
        }
    } catch (...) {
    }
    // Cleared after a failure too: the sizes then stay at 0 and are not tried again until
    // something raises the flag.
    m_Layout.bRelayout = 0;
}

int CEditChar::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int) {
    if (!pCtx) return 0;
    // With y 1000, a line ascent of 340 and a node ascent of 200 the baseline is 1340 and the top
    // 1140. Position 2 lifts the baseline by the node's ascent to 1140, with the top at 940;
    // position 1 lowers it by the font's descent.
    int baseline = pCtx->y + pCtx->nLineAscent;
    if (m_ScriptAttr.m_position == 2)
        baseline -= m_Layout.nAscent;
    else if (m_ScriptAttr.m_position == 1)
        baseline += m_Layout.tm.tmDescent;
    int x = pCtx->x;
    m_Layout.rcRef.left = x;
    m_Layout.rcRef.top = baseline;
    int top = baseline - m_Layout.nAscent;
    m_Layout.rcNode = RECT{x, top, x + m_Layout.nWidth, top + m_Layout.nHeight};
    return top;
}

namespace {

// Selects the context's display font, or creates one; restores and frees on leaving.
struct DisplayFont {
    HDC hdc;
    CFont own;
    HGDIOBJ old = nullptr;
    BOOL ok = FALSE;
    DisplayFont(CDC* pDC, CEditNode* node, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx)
        : hdc(pDC->m_hDC) {
        // A font in the context counts as selected already, as CEditContainer::Draw leaves it, so
        // nothing is selected or restored here.
        if (pCtx && pCtx->hFont) {
            ok = TRUE;
        } else if (node->CreateDisplayFont(&own, pMapper)) {
            old = SelectObject(hdc, (HFONT)own.GetSafeHandle());
            ok = TRUE;
        }
    }
    // This body runs before the member own is destroyed, so the font has left the context by the
    // time it is deleted.
    ~DisplayFont() {
        if (old) SelectObject(hdc, old);
    }
};

} // namespace

BOOL CEditChar::TextPlace(CEditMapper* pMapper, POINT* pAt, COLORREF* pColor) {
    if (GetText().GetLength() == 0) return FALSE;
    *pAt = POINT{m_Layout.rcRef.left, m_Layout.rcRef.top};
    pMapper->DocToDevice(pAt);
    *pColor = HasAncestorBits(NodeBits::InlineAnswer) ? RGB(255, 0, 0) : m_ColorAttr.m_color;
    return TRUE;
}

void CEditChar::DrawText(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    if (!pDC || !pMapper) return;
    DisplayFont f(pDC, this, pMapper, pCtx);
    POINT p;
    COLORREF c;
    if (TextPlace(pMapper, &p, &c)) {
        ::SetTextColor(pDC->m_hDC, c);
        NodeTextOut(pDC->m_hDC, p.x, p.y, GetText());
    }
}

void CEditChar::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        DrawText(pDC, pMapper, pCtx);
    } catch (...) {
    }
}

BOOL CEditChar::CanHoldLoadedChild(const CQMXMLNode*) const {
    return FALSE;
}

// The order is content kind, LOGFONT, font, colour, shading, then the node's part; both branches
// must keep it.
void CEditChar::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_nContentKind;
        WriteRawBlock(ar, &m_Layout.lf, sizeof(LOGFONTA));
        BYTE font[CFontAttr::STORED_SIZE];
        m_FontAttr.ToBytes(font);
        WriteRawBlock(ar, font, sizeof(font));
        BYTE color[CColorAttr::STORED_SIZE];
        m_ColorAttr.ToBytes(color);
        WriteRawBlock(ar, color, sizeof(color));
        BYTE shading[CShadingBorderAttr::STORED_SIZE];
        m_ShadingAttr.ToBytes(shading);
        WriteRawBlock(ar, shading, sizeof(shading));
    } else {
        ar >> m_nContentKind;
        // The node part that follows holds the same blocks again; its copies are the ones kept.
        ReadRawBlock(ar, &m_Layout.lf, sizeof(LOGFONTA));
        BYTE font[CFontAttr::STORED_SIZE];
        // The buffer starts with the present values, so FromBytes gets defined bytes however many
        // the read fills.
        m_FontAttr.ToBytes(font);
        ReadRawBlock(ar, font, sizeof(font));
        m_FontAttr.FromBytes(font);
        NormalizeAttrFace(m_FontAttr.m_face);
        BYTE color[CColorAttr::STORED_SIZE];
        m_ColorAttr.ToBytes(color);
        ReadRawBlock(ar, color, sizeof(color));
        m_ColorAttr.FromBytes(color);
        BYTE shading[CShadingBorderAttr::STORED_SIZE];
        m_ShadingAttr.ToBytes(shading);
        ReadRawBlock(ar, shading, sizeof(shading));
        m_ShadingAttr.FromBytes(shading);
    }
    CEditNode::Serialize(ar);
}

// ---------------------------------------------------------------------------------------

CEditCR::CEditCR() : CEditChar(NodeCode::EditCR, 0) {}

CEditCR::CEditCR(DWORD type, int) : CEditChar(type, 0) {}

CEditCR::~CEditCR() {}

void CEditCR::SetAlignment(int alignment, CEditUndoList* pUndo) {
    // The undo record needs the old alignment, so it is made before the field changes. Without a
    // list the change is not recorded.
    if (pUndo) pUndo->AddValueRecord(UndoOp::Alignment, this, m_LineFormat.m_align, alignment);
    m_LineFormat.m_align = alignment;
}

int CEditCR::GetAlignment() const {
    return m_LineFormat.m_align;
}

// Only a CFoBlockNode has line spacing to give; for another element, or null, the format stays as
// it is.
void CEditCR::SetLineFormatFromFoNode(CQMXMLNode* pElement) {
    if (CFoBlockNode* b = dynamic_cast<CFoBlockNode*>(pElement)) m_LineFormat.Copy(b->m_lineSpacing);
}

void CEditCR::CopyLineFormatToFoNode(CQMXMLNode* pElement) {
    if (CFoBlockNode* b = dynamic_cast<CFoBlockNode*>(pElement)) b->m_lineSpacing.Copy(m_LineFormat);
}

void CEditCR::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        if (GetText().GetLength() > 0) {
            DrawText(pDC, pMapper, pCtx);
            return;
        }
        if (!pDC || !pMapper || pDC->IsPrinting() || !ShowLineBreakMarks) return;
        DisplayFont f(pDC, this, pMapper, pCtx);
        // A break without text is measured 1 wide, and CEditContainer::Layout sets 0 when it
        // follows other characters in its line, so the height stands in for the width. A height of
        // 400 puts the mark 200 to the left of the reference point.
        int w = m_Layout.nWidth > 1 ? m_Layout.nWidth : m_Layout.nHeight;
        POINT p{m_Layout.rcRef.left, m_Layout.rcRef.top};
        if (w / 2 > 0) p.x -= w / 2;
        pMapper->DocToDevice(&p);
        ::SetTextColor(pDC->m_hDC, RGB(0x80, 0x80, 0x80));
        NodeTextOut(pDC->m_hDC, p.x, p.y, CStringW((WCHAR)0x2193));
    } catch (...) {
    }
}

// The line format goes ahead of the character's part, in storing and in loading.
void CEditCR::Serialize(CArchive& ar) {
    BYTE b[CLineSpacingAttr::STORED_SIZE];
    if (ar.IsStoring()) {
        m_LineFormat.ToBytes(b);
        WriteRawBlock(ar, b, sizeof(b));
    } else {
        m_LineFormat.ToBytes(b);
        ReadRawBlock(ar, b, sizeof(b));
        m_LineFormat.FromBytes(b);
    }
    CEditChar::Serialize(ar);
}
