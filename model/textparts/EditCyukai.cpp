/*
 * Measures, places, draws and hit-tests a run of text as one unwrapped row inside a line of its
 * paragraph. Layout takes the node's size from its first line, Arrange uses those measures to
 * align the run with the line around it and to place the children, and HitTest works on the
 * rectangles Arrange leaves, so they must run in that order. The RowRun functions take the node as
 * a parameter, which lets other node classes call them too.
 */
#include "model/textparts/EditCyukai.h"

#include "model/core/Switches.h"
#include "model/draw/Caret.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "model/edit/EditChar.h"

IMPLEMENT_SERIAL(CEditCyukai, CEditContainer, 1)

namespace RowRun {

// Children get the first say. Only when none accepts the point are the lines searched, and then
// just the strips before the first child and after the last one; a point between two children
// gives null.
CEditNode* HitTest(CEditContainer* node, int x, int y, int* pAfter) {
    try {
        for (int i = 0, n = node->GetChildCount(); i < n; i++)
            if (CEditNode* hit = node->GetEditChild(i)->HitTest(x, y, pAfter)) return hit;
        for (int b = 0; b < node->GetBoxCount(); b++) {
            CEditBox* box = node->GetBox(b);
            for (int i = 0; i < box->GetLineCount(); i++) {
                const EDIT_LINE_INFO& line = box->Line(i);
                const RECT& lr = line.info.rcNode;
                // Both edges count as inside. Lines without children are skipped, since the index
                // of their last child would be meaningless.
                if (y < lr.top || y > lr.bottom || line.nFirst < 0 || line.nCount <= 0) continue;
                CEditNode* first = node->GetEditChild(line.nFirst);
                CEditNode* last = node->GetEditChild(line.nFirst + line.nCount - 1);
                if (first && x >= lr.left && first->m_Layout.rcNode.left >= x) {
                    if (pAfter) *pAfter = 0;
                    return first;
                }
                if (last && x >= last->m_Layout.rcNode.right && x <= lr.right) {
                    if (pAfter) *pAfter = 1;
                    return last;
                }
            }
        }
    } catch (...) {
    }
    return nullptr;
}

void LayoutRow(CEditContainer* node, CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    // Works on a copy, so the caller's own widths and spacing stay as they are for the nodes that
    // follow.
    EDIT_LAYOUT_CONTEXT c = *pCtx;
    c.nLineSpacing = 0;
    // A run is one unit of its line: it is never broken to the width of the line around it.
    c.nAvailWidth = c.nFullWidth = 0x3fffffff;
    // The qualified name bypasses virtual dispatch. A plain Layout call would enter
    // CEditCyukai::Layout, which calls this function, and recurse without end.
    node->CEditContainer::Layout(pDC, pMapper, &c);
}

// Needs a finished layout: without a box and a line it places nothing. With x = 100 and child
// widths 20 and 30, the cells span 100 to 120 and 120 to 150.
void ArrangeRow(CEditContainer* node, int x, int y, const EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    if (node->GetChildCount() == 0 || node->GetBoxCount() == 0) return;
    CEditBox* box = node->GetBox(0);
    if (box->GetLineCount() == 0) return;
    EDIT_LINE_INFO& line = box->Line(0);
    for (int i = 0, n = node->GetChildCount(); i < n; i++) {
        CEditNode* child = node->GetEditChild(i);
        EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
        c.x = x;
        c.y = y;
        c.nLineAscent = line.info.nAscent;
        c.nLineAxis = line.info.nAxis;
        c.nLineSpacing = pCtx->nLineSpacing;
        c.nLetterSpacing = pCtx->nLetterSpacing;
        child->Arrange(&c, vertical);
        int w = child->m_Layout.nWidth;
        child->m_Layout.rcCell = RECT{x, y, x + w, y + line.info.nHeight};
        child->m_Layout.nLine = 0;
        child->m_Layout.nIndexInLine = i;
        if (i == 0) line.info.rcNode = RECT{x, y, x + line.info.nWidth, y + line.info.nHeight};
        x += w;
    }
}

CEditNode* CaretBackward(CEditNode* node, CEditCaret* pCaret, BOOL extend) {
    try {
        if (!pCaret || !pCaret->m_pNode) return nullptr;
        // Called by its qualified name, because the overrides lead back here and a virtual call
        // would never end.
        if (CEditNode* found = node->CEditNode::CaretBackward(pCaret, extend)) return found;
        CEditNode* target = nullptr;
        for (CQMXMLNode* s = node->GetPrevSibling(); s; s = s->GetPrevSibling()) {
            auto* sib = static_cast<CEditNode*>(s);
            // Hidden siblings are passed over; the first visible one ends the search. An empty
            // container becomes the target itself.
            if (!sib->IsVisible()) continue;
            if (((DWORD)sib->GetType() & NodeBits::Container) && sib->GetChildCount() > 0)
                target = sib->GetEditChild(sib->GetChildCount() - 1);
            else
                target = sib;
            break;
        }
        if (!target) return nullptr;
        pCaret->m_pNode = target;
        // When a selection is extended into another parent, the anchor is moved to the target, so
        // that caret and anchor end up under the same parent.
        if (extend && pCaret->m_pAnchor && target->GetParent() != pCaret->m_pAnchor->GetParent())
            pCaret->m_pAnchor = target;
        return target;
    } catch (...) {
        return nullptr;
    }
}

} // namespace RowRun

