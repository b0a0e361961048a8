/*
 * Runs a modal dialog that asks for the measurements of a triangle and draws which of them are
 * given. The mode has to be set before the dialog opens, because OnInitDialog takes the caption,
 * hint, visible fields and first focus from the mode's table row. OK copies the edits into the
 * members, range-checks them, then applies the mode's geometric check, and closes only when both
 * pass.
 */
#include "figure_editor/dialogs/TriangleDlg.h"

#include "figure_editor/dialogs/InputDiagram.h"
#include "platform/afxwin/DataExchange.h"
#include "platform/afxwin/UiServices.h"

IMPLEMENT_DYNAMIC(CTriangleDlg, CDialog)

namespace {

const UINT kFrame = 1175, kHint = 1176;
const UINT kSide1 = 1181, kSide2 = 1174, kSide3 = 1177, kAngle1 = 1182, kAngle2 = 1184;

// Each field: its edit and spin.
struct Field {
    UINT edit, spin;
};
// The spin IDs do not follow the order of the edits, so each pair is spelled out.
const Field kFields[] = {{kSide1, 1178}, {kSide2, 1180}, {kSide3, 1179}, {kAngle1, 1183}, {kAngle2, 1186}};

// Each mode: its caption, hint and the fields it asks for.
struct Mode {
    const char16_t* caption;
    const char16_t* hint;
    UINT fields[3];
};
// Indexed by mode minus kFirstMode, so the row order is fixed; the first field of a row gets the
// initial focus.
const Mode kModes[3] = {
    {u"１辺の長さ＋両端角度 指定", u"底辺の長さと両端角度を入力してください。", {kSide1, kAngle1, kAngle2}},
    {u"２辺の長さ＋角度 指定", u"２辺の長さと角度を入力してください。", {kSide1, kSide2, kAngle1}},
    {u"３辺の長さ 指定", u"３辺の長さを入力してください。", {kSide1, kSide2, kSide3}},
};
const int kFirstMode = 2;

const Mode* ModeOf(int nMode) {
    return nMode >= kFirstMode && nMode < kFirstMode + 3 ? &kModes[nMode - kFirstMode] : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CTriangleDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CTriangleDlg::CTriangleDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// All five fields are exchanged and range-checked in every mode, so the members behind hidden
// edits need values in range too.
void CTriangleDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kSide1, m_nSide1);
    DDV_MinMaxUInt(pDX, m_nSide1, 1, kMaxSide);
    DDX_Text(pDX, kSide2, m_nSide2);
    DDV_MinMaxUInt(pDX, m_nSide2, 1, kMaxSide);
    DDX_Text(pDX, kSide3, m_nSide3);
    DDV_MinMaxUInt(pDX, m_nSide3, 1, kMaxSide);
    DDX_Text(pDX, kAngle1, m_nAngle1);
    DDV_MinMaxUInt(pDX, m_nAngle1, 1, kMaxAngle);
    DDX_Text(pDX, kAngle2, m_nAngle2);
    DDV_MinMaxUInt(pDX, m_nAngle2, 1, kMaxAngle);
}

BOOL CTriangleDlg::Uses(UINT nEditID) const {
    const Mode* mode = ModeOf(m_nMode);
    if (!mode) return FALSE;
    for (UINT id : mode->fields)
        if (id == nEditID) return TRUE;
    return FALSE;
}

BOOL CTriangleDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const Field& f : kFields) {
        const bool angle = f.edit == kAngle1 || f.edit == kAngle2;
        SetDialogSpinRange(this, f.spin, 1, angle ? kMaxAngle : kMaxSide);
        ShowField(this, f.edit, f.spin, Uses(f.edit));
    }
    if (const Mode* mode = ModeOf(m_nMode)) {
        SetWindowText(CString(mode->caption));
        SetDlgItemText(kHint, CString(mode->hint));
        FocusEditSelected(this, mode->fields[0]);
    }
    DrawDiagram();
    // FALSE tells the framework that the focus is already set; TRUE, for a mode without a row,
    // leaves it the default choice.
    return ModeOf(m_nMode) == nullptr;
}

BOOL CTriangleDlg::CheckValues() {
    // The third angle needs more than 0°, so 90 and 90 are refused while 178 and 1 pass.
    if (m_nMode == 2 && m_nAngle1 + m_nAngle2 >= 180) {
        AfxGetUiServices()->MessageBox(this, CString(u"両端角度の合計は１８０°未満で入力してください"),
                                       CString(), MB_OK);
        FocusEditSelected(this, kAngle1);
        return FALSE;
    }
    if (m_nMode == 4) {
        const UINT a = m_nSide1, b = m_nSide2, c = m_nSide3;
        // Equality is refused as well: sides 3, 4 and 7 would collapse into a line.
        if (a >= b + c || b >= a + c || c >= a + b) {
            AfxGetUiServices()->MessageBox(
                this, CString(u"短２辺の長さの合計は長１辺の長さより大きい値を入力してください"), CString(),
                MB_OK);
            // The first of the two shorter sides.
            FocusEditSelected(this, a >= b + c ? kSide2 : kSide1);
            return FALSE;
        }
    }
    return TRUE;
}

void CTriangleDlg::OnOK() {
    if (UpdateData(TRUE) && CheckValues()) EndDialog(IDOK);
}

void CTriangleDlg::OnPaint() {
    CDialog::OnPaint();
    DrawDiagram();
}

void CTriangleDlg::DrawDiagram() {
    CInputDiagram d(this, kFrame);
    if (!d.Ok()) return;
    const int w = d.Width(), h = d.Height();
    // Dividing first truncates: a width of 200 puts c at x = 10 * (200 / 17) = 110, not 117.
    const CPoint a(w / 8, 3 * (h / 4)), b(3 * (w / 4), 3 * (h / 4)), c(10 * (w / 17), h / 10);
    d.Side(a, b, TRUE);
    d.Side(b, c, m_nMode == 4);
    d.Side(c, a, m_nMode == 3 || m_nMode == 4);
    d.Label(143, 134, u"㎜");
    if (m_nMode == 3 || m_nMode == 4) d.Label(73, 44, u"㎜");
    if (m_nMode == 4) d.Label(224, 44, u"㎜");
    if (m_nMode == 2 || m_nMode == 3) {
        // In mode 3 this angle lies at a, between the two given sides a-b and c-a.
        d.Arc(a, 25, b, c);
        d.Label(90, 86, u"°");
    }
    if (m_nMode == 2) {
        d.Arc(b, 18, c, a);
        d.Label(187, 86, u"°");
    }
}
