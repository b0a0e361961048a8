/*
 * Lays the sheet's paragraphs out on pages and columns, and also serves its printing, hit tests
 * and file lists. Layout measures through Paginate and leaves records in the memo; Arrange runs
 * the same walk to place the boxes and set the page count, and drawing and hit tests rely on those
 * places. Name fields live in a layer of their own, outside the children, and are taken in order
 * by the pages flagged for them. Printing picks boxes by the page number that arranging wrote into
 * them, so the sheet must be arranged before a page is printed.
 */
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditPrintMemo.h"

#include "model/core/Units.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditHooks.h"
#include "model/sheet/EditSentence.h"
#include "model/sheet/EditTable.h"
#include "platform/gdi/Gdi.h"

#include <cstdio>
#include <cstddef>
#include <cstring>

IMPLEMENT_SERIAL(CEditPrint, CEditContainer, 1)

CEditNode* FindEmptyFloat(CEditNode* pSheetRoot) {
    // The type code guards the cast below; a null root or one of another class simply has no empty
    // float.
    if (!pSheetRoot || NodeTypeOf(pSheetRoot) != NodeCode::EditPrint) return nullptr;
    return static_cast<CEditPrint*>(pSheetRoot)->FindEmptyFloat();
}

void SetNameFieldPlaced(CEditNode* pSheetRoot, int placement, BOOL placed) {
    if (!pSheetRoot || NodeTypeOf(pSheetRoot) != NodeCode::EditPrint) return;
    // The placement is used as a page number counted from 1; SetPageNameField ignores one outside
    // the records.
    static_cast<CEditPrint*>(pSheetRoot)->SetPageNameField(placement, placed ? 1 : 0);
}

CEditPrint::CEditPrint()
    : CEditContainer(NodeCode::EditPrint), m_pPartIndex(nullptr), m_nPageGapX(500), m_nPageGapY(500),
      m_nPageCount(1), m_NameLayer(0), m_nLayoutMode(0), m_nIdListForm(1), m_pPartCache(nullptr),
      m_pFontCache(nullptr), m_pPass(nullptr), m_nLastMeasured(0), m_pfnRetiredSink(nullptr),
      m_pRetiredContext(nullptr), m_nLayoutDepth(0) {
    m_Layout.bCaretStop = 0;
    // The name layer is no child of the sheet, so its caret stop is switched off separately.
    m_NameLayer.m_Layout.bCaretStop = 0;
    // Zeroed records mean that no page starts with a name field.
    memset(m_PageRecords, 0, sizeof m_PageRecords);
}

CEditPrint::~CEditPrint() {
    ClearIdList();
    delete m_pPartIndex;
    m_pPartIndex = nullptr;
    // A retired node that has a parent again belongs to that tree, so only those without a parent
    // are deleted here.
    for (CEditNode* p : m_Retired)
        if (!p->GetParent()) delete p;
    m_Retired.clear();
}

// --- page geometry ---

SIZE CEditPrint::GetPageSize(SIZE* pOut) {
    SIZE s = {m_PageSize.m_width, m_PageSize.m_height};
    if (pOut) *pOut = s;
    return s;
}

void CEditPrint::SetPageSize(const SIZE& size) {
    m_PageSize.m_width = size.cx;
    m_PageSize.m_height = size.cy;
}

void CEditPrint::GetMargins(RECT* pOut) {
    pOut->left = m_MarginAttr.m_left;
    pOut->top = m_MarginAttr.m_top;
    pOut->right = m_MarginAttr.m_right;
    pOut->bottom = m_MarginAttr.m_bottom;
}

void CEditPrint::SetMargins(const RECT& m) {
    m_MarginAttr.m_left = m.left;
    m_MarginAttr.m_top = m.top;
    m_MarginAttr.m_right = m.right;
    m_MarginAttr.m_bottom = m.bottom;
}

void CEditPrint::GetTextAreaSize(SIZE* pOut) {
    // Computed wide and held to the sheet's bounds: paper and margins come from the file.
    pOut->cx = ClampLength((long long)m_PageSize.m_width - m_MarginAttr.m_left - m_MarginAttr.m_right);
    pOut->cy = ClampLength((long long)m_PageSize.m_height - m_MarginAttr.m_top - m_MarginAttr.m_bottom);
}

void CEditPrint::GetDocumentExtent(SIZE* pOut) {
    pOut->cx = ClampCoordinate((long long)m_nPageGapX + m_PageSize.m_width + 3000);
    // Each page counts with the gap above it: a gap of 500, a height of 29700 and 2 pages give
    // 60400, plus 3000 at the end. The product is formed in long long because it could overflow an
    // int before the clamp.
    pOut->cy = ClampCoordinate(((long long)m_nPageGapY + m_PageSize.m_height) * m_nPageCount + 3000);
}

int CEditPrint::Geometry::ColumnWidth(int W, int columns, int gap) {
    // A single column takes the full width, and a count of 0 never reaches the division. For W =
    // 17000, 2 columns and a gap of 1000, each column is 8000 wide.
    if (columns <= 1) return W;
    return ClampLength(((long long)W - (long long)(columns - 1) * gap) / columns);
}

