/*
 * Outlines the box around the caret's node, slightly outside its layout rectangle, and leaves the
 * DC's raster mode as it was.
 */
#include "gui/CaretBoxFrame.h"

#include "model/draw/Caret.h"
#include "model/draw/GdiResourceSet.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditNode.h"
#include "platform/gdi/DC.h"

void DrawCaretBoxFrame(CDC* pDC, const CEditMapper& mapper, CEditCaret* pCaret) {
    CEditNode* box = pCaret && pCaret->m_pNode ? pCaret->m_pNode->GetEditParent() : nullptr;
    if (!pDC || !box) return;
    RECT rc = box->m_Layout.rcNode;
    mapper.DocToDeviceRect(&rc);
    rc.left -= 1;
    rc.top -= 1;
    // FrameRect leaves out the right and bottom coordinates, so a side at 20 becomes 22 and its
    // line falls on 21.
    rc.right += 2;
    rc.bottom += 2;
    const int oldRop = pDC->SetROP2(R2_XORPEN);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->FrameRect(&rc, GetHalftoneBrush());
    if (oldBrush) pDC->SelectObject(oldBrush);
    pDC->SetROP2(oldRop);
}
