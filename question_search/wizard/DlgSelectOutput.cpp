// The output page.
#include "question_search/wizard/DlgSelectOutput.h"

#include "platform/afxwin/DataExchange.h"
#include "question_search/data/selection/WizardDataStorage.h"
#include "question_search/generation/QmpFormatManager.h"
#include "question_search/output/ConvertEnableChecker.h"
#include "question_search/output/QmpConvertAssist.h"
#include "question_search/wizard/MainDlgBase.h"

BEGIN_MESSAGE_MAP(CDlgSelectOutput, CSelectDlgConcreteBase)
ON_BN_CLICKED(IDC_KEEP_SEARCH, OnKeep)
ON_BN_CLICKED(IDC_OUTPUT_EDITOR, OnFormat)
ON_BN_CLICKED(IDC_OUTPUT_HTML, OnFormat)
ON_BN_CLICKED(IDC_OUTPUT_WORD, OnFormat)
ON_BN_CLICKED(IDC_OUTPUT_ICHITARO, OnFormat)
ON_BN_CLICKED(IDC_PAGE_SETUP, OnPageSetup)
ON_BN_CLICKED(IDC_LAYOUT_SETUP, OnLayoutSetup)
END_MESSAGE_MAP()

CWizardDataStorageBase* CDlgSelectOutput::CreateStorage() {
    return new CWDSSelectOutput;
}

void CDlgSelectOutput::SetStepComplete(int) {
    m_nStepComplete = 1; // always complete
}

void CDlgSelectOutput::DoDataExchange(CDataExchange* pDX) {
    CSelectDlgConcreteBase::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_KEEP_SEARCH, m_bKeep);
    // m_nFormat is the zero-based position in the radio group that starts at the editor button, so
    // 0 is the editor sheet; it is not a control id.
    DDX_Radio(pDX, IDC_OUTPUT_EDITOR, m_nFormat);
}

int CDlgSelectOutput::Enter() {
    // Only the first entry loads the controls from the storage. Later entries keep them as the
    // user left them, which works because OnKeep and OnFormat store each click at once.
    if (m_bInitialised) return kEnterDone;
    CMainDlgBase* main = GetMainDlg();
    m_bResearch = main && main->IsResearchMode();
    m_bKeep = GetOutputStorage()->GetKeepSearchWindow();
    m_nFormat = GetOutputStorage()->GetFormat();
    ApplyAvailability();
    // A re-search hands its sheet back to the caller, so the format is pinned to 0, the search is
    // not kept open and the other choices are greyed. This comes after the stored values are read,
    // or they would overwrite it, and before UpdateData shows the result.
    if (m_bResearch) {
        m_bKeep = 0;
        m_nFormat = 0;
        for (int id : {IDC_KEEP_SEARCH, IDC_OUTPUT_HTML, IDC_OUTPUT_WORD, IDC_OUTPUT_ICHITARO})
            if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
    }
    UpdateData(FALSE);
    m_bInitialised = true;
    return kEnterDone;
}

void CDlgSelectOutput::ApplyAvailability() {
    ConvertEnableChecker* checker = new ConvertEnableCheckerConcrete(new QmpConvertAssistUlmarc);
    if (!checker->IsOutputAvailable(kOutputWord))
        if (CWnd* w = GetDlgItem(IDC_OUTPUT_WORD)) w->EnableWindow(FALSE);
    if (!checker->IsOutputAvailable(kOutputIchitaro))
        if (CWnd* w = GetDlgItem(IDC_OUTPUT_ICHITARO)) w->EnableWindow(FALSE);
    delete checker;
}

void CDlgSelectOutput::OnKeep() {
    UpdateData(TRUE);
    GetOutputStorage()->SetKeepSearchWindow(m_bKeep);
}

void CDlgSelectOutput::OnFormat() {
    UpdateData(TRUE);
    GetOutputStorage()->SetFormat(m_nFormat);
}

void CDlgSelectOutput::OnPageSetup() {
    QmpFormatManager::GetInstance()->RunPageSetupDialog(this);
}

void CDlgSelectOutput::OnLayoutSetup() {
    // m_nFormat is current here without an UpdateData, because OnFormat reads the radio group at
    // each click.
    QmpFormatManager::GetInstance()->RunLayoutDialog(this, m_nFormat);
}