int CEditPrint::Geometry::PageTop(int p) const {
    // Pages count from 1, and each has a gap above it. With a height of 29700, a gap of 500 and a
    // top margin of 2000, page 1 starts its text at 2500 and page 2 at 32700.
    return ClampCoordinate((long long)(p - 1) * paperHeight + (long long)p * gapY + top);
}

// Measuring, arranging and printing all take their lengths from here. Clamping them in one place
// keeps the passes agreed on where a column ends.
void CEditPrint::GetGeometry(Geometry* g) const {
    SIZE area;
    // The cast is needed only because GetTextAreaSize is not declared const; it reads the
    // attributes and changes none.
    const_cast<CEditPrint*>(this)->GetTextAreaSize(&area);
    g->W = area.cx;
    g->H = area.cy;
    g->C = GetColumnCount();
    g->gap = ClampLength(m_PageSize.m_columnGap);
    g->Wc = Geometry::ColumnWidth(g->W, g->C, g->gap);
    g->spacing = ClampLength(m_LineSpacingAttr.m_spacing);
    g->letter = ClampLength(m_DecorationAttr.m_letterSpacing);
    g->left = ClampLength(m_MarginAttr.m_left);
    g->top = ClampLength(m_MarginAttr.m_top);
    g->paperHeight = ClampLength(m_PageSize.m_height);
    g->gapX = ClampLength(m_nPageGapX);
    g->gapY = ClampLength(m_nPageGapY);
}

int CEditPrint::GetPageNameField(int page) const {
    // Pages count from 1 and the records from 0. A page beyond the records reads as having no name
    // field.
    return page >= 1 && page <= SHEET_PAGE_RECORDS ? m_PageRecords[page - 1][0] : 0;
}

void CEditPrint::SetPageNameField(int page, int flag) {
    if (page >= 1 && page <= SHEET_PAGE_RECORDS) m_PageRecords[page - 1][0] = flag;
}

void CEditPrint::SetLayoutDirty(BOOL dirty) {
    m_Layout.bRelayout = dirty;
    // The name template and the layer are not among the children, so they must be marked
    // separately.
    m_NameTemplate.SetRelayoutDeep(dirty);
    for (int i = 0; i < m_NameLayer.GetChildCount(); ++i) m_NameLayer.GetEditChild(i)->SetRelayoutDeep(dirty);
    for (int i = 0; i < GetChildCount(); ++i) GetEditChild(i)->SetRelayoutDeep(dirty);
}

// --- pagination ---

namespace {

int BoxHeight(CEditNode* pNode, int box) {
    // A node that is not a container counts as one box, the node itself. A box number out of range
    // has no height, so callers need not check it first.
    if (!(NodeTypeOf(pNode) & NodeBits::Container) && NodeTypeOf(pNode) != NodeCode::EditPrint)
        return box == 0 ? pNode->m_Layout.nHeight : 0;
    CEditContainer* c = static_cast<CEditContainer*>(pNode);
    return box < c->GetBoxCount() ? c->GetBox(box)->m_Layout.nHeight : 0;
}

int BoxWidth(CEditNode* pNode, int box) {
    if (!(NodeTypeOf(pNode) & NodeBits::Container)) return box == 0 ? pNode->m_Layout.nWidth : 0;
    CEditContainer* c = static_cast<CEditContainer*>(pNode);
    return box < c->GetBoxCount() ? c->GetBox(box)->m_Layout.nWidth : 0;
}

int BoxCount(CEditNode* pNode) {
    if (!(NodeTypeOf(pNode) & NodeBits::Container)) return 1;
    return static_cast<CEditContainer*>(pNode)->GetBoxCount();
}

} // namespace

