/*
 * Turns a question's index into the text of a numbering style and shows it as a character node, in
 * style 2 with a box around it. Layout builds the text and measures the box, Arrange turns that
 * measure into a document rectangle, and Draw paints from the rectangle, so the three must run in
 * this order. SetStyle chooses the font and clears the box measures. The tree walks at the end set
 * or look up the style for all number nodes below a node.
 */
#include "model/sheet/EditMonno.h"

#include "model/core/Numbering.h"
#include "model/core/Switches.h"
#include "model/core/TextScan.h"
#include "model/core/Units.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditDrawRes.h"
#include "platform/gdi/Gdi.h"

#include <cstdio>
#include <cstring>

IMPLEMENT_SERIAL(CEditDmonno, CEditChar, 1)
IMPLEMENT_SERIAL(CEditMonno, CEditChar, 1)

namespace {

const WCHAR kIdeoSpace = 0x3000;

// "(%d)" and its relatives: the number in decimal digits between two texts.
CStringW Quoted(const WCHAR* open, int n, const WCHAR* close) {
    CStringW s(open);
    char buf[16];
    snprintf(buf, sizeof buf, "%d", n);
    AppendAscii(s, buf);
    s += CStringW(close);
    return s;
}

CStringW Trimmed(const CStringW& x) {
    if (x.GetLength() >= 2 && x.GetAt(0) == kIdeoSpace) return CStringW(x.Mid(1, 1));
    return x;
}

CStringW Bracketed(const CStringW& x, const WCHAR* open, const WCHAR* close) {
    CStringW s;
    if (x.GetLength() >= 2 && x.GetAt(0) == kIdeoSpace) {
        s += kIdeoSpace;
        s += CStringW(open);
        s += x.GetAt(1);
        s += CStringW(close);
        return s;
    }
    s = CStringW(open);
    s += x;
    s += CStringW(close);
    return s;
}

CStringW FullWidth(int n) {
    CStringW s;
    FormatFullWidthNumber(n, s, 2);
    return s;
}

CStringW Kanji(int n) {
    CStringW s;
    FormatKanjiNumber(n, s, 2);
    return s;
}

CStringW Circled(int n) {
    CStringW s;
    FormatCircledNumber(n, s);
    return s;
}

// The full-width brackets of each bracketed style, by style; the square ones for the rest.
const WCHAR* const* WideBrackets(int style) {
    static const WCHAR* const kBrackets[16][2] = {
        {u"［", u"］"}, {u"（", u"）"}, {u"［", u"］"}, {u"［", u"］"}, {u"【", u"】"}, {u"〔", u"〕"},
        {u"〈", u"〉"}, {u"《", u"》"}, {u"［", u"］"}, {u"［", u"］"}, {u"（", u"）"}, {u"［", u"］"},
        {u"【", u"】"}, {u"〔", u"〕"}, {u"〈", u"〉"}, {u"《", u"》"},
    };
    // The range check keeps an unknown style, such as one read from a file, inside the table; it
    // gets the entry of style 0.
    return kBrackets[style >= 0 && style < 16 ? style : 0];
}
const WCHAR* WideOpen(int style) {
    return WideBrackets(style)[0];
}
const WCHAR* WideClose(int style) {
    return WideBrackets(style)[1];
}

// Styles that take the Mincho face at the node's own height.
bool IsMinchoStyle(int style) {
    switch (style) {
    case 2:
    case 3:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return true;
    default:
        return false;
    }
}

void SetFaceByName(CEditNode* p, const WCHAR* face) {
    CString ansi(face);
    if (!p->SetFaceFromName(ansi, nullptr)) {
        strncpy(p->m_Layout.lf.lfFaceName, ansi, LF_FACESIZE - 1);
        p->m_Layout.lf.lfFaceName[LF_FACESIZE - 1] = 0;
    }
}

} // namespace

CEditNumberBase::CEditNumberBase(DWORD type, int style) : CEditChar(type, 0) {
    // SetStyle also gives the box fields their first values, as nothing else in the constructor
    // does.
    SetStyle(style);
}

CEditNumberBase::~CEditNumberBase() {}

// Changing the style replaces the face and drops the old box, which holds again only after the
// next Layout and Arrange.
void CEditNumberBase::SetStyle(int style) {
    m_nStyle = style;
    m_nLeftInset = 0;
    m_rcBox = RECT{0, 0, 0, 0};
    m_nBoxWidth = m_nBoxHeight = 0;
    const bool vertical = SheetIsVertical != 0;
    if (IsMinchoStyle(style)) {
        SetFaceByName(this, vertical ? u"@ＭＳ 明朝" : u"ＭＳ 明朝");
    } else {
        SetFaceByName(this, vertical ? u"@ＭＳ ゴシック" : u"ＭＳ Ｐゴシック");
        // Only the Gothic styles set a height. A change to a Mincho style keeps the height the
        // node has at that moment.
        m_Layout.lf.lfHeight = -PointsToUnits(10, 5);
    }
    // The angles count tenths of a degree, so 2700 turns the text by 270 degrees for vertical
    // sheets.
    m_Layout.lf.lfEscapement = m_Layout.lf.lfOrientation = vertical ? 2700 : 0;
    SyncFormatFromLogFont();
    m_Layout.bRelayout = 1;
}

