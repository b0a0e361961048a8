/*
 * Shows the pages of a print job on screen in a separate window, with a bar of buttons to turn
 * pages, switch between one and two pages, print and close. SetPrintView has to run first: it
 * takes over the view, the print info and the state that the other methods work from, and hides
 * the view. Page commands end in ShowPages, which corrects the page number and repaints; OnDraw
 * then has the hidden view draw each page afresh through DrawPage. OnPreviewClose brings the view
 * back and has the window destroyed later.
 */
#include "platform/afxwin/print/PreviewView.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/Button.h"
#include "platform/afxwin/Static.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/WinApp.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
ON_WM_SIZE()
ON_WM_CLOSE()
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
END_MESSAGE_MAP()

namespace {

// Array order is the order on the bar from left to right; the width is used as is in the button's
// rectangle.
struct BarButton {
    UINT id;
    const char16_t* text;
    int width;
};
// The preview bar; page setup is the program's own command.
const BarButton kBar[] = {
    {AFX_ID_PREVIEW_PRINT, u"印刷(&P)...", 80},      {AFX_ID_PREVIEW_NEXT, u"次ページ(&N)", 80},
    {AFX_ID_PREVIEW_PREV, u"前ページ(&V)", 80},      {AFX_ID_PREVIEW_NUMPAGE, u"2 ページ(&T)", 80},
    {ID_FILE_PAGE_SETUP, u"ページ設定(&S)...", 100}, {AFX_ID_PREVIEW_CLOSE, u"閉じる(&C)", 80},
};
const int kGap = 16; // round and between the pages

} // namespace

CPreviewView::CPreviewView() = default;

// After a successful SetPrintView the print info and the state belong to the preview; after a
// failed one both pointers are null and nothing is deleted.
CPreviewView::~CPreviewView() {
    delete m_pPreviewInfo;
    delete m_pPreviewState;
}

BOOL CPreviewView::PreCreateWindow(CREATESTRUCT& cs) {
    return CWnd::PreCreateWindow(cs);
}