// One walk for both passes: Layout measures each child where its first box will stand and
// counts the pages; Arrange places every box. The rules are those of the sheet's pagination:
// boxes fill a column top to bottom, narrow boxes stand side by side in rows, a box that does
// not fit goes to the next column or page, and a visible page break ends its page.
void CEditPrint::Paginate(bool place, int* pPages, CDC* pDC, CEditMapper* pMapper, int vertical,
                          RelayoutPass* pPass) {
    Geometry g;
    GetGeometry(&g);
    const int W = g.W, H = g.H, C = g.C, gap = g.gap, Wc = g.Wc, spacing = g.spacing, letter = g.letter;
    // The walk's position: p is the page, c the column from 0 and cx its offset, rx and ry the
    // place in the column, rh the height of the current row, pw the width of the last box, nf the
    // height of the page's name field and n the next unused field.
    SheetPageState s;
    *pPages = 1;
    // Placing after a relayout: only the children it marked (name fields always).
    LayoutMemo* memo = m_pMemo.get();
    // The mask is indexed by child, so it counts only while its size still matches the children.
    const bool masked =
        place && memo && memo->useArrangeMask && memo->arrange.size() == (size_t)GetChildCount();
    bool arrangeChild = true, movedChild = false, splitChild = false;

    // Places (or, while measuring, only accounts for) one box.
    auto put = [&](CEditNode* node, int box, int h, int w, int chosen) {
        // Only this part differs between the passes. The bookkeeping after it must run in both, or
        // arranging would break pages elsewhere than measuring did.
        if (place) {
            EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
            c.nAvailWidth = chosen - s.rx;
            c.nFullWidth = chosen;
            c.nAvailHeight = H;
            c.nPage = s.p;
            c.nBox = box;
            c.x = ClampCoordinate((long long)g.left + g.gapX + s.cx + s.rx);
            c.y = ClampCoordinate((long long)g.PageTop(s.p) + s.ry);
            c.nLineSpacing = spacing;
            c.nLetterSpacing = letter;
            // The page is written even when the mask leaves the child itself unarranged.
            node->m_Layout.nPage = s.p;
            if (movedChild) {
                // The cast holds only for sentences, so no other child may be marked as moved or
                // split in the mask.
                static_cast<CEditSentence*>(node)->ArrangeMoved(&c, vertical, splitChild);
                m_bMovesOwed = true;
            } else if (arrangeChild) {
                node->Arrange(&c, vertical);
            }
            // Printing later finds the boxes of a page by this number.
            if ((NodeTypeOf(node) & NodeBits::Container) && box < BoxCount(node))
                static_cast<CEditContainer*>(node)->GetBox(box)->m_Layout.nPage = s.p;
        }
        s.pw = w;
        if (h > s.rh) s.rh = h;
    };
    // The page's name field, when it has one; false when the layer has none left for it.
    auto nameField = [&]() -> bool {
        // A page without the flag is in order and uses up no field.
        if (!GetPageNameField(s.p)) return true;
        // Arranging stops where a flagged page has no name field left; measuring goes on.
        if (s.n >= m_NameLayer.GetChildCount()) {
            if (pPass) pPass->stops = true;
            return !place;
        }
        // Fields go to flagged pages in turn: with pages 1 and 3 flagged, page 1 takes field 0 and
        // page 3 takes field 1.
        CEditNode* f = m_NameLayer.GetEditChild(s.n++);
        const int h = BoxHeight(f, 0);
        // The mask values belong to the child being walked, while the field must be arranged in
        // full. They are set aside here and put back after it.
        const bool kept = arrangeChild, keptMoved = movedChild;
        arrangeChild = true;
        movedChild = false;
        put(f, 0, h, W, W);
        arrangeChild = kept;
        movedChild = keptMoved;
        // Later columns of the page start at this height, as the field spans them all.
        s.nf = h;
        s.underName = true;
        return true;
    };
    // Opens the next page at its first column and clears a pending page break. The result is false
    // when the arrangement has to stop at the name field.
    auto newPage = [&]() -> bool {
        ++s.p;
        s.c = 0;
        s.cx = s.rx = s.ry = s.rh = s.nf = 0;
        s.pageBreak = false;
        s.boxesInColumn = 0;
        s.underName = false;
        return nameField();
    };
    // Steps 4 to 7 for one box of a child.
    auto placeBox = [&](CEditNode* node, int box) -> bool {
        const int h = BoxHeight(node, box), w = BoxWidth(node, box);
        bool fresh = false;
        // The test adds the box below the current row, even if it could stand beside the last one.
        // With H = 25000, 20000 already used and a box of 6000, the box moves on. A box taller
        // than the column stays where it is when the column has none yet, since moving it would
        // only leave an empty column.
        if (s.ry + s.rh + h > H && s.boxesInColumn > 0) {
            if (++s.c < C) {
                s.cx += gap + Wc;
                s.rx = s.rh = s.pw = 0;
                s.ry = s.nf;
                s.boxesInColumn = 0;
            } else {
                if (!newPage()) return false;
                fresh = true;
            }
        }
        // When the overflow above has already opened a page, the break was cleared with it, so
        // both together give one new page and not two.
        if (!fresh && s.pageBreak) {
            if (!newPage()) return false;
            fresh = true;
        }
        // Below the name field that opened the page the box is checked against the column
        // height once more: it goes on to the next column, or to the next page when that one has
        // no name field to leave it short again.
        if (s.underName && s.ry + s.rh + h > H) {
            if (s.c + 1 < C) {
                ++s.c;
                s.cx += gap + Wc;
                s.rx = s.rh = s.pw = 0;
                s.ry = s.nf;
                fresh = false;
            } else if (!GetPageNameField(s.p + 1)) {
                if (!newPage()) return false;
                fresh = true;
            }
        }
        s.underName = false;
        // A new row starts when the box does not fit beside the last one, or below a name field on
        // a new page. With Wc = 8000, boxes 3000 and 4000 wide share a row, and another of 4000
        // would need 11000, so it goes below.
        if (s.rx + s.pw + w > Wc || (fresh && s.rh > 0)) {
            s.ry += s.rh;
            s.rx = s.rh = 0;
        } else if (fresh) {
            s.rx = 0;
        } else {
            s.rx += s.pw;
        }
        put(node, box, h, w, Wc);
        // The name field is not counted, so a column holding nothing else still accepts a box that
        // is too tall.
        ++s.boxesInColumn;
        return true;
    };

    bool ok = nameField();
    if (pPass) {
        pPass->records.resize((size_t)GetChildCount());
        // Each child starts out marked for a full arrangement.
        pPass->arrange.assign((size_t)GetChildCount(), 1);
    }
    for (int i = 0; ok && i < GetChildCount(); ++i) {
        CEditNode* child = GetEditChild(i);
        if (masked) {
            arrangeChild = memo->arrange[(size_t)i] != 0;
            movedChild =
                memo->arrange[(size_t)i] == kArrangeMoved || memo->arrange[(size_t)i] == kArrangeSplit;
            splitChild = memo->arrange[(size_t)i] == kArrangeSplit;
        }
        if (!place) {
            EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
            // The context describes the spot where the child's first box would go, so that a child
            // of several boxes can divide itself to suit the room left in the column.
            c.nAvailWidth = Wc;
            c.nFullWidth = W;
            c.nAvailHeight = c.nColumnHeight = H;
            c.nColumnWidth = Wc;
            c.nPage = s.p;
            c.nColumn = s.c + 1;
            int y = s.ry + s.rh;
            // After a page break the child will start on the next page, so it is measured from the
            // top, or from below the next name field when that page has one.
            if (s.pageBreak) {
                y = 0;
                if (GetPageNameField(s.p + 1) && s.n < m_NameLayer.GetChildCount())
                    y = BoxHeight(m_NameLayer.GetEditChild(s.n), 0);
            }
            c.y = y;
            c.nLineSpacing = spacing;
            c.nLetterSpacing = letter;
            if (pPass)
                MeasureChild(pPass, i, child, s, pDC, pMapper, &c);
            else
                child->Layout(pDC, pMapper, &c);
        }
        // Hidden children are still laid out above, but they take no room and break no page.
        if (!child->IsVisible()) continue;
        if (!place) {
            // While measuring, the sheet's width grows to its widest child and its height sums the
            // children.
            if (child->m_Layout.nWidth > m_Layout.nWidth) m_Layout.nWidth = child->m_Layout.nWidth;
            m_Layout.nHeight += child->m_Layout.nHeight;
        }
        const int boxes = BoxCount(child);
        for (int b = 0; ok && b < boxes; ++b) ok = placeBox(child, b);
        // The break is only noted here and carried out when another box follows, so a page break
        // at the end adds no empty page.
        if (NodeTypeOf(child) == NodeCode::EditKaiPage && boxes > 0) s.pageBreak = true;
    }
    *pPages = ok ? s.p : -1;
}

