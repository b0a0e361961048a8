/*
 * Lays out, places, draws and hit-tests the root of a formula, leaving the line breaking to the
 * paragraph class below it. Layout comes first: it works out the overhang margins and the size,
 * which Arrange uses to shift the content and set the root's rectangle. HitTest then compares a
 * point with the stored box, line and child rectangles. Each of these methods swallows exceptions,
 * so a step that fails keeps what it had set by then.
 */
#include "formula_editor/document/EditMathSentence.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiApi.h"

IMPLEMENT_SERIAL(CEditMathSentence, CEditSentence, 1)

namespace {

// 12 becomes 50, while 0, 80 and a negative overhang such as -10 come back unchanged.
int RaisedMargin(int overhang) {
    return overhang > 0 && overhang < CEditMathSentence::kMinMargin ? (int)CEditMathSentence::kMinMargin
                                                                    : overhang;
}

} // namespace

CEditMathSentence::CEditMathSentence()
    : CEditSentence(NodeCode::EditMathSentence), m_nReserved1(0), m_nReserved2(0) {
    m_Layout.bCaretStop = 0;
    m_Layout.nVertical = 0;
    m_Layout.nHidden = 0;
    m_Layout.bRelayout = 1;
}

CEditMathSentence::~CEditMathSentence() {}

void CEditMathSentence::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        m_nOverhangLeft = m_nOverhangRight = 0;
        if (!pCtx) return;
        // The paragraph's line breaking without its part label's indent or question numbers.
        m_nPartKind = 0;
        m_nSharedIndent = 0;
        EDIT_LAYOUT_CONTEXT ctx = *pCtx;
        // The change is made in a copy, so the caller's context keeps its own column height.
        ctx.nColumnHeight = pCtx->nAvailHeight;
        CEditSentence::Layout(pDC, pMapper, &ctx);
        m_MarginAttr.m_left = 0;
        // The loops below and GetBox(0) rely on at least one box, so an empty or hidden root
        // leaves here with size 0.
        if (!IsVisible() || GetBoxCount() == 0) {
            m_Layout.nWidth = m_Layout.nHeight = 0;
            return;
        }

        const int n = GetChildCount();
        if (n > 0) {
            m_nOverhangLeft = RaisedMargin(GetEditChild(0)->m_nOverhangLeft);
            CEditNode* last = nullptr;
            // The right margin comes from the last child before the first line break, not from the
            // break itself. If the first child is a break, last stays null and the margin is 0.
            for (int i = 0; i < n; ++i) {
                CEditNode* c = GetEditChild(i);
                if (NodeTypeOf(c) & NodeBits::LineBreak) break;
                last = c;
            }
            m_nOverhangRight = last ? RaisedMargin(last->m_nOverhangRight) : 0;
        }
        const int margins = m_nOverhangLeft + m_nOverhangRight;
        int widest = 0;
        for (int b = 0; b < GetBoxCount(); ++b) {
            CEditBox* box = GetBox(b);
            for (int l = 0; l < box->GetLineCount(); ++l) {
                EDIT_LINE_INFO& line = box->Line(l);
                // The margins widen just the first line of each box. With margins of 50, lines of
                // 3000 and 3040 count as 3050 and 3040, and the widest is 3050.
                if (l == 0) line.info.nWidth += margins;
                if (line.info.nWidth > widest) widest = line.info.nWidth;
            }
        }
        m_Layout.nWidth = widest;
        m_Layout.nHeight = GetBox(0)->m_Layout.nHeight;
    } catch (...) {
    }
}

int CEditMathSentence::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        // A box number out of range places nothing.
        if (!pCtx || pCtx->nBox < 0 || pCtx->nBox >= GetBoxCount()) return 0;
        EDIT_LAYOUT_CONTEXT ctx = *pCtx;
        // The left margin is applied by moving the origin, in a copy, so the caller's x does not
        // creep from box to box.
        ctx.x += m_nOverhangLeft;
        CEditSentence::Arrange(&ctx, vertical);
        // The root's own rectangle is taken from box 0; later boxes leave it alone.
        if (ctx.nBox == 0) {
            m_Layout.rcNode = RECT{ctx.x, ctx.y, ctx.x + m_Layout.nWidth, ctx.y + m_Layout.nHeight};
            m_Layout.rcCell = m_Layout.rcNode;
        }
    } catch (...) {
    }
    return 0;
}

void CEditMathSentence::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        if (!IsVisible() || !pDC) return;
        // The children draw with this state, and it stays set on the context afterwards.
        SetBkMode(pDC->m_hDC, TRANSPARENT);
        SetTextAlign(pDC->m_hDC, TA_BASELINE);
        CEditContainer::Draw(pDC, pMapper, pCtx);
    } catch (...) {
    }
}

// The line edges win over the container's answer: a click beside a line goes before its first
// or after its last child.
CEditNode* CEditMathSentence::HitTest(int x, int y, int* pAfter) {
    try {
        if (!IsVisible()) return nullptr;
        // This answer, with the value it puts in *pAfter, stands unless a line edge below replaces
        // it.
        CEditNode* hit = CEditContainer::HitTest(x, y, pAfter);
        const int n = GetChildCount();
        for (int b = 0; b < GetBoxCount(); ++b) {
            CEditBox* box = GetBox(b);
            if (x < box->m_Layout.rcNode.left || x > box->m_Layout.rcNode.right) continue;
            for (int l = 0; l < box->GetLineCount(); ++l) {
                const EDIT_LINE_INFO& line = box->Line(l);
                const int last = line.nFirst + line.nCount - 1;
                if (y < line.info.rcNode.top || y > line.info.rcNode.bottom || line.nFirst < 0 || last >= n)
                    continue;
                CEditNode* first = GetEditChild(line.nFirst);
                CEditNode* end = GetEditChild(last);
                // With a first child starting at x 200, a click at 150 returns that child with
                // *pAfter 0. The left edge is tested first, so it wins when both conditions hold.
                if (x <= first->m_Layout.rcNode.left || x >= end->m_Layout.rcNode.right) {
                    const bool before = x <= first->m_Layout.rcNode.left;
                    if (pAfter) *pAfter = before ? 0 : 1;
                    return before ? first : end;
                }
            }
        }
        return hit;
    } catch (...) {
        return nullptr;
    }
}
