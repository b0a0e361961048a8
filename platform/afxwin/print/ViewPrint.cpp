// CView's part of printing: the print dialog and the printer's context, the page loop of a
// print job, and the opening of the print preview.
#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/Document.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/View.h"
#include "platform/afxwin/WinApp.h"
#include "platform/afxwin/print/PreviewView.h"

#include <memory>

namespace {

void ShowLibraryMessage(CWnd* pOwner, UINT nID) {
    AfxGetUiServices()->MessageBox(pOwner, AfxLoadString(nID), AfxGetAppTitle(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

// Gets the job a printer context, asking the user first unless it is a preview or a direct print.
// FALSE means the dialog was not confirmed or no context could be made; on TRUE the context is in
// m_pPD->m_pd.hDC.
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    if (!pInfo) return FALSE;
    CPrintDialog* pd = pInfo->m_pPD;
    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        // With the flag cleared, GetFromPage and GetToPage return the full limits instead of a
        // range.
        pd->m_pd.Flags &= ~(DWORD)PD_PAGENUMS;
    } else {
        // The range fields start at the full limits, so set the page limits on pInfo before
        // calling this.
        pd->m_pd.nFromPage = (WORD)pInfo->GetMinPage();
        pd->m_pd.nToPage = (WORD)pInfo->GetMaxPage();
        if (pd->DoModal() != IDOK) return FALSE;
    }
    return pd->CreatePrinterDC() != nullptr;
}

void CView::OnFilePrint() {
    CPrintInfo info;
    const MSG* msg = GetCurrentMessage();
    // The same handler serves both print commands; the id in the current message tells whether to
    // skip the dialog.
    info.m_bDirect = msg && msg->message == WM_COMMAND && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT;
    if (!OnPreparePrinting(&info)) return;
    CDC dc;
    dc.Attach(info.m_pPD->m_pd.hDC);
    // Both dc and the dialog's destructor would delete the context if this pointer stayed set.
    info.m_pPD->m_pd.hDC = nullptr; // the job's now
    dc.m_bPrinting = TRUE;
    // This runs before the page range is read, so an override can still set the limits from the
    // printer's metrics.
    OnBeginPrinting(&dc, &info);

    // title and output are named variables because di only points into their text, which must stay
    // valid through StartDoc.
    const CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    const CString output =
        info.m_pPD->GetDeviceName() == PDF_PRINTER_NAME ? info.m_pPD->GetOutputFile() : CString();
    DOCINFOA di{};
    di.cbSize = sizeof di;
    di.lpszDocName = title;
    di.lpszOutput = output.IsEmpty() ? nullptr : output.GetString();
    if (dc.StartDoc(&di) == SP_ERROR) {
        // OnBeginPrinting has already run, so its counterpart must run on this path as well.
        OnEndPrinting(&dc, &info);
        ShowLibraryMessage(this, AFX_IDP_FAILED_TO_START_PRINT);
        return;
    }
    BOOL ok = TRUE;
    // The limit is read again for every page, so an override may change the last page or clear
    // m_bContinuePrinting while the job runs.
    for (UINT page = info.GetFromPage(); page <= info.GetToPage() && info.m_bContinuePrinting && ok; ++page) {
        info.m_nCurPage = page;
        OnPrepareDC(&dc, &info);
        // OnPrepareDC can end the job here, before a page is started, so no blank page comes out.
        // ok stays TRUE and the pages already printed are kept by EndDoc.
        if (!info.m_bContinuePrinting) break;
        if (dc.StartPage() < 0) {
            ok = FALSE;
            break;
        }
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        // What OnPrint selects or sets in the context is undone before the next page.
        const int saved = dc.SaveDC();
        OnPrint(&dc, &info);
        dc.RestoreDC(saved);
        if (dc.EndPage() < 0) ok = FALSE;
    }
    // A job that failed on the way leaves no half-written file.
    if (ok)
        ok = dc.EndDoc() >= 0;
    else
        dc.AbortDoc();
    OnEndPrinting(&dc, &info);
    if (!ok) ShowLibraryMessage(this, AFX_IDP_FAILED_TO_START_PRINT);
}

void CView::OnFilePrintPreview() {
    auto* state = new CPrintPreviewState;
    // The state belongs to the preview once this succeeds; on failure it is still ours to delete.
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), state)) {
        ShowLibraryMessage(this, AFX_IDP_COMMAND_FAILURE);
        delete state;
    }
}

BOOL CView::DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                           CPrintPreviewState* pState) {
    if (!pPrintView) pPrintView = this;
    if (!pPreviewViewClass || !pPreviewViewClass->IsDerivedFrom(RUNTIME_CLASS(CPreviewView))) return FALSE;
    auto info = std::make_unique<CPrintInfo>();
    info->m_bPreview = TRUE;
    if (!pPrintView->OnPreparePrinting(info.get())) return FALSE;
    // The smart pointer deletes the object on the failure paths below, until the window takes over
    // its own lifetime.
    std::unique_ptr<CObject> made(pPreviewViewClass->CreateObject());
    auto* preview = dynamic_cast<CPreviewView*>(made.get());
    if (!preview) return FALSE;
    CDC attrib;
    attrib.Attach(info->m_pPD->m_pd.hDC);
    attrib.m_bPrinting = TRUE;
    pPrintView->OnBeginPrinting(&attrib, info.get());
    // attrib only borrows the context. Without the Detach its destructor would delete the one that
    // the job information still holds for the preview.
    attrib.Detach();
    CPrintInfo* job = info.release();
    if (!preview->SetPrintView(pPrintView, job, pState, nIDResource)) {
        // The preview holds the job and the state only once its window is there.
        delete job;
        return FALSE;
    }
    made.release(); // the window owns itself
    return TRUE;
}
