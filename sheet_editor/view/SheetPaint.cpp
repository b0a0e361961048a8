#include "sheet_editor/view/SheetPaint.h"

#include "model/draw/Caret.h"
#include "model/draw/GdiResourceSet.h"
#include "model/draw/Mapper.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/SheetTypes.h"
#include "platform/gdi/Gdi.h"

CEditPrint* SheetRootOf(CEditNode* pRoot) {
    if (NodeTypeOf(pRoot) != NodeCode::EditPrint) return nullptr;
    return static_cast<CEditPrint*>(pRoot);
}

BOOL LayoutSheetOn(CDC* pDC, CEditMapper* pMapper, CEditNode* pRoot) {
    CEditPrint* sheet = SheetRootOf(pRoot);
    if (!pDC || !pMapper || !sheet) return FALSE;
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(2540, 2540);
    pDC->SetViewportExt(96, 96);
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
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
    }
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    pRoot->Draw(pDC, pMapper, &ctx);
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
