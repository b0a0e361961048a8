// Relayout after an edit: the pagination walks the sheet as a whole layout does, but a child
// whose stamp and starting place are those of the last layout is neither measured nor placed
// again; its records stand as they are.
#include "model/core/Switches.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditHooks.h"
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

void StampNode(Stamp& st, CEditNode* n) {
    const EDIT_LAYOUT_INFO& L = n->m_Layout;
    st.Add((std::uint64_t)(std::uintptr_t)n);
    st.Add2(n->GetType(), n->GetChildCount());
    st.Add2(L.bRelayout, L.nHidden);
    st.Add2(L.lf.lfHeight, L.lf.lfWidth);
    const CStringW& text = n->GetText();
    const int len = text.GetLength();
    std::uint64_t word = (std::uint64_t)(std::uint32_t)len;
    int filled = 2;
    for (int i = 0; i < len; ++i) {
        word = word << 16 | (std::uint16_t)text.GetAt(i);
        if (++filled == 4) {
            st.Add(word);
            word = 0;
            filled = 0;
        }
    }
    st.Add(word);
    const CBangoAttr& b = n->m_BangoAttr;
    st.Add2(b.m_type, b.m_fixedNumber);
    st.Add2(b.m_size, n->m_ScriptAttr.m_position);
    st.Add2(n->m_DecorationAttr.m_underlineKind, n->m_DecorationAttr.m_underlineWidth);
    st.Add2(n->m_ShadingAttr.m_beforeKind, n->m_ShadingAttr.m_beforeWidth);
    st.Add2(n->m_FixedSize.m_first, n->m_FixedSize.m_second);
    const DWORD type = NodeTypeOf(n);
    if (type & NodeBits::LineBreak) {
        if (CEditCR* cr = dynamic_cast<CEditCR*>(n))
            st.Add2(cr->m_LineFormat.m_align, cr->m_LineFormat.m_spacing);
    } else if (type == NodeCode::EditFloat) {
        st.Add(GetFloatWrapSide(n));
    }
    for (int i = 0, count = n->GetChildCount(); i < count; ++i) StampNode(st, n->GetEditChild(i));
}

} // namespace

std::uint64_t LayoutStampOf(CEditNode* pNode) {
    Stamp st;
    if (!pNode) return st.h;
    if (CEditSentence* s = dynamic_cast<CEditSentence*>(pNode)) {
        st.Add2(s->m_nPartKind, s->m_nBigIndex);
        st.Add(s->m_nSmallIndex);
    }
    StampNode(st, pNode);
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

void CEditPrint::MeasureChild(RelayoutPass* pPass, int index, CEditNode* pChild, const SheetPageState& state,
                              CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditSentence* sentence = dynamic_cast<CEditSentence*>(pChild);
    // A question text sets its own indent; the other parts hang at their question's.
    const int sharedIn = sentence && sentence->m_nPartKind != 1 ? sentence->m_nSharedIndent : 0;
    LayoutMemo::Child& rec = pPass->records[(size_t)index];
    rec.node = pChild;
    rec.before = state;
    rec.sharedIn = sharedIn;

    const LayoutMemo::Child* old = nullptr;
    if (pPass->pOld) {
        auto it = pPass->pOld->index.find(pChild);
        if (it != pPass->pOld->index.end()) old = &pPass->pOld->children[(size_t)it->second];
    }
    if (old && old->keepable && old->stamp == pPass->stampsBefore[(size_t)index] && old->before == state &&
        old->sharedIn == sharedIn) {
        rec.stamp = old->stamp;
        rec.sharedOut = old->sharedOut;
        rec.shared = old->shared;
        rec.keepable = true;
        // What its layout would hand on to the later parts of its question.
        if (old->shared && sentence) {
            sentence->m_nSharedIndent = old->sharedOut;
            ShareIndent(sentence, old->sharedOut);
        }
        pPass->arrange[(size_t)index] = 0;
        return;
    }
    rec.shared = false;
    rec.sharedOut = 0;
    rec.keepable = true;
    pPass->current = index;
    pChild->Layout(pDC, pMapper, pCtx);
    pPass->current = -1;
    rec.stamp = LayoutStampOf(pChild);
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
    const int n = GetChildCount();
    pass.stampsBefore.resize((size_t)n);
    for (int i = 0; i < n; ++i) pass.stampsBefore[(size_t)i] = LayoutStampOf(GetEditChild(i));
    LayoutPass(pDC, pMapper, pCtx, &pass);
}
