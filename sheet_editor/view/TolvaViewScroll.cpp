// Scrolling, zoom and the status pane of the sheet view.
#include "model/edit/EditNode.h"
#include "model/sheet/EditPrint.h"
#include "platform/afxwin/CmdTarget.h"
#include "sheet_editor/view/SheetViewHost.h"
#include "sheet_editor/view/TolvaView.h"
#include "sheet_editor/view/ViewTexts.h"

#include <cstdio>

namespace {

// Both thumb codes share one action, so the sheet follows the thumb during the drag as well as on
// release. Codes without a case, such as SB_ENDSCROLL, SB_TOP and SB_BOTTOM, give None.
ViewScrollAction ActionOf(UINT nSBCode) {
    switch (nSBCode) {
    case SB_LINEUP:
        return ViewScrollAction::LineUp;
    case SB_LINEDOWN:
        return ViewScrollAction::LineDown;
    case SB_PAGEUP:
        return ViewScrollAction::PageUp;
    case SB_PAGEDOWN:
        return ViewScrollAction::PageDown;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return ViewScrollAction::Thumb;
    }
    return ViewScrollAction::None;
}

// nMin is dropped because ApplyBars sets every range from 0, so nMax alone describes it.
VIEW_SCROLL_BAR BarOf(const SCROLLINFO& si) {
    return VIEW_SCROLL_BAR{si.nMax, (int)si.nPage, si.nPos};
}

// The thickness of the scroll bars in sheet units, sheet orientation.
SIZE BarThickness(const CEditMapper& mapper) {
    // A fixed 17 device pixels each way, converted in place, so the result varies with the
    // mapper's scale.
    SIZE s{17, 17};
    mapper.DeviceToDocSize(&s);
    return s;
}

} // namespace

// A null pSize stands for the client size of the moment. Without a sheet the extent stays unset,
// and a null extent is passed on in its place.
void CTolvaView::UpdateScrollRange(const SIZE* pSize) {
    SIZE pixels = pSize ? *pSize : GetClientSize();
    CEditPrint* sheet = GetSheet();
    SIZE extent;
    if (sheet) sheet->GetDocumentExtent(&extent);
    // A bar that appears or goes resizes the client area, and WM_SIZE comes from inside
    // SetScrollInfo: the other bar would then be set for the old size. Set both again for the
    // size the window has now, until it no longer changes (a bar more each time at worst).
    for (int pass = 0; pass < 3; ++pass) {
        VIEW_SCROLL_BARS bars;
        if (!ComputeViewScrollBars(&m_Mapper, sheet ? &extent : nullptr, pixels, &bars)) return;
        // The size is taken just before and just after the bars are set, so only a change made by
        // ApplyBars causes another pass. If a new vertical bar cuts a client width of 800 to 783,
        // the next pass computes both bars for 783.
        const SIZE before = GetClientSize();
        ApplyBars(bars);
        const SIZE after = GetClientSize();
        if (after.cx == before.cx && after.cy == before.cy) return;
        pixels = after;
    }
}

void CTolvaView::ApplyBars(const VIEW_SCROLL_BARS& bars) {
    // SB_HORZ is 0 and SB_VERT is 1, so the bar number also serves as the index here; the order of
    // the two entries matters.
    const VIEW_SCROLL_BAR* each[2] = {&bars.h, &bars.v};
    for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        // Without SIF_DISABLENOSCROLL Windows hides a bar whose page covers its range, for example
        // nMax 99 with nPage 100. That is how a bar can go and the client area grow.
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = each[bar]->nMax;
        si.nPage = (UINT)each[bar]->nPage;
        si.nPos = each[bar]->nPos;
        SetScrollInfo(bar, &si, TRUE);
    }
}

// Both bars must be readable; otherwise pBars is left untouched and ScrollToShow does nothing.
BOOL CTolvaView::ReadBars(VIEW_SCROLL_BARS* pBars) {
    SCROLLINFO h{}, v{};
    h.cbSize = v.cbSize = sizeof(SCROLLINFO);
    if (!GetScrollInfo(SB_HORZ, &h, SIF_ALL) || !GetScrollInfo(SB_VERT, &v, SIF_ALL)) return FALSE;
    pBars->h = BarOf(h);
    pBars->v = BarOf(v);
    return TRUE;
}

