#include "figure_editor/app/frames/MainFrm.h"

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/tools/FigureMenus.h"
#include "platform/afxwin/DocumentFrames.h"
#include "platform/ole/OleServerSession.h"

#include <cstdio>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    return CFrameWnd::PreCreateWindow(cs);
}

CMainFrame* CMainFrame::OpenFor(CGorvanDoc* pDoc) {
    return OpenFrameFor<CMainFrame>(pDoc, RUNTIME_CLASS(CGorvanView), IDR_GORVAN_FRAME,
                                    pDoc ? pDoc->GetDocTemplate() : nullptr,
                                    [](CMainFrame* frame) { frame->SyncToolBars(0, 1, nullptr); });
}

CMainFrame* CMainFrame::FrameOf(CGorvanDoc* pDoc) {
    return FrameOfDocument<CMainFrame>(pDoc);
}

void CMainFrame::ShowFor(CGorvanDoc* pDoc, BOOL bShow) {
    ShowFrameFor<CMainFrame>(pDoc, bShow);
}

CGorvanView* CMainFrame::GetFigureView() const {
    return dynamic_cast<CGorvanView*>(GetActiveView());
}

void CMainFrame::SyncToolBars(int nGroup, int nKind, CGorvanView*) {
    m_nSyncGroup = nGroup;
    m_nSyncKind = nKind;
}

void CMainFrame::ShowToolPopup(int, int) {}

void CMainFrame::ShowMathPopup(int, int) {}

void CMainFrame::TrackObjectMenu(int x, int y, int nGroup, int) {
    TrackFirstPopup(ObjectMenuFor(nGroup), x, y, this, FALSE);
}

UINT CMainFrame::TrackDrawingMenu(int x, int y, UINT) {
    return TrackFirstPopup(kMenuDrawing, x, y, this, TRUE);
}

void CMainFrame::ShowPositionMm(int x, int y) {
    if (x < 0 || y < 0) {
        m_strPosition.Empty();
        return;
    }
    // Pixels to 0.01 mm as the frame's screen has them.
    HDC dc = ::GetDC(GetSafeHwnd());
    CPoint pt(x, y);
    if (dc) {
        const int old = ::SetMapMode(dc, MM_HIMETRIC);
        ::DPtoLP(dc, &pt, 1);
        ::SetMapMode(dc, old);
        ::ReleaseDC(GetSafeHwnd(), dc);
    }
    const CString format(u"(%3.1f㎜, %3.1f㎜)");
    char text[64];
    std::snprintf(text, sizeof text, format.GetString(), pt.x / 100.0, -pt.y / 100.0);
    m_strPosition = text;
}

void CMainFrame::ShowPositionDots(int x, int y) {
    if (x < 0 || y < 0) {
        m_strPosition.Empty();
        return;
    }
    const CString format(u"(%d, %d)ﾄﾞｯﾄ");
    char text[64];
    std::snprintf(text, sizeof text, format.GetString(), x, y);
    m_strPosition = text;
}

void CMainFrame::OnClose() {
    CGorvanView* view = GetFigureView();
    CGorvanDoc* doc = view ? view->GetDocument() : nullptr;
    if (doc && doc->IsEmbedded()) {
        doc->SetModifiedFlag(TRUE);
        COleServerItem* item = doc->GetEmbeddedItem();
        if (item && item->GetSession()) {
            item->NotifySaved();
            item->NotifyChanged();
        }
        doc->SetModifiedFlag(FALSE);
        // The object closes with its window; the program ends with the session.
        if (item && item->GetSession()) item->GetSession()->NotifyClosed();
    }
    CFrameWnd::OnClose();
}
