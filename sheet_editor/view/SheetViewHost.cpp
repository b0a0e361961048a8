#include "sheet_editor/view/SheetViewHost.h"

namespace {

CSheetViewHost g_plainHost;
CSheetViewHost* g_pHost = nullptr;

} // namespace

void CSheetViewHost::SetFrameVerticalWriting(BOOL) {}

int CSheetViewHost::GetZoomComboPercent() {
    return m_nComboPercent;
}

void CSheetViewHost::SetZoomComboPercent(int nPercent) {
    m_nComboPercent = nPercent;
}

int CSheetViewHost::GetRememberedZoom() {
    return m_nRememberedZoom;
}

void CSheetViewHost::SetRememberedZoom(int nPercent) {
    m_nRememberedZoom = nPercent;
}

BOOL CSheetViewHost::IsDefaultVertical() {
    return FALSE;
}

INT_PTR CSheetViewHost::RunZoomDialog(int*) {
    return 2; // IDCANCEL
}

CSheetViewHost* GetSheetViewHost() {
    return g_pHost ? g_pHost : &g_plainHost;
}

void SetSheetViewHost(CSheetViewHost* pHost) {
    g_pHost = pHost;
}
