// Views: the windows that show a document. A view paints in OnDraw with the drawing layer
// into its window's off-screen image.
#pragma once
#include "platform/afxwin/Wnd.h"

class CDocument;
class CFrameWnd;
class CPrintInfo;
class CPrintPreviewState;
class CPreviewView;

#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnInitialUpdate();
    // Hint 0 repaints everything; the meaning of other hints is the view's.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
    virtual BOOL IsSelected(const CObject* pDocItem) const;

    // Printing and print preview. The overridables are the view's; the page loop, the print
    // dialog and the preview come with the print library (platform/afxwin/print).
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) {
        (void)pInfo;
        return TRUE;
    }
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) { (void)pDC, (void)pInfo; }
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) {
        (void)pInfo;
        OnDraw(pDC);
    }
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) { (void)pDC, (void)pInfo; }
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) {
        (void)point, (void)pView;
        OnEndPrinting(pDC, pInfo);
    }
    // The print dialog (not for the preview or a direct print) and the printer's context.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // Opens the preview window of the class for this view (or pPrintView); takes pState.
    BOOL DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                        CPrintPreviewState* pState);
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    // The view's own map first, then the document's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

protected:
    friend class CDocument;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

    CDocument* m_pDocument = nullptr;
    DECLARE_MESSAGE_MAP()
};
