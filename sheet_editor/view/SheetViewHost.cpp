/*
 * Keeps the two zoom numbers in members, answers the other questions with fixed values, and serves
 * as the fallback whenever no host is installed.
 */
#include "sheet_editor/view/SheetViewHost.h"

#include "platform/afxwin/print/PrintInfo.h"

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

void CSheetViewHost::SetDefaultPrinterPaper(short nPaperCode, short nOrientation) {
    DEVMODEA& dm = AfxGetPrinterDefaults().devMode;
    dm.dmPaperSize = nPaperCode;
    dm.dmOrientation = nOrientation;
    // Both flags are cleared before being set again for nonzero values, so a choice from an
    // earlier call cannot linger when 0 is passed. The other bits of dmFields stay as they were.
    dm.dmFields = (dm.dmFields & ~(DWORD)(DM_PAPERSIZE | DM_ORIENTATION)) | (nPaperCode ? DM_PAPERSIZE : 0) |
                  (nOrientation ? DM_ORIENTATION : 0);
}

CSheetViewHost* GetSheetViewHost() {
    return g_pHost ? g_pHost : &g_plainHost;
}

void SetSheetViewHost(CSheetViewHost* pHost) {
    g_pHost = pHost;
}
