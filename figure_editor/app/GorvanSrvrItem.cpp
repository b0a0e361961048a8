#include "figure_editor/app/GorvanSrvrItem.h"

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/afx/MemFile.h"
#include "platform/gdi/DC.h"
#include "platform/win/MulDiv.h"
#include "platform/xml/XmlLoadBounds.h"

#include <cstdlib>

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

// The document's XML as it writes it now.
std::vector<BYTE> CGorvanSrvrItem::StoreDocument() const {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    m_pDoc->Serialize(ar);
    ar.Close();
    const UINT n = (UINT)file.GetLength();
    BYTE* bits = file.Detach();
    std::vector<BYTE> bytes(bits, bits + n);
    std::free(bits);
    return bytes;
}

// A figure left as it was goes back in the bytes it came in: the reader rebuilds formulas in its
// own quoting and the writer adds default lines, so a read and a write is no identity, and the
// container would take an unchanged object for a changed one.
// Data that does not parse is refused with the parser's words and leaves the document empty;
// answered with an empty figure instead, the container would put that over the one it has.
void CGorvanSrvrItem::Serialize(CArchive& ar) {
    if (!m_pDoc || m_pDoc->GetEmbeddedItem() != this) return;
    if (ar.IsStoring()) {
        const std::vector<BYTE> now = StoreDocument();
        const std::vector<BYTE>& out = !m_loaded.empty() && now == m_loadedStored ? m_loaded : now;
        if (!out.empty()) ar.Write(out.data(), (UINT)out.size());
        return;
    }
    m_loaded.clear();
    m_loadedStored.clear();
    // The archive reads whole counts or throws at the end, so the data is taken a byte at a time.
    std::vector<BYTE> given;
    const size_t limit = GetXmlLoadLimits().fileBytes;
    try {
        for (BYTE c; given.size() <= limit; given.push_back(c)) ar.Read(&c, 1);
    } catch (CArchiveException* e) {
        e->Delete();
    }
    CMemFile file(given.data(), (UINT)given.size());
    CArchive in(&file, CArchive::load);
    in.m_pDocument = ar.m_pDocument;
    CString why;
    m_pDoc->SetParseErrorSink([&why](const CString& text) { why = text; });
    try {
        m_pDoc->Serialize(in);
    } catch (...) {
        m_pDoc->SetParseErrorSink(nullptr);
        throw;
    }
    m_pDoc->SetParseErrorSink(nullptr);
    if (m_pDoc->LastLoadFailed()) {
        m_pDoc->DeleteAll();
        throw new COleDataException(why.IsEmpty() ? CString("the data is not a figure document") : why);
    }
    if (given.size() > limit) return;
    m_loadedStored = StoreDocument();
    m_loaded = std::move(given);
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
