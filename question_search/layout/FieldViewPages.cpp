/*
 * Lets the user edit settings per big question, or for all of them at once. The base page does the
 * work through Field and SetField, where field 0 is the radio choice and fields from 1 up are the
 * check boxes in the order of Checks(); the derived pages map these numbers to their records.
 * m_nSelection tells whose values the controls show, so they must be stored before it changes and
 * shown again afterwards.
 */
#include "question_search/layout/FieldViewPages.h"

#include "platform/afxwin/DataExchange.h"
#include "platform/afxwin/ListBox.h"

// Only dynamic type information, as this constructor needs arguments and the class cannot be
// created by name.
IMPLEMENT_DYNAMIC(CPropPageFieldPerQuestion, CPropertyPage)
IMPLEMENT_DYNCREATE(CPropPageFieldView, CPropPageFieldPerQuestion)
IMPLEMENT_DYNCREATE(CPropPageFieldWidth, CPropPageFieldPerQuestion)

namespace {
// Sets how many choice buttons the message map covers; a page with more choices needs a larger
// value.
const int kMaxChoices = 5;
}

BEGIN_MESSAGE_MAP(CPropPageFieldPerQuestion, CPropertyPage)
ON_LBN_SELCHANGE(CPropPageFieldPerQuestion::IDC_BIG_LIST, OnSelChange)
ON_COMMAND_RANGE(CPropPageFieldPerQuestion::IDC_CHOICE_FIRST,
                 CPropPageFieldPerQuestion::IDC_CHOICE_FIRST + kMaxChoices - 1, OnChoice)
END_MESSAGE_MAP()

CPropPageFieldPerQuestion::CPropPageFieldPerQuestion(UINT nIDTemplate, int nChoices)
    : CPropertyPage(nIDTemplate), m_nChoices(nChoices) {
    m_psp.dwFlags &= ~PSP_HASHELP;
}

BOOL CPropPageFieldPerQuestion::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_BIG_LIST))) {
        // Entry 0 stands for all big questions, so the big question at index i is entry i + 1.
        list->AddString(CString(u"（すべての大問）"));
        for (int i = 0; i < Count(); ++i) {
            CString entry;
            entry.Format("%s%2d", CString(u"大問").GetString(), BigNumber(i));
            list->AddString(entry);
        }
        list->SetCurSel(0);
    }
    m_nSelection = 0;
    ShowSelection();
    return TRUE;
}

// Gives the value to show, or -1 when there is none or the big questions differ. With all of them
// selected, values 1, 1, 1 show as 1, and 1, 1, 2 as -1.
int CPropPageFieldPerQuestion::Shown(int f) const {
    if (m_nSelection > 0) return m_nSelection <= Count() ? Field(m_nSelection - 1, f) : -1;
    if (Count() == 0) return -1;
    const int first = Field(0, f);
    for (int i = 1; i < Count(); ++i)
        if (Field(i, f) != first) return -1;
    return first;
}

void CPropPageFieldPerQuestion::ShowSelection() {
    // With -1 no button matches, so a mixed choice leaves all of them unchecked.
    const int choice = Shown(0);
    for (int c = 0; c < m_nChoices; ++c)
        if (CButton* b = static_cast<CButton*>(GetDlgItem(IDC_CHOICE_FIRST + c)))
            b->SetCheck(c == choice ? BST_CHECKED : BST_UNCHECKED);
    const std::vector<CThreeStateCheckButton*> checks = Checks();
    for (int f = 1; f <= (int)checks.size(); ++f) {
        const int v = Shown(f);
        if (checks[(size_t)f - 1]->GetSafeHwnd())
            checks[(size_t)f - 1]->SetCheck(v < 0 ? BST_INDETERMINATE : v ? BST_CHECKED : BST_UNCHECKED);
    }
    // Comes last because enabling can depend on the buttons just set.
    UpdateEnabling();
}

