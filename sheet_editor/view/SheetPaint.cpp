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
    RECT r = pChild->m_Layout.rcNode;
    if (NodeTypeOf(pChild) & NodeBits::Container) {
        CEditContainer* c = static_cast<CEditContainer*>(pChild);
        for (int b = 0; b < c->GetBoxCount(); ++b) r = Union(r, c->GetBox(b)->m_Layout.rcNode);
    }
    return r;
}

BOOL Meets(const RECT& a, const RECT& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The sheet's own drawing, less what lies outside the clip: a screen shows one or two pages of
// a sheet that may have fifty.
void DrawSheetContent(CDC* pDC, CEditMapper* pMapper, CEditPrint* pSheet, const RECT& clip) {
    RECT area = clip;
    pMapper->DeviceToDocRect(&area);
    area = RECT{area.left - kDrawSlack, area.top - kDrawSlack, area.right + kDrawSlack,
                area.bottom + kDrawSlack};
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    for (int i = 0; i < pSheet->m_NameLayer.GetChildCount(); ++i)
        pSheet->m_NameLayer.GetEditChild(i)->Draw(pDC, pMapper, &ctx);
    for (int i = 0; i < pSheet->GetChildCount(); ++i) {
        CEditNode* child = pSheet->GetEditChild(i);
        if (Meets(ExtentOf(child), area)) child->Draw(pDC, pMapper, &ctx);
    }
}

} // namespace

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
    const int top = nPage * pSheet->m_nPageGapY + (nPage - 1) * page.cy;
    return RECT{left, top, left + page.cx, top + page.cy};
}

void SetSheetMapping(CDC* pDC, const CEditMapper& mapper) {
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetViewportExt(mapper.m_nXNum, mapper.m_nYNum);
    pDC->SetWindowExt(mapper.m_nXDen, mapper.m_nYDen);
}

POINT SetSheetScreenOrigin(CDC* pDC, BOOL bVertical, int nClientWidth) {
    pDC->SetMapMode(MM_TEXT);
    const POINT origin{bVertical ? -nClientWidth : 0, 0};
    pDC->SetWindowOrg(origin.x, origin.y);
    return origin;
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
    pRoot->DrawSelection(pDC, pMapper, pCaret);
    if (pCaret->m_pNode && NodeTypeOf(pCaret->m_pNode->GetParent()) != NodeCode::EditSentence)
        DrawCaretBoxFrame(pDC, *pMapper, pCaret);
}

void DrawCaretBoxFrame(CDC* pDC, const CEditMapper& mapper, CEditCaret* pCaret) {
    CEditNode* box = pCaret && pCaret->m_pNode ? pCaret->m_pNode->GetEditParent() : nullptr;
    if (!pDC || !box) return;
    RECT rc = box->m_Layout.rcNode;
    mapper.DocToDeviceRect(&rc);
    rc.left -= 1;
    rc.top -= 1;
    rc.right += 2;
    rc.bottom += 2;
    const int oldRop = pDC->SetROP2(R2_XORPEN);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->FrameRect(&rc, GetHalftoneBrush());
    if (oldBrush) pDC->SelectObject(oldBrush);
    pDC->SetROP2(oldRop);
}