void CEditPrint::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    RelayoutPass pass;
    // The pass object lives on this stack frame, so LayoutPass must reset m_pPass before it
    // returns.
    LayoutPass(pDC, pMapper, pCtx, &pass);
}

// The name fields of pages that exist show, the others hide; true when one came back and the
// sheet must be measured once more.
bool CEditPrint::ShowNameFields(int pages) {
    const int M = m_NameLayer.GetChildCount();
    // With 3 fields and 2 pages, field 2 is hidden. No second measuring is asked for on this path.
    if (pages < M) {
        for (int k = pages; k < M; ++k) m_NameLayer.GetEditChild(k)->m_Layout.nHidden = 2;
        return false;
    }
    bool changed = false;
    for (int k = 0; k < M; ++k) {
        CEditNode* f = m_NameLayer.GetEditChild(k);
        if (f->m_Layout.nHidden) {
            f->m_Layout.nHidden = 0;
            // The field's measure dates from before it was hidden, so its whole subtree has to be
            // measured again.
            f->SetRelayoutDeep(TRUE);
            changed = true;
        }
    }
    return changed;
}

// One measuring pass. With an earlier layout in the pass (a relayout), children found unchanged
// at their old starting place keep their measure; the name fields are measured as always.
void CEditPrint::LayoutPass(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx, RelayoutPass* pPass) {
    // Groups the sentences of one question part by their two indices, so that ShareIndent need not
    // search the whole sheet for each of them.
    std::unordered_map<PartKey, std::vector<CEditSentence*>, PartKeyHash> cache;
    std::unordered_map<std::string, std::unique_ptr<CFont>> fonts;
    std::unordered_map<std::string, std::unique_ptr<CFont>>* outerFonts = m_pFontCache;
    RelayoutPass* outerPass = m_pPass;
    // A layout started from within another one keeps using the outer font cache, so handles
    // already given out stay valid until the outermost pass ends.
    if (!m_pFontCache) m_pFontCache = &fonts;
    if (m_pMemo) {
        // Until this pass is done and arranged the records do not describe the sheet.
        m_pMemo->measured = m_pMemo->arranged = false;
        m_pMemo->useArrangeMask = false;
    }
    try {
        Geometry g;
        GetGeometry(&g);
        const int W = g.W, H = g.H;
        // The text width is the least the sheet reports; Paginate widens it for broader children.
        m_Layout.nWidth = W;
        m_Layout.nHeight = 0;

        for (int i = 0; i < GetChildCount(); ++i) {
            CEditNode* c = GetEditChild(i);
            if (NodeTypeOf(c) != NodeCode::EditSentence) continue;
            CEditSentence* s = static_cast<CEditSentence*>(c);
            cache[PartKey{s->m_nBigIndex, s->m_nSmallIndex}].push_back(s);
        }
        m_pPartCache = &cache;

        {
            // The template and the name fields span the whole text area and are measured before
            // Paginate, which needs the fields' heights to start a page.
            EDIT_LAYOUT_CONTEXT nc = ZeroLayoutContext();
            nc.nAvailWidth = nc.nFullWidth = nc.nColumnWidth = W;
            nc.nAvailHeight = nc.nColumnHeight = H;
            nc.nPage = nc.nColumn = 1;
            nc.nLineSpacing = g.spacing;
            nc.nLetterSpacing = g.letter;
            {
                EDIT_LAYOUT_CONTEXT c = nc;
                m_NameTemplate.Layout(pDC, pMapper, &c);
            }
            for (int i = 0; i < m_NameLayer.GetChildCount(); ++i) {
                // A fresh copy for each field keeps what one layout does to the context from
                // reaching the next.
                EDIT_LAYOUT_CONTEXT c = nc;
                m_NameLayer.GetEditChild(i)->Layout(pDC, pMapper, &c);
            }
        }

        int pages = 1;
        m_pPass = pPass;
        Paginate(false, &pages, pDC, pMapper, pMapper ? pMapper->m_bVertical : 0, pPass);
        m_pPass = outerPass;
        m_pPartCache = nullptr;
        if (pages < 1) pages = 1;
        // A pass without an earlier layout measured all the children; a relayout counts only those
        // it did measure.
        m_nLastMeasured = pPass->pOld ? pPass->measured : GetChildCount();

        // Where the arrangement will stop short, the boxes after it stay as a whole layout
        // leaves them.
        if (pPass->stops && pPass->pOld) {
            // The nested call begins a pass without an earlier layout, so it cannot take this
            // branch again.
            Layout(pDC, pMapper, pCtx);
        } else if (ShowNameFields(pages) && m_nLayoutDepth == 0) {
            // The whole layout again; it keeps its own records.
            ++m_nLayoutDepth;
            Layout(pDC, pMapper, pCtx);
            --m_nLayoutDepth;
        } else {
            if (!m_pMemo) m_pMemo.reset(new LayoutMemo);
            LayoutMemo& memo = *m_pMemo;
            GetLayoutInputs(&memo.inputs, pMapper);
            memo.children.swap(pPass->records);
            // Where the children are those of the layout before, in its order, so is its index.
            bool same =
                pPass->pOld && pPass->pOldIndex && pPass->pOld->children.size() == memo.children.size();
            for (size_t i = 0; same && i < memo.children.size(); ++i)
                same = pPass->pOld->children[i].node == memo.children[i].node;
            // The index maps a node to its position. It can be taken over only if the same nodes
            // stand in the same order, which the loop above checks one by one.
            if (same) {
                memo.index.swap(*pPass->pOldIndex);
            } else {
                memo.index.clear();
                memo.index.reserve(memo.children.size());
                for (size_t i = 0; i < memo.children.size(); ++i) memo.index[memo.children[i].node] = (int)i;
            }
            memo.arrange.swap(pPass->arrange);
            memo.edited.clear();
            // Only a relayout may skip children in the next Arrange; after a whole layout all of
            // them are placed.
            memo.useArrangeMask = pPass->pOld != nullptr;
            memo.measured = memo.children.size() == (size_t)GetChildCount();
        }
        m_Layout.bRelayout = 0;
    } catch (...) {
    }
    // Repeated after the try block, because an exception can leave these pointers at the caches of
    // this frame, which are about to go.
    m_pPass = outerPass;
    m_pPartCache = nullptr;
    m_pFontCache = outerFonts;
}