void CEditNumberBase::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The style stands before the base class data in the archive, and reading must keep that
        // order. The cast fixes its size at four bytes.
        ar << (int32_t)m_nStyle;
    } else {
        int32_t style = 0;
        ar >> style;
        // Assigned directly and not through SetStyle, so reading the style does not touch the face
        // or the height.
        m_nStyle = style;
    }
    CEditChar::Serialize(ar);
}

CStringW CEditNumberBase::BuildNumberText(int n, int style, BOOL small, BOOL vertical) {
    if (n < 0) n = 0;
    CStringW t;
    if (!vertical) {
        switch (style) {
        case 1:
            t = Quoted(u"(", n, u")");
            break;
        case 2:
        case 3:
            // Styles 2 and 3 share their horizontal text; the box that Draw adds sets them apart.
            t = Trimmed(FullWidth(n));
            break;
        case 4:
        case 5:
        case 6:
        case 7:
            t = Quoted(WideOpen(style), n, WideClose(style));
            break;
        case 8:
            // Circled and bracketed kanji numbers return at once and so skip the padding for small
            // numbers below.
            return Circled(n);
        case 9:
        case 10:
        case 12:
        case 13:
        case 14:
        case 15:
            return Bracketed(Kanji(n), WideOpen(style), WideClose(style));
        case 11:
            return Trimmed(Kanji(n));
        default:
            t = Quoted(u"[", n, u"]");
            break;
        }
        if (small) {
            CStringW s;
            s += kIdeoSpace;
            s += t;
            return s;
        }
        return t;
    }
    switch (style) {
    case 2:
    case 11:
        t = Kanji(n);
        break;
    case 3:
        t = FullWidth(n);
        break;
    // A vertical circled number has a space on both sides, whether it is small or not.
    case 8: {
        CStringW s;
        s += kIdeoSpace;
        s += Circled(n);
        s += kIdeoSpace;
        return s;
    }
    default:
        // Styles 9, 10 and 12 to 15 come here with kanji, the others with full-width digits; style
        // 11 was handled above.
        t = Bracketed(style >= 9 && style <= 15 ? Kanji(n) : FullWidth(n), WideOpen(style), WideClose(style));
        break;
    }
    if (small) t += kIdeoSpace;
    return t;
}

void CEditNumberBase::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        const int n = IsSmall() ? GetSmallQuestionIndex() : GetBigQuestionIndex();
        const CStringW text = BuildNumberText(n, m_nStyle, IsSmall(), SheetIsVertical != 0);
        // The text is replaced only when the number or its style changed it, so an unchanged
        // number asks for no new measure.
        if (text != GetText()) {
            SetText(text.GetString());
            m_nContentKind = 2;
            m_Layout.bRelayout = 1;
        }
        // Numbers measure with their own font, never a paragraph's shared one.
        EDIT_LAYOUT_CONTEXT c = *pCtx;
        c.hFont = nullptr;
        CEditChar::Layout(pDC, pMapper, &c);

        // The box begins as the whole node; the code below takes away what must stay outside the
        // frame.
        m_nBoxWidth = m_Layout.nWidth;
        m_nBoxHeight = m_Layout.nHeight;
        m_nLeftInset = 0;
        // The attribute context is the one that answers measuring calls; the output context stands
        // in when there is none.
        HDC hdc = pDC ? (pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC) : nullptr;
        if (m_nStyle == 2 && text.GetLength() > 0 && text.GetAt(0) == kIdeoSpace && hdc) {
            CFont font;
            if (CreateLayoutFont(&font, pMapper)) {
                HGDIOBJ old = SelectObject(hdc, (HFONT)font.GetSafeHandle());
                SIZE sz = {0, 0};
                const WCHAR space[] = {kIdeoSpace, 0};
                const int len = text.GetLength();
                int lead = 0;
                while (lead < len && text.GetAt(lead) == kIdeoSpace) {
                    GetTextExtentPoint32W(hdc, space, 1, &sz);
                    m_nLeftInset += sz.cx;
                    m_nBoxWidth -= sz.cx;
                    ++lead;
                }
                // Stopping at lead keeps a text made only of spaces from being taken off twice.
                for (int k = len - 1; k >= lead && text.GetAt(k) == kIdeoSpace; --k) {
                    GetTextExtentPoint32W(hdc, space, 1, &sz);
                    m_nBoxWidth -= sz.cx;
                }
                // The font is deleted at the end of this block, so it must be out of the context
                // by then.
                SelectObject(hdc, old);
                if (pCtx->nLetterSpacing > 0) m_nBoxWidth -= pCtx->nLetterSpacing;
            }
        } else if (pCtx->nLetterSpacing > 0) {
            // One letter spacing comes off the box alone; the node's own width keeps it.
            m_nBoxWidth -= pCtx->nLetterSpacing;
        }
    } catch (...) {
    }
}

