#include "figure_editor/app/GorvanSrvrItem.h"

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/gdi/DC.h"
#include "platform/win/MulDiv.h"

IMPLEMENT_DYNAMIC(CGorvanSrvrItem, COleServerItem)

namespace {

// Figures draw at five times their object units.
constexpr int kDrawScale = 5;
// 0.01 mm per inch.
constexpr int kHimetricPerInch = 2540;
constexpr int kScreenDpi = 96;

} // namespace

CGorvanSrvrItem::CGorvanSrvrItem(CGorvanDoc* pDoc)
    : m_pDoc(pDoc), m_size(pDoc ? pDoc->GetPaperSize() : CSize(0, 0)) {}

CGorvanSrvrItem::~CGorvanSrvrItem() = default;

// Data that does not parse is refused with the parser's words and leaves the document empty;
// answered with an empty figure instead, the container would put that over the one it has.
void CGorvanSrvrItem::Serialize(CArchive& ar) {
    if (!m_pDoc || m_pDoc->GetEmbeddedItem() != this) return;
    if (ar.IsStoring()) {
        m_pDoc->Serialize(ar);
        return;
    }
    CString why;
    m_pDoc->SetParseErrorSink([&why](const CString& text) { why = text; });
    try {
        m_pDoc->Serialize(ar);
    } catch (...) {
        m_pDoc->SetParseErrorSink(nullptr);
        throw;
    }
    m_pDoc->SetParseErrorSink(nullptr);
    if (m_pDoc->LastLoadFailed()) {
        m_pDoc->DeleteAll();
        throw new COleDataException(why.IsEmpty() ? CString("the data is not a figure document") : why);
    }
}

// The extent is the document's paper as it is now: a size cached before the paper changed
// would set the paper back to it.
BOOL CGorvanSrvrItem::OnGetExtent(DVASPECT nDrawAspect, CSize& rSize) {
    if (nDrawAspect != DVASPECT_CONTENT || !m_pDoc) return FALSE;
    m_size = m_pDoc->GetPaperSize();
    int dpiX = kScreenDpi, dpiY = kScreenDpi;
    if (HDC screen = ::GetDC(nullptr)) {
        dpiX = ::GetDeviceCaps(screen, LOGPIXELSX);
        dpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    rSize = CSize(MulDiv(m_size.cx, kHimetricPerInch, dpiX), MulDiv(m_size.cy, kHimetricPerInch, dpiY));
    return TRUE;
}

// The layer gives the context the extent as its frame and viewport; the drawing sets only the
// window, paper * 5, so that the figures fill the frame.
BOOL CGorvanSrvrItem::OnDraw(CDC* pDC, CSize&) {
    if (!m_pDoc || !pDC) return TRUE;
    try {
        m_size = m_pDoc->GetPaperSize();
        const int saved = pDC->SaveDC();
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetWindowOrg(0, 0);
        pDC->SetWindowExt(m_size.cx * kDrawScale, m_size.cy * kDrawScale);
        m_pDoc->DrawAll(pDC);
        pDC->RestoreDC(saved);
    } catch (...) {
    }
    return TRUE;
}

void CGorvanSrvrItem::OnUpdate(CObject* pSender, LPARAM lHint, CObject* pHint, DVASPECT nDrawAspect) {
    if (nDrawAspect == DVASPECT_CONTENT && m_pDoc) {
        POSITION pos = m_pDoc->GetFirstViewPosition();
        if (CGorvanView* view = pos ? dynamic_cast<CGorvanView*>(m_pDoc->GetNextView(pos)) : nullptr) {
            CObList* list = m_pDoc->GetFigureList();
            for (POSITION p = list->GetHeadPosition(); p;)
                static_cast<CDrawObj*>(list->GetNext(p))->CommitInPlaceEdit(view);
        }
    }
    COleServerItem::OnUpdate(pSender, lHint, pHint, nDrawAspect);
}