// Hands out one font for all nodes with equal font data. The cache owns the font, so the caller
// must not delete it or keep the handle beyond the layout. Null is returned outside a layout pass.
HFONT CEditPrint::CachedLayoutFont(CEditNode* pNode) {
    if (!m_pFontCache || !pNode) return nullptr;
    try {
        LOGFONTA lf;
        pNode->PrepareLayoutLogFont(&lf);
        const size_t faceLen = strnlen(lf.lfFaceName, LF_FACESIZE);
        // The key is the raw bytes in front of the face name plus the name up to its terminator.
        // Bytes after the terminator may differ between equal fonts and would split the cache.
        std::string key(reinterpret_cast<const char*>(&lf), offsetof(LOGFONTA, lfFaceName));
        key.append(lf.lfFaceName, faceLen);
        std::unique_ptr<CFont>& slot = (*m_pFontCache)[key];
        if (!slot) {
            std::unique_ptr<CFont> font(new CFont);
            // On failure the slot stays empty, so the next request for this font tries again.
            if (!font->CreateFontIndirect(&lf)) return nullptr;
            slot = std::move(font);
        }
        return (HFONT)slot->GetSafeHandle();
    } catch (...) {
        return nullptr;
    }
}

int CEditPrint::Arrange(EDIT_LAYOUT_CONTEXT*, int vertical) {
    try {
        int pages = 0;
        Paginate(true, &pages, nullptr, nullptr, vertical);
        // Paginate reports -1 when it had to stop at a page without a name field; the earlier page
        // count then stays.
        if (pages > 0) m_nPageCount = pages;
        if (m_pMemo) {
            // The records describe the sheet only if the measuring before this was complete.
            m_pMemo->arranged = m_pMemo->measured;
            // The mask serves a single arrangement; another Arrange without a new layout places
            // every child.
            m_pMemo->useArrangeMask = false;
        }
    } catch (...) {
    }
    return 0;
}

