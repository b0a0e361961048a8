/*
 * Stores the starting rectangle of a drag and hands it to AdjustAspectRect for each adjustment.
 */
#include "sheet_editor/view/AspectTracker.h"

#include "sheet_editor/view/TrackerGeometry.h"

CAspectTracker::CAspectTracker() {
    m_nStyle = hatchedBorder | resizeOutside;
}

BOOL CAspectTracker::Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert, CWnd* pWndClipTo) {
    // Stored before the base class starts tracking, because AdjustRect measures against it during
    // the drag.
    m_rectStart = m_rect;
    return CRectTracker::Track(pWnd, point, bAllowInvert, pWndClipTo);
}

void CAspectTracker::AdjustRect(int nHandle, LPRECT lpRect) {
    AdjustAspectRect(nHandle, lpRect, m_rectStart, IsShiftDown());
}

BOOL CAspectTracker::IsShiftDown() const {
    // The high bit makes the SHORT negative while the key is down.
    return GetAsyncKeyState(VK_SHIFT) < 0;
}
