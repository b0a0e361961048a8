/*
 * Implements what the wizard's selection pages share: adapting a page to the screen resolution,
 * creating its storage, and reporting whether its step is complete. A page finds the main dialog
 * through its parent window, and completion changes travel that way to the navigation. Listing
 * pages also reach through the main dialog to page 0, whose storage supplies the heading and the
 * index numbering. That storage can be absent, so the lookups return null instead of assuming a
 * book was chosen.
 */
#include "question_search/wizard/SelectDlgBase.h"

#include "platform/db/Ado.h"
#include "question_search/data/MdbController.h"
#include "question_search/data/selection/IndexNumber.h"
#include "question_search/wizard/MainDlgBase.h"

IMPLEMENT_DYNAMIC(CSelectDlgBase, CChildDlgBase)
IMPLEMENT_DYNAMIC(CSelectDlgConcreteBase, CSelectDlgBase)

namespace {

constexpr int kReferenceDpi = 96;

} // namespace

CString WizardFieldText(const VARIANT& value) {
    if (value.vt == VT_NULL || value.vt == VT_EMPTY) return CString();
    return CString((const char*)_bstr_t(value));
}

CSelectDlgBase::CSelectDlgBase(UINT nIDTemplate, CWnd* pParent) : CChildDlgBase(nIDTemplate, pParent) {}

CSelectDlgBase::~CSelectDlgBase() = default;

CMainDlgBase* CSelectDlgBase::GetMainDlg() const {
    return dynamic_cast<CMainDlgBase*>(m_pParentWnd);
}

// The flag is read back through IsStepComplete() after it is set, so a page overriding either
// method reports its own verdict.
void CSelectDlgBase::ReportStepComplete(int nComplete) {
    SetStepComplete(nComplete);
    if (CMainDlgBase* pMain = GetMainDlg()) pMain->SetPageComplete(GetPageIndex(), IsStepComplete());
}

void CSelectDlgBase::GetPlacementRect(RECT* pRect) {
    CRect client;
    GetParentClientRect(&client);
    *pRect = WizardPageRect(client);
}

// Multiplying before dividing matters, since 96 / 120 alone is 0 in integers; at 120 dpi an edge
// at 150 becomes 120.
void CSelectDlgBase::ScaleRectTo96Dpi(RECT* pRect, int nDpi) {
    if (nDpi <= 0) return;
    pRect->left = pRect->left * kReferenceDpi / nDpi;
    pRect->top = pRect->top * kReferenceDpi / nDpi;
    pRect->right = pRect->right * kReferenceDpi / nDpi;
    pRect->bottom = pRect->bottom * kReferenceDpi / nDpi;
}

void CSelectDlgBase::AdaptToScreenDpi() {
    CClientDC dc(this);
    AdaptToDpi(dc.GetDeviceCaps(LOGPIXELSX));
}

void CSelectDlgBase::AdaptToDpi(int nDpi) {
    if (nDpi == kReferenceDpi || nDpi <= 0) return;
    CFont* pCurrent = GetFont();
    LOGFONTA lf{};
    if (!pCurrent || !pCurrent->GetLogFont(&lf)) return;
    // A negative height keeps its sign: -15 at 120 dpi becomes -12.
    lf.lfHeight = lf.lfHeight * kReferenceDpi / nDpi;
    m_Font.DeleteObject();
    if (!m_Font.CreateFontIndirect(&lf)) return;
    SetFont(&m_Font);
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        CRect rect;
        pChild->GetWindowRect(&rect);
        ScreenToClient(&rect);
        ScaleRectTo96Dpi(&rect, nDpi);
        pChild->MoveWindow(&rect, TRUE);
        pChild->SetFont(&m_Font);
    }
}

BOOL CSelectDlgBase::OnInitDialog() {
    CChildDlgBase::OnInitDialog();
    AdaptToScreenDpi();
    SetStepComplete(0);
    m_pStorage.reset(CreateStorage());
    return TRUE;
}

// The controller is set first so it is available when the base calls CreateStorage().
BOOL CSelectDlgConcreteBase::OnInitDialog() {
    m_pMdbController = CMdbController::GetInstance();
    return CSelectDlgBase::OnInitDialog();
}

CWDSSelectBook* CSelectDlgConcreteBase::GetBookStorage() const {
    CMainDlgBase* pMain = GetMainDlg();
    CSelectDlgBase* pBookPage = pMain ? pMain->GetPage(0) : nullptr;
    return pBookPage ? dynamic_cast<CWDSSelectBook*>(pBookPage->GetStorage()) : nullptr;
}

void CSelectDlgConcreteBase::UpdateHeading() {
    CWDSSelectBook* pBook = GetBookStorage();
    SetHeadingLabel(CString(u"選択された") + (pBook ? pBook->GetModeText() : CString()));
    SetHeadingName(pBook ? pBook->GetBookName() : CString());
    UpdateData(FALSE);
}

CString CSelectDlgConcreteBase::FormatIndexNumber(const int* pLevels, int nCount) {
    // The :: selects the free function; the unqualified name would call this method again.
    return ::FormatIndexNumber(GetBookStorage(), pLevels, nCount);
}
