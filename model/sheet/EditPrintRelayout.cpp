// Relayout after an edit: the pagination walks the sheet as a whole layout does, but a paragraph
// the edit did not reach is not measured again where it starts as before, or where it still
// fits in its one box; and it is not placed again where it starts as before.
#include "model/core/Switches.h"
#include "model/draw/Mapper.h"
#include "model/core/Units.h"
#include "model/edit/EditBox.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditPrintMemo.h"
#include "model/sheet/EditSentence.h"

#include <cstring>

namespace {

// Every step is a bijection of the running value, so a change of any single input word always
// changes the stamp.
struct Stamp {
    std::uint64_t h = 0x84222325CBF29CE4ull;
    void Add(std::uint64_t v) { h = (h ^ v) * 0x100000001B3ull; }
    void Add2(int a, int b) { Add((std::uint64_t)(std::uint32_t)a << 32 | (std::uint32_t)b); }
};

} // namespace

std::uint64_t ParagraphStampOf(CEditNode* pNode) {
    Stamp st;
    if (!pNode) return st.h;
    const EDIT_LAYOUT_INFO& L = pNode->m_Layout;
    st.Add2(pNode->GetType(), pNode->GetChildCount());
    st.Add2(L.bRelayout, L.nHidden);
    st.Add2(L.lf.lfHeight, L.lf.lfWidth);
    st.Add2(pNode->m_FixedSize.m_first, pNode->m_FixedSize.m_second);
    if (CEditSentence* s = dynamic_cast<CEditSentence*>(pNode)) {
        st.Add2(s->m_nPartKind, s->m_nBigIndex);
        st.Add(s->m_nSmallIndex);
    }
    // The children in four interleaved chains, so that their multiplications overlap; each
    // chain's value goes in at the end, in order.
    const std::vector<CQMXMLNode*>& children = pNode->GetChildren();
    const size_t n = children.size();
    const std::uint64_t prime = 0x100000001B3ull;
    std::uint64_t a = st.h, b = st.h, c = st.h, d = st.h;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        a = (a ^ (std::uint64_t)(std::uintptr_t)children[i]) * prime;
        b = (b ^ (std::uint64_t)(std::uintptr_t)children[i + 1]) * prime;
        c = (c ^ (std::uint64_t)(std::uintptr_t)children[i + 2]) * prime;
        d = (d ^ (std::uint64_t)(std::uintptr_t)children[i + 3]) * prime;
    }
    for (; i < n; ++i) a = (a ^ (std::uint64_t)(std::uintptr_t)children[i]) * prime;
    st.Add(n);
    st.Add(a);
    st.Add(b);
    st.Add(c);
    st.Add(d);
    return st.h;
}

void CEditPrint::GetLayoutInputs(SheetLayoutInputs* pOut, CEditMapper* pMapper) {
    std::memset(pOut, 0, sizeof *pOut);
    Geometry g;
    GetGeometry(&g);
    static_assert(sizeof g <= sizeof pOut->geometry, "geometry record");
    std::memcpy(pOut->geometry, &g, sizeof g);
    pOut->vertical = pMapper ? pMapper->m_bVertical : 0;
    pOut->verticalSwitch = SheetIsVertical;
    pOut->layoutMode = m_nLayoutMode;
    pOut->layerCount = m_NameLayer.GetChildCount();
    for (int k = 0; k < SHEET_PAGE_RECORDS; ++k) pOut->pageFlags[k] = m_PageRecords[k][0];
}

void CEditPrint::ForgetLayout() {
    if (m_pMemo) m_pMemo->measured = m_pMemo->arranged = false;
}

bool CEditPrint::IsKeptInPlace(int index) const {
    const LayoutMemo* memo = m_pMemo.get();
    if (!memo || !memo->arranged || memo->arrange.size() != (size_t)GetChildCount()) return false;
    return index >= 0 && index < GetChildCount() && memo->arrange[(size_t)index] == 0;
}

void CEditPrint::SettleMoves() {
    if (!m_bMovesOwed) return;
    m_bMovesOwed = false;
    for (int i = 0, n = GetChildCount(); i < n; ++i)
        if (CEditSentence* s = dynamic_cast<CEditSentence*>(GetEditChild(i))) s->SettleMoves();
}

namespace {

bool HoldsFloats(CEditNode* pNode) {
    for (int i = 0, n = pNode->GetChildCount(); i < n; ++i)
        if (NodeTypeOf(pNode->GetEditChild(i)) == NodeCode::EditFloat) return true;
    return false;
}

} // namespace