void CEditPrint::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        for (int i = 0; i < m_NameLayer.GetChildCount(); ++i)
            m_NameLayer.GetEditChild(i)->Draw(pDC, pMapper, pCtx);
        for (int i = 0; i < GetChildCount(); ++i) GetEditChild(i)->Draw(pDC, pMapper, pCtx);
    } catch (...) {
    }
}

void CEditPrint::ShareIndent(CEditSentence* pText, int indent) {
    // The running pass is told as well, so it knows which sentence shared an indent.
    if (m_pPass) m_pPass->Shared(pText, indent);
    if (m_pPartCache) {
        auto it = m_pPartCache->find(PartKey{pText->m_nBigIndex, pText->m_nSmallIndex});
        if (it != m_pPartCache->end())
            for (CEditSentence* s : it->second) s->m_nSharedIndent = indent;
        // Set separately, because the cache holds only direct children of the sheet and this
        // sentence may not be one of them.
        pText->m_nSharedIndent = indent;
        return;
    }
    // Outside a layout there is no cache, so the sentences with the same two indices are found by
    // a walk over the children.
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* c = GetEditChild(i);
        if (NodeTypeOf(c) != NodeCode::EditSentence) continue;
        CEditSentence* s = static_cast<CEditSentence*>(c);
        if (s->m_nBigIndex == pText->m_nBigIndex && s->m_nSmallIndex == pText->m_nSmallIndex)
            s->m_nSharedIndent = indent;
    }
}

// --- printing ---

void CEditPrint::ArrangePrintPage(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    // The boxes of the page now stand where the paper has them, not where the sheet does.
    SettleMoves();
    ForgetLayout();
    try {
        const int page = pCtx->nPage;
        Geometry g;
        GetGeometry(&g);
        const int W = g.W, H = g.H, C = g.C, gap = g.gap, Wc = g.Wc;
        int c = 0, cx = 0, rx = 0, ry = 0, rh = 0, pw = 0, nf = 0, inColumn = 0;
        bool underName = false;
        auto put = [&](CEditNode* node, int box, int h, int w, int chosen) {
            EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
            ctx.nAvailWidth = chosen - rx;
            ctx.nFullWidth = chosen;
            ctx.nAvailHeight = H;
            ctx.nPage = page;
            ctx.nBox = box;
            // Paper coordinates: unlike Paginate, this adds neither the page gaps nor the pages
            // above.
            ctx.x = ClampCoordinate((long long)g.left + cx + rx);
            ctx.y = ClampCoordinate((long long)g.top + ry);
            ctx.nLineSpacing = g.spacing;
            ctx.nLetterSpacing = g.letter;
            node->Arrange(&ctx, vertical);
            pw = w;
            if (h > rh) rh = h;
        };
        if (GetPageNameField(page)) {
            for (int k = 0; k < m_NameLayer.GetChildCount(); ++k) {
                CEditNode* f = m_NameLayer.GetEditChild(k);
                // The page number comes from the last arrangement of the sheet; it picks the field
                // that was placed on this page.
                if (f->m_Layout.nPage != page || !f->IsVisible()) continue;
                const int h = BoxHeight(f, 0);
                put(f, 0, h, W, W);
                nf = h;
                underName = true;
                break;
            }
        }
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditNode* child = GetEditChild(i);
            if (!child->IsVisible() || !(NodeTypeOf(child) & NodeBits::Container)) continue;
            CEditContainer* cont = static_cast<CEditContainer*>(child);
            for (int b = 0; b < cont->GetBoxCount(); ++b) {
                // Which boxes belong to the page is already settled, so this walk only finds their
                // places and never opens another page.
                if (cont->GetBox(b)->m_Layout.nPage != page) continue;
                const int h = BoxHeight(child, b), w = BoxWidth(child, b);
                // The same column test as in Paginate, and the two have to be changed together if
                // printed columns are to match the sheet.
                if (ry + rh + h > H && inColumn > 0) {
                    if (++c >= C) {
                        c = 0;
                        cx = 0;
                    } else {
                        cx += gap + Wc;
                    }
                    rx = rh = pw = 0;
                    ry = nf;
                    inColumn = 0;
                }
                // As on the sheet: a box too tall for the room below the name field stands in
                // the next column.
                if (underName && ry + rh + h > H && c + 1 < C) {
                    ++c;
                    cx += gap + Wc;
                    rx = rh = pw = 0;
                    ry = nf;
                }
                underName = false;
                // A name field has left pw at the full width, so the first box with any width
                // opens a row below it.
                if (rx + pw + w > Wc) {
                    ry += rh;
                    rx = rh = 0;
                } else {
                    rx += pw;
                }
                put(child, b, h, w, Wc);
                ++inColumn;
            }
        }
    } catch (...) {
    }
}

