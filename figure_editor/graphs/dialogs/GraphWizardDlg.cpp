/*
 * Lets the user pick a formula template by family and picture, type its parameters and get a
 * finished graph. The selected tab and list row, each plus one, are the numbers by which
 * FindGraphTemplate is asked. Filling the list and showing the chosen template are separate steps,
 * and the second must follow the first because it reads the selection. The keypad writes into the
 * parameter edit that last had the focus. OK hands the typed texts to BuildGraphFromTemplate and
 * closes the dialog only when that succeeds.
 */
#include "figure_editor/graphs/dialogs/GraphWizardDlg.h"

#include "figure_editor/graphs/dialogs/GraphTemplates.h"
#include "platform/afxwin/DataExchange.h"
#include "platform/afxwin/Edit.h"
#include "platform/afxwin/UiServices.h"
#include "platform/gdi/DC.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CGraphWizardDlg, CDialog)

namespace {

const UINT kTemplateList = 1133, kFamilyTabs = 1132, kPicture = 1134, kParameterHeading = 1151;
// Label i and edit i belong together, so the eight IDs from each start must stay consecutive: 1135
// to 1142 and 1143 to 1150. The message map repeats the edit range as plain numbers.
const UINT kFirstLabel = 1135, kFirstEdit = 1143;
const int kParameters = 8;
const UINT_PTR kShowTimer = 1;
const UINT kShowDelay = 20;

// The keypad: what each key inserts and where the caret goes after it.
struct KeypadKey {
    UINT id;
    const char* text;
    // Offset from the end of the inserted text; -1 puts the caret between the brackets.
    int caret;
};
// 1067 and 1069 lie within the message map's range but have no row here, so OnKeypad does nothing
// for them.
const KeypadKey kKeys[] = {
    {1064, "(", 0},       {1065, ")", 0}, {1066, "PI", 0}, {1068, "e", 0},  {1070, "abs()", -1},
    {1071, "sqrt()", -1}, {1072, "^", 0}, {1073, "^2", 0}, {1074, "^3", 0}, {1075, "^4", 0},
};

} // namespace

// Both list notifications end in ShowTemplate, which also empties the parameter edits.
BEGIN_MESSAGE_MAP(CGraphWizardDlg, CDialog)
ON_LBN_SELCHANGE(1133, OnTemplateChange)
ON_LBN_SETFOCUS(1133, OnTemplateChange)
ON_WM_TIMER()
ON_NOTIFY(TCN_SELCHANGE, 1132, OnFamilyChange)
ON_CONTROL_RANGE(BN_CLICKED, 1064, 1075, OnKeypad)
ON_CONTROL_RANGE(EN_SETFOCUS, 1143, 1150, OnParameterFocus)
END_MESSAGE_MAP()

CGraphWizardDlg::CGraphWizardDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CGraphWizardDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTemplateList, m_lstTemplates);
    DDX_Control(pDX, kFamilyTabs, m_tabFamilies);
}

BOOL CGraphWizardDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the list and tab members; they cannot be
    // used before it.
    CDialog::OnInitDialog();
    const CString face(u"ＭＳ ゴシック");
    // Sizes are in tenths of a point, so 12 and 14 points. The controls go on using these fonts,
    // which therefore have to outlive them.
    m_fontLabel.CreatePointFont(120, face);
    m_fontEdit.CreatePointFont(140, face);
    for (int i = 0; i < kParameters; ++i) {
        if (CWnd* label = GetDlgItem(kFirstLabel + i)) label->SetFont(&m_fontLabel);
        if (CWnd* edit = GetDlgItem(kFirstEdit + i)) edit->SetFont(&m_fontEdit);
    }

    m_tabFamilies.DeleteAllItems();
    m_tabFamilies.SetMinTabWidth(90);
    for (int f = 1; f <= kGraphTemplateFamilies; ++f)
        m_tabFamilies.InsertItem(f - 1, CString(GetGraphTemplateFamily(f).tab));
    m_tabFamilies.SetCurFocus(0);
    FillTemplates(1);

    m_nParameter = 1;
    m_nMode = -1;
    m_strDefMin.Empty();
    m_strDefMax.Empty();
    // The first picture is drawn once the dialog is on the screen.
    SetTimer(kShowTimer, kShowDelay, nullptr);
    // FillTemplates has already put the focus on the list; TRUE would let the dialog move it to
    // its first control.
    return FALSE;
}

