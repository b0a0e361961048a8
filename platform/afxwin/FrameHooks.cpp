// The frame's menu, accelerators, message pane and its control bars' docking.
#include <QMainWindow>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/WinApp.h"
#include "platform/afxwin/ControlBar.h"
#include "platform/afxwin/FrameWnd.h"
#include "platform/afxwin/Menu.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/WndState.h"
#include "platform/registry/Registry.h"

// A missing menu or accelerator table does not make this fail, so LoadFrame succeeds for a
// resource id that has neither. The handles stay with the frame, and CFrameWnd::OnDestroy releases
// them.
BOOL AfxFrameLoadMenuAndAccelerators(CFrameWnd* pFrame, UINT nIDResource) {
    if (AfxFindMenuTemplate(nIDResource)) {
        pFrame->m_hMenuDefault = LoadMenuA(nullptr, MAKEINTRESOURCEA(nIDResource));
        pFrame->SetMenu(CMenu::FromHandle(pFrame->m_hMenuDefault));
    }
    pFrame->m_hAccelTable = LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(nIDResource));
    return TRUE;
}

BOOL AfxFrameTranslateAccelerator(CFrameWnd* pFrame, MSG* pMsg) {
    return pFrame->m_hAccelTable && TranslateAcceleratorA(pFrame->m_hWnd, pFrame->m_hAccelTable, pMsg);
}

void AfxFrameSetMessageText(CFrameWnd* pFrame, LPCTSTR lpszText) {
    // The bar is looked up on each call, so the text is dropped quietly when the frame has no
    // status bar or the id belongs to another kind of bar. A null text clears the pane.
    if (auto* bar = dynamic_cast<CStatusBar*>(pFrame->GetControlBar(AFX_IDW_STATUS_BAR)))
        bar->SetPaneText(0, lpszText ? lpszText : "");
}

void AfxFrameIdleUpdate(CFrameWnd*) {}

namespace {

// A known dock id decides the side. Any other id, such as the default 0 of DockControlBar, falls
// back to the bar's alignment bits, tested bottom, left, right, with top when none is set: id 0
// with CBRS_ALIGN_LEFT gives the left area.
Qt::ToolBarArea AreaOf(UINT nDockBarID, DWORD barStyle) {
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_BOTTOM:
        return Qt::BottomToolBarArea;
    case AFX_IDW_DOCKBAR_LEFT:
        return Qt::LeftToolBarArea;
    case AFX_IDW_DOCKBAR_RIGHT:
        return Qt::RightToolBarArea;
    case AFX_IDW_DOCKBAR_TOP:
        return Qt::TopToolBarArea;
    default:
        return (barStyle & CBRS_ALIGN_BOTTOM)  ? Qt::BottomToolBarArea
               : (barStyle & CBRS_ALIGN_LEFT)  ? Qt::LeftToolBarArea
               : (barStyle & CBRS_ALIGN_RIGHT) ? Qt::RightToolBarArea
                                               : Qt::TopToolBarArea;
    }
}

// The way back from AreaOf, for GetDockState. An area that is none of the other three counts as
// top, so a docked bar is never recorded with id 0, which SetDockState takes as no dock.
UINT DockIdOf(Qt::ToolBarArea a) {
    switch (a) {
    case Qt::BottomToolBarArea:
        return AFX_IDW_DOCKBAR_BOTTOM;
    case Qt::LeftToolBarArea:
        return AFX_IDW_DOCKBAR_LEFT;
    case Qt::RightToolBarArea:
        return AFX_IDW_DOCKBAR_RIGHT;
    default:
        return AFX_IDW_DOCKBAR_TOP;
    }
}

