// Caret movement of the node interface: steps, line moves, line ends and the line queries.
#include "model/edit/EditNode.h"

#include "model/draw/Caret.h"
#include "model/edit/EditHooks.h"

namespace {

// A null node gives 0, which lets callers test a parent that may be absent without a check of
// their own.
DWORD TypeOf(CQMXMLNode* n) {
    return n ? (DWORD)n->GetType() : 0;
}

BOOL IsKanbunPart(CQMXMLNode* n) {
    DWORD t = TypeOf(n);
    return t == NodeCode::EditKunten || t == NodeCode::EditOkurigana;
}

CEditNode* Prev(CEditNode* n) {
    return static_cast<CEditNode*>(n->GetPrevSibling());
}
CEditNode* Next(CEditNode* n) {
    return static_cast<CEditNode*>(n->GetNextSibling());
}

// Without extending, a move drops the selection; extending starts one at the caret node.
void BeginMove(CEditCaret* c, BOOL extend) {
    if (extend) {
        if (!c->m_pAnchor) c->m_pAnchor = c->m_pNode;
    } else if (c->m_pAnchor) {
        c->ClearAnchor();
    }
}

CEditNode* MoveTo(CEditCaret* c, CEditNode* n) {
    c->m_pNode = n;
    return n;
}

// The kanbun part of a block at index, or null.
CEditNode* KanPart(CEditNode* part, int index) {
    // The part must hang directly under an EditKan node. An index the block has no child for gives
    // null, and the caller then falls back to its normal move.
    CEditNode* kan = part->GetEditParent();
    if (!kan || TypeOf(kan) != NodeCode::EditKan || index < 0 || index >= kan->GetChildCount())
        return nullptr;
    return kan->GetEditChild(index);
}

int KanFrameModeOf(CEditNode* part) {
    CEditNode* kan = part->GetEditParent();
    return kan && TypeOf(kan) == NodeCode::EditKan ? GetKanFrameMode(kan) : 0;
}

// The deepest last caret stop of a node, descending into table cells.
CEditNode* LastStopOf(CEditNode* n, BOOL* pCellWithout) {
    *pCellWithout = FALSE;
    CEditNode* s = n->GetLastCaretStop();
    if (s && TypeOf(s) == NodeCode::EditCell) {
        // The caret has to land inside a cell, not on it. A cell with no inner stop gives null and
        // sets the flag; a node with no stop below it answers itself instead.
        CEditNode* inner = s->GetLastCaretStop();
        if (!inner) *pCellWithout = TRUE;
        return inner;
    }
    return s ? s : n;
}

} // namespace

// A null result means the caret stayed where it was. BeginMove has already run by then, so the
// anchor may still have been set or cleared.
CEditNode* CEditNode::CaretBackward(CEditCaret* pCaret, BOOL extend) {
    try {
        if (!pCaret || !pCaret->m_pNode) return nullptr;
        CEditNode* at = pCaret->m_pNode;
        BeginMove(pCaret, extend);
        // GetSelectionRange measures a selection by child indexes under one parent, so an
        // extending step goes to sibling stops only and never enters or leaves a node.
        if (extend) {
            for (CEditNode* p = Prev(at); p; p = Prev(p))
                if (p->IsCaretStop()) return MoveTo(pCaret, p);
            return nullptr;
        }
        CEditNode* parent = at->GetEditParent();
        // From the first child of a kanbun part the caret jumps to another part of the block by
        // index. With a frame mode, parts 1 to 3 lead to 0 and part 4 to 1; without one, 1 to 3
        // lead to 0, 4 and 5 to 1, and 6 to 4.
        if (IsKanbunPart(parent) && !at->GetPrevSibling()) {
            int n = parent->GetIndexInParent();
            int target = -1;
            if (KanFrameModeOf(parent)) {
                if (n >= 1 && n <= 4) target = n == 4 ? 1 : 0;
            } else if (n >= 1 && n <= 6) {
                target = (n == 4 || n == 5) ? 1 : (n == 6 ? 4 : 0);
            }
            if (CEditNode* part = target >= 0 ? KanPart(parent, target) : nullptr)
                if (CEditNode* s = part->GetLastCaretStop()) return MoveTo(pCaret, s);
        }
        // A sibling that is a stop is entered from behind: the caret goes to the last stop inside
        // it, or onto the sibling itself if it holds none.
        for (CEditNode* p = Prev(at); p; p = Prev(p)) {
            if (!p->IsCaretStop()) continue;
            BOOL cellWithout;
            CEditNode* s = LastStopOf(p, &cellWithout);
            if (s) return MoveTo(pCaret, s);
            // A cell that offers no stop ends the sibling search, and the climb through the
            // ancestors takes over.
            if (cellWithout) break;
        }
        // The caret stands before its node, so leaving a container backwards lands on the
        // container itself when that is a stop. Otherwise its earlier siblings are tried, nearest
        // first. The climb ends below EditPrint, which is never a target.
        for (CEditNode* a = parent; a && TypeOf(a) != NodeCode::EditPrint; a = a->GetEditParent()) {
            if (a->IsCaretStop()) return MoveTo(pCaret, a);
            for (CEditNode* p = Prev(a); p; p = Prev(p)) {
                if (p->IsCaretStop()) return MoveTo(pCaret, p);
                if (CEditNode* s = p->GetLastCaretStop()) return MoveTo(pCaret, s);
            }
        }
        return nullptr;
    } catch (...) {
        return nullptr;
    }
}