int CEditNumberBase::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    const int top = CEditChar::Arrange(pCtx, vertical);
    // The box is fixed to the node's new place: with the node at 1000, an inset of 370 and a box
    // width of 400, it runs from 1370 to 1770.
    if (m_nStyle == 2) {
        m_rcBox.left = m_Layout.rcNode.left + m_nLeftInset;
        m_rcBox.top = m_Layout.rcNode.top;
        m_rcBox.right = m_rcBox.left + m_nBoxWidth;
        m_rcBox.bottom = m_Layout.rcNode.top + m_nBoxHeight;
    }
    return top;
}

void CEditNumberBase::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        // Only the value 2 suppresses the drawing; other values of nHidden still paint here.
        if (m_Layout.nHidden == 2) return;
        const COLORREF color = pDC->IsPrinting() ? 0 : 0xFF00FF;
        const COLORREF own = m_ColorAttr.m_color;
        m_ColorAttr.m_color = color;
        EDIT_LAYOUT_CONTEXT c = *pCtx;
        c.hFont = nullptr;
        CEditChar::Draw(pDC, pMapper, &c);
        m_ColorAttr.m_color = own;
        if (m_nStyle == 2) {
            RECT rc = m_rcBox;
            pMapper->DocToDeviceRect(&rc);
            HDC hdc = pDC->m_hDC;
            // The rectangle is drawn after the text, so it needs a hollow brush; a filled one
            // would cover the number.
            HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(HOLLOW_BRUSH));
            HGDIOBJ oldPen = SelectObject(hdc, EditCachedPen(PS_SOLID, color));
            Rectangle(hdc, rc.left, rc.top, rc.right, rc.bottom);
            // The pen and the brush are not created here, so they are only deselected and not
            // deleted.
            SelectObject(hdc, oldPen);
            SelectObject(hdc, oldBrush);
        }
    } catch (...) {
    }
}

CEditDmonno::CEditDmonno(int style) : CEditNumberBase(NodeCode::EditDmonno, style) {}
CEditDmonno::~CEditDmonno() {}

CEditMonno::CEditMonno(int style) : CEditNumberBase(NodeCode::EditMonno, style) {}
CEditMonno::~CEditMonno() {}

// --- numbering walks of the sheet ---

namespace {

template <class F> void WalkBelow(CEditNode* p, F&& f) {
    for (int i = 0; i < p->GetChildCount(); ++i) {
        CEditNode* c = p->GetEditChild(i);
        // A false from the callback ends the loop over these siblings only; the levels above go
        // on. Both callers return true and so reach the whole tree.
        if (!f(c)) return;
        WalkBelow(c, f);
    }
}

// Depth-first, child order; stops at the first node of the code.
CEditNode* FindFirstBelow(CEditNode* p, DWORD code) {
    for (int i = 0; i < p->GetChildCount(); ++i) {
        CEditNode* c = p->GetEditChild(i);
        if (NodeTypeOf(c) == code) return c;
        if (CEditNode* f = FindFirstBelow(c, code)) return f;
    }
    return nullptr;
}

} // namespace

void CEditNode::SetBigNumberStyleAll(int style) {
    WalkBelow(this, [style](CEditNode* c) {
        // The type code must be tested before the cast, as the walk meets nodes of other classes.
        if (NodeTypeOf(c) == NodeCode::EditDmonno) {
            static_cast<CEditDmonno*>(c)->SetStyle(style);
            c->m_Layout.bRelayout = 1;
        }
        return true;
    });
}

void CEditNode::SetSmallNumberStyleAll(int style) {
    WalkBelow(this, [style](CEditNode* c) {
        if (NodeTypeOf(c) == NodeCode::EditMonno) {
            static_cast<CEditMonno*>(c)->SetStyle(style);
            c->m_Layout.bRelayout = 1;
        }
        return true;
    });
}

int CEditNode::FindBigNumberStyle() {
    CEditNode* p = FindFirstBelow(this, NodeCode::EditDmonno);
    // Style 0 is a valid answer, so -1 stands for a tree without such a number.
    return p ? static_cast<CEditDmonno*>(p)->m_nStyle : -1;
}

int CEditNode::FindSmallNumberStyle() {
    CEditNode* p = FindFirstBelow(this, NodeCode::EditMonno);
    return p ? static_cast<CEditMonno*>(p)->m_nStyle : -1;
}
