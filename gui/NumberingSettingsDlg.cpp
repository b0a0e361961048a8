/*
 * Moves one start number between m_nStartNumber and the control that shows it for the chosen kind:
 * an edit for kind 1 and a combo box for each of the others, with kinds 0 and 5 sharing one.
 * OnInitDialog hands the number to the control of the current kind before the controls are loaded,
 * and OnOK reads it back from the control of whichever kind is selected by then. The face goes
 * through m_FaceChoice, which is told of the user's picks and asked for the result on OK. The
 * results stay in the public members once the dialog ends with IDOK.
 */
#include "gui/NumberingSettingsDlg.h"

#include "gui/MatrixSizeDlg.h"
#include "gui/PointsText.h"
#include "model/core/Numbering.h"
#include "model/core/Units.h"
#include "model/draw/FontList.h"
#include "platform/afxwin/DataExchange.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CNumberingSettingsDlg, CDialog)

BEGIN_MESSAGE_MAP(CNumberingSettingsDlg, CDialog)
ON_CBN_SELCHANGE(1000, OnFacePicked)
ON_CBN_SELENDOK(1000, OnFacePicked)
END_MESSAGE_MAP()

namespace {

const char16_t kAutomatic[] = u"自動";

// "自動" then the labels 1 to count of a numbering style.
void FillStartBox(CWnd* pDialog, UINT nID, void (*format)(int, CStringW&), int count) {
    auto* box = static_cast<CComboBox*>(pDialog->GetDlgItem(nID));
    if (!box) return;
    box->ResetContent();
    box->AddString(CString(kAutomatic));
    // "自動" holds item 0, so label n lands on item n and the box index is the start number itself:
    // item 3 is the third label.
    for (int n = 1; n <= count; ++n) {
        CStringW label;
        format(n, label);
        box->AddString(CString(label.GetString()));
    }
}

} // namespace

// Full-width digits count as other characters and give 0.
int StartNumberFromText(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c != ' ' && (c < '0' || c > '9')) return 0;
    }
    // Leading spaces are skipped and reading stops at the next one, so "12 34" gives 12; an empty
    // text gives 0.
    const long v = std::strtol(text, nullptr, 10);
    return v > 100000 ? 100000 : (int)v;
}

CNumberingSettingsDlg::CNumberingSettingsDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_strFace(u"ＭＳ Ｐゴシック") {}

// The radio index counts the buttons of the group from 1219, so the button order must follow the
// kind numbers. The start number travels as text because the edit may hold "自動".
void CNumberingSettingsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1218, m_LineStyleBox);
    DDX_Control(pDX, 1000, m_FaceBox);
    DDX_CBIndex(pDX, 1218, m_nLineStyle);
    DDX_Radio(pDX, 1219, m_nKind);
    DDX_CBIndex(pDX, 1226, m_nStartCircled);
    DDX_Text(pDX, 1233, m_strStartNumber);
    DDX_CBIndex(pDX, 1228, m_nStartKatakana);
    DDX_CBIndex(pDX, 1229, m_nStartLower);
    DDX_CBIndex(pDX, 1230, m_nStartUpper);
    DDX_Text(pDX, 1225, m_strCustomText);
    DDX_Text(pDX, 1232, m_strSize);
}

BOOL CNumberingSettingsDlg::OnInitDialog() {
    // The start number goes to the control of the current kind.
    m_strStartNumber = CString(kAutomatic);
    switch (m_nKind) {
    case 1:
        if (m_nStartNumber > 0) m_strStartNumber.Format("%d", m_nStartNumber);
        break;
    case 2:
        m_nStartKatakana = m_nStartNumber;
        break;
    case 3:
        m_nStartLower = m_nStartNumber;
        break;
    case 4:
        m_nStartUpper = m_nStartNumber;
        break;
    default:
        m_nStartCircled = m_nStartNumber;
        break;
    }
    FormatPointsText(m_nSize, m_strSize);
    // The base call runs the first transfer, which attaches m_LineStyleBox and m_FaceBox; neither
    // can be filled before it.
    CDialog::OnInitDialog();

    for (int style = 1; style <= 8; ++style) m_LineStyleBox.AddStyle(style);
    FillStartBox(this, 1226, FormatCircledNumber, 20);
    FillStartBox(this, 1228, FormatParenKatakana, 46);
    FillStartBox(this, 1229, FormatParenLowerAlpha, 26);
    FillStartBox(this, 1230, FormatParenUpperAlpha, 26);
    SetSpinRange(this, 1234, 0, 100);
    // The boxes were still empty at the first transfer, so an index could select nothing; this
    // second one makes the selections now that the items exist.
    UpdateData(FALSE);
    if (m_nStartNumber <= 0) SetDlgItemText(1233, CString(kAutomatic));

    const int n = GetInstalledFontCount();
    for (int i = 0; i < n; ++i) {
        LOGFONTA lf{};
        GetInstalledFont(i, &lf);
        m_FaceBox.AddString(lf.lfFaceName);
    }
    m_FaceBox.SetCurSel(m_FaceChoice.Begin(m_strFace));

    if (m_bRestricted) {
        // The spin goes with its edit.
        for (UINT id : {1226u, 1233u, 1234u, 1228u, 1229u, 1230u, 1224u, 1225u})
            if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
    }
    return TRUE;
}

// Setting the selection from code sends no CBN_SELCHANGE, so the SetCurSel in OnInitDialog does
// not count as a pick. One pick by the user can arrive here twice, once for each mapped
// notification.
void CNumberingSettingsDlg::OnFacePicked() {
    m_FaceChoice.Picked();
}

void CNumberingSettingsDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Only the control of the selected kind counts. A box with no selection gives -1, which is
    // automatic just as 0 is.
    switch (m_nKind) {
    case 1:
        m_nStartNumber = StartNumberFromText(m_strStartNumber);
        break;
    case 2:
        m_nStartNumber = m_nStartKatakana;
        break;
    case 3:
        m_nStartNumber = m_nStartLower;
        break;
    case 4:
        m_nStartNumber = m_nStartUpper;
        break;
    default:
        m_nStartNumber = m_nStartCircled;
        break;
    }
    // A size that does not parse keeps the dialog open, with m_strFace not yet touched.
    if (!ParseSpacingText(m_strSize, &m_nSize)) {
        MessageBox(CString(u"数値が正しくありません。"), CString(u"フォントサイズ"),
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A negative answer leaves m_strFace as it came in.
    const int chosen = m_FaceChoice.Chosen(m_FaceBox.GetCurSel());
    if (chosen >= 0) {
        LOGFONTA lf{};
        GetInstalledFont(chosen, &lf);
        m_strFace = lf.lfFaceName;
    }
    // The fields were already transferred above, so the dialog is ended directly; CDialog::OnOK
    // would transfer them again.
    EndDialog(IDOK);
}
