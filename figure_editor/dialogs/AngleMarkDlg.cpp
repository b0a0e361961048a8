/*
 * Lets the user choose an angle mark and its radius while a diagram follows each change. The radio
 * position and the radius are the shared state: the click and edit handlers read them from the
 * controls, then invalidate and redraw. Callers set the type and radius before showing the dialog
 * and read them back afterwards. During start-up a flag stops the handlers from reading controls
 * that are still being filled.
 */
#include "figure_editor/dialogs/AngleMarkDlg.h"

#include "figure_editor/dialogs/InputDiagram.h"
#include "platform/afxwin/DataExchange.h"

IMPLEMENT_DYNAMIC(CAngleMarkDlg, CDialog)

namespace {
const UINT kNone = 1191, kOutside = 1188, kInside = 1187, kRadius = 1189, kSpin = 1190, kHint = 1192,
           kFrame = 1193;
const int kTypeInside = 1, kTypeOutside = 11;
} // namespace

BEGIN_MESSAGE_MAP(CAngleMarkDlg, CDialog)
ON_WM_PAINT()
ON_BN_CLICKED(1191, OnNone)
ON_BN_CLICKED(1188, OnSide)
ON_BN_CLICKED(1187, OnSide)
ON_EN_CHANGE(1189, OnRadiusChange)
END_MESSAGE_MAP()

CAngleMarkDlg::CAngleMarkDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// Type 1 becomes position 2, type 11 becomes position 1, and any other type counts as no mark.
void CAngleMarkDlg::SetType(int nType) {
    m_nPosition = nType == kTypeInside ? 2 : nType == kTypeOutside ? 1 : 0;
}

int CAngleMarkDlg::GetType() const {
    return m_nPosition == 2 ? kTypeInside : m_nPosition == 1 ? kTypeOutside : 0;
}

void CAngleMarkDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kNone, m_nPosition);
    DDX_Text(pDX, kRadius, m_nRadius);
    DDV_MinMaxUInt(pDX, m_nRadius, 0, kMaxRadius);
}

BOOL CAngleMarkDlg::OnInitDialog() {
    // Filling the radius edit raises its change notification. Without the flag, that handler would
    // read the controls back in the middle of the transfer.
    m_bInitialising = TRUE;
    CDialog::OnInitDialog();
    SetDialogSpinRange(this, kSpin, 0, kMaxRadius);
    SetWindowText(CString(u"角度記号の設定"));
    SetDlgItemText(kHint, CString(u"角度記号の半径と角度位置を入力してください。"));
    ShowRadius(FALSE);
    BOOL focused = FALSE;
    if (m_nPosition == 0) {
        OnNone();
    } else {
        OnSide();
        focused = TRUE;
    }
    m_bInitialising = FALSE;
    // FALSE tells the dialog manager to keep the focus that OnSide put on the radius edit.
    return !focused;
}

void CAngleMarkDlg::ShowRadius(BOOL bShow) {
    ShowField(this, kRadius, kSpin, bShow);
}

void CAngleMarkDlg::OnNone() {
    if (!m_bInitialising) UpdateData(TRUE);
    ShowRadius(FALSE);
    Invalidate();
    DrawDiagram();
}

void CAngleMarkDlg::OnSide() {
    if (!m_bInitialising) UpdateData(TRUE);
    ShowRadius(TRUE);
    Invalidate();
    DrawDiagram();
    FocusEditSelected(this, kRadius);
}

void CAngleMarkDlg::OnRadiusChange() {
    if (m_bInitialising) return;
    UpdateData(TRUE);
    Invalidate();
    DrawDiagram();
}

void CAngleMarkDlg::OnOK() {
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CAngleMarkDlg::OnPaint() {
    CDialog::OnPaint();
    DrawDiagram();
}

void CAngleMarkDlg::DrawDiagram() {
    CInputDiagram d(this, kFrame);
    if (!d.Ok()) return;
    const int w = d.Width(), h = d.Height();
    // The corners scale with the frame: at 180 by 160 they are (30,120), (150,120) and (120,16).
    // The mark sits at a.
    const CPoint a(w / 6, 3 * (h / 4)), b(5 * (w / 6), 3 * (h / 4)), c(4 * (w / 6), h / 10);
    d.Side(a, b, TRUE);
    d.Side(b, c, FALSE);
    d.Side(c, a, TRUE);
    if (m_nPosition == 0) return;
    d.Label(25, 136, u"半径");
    d.Label(95, 136, u"㎜");
    // The exchange stores the number before checking its range, so the member can hold a value
    // above the limit; no arc is drawn for it.
    if (m_nRadius > kMaxRadius) return;
    const int r = DiagramMmToPixels((int)m_nRadius);
    if (m_nPosition == 2)
        d.Arc(a, r, b, c); // the interior angle
    else
        d.Arc(a, r, c, b); // the long way round, outside
}