void CTolvaView::ScrollBy(BOOL bVerticalBar, UINT nSBCode) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    if (!GetScrollInfo(bVerticalBar ? SB_VERT : SB_HORZ, &si, SIF_ALL)) return;
    // The thumb position comes from nTrackPos, which is 32 bits wide; the position in the scroll
    // message itself carries only 16.
    const int step = ViewScrollStep(ActionOf(nSBCode), BarOf(si), si.nTrackPos);
    if (!step) return;
    // The step goes into the mapper first, and UpdateScrollRange then computes the bars from the
    // mapper. In the other order the thumb would be set for the old position.
    ApplyViewScrollStep(&m_Mapper, bVerticalBar, step, si.nMax);
    UpdateScrollRange(nullptr);
    Invalidate(FALSE);
}

void CTolvaView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    ScrollBy(TRUE, nSBCode);
    CView::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CTolvaView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    ScrollBy(FALSE, nSBCode);
    CView::OnHScroll(nSBCode, nPos, pScrollBar);
}

BOOL CTolvaView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    // One line a notch message, whatever its size.
    if (zDelta < 0)
        ScrollBy(TRUE, SB_LINEDOWN);
    else if (zDelta > 0)
        ScrollBy(TRUE, SB_LINEUP);
    return CView::OnMouseWheel(nFlags, zDelta, pt);
}

void CTolvaView::ScrollCaretIntoView() {
    ScrollToShow(POINT{m_CaretBox.x, m_CaretBox.y}, SIZE{m_CaretBox.cx, m_CaretBox.cy});
}

void CTolvaView::AutoScroll(POINT ptDoc) {
    // An empty size asks only for the point itself to be visible, where the caret asks for its
    // whole box.
    ScrollToShow(ptDoc, SIZE{0, 0});
}

void CTolvaView::ScrollToShow(POINT pt, SIZE size) {
    VIEW_SCROLL_BARS bars;
    if (!ReadBars(&bars)) return;
    SIZE visible = GetClientSize();
    // Converted in place, because the target is worked out in sheet units while the client size is
    // in pixels.
    m_Mapper.DeviceToDocSize(&visible);
    const VIEW_SCROLL_TARGET t =
        ViewScrollTargetFor(m_Mapper, bars, visible, BarThickness(m_Mapper), pt, size);
    // Along sheet x the lines may move: that way goes through a relayout.
    if (t.bMoveX) {
        m_Mapper.m_nOriginX = t.x;
        OnUpdate(nullptr, 0, nullptr);
    }
    // Along sheet y a new origin is enough: the bars are set again and the window repainted,
    // without a relayout.
    if (t.bMoveY) {
        m_Mapper.m_nOriginY = t.y;
        UpdateScrollRange(nullptr);
        Invalidate(FALSE);
    }
}

// --- zoom ---

int CTolvaView::GetZoomFromCombo() {
    return GetSheetViewHost()->GetZoomComboPercent();
}

void CTolvaView::SyncZoomCombo(int nZoom) {
    GetSheetViewHost()->SetZoomComboPercent(nZoom);
}

void CTolvaView::OnViewZoom() {
    int zoom = m_Mapper.m_nZoom;
    // The dialog starts from the current zoom and changes only the local copy, so a cancel leaves
    // both combo and mapper alone.
    if (GetSheetViewHost()->RunZoomDialog(&zoom) != IDOK) return;
    SyncZoomCombo(zoom);
    m_Mapper.SetZoom(zoom);
    OnUpdate(nullptr, 4, nullptr);
}

void CTolvaView::OnZoomSelChange() {
    m_Mapper.SetZoom(GetZoomFromCombo());
    // The value remembered is the one the mapper holds after SetZoom, not the one read from the
    // combo.
    GetSheetViewHost()->SetRememberedZoom(m_Mapper.m_nZoom);
    OnUpdate(nullptr, 4, nullptr);
    // Choosing in the combo takes the keyboard focus there; this gives it back to the sheet,
    // provided the view has a window.
    if (GetSafeHwnd()) SetFocus();
}

void CTolvaView::OnZoomComboNotify(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 1;
    OnZoomSelChange();
}

// --- the status pane ---

CString CTolvaView::GetPagePaneText() const {
    if (!m_Caret.m_pNode) return CString();
    char number[16];
    // The number is padded to three places, so page 7 gives two spaces and a 7. Sixteen characters
    // hold any 32-bit int with its sign and terminator.
    std::snprintf(number, sizeof number, "%3d", (int)m_Caret.m_pNode->m_Layout.nPage);
    return CString(number) + ViewText(kPageWord);
}

void CTolvaView::OnUpdateIndicatorPage(CCmdUI* pCmdUI) {
    pCmdUI->SetText(GetPagePaneText());
}
