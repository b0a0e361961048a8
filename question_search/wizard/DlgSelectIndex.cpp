/*
 * Runs the three index pages with one shared implementation, the derived classes supplying control
 * ids. Enter turns the processor's conditions into queries, stores each row as a candidate and
 * shows it as a line whose item data points at that candidate. Leave copies the list box selection
 * back to the candidates and commits them, and the committed states are what the next Enter starts
 * from. Entries with chosen questions below them are reselected after each selection change, so
 * the user cannot drop them here.
 */
#include "question_search/wizard/DlgSelectIndex.h"

#include "platform/afxwin/DataExchange.h"
#include "platform/db/Ado.h"
#include "question_search/data/MdbController.h"
#include "question_search/data/query/SQLStatementProcessor.h"
#include "question_search/wizard/MainDlgBase.h"

IMPLEMENT_DYNAMIC(CDlgSelectIndexBase, CSelectDlgConcreteBase)

namespace {

// The question page, whose chosen questions mark the entries above them.
constexpr int kQuestionPage = 4;
// The list ends this far from the page's right and bottom edges.
constexpr int kListRightGap = 20, kListBottomGap = 70;

// The order matters: Enter reads column k into nKeys[k], and those keys are what the numbering and
// the search for chosen questions work on.
const char* const kLevelColumns[kIndexKeyCount] = {"M20SKEY", "M20MK1", "M20MK2",
                                                   "M20MK3",  "M20MK4", "M20MK5"};

} // namespace

const int* CDlgSelectIndex1::GetBottomStaticIds(int* pCount) const {
    // Static, because the caller reads the ids through the returned pointer after the call.
    static const int ids[] = {3013, 3014, 3015};
    *pCount = 3;
    return ids;
}

const int* CDlgSelectIndex2::GetBottomStaticIds(int* pCount) const {
    static const int ids[] = {3019, 3020, 3021};
    *pCount = 3;
    return ids;
}

const int* CDlgSelectIndex3::GetBottomStaticIds(int* pCount) const {
    static const int ids[] = {3025, 3026, 3027};
    *pCount = 3;
    return ids;
}

// The ids come from the virtual getters, so one exchange serves all three templates.
void CDlgSelectIndexBase::DoDataExchange(CDataExchange* pDX) {
    CSelectDlgConcreteBase::DoDataExchange(pDX);
    DDX_Control(pDX, GetListId(), m_List);
    DDX_Text(pDX, GetHeadingNameId(), m_strHeadingName);
    DDX_Text(pDX, GetHeadingLabelId(), m_strHeadingLabel);
}

// The list's id differs per page, so its notice is taken here rather than in a message map.
BOOL CDlgSelectIndexBase::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == GetListId() && HIWORD(wParam) == LBN_SELCHANGE) {
        OnListSelChange();
        return TRUE;
    }
    return CSelectDlgConcreteBase::OnCommand(wParam, lParam);
}

void CDlgSelectIndexBase::OnListSelChange() {
    KeepMarkedEntriesSelected();
    // Only the first page's completeness depends on the selection; the other two pages override
    // SetStepComplete to stay complete.
    if (GetPageIndex() == 1) UpdateStepState();
}

CString CDlgSelectIndexBase::FormatEntryNumber(const int* pLevels) {
    return FormatIndexNumber(pLevels, GetPageIndex());
}

CString CDlgSelectIndexBase::LineText(const WDS_DATA_SELECTINDEX& record, const CString& strTitle) {
    // Both marks are two characters long, so each entry's number starts at the same position.
    const CString mark = record.nState == WDS_DATA_SELECTINDEX::kChosenBelow ? "* " : "  ";
    return mark + FormatEntryNumber(record.nKeys) + strTitle;
}

// Each condition gives its own query, and the rows of all of them are appended to the one list.
// Leave addresses candidates by line number, so the lines must stand in the order in which the
// candidates were added.
int CDlgSelectIndexBase::Enter() {
    CSQLStatementProcessor* pProcessor = CSQLStatementProcessor::GetInstance();
    pProcessor->SetIndexRequest(GetPageIndex(), 0);
    m_List.ResetContent();
    CWDSSelectIndex* pStorage = GetIndexStorage();
    pStorage->ClearCandidates();
    const CSqlStatementArray& conditions = pProcessor->BuildIndexStatements();
    for (INT_PTR i = 0; i < conditions.GetSize(); ++i) {
        CString condition = *conditions.GetAt(i);
        StripLeadingAnd(condition);
        EnsureWhere(condition);
        // The conditions name M30 columns while this query reads the index table, so every M30
        // becomes M20; M30MK1, for instance, turns into M20MK1.
        condition.Replace("M30", "M20");
        _RecordsetPtr rs;
        m_pMdbController->OpenTable(rs, condition, kIndexTable, kInstalledSource, 1);
        // A query that gives no recordset is a database error the run reports.
        if (!rs) throw _com_error(E_FAIL);
        for (; !rs->GetadoEOF(); rs->MoveNext()) {
            WDS_DATA_SELECTINDEX record;
            for (int k = 0; k < kIndexKeyCount; ++k)
                record.nKeys[k] = (SHORT)rs->GetCollect(kLevelColumns[k]);
            const CString strTitle = WizardFieldText(rs->GetCollect("M20DATA"));
            DetermineEntryState(record);
            // The line must point at the stored copy, since the local record ends with this pass
            // of the loop. Its state has to be settled before the copy is made.
            auto* pCopy = static_cast<WDS_DATA_SELECTINDEX*>(pStorage->AddCandidate(&record));
            const int nLine = m_List.AddString(LineText(*pCopy, strTitle));
            m_List.SetItemDataPtr(nLine, pCopy);
            if (pCopy->nState != WDS_DATA_SELECTINDEX::kNotChosen) m_List.SetSel(nLine, TRUE);
        }
        rs->Close();
    }
    UpdateHeading();
    // Selecting lines with SetSel sends no notice, so completeness is reported explicitly.
    UpdateStepState();
    return kEnterDone;
}

