/*
 * Lets the user pick one entry from either the book list or the field list, with only the active
 * mode's list enabled. Enter fills both lists from the table and restores the stored choice; Leave
 * writes mode, code and name back to the storage. In between, a change of mode or selection passes
 * ConfirmDiscard, which may clear the later pages, and is rolled back when the user declines. For
 * that, m_nCurrentSel holds the last accepted line of the active list and m_nRememberedSel the
 * line to restore in the other one.
 */
#include "question_search/wizard/DlgSelectBook.h"

#include "platform/afxwin/DataExchange.h"
#include "platform/db/Ado.h"
#include "question_search/data/MdbController.h"
#include "question_search/data/SearchMessage.h"
#include "question_search/wizard/UlmarcSDlg.h"

BEGIN_MESSAGE_MAP(CDlgSelectBook, CSelectDlgConcreteBase)
ON_BN_CLICKED(CDlgSelectBook::IDC_BY_BOOK, OnModeClicked)
ON_BN_CLICKED(CDlgSelectBook::IDC_BY_FIELD, OnModeClicked)
ON_LBN_SELCHANGE(CDlgSelectBook::IDC_BOOK_LIST, OnBookSelChange)
ON_LBN_SELCHANGE(CDlgSelectBook::IDC_FIELD_LIST, OnFieldSelChange)
END_MESSAGE_MAP()

namespace {

constexpr int kBooksTable = 10;
// The lists end this far above the page's bottom, their gap and margins take this much width.
constexpr int kListsBottomGap = 100;
constexpr int kListsMargins = 80;

} // namespace

void CDlgSelectBook::DoDataExchange(CDataExchange* pDX) {
    CSelectDlgConcreteBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FIELD_LIST, m_FieldList);
    DDX_Control(pDX, IDC_BOOK_LIST, m_BookList);
    DDX_Radio(pDX, IDC_BY_BOOK, m_nMode);
}

CListBox& CDlgSelectBook::ListOf(int nMode) {
    return GetBookStorage()->IsFieldModeValue(nMode) ? m_FieldList : m_BookList;
}

// A failed open returns before the lists are touched, so they keep their old lines.
int CDlgSelectBook::Enter() {
    _RecordsetPtr rs;
    if (!m_pMdbController || !m_pMdbController->OpenTable(rs, CString(), kBooksTable, kInstalledSource, 1) ||
        !rs)
        return kEnterFailed;
    CWDSSelectBook* pStorage = GetBookStorage();
    m_BookList.SetRedraw(FALSE);
    m_FieldList.SetRedraw(FALSE);
    m_BookList.ResetContent();
    m_FieldList.ResetContent();
    m_nCurrentSel = -1;
    for (; !rs->GetadoEOF(); rs->MoveNext()) {
        const int nKey = (int)(LONG)rs->GetCollect("M10SKEY");
        const CString strName = WizardFieldText(rs->GetCollect("M10SYSKNM"));
        CListBox& list = pStorage->IsFieldCode(nKey) ? m_FieldList : m_BookList;
        const int nIndex = list.AddString(strName);
        // The key travels with the line so that Leave can store it as the book code without
        // another query.
        list.SetItemData(nIndex, (DWORD_PTR)nKey);
        if (nKey == pStorage->GetBookCode()) {
            list.SetCurSel(nIndex);
            m_nCurrentSel = nIndex;
        }
    }
    const BOOL bField = pStorage->IsFieldMode();
    m_BookList.EnableWindow(!bField);
    m_FieldList.EnableWindow(bField);
    m_BookList.SetRedraw(TRUE);
    m_FieldList.SetRedraw(TRUE);
    // The mode has to be set before UpdateData, which shows it in the radio buttons, and before
    // UpdateStepState, which picks the list to check by it.
    m_nMode = pStorage->GetMode();
    UpdateData(FALSE);
    UpdateStepState();
    rs->Close();
    return kEnterDone;
}