// What the controls show goes to the selected big question, or to all; an empty choice and an
// indeterminate check change nothing.
void CPropPageFieldPerQuestion::StoreSelection() {
    if (!GetSafeHwnd()) return;
    // The range is half open: entry 3 gives 2 to 3, entry 0 gives 0 to Count(). An entry past the
    // end gives an empty range, so nothing is written.
    const int from = m_nSelection > 0 ? m_nSelection - 1 : 0;
    const int to = m_nSelection > 0 ? std::min(m_nSelection, Count()) : Count();
    for (int c = 0; c < m_nChoices; ++c) {
        auto* b = static_cast<CButton*>(GetDlgItem(IDC_CHOICE_FIRST + c));
        if (b && b->GetCheck() == BST_CHECKED)
            for (int i = from; i < to; ++i) SetField(i, 0, c);
    }
    const std::vector<CThreeStateCheckButton*> checks = Checks();
    for (int f = 1; f <= (int)checks.size(); ++f) {
        // A check box without a window counts as indeterminate, which leaves its field alone.
        const int state =
            checks[(size_t)f - 1]->GetSafeHwnd() ? checks[(size_t)f - 1]->GetCheck() : BST_INDETERMINATE;
        if (state == BST_INDETERMINATE) continue;
        for (int i = from; i < to; ++i) SetField(i, f, state == BST_CHECKED ? 1 : 0);
    }
}

void CPropPageFieldPerQuestion::Select(int nEntry) {
    // Must run while m_nSelection still names the old entry, or the old values would be written to
    // the new one.
    StoreSelection();
    m_nSelection = nEntry;
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IDC_BIG_LIST))) list->SetCurSel(nEntry);
    ShowSelection();
}

void CPropPageFieldPerQuestion::OnSelChange() {
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_BIG_LIST));
    const int sel = list ? list->GetCurSel() : -1;
    if (sel < 0) return;
    // The list has already moved, but m_nSelection has not, so the controls are stored to the
    // entry they belong to.
    StoreSelection();
    m_nSelection = sel;
    ShowSelection();
}

// With entry 0 selected, one click gives the choice to all big questions at once.
void CPropPageFieldPerQuestion::OnChoice(UINT) {
    StoreSelection();
    UpdateEnabling();
}

void CPropPageFieldPerQuestion::OnOK() {
    // Catches check box changes made since the last selection or choice.
    StoreSelection();
    CPropertyPage::OnOK();
}

// "表示" (806).

CPropPageFieldView::CPropPageFieldView() : CPropPageFieldRecords(IDD, 5) {}

// Runs inside the base OnInitDialog, so the check box has its window before ShowSelection fills
// it.
void CPropPageFieldView::DoDataExchange(CDataExchange* pDX) {
    CPropPageFieldPerQuestion::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NEW_ONLY, m_NewOnly);
}

int CPropPageFieldView::Field(int i, int f) const {
    return f == 0 ? m_Records[(size_t)i].nChoice : m_Records[(size_t)i].bNewOnly;
}

void CPropPageFieldView::SetField(int i, int f, int value) {
    (f == 0 ? m_Records[(size_t)i].nChoice : m_Records[(size_t)i].bNewOnly) = value;
}

// "幅" (807).

CPropPageFieldWidth::CPropPageFieldWidth() : CPropPageFieldRecords(IDD, 2) {}

void CPropPageFieldWidth::DoDataExchange(CDataExchange* pDX) {
    CPropPageFieldPerQuestion::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SAME_SIZE, m_SameSize);
    DDX_Control(pDX, IDC_NEW_ONLY, m_NewOnly);
}

// These numbers must agree with the order of Checks(), where field f is the entry at f - 1.
int CPropPageFieldWidth::Field(int i, int f) const {
    const FieldWidthRecord& r = m_Records[(size_t)i];
    return f == 0 ? r.nChoice : f == 1 ? r.bSameSize : r.bNewOnly;
}

void CPropPageFieldWidth::SetField(int i, int f, int value) {
    FieldWidthRecord& r = m_Records[(size_t)i];
    (f == 0 ? r.nChoice : f == 1 ? r.bSameSize : r.bNewOnly) = value;
}

void CPropPageFieldWidth::UpdateEnabling() {
    // The same-size check belongs to the side-by-side choice.
    auto* sideBySide = static_cast<CButton*>(GetDlgItem(IDC_CHOICE_FIRST + 1));
    // A mixed choice leaves the side-by-side button unchecked and so disables the check box too.
    // Disabling keeps its state, which StoreSelection still writes.
    if (m_SameSize.GetSafeHwnd())
        m_SameSize.EnableWindow(sideBySide && sideBySide->GetCheck() == BST_CHECKED);
}
