/*
 * Builds the window for editing a figure in place and keeps the resize border fitted to the room
 * below its bars. Creation makes the resize bar first, then the tool, formula and method bars, and
 * docks or floats them. OnSize then places the border, whose drags come back as a message that
 * only records the rectangle. Owner-drawn menu work goes to the shared bars object first and to
 * the base class when that declines.
 */
#include "figure_editor/app/frames/InPlaceFrame.h"

#include "figure_editor/app/GorvanViewCommands.h"

#include <QWidget>

#include <algorithm>

namespace {

constexpr UINT kInPlaceBar = 4;
constexpr UINT kInPlaceMenu = 4;

} // namespace

IMPLEMENT_DYNCREATE(CInPlaceFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CInPlaceFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_INITMENUPOPUP()
ON_WM_SYSCOLORCHANGE()
ON_MESSAGE(WM_SIZECHILD, OnResizeChild)
END_MESSAGE_MAP()

CInPlaceFrame::CInPlaceFrame() = default;
CInPlaceFrame::~CInPlaceFrame() = default;

BOOL CInPlaceFrame::PreCreateWindow(CREATESTRUCT& cs) {
    return CFrameWnd::PreCreateWindow(cs);
}

int CInPlaceFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_wndResizeBar.Create(this, WS_CHILD | WS_VISIBLE, ID_RESIZE_BAR)) return -1;
    // The owner receives the size-child message, which OnResizeChild handles.
    m_wndResizeBar.SetOwner(this);
    return OnCreateControlBars(this, this) ? 0 : -1;
}

BOOL CInPlaceFrame::OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd*) {
    constexpr DWORD kFlat = TBSTYLE_FLAT;
    if (!CFigureBars::CreateToolBar(m_wndToolBar, pWndFrame, kInPlaceBar, ID_INPLACE_TOOLBAR_BAR, kFlat, TRUE,
                                    CFigureBars::kFigureBarHeight, u"図形ﾂｰﾙ"))
        return FALSE;
    // The owner is set apart from the parent, so the bar still reports to this frame when
    // pWndFrame is a different one.
    m_wndToolBar.SetOwner(this);
    if (!m_bars.CreateFormulaBar(pWndFrame, ID_INPLACE_TOOLBAR_BAR, kFlat, FALSE)) return FALSE;
    m_bars.m_formulaBar.SetOwner(this);
    if (!m_bars.CreateMethodBar(pWndFrame)) return FALSE;
    m_bars.SyncToolBars(0, 1, nullptr);
    if (!m_bars.AddPositionField(&m_wndToolBar)) return FALSE;
    // Each bar and the frame must allow docking before the dock calls below.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    m_bars.m_formulaBar.EnableDocking(0);
    m_bars.m_methodBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    pWndFrame->EnableDocking(CBRS_ALIGN_ANY);
    pWndFrame->DockControlBar(&m_wndToolBar);
    pWndFrame->FloatControlBar(&m_bars.m_formulaBar, CPoint(0, 0), CBRS_ALIGN_TOP);
    // The formula bar is created hidden and stays hidden after being floated.
    pWndFrame->ShowControlBar(&m_bars.m_formulaBar, FALSE, FALSE);
    pWndFrame->DockControlBar(&m_bars.m_methodBar, AFX_IDW_DOCKBAR_TOP);
    m_bars.LoadGeneralMenu(kInPlaceMenu);
    RecalcLayout();
    return TRUE;
}

void CInPlaceFrame::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    // Size messages can arrive while the base class is still creating the window, before the
    // resize bar exists.
    if (!m_wndResizeBar.GetSafeHwnd()) return;
    // The object area: the client area below the bars docked at the top.
    CRect client;
    GetClientRect(&client);
    // Hidden and floating bars take no room. In Qt, bottom() is the last row inside the rectangle,
    // hence the + 1: containers ending at rows 29 and 55 put the top at 56.
    for (CControlBar* bar : {static_cast<CControlBar*>(&m_wndToolBar), static_cast<CControlBar*>(m_bars.GetMethodBar())})
        if (bar && bar->IsVisible() && !bar->IsFloating() && bar->GetContainer())
            client.top = std::max(client.top, (LONG)bar->GetContainer()->geometry().bottom() + 1);
    m_wndResizeBar.MoveWindow(&client);
}

LRESULT CInPlaceFrame::OnResizeChild(WPARAM, LPARAM lParam) {
    // Copied at once, since the pointer leads to the sender's local variable.
    if (lParam) m_rectRequested = *reinterpret_cast<const RECT*>(lParam);
    return 0;
}

void CInPlaceFrame::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!m_bars.DrawItem(lpDrawItemStruct)) CFrameWnd::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CInPlaceFrame::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (!m_bars.MeasureItem(lpMeasureItemStruct)) CFrameWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CInPlaceFrame::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
    // The base class updates the items' states first; the system menu is left out of the icon
    // preparation.
    CFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    if (!bSysMenu) m_bars.PrepareMenu(pPopupMenu);
}

void CInPlaceFrame::OnSysColorChange() {
    CFrameWnd::OnSysColorChange();
    m_bars.SysColorChange();
}
