// The question page.
#include "question_search/wizard/DlgSelectQuestion.h"

#include "platform/afxwin/DataExchange.h"
#include "question_search/data/PathManager.h"
#include "question_search/data/SearchMessage.h"
#include "question_search/data/selection/WizardDataStorage.h"
#include "question_search/SearchInfo.h"
#include "question_search/wizard/UlmarcSDlg.h"

namespace {

const int kColumnMargin = 20;
const int kRightMargin = 20;
const int kBottomMargin = 70;
const int kHiddenPreviewHeight = 20;
const int kFilterIds[] = {IDC_FILTER_TEXTBOOK, IDC_FILTER_WORKBOOK, IDC_FILTER_SUPPLEMENT};
// A node of this kind forces every filter on and locks it (see Enter). The value lies outside 0 to
// kFilterCount - 1, so RebuildList never filters such a node out.
enum { kKindAlwaysShown = 3 };

CString UncheckQuestion() {
    return CString(u"データベースに登録されていない問題の選択が解除されます。\n"
                   u"選択を解除したまま再検索を完了すると，この問題はプリントデータから消去され，復元はできません。\n\n"
                   u"選択を解除しますか？");
}

// A null node counts as unregistered, so AllowUncheck asks about a row without data as well.
BOOL IsRegistered(const QS_NODE* pNode) {
    return pNode && pNode->record.IsInRange();
}

// A re-search caller's questions, which the question tree merges in where the databases lack
// them.
class CCallerQuestions : public SearchInfoQuestions {
public:
    int GetRecordCount() override { return SearchInfoWrapper::GetInstance()->GetRecordCount(); }
    int GetQuestionId(int nIndex) override { return SearchInfoWrapper::GetInstance()->GetQuestionId(nIndex); }
    int GetSubId(int nIndex) override { return SearchInfoWrapper::GetInstance()->GetSubId(nIndex); }
};
// It has no state of its own, and at file scope it outlives the pointer that Enter gives the
// selector.
CCallerQuestions g_callerQuestions;

} // namespace

BEGIN_MESSAGE_MAP(CDlgSelectQuestion, CSelectDlgConcreteBase)
ON_BN_CLICKED(IDC_CHECK_ALL, OnCheckAll)
ON_BN_CLICKED(IDC_CLEAR_ALL, OnClearAll)
ON_BN_CLICKED(IDC_FILTER_TEXTBOOK, OnFilter)
ON_BN_CLICKED(IDC_FILTER_WORKBOOK, OnFilter)
ON_BN_CLICKED(IDC_FILTER_SUPPLEMENT, OnFilter)
ON_BN_CLICKED(IDC_SHOW_PREVIEW, OnShowPreview)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_QUESTION_LIST, OnItemChanged)
END_MESSAGE_MAP()

CDlgSelectQuestion::CDlgSelectQuestion(CWnd* pParent) : CSelectDlgConcreteBase(IDD, pParent) {}

CDlgSelectQuestion::~CDlgSelectQuestion() = default;

CWizardDataStorageBase* CDlgSelectQuestion::CreateStorage() {
    return new CWDSSelectQuestion;
}

void CDlgSelectQuestion::DoDataExchange(CDataExchange* pDX) {
    CSelectDlgConcreteBase::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_QUESTION_COUNT, m_nCount);
    DDX_Text(pDX, IDC_QUESTION_HEADING_NAME, m_strHeadingName);
    DDX_Text(pDX, IDC_QUESTION_HEADING_LABEL, m_strHeadingLabel);
    DDX_Check(pDX, IDC_SHOW_PREVIEW, m_bPreview);
    for (int i = 0; i < kFilterCount; ++i) DDX_Check(pDX, kFilterIds[i], m_bFilter[i]);
}