// Resets the page to one family: everything belonging to parameters is hidden, emptied and
// disabled, and ShowTemplate brings back what the selected template needs. A family number out of
// range leaves the list empty.
void CGraphWizardDlg::FillTemplates(int nFamily) {
    m_strFormula1.Empty();
    m_strFormula2.Empty();
    GetDlgItem(kParameterHeading)->ShowWindow(SW_HIDE);
    for (int i = 0; i < kParameters; ++i) {
        for (UINT id : {kFirstLabel + i, kFirstEdit + i}) {
            CWnd* w = GetDlgItem(id);
            w->SetWindowText("");
            w->ShowWindow(SW_HIDE);
            w->EnableWindow(FALSE);
        }
        // The keypad is shared by all the edits, so one pass over it is enough.
        if (i == 0)
            for (const KeypadKey& key : kKeys) {
                GetDlgItem(key.id)->ShowWindow(SW_HIDE);
                GetDlgItem(key.id)->EnableWindow(FALSE);
            }
    }
    m_lstTemplates.ResetContent();
    if (nFamily >= 1 && nFamily <= kGraphTemplateFamilies) {
        const GraphTemplateFamily& family = GetGraphTemplateFamily(nFamily);
        for (int n = 0; n < family.count; ++n) {
            // Row n must stay template n + 1, because ShowTemplate and OnOK turn the selected row
            // back into a template number. The row carries its picture's resource ID as item data.
            const int item = m_lstTemplates.AddString("");
            m_lstTemplates.SetItemData(item, family.templates[n].nBitmap);
        }
    }
    if (m_lstTemplates.GetCount() > 0) {
        GetDlgItem(kParameterHeading)->ShowWindow(SW_SHOW);
        // SetCurSel sends no LBN_SELCHANGE, so selecting the row does not by itself show its
        // parameters.
        m_lstTemplates.SetCurSel(0);
    }
    m_lstTemplates.SetFocus();
}

void CGraphWizardDlg::ShowTemplate() {
    const int sel = m_lstTemplates.GetCurSel();
    const int nFamily = sel >= 0 ? m_tabFamilies.GetCurSel() + 1 : 0;
    const int nNumber = sel >= 0 ? sel + 1 : 0;
    const UINT nBitmap = sel >= 0 ? (UINT)m_lstTemplates.GetItemData(sel) : 0;

    if (CWnd* picture = GetDlgItem(kPicture)) {
        CRect rc;
        picture->GetClientRect(&rc);
        CClientDC dc(picture);
        CBrush white(RGB(255, 255, 255));
        dc.FillRect(rc, &white);
        ::DrawEdge(dc.GetSafeHdc(), &rc, EDGE_BUMP, BF_RECT);
        CBitmap bitmap;
        // If the bitmap cannot be loaded, the white framed field stays. The copied picture can
        // cover the frame, so the edge is drawn once more after it.
        if (nBitmap != 0 && bitmap.LoadBitmap(nBitmap)) {
            CDC mem;
            mem.CreateCompatibleDC(&dc);
            CBitmap* pOld = mem.SelectObject(&bitmap);
            dc.BitBlt(rc.left, rc.top, CBitmapListBox::kPictureWidth, CBitmapListBox::kPictureHeight, &mem, 0,
                      0, SRCCOPY);
            // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
            // before both objects are destroyed.
            mem.SelectObject(pOld);
            ::DrawEdge(dc.GetSafeHdc(), &rc, EDGE_BUMP, BF_RECT);
        }
    }

    // Without a selection the numbers are 0, the template is null and the count 0, which hides all
    // edits and keys below.
    const GraphTemplate* t = FindGraphTemplate(nFamily, nNumber);
    const int count = t ? (int)std::strlen(t->params) : 0;
    for (int i = 0; i < kParameters; ++i) {
        const bool used = i < count;
        CWnd* label = GetDlgItem(kFirstLabel + i);
        CWnd* edit = GetDlgItem(kFirstEdit + i);
        label->SetWindowText(used ? CString(t->params[i], 1) : CString());
        for (CWnd* w : {label, edit}) {
            w->ShowWindow(used ? SW_SHOW : SW_HIDE);
            w->EnableWindow(used);
        }
        edit->SetWindowText("");
    }
    for (const KeypadKey& key : kKeys) {
        GetDlgItem(key.id)->ShowWindow(count > 0 ? SW_SHOW : SW_HIDE);
        GetDlgItem(key.id)->EnableWindow(count > 0);
    }
    m_nParameter = 1;
}

