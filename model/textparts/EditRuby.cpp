/*
 * Measures, places, hit-tests and draws furigana: a base text with its reading on top. The group
 * holds the base as child 0 and the reading as child 1, and both share one set of line helpers.
 * Layout must run before Arrange, because Arrange computes positions from the sizes and ascents
 * that Layout leaves in m_Layout, including the reading's widened width. To the surrounding line
 * the group is as wide as its base, so a wider reading sticks out without moving its neighbours.
 * Exceptions end the step quietly, leaving whatever was set by then.
 */
#include "model/textparts/EditRuby.h"

#include "model/textparts/EditKunten.h"
#include "model/xml/ElementNodes.h"

#include <algorithm>

IMPLEMENT_SERIAL(CEditRuby, CEditContainer, 1)
IMPLEMENT_SERIAL(CEditRubyText, CEditContainer, 1)
IMPLEMENT_SERIAL(CEditRubyBase, CEditContainer, 1)

namespace {

// The line operations of the reading and the base.
CEditNode* RubyLineHitTest(CEditContainer* node, int x, int y, int* pAfter) {
    try {
        if (!node->IsVisible()) return nullptr;
        return HitTestLineEnds(node, x, y, pAfter, FALSE);
    } catch (...) {
        return nullptr;
    }
}

void RubyLineLayout(CEditContainer* node, CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        EDIT_LAYOUT_INFO& l = node->m_Layout;
        // Cleared before the visibility test, so a hidden part keeps no size from an earlier
        // layout.
        l.nWidth = l.nHeight = l.nAscent = l.nAxis = 0;
        node->RemoveAllBoxes();
        if (!node->IsVisible()) return;
        // Works on a copy, so the width chosen here does not leak back into the caller's context.
        EDIT_LAYOUT_CONTEXT c = *pCtx;
        // A fixed width of at least 1 wins; otherwise the full width applies, which
        // CEditRuby::Layout sets equal to the available width.
        c.nAvailWidth = node->m_FixedSize.m_first >= 1 ? node->m_FixedSize.m_first : pCtx->nFullWidth;
        node->CEditContainer::Layout(pDC, pMapper, &c);
        if (node->GetBoxCount() == 0 || node->GetBox(0)->GetLineCount() == 0) return;
        // The row's ascent and axis come from the first line of the first box; the group later
        // adds them to its own.
        const EDIT_LINE_INFO& line = node->GetBox(0)->Line(0);
        l.nAscent = line.info.nAscent;
        l.nAxis = line.info.nAxis;
    } catch (...) {
    }
}

void RubyLineArrange(CEditContainer* node, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        if (node->IsVisible()) node->CEditContainer::Arrange(pCtx, 0);
    } catch (...) {
    }
}

void RubyLineDraw(CEditContainer* node, CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        if (node->IsVisible()) node->CEditContainer::Draw(pDC, pMapper, pCtx);
    } catch (...) {
    }
}

} // namespace

CEditRubyText::CEditRubyText() : CEditContainer(NodeCode::EditRubyText) {
    m_Layout.bCaretStop = 0;
}
CEditRubyText::~CEditRubyText() {}
CEditNode* CEditRubyText::HitTest(int x, int y, int* pAfter) {
    return RubyLineHitTest(this, x, y, pAfter);
}
void CEditRubyText::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    RubyLineLayout(this, pDC, pMapper, pCtx);
}
int CEditRubyText::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int) {
    RubyLineArrange(this, pCtx);
    return pCtx->y;
}
void CEditRubyText::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    RubyLineDraw(this, pDC, pMapper, pCtx);
}

CEditRubyBase::CEditRubyBase() : CEditContainer(NodeCode::EditRubyBase) {
    m_Layout.bCaretStop = 0;
}
CEditRubyBase::~CEditRubyBase() {}
CEditNode* CEditRubyBase::HitTest(int x, int y, int* pAfter) {
    return RubyLineHitTest(this, x, y, pAfter);
}
void CEditRubyBase::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    RubyLineLayout(this, pDC, pMapper, pCtx);
}
int CEditRubyBase::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int) {
    RubyLineArrange(this, pCtx);
    return pCtx->y;
}
void CEditRubyBase::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    RubyLineDraw(this, pDC, pMapper, pCtx);
}

// ---------------------------------------------------------------------------------------

CEditRuby::CEditRuby() : CEditContainer(NodeCode::EditRuby) {}
CEditRuby::~CEditRuby() {}

// Null also when child 0 is of another class, so callers must test the result even for a group of
// two.
CEditRubyBase* CEditRuby::GetBase() {
    return GetChildCount() >= 2 ? dynamic_cast<CEditRubyBase*>(GetChildAt(0)) : nullptr;
}

CEditRubyText* CEditRuby::GetReading() {
    return GetChildCount() >= 2 ? dynamic_cast<CEditRubyText*>(GetChildAt(1)) : nullptr;
}

// The caret enters the group through the base, not the reading.
CEditNode* CEditRuby::GetFirstLeafStop() {
    return GetChildCount() >= 2 ? GetEditChild(0)->GetFirstLeafStop() : nullptr;
}

CEditNode* CEditRuby::HitTest(int x, int y, int* pAfter) {
    try {
        // The base is asked first, so it wins a point that both children would accept.
        for (int i = 0, n = GetChildCount(); i < n; i++)
            if (CEditNode* hit = GetEditChild(i)->HitTest(x, y, pAfter)) return hit;
    } catch (...) {
    }
    return nullptr;
}