CEditNode* CEditNode::CaretForward(CEditCaret* pCaret, BOOL extend) {
    try {
        if (!pCaret || !pCaret->m_pNode) return nullptr;
        CEditNode* at = pCaret->m_pNode;
        BeginMove(pCaret, extend);
        if (extend) {
            for (CEditNode* p = Next(at); p; p = Next(p))
                if (p->IsCaretStop()) return MoveTo(pCaret, p);
            return nullptr;
        }
        CEditNode* parent = at->GetEditParent();
        // The mirror of the backward jump, taken from the last child of a part. With a frame mode,
        // part 0 leads to 1 and parts 1 to 3 to 4; without one, 0 leads to 1, 1 and 2 to 4, 3 to
        // 5, and 4 and 5 to 6.
        if (IsKanbunPart(parent) && !at->GetNextSibling()) {
            int n = parent->GetIndexInParent();
            int target = -1;
            if (KanFrameModeOf(parent)) {
                if (n >= 0 && n <= 3) target = n == 0 ? 1 : 4;
            } else if (n >= 0 && n <= 5) {
                target = n == 0 ? 1 : (n == 3 ? 5 : ((n == 4 || n == 5) ? 6 : 4));
            }
            if (CEditNode* part = target >= 0 ? KanPart(parent, target) : nullptr)
                if (CEditNode* s = part->GetFirstCaretStop()) return MoveTo(pCaret, s);
        }
        // Since the caret stands before its node, a step forward first goes into that node and
        // only then past it.
        if (CEditNode* s = at->GetFirstCaretStop()) return MoveTo(pCaret, s);
        for (CEditNode* p = Next(at); p; p = Next(p))
            if (p->IsCaretStop()) return MoveTo(pCaret, p);
        // Unlike the backward climb, this does not try the ancestor itself, because the position
        // before it lies behind the caret.
        for (CEditNode* a = parent; a && TypeOf(a) != NodeCode::EditPrint; a = a->GetEditParent()) {
            for (CEditNode* p = Next(a); p; p = Next(p)) {
                if (p->IsCaretStop()) return MoveTo(pCaret, p);
                if (CEditNode* s = p->GetFirstCaretStop()) return MoveTo(pCaret, s);
            }
        }
        return nullptr;
    } catch (...) {
        return nullptr;
    }
}

