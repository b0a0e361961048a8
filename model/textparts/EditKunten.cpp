/*
 * Implements the two kinds of part that hold reading marks in a kanbun block. CEditKunten has its
 * own line layout, in which characters advance by a percentage of their width; Layout fills a
 * single box with lines, and Arrange walks the same lines to position the children. CEditOkurigana
 * uses the container's layout and only shifts its text within a cell whose height the block may
 * have raised. Hit testing reads the line rectangles written by Arrange, so it depends on a
 * completed arrangement.
 */
#include "model/textparts/EditKunten.h"

#include "model/edit/EditHooks.h"
#include "model/textparts/EditKan.h"
#include "platform/afx/Archive.h"
#include "platform/win/MulDiv.h"

#include <algorithm>

IMPLEMENT_SERIAL(CEditKunten, CEditContainer, 1)
IMPLEMENT_SERIAL(CEditOkurigana, CEditContainer, 1)

CEditKunten::CEditKunten() : CEditContainer(NodeCode::EditKunten), m_nCharLimit(1), m_nAdvanceRatio(50) {
    m_Layout.bCaretStop = 0;
}

CEditKunten::~CEditKunten() {}

// Limit and ratio stand before the children in the archive, in this order for both directions.
void CEditKunten::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_nCharLimit << m_nAdvanceRatio;
    } else {
        ar >> m_nCharLimit >> m_nAdvanceRatio;
    }
    CEditContainer::Serialize(ar);
}

void CEditKunten::AppendLineBreak() {
    try {
        AppendChild(new CEditKanCR);
    } catch (...) {
    }
}

// Extends the container's hit test to the space beside a line, so a click before the first or
// after the last character still finds a caret position. With allBoxes false only the first box is
// searched.
CEditNode* HitTestLineEnds(CEditContainer* pNode, int x, int y, int* pAfter, BOOL allBoxes) {
    // The qualified name bypasses virtual dispatch; a plain call on a CEditKunten would come back
    // here through its own HitTest without end.
    CEditNode* hit = pNode->CEditContainer::HitTest(x, y, pAfter);
    if (hit) return hit;
    int boxes = allBoxes ? pNode->GetBoxCount() : std::min(1, pNode->GetBoxCount());
    for (int b = 0; b < boxes; b++) {
        CEditBox* box = pNode->GetBox(b);
        if (box->GetLineCount() == 0) return nullptr;
        for (int i = 0; i < box->GetLineCount(); i++) {
            const EDIT_LINE_INFO& line = box->Line(i);
            const RECT& lr = line.info.rcNode;
            if (y < lr.top || y > lr.bottom) continue;
            // The reach is 1000 units to the left of the line, but to the right it ends at the
            // node's own edge.
            if (x < lr.left - 1000 || x > pNode->m_Layout.rcNode.right) continue;
            if (line.nFirst < 0 || line.nCount <= 0) continue;
            CEditNode* first = pNode->GetEditChild(line.nFirst);
            CEditNode* last = pNode->GetEditChild(line.nFirst + line.nCount - 1);
            // pAfter tells the caller on which side of the returned node the point lies: 0 before
            // the first child, 1 after the last. A point between the two falls through to the next
            // line.
            if (first && first->m_Layout.rcNode.left >= x) {
                if (pAfter) *pAfter = 0;
                return first;
            }
            if (last && x >= last->m_Layout.rcNode.right) {
                if (pAfter) *pAfter = 1;
                return last;
            }
        }
    }
    return nullptr;
}

CEditNode* CEditKunten::HitTest(int x, int y, int* pAfter) {
    try {
        if (!IsVisible()) return nullptr;
        return HitTestLineEnds(this, x, y, pAfter, TRUE);
    } catch (...) {
        return nullptr;
    }
}

