/*
 * Edits one graph record in a modal dialog. SetData copies the record into m_item and the exchange
 * strings, OnInitDialog fills the controls, and SetUpForm adapts them to the chosen form whenever
 * that changes. Focus messages keep m_nTarget at the field last entered, which is where the keypad
 * writes. The bound and accuracy lists only pass text to and from their edits, and OnOK reads the
 * edits. It checks the formulas and the accuracy before it completes m_item, which the caller then
 * fetches with GetData.
 */
#include "figure_editor/graphs/dialogs/ExprDlg.h"

#include "figure_editor/graphs/ExprParser.h"
#include "figure_editor/graphs/GraphText.h"
#include "platform/afxwin/ComboBox.h"
#include "platform/afxwin/DataExchange.h"
#include "platform/afxwin/Edit.h"
#include "platform/afxwin/UiServices.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CExprDlg, CDialog)

namespace {

// The record's accuracy value that stands for "Auto": SetData turns it into the word and OnOK
// turns the word back into it.
const int kAccuracyAuto = 77;
const int kMinAccuracy = 50;

// The keypad: what each key inserts, and whether the caret goes back between the brackets.
struct KeypadKey {
    UINT id;
    const char* text;
    bool bracket;
};
// An id here takes effect only if the message map routes it to OnKeypad, so a new key outside 1037
// and 1049 to 1081 needs a map entry too.
const KeypadKey kKeys[] = {
    {1053, "0", false},    {1054, "1", false},      {1055, "2", false},    {1056, "3", false},
    {1057, "4", false},    {1058, "5", false},      {1059, "6", false},    {1060, "7", false},
    {1061, "8", false},    {1062, "9", false},      {1063, ".", false},    {1049, "/", false},
    {1050, "*", false},    {1051, "-", false},      {1052, "+", false},    {1064, "(", false},
    {1065, ")", false},    {1037, "x", false},      {1067, "t", false},    {1069, "s", false},
    {1066, "PI", false},   {1068, "e", false},      {1072, "^", false},    {1073, "^2", false},
    {1074, "^3", false},   {1075, "^4", false},     {1070, "abs()", true}, {1071, "sqrt()", true},
    {1076, "sin()", true}, {1077, "cos()", true},   {1078, "tan()", true}, {1079, "exp()", true},
    {1080, "log()", true}, {1081, "log10()", true},
};
const UINT kKeyBackspace = 1090, kKeyDelete = 1087, kKeyLeft = 1088, kKeyRight = 1089;

// The fields the keypad writes into, by target number 1 to 5, and the lists under three of them.
const UINT kTargetFields[5] = {1042, 1044, 1169, 1170, 1172};
// Any id but 1152 and 1153 leads to the accuracy field 1172.
UINT FieldOfList(UINT nListID) {
    return nListID == 1152 ? 1169 : nListID == 1153 ? 1170 : 1172;
}

// strnlen keeps the read inside a field without a NUL. Only trailing blanks go; leading ones stay
// as typed.
CString Trimmed(const char* field, size_t size) {
    CString s(field, (int)strnlen(field, size));
    s.TrimRight(' ');
    return s;
}

} // namespace

BEGIN_MESSAGE_MAP(CExprDlg, CDialog)
ON_BN_CLICKED(1045, OnForm)
ON_BN_CLICKED(1046, OnForm)
ON_BN_CLICKED(1047, OnForm)
ON_CONTROL_RANGE(BN_CLICKED, 1049, 1081, OnKeypad)
ON_CONTROL_RANGE(BN_CLICKED, 1087, 1090, OnKeypad)
ON_CONTROL_RANGE(BN_CLICKED, 1037, 1037, OnKeypad)
ON_CONTROL_RANGE(EN_SETFOCUS, 1042, 1044, OnFieldFocus)
ON_CONTROL_RANGE(EN_SETFOCUS, 1169, 1172, OnFieldFocus)
ON_CONTROL_RANGE(CBN_SETFOCUS, 1152, 1155, OnFieldFocus)
ON_CONTROL_RANGE(CBN_SELCHANGE, 1152, 1155, OnListSelChange)
ON_CONTROL_RANGE(CBN_EDITCHANGE, 1152, 1155, OnListEditChange)
ON_CONTROL_RANGE(CBN_DROPDOWN, 1152, 1155, OnListDropDown)
END_MESSAGE_MAP()

