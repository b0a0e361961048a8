/*
 * Sets up a main frame around a stub document and view, and turns menus and toolbars into text and
 * id lists that tests can compare. The fixture first creates the drawing resources and the
 * application; MakeFrame then needs both and replaces any earlier frame. What the frame sends to
 * its view is collected in the view's vectors, which last only as long as that frame.
 */
#include "tests/sheet_editor/frame/FrameTestUtil.h"

#include "model/draw/GdiResourceSet.h"

// MakeFrame passes the view as a runtime class, and the framework can create it from that only
// with dynamic creation.
IMPLEMENT_DYNCREATE(CFrameTestView, CView)
IMPLEMENT_DYNCREATE(CFrameTestDoc, CDocument)

BEGIN_MESSAGE_MAP(CFrameTestView, CView)
ON_MESSAGE(WM_INSERT_STRING, OnInsertString)
// The choices of the pickers, as the sheet view takes them.
ON_COMMAND_RANGE(159, 249, OnTemplate)
ON_COMMAND_RANGE(391, 393, OnTemplate)
ON_COMMAND_RANGE(431, 432, OnTemplate)
ON_COMMAND(461, OnSaveFormat)
ON_COMMAND_RANGE(32800, 32833, OnTemplate)
ON_COMMAND_RANGE(32863, 32869, OnTemplate)
ON_COMMAND_RANGE(32937, 32963, OnTemplate)
ON_NOTIFY(NM_ZOOM_ENTER, IDC_ZOOM_COMBO, OnZoomEnter)
END_MESSAGE_MAP()

void CFrameTestView::OnDraw(CDC* pDC) {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(255, 255, 255));
    // A sheet's first lines, to show where the view sits in the frame.
    pDC->SetBkMode(TRANSPARENT);
    const CString line(u"第１問　次の計算をしなさい。");
    pDC->TextOut(24, 24, line.GetString(), line.GetLength());
}

LRESULT CFrameTestView::OnInsertString(WPARAM wParam, LPARAM lParam) {
    const LOGFONTA* lf = reinterpret_cast<const LOGFONTA*>(lParam);
    // Without a font in lParam the face is recorded as an empty string.
    inserts.push_back(Insert{(WCHAR)wParam, lf ? Utf8(CString(lf->lfFaceName)) : ""});
    return 1;
}

void CFrameTestView::OnZoomEnter(NMHDR*, LRESULT* pResult) {
    if (auto* pFrame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        zoomNotifies.push_back(pFrame->GetStandardBar().GetZoomPercent());
    *pResult = 1;
}

void FrameTest::SetUp() {
    AfxTest::SetUp();
    CreateGdiResources();
    m_pApp.reset(new CFrameTestApp);
}

void FrameTest::TearDown() {
    // The frame goes first, as saving its bar layout and destroying it still need the application.
    CloseFrame();
    AfxTest::TearDown();
    m_pApp.reset();
}

CMainFrame* FrameTest::MakeFrame() {
    CloseFrame();
    m_pDoc = new CFrameTestDoc;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CFrameTestView);
    context.m_pCurrentDoc = m_pDoc;
    m_pFrame = new CMainFrame;
    if (!m_pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
        // Cleared so that a later CloseFrame does not touch a frame that failed to load.
        m_pFrame = nullptr;
        return nullptr;
    }
    m_pFrame->InitialUpdateFrame(m_pDoc, TRUE);
    m_pFrame->SetWindowPos(nullptr, 0, 0, 1100, 700, SWP_NOZORDER);
    AfxPumpMessages();
    return m_pFrame;
}

void FrameTest::CloseFrame() {
    if (!m_pFrame) return;
    // The bars must still exist when their layout is saved, so this comes before DestroyWindow.
    m_pFrame->SaveBarLayout();
    m_pFrame->DestroyWindow(); // deletes the frame
    m_pFrame = nullptr;
    AfxPumpMessages();
}

std::string RenderMenu(CMenu* pMenu, int depth) {
    std::string out;
    // A null menu counts as empty and gives an empty string.
    const int count = pMenu ? pMenu->GetMenuItemCount() : 0;
    for (int i = 0; i < count; ++i) {
        CString text;
        pMenu->GetMenuString((UINT)i, text, MF_BYPOSITION);
        out += std::string((size_t)depth * 2, ' ');
        CMenu* pSub = pMenu->GetSubMenu(i);
        // For a popup this is (UINT)-1, not a command, so the submenu is tested before the id; 0
        // then means a separator.
        const UINT id = pMenu->GetMenuItemID(i);
        if (pSub)
            out += "[" + Utf8(text) + "]\n" + RenderMenu(pSub, depth + 1);
        else if (id == 0)
            out += "—\n";
        else
            out += std::to_string(id) + " " + Utf8(text) + "\n";
    }
    return out;
}

std::vector<UINT> ButtonIds(CToolBar& bar) {
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i) ids.push_back(bar.GetItemID(i));
    return ids;
}