// Chosen questions below an entry override its committed state. Once they are gone, an entry
// committed as kChosenBelow falls back to kNotChosen, even if the user had selected it before it
// was marked; kChosen and kNotChosen carry over unchanged.
void CDlgSelectIndexBase::DetermineEntryState(WDS_DATA_SELECTINDEX& record) {
    const auto* pCommitted =
        static_cast<const WDS_DATA_SELECTINDEX*>(GetIndexStorage()->FindCommitted(&record));
    const int nPrevious = pCommitted ? pCommitted->nState : WDS_DATA_SELECTINDEX::kNotChosen;
    CMainDlgBase* pMain = GetMainDlg();
    CSelectDlgBase* pQuestionPage = pMain ? pMain->GetPage(kQuestionPage) : nullptr;
    auto* pQuestions =
        pQuestionPage ? dynamic_cast<CWDSSelectQuestionBase*>(pQuestionPage->GetStorage()) : nullptr;
    if (pQuestions && pQuestions->HasChosenUnder(record.nKeys, GetPageIndex()))
        record.nState = WDS_DATA_SELECTINDEX::kChosenBelow;
    else
        record.nState =
            nPrevious == WDS_DATA_SELECTINDEX::kChosenBelow ? WDS_DATA_SELECTINDEX::kNotChosen : nPrevious;
}

// The user's click has already changed the selection, so marked lines are selected again here. The
// caret is saved first and put back afterwards so that the keyboard position stays where the user
// left it.
void CDlgSelectIndexBase::KeepMarkedEntriesSelected() {
    m_List.SetRedraw(FALSE);
    const int nCaret = m_List.GetCaretIndex();
    for (int i = 0; i < m_List.GetCount(); ++i) {
        const auto* pRecord = static_cast<const WDS_DATA_SELECTINDEX*>(m_List.GetItemDataPtr(i));
        if (pRecord && pRecord->nState == WDS_DATA_SELECTINDEX::kChosenBelow) m_List.SetSel(i, TRUE);
    }
    if (nCaret >= 0) m_List.SetCaretIndex(nCaret, FALSE);
    m_List.SetRedraw(TRUE);
}

int CDlgSelectIndexBase::Leave() {
    CWDSSelectIndex* pStorage = GetIndexStorage();
    const int nLines = m_List.GetCount();
    int nSelected = 0;
    for (int i = 0; i < nLines; ++i) {
        // GetSel returns a negative value on error, which counts as not selected.
        const BOOL bSelected = m_List.GetSel(i) > 0;
        nSelected += bSelected ? 1 : 0;
        pStorage->SetCandidateSelected(i, bSelected);
        const auto* pRecord = static_cast<const WDS_DATA_SELECTINDEX*>(m_List.GetItemDataPtr(i));
        // A marked entry keeps kChosenBelow, so that the next DetermineEntryState can tell it from
        // one the user chose.
        if (pRecord && pRecord->nState == WDS_DATA_SELECTINDEX::kChosenBelow) continue;
        pStorage->SetCandidateState(i, bSelected ? WDS_DATA_SELECTINDEX::kChosen
                                                 : WDS_DATA_SELECTINDEX::kNotChosen);
    }
    pStorage->Commit();
    // With five lines, selecting all five sets the flag on every page, while selecting none sets
    // it only from page 2 on, where no choice means no restriction. An empty list also counts as
    // all selected, as 0 equals 0.
    const BOOL bAll = nSelected == nLines || (GetPageIndex() >= 2 && nSelected == 0);
    pStorage->SetAllSelected(bAll ? 1 : 0);
    return kEnterDone;
}

// Looks at committed entries, so a selection made on the page counts only after Leave.
BOOL CDlgSelectIndexBase::HasSelection() {
    return !GetIndexStorage()->GetCommitted().IsEmpty();
}

void CDlgSelectIndexBase::ClearSelection() {
    GetIndexStorage()->Reset();
    ReportStepComplete(0);
}

void CDlgSelectIndexBase::UpdateStepState() {
    ReportStepComplete(m_List.GetSelCount() > 0 ? 1 : 0);
}

void CDlgSelectIndexBase::LayoutControls() {
    CRect client, list;
    GetClientRect(&client);
    if (!GetControlRect(GetListId(), &list)) return;
    // In an 800 by 600 client, a list ending at (760, 500) gives dx 20 and dy 30. The heading only
    // widens, the list grows both ways, and the texts below it move down by the same 30, keeping
    // their distance from it.
    const int dx = client.right - list.right - kListRightGap;
    const int dy = client.bottom - list.bottom - kListBottomGap;
    GrowControl(GetHeadingNameId(), dx, 0);
    GrowControl(GetListId(), dx, dy);
    int nCount = 0;
    const int* pIds = GetBottomStaticIds(&nCount);
    for (int i = 0; i < nCount; ++i) MoveControl(pIds[i], 0, dy);
}