CExprDlg::CExprDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// Call it before DoModal: the first data exchange puts these strings into the controls. A record
// with mode -1 opens as form 0 with the domain -Inf to Inf.
void CExprDlg::SetData(const GraphAxis& axis, const GraphItem& item) {
    m_axis = axis;
    m_item = item;
    if (m_item.mode == -1) {
        m_nForm = 0;
        SetBoundText(m_item.defmin, "-Inf");
        SetBoundText(m_item.defmax, "Inf");
    } else {
        m_nForm = m_item.mode;
    }
    m_strMin = GetBoundText(m_item.defmin);
    m_strMax = GetBoundText(m_item.defmax);
    m_strFormula1 = Trimmed(m_item.formula1, sizeof m_item.formula1);
    m_strFormula2 = Trimmed(m_item.formula2, sizeof m_item.formula2);
    if (m_item.accuracy == kAccuracyAuto)
        m_strAccuracy = "Auto";
    else
        m_strAccuracy.Format("%d", (int)m_item.accuracy);
    m_bOutside = m_item.outsidedisp != 0;
}

// SetUpForm and CheckFormula change m_item while the dialog is open, so the copy is a complete
// definition only after OK.
void CExprDlg::GetData(GraphItem& item) const {
    item = m_item;
}

void CExprDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1092, m_cmbLineType);
    // 1045 is the first button of the group, so m_nForm is the form's index: 0, 1 or 2 for 1045,
    // 1046 or 1047.
    DDX_Radio(pDX, 1045, m_nForm);
    DDX_Text(pDX, 1042, m_strFormula1);
    DDX_Text(pDX, 1044, m_strFormula2);
    DDX_Text(pDX, 1169, m_strMin);
    DDX_Text(pDX, 1170, m_strMax);
    DDX_Text(pDX, 1172, m_strAccuracy);
    DDX_Check(pDX, 1091, m_bOutside);
}

BOOL CExprDlg::OnInitDialog() {
    // The base call runs the first exchange, which attaches m_cmbLineType; its items cannot be
    // added before that.
    CDialog::OnInitDialog();
    for (int type = 0; type <= 6; ++type) m_cmbLineType.AddItem(type);
    // A line type outside 0 to 6 selects nothing, and OnOK then leaves the record's value alone.
    m_cmbLineType.SetCurSel(m_item.rgnlinetype >= 0 && m_item.rgnlinetype <= 6 ? m_item.rgnlinetype : -1);

    // Sizes are in tenths of a point, so 160 is 16 points. The fonts are members because the
    // controls use them without owning them.
    const CString face(u"ＭＳ ゴシック");
    m_fontFormula.CreatePointFont(160, face);
    m_fontField.CreatePointFont(120, face);
    for (UINT id : {1042u, 1044u})
        if (CWnd* w = GetDlgItem(id)) w->SetFont(&m_fontFormula);
    for (UINT id : {1082u, 1083u, 1152u, 1153u, 1155u, 1169u, 1170u, 1172u})
        if (CWnd* w = GetDlgItem(id)) w->SetFont(&m_fontField);

    // 250 stays below the 255 bytes of text that a typed formula field can keep.
    for (UINT id : {1042u, 1044u}) static_cast<CEdit*>(GetDlgItem(id))->LimitText(250);
    for (UINT id : {1169u, 1170u}) static_cast<CEdit*>(GetDlgItem(id))->LimitText(6);
    static_cast<CEdit*>(GetDlgItem(1172))->LimitText(4);
    for (UINT id : {1152u, 1153u}) static_cast<CComboBox*>(GetDlgItem(id))->LimitText(6);
    auto* accuracy = static_cast<CComboBox*>(GetDlgItem(1155));
    accuracy->LimitText(4);
    if (accuracy->GetCount() == 0)
        for (const char* text : {"Auto", "100", "200", "300"}) accuracy->AddString(text);
    accuracy->SetEditSel(-1, -1);

    m_nTarget = 1;
    // SetUpForm indexes its labels with m_nForm, so a mode outside 0 to 2 has to become 0 before
    // that call.
    if (m_nForm < 0 || m_nForm > 2) m_nForm = 0;
    // Opening shows the record as it came: only a change of form clears its formulas.
    m_nFormShown = m_nForm;
    CheckRadioButton(1045, 1047, 1045 + m_nForm);
    SetUpForm();
    GotoDlgCtrl(GetDlgItem(1042));
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // default control.
    return FALSE;
}