// The small window of a floating bar.
QWidget* MiniFrame(CControlBar* bar) {
    // The link is a property on the bar's toolbar: FloatControlBar sets it and DockControlBar
    // clears it, so null means that the bar is not floating.
    QWidget* c = bar->GetContainer();
    return c ? c->property("qmMiniFrame").value<QWidget*>() : nullptr;
}

} // namespace

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
    m_dwDockStyle = dwDockStyle;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
    auto* mw = qobject_cast<QMainWindow*>(GetWidget());
    auto* tb = pBar ? qobject_cast<QToolBar*>(pBar->GetContainer()) : nullptr;
    if (!mw || !tb) return;
    // Read before anything is reparented. A bar that is not itself hidden counts as visible even
    // while its frame is still off screen, so docking it at that time does not hide it.
    const bool visible = pBar->IsVisible() || !pBar->GetWidget()->isHidden();
    if (QWidget* mini = MiniFrame(pBar)) {
        // The bar's window must move back into the toolbar before the small window is deleted,
        // because Qt deletes a widget's children with it.
        tb->addWidget(pBar->GetWidget());
        tb->setProperty("qmMiniFrame", QVariant());
        tb->setProperty("qmFloating", false);
        delete mini;
    }
    const Qt::ToolBarArea area = AreaOf(nDockBarID, pBar->GetBarStyle());
    // Another toolbar on the same side makes this bar start a new row, unless that toolbar is
    // hidden or the caller passed a rectangle.
    bool occupied = false;
    for (QToolBar* other : mw->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        occupied = occupied || (other != tb && mw->toolBarArea(other) == area && !other->isHidden());
    if (occupied && !lpRect) mw->addToolBarBreak(area);
    mw->addToolBar(area, tb);
    tb->setOrientation((area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea) ? Qt::Vertical
                                                                                     : Qt::Horizontal);
    tb->setVisible(visible);
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD) {
    auto* mw = qobject_cast<QMainWindow*>(GetWidget());
    auto* tb = pBar ? qobject_cast<QToolBar*>(pBar->GetContainer()) : nullptr;
    if (!mw || !tb) return;
    QWidget* mini = MiniFrame(pBar);
    const bool visible = !tb->isHidden();
    if (!mini) {
        mini = new QWidget(mw, Qt::Tool);
        auto* lay = new QVBoxLayout(mini);
        lay->setContentsMargins(0, 0, 0, 0);
        CString title;
        pBar->GetWindowText(title);
        mini->setWindowTitle(QStringFromAnsi(title));
        lay->addWidget(pBar->GetWidget());
        tb->setProperty("qmMiniFrame", QVariant::fromValue<QWidget*>(mini));
        tb->setProperty("qmFloating", true);
        // The toolbar leaves the layout but stays a hidden child of the frame: it carries the
        // properties and is needed to dock the bar again.
        mw->removeToolBar(tb);
        tb->setParent(mw);
        tb->hide();
    }
    mini->move(point.x, point.y);
    mini->adjustSize();
    mini->setVisible(visible);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL) {
    if (!pBar) return;
    QWidget* w = MiniFrame(pBar);
    if (!w) w = pBar->GetContainer();
    if (!w) return;
    w->setVisible(bShow != 0);
    // Showing the outer window does not reveal a child that was hidden itself, so the bar's own
    // window is shown too.
    if (bShow) pBar->GetWidget()->show();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        // A bar without a window is passed over, since its id is read from the window. With
        // duplicate ids the first in the list wins.
        if (bar->GetSafeHwnd() && (UINT)bar->GetDlgCtrlID() == nID) return bar;
    }
    return nullptr;
}

void CFrameWnd::GetDockState(CDockState& state) const {
    state.Clear();
    auto* mw = qobject_cast<QMainWindow*>(GetWidget());
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (!bar->GetSafeHwnd()) continue;
        auto* info = new CControlBarInfo;
        info->m_nBarID = (UINT)bar->GetDlgCtrlID();
        info->m_bVisible = bar->IsVisible();
        info->m_bFloating = bar->IsFloating();
        if (QWidget* mini = MiniFrame(bar)) {
            info->m_pointPos = CPoint(mini->x(), mini->y());
        } else if (auto* tb = qobject_cast<QToolBar*>(bar->GetContainer()); tb && mw) {
            info->m_uMRUDockID = DockIdOf(mw->toolBarArea(tb));
            info->m_bHorz = tb->orientation() == Qt::Horizontal;
            info->m_pointPos = CPoint(tb->x(), tb->y());
            // The row is a pixel offset, not an index; only its order matters to SetDockState. Two
            // top toolbars at y 0 and y 30 get rows 0 and 30.
            info->m_nRow = info->m_bHorz ? tb->y() : tb->x();
        }
        info->m_pBar = bar;
        state.m_arrBarInfo.Add(info);
    }
}

void CFrameWnd::SetDockState(const CDockState& state) {
    // Docked bars go back row by row, floating ones to their place; bars that are gone are left out.
    std::vector<CControlBarInfo*> order;
    for (INT_PTR i = 0; i < state.m_arrBarInfo.GetSize(); ++i) order.push_back(state.m_arrBarInfo[i]);
    std::stable_sort(order.begin(), order.end(), [](const CControlBarInfo* a, const CControlBarInfo* b) {
        return a->m_uMRUDockID != b->m_uMRUDockID ? a->m_uMRUDockID < b->m_uMRUDockID : a->m_nRow < b->m_nRow;
    });
    for (CControlBarInfo* info : order) {
        CControlBar* bar = info ? GetControlBar(info->m_nBarID) : nullptr;
        if (!bar) continue;
        if (info->m_bFloating)
            FloatControlBar(bar, info->m_pointPos);
        else if (info->m_uMRUDockID)
            DockControlBar(bar, info->m_uMRUDockID);
        // Visibility comes last because docking and floating carry over the bar's visibility from
        // before.
        ShowControlBar(bar, info->m_bVisible, FALSE);
    }
}

void CFrameWnd::SaveBarState(LPCTSTR lpszProfileName) const {
    CDockState state;
    GetDockState(state);
    // Every bar's section is emptied and written again: one replacement of the store, none
    // when the bars stand as they stood.
    CRegHeldWrites held;
    state.SaveState(lpszProfileName);
}

// The bars must already exist with their windows, since SetDockState finds them by control id and
// skips the rest; load the state after creating them.
void CFrameWnd::LoadBarState(LPCTSTR lpszProfileName) {
    CDockState state;
    state.LoadState(lpszProfileName);
    SetDockState(state);
}