namespace {

// The neighbouring visible paragraph of the caret's paragraph, and its last or first stop.
CEditNode* StopInNeighbourParagraph(CEditNode* at, BOOL prev) {
    CEditNode* s = at->FindEnclosing(NodeCode::EditSentence);
    if (!s) return nullptr;
    // The first visible paragraph in that direction decides: if it holds no stop the answer is
    // null, and paragraphs beyond it are not tried.
    for (CEditNode* p = prev ? Prev(s) : Next(s); p; p = prev ? Prev(p) : Next(p)) {
        if (TypeOf(p) != NodeCode::EditSentence || !p->IsVisible()) continue;
        return prev ? p->GetLastCaretStop() : p->GetFirstCaretStop();
    }
    return nullptr;
}

// Moves along the line, keeping the selection among siblings.
CEditNode* PlaceLineMove(CEditCaret* c, CEditNode* to, BOOL extend) {
    c->m_pNode = to;
    // An anchor under another parent would make the child indexes of the selection meaningless, so
    // the selection starts again at the target.
    if (extend && c->m_pAnchor && c->m_pAnchor->GetParent() != to->GetParent()) c->m_pAnchor = to;
    return to;
}

CEditNode* LineMove(CEditNode* self, CEditCaret* c, BOOL extend, BOOL prev) {
    CEditNode* at = c->m_pNode;
    if (!at) return nullptr;
    if (extend) {
        if (!c->m_pAnchor) c->m_pAnchor = at;
    } else {
        if (c->m_pAnchor) c->ClearAnchor();
        CEditNode* parent = at->GetEditParent();
        if (IsKanbunPart(parent)) {
            int n = parent->GetIndexInParent();
            int mode = KanFrameModeOf(parent);
            int target = -1; // -1: the normal move
            // Upwards, part 3 leads to 1, part 5 to 4 when there is no frame mode, and the others
            // to 2. Part 2 keeps -1 and leaves the block by the normal move.
            if (prev) {
                if (mode ? n <= 4 : n <= 6) {
                    if (n == 3)
                        target = 1;
                    else if (n == 5 && !mode)
                        target = 4;
                    else if (n != 2)
                        target = 2;
                }
            } else {
                // Downwards, part 2 leads to 1, part 4 to 5 when there is no frame mode, and the
                // others to 3. Part 3 keeps -1 and leaves the block.
                if (mode ? n <= 4 : n <= 6) {
                    if (n == 2)
                        target = 1;
                    else if (n == 4 && !mode)
                        target = 5;
                    else if (n != 3)
                        target = 3;
                }
            }
            // A negative index passes the upper limits above and would pick a part, so it is reset
            // to the normal move.
            if (n < 0) target = -1;
            if (CEditNode* part = target >= 0 ? KanPart(parent, target) : nullptr)
                if (CEditNode* s = part->GetFirstCaretStop()) return PlaceLineMove(c, s, FALSE);
        }
    }
    (void)self;
    // The base line queries answer their own node when they find no line, and that is accepted
    // here. Null or a different node that is no stop sends the search to the neighbouring
    // paragraph.
    CEditNode* r = prev ? at->GetPrevLineNode(c) : at->GetNextLineNode(c);
    if (!r || (r != at && !r->IsCaretStop())) {
        r = StopInNeighbourParagraph(at, prev);
        if (!r) return nullptr;
    }
    if (!r->IsCaretStop()) {
        CEditNode* inner = prev ? (r->GetChildCount() ? r->GetEditChild(r->GetChildCount() - 1) : nullptr)
                                : r->GetFirstCaretStop();
        if (inner) r = inner;
    }
    return PlaceLineMove(c, r, extend);
}

} // namespace

CEditNode* CEditNode::CaretPrevLine(CEditCaret* pCaret, BOOL extend) {
    try {
        if (!pCaret) return nullptr;
        return LineMove(this, pCaret, extend, TRUE);
    } catch (...) {
        return nullptr;
    }
}

CEditNode* CEditNode::CaretNextLine(CEditCaret* pCaret, BOOL extend) {
    try {
        if (!pCaret) return nullptr;
        return LineMove(this, pCaret, extend, FALSE);
    } catch (...) {
        return nullptr;
    }
}

namespace {

CEditNode* LineEndMove(CEditCaret* c, BOOL extend, BOOL end) {
    CEditNode* at = c->m_pNode;
    if (!at) return nullptr;
    CEditNode* r = end ? at->GetLineEnd() : at->GetLineStart();
    // This and the next early return come before the anchor is touched, so they leave an existing
    // selection as it is.
    if (!r || r == at) return at;
    if (!r->IsCaretStop()) return nullptr;
    if (extend && !c->m_pAnchor)
        c->m_pAnchor = at;
    else if (!extend && c->m_pAnchor)
        c->ClearAnchor();
    return PlaceLineMove(c, r, extend);
}

} // namespace

