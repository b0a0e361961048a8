/*
 * Moves the settings of five figure kinds between plain members and the dialog controls of
 * property pages. A caller sets the members first, DoDataExchange copies them to the controls and
 * back with range checks, and the caller reads them after OK. The scale, lattice and polygon pages
 * need nothing more. The aspect page also ties its edit to two radio buttons and treats 0 as no
 * fixed ratio. The spring page sends all its exchanges through Transfer, which converts between
 * the stored gap and the step shown in the edit.
 */
#include "figure_editor/dialogs/KindPages.h"

#include "platform/afxwin/CommonControls.h"
#include "platform/afxwin/DataExchange.h"

IMPLEMENT_DYNCREATE(CScaleDlg, CPropertyPage)
IMPLEMENT_DYNCREATE(CLatticeDlg, CPropertyPage)
IMPLEMENT_DYNCREATE(CPolygonDlg, CPropertyPage)
IMPLEMENT_DYNCREATE(CAspectDlg, CPropertyPage)
IMPLEMENT_DYNCREATE(CSpringPage, CPropertyPage)

namespace {

const UINT kRatioEdit = 1127, kRatioNone = 1126, kRatioSpecified = 1125;
const UINT kTurnsEdit = 1006, kWidthEdit = 1005, kThicknessEdit = 1004, kGapEdit = 1007;
const UINT kWindingNone = 1009, kWindingRight = 1013, kWindingLeft = 1012;
const UINT kTurnsSpin = 1015, kThicknessSpin = 1016, kGapSpin = 1017;
const int kMinTurns = 1, kMaxTurns = 100, kMinWidth = 1, kMaxWidth = 999;
const int kMinGapStep = 1, kMaxGapStep = 3;
const double kMaxThickness = 100.0;
const int kTurnsChars = 3, kThicknessChars = 5, kGapChars = 1;

void SetSpin(CWnd* pPage, UINT nID, int nLower, int nUpper) {
    if (auto* spin = static_cast<CSpinButtonCtrl*>(pPage->GetDlgItem(nID))) spin->SetRange32(nLower, nUpper);
}

void LimitEdit(CWnd* pPage, UINT nID, int nChars) {
    if (auto* edit = static_cast<CEdit*>(pPage->GetDlgItem(nID))) edit->LimitText(nChars);
}

} // namespace

CScaleDlg::CScaleDlg() : CPropertyPage(IDD) {
    // The sheet reads m_psp when it builds the page, so the flag must be cleared here in the
    // constructor; left set, it would enable the sheet's Help button for this page.
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void CScaleDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, 1007, m_nReversed);
    DDX_Radio(pDX, 1011, m_nMain);
    DDX_Radio(pDX, 1018, m_nSub);
    DDX_Radio(pDX, 1015, m_nLabel);
    DDX_Text(pDX, 1022, m_nMax);
    // Each range check directly follows the exchange of its own edit, because a failed check
    // returns the focus to the control exchanged last. A failure also ends the exchange, so the
    // members further down keep their old values.
    DDV_MinMaxInt(pDX, m_nMax, kMinValue, kMaxValue);
    DDX_Text(pDX, 1023, m_nMin);
    DDV_MinMaxInt(pDX, m_nMin, kMinValue, kMaxValue);
    DDX_Text(pDX, 1095, m_nMainInterval);
    DDV_MinMaxInt(pDX, m_nMainInterval, 0, kMaxInterval);
    DDX_Text(pDX, 1024, m_nSubInterval);
    DDV_MinMaxInt(pDX, m_nSubInterval, 0, kMaxInterval);
}

CLatticeDlg::CLatticeDlg() : CPropertyPage(IDD) {
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void CLatticeDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, 1093, m_nColumns);
    DDV_MinMaxInt(pDX, m_nColumns, kMinCount, kMaxCount);
    DDX_Text(pDX, 1094, m_nRows);
    DDV_MinMaxInt(pDX, m_nRows, kMinCount, kMaxCount);
}

CPolygonDlg::CPolygonDlg() : CPropertyPage(IDD) {
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void CPolygonDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, 1025, m_nCorners);
    // The member starts at 0, below the minimum of 3, so SetCornerCount has to supply a real count
    // before the page is shown.
    DDV_MinMaxInt(pDX, m_nCorners, kMinCorners, kMaxCorners);
}

BEGIN_MESSAGE_MAP(CAspectDlg, CPropertyPage)
ON_BN_CLICKED(kRatioNone, OnNone)
ON_BN_CLICKED(kRatioSpecified, OnSpecified)
END_MESSAGE_MAP()

