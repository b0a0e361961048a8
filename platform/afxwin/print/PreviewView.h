// The print preview: a window of its own over the printing view, showing one or two pages as
// the printer would print them, with the preview bar's buttons (print, next and previous page,
// one or two pages, page setup, close). The view's OnPrint draws each page into an image of the
// printer's page at the preview's scale.
#pragma once
#include "platform/afxwin/View.h"
#include "platform/afxwin/print/PrintInfo.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class CButton;
class CStatic;

class CPreviewView : public CView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    CPreviewView();
    ~CPreviewView() override;

    // Called by DoPrintPreview: the printing view, the job's state (taken) and the window.
    BOOL SetPrintView(CView* pPrintView, CPrintInfo* pInfo, CPrintPreviewState* pState, UINT nIDResource);

    UINT GetCurrentPage() const { return m_nCurrentPage; }
    UINT GetPageCount() const { return m_nPages; }
    // The printing view while its window is there: a preview outlives no view.
    CView* GetPrintView() const;
    CPrintInfo* GetPrintInfo() const { return m_pPreviewInfo; }
    // Where page n of the ones shown (0 or 1) stands in the client area: the paper's rectangle.
    CRect GetPageRect(int nIndex) const;
    BOOL IsClosed() const { return m_bClosed; }

    void OnDraw(CDC* pDC) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The preview's own window: its document is the printing view's.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    afx_msg void OnPreviewClose();
    afx_msg void OnPreviewPrint();
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnNumPageChange();

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

    // Shows the page (held to the pages there are) and how many of them.
    void ShowPages(UINT nPage, UINT nPages);

    CView* m_pPrintView = nullptr;
    CPrintInfo* m_pPreviewInfo = nullptr;
    CPrintPreviewState* m_pPreviewState = nullptr;
    UINT m_nCurrentPage = 1;
    UINT m_nPages = 1;

private:
    void LayoutBar(int cx);
    void UpdateBar();
    void DrawPage(CDC* pDC, UINT nPage, const CRect& rcPaper);
    QPointer<QWidget> m_printViewWidget;
    std::vector<std::unique_ptr<CButton>> m_buttons;
    std::unique_ptr<CStatic> m_pageText;
    BOOL m_bClosed = FALSE;
    int m_nBarHeight = 32;
};