BOOL CDlgSelectQuestion::OnInitDialog() {
    m_List.SubclassDlgItem(IDC_QUESTION_LIST, this);
    CSelectDlgConcreteBase::OnInitDialog();
    m_List.SetUncheckGuard([this](DWORD_PTR data, int* pAsked) { return AllowUncheck(data, pAsked); });
    CRect client;
    m_List.GetClientRect(&client);
    m_List.InsertColumn(0, "", LVCFMT_LEFT, client.Width() - kColumnMargin);
    CRect place;
    // The placeholder control marks where the viewer goes. Its rectangle comes in screen
    // coordinates, while a child window is placed in the client coordinates of its parent.
    if (CWnd* p = GetDlgItem(IDC_PREVIEW_PLACE)) {
        p->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    m_Viewer.SetLibraryFolder(CPathManager::GetInstance()->GetInstPath());
    // A viewer that cannot be created costs only the preview: the message is shown, and
    // LayoutControls returns early while the viewer has no window.
    try {
        m_Viewer.Create(IDC_PREVIEW_VIEWER, place, this);
    } catch (QmpViewerException& e) {
        e.ShowMessage();
    }
    LayoutControls();
    return TRUE;
}

// Returns TRUE when the row may be unchecked. *pAsked is set only when the message is about to be
// shown, so the list can tell an answered question from a silent yes.
BOOL CDlgSelectQuestion::AllowUncheck(DWORD_PTR itemData, int* pAsked) {
    if (IsRegistered(reinterpret_cast<const QS_NODE*>(itemData))) return TRUE;
    *pAsked = 1;
    return AskUncheck() == IDYES;
}

int CDlgSelectQuestion::AskUncheck() {
    return SearchMessageBox(this, UncheckQuestion(), MB_YESNO | MB_ICONEXCLAMATION);
}

int CDlgSelectQuestion::Enter() {
    CMainDlgBase* main = GetMainDlg();
    m_Selector.SetCallerQuestions(main && main->IsResearchMode() ? &g_callerQuestions : nullptr);
    m_Selector.Select();
    CWDSSelectQuestion* storage = GetQuestionStorage();
    bool alwaysShown = false;
    for (POSITION pos = m_Selector.GetNodeList().GetHeadPosition(); pos;) {
        QS_NODE* node = m_Selector.GetNodeList().GetNext(pos);
        // The checks come back from what Leave committed, so a return to this page finds the
        // earlier choice.
        node->nCheckState = storage->FindCommitted(&node->record) != nullptr;
        alwaysShown |= node->GetKind() == kKindAlwaysShown;
    }
    for (int i = 0; i < kFilterCount; ++i) {
        m_bFilter[i] = alwaysShown ? 1 : storage->IsFilterOn(i) != 0;
        if (CWnd* w = GetDlgItem(kFilterIds[i])) w->EnableWindow(!alwaysShown);
    }
    if (CWnd* w = GetDlgItem(IDC_FILTER_GROUP)) w->EnableWindow(!alwaysShown);
    // The filter boxes must show the new values before RebuildList, which reads them back with
    // UpdateData(TRUE).
    UpdateData(FALSE);
    // RebuildList first saves the checks of the rows it finds. Rows left from the previous entry
    // would overwrite the states just taken from the storage, so the list has to be empty by then.
    m_List.DeleteAllTreeItems();
    RebuildList();
    UpdateHeading();
    UpdateStepState();
    return kEnterDone;
}

void CDlgSelectQuestion::RebuildList() {
    // The checks are kept in the nodes while the rows go. A question that a filter hides has no
    // row, so its node keeps its last state and the question comes back checked when the filter is
    // turned on again. A partly checked row counts as checked.
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        if (auto* node = reinterpret_cast<QS_NODE*>(m_List.GetItemData(i)))
            node->nCheckState = m_List.GetCheck(i) != kCheckUnchecked;
    SetRedraw(FALSE);
    m_List.DeleteAllTreeItems();
    UpdateData(TRUE);
    // Small questions hang under the last big one inserted, which relies on the selector listing
    // each big question before its small ones. For big, small, small, big the parents are -1, 0,
    // 0, -1. A small question before any big one becomes a top-level row.
    int lastBig = -1;
    for (POSITION pos = m_Selector.GetNodeList().GetHeadPosition(); pos;) {
        QS_NODE* node = m_Selector.GetNodeList().GetNext(pos);
        const int kind = node->GetKind();
        // Kinds outside 0 to 2 have no filter box and are always listed.
        if (kind >= 0 && kind < kFilterCount && !m_bFilter[kind]) continue;
        const BOOL big = node->record.IsMainQuestion();
        const int item = m_List.InsertTreeItem(node->strText, big ? -1 : lastBig);
        m_List.SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
        if (node->nCheckState) m_List.SetTreeCheck(item, TRUE);
        if (big) lastBig = item;
    }
    SetRedraw(TRUE);
    Invalidate();
    UpdateButtons();
    UpdateCount();
}

// Rebuilds the stored choice from the rows in the list. A question hidden by a filter has no row,
// so it is not stored even if it was checked before. Partly checked rows are stored too. Commit
// comes last, since HasSelection and Enter look at the committed questions.
int CDlgSelectQuestion::Leave() {
    CWDSSelectQuestion* storage = GetQuestionStorage();
    storage->Reset();
    for (int i = 0; i < kFilterCount; ++i) storage->SetFilter(i, m_bFilter[i]);
    for (int i = 0; i < m_List.GetItemCount(); ++i) {
        if (m_List.GetCheck(i) == kCheckUnchecked) continue;
        auto* node = reinterpret_cast<QS_NODE*>(m_List.GetItemData(i));
        if (!node) continue;
        storage->MarkChosen(storage->AddCandidate(&node->record));
    }
    storage->Commit();
    return kEnterDone;
}

BOOL CDlgSelectQuestion::HasSelection() {
    // Checks made since the last Leave are not seen here.
    return !GetQuestionStorage()->GetCommitted().IsEmpty();
}

void CDlgSelectQuestion::ClearSelection() {
    GetQuestionStorage()->Reset();
    ReportStepComplete(0);
}

void CDlgSelectQuestion::UpdateStepState() {
    ReportStepComplete(m_List.CountChecked() > 0 ? 1 : 0);
}

void CDlgSelectQuestion::UpdateButtons() {
    const int checked = m_List.CountChecked();
    // With 5 rows and 5 checked, only the clear button is enabled; with 2 checked, both are. An
    // empty list gives 0 and 0 and disables both.
    if (CWnd* w = GetDlgItem(IDC_CHECK_ALL)) w->EnableWindow(m_List.GetItemCount() != checked);
    if (CWnd* w = GetDlgItem(IDC_CLEAR_ALL)) w->EnableWindow(checked > 0);
}

void CDlgSelectQuestion::UpdateCount() {
    int n = 0;
    // Only top-level rows count, whether fully or partly checked. Two big questions with three
    // small ones each, all checked, give 2 and not 8.
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        n += m_List.GetParentItem(i) < 0 && m_List.GetCheck(i) != kCheckUnchecked;
    m_nCount = n;
    // This writes every exchanged member to its control, not just the count, so the filter and
    // preview members must already match their boxes.
    UpdateData(FALSE);
}

void CDlgSelectQuestion::SetAllChecks(int nState, int nFocusId) {
    CWnd* main = GetMainDlg();
    // Painting of the whole wizard is held back while the rows change one by one. What changed
    // meanwhile was not drawn, hence the full redraw at the end.
    if (main) main->SetRedraw(FALSE);
    for (int i = 0; i < m_List.GetItemCount(); ++i) m_List.SetTreeCheck(i, nState);
    UpdateButtons();
    // The button just pressed is usually disabled by UpdateButtons, so the focus moves to its
    // counterpart. UpdateButtons has to run first to enable that one.
    if (CWnd* w = GetDlgItem(nFocusId)) w->SetFocus();
    UpdateCount();
    UpdateStepState();
    if (main) {
        main->SetRedraw(TRUE);
        main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

void CDlgSelectQuestion::OnCheckAll() {
    SetAllChecks(TRUE, IDC_CLEAR_ALL);
}

void CDlgSelectQuestion::OnClearAll() {
    // Asks once for the whole list: the first checked row that is not registered brings up the
    // message and ends the search. Any answer but yes leaves all checks as they are.
    for (int i = 0; i < m_List.GetItemCount(); ++i) {
        if (m_List.GetCheck(i) == kCheckUnchecked) continue;
        if (IsRegistered(reinterpret_cast<const QS_NODE*>(m_List.GetItemData(i)))) continue;
        if (AskUncheck() != IDYES) return;
        break;
    }
    SetAllChecks(FALSE, IDC_CHECK_ALL);
}

void CDlgSelectQuestion::OnFilter() {
    RebuildList();
    // Hiding the last checked row leaves the step incomplete, so a filter change can alter the
    // state without any check being touched.
    UpdateStepState();
}

void CDlgSelectQuestion::OnShowPreview() {
    UpdateData(TRUE);
    LayoutControls();
    UpdatePreview();
}

void CDlgSelectQuestion::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* nm = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The XOR leaves the bits that changed. Old state 1 (focused) and new state 3 (focused and
    // selected) give 2, the selected bit, and the preview follows; a change of focus alone does
    // not refresh it.
    if ((nm->uChanged & LVIF_STATE) && ((nm->uNewState ^ nm->uOldState) & LVIS_SELECTED)) {
        UpdateData(TRUE);
        UpdatePreview();
    }
    if (nm->uChanged & LVIF_IMAGE) {
        UpdateButtons();
        UpdateCount();
        UpdateStepState();
    }
    *pResult = 0;
}

void CDlgSelectQuestion::TurnPreviewOff() {
    // LayoutControls reads m_bPreview, so it is cleared first; UpdateData then takes the tick off
    // the box.
    m_bPreview = 0;
    LayoutControls();
    UpdateData(FALSE);
}

void CDlgSelectQuestion::UpdatePreview() {
    CWaitCursor wait;
    auto* main = static_cast<CUlmarcSDlg*>(GetMainDlg());
    // Tells the end of the method whether temporary files may exist. It is set before generation
    // starts, so files are also removed when generation fails or the viewer throws.
    bool generated = false;
    try {
        const int item = m_List.GetNextItem(-1, LVNI_SELECTED);
        const auto* node = item >= 0 ? reinterpret_cast<const QS_NODE*>(m_List.GetItemData(item)) : nullptr;
        if (!m_bPreview || !node) {
            m_Viewer.ShowFile(nullptr);
            return;
        }
        if (!IsRegistered(node)) {
            m_Viewer.ShowUnregisteredNotice();
            return;
        }
        generated = true;
        if (!main) return;
        // The single question goes into the main dialog's preview storage, so the choice committed
        // by this page stays untouched.
        CWDSSelectQuestion* preview = &main->GetPreviewStorage();
        preview->Reset();
        preview->MarkChosen(preview->AddCandidate(&node->record));
        preview->Commit();
        CString path;
        if (main->GeneratePrintData(path, TRUE, FALSE)) {
            m_Viewer.ShowFile(path);
        } else {
            m_Viewer.ShowFile(nullptr);
            // With the preview off, the next selected row does not run into the same failure; the
            // user has to tick the box again.
            TurnPreviewOff();
        }
    } catch (QmpViewerException& e) {
        e.ShowMessage();
        TurnPreviewOff();
    } catch (...) {
    }
    if (generated) main->DeleteTempFiles();
}

void CDlgSelectQuestion::LayoutControls() {
    CRect name, list, preview, client;
    if (!m_Viewer.GetSafeHwnd() || !GetControlRect(IDC_QUESTION_HEADING_NAME, &name) ||
        !GetControlRect(IDC_QUESTION_LIST, &list))
        return;
    m_Viewer.GetWindowRect(&preview);
    ScreenToClient(&preview);
    GetClientRect(&client);
    // The list's height before the first adjustment is remembered once, as the height it returns
    // to whenever the preview is on. -1 means not yet taken.
    if (m_nListHeight < 0) m_nListHeight = list.Height();
    // dx and dy are differences from the present positions, so a repeated call at the same size
    // moves nothing. With client.right 620 and name.right 580, dx is 20; the heading then ends at
    // 600 and the next dx is 0.
    const int dx = client.right - name.right - kRightMargin;
    const int dy = client.bottom - preview.bottom - kBottomMargin;
    int listDy, previewDy;
    // With the preview on, the list has its first height and the viewer takes the rest. With it
    // off, the viewer shrinks to 20 and the list takes the space: a viewer 150 high with dy 0
    // gives previewDy -130 and listDy 130. In both cases the two add up to dy, which keeps the
    // viewer's bottom edge at its margin.
    if (m_bPreview) {
        listDy = m_nListHeight - list.Height();
        previewDy = dy - listDy;
    } else {
        previewDy = kHiddenPreviewHeight - preview.Height();
        listDy = dy - previewDy;
    }
    GrowControl(IDC_QUESTION_HEADING_NAME, dx, 0);
    GrowControl(IDC_QUESTION_LIST, dx, listDy);
    m_Viewer.MoveWindow(preview.left, preview.top + listDy, preview.Width() + dx, preview.Height() + previewDy);
    WidenListColumn(&m_List, dx, 0);
    MoveControl(IDC_SHOW_PREVIEW, 0, listDy);
    for (int id : {IDC_QUESTION_NOTE1, IDC_QUESTION_NOTE2, IDC_QUESTION_NOTE3}) MoveControl(id, 0, dy);
    for (int id : {IDC_QUESTION_COUNT_LABEL, IDC_QUESTION_COUNT, IDC_CHECK_ALL, IDC_CLEAR_ALL, IDC_FILTER_GROUP,
                   IDC_FILTER_TEXTBOOK, IDC_FILTER_WORKBOOK, IDC_FILTER_SUPPLEMENT})
        MoveControl(id, dx, 0);
}