void CEditKunten::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        m_Layout.nWidth = m_Layout.nHeight = m_Layout.nAscent = m_Layout.nAxis = 0;
        RemoveAllBoxes();
        if (!IsVisible()) return;
        // A fixed width of at least 1 takes priority over the width offered by the parent.
        int limit = m_FixedSize.m_first >= 1 ? m_FixedSize.m_first : pCtx->nFullWidth;
        int spacing = pCtx->nLineSpacing;
        CEditBox* box = new CEditBox;
        SetBoxAtGrow(0, box);
        EDIT_LINE_INFO line;
        InitLineInfo(&line);
        int lineIndex = 0, index = 0;
        CEditNode* prev = nullptr;
        for (int i = 0, n = GetChildCount(); i < n; i++) {
            CEditNode* child = GetEditChild(i);
            if (!child) break;
            EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
            c.nAvailWidth = c.nFullWidth = limit;
            c.nAvailHeight = pCtx->nAvailHeight;
            c.nLineSpacing = spacing;
            c.nLetterSpacing = pCtx->nLetterSpacing;
            child->Layout(pDC, pMapper, &c);
            EDIT_LAYOUT_INFO& cl = child->m_Layout;
            BOOL isBreak = ((DWORD)child->GetType() & NodeBits::LineBreak) != 0;
            // A new line starts when the child's full width no longer fits or the previous child
            // was a line break. The full width counts here although the advance is scaled: at
            // ratio 50 and limit 350, two characters of 200 make 300, and a third wraps because
            // 300 + 200 exceeds 350.
            if (limit < line.info.nWidth + cl.nWidth ||
                (prev && ((DWORD)prev->GetType() & NodeBits::LineBreak))) {
                box->SetLineAtGrow(lineIndex++, &line);
                ResetLineInfo(&line);
                index = 0;
            }
            if (isBreak) {
                // A break alone on its line gets an average character width, so an empty part
                // keeps some room for the caret. After a character it takes no width.
                cl.nWidth = index == 0 ? cl.tm.tmAveCharWidth : 0;
                if (prev && ((DWORD)prev->GetType() & NodeBits::Character)) {
                    // The break copies the metrics of the character before it, so its own font
                    // cannot change the line's height or baseline.
                    cl.tm = prev->m_Layout.tm;
                    cl.nHeight = prev->m_Layout.nHeight;
                    cl.nAscent = prev->m_Layout.nAscent;
                    cl.nAxis = prev->m_Layout.nAxis;
                }
            }
            if (line.nFirst < 0) line.nFirst = i;
            line.nCount++;
            // The first child counts in full and later ones by the ratio: two characters of 200 at
            // ratio 50 give 200 + 100 = 300. Arrange must place them so that they end at this same
            // width.
            line.info.nWidth += index == 0 ? cl.nWidth : MulDiv(cl.nWidth, m_nAdvanceRatio, 100);
            line.info.nAscent = std::max(line.info.nAscent, cl.nAscent);
            line.info.nAxis = std::max(line.info.nAxis, cl.nAxis);
            line.info.nHeight = std::max(line.info.nHeight, cl.nHeight);
            // The depths are kept apart from the ascents because the tallest child and the deepest
            // one may differ.
            line.nDepthBelowBase = std::max(line.nDepthBelowBase, cl.nHeight - cl.nAscent);
            line.nDepthBelowAxis = std::max(line.nDepthBelowAxis, cl.nHeight - cl.nAxis);
            cl.nBox = 0;
            cl.nLine = lineIndex;
            cl.nIndexInLine = index++;
            prev = child;
        }
        // The loop stores a line only when the next one begins, so the last line is added here.
        if (line.nCount > 0) box->SetLineAtGrow(lineIndex++, &line);
        if (box->GetLineCount() == 0) return;
        int width = 0, height = 0;
        for (int i = 0; i < box->GetLineCount(); i++) {
            EDIT_LINE_INFO& l = box->Line(i);
            // Takes the larger of the extents around baseline and axis, so children aligned either
            // way fit. A character of ascent 300 beside one of depth 100 needs 400, even if
            // neither is that tall.
            l.info.nHeight = std::max(l.info.nAscent + l.nDepthBelowBase, l.info.nAxis + l.nDepthBelowAxis);
            // Spacing is added above and below the line; Arrange moves the children down by one
            // share of it.
            if (spacing > 0) l.info.nHeight += 2 * spacing;
            width = std::max(width, (int)l.info.nWidth);
            height += l.info.nHeight;
        }
        box->m_Layout.nWidth = limit;
        box->m_Layout.nHeight = height;
        m_Layout.nWidth = width;
        m_Layout.nHeight = height;
        // The first line alone sets the part's baseline and axis, however many lines follow.
        m_Layout.nAscent = box->Line(0).info.nAscent;
        m_Layout.nAxis = box->Line(0).info.nAxis;
        m_Layout.rcRef.right = width;
        m_Layout.rcRef.bottom = height;
        m_Layout.bRelayout = 0;
    } catch (...) {
    }
}