void CExprDlg::SetUpForm() {
    auto* lower = static_cast<CComboBox*>(GetDlgItem(1152));
    auto* upper = static_cast<CComboBox*>(GetDlgItem(1153));
    const bool explicitForm = m_nForm == 0;
    // Only a real change of form empties the formulas and resets the domain: -Inf to Inf for form
    // 0, 0 to 2PI for the other two. The emptied lists are refilled by the next block.
    if (m_nForm != m_nFormShown) {
        lower->ResetContent();
        upper->ResetContent();
        SetDlgItemText(1042, "");
        SetDlgItemText(1044, "");
        SetBoundText(m_item.defmin, explicitForm ? "-Inf" : "0");
        SetBoundText(m_item.defmax, explicitForm ? "Inf" : "2PI");
    }
    if (lower->GetCount() == 0) {
        if (explicitForm) {
            lower->AddString("-Inf");
            lower->AddString("0");
            upper->AddString("0");
            upper->AddString("Inf");
            lower->SetCurSel(0);
            upper->SetCurSel(1);
        } else {
            lower->AddString("0");
            for (const char* text : {"PI", "2PI", "4PI"}) upper->AddString(text);
            lower->SetCurSel(0);
            upper->SetCurSel(1);
        }
    }
    // The record's bounds are written last, replacing the text that SetCurSel left in the lists.
    const CString lo = GetBoundText(m_item.defmin), hi = GetBoundText(m_item.defmax);
    lower->SetWindowText(lo);
    upper->SetWindowText(hi);
    SetDlgItemText(1169, lo);
    SetDlgItemText(1170, hi);

    static const char16_t* const kLabels1[3] = {u"ｙ＝", u"ｒ＝", u"ｘ＝"};
    SetDlgItemText(1082, CString(kLabels1[m_nForm]));
    SetDlgItemText(1083, m_nForm == 2 ? CString(u"ｙ＝") : CString());
    GetDlgItem(1044)->ShowWindow(m_nForm == 2 ? SW_SHOW : SW_HIDE);
    GetDlgItem(1091)->ShowWindow(explicitForm ? SW_SHOW : SW_HIDE);
    // One variable key is enabled for each form: x for form 0, t for form 1 and s for form 2.
    const UINT variables[3] = {1037, 1067, 1069};
    for (int i = 0; i < 3; ++i) GetDlgItem(variables[i])->EnableWindow(i == m_nForm);
    m_nFormShown = m_nForm;
    m_nTarget = 1;
}

void CExprDlg::OnForm() {
    const int checked = GetCheckedRadioButton(1045, 1047);
    // GetCheckedRadioButton gives 0 when no button of the group is checked.
    if (checked < 1045) return;
    m_nForm = checked - 1045;
    SetUpForm();
}

// Targets count from 1 and the table from 0: focus in list 1153 sets target 4, whose field is
// kTargetFields[3], 1170. A target out of range falls back to the first formula.
CEdit* CExprDlg::TargetEdit() {
    const int target = m_nTarget >= 1 && m_nTarget <= 5 ? m_nTarget : 1;
    return static_cast<CEdit*>(GetDlgItem(kTargetFields[target - 1]));
}

// Clicking a key takes the focus from the field, but the edit keeps its selection, so the key acts
// where the caret was.
void CExprDlg::OnKeypad(UINT nID) {
    CEdit* edit = TargetEdit();
    if (!edit) return;
    int start = 0, end = 0;
    edit->GetSel(start, end);
    const int length = edit->GetWindowTextLength();
    switch (nID) {
    case kKeyBackspace:
        // Without a selection, the character before the caret is selected and then removed: a
        // caret at 3 selects 2 to 3. At position 0 both tests fail and nothing changes.
        if (start == end && start > 0) edit->SetSel(start - 1, start);
        if (start != end || start > 0) edit->ReplaceSel("", TRUE);
        break;
    case kKeyDelete:
        if (start == end && end < length) edit->SetSel(start, start + 1);
        if (start != end || end < length) edit->ReplaceSel("", TRUE);
        break;
    case kKeyLeft:
        // With a selection, the caret goes to its start without moving a further step; the right
        // key goes to its end in the same way.
        if (start == end && start > 0) --start;
        edit->SetSel(start, start);
        break;
    case kKeyRight:
        if (start == end && end < length) ++end;
        edit->SetSel(end, end);
        break;
    default:
        for (const KeypadKey& key : kKeys) {
            if (key.id != nID) continue;
            edit->ReplaceSel(key.text, TRUE);
            if (key.bracket) {
                // ReplaceSel leaves the caret behind the inserted text: "sin()" put in at 0 leaves
                // it at 5, and one step back, at 4, is between the brackets.
                edit->GetSel(start, end);
                edit->SetSel(end - 1, end - 1);
            }
            break;
        }
        break;
    }
    // SetFocus keeps the caret where the key left it, whereas GotoDlgCtrl would select the whole
    // text and the next key would replace it.
    edit->SetFocus();
}