void CEditRuby::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        m_Layout.nWidth = m_Layout.nHeight = m_Layout.nAscent = m_Layout.nAxis = 0;
        RemoveAllBoxes();
        if (!IsVisible()) return;
        SetBoxAtGrow(0, new CEditBox);
        for (int i = 0, n = GetChildCount(); i < n; i++) {
            // The children start from a zeroed context and get just the widths, height and letter
            // spacing, so the outer line's position and ascent do not reach them.
            EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
            c.nAvailWidth = c.nFullWidth = pCtx->nAvailWidth;
            c.nAvailHeight = pCtx->nAvailHeight;
            c.nLetterSpacing = pCtx->nLetterSpacing;
            GetEditChild(i)->Layout(pDC, pMapper, &c);
        }
        // An incomplete group stays at size zero and keeps its relayout flag as it was.
        if (GetChildCount() < 2) return;
        EDIT_LAYOUT_INFO& base = GetEditChild(0)->m_Layout;
        EDIT_LAYOUT_INFO& reading = GetEditChild(1)->m_Layout;
        // Widens a short reading to the base, so that it spans the same width: base 100 and
        // reading 60 give 100, while a reading of 140 stays 140 and overhangs.
        reading.nWidth = std::max(reading.nWidth, base.nWidth);
        m_Layout.nWidth = base.nWidth;
        // The reading's height pushes the base down, so it is added to height, ascent and axis
        // alike. A base 50 high with ascent 40 under a reading 20 high gives height 70 and ascent
        // 60.
        m_Layout.nHeight = base.nHeight + reading.nHeight;
        m_Layout.nAscent = base.nAscent + reading.nHeight;
        m_Layout.nAxis = base.nAxis + reading.nHeight;
        m_Layout.bRelayout = 0;
    } catch (...) {
    }
}

int CEditRuby::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    int X = pCtx->x;
    // Puts the group's baseline on the line's: y 100, line ascent 80 and own ascent 60 give a top
    // of 120. Computed outside the try block, so it is returned even after a failure.
    int T = pCtx->y + pCtx->nLineAscent - m_Layout.nAscent;
    try {
        if (GetChildCount() < 2) return T;
        m_Layout.rcNode = RECT{X, T, X + m_Layout.nWidth, T + m_Layout.nHeight};
        CEditNode* base = GetEditChild(0);
        CEditNode* reading = GetEditChild(1);
        int bw = base->m_Layout.nWidth, bh = base->m_Layout.nHeight;
        int rw = reading->m_Layout.nWidth, rh = reading->m_Layout.nHeight;
        int rx = X;
        if (bw < rw) {
            auto* text = dynamic_cast<CEditContainer*>(reading);
            // The reading's own line break decides the overhang. With X 500, base 100 and reading
            // 140, alignment 2 starts it at 460, alignment 1 at 480 and others at 500.
            int align = text ? CEditContainer::LineBreakAlignment(text->GetFirstLineBreak()) : 0;
            if (align == 2)
                rx = X + bw - rw;
            else if (align == 1)
                rx = X - (rw - bw) / 2;
        }
        EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
        c.x = rx;
        c.y = T;
        // The child's own ascent serves as the line ascent, so the outer line's ascent, already
        // used in T, is not counted twice.
        c.nLineAscent = reading->m_Layout.nAscent;
        c.nLineAxis = reading->m_Layout.nAxis;
        reading->Arrange(&c, vertical);
        reading->m_Layout.rcCell = RECT{rx, T, rx + rw, T + rh};
        EDIT_LAYOUT_CONTEXT b = ZeroLayoutContext();
        b.x = X;
        // The base begins exactly where the reading's height ends.
        b.y = T + rh;
        b.nLineAscent = base->m_Layout.nAscent;
        b.nLineAxis = base->m_Layout.nAxis;
        base->Arrange(&b, vertical);
        base->m_Layout.rcCell = RECT{X, T + rh, X + bw, T + rh + bh};
    } catch (...) {
    }
    return T;
}

void CEditRuby::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    try {
        if (GetChildCount() < 2) return;
        for (int i = 0, n = GetChildCount(); i < n; i++) {
            EDIT_LAYOUT_CONTEXT z = ZeroLayoutContext();
            GetEditChild(i)->Draw(pDC, pMapper, &z);
        }
    } catch (...) {
    }
}

// An element of another kind, or null, matches neither cast and leaves the group's attributes
// alone.
void CEditRuby::SetDecorationFromFoNode(const CQMXMLNode* pElement) {
    if (auto* inl = dynamic_cast<const CFoInlineNode*>(pElement)) {
        m_ShadingAttr.Copy(inl->m_shadingBorder);
        m_BangoAttr.Copy(inl->m_bango);
    } else if (auto* box = dynamic_cast<const CFoInlineContainerNode*>(pElement)) {
        m_ShadingAttr.Copy(box->m_shadingBorder);
        m_BangoAttr.Copy(box->m_bango);
    }
}

// Mirror of SetDecorationFromFoNode; an attribute added to one must be added to the other to
// survive a round trip.
void CEditRuby::CopyDecorationToFoNode(CQMXMLNode* pElement) {
    if (auto* inl = dynamic_cast<CFoInlineNode*>(pElement)) {
        inl->m_shadingBorder.Copy(m_ShadingAttr);
        inl->m_bango.Copy(m_BangoAttr);
    } else if (auto* box = dynamic_cast<CFoInlineContainerNode*>(pElement)) {
        box->m_shadingBorder.Copy(m_ShadingAttr);
        box->m_bango.Copy(m_BangoAttr);
    }
}
