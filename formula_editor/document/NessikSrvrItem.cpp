/*
 * Hands the formula document to the OLE container as data, extent and picture. Extent and drawing
 * both renew a stale layout first and then read the root's measurements, so the two agree. Saving
 * is passed on to the document, and only while this object is its embedded item.
 */
#include "formula_editor/document/NessikSrvrItem.h"

#include "formula_editor/document/NessikDoc.h"
#include "model/draw/Mapper.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiApi.h"

IMPLEMENT_DYNAMIC(CNessikSrvrItem, COleServerItem)

CNessikSrvrItem::CNessikSrvrItem(CNessikDoc* pDoc) : m_pDoc(pDoc) {}

CNessikSrvrItem::~CNessikSrvrItem() = default;

void CNessikSrvrItem::EnsureLayout() {
    if (m_pDoc && m_pDoc->IsLayoutStale()) m_pDoc->LayoutFormula();
}

void CNessikSrvrItem::Serialize(CArchive& ar) {
    if (m_pDoc && m_pDoc->GetEmbeddedItem() == this) m_pDoc->NessikSerialize(ar);
}

BOOL CNessikSrvrItem::OnGetExtent(DVASPECT nDrawAspect, CSize& rSize) {
    if (nDrawAspect != DVASPECT_CONTENT) return FALSE;
    try {
        EnsureLayout();
        CEditMathSentence* root = m_pDoc ? m_pDoc->GetFormulaRoot() : nullptr;
        if (!root) return FALSE;
        rSize = CSize(root->m_Layout.nWidth + CNessikDoc::kExtentMargin,
                      root->m_Layout.nHeight + CNessikDoc::kExtentMargin);
        // The document keeps the same size that the container is told.
        m_pDoc->m_nWidth = rSize.cx;
        m_pDoc->m_nHeight = rSize.cy;
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL CNessikSrvrItem::OnDraw(CDC* pDC, CSize&) {
    try {
        EnsureLayout();
        CEditMathSentence* root = m_pDoc ? m_pDoc->GetFormulaRoot() : nullptr;
        if (!root || !pDC) return TRUE;
        SIZE size{root->m_Layout.nWidth + CNessikDoc::kExtentMargin,
                  root->m_Layout.nHeight + CNessikDoc::kExtentMargin};
        CEditMapper mapper;
        mapper.SetResolution(96, 96, 100);
        mapper.DocToDeviceSize(&size);
        HDC hdc = pDC->m_hDC;
        // The window extent is ignored in the fixed mapping modes, so this mode must be set first.
        SetMapMode(hdc, MM_ANISOTROPIC);
        SetWindowOrgEx(hdc, 0, 0, nullptr);
        SetWindowExtEx(hdc, size.cx, size.cy, nullptr);
        // Replaces the origin set above: coordinate 0 now lands at 0 - (-1) = 1.
        SetWindowOrgEx(hdc, -1, -1, nullptr);
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        root->Draw(pDC, &mapper, &ctx);
    } catch (...) {
    }
    return TRUE;
}