// A list and the edit it feeds share one target, so the keypad writes to the edit even when the
// list had the focus. Other ids in the mapped ranges leave the target as it is.
void CExprDlg::OnFieldFocus(UINT nID) {
    switch (nID) {
    case 1042:
        m_nTarget = 1;
        break;
    case 1044:
        m_nTarget = 2;
        break;
    case 1169:
    case 1152:
        m_nTarget = 3;
        break;
    case 1170:
    case 1153:
        m_nTarget = 4;
        break;
    case 1172:
    case 1155:
        m_nTarget = 5;
        break;
    default:
        break;
    }
}

void CExprDlg::OnListSelChange(UINT nID) {
    auto* list = static_cast<CComboBox*>(GetDlgItem(nID));
    const int sel = list ? list->GetCurSel() : -1;
    if (sel < 0) return;
    CString text;
    list->GetLBText(sel, text);
    auto* edit = static_cast<CEdit*>(GetDlgItem(FieldOfList(nID)));
    edit->SetWindowText(text);
    // The focus message this sends also makes the edit the keypad's target.
    edit->SetFocus();
    edit->SetSel(0, -1);
}

void CExprDlg::OnListEditChange(UINT nID) {
    CString text;
    GetDlgItemText(nID, text);
    auto* edit = static_cast<CEdit*>(GetDlgItem(FieldOfList(nID)));
    edit->SetWindowText(text);
    edit->SetFocus();
    edit->SetSel(0, -1);
}

// The edit may have changed through typing or the keypad since the list was last used, so the list
// takes over its text before it opens.
void CExprDlg::OnListDropDown(UINT nID) {
    CString text;
    GetDlgItemText(FieldOfList(nID), text);
    SetDlgItemText(nID, text);
}

void CExprDlg::Refuse(UINT nFieldID, const CString& text, const CString& caption) {
    AfxGetUiServices()->MessageBox(this, text, caption, MB_OK);
    auto* edit = static_cast<CEdit*>(GetDlgItem(nFieldID));
    GotoDlgCtrl(edit);
    edit->SetSel(0, -1);
}

// Any number but 2 means formula 1. The record is written only after both the parser and the
// length test accept the formula, so a refused one leaves the earlier texts in place.
BOOL CExprDlg::CheckFormula(int nWhich) {
    const UINT id = nWhich == 2 ? 1044 : 1042;
    CString typed;
    GetDlgItemText(id, typed);
    CExprParser parser(typed);
    const CString caption(u"式の入力エラー");
    if (!parser.Check()) {
        Refuse(id, parser.GetErrorMessage(), caption);
        return FALSE;
    }
    // The record's field holds 255 bytes and the NUL: a longer form would be cut and drawn wrong.
    const CString normal = parser.GetNormalized();
    if (normal.GetLength() > kFormulaTextBytes - 1) {
        Refuse(id, CString(u"式が複雑です"), caption);
        return FALSE;
    }
    // Both forms go in as the text, a NUL and blanks.
    if (nWhich == 2) {
        m_strNormal2 = normal;
        SetTypedFormula(m_item.formula2, typed);
        SetTypedFormula(m_item.formuladst2, normal);
    } else {
        m_strNormal1 = normal;
        SetTypedFormula(m_item.formula1, typed);
        SetTypedFormula(m_item.formuladst1, normal);
    }
    return TRUE;
}

void CExprDlg::OnOK() {
    if (!CheckFormula(1)) return;
    // Only the third form has a second formula; in the others its edit is hidden and is not
    // checked.
    if (GetCheckedRadioButton(1045, 1047) == 1047 && !CheckFormula(2)) return;
    CString accuracy;
    GetDlgItemText(1172, accuracy);
    const bool autoAccuracy = accuracy == "Auto";
    // atoi gives 0 for text that does not start with a number, so such text is refused like 49,
    // while 50 passes.
    if (!autoAccuracy && std::atoi(accuracy) < kMinAccuracy) {
        Refuse(1172, CString(u"50以上の値を指定してください"), CString(u"精度（分割数）の入力エラー"));
        return;
    }
    if (!UpdateData(TRUE)) return;
    m_item.mode = m_nForm;
    SetBoundText(m_item.defmin, m_strMin);
    SetBoundText(m_item.defmax, m_strMax);
    const int type = m_cmbLineType.GetCurSel();
    if (type >= 0) m_item.rgnlinetype = type;
    m_item.accuracy = autoAccuracy ? kAccuracyAuto : std::atoi(accuracy);
    // The check box is hidden outside form 0 but may still be checked, so the form decides as
    // well.
    m_item.outsidedisp = m_nForm == 0 && m_bOutside ? 1 : 0;
    EndDialog(IDOK);
}