void CEditPrint::MeasureChild(RelayoutPass* pPass, int index, CEditNode* pChild, const SheetPageState& state,
                              CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditSentence* sentence = dynamic_cast<CEditSentence*>(pChild);
    // A question text sets its own indent; the other parts hang at their question's.
    const int sharedIn = sentence && sentence->m_nPartKind != 1 ? sentence->m_nSharedIndent : 0;
    LayoutMemo::Child& rec = pPass->records[(size_t)index];
    rec.node = pChild;
    rec.before = state;
    rec.sharedIn = sharedIn;
    rec.y = pCtx->y;

    const LayoutMemo::Child* old = nullptr;
    if (pPass->pOld) {
        const std::vector<LayoutMemo::Child>& was = pPass->pOld->children;
        if ((size_t)index < was.size() && was[(size_t)index].node == pChild) {
            old = &was[(size_t)index];
        } else {
            auto it = pPass->pOld->index.find(pChild);
            if (it != pPass->pOld->index.end()) old = &was[(size_t)it->second];
        }
    }
    const std::uint64_t now = pPass->stampsBefore[(size_t)index];
    const bool same = old && old->keepable && now != 0 && old->stamp == now && old->sharedIn == sharedIn;
    bool moved = false, split = false;
    if (same && old->before != state) {
        // The column's height left to the paragraph decides where its lines split into boxes;
        // one box without frames that fits the room left splits nowhere either way.
        const int heightLeft = ClampLength((long long)ClampLength(pCtx->nColumnHeight) - pCtx->y);
        moved = sentence && (old->y == pCtx->y ||
                             (!old->floats && (!pChild->IsVisible() ||
                                               (sentence->GetBoxCount() == 1 &&
                                                sentence->GetBox(0)->m_Layout.nHeight <= heightLeft))));
        // Elsewhere its unchanged lines only split into boxes at another place.
        if (!moved && sentence && !old->floats && NodeTypeOf(pChild) == NodeCode::EditSentence)
            moved = split = sentence->SplitLinesAgain(heightLeft, ClampLength(pCtx->nColumnHeight), true);
        if (!moved) old = nullptr;
    }
    if (same && old) {
        rec.stamp = old->stamp;
        rec.sharedOut = old->sharedOut;
        rec.shared = old->shared;
        rec.keepable = true;
        rec.floats = old->floats;
        // What its layout would hand on to the later parts of its question.
        if (old->shared && sentence) {
            sentence->m_nSharedIndent = old->sharedOut;
            ShareIndent(sentence, old->sharedOut);
        }
        if (moved) {
            // Its line records stay: which lines the arrangement reaches follows from them and
            // from which box each child went to, not from where the boxes stand, so the lines
            // reached last time are written again and the others are still as the layout left
            // them. Its lines move as they stand.
            ++pPass->moved;
            if (!old->floats && NodeTypeOf(pChild) == NodeCode::EditSentence)
                pPass->arrange[(size_t)index] = split ? kArrangeSplit : kArrangeMoved;
        } else {
            pPass->arrange[(size_t)index] = 0;
        }
        return;
    }
    rec.shared = false;
    rec.sharedOut = 0;
    rec.keepable = true;
    pPass->current = index;
    pChild->Layout(pDC, pMapper, pCtx);
    pPass->current = -1;
    rec.stamp = ParagraphStampOf(pChild);
    rec.floats = HoldsFloats(pChild);
    ++pPass->measured;
}

void CEditPrint::LayoutEdited(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    LayoutMemo* memo = m_pMemo.get();
    bool whole = !memo || !memo->measured || !memo->arranged || m_Layout.bRelayout || m_nLayoutDepth > 0;
    if (!whole) {
        SheetLayoutInputs now;
        GetLayoutInputs(&now, pMapper);
        whole = !(now == memo->inputs);
    }
    if (whole) {
        Layout(pDC, pMapper, pCtx);
        return;
    }
    // The records the pass reads are those of the last layout; the pass makes new ones.
    LayoutMemo old;
    old.children.swap(memo->children);
    old.index.swap(memo->index);
    RelayoutPass pass;
    pass.pOld = &old;
    pass.pOldIndex = &old.index;
    const int n = GetChildCount();
    pass.stampsBefore.resize((size_t)n);
    for (int i = 0; i < n; ++i) {
        CEditNode* c = GetEditChild(i);
        pass.stampsBefore[(size_t)i] = memo->edited.count(c) ? 0 : ParagraphStampOf(c);
    }
    LayoutPass(pDC, pMapper, pCtx, &pass);
}

void CEditPrint::NoteEdited(CEditNode* pNode) {
    if (!m_pMemo || !pNode) return;
    CEditNode* n = pNode;
    while (n && n->GetParent() != this) n = n->GetEditParent();
    if (n) m_pMemo->edited.insert(n);
}

void CEditPrint::NoteEdits(CEditUndoList* pGroup) {
    if (!m_pMemo || !pGroup) return;
    for (int i = 0; i < pGroup->GetCount(); ++i) {
        const CEditUndoRecord* r = pGroup->GetAt(i);
        NoteEdited(r->m_pNode);
        NoteEdited(r->m_pRef);
        NoteEdited(r->m_pParent);
    }
}