// pInfo must not be null, while pState may be. On FALSE the caller still owns both; on TRUE they
// are deleted with the preview.
BOOL CPreviewView::SetPrintView(CView* pPrintView, CPrintInfo* pInfo, CPrintPreviewState* pState, UINT) {
    m_pPrintView = pPrintView;
    m_printViewWidget = pPrintView ? pPrintView->GetWidget() : nullptr;
    m_pPreviewInfo = pInfo;
    m_pPreviewState = pState;
    // The number of the last page. A maximum below the minimum, such as 0 with a minimum of 1,
    // gives the minimum, so that the clamp below has a valid range.
    const UINT count = pInfo->GetMaxPage() >= pInfo->GetMinPage() ? pInfo->GetMaxPage() : pInfo->GetMinPage();
    m_nPages = pInfo->m_nNumPreviewPages == 2 && count > 1 ? 2 : 1;
    m_nCurrentPage = std::clamp<UINT>(pInfo->m_nCurPage, pInfo->GetMinPage(), count);

    CRect frame(0, 0, 900, 760);
    // Owned by the main window, so that it stays in front of it.
    CWnd* main = AfxGetMainWnd();
    HWND owner = main && main->GetSafeHwnd() ? main->m_hWnd : nullptr;
    if (owner) main->GetWindowRect(&frame);
    if (!CreateEx(0, nullptr, CString(u"印刷プレビュー"), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, frame.left,
                  frame.top, frame.Width(), frame.Height(), owner, nullptr)) {
        m_pPreviewInfo = nullptr; // the caller keeps them
        m_pPreviewState = nullptr;
        return FALSE;
    }
    // Each button starts 4 after the end of the one before: 6, 90, 174, 258, 342, then 446 after
    // the wider one. The page text follows from 538.
    int x = 6;
    for (const BarButton& b : kBar) {
        auto button = std::make_unique<CButton>();
        button->Create(CString(b.text), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(x, 4, x + b.width, 28),
                       this, b.id);
        x += b.width + 4;
        m_buttons.push_back(std::move(button));
    }
    m_pageText = std::make_unique<CStatic>();
    m_pageText->Create("", WS_CHILD | WS_VISIBLE, CRect(x + 8, 8, x + 200, 26), this, 0xFFFF);
    // Needs the buttons and the page text to exist already.
    UpdateBar();
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
    SetFocus();
    // The preview takes the view's place: the pages it draws are arranged for the printer until
    // the preview ends.
    if (pState && pPrintView->GetSafeHwnd()) {
        // Read before hiding, since OnPreviewClose shows the view again only if it was visible
        // here.
        pState->bWasVisible = pPrintView->IsWindowVisible();
        pPrintView->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

CView* CPreviewView::GetPrintView() const {
    // The view's object goes before its widget does.
    if (!m_printViewWidget) return nullptr;
    // The widget can outlive its view object, so the stored pointer is only compared with the
    // registered object, not followed, until the two match.
    CWnd* alive = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(m_printViewWidget.data()));
    return alive == m_pPrintView ? m_pPrintView : nullptr;
}

void CPreviewView::OnUpdate(CView*, LPARAM, CObject*) {
    Invalidate(FALSE);
}

// A pair never starts on the last page: with pages 1 to 5, asking for two from page 5 shows 4 and
// 5. Two pages need a last page above the first, so the step back stays in range.
void CPreviewView::ShowPages(UINT nPage, UINT nPages) {
    const UINT last = std::max(m_pPreviewInfo->GetMaxPage(), m_pPreviewInfo->GetMinPage());
    m_nPages = nPages == 2 && last > m_pPreviewInfo->GetMinPage() ? 2 : 1;
    m_nCurrentPage = std::clamp<UINT>(nPage, m_pPreviewInfo->GetMinPage(), last);
    if (m_nPages == 2 && m_nCurrentPage == last) --m_nCurrentPage;
    UpdateBar();
    Invalidate(FALSE);
}

void CPreviewView::UpdateBar() {
    const UINT last = std::max(m_pPreviewInfo->GetMaxPage(), m_pPreviewInfo->GetMinPage());
    for (auto& b : m_buttons) {
        switch (b->GetDlgCtrlID()) {
        case AFX_ID_PREVIEW_NEXT:
            // Compares the last page shown: with 4 and 5 of 5 on screen, 4 + 2 - 1 is not below 5
            // and the button goes off.
            b->EnableWindow(m_nCurrentPage + m_nPages - 1 < last);
            break;
        case AFX_ID_PREVIEW_PREV:
            b->EnableWindow(m_nCurrentPage > m_pPreviewInfo->GetMinPage());
            break;
        case AFX_ID_PREVIEW_NUMPAGE:
            // The label names the layout that a press switches to, not the current one.
            b->SetWindowText(CString(m_nPages == 2 ? u"1 ページ(&O)" : u"2 ページ(&T)"));
            b->EnableWindow(last > m_pPreviewInfo->GetMinPage());
            break;
        }
    }
    CString text;
    if (m_nPages == 2)
        text.Format("%u - %u / %u", m_nCurrentPage, m_nCurrentPage + 1, last);
    else
        text.Format("%u / %u", m_nCurrentPage, last);
    m_pageText->SetWindowText(CString(u"ページ ") + text);
}

// Moves by one page even when two are shown, so 1 - 2 becomes 2 - 3.
void CPreviewView::OnNextPage() {
    ShowPages(m_nCurrentPage + 1, m_nPages);
}

void CPreviewView::OnPrevPage() {
    // The page number is unsigned, so 0 is kept from wrapping round; ShowPages raises the result
    // to the first page.
    ShowPages(m_nCurrentPage > 1 ? m_nCurrentPage - 1 : 1, m_nPages);
}

void CPreviewView::OnNumPageChange() {
    ShowPages(m_nCurrentPage, m_nPages == 2 ? 1 : 2);
}

void CPreviewView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    Invalidate(FALSE);
}

void CPreviewView::OnClose() {
    OnPreviewClose();
}

// Gives an empty rectangle when there is no printer context or no room, and OnDraw then skips the
// page.
CRect CPreviewView::GetPageRect(int nIndex) const {
    HDC printer = m_pPreviewInfo ? m_pPreviewInfo->m_pPD->m_pd.hDC : nullptr;
    CRect client;
    GetClientRect(&client);
    const int paperW = printer ? ::GetDeviceCaps(printer, PHYSICALWIDTH) : 0;
    const int paperH = printer ? ::GetDeviceCaps(printer, PHYSICALHEIGHT) : 0;
    if (paperW <= 0 || paperH <= 0) return CRect(0, 0, 0, 0);
    const int n = (int)m_nPages;
    // One page has two gaps beside it and two pages have three: a client width of 848 gives (848 -
    // 48) / 2 = 400 for each.
    const int areaW = (client.Width() - kGap * (n + 1)) / n,
              areaH = client.Height() - m_nBarHeight - 2 * kGap;
    if (areaW <= 0 || areaH <= 0) return CRect(0, 0, 0, 0);
    // The paper as large as the area holds it, in its proportions.
    int w = areaW, h = (int)((long long)areaW * paperH / paperW);
    // For paper of 2100 x 2970 in an area of 400 x 500, the full width would need a height of 565,
    // so the height becomes 500 and the width 353.
    if (h > areaH) h = areaH, w = (int)((long long)areaH * paperW / paperH);
    const int left = kGap + nIndex * (areaW + kGap) + (areaW - w) / 2;
    const int top = m_nBarHeight + kGap + (areaH - h) / 2;
    return CRect(left, top, left + w, top + h);
}

