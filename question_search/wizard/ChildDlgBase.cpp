/*
 * Places the wizard's child dialogs in the main dialog and shifts or stretches their controls by
 * pixel differences. After InvalidatePlacement, Reposition moves the window; a changed size brings
 * OnSize, which runs the derived LayoutControls and marks the placement current. Until the flag is
 * cleared again, Reposition does nothing.
 */
#include "question_search/wizard/ChildDlgBase.h"

IMPLEMENT_DYNAMIC(CChildDlgBase, CDialog)

BEGIN_MESSAGE_MAP(CChildDlgBase, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// The list view's column width messages.
constexpr UINT kListViewFirst = 0x1000;
constexpr UINT kGetColumnWidth = kListViewFirst + 29;
constexpr UINT kSetColumnWidth = kListViewFirst + 30;

} // namespace

// The three rectangles tile the client area: for 1000 by 700 the page is (180, 0, 1000, 620), the
// bottom bar (180, 620, 1000, 700) and the navigation bar (0, 0, 180, 700).
CRect WizardPageRect(const CRect& client) {
    return CRect(kNaviBarWidth, 0, client.right, client.bottom - kButtonBarHeight);
}

CRect WizardNaviRect(const CRect& client) {
    return CRect(0, 0, kNaviBarWidth, client.bottom);
}

CRect WizardBottomRect(const CRect& client) {
    return CRect(kNaviBarWidth, client.bottom - kButtonBarHeight, client.right, client.bottom);
}

CChildDlgBase::CChildDlgBase(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

BOOL CChildDlgBase::CreatePage() {
    return Create(m_nIDTemplate, m_pParentWnd);
}

void CChildDlgBase::Reposition() {
    if (IsPlacementCurrent()) return;
    CRect rect;
    GetPlacementRect(&rect);
    MoveWindow(&rect, TRUE);
    // A move to the same size brings no size message.
    SetPlacementCurrent();
}

// Without a parent window the result is an empty rectangle.
void CChildDlgBase::GetParentClientRect(RECT* pRect) {
    *pRect = CRect();
    if (m_pParentWnd && m_pParentWnd->GetSafeHwnd()) m_pParentWnd->GetClientRect(pRect);
}

void CChildDlgBase::GrowControl(int nID, int dx, int dy) {
    CRect rect;
    if (!GetControlRect(nID, &rect)) return;
    CWnd* pControl = GetDlgItem(nID);
    pControl->MoveWindow(rect.left, rect.top, rect.Width() + dx, rect.Height() + dy, TRUE);
}

void CChildDlgBase::MoveControl(int nID, int dx, int dy) {
    CRect rect;
    if (!GetControlRect(nID, &rect)) return;
    CWnd* pControl = GetDlgItem(nID);
    pControl->MoveWindow(rect.left + dx, rect.top + dy, rect.Width(), rect.Height(), TRUE);
}

BOOL CChildDlgBase::GetControlRect(int nID, RECT* pRect) {
    CWnd* pControl = nID != 0 ? GetDlgItem(nID) : nullptr;
    if (!pControl || !pControl->GetSafeHwnd()) return FALSE;
    pControl->GetWindowRect(pRect);
    ScreenToClient(pRect);
    return TRUE;
}

void CChildDlgBase::WidenListColumn(CWnd* pList, int dx, int nColumn) {
    if (!pList || !pList->GetSafeHwnd()) return;
    const int nWidth = (int)pList->SendMessage(kGetColumnWidth, (WPARAM)nColumn, 0);
    pList->SendMessage(kSetColumnWidth, (WPARAM)nColumn, MAKELPARAM(nWidth + dx, 0));
}

// The base call comes first because it runs the data exchange that attaches control members; the
// move can then reach LayoutControls through OnSize, which also marks the placement current.
BOOL CChildDlgBase::OnInitDialog() {
    CDialog::OnInitDialog();
    CRect rect;
    GetInitialRect(&rect);
    MoveWindow(&rect, TRUE);
    return TRUE;
}

void CChildDlgBase::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    LayoutControls();
    Invalidate(TRUE);
    SetPlacementCurrent();
}