void CGraphWizardDlg::OnTemplateChange() {
    ShowTemplate();
}

void CGraphWizardDlg::OnTimer(UINT_PTR nIDEvent) {
    // A window timer repeats until it is killed, so this makes it fire once.
    KillTimer(nIDEvent);
    if (nIDEvent == kShowTimer) ShowTemplate();
}

void CGraphWizardDlg::OnFamilyChange(NMHDR*, LRESULT* pResult) {
    FillTemplates(m_tabFamilies.GetCurSel() + 1);
    ShowTemplate();
    *pResult = 0;
}

void CGraphWizardDlg::OnKeypad(UINT nID) {
    // Clicking a key takes the focus from the edit, so the target comes from the number stored by
    // OnParameterFocus.
    auto* edit = static_cast<CEdit*>(GetDlgItem(kFirstEdit + m_nParameter - 1));
    if (!edit) return;
    for (const KeypadKey& key : kKeys) {
        if (key.id != nID) continue;
        edit->ReplaceSel(key.text, TRUE);
        int start = 0, end = 0;
        edit->GetSel(start, end);
        // After the insertion the caret stands behind the new text. sqrt() typed into an empty
        // edit ends at 6, and -1 moves the caret to 5, inside the brackets.
        edit->SetSel(end + key.caret, end + key.caret);
        edit->SetFocus();
        return;
    }
}

void CGraphWizardDlg::OnParameterFocus(UINT nID) {
    m_nParameter = (int)(nID - kFirstEdit) + 1;
}

void CGraphWizardDlg::Refuse(int nParameter, const CString& text, const CString& caption) {
    AfxGetUiServices()->MessageBox(this, text, caption, MB_OK);
    // A refusal without a usable edit number falls back to the first edit.
    if (nParameter < 1 || nParameter > kParameters) nParameter = 1;
    auto* edit = static_cast<CEdit*>(GetDlgItem(kFirstEdit + nParameter - 1));
    GotoDlgCtrl(edit);
    // Selecting the whole text lets the next keystroke replace the refused value.
    edit->SetSel(0, -1);
}

void CGraphWizardDlg::OnOK() {
    const int sel = m_lstTemplates.GetCurSel();
    const GraphTemplate* t = sel >= 0 ? FindGraphTemplate(m_tabFamilies.GetCurSel() + 1, sel + 1) : nullptr;
    if (!t) return;
    std::vector<CString> texts;
    // The texts are collected in the order of params, which is how BuildGraphFromTemplate assigns
    // them to the letters.
    for (int i = 0; i < (int)std::strlen(t->params); ++i) {
        CString text;
        GetDlgItemText(kFirstEdit + i, text);
        texts.push_back(text);
    }
    GraphTemplateResult result;
    GraphTemplateRefusal refusal;
    m_nError = 0;
    if (!BuildGraphFromTemplate(*t, texts, result, refusal)) {
        // Empty or unreadable parameters are evaluation errors; a value refused is not.
        m_nError = refusal.text == CString(u"パラメータ不正です") ? 0 : 1;
        // The dialog stays open and the result members keep their former values.
        Refuse(refusal.edit, refusal.text, refusal.caption);
        return;
    }
    m_strFormula1 = result.formula1;
    m_strFormula2 = result.formula2;
    m_nMode = result.mode;
    m_strDefMin = result.defmin;
    m_strDefMax = result.defmax;
    // The base call ends the dialog, so the results are stored before it.
    CDialog::OnOK();
}