CEditNode* CEditNode::CaretLineEnd(CEditCaret* pCaret, BOOL extend) {
    try {
        return pCaret ? LineEndMove(pCaret, extend, TRUE) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

CEditNode* CEditNode::CaretLineStart(CEditCaret* pCaret, BOOL extend) {
    try {
        return pCaret ? LineEndMove(pCaret, extend, FALSE) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------------
// Line queries

CEditNode* CEditNode::GetLineStart() {
    // An index of 0 or less marks the first node of a line. Null means that no such node and no
    // break was found among the earlier siblings; GetPrevLineNode then starts from the caret node,
    // and LineEndMove stays put.
    if (m_Layout.nIndexInLine <= 0) return this;
    CEditNode* remembered = nullptr;
    for (CEditNode* p = Prev(this); p; p = Prev(p)) {
        if (p->GetType() & NodeBits::LineBreak) return p;
        if (p->m_Layout.nIndexInLine <= 0) {
            remembered = p;
            break;
        }
    }
    return remembered;
}

CEditNode* CEditNode::GetLineEnd() {
    if (GetType() & NodeBits::LineBreak) return this;
    CEditNode* last = this;
    for (CEditNode* p = Next(this); p; p = Next(p)) {
        if (p->GetType() & NodeBits::LineBreak) return p;
        // A line that wraps has no break at its end, so a change of line number closes it and the
        // last node seen before the change is the answer.
        if (p->m_Layout.nLine != m_Layout.nLine) return last;
        last = p;
    }
    return last;
}

CEditNode* CEditNode::GetPrevLineNode(CEditCaret* pCaret) {
    try {
        CEditNode* at = pCaret ? pCaret->m_pNode : nullptr;
        if (!at) return this;
        // A negative value means no column is remembered yet. Later line moves reuse the stored x,
        // so passing through a short line does not lose the column.
        if (pCaret->m_nRememberedX < 0) pCaret->m_nRememberedX = at->m_Layout.rcNode.left;
        int x = pCaret->m_nRememberedX;
        CEditNode* start = at->GetLineStart();
        if (!start) start = at;
        CEditNode* lastStop = nullptr;
        for (CEditNode* p = static_cast<CEditNode*>(start->GetPrevInLevel()); p;
             p = static_cast<CEditNode*>(p->GetPrevInLevel())) {
            if (!p->IsCaretStop()) continue;
            // The walk runs from right to left, so the first stop starting at or before x is the
            // one wanted: with x 50 and stops at 80, 60 and 40, it is the one at 40.
            if (p->m_Layout.rcNode.left <= x) return p;
            // The first node of the line is taken even when it starts right of x; otherwise the
            // walk would run on into the line above.
            if (p->m_Layout.nIndexInLine == 0) return p;
            lastStop = p;
        }
        return lastStop ? lastStop : this;
    } catch (...) {
        return nullptr;
    }
}

CEditNode* CEditNode::GetNextLineNode(CEditCaret* pCaret) {
    try {
        CEditNode* at = pCaret ? pCaret->m_pNode : nullptr;
        if (!at) return this;
        if (pCaret->m_nRememberedX < 0) pCaret->m_nRememberedX = at->m_Layout.rcNode.left;
        int x = pCaret->m_nRememberedX;
        CEditNode* end = at->GetLineEnd();
        if (!end) end = at;
        int lines = 0;
        CEditNode* prev = end;
        for (CEditNode* p = static_cast<CEditNode*>(end->GetNextInLevel()); p;
             p = static_cast<CEditNode*>(p->GetNextInLevel())) {
            // The line number alone is not enough to tell lines apart, so a change of parent or
            // box counts as a new line too.
            BOOL changed = p->GetParent() != prev->GetParent() || p->m_Layout.nBox != prev->m_Layout.nBox ||
                           p->m_Layout.nLine != prev->m_Layout.nLine;
            if (changed && prev->IsCaretStop()) {
                // The first change enters the next line, the second leaves it. With x 50 and stops
                // at 0, 20 and 40 on the next line, none reaches x, and the second change returns
                // the one at 40.
                lines++;
                // Past the next line: its last node is the answer.
                if (lines == 2) return prev;
            }
            if (p->IsCaretStop() && p->m_Layout.rcNode.left >= x) return p;
            prev = p;
        }
        // The walk ran out on the next line (a fraction's denominator, the last line of a
        // sheet) without reaching the remembered x: its last stop is the nearest.
        if (lines == 1 && prev != end && prev->IsCaretStop()) return prev;
        return this;
    } catch (...) {
        return nullptr;
    }
}
