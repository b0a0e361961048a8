/*
 * Lays out the sheet, draws its pages and works out which part an edit has changed. LayoutSheetOn
 * must have placed the nodes before DrawSheet or the extent tests read their rectangles. Around an
 * edit, RecordSheetPaintState is called first, then the relayout, then ChangedSheetArea, which
 * compares the two states. Layout and page rectangles are in sheet units, while clips are in
 * device units and pass through the mapper.
 */
#include "sheet_editor/view/SheetPaint.h"

#include "model/draw/Caret.h"
#include "model/draw/GdiResourceSet.h"
#include "model/draw/Mapper.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/SheetTypes.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>

namespace {

// Room round a paragraph's boxes for what it draws outside them (its part label stands 10 mm
// to the left, furigana and overhangs reach a little beyond the lines).
const int kDrawSlack = 2000;

RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Where a child of the sheet stands: the union of its boxes, or its own rectangle.
RECT ExtentOf(CEditNode* pChild) {
    // The node's own rectangle starts the union, so a container without boxes still has an extent.
    RECT r = pChild->m_Layout.rcNode;
    if (NodeTypeOf(pChild) & NodeBits::Container) {
        CEditContainer* c = static_cast<CEditContainer*>(pChild);
        for (int b = 0; b < c->GetBoxCount(); ++b) r = Union(r, c->GetBox(b)->m_Layout.rcNode);
    }
    return r;
}

BOOL Meets(const RECT& a, const RECT& b) {
    // Edges count as part of both rectangles: one ending at 100 meets one starting at 100.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The sheet's own drawing, less what lies outside the clip: a screen shows one or two pages of
// a sheet that may have fifty.
void DrawSheetContent(CDC* pDC, CEditMapper* pMapper, CEditPrint* pSheet, const RECT& clip) {
    RECT exact = clip;
    pMapper->DeviceToDocRect(&exact);
    const RECT area = RECT{exact.left - kDrawSlack, exact.top - kDrawSlack, exact.right + kDrawSlack,
                           exact.bottom + kDrawSlack};
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    // The name fields are drawn before the draw area is set, so they are neither skipped nor
    // trimmed by it.
    for (int i = 0; i < pSheet->m_NameLayer.GetChildCount(); ++i)
        pSheet->m_NameLayer.GetEditChild(i)->Draw(pDC, pMapper, &ctx);
    // The characters of a paragraph that reaches into the area are left out where they do not.
    ctx.pDrawArea = &exact;
    for (int i = 0; i < pSheet->GetChildCount(); ++i) {
        CEditNode* child = pSheet->GetEditChild(i);
        if (Meets(ExtentOf(child), area)) child->Draw(pDC, pMapper, &ctx);
    }
}

RECT Grown(const RECT& r, int d) {
    return RECT{r.left - d, r.top - d, r.right + d, r.bottom + d};
}

BOOL SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The frame round the caret's box, when one is drawn.
RECT CaretFrameOf(CEditCaret* pCaret) {
    CEditNode* node = pCaret ? pCaret->m_pNode : nullptr;
    // An all-zero rectangle stands for no frame here, and ChangedSheetArea tests for exactly that
    // value. A caret whose node sits directly in a paragraph has none.
    if (!node || NodeTypeOf(node->GetParent()) == NodeCode::EditSentence) return RECT{0, 0, 0, 0};
    CEditNode* box = node->GetEditParent();
    return box ? box->m_Layout.rcNode : RECT{0, 0, 0, 0};
}

// The caret stands inside one of the sheet's paragraphs, and nothing is selected.
BOOL CaretInParagraphs(CEditPrint* pSheet, CEditCaret* pCaret) {
    if (!pCaret || !pCaret->m_pNode || pCaret->m_pAnchor) return FALSE;
    for (CEditNode* n = pCaret->m_pNode; n; n = n->GetEditParent())
        if (n->GetParent() == pSheet) return TRUE;
    return FALSE;
}

} // namespace

void RecordSheetPaintState(CEditPrint* pSheet, CEditCaret* pCaret, SheetPaintState* pOut) {
    pOut->children.clear();
    pOut->names.clear();
    pOut->known = pSheet && CaretInParagraphs(pSheet, pCaret);
    if (!pOut->known) return;
    pOut->pages = pSheet->m_nPageCount;
    pOut->frame = CaretFrameOf(pCaret);
    pOut->children.reserve((size_t)pSheet->GetChildCount());
    for (int i = 0; i < pSheet->GetChildCount(); ++i) {
        CEditNode* c = pSheet->GetEditChild(i);
        pOut->children.emplace_back(c, ExtentOf(c));
    }
    for (int k = 0; k < pSheet->m_NameLayer.GetChildCount(); ++k)
        pOut->names.push_back(ExtentOf(pSheet->m_NameLayer.GetEditChild(k)));
}

BOOL ChangedSheetArea(CEditPrint* pSheet, CEditCaret* pCaret, const SheetPaintState& before, RECT* pArea) {
    *pArea = RECT{0, 0, 0, 0};
    if (!pSheet || !before.known || !CaretInParagraphs(pSheet, pCaret)) return FALSE;
    if (pSheet->m_nPageCount != before.pages) return FALSE;
    if ((int)before.names.size() != pSheet->m_NameLayer.GetChildCount()) return FALSE;
    // Name fields are compared by place alone; one that moved gives up on a partial repaint.
    for (size_t k = 0; k < before.names.size(); ++k)
        if (!SameRect(before.names[k], ExtentOf(pSheet->m_NameLayer.GetEditChild((int)k)))) return FALSE;
    bool any = false;
    // The first rectangle is taken as it is, because a union with the zeroed start value would
    // stretch the area to the sheet's origin.
    auto add = [&](const RECT& r) {
        const RECT g = Grown(r, kDrawSlack);
        *pArea = any ? Union(*pArea, g) : g;
        any = true;
    };
    // Children keep their order; a walk of both lists together finds the ones gone.
    size_t old = 0;
    for (int i = 0; i < pSheet->GetChildCount(); ++i) {
        CEditNode* c = pSheet->GetEditChild(i);
        // The recorded pointers are compared and never followed, since the edit may have freed
        // those nodes. With A B C before and A X C now, X is not found and is added as new without
        // moving the old position; C is then found past B, and B's old place is added as gone.
        size_t at = old;
        while (at < before.children.size() && before.children[at].first != c) ++at;
        const RECT now = ExtentOf(c);
        if (at == before.children.size()) {
            add(now); // new
            continue;
        }
        for (; old < at; ++old) add(before.children[old].second);
        ++old;
        const RECT& was = before.children[at].second;
        // A paragraph is left out only when it was kept and its extent is the same; otherwise both
        // the old and the new place need painting.
        if (!pSheet->IsKeptInPlace(i) || !SameRect(was, now)) {
            add(was);
            add(now);
        }
    }
    for (; old < before.children.size(); ++old) add(before.children[old].second);
    const RECT frame = CaretFrameOf(pCaret);
    if (!SameRect(frame, before.frame)) {
        if (!SameRect(before.frame, RECT{0, 0, 0, 0})) add(before.frame);
        if (!SameRect(frame, RECT{0, 0, 0, 0})) add(frame);
    }
    return TRUE;
}

CEditPrint* SheetRootOf(CEditNode* pRoot) {
    if (NodeTypeOf(pRoot) != NodeCode::EditPrint) return nullptr;
    return static_cast<CEditPrint*>(pRoot);
}

BOOL LayoutSheetOn(CDC* pDC, CEditMapper* pMapper, CEditNode* pRoot, BOOL bEdited) {
    CEditPrint* sheet = SheetRootOf(pRoot);
    if (!pDC || !pMapper || !sheet) return FALSE;
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(2540, 2540);
    // 96 pixels cover 2540 units, one inch in hundredths of a millimetre, so text measures the
    // same at any zoom. The saved state puts the caller's mapping back afterwards.
    pDC->SetViewportExt(96, 96);
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    if (bEdited)
        sheet->LayoutEdited(pDC, pMapper, &ctx);
    else
        sheet->Layout(pDC, pMapper, &ctx);
    pDC->RestoreDC(saved);
    sheet->Arrange(&ctx, pMapper->m_bVertical);
    return TRUE;
}

RECT SheetPageRect(CEditPrint* pSheet, int nPage) {
    SIZE page;
    pSheet->GetPageSize(&page);
    const int left = pSheet->m_nPageGapX;
    // With a gap of 500 and a page height of 29700, page 1 starts at 500 and page 2 at 2 * 500 +
    // 29700 = 30700.
    const int top = nPage * pSheet->m_nPageGapY + (nPage - 1) * page.cy;
    return RECT{left, top, left + page.cx, top + page.cy};
}

void SetSheetMapping(CDC* pDC, const CEditMapper& mapper) {
    // The mode comes first, because GDI ignores extents set while the context is in MM_TEXT.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetViewportExt(mapper.m_nXNum, mapper.m_nYNum);
    pDC->SetWindowExt(mapper.m_nXDen, mapper.m_nYDen);
}

POINT SetSheetScreenOrigin(CDC* pDC, BOOL bVertical, int nClientWidth) {
    pDC->SetMapMode(MM_TEXT);
    // With a client width of 800 the origin is -800: logical x -800 falls on the left edge and x 0
    // on the right.
    const POINT origin{bVertical ? -nClientWidth : 0, 0};
    pDC->SetWindowOrg(origin.x, origin.y);
    return origin;
}

BOOL ExcludeSheetPaper(CDC* pDC, const CEditMapper& mapper, CEditNode* pRoot, const RECT& clip) {
    CEditPrint* sheet = SheetRootOf(pRoot);
    if (!pDC || !sheet || mapper.m_bVertical) return FALSE;
    for (int page = 1; page <= sheet->m_nPageCount; ++page) {
        RECT rc = SheetPageRect(sheet, page);
        mapper.DocToDeviceRect(&rc);
        if (rc.right > clip.left && rc.left < clip.right && rc.bottom > clip.top && rc.top < clip.bottom)
            pDC->ExcludeClipRect(&rc);
    }
    return TRUE;
}

void DrawSheet(CDC* pDC, CEditMapper* pMapper, CEditNode* pRoot, CEditCaret* pCaret) {
    if (!pDC || !pMapper || !pRoot) return;
    RECT clip;
    const int clipKind = pDC->GetClipBox(&clip);
    if (clipKind == ERROR || clipKind == NULLREGION) return;
    if (CEditPrint* sheet = SheetRootOf(pRoot)) {
        CBrush paper(RGB(255, 255, 255));
        for (int page = 1; page <= sheet->m_nPageCount; ++page) {
            RECT rc = SheetPageRect(sheet, page);
            pMapper->DocToDeviceRect(&rc);
            pDC->FillRect(&rc, &paper);
        }
        DrawSheetContent(pDC, pMapper, sheet, clip);
    } else {
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        pRoot->Draw(pDC, pMapper, &ctx);
    }
    if (pDC->IsPrinting() || !pCaret) return;
    // Painting does not settle pending moves beforehand, so a selection, which can span paragraphs
    // outside the clip, has them settled here.
    if (CEditPrint* sheet = SheetRootOf(pRoot); sheet && pCaret->m_pAnchor) sheet->SettleMoves();
    pRoot->DrawSelection(pDC, pMapper, pCaret);
    if (pCaret->m_pNode && NodeTypeOf(pCaret->m_pNode->GetParent()) != NodeCode::EditSentence)
        DrawCaretBoxFrame(pDC, *pMapper, pCaret);
}