// Takes pCtx->y as the top of the part, without aligning to the line's ascent. The lines are
// walked by the child counts Layout stored, so the children must not change between the two calls.
int CEditKunten::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (!IsVisible()) return 0;
        m_Layout.rcNode = m_Layout.rcCell =
            RECT{pCtx->x, pCtx->y, pCtx->x + m_Layout.nWidth, pCtx->y + m_Layout.nHeight};
        if (GetChildCount() == 0 || GetBoxCount() == 0) return pCtx->y;
        CEditBox* box = GetBox(0);
        int lineIndex = 0, index = 0;
        int x = pCtx->x, y = pCtx->y;
        int spacing = pCtx->nLineSpacing;
        for (int i = 0, n = GetChildCount(); i < n; i++) {
            if (lineIndex >= box->GetLineCount()) break;
            if (index >= box->Line(lineIndex).nCount) {
                y += box->Line(lineIndex).info.nHeight;
                if (++lineIndex >= box->GetLineCount()) break;
                index = 0;
                x = pCtx->x;
            }
            EDIT_LINE_INFO& line = box->Line(lineIndex);
            CEditNode* child = GetEditChild(i);
            EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
            c.x = x;
            c.y = y + (spacing > 0 ? spacing : 0);
            c.nLineAscent = line.info.nAscent;
            c.nLineAxis = line.info.nAxis;
            c.nLineSpacing = spacing;
            c.nLetterSpacing = pCtx->nLetterSpacing;
            child->Arrange(&c, vertical);
            int w = child->m_Layout.nWidth;
            child->m_Layout.rcCell = RECT{x, y, x + w, y + line.info.nHeight};
            child->m_Layout.nLine = lineIndex;
            child->m_Layout.nIndexInLine = index;
            // The rectangle spans the whole line but is written with its first child, when x is
            // still the line's start. HitTestLineEnds relies on it.
            if (index == 0) line.info.rcNode = RECT{x, y, x + line.info.nWidth, y + line.info.nHeight};
            CEditNode* next = i + 1 < n ? GetEditChild(i + 1) : nullptr;
            // The character before a break advances by its full width, so the break lands at the
            // line's end. Two characters of 200 at ratio 50 sit at 0 and 100, and the break at
            // 300, which matches the width from Layout.
            BOOL keepsFull = next && ((DWORD)next->GetType() & NodeBits::LineBreak);
            x += keepsFull ? w : MulDiv(w, m_nAdvanceRatio, 100);
            index++;
        }
    } catch (...) {
    }
    return pCtx->y;
}

void CEditKunten::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        if (IsVisible()) CEditContainer::Draw(pDC, pMapper, pCtx);
    } catch (...) {
    }
}

// ---------------------------------------------------------------------------------------

CEditOkurigana::CEditOkurigana() : CEditContainer(NodeCode::EditOkurigana), m_nSide(0) {
    m_Layout.bCaretStop = 0;
}

CEditOkurigana::~CEditOkurigana() {}

void CEditOkurigana::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_nSide;
    else
        ar >> m_nSide;
    CEditContainer::Serialize(ar);
}

// Side 0 keeps its text at the top of the cell. For side 1 the text is arranged a second time,
// lower by the unused height, so that it ends at the bottom.
int CEditOkurigana::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    (void)vertical;
    try {
        CEditContainer::Arrange(pCtx, 0);
        if (m_nSide == 0 || GetBoxCount() == 0) return pCtx->y;
        CEditBox* box = GetBox(0);
        int sum = 0;
        for (int i = 0; i < box->GetLineCount(); i++) sum += box->Line(i).info.nHeight;
        EDIT_LAYOUT_CONTEXT moved = *pCtx;
        // With a cell height of 300 and lines adding up to 200, the text moves down by 100.
        moved.y += m_Layout.nHeight - sum;
        CEditContainer::Arrange(&moved, 0);
        // The second pass ran from the moved position, so the part's rectangles are set back to
        // the whole cell.
        m_Layout.rcNode = m_Layout.rcCell =
            RECT{pCtx->x, pCtx->y, pCtx->x + m_Layout.nWidth, pCtx->y + m_Layout.nHeight};
    } catch (...) {
    }
    return pCtx->y;
}

// ---------------------------------------------------------------------------------------
// Entry point of the edit core: character insertion asks a reading-mark part for its limit.

int GetKuntenCharLimit(CEditNode* pPart) {
    auto* part = dynamic_cast<CEditKunten*>(pPart);
    return part ? part->m_nCharLimit : 1;
}
