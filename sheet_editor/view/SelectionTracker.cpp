/*
 * Forwards the tracker's current rectangle, not the old one passed in, and does nothing while no
 * view is set.
 */
#include "sheet_editor/view/SelectionTracker.h"

#include "sheet_editor/view/TolvaView.h"

CSelectionTracker::CSelectionTracker(CTolvaView* pView) : m_pView(pView) {
    m_nStyle = hatchedBorder | resizeOutside;
    m_sizeMin = CSize(1, 1);
}

void CSelectionTracker::DrawTrackerRect(LPCRECT, CWnd*, CDC*, CWnd*) {}

void CSelectionTracker::OnChangedRect(const CRect&) {
    if (m_pView) m_pView->TrackSelection(m_rect);
}
