// The mouse: a click places the caret before or after the character under it, a drag selects
// the run of one parent between its two ends, Shift extends from the last plain drag's start,
// and the right button opens menu 316.
#include "formula_editor/document/EditMathSentence.h"
#include "formula_editor/view/NessikView.h"
#include "model/edit/EditNode.h"
#include "platform/afxwin/Menu.h"

namespace {

// Null gives 0, which has no bits set, so bit tests on a missing node simply fail.
DWORD TypeOf(const CEditNode* pNode) {
    return pNode ? (DWORD)pNode->GetType() : 0;
}

CEditNode* Next(CEditNode* pNode) {
    return static_cast<CEditNode*>(pNode->GetNextSibling());
}

CEditNode* ParentOf(CEditNode* pNode) {
    return pNode ? static_cast<CEditNode*>(pNode->GetParent()) : nullptr;
}

} // namespace

CNessikSelectionTracker::CNessikSelectionTracker(CNessikView* pView) : m_pView(pView) {
    m_sizeMin = CSize(1, 1);
    m_nStyle = dottedLine;
}

// Draws nothing: the selection is the feedback for the drag, and the tracker serves only to report
// the moving corner.
void CNessikSelectionTracker::DrawTrackerRect(LPCRECT, CWnd*, CDC*, CWnd*) {}

void CNessikSelectionTracker::OnChangedRect(const CRect&) {
    // The argument is the rectangle before the change, so the new one is read from m_rect.
    if (m_pView) m_pView->OnTrackerRectChanged(&m_rect);
}

void CNessikView::OnLButtonDown(UINT, CPoint point) {
    try {
        SelectAtPoint(point);
    } catch (...) {
    }
}

void CNessikView::SelectAtPoint(CPoint point) {
    CNessikDoc* doc = GetDocument();
    if (!doc || !doc->GetFormulaRoot()) return;
    CNessikSelectionTracker tracker(this);
    tracker.m_rect = CRect(point, point);
    // Read once before tracking, so pressing or releasing Shift during the drag changes nothing.
    m_bShiftExtend = GetKeyState(VK_SHIFT) < 0;
    m_bFirstNotify = TRUE;
    // TRUE lets the rectangle invert, so a drag may run up or left; right and bottom then still
    // hold the moving corner.
    tracker.TrackRubberBand(this, point, TRUE);
    // A drag moved the corner (one along a line leaves an empty rectangle, still a drag).
    if (tracker.m_rect != CRect(point, point)) {
        // The release: the selection as the end point leaves it.
        OnTrackerRectChanged(&tracker.m_rect);
    } else {
        // A plain click. No hit test is made here: the branch works on the node and side already
        // in m_Caret and drops the anchor.
        m_bFirstNotify = FALSE;
        m_Caret.ClearAnchor();
        CEditNode* node = m_Caret.m_pNode;
        // A click on the right half of "a" in "ab" moves the caret node on to "b". The last
        // sibling has no next node and keeps the caret.
        if (m_Caret.m_nNodeSide == 1 && node && (TypeOf(node) & NodeBits::Character) &&
            !node->m_strText.IsEmpty() && Next(node))
            m_Caret.m_pNode = Next(node);
        SyncCaret(TRUE);
    }
    Invalidate(FALSE);
}