CEditCyukai::CEditCyukai() : CEditContainer(NodeCode::EditCyukai) {}

CEditCyukai::~CEditCyukai() {}

void CEditCyukai::InitContent() {
    try {
        AppendChild(new CEditCR);
        LOGFONTA lf;
        GetDefaultFont(&lf, SheetIsVertical != 0);
        // In a LOGFONT a negative height means character height and a positive one cell height.
        lf.lfHeight = -GetDefaultFontSize();
        SetLogFont(&lf, nullptr);
    } catch (...) {
    }
}

CEditNode* CEditCyukai::HitTest(int x, int y, int* pAfter) {
    return RowRun::HitTest(this, x, y, pAfter);
}

// The run reports the size of its first line. If it is hidden or has no line, the values left by
// the container's layout stand.
void CEditCyukai::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        RowRun::LayoutRow(this, pDC, pMapper, pCtx);
        if (!IsVisible() || GetBoxCount() == 0 || GetBox(0)->GetLineCount() == 0) return;
        const EDIT_LINE_INFO& line = GetBox(0)->Line(0);
        m_Layout.nWidth = line.info.nWidth;
        m_Layout.nHeight = line.info.nHeight;
        m_Layout.nAscent = line.info.nAscent;
        m_Layout.nAxis = line.info.nAxis;
    } catch (...) {
    }
}

// Shifts the run so that its axis meets that of the line. With y = 50, line axis 12 and own axis
// 8, the top is 54 and both axes lie at 62. Returns that top edge.
int CEditCyukai::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    int X = pCtx->x;
    int T = pCtx->y + pCtx->nLineAxis - m_Layout.nAxis;
    try {
        m_Layout.rcNode = RECT{X, T, X + m_Layout.nWidth, T + m_Layout.nHeight};
        RowRun::ArrangeRow(this, X, T, pCtx, vertical);
    } catch (...) {
    }
    return T;
}

void CEditCyukai::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        // Layout and Arrange do not look at this switch, so toggling it moves no text.
        if (ShowInlineAnswers == 0) return;
        CEditContainer::Draw(pDC, pMapper, pCtx);
    } catch (...) {
    }
}

CEditNode* CEditCyukai::CaretBackward(CEditCaret* pCaret, BOOL extend) {
    return RowRun::CaretBackward(this, pCaret, extend);
}