CAspectDlg::CAspectDlg() : CPropertyPage(IDD) {
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void CAspectDlg::SetAspect(double dRatio) {
    m_dRatio = dRatio;
    // A ratio of 1.5 selects button 1 and 0.0 selects button 0. The exact comparison works because
    // 0.0 is a marker here and not a computed result.
    m_nSpecified = dRatio != 0.0 ? 1 : 0;
}

void CAspectDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, kRatioEdit, m_dRatio);
    DDV_MinMaxDouble(pDX, m_dRatio, 0.0, kMaxRatio);
    // The exchange starts at the first button of the group and counts in the template's order, not
    // by control number, so kRatioNone gives 0 although its number is the higher one.
    DDX_Radio(pDX, kRatioNone, m_nSpecified);
}

BOOL CAspectDlg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The base call has already filled the controls; only the enabled state is left to match to
    // the opening choice.
    if (CWnd* edit = GetDlgItem(kRatioEdit)) edit->EnableWindow(m_nSpecified == 1);
    return TRUE;
}

void CAspectDlg::OnNone() {
    if (CWnd* edit = GetDlgItem(kRatioEdit)) edit->EnableWindow(FALSE);
}

void CAspectDlg::OnSpecified() {
    if (CWnd* edit = GetDlgItem(kRatioEdit)) edit->EnableWindow(TRUE);
}

void CAspectDlg::OnOK() {
    UpdateData(TRUE);
    // OnNone disables the edit without clearing it, so the exchange can still read a number there.
    // With 1.5 left in the edit and no ratio chosen, the member becomes 0.0.
    if (!m_nSpecified) m_dRatio = 0.0;
    CPropertyPage::OnOK();
}

BEGIN_MESSAGE_MAP(CSpringPage, CPropertyPage)
ON_BN_CLICKED(kWindingNone, OnWinding)
ON_BN_CLICKED(kWindingRight, OnWinding)
ON_BN_CLICKED(kWindingLeft, OnWinding)
END_MESSAGE_MAP()

CSpringPage::CSpringPage() : CPropertyPage(IDD) {
    m_psp.dwFlags &= ~PSP_HASHELP;
}

int CSpringPage::GapStepFromGap(double dGap) {
    // Gaps of 0.5, 1.0 and 1.5 give steps 1, 2 and 3, and GapFromGapStep turns those back into the
    // same gaps. In-between gaps fall to a step, such as 1.2 to step 2, and a gap of 2.0 or more
    // takes the middle step.
    if (dGap < 1.0) return 1;
    if (dGap < 1.5) return 2;
    if (dGap < 2.0) return 3;
    return 2;
}

double CSpringPage::GapFromGapStep(int nStep) {
    if (nStep == 1) return 0.5;
    if (nStep == 3) return 1.5;
    return 1.0;
}

void CSpringPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kThicknessEdit, m_thickness);
    DDX_Text(pDX, kTurnsEdit, m_nTurns);
    DDV_MinMaxInt(pDX, m_nTurns, kMinTurns, kMaxTurns);
    DDX_Text(pDX, kWidthEdit, m_nWidth);
    DDV_MinMaxInt(pDX, m_nWidth, kMinWidth, kMaxWidth);
    DDX_Radio(pDX, kWindingNone, m_nWinding);
    DDX_Text(pDX, kThicknessEdit, m_dThickness);
    DDV_MinMaxDouble(pDX, m_dThickness, 0.0, kMaxThickness);
    DDX_Text(pDX, kGapEdit, m_nGapStep);
    DDV_MinMaxInt(pDX, m_nGapStep, kMinGapStep, kMaxGapStep);
}

BOOL CSpringPage::Transfer(BOOL bSave) {
    if (bSave) {
        if (!UpdateData(TRUE)) return FALSE;
        // The gap is derived only after the exchange has passed its checks, so a rejected entry
        // leaves m_dGap as it was.
        m_dGap = GapFromGapStep(m_nGapStep);
    } else {
        // The step must be worked out before the exchange below copies it into the edit.
        m_nGapStep = GapStepFromGap(m_dGap);
        UpdateData(FALSE);
    }
    // m_nWinding is current in both directions here, since a save has just read the radio buttons.
    // That is why OnWinding needs only a save to update the edit.
    if (CWnd* gap = GetDlgItem(kGapEdit)) gap->EnableWindow(m_nWinding != 0);
    return TRUE;
}

BOOL CSpringPage::OnInitDialog() {
    // The base initialisation would transfer the members before the gap step is known.
    LimitEdit(this, kTurnsEdit, kTurnsChars);
    LimitEdit(this, kThicknessEdit, kThicknessChars);
    LimitEdit(this, kGapEdit, kGapChars);
    SetSpin(this, kTurnsSpin, kMinTurns, kMaxTurns);
    SetSpin(this, kThicknessSpin, 1, (int)kMaxThickness);
    SetSpin(this, kGapSpin, kMinGapStep, kMaxGapStep);
    // Takes the place of the base class's first exchange: it fills the controls and, through
    // DDX_Control, attaches m_thickness to its edit.
    Transfer(FALSE);
    return TRUE;
}

void CSpringPage::OnWinding() {
    Transfer(TRUE);
}

void CSpringPage::OnOK() {
    Transfer(TRUE);
    CPropertyPage::OnOK();
}