void CNessikView::OnTrackerRectChanged(const RECT* pRect) {
    CNessikDoc* doc = GetDocument();
    CEditMathSentence* root = doc ? doc->GetFormulaRoot() : nullptr;
    if (!root || !pRect) return;
    POINT first{pRect->left, pRect->top}, second{pRect->right, pRect->bottom};
    ClientToDocPoint(&first);
    ClientToDocPoint(&second);
    // The origin is stored in document coordinates at the first notification and reused for the
    // rest, so scrolling during the drag does not shift the start.
    if (m_bFirstNotify) {
        m_ptDragOrigin = first;
        m_bFirstNotify = FALSE;
    } else {
        first = m_ptDragOrigin;
    }
    // The very first drag has no earlier start to extend from, so it sets one even with Shift
    // down. Later Shift drags read the stored point without changing it, so several in a row
    // extend from the same place.
    if (m_bNoAnchorPoint) {
        m_bNoAnchorPoint = FALSE;
        m_ptAnchorPoint = first;
    } else if (m_bShiftExtend) {
        first = m_ptAnchorPoint;
    } else {
        m_ptAnchorPoint = first;
    }
    int a = 0, b = 0;
    CEditNode* A = root->HitTest(first.x, first.y, &a);
    CEditNode* B = root->HitTest(second.x, second.y, &b);
    // Both ends lie on one node, so only the sides (0 before, 1 after) tell them apart. This must
    // come before the step to the next sibling below.
    if (A && A == B) {
        m_Caret.m_pAnchor = A;
        m_Caret.m_nAnchorSide = a;
        m_Caret.m_pNode = B;
        m_Caret.m_nNodeSide = b;
        m_pLastCaretSide = B;
        SyncCaret(TRUE);
        ScrollPointIntoView(second.x, second.y);
        return;
    }
    // The place after a node is expressed as its next sibling: in "abc", a drag from after "a" to
    // after "b" gives "b" and "c". A last sibling stays as it is.
    if (A && a == 1 && Next(A)) A = Next(A);
    if (B && b == 1 && Next(B)) B = Next(B);
    if (!A || !B) {
        m_Caret.ClearAnchor();
    } else {
        if (ParentOf(A) == ParentOf(B)) {
            m_Caret.m_pAnchor = A;
            m_Caret.m_nAnchorSide = a;
            m_pLastCaretSide = B;
        } else {
            // Both ends lifted to the children of the nearest parent that holds them both.
            CEditNode* common = nullptr;
            // The candidate trails s by one level, so when s holds B it is the child of s on A's
            // side. If A is in a numerator and B in the row around the fraction, the anchor
            // becomes the whole fraction.
            CEditNode* candidate = A;
            for (CEditNode* s = ParentOf(A); s; candidate = s, s = ParentOf(s)) {
                if (s->HasDescendant(B)) {
                    common = s;
                    break;
                }
                // Tested after HasDescendant, so the sentence itself can be the common parent, but
                // nothing above it is searched.
                if (TypeOf(s) == NodeCode::EditSentence) break;
            }
            if (common) {
                for (CEditNode* n = B; n && TypeOf(n) != NodeCode::EditSentence; n = ParentOf(n))
                    if (ParentOf(n) == common) {
                        B = n;
                        break;
                    }
            } else {
                candidate = A;
            }
            m_Caret.m_pAnchor = candidate;
            m_Caret.m_nAnchorSide = a;
            // Anchor and caret must share a parent. If B does not fit, the last end that did is
            // used again, which holds the selection steady while the mouse crosses other
            // structures; failing that, the selection is dropped.
            if (ParentOf(candidate) == ParentOf(B))
                m_pLastCaretSide = B;
            else if (m_pLastCaretSide && ParentOf(m_pLastCaretSide) == ParentOf(candidate))
                B = m_pLastCaretSide;
            else
                m_Caret.ClearAnchor();
        }
        m_Caret.m_pNode = B;
        m_Caret.m_nNodeSide = b;
        SyncCaret(TRUE);
    }
    Invalidate(FALSE);
    ScrollPointIntoView(second.x, second.y);
}

LRESULT CNessikView::OnMouseDefault(WPARAM, LPARAM) {
    return Default();
}

void CNessikView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    CEditNode* node = m_Caret.m_pNode;
    if (node && TypeOf(node) == NodeCode::EditChar) {
        // The anchor goes to the neighbour on the far side of the character from the caret: the
        // previous one if the caret is after it, else the next. Without a neighbour the anchor is
        // null.
        m_Caret.m_pAnchor =
            static_cast<CEditNode*>(m_Caret.m_nNodeSide == 1 ? node->GetPrevSibling() : Next(node));
        InvertSelection();
    }
    CView::OnLButtonDblClk(nFlags, point);
}

void CNessikView::OnRButtonDown(UINT nFlags, CPoint point) {
    CNessikDoc* doc = GetDocument();
    CEditMathSentence* root = doc ? doc->GetFormulaRoot() : nullptr;
    if (!root) return;
    try {
        // Two copies of the point are needed: the menu takes screen coordinates, the hit test
        // document coordinates.
        CPoint screen = point;
        ClientToScreen(&screen);
        POINT at = point;
        ClientToDocPoint(&at);
        int after = 0;
        if (CEditNode* hit = root->HitTest(at.x, at.y, &after)) {
            BOOL inside = FALSE;
            int first = 0, last = 0;
            // A click within the selection keeps it for the menu's commands; elsewhere the caret
            // moves to the hit node first. The range is inclusive and counts children of the
            // caret's parent.
            if (m_Caret.m_pNode && m_Caret.m_pNode->GetSelectionRange(&m_Caret, &first, &last)) {
                CEditNode* parent = ParentOf(m_Caret.m_pNode);
                for (int i = first; parent && i <= last && !inside; ++i) {
                    CEditNode* child = parent->GetEditChild(i);
                    // The hit can lie deep inside a selected child, such as a character in a
                    // selected fraction, so descendants count too.
                    inside = child == hit || (child && child->HasDescendant(hit));
                }
            }
            if (!inside) {
                m_Caret.ClearAnchor();
                m_Caret.m_pNode = hit;
                m_Caret.m_nNodeSide = after;
                SyncCaret(TRUE);
                OnUpdate(nullptr, 0, nullptr);
            }
            // A local menu is enough, since TrackPopupMenu returns only after the popup has
            // closed.
            CMenu menu;
            if (menu.LoadMenu(IDR_VIEW_CONTEXT_MENU)) {
                if (CMenu* popup = menu.GetSubMenu(0))
                    popup->TrackPopupMenu(0, screen.x, screen.y, GetParent());
            }
        }
    } catch (...) {
    }
    CView::OnRButtonDown(nFlags, point);
}