void CEditPrint::DrawPrintPage(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    SettleMoves();
    try {
        const int page = pCtx->nPage;
        if (GetPageNameField(page)) {
            for (int k = 0; k < m_NameLayer.GetChildCount(); ++k) {
                CEditNode* f = m_NameLayer.GetEditChild(k);
                if (f->m_Layout.nPage != page) continue;
                EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
                f->Draw(pDC, pMapper, &c);
            }
        }
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditNode* child = GetEditChild(i);
            if (!(NodeTypeOf(child) & NodeBits::Container)) continue;
            CEditContainer* cont = static_cast<CEditContainer*>(child);
            // A child with no box on this page is passed over before the search for its seed.
            bool onPage = false;
            for (int b = 0; b < cont->GetBoxCount() && !onPage; ++b)
                onPage = cont->GetBox(b)->m_Layout.nPage == page;
            if (!onPage) continue;
            // The search runs backwards to the last sub-node that stands on an earlier page, the
            // point from which this page's drawing goes on. It stays null when the child begins on
            // this page.
            CEditNode* seed = nullptr;
            for (int k = child->GetChildCount() - 1; k >= 0; --k) {
                CEditNode* sub = child->GetEditChild(k);
                if (sub->m_Layout.nPage < page) {
                    seed = sub;
                    break;
                }
            }
            for (int b = 0; b < cont->GetBoxCount(); ++b) {
                if (cont->GetBox(b)->m_Layout.nPage != page) continue;
                // The second entry limits the drawing to box b.
                LONG filter[2] = {0, b};
                EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
                c.pFilter = filter;
                c.pLastDrawn = seed;
                child->Draw(pDC, pMapper, &c);
                // What one box leaves in pLastDrawn is the starting point for the next, so the
                // boxes have to be drawn in order.
                seed = c.pLastDrawn;
            }
        }
    } catch (...) {
    }
}

// --- hit tests ---

CEditNode* CEditPrint::HitTest(int x, int y, int* pAfter) {
    try {
        const int n = GetChildCount();
        for (int i = 0; i < n; ++i) {
            CEditNode* c = GetEditChild(i);
            if (!c->IsVisible()) continue;
            if (CEditNode* hit = c->HitTest(x, y, pAfter)) return hit;
        }
        for (int i = 0; i < n; ++i) {
            CEditNode* c = GetEditChild(i);
            if (!c->IsVisible() || !(NodeTypeOf(c) & NodeBits::Container)) continue;
            CEditContainer* cont = static_cast<CEditContainer*>(c);
            for (int b = 0; b < cont->GetBoxCount(); ++b) {
                const RECT& r = cont->GetBox(b)->m_Layout.rcNode;
                if (r.top < y && y < r.bottom) {
                    // With a box that starts at 1000, a click at x = 400 is tested again at 1001,
                    // just inside the left edge.
                    if (x < r.left) return c->HitTest(r.left + 1, y, pAfter);
                    // The first box at this height is not to the right of the point, so the search
                    // turns to the last one from the end.
                    goto backward;
                }
            }
        }
    backward:
        for (int i = n - 1; i >= 0; --i) {
            CEditNode* c = GetEditChild(i);
            if (!c->IsVisible() || !(NodeTypeOf(c) & NodeBits::Container)) continue;
            CEditContainer* cont = static_cast<CEditContainer*>(c);
            for (int b = cont->GetBoxCount() - 1; b >= 0; --b) {
                const RECT& r = cont->GetBox(b)->m_Layout.rcNode;
                if (r.top < y && y < r.bottom) {
                    if (r.right < x) return c->HitTest(r.right - 1, y, pAfter);
                    // The point lies inside the box's width or in a gap to its left, and no node
                    // was hit there.
                    return nullptr;
                }
            }
        }
    } catch (...) {
    }
    return nullptr;
}

CEditNode* CEditPrint::HitTestField(int x, int y, BOOL* pAfter) {
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* c = GetEditChild(i);
        if (!c->IsVisible()) continue;
        const RECT& r = c->m_Layout.rcNode;
        // The right and bottom edges are outside, so two fields that touch never both claim a
        // point.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            // Between 100 and 200 the middle is 150: x = 151 counts as after the field, x = 150
            // does not.
            if (pAfter) *pAfter = x > r.left + (r.right - r.left) / 2;
            return c;
        }
    }
    return nullptr;
}

CEditNode* CEditPrint::HitTestFloating(int x, int y, int* pAfter) {
    for (int i = 0; i < m_NameLayer.GetChildCount(); ++i) {
        CEditNode* f = m_NameLayer.GetEditChild(i);
        // The answer is the name field as a whole, not the inner node that was hit.
        if (f->HitTest(x, y, pAfter)) return f;
    }
    return nullptr;
}

