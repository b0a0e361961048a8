/*
 * Holds two property pages, one for a grid spacing in either of two units and one for a drawing
 * size. On the grid page a single unit is active: choosing it enables its edit, gives it a
 * non-zero spacing and sets the other to 0. After an accepted OK a caller can therefore tell the
 * unit by which getter is non-zero. The size page only exchanges and range-checks two numbers.
 */
#include "figure_editor/dialogs/GridDlg.h"

#include "platform/afxwin/DataExchange.h"

IMPLEMENT_DYNCREATE(CGridDlg, CPropertyPage)
IMPLEMENT_DYNCREATE(CPageDlg, CPropertyPage)

namespace {

const UINT kMmEdit = 1097, kDotsEdit = 1099, kMmRadio = 1161, kDotsRadio = 1162;
const int kUnitMm = 0, kUnitDots = 1;

} // namespace

BEGIN_MESSAGE_MAP(CGridDlg, CPropertyPage)
ON_BN_CLICKED(kMmRadio, OnMillimetres)
ON_BN_CLICKED(kDotsRadio, OnDots)
END_MESSAGE_MAP()

CGridDlg::CGridDlg() : CPropertyPage(IDD) {
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void CGridDlg::SetSpacingMm(int nTenths) {
    // Division drops the tenths: 57 becomes 5 and is returned as 50, while 9 becomes 0 and leaves
    // the unit unchanged. If both spacings are set non-zero, the later call decides the unit.
    m_nMm = nTenths > 0 ? (UINT)(nTenths / 10) : 0;
    if (m_nMm != 0) m_nUnit = kUnitMm;
}

void CGridDlg::SetSpacingDots(int nDots) {
    m_nDots = nDots > 0 ? (UINT)nDots : 0;
    if (m_nDots != 0) m_nUnit = kUnitDots;
}

void CGridDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, kMmEdit, m_nMm);
    // The range starts at 0 because the inactive unit holds 0 and is checked as well.
    DDV_MinMaxUInt(pDX, m_nMm, 0, kMaxMm);
    DDX_Radio(pDX, kMmRadio, m_nUnit);
    DDX_Text(pDX, kDotsEdit, m_nDots);
    DDV_MinMaxUInt(pDX, m_nDots, 0, kMaxDots);
}

BOOL CGridDlg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The click handlers double as set-up: they enable the right edit, apply the default and
    // refresh the controls.
    if (m_nUnit == kUnitDots)
        OnDots();
    else
        OnMillimetres();
    return TRUE;
}

// Switching the unit does not read what was typed: the other spacing simply goes.
void CGridDlg::OnMillimetres() {
    if (CWnd* w = GetDlgItem(kMmEdit)) w->EnableWindow(TRUE);
    if (CWnd* w = GetDlgItem(kDotsEdit)) w->EnableWindow(FALSE);
    if (m_nMm == 0) m_nMm = kDefaultSpacing;
    m_nUnit = kUnitMm;
    m_nDots = 0;
    UpdateData(FALSE);
}

void CGridDlg::OnDots() {
    if (CWnd* w = GetDlgItem(kMmEdit)) w->EnableWindow(FALSE);
    if (CWnd* w = GetDlgItem(kDotsEdit)) w->EnableWindow(TRUE);
    if (m_nDots == 0) m_nDots = kDefaultSpacing;
    m_nUnit = kUnitDots;
    m_nMm = 0;
    UpdateData(FALSE);
}

void CGridDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_nUnit == kUnitDots) {
        // A typed 0 is within the range but becomes the default here, and the UpdateData below
        // shows it in the edit.
        if (m_nDots == 0) m_nDots = kDefaultSpacing;
        m_nMm = 0;
    } else {
        if (m_nMm == 0) m_nMm = kDefaultSpacing;
        m_nDots = 0;
    }
    UpdateData(FALSE);
    CPropertyPage::OnOK();
}

CPageDlg::CPageDlg() : CPropertyPage(IDD) {
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void CPageDlg::SetSize(int cx, int cy) {
    // Negative sizes become 0, which lies below kMinSize and is refused when the page is read
    // back.
    m_nWidth = cx > 0 ? (UINT)cx : 0;
    m_nHeight = cy > 0 ? (UINT)cy : 0;
}

void CPageDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, 1098, m_nWidth);
    DDV_MinMaxUInt(pDX, m_nWidth, kMinSize, kMaxSize);
    DDX_Text(pDX, 1100, m_nHeight);
    DDV_MinMaxUInt(pDX, m_nHeight, kMinSize, kMaxSize);
}
