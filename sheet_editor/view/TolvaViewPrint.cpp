// The sheet view's printing: the printer's paper from the sheet's, the pages, one page drawn at
// the printer's resolution from the screen's layout, and the screen's layout again afterwards.
#include "model/draw/Mapper.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/SheetTypes.h"
#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/WinApp.h"
#include "platform/afxwin/print/PrintInfo.h"
#include "sheet_editor/view/SheetViewHost.h"
#include "sheet_editor/view/TolvaPvView.h"
#include "sheet_editor/view/TolvaView.h"

#include <algorithm>
#include <utility>

namespace {

struct PaperEntry {
    SIZE physical; // width x height in sheet units
    short code, orientation;
};
const PaperEntry kPapers[] = {
    {{18200, 25700}, DMPAPER_B5, DMORIENT_PORTRAIT}, {{25700, 18200}, DMPAPER_B5, DMORIENT_LANDSCAPE},
    {{21000, 29700}, DMPAPER_A4, DMORIENT_PORTRAIT}, {{29700, 21000}, DMPAPER_A4, DMORIENT_LANDSCAPE},
    {{25700, 36400}, DMPAPER_B4, DMORIENT_PORTRAIT}, {{36400, 25700}, DMPAPER_B4, DMORIENT_LANDSCAPE},
};

} // namespace

void SheetPaperCode(SIZE stored, BOOL bVertical, short* pCode, short* pOrientation) {
    // In vertical writing the sheet keeps its paper as (height, width).
    const SIZE physical = bVertical ? SIZE{stored.cy, stored.cx} : stored;
    *pCode = 0;
    *pOrientation = 0;
    for (const PaperEntry& p : kPapers)
        if (p.physical.cx == physical.cx && p.physical.cy == physical.cy) {
            *pCode = p.code;
            *pOrientation = p.orientation;
        }
}

void CTolvaView::SetDefaultPaper(short nPaperCode, short nOrientation) {
    // The application keeps the default printer settings.
    GetSheetViewHost()->SetDefaultPrinterPaper(nPaperCode, nOrientation);
}

void CTolvaView::OnFilePrint() {
    CView::OnFilePrint();
}

void CTolvaView::OnFilePrintPreview() {
    auto* state = new CPrintPreviewState;
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CTolvaPvView), state)) {
        ShowViewMessage(AfxLoadString(AFX_IDP_COMMAND_FAILURE), MB_OK | MB_ICONEXCLAMATION);
        delete state;
    }
}

BOOL CTolvaView::OnPreparePrinting(CPrintInfo* pInfo) {
    CEditPrint* sheet = GetSheet();
    if (!sheet) return FALSE;
    SIZE stored;
    sheet->GetPageSize(&stored);
    short code, orientation;
    SheetPaperCode(stored, m_Mapper.m_bVertical, &code, &orientation);
    SetDefaultPaper(code, orientation);
    const int pages = std::max(1, sheet->m_nPageCount);
    CTolvaDoc* doc = GetDocument();
    if (doc && doc->m_bPreviewRestart) {
        pInfo->m_nCurPage = (UINT)std::clamp(doc->m_nPreviewPage, 1, pages);
        pInfo->m_nNumPreviewPages = (UINT)doc->m_nPreviewPages;
    } else {
        pInfo->m_nNumPreviewPages = 1;
    }
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage((UINT)pages);
    // No document objects are printed here: the preparing ends with the dialog.
    return DoPreparePrinting(pInfo);
}

void CTolvaView::SetPrintOrigin(CDC* pDC, CEditMapper* pMapper, const RECT& rcPage) {
    pDC->SetMapMode(MM_TEXT);
    POINT origin{0, 0};
    if (pMapper->m_bVertical) {
        SIZE size{rcPage.right - rcPage.left, rcPage.bottom - rcPage.top};
        pMapper->DocToDeviceSize(&size);
        origin.x = -size.cx;
    }
    pDC->SetWindowOrg(origin.x, origin.y);
    m_ptPrintOrigin = origin;
}

void CTolvaView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    pDC->TextOut(0, 0, " ", 1);
    if (pInfo->m_bDocObject) return;
    CEditPrint* sheet = GetSheet();
    if (!sheet) return;
    try {
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        ctx.nPage = (int)pInfo->m_nCurPage;
        sheet->ArrangePrintPage(&ctx, m_Mapper.m_bVertical);
        // The screen's layout at the printer's resolution: nothing is measured again. The page's
        // boxes stand at the paper's corner, wherever the screen is scrolled to.
        CEditMapper mapper = m_Mapper;
        mapper.m_nOriginX = mapper.m_nOriginY = 0;
        mapper.SetZoom(100);
        mapper.SetResolution(pDC->GetDeviceCaps(LOGPIXELSX), pDC->GetDeviceCaps(LOGPIXELSY), 0);
        SIZE paper;
        RECT margins;
        sheet->GetPageSize(&paper);
        sheet->GetMargins(&margins);
        SetPrintOrigin(pDC, &mapper, RECT{0, 0, paper.cx - margins.right, paper.cy - margins.top});
        sheet->DrawPrintPage(pDC, &mapper, &ctx);
    } catch (...) {
        // The model ends silently; the page keeps what was drawn.
    }
}

void CTolvaView::OnEndPrinting(CDC*, CPrintInfo*) {
    OnUpdate(nullptr, HINT_RELAYOUT, nullptr);
}

void CTolvaView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) {
    OnUpdate(nullptr, HINT_RELAYOUT, nullptr);
    CView::OnEndPrintPreview(pDC, pInfo, point, pView);
}