namespace {

bool FindWideTable(CEditNode* p, int columnWidth) {
    for (int i = 0; i < p->GetChildCount(); ++i) {
        CEditNode* c = p->GetEditChild(i);
        if (!c->IsVisible()) continue;
        if (NodeTypeOf(c) == NodeCode::EditTable) {
            if (c->m_Layout.rcNode.right - c->m_Layout.rcNode.left > columnWidth) return true;
            // A table that fits is not searched further, so tables nested in it are not measured.
            continue;
        }
        if (FindWideTable(c, columnWidth)) return true;
    }
    return false;
}

} // namespace

// Answers for a column count that need not be the current one. With W = 17000 and a gap of 1000, 2
// columns are 8000 wide, so a table 9000 wide gives TRUE.
BOOL CEditPrint::HasOverflowingTable(int columns) {
    if (columns <= 1) return FALSE;
    // Widths are read from the arranged rectangles, so moves still owed are settled first.
    SettleMoves();
    Geometry g;
    GetGeometry(&g);
    const int Wc = Geometry::ColumnWidth(g.W, columns, g.gap);
    return FindWideTable(this, Wc) ? TRUE : FALSE;
}

CEditNode* CEditPrint::FindEmptyFloat() {
    CEditNode* found = nullptr;
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* p = GetEditChild(i);
        if (NodeTypeOf(p) != NodeCode::EditSentence) continue;
        for (int k = 0; k < p->GetChildCount(); ++k) {
            CEditNode* f = p->GetEditChild(k);
            // One child at most still counts as empty.
            if (NodeTypeOf(f) == NodeCode::EditFloat && f->GetChildCount() <= 1) {
                found = f;
                // This ends the search in one sentence only. A later sentence with an empty float
                // replaces the result, so the last such sentence wins.
                break;
            }
        }
    }
    return found;
}

// --- file lists ---

void CEditPrint::SetFilePath(const char* path) {
    m_strPath = path ? path : "";
    const std::string& s = m_strPath.str();
    // Either slash may end the folder part: "C:\work\test.dat" gives the drive "C:", the folder
    // "\work\", the name "test" and the extension ".dat".
    const size_t slash = s.find_last_of("/\\");
    std::string dir = slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? s : s.substr(slash + 1);
    std::string drive;
    if (dir.size() >= 2 && dir[1] == ':') {
        drive = dir.substr(0, 2);
        dir = dir.substr(2);
    }
    // The dot is looked for in the name alone, so a dot in a folder name does not count as an
    // extension.
    const size_t dot = name.find_last_of('.');
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    if (dot != std::string::npos) name = name.substr(0, dot);
    m_strDrive = CString(drive);
    m_strDir = CString(dir);
    m_strFileName = CString(name);
    m_strExt = CString(ext);
}

// A path added here is removed from disk by DeleteTempFiles, so it must never name a file the user
// wants to keep.
void CEditPrint::AddLoadedFile(const char* path) {
    m_LoadedFiles.push_back(CString(path ? path : ""));
}

void CEditPrint::DeleteTempFiles() {
    // The list itself is kept, and the result of remove is ignored, so a path that no longer
    // exists does no harm.
    for (const CString& f : m_LoadedFiles) remove(f);
}

void CEditPrint::AddWrittenFile(const char* path) {
    m_WrittenFiles.push_back(CString(path ? path : ""));
}

void CEditPrint::ClearWrittenFiles() {
    // Forgets the paths but leaves the files on disk; DeleteWrittenFiles does the reverse.
    m_WrittenFiles.clear();
}

void CEditPrint::DeleteWrittenFiles() {
    for (const CString& f : m_WrittenFiles) remove(f);
}

void CEditPrint::SetPartIndex(CQMXMLNode* pIndex) {
    // The sheet owns the index and frees the old one. Setting the same pointer again must do
    // nothing, or the index would be deleted and still be kept.
    if (pIndex == m_pPartIndex) return;
    delete m_pPartIndex;
    m_pPartIndex = pIndex;
}

// --- retired nodes ---

void CEditPrint::SetRetiredNodeSink(RetiredNodeSink sink, void* pContext) {
    m_pfnRetiredSink = sink;
    m_pRetiredContext = pContext;
    if (!sink) return;
    // Nodes collected before there was a sink are handed over at once. The list is emptied first,
    // so they are not deleted again by the destructor.
    for (CEditNode* p : TakeRetiredNodes()) sink(pContext, p);
}

void CEditPrint::RetireNode(CEditNode* pNode) {
    if (!pNode) return;
    // With a sink the node goes straight to it and is not kept here.
    if (m_pfnRetiredSink) {
        m_pfnRetiredSink(m_pRetiredContext, pNode);
        return;
    }
    for (CEditNode* p : m_Retired)
        if (p == pNode) return;
    m_Retired.push_back(pNode);
}

std::vector<CEditNode*> CEditPrint::TakeRetiredNodes() {
    std::vector<CEditNode*> out;
    // The swap leaves the list empty, so the caller is now responsible for the nodes.
    out.swap(m_Retired);
    return out;
}