int CDlgSelectBook::Leave() {
    CListBox& list = ListOf(m_nMode);
    const int nSel = list.GetCurSel();
    // With no line selected the storage stays unchanged.
    if (nSel < 0) return kEnterFailed;
    CWDSSelectBook* pStorage = GetBookStorage();
    CString strName;
    list.GetText(nSel, strName);
    pStorage->SetMode(m_nMode);
    pStorage->SetBookCode((int)list.GetItemData(nSel));
    pStorage->SetBookName(strName);
    return kEnterDone;
}

void CDlgSelectBook::UpdateStepState() {
    ReportStepComplete(ListOf(m_nMode).GetCurSel() >= 0 ? 1 : 0);
}

void CDlgSelectBook::OnModeClicked() {
    const int nOld = m_nMode;
    // UpdateData overwrites m_nMode with the clicked button, so the old value is kept to detect a
    // repeated click and to restore the buttons on refusal.
    UpdateData(TRUE);
    if (m_nMode == nOld) return;
    if (!ConfirmDiscard()) {
        m_nMode = nOld;
        UpdateData(FALSE);
        return;
    }
    SwitchList();
    UpdateStepState();
}

void CDlgSelectBook::SwitchList() {
    CListBox& active = ListOf(m_nMode);
    CListBox& other = &active == &m_BookList ? m_FieldList : m_BookList;
    active.EnableWindow(TRUE);
    active.SetCurSel(m_nRememberedSel);
    m_nCurrentSel = m_nRememberedSel;
    m_nRememberedSel = other.GetCurSel();
    other.SetCurSel(-1);
    other.EnableWindow(FALSE);
}

// The list box has already moved its selection when this runs, so a refusal must put back the last
// accepted line.
void CDlgSelectBook::OnListSelChange(CListBox* pList) {
    const int nSel = pList->GetCurSel();
    if (nSel == m_nCurrentSel) return;
    if (!ConfirmDiscard()) {
        pList->SetCurSel(m_nCurrentSel);
        return;
    }
    m_nCurrentSel = nSel;
    UpdateStepState();
}

BOOL CDlgSelectBook::ConfirmDiscard() {
    auto* pMain = dynamic_cast<CUlmarcSDlg*>(GetMainDlg());
    // With nothing chosen on later pages the change is accepted without a question.
    if (!pMain || !pMain->HasLaterSelections()) return TRUE;
    const int nAnswer =
        SearchMessageBox(this,
                         CString(u"書籍・分野の選択を変更すると，章選択以下の設定が失われます。\n"
                                 u"操作を続行しますか？"),
                         MB_OKCANCEL | MB_ICONEXCLAMATION);
    if (nAnswer != IDOK) return FALSE;
    ClearLowerPages();
    return TRUE;
}

void CDlgSelectBook::ClearLowerPages() {
    if (auto* pMain = dynamic_cast<CUlmarcSDlg*>(GetMainDlg())) pMain->ClearLaterSelections();
}

void CDlgSelectBook::LayoutControls() {
    CRect client, books, fields;
    GetClientRect(&client);
    if (!GetControlRect(IDC_BOOK_LIST, &books) || !GetControlRect(IDC_FIELD_LIST, &fields)) return;
    // At 680 by 500 each list gets 300 of the width and ends at 400; a book list 250 wide ending
    // at 350 thus grows by 50 both ways. The differences come from the current rectangles, so a
    // repeat at the same size changes nothing.
    const int nHalf = (client.Width() - kListsMargins) / 2;
    const int nBottom = client.bottom - kListsBottomGap;
    const int dxBook = nHalf - books.Width();
    const int dyBottom = nBottom - books.bottom;
    GrowControl(IDC_BOOK_LIST, dxBook, dyBottom);
    MoveControl(IDC_FIELD_LIST, dxBook, 0);
    // The field list takes what the halving left over, so at width 681 it is 301 wide beside a
    // book list of 300. Its rectangle was read before the sideways move, which alters neither the
    // width nor the bottom used here.
    GrowControl(IDC_FIELD_LIST, (client.Width() - kListsMargins - nHalf) - fields.Width(),
                nBottom - fields.bottom);
    MoveControl(IDC_BY_FIELD, dxBook, 0);
    for (int nID : {IDC_HELP1, IDC_HELP2, IDC_HELP3}) MoveControl(nID, 0, dyBottom);
}