// Relies on OnDraw having passed over empty rectangles, which also rules out a paper width of 0 in
// the division.
void CPreviewView::DrawPage(CDC* pDC, UINT nPage, const CRect& rcPaper) {
    HDC printer = m_pPreviewInfo->m_pPD->m_pd.hDC;
    const int paperW = ::GetDeviceCaps(printer, PHYSICALWIDTH);
    // The resolution at which the paper is as wide as the rectangle: 600 dpi and 4960 dots shown
    // 413 wide give 49. Rounding down keeps the page from outgrowing its paper.
    const int dpi =
        std::max(1, (int)((long long)::GetDeviceCaps(printer, LOGPIXELSX) * rcPaper.Width() / paperW));
    CDC page;
    if (!page.Attach(::CreatePreviewDC(printer, dpi))) return;
    page.m_bPrinting = TRUE;
    m_pPreviewInfo->m_nCurPage = nPage;
    m_pPreviewInfo->m_rectDraw.SetRect(0, 0, page.GetDeviceCaps(HORZRES), page.GetDeviceCaps(VERTRES));
    try {
        // The view may change mapping and origin while it draws; restoring them lets the copy
        // below read from 0, 0 in pixels.
        const int saved = page.SaveDC();
        m_pPrintView->OnPrepareDC(&page, m_pPreviewInfo);
        m_pPrintView->OnPrint(&page, m_pPreviewInfo);
        page.RestoreDC(saved);
    } catch (...) {
        // What the page drew so far is shown.
    }
    // The page context covers the printable area only, so the copy is moved in by the unprintable
    // margin.
    pDC->BitBlt(rcPaper.left + page.GetDeviceCaps(PHYSICALOFFSETX),
                rcPaper.top + page.GetDeviceCaps(PHYSICALOFFSETY), page.GetDeviceCaps(HORZRES),
                page.GetDeviceCaps(VERTRES), &page, 0, 0, SRCCOPY);
}

void CPreviewView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    CBrush back(RGB(128, 128, 128)), paper(RGB(255, 255, 255)), shadow(RGB(64, 64, 64)), frame(RGB(0, 0, 0));
    pDC->FillRect(&client, &back);
    if (!m_pPreviewInfo || m_bClosed) return;
    if (!GetPrintView()) {
        OnPreviewClose(); // the view it showed is gone
        return;
    }
    // DrawPage overwrites the current page in the print info, so it is put back after the loop.
    const UINT saved = m_pPreviewInfo->m_nCurPage;
    for (UINT i = 0; i < m_nPages; ++i) {
        const CRect rc = GetPageRect((int)i);
        if (rc.IsRectEmpty()) continue;
        CRect drop = rc;
        drop.OffsetRect(4, 4);
        pDC->FillRect(&drop, &shadow);
        pDC->FillRect(&rc, &paper);
        DrawPage(pDC, m_nCurrentPage + i, rc);
        // Drawn after the page, whose copy could otherwise cover the border.
        pDC->FrameRect(&rc, &frame);
    }
    m_pPreviewInfo->m_nCurPage = saved;
}

// The view is fetched and the preview closed first, so that the view is back in place when it gets
// the print command.
void CPreviewView::OnPreviewPrint() {
    CView* printView = GetPrintView();
    OnPreviewClose();
    if (printView) printView->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
}

void CPreviewView::OnPreviewClose() {
    if (m_bClosed) return;
    // Set before anything else, so that a second close does nothing and a repaint from here on
    // draws only the background.
    m_bClosed = TRUE;
    ShowWindow(SW_HIDE);
    if (GetPrintView() && m_pPreviewState && m_pPreviewState->bWasVisible) {
        m_pPrintView->ShowWindow(SW_SHOW);
        // Back in front with the keys, as it was before the preview.
        if (CWnd* top = m_pPrintView->GetTopLevelParent()) top->SetForegroundWindow();
        m_pPrintView->SetFocus();
    }
    if (GetPrintView() && m_pPreviewInfo) {
        CDC attrib;
        attrib.Attach(m_pPreviewInfo->m_pPD->m_pd.hDC);
        attrib.m_bPrinting = TRUE;
        m_pPrintView->OnEndPrintPreview(&attrib, m_pPreviewInfo, POINT{0, 0}, this);
        // The printer context is only borrowed for the call; without the detach, the destructor of
        // attrib would delete it.
        attrib.Detach();
    }
    // The window goes once the message that closed it is done (it may come from its own bar).
    QPointer<QWidget> widget(GetWidget());
    // Captures a guarded pointer instead of this, because the window may be gone before the timer
    // fires.
    QTimer::singleShot(0, QCoreApplication::instance(), [widget] {
        if (!widget) return;
        if (CWnd* w = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(widget.data()))) w->DestroyWindow();
    });
}
