/*
 * Passes the drag's starting rectangle, the Shift state and the size limits to AdjustFieldRect.
 */
#include "sheet_editor/view/FieldSizeTracker.h"

#include "sheet_editor/view/TrackerGeometry.h"

CFieldSizeTracker::CFieldSizeTracker() : m_sizeMax(1024, 768), m_nAxis(0) {}

void CFieldSizeTracker::AdjustRect(int nHandle, LPRECT lpRect) {
    AdjustFieldRect(nHandle, lpRect, m_rectStart, IsShiftDown(), m_nAxis, m_sizeMin, m_sizeMax);
}
